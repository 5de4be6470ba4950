/*
 * Exercises the voicing table functions on small songs and banks built inside the tests: adding,
 * copying and deleting, expanding patterns into notes, repairing note ranges, and finding tables
 * by name. The tests check returned codes and also the state left behind, such as shifted indexes
 * and counts. The last test changes the global built-in table and puts its saved copy back at the
 * end.
 */
#include "core/styles/voicing_tables.h"

#include "core/styles/style_item_defaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The notes stay zeroed by v{} until expand_voicing_table fills them. The copy loop has no bound
// of its own, so the pattern must fit VOICING's array.
VOICING voicing(std::vector<uint8_t> pattern, uint8_t restart, uint8_t step) {
    VOICING v{};
    v.pattern_length = static_cast<uint8_t>(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) v.pattern[i] = pattern[i];
    v.restart_index = restart;
    v.octave_step = step;
    return v;
}

std::vector<int> expanded(const VOICING& v, int n) { return std::vector<int>(v.notes, v.notes + n); }

TEST(VoicingTables, AddCopyAndDelete) {
    ISR_SONG store{};
    ASSERT_EQ(add_voicing_table(store, "First"), 0);
    store.voicing_tables[0].low_note = 40;
    store.voicing_tables[0].high_note = 80;
    VOICING_BANK& bank = store.voicing_tables[0].banks[5];
    ASSERT_EQ(add_voicing(&bank), 0);
    bank.voicings[0] = voicing({0, 4, 7}, 0, 12);
    bank.chord_specific[3] = 0;

    // The first table's range is read again after this second add, which shows that growing the
    // store leaves earlier tables as they were.
    ASSERT_EQ(add_voicing_table(store, "Second"), 0);
    EXPECT_EQ(store.voicing_tables[0].low_note, 40);
    EXPECT_EQ(store.voicing_tables[0].high_note, 80);
    EXPECT_STREQ(store.voicing_tables[1].name, "Second");
    EXPECT_EQ(store.voicing_tables[1].low_note, 36);
    EXPECT_EQ(store.voicing_tables[1].high_note, 71);
    EXPECT_EQ(store.voicing_tables[1].banks[5].voicing_count(), 0);

    ASSERT_EQ(copy_voicing_table(store, 0, "Copy"), 0);
    const VOICING_TABLE& copy = store.voicing_tables[2];
    EXPECT_STREQ(copy.name, "Copy");
    EXPECT_EQ(copy.low_note, 36);  // the range is not copied
    ASSERT_EQ(copy.banks[5].voicing_count(), 1);
    EXPECT_EQ(copy.banks[5].voicings[0].pattern[1], 4);
    EXPECT_EQ(copy.banks[5].chord_specific[3], 0);
    EXPECT_NE(copy.banks[5].lpvoicings(), store.voicing_tables[0].banks[5].lpvoicings());  // its own array

    // With three tables the valid indexes are 0 to 2, so 3 is the first one past the end. The
    // count below shows that a refused copy adds no table.
    EXPECT_EQ(copy_voicing_table(store, 3, "Bad"), ERR_INVALID_VOICING_TABLE_INDEX);
    EXPECT_EQ(copy_voicing_table(store, -1, "Bad"), ERR_INVALID_VOICING_TABLE_INDEX);
    EXPECT_EQ(store.voicing_table_count(), 3);

    EXPECT_EQ(delete_voicing_table(store, 3), ERR_INVALID_VOICING_TABLE_INDEX);
    EXPECT_EQ(delete_voicing_table(store, 1), 0);
    EXPECT_STREQ(store.voicing_tables[1].name, "Copy");
    EXPECT_EQ(delete_voicing_table(store, 0), 0);
    EXPECT_EQ(delete_voicing_table(store, 0), ERR_INVALID_VOICING_TABLE_INDEX);  // the last table stays
    EXPECT_EQ(store.voicing_table_count(), 1);
}

TEST(VoicingTables, TableLimit) {
    ISR_SONG store{};
    for (std::size_t i = 0; i < MAX_VOICING_TABLES; ++i) ASSERT_EQ(add_voicing_table(store, "T"), 0);
    EXPECT_EQ(add_voicing_table(store, "T"), ERR_MAX_VOICING_TABLES_EXCEEDED);
    EXPECT_EQ(store.voicing_table_count(), MAX_VOICING_TABLES);
}

