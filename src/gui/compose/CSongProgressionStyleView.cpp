/*
 * Shows one item of a song's progression style list in a window of its own, known by its clock and
 * not by a kept pointer. The hook set at the end brings up the window already open for a clock, or
 * leaves the clock in g_opening_clock and creates a view, whose create_content takes it. The form
 * finds its record by that clock again before it changes it. Hints sent through the document bring
 * other views up to date, and OnUpdate reloads the form or closes the window once its item is
 * gone.
 */
#include "gui/compose/CSongProgressionStyleView.h"

#include "gui/base/stand_in_views.h"
#include "core/base/message_boxes.h"
#include "core/document/CUndoManager.h"
#include "core/document/progression_style_form.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "core/song/CSong.h"
#include "core/app/help_contexts.h"
#include "gui/controls/shared_dialogs.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// Lets the view be created from its class information, without arguments; this is why the clock
// has to reach it through g_opening_clock.
wxIMPLEMENT_DYNAMIC_CLASS(CSongProgressionStyleView, CSongWindowView);

namespace {

// The clock of the window being opened; the new view takes it before its first update.
std::uint32_t g_opening_clock = 0;

}  // namespace

// --- the song form ------------------------------------------------------------------------

CSongProgressionStyleEditorForm::CSongProgressionStyleEditorForm(wxWindow* parent, CSongProgressionStyleView* view,
                                                                 std::uint32_t clock)
    : CProgressionStyleEditorForm(parent), m_view(view), m_item_clock(clock) {
    // Handlers bound later run first, so this one sees a check box before the base form's. Skip
    // passes the swing and key boxes on to it; without that they would no longer be stored. The
    // button handler below works the same way.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        if (e.GetId() == ID_PROGRESSION_KEEP) on_keep();
        else e.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (e.GetId() == ID_PROGRESSION_DELETE) on_delete();
        else e.Skip();
    });
}

CVorbelDoc* CSongProgressionStyleEditorForm::document() const { return m_view ? m_view->doc() : nullptr; }

// Leaves m_settings null when there is no document or no item at the clock; the base form's
// handlers then do nothing.
void CSongProgressionStyleEditorForm::bind_settings() {
    CVorbelDoc* d = document();
    m_settings = d ? progression_settings_at(d->song(), m_item_clock) : nullptr;
}

void CSongProgressionStyleEditorForm::after_change() {}

void CSongProgressionStyleEditorForm::record_undo(const char* name) {
    CVorbelDoc* d = document();
    if (CUndoManager* undo = d ? d->get_undo_manager() : nullptr) undo->add_song_item(UNDO_PROGRESSION_STYLES, name, d->get_song());
    bind_settings();   // recording may copy the list
}

void CSongProgressionStyleEditorForm::init_controls() {
    CProgressionStyleEditorForm::init_controls();
    for (int id : {ID_PROGRESSION_KEEP, ID_PROGRESSION_TIME, ID_PROGRESSION_DELETE}) find_item(id)->Show();
}

void CSongProgressionStyleEditorForm::load_controls() {
    CProgressionStyleEditorForm::load_controls();
    CVorbelDoc* d = document();
    EVENT32* style = d ? progression_item_at(d->song(), m_item_clock) : nullptr;
    if (!style) return;
    // Keep is bit 0x01 of the list event's flags, not a field of the settings record, so the base
    // form cannot show it.
    item<wxCheckBox>(ID_PROGRESSION_KEEP)->SetValue((style->flags & 0x01) != 0);
    item<wxStaticText>(ID_PROGRESSION_TIME)
        ->SetLabel(wxString::FromUTF8(progression_item_time_text(d->song(), m_item_clock)));
    Refresh();
}

// The order matters: the record is bound before it is shown, and the lists are filled before a
// line is selected. m_initialised comes last, so that events sent while the controls are filled
// store nothing.
void CSongProgressionStyleEditorForm::initial_update() {
    bind_settings();
    init_controls();
    load_controls();
    m_initialised = true;
}

