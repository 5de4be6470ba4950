#!/usr/bin/python3
"""Standard MIDI File speed against two peers from Debian, on the same files:
python3-mido (in memory, in this process) and midicsv (as a whole process).

    bench/midi_peers.py [build/bin]

Writes the files with bench_midi_files --write-files, then prints, best of several runs:
  - export in memory of 10,000 events, of about 1 MB (133,000 events) and of 1,000,000
    events: ours (BM_ExportMidi) against mido's save() of the same file
  - import of a 1 MB file as a whole process: ours (bench_midi_files --import) against
    midicsv, format 1 and format 0
  - import of 1,000 events in 256 tracks, and of the 1 MB file, in memory: ours
    (BM_ImportMidi) against mido
  - export of 1,000,000 events in 256 tracks in format 0 and 1 (BM_ExportMidi)
"""
import io
import json
import subprocess
import sys
import tempfile
import time

import mido

BIN = sys.argv[1] if len(sys.argv) > 1 else "build/bin"
BENCH = BIN + "/bench_midi_files"


def best(runs, fn):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        fn()
        times.append(time.perf_counter() - start)
    return min(times)


def ours_ms(name):
    out = subprocess.run([BENCH, "--benchmark_filter=^" + name + "$", "--benchmark_repetitions=5",
                          "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    return min(b["real_time"] * scale[b["time_unit"]] for b in runs)


def process_ms(argv, runs=7):
    return 1e3 * best(runs, lambda: subprocess.run(argv, check=True, stdout=subprocess.DEVNULL))


def main():
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([BENCH, "--write-files", d], check=True)
        for name, events, runs in (("10k_f1.mid", 10000, 20), ("mb_f1.mid", 133000, 5), ("big_f1.mid", 1000000, 3)):
            song = mido.MidiFile(d + "/" + name)
            mido_save = 1e3 * best(runs, lambda: song.save(file=io.BytesIO()))
            ours = ours_ms(f"BM_ExportMidi/events:{events}/format:1")
            print(f"export {events:,} events in memory: ours {ours:.2f} ms, mido save() {mido_save:.1f} ms: "
                  f"{mido_save / ours:.0f} times")
            if events == 1000000:
                ours_save = ours

        for fmt in (1, 0):
            path = f"{d}/mb_f{fmt}.mid"
            ours = process_ms([BENCH, "--import", path])
            csv = process_ms(["midicsv", path, "/dev/null"])
            print(f"import of the 1 MB format {fmt} file as a process: ours {ours:.1f} ms, midicsv {csv:.1f} ms: "
                  f"{csv / ours:.1f} times")
        f0 = ours_ms("BM_ImportMidi/events:133000/format:0")
        f1 = ours_ms("BM_ImportMidi/events:133000/format:1")
        print(f"import of the 1 MB file in memory: format 0 {f0:.2f} ms, format 1 {f1:.2f} ms: {f0 / f1:.2f} times")
        mb = open(d + "/mb_f1.mid", "rb").read()
        mido_mb = 1e3 * best(3, lambda: mido.MidiFile(file=io.BytesIO(mb)))
        print(f"import of the 1 MB format 1 file (256 tracks) in memory: ours {f1:.2f} ms, mido {mido_mb:.0f} ms: "
              f"{mido_mb / f1:.0f} times")
        e0 = ours_ms("BM_ExportMidi/events:1000000/format:0")
        print(f"export of 1,000,000 events in 256 tracks: format 0 {e0:.1f} ms, format 1 {ours_save:.1f} ms")

        small = open(d + "/small.mid", "rb").read()
        mido_load = 1e3 * best(20, lambda: mido.MidiFile(file=io.BytesIO(small)))
        ours_load = ours_ms("BM_ImportMidi/events:1000/format:1")
        print(f"import of 1,000 events in 256 tracks in memory: ours {ours_load * 1e3:.0f} us, "
              f"mido {mido_load:.1f} ms: {mido_load / ours_load:.0f} times")


main()
