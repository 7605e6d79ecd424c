#!/bin/sh
# What the silent replay costs with a real sound server: a PulseAudio server with a null sink (no
# sound card needed), the program's silent notifier playing into it through SDL for 60 s, and the CPU
# of both processes over that time. Needs root (a system-wide server) and the packages pulseaudio
# and pulseaudio-utils, which only this benchmark uses:
#   bench/silent_replay_bench.sh build
set -eu
BUILD="$1"
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
HZ=$(getconf CLK_TCK)

pulseaudio --system -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
  -L module-null-sink -L "module-native-protocol-unix auth-anonymous=1" >/dev/null 2>&1 & SERVER=$!
trap 'kill $SERVER 2>/dev/null' EXIT
export PULSE_SERVER=unix:/var/run/pulse/native
until pactl info >/dev/null 2>&1; do sleep 0.2; done

SDL_AUDIODRIVER=pulseaudio QT_QPA_PLATFORM=offscreen "$BUILD/bench/alarm_engine_bench" silent 2>/dev/null & PROGRAM=$!
sleep 2
before=$(ticks "$SERVER")
wait "$PROGRAM" || true
after=$(ticks "$SERVER")
echo "sound server: $(echo "($after - $before) / $HZ / 60 * 100" | bc -l | cut -c1-5) % of a core over the same time (about 60 s)"
