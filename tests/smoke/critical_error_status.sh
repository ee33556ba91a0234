#!/usr/bin/env bash
# Starts the real game on a broken copy of the data (an unreadable error
# level and no entry level, so the fallback itself fails) and checks that the
# critical error it raises ends the run by itself with a failing exit status,
# so a launcher or a script sees the failure.
#   bash critical_error_status.sh <game executable> <repo root>
source "$(dirname "$0")/lib/run_game.bash"

prepare_run
echo "not a level" >"$work/run/Data/Levels/ErrorLevel.xml"
rm -f "$work/run/Data/Levels/EntryLevel.xml"
start_game
wait "$pid"
status=$?

out="$work/output.txt"
[ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "the game did not end by itself after the error"
grep -q "Critical error occured!" "$out" || fail "no critical error was raised"
[ "$status" -eq 1 ] || fail "exit status $status after a critical error, expected 1"
echo "PASS: a critical error ends the run with status 1"
