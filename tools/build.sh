#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR). HV_SANITIZE=1 builds with
# the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
sanitize=OFF
[ "${HV_SANITIZE:-0}" = "1" ] && sanitize=ON
cmake -S . -B "$build_dir" -G Ninja -DHV_SANITIZE=$sanitize >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
