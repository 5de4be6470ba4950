// The progression composer: chord rhythms on the cell grid, pattern tables, the key
// and meter in force, Keep items, range clipping and the validity of every chord.
#include "core/compose/CProgressionComposer.h"
#include "core/model/CKeySigEventList.h"
#include "core/model/CProgressionEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/model/chord_types.h"
#include "model/event_list_checks.h"
#include "core/base/settings_values.h"
#include "core/platform/platform_rand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Runs the progression composer on small hand-built songs and compares the chords it writes with
// worked-out clocks, roots and types. A fixture holds the style items, meter map, key map and song
// chords; a test fills these, then run() hands them with a clock range to a fresh composer, and
// chords() turns the result into plain records that can be compared. Items and maps must be in
// place, and the random generator seeded, before run(), because composing happens inside that
// call. The last tests leave the fixture and check the meter helpers and the pattern tables
// directly.
struct Chord {
    uint32_t clock;
    uint8_t root, type, bass;
    bool operator==(const Chord&) const = default;
};

// Starts from the default settings and overwrites the fields named by member pointer, so a test
// states just what differs. With an empty list the defaults come back unchanged.
PROGRESSION_SETTINGS style(std::initializer_list<std::pair<uint8_t PROGRESSION_SETTINGS::*, uint8_t>> fields = {}) {
    PROGRESSION_SETTINGS s = default_progression_settings();
    for (auto [field, value] : fields) s.*field = value;
    return s;
}

// Only the one rhythm (0 slow .. 4 fast) is ever drawn.
PROGRESSION_SETTINGS only_rhythm(int r, PROGRESSION_SETTINGS s = style()) {
    // The order of the five pointers is what gives r its meaning. An r outside 0 to 4, such as -1,
    // matches no index and leaves all five weights at 0.
    uint8_t* w[5] = {&s.slow_weight, &s.medium_slow_weight, &s.medium_weight, &s.medium_fast_weight, &s.fast_weight};
    for (int i = 0; i < 5; ++i) *w[i] = i == r ? 50 : 0;
    return s;
}

class ProgressionComposerTest : public ::testing::Test {
protected:
    // The settings are a global, so they are reset before and after a test; the one that changes
    // progression_medium_fast_min_msrs relies on it. A test that needs another meter must free the
    // 4/4 entry at clock 0 first, and one that needs a particular random sequence seeds again
    // after this.
    void SetUp() override {
        g_settings_values = SETTINGS_VALUES{};
        time_sigs.set_hold(false);
        key_sigs.set_hold(false);
        time_sigs.append_time_sig(0, 4, 4);
        key_sigs.ensure_start_key_sig();
        plat::srand(7);
    }
    void TearDown() override { g_settings_values = SETTINGS_VALUES{}; }

    void add_item(uint32_t clock, const PROGRESSION_SETTINGS& s, bool keep = false) {
        styles.add_style(clock, &s, keep);
    }

    // Composes the clocks from up to but not including end. The composer gets pointers to the
    // fixture's lists, so these must outlive it, and a new one is built per call, so nothing is
    // left of an earlier run. The result is 1 when an item applies to the range and 0 when there
    // is nothing to do; 1 doesn't promise that chords were written.
    int run(uint32_t from, uint32_t end) {
        composer = std::make_unique<CProgressionComposer>();
        composer->m_styles = &styles;
        composer->m_key_sigs = &key_sigs;
        composer->m_time_sigs = &time_sigs;
        composer->m_song_chords = &song_chords;
        composer->m_from = from;
        composer->m_end = end;
        return composer->compose();
    }

    // The last entry of the list is its end marker, not a chord, so the loop stops one short.
    // Writing the bound as i + 1 < count() also keeps it right for a count of 0, where count() - 1
    // would wrap round to a huge unsigned number.
    std::vector<Chord> chords() const {
        std::vector<Chord> out;
        const CEventList& l = composer->m_chords;
        for (uint32_t i = 0; i + 1 < l.count(); ++i) out.push_back({l[i].clocks, l[i].data1, l[i].data2, chord_bass(l[i])});
        return out;
    }

