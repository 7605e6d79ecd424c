#!/bin/sh
# End-to-end check of an alarm whose minute passed while the program could not run, run inside
# xvfb-run by CTest: a logon start arms a daily alarm for the next minute, the program is stopped
# (SIGSTOP, as a suspend stops it) from before that minute until after it, then goes on (SIGCONT).
# The alarm's window then shows at once, with the focus; Enter closes it, the daily alarm stays stored
# and the program runs on.
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop
wait_for_tray
wait_for_minute_room 20
PROGRAM=$(new_program_folder "$BUILT")
printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
AT=$(date -d '+1 minute' +%H:%M)
AFTER=$(date -d '+2 minute' +%H:%M)
LINE=$(printf '1,1899/12/30 %s:00.000,15,5,"起床"' "$AT")
printf '%s\r\n' "$LINE" > "$PROGRAM/work/alarm_notification_list.dat"
"$PROGRAM/nemoria" & RUNNING=$!
wait_until tray_icon_present || fail "no tray icon after the resume"
[ "$(date +%H:%M)" != "$AT" ] || fail "the resume took until the alarm's minute"
kill -STOP "$RUNNING"
pass "stopped before $AT"
while [ "$(date +%H:%M)" != "$AFTER" ]; do sleep 0.5; done
sleep 1
kill -CONT "$RUNNING"
ALARM=$(wait_for_window 'アラーム通知' 0) || fail "the alarm whose minute passed did not show"
pass "went on at $(date +%H:%M:%S); the passed alarm shows"
wait_until sh -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $ALARM ]" || fail "the passed alarm has no focus"
press_after_moment Return
wait_until sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^アラーム通知\$' 2>/dev/null)\" ]" \
  || fail "Enter did not close the passed alarm"
list_holds "$PROGRAM" "$LINE" || fail "the daily alarm is no longer stored"
kill -0 "$RUNNING" || fail "the program ended"
pass "Enter closed it; the daily alarm stays stored; the program runs on"
kill "$RUNNING"
echo "e2e missed: all passed"
