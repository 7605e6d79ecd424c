#!/bin/sh
# The real program on the nights a clock changes, under libfaketime, run inside dbus-run-session and
# xvfb-run by CTest. Each night is a logon start of stored silent alarms in Europe/Berlin with the
# program's clocks (wall clock, monotonic clock and its waits alike) sixty times as fast: a fake hour
# is a real minute. Each alarm that pops up is named by its text, read from the AT-SPI tree, and closed.
# - the autumn night, from 01:59 CEST (02:00 to 03:00 come twice that night, and a start among them
#   would be read as CET): daily 02:30 pops up once, at its first pass (CEST), not again
#   at the repeated 02:30 (CET); daily 03:00, the time the clock goes back from, at 03:00 CET, not at
#   the change; daily 03:30 and on-date 03:30 pop up at 03:30 CET;
# - the autumn night in New York (02:00 EDT becomes 01:00 EST): daily and on-date 02:00 at 02:00 EST;
# - the spring night, from 01:50 CET: daily 02:30, a time that does not exist that night, pops up at
#   the jump (03:00 CEST); daily 03:30 at 03:30 CEST;
# - a clock set back at the real rate (Asia/Tokyo): a daily 09:00 rang, then the clock goes back to
#   before 09:00 and passes it again; it does not ring again.
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"

FAKETIME_LIBRARY=$(faketime_library)
start_desktop
wait_for_tray
export SDL_AUDIODRIVER=dummy
start_accessibility_bus

# Starts the program at a logon with the stored lines given ($1), under the environment given in
# the caller's variables (TZ and libfaketime's), and waits until the resume is over.
start_at_logon() {
  PROGRAM=$(new_program_folder "$BUILT")
  printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
  printf '%s' "$1" > "$PROGRAM/work/alarm_notification_list.dat"
  : > "$E2E_ROOT/pops"
  LD_PRELOAD="$FAKETIME_LIBRARY" "$PROGRAM/nemoria" & RUNNING=$!
  STARTED=$(date +%s)
  wait_until tray_icon_present || fail "no tray icon after the logon start"
}

# Until $1 real seconds from the start, closes every alarm that pops up and writes a line
# "<real seconds since the start> <the alarm's text>" for it to $E2E_ROOT/pops.
watch_pops() {
  local at shown
  while [ $(($(date +%s) - STARTED)) -lt "$1" ]; do
    shown=$(count_windows 'アラーム通知')
    if [ "$shown" -gt 0 ]; then
      at=$(($(date +%s) - STARTED))
      wait_until sh -c "[ \$('$HERE/shown_alarm_texts.py' $RUNNING | wc -l) -ge $shown ]" \
        || fail "the alarms on screen are not in the AT-SPI tree"
      "$HERE/shown_alarm_texts.py" "$RUNNING" | sed "s/^/$at /" | tee -a "$E2E_ROOT/pops"
      close_alarms_with_enter || fail "the alarms did not close"
    fi
    sleep 0.2
  done
}

stop_program() {
  kill "$RUNNING"
  wait "$RUNNING" 2>/dev/null || true
}

# True when alarm $1 popped up exactly once, between $2 and $3 real seconds after the start.
popped_once_between() {
  [ "$(awk -v text="$1" '$2 == text' "$E2E_ROOT/pops" | wc -l)" -eq 1 ] &&
    awk -v text="$1" -v from="$2" -v to="$3" '$2 == text { exit !($1 >= from && $1 <= to) }' "$E2E_ROOT/pops"
}

