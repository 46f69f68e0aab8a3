#!/bin/sh
# Runs a test binary on a real X server with a window manager, where windows get frames that
# arrive a moment after they are mapped, as on users' desktops.
exec xvfb-run -a -s "-screen 0 1600x1000x24" sh -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  QT_QPA_PLATFORM=xcb "$@"
  rc=$?
  kill $wm 2>/dev/null
  exit $rc' sh "$@"
