#pragma once
// One item of a measure layout template: what it shows, where in the measure and in
// which band (above, on or below the staff).
#include <cstdint>

struct MEASURE_ITEM_KINDS {
    enum : std::uint8_t {
        STAFF = 1,
        TIME_SIG = 2,
        REPEAT_FROM = 3,
        REPEAT_THRU = 4,
        TEMPO = 5,
        MEASURE_NUMBER = 6,
        PUNCH_IN = 7,
        PUNCH_OUT = 8,
        STYLE_NAME = 9,
        PART_NAME = 10,
        COMMENTS = 11,
        CHORDS = 12,
        TICK_MARKS = 13,
        DRUM_FILL = 14,
        PROGRESSION_STYLE = 15,
    };
};

class CMeasureTemplateItem : public MEASURE_ITEM_KINDS {
public:
    // Width of an item as wide as its measure (it is clipped to the measure).
    static constexpr std::int32_t FULL_WIDTH = 22222;

    virtual ~CMeasureTemplateItem() = default;

    // Kinds whose height comes from a font of the view.
    static bool is_text_kind(std::uint8_t kind) {
        return kind == MEASURE_NUMBER || kind == STYLE_NAME || kind == COMMENTS || kind == CHORDS ||
               kind == PART_NAME;
    }

    std::int32_t get_height() const;
    std::int32_t get_width() const { return m_left_inset + m_width + m_right_inset; }
    // Offset from the measure's left edge; -1 right-aligns the item.
    std::int32_t get_x(std::int32_t measure_width) const { return m_x == -1 ? measure_width - get_width() : m_x; }

    std::uint8_t m_kind = 0;
    const void* m_font = nullptr;  // the view's font of a text kind, set when the template is prepared
    std::int32_t m_font_height = 0;
    std::int32_t m_top_inset = 0;
    std::int32_t m_bottom_inset = 0;
    std::int32_t m_right_inset = 0;
    std::int32_t m_left_inset = 0;
    std::int32_t m_x = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    unsigned m_end_of_row : 1 = 0;
    unsigned m_above_staff : 1 = 0;
    unsigned m_below_staff : 1 = 0;
    unsigned m_on_staff : 1 = 0;
    unsigned m_clickable : 1 = 0;
};
