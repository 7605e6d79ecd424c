#!/bin/sh
# End-to-end check that no alarm is dismissed unseen: a person types lines into an editor (an xterm)
# with Return while alarms pop up and take the focus, or clicks where a button appears; at a login they
# type while the stored alarms are shown again. Keys and clicks go through the X server as a person's.
# - A ringing alarm, a silent one and two due together, typed across: every window stays on screen and
#   the list file is unchanged; then a deliberate Return after the moment stops the ringing alarm and
#   another closes it.
# - Clicks at the spot of 閉じる of a silent alarm, from the moment it appears: nothing is pressed.
# - A logon start with 8 stored alarms under Return every 0.15 s: the list unchanged, the focus never
#   left the xterm.
# - A 30-alarm logon resume: the list window opens from the main window's menu (by its keys) before the resume ends,
#   and an alarm due during it pops up on time.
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

# Types Return into whatever has the focus every 0.15 s while the command given holds, and 0.5 s more
# (the person takes a moment to notice the window). Prints how many keys went.
type_while() {
  keys=0
  for _ in $(seq 1 400); do
    "$@" || break
    xdotool key Return
    keys=$((keys + 1))
    sleep 0.15
  done
  for _ in 1 2 3; do xdotool key Return; keys=$((keys + 1)); sleep 0.15; done
  echo "$keys"
}
no_alarm_yet() { [ "$(count_windows 'アラーム通知')" -lt "$1" ]; }
# Until the logon resume is over (the icon in the tray) and both its alarms due now have popped up.
resume_alarms_not_yet_up() { ! tray_icon_present || no_alarm_yet 2; }

start_program() {
  PROGRAM=$(new_program_folder "$BUILT")
  [ -n "${1:-}" ] && printf '%b' "$1" > "$PROGRAM/work/alarm_notification_list.dat"
  [ -n "${2:-}" ] && printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
  "$PROGRAM/nemoria" & RUNNING=$!
}
stop_program() {
  kill "$RUNNING" 2>/dev/null || true
  wait "$RUNNING" 2>/dev/null || true
  wait_until sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^アラーム通知\$' 2>/dev/null)\" ]" || true
}
list_file() { cat "$PROGRAM/work/alarm_notification_list.dat"; }

# --- alarms due while the user types --------------------------------------------------------------
for run in $(seq 1 "$RUNS"); do
  for ringing in "$RING_15S" "$RING_NONE"; do
    start_program
    MAIN=$(wait_for_window 'ネモリア' 300) || fail "run $run: no main window"
    set_timer_alarm "$MAIN" 4 "$ringing"
    xdotool windowactivate --sync "$EDITOR"
    before=$(wc -l < "$TYPED")
    type_while no_alarm_yet 1 >/dev/null
    ALARM=$(visible_windows 'アラーム通知' | head -n 1)
    [ -n "$ALARM" ] || fail "run $run: the alarm was dismissed by the typing ($ringing)"
    [ "$(wc -l < "$TYPED")" -gt "$before" ] || fail "run $run: the editor got none of the typing"
    [ "$(xdotool getactivewindow)" = "$ALARM" ] || fail "run $run: the alarm does not have the focus"
    if [ "$ringing" = "$RING_15S" ]; then
      press_after_moment Return
      sleep 0.5
      [ "$(visible_windows 'アラーム通知')" = "$ALARM" ] || fail "run $run: Return after the moment closed the ringing alarm at once"
      xdotool key Return
    else
      press_after_moment Return
    fi
    wait_until sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^アラーム通知\$' 2>/dev/null)\" ]" \
      || fail "run $run: Return after the moment did not close the alarm ($ringing)"
    stop_program
  done

  # Two stored alarms due together (a daily one and one on today's date), in the minute of the logon
  # start: each pops up as the resume arms it, half a second apart.
  while [ "$(date +%S | sed 's/^0//')" -gt 40 ]; do sleep 0.5; done
  AT=$(date +%H:%M)
  LINES="1,1899/12/30 $AT:00.000,15,5,\"毎日\"\r\n3,$(date +%Y/%m/%d) $AT:00.000,0,0,\"今日\"\r\n"
  xdotool windowactivate --sync "$EDITOR"
  start_program "$LINES" logon
  STORED=$(printf '%b' "$LINES")
  type_while resume_alarms_not_yet_up >/dev/null
  [ "$(count_windows 'アラーム通知')" -eq 2 ] || fail "run $run: $(count_windows 'アラーム通知') of the 2 alarms due together are on screen"
  [ "$(list_file)" = "$STORED" ] || fail "run $run: the typing changed the list file"
  stop_program
  pass "run $run: typed across a ringing, a silent and two alarms due together: all on screen, list unchanged; Return after the moment stops and closes"
