/*
 * Keeps a list of step configurations by control id and shows one arrow window beside the edit
 * that gains the focus. Focus events from watched edits are packed into a command word and go
 * through on_edit_focus, the same entry a dialog can call itself. Showing copies the matching
 * configuration into m_current and hands it to the new arrows. The arrows are a child of the
 * dialog, so either this object or the dialog may end them first, and m_arrows is cleared in both
 * cases.
 */
#include "gui/controls/CPopupSpinCtrl.h"

#include "gui/controls/CPopupSpinArrows.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/base/key_dispatch.h"

#include <wx/app.h>
#include <wx/window.h>

#include <new>
#include <utility>

CPopupSpinCtrl::~CPopupSpinCtrl() {
    for (wxWeakRef<wxWindow>& edit : m_watched) {
        // Edits that are already destroyed have a null reference; the living ones must be unbound,
        // or their next focus event would call into a dead object.
        if (!edit) continue;
        edit->Unbind(wxEVT_SET_FOCUS, &CPopupSpinCtrl::on_focus, this);
        edit->Unbind(wxEVT_KILL_FOCUS, &CPopupSpinCtrl::on_focus, this);
    }
    remove_arrows();
    remove_all_fields();
}

// --- configurations -------------------------------------------------------------

void CPopupSpinCtrl::append(const SPIN_FIELD& field) {
    try {
        m_fields.add(new SPIN_FIELD(field));
    } catch (const std::bad_alloc&) {
        remove_all_fields();
    }
}

void CPopupSpinCtrl::add_number_field(int id, int min, int max, int large_step) {
    // Small step, side, gap and width come from the default as it stands now, so set the default
    // before adding fields; later changes to it do not reach this copy.
    SPIN_FIELD field = m_default_field;
    field.id = id;
    field.min = min;
    field.max = max;
    field.large_step = large_step;
    field.mode = SPIN_MODE_NUMBER;
    append(field);
}

void CPopupSpinCtrl::add_note_field(int id) {
    SPIN_FIELD field = m_default_field;
    field.id = id;
    field.min = 0;
    field.max = 127;
    field.small_step = 1;
    field.large_step = 12;
    field.mode = SPIN_MODE_NOTE;
    append(field);
}

void CPopupSpinCtrl::add_field(const SPIN_FIELD* field) {
    if (field) append(*field);
}

void CPopupSpinCtrl::remove_all_fields() { m_fields.remove_all(); }

// Searches in array order, so of two configurations with the same id the later one is not reached.
SPIN_FIELD* CPopupSpinCtrl::first_field(int id) const {
    for (SPIN_FIELD* field : m_fields)
        if (field->id == id) return field;
    return nullptr;
}

bool CPopupSpinCtrl::find_field(int id, SPIN_FIELD& field) const {
    if (const SPIN_FIELD* found = first_field(id)) {
        field = *found;
        return true;
    }
    // On this path the caller's field is left untouched.
    if (!m_allow_defaults) return false;
    field = m_default_field;
    field.id = id;
    return true;
}

template <class Change>
bool CPopupSpinCtrl::change_field(int id, Change change) {
    SPIN_FIELD* field = first_field(id);
    if (!field) return false;
    change(*field);
    // m_current is a separate copy, so it needs the same change as the stored configuration.
    if (m_current.id == id) change(m_current);
    return true;
}

bool CPopupSpinCtrl::set_field_large_step(int id, int step) {
    return change_field(id, [step](SPIN_FIELD& f) { f.large_step = step; });
}

bool CPopupSpinCtrl::set_field_mode(int id, int mode) {
    return change_field(id, [mode](SPIN_FIELD& f) { f.mode = mode; });
}

bool CPopupSpinCtrl::set_field_range(int id, int min, int max) {
    return change_field(id, [min, max](SPIN_FIELD& f) {
        f.min = min;
        f.max = max;
    });
}

// --- focus ----------------------------------------------------------------------

