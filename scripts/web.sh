#!/usr/bin/env bash
# The show in a web browser: installs what building it takes (emscripten, libxmp's Debian source
# package), builds the show for the browser in build-web/, writes the default data set with the
# native content generator (built in build/, as scripts/play.sh does), assembles the static
# site in build-web/site (the page, trox.js, trox.wasm and the data: copy it to any static web
# host as it is) and serves it on 127.0.0.1. Options:
#   --build-only   build the site and stop (what CI does)
#   --port N       serve on port N (default 8070)
#   --native DIR   take the native programs from the CMake build in DIR (default build, made
#                  here; CI passes the tests' build, build-tests)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port=8070
native=build
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    --native) native=${2:?--native needs a build folder}; shift ;;
    *) echo "usage: $0 [--build-only] [--port N] [--native DIR]" >&2; exit 64 ;;
  esac
  shift
done
case "$port" in '' | *[!0-9]*) echo "$0: --port needs a number" >&2; exit 64 ;; esac

bash scripts/install-deps.sh play
bash scripts/install-deps.sh web

# The native content generator writes the data set (and trox is the reference the page's tests
# compare with).
[ -f "$native/CMakeCache.txt" ] ||
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DTROX_TESTS=OFF -DTROX_BENCH=OFF >/dev/null
cmake --build "$native" -j2 --target trox trox-content

libxmp=$(bash scripts/libxmp-source.sh build-web)
# emcc's optimiser needs Debian's Node.js modules; Debian's own Python starts emcc faster.
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTROX_VECTOR_KERNELS=OFF \
  -DTROX_TESTS=OFF -DTROX_BENCH=OFF -DTROX_LIBXMP_SOURCE="$PWD/$libxmp" >/dev/null
cmake --build build-web -j2 --target trox_site

site=build-web/site
# The program gzipped beside itself: the page fetches that and unpacks it, so a host that sends
# files as they are (python's http.server among them) still sends a third of the bytes.
gzip -9 -n -c "$site/trox.wasm" >"$site/trox.wasm.gz"
rm -rf "$site/data"
"$native/content/trox-content" "$site/data" >/dev/null
# The page fetches the files data/index.txt lists and checks each by its size and FNV-1a sum,
# so a file missing or damaged on the host is told in plain words. The list is in the order the
# show first opens the files, each with the scene that needs it first (the native program tells,
# from an unseen run): the page fetches the files the starting scene needs first, starts the
# show, and fetches the rest while it plays. scenes.txt gives the page the scenes' ids, titles
# and times (its address checks, the chapter marks).
"$native/trox" --data "$site/data" --list-data-files 2>/dev/null >"$site/data/index.txt"
python3 - "$site/data" <<'PY'
import os, sys
folder = sys.argv[1]
index = os.path.join(folder, "index.txt")
order = [line.split() for line in open(index).read().splitlines()[1:] if line.strip()]
names = sorted(n for n in os.listdir(folder) if n != "index.txt")
listed = [name for _, name in order]
missing = [n for n in listed if n not in names]
if missing:
    sys.exit("web: the show reads files the data set lacks: " + ", ".join(missing))
scene_of = {name: scene for scene, name in order}
lines = []
for name in listed + [n for n in names if n not in scene_of]:
    data = open(os.path.join(folder, name), "rb").read()
    digest = 0x811C9DC5
    for byte in data:
        digest = ((digest ^ byte) * 16777619) & 0xFFFFFFFF
    lines.append(f"{name} {len(data)} {digest:08x} {scene_of.get(name, '-')}\n")
open(index, "w").write("".join(lines))
PY
"$native/trox" --data "$site/data" --list-scenes 2>/dev/null >"$site/scenes.txt"
# The icons (the program's own, drawn by the content generator) and the preview a shared link
# shows: a frame of the show (two objects over the water), rendered here.
for size in 32 180 192 512; do "$native/content/trox-content" --icon "$size" "$site/icon-$size.png"; done
preview=$(mktemp -d)
"$native/trox" --data "$site/data" --offline --frames "$preview" --range 24500-24500 \
  --max-frames 24501 >/dev/null 2>&1
mv "$preview/frame_024500.png" "$site/preview.png"
rm -rf "$preview"
echo "web: the site is in $site ($(du -sh "$site" | cut -f1))"

if [ "$serve" = 1 ]; then
  echo "web: the show is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
