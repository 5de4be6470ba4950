// Version-4 pattern grids to compiled riff events, against hand-derived tables.
#include "core/legacy/v4_pattern_grids.h"

#include "core/base/settings_values.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

// The builders receive these records as bare pointers without a length, so the arrays must reach
// past the highest V4C_ and V4B_ offset read.
inline constexpr std::size_t COMPOSER_BYTES = 900;
inline constexpr std::size_t BAND_RECORD_BYTES = 673;

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A zeroed composer record with just the fields the grid code needs. The four velocities differ,
// so an expected 100, 120, 60 or 30 tells which class a grid byte fell into.
struct Composer {
    std::array<uint8_t, COMPOSER_BYTES> bytes{};
    Composer(uint8_t kind, uint8_t low_note = 40) {
        bytes[V4C_COMPOSER_KIND] = kind;
        bytes[V4C_NORMAL_VELOCITY] = 100;
        bytes[V4C_ACCENT_VELOCITY] = 120;
        bytes[V4C_SOFT_VELOCITY] = 60;
        bytes[V4C_GHOST_VELOCITY] = 30;
        bytes[V4C_LOW_NOTE] = low_note;
    }
    // The text and its closing zero must fit the field at that offset, since the copy runs on to
    // the end of the name.
    void set_name(std::size_t offset, const char* name) { std::strcpy(reinterpret_cast<char*>(&bytes[offset]), name); }
};

struct Band {
    std::array<uint8_t, BAND_RECORD_BYTES> bytes{};
    // The tempo is stored low byte first: 120 becomes 0x78, 0x00.
    explicit Band(uint16_t tempo) {
        bytes[V4B_TEMPO] = static_cast<uint8_t>(tempo);
        bytes[V4B_TEMPO + 1] = static_cast<uint8_t>(tempo >> 8);
    }
};

// The note events of a list, End Of Track left out.
std::vector<EVENT32> notes(const CEventList& list) {
    std::vector<EVENT32> out;
    for (uint32_t i = 0; i < list.count(); ++i)
        if (list[i].status != EV_END_OF_TRACK) out.push_back(list[i]);
    return out;
}

struct Expect {
    uint32_t clocks;
    uint8_t data1, data2;
    uint16_t dur;
    uint8_t ctype, cval, octoff;
    int8_t noff;
    uint8_t flags;
};

void expect_events(const std::vector<EVENT32>& got, const std::vector<Expect>& want, const char* grid) {
    // ASSERT leaves this function on a size mismatch, which keeps the loop from indexing past the
    // shorter list.
    ASSERT_EQ(got.size(), want.size()) << grid;
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(std::string(grid) + " event " + std::to_string(i));
        EXPECT_EQ(got[i].status, EV_NOTE_ON);
        EXPECT_EQ(got[i].clocks, want[i].clocks);
        EXPECT_EQ(got[i].data1, want[i].data1);
        EXPECT_EQ(got[i].data2, want[i].data2);
        EXPECT_EQ(uint16_t{got[i].dur}, want[i].dur);
        EXPECT_EQ(got[i].ctype, want[i].ctype);
        EXPECT_EQ(got[i].cval, want[i].cval);
        EXPECT_EQ(got[i].octoff, want[i].octoff);
        EXPECT_EQ(got[i].noff, want[i].noff);
        EXPECT_EQ(got[i].flags, want[i].flags);
    }
}

// Runs the melodic builder without a riff, so only the events are made. The job is copied out
// after the build because the builder also reports through it.
std::vector<EVENT32> melodic(const Composer& c, const char* grid, V4_GRID_JOB* out_job = nullptr) {
    V4_GRID_JOB job;
    job.composer = c.bytes.data();
    CEventList list;
    build_melodic_grid_events(list, nullptr, job, grid);
    if (out_job) *out_job = job;
    return notes(list);
}

// The arpeggio kind counts only in arpeggio mode here; the other callers leave it 0.
std::vector<EVENT32> rhythm(const Composer& c, uint32_t mode, const char* grid, uint32_t arp = 0) {
    V4_GRID_JOB job;
    job.composer = c.bytes.data();
    job.rhythm_mode = mode;
    job.arpeggio_kind = arp;
    CEventList list;
    build_rhythm_grid_events(list, nullptr, job, grid);
    return notes(list);
}

}  // namespace

