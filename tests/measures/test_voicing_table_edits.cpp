// The chord voicing editor's rules on a song's voicing tables, without a window: names,
// deletes that move musicians, imports under an existing name, the C initialiser, the
// keyboard marks of a voicing and the per-root choices; and a table exported to a file
// coming back equal, also into another song.
#include "core/base/error_codes.h"
#include "common/test_support.h"
#include "core/measures/voicing_table_edits.h"
#include "core/fileio/style_files.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"
#include "core/styles/voicing_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// Each test starts with the tables Jazz, Pop and Rock at indexes 0, 1 and 2 and one band style
// with three musicians. A musician refers to its table by name, not by index, so renames and
// deletes have to rewrite the musicians as well.
class VoicingTables : public ::testing::Test {
protected:
    void SetUp() override {
        // Emptied first, so the indexes used in the tests hold whatever tables a new song starts
        // with.
        store().voicing_tables.clear();
        for (const char* name : {"Jazz", "Pop", "Rock"}) ASSERT_EQ(add_voicing_table(store(), name), 0);
        ASSERT_EQ(store().band_styles.append(1, ERR_INVALID_BAND_STYLE_COUNT), 0);
        ASSERT_EQ(store().band_styles[0].musicians.append(3, ERR_INVALID_MUSICIAN_STYLE_COUNT), 0);
        // Musicians 0 and 1 say "pop" while the table is "Pop", so the lookups must ignore case.
        // Musician 2 uses Rock and shows that edits of another table leave it alone.
        for (int i = 0; i < 3; ++i) set_style_text(musician(i).voicing_table, i == 2 ? "Rock" : "pop");
    }
    ISR_SONG& store() { return *song.m_isr_song; }
    MUSICIAN_STYLE& musician(int i) { return store().band_styles[0].musicians[static_cast<std::size_t>(i)]; }
    std::vector<std::string> names() {
        std::vector<std::string> n;
        for (const VOICING_TABLE& t : store().voicing_tables) n.emplace_back(t.name);
        return n;
    }

    CSong song;
};

// The length serves as the write position and ends as the note count; there is no bounds check, so
// callers must stay within the room of the pattern. The octave is fitted last because it depends
// on the notes and the restart index. For {0, 4, 7} with restart 1 the step becomes 12.
VOICING voicing_of(std::initializer_list<int> notes, int restart = 0) {
    VOICING v{};
    for (int n : notes) v.pattern[v.pattern_length++] = static_cast<uint8_t>(n);
    v.restart_index = static_cast<uint8_t>(restart);
    fit_voicing_octave(v);
    return v;
}

// Leaves out the unused tail of the fixed array, so voicings compare by their played notes alone.
std::vector<int> pattern_of(const VOICING& v) { return std::vector<int>(v.pattern, v.pattern + v.pattern_length); }

}  // namespace

// Blanks and tabs are cut at the end only: "pop \t" becomes "pop", while " Lead" keeps its leading
// blank and so counts as a different name. A name in use keeps the case it was typed in.
TEST_F(VoicingTables, NamesAreTrimmedAndCheckedIgnoringCase) {
    struct Case {
        std::string typed, stored;
        TABLE_NAME_CHECK check;
    };
    const Case cases[] = {
        {"Ballad  ", "Ballad", TABLE_NAME_CHECK::ok},      {"   ", "", TABLE_NAME_CHECK::blank},
        {"", "", TABLE_NAME_CHECK::blank},                  {"JAZZ", "JAZZ", TABLE_NAME_CHECK::in_use},
        {"pop \t", "pop", TABLE_NAME_CHECK::in_use},        {" Lead", " Lead", TABLE_NAME_CHECK::ok},
    };
    for (const Case& c : cases) {
        // A copy, because the check trims its argument in place and the cases are const.
        std::string name = c.typed;
        EXPECT_EQ(check_voicing_table_name(store(), name), c.check) << c.typed;
        EXPECT_EQ(name, c.stored);
    }
    EXPECT_EQ(table_name_refusal(TABLE_NAME_CHECK::blank), "A blank name is not allowed.");
    EXPECT_EQ(table_name_refusal(TABLE_NAME_CHECK::in_use), "This name is already in use. Please choose another.");
}

