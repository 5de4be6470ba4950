#!/usr/bin/python3
"""Composing 128 measures against the accompaniment generator of Debian's mma on the
same chords (C Am F G over and over, 4/4 at 120), as a black box: mma's whole run on a
file of its 5-track groove "50sRock" (drums, two chord parts, a bass and a walking bass)
against our compose of a five-musician shipped band style (compose_peer/128 of
bench_compose_scale; $VORBEL_PEER_STYLE names another). Repetitions interleaved; prints
the minimum and the median of each and their ratio. Several build folders compare
builds in the same run. Skips with a message when mma is not installed.

    bench/compose_vs_mma.py [--reps N] [--measures N] [BIN_DIR ...]    (default build/bin)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from interleave import run_once  # noqa: E402


def mma_file(path, measures):
    chords = ["C", "Am", "F", "G"]
    with open(path, "w") as f:
        f.write("Tempo 120\nGroove 50sRock\n")
        for m in range(measures):
            f.write(f"{m + 1} {chords[m % 4]}\n")


def mma_ms(source, out):
    start = time.perf_counter()
    subprocess.run(["mma", "-w", "-m", "5000", source, "-f", out], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return 1e3 * (time.perf_counter() - start)


def main(argv):
    reps, measures = 9, 128
    while argv and argv[0].startswith("--"):
        if argv[0] == "--reps":
            reps = int(argv[1])
        elif argv[0] == "--measures":
            measures = int(argv[1])
        else:
            sys.exit(__doc__)
        argv = argv[2:]
    dirs = argv or ["build/bin"]
    if not shutil.which("mma"):
        print("mma is not installed (apt-get install mma): the comparison is skipped")
        return
    print(f"load average at start: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    row = f"compose_peer/{measures}"
    ours = {d: [] for d in dirs}
    peer = []
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "song.mma")
        mma_file(source, measures)
        for rep in range(reps):
            peer.append(mma_ms(source, os.path.join(tmp, "song.mid")))
            for d in (dirs if rep % 2 == 0 else list(reversed(dirs))):
                times = run_once(os.path.join(d, "bench_compose_scale"), "^" + row + "$")
                if row not in times:
                    sys.exit(f"{d}: {row} did not run")
                ours[d].append(times[row])
    print(f"{measures} measures, {reps} runs each, interleaved")
    print(f"  mma (whole run)          min {min(peer):9.3f} ms  median {statistics.median(peer):9.3f} ms")
    for d in dirs:
        t = ours[d]
        print(f"  ours {d:<19} min {min(t):9.3f} ms  median {statistics.median(t):9.3f} ms  "
              f"mma/ours: min {min(peer) / min(t):.0f} x, median {statistics.median(peer) / statistics.median(t):.0f} x")
    print(f"load average at end: {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main(sys.argv[1:])
