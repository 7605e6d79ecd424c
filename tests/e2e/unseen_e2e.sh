#!/bin/sh
# End-to-end check that no alarm is dismissed unseen: a person types lines into an editor (an xterm)
# with Return while alarms pop up and take the focus, or clicks where a button appears; at a login they
# type while the stored alarms are shown again. Keys and clicks go through the X server as a person's.
# - A person types words (letters, Space, Return) until 5 s after a ringing alarm, a silent one and three
#   due together popped up: every window stays on screen and the list file is unchanged; then, after
#   a pause, a deliberate Return stops the ringing alarm and another closes it.
# - Return pressed once too often as an alarm closes over the list window (選択行削除 focused) and over the
#   main window (実行 focused): nothing deleted, nothing executed.
# - Words typed in the main window's text box as a timer pops up over it: nothing dismissed or executed.
# - Clicks at the spot of 閉じる of a silent alarm, from the moment it appears: nothing is pressed.
# - A logon start with 8 stored alarms under Return every 0.15 s: the list unchanged, the focus never
#   left the xterm.
# - A 200-alarm logon resume: the list window opens from the main window's menu (by its keys) at six
#   moments of it, and the last line's alarm, due during it, pops up on time.
# Usage: unseen_e2e.sh PROGRAM_FOLDER [RUNS] (the typing races, RUNS times each).
set -eu
BUILT="$1"
RUNS="${2:-1}"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop
wait_for_tray
TYPED="$E2E_ROOT/typed"
: > "$TYPED"
xterm -title editor -e sh -c "cat > '$TYPED'" &
EDITOR=$(wait_for_window editor 0) || fail "no editor window"


# start_program [LINES [logon [on_program_clock]]]
start_program() {
  PROGRAM=$(new_program_folder "$BUILT")
  [ -n "${1:-}" ] && printf '%b' "$1" > "$PROGRAM/work/alarm_notification_list.dat"
  [ -n "${2:-}" ] && printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
  if [ -n "${3:-}" ]; then
    start_on_program_clock "$PROGRAM/nemoria"
  else
    "$PROGRAM/nemoria" & RUNNING=$!
  fi
}
stop_program() {
  kill "$RUNNING" 2>/dev/null || true
  wait "$RUNNING" 2>/dev/null || true
  wait_until no_window_named 'アラーム通知' || true
}
list_file() { cat "$PROGRAM/work/alarm_notification_list.dat"; }

# --- alarms due while the person types words -------------------------------------------------------
# They type words into the editor from well before the alarm's time until 5 s after its window came,
# without looking up; only then, after a pause of their own, a deliberate Return stops the ringing
# alarm and another closes it.
WORDS_AFTER=5
for run in $(seq 1 "$RUNS"); do
  for ringing in "$RING_15S" "$RING_NONE"; do
    start_program
    MAIN=$(wait_for_window 'ネモリア' 300) || fail "run $run: no main window"
    set_timer_alarm "$MAIN" 5 "$ringing"
    xdotool windowactivate --sync "$EDITOR"
    before=$(wc -l < "$TYPED")
    start_typing
    ALARM=$(wait_for_window 'アラーム通知' 0) || { stop_typing; fail "run $run: the timer did not pop up ($ringing)"; }
    sleep "$WORDS_AFTER"
    stop_typing
    [ "$(visible_windows 'アラーム通知')" = "$ALARM" ] || fail "run $run: the words typed across the pop-up dismissed the alarm ($ringing)"
    [ "$(wc -l < "$TYPED")" -gt "$before" ] || fail "run $run: the editor got none of the typing"
    [ "$(xdotool getactivewindow)" = "$ALARM" ] || fail "run $run: the alarm does not have the focus"
    sleep 2
    if [ "$ringing" = "$RING_15S" ]; then
      xdotool key Return
      sleep 0.5
      [ "$(visible_windows 'アラーム通知')" = "$ALARM" ] || fail "run $run: Return after the typing closed the ringing alarm at once"
    fi
    xdotool key Return
    wait_until no_window_named 'アラーム通知' \
      || fail "run $run: Return after the typing did not close the alarm ($ringing)"
    stop_program
  done

  # Three stored alarms due together (daily ringing, on today's date and daily silent), in the minute of
  # the logon start: the resume arms them as it begins, and they pop up while the person types on.
  # The program's minute has 45 s left.
  set_program_minute_in 45
  AT=$(program_date +%H:%M)
  LINES="1,1899/12/30 $AT:00.000,15,5,\"毎日\"\r\n3,$(program_date +%Y/%m/%d) $AT:00.000,0,0,\"今日\"\r\n1,1899/12/30 $AT:00.000,0,0,\"静か\"\r\n"
  xdotool windowactivate --sync "$EDITOR"
  start_typing
  start_program "$LINES" logon on_program_clock
  STORED=$(printf '%b' "$LINES")
  wait_until window_count_at_least 3 'アラーム通知' || true
  sleep "$WORDS_AFTER"
  stop_typing
  [ "$(count_windows 'アラーム通知')" -eq 3 ] || fail "run $run: $(count_windows 'アラーム通知') of the 3 alarms due together are on screen after the typing"
  [ "$(list_file)" = "$STORED" ] || fail "run $run: the typing changed the list file"
  close_alarms_with_enter || fail "run $run: deliberate Returns did not close the three alarms"
  stop_program
  pass "run $run: words typed 5 s past a ringing, a silent and three alarms due together: all on screen, list unchanged; Return after a pause stops and closes"
