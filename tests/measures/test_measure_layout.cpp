#include "core/measures/CMeasureLayout.h"

#include "core/base/settings_values.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using K = MEASURE_ITEM_KINDS;

// Text heights of the five view fonts used by every test: measure number, chord, part
// name, style name, comments. With them the default template is 23 (above) + 20 (staff)
// + 31 (below) = 74 pixels high; the on-staff band adds nothing.
void set_fonts(CMeasureLayout& l) {
    static const int dummy = 0;
    l.set_font(CMeasureLayout::FONT_MEASURE_NUMBER, &dummy, 13);
    l.set_font(CMeasureLayout::FONT_CHORD, &dummy, 14);
    l.set_font(CMeasureLayout::FONT_PART_NAME, &dummy, 13);
    l.set_font(CMeasureLayout::FONT_STYLE_NAME, &dummy, 13);
    l.set_font(CMeasureLayout::FONT_COMMENTS, &dummy, 13);
}

struct Placed {
    int kind;
    RECT rect;
};

const MEASURE_CELL_ITEM* find_item(const CMeasureCell& c, int kind) {
    for (int i = 0; i < c.m_item_count; ++i)
        if (c.m_items[i].kind == kind) return &c.m_items[i];
    return nullptr;
}

std::vector<std::vector<int>> line_measures(CMeasureLayout& l) {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < l.m_lines.count; ++i) {
        std::vector<int> row;
        for (int c : l.m_lines[i].m_cells) row.push_back(l.m_cells[c].m_measure);
        out.push_back(row);
    }
    return out;
}

class MeasureLayout : public ::testing::Test {
protected:
    void SetUp() override {
        set_fonts(layout);
        CMeasureLayout::build_default_template(CMeasureLayoutList::of(song));
    }
    CSong song;
    CMeasureLayout layout;
    RECT client{0, 0, 400, 300};
};

}  // namespace

TEST_F(MeasureLayout, DefaultTemplateHeightsAndPlacedItems) {
    ASSERT_TRUE(layout.layout(song, client));
    const CMeasureTemplate* t = CMeasureLayoutList::of(song).get_template(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_above_height, 23);
    EXPECT_EQ(t->m_below_height, 31);
    EXPECT_EQ(t->m_on_staff_height, 0);  // its only row is never closed
    EXPECT_EQ(t->m_staff_height, 20);
    EXPECT_EQ(t->m_total_height, 74);

    // Cell of measure 5: second column of the second line.
    CMeasureCell& c = layout.m_cells[5];
    EXPECT_EQ(c.m_measure, 5);
    EXPECT_EQ(c.m_rect, (RECT{100, 74, 200, 148}));
    ASSERT_EQ(c.m_item_count, 15);
    EXPECT_EQ(c.m_items[0].kind, K::STAFF);
    const Placed expected[] = {
        {K::STAFF, {100, 97, 200, 117}},
        {K::MEASURE_NUMBER, {100, 74, 142, 96}},
        {K::CHORDS, {125, 74, 200, 97}},              // full width clipped to the measure
        {K::STYLE_NAME, {100, 118, 200, 133}},        // below band starts a pixel under the staff
        {K::PUNCH_IN, {125, 118, 200, 126}},
        {K::PUNCH_OUT, {125, 118, 200, 126}},
        {K::COMMENTS, {120, 133, 200, 148}},          // second below row, clipped to the bottom
        {K::TICK_MARKS, {125, 97, 200, 111}},
        {K::REPEAT_FROM, {100, 97, 109, 118}},
        {K::REPEAT_THRU, {193, 97, 200, 118}},        // right-aligned: ends at the right edge
        {K::TIME_SIG, {109, 97, 200, 117}},
        {K::TEMPO, {117, 97, 133, 117}},
        {K::PROGRESSION_STYLE, {190, 97, 200, 117}},
        {K::DRUM_FILL, {125, 97, 200, 100}},
        {K::PART_NAME, {125, 97, 200, 118}},
    };
    for (const Placed& p : expected) {
        const MEASURE_CELL_ITEM* it = find_item(c, p.kind);
        ASSERT_NE(it, nullptr) << p.kind;
        EXPECT_EQ(RECT{it->rect}, p.rect) << "kind " << p.kind;
        EXPECT_EQ(RECT{it->hit_rect}, (RECT{-1, -1, -1, -1}));
        EXPECT_EQ(it->item->m_kind, p.kind);
    }
}

