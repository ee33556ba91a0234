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
# at exit takes seconds on a busy machine: the smoke runs give it longer to
# end once closed.
if [ "${HV_SANITIZE:-0}" = "1" ]; then
  export HV_SMOKE_GRACE=${HV_SMOKE_GRACE:-30}
fi
# No test is run twice to pass: a test that fails once fails the suite.
junit=$(realpath -m "$build_dir/Testing/suite.xml")
# A play prints the pool allocator's page dump as it exits, megabytes of it:
# a failed test's output is cut in its middle, so both the test's own result
# at the start and a sanitizer's report or crash at exit stay in the report.
if ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 300 \
     --test-output-size-failed 4000000 --test-output-truncation middle --output-junit "$junit"; then
  echo "retries taken: 0"
  exit 0
fi
# What each failed test printed of its cause, at the end of the log, where a
# CI page that shows only the last lines still has it.
excerpts() { python3 tools/test_report.py excerpts "$junit"; }
[ "${HV_SANITIZE:-0}" = "1" ] || { excerpts; echo "retries taken: 0 (a test failed)"; exit 1; }
# The one exception is not ours: in the sanitizer build the leak checker
# itself can crash ("Tracer caught signal 11") while it stops a play's
# threads at exit, with no report; which play it hits changes from machine to
# machine. A test whose only trouble in the run was that crash runs once more
# with the address and undefined-behaviour checks and without the leak
# check, and must pass; any other failure fails the suite.
mapfile -t failures < <(python3 tools/test_report.py classify "$junit")
status=0
retries=0
for name in "${failures[@]}"; do
  if [[ "$name" == FAIL\ * ]]; then
    echo "failed: ${name#FAIL }"
    status=1
    continue
  fi
  echo "the leak checker crashed in $name; once more without the leak check"
  retries=$((retries + 1))
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -R "^${name//./\\.}\$" || status=1
done
[ ${#failures[@]} -gt 0 ] || status=1
[ $status -eq 0 ] || excerpts
echo "retries taken: $retries (each the leak checker's own crash at exit)"
exit $status
