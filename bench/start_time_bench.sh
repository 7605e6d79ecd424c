#!/bin/sh
# Start time of the real program to its first visible main window, with no stored alarm and with
# 1,000, as the median of 7 starts each. Needs an X display with a window manager, e.g.:
#   xvfb-run -a sh -c 'openbox & sleep 1; bench/start_time_bench.sh build/nemoria'
set -eu
BUILT="$1"
. "$(dirname "$0")/bench_lib.sh"
private_home

median_start_ms() {
  folder="$ROOT/program$1"
  program_with_alarms "$BUILT" "$folder" "$1" 0
  for _ in 1 2 3 4 5 6 7; do
    before=$(date +%s%N)
    "$folder/nemoria" & pid=$!
    until xdotool search --onlyvisible --name '^ネモリア$' >/dev/null 2>&1; do :; done
    after=$(date +%s%N)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo $(((after - before) / 1000000))
  done | sort -n | sed -n 4p
}

none=$(median_start_ms 0)
many=$(median_start_ms 1000)
echo "start to the visible main window: $none ms with no alarm, $many ms with 1000 stored alarms"
