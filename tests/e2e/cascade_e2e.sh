#!/bin/sh
# End-to-end check of the cascade of alarms due together, whatever their history: a stored alarm that
# the logon resume showed once and an alarm set by hand for the same minute pop up one cascade step
# (24, 24) apart, so the first window's title bar stays visible.
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop
wait_for_tray
# The first whole minute at least 40 s away: time for the start, its resume and a setting by hand.
AT=$((($(date +%s) + 40 + 59) / 60 * 60))
HOUR=$(date -d @"$AT" +%H)
MINUTE=$(date -d @"$AT" +%M)
PROGRAM=$(new_program_folder "$BUILT")
printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
printf '1,1899/12/30 %s:%s:00.000,0,0,"保存された通知"\r\n' "$HOUR" "$MINUTE" > "$PROGRAM/work/alarm_notification_list.dat"
"$PROGRAM/nemoria" & RUNNING=$!
wait_until tray_icon_present || fail "no tray icon after the resume"
MAIN=$(main_window_from_tray)
xdotool windowactivate --sync "$MAIN"
click_in "$MAIN" $EDIT1; xdotool key ctrl+a BackSpace type "$HOUR"
click_in "$MAIN" $EDIT2; xdotool key ctrl+a BackSpace type "$MINUTE"
click_in "$MAIN" $EXECUTE
BOX=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no question after 実行"
answer_box "$BOX" Return
wait_until tray_icon_present || fail "the main window did not go to the tray"
[ "$(date +%s)" -lt $((AT - 1)) ] || fail "the setting took too long: the alarms are already due"

until [ "$(date +%s)" -ge "$AT" ]; do sleep 0.2; done
wait_until window_count_is 2 'アラーム通知' \
  || fail "the two alarms did not pop up"
sleep 1
# Their client areas' places, as the window manager placed them.
places=$(for id in $(xdotool search --onlyvisible --name '^アラーム通知$'); do
  xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
done | sort -n)
step=$(echo "$places" | awk 'NR == 1 { x = $1; y = $2 } NR == 2 { print $1 - x, $2 - y }')
[ "$step" = "24 24" ] || fail "the windows are not one cascade step apart: $(echo $places) (step $step)"
pass "a restored alarm and one set by hand, due together, open one cascade step apart"
close_alarms_with_enter || fail "Enter did not close the alarms"
kill "$RUNNING"
echo "e2e cascade: all passed"
