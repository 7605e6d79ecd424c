#!/bin/sh
# The program on Debian's own KDE Plasma 5.27 (kwin_x11; kded5, whose module is the StatusNotifierItem
# watcher; plasmashell, whose system tray is the host), run inside dbus-run-session and xvfb-run:
# - a logon start with the panel up 3 s after the program, its watcher busy for 3 s as it takes its
#   name (as kded is at a login on a loaded machine): the window goes into the tray, never minimised;
#   KDE's watcher says it has a host from its start and never announces one, so its late answer is the
#   only word the program gets;
# - three alarms due in one minute over a person typing (RUNS times, the second argument);
# - the alarm's caption buttons: KWin draws none (the alarm's title bar is its own, without buttons)
#   and allows no maximise, resize or close; the minimise its window menu offers anyway brings the
#   alarm straight back; its switcher (Alt+Tab) reaches the alarm;
# - a restart of plasmashell, then a left click on the icon, found by its name on the accessibility
#   bus, brings the window back;
# - the About box and the list window open centred as a whole.
set -eu
BUILT="$1"
RUNS="${2:-1}"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy
# What startplasma-x11 sets: kded5 loads its session modules (the watcher among them) only with these.
export KDE_FULL_SESSION=true KDE_SESSION_VERSION=5 XDG_CURRENT_DESKTOP=KDE LIBGL_ALWAYS_SOFTWARE=1

WINDOW_MANAGER=kwin_x11 start_desktop --no-tray
share_session_environment KDE_FULL_SESSION KDE_SESSION_VERSION XDG_CURRENT_DESKTOP LIBGL_ALWAYS_SOFTWARE
wait_until bus_name_owned org.kde.KWin || fail "KWin did not start"
# The panel on the accessibility bus, where its icons have their names and places.
start_accessibility_bus

start_shell() {
  plasmashell >/dev/null 2>&1 &
  SHELL_PID=$!
}
# kded's watcher, held for 3 s as soon as it has its name: every question asked as it came up is
# answered 3 s late.
start_busy_watcher() {
  kded5 >/dev/null 2>&1 &
  KDED=$!
  for _ in $(seq 1 2000); do
    bus_name_owned org.kde.StatusNotifierWatcher && break
  done
  kill -STOP "$KDED"
  sleep 3
  kill -CONT "$KDED"
}
# The helpers' tray is the desktop's panel (set_timer_alarm waits for the window to go into it).
E2E_TRAY=panel

PROGRAM=$(new_program_folder "$BUILT")
printf '1,1899/12/30 07:30:00.000,15,5,"起床"\r\n' > "$PROGRAM/work/alarm_notification_list.dat"

# --- a logon start, the panel 3 s later, its watcher answering late -------------------------------
late_panel() {
  start_busy_watcher
  start_shell
}
logon_start_with_late_panel "$PROGRAM" late_panel

click_panel_icon "$SHELL_PID"
MAIN=$(wait_for_window 'ネモリア' 300) || fail "a left click on the icon did not bring the window back"
pass "a left click on the icon brings the window back"
xdotool windowactivate --sync "$MAIN" key alt+f x
wait_exit "$RUNNING" 0 || fail "Exit did not end the program"

# --- three alarms in one minute over typing --------------------------------------------------------
three_alarms_over_typing "$BUILT" item_registered "$RUNS"

# --- an alarm's caption buttons ------------------------------------------------------------------
PROGRAM=$(new_program_folder "$BUILT")
"$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "no main window"
timer_alarm_actions "$MAIN" "$RING_NONE"
! echo "$ACTIONS" | grep -qE '_NET_WM_ACTION_(MAXIMIZE|RESIZE|CLOSE)' || fail "KWin lets the alarm be maximised, resized or closed: $ACTIONS"
# KWin offers minimise on every window the keyboard can switch to, whatever the hints say: it draws no
# decoration on the alarm, whose title bar is its own, with no button on it.
# (KWin gives a window without decoration no frame extents at all.)
xprop -id "$ALARM" _NET_FRAME_EXTENTS | grep -qE '= 0, 0, 0, 0$|not found' \
  || fail "KWin decorates the alarm: $(xprop -id "$ALARM" _NET_FRAME_EXTENTS)"