# --- the autumn night ----------------------------------------------------------------------------
export TZ=Europe/Berlin FAKETIME="@2026-10-25 01:59:00 x60"
start_at_logon "$(printf '1,1899/12/30 02:30:00.000,0,0,"毎日0230"\r\n1,1899/12/30 03:00:00.000,0,0,"毎日0300"\r\n1,1899/12/30 03:30:00.000,0,0,"毎日0330"\r\n3,2026/10/25 03:30:00.000,0,0,"日付0330"\r\n')"
watch_pops 165
stop_program
# 02:30 CEST is 31 fake minutes after the start, 03:00 CEST (the change, when the clock reads 02:00 CET)
# 61, 02:30 CET 91, 03:00 CET 121, 03:30 CET 151.
popped_once_between 毎日0230 26 40 || fail "autumn: daily 02:30 did not pop up once, at 02:30 CEST"
popped_once_between 毎日0300 116 130 || fail "autumn: daily 03:00 did not pop up once, at 03:00 CET"
popped_once_between 毎日0330 146 160 || fail "autumn: daily 03:30 did not pop up once, at 03:30 CET"
popped_once_between 日付0330 146 160 || fail "autumn: on-date 03:30 did not pop up once, at 03:30 CET"
[ "$(wc -l < "$E2E_ROOT/pops")" -eq 4 ] || fail "autumn: other pop-ups"
pass "the autumn night: daily 02:30 once, at its first pass; daily 03:00 at 03:00 CET, not at the change; both 03:30s at 03:30 CET"

# --- the autumn night in New York, where the clock goes back at 02:00 ------------------------------
export TZ=America/New_York FAKETIME="@2027-11-07 01:59:00 x60"
start_at_logon "$(printf '1,1899/12/30 02:00:00.000,0,0,"毎日0200"\r\n3,2027/11/07 02:00:00.000,0,0,"日付0200"\r\n')"
watch_pops 75
stop_program
# 02:00 EDT (the change, when the clock reads 01:00 EST) is 1 fake minute after the start, 02:00 EST 61.
popped_once_between 毎日0200 56 70 || fail "New York: daily 02:00 did not pop up once, at 02:00 EST"
popped_once_between 日付0200 56 70 || fail "New York: on-date 02:00 did not pop up once, at 02:00 EST"
[ "$(wc -l < "$E2E_ROOT/pops")" -eq 2 ] || fail "New York: other pop-ups"
pass "the autumn night in New York: daily and on-date 02:00 at 02:00 EST, not at the change"

# --- the spring night ----------------------------------------------------------------------------
export TZ=Europe/Berlin FAKETIME="@2026-03-29 01:50:00 x60"
start_at_logon "$(printf '1,1899/12/30 02:30:00.000,0,0,"毎日0230"\r\n1,1899/12/30 03:30:00.000,0,0,"毎日0330"\r\n')"
watch_pops 55
stop_program
# The jump to 03:00 CEST comes 10 fake minutes after the start, 03:30 CEST 40.
popped_once_between 毎日0230 5 19 || fail "spring: daily 02:30 did not pop up once, at the jump"
popped_once_between 毎日0330 35 49 || fail "spring: daily 03:30 did not pop up once, at 03:30 CEST"
[ "$(wc -l < "$E2E_ROOT/pops")" -eq 2 ] || fail "spring: other pop-ups"
pass "the spring night: daily 02:30 at the jump, daily 03:30 at its time"

# --- a clock set back after a daily alarm rang ---------------------------------------------------
# The real rate, the offset read from a file at every reading, the monotonic clock left alone: as a
# clock that is set (by hand or by NTP) behaves.
unset FAKETIME
export TZ=Asia/Tokyo FAKETIME_TIMESTAMP_FILE="$E2E_ROOT/faketime" FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1
# Tomorrow's 08:59:45 in Tokyo, so that the offset is ahead of the real clock whatever the day: a date
# fixed in the test fell behind it, and an offset written "+-N" means nothing to libfaketime.
OFFSET=$(($(date -d "$(TZ=Asia/Tokyo date -d tomorrow +%F) 08:59:45 JST" +%s) - $(date +%s)))
PROGRAM_CLOCK="$FAKETIME_TIMESTAMP_FILE"
set_program_clock_offset "$OFFSET"
start_at_logon "$(printf '1,1899/12/30 09:00:00.000,0,0,"毎日0900"\r\n')"
watch_pops 25
popped_once_between 毎日0900 12 20 || fail "set back: daily 09:00 did not pop up at 09:00"
# Back by half a minute, to 08:59:40: 09:00 comes again 20 s later.
move_program_clock -30
watch_pops 65
stop_program
[ "$(wc -l < "$E2E_ROOT/pops")" -eq 1 ] || fail "set back: daily 09:00 rang again when the clock passed 09:00 again"
pass "a clock set back after a daily alarm rang: it does not ring again that day"

echo "e2e faked clock: all passed"
