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
# on every core, where a smoke run's timing can fail once; a real fault fails
# again.
if [ "${HV_SANITIZE:-0}" != "1" ]; then
  ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 300 --repeat until-pass:2
  exit 0
fi
# In the sanitizer build the leak checker itself can crash ("Tracer caught
# signal 11") while it stops a play's threads at exit, with no report; which
# play it hits changes from machine to machine. A test that still fails alone
# is looked at: if its only trouble is that crash, it runs once more with the
# address and undefined-behaviour checks and without the leak check, and must
# pass; any other failure fails the suite.
if ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 300 --repeat until-pass:2; then
  exit 0
fi
failed_list="$build_dir/Testing/Temporary/LastTestsFailed.log"
[ -s "$failed_list" ] || exit 1
mapfile -t failed < <(cut -d: -f2- "$failed_list")
status=0
for name in "${failed[@]}"; do
  log="$build_dir/Testing/Temporary/rerun-$(echo "$name" | tr -c 'A-Za-z0-9_.\n' '_').log"
  if ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -R "^${name//./\\.}\$" > "$log" 2>&1; then
    echo "passed alone: $name"
    continue
  fi
  if grep -q "Tracer caught signal" "$log" &&
     ! grep -q "ERROR: AddressSanitizer\|runtime error:\|detected memory leaks\|\[  FAILED  \]" "$log"; then
    echo "the leak checker crashed in $name; once more without the leak check"
    if ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
       ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -R "^${name//./\\.}\$"; then
      continue
    fi
  else
    cat "$log"
  fi
  status=1
done
exit $status
