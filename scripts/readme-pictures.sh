#!/usr/bin/env bash
# Renders the README's strip of show pictures into docs/pictures/: frames the show draws
# itself from the default data set, offline (so every machine gets the same bytes), at 640x480
# (4:3), and SHA256SUMS beside them. Never edit the pictures by hand: change the frames below
# and run this again. A test renders the same frames and compares them with these files.
# With a path to a trox program and a data folder, uses those instead of building; a third
# argument writes into another folder (the test does, to compare).
set -euo pipefail
cd "$(dirname "$0")/.."
# The show frames pictured (70 a second), all on one grid of 500 so that one run writes them.
frames=(3000 5500 21500 26000 30500)
step=500
if [ $# -ge 2 ]; then
  trox=$1
  data=$2
else
  bash scripts/build-show.sh play >/dev/null
  trox=build/trox
  data=data
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
first=${frames[0]}
last=${frames[-1]}
"$trox" --data "$data" --offline --frames "$work" --every "$step" --range "$first-$last" \
  --max-frames $((last + 1)) >/dev/null
out=${3:-docs/pictures}
mkdir -p "$out"
rm -f "$out"/show-*.png
for frame in "${frames[@]}"; do
  cp "$work/frame_$(printf %06d "$frame").png" "$out/show-$(printf %06d "$frame").png"
done
(cd "$out" && sha256sum show-*.png >SHA256SUMS)
echo "wrote ${#frames[@]} pictures and SHA256SUMS into $out"