int CPopupSpinCtrl::on_edit_focus(wxWindow* dialog, unsigned command, wxWindow* control) {
    // For control 1001 gaining the focus the word is 0x010003E9, and the shift leaves 0x0100. The
    // low half is not read here; the id is taken from the control.
    const unsigned notification = command >> 16;
    if (!dialog || !is_edit_window(control) || (notification != EN_SETFOCUS && notification != EN_KILLFOCUS))
        return 0;
    m_dialog = dialog;
    if (notification == EN_KILLFOCUS) remove_arrows();
    else show_arrows(dialog, control);
    return 0;
}

void CPopupSpinCtrl::show_arrows(wxWindow* dialog, wxWindow* edit) {
    m_edit = edit;
    m_edit_id = edit->GetId();
    if (!find_field(m_edit_id, m_current)) return;
    remove_arrows();
    wxRect place = edit->GetScreenRect();
    // The edit may sit inside a nested panel while the arrows are a direct child of the dialog, so
    // its place is converted by way of the screen.
    place.SetPosition(dialog->ScreenToClient(place.GetPosition()));
    const int right = place.GetRight();   // the edit's last column
    // For an edit at x 100, 50 wide, with gap 2 and arrows 14 wide: side 1 gives 149 + 2 = 151,
    // any other side 100 - 14 - 2 = 84.
    const int left = m_current.side == 1 ? right + m_current.gap : place.x - m_current.width - m_current.gap;
    const wxRect arrows(left, place.y + m_vertical_offset, m_current.width, place.height);
    m_arrows = new CPopupSpinArrows(edit, m_current);
    if (!m_arrows->create(dialog, arrows, POPUP_SPIN_ID)) {
        delete m_arrows;
        m_arrows = nullptr;
        return;
    }
    // The dialog may go first and take the arrows with it.
    m_arrows->Bind(wxEVT_DESTROY, &CPopupSpinCtrl::on_arrows_destroyed, this);
}

void CPopupSpinCtrl::on_arrows_destroyed(wxWindowDestroyEvent& event) {
    // Destroy events also travel up from child windows, so the pointer is cleared only when the
    // arrows themselves are going.
    if (event.GetEventObject() == m_arrows) m_arrows = nullptr;
    event.Skip();
}

// The arrows may be the window under the mouse: they go once the current event is done.
void CPopupSpinCtrl::remove_arrows() {
    if (!m_arrows) return;
    // The member is cleared first, so a focus event raised while hiding would find nothing left to
    // remove.
    CPopupSpinArrows* arrows = std::exchange(m_arrows, nullptr);
    // The destruction can happen after this object is gone, so its handler must not stay bound.
    arrows->Unbind(wxEVT_DESTROY, &CPopupSpinCtrl::on_arrows_destroyed, this);
    arrows->Hide();
    if (wxTheApp) wxTheApp->ScheduleForDestruction(arrows);
    else delete arrows;
}

// Walks the whole window tree with an explicit stack. Call it once, after the controls exist:
// edits made later are not seen, and a second call would bind the same handlers again.
void CPopupSpinCtrl::watch_edits(wxWindow* dialog) {
    if (!dialog) return;
    m_dialog = dialog;
    std::vector<wxWindow*> pending(dialog->GetChildren().begin(), dialog->GetChildren().end());
    while (!pending.empty()) {
        wxWindow* window = pending.back();
        pending.pop_back();
        for (wxWindow* child : window->GetChildren()) pending.push_back(child);
        if (!is_edit_window(window)) continue;
        window->Bind(wxEVT_SET_FOCUS, &CPopupSpinCtrl::on_focus, this);
        window->Bind(wxEVT_KILL_FOCUS, &CPopupSpinCtrl::on_focus, this);
        m_watched.emplace_back(window);
    }
}

void CPopupSpinCtrl::on_focus(wxFocusEvent& event) {
    // Skipping lets the edit do its own focus handling as well, which native text controls rely
    // on.
    event.Skip();
    auto* edit = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!edit) return;
    const unsigned notification = event.GetEventType() == wxEVT_SET_FOCUS ? EN_SETFOCUS : EN_KILLFOCUS;
    // The mask keeps a negative id out of the notification half: -1 becomes 0xFFFF.
    on_edit_focus(m_dialog, (notification << 16) | (static_cast<unsigned>(edit->GetId()) & 0xFFFF), edit);
}
