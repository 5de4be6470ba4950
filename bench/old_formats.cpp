// The old formats: a version-4 song of 1000 measures and 64 tracks whose band style has
// 12 composers, loaded and converted from memory; and a style library of 200 entries
// split into style files in a temporary folder.
#include "core/fileio/CMemFile.h"
#include "core/fileio/song_files.h"
#include "core/legacy/COldFormatConverter.h"
#include "legacy/old_song_builder.h"
#include "core/legacy/style_library.h"
#include "core/song/CSong.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace oldsong;
namespace fs = std::filesystem;

// Builds old-format input as raw bytes and times its conversion. A band record with its composers
// appended serves both as the band of the version-4 song and as each entry of the style library.
// Both inputs are made before the timed loops, so the figures cover loading or splitting, not
// building. The song is read from memory, while the library goes through a real file in a
// temporary folder that is removed at the end.
constexpr int kMeasures = 1000;
constexpr int kTracks = 64;

// Twelve composers of every kind, each with a few weighted built-in patterns.
Bytes band_of_twelve(uint32_t id, const std::string& name) {
    const uint8_t kinds[12] = {0, 1, 2, 3, 4, 4, 4, 5, 5, 7, 6, 57};
    const char* patches[12] = {"Tight Kick", "Tight Snare", "Closed Hi Hat", "Fingered Bass", "Steel String",
                               "Acoustic Grand", "Clean Electric", "Alto Sax", "Flute", "Trumpet", "Violin",
                               "Drum Fill Composer"};
    Bytes band = band_record(id, 12);
    put_str(band, 292, name);
    put_u16(band, 351, 120);
    for (int t = 0; t < 12; ++t) band[36 + t] = 1;
    for (int c = 0; c < 12; ++c) {
        // The last record, kind 57, takes 255 where the others take their own index, 0 to 10.
        Bytes composer = composer_record(kinds[c], kinds[c] == 57 ? 255 : static_cast<uint8_t>(c), patches[c]);
        // Bytes 158 to 163 of the composer get rising values, 40 for k = 4 up to 90 for k = 9.
        for (int k = 4; k < 10; ++k) composer[154 + k] = static_cast<uint8_t>(10 * k);
        append(band, composer);
    }
    return band;
}

Bytes big_v4_song() {
    V4Song s(4);
    for (int t = 0; t < kTracks; ++t) {
        s.set_track(t, t < 12 ? 3 : 1, "Track " + std::to_string(t));
        Bytes& data = s.tracks[t];
        for (uint32_t m = 0; m < kMeasures; ++m)
            for (uint32_t beat = 0; beat < 4; ++beat) {
                // Measure 2, beat 3 starts at 2 * 480 + 3 * 120 = 1320. Its note off at 1420 comes
                // 20 clocks before the next note on, so notes never overlap and the track stays in
                // clock order.
                const uint32_t clock = m * 480 + beat * 120;
                append(data, event_record(clock, static_cast<uint8_t>(0x90 | (t % 16)), 60 + beat, 100, 100));
                append(data, event_record(clock + 100, static_cast<uint8_t>(0x80 | (t % 16)), 60 + beat, 0, 0));
            }
    }
    for (uint32_t m = 0; m < kMeasures; ++m) {
        Bytes block = measure_block(3, 0, 0, (m + 1) * 480);
        put_u16(block, 112, chord_word(static_cast<int>(m % 12), static_cast<int>(m % 12), 0, false, false));
        // The second chord word lies 8 bytes after the first, with numbers five higher modulo 12:
        // measure 9 gets 9 and then 2.
        put_u16(block, 112 + 8, chord_word(static_cast<int>((m + 5) % 12), static_cast<int>((m + 5) % 12), 3, false, false));
        if (m % 8 == 0) put_u32(block, 184, 1);
        s.blocks.push_back(block);
    }
    s.bands = {band_of_twelve(1, "Big Band")};
    s.tempo = event_record(0, 0x70, 0, 0, 120);
    return s.bytes();
}

void BM_ConvertVersion4Song(benchmark::State& state) {
    // The loader is global state, so the previous one is put back after the loop. An early return
    // from the loop would leave this one installed.
    const OldFormatLoader previous = set_old_format_loader(&load_old_format_song);
    const Bytes bytes = big_v4_song();
    for (auto _ : state) {
        CSong song;
        CMemFile file(bytes);
        if (load_song(song, file) != 0) state.SkipWithError("load failed");
    }
    set_old_format_loader(previous);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ConvertVersion4Song)->Unit(benchmark::kMillisecond);

void BM_SplitStyleLibrary(benchmark::State& state) {
    std::string folder = (fs::temp_directory_path() / "vorbel-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so from here on folder names the real
    // directory.
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string library =
        style_library(200, [](uint32_t e) { return band_of_twelve(e + 1, "Style " + std::to_string(e)); });
    const std::string path = folder + "/library.slb";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(library.data(), 1, library.size(), f);
    std::fclose(f);
    fs::create_directories(folder + "/out");
    STYLE_LIBRARY_HOOKS hooks;
    // Every pass writes to the same out folder, so files from the pass before can be there
    // already; this answer replaces them without a prompt.
    hooks.ask_overwrite = [](std::string&) { return OverwriteAnswer::overwrite_all; };
    for (auto _ : state) {
        CSong scratch;
        if (convert_old_style_library(scratch, path, folder + "/out/", "bsty", hooks) != 0)
            state.SkipWithError("split failed");
    }
    state.counters["library_MB"] = static_cast<double>(library.size()) / 1e6;
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_SplitStyleLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
