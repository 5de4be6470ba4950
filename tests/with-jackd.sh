#!/bin/sh
# Runs a command against a private JACK server with the dummy driver, so that JACK
# tests need no sound card and parallel runs do not share a server.
#   tests/with-jackd.sh <command> [args...]
#   tests/with-jackd.sh --later <command> [args...]   only takes a server name for the
#       command (JACK_DEFAULT_SERVER), which starts and stops the server itself
# Whatever starts here ends with this script, however it ends: the command gets SIGKILL
# and the server SIGTERM (it frees its name as it stops) when this shell dies, so a
# SIGKILL of the shell (ctest's time limit) leaves no server or command running, and the
# server's log goes with the run's own folder (tests/run-folder.sh).
set -u
with_parent="setpriv --pdeathsig"   # a simple command: the shell forks it straight
cmdpid=
# The command runs in the background, so that a SIGTERM or SIGINT runs the cleanup at
# once (a shell holds its traps while a foreground command runs); it keeps the input.
run_command() {
    $with_parent KILL "$@" <&0 8>&- 9>&- &
    cmdpid=$!
    wait "$cmdpid"
    rc=$?
    cmdpid=
    exit "$rc"
}
stop_command() {
    [ -n "$cmdpid" ] && kill "$cmdpid" 2>/dev/null && wait "$cmdpid" 2>/dev/null
}
later=0
if [ "${1:-}" = "--later" ]; then
    later=1
    shift
fi
if ! command -v jackd >/dev/null 2>&1; then
    echo "jackd is not installed: JACK test skipped"
    exit 0
fi
for tool in jack_wait flock; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "jackd is installed but $tool is missing" >&2
        exit 1
    fi
done

# jackd keeps a machine-wide table of at most 8 server names and frees an entry only
# when a server of the same name starts again, so the names come from a small pool:
# a run takes the first free one (held by a lock for the whole run).
name=""
for slot in 0 1 2 3; do
    exec 9>"/tmp/vorbel-jackd-$slot.lock"
    if flock -n 9; then
        name="vorbel-test-$slot"
        break
    fi
done
if [ -z "$name" ]; then
    exec 9>"/tmp/vorbel-jackd-0.lock"
    if ! flock -w 100 9; then
        echo "no JACK test server name came free within 100 s" >&2
        exit 1
    fi
    name="vorbel-test-0"
fi

export JACK_DEFAULT_SERVER="$name"
export JACK_NO_START_SERVER=1
if [ "$later" = 1 ]; then
    trap stop_command EXIT
    trap 'exit 130' INT TERM
    run_command "$@"
fi
# The server's log lies in a folder of this run, which goes with it however it ends.
. "$(dirname "$0")/run-folder.sh"
log="$run_folder/jackd.log"

# Two servers starting or stopping at the same moment trip over the shared table, so
# starts and stops take turns.
exec 8>/tmp/vorbel-jackd-turn.lock
if ! flock -w 60 8; then
    echo "another JACK test server kept the start lock for 60 s" >&2
    exit 1
fi
# Synchronous (-S): a late cycle then makes the server wait for its clients. A server
# that runs asynchronously (jackd's default) starts the next cycle over clients still in
# the late one, and a receiver then misses a cycle's messages or reads them twice,
# whatever the sender did: what a test counts would be JACK's loss, not the program's.
# Real-time where the system grants it: at ordinary priority the server's cycles, and its
# clients' with them, wait behind every busy process of the machine, and a test would
# measure the scheduler instead of the program.
realtime=--no-realtime
if chrt -f 10 true 2>/dev/null; then realtime="--realtime --realtime-priority 10"; fi
$with_parent TERM jackd -n "$name" -S $realtime -d dummy -r 48000 -p 256 >"$log" 2>&1 8>&- 9>&- &
jackd_pid=$!

stop_jackd() {
    stop_command
    flock -w 60 8
    if kill -0 "$jackd_pid" 2>/dev/null; then
        kill -TERM "$jackd_pid" 2>/dev/null
        i=0
        while kill -0 "$jackd_pid" 2>/dev/null && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
        if kill -0 "$jackd_pid" 2>/dev/null; then
            echo "jackd did not stop within 20 s; killed" >&2
            kill -KILL "$jackd_pid" 2>/dev/null
        fi
    fi
    wait "$jackd_pid" 2>/dev/null
    flock -u 8
}
trap stop_jackd EXIT
trap 'exit 130' INT TERM

if ! jack_wait -s "$name" -w -t 5 >/dev/null 2>&1; then
    echo "jackd did not start (server \"$name\"); its output:" >&2
    cat "$log" >&2
    exit 1
fi
flock -u 8

run_command "$@"
