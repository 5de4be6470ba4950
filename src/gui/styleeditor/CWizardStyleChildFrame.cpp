/*
 * Shows the Style Builder's pages one at a time in a single frame and keeps the codes passed to
 * go_to_page, so that Back can build the earlier page anew. The view makes the frame, has it show
 * its first page and passes document hints on to the page shown. A page is thrown away at each
 * switch, so whatever must last from page to page lives in the frame, in m_data and the history.
 * The free functions look the frame up through the document's views, to close it or to open one.
 */
#include "gui/styleeditor/CWizardStyleChildFrame.h"

#include "core/app/help_contexts.h"
#include "core/base/message_boxes.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/styleeditor/CWizardStylePage.h"
#include "gui/styleeditor/CWizardStyleView.h"
#include "gui/base/shell_services.h"
#include "gui/base/stand_in_views.h"

#include <wx/sizer.h>
#include <wx/weakref.h>

// The start requests: window code sets and reads them, the headless core never does.
int g_style_builder_midi_file_pending = 0;
uint32_t g_style_builder_band_style_id = 0;
int g_style_builder_create_pending = 0;

namespace {

constexpr int HEADER_POINTS = 18;
const char* const CLOSE_QUESTION = "Close the Style Builder?";
const char* const IN_USE_QUESTION =
    "The Style Builder is already in use. Would you like to continue anyway?\n\n"
    "Answer 'Yes' to close the Style Builder then continue with the current operation.\n\n"
    "Answer 'No' to abort the current operation and switch to the Style Builder.";

}  // namespace

// --- the frame ----------------------------------------------------------------------

CWizardStyleChildFrame::CWizardStyleChildFrame()
    : m_header_font(wxFontInfo(HEADER_POINTS).FaceName("Verdana")) {}

CWizardStyleChildFrame::~CWizardStyleChildFrame() = default;

CVorbelDoc* CWizardStyleChildFrame::document() const { return dynamic_cast<CVorbelDoc*>(GetDocument()); }

void CWizardStyleChildFrame::show_first_page() {
    // Bound once the frame is created, after the document frame's own close handler
    // (which closes the view at once), so that it runs first.
    Bind(wxEVT_CLOSE_WINDOW, &CWizardStyleChildFrame::on_close, this);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    answer_help_key(this, HELP_CONTEXT_STYLE_BUILDER);
    show_page(SB_PAGE_MAIN);
}

bool CWizardStyleChildFrame::show_page(int code) {
    if (CWizardStylePage* old = m_page) {
        // Cleared first, so that page() gives null and not the outgoing page if no new one can be
        // made.
        m_page = nullptr;
        // The foot row is a sibling of the page and not its child, so it has to be hidden and
        // taken out of the sizer separately.
        for (wxWindow* part : {static_cast<wxWindow*>(old), old->foot_row()}) {
            if (!part) continue;
            part->Hide();
            if (GetSizer()) GetSizer()->Detach(part);
        }
        // The page may be the one whose button handler runs now: it goes once that returned.
        wxWeakRef<CWizardStylePage> gone(old);
        // The weak reference becomes null if the page is destroyed before the queued call runs, so
        // it is not destroyed twice.
        CallAfter([gone] {
            if (gone) gone->Destroy();
        });
    }
    CWizardStylePage* page = make_style_builder_page(code, this, this);
    if (!page) return false;
    m_page = page;
    answer_help_key(page, HELP_CONTEXT_STYLE_BUILDER);   // the form keeps its keys from the frame
    if (!GetSizer()) SetSizer(new wxBoxSizer(wxVERTICAL));
    GetSizer()->Add(page, 1, wxEXPAND);
    page->initial_update();
    // The row comes into being in initial_update, so it cannot be added earlier. Proportion 0
    // keeps its height while the page above takes the rest.
    if (wxWindow* foot = page->foot_row()) GetSizer()->Add(foot, 0, wxEXPAND);
    Layout();
    page->SetFocus();
    return true;
}

void CWizardStyleChildFrame::go_to_page(int code) {
    m_page_history.push_back(static_cast<uint32_t>(code));
    show_page(code);
}

// With the history A, B, C this drops C and shows B through show_page, which appends nothing. With
// A alone it does nothing.
void CWizardStyleChildFrame::go_back() {
    if (m_page_history.size() < 2) return;
    m_page_history.pop_back();
    show_page(static_cast<int>(m_page_history.back()));
}

void CWizardStyleChildFrame::close_without_asking(CVorbelDoc* doc, bool select_in_tree) {
    // Close only runs later, and on_close reads the flag then, so it must already be cleared.
    m_ask_before_closing = 0;
    CallAfter([this] { Close(true); });
    if (select_in_tree && doc) shell_services().open_style_editor(doc, m_data.m_band_style_id, true);
}

void CWizardStyleChildFrame::on_close(wxCloseEvent& event) {
    if (m_ask_before_closing && event.CanVeto() && yes_no_box(CLOSE_QUESTION, IDYES) != IDYES) {
        event.Veto();
        return;
    }
    // Skip hands the event on to the document frame's handler, which closes the view; after a veto
    // that handler must not run.
    event.Skip();
}

CWizardStyleChildFrame* find_style_builder(CVorbelDoc* doc) {
    if (!doc) return nullptr;
    for (wxView* view : doc->GetViewsVector())
        if (auto* wizard = dynamic_cast<CWizardStyleView*>(view))
            if (CWizardStyleChildFrame* frame = wizard->wizard_frame()) return frame;
    return nullptr;
}

bool close_style_builder_in_use(CVorbelDoc* doc) {
    CWizardStyleChildFrame* frame = find_style_builder(doc);
    if (!frame || yes_no_box(IN_USE_QUESTION, IDYES) != IDYES) return false;
    frame->close_without_asking(doc, false);
    return true;
}

void run_style_builder(CVorbelDoc* doc) {
    CShellServices& shell = shell_services();
    if (doc) shell.open_song_view(doc, shell.view_template(SONG_VIEW_KIND::style_builder));
}

// --- the view -----------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(CWizardStyleView, CSongWindowView);

std::string CWizardStyleView::frame_title() const { return song_frame_title(*this, VIEW_TITLE_KIND::style_builder); }

CWizardStyleChildFrame* CWizardStyleView::wizard_frame() const {
    return dynamic_cast<CWizardStyleChildFrame*>(GetFrame());
}

CSongChildFrame* CWizardStyleView::new_frame() const { return new CWizardStyleChildFrame; }

void CWizardStyleView::create_content(wxWindow* frame) {
    if (auto* wizard = dynamic_cast<CWizardStyleChildFrame*>(frame)) wizard->show_first_page();
}

// Pages send their hints with this view as the sender, so a page is not called back about its own
// change.
void CWizardStyleView::OnUpdate(wxView* sender, wxObject* hint) {
    if (sender == this) return;
    CWizardStyleChildFrame* frame = wizard_frame();
    if (CWizardStylePage* page = frame ? frame->page() : nullptr) page->on_document_update(CHintObject::number_of(hint));
}
