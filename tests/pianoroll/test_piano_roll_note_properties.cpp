// What the Note Properties dialogs do to notes, without a window: the compiled value
// choices by type, the single dialog's OK on one note (wildcards, raw MIDI notes,
// values that do not fit), and the several-notes result applied to the notes in scope
// with one undo item.
#include "core/pianoroll/CPianoRollModel.h"
#include "core/document/CUndoManager.h"
#include "core/pianoroll/piano_roll_note_properties.h"
#include "core/model/CEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/model/compiled_note_types.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"
#include "document/song_undo.h"

#include <gtest/gtest.h>

namespace {

// Checks the note property code in two layers. The first tests build a lone EVENT32 or
// MULTI_NOTE_PROPERTIES, run one function on it and compare the fields. The MultipleNotes fixture
// then attaches a model to a song's first track and gives the song an undo manager, so a filled-in
// MULTI_NOTE_PROPERTIES can be applied to a list of notes and undone. In that structure a flag
// says that a field is to be written, while result holds its value. The last test reads time
// signature maps back as text.
CVorbelDoc* const SOME_DOC = reinterpret_cast<CVorbelDoc*>(0x10);   // never dereferenced here

// The fields hold non-zero values so that a lost or overwritten one shows. The tests below count
// on some of them: an expected value of 2 means cval was kept, and the high nibbles of 0x93 and
// 0x35 have to survive a channel change.
EVENT32 compiled_note(std::uint8_t ctype, std::int8_t noff) {
    EVENT32 ev{};
    ev.clocks = 480;
    ev.status = 0x93;
    ev.data1 = 60;
    ev.data2 = 100;
    ev.dur = 120;
    ev.ctype = ctype;
    ev.cval = 2;
    ev.cchn = 0x35;
    ev.octoff = 4;
    ev.noff = noff;
    ev.flags = EVF_SELECTED | EVF_WRAP;
    return ev;
}

}  // namespace

TEST(NotePropertiesChoices, ValueListAndOctaveLabelFollowTheType) {
    struct Case {
        std::uint8_t type;
        std::size_t entries;
        const char* first;
        const char* last;
        const char* label;
        const char* octave;
    } cases[] = {
        {0x55, 20, "Voice 1", "Voice 20", "Voice:", "Riff chord voice:"},
        {0x70, 7, "tonic", "7th", "Fixup tone:", "Octave offset:"},
        {0xA1, 12, "tonic", "M7", "Absolute tone:", "Octave offset:"},
        {0x40, 128, "C0", "G10", "Drum note:", "n/a:"},
        {0xD3, 4, "Arp up", "Arp random", "Arp mode:", "n/a:"},
        {0x93, 0, "", "", "n/a:", "Octave offset:"},
        {0xF0, 0, "", "", "n/a:", "n/a:"},
    };
    for (const Case& c : cases) {
        const COMPILED_VALUE_CHOICES choices = compiled_value_choices(c.type);
        // A wrong size ends the test here, before front and back are read. The cast to int makes a
        // failure print the type as a number, not as a character.
        ASSERT_EQ(choices.entries.size(), c.entries) << int(c.type);
        EXPECT_STREQ(choices.label, c.label) << int(c.type);
        // Types 0x93 and 0xF0 have no list, and front or back on an empty list would be undefined.
        if (c.entries) {
            EXPECT_EQ(choices.entries.front(), c.first);
            EXPECT_EQ(choices.entries.back(), c.last);
        }
        // The out parameter has to agree with the label: true for 0x55, 0x70, 0xA1 and 0x93, false
        // for the rows labelled n/a.
        bool enabled = false;
        EXPECT_STREQ(octave_offset_label(c.type, enabled), c.octave) << int(c.type);
        EXPECT_EQ(enabled, std::string(c.octave) != "n/a:");
    }
    // Drum notes carry their General MIDI name before the note name.
    EXPECT_EQ(compiled_value_choices(0x40).entries[36], "Bass Drum 1 (C3)");
}

