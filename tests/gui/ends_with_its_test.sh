#!/bin/sh
# Whatever a GUI test starts ends with it: a stand-in test program runs as ctest runs one
# (run-isolated.sh, with-xvfb.sh with its Xvfb and window manager) and starts a program on
# a display of its own as the process tests do; once all are up, the test program gets
# SIGKILL (as from a crash, a per-test time limit or a user), and then its first process
# (as from ctest's time limit). Each time, no process of the run may be left.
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

# $1: which process gets SIGKILL, "program" or "first".
run_case() {
    : >"$tmp/ready"
    # The stand-in test program: its own program on a private display, like a process test.
    "$here/run-isolated.sh" "$here/with-xvfb.sh" sh -c '
        setpriv --pdeathsig KILL "$1/with-xvfb.sh" sh -c "echo up >>$2/ready; exec sleep 600" &
        echo $$ >"$2/program"
        wait' sh "$here" "$tmp" &
    first=$!
    tries=0
    until [ -s "$tmp/program" ] && [ -s "$tmp/ready" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 600 ]; then
            echo "FAIL ($1): the run did not come up in 60 s" >&2
            kill -9 "$first"
            return 1
        fi
        sleep 0.1
    done
    : >"$tmp/pids"
    for pid in $first $(descendants "$first"); do
        echo "$pid $(started "$pid") $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >>"$tmp/pids"
    done
    grep -q Xvfb "$tmp/pids" || { echo "FAIL ($1): no Xvfb seen" >&2; return 1; }
    if [ "$1" = program ]; then kill -9 "$(cat "$tmp/program")"; else kill -9 "$first"; fi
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
        echo "FAIL ($1 killed): left running:$left" >&2
        return 1
    fi
    echo "ok ($1 killed): none of $(wc -l <"$tmp/pids") processes left"
}
status=0
run_case program || status=1
run_case first || status=1
exit $status
