#!/bin/sh
# The program on Debian's own LXQt panel (lxqt-panel 1.2 with its default plugins, whose status notifier
# is both a StatusNotifierItem watcher and host) under openbox, run inside dbus-run-session and
# xvfb-run, with the panel on the accessibility bus:
# - a logon start with the panel up 3 s after the program: the window goes into the panel, never
#   minimised;
# - a left click on the icon, at the place the panel tells for it, brings the window back;
# - a panel restart, then a left click on the returned icon brings the window back; RUNS times (the
#   second argument), as a click on the returned icon once did nothing.
set -eu
BUILT="$1"
RUNS="${2:-1}"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop --no-tray
start_accessibility_bus
# The panel's own default layout, as an LXQt session's configuration folders give it.
mkdir -p "$XDG_CONFIG_HOME/lxqt"
cp /usr/share/lxqt/panel.conf "$XDG_CONFIG_HOME/lxqt/"
start_panel() {
  lxqt-panel >/dev/null 2>&1 &
  PANEL=$!
}
stop_panel() {
  kill "$PANEL"
  wait "$PANEL" 2>/dev/null || true
  wait_until bus_name_gone org.kde.StatusNotifierWatcher \
    || fail "the panel's watcher did not go"
}

PROGRAM=$(new_program_folder "$BUILT")
printf '1,1899/12/30 07:30:00.000,15,5,"起床"\r\n' > "$PROGRAM/work/alarm_notification_list.dat"

# --- a logon start, the panel 3 s later ----------------------------------------------------------
logon_start_with_late_panel "$PROGRAM" start_panel
click_panel_icon "$PANEL"
MAIN=$(wait_for_window 'ネモリア' 300) || fail "a left click on the icon did not bring the window back"
pass "a left click on the icon brings the window back"

# --- panel restarts --------------------------------------------------------------------------------
for run in $(seq 1 "$RUNS"); do
  minimise_into_tray "$MAIN" item_registered
  stop_panel
  start_panel
  wait_until item_registered || fail "run $run: after a panel restart the item did not come back"
  click_panel_icon "$PANEL"
  MAIN=$(wait_for_window 'ネモリア' 300) || fail "run $run: after a panel restart a left click on the icon did nothing"
  pass "run $run: after a panel restart a left click on the returned icon brings the window back"
done
xdotool windowactivate --sync "$MAIN" key alt+f x
wait_exit "$RUNNING" 0 || fail "Exit did not end the program"
echo "e2e lxqt: all passed"
