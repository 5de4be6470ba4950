/*
 * Checks timed lists in which items point by index at texts or progression records stored beside
 * them, along with plain measure items and comp events. Inserting, removing, pasting, shifting and
 * snapping must move an item and its payload together and renumber the indices in time order. The
 * helpers fill a list and then compare payloads, clocks and indices after an edit. Snapping takes
 * its measures from a separate time signature list, which here puts a measure start every 480
 * clocks.
 */
#include "core/model/CCompEventList.h"
#include "core/model/CMeasureItemEventList.h"
#include "core/model/CProgressionEventList.h"
#include "core/model/CTextEventList.h"
#include "core/model/CTimeSigEventList.h"

#include "event_list_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using evtest::well_formed;
using V = std::vector<uint32_t>;

namespace {

// Each item holds its position as index and names the string at that position.
::testing::AssertionResult consistent(const CTextEventList& list, std::vector<std::string> expected_texts,
                                      std::vector<uint32_t> expected_clocks) {
    // Structure is checked first, then texts, clocks and indices, so the failure message names the
    // first thing that broke.
    const CMeasureItemEventList& items = list.items();
    if (!well_formed(items)) return ::testing::AssertionFailure() << "items not well formed";
    if (list.texts() != expected_texts) return ::testing::AssertionFailure() << "texts differ";
    if (evtest::clocks(items) != expected_clocks) return ::testing::AssertionFailure() << "clocks differ";
    // The last entry closes the list and has no text. Writing i + 1 < count, not i < count - 1,
    // matters for an emptied list: its count is 0 and the unsigned subtraction would wrap.
    for (uint32_t i = 0; i + 1 < items.count(); ++i)
        if (item_index(items[i]) != i) return ::testing::AssertionFailure() << "item " << i << " index";
    return ::testing::AssertionSuccess();
}

// Rows are appended as given, and the callers list them in ascending clock order.
CTextEventList& texts_at(CTextEventList& list, std::vector<std::pair<uint32_t, std::string>> rows) {
    for (auto& [clock, text] : rows) list.append_text(clock, text);
    return list;
}

// Every byte holds the tag, so reading the first byte is enough to tell which record an item leads
// to.
PROGRESSION_RECORD record(uint8_t tag) {
    PROGRESSION_RECORD r{};
    r.fill(tag);
    return r;
}

// Reads the tags in item order, with 0xFF standing for an item that has no record; test tags must
// therefore stay below that. EXPECT is used since gtest's ASSERT macros can't be used in a
// function that returns a value.
std::vector<uint8_t> record_tags(const CProgressionEventList& list) {
    std::vector<uint8_t> tags;
    const auto& items = list.items();
    for (uint32_t i = 0; i + 1 < items.count(); ++i) {
        const PROGRESSION_RECORD* r = list.record_of(items[i]);
        tags.push_back(r ? (*r)[0] : 0xFF);
        EXPECT_EQ(item_index(items[i]), i);
    }
    EXPECT_EQ(tags.size(), static_cast<std::size_t>(list.get_size()));
    return tags;
}

// Turning hold off is enough to give the list a signature from clock 0, so the snapping tests need
// not insert one.
struct FourFour : CTimeSigEventList {
    FourFour() { set_hold(false); }
};

}  // namespace

TEST(MeasureItems, StartItemIsEnforced) {
    CMeasureItemEventList list;
    list.set_start_item(true);
    list.set_item_kind(MEASURE_LIST_MEASURES_PER_LINE);
    const EVENT32* first = list.item_at(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data1, MEASURE_ITEM_MEASURES_PER_LINE);
    EXPECT_EQ(first->data2, 4);
    // This write goes straight to the entry, past the list's own editing methods. The lookup that
    // follows has to restore the start item to clock 0 before it answers.
    list[0].clocks = 960;
    EXPECT_EQ(list.item_at(960)->clocks, 0u);

    CMeasureItemEventList plain;  // no start item
    EXPECT_EQ(plain.item_at(0), nullptr);
}

