#include "gui/controls/CValueSliderDlg.h"

#include "core/base/message_boxes.h"
#include "gui/base/modal_boxes.h"

#include <wx/evtloop.h>
#include <wx/popupwin.h>
#include <wx/utils.h>
#include <wx/weakref.h>

CValueSliderDlg::CValueSliderDlg(wxWindow* parent) : m_parent(parent) {}

CValueSliderDlg::~CValueSliderDlg() {
    if (m_popup) m_popup->Destroy();
}

wxWindow* CValueSliderDlg::window() const { return m_popup; }

int CValueSliderDlg::run(const SLIDER_POPUP_PARAMS& params) {
    m_params = &params;
    m_last_value = clamp_midi_value(params.initial_value);
    m_result = IDCANCEL;
    m_ended = false;
    // Disabling the other windows takes the focus away: it goes back when the slider is done.
    const wxWeakRef<wxWindow> focus = wxWindow::FindFocus();
    m_popup = new wxPopupWindow(m_parent, wxBORDER_NONE);
    auto* slider = new CValueSliderCtrl(this);
    if (!slider->create_at_cursor(m_popup, params, VALUE_SLIDER_ID)) {
        if (!slider->GetHandle()) delete slider;
        m_popup->Destroy();
        m_popup = nullptr;
        return IDCANCEL;
    }
    {
        // Modal: nothing else takes input until the slider closes, and a close of the
        // program or of the window the slider edits for waits until then.
        const wxWeakRef<CValueSliderCtrl> alive(slider);
        const CTrackedPopup tracked([alive] {
            if (alive) alive->close();
        });
        wxWindowDisabler others(m_popup);
        wxGUIEventLoop loop;
        m_loop = &loop;
        if (!m_ended) loop.Run();
        m_loop = nullptr;
    }
    m_popup->Destroy();
    m_popup = nullptr;
    if (focus && wxWindow::FindFocus() != focus) focus->SetFocus();
    return m_result;
}

void CValueSliderDlg::end_dialog(int code) {
    m_result = code;
    m_ended = true;
    if (m_loop) m_loop->ScheduleExit();   // set only while the loop runs
}
