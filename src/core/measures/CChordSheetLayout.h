#pragma once
// Page arithmetic of a printed chord sheet: the geometry of one line of measures, the
// page frame (margins, header, footer) and the flow of measures into lines and pages.
// Drawing code walks the pages this produces. All lengths are thousandths of an inch,
// measured downwards from the top of the printable area (a printer with y upwards
// draws a distance d at -d).
#include "core/base/win_types.h"
#include "core/measures/CMeasurePainter.h"
#include "core/measures/CPrintSettings.h"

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

enum : int {
    HASH_MARK_QUARTER,  // bars, filled
    HASH_MARK_8TH,
    HASH_MARK_16TH,
    HASH_MARK_SLASH,  // a line from (left, bottom) to (right, top)
};

struct PRINT_HASH_MARK {
    int kind = HASH_MARK_QUARTER;
    RECT rect;
};

// One text of a measure, one line in its rectangle.
struct PRINT_MEASURE_TEXT {
    std::string text;
    RECT rect;
};

struct PRINT_MEASURE {
    std::int32_t measure = 0;  // 0-based
    std::uint32_t from = 0;    // first clock
    std::uint32_t to = 0;      // last clock
    std::int32_t left = 0;     // bar line x
    std::int32_t right = 0;
    bool first_in_line = false;
    bool first_on_page = false;

    // What is drawn inside, in drawing order; a flag off or a list empty draws nothing.
    bool has_time_sig = false;
    RECT time_sig_box;
    PRINT_MEASURE_TEXT numerator;    // centred on the bottom of its rectangle
    PRINT_MEASURE_TEXT denominator;  // centred on the top
    std::int32_t time_sig_width = 0;
    bool has_number = false;
    PRINT_MEASURE_TEXT number;  // texts below sit on the bottom of their rectangle
    std::int32_t number_width = 0;
    std::int32_t content_left = 0;
    bool has_drum_fill = false;
    RECT drum_fill;
    std::vector<PRINT_MEASURE_TEXT> chords;
    bool has_band_style = false;
    RECT band_style_box;
    PRINT_MEASURE_TEXT band_style;
    bool has_comment = false;
    PRINT_MEASURE_TEXT comment;
    std::vector<PRINT_HASH_MARK> hash_marks;
    bool has_part_name = false;
    RECT part_name_box;
    PRINT_MEASURE_TEXT part_name;  // vertically centred
    bool part_name_centered = false;  // else left-aligned and cut at the rectangle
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

    // A text's width and height in a font of the given height.
    using TextExtent = std::function<SIZE32(const PRINT_FONT& font, std::int32_t height, const std::string& text)>;
    // The font's average character width.
    using CharWidth = std::function<std::int32_t(const PRINT_FONT& font, std::int32_t height)>;

    CChordSheetLayout(const CPrintSettings& settings, CSong& song, TextMetrics metrics);
    // Without them texts measure half their height per character.
    void set_text_extent(TextExtent extent, CharWidth char_width);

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

    // The document's name, printed as the title of a song that has none; unset, the
    // song's title prints as it is.
    std::string m_untitled_name;

    RECT m_row_rect;
    RECT m_staff_rect;
    RECT m_drum_fill_rect;
    RECT m_number_rect;
    RECT m_chord_rect;
    RECT m_band_style_rect;
    RECT m_comments_rect;

    // The contents of a measure whose place, clocks and flags are set, on a line at y.
    void layout_measure(PRINT_MEASURE& m, const RECT& staff, std::int32_t y);

private:
    bool part_name_inside(std::uint32_t from, std::uint32_t to);
    SIZE32 extent(const PRINT_FONT& f, const std::string& text) const;
    std::int32_t char_width(const PRINT_FONT& f) const;
    // The row of the template at y with the font's margins taken off.
    RECT text_row(const RECT& row, const PRINT_FONT& f, std::int32_t left, std::int32_t right, std::int32_t y) const;
    void layout_time_sig(PRINT_MEASURE& m, const RECT& staff);
    void layout_hash_marks(PRINT_MEASURE& m, const RECT& staff);
    void layout_part_name(PRINT_MEASURE& m, const RECT& staff);

    const CPrintSettings& m_settings;
    CSong& m_song;
    TextMetrics m_metrics;
    TextExtent m_extent;
    CharWidth m_char_width;
    bool m_done = false;
    std::int32_t m_current_measure = 0;
};
