#pragma once
// "Printer Font Settings": face, size, style and the space above and below one printed
// text kind. It edits the record in place while open (the sample follows it); Cancel
// puts the record back as it was.
#include "gui/controls/CTemplateDialog.h"
#include "core/measures/PRINT_FONT.h"

#include <wx/font.h>

#include <string>

enum : int {
    PRINTER_FONT_BOLD_ID = 5912,
    PRINTER_FONT_BOTTOM_MARGIN_ID = 5913,
    PRINTER_FONT_NAME_ID = 5914,
    PRINTER_FONT_SAMPLE_ID = 5915,
    PRINTER_FONT_ITALIC_ID = 5916,
    PRINTER_FONT_SIZE_ID = 5917,
    PRINTER_FONT_TOP_MARGIN_ID = 5918,
    PRINTER_FONT_UNDERLINE_ID = 5919,
};

class CPrinterFontSettingsDlg : public CTemplateDialog {
public:
    explicit CPrinterFontSettingsDlg(wxWindow* parent);

    PRINT_FONT* m_font = nullptr;
    std::string m_caption;

    void show_font();
    void read_font();
    void update_sample();

protected:
    void on_init() override;
    void on_ok() override;
    void on_cancel() override;

private:
    void fill_font_list();

    PRINT_FONT m_saved_font;
    wxFont m_sample_font;
};
