#!/bin/sh
# End-to-end check of an alarm whose minute passed while the program could not run, run inside
# xvfb-run by CTest: a logon start arms a daily alarm for the next minute, the program is stopped
# (SIGSTOP, as a suspend stops it) before that minute and its clock set on past it, as it is after a
# suspend, then goes on (SIGCONT).
# The alarm's window then shows at once, with the focus; Enter closes it, the daily alarm stays stored
# and the program runs on.
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop
wait_for_tray
PROGRAM=$(new_program_folder "$BUILT")
printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
# The next minute of the program's clock begins in 20 s, and the one after it a minute later.
set_program_minute_in 20
AT=$(program_date -d '+1 minute' +%H:%M)
AFTER=$(program_date -d '+2 minute' +%H:%M)
LINE=$(printf '1,1899/12/30 %s:00.000,15,5,"起床"' "$AT")
printf '%s\r\n' "$LINE" > "$PROGRAM/work/alarm_notification_list.dat"
start_on_program_clock "$PROGRAM/nemoria"
wait_until tray_icon_present || fail "no tray icon after the resume"
[ "$(program_date +%H:%M)" != "$AT" ] || fail "the resume took until the alarm's minute"
kill -STOP "$RUNNING"
[ "$(ps -o comm=,stat= -p "$RUNNING" | tr -s ' ' | cut -c1-9)" = "nemoria T" ] || fail "the program is not stopped"
pass "stopped before $AT"
move_program_clock 90
[ "$(program_date +%H:%M)" = "$AFTER" ] || fail "the clock was not set on to $AFTER"
sleep 1
kill -CONT "$RUNNING"
ALARM=$(wait_for_window 'アラーム通知' 0) || fail "the alarm whose minute passed did not show"
pass "went on at $(program_date +%H:%M:%S); the passed alarm shows"
wait_until has_focus "$ALARM" || fail "the passed alarm has no focus"
press_after_moment Return
wait_until no_window_named 'アラーム通知' \
  || fail "Enter did not close the passed alarm"
list_holds "$PROGRAM" "$LINE" || fail "the daily alarm is no longer stored"
kill -0 "$RUNNING" || fail "the program ended"
pass "Enter closed it; the daily alarm stays stored; the program runs on"
kill "$RUNNING"
echo "e2e missed: all passed"
