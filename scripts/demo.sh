#!/usr/bin/env bash
# demo.sh BIN RUN [OPTION...]: writes the demo archive into RUN with BIN/zemlo_demo (given the
# options, e.g. --issues 5 for a small one) and, when BIN/par/ holds no setup file yet, a setup
# file pointing at the demo's PDFs. A user's own setup file is kept.
set -euo pipefail
bin=$1
run=$2
shift 2
setup="$bin/par/zemlo_indexzemlo_parameters.def"
if [ -e "$setup" ]; then
  "$bin/zemlo_demo" "$run" "$@"
  echo "Setup file kept as it is: $setup"
else
  "$bin/zemlo_demo" "$run" "$@" --settings "$bin/par" --program-name zemlo_index
fi
