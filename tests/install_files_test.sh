#!/bin/sh
# The files a system-wide install gives the desktop, as a distribution checks them: installed to a
# prefix under a DESTDIR, the launcher and the metainfo validate (appstreamcli, offline: no address
# is fetched), the metainfo's releases are NEWS's, the icons come in the hicolor sizes with a
# symbolic one, and the manual pages read without a warning from man.
# Usage: install_files_test.sh CMAKE BUILD_FOLDER SOURCE_FOLDER APP_ID
set -eu
CMAKE="$1"
BUILD="$2"
SOURCE="$3"
ID="$4"
fail() { echo "install files FAIL: $*" >&2; exit 1; }
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
DESTDIR="$ROOT" "$CMAKE" --install "$BUILD" --prefix /usr >/dev/null || fail "the install rules failed"
SHARE="$ROOT/usr/share"

desktop-file-validate "$SHARE/applications/$ID.desktop" || fail "the launcher does not validate"
grep -q '^Keywords=.*アラーム;.*alarm;' "$SHARE/applications/$ID.desktop" || fail "the launcher has no Japanese and English keywords"
METAINFO="$SHARE/metainfo/$ID.metainfo.xml"
appstreamcli validate --no-net --pedantic --no-color "$METAINFO" > "$ROOT/validate.txt" 2>&1 \
  || fail "the metainfo does not validate: $(cat "$ROOT/validate.txt")"
! grep -E '^[EWIP]:' "$ROOT/validate.txt" || fail "the metainfo validates with remarks (above)"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$METAINFO" || fail "the metainfo names another launcher"
# Each version of NEWS, with its date, is a release of the metainfo, in the same order, and no other.
NEWS_RELEASES=$(sed -n 's/^ネモリア \([^ ]*\) (\([0-9-]*\))$/\1 \2/p' "$SOURCE/NEWS")
META_RELEASES=$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)">.*/\1 \2/p' "$METAINFO")
[ -n "$NEWS_RELEASES" ] && [ "$NEWS_RELEASES" = "$META_RELEASES" ] \
  || fail "the metainfo's releases ($META_RELEASES) are not NEWS's ($NEWS_RELEASES)"
for screenshot in $(sed -n 's|.*<image>https://[^<]*/\([^/<]*\)</image>.*|\1|p' "$METAINFO"); do
  [ -f "$SOURCE/docs/manual/images/$screenshot" ] || fail "the metainfo shows a screenshot the manual lacks: $screenshot"
done
echo "ok - the launcher and the metainfo validate; the releases follow NEWS"

ICONS="$SHARE/icons/hicolor"
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$ICONS/${size}x$size/apps/nemoria.png"
  [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x$size" ] || fail "no ${size} px PNG icon: $icon"
done
[ -f "$ICONS/scalable/apps/nemoria.svg" ] && [ -f "$ICONS/symbolic/apps/nemoria-symbolic.svg" ] \
  || fail "the scalable or the symbolic icon is missing"
echo "ok - icons from 16 to 512 px beside the scalable and the symbolic one"

for page in "$SHARE/man/man1/nemoria.1" "$SHARE/man/ja/man1/nemoria.1"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns on $page: $warnings"
done
echo "ok - the manual pages read without warnings"
