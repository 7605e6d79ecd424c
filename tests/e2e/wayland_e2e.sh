#!/bin/sh
# End-to-end checks in a Wayland session: weston (inside Xvfb, whose keyboard it reads) with Xwayland,
# run by CTest inside dbus-run-session and xvfb-run. A logon start with an alarm due now, twice: on the
# program's own choice of platform (X11 through Xwayland), and on Wayland itself
# (QT_QPA_PLATFORM=wayland). Each time the alarm pops up with the focus on アラーム停止, as a screen
# reader is told (AT-SPI), and Enter typed into the session stops it, then closes it. On Wayland the
# alarm's title bar is the program's own: nothing on it minimises or maximises the window. Where
# nothing keeps the alarm in front (Wayland itself), the desktop's notification (a server of the
# test's own) tells of it too, until it is stopped; in front with the focus (Xwayland), none.
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop --no-tray
weston --backend=x11-backend.so --xwayland --width=1000 --height=700 --socket=wl-e2e --idle-time=0 \
  > "$E2E_ROOT/weston.log" 2>&1 &
wait_until test -S "$XDG_RUNTIME_DIR/wl-e2e" || fail "weston did not start"
wait_until grep -q 'xserver listening on display' "$E2E_ROOT/weston.log" || fail "weston has no Xwayland"
XWAYLAND_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$E2E_ROOT/weston.log" | head -n 1)
weston_window() { xdotool search --onlyvisible --class '^Weston Compositor$' 2>/dev/null | head -n 1 | grep .; }
wait_until weston_window >/dev/null || fail "no weston window"
SESSION=$(weston_window)
start_accessibility_bus
# The desktop's notification server, which chooses each notification 3 s after it came.
: > "$E2E_ROOT/notifications"
/usr/bin/python3 "$HERE/notification_server.py" --log "$E2E_ROOT/notifications" --choose-after 3 &
wait_until bus_name_owned org.freedesktop.Notifications || fail "the notification server did not start"

tree() { "$HERE/atspi_tree.py" "$RUNNING" > "$E2E_ROOT/tree"; }
# The alarm window told with its text, and its status label ringing.
alarm_ringing() {
  tree && grep -q '^alert|アラーム通知|起床|' "$E2E_ROOT/tree" && grep -q '^label|アラームが鳴動中です。|' "$E2E_ROOT/tree"
}
list_empty() { [ ! -s "$PROGRAM/work/alarm_notification_list.dat" ]; }

# Types a key into the session, as a person at its keyboard does: weston gives it to the window that
# has its focus.
session_key() { xdotool windowactivate --sync "$SESSION" key "$1"; }

run_alarm() {
  platform=$1
  wait_for_minute_room 20
  PROGRAM=$(new_program_folder "$BUILT")
  printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
  printf '3,%s %s:00.000,15,5,"起床"\r\n' "$(date +%Y/%m/%d)" "$(date +%H:%M)" > "$PROGRAM/work/alarm_notification_list.dat"
  if [ "$platform" = wayland ]; then
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wl-e2e XDG_SESSION_TYPE=wayland "$PROGRAM/nemoria" & RUNNING=$!
  else
    DISPLAY=$XWAYLAND_DISPLAY WAYLAND_DISPLAY=wl-e2e XDG_SESSION_TYPE=wayland "$PROGRAM/nemoria" & RUNNING=$!
  fi
  wait_until alarm_ringing || fail "$platform: the alarm did not pop up: $(grep '^alert' "$E2E_ROOT/tree")"
  wait_until reader_sees '^push button|アラーム停止|.*|focused$' \
    || fail "$platform: the ringing alarm has no focus: $(grep '|focused$' "$E2E_ROOT/tree")"
  pass "$platform: the alarm pops up ringing, with the focus"
}

# The alarm stopped already: Enter closes it.
close_alarm_by_keys_after_stop() {
  platform=$1
  wait_until reader_sees '^push button|閉じる|.*|focused$' \
    || fail "$platform: Enter did not stop the alarm"
  session_key Return
  wait_until list_empty || fail "$platform: Enter did not close the alarm"
  pass "$platform: Enter closes the stopped alarm"
  kill "$RUNNING"
  wait "$RUNNING" 2>/dev/null || true
}

close_alarm_by_keys() {
  platform=$1
  session_key Return
  wait_until reader_sees '^push button|閉じる|.*|focused$' \
    || fail "$platform: Enter did not stop the alarm"
  session_key Return
  wait_until list_empty || fail "$platform: Enter did not close the alarm"
  kill -0 "$RUNNING" || fail "$platform: the program ended"
  pass "$platform: Enter stops the alarm, then closes it"
  kill "$RUNNING"
  wait "$RUNNING" 2>/dev/null || true
}

# --- the program's own choice: X11 through Xwayland ----------------------------------------------
run_alarm xwayland
[ "$(DISPLAY=$XWAYLAND_DISPLAY xdotool search --onlyvisible --name '^アラーム通知$' | wc -l)" -eq 1 ] \
  || fail "xwayland: the alarm is not an X11 window of Xwayland"
sleep 2
[ ! -s "$E2E_ROOT/notifications" ] || fail "xwayland: an alarm kept in front was told by a notification too: $(cat "$E2E_ROOT/notifications")"
close_alarm_by_keys xwayland
pass "xwayland: an alarm kept in front with the focus needs no notification"

# --- Wayland itself --------------------------------------------------------------------------------
run_alarm wayland
# The program's own title bar: the title, and no button of the window manager's kind.
"$HERE/atspi_tree.py" "$RUNNING" 'アラーム通知' > "$E2E_ROOT/alarm"
grep -q '^label|アラーム通知|' "$E2E_ROOT/alarm" || fail "wayland: the alarm has no title bar of its own"
grep '^push button|' "$E2E_ROOT/alarm" | cut -d'|' -f2 | sort > "$E2E_ROOT/buttons"
[ "$(cat "$E2E_ROOT/buttons")" = "$(printf 'アラーム停止\n閉じる')" ] \
  || fail "wayland: the alarm's buttons are $(cat "$E2E_ROOT/buttons")"
# Nothing keeps a window above others on Wayland: the desktop's notification tells of the alarm too,
# critical, with its text and an action that brings it back; chosen, it leaves the alarm ringing with
# the focus; it is withdrawn when the alarm is stopped.
wait_until grep -q '^notify 1 2 アラーム通知|起床|default,表示$' "$E2E_ROOT/notifications" \
  || fail "wayland: no critical notification of the alarm: $(cat "$E2E_ROOT/notifications")"
wait_until grep -q '^chosen 1$' "$E2E_ROOT/notifications" || fail "wayland: the notification was not chosen"
sleep 1
kill -0 "$RUNNING" || fail "wayland: choosing the notification ended the program"
alarm_ringing || fail "wayland: the alarm is not ringing after its notification was chosen"
pass "wayland: the alarm is told by a critical notification of the desktop, which brings it back"
session_key Return
wait_until grep -q '^close 1$' "$E2E_ROOT/notifications" || fail "wayland: the notification stayed after the alarm was stopped"
pass "wayland: the notification is withdrawn when the alarm is stopped"
close_alarm_by_keys_after_stop wayland

echo "e2e wayland: all passed"
