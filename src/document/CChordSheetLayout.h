#pragma once
// Page arithmetic of a printed chord sheet: the geometry of one line of measures, the
// page frame (margins, header, footer) and the flow of measures into lines and pages.
// Drawing code walks the pages this produces. All lengths are thousandths of an inch,
// measured downwards from the top of the printable area (a printer with y upwards
// draws a distance d at -d).
#include "base/win_types.h"
#include "document/CPrintSettings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CEventList;
class CSong;
class CTextEventList;

enum : int {
    PRINT_ALIGN_CENTER = 0,
    PRINT_ALIGN_RIGHT = 1,
};

struct PRINT_TEXT {
    int font = 0;  // CPrintSettings::FONT_*
    std::string text;
    RECT rect;  // the text sits at the top of this rectangle
    int align = PRINT_ALIGN_CENTER;
};

struct PRINT_MEASURE {
    std::int32_t measure = 0;  // 0-based
    std::uint32_t from = 0;    // first clock
    std::uint32_t to = 0;      // last clock
    std::int32_t left = 0;     // bar line x
    std::int32_t right = 0;
    bool first_in_line = false;
    bool first_on_page = false;
};

struct PRINT_LINE {
    std::int32_t top = 0;  // y of the line; the row rectangles below are relative to it
    RECT staff;            // absolute
    std::int32_t staff_lines[5] = {};
    std::vector<PRINT_MEASURE> measures;
    // A part name ended the line early: a bar line at break_x and the rest blanked.
    bool part_name_break = false;
    std::int32_t break_x = 0;
    RECT clear_rect;
};

struct PRINT_PAGE {
    int number = 1;
    RECT page;  // after the extra margins
    RECT body;
    bool fill_background = false;
    std::vector<PRINT_TEXT> header;
    bool has_footer = false;
    PRINT_TEXT footer;
    std::vector<PRINT_LINE> lines;
};

class CChordSheetLayout {
public:
    // Text height plus external leading of a font of the given height, as the printer measures it.
    using TextMetrics = std::function<std::int32_t(const PRINT_FONT& font, std::int32_t height)>;

    CChordSheetLayout(const CPrintSettings& settings, CSong& song, TextMetrics metrics);

    static std::int32_t inches(double v) { return static_cast<std::int32_t>(v * 1000.0); }
    static std::int32_t font_height(const PRINT_FONT& f) {
        return static_cast<std::int32_t>(f.font_point_size * 1000.0 / 72.0);
    }
    static bool list_has_events(CEventList& list);
    static bool text_list_has_events(CTextEventList& list);

    // Text height + leading + the font's top and bottom margins.
    std::int32_t row_height(const PRINT_FONT& f) const;

    // The line template; called by begin.
    void layout_row();
    // Ready to print from first_measure.
    void begin();
    // Lays out the next page into the printable rectangle (page width and height from 0).
    PRINT_PAGE layout_page(int number, const RECT& draw);
    bool done() const { return m_done; }
    std::int32_t current_measure() const { return m_current_measure; }
    // measures_per_line as used: a value below 1 from the file would print nothing.
    int measures_per_line() const { return m_settings.measures_per_line < 1 ? 1 : m_settings.measures_per_line; }

    RECT m_row_rect;
    RECT m_staff_rect;
    RECT m_drum_fill_rect;
    RECT m_number_rect;
    RECT m_chord_rect;
    RECT m_band_style_rect;
    RECT m_comments_rect;

private:
    bool part_name_inside(std::uint32_t from, std::uint32_t to);

    const CPrintSettings& m_settings;
    CSong& m_song;
    TextMetrics m_metrics;
    bool m_done = false;
    std::int32_t m_current_measure = 0;
};
