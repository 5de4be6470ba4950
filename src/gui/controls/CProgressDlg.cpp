#include "gui/controls/CProgressDlg.h"

#include "gui/base/mouse_capture.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CShadedButton.h"
#include "gui/base/window_placement.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {
constexpr unsigned CANCEL_NORMAL_BITMAP = 100;
constexpr unsigned CANCEL_HOVER_BITMAP = 101;
constexpr COLORREF MAGENTA = RGB(255, 0, 255);

// Whether the loop was asked to end: wxWidgets keeps it in a protected member.
struct LoopExitFlag : wxEventLoopBase {
    static constexpr bool wxEventLoopBase::*flag = &LoopExitFlag::m_shouldExit;
};

bool exit_requested(const wxEventLoopBase& loop) { return loop.*LoopExitFlag::flag; }

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = false; }

private:
    bool& m_flag;
};
}   // namespace

CProgressDlg::CProgressDlg(wxWindow* parent) : m_parent(parent) {}

CProgressDlg::~CProgressDlg() { close(); }

int CProgressDlg::create(int range, const char* label, wxWindow* parent) {
    if (m_dialog) return 0;
    m_parent = parent;
    auto* dialog = new wxDialog;
    if (!dialog->Create(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE)) {
        delete dialog;
        return 0;
    }
    m_dialog = dialog;
    dialog->SetFont(wxFont(wxFontInfo(8).FaceName("MS Sans Serif")));
    auto dlu = [dialog](int x, int y) { return dialog->ConvertDialogToPixels(wxPoint(x, y)); };
    auto dlu_size = [dialog](int x, int y) { return dialog->ConvertDialogToPixels(wxSize(x, y)); };
    dialog->SetClientSize(dlu_size(254, 52));
    m_label = new wxStaticText(dialog, PROGRESS_LABEL_ID, wxString::FromUTF8(label ? label : ""), dlu(3, 2),
                               dlu_size(247, 10), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_bar = new CProgressBar;
    m_bar->create_control(dialog, wxRect(dlu(3, 16), dlu_size(247, 15)), PROGRESS_BAR_ID);
    m_bar->set_range(range, false);
    m_cancel = new CShadedButton(dialog, wxID_CANCEL, "Cancel", dlu(101, 35), dlu_size(50, 14),
                                 COwnerDrawButton::DEFAULT_PUSH);
    m_cancel->set_bitmaps(CANCEL_HOVER_BITMAP, MAGENTA, CANCEL_NORMAL_BITMAP, MAGENTA);
    m_cancel->set_shade(0, 0, 0, 0, 0);
    m_cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { cancel(); });
    dialog->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE) cancel();
        else event.Skip();
    });
    dialog->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { cancel(); });
    // The whole box drags by its background; measured on the screen, since the
    // window moves under the pointer.
    dialog->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        m_drag_offset = wxGetMousePosition() - m_dialog->GetPosition();
        start_mouse_capture(m_dialog);
    });
    dialog->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        if (m_dialog->HasCapture() && event.LeftIsDown()) m_dialog->Move(wxGetMousePosition() - m_drag_offset);
    });
    dialog->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
        end_mouse_capture(m_dialog);
    });
    dialog->Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
    place_over_owner(dialog, dialog->GetParent());
    return 1;
}

void CProgressDlg::Show() {
    if (!m_dialog) return;
    m_disabler = std::make_unique<wxWindowDisabler>(m_dialog);
    m_dialog->Show();
    // The only window left enabled takes the keys, so that Escape cancels at once.
    m_dialog->Raise();
    m_cancel->SetFocus();
}

int CProgressDlg::update(int position, const char* label) {
    if (label && m_label) m_label->SetLabel(wxString::FromUTF8(label));
    if (m_bar) m_bar->set_pos(position, true);
    if (m_pumping) return 1;
    ScopedFlag pumping(m_pumping);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop || !loop->IsRunning()) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        return 1;
    }
    // Waking the loop makes at least one dispatch, which runs the queued events and
    // tells of a quit request; the request stays for the main loop, which ends once
    // the operation returns to it. The count keeps an ever-busy queue from holding
    // the operation. Dispatch's result is no quit request: a modal box that ended
    // meanwhile (an Overwrite? question) asks the enclosing loop to look at its own
    // flag, and that loop goes on once the operation returns to it.
    loop->WakeUp();
    for (int n = 0; n < 256 && loop->Pending() && !exit_requested(*loop); ++n) loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    return exit_requested(*loop) ? 0 : 1;
}

void CProgressDlg::cancel() {
    m_cancelled = true;
    destroy_window();
}

void CProgressDlg::destroy_window() {
    m_disabler.reset();
    if (!m_dialog) return;
    end_mouse_capture(m_dialog);
    if (m_parent) m_parent->Raise();
    m_dialog->Destroy();
    m_dialog = nullptr;
    m_label = nullptr;
    m_bar = nullptr;
    m_cancel = nullptr;
}

void CProgressDlg::close() { destroy_window(); }
