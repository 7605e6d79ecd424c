# Helpers for the end-to-end scripts; sourced, not run.

# With E2E_SCREENSHOT set, a failure leaves a picture of the screen there, and the windows' states.
fail() {
  echo "e2e FAIL: $*" >&2
  if [ -n "${E2E_SCREENSHOT:-}" ]; then
    import -window root "$E2E_SCREENSHOT" 2>/dev/null || true
    for id in $(xdotool search --name . 2>/dev/null); do
      echo "$id $(xdotool getwindowname "$id" 2>/dev/null) $(xwininfo -id "$id" | grep -o 'Map State: .*')" \
        "$(xprop -id "$id" WM_STATE _NET_WM_STATE 2>/dev/null | tr '\n' ' ')"
    done >&2
  fi
  exit 1
}
pass() { echo "e2e ok: $*"; }

# A window manager (openbox, or the command in WINDOW_MANAGER; none with "none", for a desktop whose
# shell is its window manager and starts later) and an XEmbed tray (none with --no-tray), and private
# HOME and XDG folders for the run, which the session bus's services share.
start_desktop() {
  E2E_ROOT=$(mktemp -d)
  export HOME="$E2E_ROOT/home" XDG_CONFIG_HOME="$E2E_ROOT/config" XDG_RUNTIME_DIR="$E2E_ROOT/runtime"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM
  [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || share_session_environment
  if [ "${WINDOW_MANAGER:-}" != none ]; then
    ${WINDOW_MANAGER:-openbox} >/dev/null 2>&1 &
    sleep 1
  fi
  [ "${1:-}" = --no-tray ] || start_tray
  # A child stopped by a test (kill -STOP) ends only once it goes on.
  trap 'pkill -CONT -P $$ 2>/dev/null; pkill -P $$ 2>/dev/null; rm -rf "$E2E_ROOT"' EXIT
}

# The session's accessibility bus, up before the program, which joins it at its start as it does with a
# screen reader running.
start_accessibility_bus() {
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null \
    || fail "no accessibility bus"
}

start_tray() {
  trayer --edge bottom --align right --widthtype pixel --width 100 >/dev/null 2>&1 &
  TRAYER=$!
}

# A fresh copy of the built program folder (the program, work/startup and the templates).
new_program_folder() {
  folder=$(mktemp -d "$E2E_ROOT/program.XXXXXX")
  cp -a "$1/." "$folder/"
  printf 'false\r\n' > "$folder/work/startup.dat"
  : > "$folder/work/alarm_notification_list.dat"
  echo "$folder"
}

# A window's place and size as the shell variables X, Y, WIDTH and HEIGHT of the caller.
window_geometry() { eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"; }

window_height() {
  local X Y WIDTH HEIGHT
  window_geometry "$1" || return 1
  echo "$HEIGHT"
}

# Prints the id of a visible window with exactly this name, at least min_height high (the main and
# list windows are over 300 pixels high, message boxes less) and not the excluded one, waiting up to 20 s.
wait_for_window() {
  local name=$1 min_height=$2 exclude=${3:-} id
  for _ in $(seq 1 100); do
    for id in $(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null); do
      [ "$id" = "$exclude" ] && continue
      [ "$(window_height "$id")" -ge "$min_height" ] && { echo "$id"; return 0; }
    done
    sleep 0.2
  done
  return 1
}

# Waits up to 20 s for a process to end and checks its exit code.
wait_exit() {
  local pid=$1 expected=$2 code
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null && return 1
  code=0
  wait "$pid" || code=$?
  [ "$code" -eq "$expected" ]
}

# Runs a desktop entry as a desktop does at login: GLib's launcher reads its Exec and Path.
run_desktop_exec() { gio launch "$1"; }

# Asks the window to close as the user's Alt+F4 does (the window manager's close request).
close_window() { xdotool windowactivate --sync "$1" key --clearmodifiers alt+F4; }

# Closes the main window as the user does and answers OK to the question that follows.
close_main_window() {
  local box
  close_window "$1"
  box=$(wait_for_window 'ネモリア' 0 "$1") || fail "no question when closing the main window"
  answer_box "$box" Return
}

# The program's icon is in the desktop's tray: trayer's XEmbed tray, or with E2E_TRAY=panel the item in
# the desktop's StatusNotifierItem panel (Plasma, GNOME Shell, XFCE).
tray_icon_present() {
  if [ "${E2E_TRAY:-xembed}" = panel ]; then item_registered; else [ -n "$(tray_icon_window)" ]; fi
}

tray_icon_absent() { ! tray_icon_present; }

# This desktop's tray (other tests may run theirs on other displays): up, and taken away.
tray_panel_up() { xdotool search --name '^panel$' >/dev/null 2>&1; }
tray_panel_down() { ! tray_panel_up; }
wait_for_tray() { wait_until tray_panel_up || fail "the tray did not come up"; }
stop_tray() {
  kill "$TRAYER" 2>/dev/null || true
  wait "$TRAYER" 2>/dev/null || true
  wait_until tray_panel_down || fail "the tray did not go away"
}

# Waits up to 20 s for a condition given as a command.
wait_until() {
  for _ in $(seq 1 100); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

# The window manager's frame around a window: its outermost ancestor under the root (the window itself
# under no manager).
window_frame() {
  local id=$1 root parent
  root=$(xwininfo -root | awk '/Window id/ { print $4 }')
  while parent=$(xwininfo -children -id "$id" | awk '/Parent window id/ { print $4 }') && [ "$parent" != "$root" ]; do
    id=$parent
  done
  echo "$id"
}

# True when the whole window, the manager's frame included, is centred to a pixel on the desktop's work
# area (the screen less its panels).
centred_on_work_area() {
  xwininfo -id "$(window_frame "$1")" | awk -v work="$(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')" '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
    END { split(work, a, " "); dx = x + w / 2 - (a[1] + a[3] / 2); dy = y + h / 2 - (a[2] + a[4] / 2)
          exit !(dx * dx <= 1 && dy * dy <= 1) }'
}
frame_geometry() { xwininfo -id "$(window_frame "$1")" | grep -E 'Absolute|Width|Height' | tr -s ' ' | tr '\n' ' '; }

# The About box and the list window open centred, each as a whole.
about_box_and_list_window_centred() {
  local about list
  xdotool windowactivate --sync "$1" key alt+h
  sleep 0.5
  xdotool key a
  about=$(wait_for_window '本アプリケーションについて' 0) || fail "the About box did not open"
  centred_on_work_area "$about" || fail "the About box is not centred: $(frame_geometry "$about"), $(xprop -root _NET_WORKAREA)"
  answer_box "$about" Escape
  list=$(open_list_window "$1")
  centred_on_work_area "$list" || fail "the list window is not centred: $(frame_geometry "$list"), $(xprop -root _NET_WORKAREA)"
  answer_box "$list" Escape
}

# The visible windows with exactly this name.
visible_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
count_windows() { visible_windows "$1" | wc -l; }
no_window_named() { [ -z "$(visible_windows "$1")" ]; }
some_window_named() { [ -n "$(visible_windows "$1")" ]; }
window_count_is() { [ "$(count_windows "$2")" -eq "$1" ]; }
window_count_at_least() { [ "$(count_windows "$2")" -ge "$1" ]; }
# No visible window with this name but the one given.
only_window_named() { [ -z "$(visible_windows "$1" | grep -vx "$2")" ]; }
has_focus() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# Whether a screen reader reads a line matching the pattern in the program's tree (atspi_tree.py's lines,
# of the window named $2 if given).
reader_sees() { "$HERE/atspi_tree.py" "$RUNNING" ${2:+"$2"} | grep -q "$1"; }

# Waits until the clock is at least min seconds before the end of its minute, so that alarms set
# for the current minute are still due when the program has started.
wait_for_minute_room() {
  while [ "$(date +%S | sed 's/^0//')" -gt "$((60 - $1))" ]; do sleep 0.5; done
}

faketime_library() {
  find /usr/lib -name libfaketime.so.1 -path '*faketime*' | head -n 1 | grep . \
    || fail "libfaketime is not installed (package faketime)"
}

# Sets the program's clock (libfaketime) so that its next minute begins $1 s (0 to 59) from now, so
# that a test waiting for an alarm's minute waits no longer than it needs. It runs at the real rate,
# its monotonic clock left alone: a clock that was set, as by hand or by NTP. start_on_program_clock
# starts the program on it (its process id in RUNNING), program_date reads it as date does, and
# move_program_clock sets it $1 s on, as a suspend does, read by the program at its next reading.
set_program_minute_in() {
  PROGRAM_CLOCK_LIBRARY=$(faketime_library)
  PROGRAM_CLOCK="$E2E_ROOT/program-clock"
  set_program_clock_offset $(((120 - $1 - $(date +%s) % 60) % 60))
}
# Replaced whole: the program reads the file at every reading of its clock.
set_program_clock_offset() {
  echo "+$1" > "$PROGRAM_CLOCK.new"
  mv "$PROGRAM_CLOCK.new" "$PROGRAM_CLOCK"
}
start_on_program_clock() {
  LD_PRELOAD="$PROGRAM_CLOCK_LIBRARY" FAKETIME_TIMESTAMP_FILE="$PROGRAM_CLOCK" FAKETIME_NO_CACHE=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 "$@" &
  RUNNING=$!
}
program_date() {
  LD_PRELOAD="$PROGRAM_CLOCK_LIBRARY" FAKETIME_TIMESTAMP_FILE="$PROGRAM_CLOCK" FAKETIME_NO_CACHE=1 date "$@"
}
move_program_clock() { set_program_clock_offset $(($(sed 's/^+//' "$PROGRAM_CLOCK") + $1)); }

# The program's tray icon's own window in trayer's panel.
tray_icon_window() {
  local panel
  for panel in $(xdotool search --name '^panel$' 2>/dev/null); do
    xwininfo -tree -id "$panel" | grep '"nemoria"' | awk '{print $1}' | head -n 1
  done | grep . | head -n 1
}

# The screen position of the program's tray icon, as "X Y" of its centre.
tray_icon_centre() {
  local icon X Y WIDTH HEIGHT
  for icon in $(tray_icon_window); do
    window_geometry "$icon" || continue
    [ -n "$X" ] && [ -n "$Y" ] && [ "${WIDTH:-0}" -gt 1 ] && [ "${HEIGHT:-0}" -gt 1 ] || continue
    echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
    return 0
  done
  return 1
}

# Clicks on the program's tray icon with a mouse button, once the icon has its place.
click_tray_icon() {
  wait_until tray_icon_centre >/dev/null || fail "the tray icon has no place to click"
  # shellcheck disable=SC2046
  xdotool mousemove $(tray_icon_centre) click "$1"
}

# Clicks at a point of a window's client area (x y relative to it).
click_in() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; }

window_iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic; }
window_not_iconic() { ! window_iconic "$1"; }
window_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# Unmapped, minimised or destroyed.
not_on_screen() { ! window_viewable "$1"; }

# The main window, shown or not: the only window named ネモリア that is over 300 pixels high.
main_window_id() {
  local id
  for id in $(xdotool search --name '^ネモリア$' 2>/dev/null); do
    [ "$(window_height "$id")" -ge 300 ] && { echo "$id"; return 0; }
  done
  return 1
}

# Places in the main window's client area (the menu bar is 23 pixels high above the form's layout).
EDIT1="44 160"; EDIT2="116 160"; COMBO="260 160"; TIMER_METHOD="189 97"; EDIT4="115 230"
RING_NONE="390 97"; RING_1S="462 97"; RING_15S="536 97"; PLUS="598 158"; MEMO="568 238"; EXECUTE="658 328"

# The height of the title bar the program's windows draw of their own under openbox: as high as
# openbox's frame above a window it decorates (one on screen, or else one of another program's).
own_bar_height() {
  local window top pid
  for window in $(xprop -root _NET_CLIENT_LIST | sed 's/.*#//; s/,/ /g'); do
    top=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= [0-9]*, [0-9]*, \([0-9]*\), [0-9]*$/\1/p')
    [ "${top:-0}" -gt 0 ] && { echo "$top"; return 0; }
  done
  xlogo -title e2e-frame -geometry 60x40+0+0 & pid=$!
  window=$(wait_for_window e2e-frame 0) || { kill "$pid"; return 1; }
  xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= [0-9]*, [0-9]*, \([0-9]*\), [0-9]*$/\1/p'
  kill "$pid"
}

# Places in the list window (row2, delete), below the title bar of its own that it draws under openbox.
list_place() {
  local bar
  bar=$(own_bar_height) || return 1
  case $1 in
    row2) echo "100 $((77 + bar))" ;;
    delete) echo "683 $((288 + bar))" ;;
  esac
}

