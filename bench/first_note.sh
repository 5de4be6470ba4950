#!/bin/bash
# Time from starting the program with a song until its first note-on reaches another
# JACK client, Play fired as a user fires it: the Space key typed into the main window
# (xdotool, through the X server's test extension). Each run starts on a fresh data root
# whose settings skip the first start's questions and send output 1 to the peer
# (jack_midi_dump). Prints per run: main window mapped, song shown, first note-on, each
# from the process start, and the last stage (key to note) alone. Run it as
#   tests/run-isolated.sh tests/with-xvfb.sh tests/with-jackd.sh bench/first_note.sh build/bin [song] [runs]
# Without a song it plays small.mid (1,000 events in 256 tracks, from bench_midi_files).
set -u
bin=${1:?folder of vorbel and bench_midi_files}
song=${2:-}
runs=${3:-5}
root=${VORBEL_HOME:?run it through tests/run-isolated.sh}
[ -n "${JACK_DEFAULT_SERVER:-}" ] || { echo "run it through tests/with-jackd.sh" >&2; exit 1; }
for tool in xdotool jack_midi_dump stdbuf; do
  command -v $tool >/dev/null || { echo "$tool is missing (scripts/install-deps)" >&2; exit 1; }
done
work=$(mktemp -d)
peer=""
program=""
cleanup() {
  [ -n "$program" ] && kill -KILL "$program" 2>/dev/null
  [ -n "$peer" ] && kill "$peer" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "$song" ]; then
  "$bin/bench_midi_files" --write-files "$work" || exit 1
  song="$work/small.mid"
fi
title=$(basename "$song")
title=${title%.*}

now_ns() { date +%s%N; }
ms() { echo $(( ($2 - $1) / 1000000 )); }

. "$(dirname "$0")/fresh_root.sh"

# Waits (up to 20 s) until a window whose name holds $1 is mapped; prints its id.
window_named() {
  local id i=0
  while :; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    i=$((i + 1))
    [ $i -gt 4000 ] && return 1
    sleep 0.005
  done
}

for run in $(seq "$runs"); do
  fresh_root "$root" "midi-monitor:input"
  rm -f "$work/note"
  # The peer: the first note-on line it prints is time-stamped here, as it arrives.
  rm -f "$work/fifo" && mkfifo "$work/fifo"
  # Its lines read "frame: status data1 data2 text", in hex.
  (while read -r _ status _ velocity _; do
     case "$status" in 9?) [ "$velocity" != 00 ] && { now_ns >"$work/note"; break; } ;; esac
   done; exec cat >/dev/null) <"$work/fifo" &
  reader=$!
  stdbuf -oL jack_midi_dump >"$work/fifo" 2>/dev/null &
  peer=$!
  until jack_lsp 2>/dev/null | grep -q '^midi-monitor:input$'; do sleep 0.01; done

  start=$(now_ns)
  VORBEL_MIDI_BACKEND=jack "$bin/vorbel" "$song" >"$work/log" 2>&1 &
  program=$!
  window_named "VORBEL Rozavediradi 6" >/dev/null || { echo "run $run: no main window" >&2; exit 1; }
  mapped=$(now_ns)
  # The song is shown when its name is in the main window's title.
  id=$(window_named "$title") || { echo "run $run: the song did not open" >&2; exit 1; }
  shown=$(now_ns)
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  key=$(now_ns)
  xdotool key space
  i=0
  while [ ! -s "$work/note" ]; do
    i=$((i + 1))
    [ $i -gt 2000 ] && { echo "run $run: no note-on within 20 s" >&2; exit 1; }
    sleep 0.01
  done
  note=$(cat "$work/note")
  echo "run $run: window mapped $(ms $start $mapped) ms, song shown $(ms $start $shown) ms," \
    "first note-on $(ms $start $note) ms (Space to note-on $(ms $key $note) ms)"
  kill -TERM "$program" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.05; done
  kill -KILL "$program" 2>/dev/null
  wait "$program" 2>/dev/null
  program=""
  kill "$peer" 2>/dev/null
  wait "$peer" "$reader" 2>/dev/null
  peer=""
done
