#!/usr/bin/env bash
# Makes dist/strandloom-<version>.zip: what an add-on author ships beside the add-on's scripts —
# the Python binding, exports.h, the README and the license, and for each Blender layout a folder
# (blender-2.93/, blender-3.4/) with the Linux library and the Windows DLL, from which the binding
# loads the one that fits the running Blender. The libraries are Release builds, installed with
# cmake --install and stripped.
set -euo pipefail
cd "$(dirname "$0")/.."
stage=build/package/stage
rm -rf "$stage"
for host in blender-2.93 blender-3.4; do
  linux=build/package/linux-$host
  cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRANDLOOM_WERROR=ON \
    -DSTRANDLOOM_HOST=$host -DSTRANDLOOM_TESTS=OFF -DSTRANDLOOM_BENCH=OFF -DSTRANDLOOM_TOOLS=OFF \
    >/dev/null
  cmake --build "$linux" -j "$(nproc)" --target strandloom64
  cmake --install "$linux" --prefix "$stage/linux-$host" --strip >/dev/null
  windows=windows
  [ $host = blender-2.93 ] || windows=windows-$host
  STRANDLOOM_WINDOWS_PRESET=$windows bash scripts/windows.sh
  cmake --install "build/$windows" --prefix "$stage/windows-$host" --strip >/dev/null
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/linux-blender-2.93/CMakeCache.txt)
[ -n "$version" ] || { echo "no project version in the package build" >&2; exit 1; }

mkdir -p dist
python3 - "$stage" "dist/strandloom-$version.zip" <<'PY'
import os
import sys
import zipfile

stage, out = sys.argv[1], sys.argv[2]
files = {
    "strandloom.py": "linux-blender-2.93/lib/strandloom/strandloom.py",
    "exports.h": "linux-blender-2.93/include/strandloom/exports.h",
    "README.md": "linux-blender-2.93/share/doc/strandloom/README.md",
    "LICENSE": "linux-blender-2.93/share/doc/strandloom/LICENSE",
}
for host in ("blender-2.93", "blender-3.4"):
    files[f"{host}/libstrandloom64.so"] = f"linux-{host}/lib/libstrandloom64.so"
    files[f"{host}/strandloom64.dll"] = f"windows-{host}/bin/strandloom64.dll"
with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED) as z:
    for name, source in files.items():
        z.write(os.path.join(stage, source), name)
os.replace(out + ".part", out)
PY
echo "packaged dist/strandloom-$version.zip"
bash scripts/package_addon.sh | tail -n 1 | sed "s/^/packaged /"
