#include "gui/controls/CTemplateForm.h"

#include "gui/base/classic_scrollbars.h"
#include "gui/base/command_ids.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CTemplateDialog.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/controls/shared_dialogs.h"

#include <wx/dcclient.h>

CTemplateForm::CTemplateForm(wxWindow* parent, const DIALOG_TEMPLATE& form_template, wxWindowID id)
    : m_background(form_template.background), m_template(form_template) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);   // the form tiles its own background
    // A window made at no size makes GTK lay out scroll bars of negative length.
    Create(parent, id, wxDefaultPosition, wxSize(200, 200), wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL);
    // In a pane shorter than the form its lower rows lie below the edge: the scroll bar
    // stands beside the form, where it shows without a pointer resting on it.
    use_classic_scrollbars(this);
    // As in a dialog, the controls' commands and their update events end at the form:
    // the frames above would take the template's ids for their own commands.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    Bind(wxEVT_PAINT, &CTemplateForm::on_paint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        Refresh(false);
        e.Skip();
    });
}

void CTemplateForm::build() {
    if (m_built) return;
    m_built = true;
    build_template_items(this, m_template, m_factories);
    for (const DIALOG_ITEM& entry : m_template.items)
        if (entry.kind == DLG_BUTTON || entry.kind == DLG_DEFAULT_BUTTON)
            shade_in_place(dynamic_cast<CShadedButton*>(find_item(entry.id)));
    SetScrollRate(5, 5);
    SetVirtualSize(template_size());
}

// A form hides the controls its record does not use.
void CTemplateForm::ScrollWindow(int dx, int dy, const wxRect* rect) {
    scroll_past_hidden_children(this, [&] { wxScrolledWindow::ScrollWindow(dx, dy, rect); });
}

wxWindow* CTemplateForm::find_item(int id) const { return FindWindow(menu_id(id)); }

wxSize CTemplateForm::template_size() const {
    return ConvertDialogToPixels(wxSize(m_template.width, m_template.height));
}

void CTemplateForm::on_paint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (m_background) tile_cached_bitmap(dc, m_background, wxRect(GetClientSize()));
}