TEST(NotePropertiesSingle, OkWritesTheFieldsWithTheCompiledTypeRules) {
    struct Case {
        const char* what;
        bool riff;
        int ctype;          // chosen type, -1 none
        int cval;           // chosen value row
        int note_offset;    // typed
        std::uint8_t want_ctype, want_cval;
        std::int8_t want_noff;
    } cases[] = {
        {"wildcard groove drops a typed offset", true, 0xB2, -1, 5, 0xB2, 0, 0},
        {"wildcard transition too", false, 0xC1, -1, -7, 0xC1, 2, 0},
        {"no type in a riff: raw MIDI note", true, -1, -1, 9, 0xF0, 0, 0},
        {"no type on a track: type stays", false, -1, 3, 9, 0x70, 2, 9},
        {"a value that does not fit becomes 0", true, 0x70, 9, 1, 0x70, 0, 1},
        {"a value that fits", true, 0x70, 4, 1, 0x70, 4, 1},
        {"outside a riff the value stays", false, 0x71, 11, 1, 0x71, 2, 1},
    };
    for (const Case& c : cases) {
        // Each row starts from the same note, type 0x70 with value 2 and offset 3, and a form read
        // back from it. Only the three fields set below differ, so a result of one row can't leak
        // into the next.
        EVENT32 note = compiled_note(0x70, 3);
        NOTE_PROPERTIES f = note_properties_of(note);
        f.ctype = c.ctype;
        f.cval = c.cval;
        f.note_offset = c.note_offset;
        // False because the form's clocks still equal the note's 480.
        EXPECT_FALSE(apply_note_properties(note, f, c.riff)) << c.what;
        EXPECT_EQ(note.ctype, c.want_ctype) << c.what;
        // Type 0x70 has seven values, rows 0 to 6. In a riff row 9 is therefore stored as 0 and
        // row 4 as 4, while outside a riff the chosen row is ignored and the 2 stays.
        EXPECT_EQ(note.cval, c.want_cval) << c.what;
        EXPECT_EQ(note.noff, c.want_noff) << c.what;
    }
    // Channels keep the status kind and the compiled channel's high nibble; the other
    // flag bits stay; a new time is reported, not written.
    EVENT32 note = compiled_note(0x70, 0);
    NOTE_PROPERTIES f = note_properties_of(note);
    f.clocks = 960;
    // 20 is beyond the last channel and is held at 15, not wrapped to 4: 0x93 keeps its 0x90 and
    // becomes 0x9F. The compiled channel goes the same way, 0x35 keeping 0x30 and becoming 0x39.
    f.channel = 20;
    f.compiled_channel = 9;
    f.note = 72;
    f.velocity = 1;
    f.duration = 3;
    f.wrap = false;
    f.noff_abs = true;
    ASSERT_TRUE(apply_note_properties(note, f, true));
    EXPECT_EQ(note.clocks, 480u);
    EXPECT_EQ(note.status, 0x9F);
    EXPECT_EQ(note.cchn, 0x39);
    EXPECT_EQ(note.data1, 72);
    EXPECT_EQ(note.data2, 1);
    EXPECT_EQ(+note.dur, 3);
    EXPECT_EQ(note.flags, EVF_SELECTED | EVF_NOFF_ABS);
}

