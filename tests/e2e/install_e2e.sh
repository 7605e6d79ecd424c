#!/bin/sh
# End-to-end check of the per-user installation, run inside xvfb-run by CTest, with a home folder
# whose path holds a space and Japanese: install and validate the launcher; start the program from the
# launcher as a desktop does; an install while it runs is refused; a second install keeps the stored
# alarm; uninstall leaves only the user's data, and a purge leaves nothing.
set -eu
BUILT="$1"
INSTALLER="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop
export HOME="$E2E_ROOT/ユーザー の家"
export XDG_CONFIG_HOME="$HOME/.config"
unset XDG_DATA_HOME
mkdir -p "$HOME"
DATA="$HOME/.local/share"
FOLDER="$DATA/nemoria"
LAUNCHER="$DATA/applications/jp.nemoria.nemoria.desktop"
ICON="$DATA/icons/hicolor/scalable/apps/nemoria.svg"
ENTRY="$XDG_CONFIG_HOME/autostart/ネモリアの起動.desktop"

"$INSTALLER" install "$BUILT" || fail "the install failed"
for file in "$FOLDER/nemoria" "$FOLDER/work/startup" "$FOLDER/work/user_manual.pdf" "$LAUNCHER" "$ICON"; do
  [ -f "$file" ] || fail "not installed: $file"
done
desktop-file-validate "$LAUNCHER" || fail "the launcher does not validate"
grep -qx 'Icon=nemoria' "$LAUNCHER" || fail "the launcher names no icon"
pass "installed; the launcher validates"

# A stored alarm, as the program keeps it; the launcher then starts the program as a desktop does.
LINE='1,1899/12/30 07:30:00.000,15,5,"起床"'
printf '%s\r\n' "$LINE" > "$FOLDER/work/alarm_notification_list.dat"
run_desktop_exec "$LAUNCHER"
MAIN=$(wait_for_window 'ネモリア' 300) || fail "the launcher did not start the program"
[ -f "$ENTRY" ] || fail "the started program made no autostart entry"
grep -q "$FOLDER/work/startup" "$ENTRY" || fail "the autostart entry does not point at the installed starter"
pass "the launcher starts the installed program"

if "$INSTALLER" install "$BUILT" 2>"$E2E_ROOT/refused.txt"; then fail "an install while the program runs went ahead"; fi
grep -q 'アプリケーションの終了' "$E2E_ROOT/refused.txt" || fail "the refusal does not say how to end the program"
if "$INSTALLER" uninstall 2>/dev/null; then fail "an uninstall while the program runs went ahead"; fi
[ -f "$LAUNCHER" ] || fail "the refused uninstall removed the launcher"
pass "install and uninstall refuse while the program runs"
close_main_window "$MAIN"
wait_until no_window_named 'ネモリア' || fail "the program did not end"
# Versions before the desktop id named the launcher nemoria.desktop: an upgrade leaves one launcher.
EARLIER="$DATA/applications/nemoria.desktop"
cp "$LAUNCHER" "$EARLIER"
wait_until sh -c "\"$INSTALLER\" install \"$BUILT\" >/dev/null 2>&1" || fail "the second install failed"
list_holds "$FOLDER" "$LINE" || fail "the upgrade lost the alarm"
cmp -s "$BUILT/nemoria" "$FOLDER/nemoria" || fail "the upgrade did not replace the program"
[ ! -e "$EARLIER" ] || fail "the upgrade left the earlier version's launcher"
pass "a second install keeps the stored alarm and leaves one launcher"

# An upgrade replaces each file as the program replaces its own: its data synced before the rename
# that puts it in place (a power loss right after leaves the old file or the new, never an empty
# program or starter).
strace -f -qq -e trace=fdatasync,rename -o "$E2E_ROOT/upgrade.trace" "$INSTALLER" install "$BUILT" >/dev/null \
  || fail "the traced upgrade failed"
RENAMES=$(grep -c 'rename(.*nemoria-tmp' "$E2E_ROOT/upgrade.trace" || true)
UNSYNCED=$(awk '/fdatasync\(/ { synced = 1 } /rename\(.*nemoria-tmp/ { if (!synced) bad++; synced = 0 } END { print bad + 0 }' \
  "$E2E_ROOT/upgrade.trace")
[ "$RENAMES" -ge 5 ] || fail "the upgrade replaced only $RENAMES files through a synced temporary file"
[ "$UNSYNCED" -eq 0 ] || fail "the upgrade renamed $UNSYNCED files into place unsynced"
grep -q 'rename(.*nemoria-tmp", "[^"]*/nemoria")' "$E2E_ROOT/upgrade.trace" || fail "the program was not replaced synced"
pass "an upgrade replaces each of its $RENAMES files synced, then renamed"

"$INSTALLER" uninstall || fail "the uninstall failed"
for file in "$LAUNCHER" "$ICON" "$ENTRY" "$FOLDER/nemoria" "$FOLDER/work/startup" "$FOLDER/work/user_manual.pdf"; do
  [ ! -e "$file" ] || fail "left after uninstall: $file"
done
list_holds "$FOLDER" "$LINE" || fail "the uninstall lost the alarm"
[ -f "$FOLDER/work/startup.dat" ] || fail "the uninstall removed the logon flag"
pass "uninstall leaves only the user's data"
# A purge after the uninstall: quietly, with nothing of the folders the uninstall already removed.
"$INSTALLER" uninstall --purge > "$E2E_ROOT/purge.out" 2>&1 || fail "the purge failed"
! grep -v '^アンインストールしました。$' "$E2E_ROOT/purge.out" || fail "the purge after an uninstall warned (above)"
[ ! -e "$FOLDER" ] || fail "the purge left $(find "$FOLDER")"
[ ! -e "$XDG_CONFIG_HOME/autostart" ] || fail "the autostart folder the program made was left empty"
# The folders the install made for the launcher and the icon, with the menu cache, go too.
[ ! -e "$DATA/applications" ] && [ ! -e "$DATA/icons" ] || fail "the purge left $(find "$DATA")"
pass "a purge leaves nothing"
echo "e2e install: all passed"
