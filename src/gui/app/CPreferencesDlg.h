#pragma once
// The Preferences dialog: a tree of page names at the left, one page at a time at the
// right under a caption bar. A page window is made the first time it is shown and
// kept until the dialog ends; Close validates, then applies every page made, in tree
// order; Cancel applies none (what pages wrote at once stays written).
//
// Keys: Escape in the tree or on the buttons does nothing, Escape on a page control
// is Cancel; Enter presses Close, except in a multi-line edit and on a focused button.
#include "gui/controls/dialog_template.h"

#include <wx/dialog.h>

#include <string>
#include <vector>

class CPrefsCaption;
class CSAPrefsSubDlg;
class wxTreeCtrl;
class wxTreeEvent;

class CPreferencesDlg : public wxDialog {
public:
    static constexpr int TEMPLATE_ID = 554;
    static constexpr int TREE_ID = 5910;
    static constexpr int HELP_ID = HELP_BUTTON_ID;
    static constexpr int CAPTION_ID = 5789;

    explicit CPreferencesDlg(wxWindow* parent);
    ~CPreferencesDlg() override;

    // Pages are all added before the window is made, and belong to the dialog from
    // then on; a parent page must come before its children. False once the window exists.
    bool add_page(CSAPrefsSubDlg* page, const std::string& caption, CSAPrefsSubDlg* parent = nullptr);
    void set_title(const std::string& title) { m_title = title; }
    void set_constant_text(const std::string& text) { m_constant_text = text; }

    // Makes the window with its tree and shows the start page.
    bool create();
    // create, then the modal loop; IDOK (Close) or IDCANCEL.
    int run();

    // Shows page `index` (made on its first showing) and selects its tree item.
    bool show_page(int index);
    void on_ok();
    void on_cancel();
    void on_help();

    int page_count() const { return static_cast<int>(m_pages.size()); }
    CSAPrefsSubDlg* page(int index) const;
    wxTreeCtrl* tree() const { return m_tree; }
    CPrefsCaption* caption() const { return m_caption; }
    wxWindow* find_item(int id) const;
    // Where pages are placed, in client coordinates.
    const wxRect& page_rect() const { return m_page_rect; }

    int m_start_page = 0;
    int m_current_page = -1;

private:
    struct PREFS_PAGE_ENTRY {
        CSAPrefsSubDlg* page;
        int template_id;
        CSAPrefsSubDlg* parent;
        std::string caption;
    };

    void on_tree_selection(wxTreeEvent& event);
    void on_char_hook(wxKeyEvent& event);
    void end_dialog(int code);
    bool inside_page(const wxWindow* window) const;

    std::vector<PREFS_PAGE_ENTRY> m_pages;
    std::vector<void*> m_tree_items;   // wxTreeItemId handles, by page index
    std::string m_title = "Untitled";
    std::string m_constant_text;
    wxWindow* m_parent;
    wxRect m_page_rect;
    wxTreeCtrl* m_tree = nullptr;
    CPrefsCaption* m_caption = nullptr;
    bool m_created = false;
    bool m_selecting = false;
};
