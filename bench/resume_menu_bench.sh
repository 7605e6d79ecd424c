#!/bin/sh
# Alt+F to the main window's menu on screen, during the logon resume of 100 stored alarms, beside the
# same with no resume (a start by the user) in the same run: eight openings each, a figure per
# opening. Target: within 100 ms at any moment of the resume. The figures include xdotool's own
# round trips, which the run without a resume shows. Runs its own desktop (openbox and trayer):
#   xvfb-run -a -s "-screen 0 1280x800x24" bench/resume_menu_bench.sh build/nemoria
set -eu
BUILT=$(cd "$1" && pwd)
HERE="$(cd "$(dirname "$0")/../tests/e2e" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy
start_desktop
wait_for_tray
shown() { xdotool search --onlyvisible --class nemoria 2>/dev/null | wc -l; }

measure() {
  local what=$1 logon=$2 lines="" pid main before t0
  PROGRAM=$(new_program_folder "$BUILT")
  for i in $(seq 1 100); do lines="${lines}1,1899/12/30 03:00:00.000,0,0,\"後$i\"\r\n"; done
  printf '%b' "$lines" > "$PROGRAM/work/alarm_notification_list.dat"
  [ "$logon" = yes ] && printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
  "$PROGRAM/nemoria" >/dev/null 2>&1 & pid=$!
  main=$(wait_for_window 'ネモリア' 300) || fail "no main window"
  for opening in 1 2 3 4 5 6 7 8; do
    sleep 1.3
    xdotool windowactivate --sync "$main"
    sleep 0.2
    before=$(shown)
    t0=$(date +%s%N)
    xdotool key alt+f
    while [ "$(shown)" -le "$before" ]; do :; done
    echo "$what, opening $opening: $((($(date +%s%N) - t0) / 1000000)) ms"
    xdotool key Escape
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

measure "during a 100-alarm resume" yes
measure "no resume" no
