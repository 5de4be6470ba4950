#!/bin/bash
# Times first starts on a fresh data root, from start until the main window is mapped,
# beside a bare wxWidgets window (a frame shown from OnInit, built here) started the same
# way. Needs a display; run it as
#   tests/run-isolated.sh tests/with-xvfb.sh bench/first_start.sh build/bin [RUNS]
# Each run empties $VORBEL_HOME first; a window that does not show within 120 s fails.
# SOUNDFONT=<file.sf2> names the built-in synthesizer's SoundFont in the settings, the
# one thing the emptied data root holds. SYNTH_DRIVER=<driver> chooses its audio driver
# (synth_audio_driver): "jack" under tests/with-jackd.sh, or "file", which writes to a
# file in place of a device, so that a machine without a sound card loads the SoundFont.
set -u
bin=${1:?BIN_DIR}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/bare.cpp" <<'EOT'
#include <wx/wx.h>
struct Bare : wxApp {
    bool OnInit() override {
        (new wxFrame(nullptr, wxID_ANY, "bare wx window"))->Show();
        return true;
    }
};
wxIMPLEMENT_APP(Bare);
EOT
g++ -O1 -o "$work/bare" "$work/bare.cpp" $(wx-config --cxxflags --libs) || exit 1

# Ends a started program the way a desktop does, so that a JACK client it opened is gone
# before the next run connects (a killed one leaves the server waiting on it); killed
# after 10 s.
stop() {
  local pid=$1 n
  kill -TERM "$pid" 2>/dev/null
  for n in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# time_until_window TITLE PROGRAM...: prints the milliseconds until a window whose title
# starts with TITLE is mapped, then stops the program.
time_until_window() {
  local title=$1; shift
  local start end pid limit
  start=$(date +%s%N)
  limit=$(( start + 120000000000 ))
  "$@" >/dev/null 2>&1 &
  pid=$!
  until xwininfo -root -tree 2>/dev/null | grep -q "\"$title"; do
    if [ "$(date +%s%N)" -gt "$limit" ]; then
      kill -9 $pid; wait $pid 2>/dev/null
      echo "no window"; return 1
    fi
    sleep 0.005
  done
  end=$(date +%s%N)
  stop $pid
  echo $(( (end - start) / 1000000 ))
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq "$runs"); do
  [ -n "${VORBEL_HOME:-}" ] && rm -rf "${VORBEL_HOME:?}"/*
  if [ -n "${SOUNDFONT:-}" ]; then
    mkdir -p "$VORBEL_HOME/Application Data/Config"
    {
      printf '[MIDI]\nsynth_soundfont=%s\n' "$SOUNDFONT"
      [ -n "${SYNTH_DRIVER:-}" ] && printf 'synth_audio_driver=%s\nsynth_audio_file=%s\n' "$SYNTH_DRIVER" "$work/synth.wav"
    } >"$VORBEL_HOME/Application Data/Config/Settings.ini"
  fi
  bare=$(time_until_window "bare wx window" "$work/bare")
  program=$(time_until_window "VORBEL Rozavediradi 6" "$bin/vorbel") || exit 1
  echo "run $run: bare window $bare ms, first start $program ms"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
