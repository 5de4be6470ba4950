// The piano roll note area's geometry: note rectangles, hit tests and grab zones, the
// grid lines a paint draws, and the colours of notes by compiled type and by track.
#include "core/base/hsv_colors.h"
#include "core/base/settings_values.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/pianoroll/piano_roll_notes.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

namespace {

// Checks how notes become pixels and colours, using a model whose rows and zoom are fixed so that
// the expected coordinates can be worked out by hand. The NoteArea fixture prepares a song track;
// a test appends events to it, attaches the model and then asks for rectangles, hits, visible
// cells or colours. Visible notes arrive through a callback, so those tests also record the calls,
// since checks inside a callback that never runs would pass unnoticed. The grab zones, grid lines
// and type colours need no attached track.
CVorbelDoc* const SOME_DOC = reinterpret_cast<CVorbelDoc*>(0x10);

struct NoteArea : ::testing::Test {
    CSong song;
    CPianoRollModel model;

    // With pitch 71 in the top row and 10 pixels a row, a pitch starts at y = (71 - pitch) * 10.
    // Pitch 70, used in the tests below, covers 10 to 20.
    void SetUp() override {
        song.m_time_sig_list.set_hold(false);
        song.m_time_sig_list.ensure_start_time_sig();
        track().m_kind = TRACK_KIND_MIDI;
        model.m_top_note = 71;
        model.set_v_level(9);   // 10-pixel rows
    }
    CSongTrack& track() { return *song.m_tracks.get_at(0); }
    CEventList& list() { return track().m_event_list; }
    void attach() { ASSERT_TRUE(model.attach_track(&list(), &song, SOME_DOC)); }
};

}  // namespace

// A duration of 1 is drawn as 3 clocks, so the note at 100 covers columns 100 to 102. The right
// edge is the last column that still counts: x 102 hits and 103 misses.
TEST_F(NoteArea, ShortNotesCountAsThreeClocks) {
    list().append_event(100, 0x90, 70, 100, 1);
    attach();
    model.set_h_level(0);   // 1 clock a pixel
    const EVENT32* ev = &list()[0];
    const RECT r = piano_roll_note_rect(model, ev, false);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right, 102);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.bottom, 20);
    EXPECT_EQ(piano_roll_hit_test(model, POINT{102, 15}), ev);
    EXPECT_EQ(piano_roll_hit_test(model, POINT{103, 15}), nullptr);
    EXPECT_EQ(piano_roll_hit_test(model, POINT{101, 25}), nullptr);   // the row below
    // At 16 clocks a pixel a 10-clock note keeps one pixel.
    model.set_h_level(8);
    // The event is changed in place, so ev still points to it. 10 / 16 is 0 whole pixels; the
    // rectangle is then given a width of 1, while the paint cell reports the same column as left
    // and right.
    list()[0].dur = 10;
    const RECT one = piano_roll_note_rect(model, ev, false);
    EXPECT_EQ(one.right - one.left, 1);
    int cells = 0;
    piano_roll_visible_notes(model, 200, 200, [&](const PIANO_ROLL_NOTE_CELL& c) {
        EXPECT_EQ(c.right, c.left);
        ++cells;
    });
    EXPECT_EQ(cells, 1);
    // A null event gives an empty rectangle instead of being read.
    EXPECT_TRUE(piano_roll_note_rect(model, nullptr, false) == RECT{});
}

// The note lasts until clock 5000, so it reaches past the left edge in both cases, but the hit
// test looks back only a limited distance: a start 1920 clocks before the edge is found, one 2400
// before is not. The rectangle is still computed; its last argument chooses between a left side
// held at 0 and the real, negative one.
TEST_F(NoteArea, NotesFarLeftOfTheEdgeAreNotHit) {
    list().append_event(0, 0x90, 70, 100, 5000);
    attach();
    model.m_left_clock = 1920;
    EXPECT_NE(piano_roll_hit_test(model, POINT{0, 15}), nullptr);
    model.m_left_clock = 2400;
    EXPECT_EQ(piano_roll_hit_test(model, POINT{0, 15}), nullptr);
    EXPECT_EQ(piano_roll_note_rect(model, &list()[0], false).left, 0);
    EXPECT_LT(piano_roll_note_rect(model, &list()[0], true).left, 0);
}

