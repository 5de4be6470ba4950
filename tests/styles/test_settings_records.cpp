/*
 * Pins down the default values, stored layout and range repair of the composer and progression
 * settings records. Defaults are compared as raw bytes, so a field that moves or a byte left unset
 * fails as surely as a changed value. The token tables are checked for the order in which fields
 * are stored, and the sanitizers are given out-of-range records. The global g_new_progression is
 * shared between tests: one expects it to equal the defaults, so the one that changes it has to
 * put them back.
 */
#include "core/styles/composer_settings.h"
#include "core/styles/progression_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Every byte of a record not named in `expected` must be zero.
template <class R>
void expect_bytes(const R& r, std::initializer_list<std::pair<std::size_t, uint8_t>> expected) {
    // Starts as all zeros, so the callers list just the non-zero bytes. The comparison runs over
    // sizeof(R) and thus includes any padding.
    uint8_t want[sizeof(R)] = {};
    for (const auto& [offset, value] : expected) want[offset] = value;
    const auto* got = reinterpret_cast<const uint8_t*>(&r);
    for (std::size_t i = 0; i < sizeof(R); ++i) EXPECT_EQ(got[i], want[i]) << "byte " << i;
}

}  // namespace

TEST(ComposerSettings, NewMusicianValuesByteForByte) {
    // Bender: only the linear bend duration (250 ms at offset 15, little-endian).
    expect_bytes(new_bender_profile(), {{15, 250}});
    // An empty list demands that the whole record is zero.
    expect_bytes(new_expression_profile(), {});
    // Harmony: high note 127 at offset 86.
    expect_bytes(new_harmony_settings(), {{86, 127}});
    // Drum fill: the setting defaults and 255 in every note field.
    expect_bytes(new_drum_fill_settings(), {{4, 70},   {6, 100},  {7, 100},  {11, 255}, {12, 255},
                                            {13, 255}, {14, 255}, {15, 255}, {16, 255}, {17, 255},
                                            {18, 255}, {19, 255}, {20, 40},  {21, 40},  {24, 100}});
}

TEST(ComposerSettings, HarmonyRowIntervalsAbove36ReadAs36) {
    HARMONY_COMPOSER_SETTINGS h = new_harmony_settings();
    const uint8_t stored[HARMONY_ROWS] = {0, 12, 36, 37, 200, 255, 5, 35};
    std::memcpy(h.row_intervals, stored, sizeof stored);
    // Row 3 holds 37, and reading limits the result without needing the record repaired first; the
    // later sanitize call writes the limit into the stored bytes.
    EXPECT_EQ(harmony_row_interval(h, 3), 36);
    EXPECT_EQ(harmony_row_interval(h, 1), 12);
    // Rows run from 0 to 7, and an index on either side yields 0 instead of reading outside the
    // array.
    EXPECT_EQ(harmony_row_interval(h, 8), 0);  // no such row
    EXPECT_EQ(harmony_row_interval(h, -1), 0);
    sanitize_harmony_settings(h);
    const uint8_t want[HARMONY_ROWS] = {0, 12, 36, 36, 36, 36, 5, 35};
    EXPECT_EQ(std::memcmp(h.row_intervals, want, sizeof want), 0);
}

