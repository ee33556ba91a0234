#!/usr/bin/env bash
# Runs the real game on a machine with no usable sound output (an audio
# driver that does not exist) and with SDL's dummy driver: both runs must go
# on silently, end cleanly when closed, and keep the user's Sound.xml. Without
# a device the log holds exactly one line saying sound is off.
#   bash audio_no_device.sh <game executable> <repo root>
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

run_with_driver() {
  local driver=$1
  rm -rf "$work/run" "$work/home"
  mkdir -p "$work/run" "$work/home"
  cp -r "$root/Data" "$work/run/Data" || fail "cannot copy $root/Data"
  (
    export HOME="$work/home"
    unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR
    export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
    export SDL_AUDIODRIVER=$driver
    export HV_HEADLESS=1
    cd "$work/run" || exit 1
    timeout -k 5 60 "$game" >"$work/output.txt" 2>&1 &
    pid=$!
    sleep "$run_seconds"
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "ended by itself with status $?" >>"$work/output.txt"; exit 2; }
    kill -TERM "$pid"
    wait "$pid"
  )
  status=$?
  [ "$status" -eq 0 ] || fail "driver $driver: exit status $status"
  grep -q "Critical error occured!" "$work/output.txt" && fail "driver $driver: the run raised a critical error"
  settings="$work/home/Documents/Thornbrook/Sound.xml"
  [ -f "$settings" ] || fail "driver $driver: no $settings"
  grep -q "<Master>" "$settings" || fail "driver $driver: $settings has no master volume"
}

run_with_driver no_such_driver
count=$(grep -c "sound is off for this run" "$work/output.txt")
[ "$count" -eq 1 ] || fail "expected one 'sound is off' line without a device, found $count"

run_with_driver dummy
if grep -q "sound is off for this run" "$work/output.txt"; then
  fail "the dummy driver should open as a device"
fi
echo "PASS: silent without a device, normal with the dummy driver"
