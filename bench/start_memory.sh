#!/bin/bash
# Resident memory of the program at start (an empty song, the main window shown) and
# after it opened a song of 1,000,000 events (a Standard MIDI File that bench_midi_files
# writes), each with the mappings that hold the most. The data root is made fresh, with
# settings that skip the first start's questions. Needs a display:
#   tests/run-isolated.sh tests/with-xvfb.sh bench/start_memory.sh build/bin
set -u
bin=${1:?folder of vorbel and bench_midi_files}
root=${VORBEL_HOME:?run it through tests/run-isolated.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/fresh_root.sh"

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null; }

# Waits for the main window, then until the resident size holds still for a second.
settle() {
  local pid=$1 last=0 now same=0 i=0
  while ! xwininfo -root -tree 2>/dev/null | grep -q '"VORBEL Rozavediradi 6'; do
    sleep 0.05
    i=$((i + 1))
    [ $i -gt 1200 ] && { echo "no main window" >&2; return 1; }
  done
  while [ $same -lt 5 ]; do
    sleep 0.2
    now=$(rss_kib "$pid")
    [ -z "$now" ] && { echo "the program ended" >&2; return 1; }
    if [ $((now > last ? now - last : last - now)) -lt 256 ]; then same=$((same + 1)); else same=0; fi
    last=$now
  done
}

report() {
  local pid=$1 what=$2
  echo "== $what"
  grep -E '^(VmRSS|RssAnon|RssFile|RssShmem|VmHWM):' "/proc/$pid/status"
  echo "largest mappings (Rss kB, Private_Dirty kB, mapping):"
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anon]"; next }
    /^Rss:/ { rss[name] += $2 }
    /^Private_Dirty:/ { dirty[name] += $2 }
    END { for (n in rss) printf "%8d %8d  %s\n", rss[n], dirty[n], n }
  ' "/proc/$pid/smaps" | sort -rn | head -${VORBEL_MAPPINGS:-15}
}

run() {
  local what=$1
  shift
  fresh_root "$root" "Loopback 1"
  VORBEL_MIDI_BACKEND=loopback "$bin/vorbel" "$@" >"$work/log" 2>&1 &
  local pid=$!
  if settle $pid; then report $pid "$what"; fi
  kill -TERM $pid 2>/dev/null
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
  kill -KILL $pid 2>/dev/null
  wait $pid 2>/dev/null
}

"$bin/bench_midi_files" --write-files "$work" || exit 1
run "start, empty song"
run "after opening 1,000,000 events (big_f1.mid)" "$work/big_f1.mid"
