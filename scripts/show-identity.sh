#!/usr/bin/env bash
# Prints a fingerprint of the whole default show, run offline: the sha256 of its sound (WAV),
# of its timeline with a line per pass, and of every Nth frame as the show draws it (PNG,
# --raw). Run it before and after a change that must not alter the show (a refactor, a faster
# kernel): the two outputs must be the same, line for line.
#
#   bash scripts/show-identity.sh [TROX [DATA]]   (default build/trox and data/)
#   EVERY=1 bash scripts/show-identity.sh          every frame (slower; default every 10th)
set -euo pipefail
cd "$(dirname "$0")/.."
trox=${1:-build/trox}
data=${2:-data}
every=${EVERY:-10}
[ -x "$trox" ] || { echo "show-identity: no program at $trox (bash scripts/build-show.sh)" >&2; exit 64; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$trox" --data "$data" --offline --wav "$work/show.wav" --timeline "$work/timeline.txt" \
  --timeline-frames --frames "$work/frames" --raw --every "$every" >"$work/out.txt"
echo "sound     $(sha256sum <"$work/show.wav" | cut -d' ' -f1)"
echo "timeline  $(sha256sum <"$work/timeline.txt" | cut -d' ' -f1)"
echo "frames    $(cd "$work/frames" && ls | LC_ALL=C sort | xargs cat | sha256sum | cut -d' ' -f1) ($(ls "$work/frames" | wc -l) frames, every $every)"
echo "output    $(sha256sum <"$work/out.txt" | cut -d' ' -f1)"
