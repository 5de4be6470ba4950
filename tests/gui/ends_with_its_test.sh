#!/bin/sh
# Whatever a GUI test starts ends with it: a stand-in test program runs as ctest runs one
# (under the time keeper, run-isolated.sh, with-xvfb.sh with its Xvfb and window manager,
# and for the JACK tests with-jackd.sh with its server around them) and starts a program
# on a display of its own as the process tests do; once all are up, the test program gets
# SIGKILL (as from a crash, a per-test time limit or a user), or the keeper's first
# process SIGKILL or SIGTERM (a stopped run), or the keeper's limit passes. Each time, no
# process of the run may be left, nor its temporary folder, nor anything of it in the
# system's temporary folder. And a real GUI test program ends at once on the SIGTERM a
# stop or a time limit gives it, not after its last test.
#   tests/gui/ends_with_its_test.sh KEEPER GUI_TEST_PROGRAM
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
keeper=$1
gui_program=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 143' TERM
# What this check starts ends with it too.
with_parent="setpriv --pdeathsig KILL"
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

# Notes the processes of the run started as $1.
note_processes() {
    : >"$tmp/pids"
    for pid in $1 $(descendants "$1"); do
        echo "$pid $(started "$pid") $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >>"$tmp/pids"
    done
}

# The system's temporary folder as a run sees it: each case's run gets a fresh one as
# TMPDIR, so that whatever the run makes there by TMPDIR is seen. What the run's scripts
# and servers write by name into /tmp, whatever TMPDIR says, is looked for there: files
# named "vorbel-*" that were not there before the case (the JACK name pool's lock files
# are shared by every run and kept), and the X server files of the run's displays.
fresh_system_tmp() {
    rm -rf "$tmp/system"
    mkdir "$tmp/system"
    ls -A /tmp | grep '^vorbel-' | sort >"$tmp/named-before"
    : >"$tmp/displays"
}
# What a run left in the system's temporary folder, one "  " line each.
left_in_system_tmp() {
    for entry in $(ls -A "$tmp/system"); do echo "  $tmp/system/$entry"; done
    ls -A /tmp | grep '^vorbel-' | grep -v '^vorbel-jackd-\([0-9]*\|turn\)\.lock$' | sort |
        comm -13 "$tmp/named-before" - | sed 's|^|  /tmp/|'
    for display in $(tr -d ':' <"$tmp/displays"); do
        socket=/tmp/.X11-unix/X$display
        # A display number is free again once the run ended: another server may hold it.
        [ -S "$socket" ] && ! grep -q " $socket\$" /proc/net/unix && echo "  $socket"
        lock=/tmp/.X$display-lock
        [ -f "$lock" ] && ! kill -0 "$(tr -d ' ' <"$lock")" 2>/dev/null && echo "  $lock"
    done
}

# After the run ended: none of its processes, and not its folder $2, nor anything in the
# system's temporary folder, may be left within 5 s. $1 names the case.
nothing_left() {
    left=
    for wait in 1 2 3 4 5 6 7 8 9 10; do
        left=
        while read -r pid start cmd; do
            [ "$(started "$pid")" = "$start" ] && left="$left
  $pid $cmd"
        done <"$tmp/pids"
        [ -d "$2" ] && left="$left
  its folder $2"
        in_tmp=$(left_in_system_tmp)
        [ -n "$in_tmp" ] && left="$left
$in_tmp"
        [ -z "$left" ] && break
        sleep 0.5
    done
    if [ -n "$left" ]; then
        echo "FAIL ($1): left:$left" >&2
        # This check leaves nothing either.
        while read -r pid start cmd; do
            [ "$(started "$pid")" = "$start" ] && kill -9 "$pid" 2>/dev/null
        done <"$tmp/pids"
        rm -rf "$2"
        for path in $in_tmp; do rm -rf "$path"; done
        return 1
    fi
    echo "ok ($1): none of $(wc -l <"$tmp/pids") processes left, nor the folder, nor a file in the temporary folder"
}

