#!/bin/sh
# Whatever a GUI test starts ends with it: a stand-in test program runs as ctest runs one
# (run-isolated.sh, with-xvfb.sh with its Xvfb and window manager, and for the JACK tests
# with-jackd.sh with its server around them) and starts a program on a display of its own
# as the process tests do; once all are up, the test program gets SIGKILL (as from a
# crash, a per-test time limit or a user), then its first process SIGKILL (as from
# ctest's time limit) or SIGTERM. Each time, no process of the run may be left.
#   tests/gui/ends_with_its_test.sh
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export VORBEL_TEST_WM="${VORBEL_TEST_WM:-openbox}"

# The processes below $1, one "pid start-time" a line (the start time tells a reused pid).
descendants() {
    ps -e -o pid=,ppid= | awk -v root="$1" '
        { parent[$1] = $2 }
        END { n = 1; list[1] = root
              for (changed = 1; changed;) { changed = 0
                  for (p in parent) if (!(p in seen) && (parent[p] in want || parent[p] == root)) {
                      seen[p] = 1; want[p] = 1; changed = 1; print p } } }'
}
started() { cut -d' ' -f22 "/proc/$1/stat" 2>/dev/null; }

# $1: "xvfb", or "jackd" for a run under with-jackd.sh; $2: which process gets the
# signal, "program" or "first"; $3: the signal.
run_case() {
    label="$1, $2 got SIG$3"
    : >"$tmp/ready"
    jack=
    [ "$1" = jackd ] && jack="$here/with-jackd.sh"
    # The stand-in test program: its own program on a private display, like a process test.
    $jack "$here/run-isolated.sh" "$here/with-xvfb.sh" sh -c '
        setpriv --pdeathsig KILL "$1/with-xvfb.sh" sh -c "echo up >>$2/ready; exec sleep 600" &
        echo $$ >"$2/program"
        wait' sh "$here" "$tmp" &
    first=$!
    tries=0
    until [ -s "$tmp/program" ] && [ -s "$tmp/ready" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 600 ]; then
            echo "FAIL ($label): the run did not come up in 60 s" >&2
            kill -9 "$first"
            return 1
        fi
        sleep 0.1
    done
    : >"$tmp/pids"
    for pid in $first $(descendants "$first"); do
        echo "$pid $(started "$pid") $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >>"$tmp/pids"
    done
    grep -q Xvfb "$tmp/pids" || { echo "FAIL ($label): no Xvfb seen" >&2; return 1; }
    [ -z "$jack" ] || grep -q jackd "$tmp/pids" || { echo "FAIL ($label): no jackd seen" >&2; return 1; }
    if [ "$2" = program ]; then kill -s "$3" "$(cat "$tmp/program")"; else kill -s "$3" "$first"; fi
    wait "$first" 2>/dev/null
    left=
    for wait in 1 2 3 4 5 6 7 8 9 10; do
        left=
        while read -r pid start cmd; do
            [ "$(started "$pid")" = "$start" ] && left="$left
  $pid $cmd"
        done <"$tmp/pids"
        [ -z "$left" ] && break
        sleep 0.5
    done
    rm -f "$tmp/program"
    if [ -n "$left" ]; then
        echo "FAIL ($label): left running:$left" >&2
        # This check leaves nothing either.
        while read -r pid start cmd; do
            [ "$(started "$pid")" = "$start" ] && kill -9 "$pid" 2>/dev/null
        done <"$tmp/pids"
        return 1
    fi
    echo "ok ($label): none of $(wc -l <"$tmp/pids") processes left"
}
status=0
run_case xvfb program KILL || status=1
run_case xvfb first KILL || status=1
if command -v jackd >/dev/null 2>&1; then
    for target in "program KILL" "first KILL" "first TERM"; do
        # shellcheck disable=SC2086
        run_case jackd $target || status=1
    done
else
    echo "jackd is not installed: the JACK cases are skipped"
fi
exit $status
