#!/bin/sh
# End-to-end check of an alarm's sound on a real sound server with a null sink, PulseAudio or PipeWire
# (the second argument), started by scripts/sound-server, as a user's login would have it:
# - after a logon start the program holds no stream, up to the alarm too (nothing is opened ahead);
# - the server crashes 20 s before the alarm and is still away when it rings: the alarm pops up and
#   rings silently; the server comes back (as a late sound service would) and the ringing is heard;
# - the server crashes while the alarm rings and comes back: the ringing is heard again;
# - once the alarm is closed, the output is closed after a quiet while.
set -eu
BUILT="$1"
KIND="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
SOUND_SERVER="$HERE/../../scripts/sound-server"
. "$HERE/e2e_lib.sh"

start_desktop
wait_for_tray
SOUND="$E2E_ROOT/sound"
start_server() {
  "$SOUND_SERVER" "$KIND" "$SOUND" &
  SERVER=$!
  wait_until test -e "$SOUND/ready" || wait_until test -e "$SOUND/ready" || fail "$KIND did not start"
}
crash_server() {
  kill "$SERVER"
  wait "$SERVER" || true
}
start_server
set -a
. "$SOUND/ready"
set +a
streams() { pactl list short sink-inputs | wc -l; }
seconds_left() { echo $((ALARM_AT - $(date +%s))); }
# Records the sink from now on; heard tells whether a sample that is not silence came since.
record() {
  [ -z "${RECORDER:-}" ] || kill "$RECORDER" 2>/dev/null || true
  parec -d "$MONITOR" --raw --format=s16le --channels=2 --rate=44100 --latency-msec=20 > "$SOUND/heard.raw" &
  RECORDER=$!
}
heard() { od -An -v -td2 -w2 "$SOUND/heard.raw" | awk '$1 > 64 || $1 < -64 { found = 1; exit } END { exit !found }'; }

# A daily alarm at level 10 that rings about 60 s, at the first whole minute at least 40 s away.
ALARM_AT=$((($(date +%s) + 40 + 59) / 60 * 60))
PROGRAM=$(new_program_folder "$BUILT")
printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
printf '1,1899/12/30 %s:00.000,60,10,"起床"\r\n' "$(date -d @"$ALARM_AT" +%H:%M)" \
  > "$PROGRAM/work/alarm_notification_list.dat"
"$PROGRAM/nemoria" 2> "$E2E_ROOT/program.log" & RUNNING=$!
wait_until tray_icon_present || fail "no tray icon after the resume"
while [ "$(seconds_left)" -gt 20 ]; do
  [ "$(streams)" -eq 0 ] || fail "the idle program holds a stream on the sound server"
  sleep 1
done
pass "the idle program holds no stream ($KIND)"

crash_server
wait_until some_window_named 'アラーム通知' \
  || fail "the alarm did not pop up"
sleep 3
start_server
record
wait_until heard || fail "the ringing was not heard after the server came back: $(cat "$E2E_ROOT/program.log")"
pass "the ringing is heard once the server that was away when it began is back"

crash_server
start_server
record
wait_until heard || fail "the ringing was not heard after the server crashed while it rang"
pass "the ringing is heard again after a crash of the server while it rang"
kill "$RECORDER"

close_alarms_with_enter || fail "Enter did not close the alarm"
wait_until sh -c '[ -z "$(pactl list short sink-inputs)" ]' || fail "the output stayed open after the alarm"
kill -0 "$RUNNING" || fail "the program ended"
pass "the output is closed again after the alarm"
grep -q "Sound is back on" "$E2E_ROOT/program.log" || fail "the log does not say that sound came back"
kill "$RUNNING"
echo "e2e sound on $KIND: all passed"
