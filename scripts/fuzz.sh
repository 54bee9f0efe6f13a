#!/usr/bin/env bash
# Fuzzes every target for SECONDS each (default 600) on all but two cores, starting from the
# committed corpus, and merges the entries that reach new code into fuzz/corpus/<target>
# (-merge=1: only inputs that add coverage are kept, so the corpus stays small). Inputs that
# crash, leak, hit undefined behaviour, time out or run out of memory land in
# build/fuzz/artifacts/; the script then fails.
#
# Usage: scripts/fuzz.sh [SECONDS]   (STRANDLOOM_FUZZ_WORKERS overrides the number of workers)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
cores=$(nproc)
workers=${STRANDLOOM_FUZZ_WORKERS:-$((cores > 3 ? cores - 2 : 1))}

bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$cores"

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
status=0
for target in hair scene view; do
  fresh=build/fuzz/fresh/$target
  mkdir -p "$fresh" "fuzz/corpus/$target"
  log=build/fuzz/long_$target.log
  echo "== fuzz_$target: ${seconds} s on $workers workers (log: $log)"
  if ! build/fuzz/fuzz/fuzz_$target -fork="$workers" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
    "$fresh" "fuzz/corpus/$target" >"$log" 2>&1; then
    echo "fuzz_$target found a fault; see $log and $artifacts/"
    status=1
  fi
  grep -E "^#[0-9]+: cov:|^#[0-9]+ +DONE|^#[0-9]+ +pulse" "$log" | tail -n 1 || true
  build/fuzz/fuzz/fuzz_$target -merge=1 -timeout=10 -rss_limit_mb=2048 \
    "fuzz/corpus/$target" "$fresh" >>"$log" 2>&1 || status=1
  echo "   corpus: $(ls "fuzz/corpus/$target" | wc -l) entries, $(du -sh "fuzz/corpus/$target" | cut -f1)"
done
exit $status