done

# --- clicks where the close button appears ----------------------------------------------------------
# A silent alarm: a press on 閉じる would close it, which shows from outside.
for run in $(seq 1 "$RUNS"); do
  start_program
  MAIN=$(wait_for_window 'ネモリア' 300) || fail "no main window"
  set_timer_alarm "$MAIN" 3 "$RING_NONE"
  # The alarm opens centred on the 1280 x 800 screen: 304 x 192, and the title bar of its own that it
  # draws under openbox (28 px) above; 閉じる's centre is at (254, 167) below that bar.
  xdotool mousemove $((640 - 152 + 254)) $((400 - 110 + 28 + 167))
  for _ in $(seq 1 100); do
    [ "$(count_windows 'アラーム通知')" -ge 1 ] && break
    sleep 0.05
  done
  # Clicks for 0.7 s from the appearance: inside the moment, whatever xdotool's own pace.
  APPEARED=$(date +%s%N)
  while [ $(($(date +%s%N) - APPEARED)) -lt 700000000 ]; do xdotool click 1; done
  [ "$(count_windows 'アラーム通知')" -eq 1 ] || fail "run $run: a click made as the alarm appeared closed it"
  ALARM=$(visible_windows 'アラーム通知')
  sleep "$GUARD_MOMENT"
  xdotool click 1
  wait_until sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^アラーム通知\$' 2>/dev/null)\" ]" \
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
# The resume of 30 windows takes about 16 s: start it so that the next minute falls inside it.
while [ "$(date +%S | sed 's/^0//')" -ne 50 ]; do sleep 0.2; done
AT=$(date -d '+1 minute' +%H:%M)
LINES="3,$(date -d '+1 minute' +%Y/%m/%d) $AT:00.000,0,0,\"今\"\r\n"
for i in $(seq 1 29); do LINES="${LINES}1,1899/12/30 03:00:00.000,0,0,\"後$i\"\r\n"; done
start_program "$LINES" logon
MAIN=$(wait_for_window 'ネモリア' 300) || fail "no main window at the long resume"
sleep 2
# By the keyboard: a menu opened with the mouse is closed, under openbox, by the next restored window
# that shows (half a second later), before a person's second click.
xdotool windowactivate --sync "$MAIN" key alt+l s
wait_for_window 'アラーム通知リスト' 300 >/dev/null || fail "the list window did not open during the resume"
tray_icon_absent || fail "the resume had ended before the list window opened"
# The alarm due during the resume: shown while the resume goes on, within a second of its time.
for _ in $(seq 1 150); do
  [ "$(date +%H:%M)" = "$AT" ] && break
  sleep 0.1
done
# Only an alarm that comes due takes the focus; the restored windows never do.
POPPED=""
for _ in $(seq 1 30); do
  [ "$(active_window_name)" = 'アラーム通知' ] && { POPPED=$(date +%S); break; }
  sleep 0.1
done
[ -n "$POPPED" ] || fail "the alarm due during the resume did not pop up at $AT"
[ "${POPPED#0}" -le 1 ] || fail "the alarm due during the resume popped up at $AT:$POPPED"
wait_until tray_icon_present || fail "the long resume did not end"
stop_program
pass "a 30-alarm resume: the list window opened during it, and the alarm due at $AT popped up at :$POPPED"

# --- Exit during a long resume ends it at once ----------------------------------------------------
LINES=""
for i in $(seq 1 30); do LINES="${LINES}1,1899/12/30 03:00:00.000,0,0,\"後$i\"\r\n"; done
start_program "$LINES" logon
MAIN=$(wait_for_window 'ネモリア' 300) || fail "no main window at the resume to exit"
# The second restored window on screen (each is a new window, shown for half a second).
FIRST=$(wait_for_window 'アラーム通知' 0) || fail "no restored window"
wait_until sh -c "visible_windows() { xdotool search --onlyvisible --name '^アラーム通知\$' 2>/dev/null || true; }; \
  [ -n \"\$(visible_windows)\" ] && ! visible_windows | grep -qx $FIRST" || fail "no second restored window"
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