# Sets a timer of a few seconds through the main window as a user does, with a ringing time button
# and level 5, executes it and answers OK; the main window then goes to the tray.
set_timer_alarm() {
  local main=$1 seconds=$2 ringing=$3 box
  xdotool windowactivate --sync "$main"
  click_in "$main" $TIMER_METHOD
  click_in "$main" $EDIT4; xdotool key ctrl+a BackSpace type "$seconds"
  click_in "$main" $ringing
  for _ in 1 2 3 4 5; do click_in "$main" $PLUS; done
  click_in "$main" $EXECUTE
  box=$(wait_for_window 'ネモリア' 0 "$main") || fail "no question after 実行"
  answer_box "$box" Return
  wait_until tray_icon_present || fail "the main window did not go to the tray"
}

# Opens the list window from the main window's menu by its keys (リスト → S) and prints its id.
open_list_window() {
  xdotool windowactivate --sync "$1" key alt+l
  sleep 0.5
  xdotool key s
  wait_for_window 'アラーム通知リスト' 300 || fail "the list window did not open"
}

# Brings the main window back from the tray with a click on the icon and prints its id.
main_window_from_tray() {
  click_tray_icon 1
  wait_for_window 'ネモリア' 300 || fail "a click on the tray icon did not bring the main window back"
}

