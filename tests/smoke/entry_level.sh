#!/usr/bin/env bash
# Starts the real game headless from a copy of the shipped data and checks
# that the first level it builds is the one labelled "EntryLevel", checked
# and loaded without falling back to the error level.
#   bash entry_level.sh <game executable> <repo root>
set -uo pipefail
game=$1
root=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  echo "---- game output ----"
  cat "$work/output.txt" 2>/dev/null
  exit 1
}

mkdir -p "$work/run" "$work/home"
cp -r "$root/Data" "$work/run/Data" || fail "cannot copy $root/Data"
export HOME="$work/home"
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=dummy
export HV_HEADLESS=1

cd "$work/run"
timeout -k 5 60 "$game" >"$work/output.txt" 2>&1 &
pid=$!
sleep "${HV_SMOKE_SECONDS:-2}"
kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the game ended by itself (status $?)"; }
kill -TERM "$pid"
wait "$pid" || fail "exit status $? after SIGTERM"

out="$work/output.txt"
grep -qx '\[LoadLevel\] Validating level: EntryLevel' "$out" || fail "EntryLevel was never requested"
grep -qx '\[LoadLevel\] Validated level: EntryLevel' "$out" || fail "the shipped EntryLevel failed its check"
grep -q 'Invalid element found' "$out" && fail "a level fell back to the error level"
grep -q 'Critical error occured!' "$out" && fail "the run raised a critical error"
# The error level is checked at start-up too, since it is loaded unchecked.
grep -q 'the error level lacks' "$out" && fail "the shipped ErrorLevel is broken"
echo "PASS: EntryLevel loaded from the shipped data"
