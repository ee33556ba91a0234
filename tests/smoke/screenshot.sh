#!/usr/bin/env bash
# Starts the real game headless, has it write frame 20 to a PNG before the
# swap, and checks that the picture shows the entry level: the splash
# screen's dark logo in the middle of the window over its scrolling picture.
# Runs on the offscreen driver, then in a real X window under a virtual X server when there is one.
#   bash screenshot.sh <game executable> <repo root>
source "$(dirname "$0")/lib/run_game.bash"
export HV_SCREENSHOT="$work/shot"
# Every frame counts 1/64 s of game time, so frame 20 comes at 0.31 s of the
# splash's time, long before its logo swap at 3 s, however slow the machine;
# the game may take long to start, so the picture is waited for.
export HV_SCREENSHOT_FRAMES=20
export HV_FRAME_TIME=0.015625

shoot() {
  local label=$1
  prepare_run
  rm -f "$work/shot_20.png"
  start_game
  wait_for_output 'wrote the screenshot|could not write the screenshot'
  close_game
  [ -s "$work/shot_20.png" ] || fail "$label: no screenshot of frame 20 was written"
  check_picture "$work/shot_20.png" || fail "$label: the screenshot does not show the entry level"
  echo "PASS: $label: frame 20 shows the entry level"
}

check_picture() {
python3 - "$1" <<'PY'
import struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8, "unexpected bit depth"
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows

w, h, ch, rows = read_png(sys.argv[1])
def pixel(x, y):
    r = rows[y]
    return tuple(r[x * ch:x * ch + 3])

centre = pixel(w // 2, h // 2)
# The first logo is near black with a touch of blue.
assert centre[0] < 60 and centre[1] < 60 and centre[2] < 70, "centre is %s" % (centre,)
# Beside the logo the splash picture shows, not the logo's colour.
side = pixel(w // 2 - w // 3, h // 2)
assert side != centre, "no splash picture beside the logo"
print("screenshot %dx%d: centre %s, backdrop %s" % (w, h, centre, side))
PY
}

shoot offscreen

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: X window half: no Xvfb on this machine; only the offscreen picture was checked"
fi
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
  # The server says its display once it is ready; a busy machine may take
  # long to start it, so only its end cuts the wait short.
  for _ in $(seq 1 600); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$work/display" ] || { kill "$xvfb"; fail "the virtual X server did not start"; }
  export DISPLAY=":$(cat "$work/display")"
  export SDL_VIDEODRIVER=x11
  shoot "X window"
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null
fi
