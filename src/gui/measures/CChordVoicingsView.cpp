/*
 * Builds the two-pane chord voicing window, swaps its right pane on request and keeps its
 * placement and sash width in the global settings when it closes. Until create_content has run,
 * the splitter and pane pointers are null and the accessors answer null. Tab clicks reach the
 * frame as engine messages and lead to switch_right_pane, which puts a new form in and lets the
 * tables form's selection fill it. Song hints go to the tables form, while show_bank hands a bank
 * to whichever form stands on the right.
 */
#include "gui/measures/CChordVoicingsView.h"

#include "gui/base/engine_messages.h"
#include "gui/base/stand_in_views.h"
#include "core/base/settings_values.h"
#include "gui/controls/CSegmentedBitmapCtrl.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/measures/chord_voicing_forms.h"

#include <wx/listbox.h>
#include "core/app/help_contexts.h"
#include "gui/controls/shared_dialogs.h"

#include <wx/sizer.h>
#include <wx/splitter.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(CChordVoicingsView, CSongWindowView);

namespace {

// Above zero, so that dragging the sash to an edge cannot unsplit the window; it also serves as a
// floor for the first sash position.
constexpr int MIN_LEFT_PANE = 40;

}  // namespace

wxWindow* CChordVoicingsView::keyboard_window() const { return m_tables ? m_tables->chord_type_list() : nullptr; }

std::string CChordVoicingsView::frame_title() const {
    return song_frame_title(*this, VIEW_TITLE_KIND::chord_voicings);
}

CVorbelDoc* CChordVoicingsView::doc() const { return dynamic_cast<CVorbelDoc*>(GetDocument()); }

CChordVoicingsForm* CChordVoicingsView::voicings_form() const { return dynamic_cast<CChordVoicingsForm*>(m_right); }

CChordSpecificVoicingsForm* CChordVoicingsView::chord_specific_form() const {
    return dynamic_cast<CChordSpecificVoicingsForm*>(m_right);
}

void CChordVoicingsView::create_content(wxWindow* frame) {
    m_splitter = new wxSplitterWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
    m_splitter->SetMinimumPaneSize(MIN_LEFT_PANE);
    m_tables = new CChordVoicingTablesForm(m_splitter, this);
    answer_help_key(m_tables, HELP_CONTEXT_CHORD_VOICINGS);
    m_kind = VOICING_PANE_KEYBOARDS;
    m_right = make_right_pane(m_kind);
    // The remembered width, but never narrower than the tables form itself.
    const int width = std::max({MIN_LEFT_PANE, g_settings_values.chord_voicings_editor_splitter_width,
                                m_tables->template_size().x});
    // With 250 remembered and a tables form 310 wide, the sash starts at 310.
    m_splitter->SplitVertically(m_tables, m_right, width);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    frame->SetSizer(sizer);
    answer_help_key(frame, HELP_CONTEXT_CHORD_VOICINGS);
    // The tab strips post their clicks three levels up: form, splitter, frame.
    frame->Bind(EVT_ENGINE_MESSAGE, &CChordVoicingsView::on_frame_message, this);
    if (CVorbelDoc* d = doc()) {
        const SETTINGS_VALUES& v = g_settings_values;
        d->restore_view_placement(this, v.chord_voicings_editor_window_placement,
                                  v.chord_voicings_editor_is_minimized != 0, v.chord_voicings_editor_is_maximized != 0);
    }
    // Filled only after both panes are set, since show_bank can reach no form before m_right holds
    // one.
    m_tables->refill();
}

CTemplateForm* CChordVoicingsView::make_right_pane(int kind) {
    // Every kind but the chord-specific one gives the keyboards form. One arm is cast to the base
    // class because the two pointer types have no common type of their own.
    CTemplateForm* form = kind == VOICING_PANE_CHORD_SPECIFIC
                              ? static_cast<CTemplateForm*>(new CChordSpecificVoicingsForm(m_splitter, this))
                              : new CChordVoicingsForm(m_splitter, this);
    // The forms keep their controls' keys from the frame.
    answer_help_key(form, HELP_CONTEXT_CHORD_VOICINGS);
    return form;
}

void CChordVoicingsView::on_frame_message(CEngineMessageEvent& event) {
    if (event.message() != WM_BITMAP_SEGMENT_CLICK) {
        event.Skip();
        return;
    }
    // The segment number doubles as the pane kind, 0 for the keyboards and 1 for the
    // chord-specific form; other numbers are dropped.
    const auto segment = static_cast<int>(event.wparam());
    if (segment == 0 || segment == 1) switch_right_pane(segment);
}

void CChordVoicingsView::switch_right_pane(int kind) {
    if (!m_splitter || kind == m_kind) return;
    CTemplateForm* next = make_right_pane(kind);
    CTemplateForm* old = m_right;
    // ReplaceWindow only exchanges the panes and does not delete the old one, hence the Destroy
    // below. m_right moves on before that, so the accessors never hand out a destroyed form.
    m_splitter->ReplaceWindow(old, next);
    m_right = next;
    m_kind = kind;
    old->Destroy();
    m_splitter->UpdateSize();
    if (m_tables) m_tables->selection_changed();
}

// The chord-specific form takes no root, and its branch answers true, as does a view without a
// right pane.
bool CChordVoicingsView::show_bank(int table_index, int chord_type, int root) {
    if (auto* keyboards = voicings_form()) return keyboards->show(table_index, chord_type, root);
    if (auto* specific = chord_specific_form()) specific->show(table_index, chord_type);
    return true;
}

void CChordVoicingsView::OnUpdate(wxView*, wxObject* hint_object) {
    const int hint = CHintObject::number_of(hint_object);
    if (hint != HINT_SONG_CHANGED && hint != HINT_VOICING_TABLES_CHANGED) return;
    if (!m_tables) return;
    wxWindow* frame = GetFrame();
    // Frozen while the tables form updates, so that its steps do not show one by one; each Freeze
    // needs its Thaw.
    if (frame) frame->Freeze();
    m_tables->update_from_song();
    if (frame) {
        frame->Thaw();
        frame->Refresh();
    }
}

void CChordVoicingsView::save_state() {
    // An unsplit window has no sash to read, so the earlier width stays. A sash at 20 with a
    // minimum of 40 is stored as 40.
    if (m_splitter && m_splitter->IsSplit())
        g_settings_values.chord_voicings_editor_splitter_width =
            std::max(m_splitter->GetSashPosition(), m_splitter->GetMinimumPaneSize());
}

bool CChordVoicingsView::OnClose(bool delete_window) {
    // Placement and sash are read before the base class closes the view, while frame and splitter
    // still exist.
    if (CVorbelDoc* d = doc(); d && GetFrame()) {
        bool iconic = false, maximized = false;
        d->get_view_placement(this, g_settings_values.chord_voicings_editor_window_placement, iconic, maximized);
        g_settings_values.chord_voicings_editor_is_minimized = iconic ? 1 : 0;
        g_settings_values.chord_voicings_editor_is_maximized = maximized ? 1 : 0;
    }
    save_state();
    return CSongWindowView::OnClose(delete_window);
}