TEST_F(VoicingTables, RenamingUnderThePlaceholderAcceptsTheOwnNameInOtherCase) {
    // With the placeholder in its slot, the table no longer clashes with its own name. If "Pop"
    // were still there, "POP" would be refused as in use, since case is ignored.
    set_style_text(store().voicing_tables[1].name, RENAME_PLACEHOLDER);
    std::string name = "POP";
    EXPECT_EQ(check_voicing_table_name(store(), name), TABLE_NAME_CHECK::ok);
    // The old name must be back before the rename, because that is how the musicians using the
    // table are found: musician 0 goes from "pop" to "POP".
    set_style_text(store().voicing_tables[1].name, "Pop");
    ASSERT_EQ(rename_voicing_table(store(), 1, name), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Jazz", "POP", "Rock"}));
    EXPECT_STREQ(musician(0).voicing_table, "POP");
    EXPECT_STREQ(musician(2).voicing_table, "Rock");
}

TEST_F(VoicingTables, DeleteMovesTheMusiciansToTheFirstTableOnlyAfterSuccess) {
    // Removes Pop, so musicians 0 and 1 move to Jazz, the first table left.
    ASSERT_EQ(delete_voicing_table_moving_musicians(store(), 1), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Jazz", "Rock"}));
    EXPECT_STREQ(musician(0).voicing_table, "Jazz");
    EXPECT_STREQ(musician(1).voicing_table, "Jazz");
    EXPECT_STREQ(musician(2).voicing_table, "Rock");

    // A delete that fails changes nothing, not even the musicians.
    const auto failing = [](ISR_SONG&, int) { return ERR_OUT_OF_MEMORY; };
    // The third argument stands in for the real delete and reports an error, which is passed on to
    // the caller. Musician 2 uses the table at index 1, so it would show a move made too early.
    EXPECT_EQ(delete_voicing_table_moving_musicians(store(), 1, failing), ERR_OUT_OF_MEMORY);
    EXPECT_EQ(names(), (std::vector<std::string>{"Jazz", "Rock"}));
    EXPECT_STREQ(musician(2).voicing_table, "Rock");

    // Deleting the first table moves its musicians to the new first one.
    ASSERT_EQ(delete_voicing_table_moving_musicians(store(), 0), 0);
    // Musician 0 came to Jazz through the first delete and now follows to Rock, which has moved up
    // to index 0.
    EXPECT_STREQ(musician(0).voicing_table, "Rock");
    // The last table stays.
    EXPECT_EQ(delete_voicing_table_moving_musicians(store(), 0), ERR_INVALID_VOICING_TABLE_INDEX);
    EXPECT_EQ(names(), (std::vector<std::string>{"Rock"}));
}

// An import is first appended as the last table, even under a name already in use, and this call
// then settles what becomes of it. It returns the index where the import ends up, or -1 when it is
// dropped. The voicing put in bank 5 marks the import, as the original Pop has none there.
TEST_F(VoicingTables, AnImportedTableUnderAnExistingNameReplacesItOrIsDropped) {
    ASSERT_EQ(add_voicing_table(store(), "pop"), 0);
    ASSERT_EQ(add_voicing(&store().voicing_tables.back().banks[5]), 0);
    std::string asked;
    // Answering no removes the appended table: four tables become three again, and Pop keeps its
    // empty bank 5.
    EXPECT_EQ(take_imported_voicing_table(store(), [&](const std::string& n) { asked = n; return false; }), -1);
    EXPECT_EQ(asked, "pop");
    EXPECT_EQ(store().voicing_table_count(), 3);
    EXPECT_EQ(store().voicing_tables[1].banks[5].voicing_count(), 0);

    ASSERT_EQ(add_voicing_table(store(), "pop"), 0);
    ASSERT_EQ(add_voicing(&store().voicing_tables.back().banks[5]), 0);
    // Answering yes puts the import in the place of the old table, so the result is index 1. The
    // order stays, and the name takes the import's spelling, "pop".
    EXPECT_EQ(take_imported_voicing_table(store(), [](const std::string&) { return true; }), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Jazz", "pop", "Rock"}));
    EXPECT_EQ(store().voicing_tables[1].banks[5].voicing_count(), 1);

    ASSERT_EQ(add_voicing_table(store(), "Fresh"), 0);
    // The callback throws if it is called, so the result 3 also proves that no question is asked
    // for a new name.
    EXPECT_EQ(take_imported_voicing_table(store(), [](const std::string&) -> bool { throw 1; }), 3);
}

TEST(VoicingTableExport, TheFileTitleIsCutAtACharacterBoundary) {
    EXPECT_EQ(exported_table_name("Ballads"), "Ballads");
    std::string long_title(63, 'a');
    // The hex escape ends by itself before the t, which is no hex digit. The whole é is dropped
    // from the result, as keeping only its first byte would leave broken UTF-8.
    long_title += "\xC3\xA9tude";   // the two bytes of é straddle the 64th byte
    EXPECT_EQ(exported_table_name(long_title), std::string(63, 'a'));
}

TEST_F(VoicingTables, DumpWarnsOfEmptyBanksAndInvalidLengths) {
    VOICING_TABLE& t = store().voicing_tables[0];
    bool invalid = false;
    std::string text = voicing_table_dump(t, invalid);
    // A fresh table has no voicings at all, and an empty bank already counts as invalid.
    EXPECT_TRUE(invalid);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("VOICING default_voicings[NUMBER_OF_CHORD_TYPES_DEFINED] = \r\n  {\r\n", 0), 0u);
    std::size_t warnings = 0;
    for (std::size_t at = text.find("EMPTY VOICING"); at != std::string::npos; at = text.find("EMPTY VOICING", at + 1))
        ++warnings;
    // One warning for each bank, as many as there are names in the chord type list.
    EXPECT_EQ(warnings, 84u);
    EXPECT_TRUE(text.ends_with("  };\r\n"));

    // Every bank needs a voicing, since a single empty one would set the flag again.
    for (VOICING_BANK& bank : t.banks) {
        ASSERT_EQ(add_voicing(&bank), 0);
        bank.lpvoicings()[0] = voicing_of({0, 4, 7}, 1);
    }
    text = voicing_table_dump(t, invalid);
    EXPECT_FALSE(invalid);
    // The order is restart index, octave step, length and then all eight pattern bytes, with zeros
    // after the three notes in use.
    EXPECT_NE(text.find("  {1, 12, 3, {0, 4, 7, 0, 0, 0, 0, 0}},\r\n"), std::string::npos);
    // One more than the eight notes a pattern holds. The bank is not empty, so the length alone
    // must raise the flag.
    t.banks[9].lpvoicings()[0].pattern_length = 9;
    voicing_table_dump(t, invalid);
    EXPECT_TRUE(invalid);
}

// Pattern notes count from key 36 plus the root. On D that is 38, so keys 38, 42, 45 and 50 give
// 0, 4, 7 and 12. All notes then shift together by octaves until the lowest lies in 0..11: key 26
// on C is -10 and becomes 2, which takes key 40 from 4 to 16. Key 52 is 16 and becomes 4.
TEST(VoicingMarks, MarksBecomeThePatternLowestFirst) {
    struct Case {
        const char* what;
        int root;
        std::vector<int> keys;
        int restart_key;
        std::vector<int> pattern;
        int restart_index;
        bool overflow;
    };
    const Case cases[] = {
        {"triad on C", 0, {36, 40, 43}, 40, {0, 4, 7}, 1, false},
        {"on D, the root's key", 2, {38, 42, 45, 50}, 50, {0, 4, 7, 12}, 3, false},
        {"below the base: first note into 0..11", 0, {26, 31, 40}, 26, {2, 7, 16}, 0, false},
        {"above an octave: moved down", 0, {52, 55, 59}, -1, {4, 7, 11}, 0, false},
        {"a ninth mark keeps the lowest eight", 0, {36, 38, 40, 41, 43, 45, 47, 48, 50}, 36,
         {0, 2, 4, 5, 7, 9, 11, 12}, 0, true},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 128> marks{};
        for (int k : c.keys) marks[static_cast<std::size_t>(k)] = 1;
        VOICING v{};
        // The result tells whether marks were left out for lack of room. Without a restart key,
        // given as -1, the restart index is 0.
        EXPECT_EQ(voicing_from_marks(v, c.root, marks.data(), c.restart_key), c.overflow) << c.what;
        EXPECT_EQ(pattern_of(v), c.pattern) << c.what;
        EXPECT_EQ(v.restart_index, c.restart_index) << c.what;
        // Holds for every voicing made here: when the pattern repeats from the restart note one
        // step higher, it begins above its highest note. For the triad on C that is 4 plus the
        // step, which must exceed 7.
        EXPECT_GT(v.pattern[v.restart_index] + v.octave_step, v.pattern[v.pattern_length - 1]) << c.what;
    }
}

TEST(VoicingMarks, AVoicingShowsAtTheBaseKeyPlusRootUpToKey127) {
    std::array<uint8_t, 128> marks{};
    int restart = 0;
    // Root 5 puts the base at 36 + 5 = 41, so the notes fall on 41, 45 and 48. Restart index 2 is
    // the last of them.
    voicing_to_marks(voicing_of({0, 4, 7}, 2), 5, marks.data(), restart);
    std::vector<int> keys;
    for (int k = 0; k < 128; ++k)
        if (marks[static_cast<std::size_t>(k)]) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<int>{41, 45, 48}));
    EXPECT_EQ(restart, 48);
    // The same array is used again, so the count of two also shows that the earlier marks are
    // gone. Base 47 gives keys 47 and 127. The restart note would be key 147, so there is no
    // restart key and -1 is returned.
    voicing_to_marks(voicing_of({0, 80, 100}, 2), 11, marks.data(), restart);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 1), 2);   // 36 + 11 + 100 is past 127
    EXPECT_EQ(restart, -1);
}

