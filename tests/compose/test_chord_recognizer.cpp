/*
 * Feeds key and pedal events to CChordRecognizer and compares the chord names it arrives at with
 * written-out lists. A press goes through feed_event, which updates the held keys and rebuilds
 * m_candidates, and the helpers turn that list into readable text. Key, mode and the sevenths
 * option are set before the first press, because naming happens while the event is fed. The last
 * tests call the matching steps and CHeldNoteList directly.
 */
#include "core/base/settings_values.h"
#include "core/compose/CChordRecognizer.h"
#include "core/compose/CHeldNoteList.h"
#include "core/platform/platform_rand.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// For "Em/C", root 4 gives E, the type gives the suffix "m", and bass 0 differs from the root, so
// "/C" is added.
std::string chord_name(const CHORD_SPEC& c) {
    std::string name = flat_root_names[c.root % 12];
    name += chord_type_table[c.type].suffix;
    if (c.bass != c.root) name += std::string("/") + flat_root_names[c.bass % 12];
    return name;
}

std::vector<std::string> names(const CChordRecognizer& r, int max = 100) {
    std::vector<std::string> out;
    for (int i = 0; i < r.m_candidates.get_size() && i < max; ++i) out.push_back(chord_name(*r.m_candidates.get_at(i)));
    return out;
}

EVENT32 midi(uint8_t status, uint8_t d1, uint8_t d2) {
    EVENT32 ev{};
    ev.status = status;
    ev.data1 = d1;
    ev.data2 = d2;
    return ev;
}
void press(CChordRecognizer& r, int note) { r.feed_event(midi(0x90, uint8_t(note), 100)); }
void release(CChordRecognizer& r, int note) { r.feed_event(midi(0x80, uint8_t(note), 0)); }
// Controller 64 is the sustain pedal. It is sent on channel index 3 while the keys use channel 0,
// so the pedal test passes only if the pedal counts across channels.
void pedal(CChordRecognizer& r, bool down) { r.feed_event(midi(0xB3, 64, down ? 127 : 0)); }
void press_all(CChordRecognizer& r, std::initializer_list<int> notes) {
    for (int n : notes) press(r, n);
}

class RecognizerTest : public ::testing::Test {
protected:
    // The settings are global and one test lowers the chord limit in them; without this reset the
    // limit would carry over into later tests.
    void SetUp() override {
        g_settings_values = SETTINGS_VALUES{};
        plat::srand(1);
    }
};

struct HeldCase {
    const char* what;
    std::vector<int> keys;
    bool accept_sevenths;
    std::vector<std::string> first;  // the leading candidates, in order
};

// The lowest key acts as the bass: 64, 67, 72 spell E, G, C, so the C major triad reads "C/E".
// Only the leading names are compared, and further candidates may follow.
TEST_F(RecognizerTest, NamesHeldKeySets) {
    const HeldCase cases[] = {
        {"major triad", {60, 64, 67}, false, {"C"}},
        {"minor triad", {57, 60, 64}, false, {"Am"}},
        {"Ab major", {56, 60, 63}, false, {"Ab"}},
        {"dominant seventh", {60, 64, 67, 70}, false, {"C7"}},
        {"major seventh, slash reading second", {60, 64, 67, 71}, false, {"Cmaj7", "Em/C"}},
        {"major seventh accepted as final", {60, 64, 67, 71}, true, {"Cmaj7"}},
        {"first inversion: major over its third", {64, 67, 72}, false, {"C/E", "Emaug"}},
        {"second inversion: major over its fifth", {67, 72, 76}, false, {"C/G", "Gsus46"}},
        {"sixth chord or minor over its third", {60, 64, 69}, false, {"C6", "Am/C"}},
        {"minor over its sixth", {60, 65, 68}, false, {"Fm/C", "Caug-sus4"}},
        {"major over its third rather than minor augmented", {60, 63, 68}, false, {"Ab/C", "Cmaug"}},
        {"major over its fifth rather than sus46", {60, 65, 69}, false, {"F/C", "Csus46"}},
        {"slash chord: D over C", {48, 62, 66, 69}, false, {"D/C"}},
        {"a doubled bass is dropped", {48, 60, 64, 67, 70}, false, {"C7"}},
        {"ambiguous diminished seventh", {60, 63, 66, 69}, false, {"Cdim7", "Ebdim7", "Gbdim7", "Adim7"}},
        {"thirteenth with a suspended fourth", {48, 58, 62, 65, 67, 69}, false, {"C13sus4"}},
    };
    for (const HeldCase& c : cases) {
        CChordRecognizer r;
        r.m_accept_sevenths = c.accept_sevenths;
        for (int key : c.keys) press(r, key);
        const auto got = names(r);
        // Stops the test when too few candidates came back, since the range built below would
        // otherwise run past the end of got.
        ASSERT_GE(got.size(), c.first.size()) << c.what;
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + long(c.first.size())), c.first) << c.what;
    }
}

