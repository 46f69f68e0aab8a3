#!/usr/bin/env bash
# demo.sh BIN RUN: writes the demo archive into RUN with BIN/zemlo_demo and, when BIN/par/ holds
# no setup file yet, a setup file pointing at the demo's PDFs. A user's own setup file is kept.
set -euo pipefail
bin=$1
run=$2
setup="$bin/par/zemlo_indexzemlo_parameters.def"
if [ -e "$setup" ]; then
  "$bin/zemlo_demo" "$run"
  echo "Setup file kept as it is: $setup"
else
  "$bin/zemlo_demo" "$run" --settings "$bin/par" --program-name zemlo_index
fi
