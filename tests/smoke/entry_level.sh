#!/usr/bin/env bash
# Starts the real game headless from a copy of the shipped data and checks
# that the first level it builds is the one labelled "EntryLevel", checked
# and loaded without falling back to the error level.
#   bash entry_level.sh <game executable> <repo root>
source "$(dirname "$0")/lib/run_game.bash"

prepare_run
start_game
wait_for_output '^\[LoadLevel\] Validated level: EntryLevel$|Invalid element found|Critical error occured!'
close_game

out="$work/output.txt"
grep -qx '\[LoadLevel\] Validating level: EntryLevel' "$out" || fail "EntryLevel was never requested"
grep -qx '\[LoadLevel\] Validated level: EntryLevel' "$out" || fail "the shipped EntryLevel failed its check"
grep -q 'Invalid element found' "$out" && fail "a level fell back to the error level"
grep -q 'Critical error occured!' "$out" && fail "the run raised a critical error"
# The error level is checked at start-up too, since it is loaded unchecked.
grep -q 'the error level lacks' "$out" && fail "the shipped ErrorLevel is broken"
echo "PASS: EntryLevel loaded from the shipped data"