// Looks at the whole list, not just its head. Keys 60, 64, 67, 71 do give "Em/C" in
// NamesHeldKeySets; accepting the seventh as final is what removes it.
TEST_F(RecognizerTest, NoSlashReadingWhereNoneFits) {
    for (bool sevenths : {false, true}) {
        CChordRecognizer r;
        r.m_accept_sevenths = sevenths;
        press_all(r, {60, 64, 67, 70});
        for (const CHORD_SPEC* c : r.m_candidates) EXPECT_EQ(c->bass, c->root) << chord_name(*c);
    }
    CChordRecognizer r;
    r.m_accept_sevenths = 1;
    press_all(r, {60, 64, 67, 71});
    for (const CHORD_SPEC* c : r.m_candidates) EXPECT_EQ(c->bass, c->root) << chord_name(*c);
}

TEST_F(RecognizerTest, CandidatesAreDistinctAndLimitedBySetting) {
    CChordRecognizer r;
    press_all(r, {60, 64, 67});
    for (int i = 0; i < r.m_candidates.get_size(); ++i)
        for (int j = i + 1; j < r.m_candidates.get_size(); ++j)
            EXPECT_FALSE(*r.m_candidates.get_at(i) == *r.m_candidates.get_at(j));
    // Over-bass reading plus at most setting + 1 matches of all roots.
    g_settings_values.measures_view_max_recognized_chords = 0;
    // With the setting at 0 the bound is 1 + (0 + 1) = 2 names, and both are used. The setting is
    // changed before this recognizer exists, so its namings all run under it.
    CChordRecognizer few;
    press_all(few, {60, 64, 67, 71});
    EXPECT_EQ(names(few), (std::vector<std::string>{"Cmaj7", "Em/C"}));
}

TEST_F(RecognizerTest, KeyByKeyNaming) {
    CChordRecognizer r;
    press(r, 60);
    const auto single = names(r);
    ASSERT_FALSE(single.empty());
    EXPECT_EQ(single[0], "C");
    // The single-note list ends with the plain major, minor and dominant when not offered yet.
    EXPECT_NE(std::find(single.begin(), single.end(), "Cm"), single.end());
    EXPECT_NE(std::find(single.begin(), single.end(), "C7"), single.end());

    press(r, 64);
    EXPECT_EQ(names(r), (std::vector<std::string>{"C", "C7", "Cmaj7"}));
    press(r, 67);
    EXPECT_EQ(names(r, 1), (std::vector<std::string>{"C"}));
    const auto triad = names(r);
    release(r, 67);
    EXPECT_EQ(names(r), triad);  // releasing never renames
    // The old names outlived the release of 67, but the key itself is gone: 60, 64 and 69 are held
    // now and name the same pair as in NamesHeldKeySets.
    press(r, 69);
    EXPECT_EQ(names(r, 2), (std::vector<std::string>{"C6", "Am/C"}));
}

