#!/bin/sh
# The program and a real sound server together, idle with the silent replay on: 1,000 stored alarms
# armed by a logon start (about eight minutes of resume), then the CPU time of the program and of the
# server's processes over 60 s, in % of one core. Target: at most 0.5 % together. NEAR=1 measures
# instead the 25 s before one alarm that rings about a minute after the start (from 28 s to 3 s
# before), where earlier builds held the output open. Each program folder gets a private server with a
# null sink (scripts/sound-server), all measured over the same span; SERVER=pulseaudio (the default)
# or SERVER=pipewire (pipewire, wireplumber and pipewire-pulse, on a D-Bus of their own). Needs an X display with a window manager and a tray, e.g.:
#   xvfb-run -a -s "-screen 0 1280x800x24" sh -c 'openbox & sleep 1; trayer & sleep 1; bench/sound_server_bench.sh build'
. "$(dirname "$0")/bench_lib.sh"
unset SDL_AUDIODRIVER # the program's own choice of driver, as a user runs it
ALARMS=${ALARMS:-1000}
SERVER=${SERVER:-pulseaudio}
NEAR=${NEAR:-}
MEASURED=60
if [ -n "$NEAR" ]; then
  ALARMS=1
  MEASURED=25
  # The first whole minute at least 70 s away: time for the servers and the start.
  ALARM_AT=$((($(date +%s) + 70 + 59) / 60 * 60))
fi

SOUND_SERVER="$(cd "$(dirname "$0")/.." && pwd)/scripts/sound-server"
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$ROOT"' EXIT

# Starts the server in the folder (scripts/sound-server); the ids of its processes go to the folder's
# server.pids and the environment of its clients to its sound/ready.
start_sound_server() {
  "$SOUND_SERVER" "$SERVER" "$1/sound" &
  until [ -e "$1/sound/ready" ]; do sleep 0.1; done
  pgrep -P $! > "$1/server.pids"
}

n=0
pids=""
for built in "$@"; do
  n=$((n + 1))
  folder="$ROOT/program$n"
  if [ -n "$NEAR" ]; then
    program_with_alarms "$built" "$folder" 1 "$(date -d @"$ALARM_AT" +%-H)" "$(date -d @"$ALARM_AT" +%-M)"
  else
    program_with_alarms "$built" "$folder" "$ALARMS" "$(far_hour)"
  fi
  start_sound_server "$folder"
  # shellcheck disable=SC2046
  start_at_logon "$folder" $(grep -v '^MONITOR=' "$folder/sound/ready")
  pids="$pids $PID"
done
if [ -n "$NEAR" ]; then
  # The resume of one alarm lasts half a second, too short to be seen reliably, and long over when
  # the alarm is 28 s away; the alarm's own window would then keep the program from looking quiet.
  left=$((ALARM_AT - 28 - $(date +%s)))
  [ "$left" -gt 0 ] || { echo "the start took too long: the alarm is less than 28 s away" >&2; exit 1; }
  sleep "$left"
  for pid in $pids; do
    ! shows_windows "$pid" || { echo "the resume was not over 28 s before the alarm" >&2; exit 1; }
  done
else
  for pid in $pids; do wait_until_shown "$pid"; done
  for pid in $pids; do wait_until_quiet "$pid"; done
fi
n=0
for pid in $pids; do
  n=$((n + 1))
  cpu_ns "$pid" > "$ROOT/program$n/program.before"
  cpu_ns $(cat "$ROOT/program$n/server.pids") > "$ROOT/program$n/server.before"
done
sleep "$MEASURED"
n=0
for built in "$@"; do
  n=$((n + 1))
  pid=$(echo $pids | cut -d' ' -f$n)
  program=$(($(cpu_ns "$pid") - $(cat "$ROOT/program$n/program.before")))
  server=$(($(cpu_ns $(cat "$ROOT/program$n/server.pids")) - $(cat "$ROOT/program$n/server.before")))
  span=$((MEASURED * 1000000000))
  echo "$built on $SERVER: program $(percent "$program" $span) % + server $(percent "$server" $span) %" \
    "= $(percent $((program + server)) $span) % of a core over $MEASURED s with $ALARMS alarms${NEAR:+, the 25 s before it} (target: at most 0.5 %)"
done
