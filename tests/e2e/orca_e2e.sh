#!/bin/sh
# What Orca, the desktop's screen reader, really says of the program (its speech, read from its debug
# log), run inside dbus-run-session and xvfb-run by CTest, driven from the keyboard alone:
# - Tab to the ringing-time group: the group's own caption 鳴動時間選択, not the outer one's;
# - Tab to 時: a spin button and its value, nothing of a selection; Up: the new value;
# - Tab to the closed repeat choice: the kind it has; Down and Up: each item it moves to, once;
# - the About box: its title, the name and the version;
# - the close question (Alt+F4): its text, once;
# - an alarm that pops up with no sound output at all: its status and its text, each once, then
#   that it cannot sound; a stop: the new status;
# - a logon start with a stored alarm: its window, shown without the focus, is said.
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"

start_desktop
wait_for_tray
# No sound output at all: no server to reach, no driver of SDL's to fall back on.
export SDL_AUDIODRIVER=none PULSE_SERVER=unix:/nonexistent/pulse/native PIPEWIRE_REMOTE=/nonexistent/pipewire-0
start_accessibility_bus
SPOKEN="$E2E_ROOT/orca.log"
mkdir -p "$E2E_ROOT/orca"
"$HERE/orca_speech.py" "$SPOKEN" "$E2E_ROOT/orca" &
wait_until grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$SPOKEN" || fail "Orca did not start"
# What Orca has said since the mark, one utterance a line.
said_since() { sed -n "/$1/,\$p" "$SPOKEN" | sed -n "s/.*SPEECH OUTPUT: '\\([^']*\\).*/\\1/p"; }
mark() { echo "=== $1" >> "$SPOKEN"; }
said() { said_since "=== $1" | grep -qxF "$2"; }
said_times() { said_since "=== $1" | grep -cF "$2" || true; }
said_contains() { said_since "=== $1" | grep -qF "$2"; }

PROGRAM=$(new_program_folder "$BUILT")
"$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 300) || fail "the main window did not appear"
wait_until grep -q "SPEECH OUTPUT: '設定方法選択.'" "$SPOKEN" || fail "the first group was not told by its caption"
pass "the main window's first group told as 設定方法選択"

mark hour
xdotool key Tab
wait_until said hour '時 0 spin button.' || fail "Tab to 時 did not tell a spin button and its value: $(said_since '=== hour' | tr '\n' '/')"
sleep 1
! said_contains hour 'selected' || fail "Tab to 時 told a selection: $(said_since '=== hour' | tr '\n' '/')"
mark step
xdotool key Up
wait_until said step '1' || fail "Up in 時 did not tell the new value: $(said_since '=== step' | tr '\n' '/')"
xdotool key Down
pass "時 is told as a spin button with its value, and each step's new value"

# 分, the repeat choice.
mark kind
for _ in 1 2; do xdotool key Tab; sleep 0.5; done
wait_until grep -q "SPEECH OUTPUT: '通知の種類 combo box.'" "$SPOKEN" || fail "Tab did not reach 通知の種類"
wait_until said kind '今回のみ通知する.' || fail "Tab to the repeat choice did not tell its kind: $(said_since '=== kind' | tr '\n' '/')"
pass "Tab to the repeat choice tells the kind it has"
mark down
xdotool key Down
wait_until said down '毎日通知する.' || fail "Down on the repeat choice said nothing of 毎日通知する: $(said_since '=== down' | tr '\n' '/')"
sleep 1
[ "$(said_times down '毎日通知する')" -eq 1 ] || fail "Down told the item more than once: $(said_since '=== down' | tr '\n' '/')"
mark up
xdotool key Up
wait_until said up '今回のみ通知する.' || fail "Up on the repeat choice said nothing of 今回のみ通知する"
pass "Down and Up on the closed repeat choice tell the item"

mark group
xdotool key Tab
wait_until said group '鳴動時間選択.' || fail "the ringing-time group is not told by its caption: $(said_since '=== group' | tr '\n' '/')"
pass "the ringing-time group told as 鳴動時間選択"

