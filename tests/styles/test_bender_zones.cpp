#include "core/styles/CRiffCompiler.h"

#include "common/test_support.h"
#include "test_riff_compiler_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace rc;

namespace {

constexpr int ONE_UP = 8874, TWO_UP = 9557, ONE_DOWN = 7510, TWO_DOWN = 6827;

int zone_type(const EVENT32& e) { return e.cchn >> 4; }
bool is_zone(const EVENT32& e) { return (e.status & 0xF0) == EV_BENDER_ZONE; }

// Compiles with fixup notes and relative bends; no message box may appear.
std::vector<EVENT32> compile_zones(RIFF& r, uint8_t extra_flags = 0) {
    test::BoxRecorder boxes;
    COMPILER_SETUP s = setup(COMPILE_KIND_FIXUP);
    s.compile_flags |= extra_flags;
    EXPECT_EQ(compile(r, s), 0);
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
    expect_list_invariants(r);
    const std::vector<EVENT32> out = body(r);
    for (const EVENT32& e : out) EXPECT_FALSE(is_zone(e) && zone_type(e) == 15) << "pitch range event left";
    return out;
}

struct Zone {
    uint32_t clocks;
    int type;        // of the reference event
    uint8_t ref_note, start_note, end_note;
    uint16_t ref_dur;
};

// The three zone events that stay (reference, start, end) at out[i..i+2].
void expect_zone(const std::vector<EVENT32>& out, std::size_t i, const Zone& z) {
    ASSERT_LT(i + 2, out.size());
    const EVENT32 &ref = out[i], &start = out[i + 1], &end = out[i + 2];
    for (const EVENT32* e : {&ref, &start, &end}) {
        EXPECT_TRUE(is_zone(*e)) << "at " << i;
        EXPECT_EQ(e->clocks, z.clocks);
    }
    EXPECT_EQ(zone_type(ref), z.type);
    EXPECT_EQ(zone_type(start), 5);
    EXPECT_EQ(zone_type(end), 6);
    EXPECT_EQ(ref.data1, z.ref_note);
    EXPECT_EQ(int(ref.dur), z.ref_dur);
    EXPECT_EQ(start.data1, z.start_note);
    EXPECT_EQ(end.data1, z.end_note);
}

void expect_bend(const EVENT32& e, uint32_t clocks, uint8_t ctype, uint16_t percent, uint8_t flags) {
    EXPECT_TRUE(is_pitch_bend(&e));
    EXPECT_EQ(e.clocks, clocks);
    EXPECT_EQ(e.ctype, ctype) << "bend at " << clocks;
    EXPECT_EQ(int(e.dur), percent) << "bend at " << clocks;
    EXPECT_EQ(e.flags & 0x01, flags) << "bend at " << clocks;
}

}  // namespace

TEST(BenderZones, BendToNoteRoundsToTheNearestSemitone) {
    struct Row {
        int note, bend, want_note, want_rest;
    } rows[] = {
        {60, 8192, 60, 0},   {60, TWO_UP, 62, 0},   {60, ONE_UP, 61, 0},  {60, 16383, 72, 0},
        {60, 0, 48, 0},      {60, 8400, 60, 208},   {60, 8600, 61, 0},    // rounded up: no negative rest
        {120, 16383, 127, 3413},                                           // held at the top note
        {60, 7000, 58, 0},   {60, 7500, 59, -10},   {2, 0, 0, -6827},
    };
    for (const Row& row : rows) {
        int rest = 99;
        EXPECT_EQ(CRiffCompiler::bend_to_note(row.note, row.bend, rest), row.want_note) << row.note << " " << row.bend;
        EXPECT_EQ(rest, row.want_rest) << row.note << " " << row.bend;
    }
}

TEST(BenderZones, RiffWithoutBendsHasNoZones) {
    RIFF r = riff({note(0, 60, 480), note(480, 64, 480)});
    for (const EVENT32& e : compile_zones(r)) EXPECT_FALSE(is_zone(e));
}

TEST(BenderZones, AbsoluteBendsMakeNoZones) {
    RIFF r = riff({note(0, 60, 480), bend(20, TWO_UP)});
    const std::vector<EVENT32> out = compile_zones(r, CSF_ABSOLUTE_PITCH_BENDS);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].ctype, 2);
}

TEST(BenderZones, EarlyBendOpensTheZoneAtTheNoteFromTheCentre) {
    RIFF r = riff({note(0, 60, 480), bend(20, ONE_UP), bend(40, TWO_UP)});
    const std::vector<EVENT32> out = compile_zones(r);
    ASSERT_EQ(out.size(), 6u);
    expect_zone(out, 0, {0, 4, 60, 60, 62, 40});
    EXPECT_EQ(out[0].ctype, 0x70);  // the reference is the note's own record
    EXPECT_EQ(out[0].octoff, 60);
    EXPECT_EQ(out[2].ctype, 0x70);  // D4: degree 1
    EXPECT_EQ(out[2].cval, 1);
    EXPECT_TRUE(is_note_on(&out[3]));
    expect_bend(out[4], 20, 1, 29978, 0);  // 682 of the 1365-unit range
    expect_bend(out[5], 40, 1, 60000, 1);
}