    // Every chord valid and inside the range, the list well formed.
    void expect_valid(uint32_t from, uint32_t end) {
        ASSERT_TRUE(evtest::well_formed(composer->m_chords));
        for (const Chord& c : chords()) {
            EXPECT_LT(c.type, NUMBER_OF_CHORD_TYPES_DEFINED) << "at " << c.clock;
            EXPECT_LT(c.root, 12) << "at " << c.clock;
            EXPECT_LT(c.bass, 12) << "at " << c.clock;
            EXPECT_GE(c.clock, from);
            EXPECT_LT(c.clock, end);
        }
        for (uint32_t i = 0; i + 1 < composer->m_chords.count(); ++i)
            EXPECT_EQ(composer->m_chords[i].status, EV_CHORD);
    }

    CProgressionEventList styles;
    CTimeSigEventList time_sigs;
    CKeySigEventList key_sigs;
    CChordEventList song_chords;
    std::unique_ptr<CProgressionComposer> composer;
};

std::vector<uint32_t> clocks_of(const std::vector<Chord>& cs) {
    std::vector<uint32_t> out;
    for (const Chord& c : cs) out.push_back(c.clock);
    return out;
}

TEST_F(ProgressionComposerTest, SlowRhythmPlacesAChordEveryTwoMeasuresInPartsOfEight) {
    add_item(0, only_rhythm(0));
    ASSERT_EQ(run(0, 16 * 480), 1);
    expect_valid(0, 16 * 480);
    // Two parts of 8 measures: measures 1, 3, 5, 7 of each.
    EXPECT_EQ(clocks_of(chords()), (std::vector<uint32_t>{0, 960, 1920, 2880, 3840, 4800, 5760, 6720}));
}

TEST_F(ProgressionComposerTest, SlowRhythmOverFiveOrSixMeasuresWritesThreeChords) {
    for (uint32_t measures : {5u, 6u}) {
        styles.remove_all();
        add_item(0, only_rhythm(0));
        ASSERT_EQ(run(0, measures * 480), 1);
        EXPECT_EQ(clocks_of(chords()), (std::vector<uint32_t>{0, 960, 1920})) << measures << " measures";
    }
}

TEST_F(ProgressionComposerTest, AllRhythmWeightsZeroMeansSlow) {
    add_item(0, only_rhythm(-1));
    ASSERT_EQ(run(0, 8 * 480), 1);
    EXPECT_EQ(clocks_of(chords()), (std::vector<uint32_t>{0, 960, 1920, 2880}));
}

TEST_F(ProgressionComposerTest, SameSeedSameChordsAndChordsVaryWithTheSeed) {
    PROGRESSION_SETTINGS s = style({{&PROGRESSION_SETTINGS::medium_weight, 20},
                                    {&PROGRESSION_SETTINGS::fast_weight, 20},
                                    {&PROGRESSION_SETTINGS::multi_weight, 20},
                                    {&PROGRESSION_SETTINGS::jazz_weight, 20}});
    add_item(0, s);
    std::vector<std::vector<Chord>> runs;
    for (uint32_t seed : {11u, 11u, 12u}) {
        plat::srand(seed);
        ASSERT_EQ(run(0, 32 * 480), 1);
        runs.push_back(chords());
    }
    EXPECT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
}

