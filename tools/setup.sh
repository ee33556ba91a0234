#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need,
# skipping the install when every one is already there.
set -euo pipefail
packages=(
  cmake ninja-build pkg-config g++ python3 python3-pil
  libsdl2-dev libglew-dev libtinyxml2-dev libstb-dev libimgui-dev libfreetype-dev
  libgl1-mesa-dri libegl-mesa0 xvfb xauth x11-utils openbox
  libgtest-dev libbenchmark-dev libbox2d-dev libsfml-dev libsdl2-mixer-dev
)
# The fuzz targets build with clang and link libFuzzer from its runtime package.
[ "${HV_FUZZ_SETUP:-0}" = "1" ] && packages+=(clang-14 libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
