#!/usr/bin/env bash
# Starts the real game headless from a copy of the data, lets it run a few
# seconds, closes it as the system does (SIGTERM) and checks that it ended
# cleanly and left its log in the user folder.
#   bash headless_run.sh <game executable> <repo root>
set -uo pipefail
game=$1
root=$2
run_seconds=${HV_SMOKE_SECONDS:-3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  echo "---- game output ----"
  cat "$work/output.txt" 2>/dev/null
  exit 1
}

# The game reads Data/ from its working directory; a copy keeps the
# repository's own files out of reach of anything the run writes.
mkdir -p "$work/run" "$work/home"
cp -r "$root/Data" "$work/run/Data" || fail "cannot copy $root/Data"

export HOME="$work/home"
# A damaged window settings file: the game falls back to the shipped one and
# says so in the log, so the run has a log to check (a run that logs nothing
# leaves none), and closing must write the file back whole.
mkdir -p "$HOME/Documents/Thornbrook"
: >"$HOME/Documents/Thornbrook/Window.xml"
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=dummy
export HV_HEADLESS=1

cd "$work/run"
timeout -k 5 60 "$game" >"$work/output.txt" 2>&1 &
pid=$!
sleep "$run_seconds"
kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the game ended by itself (status $?) before it was closed"; }
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"

debug="$HOME/Documents/Thornbrook/Debug"
shopt -s nullglob
logs=("$debug"/*.log)
[ ${#logs[@]} -eq 1 ] || fail "expected one log file in $debug, found ${#logs[@]}"
log=${logs[0]}
name=$(basename "$log")
[[ "$name" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}-[0-9]{2}-[0-9]{2}\.log$ ]] || fail "log name '$name' is not 'YYYY-MM-DD HH-MM-SS.log'"

stamp='\[[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}-[0-9]{2}-[0-9]{2}\] '
first=$(head -n 1 "$log")
last=$(tail -n 1 "$log")
start_line="^${stamp}-------------------- START OF ENGINE --------------------\$"
end_line="^${stamp}--------------------  END OF ENGINE  --------------------\$"
[[ "$first" =~ $start_line ]] || fail "first log line: '$first'"
[[ "$last" =~ $end_line ]] || fail "last log line: '$last'"
# The log starts no earlier than the run, named after its start.
[[ "${first:1:19}" > "${name%.log}" || "${first:1:19}" == "${name%.log}" ]] || fail "first stamp before the file's name"
if grep -q "Critical error occured!" "$log" "$work/output.txt"; then
  fail "the run raised a critical error: $(grep -h 'Critical error occured!' "$log" "$work/output.txt" | head -n 1)"
fi
# Closing as a user would writes the settings back to the user folder.
grep -q "<Window" "$HOME/Documents/Thornbrook/Window.xml" || fail "the damaged Window.xml was not written back"
for settings in Window.xml Inputs.xml Sound.xml; do
  [ -s "$HOME/Documents/Thornbrook/$settings" ] || fail "$settings was not written to the user folder"
done
echo "PASS: ran ${run_seconds}s, closed with status 0, log $name"