TEST(PatternGrids, BaseNoteIsTheCAboveTheLowNoteClamped) {
    // The base is the next C strictly above the low note, (low / 12 + 1) * 12: 40 gives 48, but
    // 48, itself a C, gives 60.
    struct Case { uint8_t kind, low; int base; } cases[] = {
        {V4_BASS, 40, 48}, {V4_BASS, 48, 60}, {V4_MELODY, 100, 108}, {V4_RHYTHM, 11, 12}, {V4_KICK, 40, 48},
    };
    for (const Case& c : cases) EXPECT_EQ(grid_base_note(Composer(c.kind, c.low).bytes.data()), c.base);
    // The interpreters clamp it: 108 plays as 96, 12 as 24.
    EXPECT_EQ(melodic(Composer(V4_BASS, 100), "#")[0].data1, 96);
    EXPECT_EQ(melodic(Composer(V4_BASS, 11), "#")[0].data1, 24);
}

TEST(PatternGrids, StepDurationsAndDegrees) {
    // A step is 10 clocks and each dash right after the note adds one, so "1--" is 30. A space
    // ends the run, so "1 -" stays at 10.
    EXPECT_EQ(grid_step_duration("1--"), 30);
    EXPECT_EQ(grid_step_duration("1 -"), 10);
    // The rest duration runs on to the end of the grid, past the next note: four steps, 40 clocks.
    // Picked notes ring this long.
    EXPECT_EQ(grid_rest_duration("1-2-"), 40);
    const int degree[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
    // Two octaves show that the degree depends on the note modulo 12: 15 gives 2, just as 3 does.
    for (int n = 0; n < 24; ++n) {
        EXPECT_EQ(chord_degree_of_note(n), degree[n % 12]);
        EXPECT_EQ(key_degree_of_note(n), degree[n % 12]);
    }
}

TEST(PatternGrids, VelocityByComposerKind) {
    // The same byte means different things by kind: 'g' is a ghost note for a kick, and 'G' is
    // normal for a bass. Rhythm letters go by keyboard row, so 'e' and 'Y' are both accents
    // whatever their case. A drum fill ignores the record: its '*' is 110, not the 120 set in the
    // composer.
    struct Case { uint8_t kind; char byte; uint8_t velocity; } cases[] = {
        {V4_KICK, '*', 120}, {V4_KICK, 'a', 120}, {V4_KICK, 'A', 100}, {V4_KICK, '+', 60}, {V4_KICK, 'g', 30},
        {V4_BASS, '*', 120}, {V4_BASS, '+', 60},  {V4_BASS, 'G', 100}, {V4_RHYTHM, 'e', 120}, {V4_RHYTHM, 'Y', 120},
        {V4_RHYTHM, 'k', 60}, {V4_RHYTHM, 'S', 60}, {V4_RHYTHM, '1', 100}, {V4_DRUM_FILL, '*', 110},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid_velocity(Composer(c.kind).bytes.data(), static_cast<uint8_t>(c.byte)), c.velocity)
            << int(c.kind) << " " << c.byte;
}

TEST(PatternGrids, MelodicNotesFromTheTable) {
    const Composer bass(V4_BASS, 40);  // base 48
    // Each grid byte is one 10-clock step, and a note lasts one clock less than its steps, hence 9
    // and 29. Shifted and plain keys pair up: '1' and '!' give the same note at 100 and 120. In
    // "+_*" the underscore is a silent step: the next note moves to clock 20, but the first isn't
    // lengthened. '9' is 60 + 4 = 64, degree 2 counted from octave 60.
    struct Case { const char* grid; std::vector<Expect> want; } cases[] = {
        {"#", {{0, 48, 100, 9, 0xB0, 0, 0, 0, 0}}},
        {"1!", {{0, 48, 100, 9, 0x70, 0, 48, 0, 0}, {10, 48, 120, 9, 0x70, 0, 48, 0, 0}}},
        {"Aa", {{0, 49, 100, 9, 0x71, 1, 48, 0, 0}, {10, 49, 120, 9, 0x71, 1, 48, 0, 0}}},
        {"1--", {{0, 48, 100, 29, 0x70, 0, 48, 0, 0}}},
        {"1 -", {{0, 48, 100, 9, 0x70, 0, 48, 0, 0}}},
        // The tenth above the root is bent into; the key's minor third likewise.
        {"9", {{0, 64, 100, 9, 0x70, 2, 60, 0, EVF_BEND_INTO}}},
        {",", {{0, 51, 100, 9, 0xA0, 2, 48, 0, EVF_BEND_INTO}}},
        {".", {{0, 63, 100, 9, 0xA1, 3, 60, 0, EVF_BEND_INTO}}},
        {"\x9F\xAA\x81", {{0, 48, 100, 9, 0xF2, 0, 0, 1, 0}, {10, 48, 120, 9, 0xF2, 0, 0, -1, 0},
                          {20, 48, 100, 9, 0xF2, 0, 0, 0, 0}}},
        {"\x97\xBC", {{0, 48, 100, 9, 0xF3, 0, 0, 1, 0}, {10, 48, 120, 9, 0xF3, 0, 0, -8, 0}}},
        {"\xBF", {{0, 52, 120, 9, 0x70, 2, 48, -1, EVF_NOFF_ABS}}},
        {"O", {{0, 48, 100, 9, 0xB4, 0, 0, 0, 0}}},
        {"p\xC0", {{0, 48, 120, 9, 0xB0, 0, 0, 0, EVF_BEND_INTO}, {10, 48, 100, 9, 0xB0, 0, 0, 0, 0}}},
        {"|\\", {{0, 57, 100, 9, 0x72, 0, 48, 0, 0}, {10, 57, 120, 9, 0x72, 0, 48, 0, 0}}},
        {"+_*", {{0, 48, 60, 9, 0xB0, 0, 0, 0, 0}, {20, 48, 120, 9, 0xB0, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) expect_events(melodic(bass, c.grid), c.want, c.grid);
}

TEST(PatternGrids, DominantSeventhMarksTheBandStyle) {
    V4_GRID_JOB job;
    // The slash still plays the major seventh, 48 + 11 = 59 as degree 6. The dominant sound is
    // left to the flag on the job, which is why melodic hands the job back.
    const auto ev = melodic(Composer(V4_MELODY, 40), "1/", &job);
    EXPECT_FALSE(melodic(Composer(V4_MELODY, 40), "1").empty());
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1].data1, 59);
    EXPECT_EQ(ev[1].ctype, 0x70);
    EXPECT_EQ(ev[1].cval, 6);
    EXPECT_TRUE(job.convert_major_to_dominant);
}

TEST(PatternGrids, StopKeywordsMakeOneTimedNoteAndSetUpTheRiff) {
    const Composer bass(V4_BASS, 40);
    // At 120 bpm there are 240 clocks a second, so 225 ms is 54. The same sum at 40 bpm would give
    // 18, but a tempo out of range yields a fixed 60. 65535 is the largest value the 16-bit
    // duration holds.
    struct Case { uint16_t tempo; const char* grid; uint16_t dur; } cases[] = {
        {120, "BassStop", 54},  // 225 ms at 120 bpm and 120 ppq: 54 clocks
        {40, "BassStop", 60},   // tempo out of range
        {120, "BassSuperSimpleMan", 65535},
    };
    for (const Case& c : cases) {
        Band band(c.tempo);
        V4_GRID_JOB job;
        job.composer = bass.bytes.data();
        job.band_record = band.bytes.data();
        RIFF riff{};
        // Set beforehand so that the exact comparison below shows the builder replaces the flags
        // and doesn't just add one.
        riff.flags1 = RIFF_F1_FULL_VOICING;
        CEventList list;
        build_melodic_grid_events(list, &riff, job, c.grid);
        expect_events(notes(list), {{0, 48, 100, c.dur, 0x70, 0, 48, 0, 0}}, c.grid);
        // 48000 clocks are 400 quarter notes at 120 per quarter, so the riff runs far beyond its
        // single note.
        EXPECT_EQ(riff.end, 48000u);
        EXPECT_EQ(riff.flags1, RIFF_F1_ALIGN_TO_CHORD_CHANGES);
        EXPECT_EQ(riff.revoice_max_notes, 3);
    }
    Band band(120);
    V4_GRID_JOB job;
    const Composer rhy(V4_RHYTHM, 40);
    job.composer = rhy.bytes.data();
    job.band_record = band.bytes.data();
    CEventList list;
    // The keyword also works without a riff to set up. The rhythm form is accented, 120, where the
    // bass form plays at 100.
    build_rhythm_grid_events(list, nullptr, job, "RhythmStop");
    expect_events(notes(list), {{0, 48, 120, 54, 0xF1, 0, 48, 0, 0}}, "RhythmStop");
}

TEST(PatternGrids, RhythmChordingPickingAndArpeggio) {
    const Composer rhy(V4_RHYTHM, 40);  // base 48
    // In chording the digits only mark hits: '1' and '2' both give note 48 with the same chord
    // type, each held up to the next hit.
    expect_events(rhythm(rhy, V4_RHYTHM_CHORDING, "1-2-"),
                  {{0, 48, 100, 19, 0xF1, 0, 0, 0, 0}, {20, 48, 100, 19, 0xF1, 0, 0, 0, 0}}, "chording");
    // Picked strings ring to the end of the 40-clock grid, not to the next note: 40 - 0 - 1 = 39
    // and 40 - 20 - 1 = 19. Here the digit does pick the voice, so '2' plays 52.
    expect_events(rhythm(rhy, V4_RHYTHM_PICKING, "1-2-"),
                  {{0, 48, 100, 39, 0x50, 0, 2, 0, 0}, {20, 52, 100, 19, 0x50, 1, 2, 0, 0}}, "picking voices");
    // Hits cycle root, third, fifth; voices count only what the voice bytes marked.
    expect_events(rhythm(rhy, V4_RHYTHM_PICKING, "####"),
                  {{0, 48, 100, 39, 0xB1, 0, 0, 0, 0}, {10, 52, 100, 29, 0xB1, 0, 0, 0, 0},
                   {20, 55, 100, 19, 0xB1, 0, 0, 0, 0}, {30, 48, 100, 9, 0xB1, 0, 0, 0, 0}},
                  "picking hits");
    // Keyboard columns: L is voice 8 (soft row), e is voice 2 (accent row).
    expect_events(rhythm(rhy, V4_RHYTHM_PICKING, "Le"),
                  {{0, 79, 60, 19, 0x50, 8, 2, 0, 0}, {10, 55, 120, 9, 0x50, 2, 2, 0, 0}}, "picking letters");
    // Arpeggio notes end at the next one, 19 and then 9. Kind 7 is stored as 0 in cval, while kind
    // 2 below is stored unchanged.
    expect_events(rhythm(rhy, V4_RHYTHM_ARPEGGIO, "#-*", 7),
                  {{0, 48, 100, 19, 0xD1, 0, 0, 0, 0}, {20, 48, 120, 9, 0xD1, 0, 0, 0, 0}}, "arpeggio");
    expect_events(rhythm(rhy, V4_RHYTHM_ARPEGGIO, "+", 2), {{0, 48, 60, 9, 0xD1, 2, 0, 0, 0}}, "arpeggio round");
}

TEST(PatternGrids, DrumKitSoundsAndSecondSound) {
    Composer snare(V4_SNARE);
    snare.set_name(V4C_DRUM_SOUND_NAME, "Tight Snare");
    snare.set_name(V4C_ALT_DRUM_SOUND_NAME, "side stick");
    snare.bytes[V4C_ALT_SOUND_TRACK] = 2;
    // Old track numbers count from 1, so track 2 names the second entry, the hand clap, and track
    // 3 the empty third one.
    const std::vector<std::string> patch_names = {"", "  Hand Clap ", ""};
    struct Case { bool loading; uint8_t track; uint8_t alt_note; } cases[] = {
        {false, 2, 37},  // a library conversion takes the record's own name
        {true, 2, 39},   // a song load takes the old track's patch name, trimmed
        {true, 3, 37},   // an empty patch name falls back
        {true, 9, 37},   // out of range too
    };
    for (const Case& c : cases) {
        // Replaces the track set above for each case; the rest of the snare record stays the same.
        snare.bytes[V4C_ALT_SOUND_TRACK] = c.track;
        V4_GRID_JOB job;
        job.composer = snare.bytes.data();
        job.loading_song = c.loading;
        job.old_style_patch_names = &patch_names;
        CEventList list;
        // The steps fall at 0, 20, 30, 40 and 50 after the dash. 'a' picks the second sound, 'G' a
        // ghost note, and the final 'k' means nothing in this kind of grid, so it adds no event.
        build_drum_kit_grid_events(list, job, "#-*+Gak");
        // Drum notes last 29 clocks whatever the grid says, so neighbours 10 clocks apart overlap.
        const uint8_t d = 29;
        expect_events(notes(list),
                      {{0, 40, 100, d, 0x40, 40, 0, 0, 0}, {20, 40, 120, d, 0x40, 40, 0, 0, 0},
                       {30, 40, 60, d, 0x40, 40, 0, 0, 0}, {40, 40, 30, d, 0x40, 40, 0, 0, 0},
                       {50, c.alt_note, 120, d, 0x40, c.alt_note, 0, 0, 0}},
                      "kit");
    }
    // An unknown sound plays note 36; a grid of unknown bytes makes nothing.
    Composer kick(V4_KICK);
    kick.set_name(V4C_DRUM_SOUND_NAME, "No Such Drum");
    V4_GRID_JOB job;
    job.composer = kick.bytes.data();
    CEventList list;
    build_drum_kit_grid_events(list, job, "#");
    EXPECT_EQ(notes(list).at(0).data1, 36);
    CEventList empty;
    build_drum_kit_grid_events(empty, job, "k---");
    // Not even an End Of Track is written, so a caller must be ready for a list with a count of 0.
    EXPECT_EQ(empty.count(), 0u);
}

TEST(PatternGrids, DrumFillBytes) {
    CEventList list;
    // Nine bytes, one step each. 'B' stands at step 5, clock 50, but its note goes to clock 40
    // together with 'k'; it still uses up its step, so '~' comes at 60. Capitals play at 110 and
    // small letters at 90.
    build_drum_fill_grid_events(list, "Ss#-kB~*T");
    const uint8_t d = 29;
    // B lands with the step before it, so the list stays in clock order.
    expect_events(notes(list),
                  {{0, 40, 110, d, 0x40, 40, 0, 0, 0},
                   {10, 40, 90, d, 0x40, 40, 0, 0, 0},
                   {20, 34, 110, d, 0x42, 0, 0, 0, 0},   // a wildcard names no drum
                   {40, 35, 90, d, 0x40, 35, 0, 0, 0},
                   {40, 57, 110, d, 0x40, 57, 0, 0, 0},
                   {60, 40, 70, d, 0x40, 40, 0, 0, 0},
                   {70, 34, 90, d, 0x42, 0, 0, 0, 0},
                   {80, 50, 110, d, 0x40, 50, 0, 0, 0}},
                  "fill");
    EXPECT_EQ(list[list.count() - 1].status, EV_END_OF_TRACK);
}

TEST(PatternGrids, StoreCopiesTheEventsIntoTheRiff) {
    CSong song;
    RIFF riff{};
    CEventList list;
    build_drum_fill_grid_events(list, "S-s-");
    ASSERT_TRUE(store_grid_events(song, riff, list));
    // Two notes and the End Of Track, which is stored with them and counts towards the riff's
    // size.
    ASSERT_EQ(riff.event_count(), 3);
    EXPECT_EQ(riff.events[1].clocks, 20u);
    EXPECT_EQ(riff.events[2].status, EV_END_OF_TRACK);
    // A riff that cannot grow keeps what it had.
    RIFF full{};
    // Leaves room for one event where the list needs three, so the store must refuse the whole
    // list instead of copying part of it.
    ASSERT_EQ(full.events.append(MAX_RIFF_EVENTS - 1, 1), 0);
    EXPECT_FALSE(store_grid_events(song, full, list));
    EXPECT_EQ(full.event_count(), MAX_RIFF_EVENTS - 1);
}
