#!/bin/sh
# Runs a test program with HOME, XDG_* (the runtime folder too), VORBEL_HOME and TMPDIR
# in a fresh temporary folder, which goes with the run however it ends, a SIGKILL (which
# no trap sees) included (tests/run-folder.sh). The program gets SIGKILL when this shell
# dies (ctest's time limit kills only the first process); a SIGTERM, SIGINT or SIGHUP of
# this shell passes on to it as SIGTERM, and the shell ends with it.
set -u
. "$(dirname "$0")/run-folder.sh"
tmp=$run_folder
mkdir -p "$tmp/home" "$tmp/config" "$tmp/data" "$tmp/vorbel" "$tmp/run"
chmod 700 "$tmp/run"
# In the background, so that a signal's trap runs at once (a shell holds its traps while
# a foreground command runs); the program keeps this terminal's input.
HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" VORBEL_HOME="$tmp/vorbel" \
XDG_RUNTIME_DIR="$tmp/run" \
TMPDIR="$tmp" setpriv --pdeathsig KILL "$@" <&0 &
pid=$!
stop() {
    kill -s TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exit "$1"
}
trap 'stop 143' TERM
trap 'stop 129' HUP
trap 'stop 130' INT
wait "$pid"
