#!/usr/bin/env bash
# The add-on inside Debian's Blender 3.4: packages the zip, installs it into a temporary user
# folder and runs tests/addon/ (test_addon.py in the background, test_addon_window.py in a window
# under Xvfb, which saves its screenshots in build/addon-test/).
set -euo pipefail
cd "$(dirname "$0")/.."
zip_file=$(bash scripts/package_addon.sh | tail -n 1)
user=$(mktemp -d)
trap 'rm -rf "$user"' EXIT
export STRANDLOOM_ADDON_ZIP="$zip_file" BLENDER_USER_SCRIPTS="$user/scripts"
export BLENDER_USER_CONFIG="$user/config" STRANDLOOM_SHOTS="$PWD/build/addon-test"
mkdir -p "$BLENDER_USER_SCRIPTS" "$BLENDER_USER_CONFIG" "$STRANDLOOM_SHOTS"
status=0
echo "-- tests/addon/test_addon.py"
blender -b --factory-startup --python-exit-code 1 --python tests/addon/test_addon.py || status=1
rm -rf "$BLENDER_USER_SCRIPTS/addons"
echo "-- tests/addon/test_addon_window.py"
xvfb-run -a -s "-screen 0 1280x1024x24" blender --factory-startup --enable-event-simulate \
  --python-exit-code 1 --python tests/addon/test_addon_window.py || status=1
exit $status
