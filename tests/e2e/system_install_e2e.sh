#!/bin/sh
# A system-wide install, run inside xvfb-run by CTest, made either by the install rules to /usr under
# a DESTDIR (as a package build does) or by dpkg itself from the Debian package, into a throw-away
# root: the command starts the program for a user, whose own program folder is made from the
# system's at the first start; an alarm stored there survives an upgrade, which brings the new
# program; the autostart entry points at the user's own starter; the system's files are never
# written; the package's removal leaves the user's alarms.
# Usage: system_install_e2e.sh PROGRAM_FOLDER rules CMAKE BUILD_FOLDER
#        system_install_e2e.sh PROGRAM_FOLDER package PACKAGE.deb
set -eu
MODE="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy

start_desktop
ROOT="$E2E_ROOT/root"
SYSTEM="$ROOT/usr/lib/nemoria"
case "$MODE" in
rules)
  DESTDIR="$ROOT" "$3" --install "$4" --prefix /usr >/dev/null || fail "the install rules failed"
  # An upgrade: a new program in the system's folder.
  upgrade() { printf 'upgraded' >> "$SYSTEM/nemoria"; }
  ;;
package)
  DEB="$3"
  # dpkg's own database in the root: the package is installed, upgraded and removed as dpkg does it.
  mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates"
  : > "$ROOT/var/lib/dpkg/status"
  # The root's own database lists none of the libraries, which the host provides: dpkg's complaints of
  # them are kept out of the log unless it fails.
  in_root() {
    dpkg --root="$ROOT" --log=/dev/null --force-not-root --force-depends --force-script-chrootless "$@" \
      > "$E2E_ROOT/dpkg.log" 2>&1 || { cat "$E2E_ROOT/dpkg.log"; return 1; }
  }
  in_root -i "$DEB" || fail "dpkg did not install $DEB"
  # An upgrade: the same package with a later version and a new program.
  upgrade() {
    rm -rf "$E2E_ROOT/next" && dpkg-deb -R "$DEB" "$E2E_ROOT/next"
    sed -i 's/^Version: .*/&.1/' "$E2E_ROOT/next/DEBIAN/control"
    printf 'upgraded' >> "$E2E_ROOT/next/usr/lib/nemoria/nemoria"
    (cd "$E2E_ROOT/next" && find usr -type f -exec md5sum {} + > DEBIAN/md5sums)
    dpkg-deb -b --root-owner-group "$E2E_ROOT/next" "$E2E_ROOT/next.deb" >/dev/null
    in_root -i "$E2E_ROOT/next.deb" || fail "dpkg did not upgrade the package"
  }
  ;;
*) fail "unknown mode $MODE" ;;
esac
for file in "$ROOT/usr/bin/nemoria" "$SYSTEM/nemoria" "$SYSTEM/work/startup" "$SYSTEM/work/alarm_notification_list.dat" \
  "$ROOT/usr/share/applications/jp.nemoria.nemoria.desktop" "$ROOT/usr/share/icons/hicolor/scalable/apps/nemoria.svg" \
  "$ROOT/usr/share/metainfo/jp.nemoria.nemoria.metainfo.xml"; do
  [ -f "$file" ] || fail "not installed: $file"
done
[ "$("$ROOT/usr/bin/nemoria" --version)" = "$("$SYSTEM/nemoria" --version)" ] || fail "--version"
# Every file of the system's install and its content, to see that nothing writes there.
snapshot() { (cd "$ROOT/usr" && find . -type f -exec sha1sum {} + | sort); }
pass "installed ($MODE): command, program folder, launcher, icon, metainfo"

# The program as the application menu starts it: the launcher's command, found on the PATH.
export PATH="$ROOT/usr/bin:$PATH"
USERS="$HOME/.local/share/nemoria"
run_desktop_exec "$ROOT/usr/share/applications/jp.nemoria.nemoria.desktop"
MAIN=$(wait_for_window 'ネモリア' 300) || fail "the launcher did not start the program"
for file in nemoria work/startup work/alarm_notification_list.dat work/startup.dat work/user_manual.pdf; do
  [ -f "$USERS/$file" ] || fail "the user's program folder lacks $file"
done
close_main_window "$MAIN"
wait_until no_window_named 'ネモリア' || fail "the program did not end"
pass "the first start from the menu made the user's own program folder from the system's"

# An alarm stored by the user; then the system's install is upgraded.
LINE='1,1899/12/30 07:30:00.000,15,5,"起床"'
printf '%s\r\n' "$LINE" > "$USERS/work/alarm_notification_list.dat"
upgrade
BEFORE=$(snapshot)
nemoria & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "the upgraded program did not start"
cmp -s "$SYSTEM/nemoria" "$USERS/nemoria" || fail "the upgrade did not bring the new program to the user's folder"
list_holds "$USERS" "$LINE" || fail "the upgrade lost the user's alarm"
ENTRY="$XDG_CONFIG_HOME/autostart/ネモリアの起動.desktop"
grep -qx "Exec=\"$USERS/work/startup\"" "$ENTRY" || fail "the autostart entry does not run the user's own starter: $(grep Exec "$ENTRY")"
close_main_window "$MAIN"
wait_exit "$RUNNING" 0 || fail "the program did not end"
[ "$(snapshot)" = "$BEFORE" ] || fail "the program wrote into the system's files"
pass "an upgrade brings the new program, keeps the alarm, the entry runs the user's starter; the system's files untouched"

if [ "$MODE" = package ]; then
  in_root -r nemoria || fail "dpkg did not remove the package"
  LEFT=$(find "$ROOT" -path "$ROOT/var" -prune -o -type f -print)
  [ -z "$LEFT" ] || fail "the removal left $LEFT"
  list_holds "$USERS" "$LINE" || fail "the removal lost the user's alarm"
  pass "the package's removal leaves the user's alarms"
fi
echo "e2e system install ($MODE): all passed"
