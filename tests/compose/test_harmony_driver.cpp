// The harmony composer run by the compose command: harmony tracks written from the
// tracks they follow, and the failure path of a circular nesting.
#include "compose_fixture.h"

#include "core/compose/CHarmonyComposer.h"

using namespace ctest;

namespace {

// Builds a chain on top of the shared fixture: voice 1 writes TRACK_C from TRACK_A, and voice 2
// writes TRACK_D from TRACK_C. The tests go through CSong::compose, so message boxes and hints are
// part of what is checked.
class HarmonyCompose : public ComposeFixture {
protected:
    void SetUp() override {
        ComposeFixture::SetUp();
        g_compose_engine = COMPOSE_ENGINE{};  // the real harmony composer
        make_style_track(TRACK_C, "Voice 1", "Grand Piano", 1);
        make_style_track(TRACK_D, "Voice 2", "Grand Piano", 2);
        // The two new musicians land at indexes 3 and 4, behind those the base fixture made, so
        // this must come before they are configured.
        ASSERT_EQ(song->add_musicians(band, 2, 0, -1), 0);
        voice1 = harmony(band->musicians[3], "Voice 1", TRACK_C, track(TRACK_A).m_id);
        voice2 = harmony(band->musicians[4], "Voice 2", TRACK_D, track(TRACK_C).m_id);
        song->m_tempo_list.ensure_default_tempo();
        song->m_chord_list.append_event(0, EV_CHORD, 0, 0, 0);
        add_notes(track(TRACK_A), {0, 480}, 60);
    }

    // Voice 0 goes an octave up, so each link of the chain adds 12 to the key.
    MUSICIAN_STYLE* harmony(MUSICIAN_STYLE& m, const char* name, int t, uint32_t source_track) {
        set_musician(m, name, COMPOSER_HARMONY, track(t).m_id, TRACK_MODE_COMPOSE);
        m.harmony = new_harmony_settings();
        m.harmony.source_track_id = source_track;
        m.harmony.voice_on[0] = 1;
        m.harmony.chord_notes_weight = 100;
        m.harmony.row_intervals[0] = HARMONY_OCTAVE_UP;
        return &m;
    }

    static std::vector<uint8_t> keys_of(const CSongTrack& t) {
        std::vector<uint8_t> out;
        const CEventList& l = t.m_event_list;
        // This walk includes the final event too; the status test drops it.
        for (uint32_t i = 0; i < l.count(); ++i)
            if (is_note_on_status(l[i].status)) out.push_back(l[i].data1);
        return out;
    }

    MUSICIAN_STYLE* voice1 = nullptr;
    MUSICIAN_STYLE* voice2 = nullptr;
};

// Source key 60 becomes 72 and then 84. The 84 can appear only if voice 2 read what voice 1 wrote
// during the same command.
TEST_F(HarmonyCompose, HarmonyTracksFollowTheirSourcesInChain) {
    CSongTrack& v1 = track(TRACK_C);
    CSongTrack& v2 = track(TRACK_D);
    test::BoxRecorder boxes;
    song->compose(COMPOSE_HARMONY, 0, 959, 0, 959, "Compose");
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(keys_of(v1), (std::vector<uint8_t>{72, 72}));
    EXPECT_EQ(keys_of(v2), (std::vector<uint8_t>{84, 84}));
    EXPECT_EQ(g_rec.hints, (std::vector<int>{HINT_TRACK_EVENTS_CHANGED}));
}

TEST_F(HarmonyCompose, CircularNestingWarnsAndSendsTheFailureHint) {
    // Voice 2 already follows TRACK_C, so pointing voice 1 at TRACK_D makes a circle.
    voice1->harmony.source_track_id = track(TRACK_D).m_id;
    // One distinct note on each track shows afterwards that the failed run neither cleared nor
    // rewrote them.
    add_notes(track(TRACK_C), {100}, 50);
    add_notes(track(TRACK_D), {200}, 52);
    CSongTrack& v1 = track(TRACK_C);
    CSongTrack& v2 = track(TRACK_D);
    test::BoxRecorder boxes;
    song->compose(COMPOSE_HARMONY, 0, 959, 0, 959, "Compose");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text.rfind("There was a circular nesting error when composing harmony in band style: Band", 0),
              0u);
    EXPECT_EQ(keys_of(v1), (std::vector<uint8_t>{50}));
    EXPECT_EQ(keys_of(v2), (std::vector<uint8_t>{52}));
    // The failure sends the song hint in place of the track events hint of a successful run.
    EXPECT_EQ(g_rec.hints, (std::vector<int>{HINT_SONG_CHANGED}));
}

}  // namespace