// The 100-pixel note has quarters at its ends: move up to 125, duration from 176, pitch between.
// The 30-pixel note is split in thirds, with 110 and 120 as the last columns of move and pitch.
// The 2-pixel note gives duration even at its left edge. One column past the right side, 201,
// still grabs; 202 doesn't.
TEST(PianoRollGrabZones, ByWidth) {
    const RECT wide{100, 0, 200, 10}, narrow{100, 0, 130, 10}, thin{100, 0, 102, 10};
    struct Case {
        int x;
        RECT note;
        int zone;
    } cases[] = {
        {99, wide, PR_ZONE_NONE}, {202, wide, PR_ZONE_NONE}, {201, wide, PR_ZONE_DURATION},
        {125, wide, PR_ZONE_MOVE}, {126, wide, PR_ZONE_PITCH}, {176, wide, PR_ZONE_DURATION},
        {110, narrow, PR_ZONE_MOVE}, {111, narrow, PR_ZONE_PITCH}, {120, narrow, PR_ZONE_PITCH},
        {121, narrow, PR_ZONE_DURATION}, {100, thin, PR_ZONE_DURATION},
    };
    for (const Case& c : cases) EXPECT_EQ(piano_roll_grab_zone(c.x, c.note), c.zone) << c.x;
}

TEST_F(NoteArea, GridLinesBySignatureAndZoom) {
    struct Case {
        int numerator, denominator, level;
        int measure_step, beat_step;   // pixels; 0 when no beat lines
    } cases[] = {
        {4, 4, 0, 480, 120},
        {3, 4, 0, 360, 120},
        {6, 8, 0, 360, 60},
        {6, 8, 4, 45, 0},   // 8 clocks a pixel: beats 7 pixels apart still show
        {6, 8, 8, 22, 0},   // 16 clocks a pixel: 60-clock beats are 3 pixels apart
    };
    for (const Case& c : cases) {
        CPianoRollModel m;
        // The grid needs only the signature and the zoom, so a fresh model without a track is
        // enough.
        m.m_measures.reset(c.numerator, c.denominator);
        m.set_h_level(c.level);
        const PIANO_ROLL_GRID grid = piano_roll_grid_lines(m, 2000);
        ASSERT_GE(grid.measure_xs.size(), 2u);
        const int measure_clocks = int(CPianoRollMeasures::measure_length(c.numerator, c.denominator));
        ASSERT_GE(grid.measure_xs.size(), 3u);
        // Measured over two measures because one may not be a whole number of pixels: 6/8 at 16
        // clocks a pixel is 22.5, but two measures are exactly 45.
        EXPECT_EQ(grid.measure_xs[2] - grid.measure_xs[0], 2 * measure_clocks / m.m_clocks_per_pixel);
        const int beat_clocks = 480 / c.denominator;
        // Beat lines need at least 3 whole pixels between them. A 60-clock beat at 16 clocks a
        // pixel gives 60 / 16 = 3 and is still drawn.
        const bool beats_shown = beat_clocks / m.m_clocks_per_pixel > 2;
        EXPECT_EQ(!grid.beat_xs.empty(), beats_shown) << c.numerator << "/" << c.denominator << " " << c.level;
        if (c.level == 0) {
            EXPECT_EQ(grid.beat_xs[1] - grid.beat_xs[0], c.beat_step);
        }
    }
    // 2-pixel beats vanish: 30-clock beats (x/16) at 16 clocks a pixel.
    CPianoRollModel m;
    // A beat is 480 / 16 = 30 clocks, which is 1 whole pixel here, so beats are dropped. The
    // 120-clock measures are about 7 pixels apart and stay.
    m.m_measures.reset(4, 16);
    m.set_h_level(8);
    EXPECT_TRUE(piano_roll_grid_lines(m, 500).beat_xs.empty());
    EXPECT_FALSE(piano_roll_grid_lines(m, 500).measure_xs.empty());
}

