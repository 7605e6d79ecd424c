#!/bin/sh
# Start time of the real program to its first visible main window, with no stored alarm and with
# 1,000, as the median of 7 starts each. Needs an X display with a window manager, e.g.:
#   xvfb-run -a sh -c 'openbox & sleep 1; bench/start_time_bench.sh build/nemoria'
set -eu
BUILT="$1"
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
export HOME="$ROOT/home" XDG_CONFIG_HOME="$ROOT/config" XDG_RUNTIME_DIR="$ROOT/runtime" SDL_AUDIODRIVER=dummy
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

median_start_ms() {
  folder="$ROOT/program$1"
  cp -a "$BUILT/." "$folder/"
  printf 'false\r\n' > "$folder/work/startup.dat"
  : > "$folder/work/alarm_notification_list.dat"
  i=0
  while [ "$i" -lt "$1" ]; do
    printf '1,1899/12/30 %02d:%02d:00.000,15,5,"アラーム%d"\r\n' $((i / 60 % 24)) $((i % 60)) "$i" \
      >> "$folder/work/alarm_notification_list.dat"
    i=$((i + 1))
  done
  for _ in 1 2 3 4 5 6 7; do
    before=$(date +%s%N)
    "$folder/nemoria" & pid=$!
    until xdotool search --onlyvisible --name '^ネモリア$' >/dev/null 2>&1; do :; done
    after=$(date +%s%N)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo $(((after - before) / 1000000))
  done | sort -n | sed -n 4p
}

none=$(median_start_ms 0)
many=$(median_start_ms 1000)
echo "start to the visible main window: $none ms with no alarm, $many ms with 1000 stored alarms"
