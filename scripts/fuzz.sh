#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds
# (default 60). With TROX_FUZZ_DEADLINE set (seconds since the epoch), each target gets less
# when the whole run would otherwise end after it, but never under 15 s: CI fuzzes for the
# time its budget has left. Every target starts from its small hand-made seeds in fuzz/seeds and from the
# files of the generated default data set that it reads, at their real sizes. A crash, a leak
# or undefined behaviour fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROX_FUZZ=ON -DTROX_TESTS=OFF \
  -DTROX_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++-14
cmake --build build-fuzz -j2

# The default data set, generated here so that the seeds are the real files.
data=build-fuzz/default-data
rm -rf "$data"
ASAN_OPTIONS=detect_leaks=0 build-fuzz/content/trox-content "$data" >/dev/null
declare -A files=(
  [fuzz_picture]="zembre.pcx odg.pcx water5.pcx wiz64.pcx phong161.pcx stone2.pcx abst3.pcx water4.pcx"
  [fuzz_wide_picture]="trox2.pcx"
  [fuzz_vesa_picture]="def2.pcx dragon5.pcx"
  [fuzz_font]="font4.fnt qim.fnt"
  [fuzz_object]="doe.o3d mask.o3d trox.o3d tablet.o3d knot.o3d"
  [fuzz_module]="seele.s3m just.s3m fasttree.s3m"
  [fuzz_sound_config]="trox.cfg"
)
# The largest input each target is tried with: past what its format allows, so that the
# limits themselves are exercised.
declare -A max_len=(
  [fuzz_picture]=70000 [fuzz_wide_picture]=70000 [fuzz_vesa_picture]=700000
  [fuzz_font]=70000 [fuzz_object]=140000 [fuzz_module]=1200000 [fuzz_sound_config]=64
)

targets=()
for target in build-fuzz/fuzz/fuzz_*; do [ -x "$target" ] && targets+=("$target"); done
if [ -n "${TROX_FUZZ_DEADLINE:-}" ]; then
  rounds=$(((${#targets[@]} + 1) / 2))
  left=$((TROX_FUZZ_DEADLINE - $(date +%s)))
  share=$((left / (rounds > 0 ? rounds : 1)))
  [ "$share" -lt "$seconds" ] && seconds=$share
  [ "$seconds" -lt 15 ] && seconds=15
  echo "fuzzing ${#targets[@]} targets for ${seconds}s each, two at a time"
fi

# Two targets at a time (one a core); each one's output goes to its log, printed when it ends.
shopt -s nullglob
mkdir -p build-fuzz/logs
fuzz_one() {
  local target=$1 name
  name=$(basename "$target")
  local corpus=build-fuzz/corpus/$name seeds=build-fuzz/seeds/$name
  mkdir -p "$corpus" "$seeds"
  [ -d "fuzz/seeds/$name" ] && cp fuzz/seeds/"$name"/* "$seeds"/
  for f in ${files[$name]:-}; do cp "$data/$f" "$seeds/"; done
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -max_len="${max_len[$name]:-65536}" "$corpus" "$seeds" >"build-fuzz/logs/$name.log" 2>&1
}
declare -A running=()
failed=0
# Reports on the target whose process PID ended with STATUS.
finish_one() {
  local pid=$1 status=$2 name=${running[$1]}
  unset "running[$pid]"
  echo "fuzzed $name for ${seconds}s: exit $status"
  if [ "$status" != 0 ]; then
    failed=1
    cat "build-fuzz/logs/$name.log"
  else
    grep -E '^(stat::|Done)' "build-fuzz/logs/$name.log" || true
  fi
}
for target in "${targets[@]}"; do
  if [ ${#running[@]} -ge 2 ]; then
    status=0
    wait -n -p done_pid "${!running[@]}" || status=$?
    finish_one "$done_pid" "$status"
  fi
  fuzz_one "$target" &
  running[$!]=$(basename "$target")
done
while [ ${#running[@]} -gt 0 ]; do
  status=0
  wait -n -p done_pid "${!running[@]}" || status=$?
  finish_one "$done_pid" "$status"
done
exit "$failed"
