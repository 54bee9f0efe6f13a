#!/usr/bin/env bash
# The fuzz stage of the tests: builds the libFuzzer targets (Clang, ASan + UBSan) and runs each
# over its committed corpus (fuzz/corpus/<target>), then fuzzes it afresh for a short while.
# Any crash, leak, undefined behaviour, timeout (-timeout) or out-of-memory (-rss_limit_mb)
# fails the stage. New corpus entries go to a scratch folder; scripts/fuzz.sh keeps them.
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
    mkdir -p "$scratch/$target"
    log=build/$preset/fuzz_$target.log
    # A run past 25 s is a hang (OSS-Fuzz's limit): the slowest hair inputs take a few seconds
    # under ASan, twice that on a busy two-core machine.
    if ! STRANDLOOM_THREADS=$threads build/$preset/fuzz/fuzz_$target -max_total_time="$fresh" \
      -timeout=25 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
      "$scratch/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
      tail -n 80 "$log"
      echo "fuzz_$target failed; the input is in $artifacts/ (replay it with"
      echo "STRANDLOOM_FUZZ_TRACE=1 STRANDLOOM_FUZZ_VERBOSE=1 build/$preset/fuzz/fuzz_$target <input>)"
      exit 1
    fi
    grep -E "INITED" "$log" | head -n 1
    grep -E "cov:" "$log" | tail -n 1
    grep -E "^Done" "$log" | tail -n 1
  done
done
