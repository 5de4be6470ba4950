#!/bin/bash
# Time from starting the program to the first note of its starting song, composed: the
# program starts on a fresh data root, opens its starting song ("Normal": a band style and
# chords), F7 composes it and Space plays it, both typed into the main window as a user
# types them (xdotool, through the X server's test extension). The settings skip the first
# start's questions, send output 1 to another JACK client (jack_midi_dump), leave playing
# to the Space key (no replay after composing) and have the composer write its log, whose
# last line tells that composing is over. Prints per run, from the process start: main
# window mapped, starting song shown, compose done, play started (the first message at the
# peer after Space) and first note-on; then F7 to compose done and Space to first note-on.
# Run it as
#   tests/run-isolated.sh tests/with-xvfb.sh tests/with-jackd.sh bench/first_note.sh build/bin [runs]
set -u
bin=${1:?folder of vorbel}
runs=${2:-5}
root=${VORBEL_HOME:?run it through tests/run-isolated.sh}
[ -n "${JACK_DEFAULT_SERVER:-}" ] || { echo "run it through tests/with-jackd.sh" >&2; exit 1; }
[ -n "${XDG_RUNTIME_DIR:-}" ] || { echo "run it through tests/run-isolated.sh" >&2; exit 1; }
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

compose_log="$XDG_RUNTIME_DIR/vorbel/VORBEL Rozavediradi compose log.txt"
# Microseconds, without a process per reading.
now_us() { echo "${EPOCHREALTIME/./}"; }
ms() { echo $(( ($2 - $1) / 1000 )); }

. "$(dirname "$0")/fresh_root.sh"

# Waits (up to 20 s) until a window whose name matches $1 is mapped; prints its id.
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

# Waits (up to 60 s) until a line of file $1 holds $2.
line_in() {
  local i=0
  until grep -qF -- "$2" "$1" 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 12000 ] && return 1
    sleep 0.005
  done
}

for run in $(seq "$runs"); do
  fresh_root "$root" "midi-monitor:input"
  cat >>"$root/Application Data/Config/Settings.ini" <<EOT
[Composer]
composer_replay_after_compose=0
composer_write_log_file_when_composing=1
EOT
  # The last run's files (a few hundred made and removed) are written out first: their
  # write-back would otherwise stall this run's first flush, which a quiet machine's start
  # does not meet.
  sync
  rm -f "$compose_log" "$work/peer"
  # The peer: each line it prints is time-stamped here as it arrives, up to the first
  # note-on. Its lines read "frame: status data1 data2 text", in hex.
  rm -f "$work/fifo" && mkfifo "$work/fifo"
  (while read -r _ status _ velocity _; do
     case "$status" in 9?) [ "$velocity" != 00 ] && status=note ;; esac
     echo "${EPOCHREALTIME/./} $status"
     [ "$status" = note ] && break
   done >"$work/peer"; exec cat >/dev/null) <"$work/fifo" &
  reader=$!
  stdbuf -oL jack_midi_dump >"$work/fifo" 2>/dev/null &
  peer=$!
  # The name is free again only once the server has dropped the last run's peer.
  i=0
  until jack_lsp 2>/dev/null | grep -q '^midi-monitor:input$'; do
    i=$((i + 1))
    [ $i -gt 1000 ] && { echo "run $run: the peer's port midi-monitor:input did not appear" >&2; exit 1; }
    sleep 0.01
  done

  start=$(now_us)
  VORBEL_MIDI_BACKEND=jack "$bin/vorbel" >"$work/log" 2>&1 &
  program=$!
  window_named "VORBEL Rozavediradi 6" >/dev/null || { echo "run $run: no main window" >&2; exit 1; }
  mapped=$(now_us)
  id=$(window_named "New Song 1") || { echo "run $run: the starting song did not open" >&2; exit 1; }
  shown=$(now_us)
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  f7=$(now_us)
  xdotool key F7
  line_in "$compose_log" "=== end of compose()" || { echo "run $run: composing did not end within 60 s" >&2; exit 1; }
  composed=$(now_us)
  space=$(now_us)
  xdotool key space
  i=0
  until grep -q note "$work/peer" 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 2000 ] && { echo "run $run: no note-on within 20 s" >&2; exit 1; }
    sleep 0.01
  done
  note=$(awk '$2 == "note" { print $1 }' "$work/peer")
  # Anything sent before Space (the stop before composing) is not the play's.
  played=$(awk -v t="$space" '$1 >= t { print $1; exit }' "$work/peer")
  echo "run $run: window mapped $(ms $start $mapped) ms, song shown $(ms $start $shown) ms," \
    "compose done $(ms $start $composed) ms, play started $(ms $start $played) ms," \
    "first note-on $(ms $start $note) ms (F7 to compose done $(ms $f7 $composed) ms," \
    "Space to note-on $(ms $space $note) ms)"
  # The composed song is not saved: the program would ask about it on a polite end.
  kill -KILL "$program" 2>/dev/null
  wait "$program" 2>/dev/null
  program=""
  kill "$peer" 2>/dev/null
  wait "$peer" "$reader" 2>/dev/null
  peer=""
  for _ in $(seq 500); do jack_lsp 2>/dev/null | grep -q '^midi-monitor:' || break; sleep 0.01; done
done
