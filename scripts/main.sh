#!/usr/bin/env bash
# The main job: builds the Linux shared library and the Windows DLL, then runs the demo, which
# plays the add-on's script layer against the library and turns a sample groom into hair cards
# (build/demo/hair.obj, build/demo/hair.png). Extra arguments go to the demo (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)" --target strandloom64 strandloom_demo
bash scripts/windows.sh
echo "built build/linux/libstrandloom64.so ($(nm -D --defined-only build/linux/libstrandloom64.so | awk '$2=="T"' | wc -l) exports)"
echo "built build/windows/strandloom64.dll"
build/linux/tools/strandloom_demo --out build/demo "$@"
