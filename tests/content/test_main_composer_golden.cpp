// The main composer's groove pass on a shipped style: the bass and the piano of
// "Pop 8ths" over C-F-G-C for 16 measures with a fixed seed. The notes stay in range,
// sustained notes follow the chords, the bass plays the roots on the downbeats, and the
// events equal the committed dump (a change of the composer's output shows as a diff;
// VORBEL_UPDATE_GOLDEN=1 rewrites the dump).
#include "content_fixture.h"

#include "core/compose/CMainComposer.h"
#include "core/model/chord_types.h"
#include "song_templates.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace content_test {
namespace {

constexpr uint32_t MEASURES = 16;
const fs::path golden = fs::path(VORBEL_TEST_DATA) / "content" / "pop_8ths_grooves.txt";

struct GROOVE_RUN {
    MUSICIAN_STYLE* musician = nullptr;
    std::vector<EVENT32> events;
};

// compose_grooves alone, prepared as compose() prepares it.
GROOVE_RUN compose_grooves_of(STYLED_SONG& s, const char* name) {
    GROOVE_RUN run;
    for (MUSICIAN_STYLE& m : s.band().musicians)
        if (std::string(m.name) == name) run.musician = &m;
    EXPECT_NE(run.musician, nullptr) << name;
    if (!run.musician) return run;
    CSong& song = *s.song;
    CCompEventList musicians;
    musicians.append_musician_style(0, run.musician->id);
    CMainComposer c;
    content::set_composer_parameters(c, song, musicians, 0, MEASURES * s.measure_clocks - 1);
    plat::srand(7);
    EXPECT_EQ(c.prepare(), 1);
    song.build_style_pools();
    song.expand_voicing_tables();
    c.m_drum_note_map = c.m_identity_note_map;
    EXPECT_EQ(c.compose_grooves(c.m_output), 1) << c.m_error_text;
    run.events.assign(c.m_output.events(), c.m_output.events() + c.m_output.count());
    return run;
}

std::string dump(const char* name, const std::vector<EVENT32>& events) {
    std::ostringstream out;
    out << "[" << name << "] clocks status data1 data2 dur\n";
    for (const EVENT32& e : events)
        out << e.clocks << " " << std::hex << int(e.status) << std::dec << " " << int(e.data1) << " " << int(e.data2)
            << " " << e.dur << "\n";
    return out.str();
}

TEST(ShippedStyleGrooves, PopBassAndPianoOverCFGC) {
    STYLED_SONG s;
    s.build("Pop 8ths", MEASURES, {1}, {"C", "F", "G", "C"}, {});
    const GROOVE_RUN bass = compose_grooves_of(s, "Bass");
    const GROOVE_RUN piano = compose_grooves_of(s, "Piano");
    ASSERT_TRUE(bass.musician && piano.musician);
    const CChordEventList& chords = s.song->m_chord_list;

    for (const GROOVE_RUN* run : {&bass, &piano}) {
        const MUSICIAN_STYLE& m = *run->musician;
        SCOPED_TRACE(m.name);
        const bool voicings = m.composer_type == COMPOSER_RHYTHM;
        const int low = voicings ? m.voicing_note_low : m.groove_note_low;
        const int high = voicings ? m.voicing_note_high : m.groove_note_high;
        int notes = 0;
        for (const EVENT32& e : run->events) {
            if (!is_note_on_status(e.status)) continue;
            ++notes;
            EXPECT_GE(e.data1, low);
            EXPECT_LE(e.data1, high);
            // A note sounds over the chord it starts in; one that rings on past a change
            // (beyond a sixteenth) is a tone of the new chord as well.
            for (uint32_t i = 0; i < chords.count(); ++i) {
                const EVENT32& c = chords[i];
                if (c.status != EV_CHORD || c.clocks + 30 > e.clocks + e.dur) continue;
                if (c.clocks <= e.clocks) continue;
                EXPECT_TRUE(is_chord_tone(c, e.data1))
                    << "note " << int(e.data1) << " at " << e.clocks << " rings into the chord at " << c.clocks;
            }
        }
        EXPECT_GE(notes, int(MEASURES) * 2);
    }
    for (uint32_t i = 0; i < chords.count(); ++i) {
        const EVENT32& c = chords[i];
        if (c.status != EV_CHORD) continue;
        const bool root = std::any_of(bass.events.begin(), bass.events.end(), [&](const EVENT32& e) {
            return is_note_on_status(e.status) && e.clocks == c.clocks && e.data1 % 12 == c.data1;
        });
        EXPECT_TRUE(root) << "no root at " << c.clocks;
    }

    const std::string text = dump("Bass", bass.events) + dump("Piano", piano.events);
    if (std::getenv("VORBEL_UPDATE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        std::ofstream(golden) << text;
    }
    std::ifstream in(golden);
    ASSERT_TRUE(in) << golden << " is missing (VORBEL_UPDATE_GOLDEN=1 writes it)";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(text, expected.str());
}

}  // namespace
}  // namespace content_test
