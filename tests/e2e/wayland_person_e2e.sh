#!/bin/sh
# The program in a Wayland session, on Wayland itself (QT_QPA_PLATFORM=wayland) or through Xwayland
# (its own choice there), under a real desktop's compositor: GNOME Shell 43 (gnome-shell --nested
# --wayland), KWin 5.27 (kwin_wayland on its X11 backend) or weston, each in a window of Xvfb whose
# keyboard and pointer it reads as its own input, with the desktop's notification server or, where it
# serves none here, one of the test's own, run inside
# dbus-run-session and xvfb-run. Each gives the keyboard to every window that maps, and the program
# sees no key typed into the session's Wayland programs. A person works in a Wayland GTK editor through
# the compositor:
# - a logon start of 6 stored alarms while they type: every key goes into the editor, none to the
#   program;
# - an alarm due while they type words, on until 5 s after it came: it pops up ringing and is not
#   dismissed by the typing; on Wayland itself, where nothing keeps it in front, the desktop's
#   notification tells of it (critical, its text, an action that brings it back), and stays while it
#   rings although a click back into the editor can hide the window; it is withdrawn when the alarm is
#   stopped.
# Usage: wayland_person_e2e.sh PROGRAM_FOLDER gnome|kwin|weston [wayland|xwayland]
set -eu
BUILT="$1"
COMPOSITOR="$2"
PLATFORM="${3:-wayland}"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop --no-tray
export LIBGL_ALWAYS_SOFTWARE=1
start_accessibility_bus
# Every call to the desktop's notification server, whichever it is, as the program makes it.
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications'" > "$E2E_ROOT/notify-calls" 2>&1 &
case "$COMPOSITOR" in
  gnome)
    # The shell aborts without a system bus: a stand-in.
    dbus-daemon --session --address="unix:path=$E2E_ROOT/system_bus" --fork >/dev/null || fail "no stand-in system bus"
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$E2E_ROOT/system_bus" XDG_CURRENT_DESKTOP=GNOME
    gnome-shell --nested --wayland --wayland-display=wl-e2e > "$E2E_ROOT/compositor.log" 2>&1 &
    COMPOSITOR_PID=$!
    xwayland_display() { sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$E2E_ROOT/compositor.log" | head -n 1; }
    # Its Xwayland takes only the clients that have the cookie it wrote for them.
    xwayland_authority() { ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1; }
    # A session starts in the overview; the person leaves it to work.
    overview_left() {
      gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' >/dev/null 2>&1 || return 1
      sleep 1
      gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null | grep -q false
    }
    wait_until overview_left || fail "GNOME Shell did not start"
    ;;
  kwin)
    # A copy without the file capabilities the package gives it, which a container may not grant.
    cp /usr/bin/kwin_wayland "$E2E_ROOT/kwin_wayland"
    "$E2E_ROOT/kwin_wayland" --x11-display "$DISPLAY" --socket wl-e2e --width 1000 --height 700 \
      --no-lockscreen --no-global-shortcuts $([ "$PLATFORM" = xwayland ] && echo --xwayland) \
      > "$E2E_ROOT/compositor.log" 2>&1 &
    COMPOSITOR_PID=$!
    xwayland_display() { ps -o args= --ppid "$COMPOSITOR_PID" | grep -o 'Xwayland :[0-9]*' | cut -d' ' -f2; }
    ;;
  weston)
    weston --backend=x11-backend.so --width=1000 --height=700 --socket=wl-e2e --idle-time=0 \
      $([ "$PLATFORM" = xwayland ] && echo --xwayland) > "$E2E_ROOT/compositor.log" 2>&1 &
    COMPOSITOR_PID=$!
    xwayland_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$E2E_ROOT/compositor.log" | head -n 1; }
    # Its window tells no process id.
    compositor_window() { xdotool search --onlyvisible --class '^Weston Compositor$' 2>/dev/null | head -n 1 | grep .; }
    ;;
  *) fail "no such compositor: $COMPOSITOR" ;;
esac
wait_until test -S "$XDG_RUNTIME_DIR/wl-e2e" || fail "$COMPOSITOR did not start"
# The desktop's own notification server where it has one; KWin has none without Plasma's shell, GNOME
# Shell serves none without its session manager, weston none at all: then one of the test's own.
if ! bus_name_owned org.freedesktop.Notifications; then
  /usr/bin/python3 "$HERE/notification_server.py" --log "$E2E_ROOT/notifications" &
  wait_until bus_name_owned org.freedesktop.Notifications || fail "the notification server did not start"
fi
command -v compositor_window >/dev/null ||
  compositor_window() { xdotool search --onlyvisible --pid "$COMPOSITOR_PID" 2>/dev/null | head -n 1 | grep .; }
wait_until compositor_window >/dev/null || fail "no window of $COMPOSITOR"
SESSION=$(compositor_window)
# Keys and clicks into the session, as a person at its keyboard and mouse: the compositor gives them
# to its own focus.
session_key() { xdotool windowactivate --sync "$SESSION" key "$1"; }
session_words() { xdotool windowactivate --sync "$SESSION" type --delay 100 "kyou wa ame "; }
# The program in the session (env execs it: its process id is the program's).
if [ "$PLATFORM" = xwayland ]; then
  wait_until xwayland_display >/dev/null || fail "$COMPOSITOR has no Xwayland"
  AUTHORITY=$(command -v xwayland_authority >/dev/null && xwayland_authority || echo "${XAUTHORITY:-}")
  IN_SESSION="env DISPLAY=$(xwayland_display) XAUTHORITY=$AUTHORITY WAYLAND_DISPLAY=wl-e2e XDG_SESSION_TYPE=wayland"
