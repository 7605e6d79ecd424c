#!/bin/sh
# End-to-end checks that the program stays in the user's hands while alarms are on screen, run inside
# xvfb-run by CTest. Each alarm is a timer of a few seconds, set through the main window.
# - Exit from the tray menu while an alarm rings, File → Exit after one was stopped, and an accepted
#   close after one has ended: each ends the program at once with exit code 0, the list file and the
#   autostart entry as they were.
# - With the delete-all question open, an alarm pops up and takes the focus; Enter stops it and a
#   second Enter closes it; the question is still open and nothing was deleted.
# - With the list window's delete question open, the selected alarm pops up and is closed; OK on the
#   question then refuses, and nothing else is deleted.
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop
wait_for_tray
PROGRAM=$(new_program_folder "$BUILT")
LINE='1,1899/12/30 07:30:00.000,15,5,"起床"'
printf '%s\r\n' "$LINE" > "$PROGRAM/work/alarm_notification_list.dat"
ENTRY="$XDG_CONFIG_HOME/autostart/ネモリアの起動.desktop"

stored_as_before() {
  list_holds "$PROGRAM" "$LINE" && [ -f "$ENTRY" ]
}

start_program() {
  "$PROGRAM/nemoria" & RUNNING=$!
  MAIN=$(wait_for_window 'ネモリア' 300) || fail "main window did not appear"
}

# --- the program's end while an alarm is on screen ---------------------------------------------------
start_program
set_timer_alarm "$MAIN" 3 "$RING_15S"
wait_for_window 'アラーム通知' 0 >/dev/null || fail "the timer did not pop up"
click_tray_icon 3
sleep 1
xdotool key Up Return
wait_exit "$RUNNING" 0 || fail "Exit from the tray menu did not end the program while an alarm rang"
stored_as_before || fail "the list or the autostart entry changed"
pass "Exit from the tray menu while an alarm rings ends the program"

start_program
set_timer_alarm "$MAIN" 3 "$RING_15S"
ALARM=$(wait_for_window 'アラーム通知' 0) || fail "the timer did not pop up"
focus_window "$ALARM"
press_after_moment Return # stops it: the stop button has the focus
MAIN=$(main_window_from_tray)
xdotool windowactivate --sync "$MAIN" key alt+f
sleep 0.5
xdotool key x
wait_exit "$RUNNING" 0 || fail "File → Exit did not end the program with a stopped alarm on screen"
stored_as_before || fail "the list or the autostart entry changed"
pass "File → Exit with a stopped alarm on screen ends the program"

start_program
set_timer_alarm "$MAIN" 3 "$RING_NONE"
wait_for_window 'アラーム通知' 0 >/dev/null || fail "the timer did not pop up"
MAIN=$(main_window_from_tray)
close_main_window "$MAIN"
wait_exit "$RUNNING" 0 || fail "close and OK did not end the program with an ended alarm on screen"
stored_as_before || fail "the list or the autostart entry changed"
pass "close and OK with an ended alarm on screen ends the program"

# --- an alarm that pops up while the delete-all question waits -----------------------------------
start_program
set_timer_alarm "$MAIN" 6 "$RING_15S"
MAIN=$(main_window_from_tray)
xdotool windowactivate --sync "$MAIN" key alt+l
sleep 0.5
xdotool key d
QUESTION=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no delete-all question"
ALARM=$(wait_for_window 'アラーム通知' 0) || fail "the timer did not pop up during the question"
wait_until has_focus "$ALARM" || fail "the alarm did not take the focus"
press_after_moment Return
sleep 1
[ "$(visible_windows 'アラーム通知')" = "$ALARM" ] || fail "the first Enter did not stop the alarm in its window"
xdotool key Return
wait_until no_window_named 'アラーム通知' \
  || fail "the second Enter did not close the alarm"
visible_windows 'ネモリア' | grep -qx "$QUESTION" || fail "the Enter answered the delete-all question"
stored_as_before || fail "the alarms were deleted"
pass "Enter went to the alarm that popped up during the delete-all question; nothing was deleted"
answer_box "$QUESTION" Escape
sleep 1
kill -0 "$RUNNING" || fail "the program ended"
stored_as_before || fail "Cancel deleted the alarms"

# --- the list window's delete refuses a row that moved during its question -----------------------
set_timer_alarm "$MAIN" 8 "$RING_NONE"
MAIN=$(main_window_from_tray)
LIST=$(open_list_window "$MAIN")
click_in "$LIST" $(list_place row2)
click_in "$LIST" $(list_place delete)
QUESTION=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no delete question"
ALARM=$(wait_for_window 'アラーム通知' 0) || fail "the timer did not pop up during the question"
wait_until has_focus "$ALARM" || fail "the alarm did not take the focus"
press_after_moment Return
wait_until no_window_named 'アラーム通知' \
  || fail "Enter did not close the alarm during the delete question"
answer_box "$QUESTION" Return
wait_until not_on_screen "$QUESTION" || fail "the question did not close"
REFUSAL=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no refusal after OK"
stored_as_before || fail "the remaining alarm was deleted"
answer_box "$REFUSAL" Return
kill -0 "$RUNNING" || fail "the program ended"
pass "the delete of a row that went during the question is refused"
close_main_window "$MAIN"
wait_exit "$RUNNING" 0 || fail "the program did not end"

echo "e2e trust: all passed"
