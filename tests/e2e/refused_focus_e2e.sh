#!/bin/sh
# An alarm that the window manager leaves without the focus (an editor takes it back at once, as a
# manager that refused the alarm leaves it with the application the person types into) is told by the
# desktop's notification too, on X11 as on Wayland: critical, with the alarm's text, withdrawn when the
# alarm is closed. An alarm that has the focus shows no notification. Run inside dbus-run-session and
# xvfb-run by CTest, with openbox and trayer.
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop
wait_for_tray
NOTIFICATIONS="$E2E_ROOT/notifications"
: > "$NOTIFICATIONS"
/usr/bin/python3 "$HERE/notification_server.py" --log "$NOTIFICATIONS" &
wait_until bus_name_owned org.freedesktop.Notifications || fail "the notification server did not start"
xterm -title editor -e sh -c 'cat > /dev/null' &
EDITOR=$(wait_for_window editor 0) || fail "no editor window"
PROGRAM=$(new_program_folder "$BUILT")
"$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "the main window did not appear"
notified() { grep -q '^notify [0-9]* 2 アラーム通知|' "$NOTIFICATIONS"; }

# An alarm with the focus: the window is enough.
set_timer_alarm "$MAIN" 3 "$RING_15S"
ALARM=$(wait_for_window 'アラーム通知' 0) || fail "the first timer did not pop up"
wait_until has_focus "$ALARM" || fail "the first alarm did not get the focus"
sleep 3
! notified || fail "an alarm in front with the focus was also notified: $(cat "$NOTIFICATIONS")"
close_alarms_with_enter || fail "Enter did not close the first alarm"
pass "an alarm with the focus shows no notification"

# The editor takes the focus back whenever the alarm gets it, until the notification came.
MAIN=$(main_window_from_tray)
set_timer_alarm "$MAIN" 3 "$RING_15S"
( while ! notified; do xdotool windowactivate "$EDITOR" 2>/dev/null || true; sleep 0.1; done ) & REFUSING=$!
ALARM=$(wait_for_window 'アラーム通知' 0) || fail "the second timer did not pop up"
wait_until notified || { kill "$REFUSING"; fail "an alarm left without the focus was not notified: $(cat "$NOTIFICATIONS")"; }
wait "$REFUSING" 2>/dev/null || true
ID=$(sed -n 's/^notify \([0-9]*\) 2 アラーム通知|.*/\1/p' "$NOTIFICATIONS" | head -n 1)
[ "$(visible_windows 'アラーム通知')" = "$ALARM" ] || fail "the notification replaced the alarm window"
pass "an alarm left without the focus is notified too, critical, and its window stays"
close_alarms_with_enter || fail "Enter did not close the second alarm"
wait_until grep -qx "close $ID" "$NOTIFICATIONS" || fail "closing the alarm left its notification: $(cat "$NOTIFICATIONS")"
pass "closing the alarm withdraws its notification"
kill "$RUNNING"
echo "e2e refused focus: all passed"