TEST_F(MeasureLayout, FillsTheWindowWithWholeLinesAndOnePartialLine) {
    ASSERT_TRUE(layout.layout(song, client));
    const std::vector<std::vector<int>> lines = {
        {0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}, {16, 17, 18, 19}};
    EXPECT_EQ(line_measures(layout), lines);
    for (int i = 0; i < layout.m_lines.count; ++i)
        EXPECT_EQ(layout.m_lines[i].m_rect, (RECT{0, 74 * i, 400, 74 * i + 74})) << i;
    EXPECT_EQ(layout.m_cells[15].m_fully_visible, 1);
    EXPECT_EQ(layout.m_cells[16].m_partial_line, 1);
    EXPECT_EQ(layout.m_cells[16].m_fully_visible, 0);
    EXPECT_EQ(layout.m_cells[8].m_first_in_line, 1);
    EXPECT_EQ(layout.m_cells[9].m_first_in_line, 0);

    // A window lower than three lines still lays out two full lines and a partial one.
    ASSERT_TRUE(layout.layout(song, RECT{0, 0, 400, 100}));
    EXPECT_EQ(layout.m_lines.count, 3);
    EXPECT_EQ(layout.m_cells[8].m_partial_line, 1);
    EXPECT_EQ(layout.m_cells[7].m_partial_line, 0);

    // Starting further down the song numbers the cells from the first shown measure.
    layout.m_first_measure = 3;
    layout.m_first_clock = 3 * 480;
    ASSERT_TRUE(layout.layout(song, client));
    EXPECT_EQ(layout.m_cells[0].m_measure, 3);
    EXPECT_EQ(layout.m_cells[0].m_start, 1440u);
    EXPECT_EQ(layout.m_cells[0].m_index, 0);
}

TEST_F(MeasureLayout, TimeSignatureChangeAndMeasuresPerLineItem) {
    song.m_time_sig_list.ensure_start_time_sig();  // 4/4 at clock 0
    song.m_time_sig_list.append_time_sig(5 * 480, 3, 4);
    // From measure 6 (clock 2400 + 360) three measures to a line.
    song.m_measures_per_line_list.ensure_start_item();
    song.m_measures_per_line_list.append_event(2760, EV_MEASURE_ITEM, MEASURE_ITEM_MEASURES_PER_LINE, 3, 0);
    ASSERT_TRUE(layout.layout(song, client));

    const std::vector<std::vector<int>> lines = {{0, 1, 2, 3}, {4, 5}, {6, 7, 8}, {9, 10, 11}, {12, 13, 14}};
    EXPECT_EQ(line_measures(layout), lines);
    struct Row {
        int cell;
        std::uint32_t start, length;
        RECT rect;
    };
    const Row rows[] = {
        {4, 1920, 480, {0, 74, 100, 148}},   {5, 2400, 360, {100, 74, 200, 148}},
        {6, 2760, 360, {0, 148, 133, 222}},  {7, 3120, 360, {133, 148, 266, 222}},
        {8, 3480, 360, {266, 148, 399, 222}}, {14, 5640, 360, {266, 296, 399, 370}},
    };
    for (const Row& r : rows) {
        const CMeasureCell& c = layout.m_cells[r.cell];
        EXPECT_EQ(c.m_start, r.start) << r.cell;
        EXPECT_EQ(c.m_length, r.length) << r.cell;
        EXPECT_EQ(c.m_rect, r.rect) << r.cell;
        EXPECT_EQ(c.m_time_sig->data1, r.start < 2400 ? 4 : 3) << r.cell;
    }
    EXPECT_EQ(layout.m_cells.find_cell(2759), &layout.m_cells[5]);
    EXPECT_EQ(layout.m_cells.find_cell(2760), &layout.m_cells[6]);
    EXPECT_EQ(layout.m_cells.find_cell(100000), nullptr);
}