TEST(MeasureItems, SnapMeasuresPerLineAndDrumFills) {
    FourFour ts;
    CMeasureItemEventList lines;
    lines.set_start_item(true);
    lines.set_item_kind(MEASURE_LIST_MEASURES_PER_LINE);
    // The first element spells out std::pair because the loop deduces the list's type from it. The
    // item at 500 moves to 480, where its value 4 repeats the one in force since 0, so it is
    // dropped; the 6 at 960 changes the value and stays.
    for (auto [clock, per_line] : {std::pair{0u, 4}, {500u, 4}, {960u, 6}})
        lines.append_event(clock, EV_MEASURE_ITEM, MEASURE_ITEM_MEASURES_PER_LINE, static_cast<uint8_t>(per_line), 0);
    lines.snap_to_measures(ts);
    EXPECT_EQ(evtest::clocks(lines), (V{0, 960}));
    EXPECT_EQ(lines[1].data2, 6);
    EXPECT_TRUE(well_formed(lines));

    CMeasureItemEventList fills;
    fills.set_item_kind(MEASURE_LIST_DRUM_FILLS);
    // Clocks 10 and 500 both give the value 3 (remainder by 7), so equal values occur in different
    // measures. 10 and 100 both fall to 0, where one item is left.
    for (uint32_t clock : {10u, 100u, 500u, 1000u, 1500u})
        fills.append_event(clock, EV_MEASURE_ITEM, 2, static_cast<uint8_t>(clock % 7), 0);
    fills.snap_to_measures(ts);
    EXPECT_EQ(evtest::clocks(fills), (V{0, 480, 960, 1440}));  // same values are kept: only one per clock

    CMeasureItemEventList other;  // kind 6: left alone
    other.append_event(10, EV_MEASURE_ITEM, 2, 0, 0);
    other.append_event(20, EV_MEASURE_ITEM, 2, 0, 0);
    other.snap_to_measures(ts);
    EXPECT_EQ(evtest::clocks(other), (V{10, 20}));
}

TEST(TextList, InsertAndRemoveKeepIndicesInTimeOrder) {
    CTextEventList list;
    texts_at(list, {{0, "intro"}, {960, "verse"}});
    list.insert_text(480, "pickup");
    EXPECT_TRUE(consistent(list, {"intro", "pickup", "verse"}, {0, 480, 960}));
    list.insert_text(0, "first");  // before the item already on 0
    EXPECT_TRUE(consistent(list, {"first", "intro", "pickup", "verse"}, {0, 0, 480, 960}));

    // The argument is a position, not a clock: of the two items at clock 0, "first" goes and
    // "intro" takes index 0.
    list.remove_text(0);
    EXPECT_TRUE(consistent(list, {"intro", "pickup", "verse"}, {0, 480, 960}));
    list.remove_text(0);
    EXPECT_TRUE(consistent(list, {"pickup", "verse"}, {480, 960}));
    list.remove_text(2);   // no such item
    list.remove_text(-1);
    EXPECT_EQ(list.get_size(), 2);
    list.remove_text(1);
    list.remove_text(0);
    // Removing the last text takes the closing entry with it, so the count is 0 and not 1.
    EXPECT_EQ(list.items().count(), 0u);
    EXPECT_EQ(list.get_size(), 0);

    CTextEventList empty;
    empty.insert_text(300, "only");
    EXPECT_TRUE(consistent(empty, {"only"}, {300}));
}

TEST(TextList, TextLookupAndEmptyTexts) {
    CTextEventList list;
    texts_at(list, {{0, "a"}, {480, "   "}, {960, ""}, {1440, " b "}});
    // Index 40 is past the four stored texts, so the lookup has to give a placeholder instead of
    // reading out of bounds.
    EVENT32 stray = CMeasureItemEventList::make_indexed_item(0, MEASURE_ITEM_TEXT, 40, false);
    EXPECT_EQ(list.get_event_text(stray), "???");
    EXPECT_EQ(list.get_event_text(list.items()[3]), " b ");
    // The four items count 16 each, and every text adds its length plus one: 2, 4, 1 and 4.
    EXPECT_EQ(list.storage_size(), 4u * 16 + 235 + 2 + 4 + 1 + 4);
    // A text of blanks counts as empty, but the blanks around "b" are kept.
    list.remove_empty_texts();
    EXPECT_TRUE(consistent(list, {"a", " b "}, {0, 1440}));
    list.remove_all();
    EXPECT_EQ(list.items().count(), 0u);
    EXPECT_EQ(list.get_size(), 0);
}

