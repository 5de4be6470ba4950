#!/bin/sh
# Runs a test program with HOME, XDG_* and VORBEL_HOME in a fresh temporary folder.
set -u
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/config" "$tmp/data" "$tmp/vorbel"
HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" VORBEL_HOME="$tmp/vorbel" \
TMPDIR="$tmp" "$@"
