#!/usr/bin/env bash
# Fuzzes the three targets side by side for SECONDS (default 600) on all but two cores (the hair
# path, the slowest, gets half of them), starting from the committed corpus, then merges the
# inputs that reach new code into fuzz/corpus/<target> (-merge=1: only inputs that add coverage
# are kept, so the corpus stays small). Inputs that crash, leak, hit undefined behaviour, time
# out or run out of memory land in build/<preset>/artifacts/; the script then fails.
#
# Usage: scripts/fuzz.sh [SECONDS]
#   STRANDLOOM_FUZZ_WORKERS  workers in all (default: cores - 2)
#   STRANDLOOM_FUZZ_FLAGS    further libFuzzer flags for every target
#   STRANDLOOM_FUZZ_TARGETS  the targets to run (default: "hair scene view"); a chosen subset
#                            shares the workers evenly
#   STRANDLOOM_FUZZ_PRESET   fuzz (default: the 2.93 layout) or fuzz-blender-3.4
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
cores=$(nproc)
workers=${STRANDLOOM_FUZZ_WORKERS:-$((cores > 3 ? cores - 2 : 1))}
read -r -a flags <<<"${STRANDLOOM_FUZZ_FLAGS:-}"

bash scripts/setup.sh
preset=${STRANDLOOM_FUZZ_PRESET:-fuzz}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$cores"

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
artifacts=build/$preset/artifacts
mkdir -p "$artifacts"
read -r -a targets <<<"${STRANDLOOM_FUZZ_TARGETS:-hair scene view}"
declare -A share
if [ "${#targets[@]}" -eq 3 ]; then
  hair=$(((workers + 1) / 2))
  scene=$(((workers - hair + 1) / 2))
  view=$((workers - hair - scene))
  share=([hair]=$hair [scene]=$((scene > 0 ? scene : 1)) [view]=$((view > 0 ? view : 1)))
else
  for target in "${targets[@]}"; do
    share[$target]=$((workers / ${#targets[@]} > 0 ? workers / ${#targets[@]} : 1))
  done
fi
# Independent workers (-jobs/-workers) share each target's fresh folder as they go; every worker
# loads the corpus once and fuzzes until the time is up. A run past 25 s is a hang (OSS-Fuzz's
# limit): the slowest hair inputs take a few seconds under ASan, more with every core busy.
declare -A pid
for target in "${targets[@]}"; do
  fresh=build/$preset/fresh/$target
  logs=build/$preset/long_$target
  rm -rf "$logs"
  mkdir -p "$fresh" "fuzz/corpus/$target" "$logs"
  echo "== fuzz_$target: ${seconds} s on ${share[$target]} workers (logs: $logs/)"
  (cd "$logs" && exec ../fuzz/fuzz_$target -jobs="${share[$target]}" -workers="${share[$target]}" \
    -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="../../../$artifacts/$target-" "${flags[@]}" \
    "../../../$fresh" "../../../fuzz/corpus/$target" >/dev/null 2>&1) &
  pid[$target]=$!
done
status=0
for target in "${targets[@]}"; do
  logs=build/$preset/long_$target
  wait "${pid[$target]}" || true
  # slow-unit-* files only name the slowest inputs; crashes, leaks, timeouts and OOMs fail.
  if ls "$artifacts/$target-"{crash,leak,timeout,oom}-* >/dev/null 2>&1; then
    echo "fuzz_$target found a fault; see $logs/ and $artifacts/"
    status=1
  fi
  runs=$(cat "$logs"/fuzz-*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
    awk '{ s += $1 } END { print s + 0 }')
  last=$(grep -hE "^#[0-9]+.*cov:" "$logs"/fuzz-*.log | awk '{ for (i = 1; i < NF; ++i) {
    if ($i == "cov:" && $(i + 1) > c) c = $(i + 1); if ($i == "ft:" && $(i + 1) > f) f = $(i + 1) } }
    END { print "cov " c + 0 ", ft " f + 0 }')
  echo "fuzz_$target: $runs executions, best worker $last"
  build/$preset/fuzz/fuzz_$target -merge=1 -timeout=10 -rss_limit_mb=2048 \
    "fuzz/corpus/$target" "build/$preset/fresh/$target" >"$logs/merge.log" 2>&1 || status=1
  echo "   corpus: $(ls "fuzz/corpus/$target" | wc -l) entries, $(du -sh "fuzz/corpus/$target" | cut -f1)"
done
exit $status
