// The chord sheet's edits without a window: typed chord names with their undo items and
// recent chords, deleting, the preview's voicing placement, chord drops, the press modes
// and range extension of the mouse, and the part names and comments of a measure.
#include "core/base/settings_values.h"
#include "core/measures/CMeasureTemplateItem.h"
#include "core/document/CUndoManager.h"
#include "core/measures/band_style_drop.h"
#include "core/measures/chord_entry.h"
#include "core/document/measure_chords.h"
#include "core/measures/measure_text_items.h"
#include "core/measures/measures_drag.h"
#include "core/model/chord_types.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"
#include "core/styles/style_records.h"
#include "core/styles/voicing_tables.h"
#include "document/song_undo.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct MeasureChords : ::testing::Test {
    CSong song;
    CUndoManager* undo = nullptr;
    SONG_DOCUMENT_HOOKS saved = g_song_document_hooks;

    void SetUp() override {
        undo = give_song_undo(song);   // 4/4: 480 clocks a measure
    }
    void TearDown() override {
        song.m_undo_manager = nullptr;
        delete undo;
        g_song_document_hooks = saved;
    }
    int chords() {
        int n = 0;
        for (std::uint32_t i = 0; i < song.m_chord_list.count(); ++i) n += song.m_chord_list[i].status == EV_CHORD;
        return n;
    }
    std::string name_at(std::uint32_t clock) {
        EVENT32* c = chord_exactly_at(song, clock);
        return c ? chord_name_at_position(song, *c) : "";
    }
};

}  // namespace

TEST_F(MeasureChords, TypedNamesStoreReplaceAndDeleteAsOneUndoStepEach) {
    const int before = chords();
    EXPECT_EQ(finish_chord_edit(song, undo, 480, "Am7"), ChordEditResult::stored);
    EXPECT_EQ(chords(), before + 1);
    EXPECT_EQ(name_at(480), "Am7");
    EXPECT_EQ(undo->undo_count(), 1);
    EXPECT_EQ(undo->undo_name(), "Edit Chord");
    // The same name again: nothing to record.
    EXPECT_EQ(finish_chord_edit(song, undo, 480, "Am7"), ChordEditResult::unchanged);
    EXPECT_EQ(undo->undo_count(), 1);
    // Invalid text leaves the chord.
    EXPECT_EQ(finish_chord_edit(song, undo, 480, "Hxq"), ChordEditResult::invalid);
    EXPECT_EQ(name_at(480), "Am7");
    EXPECT_EQ(undo->undo_count(), 1);
    // Invalid text over no chord adds nothing.
    EXPECT_EQ(finish_chord_edit(song, undo, 960, "  "), ChordEditResult::invalid);
    EXPECT_EQ(chords(), before + 1);
    // A replacement keeps one chord there; an empty text deletes it.
    EXPECT_EQ(finish_chord_edit(song, undo, 480, "F/A"), ChordEditResult::stored);
    EXPECT_EQ(name_at(480), "F/A");
    EXPECT_EQ(finish_chord_edit(song, undo, 480, " "), ChordEditResult::deleted);
    EXPECT_EQ(chord_exactly_at(song, 480), nullptr);
    EXPECT_EQ(undo->undo_count(), 3);
    undo->undo();
    EXPECT_EQ(name_at(480), "F/A");
}

TEST_F(MeasureChords, DeleteKeyRecordsItsUndoItemEvenOverNoChord) {
    finish_chord_edit(song, undo, 0, "G7");
    delete_chord_with_undo(song, undo, 0);
    EXPECT_EQ(chord_exactly_at(song, 0), nullptr);
    delete_chord_with_undo(song, undo, 240);
    EXPECT_EQ(undo->undo_count(), 3);
    EXPECT_EQ(undo->undo_name(), "Delete Chord");
}

TEST_F(MeasureChords, RecentChordsKeepTheNewestTen) {
    std::vector<std::string> recent;
    const char* names[] = {"C", "Dm", "Em", "F", "G", "Am", "Bdim", "C7", "D7", "E7"};
    for (const char* n : names) remember_recent_chord(recent, n, n, 10);
    remember_recent_chord(recent, "a7", "A7", 10);   // an eleventh drops the oldest
    ASSERT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent.front(), "Dm");
    EXPECT_EQ(recent.back(), "A7");
    remember_recent_chord(recent, "em", "Em", 10);   // one already there moves to the end
    ASSERT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent.back(), "Em");
    EXPECT_EQ(std::count(recent.begin(), recent.end(), "Em"), 1);
    // Through a finished edit, into the song's own list.
    finish_chord_edit(song, undo, 0, "cmaj7");
    ASSERT_FALSE(song.m_recent_chords.empty());
    EXPECT_EQ(song.m_recent_chords.back(), name_at(0));
}

