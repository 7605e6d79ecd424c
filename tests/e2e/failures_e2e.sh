#!/bin/sh
# End-to-end checks of the program and its logon starter when the system fails under them, run by
# CTest inside a private mount namespace (for a tmpfs of its own), a private session bus and xvfb-run:
# - a full disk, after a logon start: the removal of an alarm from the list window cannot rewrite the list, so it says so,
#   the file keeps both lines, the row stays in the list window (read from the AT-SPI tree) and the
#   alarm still pops up at its minute;
# - the logon starter killed at the rename of its flag (strace's fault injection kills it exactly
#   there): the next start removes the leftover and the flag is whole.
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"

start_desktop
export SDL_AUDIODRIVER=dummy
start_accessibility_bus

# --- a removal on a full disk ------------------------------------------------------------------
FULL="$E2E_ROOT/full"
mkdir "$FULL"
mount -t tmpfs -o size=48m tmpfs "$FULL" || fail "cannot mount a tmpfs (needs a mount namespace of its own)"
trap 'pkill -P $$ 2>/dev/null; umount -l "$FULL"; rm -rf "$E2E_ROOT"' EXIT
cp -a "$(new_program_folder "$BUILT")" "$FULL/program"
PROGRAM="$FULL/program"
# The program's next minute begins in 25 s: time for the steps before the alarm's minute.
set_program_minute_in 25
AT=$(program_date -d '+1 minute' +%H:%M)
KEPT='1,1899/12/30 07:30:00.000,0,5,"会議"'
DUE=$(printf '1,1899/12/30 %s:00.000,0,5,"起床"' "$AT")
printf '%s\r\n%s\r\n' "$KEPT" "$DUE" > "$PROGRAM/work/alarm_notification_list.dat"
cp "$PROGRAM/work/alarm_notification_list.dat" "$E2E_ROOT/list-before"
# Stored alarms are armed by a logon start, as at a login.
printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
start_on_program_clock "$PROGRAM/nemoria"
wait_until tray_icon_present || fail "no tray icon after the logon start"
MAIN=$(main_window_from_tray)
dd if=/dev/zero of="$FULL/filler" bs=64k 2>/dev/null || true
[ "$(df --output=avail "$FULL" | tail -1 | tr -d ' ')" -eq 0 ] || fail "the tmpfs is not full"

LIST=$(open_list_window "$MAIN")
# Whether the list window shows a row of the alarm with this text, as a screen reader reads it.
has_row() { "$HERE/atspi_tree.py" "$RUNNING" 'アラーム通知リスト' | grep -q "|$1|"; }
wait_until has_row 起床 || fail "the list window shows no row of 起床"
click_in "$LIST" $(list_place row2)
click_in "$LIST" $(list_place delete)
QUESTION=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no delete question"
answer_box "$QUESTION" Return
wait_until not_on_screen "$QUESTION" || fail "the question did not close"
ERROR=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no box for the list that cannot be written"
"$HERE/atspi_tree.py" "$RUNNING" | grep -q '書き込めません' || fail "the box does not say the list cannot be written"
answer_box "$ERROR" Return
wait_until not_on_screen "$ERROR" || fail "the box did not close"
cmp -s "$E2E_ROOT/list-before" "$PROGRAM/work/alarm_notification_list.dat" || fail "the list file changed"
has_row 起床 || fail "the row of the alarm that could not be removed went from the list window"
has_row 会議 || fail "the other row went from the list window"
pass "a removal on a full disk: a box, the file, both rows kept"
[ "$(program_date +%H:%M)" != "$AT" ] || fail "the steps took until the alarm's minute"
while [ "$(program_date +%H:%M)" != "$AT" ]; do sleep 0.2; done
ALARM=$(wait_for_window 'アラーム通知' 0) || fail "the alarm that could not be removed did not pop up"
[ "$(program_date +%H:%M)" = "$AT" ] || fail "the alarm popped up at $(program_date +%H:%M:%S), not at $AT"
pass "the alarm that could not be removed popped up at $(program_date +%H:%M:%S)"
kill "$RUNNING"
wait "$RUNNING" 2>/dev/null || true

# --- the logon starter killed between its write and its rename ----------------------------------
PROGRAM=$(new_program_folder "$BUILT")
strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 -e inject=rename,renameat,renameat2:signal=KILL \
  "$PROGRAM/work/startup" 2>/dev/null || true
[ -f "$PROGRAM/work/startup.dat.nemoria-tmp" ] || fail "the kill at the rename left no leftover (it missed)"
[ "$(cat "$PROGRAM/work/startup.dat")" = "$(printf 'false\r')" ] || fail "the killed starter changed the flag"
"$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "no main window after the killed starter"
[ ! -e "$PROGRAM/work/startup.dat.nemoria-tmp" ] || fail "the start left the starter's leftover"
[ "$(cat "$PROGRAM/work/startup.dat")" = "$(printf 'false\r')" ] || fail "the flag is not whole"
close_main_window "$MAIN"
wait_exit "$RUNNING" 0 || fail "the program did not end"
pass "the starter killed at its rename: the next start removed its leftover, the flag whole"

echo "e2e failures: all passed"
