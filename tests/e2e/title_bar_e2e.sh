#!/bin/sh
# The title bar the program's windows draw where the window manager would add buttons they do not have
# (openbox): beside openbox's own bar on another program's window with the same title, read from the
# whole screen, it is as high, has the same rows of colour, and its title the same font, weight, ink
# and place, active and inactive, at the program's scale given (1 or 2; openbox's stays at 1).
set -eu
BUILT="$1"
SCALE="${2:-1}"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy
TITLE='本アプリケーションについて'

start_desktop
PROGRAM=$(new_program_folder "$BUILT")
QT_SCALE_FACTOR=$SCALE "$PROGRAM/nemoria" & RUNNING=$!
MAIN=$(wait_for_window 'ネモリア' 100) || fail "no main window"
xdotool windowactivate --sync "$MAIN" key alt+h
sleep 0.5
xdotool key a
ABOUT=$(wait_for_window "$TITLE" 0) || fail "the About box did not open"
wait_until has_focus "$ABOUT" || fail "the About box does not have the focus"

# Another program's window, under openbox's own bar, with the About box's title; wider, so that its
# buttons lie beside the room the titles are compared in.
eval "$(xdotool getwindowgeometry --shell "$ABOUT" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
ABOUT_X=$X ABOUT_Y=$Y ABOUT_WIDTH=$WIDTH
REFERENCE_WIDTH=$((WIDTH + 200))
xlogo -geometry "${REFERENCE_WIDTH}x120+20+20" & REFERENCE_PID=$!
REFERENCE=$(wait_for_window xlogo 0) || fail "no reference window"
# As UTF-8: openbox reads the legacy name as Latin-1.
xprop -id "$REFERENCE" -f _NET_WM_NAME 8u -set _NET_WM_NAME "$TITLE"
focus_window "$REFERENCE"
wait_until has_focus "$REFERENCE" || fail "the reference window does not have the focus"
# Its bar: from the frame's top to its contents (xwininfo gives the contents' place).
read -r LEFT _ TOP _ <<EOF
$(xprop -id "$REFERENCE" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
EOF
REFERENCE_X=$(xwininfo -id "$REFERENCE" | sed -n 's/.*Absolute upper-left X: *//p')
REFERENCE_Y=$(xwininfo -id "$REFERENCE" | sed -n 's/.*Absolute upper-left Y: *//p')
THEIR_BAR="$((REFERENCE_X - LEFT)) $((REFERENCE_Y - TOP)) $((REFERENCE_WIDTH + 2 * LEFT)) $TOP"
# The About box has no frame of openbox's; its own bar is at its top, its border around it.
OUR_BAR="$ABOUT_X $ABOUT_Y $ABOUT_WIDTH $TOP"
[ "$LEFT" -eq 1 ] || fail "openbox's border is not one pixel: $LEFT"
xprop -id "$ABOUT" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0$' || fail "openbox frames the About box"

screen_shot "$E2E_ROOT/reference-active.png"
focus_window "$ABOUT"
wait_until has_focus "$ABOUT" || fail "the About box did not take the focus back"
sleep 0.3
screen_shot "$E2E_ROOT/about-active.png"
# shellcheck disable=SC2086
"$HERE/title_bars_alike.py" "$E2E_ROOT/reference-active.png" $THEIR_BAR "$E2E_ROOT/about-active.png" $OUR_BAR \
  || fail "at a scale of $SCALE, the About box's active title bar differs from openbox's (above)"
pass "at a scale of $SCALE the active title bar looks like openbox's: $TOP px, its colours, font and place"

# Inactive, each drawn in the manager's inactive colours: a third window, in a corner, has the focus.
xterm -title e2e-holder -geometry 12x3-0-0 2>/dev/null & HOLDER_PID=$!
HOLDER=$(wait_for_window e2e-holder 0) || fail "no third window"
focus_window "$HOLDER"
wait_until has_focus "$HOLDER" || fail "the third window does not have the focus"
sleep 0.3
screen_shot "$E2E_ROOT/inactive.png"
# shellcheck disable=SC2086
"$HERE/title_bars_alike.py" "$E2E_ROOT/inactive.png" $THEIR_BAR "$E2E_ROOT/inactive.png" $OUR_BAR \
  || fail "at a scale of $SCALE, the About box's inactive title bar differs from openbox's (above)"
pass "at a scale of $SCALE the inactive title bar looks like openbox's"

kill "$HOLDER_PID" "$REFERENCE_PID" "$RUNNING"
wait "$RUNNING" 2>/dev/null || true
