#!/usr/bin/env bash
# Cross-builds strandloom64.dll with MinGW-w64; with "test", runs the Windows test program
# under Wine beside the DLL.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${STRANDLOOM_WINDOWS_PRESET:-windows}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
[ "${1:-}" = test ] || exit 0
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
export WINEDEBUG=-all WINEPREFIX="$PWD/build/wineprefix" WINEDLLOVERRIDES="mscoree,mshtml="
cd "build/$preset"
"$wine" tests/strandloom_wine_tests.exe "$@" </dev/null
