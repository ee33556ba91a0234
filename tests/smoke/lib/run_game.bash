# Shared by the smoke scripts: sourced with the game executable and the repo
# root as $1 and $2. Gives a work folder with a copy of Data/ (the game reads
# it from its working directory, and a copy keeps the repository out of
# reach of anything a run writes), a home folder inside it, and the headless
# environment.
set -uo pipefail
game=$1
root=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
user_folder="$work/home/Documents/Thornbrook"

fail() {
  echo "FAIL: $*"
  echo "---- game output ----"
  tail -n 60 "$work/output.txt" 2>/dev/null
  exit 1
}

# A fresh run folder with its own Data/ copy and an empty home.
prepare_run() {
  rm -rf "$work/run" "$work/home"
  mkdir -p "$work/run" "$work/home"
  cp -r "$root/Data" "$work/run/Data" || fail "cannot copy $root/Data"
}

export HOME="$work/home"
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export HV_HEADLESS=1

# Starts the game in the run folder; its output goes to $work/output.txt.
# After SIGTERM it has HV_SMOKE_GRACE seconds (30) to end before it is killed:
# a slow start-up on a busy machine may still be loading when the signal comes.
start_game() {
  # Emptied here, not by the background shell's redirection: a wait that
  # runs before that shell opens the file would read the last run's lines.
  : >"$work/output.txt"
  (cd "$work/run" && exec timeout -k "${HV_SMOKE_GRACE:-30}" "${HV_SMOKE_LIMIT:-120}" "$game") >"$work/output.txt" 2>&1 &
  pid=$!
}

# Waits until the game's output holds a line matching the extended regular
# expression $1, or the game ends, or HV_SMOKE_LIMIT seconds (120) pass: a
# run waits for what it needs to have happened, never for a fixed time.
wait_for_output() {
  local pattern=$1
  local tenths=$(( ${HV_SMOKE_LIMIT:-120} * 10 ))
  for _ in $(seq 1 "$tenths"); do
    grep -Eq -- "$pattern" "$work/output.txt" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -Eq -- "$pattern" "$work/output.txt" 2>/dev/null || fail "no line matching '$pattern' in the game's output"
}

# The entry level is checked and built: the start-up is over.
wait_for_entry_level() {
  wait_for_output '^\[LoadLevel\] Validated level: EntryLevel$'
}

# Closes the game as the system does (SIGTERM) and fails unless it was still
# running and then ended with status 0.
close_game() {
  kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the game ended by itself (status $?) before it was closed"; }
  kill -TERM "$pid"
  wait "$pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
}
