#!/bin/sh
# 100 daily alarms due in the same minute, armed by a real logon start, under a window manager: when
# each notification window maps, watched from outside, against the alarm time. Target: every one
# within [-500, +20] ms of it (a notifier may open up to half a second early). Each program folder is
# measured alone on screen, then the window manager's own floor for it: as many bare X windows of the
# same title, size and state (bench/BareBurst.cpp), each mapped at the moment, relative to the due
# time, that the program decided to pop up its own (its "nemoria.popup" log), so that both are asked
# alike and only what each does after the ask differs. Needs an X display with a window manager and
# a tray, e.g.:
#   xvfb-run -a -s "-screen 0 1280x800x24" sh -c 'openbox & sleep 1; trayer & sleep 1; bench/popup_burst_bench.sh build'
# COUNT=n takes another number of alarms; BENCH_KEEP=/some/prefix keeps each folder's map times (Unix
# ms, one a line after "ready") in /some/prefix.1, .2, ... to look at how they spread.
. "$(dirname "$0")/bench_lib.sh"
COUNT=${COUNT:-100}

# Prints how the map times in the file (after its "ready" line) fall around the due time (Unix s).
spread() {
  sed 1d "$1" | awk -v due=$(($2 * 1000)) -v count="$COUNT" -v name="$3" '
    { d = $1 - due; if (NR == 1 || d < lo) lo = d; if (NR == 1 || d > hi) hi = d; if (d >= -500 && d <= 20) ok++ }
    END { printf "%s: %d of %d windows shown, %d within [-500, +20] ms (target: all); from %+d to %+d ms\n",
          name, NR, count, ok, lo, hi }'
}

n=0
for built in "$@"; do
  n=$((n + 1))
  # The first whole minute after the resume (half a second a window) and some margin.
  due=$((($(date +%s) + COUNT / 2 + 45 + 59) / 60 * 60))
  program_with_alarms "$built" "$ROOT/program$n" "$COUNT" "$(date -d "@$due" +%-H)" "$(date -d "@$due" +%-M)" same
  PROGRAM_LOG="$ROOT/log$n" start_at_logon "$ROOT/program$n" QT_LOGGING_RULES=nemoria.popup.debug=true
  wait_for_resume "$PID"
  [ "$(date +%s)" -lt $((due - 2)) ] || { echo "$built: the resume ended too late for the alarm minute" >&2; exit 1; }
  start_watch 'アラーム通知' "$COUNT" $((due - $(date +%s) + 30)) "$ROOT/maps$n"
  wait "$WATCH" || true
  [ -z "${BENCH_KEEP:-}" ] || cp "$ROOT/maps$n" "$BENCH_KEEP.$n"
  spread "$ROOT/maps$n" "$due" "$built"
  kill "$PID"
  wait "$PID" 2>/dev/null || true

  sed -n 's/.*pop-up asked at \([0-9]*\).*/\1/p' "$ROOT/log$n" > "$ROOT/asked$n"
  [ "$(wc -l < "$ROOT/asked$n")" -eq "$COUNT" ] || { echo "$built: it logged $(wc -l < "$ROOT/asked$n") pop-ups" >&2; exit 1; }
  sort -n "$ROOT/asked$n" | sed -n '1p;$p' | tr '\n' ' ' | awk -v due=$((due * 1000)) \
    '{ printf "  it decided its pop-ups from %+d to %+d ms\n", $1 - due, $2 - due }'
  floor_due=$(($(date +%s) + 3))
  start_watch 'アラーム通知' "$COUNT" 30 "$ROOT/floor$n"
  "$TOOLS/bare_burst" 'アラーム通知' "$COUNT" $((floor_due * 1000)) "$ROOT/asked$n" $((due * 1000))
  wait "$WATCH" || true
  spread "$ROOT/floor$n" "$floor_due" "  bare X windows mapped at those moments (the window manager's floor)"
done
