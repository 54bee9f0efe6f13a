#!/usr/bin/env bash
# Makes the package, unpacks it into a temporary folder and loads both libraries from there: the
# Linux library through the unpacked Python binding, the DLL under Wine by a Windows program that
# also reads its version resource.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== package: unpacked and loaded"
bash scripts/package.sh
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
export WINEDEBUG=-all WINEPREFIX="$PWD/build/wineprefix" WINEDLLOVERRIDES="mscoree,mshtml="
version=$(sed -n "s/^CMAKE_PROJECT_VERSION:STATIC=//p" build/package/linux-blender-2.93/CMakeCache.txt)
python3 tests/package/check_package.py "dist/strandloom-$version.zip" "$version" "$wine" \
  build/windows/strandloom_dll_check.exe build/package/stage/linux-blender-2.93
