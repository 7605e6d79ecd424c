#!/bin/sh
# Start of the real program to its first visible main window, and its resident size 3 s later,
# against a bare Qt window (bench/BareWindow.cpp) started the same way: medians of 9 interleaved
# starts, no stored alarm. Targets: at most 1.15 times the bare window's start, 1.2 times its RSS.
# Needs an X display with a window manager, e.g.:
#   xvfb-run -a -s "-screen 0 1280x800x24" sh -c 'openbox & sleep 1; bench/start_bench.sh build'
. "$(dirname "$0")/bench_lib.sh"

# One start: prints "milliseconds-to-map resident-KiB".
one_start() {
  title=$1 home=$2
  shift 2
  start_watch "$title" 1 30 "$ROOT/watch"
  before=$(date +%s%3N)
  own_home "$home" "$@" 2>/dev/null & pid=$!
  wait "$WATCH"
  shown=$(sed -n 2p "$ROOT/watch")
  sleep 3
  echo "$((shown - before)) $(resident_kib "$pid")"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

n=0
for built in "$@"; do
  n=$((n + 1))
  program_with_alarms "$built" "$ROOT/program$n" 0 0
done
for round in 1 2 3 4 5 6 7 8 9; do
  one_start '素のウインドウ' "$ROOT/bare" "$TOOLS/bare_window" >> "$ROOT/bare.txt"
  n=0
  for built in "$@"; do
    n=$((n + 1))
    one_start 'ネモリア' "$ROOT/program$n" "$ROOT/program$n/nemoria" >> "$ROOT/program$n.txt"
  done
done
bare_ms=$(cut -d' ' -f1 "$ROOT/bare.txt" | median)
bare_kib=$(cut -d' ' -f2 "$ROOT/bare.txt" | median)
echo "bare Qt window: $bare_ms ms to the visible window, $bare_kib KiB resident"
n=0
for built in "$@"; do
  n=$((n + 1))
  ms=$(cut -d' ' -f1 "$ROOT/program$n.txt" | median)
  kib=$(cut -d' ' -f2 "$ROOT/program$n.txt" | median)
  echo "$built: $ms ms ($(echo "$ms $bare_ms" | awk '{ printf "%.2f", $1 / $2 }') x; target at most 1.15 x)," \
    "$kib KiB ($(echo "$kib $bare_kib" | awk '{ printf "%.2f", $1 / $2 }') x; target at most 1.2 x)"
done
