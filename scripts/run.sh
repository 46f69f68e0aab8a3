#!/usr/bin/env bash
# Builds the program, writes the demo archive into run/ and starts the program there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
bin="$root/build/bin"
"$bin/zemlo_demo" "$root/run" --settings "$bin/par" --program-name zemlo_index
cd "$root/run"
exec "$bin/zemlo_index"
