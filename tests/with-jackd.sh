#!/bin/sh
# Runs a command against a private JACK server with the dummy driver, so that JACK
# tests need no sound card and parallel runs do not share a server.
#   tests/with-jackd.sh <command> [args...]
set -u
if ! command -v jackd >/dev/null 2>&1; then
    echo "jackd is not installed: JACK test skipped"
    exit 0
fi
if ! command -v jack_wait >/dev/null 2>&1; then
    echo "jackd is installed but jack_wait is missing: cannot tell when the server is ready" >&2
    exit 1
fi

name="vorbel-test-$$-$(date +%s%N)"
export JACK_DEFAULT_SERVER="$name"
export JACK_NO_START_SERVER=1
log=$(mktemp "${TMPDIR:-/tmp}/jackd-log.XXXXXX")

jackd -n "$name" --no-realtime -d dummy -r 48000 -p 256 >"$log" 2>&1 &
jackd_pid=$!

stop_jackd() {
    if kill -0 "$jackd_pid" 2>/dev/null; then
        kill -TERM "$jackd_pid" 2>/dev/null
        i=0
        while kill -0 "$jackd_pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
        kill -KILL "$jackd_pid" 2>/dev/null
    fi
    wait "$jackd_pid" 2>/dev/null
    rm -f "$log"
}
trap stop_jackd EXIT
trap 'exit 130' INT TERM

if ! jack_wait -s "$name" -w -t 5 >/dev/null 2>&1; then
    echo "jackd did not start (server \"$name\"); its output:" >&2
    cat "$log" >&2
    exit 1
fi

"$@"
exit $?
