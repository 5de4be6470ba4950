// Prints a digest of what the composer writes for every band style of a folder, so that
// two builds can be compared on the same content: a change meant to leave the music as
// it is must leave every line as it is.
//
//   compose_digest [--tracks] [BAND_STYLES_DIR [MEASURES]]    (default: the shipped styles, 64)
//   diff <(old/compose_digest DIR) <(new/compose_digest DIR)
// --tracks adds a line per track under each step, to see which musician a change moved.
//
// For each style: a song of MEASURES measures (C Am F G, a drum fill every 4 measures)
// composed whole with seed 1, then measures 9-24 again with seed 2, then the drum fills
// alone with seed 3; after each step one line with a digest of every track's events.
#include "core/base/message_boxes.h"
#include "core/compose/compose_driver.h"
#include "core/fileio/style_files.h"
#include "core/midi/device_files.h"
#include "core/midi/style_patches.h"
#include "core/platform/platform_rand.h"
#include "core/song/CSong.h"
#include "song_templates.h"
#include "core/styles/voicing_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

uint64_t fnv(uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

bool per_track = false;

uint64_t track_digest(uint64_t h, const CSongTrack& t) {
    h = fnv(h, t.m_name.data(), t.m_name.size());
    h = fnv(h, &t.m_kind, sizeof t.m_kind);
    const CEventList& list = t.m_event_list;
    if (list.count()) h = fnv(h, list.events(), std::size_t(list.count()) * sizeof(EVENT32));
    return h;
}

// Every track's name, kind and events, byte for byte.
void print_digest(const char* style, const char* step, const CSong& song) {
    const uint64_t start = 0xcbf29ce484222325ull;
    uint64_t h = start;
    uint64_t events = 0;
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        h = track_digest(h, *song.m_tracks.get_at(i));
        events += song.m_tracks.get_at(i)->m_event_list.count();
    }
    std::printf("%-20s %-12s %016llx %llu events\n", style, step, static_cast<unsigned long long>(h),
                static_cast<unsigned long long>(events));
    for (int i = 0; per_track && i < song.m_tracks.get_size(); ++i) {
        const CSongTrack& t = *song.m_tracks.get_at(i);
        if (!t.m_event_list.count()) continue;
        std::printf("%-20s %-12s %016llx   %s\n", style, step, static_cast<unsigned long long>(track_digest(start, t)),
                    t.m_name.c_str());
    }
}

int digest_style(const fs::path& file, uint32_t measures) {
    const std::string name = file.stem().string();
    CSong song;
    content::STYLE_SONG_PLAN plan;
    plan.band_style_path = file.string();
    plan.measures = measures;
    plan.chords = {"C", "Am", "F", "G"};
    for (uint32_t m = 4; m <= measures; m += 4) plan.fill_measures.push_back(m);
    BAND_STYLE* band = nullptr;
    try {
        band = &content::build_style_song(song, plan);
    } catch (const std::exception& e) {
        std::printf("%-20s cannot be built: %s\n", name.c_str(), e.what());
        return 1;
    }
    const uint32_t mc = band->measure_clocks;
    plat::srand(1);
    song.compose(COMPOSE_ALL_TRACKS, song.m_punch_in, song.m_punch_out, song.m_punch_in, song.m_punch_out, "Compose");
    print_digest(name.c_str(), "all", song);
    const uint32_t from = 8 * mc, thru = std::min(24 * mc, measures * mc) - 1;
    plat::srand(2);
    song.compose(COMPOSE_ALL_TRACKS, from, thru, from, thru, "Compose");
    print_digest(name.c_str(), "measures", song);
    plat::srand(3);
    song.compose(COMPOSE_DRUM_FILLS, song.m_punch_in, song.m_punch_out, song.m_punch_in, song.m_punch_out, "Compose");
    print_digest(name.c_str(), "fills", song);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--tracks") {
        per_track = true;
        args.erase(args.begin());
    }
    const fs::path dir = !args.empty() ? fs::path(args[0]) : fs::path(VORBEL_CONTENT_DIR) / "Band Styles";
    const uint32_t measures = args.size() > 1 ? static_cast<uint32_t>(std::max(8, std::atoi(args[1].c_str()))) : 64;
    UiHooks hooks;
    hooks.box = [](BoxKind, const std::string& text) {
        std::printf("box: %s\n", text.c_str());
        return IDOK;
    };
    set_ui_hooks(std::move(hooks));
    const fs::path stypatch = VORBEL_SHIPPED_STYPATCH;
    set_devices_folder(stypatch.parent_path().string() + "/");
    if (!read_style_patch_table(stypatch.filename().c_str())) return 2;
    if (load_default_voicing_table(std::string(VORBEL_PROGRAM_DIR) + "/Chord Voicings/Default.vt")) return 2;
    expand_voicing_table(g_default_voicing_table);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".bsty") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    int failed = 0;
    for (const fs::path& f : files) failed |= digest_style(f, measures);
    return failed;
}
