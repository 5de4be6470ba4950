#pragma once
// One measure as laid out in one pass of the measures view, with its placed items.
#include "core/base/win_types.h"
#include "core/model/event32.h"

#include <cstdint>

class CMeasureTemplateItem;
class CMeasuresView;

// Laid out anew on every pass and never stored, so it keeps natural alignment:
// the painter hands its rectangles out by reference.
struct MEASURE_CELL_ITEM {
    std::uint8_t kind;
    RECT rect;
    RECT hit_rect;  // (-1, -1, -1, -1) when not hit-testable in the last painting
    CMeasureTemplateItem* item;
};

class CMeasureCell {
public:
    static constexpr int MAX_ITEMS = 24;

    CMeasureCell() { reset(); }
    virtual ~CMeasureCell() = default;
    CMeasureCell(const CMeasureCell&) = default;
    CMeasureCell& operator=(const CMeasureCell&) = default;

    void reset();
    // Null when the cell is full.
    MEASURE_CELL_ITEM* add_item();

    std::int32_t m_index = -1;
    std::int32_t m_measure = -1;
    std::uint32_t m_start = 0;
    std::uint32_t m_length = 0;
    RECT m_rect{};
    std::int32_t m_first_in_line = 0;
    std::int32_t m_fully_visible = 0;
    std::int32_t m_partial_line = 0;
    CMeasuresView* m_view = nullptr;
    std::int32_t m_playing = 0;
    std::int32_t m_item_count = 0;
    MEASURE_CELL_ITEM m_items[MAX_ITEMS]{};
    EVENT32* m_band_style = nullptr;
    EVENT32* m_time_sig = nullptr;
    EVENT32* m_tempo = nullptr;
    EVENT32* m_progression_style = nullptr;
    EVENT32* m_drum_fill = nullptr;
    EVENT32* m_chord = nullptr;
    EVENT32* m_comment = nullptr;
    EVENT32* m_part_name = nullptr;
    char m_number_text[7]{};
};
