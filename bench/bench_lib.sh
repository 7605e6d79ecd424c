# Helpers of the benchmark scripts; sourced, not run. Each script takes the build folder (for the
# bench tools) and then one or more program folders, measured side by side in one run (by default the
# build's own), so that a figure before and after a change comes from the same conditions:
#   bench/SCRIPT.sh build [/tmp/old-program-folder build/nemoria]
set -eu
BUILD="$1"
shift
[ $# -gt 0 ] || set -- "$BUILD/nemoria"
TOOLS="$BUILD/bench"
ROOT=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$ROOT"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# Runs a command with HOME and XDG folders of its own under the given folder, in place of the calling
# (sub)shell, so that a background start's $! is the program: one copy runs per runtime folder, so
# programs measured side by side each get their own.
own_home() {
  dir=$1
  shift
  mkdir -p "$dir/home" "$dir/config" "$dir/runtime"
  chmod 700 "$dir/runtime"
  HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime" exec "$@"
}

# A copy of a program folder holding n daily alarms: all at the given hour and minute when the sixth
# argument says "same", else spread over the two hours from then, a few in each minute.
program_with_alarms() {
  built=$1 folder=$2 count=$3 hour=$4 minute=${5:-0} spread=${6:-}
  mkdir -p "$folder"
  cp -a "$built/." "$folder/"
  printf 'false\r\n' > "$folder/work/startup.dat"
  : > "$folder/work/alarm_notification_list.dat"
  i=0
  while [ "$i" -lt "$count" ]; do
    step=$((i % 120))
    [ "$spread" = same ] && step=0
    at=$((hour * 60 + minute + step))
    printf '1,1899/12/30 %02d:%02d:00.000,15,5,"アラーム%d"\r\n' $((at / 60 % 24)) $((at % 60)) "$i" \
      >> "$folder/work/alarm_notification_list.dat"
    i=$((i + 1))
  done
}

# The hour twelve hours from now: alarms in it and the next are never due during a run.
far_hour() { echo $((($(date +%H | sed 's/^0//') + 12) % 24)); }

# Starts the program of a folder as the autostart entry does, in a home of its own, with the further
# VARIABLE=value arguments in its environment; sets PID. Its log goes to $PROGRAM_LOG if set.
start_at_logon() {
  folder=$1
  shift
  printf 'logon\r\n' > "$folder/work/startup.dat"
  own_home "$folder" env "$@" "$folder/nemoria" 2>"${PROGRAM_LOG:-/dev/null}" &
  PID=$!
}

# Whether the process shows its main window or a notification window.
shows_windows() {
  xdotool search --all --onlyvisible --pid "$1" --name '^(ネモリア|アラーム通知)$' >/dev/null 2>&1
}

# Waits until a logon start's resume has begun: the main window shows. Programs started side by side
# are each seen to begin before any is waited out, as one may end its resume before another.
wait_until_shown() {
  until shows_windows "$1"; do sleep 0.2; done
}

# Waits until the resume is over: no restored window and no main window on screen any more. A search
# can miss a window destroyed while it runs: only two seconds without any one count.
wait_until_quiet() {
  quiet=0
  while [ "$quiet" -lt 4 ]; do
    if shows_windows "$1"; then quiet=0; else quiet=$((quiet + 1)); fi
    sleep 0.5
  done
  [ -e "/proc/$1/status" ] || { echo "the program ended early" >&2; exit 1; }
}

wait_for_resume() {
  wait_until_shown "$1"
  wait_until_quiet "$1"
}

resident_kib() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$1/status"; }

# CPU time of all threads of the processes, in nanoseconds (the scheduler's own count, finer than ticks).
cpu_ns() {
  for pid in "$@"; do cat /proc/"$pid"/task/*/schedstat; done | awk '{ sum += $1 } END { printf "%.0f\n", sum }'
}

# Starts the window watcher for a title and waits until it listens; its lines go to the file.
start_watch() {
  "$TOOLS/map_watch" "$1" "$2" "$3" > "$4" &
  WATCH=$!
  until grep -q ready "$4" 2>/dev/null; do sleep 0.05; done
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

percent() { echo "$1 $2" | awk '{ printf "%.3f", $1 / $2 * 100 }'; }
