#!/usr/bin/env bash
# Runs the real game on a machine with no usable sound output (an audio
# driver that does not exist) and with SDL's dummy driver: both runs must
# build the entry level silently, end cleanly when closed, and keep the user's Sound.xml. Without
# a device the log holds exactly one line saying sound is off.
#   bash audio_no_device.sh <game executable> <repo root>
source "$(dirname "$0")/lib/run_game.bash"

run_with_driver() {
  local driver=$1
  prepare_run
  export SDL_AUDIODRIVER=$driver
  start_game
  wait_for_entry_level
  close_game
  grep -q "Critical error occured!" "$work/output.txt" && fail "driver $driver: the run raised a critical error"
  settings="$user_folder/Sound.xml"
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
