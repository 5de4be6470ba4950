/*
 * Drives a preferences page from a table of fields, so a simple page needs only a template. The
 * constructor looks up the table, create_page builds the controls and calls set_up and put, and
 * on_ok calls get to store the values. Each field is matched to its control by id, and the values
 * travel in a vector with the table's order.
 */
#include "gui/app/CSAPrefsSubDlg.h"

#include "gui/base/CHelpSystem.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/dialog_exchange.h"
#include "gui/controls/shared_dialogs.h"

#include <wx/settings.h>

// Settings are captured in m_kept here, before the page can change them, for on_ok to hand on
// later. The edit factories must be in place before create_page builds the template.
CSAPrefsSubDlg::CSAPrefsSubDlg(int page, const DIALOG_TEMPLATE& dialog_template)
    : m_page(page), m_template(dialog_template), m_fields(pref_fields_of(page)), m_kept(watched_settings()) {
    for (int i = 0; i < m_fields.count; ++i)
        if (m_fields.fields[i].kind == PREF_VALUE) set_item_factory(m_fields.fields[i].id, CValueEdit::item_factory());
}

bool CSAPrefsSubDlg::create_page(wxWindow* frame, const wxRect& rect) {
    if (m_created) return true;
    if (!Create(frame, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxTAB_TRAVERSAL | wxBORDER_NONE)) return false;
    m_created = true;
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    build_template_items(this, m_template, m_factories);
    for (const DIALOG_ITEM& entry : m_template.items)
        if (entry.kind == DLG_BUTTON) shade_in_place(item<CShadedButton>(entry.id));
    // Buttons report the id made by menu_id; the loop turns it back into the template's id, which
    // is what on_command gets. An id not in the template passes unchanged.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        int id = e.GetId();
        for (const DIALOG_ITEM& entry : m_template.items)
            if (menu_id(entry.id) == id) id = entry.id;
        on_command(id);
    });
    set_up();
    put();
    return true;
}

wxWindow* CSAPrefsSubDlg::find_item(int id) const { return FindWindow(menu_id(id)); }

// Sets type and range before put fills in the values; fields of other kinds are skipped.
void CSAPrefsSubDlg::set_up() {
    for (int i = 0; i < m_fields.count; ++i) {
        const PREF_FIELD& field = m_fields.fields[i];
        auto* edit = item<CValueEdit>(field.id);
        if (field.kind != PREF_VALUE || !edit) continue;
        edit->set_value_type(field.value_type, true);
        int min = 0, max = 0;
        pref_field_range(field, min, max);
        edit->set_range(min, max);
    }
}

void CSAPrefsSubDlg::put() {
    const std::vector<std::int64_t> shown = read_pref_fields(m_fields);
    for (int i = 0; i < m_fields.count; ++i) {
        wxWindow* window = find_item(m_fields.fields[i].id);
        if (auto* edit = dynamic_cast<CValueEdit*>(window)) edit->set_value(static_cast<int>(shown[i]));
        else if (window) set_check_state(window, static_cast<int>(shown[i]));
    }
}

// Starts from the stored values, so a field without a control on the page is written back
// unchanged.
void CSAPrefsSubDlg::get() {
    std::vector<std::int64_t> shown = read_pref_fields(m_fields);
    for (int i = 0; i < m_fields.count; ++i) {
        wxWindow* window = find_item(m_fields.fields[i].id);
        if (auto* edit = dynamic_cast<CValueEdit*>(window)) shown[i] = edit->get_value();
        else if (window) shown[i] = get_check_state(window);
    }
    store_pref_fields(m_fields, shown);
}

void CSAPrefsSubDlg::on_ok() {
    get();
    // Comes after get, so the new values are already stored; without m_changes the flag is simply
    // not raised.
    if (m_changes) raise_applied_flag(m_page, m_kept, *m_changes);
}

void CSAPrefsSubDlg::show_help() { g_help_system.show_topic(PREFS_PAGES[m_page].help_context, this); }

// Asks the main frame's update handlers as a menu would. If none of them sets a state, the command
// counts as enabled; without a frame or the command it is disabled.
bool CSAPrefsSubDlg::app_command_enabled(int command) {
    CMainFrame* frame = wxGetApp().main_frame();
    if (!frame || !frame->has_command(menu_id(command))) return false;
    wxUpdateUIEvent update(menu_id(command));
    update.SetEventObject(frame);
    frame->ProcessWindowEvent(update);
    return !update.GetSetEnabled() || update.GetEnabled();
}

void CSAPrefsSubDlg::run_app_command(int command) {
    CMainFrame* frame = wxGetApp().main_frame();
    // This also covers a null frame, for which app_command_enabled returns false, so frame can be
    // used below.
    if (!app_command_enabled(command)) return;
    wxCommandEvent run(wxEVT_MENU, menu_id(command));
    run.SetEventObject(frame);
    frame->ProcessWindowEvent(run);
}
