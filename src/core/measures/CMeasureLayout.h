#pragma once
// The headless side of the measures view: prepares the song's layout templates, breaks
// the song into lines of measure cells from the first shown measure down to the bottom
// of the client area, and places each template's items inside its cell. The window
// supplies its fonts (as opaque handles with their text heights) and its client area.
#include "core/base/win_types.h"
#include "core/measures/CMeasureCellArray.h"
#include "core/measures/CMeasureLayoutList.h"
#include "core/model/CEventList.h"
#include "core/model/event32.h"

#include <cstdint>
#include <vector>

class CSong;

class CMeasureLayout {
public:
    // The view's five text fonts, in this order.
    enum : int { FONT_MEASURE_NUMBER, FONT_CHORD, FONT_PART_NAME, FONT_STYLE_NAME, FONT_COMMENTS, FONT_COUNT };

    CMeasureLayout();
    virtual ~CMeasureLayout() = default;
    CMeasureLayout(const CMeasureLayout&) = delete;
    CMeasureLayout& operator=(const CMeasureLayout&) = delete;

    void set_font(int which, const void* font, std::int32_t text_height);

    // Empties the list and registers the one default template at clock 0.
    static void build_default_template(CMeasureLayoutList& list);
    void prepare_template(CMeasureTemplate& layout);
    void place_items(CMeasureCell& cell, const CMeasureTemplate& layout);

    // One layout pass over the client rectangle (margins already applied). False when
    // no template is in force at the first shown clock: nothing is laid out.
    bool layout(CSong& song, const RECT& client);

    // The first measures-per-line item at or after the clock, giving an empty list its
    // start item first; the null event when there is none.
    EVENT32* next_measures_per_line_item(CSong& song, std::uint32_t clock);

    bool is_null(const EVENT32* ev) const { return ev == &m_null_event; }

    std::int32_t m_first_measure = 0;
    std::uint32_t m_first_clock = 0;
    EVENT32 m_null_event{};
    CMeasureTemplateItem* m_staff_item = nullptr;
    std::vector<CMeasureTemplateItem*> m_template_items_above;
    std::vector<CMeasureTemplateItem*> m_template_items_below;
    std::vector<CMeasureTemplateItem*> m_template_items_on_staff;
    CMeasureLineArray m_lines;
    CMeasureCellArray m_cells;
    const CMeasureTemplate* m_current_template = nullptr;

private:
    EVENT32* or_null(EVENT32* ev) { return ev && ev->status != EV_END_OF_TRACK ? ev : &m_null_event; }
    void step_before(CEventList& list, EVENT32*& ev, std::uint32_t end);

    const void* m_fonts[FONT_COUNT] = {};
    std::int32_t m_font_heights[FONT_COUNT] = {};
};