TEST(ComposerSettings, DrumFillTokenOrderCoversEveryByteOnce) {
    std::set<int> bytes, tokens;
    for (const DRUM_FILL_TOKEN& t : g_drum_fill_token_order) {
        bytes.insert(t.byte);
        tokens.insert(t.token);
    }
    // Sets drop duplicates, so 25 distinct offsets with 24 as the largest mean that bytes 0 to 24
    // are all present.
    EXPECT_EQ(bytes.size(), sizeof(DRUM_FILL_COMPOSER_SETTINGS));
    EXPECT_EQ(*bytes.rbegin(), 24);
    EXPECT_EQ(tokens.size(), sizeof(DRUM_FILL_COMPOSER_SETTINGS));
    // The end marker must differ from each field token, or a field would be taken for the end of
    // the settings.
    EXPECT_EQ(tokens.count(DRUM_FILL_SETTINGS_END_TOKEN), 0u);
    // Spot checks of the stored order: byte 4 travels as 51212, `disabled` as 51210 after byte 10.
    EXPECT_EQ(g_drum_fill_token_order[3].token, 51212);
    EXPECT_EQ(g_drum_fill_token_order[3].byte, 4);
    EXPECT_EQ(g_drum_fill_token_order[10].token, 51210);
    EXPECT_EQ(g_drum_fill_token_order[10].byte, 0);
    // Values with the high bit set, 0x80 and 255, select the style's patch; 38 is an ordinary note
    // number.
    EXPECT_TRUE(drum_fill_note_uses_style_patch(255));
    EXPECT_TRUE(drum_fill_note_uses_style_patch(0x80));
    EXPECT_FALSE(drum_fill_note_uses_style_patch(38));
}

TEST(ProgressionSettings, DefaultRecordIsExactlyTheTable) {
    const PROGRESSION_SETTINGS p = default_progression_settings();
    // Zeroed first because memcmp also looks at the name bytes behind the terminator, which strcpy
    // does not write.
    PROGRESSION_SETTINGS want{};
    std::strcpy(want.name, "New Progression");
    want.ts_numerator = 4;
    want.ts_denominator = 4;
    want.use_measure_key_and_time_sig = 1;
    want.slow_weight = 20;
    want.medium_slow_weight = 20;
    want.start_on_tonic_pct = 50;
    want.end_on_tonic_weight = 20;
    want.end_on_fifth_weight = 20;
    want.end_on_other_weight = 10;
    want.diatonic_weight = 20;
    want.pop_weight = 20;
    EXPECT_EQ(std::memcmp(&p, &want, sizeof p), 0);
    // The global starts out equal to it, before any start-up code runs.
    EXPECT_EQ(std::memcmp(&g_new_progression, &want, sizeof want), 0);
}

TEST(ProgressionSettings, SetDefaultsCopiesASourceOrRestoresTheTable) {
    PROGRESSION_SETTINGS custom = default_progression_settings();
    set_progression_name(custom, "Blues Shuffle");
    custom.blues_weight = 80;
    set_progression_defaults(&custom);
    EXPECT_STREQ(g_new_progression.name, "Blues Shuffle");
    EXPECT_EQ(g_new_progression.blues_weight, 80);
    // Called without a source it restores the built-in table. This also cleans up: the global
    // outlives the test, and the default-record test compares against it.
    set_progression_defaults();
    const PROGRESSION_SETTINGS def = default_progression_settings();
    EXPECT_EQ(std::memcmp(&g_new_progression, &def, sizeof def), 0);
}

TEST(ProgressionSettings, NamesAreCutToFitAtCharacterBoundaries) {
    PROGRESSION_SETTINGS p = default_progression_settings();
    set_progression_name(p, std::string(100, 'a').c_str());
    // The field has 64 bytes, one of them for the terminator, so 63 characters fit.
    EXPECT_EQ(std::strlen(p.name), 63u);
    // 62 ASCII bytes then a two-byte character that would straddle the terminator.
    const std::string s = std::string(62, 'b') + "\xC3\xA9" + "tail";
    // The two-byte character would take bytes 62 and 63, but 63 belongs to the terminator. Keeping
    // its first byte alone would leave broken UTF-8, so the whole character goes and 62 bytes
    // remain.
    set_progression_name(p, s.c_str());
    EXPECT_EQ(std::string(p.name), std::string(62, 'b'));
    set_progression_name(p, nullptr);
    EXPECT_STREQ(p.name, "");
}

