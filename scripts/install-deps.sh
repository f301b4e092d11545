#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs: "play" installs what building and playing
# the show takes; no argument (or "all") adds what the tests, benchmarks and fuzzing take.
set -euo pipefail
play=(
  cmake g++ make pkg-config
  libsdl2-dev libxmp-dev libpng-dev libfreetype-dev fonts-urw-base35
)
tests=(
  clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libopenmpt-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth imagemagick
)
packages=("${play[@]}")
[ "${1:-all}" = play ] || packages+=("${tests[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