done

# --- Return once too often -----------------------------------------------------------------------
# The list window is open with 選択行削除 focused; a timer alarm (約1秒) ends ringing over it; the person
# presses Return three times, half a second apart: the first closes the alarm, the next two must not
# press 選択行削除 and answer its question. The same over the main window executes nothing.
for run in $(seq 1 "$RUNS"); do
  start_program "1,1899/12/30 03:00:00.000,0,0,\"毎日\"\r\n"
  STORED=$(list_file)
  MAIN=$(wait_for_window 'ネモリア' 300) || fail "run $run: no main window"
  set_timer_alarm "$MAIN" 3 "$RING_1S"
  MAIN=$(main_window_from_tray)
  LIST=$(open_list_window "$MAIN")
  xdotool windowactivate --sync "$LIST"
  # Tab from the grid to 選択行削除.
  xdotool key Tab
  ALARM=$(wait_for_window 'アラーム通知' 0) || fail "run $run: the timer did not pop up over the list window"
  sleep 3 # it rings about a second and ends; the close button has the focus
  press_return_times 3
  sleep 1.5
  [ "$(list_file)" = "$STORED" ] || fail "run $run: Return once too often over the list window deleted a stored alarm"
  [ -z "$(visible_windows 'ネモリア' | grep -vx "$MAIN")" ] || fail "run $run: a question is open after the Returns"
  LIST_LEFT=$(visible_windows 'アラーム通知リスト')
  [ -n "$LIST_LEFT" ] || fail "run $run: the list window went"
  answer_box "$LIST" Escape

  # Over the main window, with 実行 focused.
  set_timer_alarm "$MAIN" 3 "$RING_1S"
  MAIN=$(main_window_from_tray)
  xdotool windowactivate --sync "$MAIN"
  # 実行 focused without pressing it: pressed, and let go elsewhere.
  xdotool mousemove --window "$MAIN" $EXECUTE mousedown 1 mousemove --window "$MAIN" 10 300 mouseup 1
  wait_for_window 'アラーム通知' 0 >/dev/null || fail "run $run: the timer did not pop up over the main window"
  sleep 3
  press_return_times 3
  sleep 1.5
  [ -z "$(visible_windows 'ネモリア' | grep -vx "$MAIN")" ] || fail "run $run: Return once too often over the main window asked a question"
  window_viewable "$MAIN" || fail "run $run: Return once too often over the main window executed an alarm"
  [ "$(list_file)" = "$STORED" ] || fail "run $run: Return once too often over the main window changed the list"
  stop_program
  pass "run $run: three Returns over an ending alarm: the list window deleted nothing and the main window executed nothing"
done

