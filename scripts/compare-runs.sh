#!/usr/bin/env bash
# The byte-identity check for a change that must not alter the show (a reorganisation, a
# faster kernel): runs two builds of trox offline over the same data set and compares every
# fifth frame (at native size), the whole WAV and the per-frame timeline.
#   bash scripts/compare-runs.sh OLD_TROX NEW_TROX DATA_DIR [WORK_DIR]
# OLD_TROX is typically a build of the commit before the change (git worktree add ../before
# HEAD~1, built there). Exits 0 when every byte is the same, 1 (naming what differs) otherwise.
set -euo pipefail
old=${1:?usage: compare-runs.sh OLD_TROX NEW_TROX DATA_DIR [WORK_DIR]}
new=${2:?usage: compare-runs.sh OLD_TROX NEW_TROX DATA_DIR [WORK_DIR]}
data=${3:?usage: compare-runs.sh OLD_TROX NEW_TROX DATA_DIR [WORK_DIR]}
work=${4:-$(mktemp -d)}
for side in old new; do
  program=$old
  [ "$side" = new ] && program=$new
  rm -rf "${work:?}/$side"
  mkdir -p "$work/$side"
  "$program" --data "$data" --offline --frames "$work/$side/frames" --every 5 --raw \
    --wav "$work/$side/show.wav" --timeline "$work/$side/timeline.txt" --timeline-frames \
    >"$work/$side/stdout.txt"
done
status=0
cmp "$work/old/show.wav" "$work/new/show.wav" || status=1
cmp "$work/old/timeline.txt" "$work/new/timeline.txt" || status=1
cmp "$work/old/stdout.txt" "$work/new/stdout.txt" || status=1
diff -rq "$work/old/frames" "$work/new/frames" || status=1
frames=$(find "$work/new/frames" -name '*.png' | wc -l)
if [ "$status" = 0 ]; then
  echo "identical: $frames frames, the WAV, the timeline and the farewell text ($work)"
else
  echo "the runs differ ($work)" >&2
fi
exit "$status"
