#!/bin/sh
# The program installed for the user on Debian's own GNOME Shell 43 (gnome-shell --x11, which is the
# window manager and the top bar, with the AppIndicator extension as its StatusNotifierItem tray), run
# inside dbus-run-session and xvfb-run, with a stand-in system bus (the shell aborts without one) and
# the shell on the accessibility bus:
# - a logon start with the shell up 3 s after the program: the window goes into the tray, never
#   minimised; a left click on the icon in the top bar opens its menu (GNOME's way), whose first
#   command brings the window back with the focus (activated over D-Bus, with no X event);
# - the top bar names the program ネモリア, after its installed launcher;
# - three alarms due in one minute over a person typing into a GTK editor (RUNS times, the third
#   argument): GNOME weighs each window by the time of the last key pressed there, and its log tells
#   the time each alarm came stamped with;
# - the alarm's caption buttons: mutter allows no minimise, maximise, resize or close;
# - the tray's restart (the extension turned off and on), then a left click on the icon and its menu.
set -eu
BUILT="$1"
INSTALLER="$2"
RUNS="${3:-1}"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11 LIBGL_ALWAYS_SOFTWARE=1
EXTENSION=ubuntu-appindicators@ubuntu.com

WINDOW_MANAGER=none start_desktop --no-tray
export XDG_DATA_HOME="$E2E_ROOT/data"
share_session_environment XDG_CURRENT_DESKTOP XDG_SESSION_TYPE LIBGL_ALWAYS_SOFTWARE XDG_DATA_HOME
start_accessibility_bus
dbus-daemon --session --address="unix:path=$E2E_ROOT/system_bus" --fork >/dev/null || fail "no stand-in system bus"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$E2E_ROOT/system_bus"
gsettings set org.gnome.shell enabled-extensions "['$EXTENSION']"
# mutter's own account of what it granted each new window, and why not.
MUTTER_LOG="$E2E_ROOT/mutter.log"
start_shell() {
  MUTTER_VERBOSE=1 MUTTER_DEBUG=startup gnome-shell --x11 >"$MUTTER_LOG" 2>&1 &
  SHELL_PID=$!
  wait_until bus_name_owned org.gnome.Shell || fail "GNOME Shell did not start"
  # A session starts in the overview, once the shell has started; the user leaves it to work.
  wait_until overview_left || fail "the overview did not close"
}
overview_left() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell --method org.freedesktop.DBus.Properties.Set \
    org.gnome.Shell OverviewActive '<false>' >/dev/null 2>&1 || return 1
  sleep 1
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell --method org.freedesktop.DBus.Properties.Get \
    org.gnome.Shell OverviewActive 2>/dev/null | grep -q false
}
# GNOME's tray opens the item's menu on a left click (a double click activates it): the window comes
# back through the menu's first command.
main_window_from_top_bar() {
  click_panel_icon "$SHELL_PID"
  click_panel_icon "$SHELL_PID" 'メインウインドウの表示'
}
# The helpers' tray is the desktop's panel (set_timer_alarm waits for the window to go into it).
E2E_TRAY=panel
# The name the top bar gives the focused program (its menu at the left).
top_bar_program() {
  PYTHONPATH="$HERE" /usr/bin/python3 -c '
import sys, pyatspi, atspi_windows
def menus(node):
    found = []
    if node.getRole() == pyatspi.ROLE_MENU and node.name:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if box.y == 0 and box.width > 0:
            found.append((box.x, node.name))
    for i in range(node.childCount):
        found += menus(node.getChildAtIndex(i))
    return found
found = sorted(m for a in atspi_windows.applications(int(sys.argv[1])) for m in menus(a))
print(found[1][1] if len(found) > 1 else "")' "$SHELL_PID" 2>/dev/null
}

"$INSTALLER" install "$BUILT" >/dev/null || fail "the install failed"
PROGRAM="$XDG_DATA_HOME/nemoria"
printf '1,1899/12/30 07:30:00.000,15,5,"起床"\r\n' > "$PROGRAM/work/alarm_notification_list.dat"

# --- a logon start, the shell 3 s later -----------------------------------------------------------
logon_start_with_late_panel "$PROGRAM" start_shell
main_window_from_top_bar
MAIN=$(wait_for_window 'ネモリア' 300) || fail "the icon's メインウインドウの表示 did not bring the window back"
wait_until has_focus "$MAIN" || fail "the window came back without the focus"
pass "a left click on the icon in the top bar opens its menu, whose メインウインドウの表示 brings the window back with the focus"
top_bar_names_the_program() { [ "$(top_bar_program)" = ネモリア ]; }
wait_until top_bar_names_the_program || fail "the top bar names the program '$(top_bar_program)'"
pass "the top bar names the program ネモリア"
xdotool windowactivate --sync "$MAIN" key alt+f x
wait_exit "$RUNNING" 0 || fail "Exit did not end the program"

# --- three alarms in one minute over typing into a GTK editor --------------------------------------
EDITOR_KIND=gtk three_alarms_over_typing "$BUILT" item_registered "$RUNS"
# Each alarm went to mutter stamped with the server's time as it popped up: a key pressed in the editor
# in the moment between may still have beaten it (and the activation asked for after won it back), but
# by a moment, never by the minutes since the program last heard from the X server.
REFUSED=$(sed -n 's/.*focus prevented by other activity; \([0-9]*\) < \([0-9]*\).*/\1 \2/p' "$MUTTER_LOG")
LATEST=$(echo "$REFUSED" | awk 'NF == 2 && $2 - $1 > late { late = $2 - $1 } END { print late + 0 }')
[ "$LATEST" -lt 500 ] || fail "mutter weighed an alarm by a time $LATEST ms before the last key: $(echo $REFUSED)"
pass "mutter weighed every alarm by the time it popped up ($(echo "$REFUSED" | grep -c . || true) of $((RUNS * 3)) beaten by a key in the moment between, by at most $LATEST ms)"

# --- an alarm's caption buttons, the tray's restart -------------------------------------------------
printf 'false\r\n' > "$PROGRAM/work/startup.dat"
"$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "no main window"
timer_alarm_actions "$MAIN" "$RING_NONE"
! echo "$ACTIONS" | grep -qE '_NET_WM_ACTION_(MINIMIZE|MAXIMIZE|RESIZE|CLOSE)' \
  || fail "mutter lets the alarm be minimised, maximised, resized or closed: $ACTIONS"
pass "mutter allows the alarm only to move"
close_alarms_with_enter || fail "Enter did not close the alarm"

# The main window is in the tray since the timer was set.
gnome-extensions disable "$EXTENSION"
wait_until bus_name_gone org.kde.StatusNotifierWatcher \
  || fail "the tray did not go"
gnome-extensions enable "$EXTENSION"
wait_until item_registered || fail "after the tray's restart the item did not come back"
main_window_from_top_bar
MAIN=$(wait_for_window 'ネモリア' 300) || fail "after the tray's restart the icon's menu did not bring the window back"
pass "after the tray's restart a left click on the icon and its メインウインドウの表示 bring the window back"
xdotool windowactivate --sync "$MAIN" key alt+f x
wait_exit "$RUNNING" 0 || fail "Exit did not end the program"
echo "e2e gnome: all passed"
