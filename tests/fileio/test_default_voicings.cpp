// The built-in chord voicing table that the build writes as "Default.vt": chord tones
// only, a usable bank for every chord type, known shapes for the common chords, and the
// start-up load of the written file.
#include "fileio/test_style_files_fixture.h"
#include "core/model/chord_types.h"
#include "core/styles/default_voicings.h"
#include "core/styles/voicing_tables.h"

#include <set>
#include <vector>

namespace {

class DefaultVoicingsTest : public test::StyleFileTest {
protected:
    void SetUp() override {
        test::StyleFileTest::SetUp();
        kept = g_default_voicing_table;
        ASSERT_EQ(add_voicing_table(*song.m_isr_song, "Default"), 0);
        ASSERT_EQ(build_default_voicings(table()), 0);
    }
    void TearDown() override {
        g_default_voicing_table = kept;
        test::StyleFileTest::TearDown();
    }
    VOICING_TABLE& table() { return song.m_isr_song->voicing_tables.back(); }

    CSong song;
    VOICING_TABLE kept;
};

std::set<int> chord_tones(int type) {
    const CHORD_TYPE_INFO& info = chord_type_table[type];
    std::set<int> tones;
    for (int d = 0; d < 7; ++d)
        if (info.chord_tone[d]) tones.insert(info.scale[d] % 12);
    return tones;
}

std::vector<int> pattern_of(const VOICING& v) { return std::vector<int>(v.pattern, v.pattern + v.pattern_length); }

}  // namespace

TEST_F(DefaultVoicingsTest, EveryChordTypeGetsRisingVoicingsOfItsChordTones) {
    VOICING_TABLE expanded = table();
    expand_voicing_table(expanded);
    for (int type = 0; type < NUMBER_OF_CHORD_TYPES_DEFINED; ++type) {
        SCOPED_TRACE(std::string("chord type ") + std::to_string(type) + " \"" + chord_type_table[type].suffix + "\"");
        const std::set<int> tones = chord_tones(type);
        const VOICING_BANK& bank = expanded.banks[type];
        ASSERT_GE(bank.voicing_count(), 3);
        for (uint8_t choice : bank.chord_specific) EXPECT_EQ(choice, 255);

        // The first voicing is the whole chord over its root; over a major seventh the
        // root is left to the bass.
        std::set<int> first, expected = tones;
        if (tones.count(11)) expected.erase(0);
        for (int n : pattern_of(bank.voicings[0])) first.insert(n % 12);
        EXPECT_EQ(first, expected);
        EXPECT_EQ(bank.voicings[0].pattern[0] == 0, expected.count(0) == 1);

        for (const VOICING& v : bank.voicings) {
            ASSERT_GE(v.pattern_length, 2);
            ASSERT_LE(v.pattern_length, VOICING_PATTERN_MAX);
            EXPECT_LT(v.restart_index, v.pattern_length);
            for (int n : pattern_of(v)) EXPECT_TRUE(tones.count(n % 12)) << "note " << n;
            // Expanded upward without wrapping: every one of the 20 notes rises.
            for (int k = 1; k < VOICING_NOTES; ++k) ASSERT_GT(v.notes[k], v.notes[k - 1]) << "note " << k;
        }
    }
}

