#!/usr/bin/env bash
# Runs every test: unit tests, the same under ASan/UBSan, and the Windows DLL under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

echo "== unit tests (Linux shared library)"
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs"
ctest --preset linux -j "$jobs"

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"
bash scripts/test_tsan.sh

echo "== Windows DLL under Wine"
bash scripts/windows.sh test
bash scripts/test_blender34.sh
bash scripts/test_addon.sh
bash scripts/test_clang.sh
bash scripts/test_package.sh

echo "== fuzz targets (libFuzzer, ASan + UBSan): corpus and a short fresh run"
bash scripts/test_fuzz.sh