TEST_F(MeasureChords, PreviewVoicingTopsAtTheHighNoteAndClampsBytes) {
    auto table = std::make_unique<VOICING_TABLE>();
    EVENT32 chord{};
    ASSERT_TRUE(parse_chord_name("E/C", &chord));
    VOICING_BANK& bank = table->banks[chord.data2];
    ASSERT_EQ(add_voicing(&bank), 0);
    VOICING& v = bank.lpvoicings()[0];
    v.pattern_length = 3;
    v.pattern[0] = 60, v.pattern[1] = 64, v.pattern[2] = 72;   // top note 76 over the root E
    const std::vector<int> notes = chord_preview_notes(*table, chord, 70, 26, 0, true, 0);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0], 36);   // the bass C raised to at least 26
    EXPECT_EQ(notes[3], 64);   // the top note 76 played an octave lower
    EXPECT_EQ(notes[1], 52);
    // A transpose never leaves the MIDI range.
    for (int n : chord_preview_notes(*table, chord, 127, 120, 100, true, 0)) EXPECT_LE(n, 127);
    for (int n : chord_preview_notes(*table, chord, 0, 0, -100, true, 0)) EXPECT_GE(n, 0);
    // No voicing for a type: nothing to play.
    EVENT32 other = chord;
    other.data2 = static_cast<std::uint8_t>(chord.data2 == 0 ? 1 : 0);
    EXPECT_TRUE(chord_preview_notes(*table, other, 70, 26, 0, true, 0).empty());
}

TEST_F(MeasureChords, ChordRangeDroppedOnItselfWithCopyDuplicatesNothing) {
    finish_chord_edit(song, undo, 0, "C");
    finish_chord_edit(song, undo, 480, "F");
    finish_chord_edit(song, undo, 960, "G");
    const int before = chords();
    EXPECT_TRUE(drop_chords(song, undo, 0, 960, 0, true));
    EXPECT_EQ(chords(), before);
    EXPECT_EQ(undo->undo_name(), "Drop Chords");
    // A move of measure 1-2 to measure 3: the G there is replaced, the source emptied.
    EXPECT_TRUE(drop_chords(song, undo, 0, 960, 960, false));
    EXPECT_EQ(name_at(960), "C");
    EXPECT_EQ(name_at(1440), "F");
    EXPECT_EQ(chord_exactly_at(song, 0), nullptr);
    // One chord: copy keeps the source; a drop on itself does nothing.
    EXPECT_TRUE(drop_chord(song, undo, 960, 240, true));
    EXPECT_EQ(name_at(240), "C");
    EXPECT_EQ(name_at(960), "C");
    EXPECT_FALSE(drop_chord(song, undo, 240, 240, false));
    EXPECT_FALSE(drop_chords(song, undo, 480, 480, 0, false));
}

TEST(MeasuresDrag, PressModes) {
    using K = MEASURE_ITEM_KINDS;
    struct Case {
        MEASURES_PRESS press;
        int mode;
    };
    const Case cases[] = {
        {{K::MEASURE_NUMBER, true, true, false, false, false, false}, DRAG_MEASURES},
        {{K::CHORDS, true, true, false, false, false, false}, DRAG_CHORDS},
        {{K::CHORDS, false, false, false, true, false, false}, DRAG_CHORDS},
        {{K::CHORDS, false, false, false, true, false, true}, DRAG_PREVIEW},
        {{K::CHORDS, false, false, false, false, false, true}, DRAG_SELECT},
        {{K::STYLE_NAME, false, false, false, false, true, false}, DRAG_BAND_STYLE},
        {{K::STYLE_NAME, false, false, false, false, false, false}, DRAG_SELECT},
        {{K::STYLE_NAME, true, true, false, false, true, false}, DRAG_MEASURES},
        {{K::STAFF, true, false, false, false, false, false}, DRAG_SELECT},
        {{K::CHORDS, true, true, true, true, false, false}, DRAG_SELECT},   // Shift selects
    };
    for (const Case& c : cases) EXPECT_EQ(press_drag_mode(c.press), c.mode) << int(c.press.item_kind);
}

TEST(MeasuresDrag, ShiftMovesTheNearerEnd) {
    struct Case {
        std::uint32_t clock, from, to;
    };
    const Case cases[] = {{100, 100, 960}, {1200, 480, 1200}, {600, 600, 960}, {800, 480, 800}, {720, 480, 720}};
    for (const Case& c : cases) {
        std::uint32_t from = 480, to = 960;
        extend_drag_to(from, to, c.clock);
        EXPECT_EQ(from, c.from) << c.clock;
        EXPECT_EQ(to, c.to) << c.clock;
    }
    EXPECT_TRUE(in_null_zone(50, 50, 5, 55, 45));
    EXPECT_FALSE(in_null_zone(50, 50, 5, 56, 50));
}

