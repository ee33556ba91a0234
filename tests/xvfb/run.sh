#!/usr/bin/env bash
# Runs one test binary (with its arguments) in a real X window: a virtual X
# server of its own at 1920 x 1080, SDL on its x11 driver. Scripted plays that
# move the pointer and click are run this way as well as on the offscreen
# driver, since a window under X gets its own events and focus rules.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
# The server says its display once it is ready; a busy machine may take
# long to start it, so only its end cuts the wait short.
for _ in $(seq 1 600); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "the virtual X server did not start"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
export SDL_VIDEODRIVER=x11
# Full screen is the window manager's to grant: with HV_XVFB_WM naming one
# (openbox), it runs on the display and the plays start once it has taken
# the screen over.
if [ -n "${HV_XVFB_WM:-}" ]; then
  command -v "$HV_XVFB_WM" >/dev/null || { echo "SKIP: $HV_XVFB_WM is not installed"; exit 77; }
  "$HV_XVFB_WM" >/dev/null 2>&1 &
  wm=$!
  trap 'kill "$wm" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 1 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
    { echo "the window manager $HV_XVFB_WM did not start"; exit 1; }
fi
"$@"