// Sweep of styles, meters and seeds: every chord valid, on its cell (plus the swing),
// the list kept sorted and inside the range.
TEST_F(ProgressionComposerTest, EveryStyleAndMeterWritesValidChordsOnTheCellGrid) {
    using S = PROGRESSION_SETTINGS;
    const std::vector<PROGRESSION_SETTINGS> variants = {
        style(),
        only_rhythm(1),
        only_rhythm(2, style({{&S::syncopated_chords_pct, 100}, {&S::swing, 1}})),
        only_rhythm(3, style({{&S::mono_diatonic_weight, 30}, {&S::breezy_weight, 30}})),
        only_rhythm(4, style({{&S::mono_multi_weight, 30}, {&S::blues_weight, 30}, {&S::syncopated_chords_pct, 50}})),
        style({{&S::medium_fast_weight, 10}, {&S::multi_weight, 10}, {&S::jazz_weight, 30}, {&S::swing, 1}}),
        style({{&S::use_measure_key_and_time_sig, 0}, {&S::key, 2}, {&S::mode, 1}, {&S::fast_weight, 20}}),
    };
    const std::vector<std::pair<int, int>> meters = {{4, 4}, {3, 4}, {6, 8}, {5, 8}, {7, 16}, {2, 2}};
    for (size_t v = 0; v < variants.size(); ++v) {
        for (auto [num, den] : meters) {
            for (uint32_t seed = 1; seed <= 4; ++seed) {
                SCOPED_TRACE(testing::Message() << "variant " << v << " meter " << num << "/" << den << " seed " << seed);
                styles.remove_all();
                time_sigs.free_events();
                time_sigs.append_time_sig(0, num, den);
                add_item(0, variants[v]);
                plat::srand(seed);
                const uint32_t end = time_sigs.measure_to_clocks(24);
                ASSERT_EQ(run(0, end), 1);
                expect_valid(0, end);
                EXPECT_FALSE(chords().empty());
                // Swing in the settings isn't enough: in 3/4, 6/8 and 5/8 the composer ignores it,
                // so there a chord 20 clocks off the grid is an error.
                const bool swing = variants[v].swing && !CProgressionComposer::no_syncopation_meter(num, den);
                for (const Chord& c : chords()) {
                    const uint32_t off = c.clock % 60;
                    // A 7/16 measure is 7 * 480 / 16 = 210 clocks, so the second one starts 30
                    // past a multiple of 60 and the remainder says nothing about the cell. The
                    // other meters here start their measures on multiples of 60. A swung chord on
                    // cell 3 sits at 180 + 20 = 200, which gives the remainder 20.
                    if (num * 480 / den % 60 == 0) {
                        EXPECT_TRUE(off == 0 || (swing && off == 20)) << c.clock;
                    }
                }
            }
        }
    }
}

TEST_F(ProgressionComposerTest, ThreeFourNeitherAnticipatesNorSwings) {
    time_sigs.free_events();
    time_sigs.append_time_sig(0, 3, 4);
    add_item(0, only_rhythm(4, style({{&PROGRESSION_SETTINGS::syncopated_chords_pct, 100},
                                      {&PROGRESSION_SETTINGS::swing, 1}})));
    ASSERT_EQ(run(0, 8 * 360), 1);
    // Fast in 3/4: cells 0, 3, 6, 9 of each two measures (c = 6).
    for (const Chord& c : chords()) {
        EXPECT_EQ(c.clock % 180, 0u) << c.clock;
    }
}

// Cells are 60 clocks. Cell 4 moves from 240 to 180 and is then swung to 200; cell 12 moves from
// 720 to 660 and then to 680. The order matters: swing first would leave the even cell 4 alone,
// and its chord would end up at 180. Cells 0 and 8, the measure starts, stay at 0 and 480.
TEST_F(ProgressionComposerTest, SyncopationMovesEvenCellsEarlyAndSwingDelaysOddOnes) {
    add_item(0, only_rhythm(4, style({{&PROGRESSION_SETTINGS::syncopated_chords_pct, 100},
                                      {&PROGRESSION_SETTINGS::swing, 1}})));
    ASSERT_EQ(run(0, 2 * 480), 1);
    // Fast marks cells 0, 4 | 8, 12; cells 4 and 12 are anticipated to 3 and 11 (odd),
    // which swing puts on the triplet eighth.
    EXPECT_EQ(clocks_of(chords()), (std::vector<uint32_t>{0, 200, 480, 680}));
}

// The minor tables have their tonic on root 9, so key 2 means a shift of 5: 9 + 5 = 14, which is 2
// modulo 12. With start_on_tonic_pct at 100 and both other ending weights at 0, the first and last
// chord have to be the tonic, whatever the seed picks in between.
TEST_F(ProgressionComposerTest, MinorTablesAreShiftedToTheOwnKey) {
    // D Dorian: the minor tables' A minor tonic comes out as D minor.
    add_item(0, only_rhythm(0, style({{&PROGRESSION_SETTINGS::use_measure_key_and_time_sig, 0},
                                      {&PROGRESSION_SETTINGS::key, 2},
                                      {&PROGRESSION_SETTINGS::mode, 1},
                                      {&PROGRESSION_SETTINGS::start_on_tonic_pct, 100},
                                      {&PROGRESSION_SETTINGS::end_on_fifth_weight, 0},
                                      {&PROGRESSION_SETTINGS::end_on_other_weight, 0}})));
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        plat::srand(seed);
        ASSERT_EQ(run(0, 8 * 480), 1);
        const auto cs = chords();
        ASSERT_EQ(cs.size(), 4u);
        for (const Chord* c : {&cs.front(), &cs.back()}) {
            EXPECT_EQ(c->root, 2);
            EXPECT_TRUE(c->type == 1 || c->type == 72) << int(c->type);  // pop keeps minor or makes m7
        }
    }
}