TEST_F(MeasureLayout, LineBreakEndsTheLineAfterItsMeasure) {
    // Item at the clock of measure 1, and one inside measure 6.
    song.m_measure_line_breaks_list.append_event(480, EV_MEASURE_ITEM, 2, 0, 0);
    song.m_measure_line_breaks_list.append_event(6 * 480 + 100, EV_MEASURE_ITEM, 2, 0, 0);
    ASSERT_TRUE(layout.layout(song, client));
    const std::vector<std::vector<int>> lines = {{0, 1}, {2, 3, 4, 5}, {6}, {7, 8, 9, 10}, {11, 12, 13, 14}};
    EXPECT_EQ(line_measures(layout), lines);
}

TEST_F(MeasureLayout, CellsPointAtTheirTextsAndTheNullEvent) {
    song.m_comments_list.append_text(2 * 480, "la la");
    song.m_part_name_list.append_text(480 + 240, "Verse");
    ASSERT_TRUE(layout.layout(song, client));
    const EVENT32* comment = song.m_comments_list.items().find_first_at_or_after(0);
    const EVENT32* part = song.m_part_name_list.items().find_first_at_or_after(0);
    // Each cell holds the first item at or after its start; past the last one, the null event.
    EXPECT_EQ(layout.m_cells[0].m_comment, comment);
    EXPECT_EQ(layout.m_cells[2].m_comment, comment);
    EXPECT_TRUE(layout.is_null(layout.m_cells[3].m_comment));
    EXPECT_EQ(layout.m_cells[1].m_part_name, part);
    EXPECT_TRUE(layout.is_null(layout.m_cells[2].m_part_name));
    EXPECT_EQ(layout.m_null_event.clocks, 0xFFFFFFFFu);
    EXPECT_EQ(layout.m_null_event.status, EV_END_OF_TRACK);
}

TEST_F(MeasureLayout, NoTemplateInForceLaysOutNothing) {
    CMeasureLayoutList::of(song).remove_all();
    EXPECT_FALSE(layout.layout(song, client));
    EXPECT_EQ(layout.m_cells.count, 0);
    EXPECT_EQ(layout.m_lines.count, 0);
}

TEST(MeasureLayoutList, TemplatesByClock) {
    CMeasureLayoutList list;
    EXPECT_EQ(list.template_item_at(0), nullptr);
    EXPECT_EQ(list.add_template(0, std::make_unique<CMeasureTemplate>()), 0);
    EXPECT_EQ(list.add_template(1920, std::make_unique<CMeasureTemplate>()), 1);
    EXPECT_EQ(list.get_template(2), nullptr);
    ASSERT_NE(list.template_item_at(1919), nullptr);
    EXPECT_EQ(CMeasureLayoutList::template_index(*list.template_item_at(1919)), 0);
    EXPECT_EQ(CMeasureLayoutList::template_index(*list.template_item_at(5000)), 1);
    EXPECT_EQ(list.template_item_at(1919)->data1, 2);
    EXPECT_EQ(list.next_template_item(1)->clocks, 1920u);
    EXPECT_EQ(list.next_template_item(1921)->status, EV_END_OF_TRACK);
    list.remove_all();
    EXPECT_EQ(list.template_count(), 0);
    EXPECT_EQ(list.template_item_at(5000), nullptr);
}

