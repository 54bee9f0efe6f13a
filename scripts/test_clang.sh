#!/usr/bin/env bash
# Builds the library and the unit tests with Clang and runs them, so that code only one of the two
# compilers accepts is caught.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== unit tests built with Clang"
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$(nproc)"
ctest --preset clang -j "$(nproc)"
