/*
 * Checks single track records and the song's list of 256 tracks: what they send, how they classify
 * themselves, and how splits, merges and group commands rearrange them. Tests write fields
 * directly, call one operation and compare the fields or the messages collected in g_engine_log.
 * The blank test is part of that flow, because it also corrects a track's kind; several tests call
 * it after adding events for that effect alone. Settings, devices, hooks and the engine tap are
 * global and must be set before the call that reads them.
 */
#include "song_fixture.h"

#include "core/song/CSong.h"

#include <cstring>
#include <set>

using test::SentMessage;
using test::SongFixture;
using test::g_engine_log;

namespace {

class TrackTest : public SongFixture {};

// Unset fields hold the value just past their valid range: channel 16, bank 0x4000 and 128 for the
// 7-bit settings. The bender range is read from the settings when the record is constructed, so
// the setting has to be assigned before t exists.
TEST_F(TrackTest, NewRecordHasTheResetValues) {
    g_settings_values.sequencer_default_bender_range_for_reset_controllers = 12;
    CSongTrack t;
    EXPECT_EQ(t.m_id, 0u);
    EXPECT_EQ(t.m_channel, 16);
    EXPECT_EQ(t.m_bank, 0x4000);
    for (uint8_t v : {t.m_patch, t.m_fixed_note, t.m_level, t.m_pan, t.m_reverb, t.m_chorus}) EXPECT_EQ(v, 128);
    EXPECT_EQ(t.m_composer_type, 255);
    EXPECT_EQ(t.m_musician_type, 255);
    EXPECT_EQ(t.m_bender_range, 12);
    EXPECT_EQ(t.m_linked_track_ids.size(), 16u);
    EXPECT_TRUE(t.is_blank());
}

// is_blank writes as well as reads. An eventless track of kind 7 or 4 is blank and drops to kind
// 0, while kinds 1 and 3 count as in use even without events. Kind 0 with events becomes kind 1
// and loses its compose mode.
TEST_F(TrackTest, BlankTestCorrectsTheKind) {
    struct Case {
        uint8_t kind;
        bool events;
        bool blank;
        uint8_t kind_after;
    };
    for (const Case& c : {Case{7, false, true, 0}, Case{7, true, false, 7}, Case{0, true, false, 1},
                          Case{4, false, true, 0}, Case{3, false, false, 3}, Case{1, false, false, 1}}) {
        CSongTrack t;
        t.m_kind = c.kind;
        t.m_compose_mode = 1;
        if (c.events) t.m_event_list.append_event(0, 0x90, 60, 100, 10);
        EXPECT_EQ(t.is_blank(), c.blank) << int(c.kind) << c.events;
        EXPECT_EQ(t.m_kind, c.kind_after) << int(c.kind) << c.events;
        if (c.kind == 0 && c.events) {
            EXPECT_EQ(t.m_compose_mode, 0);
        }
    }
}

TEST_F(TrackTest, DrumInstrumentAndBassTests) {
    // The expected answers are three separate flags because the tests are not opposites: one row
    // is both drum and instrument, and the dropped device and the blank track are neither.
    struct Case {
        const char* name;
        uint8_t kind, port, channel;
        const char* style_patch;
        uint8_t bank_program;  // program on the synth
        bool drum, instrument, bass;
    };
    // Must come before the loop: the row named Lost plays on port 0, channel 5, and finds its
    // device through this entry.
    set_port_channel_device(0, 5, test::DEV_DROPPED);
    const Case cases[] = {
        // The drum device decides even against an instrument style patch.
        {"Kit", 1, 0, 9, "Grand Piano", 0, true, false, false},
        // A dropped device: neither an instrument nor a drum track.
        {"Lost", 1, 0, 5, "", 0, false, false, false},
        // Instrument type 2 is drum-like, yet the patch's drum flag is clear.
        {"Shaker", 3, 0, 10, "Shaker Kit", 0, true, true, false},
        // The name test finds the bass on a device patch called "Fretless".
        {"Slap Bass 2", 1, 0, 1, "", 35, false, true, true},
        // A device patch whose name holds "bass".
        {"Lead", 1, 0, 2, "", 34, false, true, true},
        // Instrument type 3 is bass; a drum patch is never bass.
        {"x", 3, 0, 3, "Slap Bass", 0, false, true, true},
        {"Bass", 3, 0, 9, "Drum Named Bass", 0, true, false, false},
        // Only MIDI and style tracks look at devices; other kinds are instruments.
        {"Audio bass", 2, 0, 9, "", 0, false, true, false},
        {"Blank", 0, 0, 1, "", 0, false, false, false},
    };
    for (const Case& c : cases) {
        CSongTrack t;
        t.m_name = c.name;
        t.m_kind = c.kind;
        t.m_port = c.port;
        t.m_channel = c.channel;
        t.m_style_patch_name = c.style_patch;
        // With the bank fixed at 0, the program number alone picks the patch on the device, which
        // is how rows with 34 and 35 reach patches of different names.
        t.m_bank = 0;
        t.m_patch = c.bank_program;
        EXPECT_EQ(t.is_drum_track(), c.drum) << c.name;
        EXPECT_EQ(t.is_instrument_track(), c.instrument) << c.name;
        EXPECT_EQ(t.is_bass_track(), c.bass) << c.name;
    }
}

// Bank 0x2345 is 9029 = 70 * 128 + 69. Mode 0 sends both halves as controllers 0 and 32, modes 1
// and 2 send only the low half, 69, on one of the two, mode 3 sends it as a program change and
// mode 4 sends nothing.
TEST_F(TrackTest, BankFollowsTheDeviceBankMode) {
    struct Case {
        uint8_t mode;
        std::vector<SentMessage> sent;
    };
    const Case cases[] = {
        {0, {{2, 0xB3, 0, 70}, {2, 0xB3, 32, 69}}},
        {1, {{2, 0xB3, 0, 69}}},
        {2, {{2, 0xB3, 32, 69}}},
        {3, {{2, 0xC3, 69, 0}}},
        {4, {}},
    };
    for (const Case& c : cases) {
        // Cleared for each mode, since the comparison covers the whole log.
        test::g_engine_log.messages.clear();
        g_devices[test::DEV_SYNTH].bank_select_method = c.mode;
        CSongTrack t;
        t.m_port = 2;
        t.m_channel = 3;
        t.m_bank = 0x2345;
        t.send_bank();
        EXPECT_EQ(g_engine_log.messages, c.sent) << int(c.mode);
    }
}

TEST_F(TrackTest, SendSettingsInOrderAndGuards) {
    CSongTrack t;
    t.m_port = 1;
    t.m_channel = 0;
    t.m_bank = 1;
    t.m_patch = 5;
    t.m_level = 100;
    t.m_pan = 64;
    t.m_reverb = 128;  // not set: nothing
    t.m_chorus = 20;
    t.send_settings();
    // The order matters on the wire: a MIDI bank select takes effect with the next program change,
    // so controllers 0 and 32 must go out before 0xC0. Bank 1 splits into 0 and 1. Level, pan and
    // chorus follow as controllers 7, 10 and 93.
    const std::vector<SentMessage> expected = {
        {1, 0xB0, 0, 0}, {1, 0xB0, 32, 1}, {1, 0xC0, 5, 0}, {1, 0xB0, 7, 100}, {1, 0xB0, 10, 64}, {1, 0xB0, 93, 20}};
    EXPECT_EQ(g_engine_log.messages, expected);

    g_engine_log.messages.clear();
    // Four guards are tried in a row against one empty log: the patch setting switched off,
    // channel 16, port 32 (one past the last, 31) and a pan above 127. The valid pan at the end
    // shows that the same track can still send.
    g_settings_values.tracks_send_midi_patch_changes = 0;
    t.send_patch();
    t.m_channel = 16;  // no single channel: nothing goes out at all
    t.send_settings();
    t.m_channel = 0;
    t.m_port = 32;
    t.send_level(5);
    t.m_port = 0;
    t.send_pan(200);
    EXPECT_TRUE(g_engine_log.messages.empty());
    t.send_pan(3);
    EXPECT_EQ(g_engine_log.messages, (std::vector<SentMessage>{{0, 0xB0, 10, 3}}));
}

TEST_F(TrackTest, NothingIsSentWithoutAnOpenOutput) {
    // No tap and no engine bound: the sends must neither fail nor reach anything.
    g_song_engine_tap = SONG_ENGINE_TAP{};
    EXPECT_FALSE(song_engine_output_open());
    CSongTrack t;
    // The highest valid port and channel, so the range guards do not end the calls before they get
    // to the absent output.
    t.m_port = 31;
    t.m_channel = 15;
    t.m_bank = 3;
    t.m_patch = 1;
    t.m_level = 1;
    t.send_settings();
    t.send_track_vars(0);
    t.send_midi_thru_settings(0, 0);
    SUCCEED();
}

TEST_F(TrackTest, LevelGoesToTheEngineWhileTheSongPlays) {
    // Only a non-null marker, not a real document. It must not be dereferenced; the hook below
    // ignores its argument and returns the same window handle for it.
    static CVorbelDoc* const fake_doc = reinterpret_cast<CVorbelDoc*>(0x10);
    CSong song;
    song.m_document = fake_doc;
    g_song_document_hooks.tracks_view_window = [](CVorbelDoc*) { return plat::WindowHandle{7}; };
    CSongTrack* t = song.m_tracks.get_at(3);
    t->m_port = 0;
    t->m_channel = 2;
    t->m_level = 90;
    g_engine_log.playing = true;
    // -1 asks for the track's own m_level. During playback no controller message goes out; the
    // engine is given a request with the track's index, 3. Once playback has stopped, the same
    // call sends controller 7 with 90.
    t->send_level(-1);
    t->send_pan(10);  // pan still goes out while playing
    EXPECT_EQ(g_engine_log.level_requests, std::vector<uint16_t>{3});
    EXPECT_EQ(g_engine_log.messages, (std::vector<SentMessage>{{0, 0xB2, 10, 10}}));
    g_engine_log.playing = false;
    t->send_level(-1);
    EXPECT_EQ(g_engine_log.messages.back(), (SentMessage{0, 0xB2, 7, 90}));
}

TEST_F(TrackTest, TrackVarsAndThru) {
    CSongTrack t;
    t.m_kind = 1;
    t.m_port = 4;
    t.m_channel = 9;  // on port 4 the synth plays channel 9
    t.m_velocity_offset = -3;
    t.m_transpose = 2;
    t.m_time_shift = -10;
    t.m_fixed_note = 128;
    // The unset fixed note, 128, reaches the engine as 255. On port 4 channel 9 is not a drum
    // output, so the song transpose still applies; after the move to port 0 the same channel is a
    // drum output and the ignore flag becomes 1.
    t.send_track_vars(1);
    t.m_port = 0;  // port 0 channel 9 is the drum device
    t.m_fixed_note = 36;
    t.send_track_vars(2);
    ASSERT_EQ(g_engine_log.track_vars.size(), 2u);
    const TRACK_VARS& a = g_engine_log.track_vars[0];
    EXPECT_EQ(a.port, 4);
    EXPECT_EQ(a.velocity_offset, -3);
    EXPECT_EQ(a.time_shift, -10);
    EXPECT_EQ(a.fixed_note, 255);
    EXPECT_EQ(a.ignore_song_transpose, 0);
    EXPECT_EQ(g_engine_log.track_vars[1].fixed_note, 36);
    EXPECT_EQ(g_engine_log.track_vars[1].ignore_song_transpose, 1);
}

// The arguments of one call to the engine's MIDI thru hook, in the order the hook receives them.
struct ThruCall {
    uint8_t on, led, channel, port;
    int8_t transpose, velocity;
    uint8_t ignore;
    int8_t song_transpose;
};
// At namespace scope because the hook's lambda captures nothing. It outlives a test, so the test
// empties it first.
std::vector<ThruCall> g_thru;

TEST_F(TrackTest, ThruAddsTheInputOffsets) {
    g_thru.clear();
    g_song_engine_tap.midi_thru = [](uint8_t on, uint8_t led, uint8_t channel, uint8_t port, int8_t transpose,
                                     int8_t velocity, uint8_t ignore, int8_t song_transpose) {
        g_thru.push_back({on, led, channel, port, transpose, velocity, ignore, song_transpose});
    };
    g_settings_values.midi_input_transpose = -12;
    g_settings_values.midi_input_velocity_offset = 10;
    CSongTrack t;
    t.m_kind = 1;
    t.m_port = 0;
    t.m_channel = 9;
    t.m_transpose = 5;
    t.m_velocity_offset = -4;
    t.send_midi_thru_settings(17, -2);
    ASSERT_EQ(g_thru.size(), 1u);
    const ThruCall& c = g_thru[0];
    EXPECT_EQ(c.on, 1);
    EXPECT_EQ(c.led, 17);
    EXPECT_EQ(c.channel, 9);
    // The track's offset and the input's are added: 5 - 12 = -7 for the transpose and -4 + 10 = 6
    // for the velocity.
    EXPECT_EQ(c.transpose, -7);
    EXPECT_EQ(c.velocity, 6);
    EXPECT_EQ(c.ignore, 1);  // a drum track never follows the song transpose
    EXPECT_EQ(c.song_transpose, -2);
}

TEST_F(TrackTest, TakeSettingsFromEventsAtClockZero) {
    CSongTrack t;
    t.m_channel = 0;
    t.m_event_list.append_event(0, 0xB0, 0, 3, 0);
    t.m_event_list.append_event(0, 0xB0, 32, 5, 0);
    t.m_event_list.append_event(0, 0xB0, 7, 99, 0);
    t.m_event_list.append_event(0, 0xB0, 10, 200, 0);  // out of range: stays
    t.m_event_list.append_event(0, 0xC0, 12, 0, 0);
    t.m_event_list.append_event(0, 0x90, 60, 100, 50);
    t.m_event_list.append_event(10, 0xB0, 91, 40, 0);  // later: stays
    // Settings found at clock 0 are moved into the fields and their events removed. Of the seven
    // events, the two bank halves, the level and the patch go; three stay, and the End Of Track
    // makes four. The bank becomes 3 * 128 + 5 = 389.
    EXPECT_TRUE(t.take_settings_from_events());
    EXPECT_EQ(t.m_bank, 3 * 128 + 5);
    EXPECT_EQ(t.m_level, 99);
    EXPECT_EQ(t.m_patch, 12);
    EXPECT_EQ(t.m_pan, 128);
    EXPECT_EQ(t.m_reverb, 128);
    ASSERT_EQ(t.m_event_list.count(), 4u);  // pan 200, note, reverb and End Of Track
    EXPECT_EQ(t.m_event_list[0].data2, 200);

    // Clock 1 is already too late: the call reports that it took nothing and the level stays
    // unset.
    CSongTrack late;
    late.m_channel = 0;
    late.m_event_list.append_event(1, 0xB0, 7, 99, 0);
    EXPECT_FALSE(late.take_settings_from_events());
    EXPECT_EQ(late.m_level, 128);

    CSongTrack only_lsb;
    only_lsb.m_channel = 0;
    only_lsb.m_event_list.append_event(0, 0xB0, 32, 9, 0);
    EXPECT_TRUE(only_lsb.take_settings_from_events());
    // The absent high half counts as 0, so the bank is 0 * 128 + 9 and not the unset 0x4000 with a
    // 9 mixed in.
    EXPECT_EQ(only_lsb.m_bank, 9);

    // A note marked selected at clock 0 is not taken with the settings.
    CSongTrack marked;
    marked.m_channel = 0;
    marked.m_event_list.append_event(0, 0x90, 60, 100, 50);
    // The mark is set before the settings are taken, to show that removal goes by what the event
    // is and not by its selected flag. The note and the End Of Track are what remains.
    marked.m_event_list[0].flags |= EVF_SELECTED;
    marked.m_event_list.append_event(0, 0xB0, 7, 99, 0);
    EXPECT_TRUE(marked.take_settings_from_events());
    ASSERT_EQ(marked.m_event_list.count(), 2u);
    EXPECT_EQ(marked.m_event_list[0].status, 0x90);
}

TEST_F(TrackTest, CopiesAndCreatedStyles) {
    CSongTrack a, b;
    a.m_id = 5;
    a.m_name = "Lead";
    a.m_port = 3;
    a.m_mute = 1;
    a.m_time_shift = 7;
    a.m_linked_track_ids[2] = 9;
    a.m_meter_level = 50;
    a.add_created_style(1, 2);
    fill_notes(a, 0, {60, 62});
    // With false the copy keeps its own id, 0. Name, links and events come across, while the meter
    // level and the list of created styles do not.
    b.copy_from(a, false);
    EXPECT_EQ(b.m_id, 0u);
    EXPECT_EQ(b.m_name, "Lead");
    EXPECT_EQ(b.m_linked_track_ids[2], 9u);
    EXPECT_EQ(b.m_event_list.count(), a.m_event_list.count());
    EXPECT_EQ(b.m_meter_level, 0);
    EXPECT_EQ(b.count_created_styles(), 0);
    CSongTrack c;
    // Narrower than copy_from: port and mute are taken, but the time shift and the name stay as
    // they were in c.
    c.copy_sound_settings(a);
    EXPECT_EQ(c.m_port, 3);
    EXPECT_EQ(c.m_mute, 1);
    EXPECT_EQ(c.m_time_shift, 0);
    EXPECT_TRUE(c.m_name.empty());
    uint32_t bs = 0, m = 0;
    EXPECT_TRUE(a.get_created_style(0, bs, m));
    EXPECT_EQ(bs, 1u);
    EXPECT_EQ(m, 2u);
    // Only index 0 exists. One past the end and a negative index both return false, so a caller
    // can step through the entries until the first false.
    EXPECT_FALSE(a.get_created_style(1, bs, m));
    EXPECT_FALSE(a.get_created_style(-1, bs, m));
}

TEST_F(TrackTest, LinksAreValidatedAndUnlinked) {
    CSong song;
    CSongTrack* style = song.m_tracks.get_at(0);
    CSongTrack* voice = song.m_tracks.get_at(1);
    CSongTrack* midi = song.m_tracks.get_at(2);
    style->m_kind = 3;
    voice->m_kind = 3;
    midi->m_kind = 1;
    // Of these four links only the first is valid. The second names a MIDI track, the third the
    // track itself, and 9999 belongs to no track in the song.
    style->m_linked_track_ids = {voice->m_id, midi->m_id, style->m_id, 9999};
    style->validate_linked_tracks();
    EXPECT_EQ(style->m_linked_track_ids[0], voice->m_id);
    for (int i = 1; i < 16; ++i) EXPECT_EQ(style->m_linked_track_ids[i], 0u);

    midi->m_linked_track_ids[0] = voice->m_id;
    midi->validate_linked_tracks();  // not a style track: all slots go
    EXPECT_EQ(midi->m_linked_track_ids[0], 0u);

    // Turning the style track into another kind unlinks its voices, which become MIDI.
    voice->m_linked_track_ids[0] = 77;
    // Written directly, so the links are still there when set_kind_if_unset runs. Kind 1 counts as
    // set, hence the false and the unchanged kind, but the call still clears the links on both
    // sides. Kind 9 is not a known kind, so it is replaced by 3.
    style->m_kind = 1;
    EXPECT_FALSE(style->set_kind_if_unset(3));
    EXPECT_EQ(voice->m_kind, 1);
    EXPECT_EQ(voice->m_linked_track_ids[0], 0u);
    EXPECT_EQ(style->m_linked_track_ids[0], 0u);
    style->m_kind = 9;
    EXPECT_TRUE(style->set_kind_if_unset(3));
    EXPECT_EQ(style->m_kind, 3);
}

// ---- the track list ------------------------------------------------------------

class TrackListTest : public SongFixture {
protected:
    // Tracks 0..n-1 in use on the given port/channel pairs.
    void use(std::vector<std::pair<uint8_t, uint8_t>> outputs) {
        // Kind 1 alone keeps a track from being blank; the note gives splits and merges something
        // to work on.
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            CSongTrack* t = song.m_tracks.get_at(static_cast<int>(i));
            t->m_kind = 1;
            t->m_port = outputs[i].first;
            t->m_channel = outputs[i].second;
            fill_notes(*t, outputs[i].second, {60});
        }
    }
    CSongTrack* track(int i) { return song.m_tracks.get_at(i); }
    CSong song;
};

