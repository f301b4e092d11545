#!/usr/bin/env bash
# Records the show into a video file: builds the show as scripts/play.sh does, installs ffmpeg,
# writes the default data set and renders the whole show, without a window, into FILE (default
# trox.mp4; .mp4, .webm or .mkv). Further arguments are passed on to trox (for example
# --video-size 1440x1080, or --scene main.1 --until main.8 for a stretch).
set -euo pipefail
out="$(realpath -m "${1:-trox.mp4}")"
[ $# -gt 0 ] && shift
cd "$(dirname "$0")/.."
bash scripts/build-show.sh video
exec build/trox --data data --video "$out" "$@"
