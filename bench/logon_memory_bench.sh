#!/bin/sh
# Memory per stored alarm after a real logon start, measured from outside: the resident size of the
# program once the resume (each restored window shown for half a second, then the tray) is over, with
# 101 stored alarms against 1, as the median of 3 starts each. Target: at most 30 KB per alarm.
# Needs an X display with a window manager and a tray, e.g.:
#   xvfb-run -a -s "-screen 0 1280x800x24" sh -c 'openbox & sleep 1; trayer & sleep 1; bench/logon_memory_bench.sh build'
. "$(dirname "$0")/bench_lib.sh"

# Resident size in KiB after a logon start with n daily alarms of the program folder.
resident_after_logon() {
  folder="$ROOT/program$2-$3"
  [ -d "$folder" ] || program_with_alarms "$1" "$folder" "$3" "$(far_hour)"
  start_at_logon "$folder"
  wait_for_resume "$PID"
  resident_kib "$PID"
  kill "$PID"
  wait "$PID" 2>/dev/null || true
}

for round in 1 2 3; do
  n=0
  for built in "$@"; do
    n=$((n + 1))
    resident_after_logon "$built" "$n" 1 >> "$ROOT/one$n"
    resident_after_logon "$built" "$n" 101 >> "$ROOT/many$n"
  done
done
n=0
for built in "$@"; do
  n=$((n + 1))
  one=$(median < "$ROOT/one$n")
  many=$(median < "$ROOT/many$n")
  echo "$built: $one KiB with 1 alarm, $many KiB with 101 after a logon start;" \
    "$(((many - one) * 1024 / 100 / 1000)) KB per stored alarm (target: at most 30 KB)"
done
