#!/bin/sh
# The Debian package, as a distribution builds and a user installs it: built from the tree with
# dpkg-buildpackage, lintian-clean (each override justified in debian/), its dependencies all found
# among Debian's packages, then installed, upgraded and removed by dpkg in a throw-away root while a
# user starts the program from the menu under Xvfb (tests/e2e/system_install_e2e.sh). A second build
# in another folder gives the same package, byte for byte.
# Usage: package_test.sh SOURCE_FOLDER
set -eu
SOURCE="$1"
fail() { echo "package FAIL: $*" >&2; exit 1; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

"$SOURCE/scripts/build-package" "$OUT/first" > "$OUT/first.log" 2>&1 || { tail -n 40 "$OUT/first.log"; fail "the package did not build"; }
DEB=$(ls "$OUT"/first/nemoria_*_*.deb | grep -v dbgsym)
echo "ok - built $(basename "$DEB")"

# Every tag at every level lintian has, overrides aside (its notice that it runs as root is no tag).
lintian --pedantic --display-experimental --fail-on error,warning,info,pedantic,experimental "$DEB" > "$OUT/lintian.txt" 2>&1 \
  || { cat "$OUT/lintian.txt"; fail "lintian (above)"; }
! grep -v '^running with root privileges' "$OUT/lintian.txt" || fail "lintian has remarks (above)"
echo "ok - lintian: no remark"

# apt resolves what the package depends on from the archive, as `apt install ./…deb` would.
apt-get install --simulate --no-install-recommends "$DEB" > "$OUT/apt.txt" 2>&1 || { cat "$OUT/apt.txt"; fail "apt cannot install the package"; }
for dependency in libsdl2-2.0-0 libzip4 libqt6svg6; do
  dpkg-deb -f "$DEB" Depends | grep -q "$dependency" || fail "the package does not depend on $dependency"
done
echo "ok - apt installs it with Debian's packages"

xvfb-run -a -s "-screen 0 1280x800x24" "$SOURCE/tests/e2e/system_install_e2e.sh" - package "$DEB" \
  || fail "the installed package (above)"

"$SOURCE/scripts/build-package" "$OUT/second/in/another/folder" > "$OUT/second.log" 2>&1 || fail "the second build failed"
SECOND=$(ls "$OUT"/second/in/another/folder/nemoria_*_*.deb | grep -v dbgsym)
if ! cmp -s "$DEB" "$SECOND"; then
  mkdir "$OUT/a" "$OUT/b" && dpkg-deb -R "$DEB" "$OUT/a" && dpkg-deb -R "$SECOND" "$OUT/b"
  diff -r "$OUT/a" "$OUT/b" | head -n 20
  fail "two builds in two folders gave different packages"
fi
echo "ok - two builds in two folders give the same package"