TEST_F(DefaultVoicingsTest, CommonChordsGetTheUsualShapes) {
    struct Case {
        int type;
        std::vector<int> pattern;
        int restart;
    };
    const Case cases[] = {
        {CHORD_MAJOR, {0, 4, 7}, 0},          {CHORD_MAJOR, {4, 7, 12}, 0},
        {CHORD_MAJOR, {7, 12, 16}, 0},        {CHORD_MAJOR, {0, 7, 16}, 1},
        {CHORD_MINOR, {0, 7, 15}, 1},         {CHORD_SUS4, {0, 5, 7}, 0},
        {CHORD_SUS2, {0, 7, 14}, 1},          {CHORD_6, {0, 4, 7, 9}, 0},
        {CHORD_ADD9, {0, 4, 7, 14}, 0},       {CHORD_7, {0, 7, 10, 16}, 1},
        {CHORD_MAJ7, {4, 7, 11}, 0},           {CHORD_9, {0, 7, 10, 14, 16}, 1},
        {CHORD_9, {4, 7, 10, 14}, 0},         {CHORD_9, {10, 14, 16, 19}, 0},
        {CHORD_13, {0, 4, 7, 10, 14, 21}, 0}, {CHORD_9SUS4, {0, 5, 7, 10, 14}, 0},
        {CHORD_M69, {0, 3, 7, 9, 14}, 0},     {17 /* sus2#11 */, {0, 2, 7, 18}, 0},
    };
    for (const Case& c : cases) {
        const VOICING_BANK& bank = table().banks[c.type];
        bool found = false;
        for (const VOICING& v : bank.voicings)
            found = found || (pattern_of(v) == c.pattern && v.restart_index == c.restart);
        EXPECT_TRUE(found) << "type " << c.type << " lacks pattern starting " << c.pattern[0];
    }
    // Steps put the repeated restart note just above the pattern.
    const VOICING& open9 = table().banks[CHORD_9].voicings[1];
    EXPECT_EQ(open9.octave_step, 12);
    const VOICING& full13 = table().banks[CHORD_13].voicings[0];
    EXPECT_EQ(full13.octave_step, 24);
}

// A root a semitone or a minor ninth above the major seventh rubs, in one part or between
// two parts taking their voicings from the table: no voicing of a chord with a major
// seventh has the root (the bass plays it), whichever of its notes a riff plays.
TEST_F(DefaultVoicingsTest, MajorSeventhChordsLeaveTheRootToTheBass) {
    VOICING_TABLE expanded = table();
    expand_voicing_table(expanded);
    int checked = 0;
    for (int type = 0; type < NUMBER_OF_CHORD_TYPES_DEFINED; ++type) {
        if (!chord_tones(type).count(11)) continue;
        SCOPED_TRACE(std::string("chord type \"") + chord_type_table[type].suffix + "\"");
        ++checked;
        for (const VOICING& v : expanded.banks[type].voicings)
            for (int k = 0; k < VOICING_NOTES; ++k)
                EXPECT_NE(v.notes[k] % 12, 0) << "voicing starting " << int(v.pattern[0]) << ", note " << k;
    }
    EXPECT_GE(checked, 4);
}

TEST_F(DefaultVoicingsTest, WrittenTableLoadsAsTheBuiltInTable) {
    const std::string path = (dir / "Default.vt").string();
    table().low_note = 30;
    table().high_note = 90;
    ASSERT_EQ(save_voicing_table_file(song, path, &table()), 0);
    g_default_voicing_table = VOICING_TABLE{};
    ASSERT_EQ(load_default_voicing_table(path), 0);

    EXPECT_STREQ(g_default_voicing_table.name, "Default");
    EXPECT_EQ(g_default_voicing_table.low_note, 40);
    EXPECT_EQ(g_default_voicing_table.high_note, 64);
    for (int type = 0; type < NUMBER_OF_CHORD_TYPES_DEFINED; ++type) {
        const VOICING_BANK& loaded = g_default_voicing_table.banks[type];
        const VOICING_BANK& made = table().banks[type];
        ASSERT_EQ(loaded.voicing_count(), made.voicing_count()) << type;
        for (int i = 0; i < made.voicing_count(); ++i) {
            const VOICING& v = loaded.voicings[i];
            EXPECT_EQ(pattern_of(v), pattern_of(made.voicings[i]));
            EXPECT_EQ(v.restart_index, made.voicings[i].restart_index);
            EXPECT_EQ(v.octave_step, made.voicings[i].octave_step);
            // Loaded and expanded: the pattern repeats one step up from its restart note.
            EXPECT_EQ(v.notes[v.pattern_length], v.pattern[v.restart_index] + v.octave_step);
        }
    }

    // A musician whose table its song lacks binds to it.
    MUSICIAN_STYLE musician{};
    EXPECT_EQ(bind_musician_voicing_table(nullptr, musician), 1);
    EXPECT_EQ(musician.lpvoicing_banks, g_default_voicing_table.banks);
}
