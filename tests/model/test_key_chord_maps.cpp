/*
 * Checks which key signature or chord is in force at a given clock, and how the key list repairs
 * and realigns its entries. Keys are built by a small helper, inserted, then read back through
 * lookups by clock or by index. The last key test leaves the lists aside and converts between
 * pitch class, spelling and row of the key name table.
 */
#include "core/model/CChordEventList.h"
#include "core/model/CKeySigEventList.h"
#include "core/model/CTimeSigEventList.h"

#include "event_list_checks.h"

#include <gtest/gtest.h>

namespace {
// Values go in unchecked, so a tonic of 14 reaches the list as 14 and correcting it is left to the
// insertion.
EVENT32 key_sig(uint32_t clock, int tonic, int mode, bool flats = false) {
    EVENT32 e{};
    e.clocks = clock;
    e.status = EV_KEY_SIG;
    e.data1 = static_cast<uint8_t>(tonic);
    e.data2 = static_cast<uint8_t>(mode);
    e.flags = flats ? KEY_SIG_FLATS : 0;
    return e;
}
}  // namespace

TEST(KeySigMap, StartKeySignature) {
    CKeySigEventList map;
    // With hold off the list supplies a key of its own at clock 0; the held list further down does
    // not.
    map.set_hold(false);
    const EVENT32* k = map.key_sig_at(0);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->clocks, 0u);
    EXPECT_EQ(k->data1 + k->data2 + k->flags, 0);
    // One key gives a count of 2 because the closing entry is counted too.
    EXPECT_EQ(map.count(), 2u);

    map.insert_key_sig(key_sig(960, 7, 5));
    EXPECT_EQ(map.key_sig_at(959)->clocks, 0u);
    EXPECT_EQ(map.key_sig_at(960)->data1, 7);
    map[0].clocks = 100;  // enforcement brings it back
    EXPECT_EQ(map.first_at_or_after(0)->clocks, 0u);

    CKeySigEventList held;
    held.insert_key_sig(key_sig(480, 2, 1));
    // No key lies at or before clock 0, so the lookup falls forward to the first one, at 480.
    EXPECT_EQ(held.key_sig_at(0)->clocks, 480u);
    CKeySigEventList empty;
    EXPECT_EQ(empty.key_sig_at(0), nullptr);
}

TEST(KeySigMap, OutOfRangeKeysAreMadeSafe) {
    CKeySigEventList map;
    // The tonic folds by octave, 14 - 12 = 2, but mode 9 becomes 0 rather than wrapping.
    const EVENT32* k = map.insert_key_sig(key_sig(0, 14, 9));
    EXPECT_EQ(k->data1, 2);
    EXPECT_EQ(k->data2, 0);
    EXPECT_STREQ(key_mode_name(5), "Aeolian (minor)");
    EXPECT_STREQ(key_mode_name(200), "Ionian (major)");
    EXPECT_STREQ(key_mode_name(-1), "Ionian (major)");
}

TEST(KeySigMap, RealignAfterTimeSignatureChanges) {
    CTimeSigEventList ts;
    ts.set_hold(false);
    CKeySigEventList map;
    map.set_hold(false);
    map.insert_key_sig(key_sig(0, 0, 0));
    map.insert_key_sig(key_sig(500, 0, 0));      // same key: moved to 480, then removed
    map.insert_key_sig(key_sig(1000, 2, 0));     // to 960
    map.insert_key_sig(key_sig(1100, 4, 0));     // also lands on 960: the later one goes
    map.insert_key_sig(key_sig(1500, 2, 0, true));  // flats differ from D at 960: stays, at 1440
    map.realign_key_sigs(ts);
    // Three keys remain, at 0, 960 and 1440, plus the closing entry.
    ASSERT_EQ(map.count(), 4u);
    EXPECT_EQ(map[0].clocks, 0u);
    EXPECT_EQ(map[1].clocks, 960u);
    EXPECT_EQ(map[1].data1, 2);
    EXPECT_EQ(map[2].clocks, 1440u);
    EXPECT_TRUE(evtest::well_formed(map));
}

TEST(KeySigMap, KeyNameList) {
    struct Row {
        int pc;
        bool flats;
        int index;
    };
    // Pitch class 13 counts as 1, whereas -3 gives row 0 instead of folding to 9. F has a single
    // row, 7, whichever spelling is asked for.
    const Row rows[] = {{10, true, 15}, {10, false, 14}, {-3, false, 0}, {13, true, 2},
                        {5, false, 7},  {5, true, 7},    {11, true, 16}, {0, true, 0}};
    for (const Row& r : rows) EXPECT_EQ(CKeySigEventList::key_name_index(r.pc, r.flats), r.index) << r.pc;
    for (int i = 0; i < KEY_NAME_COUNT; ++i) {
        int pc;
        bool flats;
        CKeySigEventList::key_from_name_index(i, pc, flats);
        EXPECT_EQ(CKeySigEventList::key_name_index(pc, flats), i) << key_name_table[i].name;
    }
    int pc;
    bool flats;
    CKeySigEventList::key_from_name_index(-4, pc, flats);
    EXPECT_EQ(pc, 0);
    CKeySigEventList::key_from_name_index(40, pc, flats);
    EXPECT_EQ(pc, 11);
    EXPECT_STREQ(key_name_table[7].name, "F");
    EXPECT_TRUE(key_name_table[7].flats);

    for (int tonic = 0; tonic < 12; ++tonic) {
        // Tonic 0 starts with the flats flag set, so the loop also proves that the flag is cleared
        // and not just added.
        EVENT32 e = key_sig(0, tonic, 0, tonic == 0);
        CKeySigEventList::set_default_key_spelling(e);
        const bool flat = tonic == 1 || tonic == 3 || tonic == 5 || tonic == 6 || tonic == 8 || tonic == 10;
        EXPECT_EQ((e.flags & KEY_SIG_FLATS) != 0, flat) << tonic;
    }
}

TEST(ChordMap, ChordAt) {
    CChordEventList map;
    EXPECT_EQ(map.chord_at(0), nullptr);
    EVENT32 c{};
    c.status = EV_CHORD;
    c.clocks = 480;
    c.data1 = 2;
    map.insert(c, false);
    c.clocks = 960;
    c.data1 = 7;
    map.insert(c, false);
    // Clock 100 precedes both chords and gets the first one; from there a chord holds until the
    // clock of the next, so 959 still reads 2.
    EXPECT_EQ(map.chord_at(100)->clocks, 480u);
    EXPECT_EQ(map.chord_at(959)->data1, 2);
    EXPECT_EQ(map.chord_at(960)->data1, 7);
    EXPECT_EQ(map.chord_at(99999)->data1, 7);
}
