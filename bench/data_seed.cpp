// A first start's copies of the shipped files into a fresh data root: the application
// data, then every user folder (templates, styles, grooves, transitions, musicians...).
#include "core/base/data_folders.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The trailing slash matters: folder names are appended to this string directly.
const std::string PROGRAM = VORBEL_PROGRAM_DIR "/";

// Maps each program folder that belongs to the user to its path under root, with a trailing slash.
// Loose files and the three folders named below are left out.
std::vector<std::string> user_folders(const std::string& root) {
    std::vector<std::string> folders;
    for (const auto& e : fs::directory_iterator(PROGRAM)) {
        const std::string name = e.path().filename().string();
        if (e.is_directory() && name != "Application Data" && name != "Bitmaps" && name != "Help")
            folders.push_back(root + name + "/");
    }
    return folders;
}

void BM_SeedFreshDataRoot(benchmark::State& state) {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorbel-seed-XXXXXX";
    // mkdtemp overwrites the six X's in place, so base holds the real folder name from here on.
    if (!mkdtemp(base.data())) std::abort();
    int files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        // The previous pass's copies go first, untimed, so that each pass copies into an empty
        // root.
        fs::remove_all(base + "/root", ec);
        const std::string root = base + "/root/";
        const DATA_FOLDERS folders = make_data_folders(root);
        std::string failed;
        if (!create_data_folders(folders, failed)) std::abort();
        const std::vector<std::string> wanted = user_folders(root);
        state.ResumeTiming();
        // Assigned, not added to, so the counter reports the files of one pass.
        files = seed_data_folder(PROGRAM + "Application Data/", folders.data);
        files += prepare_user_folders(PROGRAM, root, wanted);
    }
    state.counters["files"] = files;
    std::error_code ec;
    fs::remove_all(base, ec);
}
// Wall-clock time is used because copying can wait on the disk, which CPU time would not show.
BENCHMARK(BM_SeedFreshDataRoot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
