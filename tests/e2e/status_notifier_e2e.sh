#!/bin/sh
# End-to-end checks of the tray on a StatusNotifierItem panel (the D-Bus tray of most desktops), run by
# CTest inside dbus-run-session and xvfb-run, with no XEmbed tray: the panel's watcher is up before the
# program and its host comes a second later, as at a login; a logon start goes into that panel, not to
# a minimised window. The item's title, its activation and its menu (items and clicks, as a panel
# reads them through com.canonical.dbusmenu); a start by the user, the host up only before the
# minimise; a panel restart; Exit from the item's menu; a watcher that answers nothing beside an XEmbed
# tray holds no alarm.
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop --no-tray
PANEL_STATE="$E2E_ROOT/panel"

start_panel() {
  rm -f "$PANEL_STATE"
  /usr/bin/python3 "$HERE/sni_panel.py" serve --state "$PANEL_STATE" --host-delay "$1" &
  PANEL=$!
  wait_until test -f "$PANEL_STATE" || fail "the panel did not start"
}
stop_panel() {
  kill "$PANEL"
  wait "$PANEL" 2>/dev/null || true
}
panel_host_up() { grep -qx 'host yes' "$PANEL_STATE"; }
item_registered() { grep -q '^item ' "$PANEL_STATE"; }
item_gone() { ! item_registered; }
item() { /usr/bin/python3 "$HERE/sni_panel.py" item "$PANEL_STATE" "$@"; }

# Minimises the main window, answers the box that tells where it went and waits for the item.
minimise_into_panel() { minimise_into_tray "$MAIN" item_registered; }

PROGRAM=$(new_program_folder "$BUILT")
LINE='1,1899/12/30 07:30:00.000,15,5,"起床"'
printf '%s\r\n' "$LINE" > "$PROGRAM/work/alarm_notification_list.dat"

# --- a logon start whose panel host registers a second after the program starts -------------------
printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
start_panel 1
"$PROGRAM/nemoria" & RUNNING=$!
wait_until item_registered || fail "logon start: no item in the panel whose host came late"
MAIN=$(main_window_id) || fail "no main window"
wait_until main_window_hidden || fail "logon start: the main window is on screen"
window_iconic "$MAIN" && fail "logon start: the main window was minimised although the panel came"
[ "$(xprop -id "$MAIN" WM_CLASS)" = 'WM_CLASS(STRING) = "nemoria", "nemoria"' ] || fail "WM_CLASS: $(xprop -id "$MAIN" WM_CLASS)"
pass "logon start: the window went into the panel that came a second later"

[ "$(item title)" = "ネモリア" ] || fail "the item's title is '$(item title)'"
[ "$(item menu)" = "$(printf 'メインウインドウの表示\nアプリケーションの終了')" ] || fail "the item's menu: $(item menu)"
pass "the item's title is ネモリア; its menu has the two commands"

item activate
wait_for_window 'ネモリア' 300 >/dev/null || fail "Activate did not bring the window back"
wait_until item_gone || fail "the item stayed while the window is on screen"
pass "Activate brings the window back and the item goes"

# --- the menu's commands -------------------------------------------------------------------------
minimise_into_panel "the menu's commands"
item click 'メインウインドウの表示'
wait_for_window 'ネモリア' 300 >/dev/null || fail "the menu's first command did not bring the window back"
pass "minimise puts the window into the panel; the menu's first command brings it back"

# --- a panel restart while the window is in it ----------------------------------------------------
minimise_into_panel "before the panel restart"
stop_panel
start_panel 0
wait_until item_registered || fail "the item did not come back after the panel restarted"
item activate
wait_for_window 'ネモリア' 300 >/dev/null || fail "after the panel restart Activate did nothing"
pass "after a panel restart the item is back and works"

# --- Exit from the item's menu -------------------------------------------------------------------
minimise_into_panel "before Exit"
item click 'アプリケーションの終了'
wait_exit "$RUNNING" 0 || fail "Exit from the item's menu did not end the program"
list_holds "$PROGRAM" "$LINE" || fail "the list changed"
pass "Exit from the item's menu ends the program"

# --- a start by the user; the host registers before the minimise ----------------------------------
stop_panel
printf 'false\r\n' > "$PROGRAM/work/startup.dat"
start_panel 3
"$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "the main window did not appear"
panel_host_up && fail "the host was up before the program: the case is not tested"
wait_until panel_host_up || fail "the panel's host did not come"
minimise_into_panel "the host came before the minimise"
wait_until main_window_hidden || fail "the window is still on screen"
window_iconic "$MAIN" && fail "the window was minimised instead of going into the panel"
item activate
wait_for_window 'ネモリア' 300 >/dev/null || fail "Activate did not bring the window back"
pass "started by the user, the host came later: the minimise goes into the panel"
close_main_window "$MAIN"
wait_exit "$RUNNING" 0 || fail "the program did not end"

# --- a watcher that does not answer, beside an XEmbed tray ----------------------------------------
# The panel's watcher holds its name but answers nothing (stopped, as one busy at a login is), while
# trayer offers an XEmbed tray. A logon start with an alarm due 15 s later: the window thread is never
# held on the watcher, so the alarm pops up at its minute; once the watcher answers, the window goes
# into its panel.
stop_panel
start_panel 0
wait_until panel_host_up || fail "the panel's host did not come"
kill -STOP "$PANEL"
start_tray
wait_for_tray
PROGRAM=$(new_program_folder "$BUILT")
set_program_minute_in 15
AT=$(program_date -d '+1 minute' +%H:%M)
printf '1,1899/12/30 %s:00.000,0,0,"起床"\r\n' "$AT" > "$PROGRAM/work/alarm_notification_list.dat"
printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
start_on_program_clock "$PROGRAM/nemoria"
until [ "$(program_date +%H:%M)" = "$AT" ]; do sleep 0.1; done
ALARM=$(wait_for_window 'アラーム通知' 0) || fail "the alarm did not pop up while the watcher did not answer"
POPPED=$(program_date +%S)
[ "${POPPED#0}" -le 1 ] || fail "with a watcher that does not answer, the alarm due at $AT popped up at $AT:$POPPED"
pass "a watcher that does not answer holds nothing: the alarm due at $AT popped up at :$POPPED"
kill -CONT "$PANEL"
wait_until item_registered || fail "the window did not go into the panel once its watcher answered"
kill "$RUNNING"
wait "$RUNNING" 2>/dev/null || true

echo "e2e status notifier: all passed"
