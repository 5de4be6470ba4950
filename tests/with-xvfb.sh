#!/bin/sh
# Runs a command on a private Xvfb display. Xvfb picks a free display number itself
# (-displayfd), so parallel test programs never race for one.
#   tests/with-xvfb.sh <command> [args...]
# With VORBEL_TEST_WM=openbox a window manager runs on the display before the command
# starts, as on a user's desktop: focus, stacking, maximising and placement then behave
# as they do there.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed" >&2
    exit 1
fi
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xpid=$!
wmpid=
cleanup() {
    [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null && wait "$wmpid" 2>/dev/null
    kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# Waits up to 10 s for test $1 on file $2 while process $3 runs; else prints log $4 and fails.
wait_for() {
    tries=0
    while [ ! "$1" "$2" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 200 ] || ! kill -0 "$3" 2>/dev/null; then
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
    openbox --sm-disable --config-file "$(cd "$(dirname "$0")" && pwd)/openbox-rc.xml" --startup "touch $tmp/wm-ready" \
        >"$tmp/wm.log" 2>&1 &
    wmpid=$!
    wait_for -e "$tmp/wm-ready" "$wmpid" "$tmp/wm.log"
    ;;
*)
    echo "unknown VORBEL_TEST_WM: $VORBEL_TEST_WM" >&2
    exit 1
    ;;
esac
"$@"
rc=$?
exit "$rc"
