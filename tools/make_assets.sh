#!/usr/bin/env bash
# Makes the placeholder pictures, sprite sheets and sounds under Data/ from the
# assets.json descriptions beside them, and their texture catalogue entries.
# Pictures are drawn with Pillow: Debian's python3-pil is installed first when
# no Python here can import it. Only this tool needs it; the game and the
# tests read the checked-in files. Arguments go on to tools/make_assets.py
# (--check lists what is out of date, --only sounds skips the pictures).
set -euo pipefail
cd "$(dirname "$0")/.."

find_python() {
  local candidate
  for candidate in python3 /usr/bin/python3; do
    if command -v "$candidate" >/dev/null && "$candidate" -c 'import PIL' 2>/dev/null; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

if ! python=$(find_python); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends python3 python3-pil
  python=$(find_python) || { echo "make_assets.sh: python3-pil is installed but no python3 imports it" >&2; exit 1; }
fi
exec "$python" tools/make_assets.py "$@"
