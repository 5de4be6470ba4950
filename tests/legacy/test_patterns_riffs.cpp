// Version-4 patterns to riffs: names, lengths, weights and riff settings.
#include "core/legacy/v4_pattern_library.h"
#include "core/legacy/v4_pattern_riffs.h"

#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The job keeps raw pointers into the fixture's own members, such as band.data() and &group. A
// copied Fixture would therefore carry a job that still points at the source object, so construct
// one in place for each case and let it outlive the build call.
struct Fixture {
    std::array<uint8_t, 673> band{};
    std::array<uint8_t, 900> composer{};
    CSong song;
    BAND_STYLE band_style{};
    MUSICIAN_STYLE musician{};
    VORBIN_STYLE group{};
    V4_PATTERN_JOB job;

    // The kind goes into the composer record while the pattern index goes into the job. Both
    // records start zeroed, so a field a test doesn't set reads as 0 and a custom grid slot reads
    // as an empty string.
    Fixture(uint8_t kind, uint8_t index, uint8_t swing = 0, uint8_t compound = 0) {
        composer[V4C_COMPOSER_KIND] = kind;
        // Normal and accent velocity differ on purpose, so a test can tell which of the two a riff
        // setting took.
        composer[V4C_NORMAL_VELOCITY] = 100;
        composer[V4C_ACCENT_VELOCITY] = 120;
        composer[V4C_LOW_NOTE] = 40;
        band[V4B_SWING_FEEL] = swing;
        band[V4B_COMPOUND_TIME] = compound;
        musician.groove_note_low = 40;
        job.band_record = band.data();
        job.composer = composer.data();
        job.band_style = &band_style;
        job.musician = &musician;
        job.group = &group;
        job.pattern_index = index;
    }
    // Slots count from 0. strcpy also writes the terminator, so the text plus one byte has to fit
    // in V4C_CUSTOM_GRID_SIZE or it runs into the following bytes of the record.
    void custom_grid(int n, const char* grid) {
        std::strcpy(reinterpret_cast<char*>(&composer[V4C_CUSTOM_GRIDS + n * V4C_CUSTOM_GRID_SIZE]), grid);
    }
    struct Riff { std::string name; uint32_t length; uint8_t weight; };
    // Flattens the built group to what most checks compare. Length is end minus start in ticks,
    // where one grid character is worth 10 ticks: a 4-character grid gives 40. Events and flags
    // are left out, so tests on those read group.riffs directly.
    std::vector<Riff> riffs() const {
        std::vector<Riff> out;
        for (const RIFF& r : group.riffs) out.push_back({r.name, r.end - r.start, r.weight});
        return out;
    }
};

// This operator and PrintTo must stay in the namespace that holds Riff, because the vector
// comparison and gtest find them through argument-dependent lookup.
bool operator==(const Fixture::Riff& a, const Fixture::Riff& b) {
    return a.name == b.name && a.length == b.length && a.weight == b.weight;
}
// The cast matters: a uint8_t streamed as it is would print as a character, not a number.
void PrintTo(const Fixture::Riff& r, std::ostream* os) { *os << r.name << "/" << r.length << "/" << int(r.weight); }

}  // namespace

TEST(PatternRiffs, FeelChoosesListNameAndStretch) {
    // Either flag selects the swing list, but just compound time without swing also stretches the
    // grid by 3/2, so 960 ticks become 1440. With both flags set the length stays 960.
    struct Case { uint8_t swing, compound; Fixture::Riff want; } cases[] = {
        {0, 0, {"Stop 4/4 #1", 960, 20}},
        {1, 0, {"Stop Swg #1", 960, 20}},
        {0, 1, {"Stop Swg #1", 1440, 20}},
        {1, 1, {"Stop Swg #1", 960, 20}},
    };
    for (const Case& c : cases) {
        Fixture f(V4_KICK, 26, c.swing, c.compound);
        ASSERT_EQ(build_v4_groove_riffs(f.song, f.job), 0);
        EXPECT_EQ(f.riffs(), std::vector<Fixture::Riff>{c.want});
    }
    // One list for both feels keeps its ending; keywords are never stretched.
    Fixture silence(V4_BASS, 31, 0, 1);
    ASSERT_EQ(build_v4_groove_riffs(silence.song, silence.job), 0);
    EXPECT_EQ(silence.riffs(), (std::vector<Fixture::Riff>{{"Silence 4/4 #1", 1440, 20}}));
    Fixture stop(V4_BASS, 27, 0, 1);
    ASSERT_EQ(build_v4_groove_riffs(stop.song, stop.job), 0);
    ASSERT_EQ(stop.group.riff_count(), 1);
    EXPECT_STREQ(stop.group.riffs[0].name, "Stop #1");
    // The entry is a keyword, so its 48000 ticks stay as they are although compound time is on,
    // and its name gets no feel ending.
    EXPECT_EQ(stop.group.riffs[0].end, 48000u);
}

