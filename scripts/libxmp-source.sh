#!/usr/bin/env bash
# Fetches and unpacks Debian's source package of libxmp, the same version as the native
# libxmp-dev, into DIR (default build-web), and prints the folder it unpacked to. The browser
# build compiles the player from it; nothing of it goes into the repository. Adds a deb-src
# entry for the archive and suites the machine already uses when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
version=$(dpkg-query -W -f='${Version}' libxmp-dev)
source_dir="$dir/libxmp-$version"
if [ -f "$source_dir/include/xmp.h" ]; then
  echo "$source_dir"
  exit 0
fi
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if ! apt-get source --print-uris "libxmp=$version" >/dev/null 2>&1; then
  # deb822 entries of Debian's archive as deb-src, else the one-line entries of sources.list.
  entries=$(for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$(basename "$f")" != trox-deb-src.sources ] && awk 'BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:([^\n]* )?deb( |\n|$)/ && /(^|\n)URIs:[^\n]*debian/ {
        sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
  done; true)
  if [ -n "$entries" ]; then
    echo "$entries" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/trox-deb-src.sources >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/trox-deb-src.list >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
fi
mkdir -p "$dir"
rm -rf "$source_dir"
(
  cd "$dir"
  apt-get source --download-only "libxmp=$version" >/dev/null 2>&1
  dpkg-source -x "libxmp_${version#*:}.dsc" "libxmp-$version" >/dev/null
) 2>/dev/null || { echo "cannot fetch libxmp's source package $version" >&2; exit 1; }
echo "$source_dir"
