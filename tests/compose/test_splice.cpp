// Splicing a composed list into a style track: Erase, Keep and Compose sections over a
// range, voice tracks by channel, controller state at the edges, and the removal of
// band style changes whose band style is gone.
#include "compose_fixture.h"

#include "core/model/channel_context.h"

using namespace ctest;

namespace {

// Splices small composed lists into a style track and checks what is left in the track. A test
// fills the track, builds a list of composed events and a list of mode items, passes both with a
// clock range to splice_composed_events, and reads the track back through notes() and
// controller_at(). When a list uses several channels, some of them go to voice tracks found
// through the style track's linked ids, so several tests follow those links too. Tests about notes
// and voice tracks turn the controller context off, to keep events at the range edges out of the
// way.
class Splice : public ComposeFixture {
protected:
    // A mode holds from its clock until the next item's clock, and the last one to the end of the
    // range.
    struct ModeItem {
        uint32_t clock;
        uint8_t mode;
    };
    static void make_modes(CEventList& list, std::vector<ModeItem> items) {
        for (const ModeItem& m : items) list.append_event(m.clock, MODE_ITEM_STATUS, m.mode, 0, 0);
    }
    // (clock, note) of the note-ons of a list.
    static std::vector<std::pair<uint32_t, int>> notes(const CEventList& list) {
        std::vector<std::pair<uint32_t, int>> out;
        for (uint32_t i = 0; i < list.count(); ++i)
            if (is_note_on_status(list[i].status)) out.emplace_back(list[i].clocks, list[i].data1);
        return out;
    }
    // Matches the exact clock, not the value in force there, and gives back the first event found.
    // -1 stands for no event, because 0 is a valid controller value.
    static int controller_at(const CEventList& list, uint32_t clock, uint8_t number) {
        for (uint32_t i = 0; i < list.count(); ++i)
            if (list[i].clocks == clock && is_controller_status(list[i].status) && list[i].data1 == number)
                return list[i].data2;
        return -1;
    }
};

constexpr uint8_t E = TRACK_MODE_ERASE, K = TRACK_MODE_KEEP, C = TRACK_MODE_COMPOSE;

TEST_F(Splice, SectionsOfTheRangeFollowTheirModes) {
    g_settings_values.composer_use_controller_context_when_punching = 0;
    using Notes = std::vector<std::pair<uint32_t, int>>;
    struct Case {
        const char* name;
        std::vector<ModeItem> modes;
        uint32_t from, to;
        std::vector<uint32_t> composed;  // composed notes (key 80)
        Notes expected;                  // the track had key 60 at 0, 480, 720, 960, 1200 and 1500
    };
    // The first case shows the edges: with the range 480 to 1440, the composed note at 900 falls
    // in the erased section and the one at 1440 is on the excluded end, so neither is written. The
    // track's own notes at 480, 720, 960 and 1200 go, and those at 0 and 1500 lie outside and
    // stay.
    const std::vector<Case> cases = {
        {"erase then compose", {{0, E}, {960, C}}, 480, 1440, {900, 960, 1080, 1440},
         {{0, 60}, {960, 80}, {1080, 80}, {1500, 60}}},
        {"one compose run over two items", {{0, C}, {960, C}}, 480, 1440, {500, 1000},
         {{0, 60}, {500, 80}, {1000, 80}, {1500, 60}}},
        {"nothing composed erases", {{0, C}}, 480, 1440, {}, {{0, 60}, {1500, 60}}},
        {"composed only before the range erases", {{0, C}}, 480, 1440, {100}, {{0, 60}, {1500, 60}}},
        {"keep leaves the track", {{0, K}}, 0, 2000, {100}, {{0, 60}, {480, 60}, {720, 60}, {960, 60}, {1200, 60},
                                                              {1500, 60}}},
        {"two items on one clock: the last decides", {{0, K}, {720, E}, {720, C}}, 0, 2000, {800},
         {{0, 60}, {480, 60}, {800, 80}}},
        {"mode in force before the range start", {{0, E}}, 600, 1000, {700}, {{0, 60}, {480, 60}, {1200, 60},
                                                                              {1500, 60}}},
        {"unknown mode keeps", {{0, 9}}, 0, 2000, {100}, {{0, 60}, {480, 60}, {720, 60}, {960, 60}, {1200, 60},
                                                          {1500, 60}}},
        {"empty mode list writes nothing", {}, 0, 2000, {100}, {{0, 60}, {480, 60}, {720, 60}, {960, 60}, {1200, 60},
                                                                 {1500, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSongTrack& a = track(TRACK_A);
        // The track is shared by the cases, so it is emptied and given its six notes again;
        // otherwise one case would start from the result of the one before.
        a.m_event_list.free_events();
        add_notes(a, {0, 480, 720, 960, 1200, 1500});
        CEventList composed(true, EVENT_ALLOC_HEAP), modes;
        for (uint32_t clock : c.composed) composed.append(evtest::note(clock, 80));
        make_modes(modes, c.modes);
        song->splice_composed_events(composed, modes, c.from, c.to, &a);
        EXPECT_EQ(notes(a.m_event_list), c.expected);
        EXPECT_TRUE(evtest::well_formed(a.m_event_list, false));
    }
}

TEST_F(Splice, ComposedChannelsGoToVoiceTracks) {
    g_settings_values.composer_use_controller_context_when_punching = 0;
    CSongTrack& a = track(TRACK_A);
    // This track occupies channel 0 and the slot after the style track, which decides the slot and
    // the channel that the new voice track is expected to get.
    CSongTrack& other = make_style_track(TRACK_B, "Other", "Grand Piano", 0);  // uses channel 0
    (void)other;
    CEventList composed(true, EVENT_ALLOC_HEAP), modes;
    composed.append(evtest::note(0, 61, 0));
    composed.append(evtest::note(60, 62, 3));
    EVENT32 marker{};
    marker.clocks = 90;
    marker.status = EV_RIFF;  // no channel: the style track's
    composed.append(marker);
    make_modes(modes, {{0, C}});

    song->splice_composed_events(composed, modes, 0, 960, &a);

    EXPECT_EQ(notes(a.m_event_list), (std::vector<std::pair<uint32_t, int>>{{0, 61}}));
    EXPECT_NE(a.m_event_list.find_last_of_kind(EV_RIFF, true), nullptr);
    // The link is indexed by the composed channel, 3, and the name counts from one, so it says
    // Voice 4. The track's own channel is a separate matter: it comes out as 1, since channel 0 is
    // taken.
    CSongTrack* voice = song->find_track_by_id(a.m_linked_track_ids[3]);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(song->m_tracks.index_of(voice), 2);  // the first blank track after the style track
    EXPECT_EQ(voice->m_name, "Piano Voice 4");
    EXPECT_TRUE(voice->is_style_track());
    EXPECT_EQ(voice->m_composer_type, TRACK_NO_TYPE);
    EXPECT_EQ(voice->m_channel, 1);  // the patch's first channel no track uses
    EXPECT_EQ(notes(voice->m_event_list), (std::vector<std::pair<uint32_t, int>>{{60, 62}}));
    EXPECT_EQ(song->m_style_tracks_added, 1u);

    // Splitting off: everything on the style track, the voice track untouched.
    g_settings_values.composer_split_multi_channel_riffs_to_separate_tracks = 0;
    voice->m_event_list.free_events();
    // The same list and range again: the note at 0 from the first splice is replaced, not doubled,
    // and the note on channel 3 now joins it.
    song->splice_composed_events(composed, modes, 0, 960, &a);
    EXPECT_EQ(notes(a.m_event_list), (std::vector<std::pair<uint32_t, int>>{{0, 61}, {60, 62}}));
    EXPECT_TRUE(voice->m_event_list.is_empty());
}

// Splitting depends on more than one channel being present. Here both notes are on channel 5, so
// they stay together on the style track and the link for that channel remains 0, which means no
// voice track.
TEST_F(Splice, SingleChannelListIsNotSplit) {
    g_settings_values.composer_use_controller_context_when_punching = 0;
    CSongTrack& a = track(TRACK_A);
    CEventList composed(true, EVENT_ALLOC_HEAP), modes;
    composed.append(evtest::note(0, 61, 5));
    composed.append(evtest::note(60, 62, 5));
    make_modes(modes, {{0, C}});
    song->splice_composed_events(composed, modes, 0, 960, &a);
    EXPECT_EQ(notes(a.m_event_list).size(), 2u);
    EXPECT_EQ(a.m_linked_track_ids[5], 0u);
}

TEST_F(Splice, VoiceTrackOnKeepIsOnlyWrittenWhenItsVoicePlays) {
    g_settings_values.composer_use_controller_context_when_punching = 0;
    CSongTrack& a = track(TRACK_A);
    CSongTrack& voice = make_style_track(TRACK_C, "Piano Voice 2", "Grand Piano", 1);
    voice.m_compose_mode = TRACK_MODE_KEEP;
    a.m_linked_track_ids[1] = voice.m_id;
    add_notes(voice, {100, 200}, 70, 1);
    CEventList modes;
    make_modes(modes, {{0, C}});

    // Channels 0 and 2: voice 1 has nothing, and its Keep track stays.
    CEventList without(true, EVENT_ALLOC_HEAP);
    without.append(evtest::note(0, 61, 0));
    without.append(evtest::note(10, 63, 2));
    song->splice_composed_events(without, modes, 0, 960, &a);
    EXPECT_EQ(notes(voice.m_event_list), (std::vector<std::pair<uint32_t, int>>{{100, 70}, {200, 70}}));

    // Channels 0 and 1: voice 1 plays and is written whatever its mode.
    CEventList with(true, EVENT_ALLOC_HEAP);
    with.append(evtest::note(0, 61, 0));
    with.append(evtest::note(10, 62, 1));
    // The voice now has a composed note, so its Keep mode no longer protects it: over the range 0
    // to 960 the old notes at 100 and 200 give way to the one at 10.
    song->splice_composed_events(with, modes, 0, 960, &a);
    EXPECT_EQ(notes(voice.m_event_list), (std::vector<std::pair<uint32_t, int>>{{10, 62}}));

    // The erase path spares the Keep voice track, and erases one that is not on Keep.
    CEventList none(true, EVENT_ALLOC_HEAP), erase;
    make_modes(erase, {{0, E}});
    song->splice_composed_events(none, erase, 0, 960, &a);
    EXPECT_EQ(notes(voice.m_event_list).size(), 1u);
    voice.m_compose_mode = TRACK_MODE_ERASE;
    song->splice_composed_events(none, erase, 0, 960, &a);
    EXPECT_TRUE(notes(voice.m_event_list).empty());
    EXPECT_TRUE(notes(a.m_event_list).empty());
}

TEST_F(Splice, NoBlankTrackLeftMeansTheVoiceIsDropped) {
    g_settings_values.composer_use_controller_context_when_punching = 0;
    for (int i = 1; i < SONG_TRACK_COUNT; ++i) make_style_track(i, "Full", "Grand Piano", 0);
    CSongTrack& a = track(TRACK_A);
    CEventList composed(true, EVENT_ALLOC_HEAP), modes;
    composed.append(evtest::note(0, 61, 0));
    composed.append(evtest::note(10, 62, 4));
    make_modes(modes, {{0, C}});
    song->splice_composed_events(composed, modes, 0, 960, &a);
    // The note on channel 4 isn't folded into the style track, and neither a link nor a count of
    // added tracks is left behind.
    EXPECT_EQ(notes(a.m_event_list), (std::vector<std::pair<uint32_t, int>>{{0, 61}}));
    EXPECT_EQ(a.m_linked_track_ids[4], 0u);
    EXPECT_EQ(song->m_style_tracks_added, 0u);
}

TEST_F(Splice, ControllerStateIsRestoredAtTheEdges) {
    CSongTrack& a = track(TRACK_A);
    CEventList& list = a.m_event_list;
    EVENT32 cc{};
    make_controller(cc, 0, 0, 7, 100);
    list.append(cc);
    make_controller(cc, 0, 600, 7, 80);
    list.append(cc);
    add_notes(a, {700, 1200, 2400});

    // Erased stretch: the music after it keeps the volume it had there.
    CEventList none(true, EVENT_ALLOC_HEAP), erase;
    erase.append_event(0, MODE_ITEM_STATUS, TRACK_MODE_ERASE, 0, 0);
    // At 960 the volume in force was 80, set at 600. That event goes with the stretch, and the 100
    // from clock 0 would then reach the note at 1200, so 80 is written again at 960.
    song->splice_composed_events(none, erase, 480, 960, &a);
    EXPECT_EQ(controller_at(list, 600, 7), -1);
    EXPECT_EQ(controller_at(list, 960, 7), 80);
    EXPECT_EQ(notes(list), (std::vector<std::pair<uint32_t, int>>{{1200, 60}, {2400, 60}}));

    // Written stretch: it starts with the composer's volume and hands back the track's.
    CEventList composed(true, EVENT_ALLOC_HEAP), modes;
    make_controller(cc, 0, 0, 7, 64);
    composed.append(cc);
    composed.append(evtest::note(1500, 90));
    modes.append_event(0, MODE_ITEM_STATUS, TRACK_MODE_COMPOSE, 0, 0);
    // The composed volume of 64 was set at clock 0, before the range, and has to be carried to its
    // start at 1440. The note at 2400 follows the range, so the track's 80 is put back at 1920.
    song->splice_composed_events(composed, modes, 1440, 1920, &a);
    EXPECT_EQ(controller_at(list, 1440, 7), 64);
    EXPECT_EQ(controller_at(list, 1920, 7), 80);
    EXPECT_EQ(notes(list), (std::vector<std::pair<uint32_t, int>>{{1200, 60}, {1500, 90}, {2400, 60}}));
    EXPECT_TRUE(evtest::well_formed(list, false));
}

// Where no music of the track follows a stretch, nothing is handed back at its end: the
// composed song ends with its last measure, not a measure later.
TEST_F(Splice, NothingIsWrittenPastTheTracksLastMusic) {
    CSongTrack& a = track(TRACK_A);
    CEventList& list = a.m_event_list;
    EVENT32 cc{};
    make_controller(cc, 0, 0, 7, 100);
    list.append(cc);
    add_notes(a, {100, 700});
    CEventList composed(true, EVENT_ALLOC_HEAP), compose, none(true, EVENT_ALLOC_HEAP), erase;
    make_controller(cc, 0, 960, 7, 64);
    composed.append(cc);
    composed.append(evtest::note(1000, 90));
    compose.append_event(0, MODE_ITEM_STATUS, TRACK_MODE_COMPOSE, 0, 0);
    erase.append_event(0, MODE_ITEM_STATUS, TRACK_MODE_ERASE, 0, 0);

    // The last entry is the end marker, so the last real event is one before it. A list holding
    // just the marker gives 0.
    const auto last_clock = [&list] { return list.count() > 1 ? list[list.count() - 2].clocks : 0u; };

    // With the note at 700 gone, no music follows 960, so no volume is handed back there; the last
    // event left is the note at 100.
    song->splice_composed_events(none, erase, 480, 960, &a);   // the note at 700 goes
    EXPECT_LT(last_clock(), 480u) << "an event at the erased stretch's end";
    song->splice_composed_events(composed, compose, 960, 1440, &a);   // measure 3
    EXPECT_EQ(controller_at(list, 960, 7), 64);
    EXPECT_EQ(notes(list), (std::vector<std::pair<uint32_t, int>>{{100, 60}, {1000, 90}}));
    EXPECT_LT(last_clock(), 1440u) << "an event at the composed stretch's end";
    // The note at 1000 lies in measure 3, 960 to 1440. A volume event at 1440 would be the first
    // of measure 4 and push the end on by a measure.
    EXPECT_EQ(song->get_end_clocks(true), 1440u) << "the song reaches past measure 3";
}

TEST_F(Splice, OrphanBandStyleChangesInTheRangeAreRemoved) {
    CCompEventList& changes = song->m_band_style_list;
    changes.free_events();
    changes.append_band_style(0, band->id);
    changes.append_band_style(480, 999999);
    changes.append_band_style(960, band->id);
    changes.append_band_style(1920, 999998);
    // The unknown id at 480 goes. The one at 1920 is just as unknown but lies past the range, so
    // it stays.
    song->remove_orphan_band_style_changes(0, 960);
    std::vector<uint32_t> clocks;
    for (uint32_t i = 0; i + 1 < changes.count(); ++i) clocks.push_back(changes[i].clocks);
    EXPECT_EQ(clocks, (std::vector<uint32_t>{0, 960, 1920}));
}

}  // namespace
