#!/bin/sh
# The list window's countdown of a timer as a screen reader reads it (the AT-SPI tree of a private
# session bus), run inside dbus-run-session and xvfb-run by CTest: a 10 s timer set through the main
# window, its cell sampled as often as the tree answers. Each value shows for 0.9-1.1 s and the last
# one before the alarm is 00分02秒; RUNS times in a row (the first argument after the program folder).
set -eu
BUILT="$1"
RUNS="${2:-1}"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"

start_desktop
wait_for_tray
export SDL_AUDIODRIVER=dummy
start_accessibility_bus
PROGRAM=$(new_program_folder "$BUILT")
"$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "the main window did not appear"

for run in $(seq 1 "$RUNS"); do
  set_timer_alarm "$MAIN" 10 "$RING_NONE"
  MAIN=$(main_window_from_tray)
  LIST=$(open_list_window "$MAIN")
  "$HERE/countdown_sampler.py" "$RUNNING" > "$E2E_ROOT/countdown"
  tr '\n' ' ' < "$E2E_ROOT/countdown"; echo
  [ "$(tail -n 1 "$E2E_ROOT/countdown")" = "00分00秒 -" ] || fail "run $run: the countdown did not reach 00分00秒"
  [ "$(tail -n 2 "$E2E_ROOT/countdown" | head -n 1 | cut -d' ' -f1)" = "00分02秒" ] \
    || fail "run $run: the last value before the alarm is not 00分02秒"
  WHOLE=$(grep -cv ' -$' "$E2E_ROOT/countdown" || true)
  [ "$WHOLE" -ge 3 ] || fail "run $run: only $WHOLE values were seen whole"
  awk '$2 != "-" && ($2 < 900 || $2 > 1100) { bad = 1 } END { exit bad }' "$E2E_ROOT/countdown" \
    || fail "run $run: a value did not show for 0.9-1.1 s"
  close_alarms_with_enter || fail "run $run: the alarm did not close"
  close_window "$LIST"
  wait_until no_window_named 'アラーム通知リスト' \
    || fail "run $run: the list window did not close"
  sleep "$PERSON_LOOKS" # the main window gets the focus back: the person looks before the next timer
  pass "run $run: each value for 0.9-1.1 s, the last 00分02秒"
done
close_main_window "$MAIN"
wait_exit "$RUNNING" 0 || fail "the program did not end"
echo "e2e countdown: all passed"
