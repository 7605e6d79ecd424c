#!/bin/sh
# End-to-end check of setting an alarm through the real window, run inside xvfb-run by CTest: a daily
# alarm for the next minute, typed and clicked as a user does (time, "毎日通知する", about 1 s of
# ringing at level 5, a text with a line break, "実行", OK). The line is stored, the autostart entry
# exists, the main window has gone to the tray, and the notification window pops up at the alarm time.
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop
wait_for_tray
PROGRAM=$(new_program_folder "$BUILT")
# The program's next minute begins in 40 s: time to start it and type the minute in.
set_program_minute_in 40
start_on_program_clock "$PROGRAM/nemoria"
MAIN=$(wait_for_window 'ネモリア' 300) || fail "main window did not appear"
sleep 1

AT=$(program_date -d '+1 minute' +%H:%M)
[ "$(program_date +%S | sed 's/^0//')" -le 35 ] || fail "the program took until $(program_date +%T) to start"
HOUR=${AT%:*}; MINUTE=${AT#*:}

xdotool windowactivate --sync "$MAIN"
click_in "$MAIN" $EDIT1; xdotool key ctrl+a BackSpace type "$HOUR"
click_in "$MAIN" $EDIT2; xdotool key ctrl+a BackSpace type "$MINUTE"
click_in "$MAIN" $COMBO; sleep 0.5; xdotool key Down Return
click_in "$MAIN" $RING_1S
for _ in 1 2 3 4 5; do click_in "$MAIN" $PLUS; done
click_in "$MAIN" $MEMO; xdotool type "wake up"; xdotool key Return; xdotool type "now"
click_in "$MAIN" $EXECUTE
BOX=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no question after 実行"
answer_box "$BOX" Return

EXPECTED=$(printf '1,1899/12/30 %s:00.000,1,5,"wake up＜ネモリアが改行コードを置き換えました＞now"' "$AT")
wait_until list_holds "$PROGRAM" "$EXPECTED" \
  || fail "the stored line is not as set: $(cat "$PROGRAM/work/alarm_notification_list.dat")"
[ -f "$XDG_CONFIG_HOME/autostart/ネモリアの起動.desktop" ] || fail "no autostart entry"
wait_until tray_icon_present || fail "no tray icon"
[ -z "$(visible_windows 'ネモリア')" ] || fail "the main window is still visible"
pass "the alarm is stored, the autostart entry made, the main window in the tray"

for _ in $(seq 1 400); do
  [ -n "$(visible_windows 'アラーム通知')" ] && break
  sleep 0.2
done
POPPED=$(program_date +%H:%M:%S)
[ -n "$(visible_windows 'アラーム通知')" ] || fail "the notification window did not pop up"
case "$POPPED" in
  "$AT":0[0-1] | "$(program_date -d "$AT today - 1 minute" +%H:%M)":59) ;;
  *) fail "popped up at $POPPED for an alarm at $AT" ;;
esac
pass "the notification window popped up at $POPPED for $AT"
kill "$RUNNING"
echo "e2e setting: all passed"
