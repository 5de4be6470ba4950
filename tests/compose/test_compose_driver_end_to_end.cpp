// The compose driver with the real composers: a small song composed end to end.
#include "compose_fixture.h"

#include "core/styles/CRiffCompiler.h"
#include "core/styles/default_voicings.h"
#include "core/styles/voicing_tables.h"

using namespace ctest;

namespace {

using ComposeEndToEnd = ComposeFixture;

// The real composers, end to end: a pianist with one compiled riff composes the Piano
// track over two measures of C and F.
TEST_F(ComposeEndToEnd, RealComposersWriteNotesOnTheStyleTrack) {
    g_compose_engine = COMPOSE_ENGINE{};
    // The built-in voicing table, as start-up loads it; its name is taken back at the end.
    std::strcpy(g_default_voicing_table.name, "Default");
    g_default_voicing_table.low_note = 40;
    g_default_voicing_table.high_note = 64;
    ASSERT_EQ(build_default_voicings(g_default_voicing_table), 0);
    struct Unname {
        ~Unname() { g_default_voicing_table.name[0] = 0; }
    } unname;
    ASSERT_EQ(song->add_grooves(piano, 1), 0);
    VORBIN_STYLE& groove = piano->grooves[0];
    ASSERT_EQ(song->add_riffs(&groove, 1), 0);
    RIFF& riff = groove.riffs[0];
    const std::vector<EVENT32> chord = {evtest::note(0, 60), evtest::note(0, 64), evtest::note(0, 67),
                                        evtest::note(240, 64)};
    riff.events.clear();
    ASSERT_EQ(riff.events.append(chord.size() + 1, 1), 0);
    for (std::size_t i = 0; i < chord.size(); ++i) riff.events[i] = chord[i];
    make_end_of_track(riff.events[chord.size()], 480);
    riff.start = 0;
    riff.end = 480;
    riff.leadin_start = 0;
    riff.leadin_length = 0;
    riff.ref_root = 0;
    riff.ref_chord_type = 0;
    riff.bender_range = 12;
    riff.flags1 = 0;
    riff.compiler_setup = COMPILER_SETUP{};
    riff.compiler_setup.compile_kind = COMPILE_KIND_FIXUP;
    riff.compiler_setup.compile_flags = CSF_COMPILE_NOTES;
    riff.compiler_setup.pitch_holding_clocks = 60;
    riff.compiler_setup.pitch_in_motion_clocks = 10;
    riff.compiler_setup.bend_slope_threshold = 100;
    ASSERT_EQ(CRiffCompiler::compile_riff(riff), 0);
    drums->track_mode = TRACK_MODE_KEEP;
    song->m_progression_composer_enabled = 0;  // keep the two chords below
    song->m_tempo_list.ensure_default_tempo();
    song->m_time_sig_list.ensure_start_time_sig();
    song->m_chord_list.append_event(0, EV_CHORD, 0, 0, 0);
    song->m_chord_list.append_event(480, EV_CHORD, 5, 0, 5);
    add_notes(track(TRACK_B), {0, 480}, 36, 9);
    // Composing re-sorts the tracks: hold the records, not their rows.
    CSongTrack& piano_track = track(TRACK_A);
    CSongTrack& drum_track = track(TRACK_B);
    test::BoxRecorder boxes;

    song->compose(COMPOSE_ALL_TRACKS, 0, 959, 0, 959, "Compose");

    for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
    const CEventList& piano_events = piano_track.m_event_list;
    const std::vector<uint32_t> clocks = note_clocks(piano_events);
    ASSERT_FALSE(clocks.empty());
    EXPECT_LT(clocks.back(), 960u);
    EXPECT_TRUE(evtest::well_formed(piano_events, false));
    // Notes in both measures.
    EXPECT_LT(clocks.front(), 480u);
    EXPECT_GE(clocks.back(), 480u);
    // The drummer on Keep keeps its track.
    EXPECT_EQ(note_clocks(drum_track.m_event_list), (std::vector<uint32_t>{0, 480}));
    EXPECT_EQ(song->m_busy, 0);
    EXPECT_EQ(g_rec.undo_types, std::vector<int>{6});
    // The empty Drum Fills track that the fill pass made is cleaned away again (its
    // deletion has a hint of its own), and the tracks were re-sorted.
    EXPECT_EQ(g_rec.hints, (std::vector<int>{HINT_TRACKS_DELETED, HINT_TRACKS_CHANGED}));
}


}  // namespace
