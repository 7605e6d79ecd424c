#!/bin/sh
# What a screen reader is told, read from the real program's AT-SPI tree (the accessibility bus of a
# private session bus, as Orca reads it), and the keyboard without a mouse:
# - every field of the main window has a Japanese name of its own;
# - Enter on the focused 確認 opens its question, an alert whose text a screen reader reads whole;
# - the groups are told by their own captions;
# - the close question is an alert with its text, told once, and no text carries the line-break joiners;
# - an alarm that pops up is an alert that tells its status and its text;
# - Down on the closed repeat choice tells the item it moves to;
# - Shift+F10 on the date picker opens its キャンセル menu, and Enter chooses it.
# Run inside dbus-run-session (see CMakeLists.txt).
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"

start_desktop
wait_for_tray
export SDL_AUDIODRIVER=dummy
start_accessibility_bus
PROGRAM=$(new_program_folder "$BUILT")
"$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "the main window did not appear"
tree() { "$HERE/atspi_tree.py" "$RUNNING" > "$E2E_ROOT/tree"; }
told() { grep -qxF "$1" "$E2E_ROOT/tree"; }
told_like() { grep -q "$1" "$E2E_ROOT/tree"; }
wait_until reader_sees '^push button|確認|' || fail "the program is not in the AT-SPI tree"

tree
for field in 'spin button|時|' 'spin button|分|' 'spin button|タイマの分|' 'spin button|タイマの秒|' 'text|通知文|' 'spin button|通知する日付|' \
  'slider|レベル0|' 'push button|時を増やす|' 'push button|タイマの秒を減らす|'; do
  told_like "^$field" || fail "no field told as $field"
done
told_like '^combo box|[^|]*|[^|]*|通知の種類' || fail "the repeat choice is not labelled 通知の種類"
pass "every field of the main window has a name of its own"
for group in 設定方法選択 時刻設定 タイマ設定 鳴動時間選択 音量レベル設定; do
  told_like "^panel|$group|" || fail "the group $group is not told by its caption"
done
told_like '^radio button|時刻にて設定する|[^|]*|設定方法選択|' || fail "a radio button is not labelled by its own group"
told_like '^radio button|約15秒|[^|]*|鳴動時間選択|' || fail "a ringing-time button is not labelled by its own group"
pass "each group is told by its own caption, and its radio buttons by it"

# Without a mouse: the hour typed, then Tab to 確認 and Enter.
xdotool windowactivate --sync "$MAIN"
xdotool key Tab type 9
for _ in 1 2 3 4 5; do xdotool key Tab; done
xdotool key Return
BOX=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "Enter on the focused 確認 did not open its question"
tree
told 'alert|ネモリア|||' || fail "the question is not told as an alert: $(grep '^alert' "$E2E_ROOT/tree")"
told_like "^label|それではこれより、設定した内容でアラーム開始時間に達した際の「アラーム通知」を起動します。" \
  || fail "the question's text is not its label"
[ "$(grep -c 'それではこれより' "$E2E_ROOT/tree")" -eq 1 ] || fail "the question's text is told more than once"
pass "Enter on the focused 確認 opens its question, told as an alert with its text, once"
answer_box "$BOX" Escape
wait_until only_window_named 'ネモリア' "$MAIN" \
  || fail "Escape did not answer the question"

close_window "$MAIN"
BOX=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no close question"
tree
told 'alert|ネモリア|||' && told 'label|アプリケーションを終了します。|||' \
  || fail "the close question is not told as an alert with its text"
! grep -q "$(printf '\342\201\240')" "$E2E_ROOT/tree" || fail "a text carries word joiners"
pass "the close question is told as an alert with its text, without joiners"
answer_box "$BOX" Escape

# A timer of 2 s with a text, which pops up its alarm.
xdotool windowactivate --sync "$MAIN"
click_in "$MAIN" $MEMO
has_focus() { "$HERE/atspi_tree.py" "$RUNNING" | grep -q "^$1|.*|focused\$"; }
wait_until has_focus 'text|通知文' || fail "a click on the text box did not give it the focus"
xdotool type pasta
set_timer_alarm "$MAIN" 2 "$RING_15S"
wait_until some_window_named 'アラーム通知' || fail "the alarm did not pop up"
tree
told_like "^alert|アラーム通知|pasta|" || fail "the alarm is not told as an alert with its text: $(grep '^alert' "$E2E_ROOT/tree")"
told_like "^label|アラームが鳴動中です。|" || fail "the alarm's status is not a label of it"
[ "$(grep -c 'アラームが鳴動中です。' "$E2E_ROOT/tree")" -eq 1 ] || fail "the alarm's status is told more than once"
pass "an alarm that pops up is told as an alert with its status (once) and text"
close_alarms_with_enter || fail "Enter did not close the alarm"

# Back from the tray, the inputs start again from 設定方法選択, which has the focus.
MAIN=$(main_window_from_tray)
xdotool windowactivate --sync "$MAIN"
wait_until has_focus '[^|]*|[^|]*' || fail "nothing has the focus"
tree
told_like '^radio button|時刻にて設定する|.*|focused$' \
  || fail "after 実行 the focus is not on 設定方法選択: $(grep '|focused$' "$E2E_ROOT/tree")"
pass "after 実行 and the tray, 設定方法選択 has the focus"

# The way back from setting a date, without a mouse: Shift+F10 on the date picker opens its キャンセル
# menu, told with its item selected, and Enter chooses it.
tab_to() {
  for _ in $(seq 1 12); do
    has_focus "$1" && return 0
    xdotool key Tab
    sleep 0.2
  done
  return 1
}
tab_to 'combo box|[^|]*' || fail "Tab does not reach the repeat choice"
"$HERE/focus_events.py" "$RUNNING" 20 > "$E2E_ROOT/focus" & LISTENER=$!
wait_until grep -q listening "$E2E_ROOT/focus" || fail "the focus listener did not start"
for item in 毎日通知する 土日以外は通知する 通知日を設定する; do
  xdotool key Down
  wait_until grep -q "^list item|$item\$" "$E2E_ROOT/focus" || fail "Down on the closed repeat choice did not tell $item"
done
pass "Down on the closed repeat choice tells each item it moves to"
tab_to 'spin button|通知する日付' || fail "Tab does not reach the date picker"
xdotool key shift+F10
wait_until grep -q '^menu item|キャンセル' "$E2E_ROOT/focus" || fail "Shift+F10 on the picker told no キャンセル: $(cat "$E2E_ROOT/focus")"
xdotool key Return
wait_until reader_sees '^combo box|今回のみ通知する|' \
  || fail "Enter in the menu did not go back to 今回のみ通知する"
pass "Shift+F10 on the date picker opens キャンセル, and Enter goes back to 今回のみ通知する"
wait "$LISTENER" || true
kill "$RUNNING"
echo "e2e screen reader: all passed"