"$HERE/atspi_tree.py" "$RUNNING" 'アラーム通知' > "$E2E_ROOT/alarm"
grep -q '^label|アラーム通知|' "$E2E_ROOT/alarm" || fail "the alarm has no title bar of its own"
grep '^push button|' "$E2E_ROOT/alarm" | cut -d'|' -f2 | sort > "$E2E_ROOT/buttons"
[ "$(cat "$E2E_ROOT/buttons")" = "$(printf 'アラーム停止\n閉じる')" ] || fail "the alarm's buttons are $(cat "$E2E_ROOT/buttons")"
[ -z "${E2E_SCREENSHOT:-}" ] || import -window root "${E2E_SCREENSHOT%.png}_alarm.png"
# Its window menu (Alt+F3) still has 最小化: the alarm answers it by coming straight back.
STATES="$E2E_ROOT/alarm_states"
xprop -spy -id "$ALARM" WM_STATE > "$STATES" 2>/dev/null &
SPY=$!
wait_until grep -q 'window state: Normal' "$STATES" || fail "no state of the alarm to follow"
xdotool windowminimize "$ALARM"
wait_until grep -q 'window state: Iconic' "$STATES" || fail "KWin did not minimise the alarm"
last_state_normal() { [ "$(grep 'window state' "$STATES" | tail -n 1 | awk '{print $3}')" = Normal ]; }
wait_until last_state_normal || fail "a minimised alarm stayed minimised"
window_viewable "$ALARM" || fail "the alarm is not back on screen"
kill "$SPY"
pass "KWin draws no button on the alarm, whose own title bar has none; a minimise brings it straight back"
# KWin's switcher (Alt+Tab, "Walk Through Windows") reaches the alarm from another program's window.
# The window types KWin offers no 最小化 on (utility, menu, toolbar) are the ones it leaves out of the
# switcher: an alarm of such a type could not be found again from the keyboard.
xterm -title e2e-elsewhere -geometry 20x3+0+0 2>/dev/null & ELSEWHERE_PID=$!
ELSEWHERE=$(wait_for_window e2e-elsewhere 0) || fail "no other program's window"
focus_window "$ELSEWHERE"
wait_until has_focus "$ELSEWHERE" || fail "the other program's window did not take the focus"
dbus-send --session --print-reply --dest=org.kde.kglobalaccel /component/kwin \
  org.kde.kglobalaccel.Component.invokeShortcut string:'Walk Through Windows' >/dev/null \
  || fail "KWin's switcher cannot be asked"
wait_until has_focus "$ALARM" || fail "KWin's switcher does not reach the alarm"
kill "$ELSEWHERE_PID"
pass "KWin's switcher reaches the alarm from another program's window"
close_alarms_with_enter || fail "Enter did not close the alarm"

# --- a restart of plasmashell, then a click on the icon ---------------------------------------------
# The main window is in the tray since the timer was set.
kill "$SHELL_PID"
wait "$SHELL_PID" 2>/dev/null || true
start_shell
click_panel_icon "$SHELL_PID"
MAIN=$(wait_for_window 'ネモリア' 300) || fail "after a restart of plasmashell a click on the icon did nothing"
pass "after a restart of plasmashell a left click on the icon brings the window back"

# The About box and the list window, each centred as a whole on the work area the panel leaves.
about_box_and_list_window_centred "$MAIN"
pass "the About box and the list window open centred on Plasma"
xdotool windowactivate --sync "$MAIN" key alt+f x
wait_exit "$RUNNING" 0 || fail "Exit did not end the program"
echo "e2e plasma: all passed"