void CSongProgressionStyleEditorForm::on_keep() {
    CVorbelDoc* d = document();
    EVENT32* style = d ? d->song().m_progression_style_list.items().find_first_at_or_after(m_item_clock) : nullptr;
    // The search can stop at the list's end marker, which is no style and must not get the flag.
    if (!style || style->status == EV_END_OF_TRACK) return;
    before_change();
    // Changes only the lowest bit: flags of 0x05 become 0x04 when the box is cleared, and 0x05
    // again when it is checked.
    if (item<wxCheckBox>(ID_PROGRESSION_KEEP)->GetValue())
        style->flags |= 0x01;
    else
        style->flags &= static_cast<std::uint8_t>(~0x01);
    set_document_modified();
    after_change();
    d->send_hint(HINT_PROGRESSION_STYLES_CHANGED, m_view);
}

// Asks first, with No as the default, then records the undo item while the style is still in the
// list.
void CSongProgressionStyleEditorForm::on_delete() {
    CVorbelDoc* d = document();
    if (!d) return;
    CSong& song = d->song();
    const std::string question =
        "Delete the progression composer style at " + song.m_time_sig_list.clocks_to_text(m_item_clock) + "?";
    if (yes_no_box(question, IDNO) != IDYES) return;
    if (CUndoManager* undo = d->get_undo_manager())
        undo->add_song_item(UNDO_PROGRESSION_STYLES, "Delete Progression Composer Style", d->get_song());
    // The record goes with its item, so the pointer is dropped before the deletion and nothing can
    // store through it.
    m_settings = nullptr;
    if (song.delete_progression_style_at(m_item_clock)) {
        d->set_modified(true);
        d->send_hint(HINT_PROGRESSION_STYLES_CHANGED);   // this form's view closes on it too
    }
}

// --- the view -----------------------------------------------------------------------------

CVorbelDoc* CSongProgressionStyleView::doc() const { return dynamic_cast<CVorbelDoc*>(GetDocument()); }

std::string CSongProgressionStyleView::frame_title() const {
    CVorbelDoc* d = doc();
    const std::string at = d ? d->song().m_time_sig_list.clocks_to_text(m_item_clock) : std::string();
    return song_frame_title(*this, VIEW_TITLE_KIND::progression_style, 0, at);
}

void CSongProgressionStyleView::create_content(wxWindow* frame) {
    // Copied once into the view, so opening another window later does not change which item this
    // one shows. The form's constructor needs it, so it comes first.
    m_item_clock = g_opening_clock;
    m_form = new CSongProgressionStyleEditorForm(frame, this, m_item_clock);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_form, 1, wxEXPAND);
    frame->SetSizer(sizer);
    answer_help_key(frame, HELP_CONTEXT_PROGRESSION_STYLE);
    answer_help_key(m_form, HELP_CONTEXT_PROGRESSION_STYLE);   // the form keeps its controls' keys
    m_form->initial_update();
}

// Answers only the two hints that can change or remove the item. m_closing keeps a second hint,
// arriving before the queued close runs, from queueing another.
void CSongProgressionStyleView::OnUpdate(wxView*, wxObject* hint_object) {
    const int hint = CHintObject::number_of(hint_object);
    if ((hint != HINT_SONG_CHANGED && hint != HINT_PROGRESSION_STYLES_CHANGED) || !m_form || m_closing) return;
    CVorbelDoc* d = doc();
    if (!d || !progression_item_at(d->song(), m_item_clock)) {
        // Closed after the handler that deleted the item has returned.
        m_closing = true;
        if (wxWindow* frame = GetFrame()) frame->CallAfter([frame] { frame->Close(); });
        return;
    }
    // An undo may have replaced the list, so the record is bound again before load_controls reads
    // it.
    m_form->bind_settings();
    m_form->load_controls();
}

// Sets the hook that opens a style's window. The hook keeps the template pointer, so the template
// must live as long as the hook can be called.
void install_progression_style_window(wxDocTemplate* view_template) {
    g_doc_command_hooks.edit_progression_style = [view_template](CVorbelDoc* doc, std::uint32_t clock) {
        if (!doc || !view_template) return;
        for (wxView* v : doc->GetViewsVector()) {
            auto* window = dynamic_cast<CSongProgressionStyleView*>(v);
            // Keeps one window for each clock in a document: asking twice for the style at clock
            // 1920 raises the first window instead of opening a second.
            if (window && window->item_clock() == clock && window->GetFrame()) {
                window->GetFrame()->Raise();
                window->Activate(true);
                return;
            }
        }
        // Must be set before CreateView, as the new view reads it while its content is being
        // created.
        g_opening_clock = clock;
        view_template->CreateView(doc, wxDOC_NEW);
    };
}
