#!/usr/bin/env bash
# Makes dist/strandloom-addon-<version>.zip, the add-on as Blender's Preferences (Add-ons,
# Install) take it: the folder strandloom/ at the top, holding the add-on, the ctypes binding
# and the library of every build (Linux and Windows, Blender 2.93 and 3.4 layouts), each built
# here first. Prints the zip's path on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${STRANDLOOM_JOBS:-$(nproc)}
version=$(sed -n 's/^project([^)]*VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt | head -n 1)
version=${version:-0.1.0}

stage=build/addon/strandloom
rm -rf build/addon
mkdir -p "$stage" dist
for preset in linux linux-blender-3.4 windows windows-blender-3.4; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target strandloom64 >/dev/null
  case "$preset" in
    linux*) file=libstrandloom64.so ;;
    windows*) file=strandloom64.dll ;;
  esac
  layout=${preset#*-blender-}
  [ "$layout" = "$preset" ] && layout=2.93
  folder="$stage/lib/${preset%%-*}-blender-$layout"
  mkdir -p "$folder"
  cp "build/$preset/$file" "$folder/"
done
cp addon/strandloom/*.py python/strandloom.py "$stage/"
cp LICENSE* COPYING* "$stage/" 2>/dev/null || true
# bl_info carries the release's version.
IFS=. read -r major minor patch <<<"$version"
sed -i "s/\"version\": ([0-9, ]*)/\"version\": (${major:-0}, ${minor:-0}, ${patch:-0})/" \
  "$stage/__init__.py"
zip_file="$PWD/dist/strandloom-addon-$version.zip"
rm -f "$zip_file"
(cd build/addon && find strandloom -type f | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$zip_file")
echo "$zip_file"
