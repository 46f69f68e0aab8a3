#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the fuzz targets with clang and runs each for SECONDS (default 60) on
# its seed corpus; fails when a target finds a crash, a hang or a broken check. FUZZ_TARGETS (names
# separated by blanks) runs some of them only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
all_targets="fuzz_cover_blob fuzz_settings fuzz_filter fuzz_reader_command fuzz_names"
all_targets+=" fuzz_search fuzz_text_reply fuzz_text_index fuzz_pdf_text fuzz_viewer"
all_targets+=" fuzz_command_line fuzz_window_layout fuzz_cell_text"
read -r -a targets <<<"${FUZZ_TARGETS:-$all_targets}"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZEMLO_FUZZ=ON -DZEMLO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
python3 "$root/fuzz/seeds.py" "$build/seeds"
export QT_QPA_PLATFORM=offscreen
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  echo "== $t ($seconds s)"
  status=0
  extra=()
  # Poppler itself may take any time or memory on a crafted file, which the program's reader
  # ends by its limits: there only what Poppler hands back counts, each input in a child.
  [ "$t" = fuzz_pdf_text ] && extra=(-fork=1 -ignore_ooms=1 -ignore_timeouts=1)
  # A finding leaves its input as crash-*, timeout-*, leak-* or oom-* in findings/, and a status.
  (cd "$build/findings/$t" &&
    "$build/bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      "${extra[@]}" "$build/corpus/$t" "$build/seeds/$t") >"$build/findings/$t.log" 2>&1 ||
    status=$?
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+[[:space:]]+DONE|^#[0-9]+: cov' \
    "$build/findings/$t.log" | tail -3 || true
  if [ "$status" -ne 0 ]; then
    grep -E 'ERROR|SUMMARY|check failed' "$build/findings/$t.log" | head -5 >&2 || true
    echo "$t found a fault (status $status); see $build/findings/$t.log" >&2
    exit 1
  fi
done
