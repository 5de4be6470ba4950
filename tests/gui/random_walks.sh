#!/bin/bash
# Runs seeded random walks of real mouse and key events over the program
# (tests/gui/randwalk/random_walk.h), each on a fresh start with a display, a window
# manager ($VORBEL_TEST_WM) and a data root of its own:
#   tests/gui/random_walks.sh PROGRAM keys|session SEED[:ACTIONS]...
# PROGRAM is build/bin/tests_gui_randwalk; a seed's ACTIONS default to $ACTIONS (100).
# BUSY=<n> busy loops run beside the walks (0); PARALLEL=<n> walks run at once (1).
# Prints one line a walk; the whole output of a walk that failed or died (the actions
# that led there, each printed before it was done: the same seed makes the same
# choices); then what the walks used, summed: input means x place kind x window x key,
# and each of them alone. Exits non-zero when any walk failed.
set -u
program=${1:?PROGRAM}
weighting=${2:?keys or session}
shift 2
[ $# -gt 0 ] || { echo "name at least one seed" >&2; exit 2; }
case $weighting in keys | session) ;; *) echo "keys or session, not $weighting" >&2; exit 2 ;; esac
here=$(cd "$(dirname "$0")" && pwd)
busy=${BUSY:-0}
parallel=${PARALLEL:-1}
work=$(mktemp -d)
. "$here/../busy_loops.sh"
reported=0
seeds=()
walks=()
stop() {
  stop_busy_loops
  local pid
  for pid in "${walks[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${walks[@]}"; do wait "$pid" 2>/dev/null; done
  # Stopped before the end (a time limit): what the walks under way did so far.
  if [ "$reported" = 0 ]; then
    local seed
    for seed in "${seeds[@]}"; do
      [ -f "$work/$seed.rc" ] || [ ! -f "$work/$seed.log" ] && continue
      echo "random walk $weighting seed $seed: stopped before its end; its output so far, the actions in order:"
      sed 's/^/    /' "$work/$seed.log"
    done
  fi
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM
# Whatever this script starts gets SIGKILL when it dies, however it ends.
with_parent="setpriv --pdeathsig KILL"
start_busy_loops "$busy"

# One walk: its output in $work/<seed>.log, its exit status in $work/<seed>.rc.
walk() {
  local seed=${1%%:*} actions=${ACTIONS:-100}
  [ "$seed" != "$1" ] && actions=${1#*:}
  VORBEL_WALK=$weighting VORBEL_WALK_SEED=$seed VORBEL_WALK_ACTIONS=$actions \
    $with_parent "$here/../run-isolated.sh" "$here/../with-xvfb.sh" "$program" --gtest_color=no \
    >"$work/$seed.log" 2>&1 </dev/null
  echo $? >"$work/$seed.rc"
}

# Waits for one of the walks (not the busy loops) to end.
wait_for_a_walk() {
  local pid left=()
  while :; do
    for pid in "${walks[@]}"; do
      if kill -0 "$pid" 2>/dev/null; then left+=("$pid"); else wait "$pid" 2>/dev/null; fi
    done
    if [ "${#left[@]}" -lt "${#walks[@]}" ]; then
      walks=("${left[@]}")
      return
    fi
    left=()
    sleep 0.5
  done
}

for s in "$@"; do
  seeds+=("${s%%:*}")
  walk "$s" &
  walks+=($!)
  [ "${#walks[@]}" -ge "$parallel" ] && wait_for_a_walk
done
while [ "${#walks[@]}" -gt 0 ]; do wait_for_a_walk; done

reported=1
failed=0
actions=0
for seed in "${seeds[@]}"; do
  rc=$(cat "$work/$seed.rc" 2>/dev/null || echo "none")
  summary=$(grep -m1 '^walk summary:' "$work/$seed.log")
  done_here=$(sed -n 's/^walk summary: seed [0-9]*, [a-z]*, \([0-9]*\) actions.*/\1/p' "$work/$seed.log")
  actions=$((actions + ${done_here:-0}))
  if [ "$rc" = 0 ] && [ -n "$summary" ]; then
    echo "random walk $weighting seed $seed: passed: ${summary#walk summary: }"
    continue
  fi
  failed=$((failed + 1))
  case $rc in
  1) why="it failed" ;;
  124) why="it ran past its time limit" ;;
  none) why="it did not end" ;;
  *) why="it ended with status $rc$([ "$rc" -gt 128 ] 2>/dev/null && echo " (signal $((rc - 128)))")" ;;
  esac
  echo "random walk $weighting seed $seed: FAILED: $why; its output, the actions in order:"
  sed 's/^/    /' "$work/$seed.log"
  echo "random walk $weighting seed $seed: FAILED ($why), replay: ACTIONS=... $0 $program $weighting $seed"
done

# The table, summed over the walks: each row, then each dimension alone.
cat "$work"/*.log | sed -n 's/^walk table: //p' | awk -F'|' '
  { n = $5; rows[$1 " | " $2 " | " $3 " | " $4] += n; means[$1] += n; place[$2] += n; window[$3] += n; key[$4] += n }
  function show(title, a,   k) { print title; for (k in a) printf "  %6d  %s\n", a[k], k | "sort -k2"; close("sort -k2") }
  END {
    show("used: input means | place kind | window | key", rows)
    show("used: input means", means); show("used: place kinds", place); show("used: windows", window); show("used: keys", key)
  }'
# The slowest answer to a probe over the walks, as an idle machine counts it (the limit's measure).
slowest=$(cat "$work"/*.log | sed -n 's/^walk summary: .*slowest answer [0-9.]* s (\([0-9.]*\) s as an idle.*/\1/p' | sort -g | tail -1)
echo "random walks ($weighting): ${#seeds[@]} walks, $actions actions, $failed failed$([ "$busy" -gt 0 ] && echo ", beside $busy busy loops"), slowest probe ${slowest:-none} s"
[ "$failed" = 0 ]