# The name of the active window, as the window manager tells it.
active_window_name() { xdotool getactivewindow getwindowname 2>/dev/null || true; }

# A window that appears on its own (an alarm, a box the program raises by itself) takes no key and no
# click in its first second, nor any of a run of keys that began before it, until the person has paused
# a second. A person who means to press a key in it looks first: the key comes after a pause longer
# than that.
PERSON_LOOKS=1.5
press_after_moment() { sleep "$PERSON_LOOKS"; xdotool key "$@"; }
# Answers a box (or closes a window) with a key, after reading it; then looks at the window that gets
# the focus back (it takes nothing of the run of keys that answered the box until the person pauses).
answer_box() {
  xdotool windowactivate --sync "$1"
  sleep "$PERSON_LOOKS"
  xdotool key "$2"
  sleep "$PERSON_LOOKS"
}

# --- the person, as people are ----------------------------------------------------------------------

# A person typing words (letters, Space, Return; about 10 keys a second) into whatever has the focus,
# without looking up, until the file given exists; started in the background. They do not stop
# because a window came: the caller decides when they have seen it.
type_words_until() {
  local stop=$1
  rm -f "$stop"
  while [ ! -e "$stop" ]; do
    xdotool type --delay 100 "kyou wa ame "
    [ -e "$stop" ] && break
    xdotool key Return
  done
}