TEST(TextList, RangeRemovalCopyAndPaste) {
    CTextEventList list;
    texts_at(list, {{0, "a"}, {480, "b"}, {960, "c"}, {1440, "d"}});
    // Both ends are included, so 480 clocks are cut out. With false the gap closes and "c" moves
    // from 960 to 480; with true, in the next call, "d" stays at 960.
    list.remove_range(480, 959, false);
    EXPECT_TRUE(consistent(list, {"a", "c", "d"}, {0, 480, 960}));
    list.remove_range(480, 480, true);
    EXPECT_TRUE(consistent(list, {"a", "d"}, {0, 960}));

    CTextEventList source;
    texts_at(source, {{0, "x"}, {240, "y"}, {960, "z"}});
    // inserting two copies of 0..479 at 480 moves the old 960 item to 1920
    CTextEventList inserted;
    texts_at(inserted, {{0, "a"}, {480, "b"}, {960, "c"}});
    // Source clocks 0 to 479 form a block of 480, so two copies take 960 clocks and "b" moves from
    // 480 to 1440. "z" at 960 is outside the range.
    inserted.paste(source, 0, 479, 480, 2, false);
    EXPECT_TRUE(consistent(inserted, {"a", "x", "y", "x", "y", "b", "c"}, {0, 480, 720, 960, 1200, 1440, 1920}));
    // overwriting drops the old items inside the block and keeps later ones in place
    CTextEventList over;
    texts_at(over, {{0, "a"}, {480, "b"}, {960, "c"}, {1440, "d"}});
    // The two copies cover 480 to 1439. "b" and "c" lie inside and are replaced, while "d" at 1440
    // is the first clock after the block.
    over.paste(source, 0, 479, 480, 2, true);
    EXPECT_TRUE(consistent(over, {"a", "x", "y", "x", "y", "d"}, {0, 480, 720, 960, 1200, 1440}));
    over.paste(source, 10, 5, 0, 1, true);  // thru < from: nothing
    EXPECT_EQ(over.get_size(), 6);
    // from its own items
    CTextEventList own;
    texts_at(own, {{0, "a"}, {480, "b"}});
    // Source and destination are one list, so the items to copy must be the ones present before
    // the insertion shifts "b" to 960.
    own.paste(own, 0, 479, 480, 1, false);
    EXPECT_TRUE(consistent(own, {"a", "a", "b"}, {0, 480, 960}));

    CTextEventList copy;
    // Clocks are taken relative to the range start: 240 - 200 + 5000 = 5040 and 960 - 200 + 5000 =
    // 5760. The end, 960, is included.
    copy.copy_texts_range(source, 200, 960, 5000);
    EXPECT_TRUE(consistent(copy, {"y", "z"}, {5040, 5760}));
}

TEST(TextList, ShiftKeepsTextsWithTheirItems) {
    CTextEventList list;
    texts_at(list, {{0, "a"}, {480, "b"}, {960, "c"}});
    list.shift_from(480, 480);
    EXPECT_TRUE(consistent(list, {"a", "b", "c"}, {0, 960, 1440}));
    // The amount comes first, then the clock to start from. 1440 - 2000 is negative and is held at
    // 0.
    list.shift_from(-2000, 1440);  // "c" passes the others and lands on 0
    EXPECT_EQ(list.get_event_text(list.items()[0]).size(), 1u);
    for (uint32_t i = 0; i + 1 < list.items().count(); ++i) EXPECT_EQ(item_index(list.items()[i]), i);
    std::vector<std::string> order;
    for (uint32_t i = 0; i + 1 < list.items().count(); ++i) order.push_back(list.get_event_text(list.items()[i]));
    EXPECT_EQ(order.size(), 3u);
    // "a" and "c" now share clock 0 and their order is left open, so just the place of "b" is
    // checked.
    EXPECT_EQ(order.back(), "b");
    EXPECT_TRUE(well_formed(list.items()));
}

TEST(ProgressionList, RecordsFollowTheirItems) {
    CProgressionEventList list;
    const auto r1 = record(1), r2 = record(2), r3 = record(3), r4 = record(4);
    list.add_style(0, r1.data(), false);
    list.add_style(960, r3.data(), true);
    list.insert_style(480, r2.data(), false);
    EXPECT_EQ(record_tags(list), (std::vector<uint8_t>{1, 2, 3}));
    // The true passed to add_style for the item at 960 shows up as bit 0x01 of its flags.
    EXPECT_EQ(list.items()[2].flags & 0x01, 0x01);
    EXPECT_EQ(list.storage_size(), 3u * 16 + 3u * 88 + 243);

    list.remove_style(0);
    EXPECT_EQ(record_tags(list), (std::vector<uint8_t>{2, 3}));
    // At an occupied clock the new style goes before the old one, so tag 4 precedes tag 3.
    list.insert_style(960, r4.data(), false);
    EXPECT_EQ(record_tags(list), (std::vector<uint8_t>{2, 4, 3}));

    // A range of one clock closes a gap of one, which is why both items at 960 end up at 959.
    list.remove_range(480, 480, false);
    EXPECT_EQ(record_tags(list), (std::vector<uint8_t>{4, 3}));
    EXPECT_EQ(evtest::clocks(list.items()), (V{959, 959}));

    // Marking is done by setting the flag on the item; the removal must drop tag 4 with its record
    // and renumber tag 3 to index 0.
    list.items()[0].flags |= EVF_SELECTED;
    list.remove_marked_styles();
    EXPECT_EQ(record_tags(list), (std::vector<uint8_t>{3}));
    list.remove_all();
    EXPECT_EQ(list.get_size(), 0);
    EXPECT_EQ(list.items().count(), 0u);
}

