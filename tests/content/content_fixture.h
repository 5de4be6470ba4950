#pragma once
// The shipped default content as the tests find it: the generated folder of the build,
// the shipped style patch table and voicing table, and songs built on the shipped band
// styles (a band style placed on measures over a repeating chord cycle, with drum fills)
// composed with a fixed seed.
#include "common/test_support.h"
#include "core/compose/compose_driver.h"
#include "core/fileio/style_files.h"
#include "core/midi/device_files.h"
#include "core/midi/style_patch_lookups.h"
#include "core/midi/style_patches.h"
#include "core/platform/platform_rand.h"
#include "core/song/CSong.h"
#include "core/styles/voicing_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace content_test {

namespace fs = std::filesystem;

inline fs::path content_dir() { return VORBEL_CONTENT_DIR; }
inline fs::path program_dir() { return VORBEL_PROGRAM_DIR; }
inline fs::path shipped_stypatch() { return VORBEL_SHIPPED_STYPATCH; }

// Files of one kind in a folder of the generated content, sorted.
inline std::vector<fs::path> content_files(const std::string& folder, const std::string& extension) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(content_dir() / folder))
        if (e.path().extension() == extension) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

inline fs::path band_style_file(const std::string& name) { return content_dir() / "Band Styles" / (name + ".bsty"); }

// The shipped style patch table and the built-in voicing table, as start-up loads them.
inline void load_shipped_tables() {
    set_devices_folder(shipped_stypatch().parent_path().string() + "/");
    ASSERT_EQ(read_style_patch_table(shipped_stypatch().filename().c_str()), 1);
    ASSERT_GT(g_style_patch_table.count, 0u);
    if (!g_default_voicing_table.name[0]) {
        ASSERT_EQ(load_default_voicing_table((program_dir() / "Chord Voicings" / "Default.vt").string()), 0);
        expand_voicing_table(g_default_voicing_table);
    }
}

// A song built on a shipped band style (see build_style_song), composed with a fixed seed.
struct STYLED_SONG {
    std::unique_ptr<CSong> song = std::make_unique<CSong>();
    BAND_STYLE* placed = nullptr;
    uint32_t measure_clocks = 480;

    void build(const std::string& band_style, uint32_t measures, const std::vector<uint32_t>& places,
               const std::vector<std::string>& chords, const std::vector<uint32_t>& fill_measures);
    uint32_t clock_of_measure(uint32_t one_based) const { return (one_based - 1) * measure_clocks; }
    BAND_STYLE& band() { return *placed; }
    CSongTrack* track_of(const MUSICIAN_STYLE& m) const { return song->find_track_by_id(m.track_id); }
    // Composes the punch range (the whole song) in the mode with the seed; every box is a failure.
    void compose(int mode, unsigned seed);
};

// A test name made of the letters and digits of a style name ("Pop 8ths" -> "Pop8ths").
std::string test_name_of(const std::string& style);

struct NOTE {
    uint32_t clock;
    uint8_t note, velocity;
    uint16_t dur;
};
std::vector<NOTE> notes_of(const CEventList& list);
// Whether the note's pitch class is a chord tone of the chord event.
bool is_chord_tone(const EVENT32& chord, int note);

}  // namespace content_test
