#!/bin/bash
# Starts the program again and again on a fresh data root, its built-in synthesizer
# writing through the "file" driver with each SoundFont given, beside busy loops, and
# counts the starts whose main window showed and which still ran a while later. Needs a
# display (a window manager too, as on a desktop); run it as
#   VORBEL_TEST_WM=openbox tests/run-isolated.sh tests/with-xvfb.sh \
#     tools/start-tally.sh build/bin RUNS SOUNDFONT...
# A SoundFont named "largest" is the largest General MIDI SoundFont found: those in
# /usr/share/sounds/sf2 and $VORBEL_FLUIDR3_SF2.
# BUSY=<n> busy loops run beside the starts (4); ALIVE=<s> is how long a start must run on
# after its window showed (8); PLAY=1 presses Space in half of the starts once the window
# shows, a Play while the SoundFont loads (the welcome box is then left out). Every other
# start has one variable more in its environment: in half of all environments the
# toolkit's start moves the environment's table, as it adds a variable.
# SLOW_GETENV=<library> is preloaded into the program: it makes the threads other than
# the main one read the environment slowly, as a thread preempted there on a busy machine
# does, and ends the program when the environment changes meanwhile. A window that does not show within 120 s is a failed start. A failed start has
# its standard error and exit status printed. Exits non-zero when any start failed.
set -u
bin=${1:?BIN_DIR}
runs=${2:?RUNS}
shift 2
[ $# -gt 0 ] || { echo "name at least one SoundFont" >&2; exit 2; }
busy=${BUSY:-4}
alive=${ALIVE:-8}
: "${VORBEL_HOME:?run it under tests/run-isolated.sh}"
work=$(mktemp -d)
. "$(dirname "$0")/../tests/busy_loops.sh"
end_run() {
  stop_busy_loops
  rm -rf "$work"
}
trap end_run EXIT
trap 'exit 130' INT TERM
# Whatever this script starts gets SIGKILL when it dies, however it ends.
with_parent="setpriv --pdeathsig KILL"
start_busy_loops "$busy"

largest_soundfont() {
  local f best="" size most=-1
  for f in /usr/share/sounds/sf2/*.sf2 ${VORBEL_FLUIDR3_SF2:-}; do
    [ -f "$f" ] || continue
    size=$(stat -L -c %s "$f")
    if [ "$size" -gt "$most" ]; then most=$size; best=$f; fi
  done
  echo "$best"
}

# Ends a program the way a desktop does; killed after 20 s.
stop() {
  kill -TERM "$1" 2>/dev/null
  timeout 20 tail --pid="$1" -f /dev/null || kill -9 "$1" 2>/dev/null
}

# Start RUN with SOUNDFONT: "ok", or why it failed.
start_once() {
  local soundfont=$1 run=$2 log=$3 pid limit status window play=0
  local env_args=(env)
  [ $((run % 2)) = 0 ] && env_args+=(VORBEL_START_TALLY_PADDING=1)
  [ "${PLAY:-0}" = 1 ] && [ $((run / 2 % 2)) = 1 ] && play=1
  if [ -n "${SLOW_GETENV:-}" ]; then
    # An instrumented program wants its sanitizer's runtime first; this one comes before.
    env_args+=(LD_PRELOAD="$SLOW_GETENV" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
  fi
  rm -rf "${VORBEL_HOME:?}"/*
  mkdir -p "$VORBEL_HOME/Application Data/Config"
  {
    printf '[MIDI]\nsynth_soundfont=%s\nsynth_audio_driver=file\nsynth_audio_file=%s\n' "$soundfont" "$work/synth.wav"
    [ $play = 1 ] && printf "[Don't Show]\ndont_show_welcome_message=1\n"
  } >"$VORBEL_HOME/Application Data/Config/Settings.ini"
  "${env_args[@]}" $with_parent "$bin/vorbel" >/dev/null 2>"$log" &
  pid=$!
  limit=$(( $(date +%s) + 120 ))
  until window=$(xdotool search --onlyvisible --name "^VORBEL Rozavediradi 6" 2>/dev/null | head -n1) && [ -n "$window" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; status=$?
      echo "ended before its window, status $status"; return
    fi
    if [ "$(date +%s)" -gt "$limit" ]; then
      kill -9 "$pid"; wait "$pid" 2>/dev/null
      echo "no window within 120 s"; return
    fi
    sleep 0.02
  done
  [ $play = 1 ] && xdotool key --window "$window" space 2>/dev/null
  sleep "$alive"
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"; status=$?
    echo "ended within $alive s of its window, status $status"; return
  fi
  stop "$pid"
  wait "$pid"; status=$?
  [ "$status" = 0 ] && echo ok || echo "exit status $status"
}

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg); $busy busy loops"
failed=0
for soundfont in "$@"; do
  [ "$soundfont" = largest ] && soundfont=$(largest_soundfont)
  [ -f "$soundfont" ] || { echo "no SoundFont \"$soundfont\"" >&2; exit 2; }
  good=0
  for run in $(seq "$runs"); do
    result=$(start_once "$soundfont" "$run" "$work/stderr")
    if [ "$result" = ok ]; then
      good=$((good + 1))
    else
      failed=1
      echo "$(basename "$soundfont") start $run: $result"
      sed 's/^/    /' "$work/stderr" | tail -n 20
    fi
  done
  echo "$(basename "$soundfont") ($(stat -L -c %s "$soundfont") bytes): $good of $runs starts showed their window and ran on $alive s"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $failed
