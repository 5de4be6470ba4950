#pragma once
// What the two colour pages share: a colour button per colour setting, each editing
// its setting in place at once, and the export and import of the view's colour
// scheme. Close raises the page's flag, so the views take the colours.
#include "gui/app/CSAPrefsSubDlg.h"

#include <string>

class CColorButton;

class CViewColorsPrefsPage : public CSAPrefsSubDlg {
public:
    struct SCHEME {
        const COLOR_ROW* rows;
        int row_count;
        int import_id;
        int export_id;
        void (*export_scheme)(const std::string& path);
        bool (*import_scheme)(const std::string& path);
    };

    CColorButton* button(int row) const;
    const SCHEME& scheme() const { return m_scheme; }
    void export_color_scheme();
    void import_color_scheme();

protected:
    // The buttons stand in `columns` columns of `button_width` dialog units.
    CViewColorsPrefsPage(int page, const SCHEME& scheme, int width, int height, int button_width, int rows_per_column);
    void set_up() override;
    void on_command(int id) override;

private:
    SCHEME m_scheme;
};
