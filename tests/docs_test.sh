#!/bin/sh
# The documents of the program folder, as a user gets them: the manual's PDF has a searchable text
# layer with the kanji as written (no look-alike radicals), bookmarks, and a contents list with page
# numbers.
set -eu
WORK="$1"
fail() { echo "docs FAIL: $*" >&2; exit 1; }

PDF="$WORK/user_manual.pdf"
TEXT=$(pdftotext -enc UTF-8 "$PDF" -)
for word in 日 音量 行 音; do
  printf '%s' "$TEXT" | grep -q "$word" || fail "the manual's text lacks $word"
done
# Kangxi radicals (U+2F00–U+2FDF) and U+2027 stand in for common kanji and 「・」 when a text layer is wrong.
if printf '%s' "$TEXT" | grep -qP '[\x{2F00}-\x{2FDF}\x{2027}]'; then fail "the manual's text has look-alike characters"; fi
# The contents: each section title followed by its page number.
printf '%s' "$(pdftotext -layout -f 2 -l 2 -enc UTF-8 "$PDF" -)" | grep -qE 'よくある質問 *\.+ *[0-9]+$' \
  || fail "the contents list gives no page numbers"
pdftohtml -xml -stdout -i "$PDF" | grep -q '<outline>' || fail "the manual has no bookmarks"
strings -n 8 "$PDF" | grep -q '/PageMode /UseOutlines' || fail "the manual does not open with its bookmarks"
# Screenshots at twice the screen's density (192 ppi or more), each with a numbered caption.
pdfimages -list "$PDF" | awk 'NR > 2 && ($13 < 180 || $14 < 180) { bad = 1 } END { exit bad }' \
  || fail "a screenshot is printed at under 180 ppi: $(pdfimages -list "$PDF")"
LAYOUT=$(pdftotext -layout -enc UTF-8 "$PDF" -)
for n in 1 2 3; do printf '%s' "$LAYOUT" | grep -q "図$n " || fail "no caption 図$n"; done
# A literal the user types is never broken across lines.
printf '%s' "$LAYOUT" | grep -q '＜ネモリアが改行コードを置き換えました＞' || fail "the line-break marker is broken across lines"
# No page of the body begins or ends with a lone line of a few characters (a widow, an orphan, a
# word cut from its example); the page number and the captions do not count.
pages=$(pdfinfo "$PDF" | awk '/^Pages:/ { print $2 }')
page=3
while [ "$page" -le "$pages" ]; do
  lines=$(pdftotext -layout -f "$page" -l "$page" -enc UTF-8 "$PDF" - | tr -d '\f' | sed 's/^ *//; s/ *$//' \
    | grep -v -e '^$' -e '^[0-9]*$' -e '^図[0-9]')
  for line in "$(printf '%s\n' "$lines" | head -n 1)" "$(printf '%s\n' "$lines" | tail -n 1)"; do
    [ "$(printf '%s' "$line" | wc -m)" -gt 3 ] || fail "page $page begins or ends with a lone line: $line"
  done
  page=$((page + 1))
done
echo "docs ok: the manual"

