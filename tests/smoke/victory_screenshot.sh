#!/usr/bin/env bash
# Runs the scripted-play test of the victory screen's picture in a real X
# window under a virtual X server: the winner's portrait must be on screen.
# Without Xvfb there is nothing to add to the offscreen run of the same test.
#   bash victory_screenshot.sh <game executable> <repo root>
set -uo pipefail
tests="$(dirname "$1")/tests/test_screens"
root=$2
[ -x "$tests" ] || { echo "FAIL: no $tests"; exit 1; }
command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb"; exit 0; }
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: the virtual X server did not start"; exit 1; }
export DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy HV_HEADLESS=1
export HOME="$work"
cd "$root" || exit 1
"$tests" --gtest_filter='EndOfGamePlay.TheVictoryScreenShowsTheWinnersPortrait' >"$work/output.txt" 2>&1
if grep -q '^\[  PASSED  \] 1 test' "$work/output.txt"; then
  echo "PASS: in an X window the victory screen shows the winner's portrait"
  exit 0
fi
echo "FAIL: the victory screen's picture in an X window"
grep -E '^\[|Failure|evaluates' "$work/output.txt" | tail -n 40
exit 1
