// Standard MIDI File export and import, in memory, so that the figures are those of the
// writer and the reader: a song of 256 tracks with 1,000,000 events, one of about 1 MB,
// and a small one of 1,000 events in 256 tracks.
// The same program writes these files for the peer comparison (bench/midi_peers.py):
//   bench_midi_files --write-files DIR   big_f0.mid big_f1.mid mb_f0.mid mb_f1.mid 10k_f1.mid small.mid
//   bench_midi_files --import FILE       one whole import, as a process to time
#include "big_song.h"
#include "core/fileio/midi_song_export.h"
#include "core/fileio/midi_song_import.h"
#include "core/base/message_boxes.h"
#include "core/platform/platform_memory.h"
#include "core/song/CSong.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The program keeps freed heap memory (main.cpp); so does the benchmark: a large list is
// made again where the last one was, as when the program imports or exports again.
const bool kept = (plat::keep_freed_heap_memory(), true);

constexpr uint32_t kBigEvents = 1000000;
constexpr uint32_t kMegabyteEvents = 133000;   // about 1 MB as a file
constexpr uint32_t kSmallEvents = 1000;
constexpr uint32_t kTenThousandEvents = 10000;

MIDI_EXPORT_SETTINGS settings(int format) {
    MIDI_EXPORT_SETTINGS s{};
    s.format = static_cast<uint8_t>(format);
    s.export_track_name = s.export_tempo = s.export_key_sig = s.export_time_sig = 1;
    s.export_level = s.export_pan = s.export_reverb = s.export_chorus = 1;
    s.context_unavailable = 1;
    return s;
}

CSong& song_of(uint32_t events) {
    static std::unique_ptr<CSong> songs[4];
    const int k = events == kBigEvents ? 0 : events == kMegabyteEvents ? 1 : events == kTenThousandEvents ? 3 : 2;
    if (!songs[k]) songs[k] = make_big_song(events, true);
    return *songs[k];
}

std::string file_bytes(uint32_t events, int format) {
    std::string bytes;
    export_midi_bytes(song_of(events), settings(format), bytes);
    return bytes;
}

void quiet() {
    static bool done = [] {
        UiHooks hooks;
        hooks.box = [](BoxKind, const std::string&) { return IDOK; };
        set_ui_hooks(std::move(hooks));
        return true;
    }();
    (void)done;
}

// Args: events, format.
void BM_ExportMidi(benchmark::State& state) {
    quiet();
    CSong& song = song_of(static_cast<uint32_t>(state.range(0)));
    const MIDI_EXPORT_SETTINGS s = settings(static_cast<int>(state.range(1)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        if (!export_midi_bytes(song, s, out)) state.SkipWithError("export failed");
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ExportMidi)
    ->ArgNames({"events", "format"})
    ->Args({kBigEvents, 0})
    ->Args({kBigEvents, 1})
    ->Args({kMegabyteEvents, 0})
    ->Args({kMegabyteEvents, 1})
    ->Args({kTenThousandEvents, 0})
    ->Args({kTenThousandEvents, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ImportMidi(benchmark::State& state) {
    quiet();
    const std::string bytes = file_bytes(static_cast<uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    CSong target;
    for (auto _ : state) {
        if (import_midi_bytes(target, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr) != 0)
            state.SkipWithError("import failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ImportMidi)
    ->ArgNames({"events", "format"})
    ->Args({kBigEvents, 0})
    ->Args({kBigEvents, 1})
    ->Args({kMegabyteEvents, 0})
    ->Args({kMegabyteEvents, 1})
    ->Args({kSmallEvents, 1})
    ->Unit(benchmark::kMicrosecond);

int write_files(const std::string& dir) {
    const struct {
        const char* name;
        uint32_t events;
        int format;
    } files[] = {{"big_f0.mid", kBigEvents, 0}, {"big_f1.mid", kBigEvents, 1}, {"mb_f0.mid", kMegabyteEvents, 0},
                 {"mb_f1.mid", kMegabyteEvents, 1}, {"10k_f1.mid", kTenThousandEvents, 1},
                 {"small.mid", kSmallEvents, 1}};
    for (const auto& f : files) {
        const std::string bytes = file_bytes(f.events, f.format);
        std::ofstream out(dir + "/" + f.name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    quiet();
    if (argc == 3 && std::strcmp(argv[1], "--write-files") == 0) return write_files(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--import") == 0) {
        CSong song;
        return import_midi_file(song, argv[2], nullptr) == 0 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
