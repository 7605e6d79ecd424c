#!/bin/sh
# The title bar the program's windows draw where the window manager would add buttons they do not have
# (openbox, KWin: the third argument): beside the manager's own bar on another program's window with
# the same title, read from the whole screen, it is as high, has the same rows of colour, and its title
# the same font, weight, ink and place, active and inactive, at the program's scale given (1 or 2; the
# manager's stays at 1).
set -eu
BUILT="$1"
SCALE="${2:-1}"
MANAGER="${3:-openbox}"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy
TITLE='本アプリケーションについて'

# The whole screen while a window has the focus, before and after the shot: a window just opened is
# brought to the front again for a moment if the manager refused it at first.
shot_while_focused() {
  for _ in $(seq 1 20); do
    focus_window "$1"
    wait_until has_focus "$1" || continue
    sleep 0.3
    screen_shot "$2"
    has_focus "$1" && return 0
  done
  fail "$3 did not keep the focus"
}

if [ "$MANAGER" = kwin ]; then
  WINDOW_MANAGER=kwin_x11 start_desktop --no-tray
  wait_until bus_name_owned org.kde.KWin || fail "KWin did not start"
else
  start_desktop
fi
# Another program's window under the manager's own bar, with the About box's title, named before the
# About box opens (KWin marks the later of two windows of one title with "<2>"); made wider below, so
# that its buttons lie beside the room the titles are compared in.
xlogo -geometry 300x120+20+20 & REFERENCE_PID=$!
REFERENCE=$(wait_for_window xlogo 0) || fail "no reference window"
# As UTF-8: the managers read the legacy name as Latin-1.
xprop -id "$REFERENCE" -f _NET_WM_NAME 8u -set _NET_WM_NAME "$TITLE"

PROGRAM=$(new_program_folder "$BUILT")
QT_SCALE_FACTOR=$SCALE "$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 100) || fail "no main window"
xdotool windowactivate --sync "$MAIN" key alt+h
sleep 0.5
xdotool key a
ABOUT=$(wait_for_window "$TITLE" 0 "$REFERENCE") || fail "the About box did not open"
wait_until has_focus "$ABOUT" || fail "the About box does not have the focus"
xprop -id "$ABOUT" _NET_FRAME_EXTENTS | grep -qE '= 0, 0, 0, 0$|not found' \
  || fail "$MANAGER frames the About box: $(xprop -id "$ABOUT" _NET_FRAME_EXTENTS)"

eval "$(xdotool getwindowgeometry --shell "$ABOUT" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
ABOUT_X=$X ABOUT_Y=$Y ABOUT_WIDTH=$WIDTH
REFERENCE_WIDTH=$((WIDTH + 200))
xdotool windowsize "$REFERENCE" "$REFERENCE_WIDTH" 120
# Its bar: from the frame's top to its contents (xwininfo gives the contents' place).
read -r LEFT _ TOP _ <<EOF
$(xprop -id "$REFERENCE" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
EOF
REFERENCE_X=$(xwininfo -id "$REFERENCE" | sed -n 's/.*Absolute upper-left X: *//p')
REFERENCE_Y=$(xwininfo -id "$REFERENCE" | sed -n 's/.*Absolute upper-left Y: *//p')
# The About box has no frame of the manager's; its own bar is at its top, its border around it. openbox
# frames a window with a one-pixel border, as the About box draws its own; KWin draws its outline
# outside the frame, where the About box has its border: there the bars are compared below that row.
SKIP=0
[ "$LEFT" -gt 0 ] || SKIP=1
THEIR_BAR="$((REFERENCE_X - LEFT)) $((REFERENCE_Y - TOP + SKIP)) $((REFERENCE_WIDTH + 2 * LEFT)) $((TOP - SKIP))"
OUR_BAR="$ABOUT_X $((ABOUT_Y + SKIP)) $ABOUT_WIDTH $((TOP - SKIP))"

shot_while_focused "$REFERENCE" "$E2E_ROOT/reference-active.png" "the reference window"
shot_while_focused "$ABOUT" "$E2E_ROOT/about-active.png" "the About box"
# shellcheck disable=SC2086
"$HERE/title_bars_alike.py" "$E2E_ROOT/reference-active.png" $THEIR_BAR "$E2E_ROOT/about-active.png" $OUR_BAR \
  || fail "at a scale of $SCALE, the About box's active title bar differs from $MANAGER's (above)"
pass "at a scale of $SCALE the active title bar looks like $MANAGER's: $TOP px, its colours, font and place"

# Inactive, each drawn in the manager's inactive colours: a third window, in a corner, has the focus.
xterm -title e2e-holder -geometry 12x3-0-0 2>/dev/null & HOLDER_PID=$!
HOLDER=$(wait_for_window e2e-holder 0) || fail "no third window"
shot_while_focused "$HOLDER" "$E2E_ROOT/inactive.png" "the third window"
# shellcheck disable=SC2086
"$HERE/title_bars_alike.py" "$E2E_ROOT/inactive.png" $THEIR_BAR "$E2E_ROOT/inactive.png" $OUR_BAR \
  || fail "at a scale of $SCALE, the About box's inactive title bar differs from $MANAGER's (above)"
pass "at a scale of $SCALE the inactive title bar looks like $MANAGER's"

kill "$HOLDER_PID" "$REFERENCE_PID" "$RUNNING"
wait "$RUNNING" 2>/dev/null || true
