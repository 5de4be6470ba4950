#!/usr/bin/python3
"""Standard MIDI File speed against two peers from Debian, on the same files:
python3-mido (in memory, in this process) and midicsv (as a whole process).

    bench/midi_peers.py [--reps N] [BIN_DIR ...]      (default build/bin)

Several build folders compare builds in the same run. Every row runs its repetitions
interleaved (each build's one run, then the peer's, in turn), so that a busy machine
slows all alike, and prints the minimum and the median of each and the ratios, with
the worst ratio of one repetition against the peer's run beside it:
  - export in memory of 10,000 events, of about 1 MB (133,000 events) and of 1,000,000
    events: ours (BM_ExportMidi) against mido's save() of the same file
  - import of a 1 MB file as a whole process: ours (bench_midi_files --import) against
    midicsv, format 1 and format 0
  - import in memory of the 1 MB file and of 1,000,000 events, format 0 against format 1,
    both in each run, with the worst ratio of one run
  - import of 1,000 events in 256 tracks, and of the 1 MB file, in memory: ours
    (BM_ImportMidi) against mido
The files are written by the first build's bench_midi_files --write-files.
"""
import io
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import mido

SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def timed_ms(fn):
    start = time.perf_counter()
    fn()
    return 1e3 * (time.perf_counter() - start)


def ours_rows(binary, pattern):
    """{row: ms} of one run of the rows the pattern matches."""
    out = subprocess.run([binary, "--benchmark_filter=" + pattern, "--benchmark_format=json"], check=True,
                         capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type", "iteration") == "iteration"]
    return {r["name"]: r["real_time"] * SCALE[r["time_unit"]] for r in runs}


def ours_once(binary, name):
    return ours_rows(binary, "^" + name + "$")[name]


def rounds(reps, builds, ours, peer=None):
    """Interleaved repetitions: {build: [ms]} and the peer's [ms] (or None)."""
    times = {b: [] for b in builds}
    peer_times = []
    for rep in range(reps):
        for b in (builds if rep % 2 == 0 else list(reversed(builds))):
            times[b].append(ours(b))
        if peer:
            peer_times.append(peer())
    return times, peer_times


def stats(t):
    return f"min {min(t):8.2f} ms, median {statistics.median(t):8.2f} ms"


def against_peer(title, builds, times, peer_name, peer_times):
    print(title)
    print(f"  {peer_name:<22} {stats(peer_times)}")
    for b in builds:
        t = times[b]
        worst = min(p / o for p, o in zip(peer_times, t))
        print(f"  ours {b:<17} {stats(t)}: {min(peer_times) / min(t):.0f} x at the minimum, "
              f"{statistics.median(peer_times) / statistics.median(t):.0f} x at the median, "
              f"{worst:.0f} x in the worst repetition")


def main(argv):
    reps = 5
    if argv[:1] == ["--reps"]:
        reps, argv = int(argv[1]), argv[2:]
    builds = [os.path.join(d, "bench_midi_files") for d in (argv or ["build/bin"])]
    label = dict(zip(builds, argv or ["build/bin"]))
    print(f"load average at start: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([builds[0], "--write-files", d], check=True)
        for name, events in (("10k_f1.mid", 10000), ("mb_f1.mid", 133000), ("big_f1.mid", 1000000)):
            song = mido.MidiFile(d + "/" + name)
            row = f"BM_ExportMidi/events:{events}/format:1"
            times, peer = rounds(reps if events < 1000000 else max(3, reps // 2), builds,
                                 lambda b: ours_once(b, row), lambda: timed_ms(lambda: song.save(file=io.BytesIO())))
            against_peer(f"export of {events:,} events in memory", [label[b] for b in builds],
                         {label[b]: times[b] for b in builds}, "mido save()", peer)

        for fmt in (1, 0):
            path = f"{d}/mb_f{fmt}.mid"
            times, peer = rounds(reps, builds,
                                 lambda b: timed_ms(lambda: subprocess.run([b, "--import", path], check=True)),
                                 lambda: timed_ms(lambda: subprocess.run(["midicsv", path, "/dev/null"], check=True)))
            against_peer(f"import of the 1 MB format {fmt} file as a process", [label[b] for b in builds],
                         {label[b]: times[b] for b in builds}, "midicsv", peer)

        for events in (133000, 1000000):
            # Both formats in each run, one after the other: each repetition's ratio too.
            row = f"BM_ImportMidi/events:{events}/format:"
            runs, _ = rounds(reps, builds, lambda b: ours_rows(b, f"^{row}[01]$"))
            print(f"import of {events:,} events in memory, format 0 against format 1")
            for b in builds:
                f0 = [r[row + "0"] for r in runs[b]]
                f1 = [r[row + "1"] for r in runs[b]]
                worst = max(a / c for a, c in zip(f0, f1))
                print(f"  {label[b]:<22} format 0 {stats(f0)}; format 1 {stats(f1)}: "
                      f"{min(f0) / min(f1):.2f} x at the minimum, "
                      f"{statistics.median(f0) / statistics.median(f1):.2f} x at the median, "
                      f"{worst:.2f} x in the worst repetition")

        for name, events, row in (("mb_f1.mid", 133000, "BM_ImportMidi/events:133000/format:1"),
                                  ("small.mid", 1000, "BM_ImportMidi/events:1000/format:1")):
            data = open(f"{d}/{name}", "rb").read()
            times, peer = rounds(reps, builds, lambda b: ours_once(b, row),
                                 lambda: timed_ms(lambda: mido.MidiFile(file=io.BytesIO(data))))
            against_peer(f"import of {events:,} events in 256 tracks in memory", [label[b] for b in builds],
                         {label[b]: times[b] for b in builds}, "mido", peer)
    print(f"load average at end: {os.getloadavg()[0]:.1f}")


main(sys.argv[1:])
