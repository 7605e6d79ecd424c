#!/bin/sh
# When a sound is heard, and what the time before an alarm costs, on real sound servers with a null sink
# (scripts/sound-server), for each server of SERVERS (default "pulseaudio pipewire") and each program
# folder, the program choosing its own driver as a user's does:
# - previews: from the release of a click on the level's ＋ or － to the first sample at the sink,
#   CLICKS clicks (default 20) 7 s apart (the output closed before each) and as many 1.5 s apart;
# - alarms: from the alarm time (the tick of the first ring) to the first sample at the sink, for ALARMS
#   daily alarms (default 20), one a minute, after a logon start, beside a bare SDL client that rings
#   the same way 30 s after each (bare_alarm, on the driver the program takes); the p95 target is
#   1.2 x the bare client's;
# - CPU of the program and of the server's processes over the 25 s before the first alarm (28 s to 3 s
#   before), beside an SDL client that holds an output open the usual way (4,096 frames), measured
#   alone on the same server in the same run.
# Targets: the 95th percentile of every delay within 100 ms; the minute before an alarm costs what idle
# costs. Each sample's time is read off parec's recording of the sink's monitor (10 ms reads).
# Needs an X display with a window manager and a tray, e.g.:
#   xvfb-run -a -s "-screen 0 1280x800x24" sh -c 'openbox & sleep 1; trayer & sleep 1; bench/sound_delay_bench.sh build'
. "$(dirname "$0")/bench_lib.sh"
unset SDL_AUDIODRIVER
SOUND_SERVER="$(cd "$(dirname "$0")/.." && pwd)/scripts/sound-server"
SERVERS=${SERVERS:-pulseaudio pipewire}
CLICKS=${CLICKS:-20}
ALARMS=${ALARMS:-20}
# Places in the main window's client area (as the end-to-end tests click them).
RING_15S="536 97"; PLUS="598 158"; MINUS="386 158"

now() { date +%s.%N; }
# The delay in ms from a time to the first onset in [time - 0.05, time + 2] of the onsets file, or "missed".
delay_ms() {
  awk -v t="$1" '$1 >= t - 0.05 && $1 <= t + 2 { printf "%.1f\n", ($1 - t) * 1000; found = 1; exit }
                 END { if (!found) print "missed" }' "$ONSETS"
}
# Median, 95th percentile and maximum of the delays in a file, and how many were missed.
summary() {
  missed=$(grep -c missed "$1" || true)
  grep -v missed "$1" | sort -g | awk -v missed="$missed" '{ v[NR] = $1 }
    END { if (NR == 0) { print "none heard"; exit }
          p = int(NR * 0.95 + 0.999); if (p > NR) p = NR
          printf "median %.0f ms, p95 %.0f ms, max %.0f ms over %d sounds, %d missed\n", v[int((NR + 1) / 2)], v[p], v[NR], NR, missed }'
}
p95() { grep -v missed "$1" | sort -g | awk '{ v[NR] = $1 } END { p = int(NR * 0.95 + 0.999); if (p > NR) p = NR; print v[p] }'; }
# The program's 95th percentile over the bare client's (target: at most 1.2).
p95_ratio() { awk -v a="$(p95 "$1")" -v b="$(p95 "$2")" 'BEGIN { if (b > 0) printf "%.2f\n", a / b; else print "n/a" }'; }
server_pids() { pgrep -P "$SERVER" | tr '\n' ' '; }
# Records the sink into the onsets file from now on; a recorder's short latency keeps the null sink
# rendering in short blocks, as a sound card's sink does.
start_recorder() {
  : > "$ONSETS"
  rm -f "$ONSETS.fifo"
  mkfifo "$ONSETS.fifo"
  "$TOOLS/sink_onsets" < "$ONSETS.fifo" > "$ONSETS" &
  parec -d "$MONITOR" --raw --format=s16le --channels=2 --rate=48000 --latency-msec=10 > "$ONSETS.fifo" &
  RECORDER=$!
  until grep -q ready "$ONSETS" 2>/dev/null; do sleep 0.1; done
}