TEST(PatternRiffs, EmptyAndOutOfRangeEntriesMakeNothing) {
    // Having nothing to build is not an error: the builder returns 0 and adds no riff, so callers
    // must look at the riff count rather than the return value.
    struct Case { uint8_t kind, index; } cases[] = {{V4_BASS, 36}, {V4_RHYTHM, 38}, {V4_KICK, 28}, {V4_MELODY, 22}, {9, 4}};
    for (const Case& c : cases) {
        Fixture f(c.kind, c.index);
        EXPECT_EQ(build_v4_groove_riffs(f.song, f.job), 0);
        EXPECT_EQ(f.group.riff_count(), 0);
    }
    EXPECT_STREQ(v4_transition_family(V4_MELODY, 40)->base, "Slow Trans");
    EXPECT_STREQ(v4_transition_family(V4_RHYTHM, 3)->base, "Slow Trans");
}

TEST(PatternRiffs, CustomPatterns) {
    // No grid is written here, so these rows show the length of an empty custom pattern: 960 ticks
    // for bass and 480 for kick, times 3/2 in compound time. The number in the name is the pattern
    // index plus 1.
    struct Case { uint8_t kind; uint8_t compound; uint32_t length; const char* name; } cases[] = {
        {V4_BASS, 0, 960, "Custom Pattern 2"}, {V4_KICK, 0, 480, "Custom Pattern 2"},
        {V4_BASS, 1, 1440, "Custom Pattern 2"}, {V4_KICK, 1, 720, "Custom Pattern 2"},
    };
    for (const Case& c : cases) {
        Fixture f(c.kind, 1, 0, c.compound);
        ASSERT_EQ(build_v4_groove_riffs(f.song, f.job), 0);
        EXPECT_EQ(f.riffs(), (std::vector<Fixture::Riff>{{c.name, c.length, 20}}));
    }
    Fixture chording(V4_RHYTHM, 3);
    chording.custom_grid(3, "#-*-");
    ASSERT_EQ(build_v4_groove_riffs(chording.song, chording.job), 0);
    EXPECT_EQ(chording.riffs(), (std::vector<Fixture::Riff>{{"Custom Pattern (Chording) 4", 40, 20}}));
    EXPECT_EQ(chording.group.riffs[0].events[0].ctype, 0xF1);

    Fixture picking(V4_RHYTHM, 0);
    // The custom mode decides how the same rhythm slot is read. The chording case above leaves it
    // at 0, 1 means picking and 2 arpeggio.
    picking.composer[V4C_RHYTHM_CUSTOM_MODE] = 1;
    picking.custom_grid(0, "1-2-");
    ASSERT_EQ(build_v4_groove_riffs(picking.song, picking.job), 0);
    EXPECT_EQ(picking.riffs(), (std::vector<Fixture::Riff>{{"Custom Pattern (Picking) 1", 40, 20}}));
    EXPECT_EQ(picking.group.riffs[0].events[1].data1, 52);

    Fixture arp(V4_RHYTHM, 2);
    arp.composer[V4C_RHYTHM_CUSTOM_MODE] = 2;
    // The weights stand in the order Up, Down, Round, Random. One grid gives a riff per nonzero
    // weight, and that number becomes the riff's weight, so the 0 for Down leaves three riffs.
    const uint8_t weights[4] = {10, 0, 30, 40};
    std::memcpy(&arp.composer[V4C_ARPEGGIO_WEIGHTS], weights, 4);
    arp.custom_grid(2, "#--*");
    ASSERT_EQ(build_v4_groove_riffs(arp.song, arp.job), 0);
    EXPECT_EQ(arp.riffs(), (std::vector<Fixture::Riff>{{"Custom Pattern Arp Up", 40, 10},
                                                       {"Custom Pattern Arp Round", 40, 30},
                                                       {"Custom Pattern Arp Random", 40, 40}}));
    // cval follows the arpeggio's place in the weight table, not its place among the built riffs:
    // Round is riff 1 but keeps 2, and Random is riff 2 but keeps 3.
    EXPECT_EQ(arp.group.riffs[1].events[0].cval, 2);
    EXPECT_EQ(arp.group.riffs[2].events[0].cval, 3);
}

