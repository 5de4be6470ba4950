#include "gui/measures/CMeasuresPrintout.h"

#include "gui/measures/CMeasuresPrinter.h"

#include <wx/dc.h>

CMeasuresPrintout::CMeasuresPrintout(CMeasuresPrinter& printer, const wxString& title)
    : wxPrintout(title), m_printer(printer) {}

// The printable area from the printer's own figures; a drawing context made from a
// native surface may report no size of its own.
PRINT_INFO CMeasuresPrintout::info_for(int page) const {
    PRINT_INFO info;
    int ppi_x = 0, ppi_y = 0, w = 0, h = 0;
    GetPPIPrinter(&ppi_x, &ppi_y);
    GetPageSizePixels(&w, &h);
    info.ppi_x = ppi_x > 0 ? ppi_x : 72;
    info.ppi_y = ppi_y > 0 ? ppi_y : 72;
    info.current_page = page;
    info.draw_rect = RECT{0, 0, static_cast<std::int32_t>(w * 1000LL / info.ppi_x),
                          static_cast<std::int32_t>(h * 1000LL / info.ppi_y)};
    return info;
}

void CMeasuresPrintout::OnPreparePrinting() {
    wxDC* dc = GetDC();
    if (!dc) return;
    PRINT_INFO info = info_for(1);
    m_pages = m_printer.count_pages(*dc, info);
}

void CMeasuresPrintout::OnBeginPrinting() {
    wxPrintout::OnBeginPrinting();
    if (wxDC* dc = GetDC()) {
        PRINT_INFO info = info_for(1);
        m_printer.begin_printing(*dc, info);
    }
}

void CMeasuresPrintout::OnEndPrinting() {
    if (wxDC* dc = GetDC()) {
        PRINT_INFO info = info_for(1);
        m_printer.end_printing(*dc, info);
    }
    wxPrintout::OnEndPrinting();
}

bool CMeasuresPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc) return false;
    PRINT_INFO info = info_for(page);
    m_printer.prepare_dc(*dc, &info);
    m_printer.print_page(*dc, info);
    return true;
}

bool CMeasuresPrintout::HasPage(int page) { return page >= 1 && page <= m_pages; }

void CMeasuresPrintout::GetPageInfo(int* min_page, int* max_page, int* from_page, int* to_page) {
    *min_page = 1;
    *max_page = m_pages;
    *from_page = 1;
    *to_page = m_pages;
}