# Starts the typing person; stop_typing ends them and waits until their last key has gone.
start_typing() {
  TYPING_STOP="$E2E_ROOT/typing.stop"
  type_words_until "$TYPING_STOP" &
  TYPING=$!
}
stop_typing() {
  touch "$TYPING_STOP"
  wait "$TYPING" 2>/dev/null || true
}

# Presses Return as often as given, half a second apart: "stop, close", and one more, as people do.
press_return_times() {
  for _ in $(seq 1 "$1"); do xdotool key Return; sleep 0.5; done
}

# What the person sees: the whole screen, as one image of the root window (xwd -root shows a window
# that overlaps another of the same program black).
screen_shot() { import -window root "$1"; }

# Activates a window unless it already has the focus (an activation starts its moment again).
focus_window() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] || xdotool windowactivate --sync "$1" 2>/dev/null || true
}

# Presses Enter in every alarm window until none is left (the first Enter may stop a ringing one).
close_alarms_with_enter() {
  local id
  for _ in $(seq 1 60); do
    id=$(visible_windows 'アラーム通知' | head -n 1)
    [ -z "$id" ] && return 0
    focus_window "$id"
    press_after_moment Return
    sleep 0.3
  done
  return 1
}

# True while the program folder's list holds exactly this one stored line.
list_holds() { [ "$(cat "$1/work/alarm_notification_list.dat")" = "$(printf '%s\r' "$2")" ]; }

# Minimises the main window as its title-bar button does, answers the box that tells where it went,
# and waits until the condition given (the icon in the tray or the panel) holds.
minimise_into_tray() {
  local main=$1 box
  shift
  xdotool windowminimize --sync "$main"
  box=$(wait_for_window 'ネモリア' 0 "$main") || fail "no information box after minimising"
  answer_box "$box" Return
  wait_until "$@" || fail "the window did not go into the tray after minimising"
}

# --- the real desktops ------------------------------------------------------------------------------

