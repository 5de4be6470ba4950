#!/bin/bash
# Measures the time from starting the program until its main window is mapped, five
# times, each with an empty data root. Needs a display; run it as
#   tests/run-isolated.sh tests/with-xvfb.sh tools/measure-startup.sh build/bin/vorbel
for run in 1 2 3 4 5; do
  [ -n "${VORBEL_HOME:-}" ] && rm -rf "${VORBEL_HOME:?}"/*
  start=$(date +%s%N)
  "$1" >/dev/null 2>&1 &
  pid=$!
  while ! xwininfo -root -tree 2>/dev/null | grep -q '"VORBEL Rozavediradi 6'; do sleep 0.005; done
  end=$(date +%s%N)
  echo "run $run: $(( (end - start) / 1000000 )) ms"
  kill $pid; wait $pid 2>/dev/null
done
