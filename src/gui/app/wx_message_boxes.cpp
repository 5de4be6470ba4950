#include "gui/app/wx_message_boxes.h"

#include "core/base/message_boxes.h"
#include "core/platform/platform_post.h"
#include "gui/base/window_placement.h"

#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/utils.h>

namespace {

// The window that asked: a box about a dialog's field opens over the dialog.
wxWindow* box_parent() { return asking_window(nullptr); }

int ask_question(const std::string& text, int default_button) {
    const long style = wxYES_NO | wxICON_QUESTION | (default_button == IDNO ? wxNO_DEFAULT : wxYES_DEFAULT);
    wxMessageDialog box(box_parent(), wxString::FromUTF8(text), APPLICATION_TITLE, style);
    return box.ShowModal() == wxID_YES ? IDYES : IDNO;
}

int show_box(BoxKind kind, const std::string& text) {
    if (kind == BoxKind::question) return ask_question(text, IDYES);
    const long style = wxOK | (kind == BoxKind::information ? wxICON_INFORMATION : wxICON_WARNING);
    wxMessageDialog box(box_parent(), wxString::FromUTF8(text), APPLICATION_TITLE, style);
    box.ShowModal();
    return IDOK;
}

int engine_box(const std::string& caption, const std::string& text, int kind) {
    if (!wxIsMainThread()) {
        // A box belongs to the user-interface thread; the engine's threads never wait for one.
        if (wxTheApp) wxTheApp->CallAfter([caption, text, kind] { engine_box(caption, text, kind); });
        return plat::MB_OK_RESULT;
    }
    long style = wxOK | wxICON_WARNING;
    if (kind == plat::BOX_INFORMATION) style = wxOK | wxICON_INFORMATION;
    if (kind == plat::BOX_ERROR) style = wxOK | wxICON_ERROR;
    wxMessageDialog box(box_parent(), wxString::FromUTF8(text),
                        caption.empty() ? wxString(APPLICATION_TITLE) : wxString::FromUTF8(caption), style);
    box.ShowModal();
    return plat::MB_OK_RESULT;
}

// A modal dialog or box that ends gives the keyboard back to the dialog still open under
// it (its owner when that is one). A window manager does so by itself; without one the X
// server leaves the keys with no window once the one that had them is gone.
class KeysBackToOpenDialog : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override { return wxID_NONE; }
    void Exit(wxDialog* ended) override {
        wxDialog* under = dynamic_cast<wxDialog*>(ended->GetParent() ? wxGetTopLevelParent(ended->GetParent()) : nullptr);
        if (!open_modal(under, ended)) {
            under = nullptr;
            for (wxWindowList::reverse_iterator it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend() && !under; ++it)
                if (auto* dialog = dynamic_cast<wxDialog*>(*it); open_modal(dialog, ended)) under = dialog;
        }
        if (under) under->Raise();
    }

private:
    static bool open_modal(const wxDialog* dialog, const wxDialog* ended) {
        return dialog && dialog != ended && dialog->IsModal() && dialog->IsShown();
    }
};

}  // namespace

void install_wx_ui_hooks() {
    static KeysBackToOpenDialog keys_back;
    keys_back.Register();
    UiHooks hooks;
    hooks.box = &show_box;
    hooks.question = &ask_question;
    hooks.wait_cursor = [](bool on) {
        if (on)
            wxBeginBusyCursor();
        else if (wxIsBusy())
            wxEndBusyCursor();
    };
    hooks.progress = [](int) { return true; };
    set_ui_hooks(std::move(hooks));
    plat::set_message_box_hook(&engine_box);
}
