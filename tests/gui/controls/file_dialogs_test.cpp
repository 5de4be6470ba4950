// The path object's dialogs as the program installs them, and the document's save
// dialog going the same way; every dialog is answered by the test hook.
#include "gui/app/CMainApp.h"
#include "core/base/CFilePath.h"
#include "core/base/data_folders.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/controls/CFileDialog_Ex.h"
#include "gui/controls/CShadedButton.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/song/style_tool_hooks.h"

#include <gtest/gtest.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/generic/filectrlg.h>
#include <wx/textctrl.h>
#include <wx/testing.h>

#include <filesystem>

namespace {

// What the file dialog was opened with, and the path it answers with.
struct SEEN_FILE_DIALOG {
    wxString title, folder, name, wildcard;
    int filter_index = -1;
    long style = 0;
};

// Plays the user at the stock wx file dialog: it notes what the dialog was opened with, then gives
// the path to answer with, or Cancel for an empty answer. The notes go to the caller's
// SEEN_FILE_DIALOG by reference, so that object has to outlive the wxTEST_DIALOG statement.
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog> {
public:
    ExpectFileDialog(SEEN_FILE_DIALOG& seen, const std::string& answer) : m_seen(seen), m_answer(answer) {}

protected:
    int OnInvoked(wxFileDialog* dlg) const override {
        // The state is read before SetPath, which replaces the folder and name the program asked
        // for.
        m_seen = {dlg->GetMessage(), dlg->GetDirectory(), dlg->GetFilename(), dlg->GetWildcard(), dlg->GetFilterIndex(),
                  dlg->GetWindowStyle()};
        if (m_answer.empty()) return wxID_CANCEL;
        // GTK takes the new path in once it has looked at the folder.
        dlg->SetPath(wxString::FromUTF8(m_answer));
        gui_test::pump_until([dlg] { return !dlg->GetPath().empty(); });
        return wxID_OK;
    }

private:
    SEEN_FILE_DIALOG& m_seen;
    std::string m_answer;
};

// The program's own dialog: what it shows, then the name typed and OK (Cancel for none).
class ExpectProgramDialog : public wxExpectModalBase<CFileDialog_Ex> {
public:
    ExpectProgramDialog(SEEN_FILE_DIALOG& seen, const std::string& typed) : m_seen(seen), m_typed(typed) {}

protected:
    int OnInvoked(CFileDialog_Ex* dlg) const override {
        // The last value, the style, is a fixed 0, so style checks only mean something after an
        // ExpectFileDialog.
        m_seen = {dlg->GetTitle(), dlg->file_ctrl()->GetShownDirectory(), dlg->name_edit()->GetValue(),
                  dlg->file_ctrl()->GetWildcard(), dlg->file_ctrl()->GetFilterIndex(), 0};
        if (m_typed.empty()) return IDCANCEL;
        dlg->name_edit()->ChangeValue(wxString::FromUTF8(m_typed));
        // The click runs the dialog's own OK handling, so the code returned below is the one the
        // dialog set itself and not one chosen by the hook.
        dlg->item<CShadedButton>(FILE_OK_BUTTON_ID)->click();
        return dlg->GetReturnCode();
    }

private:
    SEEN_FILE_DIALOG& m_seen;
    std::string m_typed;
};

// Plays the user at the folder browser. OnInvoked is const, yet it can report back because the two
// strings are reference members, which a const method may still write through.
class ExpectDirDialog : public wxExpectModalBase<wxDirDialog> {
public:
    ExpectDirDialog(wxString& seen_start, wxString& seen_title, const std::string& answer)
        : m_start(seen_start), m_title(seen_title), m_answer(answer) {}

protected:
    int OnInvoked(wxDirDialog* dlg) const override {
        m_start = dlg->GetPath();
        m_title = dlg->GetMessage();
        if (m_answer.empty()) return wxID_CANCEL;
        dlg->SetPath(wxString::FromUTF8(m_answer));
        return wxID_OK;
    }

private:
    wxString& m_start;
    wxString& m_title;
    std::string m_answer;
};

// Gives each test a temporary folder with a "sub" folder inside, and puts the dialog switch back
// afterwards, because g_settings_values is shared by every test in the process.
class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The closing slash lets the tests append names directly. The dialogs report this folder
        // without it, so those checks compare with dir.path() instead.
        folder = dir.path().string() + "/";
        std::filesystem::create_directories(folder + "sub");
    }
    void TearDown() override { g_settings_values.get_filename_uses_windows_common_dialog = kept_switch; }
    void use_plain_dialog(bool plain) {
        g_settings_values.get_filename_uses_windows_common_dialog = plain;
        CFilePath refresh;   // an empty path object takes the switch from its setting
    }
    test::TempDir dir;
    std::string folder;
    SEEN_FILE_DIALOG seen;
    // Initialised while the fixture is constructed, before a test body can change the switch, so
    // TearDown restores the value that was found.
    int kept_switch = g_settings_values.get_filename_uses_windows_common_dialog;
};

