#!/bin/sh
# End-to-end check of the alarm's sound on a real sound server, a private PulseAudio with a null sink:
# the program idle after a logon start holds no stream; some 30 s before an alarm it opens the output,
# the alarm's sound reaches the sink, and a few seconds after the alarm is closed the output is
# closed again.
set -eu
BUILT="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_lib.sh"

start_desktop
wait_for_tray
SOUND="$E2E_ROOT/sound"
mkdir -p "$SOUND"
chmod 700 "$SOUND"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-level=error -L module-null-sink \
  -L "module-native-protocol-unix socket=$SOUND/native" >/dev/null 2>&1 &
printf 'autospawn = no\n' > "$SOUND/client.conf"
export PULSE_SERVER="unix:$SOUND/native" PULSE_CLIENTCONFIG="$SOUND/client.conf" SDL_AUDIODRIVER=pulseaudio
wait_until pactl info >/dev/null 2>&1 || fail "pulseaudio did not start"

streams() { pactl list short sink-inputs | wc -l; }
seconds_left() { echo $((ALARM_AT - $(date +%s))); }
# Whether a sample that is not silence reached the sink's recording.
heard() { od -An -v -td2 -w2 "$SOUND/heard.raw" | awk '$1 > 64 || $1 < -64 { found = 1; exit } END { exit !found }'; }

# A daily alarm at level 10 that rings about a second, at the first whole minute at least 50 s away.
ALARM_AT=$((($(date +%s) + 50 + 59) / 60 * 60))
PROGRAM=$(new_program_folder "$BUILT")
printf 'logon\r\n' > "$PROGRAM/work/startup.dat"
printf '1,1899/12/30 %s:00.000,1,10,"起床"\r\n' "$(date -d @"$ALARM_AT" +%H:%M)" \
  > "$PROGRAM/work/alarm_notification_list.dat"
"$PROGRAM/nemoria" & RUNNING=$!
wait_until tray_icon_present || fail "no tray icon after the resume"
while [ "$(seconds_left)" -gt 35 ]; do
  [ "$(streams)" -eq 0 ] || fail "the idle program holds a stream on the sound server"
  sleep 1
done
pass "the idle program holds no stream"

while [ "$(seconds_left)" -gt 20 ]; do sleep 0.5; done
[ "$(streams)" -eq 1 ] || fail "20 s before the alarm the output is not open"
pass "the output is open 20 s before the alarm"

parec -d null.monitor --raw --format=s16le --channels=2 --rate=44100 > "$SOUND/heard.raw" &
RECORDER=$!
# Silence until a second before the alarm (it pops up half a second before its time).
while [ "$(seconds_left)" -gt 1 ]; do
  heard && fail "a sound reached the sink before the alarm"
  sleep 0.5
done
wait_until sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^アラーム通知\$' 2>/dev/null)\" ]" \
  || fail "the alarm did not pop up"
wait_until heard || fail "the alarm's sound did not reach the sink"
kill "$RECORDER"
pass "the alarm's sound reached the sink"

close_alarms_with_enter || fail "Enter did not close the alarm"
wait_until sh -c '[ -z "$(pactl list short sink-inputs)" ]' || fail "the output stayed open after the alarm"
kill -0 "$RUNNING" || fail "the program ended"
pass "the output is closed again after the alarm"
kill "$RUNNING"

echo "e2e sound: all passed"
