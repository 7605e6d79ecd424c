#!/bin/sh
# Idle CPU of the real program with 1,000 stored alarms armed by a logon start (each restored window
# shows for half a second first, so the resume takes about eight minutes), SDL's dummy sound: the CPU
# time of all its threads over the 60 s after the resume, in % of one core. Target: at most 0.1 %.
# Several program folders run side by side and are measured over the same 60 s. Needs an X display
# with a window manager and a tray, e.g.:
#   xvfb-run -a -s "-screen 0 1280x800x24" sh -c 'openbox & sleep 1; trayer & sleep 1; bench/idle_cpu_bench.sh build'
. "$(dirname "$0")/bench_lib.sh"
ALARMS=${ALARMS:-1000}

n=0
pids=""
for built in "$@"; do
  n=$((n + 1))
  program_with_alarms "$built" "$ROOT/program$n" "$ALARMS" "$(far_hour)"
  start_at_logon "$ROOT/program$n"
  pids="$pids $PID"
done
for pid in $pids; do wait_until_shown "$pid"; done
for pid in $pids; do wait_until_quiet "$pid"; done
for pid in $pids; do cpu_ns "$pid" > "$ROOT/before.$pid"; done
sleep 60
n=0
for built in "$@"; do
  n=$((n + 1))
  pid=$(echo $pids | cut -d' ' -f$n)
  used=$(($(cpu_ns "$pid") - $(cat "$ROOT/before.$pid")))
  echo "$built: $(percent "$used" 60000000000) % of a core over 60 s idle with $ALARMS alarms (target: at most 0.1 %)"
done
