#!/bin/sh
# End-to-end checks of the main window's life in the tray, run inside xvfb-run by CTest: minimise →
# window gone, icon in the tray, information box; a click on the icon → window back; close →
# question → Esc keeps it running, Enter ends it with the list unchanged, answered by keyboard alone
# after the trip through the tray; Exit from the tray menu;
# without a tray, minimise leaves a minimised window that activating restores; a logon start before
# the tray waits hidden for it, then falls back to a minimised window, which a tray coming up takes.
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
"$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "main window did not appear"
sleep 1

# --- minimise into the tray, back with a click on the icon, then close: keyboard only ------------
# Every key goes wherever the focus is, as a person's does; nothing is activated by the script.
xdotool windowminimize "$MAIN"
BOX=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no information box after minimising"
[ "$(window_height "$BOX")" -lt 300 ] || fail "the main window came back instead of the box"
wait_until tray_icon_present || fail "no tray icon after minimising"
[ -z "$(visible_windows 'ネモリア' | grep -v "$BOX" || true)" ] || fail "the main window is still visible"
wait_until has_focus "$BOX" || fail "the information box has no focus"
xdotool key Return
wait_until no_window_named 'ネモリア' || fail "Enter did not answer the box"
pass "minimise: window hidden, icon in the tray, information box answered by Enter"
click_tray_icon 1
MAIN=$(wait_for_window 'ネモリア' 300) || fail "a click on the icon did not bring the window back"
wait_until tray_icon_absent || fail "the tray icon stayed after the window came back"
wait_until has_focus "$MAIN" || fail "the window came back without the focus"
pass "a click on the tray icon brings the window back with the focus"

# The close question answers its keys after the trip through the tray: Esc goes on, Enter ends.
xdotool key alt+F4
BOX=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no question on close"
wait_until has_focus "$BOX" || fail "the question has no focus"
press_after_moment Escape
wait_until not_on_screen "$BOX" || fail "Esc did not answer the close question"
kill -0 "$RUNNING" || fail "Cancel ended the program"
pass "close, Esc: the program runs on"
wait_until has_focus "$MAIN" || fail "the focus did not come back to the window"
xdotool key alt+F4
BOX=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no question on the second close"
wait_until has_focus "$BOX" || fail "the second question has no focus"
press_after_moment Return
wait_exit "$RUNNING" 0 || fail "close, Enter: the program did not end"
list_holds "$PROGRAM" "$LINE" || fail "the list changed"
pass "close, Enter: the program ended, the list unchanged"

# --- Exit from the tray menu ---------------------------------------------------------------------
"$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "main window did not appear again"
sleep 1
minimise_into_tray "$MAIN" tray_icon_present
click_tray_icon 3
sleep 1
xdotool key Up Return
wait_exit "$RUNNING" 0 || fail "Exit from the tray menu did not end the program"
pass "Exit from the tray menu ends the program without a question"

# --- without a tray ------------------------------------------------------------------------------
stop_tray
"$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "main window did not appear without a tray"
sleep 1
xdotool windowminimize "$MAIN"
wait_until window_iconic "$MAIN" || fail "without a tray the window is not minimised"
sleep 1
[ -z "$(visible_windows 'ネモリア')" ] || fail "a box appeared although there is no tray"
xdotool windowactivate "$MAIN"
wait_until window_not_iconic "$MAIN" || fail "the minimised window did not come back"
pass "without a tray: minimised, no box, and it comes back"
kill "$RUNNING"
wait "$RUNNING" 2>/dev/null || true

# --- a logon start before the tray: it waits hidden, falls back to minimised, then goes into the tray
printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
"$PROGRAM/nemoria" & RUNNING=$!
wait_until main_window_id >/dev/null || fail "no main window at the logon start"
MAIN=$(main_window_id)
wait_until not_on_screen "$MAIN" || fail "the logon start did not hide the window"
window_iconic "$MAIN" && fail "the window was minimised at once although a tray may still come"
pass "logon start without a tray: the window waits hidden"
# The wait is 30 s; the window must be minimised, where it can be found, soon after.
for _ in $(seq 1 50); do window_iconic "$MAIN" && break; sleep 1; done
window_iconic "$MAIN" || fail "no tray after the wait: the window was not minimised"
pass "no tray after the wait: the window is minimised"
start_tray
wait_until tray_icon_present || fail "the icon did not appear when the tray came up"
wait_until not_on_screen "$MAIN" || fail "the minimised window did not go into the tray"
main_window_from_tray >/dev/null
pass "a tray that came up later took the minimised window, and a click brings it back"
kill "$RUNNING"

echo "e2e tray: all passed"
