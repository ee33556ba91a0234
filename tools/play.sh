#!/usr/bin/env bash
# Installs what is missing, builds and starts the game from the repository,
# where its Data folder lives.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
exec ./build/HotelVellmoor
