/*
 * Moves values between a form's controls and plain variables, finding each control by its id. A
 * control that is missing or of another type is tolerated: reading gives -1, false or an empty
 * text, and writing does nothing. Typed numbers pass from field_text through the parser to refuse,
 * which turns an error text into a message and a false result. remake_page_later stands apart and
 * rebuilds the shown page after the current event.
 */
#include "gui/styleeditor/style_page_fields.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/dialog_exchange.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/style_pages.h"

#include <wx/checkbox.h>
#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

namespace {

// A CValueEdit holds its text control inside itself, so it is tried first; a plain text control is
// found by the second lookup.
wxTextCtrl* text_of(const CTemplateForm& form, int id) {
    if (auto* edit = form.item<CValueEdit>(id)) return edit->text_ctrl();
    return form.item<wxTextCtrl>(id);
}

// An empty error means the text was good. Otherwise the message is shown first and the focus set
// after it, so the field has the focus when the user carries on.
bool refuse(CTemplateForm& form, int id, const std::string& error) {
    if (error.empty()) return true;
    warning_box(error);
    if (wxTextCtrl* text = text_of(form, id)) text->SetFocus();
    return false;
}

}  // namespace

void fill_list(CTemplateForm& form, int id, const std::vector<std::string>& items, int row) {
    if (auto* combo = form.item<CColorComboBox>(id)) combo->fill(items, row);
}

int list_row(const CTemplateForm& form, int id) {
    const auto* combo = form.item<CColorComboBox>(id);
    // A missing list gives -1, the same value fill_list takes for no row.
    return combo ? combo->GetSelection() : -1;
}

void select_list_row(CTemplateForm& form, int id, int row) {
    if (auto* combo = form.item<CColorComboBox>(id)) combo->SetSelection(row);
}

std::string list_text(const CTemplateForm& form, int id) {
    const auto* combo = form.item<CColorComboBox>(id);
    return combo ? combo->get_selected_text() : std::string();
}

bool is_checked(const CTemplateForm& form, int id) {
    const auto* box = form.item<wxCheckBox>(id);
    return box && box->GetValue();
}

void set_checked(CTemplateForm& form, int id, bool on) {
    if (auto* box = form.item<wxCheckBox>(id)) box->SetValue(on);
}

void show_items(CTemplateForm& form, std::initializer_list<int> ids, bool show) {
    for (int id : ids)
        if (wxWindow* w = form.find_item(id)) w->Show(show);
}

bool read_unsigned_field(CTemplateForm& form, int id, unsigned& value) {
    // A missing field is read as an empty text, so the parser decides what comes of it.
    return refuse(form, id, read_unsigned(field_text(form, id), value));
}

bool read_int_field(CTemplateForm& form, int id, int& value) {
    return refuse(form, id, read_int(field_text(form, id), value));
}

std::string field_text(const CTemplateForm& form, int id) {
    const wxTextCtrl* text = text_of(form, id);
    return text ? text->GetValue().utf8_string() : std::string();
}

void set_field_text(CTemplateForm& form, int id, const std::string& text) {
    if (wxTextCtrl* t = text_of(form, id)) t->ChangeValue(wxString::FromUTF8(text));
}

void remake_page_later(CStylePage& page) {
    CSongTreeView* tree_view = page.tree();
    if (!tree_view) return;
    // The weak reference becomes null when the tree control is destroyed, and the posted call then
    // does nothing. The call is posted to the application and holds no pointer to the page, since
    // the page may be gone by the time it runs.
    wxWeakRef<wxWindow> alive(tree_view->tree_ctrl());
    wxTheApp->CallAfter([alive, tree_view] {
        if (alive) tree_view->on_sel_changed();
    });
}

