// Export MIDI File through the program's own file dialog as a user goes through it: the
// name of an existing file typed and Ok clicked; No to the replace question returns to
// the file name, and the next name is exported.
#include "gui/app/CMainFrame.h"
#include "core/base/data_folders.h"
#include "gui/controls/CFileDialog_Ex.h"
#include "gui/controls/CShadedButton.h"
#include "doc_fixture.h"
#include "gui/document/CMidiExportSettingsDlg.h"
#include "gui_test_support.h"
#include "core/song/CSongTrack.h"

#include <wx/filectrl.h>
#include <wx/generic/filectrlg.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>

namespace {

// The settings dialog is answered with Ok; every other dialog runs for real and is noted.
class SettingsOkOthersReal : public wxModalDialogHook {
public:
    SettingsOkOthersReal() { Register(); }
    ~SettingsOkOthersReal() override { Unregister(); }
    CFileDialog_Ex* file_dialog = nullptr;
    wxMessageDialog* question = nullptr;
    wxString question_text;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* settings = dynamic_cast<CMidiExportSettingsDlg*>(dialog)) {
            settings->item<CShadedButton>(IDOK)->click();
            return settings->GetReturnCode();
        }
        if (auto* files = dynamic_cast<CFileDialog_Ex*>(dialog)) file_dialog = files;
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            question = box;
            question_text = box->GetMessage();
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog == file_dialog) file_dialog = nullptr;
        if (dialog == question) question = nullptr;
    }
};

class ExportReplace : public SongDocTest {};

// Waits in the running modal loop, as a user waits for a window to show.
bool wait_for(const std::function<bool()>& shown) { return gui_test::pump_until(shown, 5000); }


}  // namespace

// The name is confirmed by a click on Ok, or by Enter in the name field.
TEST_F(ExportReplace, NoToReplaceReturnsToTheFileNameAndTheNextNameIsExported) {
    test::TempDir dir;
    g_midi_folder = dir.path().string() + "/";
    test::write_file(dir / "Keep.mid", "old");
    CSongTrack& piano = *song().m_tracks.get_at(0);
    piano.m_kind = TRACK_KIND_MIDI;
    piano.m_event_list.append_event(0, 0x90, 60, 100, 60);
    wxUIActionSimulator sim;
    auto click = [&](wxWindow* w) { gui_test::click_at(w, wxPoint(w->GetSize().x / 2, w->GetSize().y / 2)); };
    auto type_name = [&](CFileDialog_Ex* d, const std::string& name) {
        wxTextCtrl* edit = nullptr;
        for (wxWindow* w : d->GetChildren())
            if (auto* fc = dynamic_cast<wxGenericFileCtrl*>(w))
                for (wxWindow* c : fc->GetChildren())
                    if (auto* t = dynamic_cast<wxTextCtrl*>(c)) edit = t;
        if (!edit) return false;
        edit->SetFocus();
        gui_test::pump_until([&] { return wxWindow::FindFocus() == edit; }, 2000);
        gui_test::key('a', wxMOD_CONTROL);   // the suggested name selected, then typed over
        gui_test::type_keys(name, 60);
        return edit->GetValue() == wxString::FromUTF8(name);
    };
    for (const bool by_enter : {false, true}) {
        SCOPED_TRACE(by_enter ? "Enter in the name field" : "Ok clicked");
        const std::string next = by_enter ? "NewByEnter" : "NewByClick";
        SettingsOkOthersReal dialogs;
        gui_test::RealDialogs real;
        bool asked_back = false, still_open_after_no = false;
        std::string step_failure;
        auto confirm = [&](CFileDialog_Ex* files) {
            if (by_enter) sim.Char(WXK_RETURN);
            else click(files->find_item(FILE_OK_BUTTON_ID));
        };
        gui_test::Later user([&] {
            if (!wait_for([&] { return dialogs.file_dialog && dialogs.file_dialog->IsShownOnScreen(); })) {
                step_failure = "no file dialog";
                return;
            }
            if (!type_name(dialogs.file_dialog, "Keep")) step_failure = "name not typed";
            confirm(dialogs.file_dialog);   // the question comes up in its own loop after this
        }, 300);
        // Answers the question once it shows, then names a new file.
        int stage = 0;
        wxTimer poll;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (stage == 0 && dialogs.question) {
                stage = 1;
                asked_back = true;
                sim.Char(WXK_RETURN);   // No is the question's default button
            } else if (stage == 1 && !dialogs.question) {
                stage = 2;
                gui_test::pump_until_idle(5000);   // whatever the answer set going has run
                still_open_after_no = dialogs.file_dialog && dialogs.file_dialog->IsShownOnScreen();
                if (!still_open_after_no) return;
                if (!type_name(dialogs.file_dialog, next)) step_failure = "second name not typed";
                confirm(dialogs.file_dialog);
            }
        });
        poll.Start(100);
        wxCommandEvent export_command(wxEVT_MENU, menu_id(cmd::EXPORT_MIDI_FILE));
        g_main_frame->ProcessWindowEvent(export_command);
        poll.Stop();
        EXPECT_EQ(step_failure, "");
        EXPECT_TRUE(asked_back);
        EXPECT_EQ(dialogs.question_text, "Keep.mid already exists.\nDo you want to replace it?");
        EXPECT_TRUE(still_open_after_no) << "No ended the export";
        EXPECT_EQ(test::read_file(dir / "Keep.mid"), "old");
        EXPECT_TRUE(std::filesystem::exists(dir / (next + ".mid")));
        gui_test::pump_until_idle(5000);
    }
}
