#!/usr/bin/env bash
# Runs the tests inside Debian's Blender 3.4 (tests/blender/) against the 3.4 build: each script
# in the background, the view tests in a window under Xvfb. Builds the library when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
lib=build/linux-blender-3.4/libstrandloom64.so
if [ ! -f "$lib" ]; then
  cmake --preset linux-blender-3.4 >/dev/null
  cmake --build --preset linux-blender-3.4 -j "$(nproc)" --target strandloom64
fi
export STRANDLOOM_LIBRARY="$PWD/$lib"
status=0
for script in tests/blender/test_*.py; do
  echo "-- $script"
  if [[ "$script" == *_window.py ]]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" blender --factory-startup --enable-event-simulate \
      --python-exit-code 1 --python "$script" || status=1
  else
    blender -b --factory-startup --python-exit-code 1 --python "$script" || status=1
  fi
done
exit $status