TEST_F(RecognizerTest, IntervalLists) {
    struct Case {
        int low, high;
        std::vector<std::string> expected;
    } cases[] = {
        {62, 65, {"Dm", "Dm7", "Ddim"}},
        {60, 66, {"Cdim", "Cm7b5", "C7b5", "Cmaj7#11"}},
        {60, 72, {"C", "Cm", "C7"}},  // one pitch class
        {67, 69, {"Gsus2", "Gadd9", "Gmaj9", "Gmadd9", "Gm9", "G9"}},
        {60, 71, {"Cmaj7", "Cm-maj7"}},
    };
    for (const Case& c : cases) {
        CChordRecognizer r;
        // The upper key goes down first, which shows that the bass comes from pitch and not from
        // the order of pressing: 65 then 62 still gives D chords, minor first because they lie 3
        // semitones apart.
        press(r, c.high);
        press(r, c.low);
        EXPECT_EQ(names(r), c.expected) << c.low << " " << c.high;
    }
    CChordRecognizer octaves;
    press_all(octaves, {48, 60, 72});
    EXPECT_EQ(names(octaves), (std::vector<std::string>{"C", "Cm", "C7"}));
}

// A lone key takes the chord of its degree in the parent major. Mode 5 starts nine semitones above
// that parent, so key 9 leads to 9 - 9 = 0, C; there 62 is the second degree, Dm, and 67 the
// fifth, G7.
TEST_F(RecognizerTest, SingleNotesFollowTheKey) {
    struct Case {
        int note;
        const char* first;
    } cases[] = {{62, "Dm"}, {67, "G7"}, {71, "Bdim"}, {60, "C"}, {64, "Em"}};
    for (const Case& c : cases) {
        CChordRecognizer r;
        r.m_key = 9;  // A minor: the parent major is C
        r.m_mode = 5;
        press(r, c.note);
        ASSERT_GT(r.m_candidates.get_size(), 0);
        EXPECT_EQ(chord_name(*r.m_candidates.get_at(0)), c.first) << c.note;
    }
}

TEST_F(RecognizerTest, PedalAndRepeatedPresses) {
    CChordRecognizer r;
    pedal(r, true);
    press(r, 60);
    release(r, 60);  // sustained
    press(r, 64);
    EXPECT_EQ(r.m_note_count, 2u);
    EXPECT_EQ(names(r, 1), (std::vector<std::string>{"C"}));
    // Lifting the pedal lets go of 60, whose key was already up, but keeps 64, which is still
    // pressed. Adding 67 then leaves E and G, a minor third, hence "Em".
    pedal(r, false);
    EXPECT_EQ(r.m_note_count, 1u);
    EXPECT_EQ(r.m_held[60], 0);
    press(r, 67);
    EXPECT_EQ(names(r, 1), (std::vector<std::string>{"Em"}));

    CChordRecognizer twice;
    press(twice, 60);
    press(twice, 60);
    release(twice, 60);
    // m_held counts presses, so a key struck twice needs two releases to reach 0.
    EXPECT_EQ(twice.m_held[60], 1);
    release(twice, 60);
    EXPECT_EQ(twice.m_held[60], 0);
    twice.feed_event(midi(0x90, 62, 0));  // velocity 0 is a release
    EXPECT_EQ(twice.m_held[62], 0);
    twice.feed_event(midi(0xE0, 0, 64));  // ignored
    EXPECT_EQ(twice.m_note_count, 0u);
}

// Thirteen keys go down, 48 to 60. m_notes holds twelve in rising order, so its last cell is 48 +
// 11 = 59 and 60 is left out.
TEST_F(RecognizerTest, OnlyTheLowestTwelveKeysAreNamed) {
    CChordRecognizer r;
    for (int n = 48; n <= 60; ++n) press(r, n);
    EXPECT_EQ(r.m_note_count, 12u);
    EXPECT_EQ(r.m_notes[0], 48);
    EXPECT_EQ(r.m_notes[11], 59);
}

struct PostLog {
    int count = 0;
    uint32_t last_message = 0;
};

