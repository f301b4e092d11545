#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs: "play" installs what building and playing
# the show takes; "video" adds ffmpeg, which recording a video takes; "package" what building
# the Debian package takes, "package-check" also what checking it takes; "web" what building the
# show for the browser takes (emscripten, and dpkg-dev to unpack libxmp's source package),
# "webtest" also Chromium, Firefox ESR and Node.js for the page's tests; no argument (or "all") adds what the
# tests, benchmarks, fuzzing and the package's checks take as well (the tests decode videos and
# validate the desktop entry, metainfo and manual pages).
set -euo pipefail
play=(
  cmake g++ make pkg-config
  libsdl2-dev libxmp-dev libpng-dev libfreetype-dev fonts-urw-base35
)
video=(ffmpeg)
package=(dpkg-dev file)
package_checks=(lintian appstream desktop-file-utils man-db)
web=(emscripten dpkg-dev python3)
webtest=(chromium firefox-esr)
tests=(
  clang-format clang-tidy ccache
  libgtest-dev libgmock-dev libbenchmark-dev libopenmpt-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth imagemagick
)
packages=("${play[@]}")
case "${1:-all}" in
  play) ;;
  video) packages+=("${video[@]}") ;;
  package) packages+=("${package[@]}") ;;
  package-check) packages+=("${package[@]}" "${package_checks[@]}") ;;
  web) packages+=("${web[@]}") ;;
  webtest)
    packages+=("${web[@]}" "${webtest[@]}")
    # Node.js and npm: Debian's, unless the machine already has them.
    command -v npm >/dev/null || packages+=(nodejs npm)
    ;;
  all) packages+=("${video[@]}" "${tests[@]}" "${package[@]}" "${package_checks[@]}") ;;
  *) echo "usage: $0 [play|video|package|package-check|web|webtest|all]" >&2; exit 64 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install \
    -y -qq "${missing[@]}"
fi