TEST(PatternRiffs, BuiltInArpeggiosFollowTheFeel) {
    Fixture f(V4_RHYTHM, 20, 1);
    // Slot 1 is Down. The other three weights stay 0, which is why a single riff is expected.
    f.composer[V4C_ARPEGGIO_WEIGHTS + 1] = 25;
    ASSERT_EQ(build_v4_groove_riffs(f.song, f.job), 0);
    EXPECT_EQ(f.riffs(), (std::vector<Fixture::Riff>{{"Arp 8ths Swing Arp Down", 120, 25}}));
}

TEST(PatternRiffs, PickingWeightClasses) {
    const int counts[4] = {4, 16, 26, 26};  // rhythm index 15, straight feel
    // The four classes are single, single held, multi-note and multi-note held. The expected
    // numbers are each class's share divided by its riff count, scaled so the largest becomes 50.
    // For 30 and 20 the shares 6, 24, 14 and 56 percent over 4, 16, 26 and 26 riffs give 1.5, 1.5,
    // 0.54 and 2.15, hence 35, 35, 13 and 50. A percentage of 250 comes out as 100 would.
    struct Case { int single, shorter; std::vector<int> want; } cases[] = {
        {100, 100, {50, 0, 0, 0}}, {50, 50, {50, 13, 8, 8}}, {30, 20, {35, 35, 13, 50}}, {250, 0, {0, 50, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(v4_picking_weights(c.single, c.shorter, counts, 50), c.want);
    // Rhythm index 15 in straight feel: families of 4, 16, 11 + 15 and 11 + 15 riffs.
    Fixture f(V4_RHYTHM, 15);
    f.composer[V4C_PICKING_SINGLE_PCT] = 50;
    f.composer[V4C_PICKING_SHORT_PCT] = 50;
    ASSERT_EQ(build_v4_groove_riffs(f.song, f.job), 0);
    std::map<std::string, std::pair<int, int>> families;  // family: riffs, weight
    for (const RIFF& r : f.group.riffs) {
        const std::string name = r.name;
        // Cutting the name at " #" drops the running number, so the riffs of one list fall under
        // one key. The weight kept is that of the last riff seen.
        auto& fam = families[name.substr(0, name.find(" #"))];
        ++fam.first;
        fam.second = r.weight;
        EXPECT_EQ(r.events[0].ctype, 0x50) << name;
    }
    // The 3 Note and 4 Note lists share one class of 26 riffs, so both get weight 8 despite their
    // different sizes of 11 and 15.
    EXPECT_EQ(families, (std::map<std::string, std::pair<int, int>>{
                            {"Pick 8ths 4/4", {4, 50}}, {"Pick 8ths 4/4 Hold", {16, 13}},
                            {"Pick 8ths 4/4 3 Note", {11, 8}}, {"Pick 8ths 4/4 4 Note", {15, 8}},
                            {"Pick 8ths 4/4 Hold 3 Note", {11, 8}}, {"Pick 8ths 4/4 Hold 4 Note", {15, 8}}}));
    // Only the shares above 0 make families; Pick T8ths plays the swing lists of Pick 8ths.
    Fixture t(V4_RHYTHM, 17);
    // With both percentages at 100 the whole share falls on the first class, and the other three
    // get weight 0 and build nothing.
    t.composer[V4C_PICKING_SINGLE_PCT] = 100;
    t.composer[V4C_PICKING_SHORT_PCT] = 100;
    ASSERT_EQ(build_v4_groove_riffs(t.song, t.job), 0);
    ASSERT_EQ(t.group.riff_count(), 12);
    EXPECT_STREQ(t.group.riffs[11].name, "Pick T8ths Swg #12");
    EXPECT_EQ(t.group.riffs[0].weight, 50);
    // The known first grid of Pick Slow 4/4 3 Note: voices 0, 2 and 1.
    const auto lists = v4_picking_families(14, false);
    ASSERT_EQ(lists.size(), 6u);
    // Digits in a picking grid count from 1 while voices count from 0, so 1, 3 and 2 stand for
    // voices 0, 2 and 1.
    EXPECT_STREQ(lists[2].grids.at(0), "1-----------------3-----------------2-----------");
}

TEST(PatternRiffs, RiffSettingsByComposerKind) {
    Fixture bass(V4_BASS, 12);  // a blues pattern
    bass.custom_grid(0, "");
    bass.job.pattern_index = 0;
    ASSERT_EQ(make_riff_from_grid(bass.song, bass.job, "3-1-", "Bass", 20), 0);
    ASSERT_EQ(make_riff_from_grid(bass.song, bass.job, "1-3-", "Bass", 20), 0);
    // make_riff_from_grid takes its grid as an argument, so changing the index here affects
    // settings, not notes. Index 12 gives riff 2 the blues flag that riffs 0 and 1, built under
    // index 0, must lack.
    bass.job.pattern_index = 12;
    ASSERT_EQ(make_riff_from_grid(bass.song, bass.job, "1", "Blues", 20), 0);
    const RIFF& r = bass.group.riffs[0];
    EXPECT_EQ(r.revoice_max_notes, 1);
    // The mask includes RIFF_F1_FULL_VOICING but the expected value does not, so this also proves
    // that flag is clear on a bass riff. The kick below must have it set.
    EXPECT_EQ(r.flags1 & (RIFF_F1_FULL_VOICING | RIFF_F1_BYPASS_EXPRESSION | RIFF_F1_COMPILED),
              RIFF_F1_BYPASS_EXPRESSION | RIFF_F1_COMPILED);
    EXPECT_EQ(r.flags2, RIFF_F2_SEAT_TOP_VOICE);
    // 120 is the fixture's accent velocity, not the normal one of 100.
    EXPECT_EQ(r.added_velocity, 120);
    // The low note of 40 measured from 48 gives -8. The kick riff below has the same low notes in
    // its fixture and still expects 0.
    EXPECT_EQ(r.lower_limit_transpose, 40 - 48);
    EXPECT_EQ(r.flags3 & RIFF_F3_BLUES, 0);
    EXPECT_NE(bass.group.riffs[2].flags3 & RIFF_F3_BLUES, 0);

    // Only groove builders mark a bass riff that opens off the root.
    Fixture groove(V4_BASS, 0);
    groove.custom_grid(0, "3-1-");
    ASSERT_EQ(build_v4_groove_riffs(groove.song, groove.job), 0);
    EXPECT_EQ(groove.group.riffs[0].events[0].flags & EVF_NO_TONIC_OVERRIDE, EVF_NO_TONIC_OVERRIDE);
    Fixture root(V4_BASS, 0);
    root.custom_grid(0, "1-3-");
    ASSERT_EQ(build_v4_groove_riffs(root.song, root.job), 0);
    EXPECT_EQ(root.group.riffs[0].events[0].flags & EVF_NO_TONIC_OVERRIDE, 0);

    Fixture kick(V4_KICK, 0);
    ASSERT_EQ(make_riff_from_grid(kick.song, kick.job, "#", "Kick", 20), 0);
    EXPECT_EQ(kick.group.riffs[0].compiler_setup.compile_kind, 1);
    EXPECT_EQ(kick.group.riffs[0].flags1 & RIFF_F1_FULL_VOICING, RIFF_F1_FULL_VOICING);
    EXPECT_EQ(kick.group.riffs[0].lower_limit_transpose, 0);

    Fixture melody(V4_MELODY, 0);
    // The 40-character name must be cut to 32 characters. This build also changes state outside
    // the riff, setting a flag on the band style the job points to.
    ASSERT_EQ(make_riff_from_grid(melody.song, melody.job, "1/", std::string(40, 'x'), 20), 0);
    EXPECT_EQ(std::strlen(melody.group.riffs[0].name), 32u);
    EXPECT_EQ(melody.band_style.flags & BAND_MAJOR_TO_DOMINANT, BAND_MAJOR_TO_DOMINANT);
}

TEST(PatternRiffs, GridRewrites) {
    // Stretching adds one filler after each full pair of characters, turning 4 steps into 6. An
    // odd last character gets none, so "abc" becomes "ab-c". The filler is a space when the pair
    // ends in a space and a dash otherwise, as "# _+" shows.
    struct Case { const char* in; const char* out; } stretches[] = {
        {"abc", "ab-c"}, {"#-*-", "#--*--"}, {"# _+", "#  _+-"}, {"", ""},
        {"#-----*-----", "#--------*--------"},
    };
    for (const Case& c : stretches) EXPECT_EQ(stretch_grid_to_compound_time(c.in), c.out) << c.in;
    // Upper and lower case carry over as loud and soft snare hits, with '#' and '*' mapped the
    // same way. Kick letters, 'g' and rests must come through unchanged, and so must the length.
    std::string fill = "#*+TtUuVvWwKkg-";
    map_fill_grid_to_snare(fill);
    EXPECT_EQ(fill, "Ss~SsSsSsSsKkg-");
    // The slow snare roll plays on the snare after the rewrite.
    Fixture f(V4_DRUM_FILL, 4);
    ASSERT_EQ(build_v4_groove_riffs(f.song, f.job), 0);
    ASSERT_EQ(f.group.riff_count(), 11 + 14);
    // The lists are built one after the other and numbering restarts with each, so the riff at
    // position 11, after the 11 of the first list, is again #1.
    EXPECT_STREQ(f.group.riffs[11].name, "Slow Snare Roll 4/4 Short #1");
    EXPECT_EQ(f.group.riffs[0].events[3].data1, 40);  // '#' at step 12 became a heavy snare
    EXPECT_EQ(f.group.riffs[0].events[3].data2, 110);
    // The index alone doesn't decide: 12 is a blues pattern for bass but not for rhythm.
    struct Blues { uint8_t kind, index; bool blues; } blues[] = {
        {V4_BASS, 12, true}, {V4_BASS, 14, false}, {V4_MELODY, 31, true}, {V4_MELODY, 20, false}, {V4_RHYTHM, 12, false}};
    for (const Blues& b : blues) EXPECT_EQ(is_v4_blues_pattern(b.kind, b.index), b.blues);
}

TEST(PatternLibrary, FamiliesHaveTheirCountsLengthsAndKnownGrids) {
    // list picks a list within the chosen feel; for these drum fills, 1 is the short one. lengths
    // names the distinct grid lengths in ascending order, because they are compared with the
    // contents of a std::set.
    struct Case { uint8_t kind, index; bool swing; std::size_t list; const char* ending; std::size_t count;
                  std::vector<std::size_t> lengths; } cases[] = {
        {V4_KICK, 6, false, 0, " 4/4", 10, {24, 48}},
        {V4_KICK, 6, true, 0, " Swg", 4, {24}},
        {V4_BASS, 16, true, 0, " 4/4", 1, {96}},
        {V4_MELODY, 10, true, 0, "", 16, {48}},
        {V4_MELODY, 17, true, 0, " Swg", 57, {48, 72, 95, 96}},
        {V4_DRUM_FILL, 15, false, 1, " 4/4 Short", 19, {9, 12, 15, 18, 21, 24}},
        {V4_DRUM_FILL, 24, true, 1, " Swg Short", 11, {16, 20, 24, 28}},
        {V4_BASS, 35, false, 0, " 4/4", 17, {30, 36, 42, 48}},
    };
    for (const Case& c : cases) {
        const V4_PATTERN_FAMILY* f = v4_groove_family(c.kind, c.index);
        ASSERT_NE(f, nullptr);
        const auto& lists = c.swing ? f->swing : f->straight;
        // This must be an ASSERT, since the next line indexes the vector and would read past its
        // end if the list were absent.
        ASSERT_GT(lists.size(), c.list);
        const V4_PATTERN_LIST& l = lists[c.list];
        EXPECT_STREQ(l.ending, c.ending);
        ASSERT_EQ(l.grids.size(), c.count) << f->base;
        std::set<std::size_t> lengths;
        for (const char* g : l.grids) lengths.insert(std::strlen(g));
        EXPECT_EQ(std::vector<std::size_t>(lengths.begin(), lengths.end()), c.lengths) << f->base;
    }
    EXPECT_TRUE(v4_groove_family(V4_DRUM_FILL, 4)->snare_rewrite);
    EXPECT_TRUE(v4_groove_family(V4_DRUM_FILL, 14)->snare_rewrite);
    EXPECT_FALSE(v4_groove_family(V4_DRUM_FILL, 19)->snare_rewrite);
    EXPECT_EQ(v4_groove_family(V4_BASS, 36), nullptr);
    EXPECT_STREQ(v4_groove_family(V4_BASS, 14)->straight[0].grids[0],
                 "1-----[-----&-----------l-----------%-----------]-----------[-----------$-----------%-----------");
    EXPECT_STREQ(v4_groove_family(V4_SNARE, 32)->swing[0].grids[0], ("#" + std::string(95, '-')).c_str());
    // Grids are byte strings with one byte per step. \xBF is a single non-ASCII byte, and storing
    // it as UTF-8 would take two bytes and shift the steps after it.
    EXPECT_STREQ(v4_groove_family(V4_MELODY, 14)->straight[0].grids[0],
                 "\xBF-----[-----!-----\xBF-----[-----!-----");
}

TEST(PatternLibrary, EveryBuiltInGridMakesNotes) {
    // Every family of every kind, both feels: riffs build, and all but the silent ones sound.
    const uint8_t kinds[] = {V4_KICK, V4_SNARE, V4_PERCUSSION, V4_BASS, V4_RHYTHM, V4_MELODY, V4_DRUM_FILL};
    int riffs = 0;
    for (uint8_t kind : kinds) {
        for (uint8_t swing = 0; swing < 2; ++swing) {
            // Starts at 4 because indexes 0 to 3 are the custom slots, which are empty in this
            // fixture.
            for (int index = 4; index < v4_groove_library_size(kind); ++index) {
                Fixture f(kind, static_cast<uint8_t>(index), swing);
                // Nonzero shares and an arpeggio weight are needed for coverage: classes and
                // arpeggios with weight 0 build no riffs, so their grids would go unchecked.
                f.composer[V4C_PICKING_SINGLE_PCT] = 50;
                f.composer[V4C_PICKING_SHORT_PCT] = 50;
                f.composer[V4C_ARPEGGIO_WEIGHTS] = 10;
                std::strcpy(reinterpret_cast<char*>(&f.composer[V4C_DRUM_SOUND_NAME]), "Tight Kick");
                ASSERT_EQ(build_v4_groove_riffs(f.song, f.job), 0);
                for (const RIFF& r : f.group.riffs) {
                    // Counted before the silent riffs are skipped, so the total includes them.
                    ++riffs;
                    if (std::strncmp(r.name, "Silence", 7) == 0) continue;
                    EXPECT_GE(r.event_count(), 2) << int(kind) << " " << r.name;
                }
            }
        }
    }
    // The checks above sit inside loops and would pass if nothing were built, so this floor
    // catches a library that has lost its lists.
    EXPECT_GT(riffs, 1500);
}