TEST_F(ProgressionComposerTest, MeasureKeyAndTimeSignatureAreTakenFromTheMaps) {
    EVENT32 ks{};
    ks.status = EV_KEY_SIG;
    ks.clocks = 4 * 480;
    ks.data1 = 7;  // G major from measure 5
    key_sigs.insert_key_sig(ks);
    add_item(0, only_rhythm(2, style({{&PROGRESSION_SETTINGS::start_on_tonic_pct, 100}})));
    ASSERT_EQ(run(0, 8 * 480), 1);
    const auto cs = chords();
    // The medium rhythm gives one chord a measure, so index 4 is the first chord of measure 5, at
    // 1920, just where the new key begins.
    ASSERT_EQ(cs.size(), 8u);
    EXPECT_EQ(cs[0].root, 0);  // parts start on the tonic of the key in force
    EXPECT_EQ(cs[4].clock, 4u * 480);
    EXPECT_EQ(cs[4].root, 7);
}

// The change at 1200 lies inside measure 3, which runs from 960 to 1440, so that measure has two
// keys in it and is left without chords.
TEST_F(ProgressionComposerTest, AMeasureWithAKeyChangeAfterItsStartGetsNoChords) {
    EVENT32 ks{};
    ks.status = EV_KEY_SIG;
    ks.clocks = 2 * 480 + 240;
    ks.data1 = 5;
    key_sigs.insert_key_sig(ks);
    add_item(0, only_rhythm(2));
    ASSERT_EQ(run(0, 6 * 480), 1);
    expect_valid(0, 6 * 480);
    for (const Chord& c : chords()) EXPECT_FALSE(c.clock >= 960 && c.clock < 1440) << c.clock;
    EXPECT_FALSE(chords().empty());
}

// The Keep item holds from 0 to 1920, where the next item takes over. The song's chords at 0 and
// 480 are copied as they stand, while the one at 2000 belongs to the composed stretch and is
// absent from the result.
TEST_F(ProgressionComposerTest, KeepItemCopiesTheSongsChordsAndTheNextItemComposes) {
    song_chords.append_event(0, EV_CHORD, 4, 1, 4);
    song_chords.append_event(480, EV_CHORD, 9, 45, 9);
    song_chords.append_event(2000, EV_CHORD, 2, 0, 2);  // in the next item's stretch
    add_item(0, style(), true);
    add_item(4 * 480, only_rhythm(0));
    ASSERT_EQ(run(0, 12 * 480), 1);
    const auto cs = chords();
    ASSERT_GE(cs.size(), 5u);
    EXPECT_EQ(cs[0], (Chord{0, 4, 1, 4}));
    EXPECT_EQ(cs[1], (Chord{480, 9, 45, 9}));
    // The composed part starts at measure 5 (5 .. 12: 8 measures of Slow).
    EXPECT_EQ(clocks_of(std::vector<Chord>(cs.begin() + 2, cs.end())),
              (std::vector<uint32_t>{1920, 2880, 3840, 4800}));
}

// The rhythm is laid out from the item's start at 0, giving 0, 960, 1920 and 2880, and the two
// chords before 1440 are then dropped. Counting from the range start instead would give 1440, 2400
// and 3360.
TEST_F(ProgressionComposerTest, RangeInsideAnItemComposesFromTheItemAndDropsEarlierChords) {
    add_item(0, only_rhythm(0));
    ASSERT_EQ(run(3 * 480, 8 * 480), 1);
    expect_valid(3 * 480, 8 * 480);
    EXPECT_EQ(clocks_of(chords()), (std::vector<uint32_t>{1920, 2880}));
}

