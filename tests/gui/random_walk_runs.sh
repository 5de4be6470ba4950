#!/bin/bash
# The long runs of the random walks, by hand, each a line:
#   tests/gui/random_walk_runs.sh keys           32 seeds x 625 key walk actions (20,000)
#   tests/gui/random_walk_runs.sh keys-busy      the same beside two busy loops
#   tests/gui/random_walk_runs.sh session        5 seeds x 200 long-session actions (1,000)
#   tests/gui/random_walk_runs.sh session-busy   the same beside six busy loops
#   tests/gui/random_walk_runs.sh session-asan   the same in the sanitizer build (build-asan),
#                                                with the sanitizer options ./test --sanitize sets
# Each walk has a display, openbox and data root of its own (random_walks.sh), PARALLEL of
# them at once (keys: 16, session: 5); BUILD names the build folder (build, or build-asan).
# Prints what random_walks.sh prints, then how long the run took. Exits non-zero when a
# walk failed or died.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
run=${1:?keys, keys-busy, session, session-busy or session-asan}
export VORBEL_TEST_WM=${VORBEL_TEST_WM:-openbox}
build=${BUILD:-$root/build}
case $run in
keys | keys-busy)
  weighting=keys seeds=$(seq 1001 1032) actions=625 parallel=16 ;;
session | session-busy | session-asan)
  weighting=session seeds=$(seq 2001 2005) actions=200 parallel=5 ;;
*) echo "keys, keys-busy, session, session-busy or session-asan, not $run" >&2; exit 2 ;;
esac
case $run in
keys-busy) busy=2 ;;
session-busy) busy=6 ;;
*) busy=0 ;;
esac
if [ "$run" = session-asan ]; then
  build=${BUILD:-$root/build-asan}
  export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/leaks.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export VORBEL_GUI_TEST_TIMEOUT=${VORBEL_GUI_TEST_TIMEOUT:-240}   # a leg of 25 actions, several times slower
fi
program=$build/bin/tests_gui_randwalk
[ -x "$program" ] || { echo "no $program: build the target tests_gui_randwalk there" >&2; exit 2; }
start=$(date +%s)
ACTIONS=${ACTIONS:-$actions} PARALLEL=${PARALLEL:-$parallel} BUSY=$busy \
  "$root/tests/gui/random_walks.sh" "$program" "$weighting" $seeds
rc=$?
echo "random walk run $run: $(($(date +%s) - start)) s"
exit $rc