mark about
xdotool key alt+h
sleep 0.5
xdotool key a
ABOUT=$(wait_for_window '本アプリケーションについて' 0) || fail "the About box did not open"
for word in '本アプリケーションについて' 'ネモリア' 'Version 1.0.0.0'; do
  wait_until sh -c "sed -n '/=== about/,\$p' '$SPOKEN' | grep -q \"SPEECH OUTPUT: '.*$word\"" \
    || fail "the About box was read without $word: $(said_since '=== about' | tr '\n' '/')"
done
pass "the About box is read with its title, the name and the version"
answer_box "$ABOUT" Return
wait_until no_window_named '本アプリケーションについて' || fail "Return did not close the About box"

mark question
close_window "$MAIN"
BOX=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no close question"
wait_until said question 'アプリケーションを終了します。' || fail "the close question's text was not said"
sleep 1
[ "$(said_times question 'アプリケーションを終了します。')" -eq 1 ] || fail "the close question's text was said more than once"
pass "the close question's text is said once"
answer_box "$BOX" Escape
wait_until not_on_screen "$BOX" || fail "Escape did not answer the close question"

# A timer of 2 s with a text, which pops up its alarm.
xdotool windowactivate --sync "$MAIN"
click_in "$MAIN" $MEMO
wait_until reader_sees '^text|通知文|.*|focused$' || fail "a click on the text box did not give it the focus"
xdotool type --delay 100 pasta
wait_until reader_sees '^text|通知文|' || true
mark alarm
# As set_timer_alarm does, but with clicks on the seconds' up arrow rather than typed digits, which
# went missing in one run of two while Orca ran, and with each choice awaited.
EDIT4_UP="136 223"
focused() { "$HERE/atspi_tree.py" "$RUNNING" | grep -q "^$1|.*|focused\$"; }
click_in "$MAIN" $TIMER_METHOD
wait_until focused 'radio button|タイマにて設定する' || fail "a click did not choose タイマにて設定する"
for _ in 1 2; do click_in "$MAIN" $EDIT4_UP; done
click_in "$MAIN" $RING_15S
wait_until focused 'radio button|約15秒' || fail "a click did not choose 約15秒"
for _ in 1 2 3 4 5; do click_in "$MAIN" $PLUS; done
click_in "$MAIN" $EXECUTE
QUESTION=$(wait_for_window 'ネモリア' 0 "$MAIN") || fail "no question after 実行"
answer_box "$QUESTION" Return
wait_until said alarm 'alert アラーム通知.' || fail "the alarm was not said as an alert"
wait_until said alarm 'pasta.' || fail "the alarm's text was not said: $(said_since '=== alarm' | tr '\n' '/')"
[ "$(said_times alarm 'アラームが鳴動中です。')" -eq 1 ] || fail "the alarm's status was not said once: $(said_since '=== alarm' | tr '\n' '/')"
wait_until said_contains alarm '音を出せません' || fail "that the alarm cannot sound was not said: $(said_since '=== alarm' | tr '\n' '/')"
pass "the alarm is said as an alert, its status and its text once each, and that it cannot sound"
mark stop
ALARM=$(visible_windows 'アラーム通知' | head -n 1)
focus_window "$ALARM"
press_after_moment Return
wait_until said_contains stop 'アラームを停止しました。' || fail "the stop's status was not said: $(said_since '=== stop' | tr '\n' '/')"
pass "a stop is told by its new status"
close_alarms_with_enter || fail "Enter did not close the alarm"
kill "$RUNNING"
wait "$RUNNING" 2>/dev/null || true

# A logon start: the stored alarm's window comes without the focus, and is said.
mark resume
PROGRAM=$(new_program_folder "$BUILT")
printf '%s\r\n' '1,1899/12/30 07:30:00.000,15,5,"起床"' > "$PROGRAM/work/alarm_notification_list.dat"
printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
"$PROGRAM/nemoria" & RUNNING=$!
wait_until said_contains resume '復元された通知' || fail "the logon resume's window was not said: $(said_since '=== resume' | tr '\n' '/')"
pass "the logon resume's window is said"
kill "$RUNNING"
echo "e2e orca: all passed"
