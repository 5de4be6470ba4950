#pragma once
// The print job of a measures view: the print loop's calls forwarded to the chord-sheet
// engine. The page count is found by laying the pages out once with the printer's fonts,
// so the print dialog's page range works and the loop ends after the last measure.
#include "gui/measures/CMeasuresPrinter.h"

#include <wx/print.h>


class CMeasuresPrintout : public wxPrintout {
public:
    CMeasuresPrintout(CMeasuresPrinter& printer, const wxString& title);

    void OnPreparePrinting() override;
    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    bool OnPrintPage(int page) override;
    bool HasPage(int page) override;
    void GetPageInfo(int* min_page, int* max_page, int* from_page, int* to_page) override;

private:
    PRINT_INFO info_for(int page) const;

    CMeasuresPrinter& m_printer;
    int m_pages = 1;
};
