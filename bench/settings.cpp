// Load and save of a full "Settings.ini" (every key of the registry).
#include "core/base/CAppSettings.h"
#include "core/base/settings_values.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string bench_folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorbel-bench-XXXXXX";
    if (!mkdtemp(templ.data())) std::abort();
    return templ;
}

struct FullFile {
    std::string folder = bench_folder();
    std::string path = folder + "/Settings.ini";
    FullFile() {
        CAppSettings s;
        s.load(folder + "/none.ini");
        s.save(path);
    }
    ~FullFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

FullFile& full_file() {
    static FullFile f;
    return f;
}

void BM_LoadSettings(benchmark::State& state) {
    const std::string& path = full_file().path;
    CAppSettings s;
    for (auto _ : state) {
        s.load(path);
        benchmark::DoNotOptimize(g_settings_values.undo_max_kilobytes);
    }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);

// Includes the flush to disk and the rename of the atomic save.
void BM_SaveSettings(benchmark::State& state) {
    const std::string& path = full_file().path;
    CAppSettings s;
    s.load(path);
    for (auto _ : state) {
        g_settings_values.undo_max_kilobytes ^= 1;
        s.save(path);
    }
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond);

// The in-memory part of a save: storing the bound values and building the sorted text.
void BM_SaveSettingsText(benchmark::State& state) {
    const std::string& path = full_file().path;
    CAppSettings s;
    s.load(path);
    for (auto _ : state) {
        g_settings_values.undo_max_kilobytes ^= 1;
        s.ini().set_int("Undo", "undo_max_kilobytes", g_settings_values.undo_max_kilobytes);
        benchmark::DoNotOptimize(s.ini().to_text());
    }
}
BENCHMARK(BM_SaveSettingsText)->Unit(benchmark::kMicrosecond);

}  // namespace