TEST(NotePropertiesMultiple, ResultTakesChecksAndCompiledRules) {
    MULTI_NOTE_PROPERTIES p;
    p.take_check(MNF_WRAP, EVF_WRAP, 2);   // undetermined: left alone
    p.take_check(MNF_PLAY_SLASH, EVF_PLAY_SLASH, 1);
    // An unchecked box still sets its MNF flag and only leaves the bit in result.flags clear. The
    // flag is what tells "switch off" from "leave alone".
    p.take_check(MNF_NOFF_ABS, EVF_NOFF_ABS, 0);
    EXPECT_FALSE(p.has(MNF_WRAP));
    EXPECT_TRUE(p.has(MNF_PLAY_SLASH));
    EXPECT_TRUE(p.has(MNF_NOFF_ABS));
    EXPECT_EQ(p.result.flags, EVF_PLAY_SLASH);

    MULTI_NOTE_PROPERTIES wild;
    wild.result.noff = 7;
    wild.set(MNF_COMPILED_TYPE);
    // Only the type was flagged, yet a wildcard type also clears the offset of 7 and flags it, so
    // that the zero counts as a field to write.
    wild.take_compiled(0xB4, -1, true);
    EXPECT_EQ(wild.result.ctype, 0xB4);
    EXPECT_EQ(wild.result.noff, 0);
    EXPECT_TRUE(wild.has(MNF_NOTE_OFFSET));

    MULTI_NOTE_PROPERTIES raw;   // a type flag without a type in a riff: raw MIDI notes
    raw.set(MNF_COMPILED_TYPE);
    raw.take_compiled(-1, -1, true);   // raw notes have no value list
    EXPECT_EQ(raw.result.ctype, 0xF0);
    EXPECT_TRUE(raw.has(MNF_NOTE_OFFSET));
    EXPECT_EQ(raw.result.cval, 0);

    MULTI_NOTE_PROPERTIES untouched;   // nothing chosen: nothing changes
    // The arguments are the same as for raw above; only the missing type flag differs. A type of
    // -1 by itself therefore doesn't turn notes into raw ones.
    untouched.take_compiled(-1, -1, true);
    EXPECT_FALSE(untouched.has(MNF_NOTE_OFFSET));
    EXPECT_FALSE(untouched.has(MNF_COMPILED_TYPE));

    MULTI_NOTE_PROPERTIES track;   // outside a riff the value is left alone
    track.set(MNF_COMPILED_TYPE);
    track.set(MNF_COMPILED_VALUE);
    // Row 3 would fit type 0x70, so it is the false riff argument, not the range, that takes the
    // value flag away.
    track.take_compiled(0x70, 3, false);
    EXPECT_FALSE(track.has(MNF_COMPILED_VALUE));
}

namespace {

// Four notes at clocks 0, 240, 480 and 720, pitches 60 to 63 and velocities 80 to 83, with a
// controller at index 4. The tests address events by these indices. The fixture owns undo and
// frees it in TearDown.
struct MultipleNotes : ::testing::Test {
    CSong song;
    CUndoManager* undo = nullptr;
    CPianoRollModel model;

    void SetUp() override {
        undo = give_song_undo(song);
        song.m_tracks.get_at(0)->m_kind = TRACK_KIND_MIDI;
        for (std::uint32_t i = 0; i < 4; ++i) {
            EVENT32* ev = list().append_event(i * 240, 0x91, std::uint8_t(60 + i), std::uint8_t(80 + i), 100);
            ev->ctype = 0x70;
            ev->noff = 2;
        }
        list().append_event(800, 0xB1, 7, 100, 0);   // a controller after the notes
        ASSERT_TRUE(model.attach_track(&list(), &song, SOME_DOC));
    }
    // The song is a member and outlives this call, so its pointer is cleared before the manager is
    // deleted and never refers to freed memory.
    void TearDown() override {
        song.m_undo_manager = nullptr;
        delete undo;
    }
    CEventList& list() { return song.m_tracks.get_at(0)->m_event_list; }
    const EVENT32& at(std::uint32_t i) { return list()[i]; }
};

}  // namespace

