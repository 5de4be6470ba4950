#!/bin/sh
# Runs a test program with HOME, XDG_* (the runtime folder too) and VORBEL_HOME in a
# fresh temporary folder, which goes with the run however it ends, a SIGKILL (which no
# trap sees) included: this shell and every process it starts hold a lock on a file in
# it, and a watcher started first takes that lock, which it gets once they have all
# ended, and removes the folder. The program gets SIGKILL when this shell dies (ctest's
# time limit kills only the first process); a SIGTERM, SIGINT or SIGHUP of this shell
# passes on to it as SIGTERM, and the shell ends with it.
set -u
tmp=$(mktemp -d)
exec 7>"$tmp/.run"
flock -x 7
# The watcher ignores what stops the run (a terminal's Ctrl+C reaches the whole group)
# and holds neither the lock nor this run's output.
(trap '' INT TERM HUP; exec flock -x "$tmp/.run" rm -rf "$tmp") 7>&- </dev/null >/dev/null 2>&1 &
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
