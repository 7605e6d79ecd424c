#!/bin/sh
# The program and a real sound server together, idle with the silent replay on: 1,000 stored alarms
# armed by a logon start (about eight minutes of resume), then the CPU time of the program and of the
# server's processes over 60 s, in % of one core. Target: at most 0.5 % together. The program holds the
# output open only while an alarm is near: NEAR=1 measures that instead, one alarm that rings about a
# minute after the start, over the 25 s before it (from 28 s to 3 s before). Each program folder
# gets a private server with a null sink (no sound card needed), all measured over the same 60 s;
# SERVER=pulseaudio (the default) or SERVER=pipewire (pipewire, wireplumber and pipewire-pulse, on a
# D-Bus of their own). Needs an X display with a window manager and a tray, e.g.:
#   xvfb-run -a -s "-screen 0 1280x800x24" sh -c 'openbox & sleep 1; trayer & sleep 1; bench/sound_server_bench.sh build'
. "$(dirname "$0")/bench_lib.sh"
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

# Starts the server in the folder; its processes' ids go to the folder's server.pids and the address
# of its PulseAudio protocol to its socket file.
start_sound_server() {
  dir=$1/sound
  mkdir -p "$dir"
  chmod 700 "$dir"
  case $SERVER in
  pulseaudio)
    HOME="$dir" XDG_RUNTIME_DIR="$dir" pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-level=error \
      -L module-null-sink -L module-suspend-on-idle -L "module-native-protocol-unix socket=$dir/native" \
      >/dev/null 2>&1 &
    echo $! > "$1/server.pids"
    echo "unix:$dir/native" > "$1/socket"
    ;;
  pipewire)
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ')
    echo "${bus#* }" > "$1/bus.pid"
    for part in pipewire wireplumber pipewire-pulse; do
      env HOME="$dir" XDG_RUNTIME_DIR="$dir" DBUS_SESSION_BUS_ADDRESS="${bus%% *}" "$part" >/dev/null 2>&1 &
      echo $! >> "$1/server.pids"
      sleep 1
    done
    echo "unix:$dir/pulse/native" > "$1/socket"
    ;;
  esac
  until pactl --server="$(cat "$1/socket")" info >/dev/null 2>&1; do sleep 0.2; done
  if [ "$SERVER" = pipewire ]; then
    pactl --server="$(cat "$1/socket")" load-module module-null-sink >/dev/null
    pactl --server="$(cat "$1/socket")" set-default-sink null-sink
  fi
  printf 'autospawn = no\n' > "$1/client.conf"
}

stop_sound_servers() {
  for pids in "$ROOT"/*/server.pids "$ROOT"/*/bus.pid; do
    [ -e "$pids" ] && kill $(cat "$pids") 2>/dev/null
  done
  return 0
}
trap 'stop_sound_servers; kill $(jobs -p) 2>/dev/null; rm -rf "$ROOT"' EXIT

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
  start_at_logon "$folder" PULSE_SERVER="$(cat "$folder/socket")" PULSE_CLIENTCONFIG="$folder/client.conf" \
    SDL_AUDIODRIVER=pulseaudio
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