TEST_F(MultipleNotes, VelocityOnlyChangesOnlyTheMarkedNotesVelocitiesAndUndoesInOneStep) {
    EXPECT_FALSE(note_properties_use_multiple(model));
    list()[0].flags |= EVF_SELECTED;
    list()[2].flags |= EVF_SELECTED;
    list()[4].flags |= EVF_SELECTED;   // the controller: not a note
    EXPECT_TRUE(note_properties_use_multiple(model));
    // Copied after the marks are set, so the selected flags are part of what must stay the same
    // and of what undo must bring back.
    std::vector<EVENT32> before(list().events(), list().events() + list().count());
    MULTI_NOTE_PROPERTIES p;
    p.set(MNF_VELOCITY);
    p.result.data2 = 33;
    const int items = undo->undo_count();
    // The count is of notes changed: the marked controller is in the list but isn't counted.
    EXPECT_EQ(apply_multi_note_properties(model, p), 2);
    EXPECT_EQ(undo->undo_count(), items + 1);
    EXPECT_EQ(undo->undo_name(), MULTIPLE_NOTE_PROPERTIES_UNDO_NAME);
    for (std::uint32_t i = 0; i < list().count(); ++i) {
        EVENT32 want = before[i];
        if (i == 0 || i == 2) want.data2 = 33;
        // Comparing whole events catches a change to any field, not just velocity. The controller
        // at index 4 has to keep its data2 of 100.
        EXPECT_EQ(std::memcmp(&at(i), &want, sizeof want), 0) << i;
    }
    undo->undo();
    // Undo has to restore the length first, or before[i] could be read past its end.
    ASSERT_EQ(list().count(), before.size());
    for (std::uint32_t i = 0; i < list().count(); ++i) EXPECT_EQ(std::memcmp(&at(i), &before[i], sizeof(EVENT32)), 0) << i;
}

TEST_F(MultipleNotes, TimeSelectionScopesTheNotesAndANewTimeSortsTheList) {
    song.set_selection(200, 500, false, nullptr);   // the notes at 240 and 480
    // With a time selection the marks no longer decide the scope, so this marked note at clock 0
    // keeps its channel.
    list()[0].flags |= EVF_SELECTED;                  // outside the selection: not in scope
    EXPECT_TRUE(note_properties_use_multiple(model));
    MULTI_NOTE_PROPERTIES p;
    p.set(MNF_TIME);
    // Both notes land on clock 0, where the note of pitch 60 already is. Equal clocks are
    // therefore valid, and the order check below uses less-or-equal.
    p.result.clocks = 0;
    p.set(MNF_CHANNEL);
    p.result.status = 0x94;
    EXPECT_EQ(apply_multi_note_properties(model, p), 2);
    for (std::uint32_t i = 0; i + 1 < list().count(); ++i) EXPECT_LE(at(i).clocks, at(i + 1).clocks) << i;
    int moved = 0;
    // Sorting may change the indices, so the moved notes are found by their new status 0x94 and
    // recognised by their pitches, 61 and 62.
    for (std::uint32_t i = 0; i < list().count(); ++i)
        if (at(i).status == 0x94) {
            EXPECT_EQ(at(i).clocks, 0u);
            EXPECT_TRUE(at(i).data1 == 61 || at(i).data1 == 62);
            ++moved;
        }
    EXPECT_EQ(moved, 2);
    // The end-of-track event is part of count and has to remain last after the sort.
    EXPECT_EQ(list().events()[list().count() - 1].status, EV_END_OF_TRACK);
}

TEST(NotePropertiesTimeSigs, MapsStartAtClockZero) {
    CTimeSigEventList song_map;
    song_map.set_hold(false);
    song_map.append_time_sig(960, 3, 4);
    song_map.append_time_sig(960 + 3 * 360, 6, 8);
    CTimeSigEventList copy;
    copy_song_time_sigs(song_map, copy);
    ASSERT_GE(copy.count(), 2u);
    EXPECT_EQ(copy[0].clocks, 0u);
    // A 3/4 measure is 3 * 120 = 360 clocks, so clock 360 opens measure 2 only if the song's first
    // signature, placed at 960, applies from clock 0. In 4/4 it would still be in measure 1.
    EXPECT_EQ(copy.clocks_to_text(360), "2.1.000");
    CTimeSigEventList empty_song, four;
    copy_song_time_sigs(empty_song, four);
    EXPECT_EQ(four.clocks_to_text(480), "2.1.000");
    CTimeSigEventList riff;
    set_single_time_sig(riff, 7, 8);
    // 7/8 has beats of 60 clocks and measures of 420, so clock 480 is one beat into measure 2.
    EXPECT_EQ(riff.clocks_to_text(420 + 60), "2.2.000");
    // The same list is used again: if the 7/8 stayed in force, clock 480 would read 2.2.000.
    set_single_time_sig(riff, 0, 3);   // a damaged signature: 4/4
    EXPECT_EQ(riff.clocks_to_text(480), "2.1.000");
}
