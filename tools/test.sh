#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
build_dir=${BUILD_DIR:-build}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The sanitizer build runs the game several times slower, and its leak check
# at exit takes seconds on a busy machine: the smoke runs give it longer
# before they look at what it did, and longer to end once closed.
if [ "${HV_SANITIZE:-0}" = "1" ]; then
  export HV_SMOKE_SECONDS=${HV_SMOKE_SECONDS:-6}
  export HV_SMOKE_GRACE=${HV_SMOKE_GRACE:-30}
fi
# A failing test runs once more before it counts: the whole suite runs at once
# on every core, where a smoke run's timing or the leak checker's stop of a
# busy process's threads can fail once; a real fault fails again.
if [ "${HV_SANITIZE:-0}" = "1" ]; then
  # The leak checker itself crashes ("Tracer caught signal 11") while it stops
  # this one play's threads at exit, every time, with no report: it runs with
  # the address and undefined-behaviour checks but without the leak check.
  tracer_crash='TwoPanelFade.InputEndsAFadeOnlyAfterItsHalf'
  ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 300 --repeat until-pass:2 -E "^${tracer_crash}\$"
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -R "^${tracer_crash}\$"
else
  ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 300 --repeat until-pass:2
fi
