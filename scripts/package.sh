#!/usr/bin/env bash
# Makes dist/strandloom-<version>.zip: what an add-on author ships beside the add-on's scripts —
# the Linux library, the Windows DLL, the Python binding, exports.h, the README and the license,
# side by side. Both libraries are Release builds, installed with cmake --install and stripped.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRANDLOOM_WERROR=ON \
  -DSTRANDLOOM_TESTS=OFF -DSTRANDLOOM_BENCH=OFF -DSTRANDLOOM_TOOLS=OFF >/dev/null
cmake --build build/package -j "$(nproc)" --target strandloom64
bash scripts/windows.sh

stage=build/package/stage
rm -rf "$stage"
cmake --install build/package --prefix "$stage/linux" --strip >/dev/null
cmake --install build/windows --prefix "$stage/windows" --strip >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
[ -n "$version" ] || { echo "no project version in build/package/CMakeCache.txt" >&2; exit 1; }

mkdir -p dist
python3 - "$stage" "dist/strandloom-$version.zip" <<'PY'
import os
import sys
import zipfile

stage, out = sys.argv[1], sys.argv[2]
files = {
    "libstrandloom64.so": "linux/lib/libstrandloom64.so",
    "strandloom64.dll": "windows/bin/strandloom64.dll",
    "strandloom.py": "linux/lib/strandloom/strandloom.py",
    "exports.h": "linux/include/strandloom/exports.h",
    "README.md": "linux/share/doc/strandloom/README.md",
    "LICENSE": "linux/share/doc/strandloom/LICENSE",
}
with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED) as z:
    for name, source in files.items():
        z.write(os.path.join(stage, source), name)
os.replace(out + ".part", out)
PY
echo "packaged dist/strandloom-$version.zip"
