#pragma once
// Prints the song of a measures view as a chord sheet. CChordSheetLayout places every
// line, measure and text in thousandths of an inch; this class measures texts with the
// printer's fonts, draws what the layout placed, and answers the print loop.
//
// Drawing goes through a small adapter: a length of the layout becomes device pixels by
// the printer's resolution, and a distance below the top of the printable area becomes a
// device y below its origin (the layout's y grows downwards, as the device's does).
#include "core/measures/CChordSheetLayout.h"

#include <wx/font.h>
#include <wx/pen.h>

#include <memory>

class CMeasuresView;
class CPrintSettings;
class CSong;
class wxDC;

// What the print loop tells the engine and what it answers.
struct PRINT_INFO {
    int current_page = 1;
    RECT draw_rect;  // the printable area in thousandths of an inch, from 0
    bool continue_printing = true;
    int ppi_x = 1000;  // device pixels per inch
    int ppi_y = 1000;
};

class CMeasuresPrinter {
public:
    CMeasuresPrinter() = default;
    virtual ~CMeasuresPrinter();
    CMeasuresPrinter(const CMeasuresPrinter&) = delete;
    CMeasuresPrinter& operator=(const CMeasuresPrinter&) = delete;

    // The measure holding the clock becomes the first or last printed.
    void set_first_measure(std::uint32_t clock);
    void set_last_measure(std::uint32_t clock);

    void begin_printing(wxDC& dc, PRINT_INFO& info);
    void prepare_dc(wxDC& dc, PRINT_INFO* info);
    void print_page(wxDC& dc, PRINT_INFO& info);
    void end_printing(wxDC& dc, PRINT_INFO& info);
    bool done() const { return m_done; }
    // The pages a print of the settings' range takes, counted with the printer's fonts.
    int count_pages(wxDC& dc, PRINT_INFO& info);

    CMeasuresView* m_view = nullptr;
    CPrintSettings* m_settings = nullptr;

    // The song printed: the view's unless one is given (tests, printing without a window).
    CSong* m_song = nullptr;

private:
    CSong* song() const;
    void create_fonts();
    void create_pens();
    void prepare_layout(wxDC& dc, const PRINT_INFO& info);
    // Lays out pages up to the one asked for, so that any page of a range can print.
    PRINT_PAGE page_at(int number, const RECT& draw);

    int px(std::int32_t thousandths) const;
    int dx(std::int32_t x) const;
    int dy(std::int32_t y) const;
    wxRect device_rect(const RECT& r) const;
    const wxFont& font(int index) const { return m_fonts[index]; }
    const PRINT_FONT& record(int index) const;
    void fill(wxDC& dc, const RECT& r, COLORREF colour) const;
    void frame(wxDC& dc, const RECT& r, const wxPen& pen, bool lower_edge_inside) const;
    enum TextPlace { TOP_CENTRE, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_CENTRE, MIDDLE_LEFT, MIDDLE_CENTRE };
    // One line as typed (an "&" prints), in the font's colour; clipped to the rectangle
    // when asked, over the page colour when opaque.
    void text(wxDC& dc, int font_index, const std::string& s, const RECT& r, TextPlace place, bool clip,
              bool opaque = false) const;
    void draw_header(wxDC& dc, const PRINT_PAGE& page) const;
    void draw_line(wxDC& dc, const PRINT_LINE& line, const PRINT_PAGE& page) const;
    void draw_measure(wxDC& dc, const PRINT_MEASURE& m, const PRINT_LINE& line) const;

    bool m_done = false;
    wxFont m_fonts[CPrintSettings::FONT_COUNT];
    wxPen m_staff_pen;
    wxPen m_part_name_pen;
    wxPen m_band_style_pen;
    std::unique_ptr<CChordSheetLayout> m_layout;
    int m_next_page = 1;
    double m_scale_x = 1.0;  // device pixels per thousandth of an inch
    double m_scale_y = 1.0;
    wxDC* m_measuring_dc = nullptr;
};