TEST(BenderZones, LateBendOpensTheZoneAtItsOwnClock) {
    RIFF r = riff({note(0, 60, 480), bend(200, TWO_UP)});
    const std::vector<EVENT32> out = compile_zones(r);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_TRUE(is_note_on(&out[0]));
    expect_zone(out, 1, {200, 4, 60, 62, 62, 0});
    expect_bend(out[4], 200, 1, 0, 1);
}

TEST(BenderZones, BendBeforeTheNoteIsHeldBackToTheNoteStart) {
    RIFF r = riff({bend(0, ONE_UP), note(100, 60, 200)});
    const std::vector<EVENT32> out = compile_zones(r);
    ASSERT_EQ(out.size(), 5u);
    expect_zone(out, 0, {100, 4, 60, 61, 61, 0});
    // C#4 over C: a semitone below degree 1.
    EXPECT_EQ(out[1].ctype, 0x70);
    EXPECT_EQ(out[1].cval, 1);
    EXPECT_EQ(out[1].noff, -1);
    EXPECT_TRUE(out[1].flags & EVF_NOFF_ABS);
    expect_bend(out[3], 100, 1, 0, 1);
    EXPECT_TRUE(is_note_on(&out[4]));
}

TEST(BenderZones, TurningPointAndHeldPitchSplitZones) {
    RIFF r = riff({note(0, 60, 960), bend(20, ONE_UP), bend(40, TWO_UP), bend(300, 8192)});
    const std::vector<EVENT32> out = compile_zones(r);
    ASSERT_EQ(out.size(), 13u);
    expect_zone(out, 0, {0, 4, 60, 60, 62, 40});  // up to the turning point
    EXPECT_TRUE(is_note_on(&out[3]));
    expect_bend(out[4], 20, 1, 29978, 0);
    expect_zone(out, 5, {40, 4, 60, 62, 62, 0});  // D4 held
    expect_bend(out[8], 40, 1, 0, 1);
    expect_zone(out, 9, {300, 4, 60, 60, 60, 0});  // back to C4
    expect_bend(out[12], 300, 1, 0, 1);

    // Compiling the compiled riff again rebuilds the same zones.
    std::vector<EVENT32> again;
    compile_zones(r);
    again = body(r);
    ASSERT_EQ(again.size(), out.size());
    EXPECT_EQ(std::memcmp(again.data(), out.data(), out.size() * sizeof(EVENT32)), 0);

    // And with both compile checks off nothing of the compilation changes.
    r.compiler_setup = setup(COMPILE_KIND_FIXUP, 0);
    ASSERT_EQ(CRiffCompiler::compile_riff(r), 0);
    again = body(r);
    ASSERT_EQ(again.size(), out.size());
    EXPECT_EQ(std::memcmp(again.data(), out.data(), out.size() * sizeof(EVENT32)), 0);
}

TEST(BenderZones, ChromaticBendsKeepOnlyZoneBoundaries) {
    struct Row {
        const char* what;
        std::vector<EVENT32> events;
        int type;
        uint8_t end_note;
    } rows[] = {
        {"up", {note(0, 60, 480), bend(20, ONE_UP), bend(40, TWO_UP)}, 2, 62},
        {"down", {note(0, 60, 480), bend(20, ONE_DOWN), bend(40, TWO_DOWN)}, 3, 58},
    };
    for (const Row& row : rows) {
        RIFF r = riff(row.events);
        const std::vector<EVENT32> out = compile_zones(r, CSF_CHROMATIC_PITCH_BENDS);
        ASSERT_EQ(out.size(), 6u) << row.what;
        expect_zone(out, 0, {0, row.type, 60, 60, row.end_note, 40});
        EXPECT_EQ(out[4].ctype, 0) << row.what;  // inside the zone
        EXPECT_EQ(out[5].ctype, 1) << row.what;  // the zone's end
        EXPECT_EQ(out[5].flags & 0x01, 1) << row.what;
    }
    RIFF flat = riff({bend(0, ONE_UP), note(100, 60, 200)});
    const std::vector<EVENT32> out = compile_zones(flat, CSF_CHROMATIC_PITCH_BENDS);
    expect_zone(out, 0, {100, 1, 60, 61, 61, 0});  // no movement within the zone
}

TEST(BenderZones, ZoneMovesToTheNextNoteWhenItsReferenceEnds) {
    // C4 ends while E4 still sounds and the bend is up: a new zone anchored to E4 opens
    // where C4 ends, with a copy of the last bend.
    RIFF r = riff({note(0, 60, 200), bend(20, TWO_UP), note(100, 64, 400), bend(300, TWO_UP)});
    const std::vector<EVENT32> out = compile_zones(r);
    std::size_t at = 0;
    while (at < out.size() && !(out[at].clocks == 200 && is_zone(out[at]))) ++at;
    ASSERT_LT(at + 3, out.size());
    expect_zone(out, at, {200, 4, 64, 66, 66, 0});
    EXPECT_EQ(out[at + 1].ctype, 0x92);  // takes the third's record; F#4 lies two semitones above
    EXPECT_EQ(out[at + 1].noff, 2);
    EXPECT_TRUE(out[at + 1].flags & EVF_NOFF_ABS);
    expect_bend(out[at + 3], 200, 1, 0, 1);
    EXPECT_EQ(CRiffCompiler::bend_value(out[at + 3]), TWO_UP);
    EXPECT_EQ(int(out[0].dur), 20);  // the first zone reaches its last bend
}
