#include "gui/measures/CMeasuresPrintout.h"

#include "gui/measures/CMeasuresPrinter.h"

#include <wx/dc.h>

#include <algorithm>
#include <cstdint>

CMeasuresPrintout::CMeasuresPrintout(CMeasuresPrinter& printer, const wxString& title)
    : wxPrintout(title), m_printer(printer) {}

namespace {

// GTK draws from the paper's corner and names no margin a printer leaves unprinted: the
// printable area is the paper less the quarter inch that GTK's page setup gives every
// paper, so that the sheet's own margins count from where a printer can print.
constexpr std::int32_t PRINTABLE_MARGIN = 250;   // thousandths of an inch

}  // namespace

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
    const auto width = static_cast<std::int32_t>(w * 1000LL / info.ppi_x);
    const auto height = static_cast<std::int32_t>(h * 1000LL / info.ppi_y);
    const std::int32_t margin = std::min({PRINTABLE_MARGIN, width / 4, height / 4});
    info.draw_rect = RECT{margin, margin, width - margin, height - margin};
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
