#!/bin/sh
# End-to-end checks of the alarm's life, run inside xvfb-run by CTest: a logon start with two stored
# alarms due in the current minute pops both alarms up above everything with the focus as the resume
# begins, goes to the tray, and Enter closes them; afterwards only the daily alarm is stored and
# the program still runs. The same start without a tray leaves the main window minimised, not lost,
# and a tray that comes up later gets the icon. The window manager's close on a ringing alarm stops it,
# a second one closes it.
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

# A program folder for a logon start with a daily alarm (about 1 s of ringing) and a silent on-date
# alarm, both at the current minute.
logon_start_folder() {
  folder=$(new_program_folder "$BUILT")
  printf 'logon\r\n' > "$folder/work/startup.dat"
  now=$(date +%H:%M)
  printf '1,1899/12/30 %s:00.000,1,5,"起床"\r\n3,%s %s:00.000,0,0,"歯医者"\r\n' \
    "$now" "$(date +%Y/%m/%d)" "$now" > "$folder/work/alarm_notification_list.dat"
  echo "$folder"
}

start_desktop
wait_for_tray

# --- a logon start with a tray --------------------------------------------------------------------
wait_for_minute_room 25
PROGRAM=$(logon_start_folder)
DAILY_LINE=$(head -n 1 "$PROGRAM/work/alarm_notification_list.dat")
"$PROGRAM/nemoria" & RUNNING=$!
# Both are due: the resume arms them as it begins, and they pop up as alarms at once, not as restored
# windows in turn.
wait_until window_count_is 2 'アラーム通知' \
  || fail "the two alarms did not pop up"
ACTIVE=$(xdotool getactivewindow getwindowname)
[ "$ACTIVE" = "アラーム通知" ] || fail "an alarm window does not have the focus (active: $ACTIVE)"
pass "both alarms popped up as the resume began, one has the focus"
wait_until tray_icon_present || fail "no tray icon after the resume"
[ -z "$(visible_windows 'ネモリア')" ] || fail "the main window is still visible after the resume"
[ "$(count_windows 'アラーム通知')" -eq 2 ] || fail "the resume took an alarm off the screen"
pass "main window gone, icon in the tray, both alarms still on screen"
# openbox draws minimise, maximise and close on every window with a title bar, whatever its hints say:
# it draws no frame at all on an alarm, which draws its own title bar above its 304 x 192, as high as
# openbox's, with no button on it.
BAR=$(own_bar_height) || fail "openbox frames no window"
for id in $(visible_windows 'アラーム通知'); do
  xprop -id "$id" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0$' \
    || fail "openbox draws a frame on an alarm: $(xprop -id "$id" _NET_FRAME_EXTENTS)"
  [ "$(window_height "$id")" -eq $((192 + BAR)) ] || fail "an alarm draws no title bar of its own: $(window_height "$id") px high"
done
pass "openbox draws no title bar with buttons on the alarms; they draw their own"
close_alarms_with_enter || fail "Enter did not close the alarm windows"
[ "$(cat "$PROGRAM/work/alarm_notification_list.dat")" = "$DAILY_LINE" ] || fail "the file does not hold only the daily alarm"
kill -0 "$RUNNING" || fail "the program ended"
pass "Enter closed both; only the daily alarm is stored; the program runs on"
kill "$RUNNING"
wait "$RUNNING" 2>/dev/null || true

# --- the same start without a tray -----------------------------------------------------------------
stop_tray
wait_for_minute_room 25
PROGRAM=$(logon_start_folder)
"$PROGRAM/nemoria" & RUNNING=$!
wait_until window_count_is 2 'アラーム通知' \
  || fail "without a tray the alarms did not pop up"
MAIN=$(main_window_id) || fail "no main window"
# The alarms pop up as the resume arms them; the main window goes once the resume is over.
wait_until not_on_screen "$MAIN" \
  || fail "without a tray the main window is on screen while it waits for one"
if window_iconic "$MAIN"; then fail "without a tray the main window was minimised before the wait was over"; fi
pass "without a tray at a logon start the main window waits hidden for one"
start_tray
wait_until tray_icon_present || fail "the icon did not appear when the tray came up later"
! window_viewable "$MAIN" || fail "the main window came on screen instead of going into the tray"
pass "a tray that comes up later gets the icon"
kill "$RUNNING"
wait "$RUNNING" 2>/dev/null || true

# --- the window manager's close (Alt+F4, its window menu) on a ringing alarm ----------------------
# It does what the alarm's offered button does: the first stops the ringing, the second closes.
PROGRAM=$(new_program_folder "$BUILT")
"$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "no main window"
set_timer_alarm "$MAIN" 2 "$RING_15S"
ALARM=$(wait_for_window 'アラーム通知' 0) || fail "the timer did not pop up"
sleep "$PERSON_LOOKS"
close_window "$ALARM"
sleep 1
window_viewable "$ALARM" || fail "the window manager's close of a ringing alarm closed it at once"
close_window "$ALARM"
wait_until not_on_screen "$ALARM" \
  || fail "the window manager's close of a stopped alarm did not close it"
pass "the window manager's close stops a ringing alarm, then closes it"
kill "$RUNNING"

echo "e2e alarm: all passed"