TEST_F(ProgressionComposerTest, NothingToComposeReturnsZeroAndNoChords) {
    EXPECT_EQ(run(0, 480), 0);  // no items
    add_item(8 * 480, style());
    EXPECT_EQ(run(0, 4 * 480), 0);  // the only item starts after the range
    EXPECT_TRUE(composer->m_chords.is_empty());
    EXPECT_EQ(run(0, 9 * 480), 1);  // it starts inside the range
    EXPECT_FALSE(composer->m_chords.is_empty());
    EXPECT_EQ(run(0, CProgressionComposer::NO_CLOCK), 0);  // no end: nothing, rather than every clock
    EXPECT_EQ(run(960, 960), 0);
    // run() replaces the composer, so this looks at the result of the empty range 960 to 960
    // alone.
    EXPECT_TRUE(composer->m_chords.is_empty());
}

TEST_F(ProgressionComposerTest, RecordsThatCannotBeDividedIntoCellsWriteNothingAndStayInTheGrid) {
    // Own meter with a zero denominator; 13/4 needs more cells than the grid holds.
    add_item(0, style({{&PROGRESSION_SETTINGS::use_measure_key_and_time_sig, 0}, {&PROGRESSION_SETTINGS::ts_denominator, 0}}));
    // The result is still 1, since an item covers the range. The zero denominator gives a measure
    // 0 cells, and so there is no place to put a chord.
    ASSERT_EQ(run(0, 8 * 480), 1);
    EXPECT_TRUE(composer->m_chords.is_empty());

    styles.remove_all();
    time_sigs.free_events();
    time_sigs.append_time_sig(0, 13, 4);
    add_item(0, only_rhythm(4));
    ASSERT_EQ(run(0, 4 * 1560), 1);
    expect_valid(0, 4 * 1560);
}

TEST_F(ProgressionComposerTest, SettingsThatNoRhythmServesStillEndEveryPart) {
    // The medium fast rhythm now asks for 5 measures, the range has 3, and the other rhythms have
    // weight 0. Composing must still finish, and falls back to chords one measure apart.
    g_settings_values.progression_medium_fast_min_msrs = 5;
    add_item(0, only_rhythm(3));
    ASSERT_EQ(run(0, 3 * 480), 1);
    expect_valid(0, 3 * 480);
    EXPECT_EQ(chords().size(), 3u);  // one chord per measure the rhythms left over
}

TEST(ProgressionMeters, NoSyncopationMeters) {
    const std::vector<std::tuple<int, int, bool>> cases = {
        {3, 4, true},  {6, 4, true},  {7, 4, true},  {11, 4, true}, {12, 4, true}, {3, 8, true},
        {5, 8, true},  {6, 8, true},  {7, 8, true},  {11, 8, true}, {12, 8, true}, {4, 4, false},
        {2, 4, false}, {5, 4, false}, {9, 8, false}, {3, 2, false}, {6, 16, false},
    };
    for (auto [n, d, expected] : cases)
        EXPECT_EQ(CProgressionComposer::no_syncopation_meter(n, d), expected) << n << "/" << d;
    // The expected counts fit num * 8 / den rounded down: 7/16 gives 56 / 16 = 3.5, so 3 cells. A
    // denominator of 0 gives 0 cells.
    EXPECT_EQ(CProgressionComposer::cells_per_measure(4, 4), 8);
    EXPECT_EQ(CProgressionComposer::cells_per_measure(5, 8), 5);
    EXPECT_EQ(CProgressionComposer::cells_per_measure(7, 16), 3);
    EXPECT_EQ(CProgressionComposer::cells_per_measure(4, 0), 0);
}

// Songs compose from these tables: any change in them, or in their order, changes what
// is composed. FNV-1a over every table, chord by chord.
TEST(ProgressionPatterns, TablesAreUnchanged) {
    // The expected digest holds for this start value and this nesting of the loops; changing
    // either changes the result though the tables are the same.
    uint64_t digest = 1469598103934665603ull;
    for (int family = 0; family < 4; ++family)
        for (const bool minor : {false, true})
            for (const int length : {3, 4})
                for (const PROGRESSION_PATTERN_CHORD* p = progression_pattern_table(family, minor, length);; ++p) {
                    for (const uint8_t byte : {p->type, p->root, p->bass}) digest = (digest ^ byte) * 1099511628211ull;
                    if (p->type == PATTERN_END_TYPE) break;
                }
    EXPECT_EQ(digest, 17140687373024360204ull);
}

