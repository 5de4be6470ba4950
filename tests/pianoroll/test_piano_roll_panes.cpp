// The piano roll's small panes without a window: the Status read-outs, the drum
// legend and its right-click cycle, the device's drum names, selection by pitch, the
// Scale's click and selection columns, and the Splitter's strip and drop.
#include "core/base/settings_values.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/pianoroll/piano_roll_panes.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/style_patches.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"
#include "common/song_riff.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

CVorbelDoc* const SOME_DOC = reinterpret_cast<CVorbelDoc*>(0x10);   // never dereferenced here

struct PianoRollPanes : ::testing::Test {
    CSong song;
    CPianoRollModel model;

    void SetUp() override {
        song.m_time_sig_list.set_hold(false);
        song.m_time_sig_list.ensure_start_time_sig();
        track().m_kind = TRACK_KIND_MIDI;
        ASSERT_TRUE(model.attach_track(&list(), &song, SOME_DOC));
        model.m_top_note = 71;
        model.set_v_level(10);   // 8-pixel rows
        model.set_h_level(2);    // 4 clocks per pixel
    }
    CSongTrack& track() { return *song.m_tracks.get_at(0); }
    CEventList& list() { return track().m_event_list; }
    std::vector<int> selected_pitches() {
        std::vector<int> pitches;
        for (std::uint32_t i = 0; i < list().count(); ++i)
            if (list()[i].flags & EVF_SELECTED) pitches.push_back(list()[i].data1);
        return pitches;
    }
};

// An instrument device everywhere but on port 2, channel 10: a drum device whose kit
// of program 0 names note 36.
void install_drum_device() {
    free_device_tables();
    MIDI_DEVICE synth;
    synth.kind = DEVICE_INSTRUMENT;
    std::strcpy(synth.name, "Synth");
    ASSERT_TRUE(append_device(synth));
    MIDI_DEVICE drums;
    drums.kind = DEVICE_DRUM;
    std::strcpy(drums.name, "Kit Box");
    DRUM_KIT kit{};
    std::strcpy(kit.name, "Standard");
    std::strcpy(kit.note_names[36], "Box Kick");
    std::memset(kit.note_names[40], 'x', PATCH_NAME_SIZE);   // a full field, no terminator
    drums.kits.push_back(kit);
    ASSERT_TRUE(append_device(drums));
    set_port_channel_device(2, 9, 1);
}

}  // namespace