TEST(ProgressionSettings, TokenOrderFollowsTheStoredFieldOrder) {
    // swing (offset 65) travels third as 50028, then 50005.. in field order.
    EXPECT_EQ(g_progression_token_order[0].token, 50004);
    EXPECT_EQ(g_progression_token_order[0].offset, 64);
    EXPECT_EQ(g_progression_token_order[1].token, 50028);
    EXPECT_EQ(g_progression_token_order[1].offset, 65);
    // Token and offset rise together, from 50005 at 66 to 50026 at 87. Token 50028 comes before
    // them, so the table cannot be sorted by token without changing the stored order.
    for (int k = 0; k < 22; ++k) {
        EXPECT_EQ(g_progression_token_order[2 + k].token, 50005 + k);
        EXPECT_EQ(g_progression_token_order[2 + k].offset, 66 + k);
    }
}

TEST(ProgressionSettings, SanitizeBringsTableIndexesAndDivisorsIntoRange) {
    struct Row {
        // Each field has its own repair. The key wraps modulo 12, so 255 becomes 3, while a mode
        // above 6 becomes 0. The numerator is held to 1 to 19, and a denominator such as 0, 3 or
        // 64 becomes 4.
        uint8_t key, mode, num, den;
        uint8_t want_key, want_mode, want_num, want_den;
        bool changed;
    } rows[] = {
        {0, 0, 4, 4, 0, 0, 4, 4, false},      {11, 6, 19, 32, 11, 6, 19, 32, false},
        {12, 7, 0, 0, 0, 0, 1, 4, true},      {255, 200, 20, 3, 3, 0, 19, 4, true},
        {5, 5, 3, 2, 5, 5, 3, 2, false},      {1, 1, 7, 64, 1, 1, 7, 4, true},
    };
    for (const Row& r : rows) {
        PROGRESSION_SETTINGS p = default_progression_settings();
        p.key = r.key;
        p.mode = r.mode;
        p.ts_numerator = r.num;
        p.ts_denominator = r.den;
        EXPECT_EQ(sanitize_progression_settings(p), r.changed) << int(r.key);
        EXPECT_EQ(p.key, r.want_key);
        EXPECT_EQ(p.mode, r.want_mode);
        EXPECT_EQ(p.ts_numerator, r.want_num);
        EXPECT_EQ(p.ts_denominator, r.want_den);
    }
    PROGRESSION_SETTINGS unterminated = default_progression_settings();
    // Fills the terminator's byte as well; the repair has to cut the name at 63 characters before
    // strlen may run on it.
    std::memset(unterminated.name, 'x', sizeof unterminated.name);
    EXPECT_TRUE(sanitize_progression_settings(unterminated));
    EXPECT_EQ(std::strlen(unterminated.name), 63u);
    EXPECT_STREQ(progression_key_name(1), "Db");
    EXPECT_STREQ(progression_key_name(12), "");
    EXPECT_STREQ(progression_mode_name(6), "Locrian");
    EXPECT_STREQ(progression_mode_name(7), "");
}

TEST(ComposerSettings, DrumNoteChoicesOfTheEditor) {
    // Choice 0 stands for the style's patch and the notes follow shifted by one, so 38 is choice
    // 39.
    struct Row {
        int note, choice;
    } rows[] = {{255, 0}, {0x80, 0}, {0, 1}, {38, 39}, {127, 128}};
    for (const Row& r : rows) EXPECT_EQ(drum_fill_note_choice(static_cast<uint8_t>(r.note)), r.choice) << r.note;
    // The way back is not exact for 0x80: it shows as choice 0, which is stored as 255. Choices
    // outside 0 to 128 also give 255.
    EXPECT_EQ(drum_fill_note_of_choice(0), 255);
    EXPECT_EQ(drum_fill_note_of_choice(39), 38);
    EXPECT_EQ(drum_fill_note_of_choice(128), 127);
    EXPECT_EQ(drum_fill_note_of_choice(129), 255);
    EXPECT_EQ(drum_fill_note_of_choice(-3), 255);
}
