#!/bin/sh
# Runs a test program with HOME, XDG_* (the runtime folder too) and VORBEL_HOME in a
# fresh temporary folder. The program gets SIGKILL when this shell dies (ctest's time
# limit kills only this shell), so nothing of a test outlives it.
set -u
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/config" "$tmp/data" "$tmp/vorbel" "$tmp/run"
chmod 700 "$tmp/run"
HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" VORBEL_HOME="$tmp/vorbel" \
XDG_RUNTIME_DIR="$tmp/run" \
TMPDIR="$tmp" setpriv --pdeathsig KILL "$@"
