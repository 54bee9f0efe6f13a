#!/usr/bin/env bash
# The main job: builds the Linux shared library and the Windows DLL and lists their exports.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)" --target strandloom64
bash scripts/windows.sh
echo "Linux: build/linux/libstrandloom64.so"
nm -D --defined-only build/linux/libstrandloom64.so | awk '$2=="T"{print "  " $3}' | sort
echo "Windows: build/windows/strandloom64.dll"
x86_64-w64-mingw32-objdump -p build/windows/strandloom64.dll |
  awk '/\[Ordinal\/Name Pointer\] Table/{t=1;next} t&&NF==0{t=0} t{print "  " $NF}' | sort
