#pragma once
// "Choose Colors": up to 45 named colour variables of the caller, each on a colour
// button that edits it in place (the caller sees every change at once). Cancel puts
// back the colours found at opening; Export copies "name = RGB(r, g, b);" lines to
// the clipboard.
#include "gui/controls/CTemplateDialog.h"

#include <string>
#include <vector>

class CColorButton;

inline constexpr int CHOOSE_COLORS_FIRST_BUTTON_ID = 5061;
inline constexpr int CHOOSE_COLORS_BUTTON_COUNT = 45;
inline constexpr int CHOOSE_COLORS_EXPORT_ID = 5106;
inline constexpr int CHOOSE_COLORS_IMPORT_ID = 5107;

// The caller's colours, name for name; at most 45 entries.
class CColorList {
public:
    virtual ~CColorList() = default;
    void add(const std::string& name, COLORREF* color);
    std::string get_name(int index) const { return m_names.at(index); }
    int count() const { return static_cast<int>(m_colors.size()); }

    std::vector<COLORREF*> m_colors;
    std::vector<std::string> m_names;
};

// The export text of the list: one line per colour.
std::vector<std::string> color_list_lines(const CColorList& list);

class CChooseColorsDlg : public CTemplateDialog {
public:
    explicit CChooseColorsDlg(wxWindow* parent);

    CColorButton* button(int index) const;

    CColorList m_color_list;

protected:
    void on_init() override;
    void on_cancel() override;
    void on_command(int id) override;

private:
    std::vector<COLORREF> m_opening_colors;
};
