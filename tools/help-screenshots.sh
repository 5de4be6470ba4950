#!/bin/sh
# Takes the help book's pictures of the program's windows from the running program
# under Xvfb (the GUI test that opens them) and puts them into resources/help/images.
#   tools/help-screenshots.sh [build folder]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
cmake --build "$build" --target tests_gui_app vorbel_data >/dev/null
VORBEL_SCREENSHOT_DIR="$shots" JACK_NO_START_SERVER=1 VORBEL_MIDI_BACKEND=loopback VORBEL_SYNTH=off \
    "$here/tests/run-isolated.sh" "$here/tests/with-xvfb.sh" "$build/bin/tests_gui_app" \
    --gtest_filter='HelpKey.F1InASongWindowOpensThatWindowsPage' >/dev/null
mkdir -p "$here/resources/help/images"
for picture in "$shots"/help-*.png; do
    cp "$picture" "$here/resources/help/images/$(basename "$picture" | sed 's/^help-//')"
done
ls -l "$here/resources/help/images"