# --- work in the main window while an alarm fires ------------------------------------------------
# The person writes the next alarm's text (words with Returns) in the main window's 通知文 while a timer
# set before pops up over it; they type on until 5 s after it came. The alarm stays on screen with the
# focus, the main window asks and executes nothing; after a pause Return closes the alarm, and the main
# window has the focus back.
for run in $(seq 1 "$RUNS"); do
  start_program
  MAIN=$(wait_for_window 'ネモリア' 300) || fail "run $run: no main window"
  set_timer_alarm "$MAIN" 8 "$RING_NONE"
  MAIN=$(main_window_from_tray)
  click_in "$MAIN" $MEMO
  start_typing
  ALARM=$(wait_for_window 'アラーム通知' 0) || { stop_typing; fail "run $run: the timer did not pop up over the main window"; }
  sleep "$WORDS_AFTER"
  stop_typing
  [ "$(visible_windows 'アラーム通知')" = "$ALARM" ] || fail "run $run: the words typed in the main window dismissed the alarm"
  has_focus "$ALARM" || fail "run $run: the alarm does not have the focus"
  only_window_named 'ネモリア' "$MAIN" || fail "run $run: the typing opened a question of the main window"
  window_viewable "$MAIN" || fail "run $run: the typing executed an alarm from the main window"
  [ -z "$(list_file)" ] || fail "run $run: the typing changed the list file"
  sleep 2
  xdotool key Return
  wait_until no_window_named 'アラーム通知' || fail "run $run: Return after the typing did not close the alarm"
  wait_until has_focus "$MAIN" || fail "run $run: the main window did not get the focus back"
  stop_program
  pass "run $run: words typed in the main window 5 s past an alarm's pop-up: the alarm stays, nothing executed; Return after a pause closes it"
done

# --- clicks where the close button appears ----------------------------------------------------------
# A silent alarm: a press on 閉じる would close it, which shows from outside.
for run in $(seq 1 "$RUNS"); do
  start_program
  MAIN=$(wait_for_window 'ネモリア' 300) || fail "no main window"
  set_timer_alarm "$MAIN" 3 "$RING_NONE"
  # The alarm opens centred on the 1280 x 800 screen: 304 x 192, and the title bar of its own that it
  # draws under openbox above; 閉じる's centre is at (254, 167) below that bar.
  BAR=$(own_bar_height) || fail "openbox frames no window"
  xdotool mousemove $((640 - 152 + 254)) $((400 - (192 + BAR) / 2 + BAR + 167))
  for _ in $(seq 1 100); do
    [ "$(count_windows 'アラーム通知')" -ge 1 ] && break
    sleep 0.05
  done
  # Clicks for 0.7 s from the appearance: inside the moment, whatever xdotool's own pace.
  APPEARED=$(date +%s%N)
  while [ $(($(date +%s%N) - APPEARED)) -lt 700000000 ]; do xdotool click 1; done
  [ "$(count_windows 'アラーム通知')" -eq 1 ] || fail "run $run: a click made as the alarm appeared closed it"
  ALARM=$(visible_windows 'アラーム通知')
  sleep "$PERSON_LOOKS"
  xdotool click 1
  wait_until no_window_named 'アラーム通知' \
    || fail "run $run: a click after the moment did not close the alarm $ALARM"
  stop_program
  pass "run $run: clicks at 閉じる as the alarm appeared pressed nothing; one after the moment closed it"
done

# --- typing at the login -------------------------------------------------------------------------------
for run in $(seq 1 "$RUNS"); do
  LINES=""
  for i in 1 2 3 4 5 6; do LINES="${LINES}3,2099/01/0$i 07:30:00.000,15,5,\"日付$i\"\r\n"; done
  LINES="${LINES}1,1899/12/30 03:00:00.000,15,5,\"毎日1\"\r\n1,1899/12/30 04:00:00.000,0,0,\"毎日2\"\r\n"
  xdotool windowactivate --sync "$EDITOR"
  start_program "$LINES" logon
  STORED=$(printf '%b' "$LINES")
  left=0
  for _ in $(seq 1 200); do
    tray_icon_present && break
    xdotool key Return
    [ "$(xdotool getactivewindow)" = "$EDITOR" ] || left=$((left + 1))
    sleep 0.15
  done
  tray_icon_present || fail "run $run: the resume did not end"
  [ "$(list_file)" = "$STORED" ] || fail "run $run: typing at the login changed the list file"
  [ "$left" -eq 0 ] || fail "run $run: the focus left the editor $left times during the resume"
  stop_program
  pass "run $run: a logon start of 8 alarms under Return every 0.15 s: list unchanged, the focus stayed in the editor"