TEST(MeasureLayoutTemplate, NoStaffUnclosedRowsAndSkippedKinds) {
    CMeasureTemplate t;
    auto add = [&](std::uint8_t kind, bool above, bool below, bool end, int height, int width) {
        auto item = std::make_unique<CMeasureTemplateItem>();
        item->m_kind = kind;
        item->m_above_staff = above;
        item->m_below_staff = below;
        item->m_end_of_row = end;
        item->m_height = height;
        item->m_width = width;
        t.add(std::move(item));
    };
    add(K::TEMPO, true, false, true, 10, 30);
    add(K::STAFF, false, true, false, 50, 10);  // a staff in a band is not placed by the band
    add(K::DRUM_FILL, false, true, false, 40, 22222);  // last row never closed
    CMeasureLayout l;
    l.prepare_template(t);
    EXPECT_EQ(l.m_staff_item, t.at(1));
    EXPECT_EQ(t.m_above_height, 10);
    EXPECT_EQ(t.m_below_height, 0);
    EXPECT_EQ(t.m_staff_height, 50);

    CMeasureTemplate bare;
    auto item = std::make_unique<CMeasureTemplateItem>();
    item->m_kind = K::TEMPO;
    item->m_below_staff = true;
    item->m_height = 5;
    bare.add(std::move(item));
    auto above = std::make_unique<CMeasureTemplateItem>();
    above->m_kind = K::TEMPO;
    above->m_above_staff = true;
    above->m_end_of_row = true;
    above->m_height = 10;
    bare.add(std::move(above));
    l.prepare_template(bare);
    EXPECT_EQ(l.m_staff_item, nullptr);
    EXPECT_EQ(bare.m_staff_height, 0);
    CMeasureCell cell;
    cell.m_rect = RECT{0, 0, 50, 60};
    l.place_items(cell, bare);
    ASSERT_EQ(cell.m_item_count, 2);  // no staff placed
    // Without a staff the below band starts one pixel under the above band.
    EXPECT_EQ(RECT{cell.m_items[1].rect}, (RECT{0, 11, 0, 16}));
}

TEST(MeasureLayoutArrays, GrowingKeepsRecordsAndClearingKeepsStorage) {
    const auto saved = g_settings_values;
    g_settings_values.measures_grow_by = 1;  // every new cell reallocates the array
    g_settings_values.measure_lines_grow_by = 0;  // counts as 1
    CSong song;
    CMeasureLayout l;
    set_fonts(l);
    CMeasureLayout::build_default_template(CMeasureLayoutList::of(song));
    g_settings_values = saved;

    ASSERT_TRUE(l.layout(song, RECT{0, 0, 400, 300}));
    EXPECT_EQ(l.m_cells.count, 20);
    EXPECT_EQ(l.m_lines[4].m_cells, (std::vector<int>{16, 17, 18, 19}));
    // Copied records keep their placed items and template pointers.
    EXPECT_EQ(l.m_cells[0].m_item_count, 15);
    EXPECT_EQ(l.m_cells[0].m_items[1].item->m_kind, K::MEASURE_NUMBER);
    const void* cells = l.m_cells.data;
    const int capacity = l.m_cells.capacity;
    ASSERT_TRUE(l.layout(song, RECT{0, 0, 400, 300}));
    EXPECT_EQ(l.m_cells.data, cells);  // a repeated pass reuses the storage
    EXPECT_EQ(l.m_cells.capacity, capacity);
}

TEST_F(MeasureLayout, LinesHoldTheirCountOfMeasuresAtAnyWidthAndNoLineIsLeftEmpty) {
    // Narrower than its measures: a line still holds four, one pixel each.
    ASSERT_TRUE(layout.layout(song, RECT{0, 0, 3, 300}));
    EXPECT_EQ(line_measures(layout)[1], (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(layout.m_cells[5].m_rect.right - layout.m_cells[5].m_rect.left, 1);

    // A line break in measure 2 and a measures-per-line item at measure 3 both end the
    // line before measure 3; a break on the first clock of measure 5 ends the line after it.
    song.m_measure_line_breaks_list.append_event(2 * 480 + 10, EV_MEASURE_ITEM, 2, 0, 0);
    song.m_measure_line_breaks_list.append_event(5 * 480, EV_MEASURE_ITEM, 2, 0, 0);
    song.m_measures_per_line_list.ensure_start_item();
    song.m_measures_per_line_list.append_event(3 * 480, EV_MEASURE_ITEM, MEASURE_ITEM_MEASURES_PER_LINE, 2, 0);
    ASSERT_TRUE(layout.layout(song, client));
    const std::vector<std::vector<int>> lines = {{0, 1, 2}, {3, 4}, {5}, {6, 7}, {8, 9}};
    EXPECT_EQ(line_measures(layout), lines);
}
