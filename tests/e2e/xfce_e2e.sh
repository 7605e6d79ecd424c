#!/bin/sh
# The program on Debian's own XFCE (xfwm4, and xfce4-panel with its notification area, which is a
# StatusNotifierItem host), run by CTest inside dbus-run-session and xvfb-run:
# - a logon start with the panel up 3 s after the program: the window goes into the panel, never
#   minimised;
# - activating the item brings the window back; a minimise puts it into the panel again;
# - after a panel restart the item is back, and activating it brings the window back (the panel's
#   icon tells the accessibility bus no name, so it is activated as the panel does on a click);
# - three alarms due in one minute over a person typing;
# - the About box and the list window open centred as a whole, xfwm4's frame counted;
# - an alarm: xfwm4 allows it no minimise or maximise (it has no caption buttons).
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

WINDOW_MANAGER="xfwm4 --compositor=off" start_desktop --no-tray
start_panel() {
  xfce4-panel >/dev/null 2>&1 &
  PANEL=$!
}
stop_panel() {
  xfce4-panel --quit >/dev/null 2>&1 || kill "$PANEL"
  wait "$PANEL" 2>/dev/null || true
}
# The helpers' tray is the desktop's panel (set_timer_alarm waits for the window to go into it).
E2E_TRAY=panel

PROGRAM=$(new_program_folder "$BUILT")
printf '1,1899/12/30 07:30:00.000,15,5,"起床"\r\n' > "$PROGRAM/work/alarm_notification_list.dat"

# --- a logon start, the panel 3 s later ----------------------------------------------------------
logon_start_with_late_panel "$PROGRAM" start_panel

activate_item
MAIN=$(wait_for_window 'ネモリア' 300) || fail "activating the item did not bring the window back"
pass "activating the item brings the window back"
minimise_into_tray "$MAIN" item_registered
wait_until main_window_hidden || fail "a minimise left the main window on screen"
pass "a minimise puts the window into the panel"

# --- a panel restart -----------------------------------------------------------------------------
stop_panel
start_panel
wait_until item_registered || fail "after a panel restart the item did not come back"
activate_item
MAIN=$(wait_for_window 'ネモリア' 300) || fail "after a panel restart activating the item did nothing"
pass "after a panel restart the item is back and brings the window back"

# --- the About box and the list window, each centred with xfwm4's frame ---------------------------
about_box_and_list_window_centred "$MAIN"
pass "the About box and the list window open centred, xfwm4's frame counted"

# --- three alarms in one minute over typing --------------------------------------------------------
xdotool windowactivate --sync "$MAIN" key alt+f x
wait_exit "$RUNNING" 0 || fail "Exit did not end the program"
three_alarms_over_typing "$BUILT" item_registered
printf 'false\r\n' > "$PROGRAM/work/startup.dat"
"$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "no main window"

# --- an alarm's caption buttons ------------------------------------------------------------------
timer_alarm_actions "$MAIN" "$RING_15S"
# xfwm4 keeps the close action (Alt+F4, which the alarm answers as its offered button: a stop, then a
# close) but draws no button for it, as a screenshot shows; minimise and maximise it drops.
! echo "$ACTIONS" | grep -qE '_NET_WM_ACTION_(MINIMIZE|MAXIMIZE)' || fail "the alarm may be minimised or maximised: $ACTIONS"
pass "xfwm4 allows the alarm no minimise or maximise"
close_alarms_with_enter || fail "Enter did not close the alarm"
kill "$RUNNING"
echo "e2e xfce: all passed"