TEST_F(FileDialogs, SaveAddsTheDefaultExtensionWithEitherSwitch) {
    use_plain_dialog(true);
    CFilePath path;
    bool ok = false;
    // The filter index counts from zero, so 1 picks the second pair of the list, the MIDI files.
    wxTEST_DIALOG(ok = path.ask_save_path(folder, folder + "*.mid", "mid",
                                          "Songs (*.cmp)|*.cmp|MIDI Files (*.mid)|*.mid||", 1),
                  ExpectFileDialog(seen, folder + "song"));
    ASSERT_TRUE(ok);
    // The hook answered with plain "song", so the ".mid" comes from the default extension in the
    // request.
    EXPECT_EQ(path.get_path(), folder + "song.mid");
    EXPECT_EQ(seen.title, "Save As");
    EXPECT_EQ(seen.folder, wxString::FromUTF8(dir.path().string()));
    EXPECT_EQ(seen.name, "");   // a wildcard only chooses the folder
    // The request ends in "||", the Windows way to close a filter list; a wx wildcard has no such
    // end mark, so it must be gone here.
    EXPECT_EQ(seen.wildcard, "Songs (*.cmp)|*.cmp|MIDI Files (*.mid)|*.mid");
    EXPECT_EQ(seen.filter_index, 1);
    EXPECT_TRUE(seen.style & wxFD_SAVE);
    EXPECT_TRUE(seen.style & wxFD_OVERWRITE_PROMPT);

    // The program's own dialog: the same request, the extension added by the dialog.
    use_plain_dialog(false);
    // Only a bare name is typed this time, so the result also shows that the dialog joins the name
    // to the folder it is showing.
    wxTEST_DIALOG(ok = path.ask_save_path(folder, folder + "*.mid", "mid",
                                          "Songs (*.cmp)|*.cmp|MIDI Files (*.mid)|*.mid||", 1),
                  ExpectProgramDialog(seen, "song"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(path.get_path(), folder + "song.mid");
    EXPECT_EQ(seen.title, "Save As");
    EXPECT_EQ(seen.folder, wxString::FromUTF8(dir.path().string()));
    EXPECT_EQ(seen.name, "");
    EXPECT_EQ(seen.wildcard, "Songs (*.cmp)|*.cmp|MIDI Files (*.mid)|*.mid");
    EXPECT_EQ(seen.filter_index, 1);

    // A name with its own extension keeps it; Cancel leaves the object empty.
    use_plain_dialog(true);
    // The answer holds two dots. A result of "song.v2.cmp.cmp" would mean the default extension
    // was added to a name that already had one.
    wxTEST_DIALOG(ok = path.ask_save_path(folder, "Old Name", "cmp", "Songs (*.cmp)|*.cmp||", 0),
                  ExpectFileDialog(seen, folder + "song.v2.cmp"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(path.get_path(), folder + "song.v2.cmp");
    EXPECT_EQ(seen.name, "Old Name");
    // The object still holds song.v2.cmp from the request above, so the empty path afterwards
    // shows that a cancelled save clears the old value. A cancelled browse_folder keeps it.
    wxTEST_DIALOG(ok = path.ask_save_path(folder, "", "cmp", "Songs (*.cmp)|*.cmp||", 0), ExpectFileDialog(seen, ""));
    EXPECT_FALSE(ok);
    EXPECT_EQ(path.get_path(), "");
    use_plain_dialog(false);
    wxTEST_DIALOG(ok = path.ask_save_path(folder, "", "cmp", "Songs (*.cmp)|*.cmp||", 0), ExpectProgramDialog(seen, ""));
    EXPECT_FALSE(ok);
    EXPECT_EQ(path.get_path(), "");
}

TEST_F(FileDialogs, OpenAsksForAnExistingFile) {
    use_plain_dialog(true);
    // The file has to exist before the dialog opens, since the request is for an existing file and
    // the hook answers with this one.
    test::write_file(folder + "sub/a.cmp", "x");
    CFilePath path;
    bool ok = false;
    // The folder argument names the parent while the initial path lies in "sub". The checks below
    // show that the initial path wins: the dialog opens in "sub" with a.cmp as the name.
    wxTEST_DIALOG(ok = path.ask_open_path(folder, folder + "sub/a.cmp", "cmp", "Songs (*.cmp)|*.cmp||", "", 0),
                  ExpectFileDialog(seen, folder + "sub/a.cmp"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(path.get_path(), folder + "sub/a.cmp");
    EXPECT_EQ(seen.title, "Open");
    EXPECT_EQ(seen.folder, wxString::FromUTF8(folder + "sub"));   // the initial path's own folder
    EXPECT_EQ(seen.name, "a.cmp");
    EXPECT_TRUE(seen.style & wxFD_OPEN);
    EXPECT_TRUE(seen.style & wxFD_FILE_MUST_EXIST);
}

TEST_F(FileDialogs, FolderBrowserForThePathAndTheStyleTools) {
    wxString start, title;
    // file.txt is not created. The browser takes only the folder part of the path, so it starts in
    // "sub".
    CFilePath path(folder + "sub/file.txt");
    bool ok = false;
    wxTEST_DIALOG(ok = path.browse_folder("Choose songs folder"), ExpectDirDialog(start, title, folder + "sub"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(start, wxString::FromUTF8(folder + "sub"));
    EXPECT_EQ(title, "Choose songs folder");
    // The answer had no slash at the end; the path object adds it, so a stored folder can be told
    // from a file name and extended directly.
    EXPECT_EQ(path.get_path(), folder + "sub/");
    wxTEST_DIALOG(ok = path.browse_folder("Again"), ExpectDirDialog(start, title, ""));
    EXPECT_FALSE(ok);
    EXPECT_EQ(path.get_path(), folder + "sub/");   // unchanged by Cancel

    // The hook is a global that start-up code has to fill; the ASSERT ends the test here, before
    // an empty function could be called.
    ASSERT_TRUE(g_style_tool_hooks.browse_folder);
    std::string chosen = folder + "sub";
    // The string works both ways: it goes in as the folder to start from, "sub", and comes back as
    // the folder chosen, here its parent.
    wxTEST_DIALOG(ok = g_style_tool_hooks.browse_folder("Band Styles", chosen), ExpectDirDialog(start, title, folder));
    EXPECT_TRUE(ok);
    EXPECT_EQ(start, wxString::FromUTF8(folder + "sub"));
    EXPECT_EQ(chosen, folder);
}

TEST_F(FileDialogs, TheDocumentSavesThroughThePathObject) {
    // The save dialog of the document starts in the global song folder, so this has to point at
    // the temporary folder before the dialog opens.
    g_song_folder = folder;
    auto* doc = wxDynamicCast(wxGetApp().doc_manager()->CreateDocument("", wxDOC_NEW), CVorbelDoc);
    ASSERT_NE(doc, nullptr);
    bool ok = false;
    // This test does not set the switch itself. It relies on the value in force selecting the
    // program's own dialog, because ExpectProgramDialog accepts nothing but a CFileDialog_Ex.
    wxTEST_DIALOG(ok = doc->on_file_save_as(), ExpectProgramDialog(seen, "Routed"));
    EXPECT_TRUE(ok);
    // Only "Routed" was typed, so a Routed.cmp on the disk proves both the added extension and
    // that the document was really written.
    EXPECT_TRUE(std::filesystem::exists(folder + "Routed.cmp"));
    EXPECT_EQ(seen.folder, wxString::FromUTF8(dir.path().string()));
    EXPECT_EQ(seen.wildcard,
              "All Songs (*.cmp;*.vls;*.mid)|*.cmp;*.vls;*.mid|VORBEL Pro Songs (*.cmp)|*.cmp|"
              "VORBEL Live Songs (*.vls)|*.vls|MIDI Files (*.mid)|*.mid");
    // A wxDocument that counts as modified asks about saving when it is closed, and no hook is in
    // place here to answer that question.
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
}

}  // namespace