# $1: "xvfb", or "jackd" for a run under with-jackd.sh; $2: which process gets the
# signal, "program" or "first" (the keeper), or "limit" for none: the keeper's limit
# passes; $3: the signal.
run_case() {
    label="$1, $2 got SIG${3:-}"
    [ "$2" = limit ] && label="$1, its time limit passed"
    : >"$tmp/ready"
    rm -f "$tmp/program" "$tmp/folder"
    fresh_system_tmp
    jack=
    [ "$1" = jackd ] && jack="$here/with-jackd.sh"
    # Long enough for the run to come up on a busy machine: the keeper counts idle time.
    limit=600
    [ "$2" = limit ] && limit=10
    # The stand-in test program: its own program on a private display, like a process test.
    TMPDIR="$tmp/system" $with_parent "$keeper" "$limit" $jack "$here/run-isolated.sh" "$here/with-xvfb.sh" sh -c '
        setpriv --pdeathsig KILL "$1/with-xvfb.sh" sh -c "echo \$DISPLAY >>$2/displays; echo up >>$2/ready; exec sleep 600" &
        echo "$DISPLAY" >>"$2/displays"
        echo "$TMPDIR" >"$2/folder"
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
    note_processes "$first"
    grep -q Xvfb "$tmp/pids" || { echo "FAIL ($label): no Xvfb seen" >&2; return 1; }
    [ -z "$jack" ] || grep -q jackd "$tmp/pids" || { echo "FAIL ($label): no jackd seen" >&2; return 1; }
    case $2 in
    program) kill -s "$3" "$(cat "$tmp/program")" ;;
    first) kill -s "$3" "$first" ;;
    esac
    wait "$first"
    rc=$?
    if [ "$2" = limit ] && [ "$rc" != 124 ]; then
        echo "FAIL ($label): the keeper ended with $rc, not 124" >&2
        return 1
    fi
    nothing_left "$label" "$(cat "$tmp/folder")"
}

# A GUI test program, stopped with SIGTERM to the first process as its first test runs.
stop_gui_program() {
    label="$(basename "$gui_program") got SIGTERM in its first test"
    fresh_system_tmp
    TMPDIR="$tmp/system" $with_parent "$here/run-isolated.sh" "$here/with-xvfb.sh" sh -c \
        'echo "$TMPDIR" >"$1"; echo "$DISPLAY" >>"$2"; exec "$3"' sh "$tmp/folder" "$tmp/displays" "$gui_program" \
        >"$tmp/out" 2>&1 &
    first=$!
    tries=0
    until grep -q '^\[ RUN' "$tmp/out"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 1200 ] || ! kill -0 "$first" 2>/dev/null; then
            echo "FAIL ($label): no test started in 120 s" >&2
            cat "$tmp/out" >&2
            kill -9 "$first"
            return 1
        fi
        sleep 0.1
    done
    note_processes "$first"
    kill -s TERM "$first"
    stopped=$(date +%s)
    wait "$first"
    took=$(($(date +%s) - stopped))
    # At once: its tests take minutes. Then no test ran to the end of the program.
    if [ "$took" -gt 20 ] || grep -q '^\[  PASSED' "$tmp/out"; then
        echo "FAIL ($label): it ended $took s after it, having run $(grep -c '^\[ RUN' "$tmp/out") tests" >&2
        return 1
    fi
    nothing_left "$label" "$(cat "$tmp/folder")"
}

status=0
run_case xvfb program KILL || status=1
run_case xvfb first KILL || status=1
run_case xvfb first TERM || status=1
run_case xvfb limit || status=1
if command -v jackd >/dev/null 2>&1; then
    for target in "program KILL" "first KILL" "first TERM"; do
        # shellcheck disable=SC2086
        run_case jackd $target || status=1
    done
else
    echo "jackd is not installed: the JACK cases are skipped"
fi
stop_gui_program || status=1
exit $status