TEST_F(RecognizerTest, PostsToItsOwnerAfterEachNaming) {
    // Static so that the poster lambda can reach it without a capture; the reset below keeps a
    // repeated run from adding to old counts.
    static PostLog log;
    log = {};
    int window_object = 0;
    const plat::WindowHandle wnd = plat::register_window(&window_object);
    plat::set_poster(
        [](void*, plat::WindowHandle, uint32_t msg, plat::WParam, plat::LParam) {
            ++log.count;
            log.last_message = msg;
            return true;
        },
        nullptr);
    {
        CChordRecognizer r;
        r.m_owner = wnd;
        r.m_message = 1871;
        press(r, 60);
        press(r, 64);
        release(r, 64);  // no new naming, no message
        EXPECT_EQ(log.count, 2);
        EXPECT_EQ(log.last_message, 1871u);
        r.m_message = 0;
        press(r, 67);
        EXPECT_EQ(log.count, 2);
    }
    plat::set_poster(nullptr, nullptr);
    plat::unregister_window(wnd);
}

TEST_F(RecognizerTest, InsertMatchKeepsElevenByPriority) {
    uint16_t matches[12] = {};
    uint32_t count = 0;
    for (int i = 0; i < 11; ++i) CChordRecognizer::insert_match(pack_chord_match(47, unsigned(i), unsigned(i)), matches, count);
    EXPECT_EQ(count, 11u);
    CChordRecognizer::insert_match(pack_chord_match(12, 0, 0), matches, count);  // priority 90
    CChordRecognizer::insert_match(pack_chord_match(0, 5, 5), matches, count);   // priority 100
    CChordRecognizer::insert_match(pack_chord_match(17, 7, 7), matches, count);  // priority 90, after the other 90
    // Three better matches entered a full list, so three of kind 47 fell off the end and eight
    // remain in slots 3 to 10. Equal priorities stay in order of insertion, which puts 17 behind
    // 12.
    EXPECT_EQ(count, 11u);
    EXPECT_EQ(matches[0], pack_chord_match(0, 5, 5));
    EXPECT_EQ(matches[1], pack_chord_match(12, 0, 0));
    EXPECT_EQ(matches[2], pack_chord_match(17, 7, 7));
    EXPECT_EQ(match_kind(matches[10]), 47u);
}

TEST_F(RecognizerTest, RequiredTones) {
    const uint8_t c_e[2] = {60, 64};
    EXPECT_TRUE(CChordRecognizer::has_required_tones(c_e, 2, 0, 0));    // major: root and third
    EXPECT_FALSE(CChordRecognizer::has_required_tones(c_e, 2, 12, 0));  // 7: needs the seventh
    uint16_t matches[12];
    uint32_t count = 0;
    CChordRecognizer r;
    r.match_at_root(c_e, 2, 0, matches, count, false);
    // matches is not initialised here, so a count above zero must be established before its first
    // entry is read.
    ASSERT_GT(count, 0u);
    EXPECT_EQ(matches[0], pack_chord_match(0, 0, 0));
}

// Keys stay in order of pressing and may repeat. After 60, 61, 60, removing 60 takes the earliest
// and leaves 61, 60. An index outside the list gives 0, as does removing or timing an absent key.
TEST(HeldNoteList, KeepsKeysInOrder) {
    CHeldNoteList keys;
    EXPECT_EQ(keys.note_at(0), 0);
    keys.add_note(60);
    keys.add_note(61);
    keys.add_note(60);
    EXPECT_EQ(keys.count(), 3);
    EXPECT_TRUE(keys.has_black_key());
    EXPECT_TRUE(keys.has_white_key());
    EXPECT_EQ(keys.remove_note(60), 1);
    EXPECT_EQ(keys.note_at(0), 61);
    EXPECT_EQ(keys.note_at(1), 60);
    EXPECT_EQ(keys.note_at(2), 0);
    EXPECT_EQ(keys.note_at(-1), 0);
    EXPECT_EQ(keys.remove_note(62), 0);
    EXPECT_EQ(keys.get_note_time(62), 0u);
    EXPECT_EQ(keys.remove_note(61), 1);
    EXPECT_FALSE(keys.has_black_key());
    EXPECT_EQ(keys.clear(), 1);
    EXPECT_FALSE(keys.has_white_key());
    EXPECT_EQ(keys.count(), 0);
}

}  // namespace
