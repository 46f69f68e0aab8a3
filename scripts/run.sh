#!/usr/bin/env bash
# Builds the program, writes the demo archive into run/ and starts the program there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
bin="$root/build/bin"
"$root/scripts/demo.sh" "$bin" "$root/run"
cd "$root/run"
exec "$bin/zemlo_index"