done

# --- a long resume answers, and an alarm due during it rings on time ---------------------------------
# 200 stored alarms: the resume shows them in turn, half a second each, for well over a minute. The one
# due 55 s after its start is the last line. Meanwhile the person opens the list window from the main
# window's menu by its keys at six moments, the menu staying open across a step of the resume, and
# closes it each time.
# The alarm's minute begins 55 s after the start on the program's clock.
set_program_minute_in 55
AT=$(program_date -d '+1 minute' +%H:%M)
LINES=""
for i in $(seq 1 199); do LINES="${LINES}1,1899/12/30 03:00:00.000,0,0,\"後$i\"\r\n"; done
LINES="${LINES}3,$(program_date -d '+1 minute' +%Y/%m/%d) $AT:00.000,0,0,\"今\"\r\n"
start_program "$LINES" logon on_program_clock
MAIN=$(wait_for_window 'ネモリア' 300) || fail "no main window at the long resume"
for moment in 1 2 3 4 5 6; do
  sleep 1
  # The menu stays open while the resume shows the next window (a step every half second).
  xdotool windowactivate --sync "$MAIN" key alt+l
  sleep 0.7
  xdotool key s
  LIST=$(wait_for_window 'アラーム通知リスト' 300) || fail "the list window did not open at moment $moment of the resume"
  tray_icon_absent || fail "the resume had ended before moment $moment"
  sleep "$PERSON_LOOKS"
  answer_box "$LIST" Escape
  wait_until no_window_named 'アラーム通知リスト' \
    || fail "the list window did not close at moment $moment"
done
[ "$(program_date +%H:%M)" != "$AT" ] || fail "the six moments of the resume ran into the alarm's minute"
# The alarm due during the resume: it takes the focus within a second of its time; the restored windows
# never do.
for _ in $(seq 1 300); do
  [ "$(program_date +%H:%M)" = "$AT" ] && break
  sleep 0.1
done
POPPED=""
for _ in $(seq 1 30); do
  [ "$(active_window_name)" = 'アラーム通知' ] && { POPPED=$(program_date +%S); break; }
  sleep 0.1
done
[ -n "$POPPED" ] || fail "the alarm due during the resume, the last of 200, did not pop up at $AT"
[ "${POPPED#0}" -le 1 ] || fail "the alarm due during the resume popped up at $AT:$POPPED"
tray_icon_absent || fail "the resume had ended before the alarm's time"
stop_program
pass "a 200-alarm resume: the list window opened at six moments of it, and the last line's alarm due at $AT popped up at :$POPPED"

# --- Exit during a long resume ends it at once ----------------------------------------------------
LINES=""
for i in $(seq 1 30); do LINES="${LINES}1,1899/12/30 03:00:00.000,0,0,\"後$i\"\r\n"; done
start_program "$LINES" logon
MAIN=$(wait_for_window 'ネモリア' 300) || fail "no main window at the resume to exit"
# The second restored window on screen (each is a new window, shown for half a second).
FIRST=$(wait_for_window 'アラーム通知' 0) || fail "no restored window"
another_restored_window() { some_window_named 'アラーム通知' && ! visible_windows 'アラーム通知' | grep -qx "$FIRST"; }
wait_until another_restored_window || fail "no second restored window"
# Both keys at once: a menu is closed by the next restored window that shows (see above).
xdotool windowactivate --sync "$MAIN"
ASKED=$(date +%s%N)
xdotool key alt+f x
for _ in $(seq 1 100); do
  kill -0 "$RUNNING" 2>/dev/null || break
  sleep 0.02
done
ENDED=$(date +%s%N)
kill -0 "$RUNNING" 2>/dev/null && fail "Exit during the resume did not end the program"
TOOK=$(((ENDED - ASKED) / 1000000))
[ "$TOOK" -le 1000 ] || fail "Exit during the resume took $TOOK ms"
pass "Exit during a 30-alarm resume ended the program in $TOOK ms"
echo "e2e unseen: all passed"