// A row in the list is the voicing index plus one, and row 0 stands for no choice, stored as 255.
// With two voicings the valid indexes are 0 and 1, so a stored 1 shows as row 2 and a stored 7 as
// row 0.
TEST(ChordSpecificChoices, RowsBecomeChoicesAndChoicesPastTheCountShowNone) {
    VOICING_BANK bank{};
    ASSERT_EQ(add_voicing(&bank), 0);
    ASSERT_EQ(add_voicing(&bank), 0);
    std::memset(bank.chord_specific, 255, sizeof bank.chord_specific);
    bank.chord_specific[0] = 1;
    bank.chord_specific[1] = 7;   // past the count
    EXPECT_EQ(chord_specific_row(bank, 0), 2);
    EXPECT_EQ(chord_specific_row(bank, 1), 0);
    EXPECT_EQ(chord_specific_row(bank, 2), 0);
    std::array<int, 12> rows{};
    for (int r = 0; r < 12; ++r) rows[static_cast<std::size_t>(r)] = chord_specific_row(bank, r);
    rows[3] = 1;
    rows[4] = -1;
    // Writing the rows back turns the 7 into a plain 255, since its row was 0. Row 1 becomes index
    // 0, and -1, a list without a selection, becomes 255 as well.
    set_chord_specific_choices(bank, rows);
    EXPECT_EQ(bank.chord_specific[0], 1);
    EXPECT_EQ(bank.chord_specific[1], 255);
    EXPECT_EQ(bank.chord_specific[3], 0);
    EXPECT_EQ(bank.chord_specific[4], 255);
}

