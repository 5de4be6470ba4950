#!/usr/bin/python3
"""Runs one benchmark program of several builds side by side, their repetitions
interleaved, so that a busy machine slows every build alike; prints the minimum and the
median of each row in each build, the ratio of each build to the first, and for rows
named <prefix>/<number> the growth over the smallest number of the same prefix.

    bench/interleave.py [--reps N] [--args ARGS] [--callgrind FUNCTION] PROGRAM FILTER BIN_DIR [BIN_DIR ...]
    bench/interleave.py compose_scale 'compose_scale/Bossa' build-base/bin build/bin

PROGRAM is the name after bench_; FILTER a --benchmark_filter regular expression; ARGS
more arguments for each run, split at spaces (--args=--benchmark_min_time=0: one iteration).
--callgrind also counts each row's instructions at one iteration in each build (valgrind:
CPU work only, the same on a busy machine), inside the calls of FUNCTION (a callgrind
--toggle-collect pattern, e.g. 'CSong::compose*'; the untimed set-up is left out).
"""
import json
import os
import re
import statistics
import subprocess
import sys

SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def run_once(binary, name_filter, extra=()):
    """{row name: real time in ms} of one repetition of every row matching the filter."""
    out = subprocess.run([binary, "--benchmark_filter=" + name_filter, "--benchmark_format=json", *extra],
                         check=True, capture_output=True, text=True).stdout
    rows = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type", "iteration") == "iteration" and not b.get("error_occurred"):
            # A row with a fixed iteration count is the same row in a build without it.
            rows[re.sub(r"/iterations:\d+$", "", b["name"])] = b["real_time"] * SCALE[b["time_unit"]]
    return rows


def interleaved(binaries, name_filter, reps, extra=()):
    """{binary: {row: [ms, ...]}} with the builds taking turns at every repetition."""
    times = {b: {} for b in binaries}
    for rep in range(reps):
        order = binaries if rep % 2 == 0 else list(reversed(binaries))
        for b in order:
            for row, ms in run_once(b, name_filter, extra).items():
                times[b].setdefault(row, []).append(ms)
    return times


def callgrind_instructions(binary, row, function):
    """Instructions of one iteration of one row, counted inside the calls of function."""
    with open(os.devnull, "w") as null:
        res = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                              "--toggle-collect=" + function,
                              binary, "--benchmark_filter=^" + re.escape(row).replace("\\ ", " ") + "$", "--benchmark_min_time=0"],
                             stdout=null, stderr=subprocess.PIPE, text=True)
    m = re.search(r"Collected : (\d+)", res.stderr)
    return int(m.group(1)) if m else None


def growth_base(row, rows):
    m = re.match(r"(.*)/(\d+)$", row)
    if not m:
        return None
    same = [r for r in rows if re.match(re.escape(m.group(1)) + r"/\d+$", r)]
    smallest = min(same, key=lambda r: int(r.rsplit("/", 1)[1]))
    return smallest if smallest != row else None


def report(times, labels):
    first = next(iter(times))
    rows = list(times[first])
    for row in rows:
        print(row)
        for b, label in zip(times, labels):
            t = times[b].get(row)
            if not t:
                continue
            line = f"  {label:<24} min {min(t):9.3f} ms  median {statistics.median(t):9.3f} ms  ({len(t)} runs)"
            if b != first and times[first].get(row):
                f = times[first][row]
                line += f"  first/this: min {min(f) / min(t):.2f} x, median {statistics.median(f) / statistics.median(t):.2f} x"
            base = growth_base(row, rows)
            if base and times[b].get(base):
                g = times[b][base]
                line += f"  growth over {base.rsplit('/', 1)[1]}: min {min(t) / min(g):.2f} x, median " \
                        f"{statistics.median(t) / statistics.median(g):.2f} x"
            print(line)


def main(argv):
    reps, grind, extra = 5, None, []
    while argv and argv[0].startswith("--"):
        if argv[0].startswith("--args="):
            extra = argv[0][len("--args="):].split()
            argv = argv[1:]
        elif argv[0] == "--reps":
            reps = int(argv[1])
            argv = argv[2:]
        elif argv[0] == "--callgrind":
            grind = argv[1]
            argv = argv[2:]
        else:
            sys.exit(__doc__)
    if len(argv) < 3:
        sys.exit(__doc__)
    program, name_filter, dirs = argv[0], argv[1], argv[2:]
    binaries = [os.path.join(d, "bench_" + program) for d in dirs]
    print(f"load average at start: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    times = interleaved(binaries, name_filter, reps, extra)
    report(times, dirs)
    print(f"load average at end: {os.getloadavg()[0]:.1f}")
    if grind:
        print(f"instructions in {grind} (callgrind, one iteration):")
        for row in times[binaries[0]]:
            counts = [callgrind_instructions(b, row, grind) for b in binaries]
            text = "  ".join(f"{d}: {c:,}" if c else f"{d}: ?" for d, c in zip(dirs, counts))
            if counts[0] and all(counts):
                text += "  first/last: " + f"{counts[0] / counts[-1]:.2f} x"
            print(f"  {row}: {text}")


if __name__ == "__main__":
    main(sys.argv[1:])
