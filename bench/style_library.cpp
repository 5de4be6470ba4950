// Converting an old style library of 1,000 and 8,000 band styles into style files in a
// fresh output folder, as Convert Band Style Library does: the time should grow with the
// number of entries and be spent mostly on the disk's flushes, never on folder scans.
// VORBEL_BENCH_OUT=<folder> keeps the last run's files there, to compare two builds'.
#include "core/legacy/style_library.h"
#include "core/song/CSong.h"
#include "legacy/old_song_builder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace oldsong;
namespace fs = std::filesystem;

// A small band of four: drums, bass, piano and guitar.
Bytes band_of_four(uint32_t id, const std::string& name) {
    const uint8_t kinds[4] = {0, 3, 4, 4};
    const char* patches[4] = {"Tight Kick", "Fingered Bass", "Acoustic Grand", "Steel String"};
    Bytes band = band_record(id, 4);
    put_str(band, 292, name);
    put_u16(band, 351, 100 + id % 60);
    for (int t = 0; t < 4; ++t) band[36 + t] = 1;
    for (int c = 0; c < 4; ++c) append(band, composer_record(kinds[c], static_cast<uint8_t>(c), patches[c]));
    return band;
}

void BM_ConvertStyleLibrary(benchmark::State& state) {
    const auto entries = static_cast<uint32_t>(state.range(0));
    std::string folder = (fs::temp_directory_path() / "vorbel-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string library =
        style_library(entries, [](uint32_t e) { return band_of_four(e + 1, "Style " + std::to_string(e)); });
    const std::string path = folder + "/library.slb";
    std::ofstream(path, std::ios::binary).write(library.data(), static_cast<std::streamsize>(library.size()));
    const char* keep = std::getenv("VORBEL_BENCH_OUT");
    const std::string out = keep && *keep ? std::string(keep) + "/" : folder + "/out/";
    STYLE_LIBRARY_HOOKS hooks;
    hooks.ask_overwrite = [](std::string&) { return OverwriteAnswer::overwrite_all; };
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(out, ec);
        fs::create_directories(out, ec);
        ::sync();   // the last run's removals are not this run's flushes
        state.ResumeTiming();
        CSong scratch;
        if (convert_old_style_library(scratch, path, out, "bsty", hooks) != 0) state.SkipWithError("conversion failed");
    }
    state.counters["entries"] = entries;
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_ConvertStyleLibrary)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