TEST_F(PianoRollPanes, StatusReadOuts) {
    model.m_left_clock = 480;
    struct Case {
        const char* what;
        std::string text, expected;
    } cases[] = {
        {"pitch wheel at the top row", piano_roll_lane_value_text(model, 0, 0, 2, 127), "2.1.000 8064          "},
        {"pitch wheel at the lowest row", piano_roll_lane_value_text(model, 31, 127, 2, 127), "2.2.004 -8192          "},
        {"velocity", piano_roll_lane_value_text(model, 30, 27, 0, 127), "2.2.000 100          "},
        {"controller at a negative x", piano_roll_lane_value_text(model, -5, 127, 1, 127), "2.1.000 0          "},
        {"note by name", piano_roll_note_position_text(model, 130, 8, 0, true), "3.1.040 Bb5          "},
        {"note by number", piano_roll_note_position_text(model, 130, 8, 0, false), "3.1.040 70          "},
        {"grab offset", piano_roll_note_position_text(model, 130, 0, 10, false), "3.1.000 71          "},
        {"offset right of the pointer", piano_roll_note_position_text(model, 0, 0, 200, false), "1.1.000 71          "},
        {"rows below note 0", piano_roll_note_position_text(model, 0, 8 * 80, 0, false), "2.1.000 0          "},
        {"key by name", piano_roll_key_text(model, 17, true), "A5                 "},
        {"key by number", piano_roll_key_text(model, 17, false), "69                  "},
        {"key above the pane", piano_roll_key_text(model, -8 * 70, false), "127                  "},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.what;
}

TEST_F(PianoRollPanes, DrumLegendAndItsCycle) {
    free_device_tables();
    piano_roll_update_key_name_device(model);
    EXPECT_TRUE(model.m_device_drum_names.empty());
    // Without a device table mode 1 shows the General MIDI names, and the cycle skips it.
    model.m_drum_mode = 1;
    EXPECT_EQ(piano_roll_drum_legend_text(model, 36), "Bass Drum 1 (C3)");
    EXPECT_EQ(piano_roll_drum_legend_text(model, 20), " (G#1)");
    EXPECT_EQ(piano_roll_drum_legend_text(model, -3), " (C0)");
    struct Case {
        int mode;
        bool table;
        int next;
    } cases[] = {{0, false, 2}, {2, false, 0}, {0, true, 1}, {1, true, 2}, {2, true, 0}, {1, false, 2}};
    for (const Case& c : cases) EXPECT_EQ(piano_roll_next_drum_mode(c.mode, c.table), c.next) << c.mode << c.table;

    // The track's device gives mode 1 its names; mode 2 stays General MIDI.
    install_drum_device();
    track().m_port = 2;
    track().m_channel = 9;
    track().m_bank = 0;
    track().m_patch = 0;
    piano_roll_update_key_name_device(model);
    ASSERT_EQ(model.m_device_drum_names.size(), 128u);
    EXPECT_EQ(piano_roll_drum_legend_text(model, 36), "Box Kick (C3)");
    EXPECT_EQ(model.m_device_drum_names[40], std::string(PATCH_NAME_SIZE, 'x'));
    EXPECT_EQ(piano_roll_drum_legend_text(model, 38), " (D3)");
    model.m_drum_mode = 2;
    EXPECT_EQ(piano_roll_drum_legend_text(model, 36), "Bass Drum 1 (C3)");
    // Another channel has no drum device: the table goes.
    track().m_channel = 3;
    piano_roll_update_key_name_device(model);
    EXPECT_TRUE(model.m_device_drum_names.empty());
    free_device_tables();
}

TEST_F(PianoRollPanes, RiffDrumNamesComeFromTheMusiciansStylePatch) {
    install_drum_device();
    g_style_patch_table.allocate();
    STYLE_PATCH& patch = g_style_patch_table.records[0];
    std::strcpy(patch.name, "Box Drums");
    patch.is_drum = 1;
    patch.port = 2;
    patch.channels[9] = 1;
    patch.channels[12] = 1;
    patch.bank = 0;
    patch.program = 0;
    g_style_patch_table.count = 1;
    const SONG_RIFF made = add_song_riff(song);
    ASSERT_NE(made.riff, nullptr);
    CEventList working;
    ASSERT_TRUE(model.attach_riff(&working, &song, SOME_DOC, made.band, made.musician, made.groove, made.riff));
    MUSICIAN_STYLE& musician = *made.musician;
    std::strcpy(musician.style_patch, "Unknown");
    piano_roll_update_key_name_device(model);
    EXPECT_TRUE(model.m_device_drum_names.empty());
    std::strcpy(musician.style_patch, "Box Drums");
    piano_roll_update_key_name_device(model);
    ASSERT_EQ(model.m_device_drum_names.size(), 128u);
    EXPECT_EQ(model.m_device_drum_names[36], "Box Kick");
    g_style_patch_table.release();
    free_device_tables();
}

TEST_F(PianoRollPanes, SelectionByPitch) {
    for (int pitch : {60, 62, 60, 64, 62}) list().append_event(std::uint32_t(list().count()) * 120, 0x90, std::uint8_t(pitch), 100, 60);
    list().append_event(600, 0xB0, 60, 10, 0);   // a controller with data1 60 stays unmarked
    list()[3].flags |= EVF_SELECTED;              // the 64
    // Ctrl + click replaces the marks; Ctrl + Shift + click adds to them.
    ASSERT_TRUE(piano_roll_select_pitch(model, 60, false, nullptr));
    EXPECT_EQ(selected_pitches(), (std::vector<int>{60, 60}));
    piano_roll_select_pitch(model, 62, true, nullptr);
    EXPECT_EQ(selected_pitches(), (std::vector<int>{60, 62, 60, 62}));
    // With a time selection both start afresh: the selection and every mark go.
    for (bool add : {false, true}) {
        list()[3].flags |= EVF_SELECTED;
        song.set_selection(0, 480, false, nullptr);
        list()[3].flags |= EVF_SELECTED;
        piano_roll_select_pitch(model, 62, add, nullptr);
        EXPECT_FALSE(song.has_selection());
        EXPECT_EQ(selected_pitches(), (std::vector<int>{62, 62})) << add;
    }
    // A row below note 0 selects note 0, never a wrapped pitch.
    list()[0].data1 = 0;
    piano_roll_select_pitch(model, -4, false, nullptr);
    EXPECT_EQ(selected_pitches(), (std::vector<int>{0}));
}

TEST_F(PianoRollPanes, ScaleClickSetsThePositionAndTheSelection) {
    model.m_snap_on = 1;
    model.m_snap_clocks = 60;
    // x 20 is clock 80: snapped to 60, exact with Ctrl.
    ASSERT_TRUE(piano_roll_scale_click(model, 20, false, false, nullptr));
    EXPECT_EQ(song.get_current_clocks(), 60u);
    piano_roll_scale_click(model, 20, true, false, nullptr);
    EXPECT_EQ(song.get_current_clocks(), 80u);
    piano_roll_scale_click(model, -7, true, false, nullptr);
    EXPECT_EQ(song.get_current_clocks(), 0u);
    // Shift without a selection: from the song position to the clock, smaller first.
    song.set_current_clocks(960);
    piano_roll_scale_click(model, 60, true, true, nullptr);
    EXPECT_EQ(song.get_select_from(), 240u);
    EXPECT_EQ(song.get_select_to(), 960u);
    EXPECT_EQ(song.get_current_clocks(), 240u);
    struct Case {
        int x;
        std::uint32_t from, to;
    } cases[] = {
        {10, 40, 960},     // before the start
        {300, 240, 1200},  // after the end
        {100, 400, 960},   // nearer the start
        {150, 240, 600},   // exactly halfway (600): the end moves
        {200, 240, 800},   // nearer the end
    };
    for (const Case& c : cases) {
        song.set_selection(240, 960, false, nullptr);
        piano_roll_scale_click(model, c.x, true, true, nullptr);
        EXPECT_EQ(song.get_select_from(), c.from) << c.x;
        EXPECT_EQ(song.get_select_to(), c.to) << c.x;
        EXPECT_EQ(song.get_current_clocks(), std::uint32_t(c.x) * 4) << c.x;
    }
    // The columns of the selection 240..800 with the left clock at 100 and 4 clocks a pixel.
    model.m_left_clock = 100;
    int left = 0, right = 0;
    ASSERT_TRUE(piano_roll_scale_selection_columns(model, left, right));
    EXPECT_EQ(left, 36);    // (240 - 100) / 4 + 1
    EXPECT_EQ(right, 175);  // (799 - 100) / 4 + 1
    song.set_selection(0, 200, false, nullptr);
    piano_roll_scale_selection_columns(model, left, right);
    EXPECT_EQ(left, 1);     // a start left of the edge shows from column 1
    EXPECT_EQ(right, 25);

    // A riff's scale takes no click.
    const SONG_RIFF made = add_song_riff(song);
    ASSERT_NE(made.riff, nullptr);
    CEventList working;
    ASSERT_TRUE(model.attach_riff(&working, &song, SOME_DOC, made.band, made.musician, made.groove, made.riff));
    model.m_left_clock = 100;
    song.set_current_clocks(0);
    EXPECT_FALSE(piano_roll_scale_click(model, 100, false, true, nullptr));
    EXPECT_EQ(song.get_current_clocks(), 0u);
    EXPECT_FALSE(piano_roll_scale_selection_columns(model, left, right));
}

TEST_F(PianoRollPanes, SplitterStripAndDrop) {
    // 600 high: the lowest place 579, 128 above it; a short window stops below the scale.
    PIANO_ROLL_STRIP strip = piano_roll_splitter_strip(model, 600);
    EXPECT_EQ(strip.top, 451);
    EXPECT_EQ(strip.bottom, 579);
    strip = piano_roll_splitter_strip(model, 150);
    EXPECT_EQ(strip.top, 34 + 17 + 10);
    EXPECT_EQ(strip.bottom, 129);
    strip = piano_roll_splitter_strip(model, 70);
    EXPECT_EQ(strip.top, 49);
    EXPECT_EQ(strip.bottom, 49);

    model.m_controller_height = 100;
    model.m_stored_controller_height = 100;
    piano_roll_splitter_drop(model, -60);   // up: never taller than 128
    EXPECT_EQ(model.m_controller_height, 128);
    EXPECT_EQ(model.m_stored_controller_height, 128);
    piano_roll_splitter_drop(model, 28);
    EXPECT_EQ(model.m_stored_controller_height, 100);
    piano_roll_splitter_drop(model, 150);   // down to the bottom: hidden, the stored height kept
    EXPECT_EQ(model.m_controller_height, 0);
    EXPECT_EQ(model.m_stored_controller_height, 100);
}
