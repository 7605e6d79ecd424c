# Helpers of the benchmark scripts; sourced, not run.

# A private HOME and XDG folders for the run, removed at its end, and SDL's dummy sound.
private_home() {
  ROOT=$(mktemp -d)
  trap 'rm -rf "$ROOT"' EXIT
  export HOME="$ROOT/home" XDG_CONFIG_HOME="$ROOT/config" XDG_RUNTIME_DIR="$ROOT/runtime" SDL_AUDIODRIVER=dummy
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# A copy of the built program folder holding n daily alarms in the given hour (and the minutes after it).
program_with_alarms() {
  built=$1 folder=$2 count=$3 hour=$4
  cp -a "$built/." "$folder/"
  printf 'false\r\n' > "$folder/work/startup.dat"
  : > "$folder/work/alarm_notification_list.dat"
  i=0
  while [ "$i" -lt "$count" ]; do
    printf '1,1899/12/30 %02d:%02d:00.000,15,5,"アラーム%d"\r\n' $(((hour + i / 60) % 24)) $((i % 60)) "$i" \
      >> "$folder/work/alarm_notification_list.dat"
    i=$((i + 1))
  done
}