run_on() {
  server=$1
  shift
  dir="$ROOT/$server"
  mkdir -p "$dir"
  "$SOUND_SERVER" "$server" "$dir/sound" &
  SERVER=$!
  until [ -e "$dir/sound/ready" ]; do sleep 0.1; done
  set -a
  . "$dir/sound/ready"
  set +a
  ONSETS="$dir/onsets"

  # CPU is measured without the recorder, which the server serves too.
  c0=$(cpu_ns $(server_pids))
  sleep 25
  c1=$(cpu_ns $(server_pids))
  echo "$server: no client, 25 s: server $(percent $((c1 - c0)) 25000000000) % of a core"
  "$TOOLS/held_output" 35 > "$dir/held" &
  held=$!
  until grep -q open "$dir/held" 2>/dev/null; do sleep 0.1; done
  sleep 3
  c0=$(cpu_ns $held); s0=$(cpu_ns $(server_pids))
  sleep 25
  c1=$(cpu_ns $held); s1=$(cpu_ns $(server_pids))
  echo "$server: reference SDL client ($(cut -d' ' -f3 "$dir/held"), output held open), 25 s:" \
    "client $(percent $((c1 - c0)) 25000000000) % + server $(percent $((s1 - s0)) 25000000000) % of a core"
  wait $held

  n=0
  for built in "$@"; do
    n=$((n + 1))
    folder="$dir/program$n"
    program_with_alarms "$built" "$folder" 0 0
    start_recorder
    own_home "$folder" "$folder/nemoria" 2>"$folder/log" &
    pid=$!
    until main=$(xdotool search --onlyvisible --pid "$pid" --name '^ネモリア$' 2>/dev/null | head -n 1) && [ -n "$main" ]; do
      sleep 0.2
    done
    # Level 5 first: the clicks then go between 6 and 5 (level 0 is silent).
    xdotool windowactivate --sync "$main" mousemove --window "$main" $RING_15S click 1
    for _ in 1 2 3 4 5; do xdotool mousemove --window "$main" $PLUS click 1; sleep 0.3; done
    sleep 7
    : > "$dir/cold$n"
    : > "$dir/warm$n"
    for gap in 7 1.5; do
      kind=cold
      [ "$gap" = 7 ] || kind=warm
      i=0
      while [ $i -lt "$CLICKS" ]; do
        place=$PLUS
        [ $((i % 2)) -eq 0 ] || place=$MINUS
        # The time is taken just before xdotool clicks: the delay then includes xdotool's own start,
        # a few milliseconds, but never misses a sound that comes before xdotool returns.
        xdotool mousemove --window "$main" $place
        clicked=$(now)
        xdotool click 1
        sleep "$gap"
        delay_ms "$clicked" >> "$dir/$kind$n"
        i=$((i + 1))
      done
    done
    kill "$pid" "$RECORDER"
    wait "$pid" 2>/dev/null || true
    echo "$built on $server: preview, output closed before: $(summary "$dir/cold$n")"
    echo "$built on $server: preview, output open:          $(summary "$dir/warm$n")"

    # The first alarm at least 70 s away: time for the logon start and its resume.
    first=$((($(date +%s) + 70 + 59) / 60 * 60))
    rm -rf "$folder"
    mkdir -p "$folder"
    cp -a "$built/." "$folder/"
    : > "$folder/work/alarm_notification_list.dat"
    i=0
    while [ $i -lt "$ALARMS" ]; do
      printf '1,1899/12/30 %s:00.000,1,10,"アラーム%d"\r\n' "$(date -d @$((first + 60 * i)) +%H:%M)" $i \
        >> "$folder/work/alarm_notification_list.dat"
      i=$((i + 1))
    done
    start_at_logon "$folder"
    pid=$PID
    while [ $(($(date +%s) + 28)) -lt "$first" ]; do sleep 0.2; done
    c0=$(cpu_ns "$pid"); s0=$(cpu_ns $(server_pids))
    while [ $(($(date +%s) + 3)) -lt "$first" ]; do sleep 0.2; done
    c1=$(cpu_ns "$pid"); s1=$(cpu_ns $(server_pids))
    echo "$built on $server: the 25 s before an alarm: program $(percent $((c1 - c0)) 25000000000) %" \
      "+ server $(percent $((s1 - s0)) 25000000000) % of a core"
    start_recorder
    # The reference in the same run: a bare SDL client ringing 30 s after each alarm, as the program does.
    # On the driver the program takes on this server (SoundChannel: SDL's PipeWire driver on PipeWire), not
    # SDL's own first choice, so that the two are measured alike.
    SDL_AUDIODRIVER=$server "$TOOLS/bare_alarm" $((first + 30)) "$ALARMS" 60 > "$dir/bare$n" &
    bare=$!
    : > "$dir/alarms$n"
    : > "$dir/bare_alarms$n"
    i=0
    while [ $i -lt "$ALARMS" ]; do
      at=$((first + 60 * i))
      while [ "$(date +%s)" -lt $((at + 33)) ]; do sleep 0.5; done
      delay_ms "$at" >> "$dir/alarms$n"
      delay_ms $((at + 30)) >> "$dir/bare_alarms$n"
      i=$((i + 1))
    done
    kill "$pid" "$RECORDER"
    wait "$pid" "$bare" 2>/dev/null || true
    echo "$built on $server: alarm, from its time:          $(summary "$dir/alarms$n")"
    echo "bare SDL client on $server: alarm, from its time: $(summary "$dir/bare_alarms$n")"
    echo "$built on $server: alarm p95 / bare p95: $(p95_ratio "$dir/alarms$n" "$dir/bare_alarms$n")"
  done
  kill "$SERVER"
  wait "$SERVER" 2>/dev/null || true
}

for server in $SERVERS; do run_on "$server" "$@"; done
