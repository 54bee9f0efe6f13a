#!/usr/bin/env bash
# The Blender 3.4 build through the same stages as the 2.93 one: unit tests, the sanitizer
# build, the Windows DLL under Wine; then the tests inside the real Blender 3.4.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

echo "== unit tests (Linux shared library, Blender 3.4 layout)"
cmake --preset linux-blender-3.4 >/dev/null
cmake --build --preset linux-blender-3.4 -j "$jobs"
ctest --preset linux-blender-3.4 -j "$jobs"

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer (Blender 3.4 layout)"
cmake --preset sanitize-blender-3.4 >/dev/null
cmake --build --preset sanitize-blender-3.4 -j "$jobs"
ctest --preset sanitize-blender-3.4 -j "$jobs"

echo "== Windows DLL under Wine (Blender 3.4 layout)"
STRANDLOOM_WINDOWS_PRESET=windows-blender-3.4 bash scripts/windows.sh test

echo "== inside the real Blender 3.4"
bash scripts/test_real_blender.sh
