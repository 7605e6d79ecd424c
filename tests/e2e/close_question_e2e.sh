#!/bin/sh
# The close question answers its keys after a trip through the tray, at a person's pace rather than
# at a test's: minimise, OK, a click on the tray icon, Alt+F4, a click into the question, Esc; then
# Alt+F4 and Enter end the program. The pauses are a user's, short enough that the window manager's
# and the program's focus events of one step still arrive during the next; the run is repeated
# because the order of those events differs from run to run.
# Every key goes through the X server as a person's does (XTEST), never to a named window: xdotool's
# --window sends a key by XSendEvent whenever that window has lost the focus, so when the question
# took the focus between F4's press and its release, the release went to the main window as a
# synthetic event, F4 stayed down in the server, and the window manager's grab of Alt+F4 kept every
# later key from every window.
set -eu
BUILT="$1"
RUNS="${2:-20}"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop
wait_for_tray
PROGRAM=$(new_program_folder "$BUILT")
LINE='1,1899/12/30 07:30:00.000,15,5,"起床"'
printf '%s\r\n' "$LINE" > "$PROGRAM/work/alarm_notification_list.dat"

question_gone() { ! visible_windows 'ネモリア' | grep -qx "$1"; }

for run in $(seq 1 "$RUNS"); do
  "$PROGRAM/nemoria" & RUNNING=$!
  MAIN=$(wait_for_window 'ネモリア' 300) || fail "run $run: the main window did not appear"
  sleep 1
  minimise_into_tray "$MAIN" tray_icon_present
  ICON=$(tray_icon_window)
  xdotool mousemove --window "$ICON" 8 8 click 1
  sleep 1
  MAIN=$(wait_for_window 'ネモリア' 300) || fail "run $run: the tray icon did not bring the window back"
  xdotool windowactivate --sync "$MAIN"
  sleep 0.3
  xdotool key alt+F4
  sleep "$PERSON_LOOKS" # reads the question
  QUESTION=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "run $run: no close question"
  xdotool windowactivate --sync "$QUESTION"
  click_in "$QUESTION" 12 12
  sleep 0.3
  xdotool key Escape
  wait_until question_gone "$QUESTION" || fail "run $run: Esc did not answer the close question"
  kill -0 "$RUNNING" || fail "run $run: Cancel ended the program"
  xdotool windowactivate --sync "$MAIN"
  sleep 0.3
  xdotool key alt+F4
  sleep "$PERSON_LOOKS" # reads the question
  QUESTION=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "run $run: no second close question"
  xdotool windowactivate --sync "$QUESTION"
  sleep 0.3
  xdotool key Return
  wait_exit "$RUNNING" 0 || fail "run $run: Return on the second question did not end the program"
  list_holds "$PROGRAM" "$LINE" || fail "run $run: the list changed"
  pass "run $run: Esc kept the program, Return ended it"
done
echo "e2e close question: all $RUNS runs passed"
