#!/bin/sh
# Runs a command on a private Xvfb display. Xvfb picks a free display number itself
# (-displayfd), so parallel test programs never race for one.
#   tests/with-xvfb.sh <command> [args...]
# With VORBEL_TEST_WM=openbox a window manager runs on the display before the command
# starts, as on a user's desktop: focus, stacking, maximising and placement then behave
# as they do there.
# Whatever starts here ends with this script, however it ends: each process gets SIGKILL
# when this shell dies (its parent-death signal), so a SIGKILL of the shell (ctest's time
# limit kills only the process it started) leaves no display, window manager or command.
# Xvfb gets SIGTERM instead: it removes its socket and lock in /tmp as it stops.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed" >&2
    exit 1
fi
with_parent="setpriv --pdeathsig KILL"   # a simple command: the shell forks it straight
tmp=$(mktemp -d)
setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xpid=$!
wmpid=
cmdpid=
cleanup() {
    for pid in $cmdpid $wmpid $xpid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# Waits for test $1 on file $2 while process $3 runs; else prints log $4 and fails. The
# limit, 120 s, is far above what a start needs: with many displays starting at once on a
# busy machine Xvfb took over 10 s. A process that ended fails at once.
wait_for() {
    tries=0
    while [ ! "$1" "$2" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 2400 ] || ! kill -0 "$3" 2>/dev/null; then
            cat "$4" >&2
            exit 1
        fi
        sleep 0.05
    done
}
wait_for -s "$tmp/display" "$xpid" "$tmp/xvfb.log"
DISPLAY=":$(head -n1 "$tmp/display")"
export DISPLAY
export NO_AT_BRIDGE=1 GDK_BACKEND=x11
case "${VORBEL_TEST_WM:-}" in
'' | none) ;;
openbox)
    if ! command -v openbox >/dev/null 2>&1; then
        echo "openbox is not installed" >&2
        exit 1
    fi
    # The command starts once openbox manages the screen (its --startup hook has run).
    $with_parent openbox --sm-disable --config-file "$(cd "$(dirname "$0")" && pwd)/openbox-rc.xml" \
        --startup "touch $tmp/wm-ready" >"$tmp/wm.log" 2>&1 &
    wmpid=$!
    wait_for -e "$tmp/wm-ready" "$wmpid" "$tmp/wm.log"
    ;;
*)
    echo "unknown VORBEL_TEST_WM: $VORBEL_TEST_WM" >&2
    exit 1
    ;;
esac
# In the background, so that a SIGTERM or SIGINT runs the cleanup at once (a shell holds
# its traps while a foreground command runs); the command keeps this terminal's input.
$with_parent "$@" <&0 &
cmdpid=$!
wait "$cmdpid"
rc=$?
cmdpid=
exit "$rc"
