#pragma once
// The base of the Preferences dialog's pages: a child window built from a dialog
// template the first time the page is shown, with the option fields of its page
// moved to and from the settings, its buttons' commands, its change flag and its
// help topic. A page never refuses Close.
#include "core/app/preferences.h"
#include "gui/controls/CTemplateDialog.h"

#include <wx/panel.h>

#include <map>

class CSAPrefsSubDlg : public wxPanel {
public:
    // `page` is the page's place in the dialog's tree (PREFS_PAGE).
    CSAPrefsSubDlg(int page, const DIALOG_TEMPLATE& dialog_template);

    int page() const { return m_page; }
    int template_id() const { return PREFS_PAGES[m_page].template_id; }
    const DIALOG_TEMPLATE& dialog_template() const { return m_template; }
    // Makes the page window in `frame` from its template, then the set-up and put steps.
    bool create_page(wxWindow* frame, const wxRect& rect);
    bool is_created() const { return m_created; }

    // Close: the data are always valid (values are clamped when read).
    virtual bool validate() { return true; }
    // Close: reads the controls into the settings and raises the page's flag.
    virtual void on_ok();
    virtual void on_cancel() {}
    // Opens the page's help topic.
    void show_help();

    wxWindow* find_item(int id) const;
    template <class T>
    T* item(int id) const {
        return dynamic_cast<T*>(find_item(id));
    }

    PREFERENCES_CHANGES* m_changes = nullptr;

    // The application's menu command, run as from its menu; false when it is disabled.
    static bool app_command_enabled(int command);
    static void run_app_command(int command);

protected:
    void set_item_factory(int id, CTemplateDialog::ItemFactory factory) { m_factories[id] = std::move(factory); }
    // Value types and ranges, list contents.
    virtual void set_up();
    // Settings into the controls, and back.
    virtual void put();
    virtual void get();
    virtual void on_command(int id) { (void)id; }

private:
    int m_page;
    const DIALOG_TEMPLATE m_template;
    std::map<int, CTemplateDialog::ItemFactory> m_factories;
    PREF_FIELDS m_fields;
    PREFS_WATCHED m_kept;
    bool m_created = false;
};