TEST_F(MeasureChords, PartNamesAreAddedReplacedAndRemoved) {
    EXPECT_FALSE(set_measure_text(song, undo, MeasureTextKind::part_name, 480, 480, "   "));
    EXPECT_EQ(undo->undo_count(), 0);
    EXPECT_TRUE(set_measure_text(song, undo, MeasureTextKind::part_name, 480, 480, "  Verse "));
    EXPECT_EQ(measure_text(song, MeasureTextKind::part_name, 480, 480), "Verse");
    EXPECT_EQ(song.m_part_name_list.items().find_first_at_or_after(480)->clocks, 480u);
    EXPECT_EQ(undo->undo_name(), "Add Part Name");
    EXPECT_TRUE(set_measure_text(song, undo, MeasureTextKind::part_name, 480, 480, "Chorus"));
    EXPECT_EQ(measure_text(song, MeasureTextKind::part_name, 480, 480), "Chorus");
    EXPECT_EQ(undo->undo_name(), "Edit Part Name");
    EXPECT_TRUE(set_measure_text(song, undo, MeasureTextKind::part_name, 480, 480, ""));
    EXPECT_EQ(measure_text(song, MeasureTextKind::part_name, 480, 480), "");
    EXPECT_EQ(undo->undo_name(), "Delete Part Name");
    EXPECT_TRUE(set_measure_text(song, undo, MeasureTextKind::comments, 0, 480, "softer"));
    EXPECT_EQ(undo->undo_name(), "Add Comments");
    EXPECT_EQ(measure_text(song, MeasureTextKind::comments, 0, 480), "softer");
    EXPECT_EQ(measure_text(song, MeasureTextKind::comments, 480, 480), "");
}

TEST_F(MeasureChords, BandStyleChangesDropOnTheirMeasureOrAsAnIndependentCopy) {
    ASSERT_EQ(song.add_band_styles(1), 0);
    const std::uint32_t id = song.m_isr_song->band_styles.back().id;
    std::snprintf(song.m_isr_song->band_styles.back().name, 257, "Rock");
    EVENT32 change{};
    change.clocks = 480;
    change.status = EV_BAND_STYLE;
    set_event_id(change, id);
    song.m_band_style_list.insert(change, false);
    auto changes_at = [&](std::uint32_t clock) {
        std::vector<std::uint32_t> ids;
        for (std::uint32_t i = 0; i < song.m_band_style_list.count(); ++i)
            if (song.m_band_style_list[i].status == EV_BAND_STYLE && song.m_band_style_list[i].clocks == clock)
                ids.push_back(event_id(song.m_band_style_list[i]));
        return ids;
    };
    const auto blank = [](std::string& name) {
        name = "   ";
        return true;
    };
    // On its own measure: nothing, and no undo item.
    EXPECT_EQ(drop_band_style_change(song, undo, change, 480 + 240, false, false, blank), BandStyleDrop::nothing);
    EXPECT_EQ(undo->undo_count(), 0);
    // A move empties the source measure.
    EXPECT_EQ(drop_band_style_change(song, undo, change, 1440, false, false, blank), BandStyleDrop::dropped);
    EXPECT_TRUE(changes_at(480).empty());
    EXPECT_EQ(changes_at(1440), std::vector<std::uint32_t>{id});
    EXPECT_EQ(undo->undo_name(), "Move Band Style");
    // An independent copy named with blanks: "New Band Style", a band style of its own.
    change.clocks = 1440;
    EXPECT_EQ(drop_band_style_change(song, undo, change, 0, true, true, blank), BandStyleDrop::dropped);
    ASSERT_EQ(changes_at(0).size(), 1u);
    const std::uint32_t copy_id = changes_at(0)[0];
    EXPECT_NE(copy_id, id);
    ASSERT_NE(song.find_band_style(copy_id), nullptr);
    EXPECT_STREQ(song.find_band_style(copy_id)->name, "New Band Style");
    EXPECT_EQ(changes_at(1440), std::vector<std::uint32_t>{id});
    EXPECT_EQ(undo->undo_name(), "Copy Band Style");
    // A change whose band style is gone drops nothing.
    set_event_id(change, 987654);
    EXPECT_EQ(drop_band_style_change(song, undo, change, 960, false, false, blank), BandStyleDrop::missing_style);
}

// The chord entry window writes whatever its texts name, each click one step.
TEST_F(MeasureChords, ChordEntryWritesOneEditChordStepAndAnUnknownTextDeletes) {
    EXPECT_TRUE(write_chord_entry(song, undo, 480, "Bb"));
    EXPECT_TRUE(write_chord_entry(song, undo, 480, "Bb/D"));
    EXPECT_TRUE(write_chord_entry(song, undo, 480, "Bbm7/D"));
    const EVENT32* c = chord_exactly_at(song, 480);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->data1, 10);
    EXPECT_EQ(c->data2, CHORD_M7);
    EXPECT_EQ(chord_bass(*c), 2);
    EXPECT_EQ(undo->undo_count(), 3);
    EXPECT_EQ(undo->undo_name(), "Edit Chord");
    // "Bb/" while a bass is being chosen still names Bb.
    EXPECT_TRUE(write_chord_entry(song, undo, 480, "Bb/"));
    EXPECT_EQ(chord_bass(*chord_exactly_at(song, 480)), 10);
    // Clear's empty text deletes the chord, as one step of its own.
    EXPECT_FALSE(write_chord_entry(song, undo, 480, ""));
    EXPECT_EQ(chord_exactly_at(song, 480), nullptr);
    EXPECT_EQ(undo->undo_count(), 5);
    undo->undo();
    ASSERT_NE(chord_exactly_at(song, 480), nullptr);
}
