// The chord entry window's logic: its chord type lists, root spellings, the texts of a
// chord, the root, slash and type steps, and the store rules of the chord preview
// settings. What a click writes is with the other chord edits (test_measure_chords).
#include "core/base/settings_values.h"
#include "core/measures/chord_entry.h"
#include "core/model/chord_types.h"

#include <gtest/gtest.h>

namespace {

EVENT32 chord(const char* name) {
    EVENT32 c{};
    EXPECT_TRUE(parse_chord_name(name, &c)) << name;
    return c;
}

}  // namespace

TEST(ChordEntryLists, ThreeListsHoldEveryTypeOnceInTheirGroupsOrder) {
    const std::vector<std::string> left = chord_entry_type_list(0);
    const std::vector<std::string> middle = chord_entry_type_list(1);
    const std::vector<std::string> right = chord_entry_type_list(2);
    ASSERT_EQ(left.size(), 25u);
    ASSERT_EQ(middle.size(), 32u);
    ASSERT_EQ(right.size(), 27u);
    EXPECT_EQ(left.front(), "maj");   // the major triad's empty suffix
    EXPECT_EQ(left[1], "5");
    EXPECT_EQ(left.back(), "maj13");
    EXPECT_EQ(middle.front(), "m");
    EXPECT_EQ(middle[20], "m7");
    EXPECT_EQ(middle.back(), "m13");
    // The dominant types first, then the altered ones.
    EXPECT_EQ(right.front(), "7");
    EXPECT_EQ(right[6], "13sus4");
    EXPECT_EQ(right[7], "7b5");
    EXPECT_EQ(right.back(), "13#9");
    // Every entry names its own chord type.
    for (const auto* list : {&left, &middle, &right})
        for (const std::string& type : *list) {
            const std::string suffix = chord_type_info(chord(("C" + type).c_str()).data2).suffix;
            EXPECT_EQ(suffix.empty() ? "maj" : suffix, type);
        }
    EXPECT_TRUE(chord_entry_type_list(3).empty());
}

TEST(ChordEntryTexts, RootSpellingsAndTheTextsOfAChord) {
    const char* flats[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    const char* sharps[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    for (int pc = 0; pc < 12; ++pc) {
        EXPECT_EQ(chord_entry_root_name(pc, false), flats[pc]);
        EXPECT_EQ(chord_entry_root_name(pc, true), sharps[pc]);
    }
    CHORD_ENTRY_TEXTS t = chord_entry_texts(chord("C/E"), false);
    EXPECT_EQ(t.root, "C");
    EXPECT_EQ(t.type, "maj");
    EXPECT_EQ(t.bass, "/E");
    EXPECT_TRUE(t.slash);
    t = chord_entry_texts(chord("A#m7"), false);
    EXPECT_EQ(t.chord_text(), "Bbm7");
    EXPECT_FALSE(t.slash);
    EXPECT_EQ(chord_entry_texts(chord("Bbm7/Db"), true).chord_text(), "A#m7/C#");
}

TEST(ChordEntryTexts, RootSlashAndBassSteps) {
    CHORD_ENTRY_TEXTS t;
    press_chord_entry_root(t, 10, false);
    EXPECT_EQ(t.chord_text(), "Bb");
    EXPECT_FALSE(toggle_chord_entry_slash(t));   // on: nothing to write yet
    EXPECT_EQ(t.chord_text(), "Bb/");
    press_chord_entry_root(t, 2, false);          // in slash mode a root is the bass
    t.type = "m7";
    EXPECT_EQ(t.chord_text(), "Bbm7/D");
    press_chord_entry_root(t, 4, false);          // slash mode stays until "/" again
    EXPECT_EQ(t.chord_text(), "Bbm7/E");
    EXPECT_TRUE(toggle_chord_entry_slash(t));     // off: the bass goes, write again
    EXPECT_EQ(t.chord_text(), "Bbm7");
    press_chord_entry_root(t, 7, false);
    EXPECT_EQ(t.chord_text(), "Gm7");
}

TEST(ChordPreviewChoices, VelocitiesAndTheHighNoteAreStoredSafely) {
    struct CASE {
        int low, high, chord_velocity, bass_velocity;
        int stored_high, stored_chord_velocity, stored_bass_velocity;
    };
    const CASE cases[] = {
        {72, 60, 0, 0, 72, 1, 1},       // high below low: the low note for both
        {55, 70, 110, 100, 70, 110, 100},
        {60, 60, 1, 127, 60, 1, 127},
    };
    for (const CASE& c : cases) {
        CHORD_PREVIEW_VALUES shown, stored;
        shown.chord_low_note = c.low;
        shown.chord_high_note = c.high;
        shown.chord_velocity = c.chord_velocity;
        shown.bass_velocity = c.bass_velocity;
        shown.bass_low_note = 20;
        shown.chord_musician = "Strings";
        store_chord_preview_choices(shown, stored);
        EXPECT_EQ(stored.chord_low_note, c.low);
        EXPECT_EQ(stored.chord_high_note, c.stored_high);
        EXPECT_EQ(stored.chord_velocity, c.stored_chord_velocity);
        EXPECT_EQ(stored.bass_velocity, c.stored_bass_velocity);
        EXPECT_EQ(stored.bass_low_note, 20);
        EXPECT_EQ(stored.chord_musician, "Strings");
    }
}

TEST(ChordPreviewChoices, MusicianIsTheFirstNameBeginningWithTheStoredOne) {
    const std::vector<std::string> names = {"Fingered Bass", "Acoustic Guitar", "Acoustic Grand Piano"};
    EXPECT_EQ(preview_musician_choice(names, "Acoustic"), 1);
    EXPECT_EQ(preview_musician_choice(names, "acoustic grand"), 2);   // case ignored
    EXPECT_EQ(preview_musician_choice(names, "Fingered Bass"), 0);
    EXPECT_EQ(preview_musician_choice(names, "Organ"), 0);             // none: the first
    EXPECT_EQ(preview_musician_choice({}, "Organ"), -1);
}
