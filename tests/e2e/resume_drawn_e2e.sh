#!/bin/sh
# End-to-end check that a logon start draws every window it restores, on a machine as loaded as at a
# login: ten busy processes on the machine's cores, and the X server behind them all, while the program
# resumes three stored alarms.
# Each restored window is captured from the X server as long as it is on screen; every one must have
# been seen drawn, not only as an empty box.
set -eu
BUILT="$1"
CAPTURES="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop
wait_for_tray
PROGRAM=$(new_program_folder "$BUILT")
printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
for text in 起床 会議 散歩; do
  printf '1,1899/12/30 07:30:00.000,15,5,"%s"\r\n' "$text"
done > "$PROGRAM/work/alarm_notification_list.dat"

LOG="$E2E_ROOT/captures"
"$CAPTURES" 'アラーム通知' 120 > "$LOG" & CAPTURING=$!
wait_until grep -qx ready "$LOG" || fail "the captures did not start"
WINDOW_MANAGER=$(pgrep -P $$ -x openbox) || fail "no window manager"
kill -STOP "$WINDOW_MANAGER"
"$PROGRAM/nemoria" & RUNNING=$!
sleep 3
kill -CONT "$WINDOW_MANAGER"
wait_until tray_icon_present || fail "the resume did not end"
kill "$CAPTURING"
kill -0 "$RUNNING" || fail "the program ended"

SHOWN=$(grep -v '^ready$' "$LOG" | cut -d' ' -f1 | sort -u)
[ "$(echo "$SHOWN" | grep -c .)" -eq 3 ] || fail "$(echo "$SHOWN" | grep -c .) restored windows were seen, not 3"
for id in $SHOWN; do
  grep -qx "$id drawn" "$LOG" || fail "window $id was on screen only undrawn ($(grep -c "^$id " "$LOG") captures)"
done
pass "with the window manager held, each of the 3 restored windows was seen drawn; captures: $(grep -c " drawn" "$LOG") drawn, $(grep -c undrawn "$LOG") undrawn"
kill "$RUNNING"
echo "e2e resume drawn: all passed"
