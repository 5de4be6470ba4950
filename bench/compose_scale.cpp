// Composing whole songs on every shipped band style, as F7 composes them, at growing
// lengths: C-Am-F-G, a drum fill every 4 measures, 128 to 1,024 measures. The time of a
// song should grow with its length, not faster (compose_scale/<style>/<measures>).
//   bench_compose_scale --list-styles    the styles this build finds
#include "core/base/message_boxes.h"
#include "core/compose/compose_driver.h"
#include "core/platform/platform_memory.h"
#include "core/platform/platform_rand.h"
#include "core/song/CSong.h"
#include "song_templates.h"

#include "shipped_tables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The program keeps freed heap memory (main.cpp); so does the benchmark.
const bool kept = (plat::keep_freed_heap_memory(), true);

std::vector<std::string> shipped_styles() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(VORBEL_CONTENT_DIR) / "Band Styles"))
        if (e.path().extension() == ".bsty") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<CSong> song_on(const std::string& style, uint32_t measures, uint32_t fill_every) {
    auto song = std::make_unique<CSong>();
    content::STYLE_SONG_PLAN plan;
    plan.band_style_path = std::string(VORBEL_CONTENT_DIR) + "/Band Styles/" + style + ".bsty";
    plan.measures = measures;
    plan.chords = {"C", "Am", "F", "G"};
    for (uint32_t m = fill_every; fill_every && m <= measures; m += fill_every) plan.fill_measures.push_back(m);
    content::build_style_song(*song, plan);
    return song;
}

// A fresh song each iteration (not timed): a compose over composed tracks is other work.
void compose_song(benchmark::State& state, const std::string& style, uint32_t measures, uint32_t fill_every) {
    if (!load_shipped_tables()) return state.SkipWithError("shipped tables missing");
    uint64_t events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CSong> song = song_on(style, measures, fill_every);
        plat::srand(1);
        state.ResumeTiming();
        song->compose(COMPOSE_ALL_TRACKS, song->m_punch_in, song->m_punch_out, song->m_punch_in, song->m_punch_out,
                      "Compose");
        state.PauseTiming();
        events = 0;
        for (int i = 0; i < song->m_tracks.get_size(); ++i) events += song->m_tracks.get_at(i)->m_event_list.count();
        song.reset();
        state.ResumeTiming();
    }
    state.counters["events"] = static_cast<double>(events);
}

}  // namespace

int main(int argc, char** argv) {
    UiHooks hooks;
    hooks.box = [](BoxKind, const std::string& text) {
        std::fprintf(stderr, "box: %s\n", text.c_str());
        return IDOK;
    };
    set_ui_hooks(std::move(hooks));
    if (argc == 2 && std::strcmp(argv[1], "--list-styles") == 0) {
        for (const std::string& s : shipped_styles()) std::printf("%s\n", s.c_str());
        return 0;
    }
    for (const std::string& style : shipped_styles())
        for (uint32_t measures : {128u, 256u, 512u, 1024u})
            benchmark::RegisterBenchmark(("compose_scale/" + style + "/" + std::to_string(measures)).c_str(),
                                         [style, measures](benchmark::State& s) { compose_song(s, style, measures, 4); })
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
