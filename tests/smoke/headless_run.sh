#!/usr/bin/env bash
# Starts the real game headless from a copy of the data, lets it build the
# entry level, closes it as the system does (SIGTERM) and checks that it ended
# cleanly and left its log in the user folder.
#   bash headless_run.sh <game executable> <repo root>
source "$(dirname "$0")/lib/run_game.bash"

prepare_run
# A damaged window settings file: the game falls back to the shipped one and
# says so in the log, so the run has a log to check (a run that logs nothing
# leaves none), and closing must write the file back whole.
mkdir -p "$user_folder"
: >"$user_folder/Window.xml"
start_game
wait_for_entry_level
close_game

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
echo "PASS: built the entry level, closed with status 0, log $name"