else
  IN_SESSION="env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wl-e2e XDG_SESSION_TYPE=wayland"
fi
NAME="$COMPOSITOR ($PLATFORM)"

TYPED="$E2E_ROOT/typed"
: > "$TYPED"
GDK_BACKEND=wayland WAYLAND_DISPLAY=wl-e2e /usr/bin/python3 "$HERE/gtk_editor.py" "$TYPED" >/dev/null 2>&1 &
typed_count() { tr -cd "$1" < "$TYPED" | wc -c; }
editor_takes_keys() { session_key x; sleep 0.3; [ "$(typed_count x)" -gt 0 ]; }
wait_until editor_takes_keys || fail "$NAME: the editor takes no keys"

# --- a logon start while the person types ---------------------------------------------------------
PROGRAM=$(new_program_folder "$BUILT")
printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
for i in 1 2 3 4 5 6; do printf '3,2099/01/0%s 07:30:00.000,0,0,"日付%s"\r\n' "$i" "$i"; done > "$PROGRAM/work/alarm_notification_list.dat"
$IN_SESSION "$PROGRAM/nemoria" & RUNNING=$!
for _ in $(seq 1 40); do session_key y; sleep 0.1; done
[ "$(typed_count y)" -eq 40 ] || fail "$NAME: $((40 - $(typed_count y))) of 40 keys typed at the logon start went to the program"
kill -0 "$RUNNING" || fail "$NAME: the logon start ended the program"
kill "$RUNNING"
wait "$RUNNING" 2>/dev/null || true
pass "$NAME: a logon start of 6 alarms took none of 40 keys typed into the person's editor"

# --- an alarm due while the person types ------------------------------------------------------------
alarm_ringing() {
  "$HERE/atspi_tree.py" "$RUNNING" > "$E2E_ROOT/tree" && grep -q '^alert|アラーム通知|起床|' "$E2E_ROOT/tree" &&
    grep -q '^label|アラームが鳴動中です。|' "$E2E_ROOT/tree"
}
# The notification the program asked for: its summary and text, critical (urgency byte 2), and the
# action that brings the window back.
notified() {
  grep -A60 'member=Notify' "$E2E_ROOT/notify-calls" | tr -d '\n' | grep -q 'string "アラーム通知".*string "起床".*string "default".*string "urgency".*byte 2'
}
withdrawn() { grep -q 'member=CloseNotification' "$E2E_ROOT/notify-calls"; }
PROGRAM=$(new_program_folder "$BUILT")
printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
set_program_minute_in 15
AT=$(program_date -d '+1 minute' +%H:%M)
printf '3,%s %s:00.000,15,5,"起床"\r\n' "$(program_date -d '+1 minute' +%Y/%m/%d)" "$AT" > "$PROGRAM/work/alarm_notification_list.dat"
start_on_program_clock $IN_SESSION "$PROGRAM/nemoria"
until [ "$(program_date +%H:%M)" = "$AT" ] || [ "$(program_date +%S | sed 's/^0//')" -ge 57 ]; do sleep 0.5; done
before=$(wc -c < "$TYPED")
# Words until 5 s after the alarm is on screen: the person does not look up before.
POPPED=""
for _ in $(seq 1 30); do
  session_words
  if [ -z "$POPPED" ] && alarm_ringing; then POPPED=$(date +%s); fi
  [ -n "$POPPED" ] && [ $(($(date +%s) - POPPED)) -ge 5 ] && break
done
[ -n "$POPPED" ] || fail "$NAME: the alarm due at $AT did not pop up ringing (at $(program_date +%T): $(grep -E "^(alert|dialog|frame)" "$E2E_ROOT/tree" | tr "\n" " "))"
[ "$(wc -c < "$TYPED")" -gt "$before" ] || fail "$NAME: the editor got none of the words"
alarm_ringing || fail "$NAME: the words typed across the pop-up dismissed the alarm: $(grep -E "^(alert|label|push button)" "$E2E_ROOT/tree" | tr "\n" " ")"
pass "$NAME: the alarm due at $AT popped up ringing, and words typed across it dismissed nothing"
if [ "$PLATFORM" = wayland ]; then
  wait_until notified || fail "$NAME: no critical notification of the alarm: $(grep -A12 member=Notify "$E2E_ROOT/notify-calls")"
  withdrawn && fail "$NAME: the notification was withdrawn while the alarm rings"
  # A click back into the editor, which may put it over the alarm: the notification stays.
  xdotool windowactivate --sync "$SESSION" mousemove --window "$SESSION" 150 150 click 1
  sleep 2
  alarm_ringing || fail "$NAME: a click into the editor ended the alarm"
  withdrawn && fail "$NAME: the notification went with a click into the editor while the alarm rings"
  pass "$NAME: the desktop's notification tells of the alarm, critical, and stays while it rings"
  # Stopped as a screen reader's user stops it, without the window in front: the notification goes.
  "$HERE/atspi_press.py" "$RUNNING" アラーム停止 || fail "$NAME: アラーム停止 could not be pressed"
  wait_until withdrawn || fail "$NAME: the notification stayed after the alarm was stopped: $("$HERE/atspi_tree.py" "$RUNNING" | grep "^label" | tr "\n" " ")"
  pass "$NAME: the notification is withdrawn when the alarm is stopped"
fi
kill "$RUNNING"
wait "$RUNNING" 2>/dev/null || true
echo "e2e wayland person, $NAME: all passed"
