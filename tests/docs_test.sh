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
echo "docs ok: the manual"

