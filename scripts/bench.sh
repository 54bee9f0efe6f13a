#!/usr/bin/env bash
# The whole hair rebuild against Blender 3.4's own cards (Geometry Nodes "Curve to Mesh" with a
# two-point line profile) on the same strands. Not part of the tests.
#
#   bash scripts/bench.sh [STRANDS...]     default: 10000 100000
#
# Builds the benchmark (preset linux), runs every case BM_HairRebuild/<strands>/<columns>/
# <thinning> for 1 and 2 columns, thinning off and on, each in a process of its own (so that its
# peak resident size is its own), then the same cases of BM_HairRebuildKept (the groom of the
# round before kept, as the add-on keeps it between builds), and writes the strands of each size
# to a file; then Blender
# (installed with apt-get when missing) times its cards on those files. Prints the side-by-side
# table and writes it to build/bench/table.md; the raw figures stay in build/bench/.
# STRANDLOOM_BENCH_ROUNDS sets the library's rounds per case (default 3, fewer once a case has
# spent a minute); STRANDLOOM_THREADS its thread count.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if ! command -v blender >/dev/null; then
  echo "installing: blender"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq blender >/dev/null
fi

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)
out=build/bench
mkdir -p "$out"
rm -f "$out"/case_*.json "$out"/case_*.log "$out"/strands_*.bin

cmake --preset linux >/dev/null
cmake --build --preset linux -j 6 --target strandloom_bench
bench=build/linux/bench/strandloom_bench

cases=()
for groom in fresh kept; do
  variant=BM_HairRebuild
  [ "$groom" = kept ] && variant=BM_HairRebuildKept
  for n in "${sizes[@]}"; do
    for thinning in 0 1; do
      for columns in 1 2; do
        name="$n/$columns/$thinning"
        echo "== library: $n strands, $columns column(s), thinning $thinning, groom $groom"
        strands=""
        [ "$columns" = 1 ] && [ "$groom" = fresh ] && strands="$out/strands_${n}_${thinning}.bin"
        base="$out/case_${groom}_${n}_${columns}_${thinning}"
        STRANDLOOM_BENCH_STRANDS="$strands" "$bench" --benchmark_filter="^$variant/$name/" \
          --benchmark_out="$base.json" --benchmark_out_format=json >"$base.log" 2>&1 ||
          echo "case failed: see $base.log"
        grep -a "^$variant/" "$base.log" || true
        cases+=("$base.json")
      done
    done
  done
done

echo "== Blender $(blender --version 2>/dev/null | head -1 | sed 's/^Blender //'): Curve to Mesh"
blender -b --factory-startup --python bench/blender_cards.py -- "$out/blender.json" \
  "$out"/strands_*.bin >"$out/blender.log" 2>&1 || {
  tail -20 "$out/blender.log"
  exit 1
}
grep "^blender cards" "$out/blender.log" || true

{
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') at $(git rev-parse --short HEAD) on $(nproc) cores" \
    "(load average $(cut -d' ' -f1-3 /proc/loadavg)); library threads:" \
    "${STRANDLOOM_THREADS:-all cores}; Blender $(blender --version 2>/dev/null | head -1 | sed 's/^Blender //')."
  echo
  python3 bench/bench_table.py "$out/blender.json" "${cases[@]}"
} >"$out/table.md"
echo
cat "$out/table.md"
echo
echo "table: $out/table.md"
