#!/bin/sh
# End-to-end checks of the built program folder, run inside xvfb-run by CTest:
#   the main window "ネモリア" appears; a second start is refused with exit code 1;
#   a missing alarm list ends the start after one message box; the autostart entry's Exec,
#   run as a desktop runs it at login, starts the program and leaves startup.dat at "false".
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"

start_desktop

# --- a normal start shows the main window; a second copy is refused -----------------------------
PROGRAM=$(new_program_folder "$BUILT")
"$PROGRAM/nemoria" & FIRST=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "main window did not appear"
pass "main window shown"
# The desktop finds the launcher (nemoria.desktop) by the window: its name and icon, not "nemoria".
for property in _GTK_APPLICATION_ID _KDE_NET_WM_DESKTOP_FILE; do
  xprop -id "$MAIN" "$property" | grep -q '= "nemoria"$' || fail "the main window names no desktop file in $property"
done
pass "the window names its desktop file"

"$PROGRAM/nemoria" & SECOND=$!
BOX=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no message box from the second copy"
focus_window "$BOX"
press_after_moment Return
wait_exit "$SECOND" 1 || fail "second copy did not exit with code 1"
kill -0 "$FIRST" || fail "first copy ended"
pass "second copy refused with exit code 1, first copy still running"
close_main_window "$MAIN"
wait_exit "$FIRST" 0 || fail "closing the main window did not end the program"

# --- a missing alarm list ends the start after one message box ----------------------------------
PROGRAM=$(new_program_folder "$BUILT")
rm "$PROGRAM/work/alarm_notification_list.dat"
"$PROGRAM/nemoria" & BROKEN=$!
BOX=$(wait_for_window 'ネモリア' 0) || fail "no message box for the missing list"
[ "$(window_height "$BOX")" -lt 300 ] || fail "the main window appeared instead of a message box"
focus_window "$BOX"
press_after_moment Return
wait_exit "$BROKEN" 0 || fail "missing list: exit code not 0"
pass "missing list: one message box, exit code 0"

# --- a logon start through the autostart entry ---------------------------------------------------
PROGRAM=$(new_program_folder "$BUILT")
printf '1,1899/12/30 07:30:00.000,15,5,"起床"\r\n' > "$PROGRAM/work/alarm_notification_list.dat"
"$PROGRAM/nemoria" & USER_START=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "main window did not appear with a stored alarm"
ENTRY="$XDG_CONFIG_HOME/autostart/ネモリアの起動.desktop"
[ -f "$ENTRY" ] || fail "no autostart entry while an alarm is stored"
desktop-file-validate "$ENTRY" || fail "autostart entry does not validate"
close_main_window "$MAIN"
wait_exit "$USER_START" 0 || fail "closing the main window did not end the program"

run_desktop_exec "$ENTRY"
MAIN=$(wait_for_window 'ネモリア' 300) || fail "the logon start did not start the program"
[ "$(od -An -c "$PROGRAM/work/startup.dat" | tr -s ' ')" = " f a l s e \r \n" ] || fail "startup.dat not reset"
pass "logon start through the autostart entry, startup.dat back to false"
pkill -f "$PROGRAM/nemoria" || true

echo "e2e: all passed"