TEST(ProgressionPatterns, TablesHaveTheirSizesEveryStartAndEndingAndTheKnownPatterns) {
    struct Size {
        int family;
        bool minor;
        int length, count;
    };
    const std::vector<Size> sizes = {
        {0, false, 3, 10}, {0, false, 4, 21}, {0, true, 3, 31}, {0, true, 4, 54},
        {1, false, 3, 33}, {1, false, 4, 98}, {1, true, 3, 25}, {1, true, 4, 49},
        {2, false, 3, 36}, {2, false, 4, 68}, {2, true, 3, 58}, {2, true, 4, 89},
        {3, false, 3, 21}, {3, false, 4, 41}, {3, true, 3, 36}, {3, true, 4, 52},
    };
    const uint8_t vocabulary[] = {0, 1, 4, 11, 19, 25, 26, 31, 39, 45};
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.family << (s.minor ? " minor " : " major ") << s.length);
        EXPECT_EQ(progression_pattern_count(s.family, s.minor, s.length), s.count);
        // The tables are written in C major and A minor, so the tonic is root 0 or 9 and the fifth
        // is root 7 or 4.
        const uint8_t tonic = s.minor ? 9 : 0, fifth = s.minor ? 4 : 7;
        bool start_tonic = false, start_other = false, ends[3] = {};
        const PROGRESSION_PATTERN_CHORD* p = progression_pattern_table(s.family, s.minor, s.length);
        for (int i = 0; i < s.count; ++i, p += s.length) {
            (p[0].root == tonic ? start_tonic : start_other) = true;
            const uint8_t last = p[s.length - 1].root;
            ends[last == tonic ? 0 : last == fifth ? 1 : 2] = true;
            for (int k = 0; k < s.length; ++k) {
                EXPECT_NE(std::find(std::begin(vocabulary), std::end(vocabulary), p[k].type), std::end(vocabulary));
                EXPECT_LT(p[k].root, 12);
                EXPECT_LT(p[k].bass, 12);
                if (s.family <= 1) {
                    EXPECT_EQ(p[k].bass, tonic);  // the pedal
                }
            }
        }
        // After count patterns the pointer must stand on the end record, which ties the listed
        // size to the real extent of the table.
        EXPECT_EQ(p->type, PATTERN_END_TYPE);
        EXPECT_TRUE(start_tonic && start_other && ends[0] && ends[1] && ends[2]);
    }
    // Known patterns as (type, root, bass) triples.
    auto has = [](int family, bool minor, std::vector<std::array<uint8_t, 3>> chords) {
        const int k = static_cast<int>(chords.size());
        const PROGRESSION_PATTERN_CHORD* p = progression_pattern_table(family, minor, k);
        for (; p->type != PATTERN_END_TYPE; p += k) {
            bool same = true;
            for (int i = 0; i < k; ++i) same = same && p[i].type == chords[i][0] && p[i].root == chords[i][1] && p[i].bass == chords[i][2];
            if (same) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(0, false, {{0, 0, 0}, {0, 0, 0}, {0, 5, 0}}));               // C C F/C
    EXPECT_TRUE(has(0, false, {{0, 0, 0}, {0, 7, 0}, {0, 0, 0}}));               // C G/C C
    EXPECT_TRUE(has(2, false, {{0, 0, 0}, {0, 5, 5}, {0, 0, 0}, {0, 7, 7}}));    // C F C G
    EXPECT_TRUE(has(2, false, {{0, 0, 0}, {0, 5, 0}, {0, 0, 0}, {0, 7, 7}}));    // C F/C C G
    EXPECT_TRUE(has(2, true, {{1, 9, 9}, {0, 5, 5}, {0, 7, 7}, {1, 9, 9}}));     // Am F G Am
    EXPECT_TRUE(has(2, true, {{1, 9, 9}, {0, 5, 5}, {45, 4, 4}, {1, 9, 9}}));    // Am F E7 Am
    EXPECT_TRUE(has(3, false, {{0, 0, 0}, {0, 5, 5}, {0, 3, 3}, {0, 7, 7}}));    // C F Eb G
    EXPECT_TRUE(has(1, true, {{1, 9, 9}, {0, 5, 9}, {0, 2, 9}, {0, 7, 9}}));     // Am F/A D/A G/A
}

}  // namespace