TEST(ChordTypeNames, MajorMinorThenTheSuffixes) {
    const std::vector<std::string> names = chord_type_list_names();
    ASSERT_EQ(names.size(), 84u);
    EXPECT_EQ(names[0], "major");
    EXPECT_EQ(names[1], "minor");
    EXPECT_EQ(names[2], "5");
    EXPECT_EQ(names[83], "m13");
}

TEST_F(VoicingTables, AnExportedTableLoadsBackEqualAlsoIntoAnotherSong) {
    VOICING_TABLE& t = store().voicing_tables[1];
    t.low_note = 40;
    t.high_note = 70;
    ASSERT_EQ(add_voicing(&t.banks[0]), 0);
    ASSERT_EQ(add_voicing(&t.banks[0]), 0);
    // Only the second voicing is filled in, and root 3 is pointed at it below, so the file has to
    // keep both the order of the voicings and the choice by index.
    t.banks[0].lpvoicings()[1] = voicing_of({0, 7, 16}, 1);
    t.banks[0].lpvoicings()[1].voicing_byte0 = 1;
    t.banks[0].chord_specific[3] = 1;
    test::TempDir dir;
    const std::string path = (dir / "Smooth.vt").string();
    // The table bears the export name only while the file is written, because the file stores the
    // name it finds in the table. Afterwards the song has its Pop back, and the loaded Smooth
    // meets no table of that name.
    set_style_text(t.name, exported_table_name("Smooth").c_str());
    ASSERT_EQ(save_voicing_table_file(song, path, &t), 0);
    set_style_text(t.name, "Pop");

    // The first pass loads into the song that wrote the file, the second into a new one. The cast
    // gives both list elements the same pointer type, which the loop needs to deduce its list.
    for (CSong* target : {&song, static_cast<CSong*>(nullptr)}) {
        CSong other;
        CSong& into = target ? *target : other;
        // Counted before the load, since a new song may start with tables of its own. The loaded
        // one is appended at the end.
        const int before = into.m_isr_song->voicing_table_count();
        ASSERT_EQ(load_voicing_table_file(into, path), 0);
        ASSERT_EQ(into.m_isr_song->voicing_table_count(), before + 1);
        const VOICING_TABLE& back = into.m_isr_song->voicing_tables.back();
        EXPECT_STREQ(back.name, "Smooth");
        EXPECT_EQ(back.low_note, 40);
        EXPECT_EQ(back.high_note, 70);
        ASSERT_EQ(back.banks[0].voicing_count(), 2);
        EXPECT_EQ(pattern_of(back.banks[0].lpvoicings()[1]), (std::vector<int>{0, 7, 16}));
        EXPECT_EQ(back.banks[0].lpvoicings()[1].restart_index, 1);
        EXPECT_EQ(back.banks[0].lpvoicings()[1].voicing_byte0, 1);
        EXPECT_EQ(back.banks[0].chord_specific[3], 1);
    }
}