TEST_F(TrackListTest, SettingsGoOutOncePerPortAndChannel) {
    use({{0, 9}, {0, 9}, {1, 9}});
    // Patches 10, 11 and 12. The first two tracks share port 0, channel 9, and the first one in
    // the list wins, so 11 is never sent.
    for (int i = 0; i < 3; ++i) track(i)->m_patch = static_cast<uint8_t>(10 + i);
    track(3)->m_port = 5;  // blank (kind 0) tracks never send
    track(3)->m_channel = 1;
    track(3)->m_patch = 1;
    song.m_tracks.send_settings_once_per_port_channel();
    std::vector<SentMessage> patches;
    // The high four bits give the message type; 0xC0 keeps the program changes and drops bank and
    // mix messages, whatever their channel.
    for (const SentMessage& m : g_engine_log.messages)
        if ((m.status & 0xF0) == 0xC0) patches.push_back(m);
    EXPECT_EQ(patches, (std::vector<SentMessage>{{0, 0xC9, 10, 0}, {1, 0xC9, 12, 0}}));
}

// The key state that the test's reader returns. The reader's lambda captures nothing, so the state
// has to live outside the test.
CLICK_MODIFIERS g_keys;

TEST_F(TrackListTest, ClickGroupRules) {
    g_click_modifier_reader = [] { return g_keys; };
    // Rows: 0 piano on 1/3, 1 piano on 1/3, 2 piano on 2/0, 3 drums on 0/9, 4 blank.
    struct Case {
        const char* what;
        bool ctrl, shift, alt;
        int clicked;
        std::vector<uint8_t> before;  // solo of rows 0-4 before the click
        bool result;
        std::vector<uint8_t> after;
    };
    // The clicked track's new state is passed on: with ctrl to tracks on the same port and
    // channel, with alt to the instruments, with ctrl and alt to the drums. Shift gives the
    // remaining tracks the opposite state. In the ctrl+shift row, rows 0 and 1 end at 1 while rows
    // 2 and 3 drop to 0. Blank row 4 stays at 0 in each case.
    const Case cases[] = {
        {"plain", false, false, false, 0, {0, 0, 1, 1, 0}, false, {1, 0, 1, 1, 0}},
        {"ctrl: same output follows", true, false, false, 0, {0, 0, 1, 1, 0}, true, {1, 1, 1, 1, 0}},
        {"ctrl+shift: others lose it", true, true, false, 0, {0, 0, 1, 1, 0}, true, {1, 1, 0, 0, 0}},
        {"alt on a drum track: instruments follow", false, false, true, 3, {0, 0, 0, 0, 0}, true, {1, 1, 1, 0, 0}},
        {"alt+shift", false, true, true, 0, {0, 0, 0, 1, 0}, true, {1, 1, 1, 0, 0}},
        {"ctrl+alt: drums follow", true, false, true, 3, {1, 1, 1, 0, 0}, true, {1, 1, 1, 1, 0}},
        {"ctrl+alt+shift", true, true, true, 3, {1, 1, 1, 0, 0}, true, {0, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        CSong s;
        const std::pair<uint8_t, uint8_t> outputs[] = {{1, 3}, {1, 3}, {2, 0}, {0, 9}};
        for (int i = 0; i < 4; ++i) {
            CSongTrack* t = s.m_tracks.get_at(i);
            t->m_port = outputs[i].first;
            t->m_channel = outputs[i].second;
            fill_notes(*t, t->m_channel, {60});
        }
        for (int i = 0; i < 5; ++i) s.m_tracks.get_at(i)->m_solo = c.before[static_cast<std::size_t>(i)];
        CSongTrack* clicked = s.m_tracks.get_at(c.clicked);
        // The flag has to be toggled before the call, which reads the clicked track's new value
        // and spreads that.
        clicked->m_solo ^= 1;  // the click itself
        g_keys = {c.ctrl, c.shift, c.alt};
        EXPECT_EQ(s.m_tracks.apply_solo_click_modifiers(clicked), c.result) << c.what;
        std::vector<uint8_t> after;
        for (int i = 0; i < 5; ++i) after.push_back(s.m_tracks.get_at(i)->m_solo);
        EXPECT_EQ(after, c.after) << c.what;
    }
    // The mute variant works on the mute flags.
    CSong s;
    for (int i = 0; i < 2; ++i) {
        CSongTrack* t = s.m_tracks.get_at(i);
        t->m_port = 1;
        t->m_channel = 3;
        fill_notes(*t, 3, {60});
    }
    s.m_tracks.get_at(0)->m_mute = 1;
    g_keys = {true, false, false};
    EXPECT_TRUE(s.m_tracks.apply_mute_click_modifiers(s.m_tracks.get_at(0)));
    EXPECT_EQ(s.m_tracks.get_at(1)->m_mute, 1);
    EXPECT_EQ(s.m_tracks.get_at(1)->m_solo, 0);
    // The reader is global, so it is cleared again; otherwise later code would go on seeing ctrl
    // held down.
    g_click_modifier_reader = nullptr;
}

TEST_F(TrackListTest, GroupCommandsSkipBlankTracks) {
    use({{0, 0}, {0, 9}});
    track(1)->m_selected = 1;
    song.m_tracks.mute_drum_tracks();
    EXPECT_EQ(track(0)->m_mute, 0);
    EXPECT_EQ(track(1)->m_mute, 1);
    song.m_tracks.solo_instrument_tracks();
    // Muting does not undo the solo flags just set, and row 2, which is blank, stays unmuted.
    song.m_tracks.mute_all();
    EXPECT_EQ(track(0)->m_solo, 1);
    EXPECT_EQ(track(1)->m_solo, 0);
    EXPECT_EQ(track(2)->m_mute, 0);
    song.m_tracks.select_all(true);
    EXPECT_EQ(song.m_tracks.count_selected(), 2);
    // 256 rows less the two in use.
    EXPECT_EQ(song.m_tracks.count_trailing_blank_tracks(), 254);
    song.m_tracks.deselect_all();
    EXPECT_FALSE(song.m_tracks.has_selected());
    EXPECT_EQ(song.m_tracks.m_select_anchor, -1);
}

TEST_F(TrackListTest, SplitByChannelNeedsRoomAndNeverTakesTheLastTrack) {
    CSongTrack* source = track(0);
    source->m_name = "Band";
    source->m_port = 2;
    source->m_bank = 7;
    source->m_patch = 9;
    source->m_transpose = -2;
    // One note on each of three channels, so the split needs three blank tracks.
    for (int ch : {0, 1, 9}) source->m_event_list.append_event(static_cast<uint32_t>(ch) * 10, 0x90 | ch, 60, 90, 5);
    // Called for its side effect: the track now has events, so its kind goes from 0 to 1.
    source->is_blank();
    // Fill everything but tracks 200 and 255: only one usable blank track.
    for (int i = 1; i < 255; ++i)
        if (i != 200) fill_notes(*track(i), 0, {1});
    const uint32_t before = source->m_event_list.count();
    // Only rows 200 and 255 are blank, and the last row is not available to a split. Three tracks
    // are needed, so the call fails before it writes to row 200.
    EXPECT_FALSE(song.m_tracks.split_by_channel(0));
    EXPECT_TRUE(track(200)->is_blank());
    EXPECT_TRUE(track(255)->is_blank());
    EXPECT_EQ(song.m_tracks.get_size(), 256);

    // With three blank tracks after the source the split goes through.
    track(201)->m_event_list.free_events();
    // A track of kind 1 without events is still in use, so freeing the events is not enough to
    // make it blank.
    track(201)->m_kind = 0;
    track(202)->m_event_list.free_events();
    track(202)->m_kind = 0;
    // Row 255 is blank and has no row after it, so there is nothing to split and nowhere to put
    // it.
    EXPECT_FALSE(song.m_tracks.split_by_channel(255));
    ASSERT_TRUE(song.m_tracks.split_by_channel(0));
    EXPECT_EQ(source->m_event_list.count(), before);
    // The new tracks go to the blank rows in list order, even though those lie far from the
    // source. Names count channels from one, so channel 9 is named channel 10.
    EXPECT_EQ(track(200)->m_name, "Band - channel 1");
    EXPECT_EQ(track(201)->m_name, "Band - channel 2");
    EXPECT_EQ(track(202)->m_name, "Band - channel 10");
    EXPECT_EQ(track(202)->m_channel, 9);
    EXPECT_EQ(track(202)->m_kind, 1);
    EXPECT_EQ(track(202)->m_port, 2);
    EXPECT_EQ(track(202)->m_patch, 9);
    EXPECT_EQ(track(202)->m_transpose, -2);
    // The one note of that channel and the End Of Track.
    EXPECT_EQ(track(202)->m_event_list.count(), 2u);
    EXPECT_TRUE(track(255)->is_blank());
}

TEST_F(TrackListTest, SplitByChannelNamesNonChannelEvents) {
    CSongTrack* source = track(0);
    // A tempo event has no channel. It gets a track of its own, placed after the channel tracks
    // although the event comes first in time, with channel 16 for none. The source is unnamed, so
    // the names start with Split events.
    source->m_event_list.append_event(0, EV_TEMPO, 0, 0, 120);
    source->m_event_list.append_event(5, 0x93, 60, 90, 5);
    source->is_blank();
    ASSERT_TRUE(song.m_tracks.split_by_channel(0));
    EXPECT_EQ(track(1)->m_name, "Split events - channel 4");
    EXPECT_EQ(track(2)->m_name, "Split events - non channel events");
    EXPECT_EQ(track(2)->m_channel, 16);
}

// The End Of Track of a split track is written whole: its array is fresh memory, and
// whatever was there before must not reach a saved song or mark the event selected.
TEST_F(TrackListTest, SplitTracksEndWithAWholeEndOfTrack) {
    for (const bool by_note : {false, true}) {
        SCOPED_TRACE(by_note);
        CSong fresh;
        CSongTrack* source = fresh.m_tracks.get_at(0);
        source->m_channel = 0;
        // The last note starts at 39 * 10 = 390. With the End Of Track the split list holds 41
        // events, which is why the array below has the same length.
        for (uint32_t i = 0; i < 40; ++i) source->m_event_list.append_event(i * 10, 0x90, 60, 90, 5);
        source->is_blank();
        // The split list's array is likely to be made where this one was.
        EVENT32* poisoned = new EVENT32[41];
        // Fills the block with 0xFF and gives it back, so that a field the split leaves unwritten
        // is likely to show up as 0xFF and not as an accidental zero.
        std::memset(static_cast<void*>(poisoned), 0xFF, 41 * sizeof(EVENT32));
        delete[] poisoned;
        ASSERT_TRUE(by_note ? fresh.m_tracks.split_by_note(0) : fresh.m_tracks.split_by_channel(0));
        const CEventList& list = fresh.m_tracks.get_at(1)->m_event_list;
        ASSERT_EQ(list.count(), 41u);
        // Zeroed first because memcmp compares whole records, including bytes that
        // make_end_of_track may not set.
        EVENT32 expected{};
        make_end_of_track(expected, 390);
        EXPECT_EQ(std::memcmp(&list[40], &expected, sizeof(EVENT32)), 0);
    }
}

TEST_F(TrackListTest, SplitByNoteNamesDrumSounds) {
    CSongTrack* source = track(0);
    source->m_port = 0;
    source->m_channel = 9;  // the drum device has no kits: General MIDI names
    source->m_event_list.append_event(0, 0x99, 38, 90, 5);
    source->m_event_list.append_event(10, 0x99, 100, 90, 5);
    source->m_event_list.append_event(20, 0xB9, 7, 90, 0);
    source->is_blank();
    ASSERT_TRUE(song.m_tracks.split_by_note(0));
    // The octave is the note number divided by 12: 38 = 3 * 12 + 2 gives D3, and 100 = 8 * 12 + 4
    // gives E8. General MIDI has no drum sound at 100, so that name is the note alone.
    EXPECT_EQ(track(1)->m_name, "Acoustic Snare - D3 (38)");
    EXPECT_EQ(track(2)->m_name, "E8 (100)");
    EXPECT_EQ(track(3)->m_name, "Non note events");
    EXPECT_EQ(track(1)->m_channel, 9);
    EXPECT_EQ(source->m_mute, 1);

    // On an instrument device only the note name.
    CSong other;
    CSongTrack* piano = other.m_tracks.get_at(0);
    piano->m_channel = 0;
    piano->m_event_list.append_event(0, 0x90, 38, 90, 5);
    piano->is_blank();
    ASSERT_TRUE(other.m_tracks.split_by_note(0));
    EXPECT_EQ(other.m_tracks.get_at(1)->m_name, "D3 (38)");
}

TEST_F(TrackListTest, MergeAppliesEachTracksModifiers) {
    // The first track has a channel of its own. The second has none, 16, and gets a note on
    // channel 5 in place of the one from the set-up.
    use({{3, 1}, {4, 16}});
    track(0)->m_transpose = 2;
    track(0)->m_time_shift = 5;
    track(1)->m_event_list.free_events();
    track(1)->m_event_list.append_event(0, 0x95, 50, 100, 10);
    track(0)->m_selected = 1;
    track(1)->m_selected = 1;
    // The modifiers are worked into the copied events: note 60 at clock 0 becomes 62 at clock 5.
    // The other track's note stays at clock 0 and so comes first. The target is the first blank
    // row and takes port 3 and channel 1 from the first source.
    EXPECT_TRUE(song.m_tracks.merge_selected_tracks());
    CSongTrack* target = track(2);
    EXPECT_EQ(target->m_name, "Merged Tracks");
    EXPECT_EQ(target->m_channel, 1);
    EXPECT_EQ(target->m_port, 3);
    ASSERT_EQ(target->m_event_list.count(), 3u);
    EXPECT_EQ(target->m_event_list[0].clocks, 0u);
    EXPECT_EQ(target->m_event_list[0].data1, 50);
    EXPECT_EQ(target->m_event_list[1].clocks, 5u);
    EXPECT_EQ(target->m_event_list[1].data1, 62);
    EXPECT_EQ(target->m_event_list[1].status, 0x91);
    EXPECT_EQ(track(0)->m_event_list[0].data1, 60);  // the sources keep their events
}

TEST_F(TrackListTest, MergeNeedsABlankTrack) {
    // With all 256 rows in use the merge has no target, so it must refuse even a single selected
    // track.
    for (int i = 0; i < 256; ++i) fill_notes(*track(i), 0, {60});
    track(0)->m_selected = 1;
    EXPECT_FALSE(song.m_tracks.merge_selected_tracks());
}

TEST_F(TrackListTest, DrumFillTrackIsAStyleTrack) {
    use({{0, 0}});
    track(0)->m_name = "drum fills";  // a MIDI track: not taken
    // With false the call only searches. The track in row 0 has a fitting name but is a MIDI
    // track, so the result is null and nothing is created.
    EXPECT_EQ(song.m_tracks.find_drum_fill_track(false), nullptr);
    const std::time_t before = song.m_tracks.m_drum_fills_created;
    // With true a missing track is created in the first blank row, and its creation time is noted
    // in the list. Asking again returns the same track instead of making a second one.
    CSongTrack* fills = song.m_tracks.find_drum_fill_track(true);
    ASSERT_EQ(fills, track(1));
    EXPECT_GT(song.m_tracks.m_drum_fills_created, before);
    EXPECT_EQ(fills->m_name, "Drum Fills");
    EXPECT_EQ(fills->m_kind, 3);
    EXPECT_EQ(fills->m_composer_type, 5);
    EXPECT_EQ(fills->m_musician_type, 0);
    EXPECT_EQ(fills->m_style_patch_name, "Standard Drum Kit");
    EXPECT_EQ(fills->m_channel, 9);
    EXPECT_EQ(song.m_tracks.find_drum_fill_track(true), fills);

    // Without the default style patch: port 0, channel 9.
    g_settings_values.composer_drum_fills_default_style_patch = "Nowhere";
    CSong other;
    CSongTrack* t = other.m_tracks.find_drum_fill_track(true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_port, 0);
    EXPECT_EQ(t->m_channel, 9);
    EXPECT_TRUE(t->m_style_patch_name.empty());
}

// After any of the list's operations the song has 256 distinct records, unique ids,
// and no track in use after a blank one.
void expect_list_invariants(CSong& s, const char* after) {
    // A failed ASSERT leaves only this helper, not the test that called it. It is needed here
    // because the loop below reads 256 rows.
    ASSERT_EQ(s.m_tracks.get_size(), 256) << after;
    std::set<uint32_t> ids;
    std::set<const CSongTrack*> records;
    bool blank_seen = false;
    for (int i = 0; i < 256; ++i) {
        CSongTrack* t = s.m_tracks.get_at(i);
        ids.insert(t->m_id);
        records.insert(t);
        // The walk can itself change a track: is_blank corrects the kind of a track whose events
        // do not match it.
        const bool blank = t->is_blank();
        EXPECT_FALSE(blank_seen && !blank) << after << ": track " << i << " in use after a blank one";
        blank_seen = blank_seen || blank;
    }
    // Sets drop duplicates, so 256 entries mean that none repeats. Comparing addresses as well
    // finds one record listed in two rows, which ids alone would not tell from two records with
    // the same id.
    EXPECT_EQ(ids.size(), 256u) << after;
    EXPECT_EQ(records.size(), 256u) << after;
}

TEST_F(TrackListTest, OperationsKeepTheListInvariants) {
    g_click_modifier_reader = [] { return CLICK_MODIFIERS{true, true, false}; };
    use({{0, 0}, {0, 9}, {1, 2}});
    // A second channel in row 0, so that the split by channel has more than one track to make.
    track(0)->m_event_list.append_event(900, 0x93, 50, 90, 10);
    expect_list_invariants(song, "set-up");
    song.m_tracks.select_all(true);
    song.m_tracks.get_at(1)->m_solo = 1;
    song.m_tracks.apply_solo_click_modifiers(track(1));
    song.m_tracks.mute_drum_tracks();
    expect_list_invariants(song, "select, solo and mute");
    ASSERT_TRUE(song.m_tracks.split_by_channel(0));
    expect_list_invariants(song, "split by channel");
    ASSERT_TRUE(song.m_tracks.split_by_note(1));
    expect_list_invariants(song, "split by note");
    ASSERT_TRUE(song.m_tracks.merge_selected_tracks());
    expect_list_invariants(song, "merge");
    ASSERT_NE(song.m_tracks.find_drum_fill_track(true), nullptr);
    expect_list_invariants(song, "drum-fill track");
    ASSERT_TRUE(song.delete_track(2, true));
    // The size less the trailing blanks is the index of the first blank row. Inserting there
    // brings the list back to 256 without putting a blank track in front of one in use.
    ASSERT_TRUE(song.insert_blank_track(song.m_tracks.get_size() - song.m_tracks.count_trailing_blank_tracks(), true));
    expect_list_invariants(song, "delete and insert");
    // Afterwards no blank track may carry a solo or mute flag, as a leftover one would sit on a
    // row that holds nothing.
    song.send_track_audibility();
    for (int i = 0; i < 256; ++i)
        if (track(i)->is_blank()) {
            EXPECT_EQ(track(i)->m_solo + track(i)->m_mute, 0) << i;
        }
    g_click_modifier_reader = nullptr;
}

TEST_F(TrackListTest, InsertPutsARecordInOnce) {
    CSongTrack* last = track(255);
    // Removing takes the record out of the list without destroying it, since the same pointer is
    // put back at row 0 on the next line.
    song.m_tracks.remove_at(255);
    song.m_tracks.insert_track(0, last, song.m_next_track_id, 3);
    EXPECT_EQ(song.m_tracks.get_size(), 256);
    EXPECT_EQ(track(0), last);
    EXPECT_EQ(track(1)->m_id, 1u);
    // A new song's tracks have ids 1 to 256, so the inserted record receives the next one, 257, in
    // place of its old id. The former first track keeps id 1 and moves down a row.
    EXPECT_EQ(last->m_id, 257u);
}

TEST_F(TrackListTest, IndexOfGoesByIdAndFreeChannels) {
    // A separate object that shares only the id with row 7, so finding it proves that the pointer
    // is not what is compared.
    CSongTrack copy;
    copy.m_id = track(7)->m_id;
    EXPECT_EQ(song.m_tracks.index_of(&copy), 7);
    copy.m_id = 100000;
    EXPECT_EQ(song.m_tracks.index_of(&copy), -1);

    use({{1, 0}, {1, 1}});
    track(200)->m_port = 1;  // a blank track on 1/2 still takes the channel
    track(200)->m_channel = 2;
    // The remaining twelve entries are zero, so only channels 0 to 3 may be chosen. 0 and 1 are in
    // use and 2 is held by the blank track, which leaves 3.
    uint8_t allowed[16] = {1, 1, 1, 1};
    uint8_t channel = 99;
    EXPECT_TRUE(song.m_tracks.find_free_channel(1, allowed, channel));
    EXPECT_EQ(channel, 3);
    // Unlike the search for a free channel, this query ignores blank tracks, so channel 2 counts
    // as unused here.
    EXPECT_FALSE(song.m_tracks.is_port_channel_used(1, 2));
    EXPECT_TRUE(song.m_tracks.is_port_channel_used(1, 1));
}

TEST_F(TrackListTest, StylePatchOutputs) {
    track(0)->m_kind = 3;
    track(0)->m_style_patch_name = "Grand Piano";
    track(1)->m_kind = 3;
    track(1)->m_style_patch_name = "Grand Piano";
    track(2)->m_kind = 3;
    track(2)->m_style_patch_name = "Standard Drum Kit";
    track(3)->m_kind = 1;
    track(3)->m_style_patch_name = "Grand Piano";
    std::vector<CSongTrack*> changed;
    // The two piano tracks name the same style patch but get channels 0 and 1, so they do not
    // share one. The drum kit goes to port 1, channel 9. Row 3 is a MIDI track: its style patch
    // name is ignored, its channel stays unset and it is missing from the changed list.
    song.m_tracks.apply_style_patch_outputs(changed);
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_EQ(track(0)->m_channel, 0);
    EXPECT_EQ(track(1)->m_channel, 1);
    EXPECT_EQ(track(2)->m_port, 1);
    EXPECT_EQ(track(2)->m_channel, 9);
    EXPECT_EQ(track(3)->m_channel, 16);
}

TEST_F(TrackListTest, NormalizeTakesTheOneChannel) {
    use({{0, 16}, {0, 16}});
    // Puts a second channel into row 1, so there is no single channel that could be taken over for
    // the track.
    track(1)->m_event_list.append_event(500, 0x92, 60, 1, 1);
    track(0)->m_compose_mode = 1;
    song.m_tracks.normalize_tracks();
    EXPECT_EQ(track(0)->m_channel, 0);  // every channel event is on channel 0
    EXPECT_EQ(track(0)->m_compose_mode, 0);
    EXPECT_EQ(track(1)->m_channel, 16);  // two channels: unchanged
}

}  // namespace