TEST(ProgressionList, PasteShiftAndSnap) {
    CProgressionEventList source;
    const auto a = record(10), b = record(11), c = record(12);
    source.add_style(0, a.data(), false);
    source.add_style(0, b.data(), false);  // a copy of it takes the first record on its clock
    source.add_style(240, c.data(), false);

    CProgressionEventList list;
    const auto x = record(1), y = record(2);
    list.add_style(0, x.data(), false);
    list.add_style(480, y.data(), false);
    // The block is 480 long: the source items at 0 and 240 land on 480 and 720, and the old item
    // at 480 moves to 960.
    list.paste(source, 0, 479, 480, 1, false);
    EXPECT_EQ(evtest::clocks(list.items()), (V{0, 480, 480, 720, 960}));
    EXPECT_EQ(record_tags(list), (std::vector<uint8_t>{1, 10, 10, 12, 2}));

    list.shift_from(-700, 720);  // 12 moves to 20 and 2 to 260, past the two at 480
    EXPECT_EQ(evtest::clocks(list.items()), (V{0, 20, 260, 480, 480}));
    EXPECT_EQ(record_tags(list), (std::vector<uint8_t>{1, 12, 2, 10, 10}));

    FourFour ts;
    // Items at 20 and 260 fall back to 0, even though 260 is nearer to 480. One item stays per
    // clock, the first: tag 1 at 0 and tag 10 at 480.
    list.snap_to_measures(ts);
    EXPECT_EQ(evtest::clocks(list.items()), (V{0, 480}));
    EXPECT_EQ(record_tags(list), (std::vector<uint8_t>{1, 10}));
    EXPECT_TRUE(well_formed(list.items()));
}

TEST(CompList, IdsAndLookups) {
    CCompEventList list;
    list.append_band_style(0, 0x11223344);
    list.append_musician_style(480, 7);
    list.append_riff(960, 8);
    list.append_leadin_start(960, 9);
    list.append_band_style(1440, 5);
    EXPECT_EQ(event_id(list[0]), 0x11223344u);
    // The id is spread over the event's bytes with its lowest byte in data1.
    EXPECT_EQ(list[0].data1, 0x44);
    EXPECT_EQ(list.find_current(1000, EV_BAND_STYLE)->clocks, 0u);
    EXPECT_EQ(list.find_current(1440, EV_BAND_STYLE)->clocks, 1440u);
    // No riff lies at or before clock 0, so the lookup gives the first later one; the two band
    // style lookups above take the latest one already reached.
    EXPECT_EQ(list.find_current(0, EV_RIFF)->clocks, 960u);
    EXPECT_EQ(list.find_next(1, EV_BAND_STYLE)->clocks, 1440u);
    EXPECT_EQ(list.find_next_from(list.events() + 1, EV_LEADIN_START)->clocks, 960u);
    // The search starts at the band style at 1440, after the only lead-in, and so finds nothing.
    EXPECT_EQ(list.find_next_from(list.events() + 4, EV_LEADIN_START), nullptr);
    const EVENT32* in = list.insert_kind_at(960, EV_MUSICIAN_STYLE, true);
    // The riff and the lead-in at 960 are entries 2 and 3, and the new event goes after them,
    // unlike an inserted text or progression style.
    EXPECT_EQ(list.index_of(in), 4u);
    EXPECT_TRUE(well_formed(list));
}

TEST(CompList, SnapToMeasures) {
    FourFour ts;
    CCompEventList list;
    list.append_band_style(0, 1);
    list.append_band_style(500, 2);
    list.append_musician_style(600, 3);
    list.append_band_style(700, 4);
    list.append_band_style(900, 5);
    list[0].flags |= EVF_SELECTED;  // a stale mark removes nothing
    list.snap_to_measures(ts);
    // Events at 500, 600, 700 and 900 all fall to 480, where one band style and one musician style
    // can stand together. With the one at 0 and the closing entry that makes 4.
    ASSERT_EQ(list.count(), 4u);
    EXPECT_EQ(evtest::clocks(list), (V{0, 480, 480}));
    EXPECT_EQ(event_id(list[1]), 2u);  // the first band style on the clock stays
    EXPECT_EQ(list[2].status, EV_MUSICIAN_STYLE);

    CCompEventList musician_first;
    musician_first.append_musician_style(500, 1);
    musician_first.append_band_style(600, 2);
    musician_first.snap_to_measures(ts);
    // Both would fall to 480, but in this list, which opens with a musician style, nothing moves.
    EXPECT_EQ(evtest::clocks(musician_first), (V{500, 600}));
}
