#!/bin/sh
# Start of the real program to its first visible main window, and its resident size 3 s later,
# against a bare Qt window (bench/BareWindow.cpp) started the same way, no stored alarm. The starts
# alternate, 15 rounds; a round's ratio compares starts made moments apart, and the median of the
# ratios is the figure (a virtual machine's speed drifts between rounds). Targets: at most 1.15 times
# the bare window's start, 1.2 times its RSS.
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
for round in $(seq 15); do
  one_start '素のウインドウ' "$ROOT/bare" "$TOOLS/bare_window" >> "$ROOT/bare.txt"
  n=0
  for built in "$@"; do
    n=$((n + 1))
    one_start 'ネモリア' "$ROOT/program$n" "$ROOT/program$n/nemoria" >> "$ROOT/program$n.txt"
  done
done
bare_ms=$(cut -d' ' -f1 "$ROOT/bare.txt" | median)
bare_kib=$(cut -d' ' -f2 "$ROOT/bare.txt" | median)
echo "bare Qt window: $bare_ms ms to the visible window, $bare_kib KiB resident (medians)"
n=0
for built in "$@"; do
  n=$((n + 1))
  ms=$(cut -d' ' -f1 "$ROOT/program$n.txt" | median)
  kib=$(cut -d' ' -f2 "$ROOT/program$n.txt" | median)
  time_ratio=$(paste -d' ' "$ROOT/program$n.txt" "$ROOT/bare.txt" | awk '{ print $1 / $3 }' | median)
  rss_ratio=$(paste -d' ' "$ROOT/program$n.txt" "$ROOT/bare.txt" | awk '{ print $2 / $4 }' | median)
  printf '%s: %s ms, %s KiB; against the bare window %.2f x the start (target at most 1.15 x), %.2f x the RSS (target at most 1.2 x)\n' \
    "$built" "$ms" "$kib" "$time_ratio" "$rss_ratio"
done