# Services that the session bus starts on demand (a desktop's daemons) get this session's display and
# private folders, as a desktop's login gives them its own.
share_session_environment() {
  dbus-update-activation-environment DISPLAY XAUTHORITY HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR "$@" \
    || fail "the session bus took no environment"
}

# The items that the desktop's StatusNotifierItem watcher holds ("service/path"), one a line.
watcher_items() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher string:RegisteredStatusNotifierItems \
    2>/dev/null | sed -n 's/.*string "\(.*\)".*/\1/p'
}
item_registered() { [ -n "$(watcher_items)" ]; }
# Activation of the item as a panel sends it on a left click, over D-Bus. Watchers name an item
# "service/path" (KDE's, XFCE's) or "service@path" (GNOME's).
activate_item() {
  local item service path
  item=$(watcher_items | head -n 1)
  service=${item%%[/@]*}
  path=${item#"$service"}
  path=${path#@}
  dbus-send --session --type=method_call --dest="$service" "$path" org.kde.StatusNotifierItem.Activate \
    int32:0 int32:0
}
main_window_hidden() { ! window_viewable "$(main_window_id)"; }

# A logon start of the program folder given, with the desktop's panel started 3 s after it by the
# command given: the main window goes into the panel's tray and is never minimised, checked past the
# program's 30 s wait for a tray (a window that missed the tray is minimised by then). Sets RUNNING and
# MAIN.
logon_start_with_late_panel() {
  local program=$1 left
  shift
  printf 'logon\r\n' > "$program/work/startup.dat"
  "$program/nemoria" & RUNNING=$!
  sleep 3
  "$@"
  wait_until item_registered || fail "logon start: no item in the panel that came 3 s later"
  MAIN=$(main_window_id) || fail "no main window"
  wait_until main_window_hidden || fail "logon start: the main window is on screen"
  left=$((33 - $(ps -o etimes= -p "$RUNNING")))
  [ "$left" -le 0 ] || sleep "$left"
  window_iconic "$MAIN" && fail "logon start: the main window was minimised although the panel came"
  window_viewable "$MAIN" && fail "logon start: the main window came back on screen"
  pass "logon start: the window went into the panel that came 3 s later, never minimised"
}

bus_name_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner "string:$1" \
    2>/dev/null | grep -q 'boolean true'
}
bus_name_gone() { ! bus_name_owned "$1"; }

# Sets a timer of 2 s through the main window given, with the ringing time button given; ALARM is the
# alarm that pops up and ACTIONS what the window manager allows it (_NET_WM_ALLOWED_ACTIONS). Every
# window manager here allows at least a move, so one that told none fails.
timer_alarm_actions() {
  set_timer_alarm "$1" 2 "$2"
  ALARM=$(wait_for_window 'アラーム通知' 0) || fail "the timer did not pop up"
  ACTIONS=$(xprop -id "$ALARM" _NET_WM_ALLOWED_ACTIONS)
  echo "$ACTIONS" | grep -q '_NET_WM_ACTION_MOVE' || fail "the window manager told no actions of the alarm: $ACTIONS"
}

# The client windows bottom to top, as the window manager stacks them.
stacking_order() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, / /g' | xargs -n 1 printf '%d\n'; }

# An editor that a person types into (an xterm, or with EDITOR_KIND=gtk a GTK one, which tells the
# window manager the time of each key, as GNOME's own programs do), writing to the file given. Prints
# its window.
start_editor() {
  if [ "${EDITOR_KIND:-xterm}" = gtk ]; then
    /usr/bin/python3 "$HERE/gtk_editor.py" "$1" >/dev/null 2>&1 &
  else
    xterm -title editor -e sh -c "cat > '$1'" >/dev/null 2>&1 &
  fi
  wait_for_window editor 0 || fail "no editor window"
}

alarms_bottom_to_top() { stacking_order | while read -r id; do echo "$THREE_ALARMS" | grep -qx "$id" && echo "$id"; done; }
focus_on_topmost_alarm() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(alarms_bottom_to_top | tail -n 1)" ]; }

# Three stored daily alarms due in the same minute, after a logon start, while a person types words
# into an editor from before their pop-up until 5 s after it; RUNS times. Checks what a person must see on any desktop: all
# three windows on screen, one cascade step (24, 24) apart, stacked in the order they came so that each
# one's title bar shows above the next, the newest on top with the focus, none left asking for
# attention; none dismissed by the typing and the list file unchanged. Takes the built program folder,
# the condition for the resume's end (the icon in the desktop's tray) and the number of runs.
three_alarms_over_typing() {
  local built=$1 resumed=$2 runs=${3:-1} run program typed editor at lines running ids places steps order top
  typed="$E2E_ROOT/typed"
  : > "$typed"
  editor=$(start_editor "$typed")
  for run in $(seq 1 "$runs"); do
    # The program's next minute begins in 30 s: time for the start and its resume.
    set_program_minute_in 30
    at=$((($(program_date +%s) + 59) / 60 * 60))
    lines=""
    for text in 一 二 三; do lines="${lines}1,1899/12/30 $(date -d @"$at" +%H:%M):00.000,0,0,\"$text\"\r\n"; done
    program=$(new_program_folder "$built")
    printf '%b' "$lines" > "$program/work/alarm_notification_list.dat"
    printf 'logon\r\n' > "$program/work/startup.dat"
    start_on_program_clock "$program/nemoria"
    running=$RUNNING
    wait_until "$resumed" || fail "three alarms, run $run: the resume did not end in the tray"
    [ "$(program_date +%s)" -lt $((at - 3)) ] || fail "three alarms, run $run: the start took too long"
    xdotool windowactivate --sync "$editor"
    : > "$typed"
    until [ "$(program_date +%s)" -ge $((at - 3)) ]; do sleep 0.2; done
    # Words (letters, Space, Return) from 3 s before the minute until 5 s after the windows came: a
    # person who does not look up.
    start_typing
    wait_until window_count_at_least 3 'アラーム通知' || true
    sleep 5
    stop_typing
    [ -s "$typed" ] || fail "three alarms, run $run: the editor got none of the typing"
    ids=$(visible_windows 'アラーム通知')
    [ "$(echo "$ids" | wc -l)" -eq 3 ] || fail "three alarms, run $run: $(echo "$ids" | wc -l) of 3 on screen after the typing"
    [ "$(cat "$program/work/alarm_notification_list.dat")" = "$(printf '%b' "$lines")" ] \
      || fail "three alarms, run $run: the typing changed the list file"
    # The window manager's last word: the focus on the topmost of them.
    THREE_ALARMS=$ids
    wait_until focus_on_topmost_alarm || true
    # Bottom to top, each with its client area's place.
    order=$(alarms_bottom_to_top)
    places=$(for id in $order; do
      xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
    done)
    steps=$(echo "$places" | awk 'NR > 1 { printf "%d,%d ", $1 - x, $2 - y } { x = $1; y = $2 }')
    [ "$steps" = "24,24 24,24 " ] || fail "three alarms, run $run: bottom to top at $(echo $places), steps $steps"
    top=$(echo "$order" | tail -n 1)
    [ "$(xdotool getactivewindow)" = "$top" ] \
      || fail "three alarms, run $run: the focus is on $(xdotool getactivewindow), not on the top window $top"
    for id in $ids; do
      ! xprop -id "$id" _NET_WM_STATE | grep -q DEMANDS_ATTENTION \
        || fail "three alarms, run $run: the window manager refused $id, which asks for attention"
    done
    pass "three alarms, run $run: typed across, all on screen, cascaded in the order they came, the newest on top with the focus, the list unchanged"
    close_alarms_with_enter || fail "three alarms, run $run: Enter did not close them"
    kill "$running"
    wait "$running" 2>/dev/null || true
  done
}

# A left click on what a desktop's panel (the process given) shows by that name (by default the
# program's icon, ネモリア), at the place the panel tells the accessibility bus for it, once it stays
# there: a panel that has just started lays its icons out again within a second (Plasma's moved the
# returned icon 11 px), and a person aims at an icon that has come to rest.
click_panel_icon() {
  local panel=$1 name=${2:-ネモリア} place before
  place=""
  for _ in $(seq 1 60); do
    before=$place
    place=$(/usr/bin/python3 "$HERE/atspi_place.py" "$panel" "$name" 2>/dev/null) || place=""
    [ -n "$place" ] && [ "$place" = "$before" ] && break
    sleep 0.5
  done
  [ -n "$place" ] && [ "$place" = "$before" ] || fail "the panel shows nothing named $name that stays in place"
  # shellcheck disable=SC2086
  xdotool mousemove $place click 1
}