TEST(VoicingTables, AddAndDeleteVoicings) {
    EXPECT_EQ(add_voicing(nullptr), ERR_INVALID_VOICING_BANK_PTR);
    EXPECT_EQ(delete_voicing(nullptr, 0), ERR_INVALID_VOICING_BANK_PTR);

    VOICING_BANK bank{};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(add_voicing(&bank), 0);
    EXPECT_EQ(bank.voicings[2].octave_step, 12);  // an empty voicing fits one octave
    bank.voicings[2].pattern[0] = 77;
    // 255 marks an entry without a voicing of its own; other values are indexes into voicings and
    // have to follow deletions.
    std::memset(bank.chord_specific, 255, sizeof bank.chord_specific);
    bank.chord_specific[0] = 0;
    bank.chord_specific[1] = 1;
    bank.chord_specific[2] = 2;

    EXPECT_EQ(delete_voicing(&bank, 3), ERR_INVALID_VOICING_INDEX);
    // Deleting voicing 1 keeps the choice 0, resets the choice of the deleted one to 255 and
    // lowers 2 to 1. Entries of 255 must not be lowered along with the higher indexes.
    ASSERT_EQ(delete_voicing(&bank, 1), 0);
    EXPECT_EQ(bank.voicing_count(), 2);
    EXPECT_EQ(bank.voicings[1].pattern[0], 77);
    EXPECT_EQ(bank.chord_specific[0], 0);
    EXPECT_EQ(bank.chord_specific[1], 255);
    EXPECT_EQ(bank.chord_specific[2], 1);
    EXPECT_EQ(bank.chord_specific[3], 255);

    // The first call lowers chord_specific[2] from 1 to 0. The second removes the last voicing and
    // leaves that 0 in place, although no voicing 0 exists any more.
    ASSERT_EQ(delete_voicing(&bank, 0), 0);
    ASSERT_EQ(delete_voicing(&bank, 0), 0);  // the only one: array freed, choices kept
    EXPECT_EQ(bank.voicing_count(), 0);
    EXPECT_EQ(bank.lpvoicings(), nullptr);
    EXPECT_EQ(bank.chord_specific[2], 0);
    // The lookup has to check the stored index against the count, or it would return 0 here.
    EXPECT_EQ(chord_specific_voicing(bank, 2), -1);

    for (std::size_t i = 0; i < MAX_VOICINGS; ++i) ASSERT_EQ(add_voicing(&bank), 0);
    EXPECT_EQ(add_voicing(&bank), ERR_MAX_VOINCINGS_EXCEEDED);
    EXPECT_EQ(bank.voicing_count(), MAX_VOICINGS);
}

// Once played through, a pattern repeats from its restart index, raised by the octave step each
// time: {4, 10, 14} with restart 1 and step 12 goes on with 22, 26, 34. {0, 4, 7, 12} needs a step
// of 24, as 0 + 12 would only reach its top note again. An empty pattern gives a constant 12.
TEST(VoicingTables, OctaveStepAndExpansion) {
    struct Case {
        std::vector<uint8_t> pattern;
        uint8_t restart;
        uint8_t want_step;
        std::vector<int> want_notes;
    } cases[] = {
        {{0, 4, 7}, 0, 12, {0, 4, 7, 12, 16, 19, 24, 28, 31, 36}},
        {{0, 7}, 1, 12, {0, 7, 19, 31, 43}},
        {{0, 4, 7, 12}, 0, 24, {0, 4, 7, 12, 24, 28, 31, 36}},
        {{4, 10, 14}, 1, 12, {4, 10, 14, 22, 26, 34}},
        {{}, 0, 12, {12, 12, 12}},
    };
    for (const auto& c : cases) {
        VOICING v = voicing(c.pattern, c.restart, 0);
        fit_voicing_octave(v);
        EXPECT_EQ(v.octave_step, c.want_step);
        VOICING_TABLE t{};
        ASSERT_EQ(t.banks[0].voicings.append(1, ERR_MAX_VOINCINGS_EXCEEDED), 0);
        t.banks[0].voicings[0] = v;
        expand_voicing_table(t);
        EXPECT_EQ(expanded(t.banks[0].voicings[0], static_cast<int>(c.want_notes.size())), c.want_notes);
    }
}

TEST(VoicingTables, ExpansionWrapsInEightBits) {
    VOICING_TABLE t{};
    ASSERT_EQ(t.banks[0].voicings.append(1, ERR_MAX_VOINCINGS_EXCEEDED), 0);
    t.banks[0].voicings[0] = voicing({0}, 0, 24);
    expand_voicing_table(t);
    // Entry 11 is 11 * 24 = 264, which an 8-bit note keeps as 8.
    EXPECT_EQ(t.banks[0].voicings[0].notes[11], 264 - 256);
}

