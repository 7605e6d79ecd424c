#!/bin/sh
# A system-wide install as a package makes it (install rules to /usr under a DESTDIR), run inside
# xvfb-run by CTest: the command starts the program for a user, whose own program folder is made from
# the system's at the first start; an alarm stored there survives an upgrade of the package, which
# brings the new program; the autostart entry points at the user's own starter; the system's files are
# never written.
# Usage: system_install_e2e.sh PROGRAM_FOLDER CMAKE BUILD_FOLDER
set -eu
CMAKE="$2"
BUILD="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop
ROOT="$E2E_ROOT/root"
DESTDIR="$ROOT" "$CMAKE" --install "$BUILD" --prefix /usr >/dev/null || fail "the install rules failed"
SYSTEM="$ROOT/usr/lib/nemoria"
for file in "$ROOT/usr/bin/nemoria" "$SYSTEM/nemoria" "$SYSTEM/work/startup" "$SYSTEM/work/alarm_notification_list.dat" \
  "$ROOT/usr/share/applications/nemoria.desktop" "$ROOT/usr/share/icons/hicolor/scalable/apps/nemoria.svg" \
  "$ROOT/usr/share/man/man1/nemoria.1" "$ROOT/usr/share/man/ja/man1/nemoria.1" "$ROOT/usr/share/doc/nemoria/COPYING"; do
  [ -f "$file" ] || fail "not installed: $file"
done
desktop-file-validate "$ROOT/usr/share/applications/nemoria.desktop" || fail "the system's launcher does not validate"
grep -qx 'Exec="nemoria"' "$ROOT/usr/share/applications/nemoria.desktop" || fail "the system's launcher does not run the command"
[ "$("$ROOT/usr/bin/nemoria" --version)" = "$("$SYSTEM/nemoria" --version)" ] || fail "--version"
# Every file of the system's install and its content, to see that nothing writes there.
snapshot() { (cd "$ROOT" && find . -type f -exec sha1sum {} + | sort); }
BEFORE=$(snapshot)
pass "installed to a prefix: command, program folder, launcher, icon, manual pages, terms"

USERS="$HOME/.local/share/nemoria"
"$ROOT/usr/bin/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "the command did not start the program"
for file in nemoria work/startup work/alarm_notification_list.dat work/startup.dat work/user_manual.pdf; do
  [ -f "$USERS/$file" ] || fail "the user's program folder lacks $file"
done
close_main_window "$MAIN"
wait_exit "$RUNNING" 0 || fail "the program did not end"
pass "the first start made the user's own program folder from the system's"

# An alarm stored by the user; then the package is upgraded (a new program in the system's folder).
LINE='1,1899/12/30 07:30:00.000,15,5,"起床"'
printf '%s\r\n' "$LINE" > "$USERS/work/alarm_notification_list.dat"
printf 'upgraded' >> "$SYSTEM/nemoria"
BEFORE=$(snapshot)
"$ROOT/usr/bin/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "the upgraded program did not start"
cmp -s "$SYSTEM/nemoria" "$USERS/nemoria" || fail "the upgrade did not bring the new program to the user's folder"
list_holds "$USERS" "$LINE" || fail "the upgrade lost the user's alarm"
ENTRY="$XDG_CONFIG_HOME/autostart/ネモリアの起動.desktop"
grep -qx "Exec=\"$USERS/work/startup\"" "$ENTRY" || fail "the autostart entry does not run the user's own starter: $(grep Exec "$ENTRY")"
close_main_window "$MAIN"
wait_exit "$RUNNING" 0 || fail "the program did not end"
[ "$(snapshot)" = "$BEFORE" ] || fail "the program wrote into the system's files"
pass "an upgrade brings the new program, keeps the alarm, the entry runs the user's starter; the system's files untouched"
echo "e2e system install: all passed"
