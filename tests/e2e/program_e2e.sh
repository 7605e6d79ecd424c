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
# Move, minimise and close; no resize or maximise for a window of fixed size.
xprop -id "$MAIN" _MOTIF_WM_HINTS | grep -q '= 0x3, 0x2c, 0x3a, 0x0, 0x0$' \
  || fail "the main window's Motif hints: $(xprop -id "$MAIN" _MOTIF_WM_HINTS)"
# The desktop finds the launcher (jp.nemoria.nemoria.desktop) by the window: its name and icon, not
# the WM_CLASS "nemoria".
for property in _GTK_APPLICATION_ID _KDE_NET_WM_DESKTOP_FILE; do
  xprop -id "$MAIN" "$property" | grep -q '= "jp.nemoria.nemoria"$' || fail "the main window names no desktop file in $property"
done
pass "the window names its desktop file"

"$PROGRAM/nemoria" & SECOND=$!
BOX=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no message box from the second copy"
focus_window "$BOX"
press_after_moment Return
wait_exit "$SECOND" 1 || fail "second copy did not exit with code 1"
kill -0 "$FIRST" || fail "first copy ended"
pass "second copy refused with exit code 1, first copy still running"

# A second session on the same program folder (a runtime folder of its own, so the per-user guard does
# not see the first): refused with a box naming the folder, the list untouched.
mkdir -p "$E2E_ROOT/other-runtime"
chmod 700 "$E2E_ROOT/other-runtime"
BEFORE=$(cat "$PROGRAM/work/alarm_notification_list.dat")
XDG_RUNTIME_DIR="$E2E_ROOT/other-runtime" "$PROGRAM/nemoria" & OTHER=$!
BOX=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no message box from a second session on the folder"
answer_box "$BOX" Return
wait_exit "$OTHER" 1 || fail "a second session on the folder did not exit with code 1"
[ "$(cat "$PROGRAM/work/alarm_notification_list.dat")" = "$BEFORE" ] || fail "a second session changed the list"
kill -0 "$FIRST" || fail "first copy ended"
pass "a second session on the same program folder refused with exit code 1, the list untouched"

# The About box and the list window open centred on the screen, their own title bars counted.
about_box_and_list_window_centred "$MAIN"
pass "the About box and the list window open centred on the screen"
close_main_window "$MAIN"
wait_exit "$FIRST" 0 || fail "closing the main window did not end the program"

# Starts the program of a folder whose start must fail: one message box, answered after its moment,
# and an end with code 0 (never a hang).
start_ends_after_one_box() {
  local program=$1 what=$2 pid box
  "$program/nemoria" & pid=$!
  box=$(wait_for_window 'ネモリア' 0) || fail "$what: no message box (the start hangs)"
  [ "$(window_height "$box")" -lt 300 ] || fail "$what: the main window appeared instead of a message box"
  focus_window "$box"
  press_after_moment Return
  wait_exit "$pid" 0 || fail "$what: the program did not end with code 0"
}

# --- a missing alarm list ends the start after one message box ----------------------------------
PROGRAM=$(new_program_folder "$BUILT")
rm "$PROGRAM/work/alarm_notification_list.dat"
start_ends_after_one_box "$PROGRAM" "missing list"
pass "missing list: one message box, exit code 0"

# --- a named pipe in place of a work file: a box and a clean end, never a hang ----------------------
for file in alarm_notification_list.dat startup.dat alarm_sound.dat; do
  PROGRAM=$(new_program_folder "$BUILT")
  rm -f "$PROGRAM/work/$file"
  mkfifo "$PROGRAM/work/$file"
  start_ends_after_one_box "$PROGRAM" "$file as a named pipe"
  rm "$PROGRAM/work/$file"
  [ "$file" = startup.dat ] && printf 'false\r\n' > "$PROGRAM/work/startup.dat"
  [ "$file" = alarm_notification_list.dat ] && : > "$PROGRAM/work/alarm_notification_list.dat"
  "$PROGRAM/nemoria" & AFTER=$!
  MAIN=$(wait_for_window 'ネモリア' 300) || fail "$file: the next start found the lock held"
  close_main_window "$MAIN"
  wait_exit "$AFTER" 0 || fail "$file: the next start did not end"
done
PROGRAM=$(new_program_folder "$BUILT")
rm "$PROGRAM/work/url.dat"
mkfifo "$PROGRAM/work/url.dat"
"$PROGRAM/nemoria" & PIPED=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "url.dat as a named pipe: no main window"
xdotool windowactivate --sync "$MAIN" key alt+h
sleep 0.5
xdotool key f
BOX=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "url.dat as a named pipe: no box (the program hangs)"
# A box moves and closes, nothing else; openbox would add minimise and maximise to its title bar, so
# it asks for no decoration and draws its own.
xprop -id "$BOX" _MOTIF_WM_HINTS | grep -q '= 0x3, 0x24, 0x0, 0x0, 0x0$' || fail "a box's Motif hints: $(xprop -id "$BOX" _MOTIF_WM_HINTS)"
answer_box "$BOX" Return
wait_until not_on_screen "$BOX" || fail "url.dat: the box stayed"
kill -0 "$PIPED" || fail "url.dat as a named pipe ended the program"
close_main_window "$MAIN"
wait_exit "$PIPED" 0 || fail "url.dat as a named pipe: the program did not end when closed"
pass "a named pipe in place of the list, the logon flag, the sound pack or url.dat: a box, no hang, the lock released"

# --- a Help page on a desktop whose xdg-open finds no browser or viewer ---------------------------
# xdg-open starts, tries what it knows and gives up: the program must say so and where the page is.
# Only these variables decide what it finds, so this machine's own browser stays out of it.
PROGRAM=$(new_program_folder "$BUILT")
NOWHERE=$(mktemp -d "$E2E_ROOT/no-handlers.XXXXXX")
env BROWSER=no-such-browser MAILCAPS="$NOWHERE/mailcap" XDG_DATA_HOME="$NOWHERE" XDG_DATA_DIRS="$NOWHERE" \
  XDG_CONFIG_HOME="$NOWHERE" XDG_CONFIG_DIRS="$NOWHERE" XDG_CURRENT_DESKTOP= DESKTOP_SESSION= \
  "$PROGRAM/nemoria" & NO_BROWSER=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "no browser: no main window"
xdotool windowactivate --sync "$MAIN" key alt+h
sleep 0.5
xdotool key m
BOX=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "the manual with no viewer: no box"
answer_box "$BOX" Return
wait_until not_on_screen "$BOX" || fail "no viewer: the box stayed"
close_main_window "$MAIN"
wait_exit "$NO_BROWSER" 0 || fail "no viewer: the program did not end when closed"
pass "the manual with xdg-open but no viewer: a box"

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

# A logout: the session's SIGTERM ends the program as its Exit does, with its exit code 0.
"$PROGRAM/nemoria" & RUNNING=$!
wait_for_window 'ネモリア' 300 >/dev/null || fail "the program did not start again"
kill -TERM "$RUNNING"
wait_exit "$RUNNING" 0 || fail "SIGTERM did not end the program as its Exit does"
[ -f "$ENTRY" ] || fail "the end at a logout took the autostart entry"
pass "SIGTERM at a logout ends the program through its Exit, the stored alarm and its entry kept"

echo "e2e: all passed"