TEST(VoicingTables, NoteRangeRepair) {
    ISR_SONG store{};
    for (int i = 0; i < 4; ++i) ASSERT_EQ(add_voicing_table(store, "T"), 0);
    // Low above high, a zero low and a zero high must each reset the whole pair to 36 and 71; the
    // valid pair 40 and 80 must stay.
    const uint8_t ranges[4][2] = {{60, 50}, {0, 70}, {40, 0}, {40, 80}};
    for (int i = 0; i < 4; ++i) {
        store.voicing_tables[i].low_note = ranges[i][0];
        store.voicing_tables[i].high_note = ranges[i][1];
    }
    fix_voicing_table_note_ranges(store);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.voicing_tables[i].low_note, 36);
        EXPECT_EQ(store.voicing_tables[i].high_note, 71);
    }
    EXPECT_EQ(store.voicing_tables[3].low_note, 40);
    EXPECT_EQ(store.voicing_tables[3].high_note, 80);
}

TEST(VoicingTables, NamesAndReferences) {
    ISR_SONG store{};
    EXPECT_FALSE(voicing_table_exists(nullptr, "Jazz"));
    ASSERT_EQ(add_voicing_table(store, "Jazz"), 0);
    // Names match without regard to case, but in full: a mere beginning of the name is not enough.
    EXPECT_TRUE(voicing_table_exists(&store, "JAZZ"));
    EXPECT_FALSE(voicing_table_exists(&store, "Jaz"));

    ASSERT_EQ(store.band_styles.append(2, ERR_MAX_BAND_STYLES_EXCEEDED), 0);
    ASSERT_EQ(store.band_styles[0].musicians.append(2, ERR_MAX_MUSICIAN_STYLES_EXCEEDED), 0);
    ASSERT_EQ(store.band_styles[1].musicians.append(1, ERR_MAX_MUSICIAN_STYLES_EXCEEDED), 0);
    set_style_text(store.band_styles[0].musicians[0].voicing_table, "jazz");
    set_style_text(store.band_styles[0].musicians[1].voicing_table, "Pop");
    set_style_text(store.band_styles[1].musicians[0].voicing_table, "Jazz");
    rename_voicing_table_references(&store, "JAZZ", "Swing");
    EXPECT_STREQ(store.band_styles[0].musicians[0].voicing_table, "Swing");
    EXPECT_STREQ(store.band_styles[0].musicians[1].voicing_table, "Pop");
    EXPECT_STREQ(store.band_styles[1].musicians[0].voicing_table, "Swing");
}

TEST(VoicingTables, BindingComparesCaseAndFallsBackToTheBuiltInTable) {
    // The built-in table is shared by the whole process, so its state is saved before the name is
    // set for this test.
    const VOICING_TABLE saved_default = g_default_voicing_table;
    set_style_text(g_default_voicing_table.name, "Default");

    ISR_SONG store{};
    // Two names that differ only in case: the exact match has to win, whichever index it has.
    ASSERT_EQ(add_voicing_table(store, "Default"), 0);
    ASSERT_EQ(add_voicing_table(store, "default"), 0);
    MUSICIAN_STYLE m{};

    set_style_text(m.voicing_table, "default");
    EXPECT_EQ(bind_musician_voicing_table(&store, m), 1);
    EXPECT_EQ(m.lpvoicing_banks, store.voicing_tables[1].banks);

    set_style_text(m.voicing_table, "Default");
    EXPECT_EQ(bind_musician_voicing_table(&store, m), 1);
    EXPECT_EQ(m.lpvoicing_banks, store.voicing_tables[0].banks);

    // With the exact match gone, the binding goes to the built-in table, not to the store's
    // "Default" that differs in case.
    ASSERT_EQ(delete_voicing_table(store, 1), 0);
    set_style_text(m.voicing_table, "default");
    EXPECT_EQ(bind_musician_voicing_table(&store, m), 1);
    EXPECT_EQ(m.lpvoicing_banks, g_default_voicing_table.banks);

    set_style_text(m.voicing_table, "");
    EXPECT_EQ(bind_musician_voicing_table(nullptr, m), 1);
    EXPECT_EQ(m.lpvoicing_banks, g_default_voicing_table.banks);

    // Once the built-in table is renamed the fallback fails too: the result is 0 and the pointer
    // is cleared, not left at the former banks.
    set_style_text(g_default_voicing_table.name, "Other");
    EXPECT_EQ(bind_musician_voicing_table(&store, m), 0);
    EXPECT_EQ(m.lpvoicing_banks, nullptr);

    g_default_voicing_table = saved_default;
}

}  // namespace
