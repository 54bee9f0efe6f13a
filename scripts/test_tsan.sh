#!/usr/bin/env bash
# The hair, search, mesh and parallel-loop tests under ThreadSanitizer with eight threads per
# parallel loop (preset tsan): a data race between the workers of one call fails the stage.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== hair, search, mesh and parallel-loop tests under ThreadSanitizer"
jobs=${JOBS:-$(nproc)}
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target strandloom_tests
# The suites of these test sources, so that a new test there is covered without a change here.
suites=$(grep -ohE '^(TEST|TEST_F|TEST_P|TYPED_TEST)\( *[A-Za-z0-9_]+' \
  tests/hair/*.cpp tests/算法/*.cpp tests/mesh/*.cpp tests/foundation/parallel_test.cpp \
  tests/boundary/bad_input_build_test.cpp | sed -E 's/.*\( *//' | sort -u | paste -sd'|')
ctest --preset tsan -j "$jobs" -R "(^|/)($suites)\."
