#!/usr/bin/env bash
# The fuzz stage of the tests: builds the libFuzzer targets (Clang, ASan + UBSan), replays each
# target's committed corpus (fuzz/corpus/<target>) whole, then fuzzes it afresh for a short
# while from a sample of that corpus (loading the whole corpus again would take the time the
# fresh run is given). Any crash, leak, undefined behaviour, timeout (-timeout) or out-of-memory
# (-rss_limit_mb) fails the stage. New corpus entries go to a scratch folder; scripts/fuzz.sh
# keeps them.
#
# The Blender 3.4 layout (preset fuzz-blender-3.4) runs the same corpus, then fuzzes afresh for
# a shorter while. Both run the library's passes on the calling thread (STRANDLOOM_THREADS=1
# unless the caller sets it): under ASan, starting threads for the many small loops of an input
# costs more than the input itself (one corpus input: 5 s on one thread, 15 s on two, 22 s on
# fifteen), and the passes on worker threads have the sanitizer and TSan unit stages.
#
# STRANDLOOM_FUZZ_SECONDS sets the fresh run per target (default 40; 3.4 layout: a quarter).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${STRANDLOOM_FUZZ_SECONDS:-40}
jobs=$(nproc)
# Inputs of the corpus that seed each fresh run (every k-th, in name order).
seeds=256

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for preset in fuzz fuzz-blender-3.4; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  fresh=$seconds
  threads=${STRANDLOOM_THREADS:-1}
  [ "$preset" = fuzz ] || fresh=$(((seconds + 3) / 4))
  scratch=build/$preset/scratch
  artifacts=build/$preset/artifacts
  rm -rf "$scratch"
  mkdir -p "$artifacts"
  for target in hair scene view; do
    echo "== $preset: fuzz_$target: corpus, then ${fresh} s afresh"
    corpus=fuzz/corpus/$target
    mkdir -p "$scratch/$target"
    n=$(find "$corpus" -type f | wc -l)
    k=$(((n + seeds - 1) / seeds))
    find "$corpus" -type f | sort | awk -v k="$((k > 0 ? k : 1))" 'NR % k == 1' |
      xargs -r cp -t "$scratch/$target"
    # A run past 25 s is a hang (OSS-Fuzz's limit): the slowest hair inputs take a few seconds
    # under ASan, twice that on a busy two-core machine. -runs=0: every corpus input once.
    for pass in corpus fresh; do
      log=build/$preset/fuzz_${target}_$pass.log
      if [ "$pass" = corpus ]; then
        limits=(-runs=0)
        dirs=("$corpus")
      else
        limits=(-max_total_time="$fresh")
        dirs=("$scratch/$target")
      fi
      if ! STRANDLOOM_THREADS=$threads build/$preset/fuzz/fuzz_$target "${limits[@]}" \
        -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" "${dirs[@]}" >"$log" 2>&1; then
        tail -n 80 "$log"
        echo "fuzz_$target failed ($pass); the input is in $artifacts/ (replay it with"
        echo "STRANDLOOM_FUZZ_TRACE=1 STRANDLOOM_FUZZ_VERBOSE=1 build/$preset/fuzz/fuzz_$target <input>)"
        exit 1
      fi
      echo "   $pass: $(grep -E "^Done" "$log" | tail -n 1), $(grep -oE "cov: [0-9]+ ft: [0-9]+" "$log" | tail -n 1)"
    done
  done
done
