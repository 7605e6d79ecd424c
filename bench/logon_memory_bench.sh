#!/bin/sh
# Memory per stored alarm after a real logon start, measured from outside: the resident size of the
# program once the resume (each restored window shown for half a second, then the tray) is over, with
# 101 stored alarms against 1, as the median of 3 starts each. Target: at most 30 KB per alarm.
# Needs an X display with a window manager and a tray, e.g.:
#   xvfb-run -a sh -c 'openbox & sleep 1; trayer & sleep 1; bench/logon_memory_bench.sh build/nemoria'
set -eu
BUILT="$1"
. "$(dirname "$0")/bench_lib.sh"
private_home

# Resident size in KiB after a logon start with n daily alarms (none of them due during the run).
median_rss_kib() {
  folder="$ROOT/program$1"
  program_with_alarms "$BUILT" "$folder" "$1" $((($(date +%H | sed 's/^0//') + 12) % 24))
  for _ in 1 2 3; do
    printf 'logon\r\n' > "$folder/work/startup.dat"
    "$folder/nemoria" & pid=$!
    # The resume is over when the main window has gone and no restored window is on screen.
    until xdotool search --onlyvisible --name '^ネモリア$' >/dev/null 2>&1; do sleep 0.1; done
    while xdotool search --onlyvisible --name '^ネモリア$' >/dev/null 2>&1 ||
      xdotool search --onlyvisible --name '^アラーム通知$' >/dev/null 2>&1; do sleep 0.2; done
    sleep 2
    [ -e "/proc/$pid/status" ] || { wait "$pid" || echo "the program ended early with $?" >&2; exit 1; }
    sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status"
    kill "$pid"; wait "$pid" 2>/dev/null || true
  done | sort -n | sed -n 2p
}

one=$(median_rss_kib 1)
many=$(median_rss_kib 101)
echo "RSS after a logon start: $one KiB with 1 alarm, $many KiB with 101"
echo "memory per stored alarm: $(( (many - one) * 1024 / 100 / 1000 )) KB (target: at most 30 KB)"