TEST(PianoRollColours, CompiledTypesShadeAndHatch) {
    const SETTINGS_VALUES& v = g_settings_values;
    auto typed = [](int ctype, int cval = 0, int noff = 0) {
        EVENT32 ev{};
        ev.status = 0x90;
        ev.ctype = std::uint8_t(ctype);
        ev.cval = std::uint8_t(cval);
        ev.noff = std::int8_t(noff);
        return ev;
    };
    COLORREF colour = 0;
    // Starts as true so that the first call has to write false itself. Later calls reuse both
    // variables and must overwrite what the previous one left.
    bool hatched = true;
    ASSERT_TRUE(piano_roll_compiled_type_color(typed(64), colour, hatched));
    EXPECT_EQ(colour, v.piano_roll_drum_note_base_color);
    EXPECT_FALSE(hatched);
    ASSERT_TRUE(piano_roll_compiled_type_color(typed(113, 0, 2), colour, hatched));
    EXPECT_TRUE(hatched);
    EXPECT_EQ(colour, piano_roll_shade(v.piano_roll_chord_based_note_base_color, 1, 4));
    // 208 is 0xD0 with value 2, and its shade is 2, whereas 113, or 0x71, with value 0 has shade
    // 1.
    ASSERT_TRUE(piano_roll_compiled_type_color(typed(208, 2), colour, hatched));
    EXPECT_TRUE(hatched);
    EXPECT_EQ(colour, piano_roll_shade(v.piano_roll_wildcard_groove_arp_note_base_color, 2, 4));
    ASSERT_TRUE(piano_roll_compiled_type_color(typed(209), colour, hatched));
    EXPECT_FALSE(hatched);
    ASSERT_TRUE(piano_roll_compiled_type_color(typed(7), colour, hatched));
    EXPECT_EQ(colour, v.piano_roll_uncompiled_note_base_color);
    // False means that the type has no colour of its own, so colour is not to be used. 67 is
    // refused although 64, the drum type, is accepted.
    EXPECT_FALSE(piano_roll_compiled_type_color(typed(0), colour, hatched));
    EXPECT_FALSE(piano_roll_compiled_type_color(typed(67), colour, hatched));

    // The value drops 40 a shade for four shades; a dark base stops at black, not below.
    int h = 0x4A, s = 0xA5, val = 0xFF;
    // The arguments go in as red, green and blue and come back as hue, saturation and value.
    rgb_to_hsv(h, s, val);
    const COLORREF darker = piano_roll_shade(RGB(0x4A, 0xA5, 0xFF), 1, 4);
    // The value of an HSV colour is its largest channel, so one shade down from 0xFF has to leave
    // a maximum of 255 - 40 = 215.
    EXPECT_EQ(int(std::max({GetRValue(darker), GetGValue(darker), GetBValue(darker)})), val - 40);
    // Three shades would take 30 - 3 * 40 below zero, which has to end at 0 and not wrap to a
    // bright colour.
    EXPECT_EQ(piano_roll_shade(RGB(30, 10, 10), 3, 4), RGB(0, 0, 0));
}

TEST_F(NoteArea, TrackColoursAndRiffRed) {
    attach();
    EXPECT_EQ(piano_roll_track_color(model), g_settings_values.piano_roll_midi_track_instrument_note_color);
    // The kind is changed without attaching again, so the colour has to be looked up at each call.
    track().m_kind = TRACK_KIND_STYLE;
    EXPECT_EQ(piano_roll_track_color(model), g_settings_values.piano_roll_style_track_instrument_note_color);
    CEventList orphan;
    CPianoRollModel loose;
    // The orphan list belongs to none of the song's tracks, so there is no track kind to choose a
    // colour by, and red is used.
    ASSERT_TRUE(loose.attach_track(&orphan, &song, SOME_DOC));
    EXPECT_EQ(piano_roll_track_color(loose), RGB(0xFF, 0, 0));
}

TEST_F(NoteArea, PaintSkipsRowsOutsideAndMarksSelection) {
    list().append_event(0, 0x90, 80, 100, 60);    // above the top note
    list().append_event(10, 0x90, 70, 100, 60);
    list().append_event(20, 0x90, 20, 100, 60);   // below the bottom
    list().append_event(30, 0xB0, 7, 100, 0);
    attach();
    // The selection covers clock 10 but not 20. No event carries a mark, so selected has to come
    // from the time range alone.
    song.set_selection(0, 15, false, nullptr);
    std::vector<int> pitches;
    // 200 pixels hold 20 rows, pitches 71 down to 52. Pitches 80 and 20 fall outside and the
    // controller is no note, which leaves one cell.
    piano_roll_visible_notes(model, 500, 200, [&](const PIANO_ROLL_NOTE_CELL& c) {
        pitches.push_back(c.event->data1);
        EXPECT_TRUE(c.selected);
        EXPECT_EQ(c.colour, g_settings_values.piano_roll_midi_track_instrument_note_color);
    });
    EXPECT_EQ(pitches, std::vector<int>{70});
}
