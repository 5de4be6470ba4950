// The program's file dialog: its size, its folder lists and their files, the Options
// commands, the delayed selection and what OK accepts.
#include "core/base/CFilePath.h"
#include "core/base/data_folders.h"
#include "core/base/file_dialog_files.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/base/command_ids.h"
#include "gui/base/window_placement.h"
#include "gui/controls/CEnterNumberDlg.h"
#include "gui/controls/CEnterTextDlg.h"
#include "gui/controls/CFileDialog_Ex.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "controls2_fixture.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/generic/filectrlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

using Answer = std::function<int(CFileDialog_Ex*)>;
using FileDialogAnswer = Answering<CFileDialog_Ex>;

// Types into the text or number dialog and presses OK.
template <class DLG, int EDIT>
class Typed : public wxExpectModalBase<DLG> {
public:
    explicit Typed(std::string text) : m_text(std::move(text)) {}

protected:
    int OnInvoked(DLG* dlg) const override {
        // The template keyword is needed because dlg's type depends on DLG; without it the
        // compiler would read the angle bracket as less-than.
        dlg->template item<CValueEdit>(EDIT)->text_ctrl()->ChangeValue(wxString::FromUTF8(m_text));
        dlg->template item<CShadedButton>(IDOK)->click();
        return dlg->GetReturnCode();
    }

private:
    std::string m_text;
};
using TypedText = Typed<CEnterTextDlg, ENTER_TEXT_EDIT_ID>;
using TypedNumber = Typed<CEnterNumberDlg, ENTER_NUMBER_EDIT_ID>;

// Row 0 is the combo's heading, so a list with n folders gives n + 1 lines.
std::vector<std::string> combo_lines(CFileDialog_Ex* dlg, int id) {
    std::vector<std::string> lines;
    auto* combo = dlg->item<wxChoice>(id);
    for (unsigned i = 0; i < combo->GetCount(); ++i) lines.push_back(combo->GetString(i).utf8_string());
    return lines;
}

std::vector<std::string> file_lines(const std::string& path) {
    std::vector<std::string> lines;
    const std::string text = test::read_file(path);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// Each test starts as a new installation: SetUp deletes the settings, recent and favourites files,
// and a test that needs some writes them before it opens a dialog. The lists are read when a
// dialog opens and written when it closes, so the files are checked after the dialog has ended.
class FileDialogEx : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {FILE_DIALOG_SETTINGS_FILE, RECENT_FOLDERS_FILE, FAVORITE_FOLDERS_FILE})
            fs::remove(g_config_folder + name);
        // Ends with a slash, so the tests build the paths they expect by plain appending.
        songs = dir.path().string() + "/Songs/";
        fs::create_directories(songs + "Rock");
        test::write_file(songs + "Rock/one.cmp", "1");
        test::write_file(songs + "Rock/two.cmp", "2");
    }
    void TearDown() override { g_settings_values = saved_settings; }
    std::string config(const char* name) const { return g_config_folder + name; }
    // Opens a dialog in the folder; `answer` decides how it ends.
    int open_in(const std::string& folder, Answer answer, bool open = true) {
        // One switch picks both the dialog's kind and its matching flags, so the two cannot
        // disagree.
        CFileDialog_Ex dlg(open, "cmp", "", open ? FILE_DIALOG_OPEN_FLAGS : FILE_DIALOG_SAVE_FLAGS,
                           "Songs (*.cmp)|*.cmp|All Files (*)|*||", nullptr);
        dlg.set_initial_folder(folder);
        int result = 0;
        wxTEST_DIALOG(result = dlg.DoModal(), FileDialogAnswer(std::move(answer)));
        // Copied out before the dialog goes out of scope; the tests read the chosen path from this
        // member after the call.
        chosen = dlg.get_path_name();
        return result;
    }
    // Opens an Open dialog in the folder on the screen; `act` runs in it once it has the
    // keyboard (what it returns: what went wrong), then the dialog is cancelled.
    void open_shown_in(const std::string& folder, const std::function<std::string(CFileDialog_Ex*)>& act) {
        CFileDialog_Ex dlg(true, "cmp", "", FILE_DIALOG_OPEN_FLAGS, "Songs (*.cmp)|*.cmp|All Files (*)|*||", nullptr);
        dlg.set_initial_folder(folder);
        gui_test::RealDialogs real;
        const std::string fault = gui_test::in_modal_dialog([&] { dlg.DoModal(); }, nullptr, [&](wxDialog* shown) {
            auto* file_dialog = dynamic_cast<CFileDialog_Ex*>(shown);
            // Should something other than the file dialog come up, the cast gives null and the
            // text returned here fails the check below.
            return file_dialog ? act(file_dialog) : std::string("another dialog opened");
        });
        EXPECT_EQ(fault, "");
    }

    test::TempDir dir;
    std::string songs;
    std::string chosen;
    // Taken when the fixture is constructed, so it holds the values from before the test ran.
    SETTINGS_VALUES saved_settings = g_settings_values;
};

}  // namespace

TEST_F(FileDialogEx, ANewInstallationOpensAutoSizedAndClosingWritesTheThreeFiles) {
    const wxRect work_area = wxDisplay(0u).GetClientArea();
    // Filled in while the dialog is up and checked after it has closed, when the window can no
    // longer be asked.
    PLACE_RECT frame{};
    wxSize own;
    std::vector<std::string> recent, favorites;
    // On the screen: the frame the window manager puts around it is known once it shows
    // (before, only when an earlier window showed framed), and the dialog is centred with it.
    open_shown_in(songs + "Rock", [&](CFileDialog_Ex* dlg) {
        // Placing waits for the window manager, so the sizes are read only once it is done. After
        // five seconds the test gives up with a message instead of hanging.
        if (!gui_test::pump_until([&] { return window_placed(dlg); }, 5000)) return std::string("never placed");
        frame = frame_rect(dlg);
        own = dlg->GetClientSize();
        recent = combo_lines(dlg, RECENT_COMBO_ID);
        favorites = combo_lines(dlg, FAVORITES_COMBO_ID);
        EXPECT_EQ(dlg->item<wxChoice>(RECENT_COMBO_ID)->GetSelection(), 0);
        EXPECT_EQ(dlg->GetTitle(), "Open");
        EXPECT_EQ(dlg->find_item(FILE_OK_BUTTON_ID)->GetLabel(), "&Open");
        // The panel lies along the bottom, the file list above it.
        const wxRect cancel_rect = dlg->find_item(FILE_CANCEL_BUTTON_ID)->GetRect();
        // GetRight is the last pixel inside the rectangle, so 1 is added to get the edge. In a
        // client area 900 wide the button must end at 890, ten pixels from the side.
        EXPECT_EQ(cancel_rect.GetRight() + 1, dlg->GetClientSize().x - 10);
        EXPECT_EQ(cancel_rect.GetBottom() + 1, dlg->GetClientSize().y - 15);
        // Leaves a gap of eight pixels between the bottom of the file list and the Recent combo.
        EXPECT_EQ(dlg->file_ctrl()->GetRect().GetBottom() + 1 + 8, dlg->find_item(RECENT_COMBO_ID)->GetRect().y);
        return std::string();
    });
    // Asked for the work area less the border: the window itself, or with its frame for
    // the first window of its kind, shown before the toolkit knew the frame's size.
    const wxSize asked(std::max(work_area.width - 400, 500), std::max(work_area.height - 400, 380));
    EXPECT_TRUE(own == asked || wxSize(frame.width, frame.height) == asked)
        << own.x << "x" << own.y << " in a frame of " << frame.width << "x" << frame.height;
    // Allows one pixel, since halving an odd remainder rounds.
    EXPECT_NEAR(frame.x, work_area.x + (work_area.width - frame.width) / 2, 1);
    EXPECT_NEAR(frame.y, work_area.y + (work_area.height - frame.height) / 2, 1);
    // The combos were filled as the dialog opened and so hold just their headings; the folder
    // reaches the recent file on closing, as the check below shows.
    EXPECT_EQ(recent, std::vector<std::string>{RECENT_COMBO_HEADER});
    EXPECT_EQ(favorites, std::vector<std::string>{FAVORITES_COMBO_HEADER});
    EXPECT_EQ(file_lines(config(FILE_DIALOG_SETTINGS_FILE)).size(), 16u);
    // A line in the file is the folder with its closing slash, a star, then the description.
    EXPECT_EQ(file_lines(config(RECENT_FOLDERS_FILE)),
              (std::vector<std::string>{RECENT_FOLDERS_HEADER, songs + "Rock/*Rock"}));
    EXPECT_EQ(file_lines(config(FAVORITE_FOLDERS_FILE)), std::vector<std::string>{FAVORITE_FOLDERS_HEADER});

    // The next dialog has the folder at the top of Recent; the root is never added.
    open_in("/", [&](CFileDialog_Ex* dlg) {
        recent = combo_lines(dlg, RECENT_COMBO_ID);
        dlg->item<wxChoice>(RECENT_COMBO_ID)->SetSelection(1);
        // Setting the selection sends no event, so the choice is sent by hand with the row in it;
        // that is what makes the dialog change folder.
        wxCommandEvent pick(wxEVT_CHOICE, dlg->find_item(RECENT_COMBO_ID)->GetId());
        pick.SetInt(1);
        dlg->find_item(RECENT_COMBO_ID)->ProcessWindowEvent(pick);
        EXPECT_EQ(dlg->get_current_folder(), songs + "Rock/");
        // Back to the root before closing, so that the dialog ends in the one folder that must not
        // be listed.
        dlg->go_to_folder("/");
        return IDCANCEL;
    });
    ASSERT_EQ(recent.size(), 2u);
    // The combo turns the stored line round: description first, then the folder in brackets.
    EXPECT_EQ(recent[1], "Rock (" + songs + "Rock/)");
    // Still the heading and Rock: choosing the folder again did not list it twice, and the root
    // was left out.
    EXPECT_EQ(file_lines(config(RECENT_FOLDERS_FILE)).size(), 2u);
}

TEST_F(FileDialogEx, TheRecentFileKeepsMaxMruItemsAndAFavouriteIsKeptOnce) {
    test::write_file(config(FILE_DIALOG_SETTINGS_FILE), "max mru items=3\nLimit Path Char Count=12\n");
    std::string list = std::string(RECENT_FOLDERS_HEADER) + "\n";
    for (const char* f : {"a", "b", "c", "d", "e"}) list += "/" + std::string(f) + "/*" + f + "\n";
    test::write_file(config(RECENT_FOLDERS_FILE), list);
    std::vector<std::string> favorites;
    open_in(songs + "Rock", [&](CFileDialog_Ex* dlg) {
        EXPECT_EQ(dlg->settings().max_mru_items, 3);
        EXPECT_EQ(dlg->recent().size(), 5u);   // all of the file, in memory
        wxTEST_DIALOG(dlg->on_options_command(CMD_ADD_TO_FAVORITES), TypedText("My rock"));
        // The same folder under the same description is added again and must not make a second
        // entry.
        wxTEST_DIALOG(dlg->on_options_command(CMD_ADD_TO_FAVORITES), TypedText("My rock"));
        wxTEST_DIALOG(dlg->on_options_command(CMD_ADD_TO_FAVORITES), TypedText("Rock again"));
        wxTEST_DIALOG(dlg->on_options_command(CMD_ADD_TO_FAVORITES), TypedText(""));   // no description: nothing
        favorites = combo_lines(dlg, FAVORITES_COMBO_ID);
        return IDCANCEL;
    });
    // The heading and two entries. Four attempts leave "Rock again" and "My rock", so one folder
    // may be listed under different descriptions, with the newest on top.
    ASSERT_EQ(favorites.size(), 3u);
    // Compares 12 characters, the description and the opening bracket, so the check does not
    // depend on how the path after it is shown.
    EXPECT_EQ(favorites[1].substr(0, 12), "Rock again (");
    EXPECT_EQ(file_lines(config(FAVORITE_FOLDERS_FILE)).size(), 3u);
    // The current folder goes in front of the five that were read, and the six are cut to three on
    // writing: Rock, a and b stay, while c, d and e drop out.
    EXPECT_EQ(file_lines(config(RECENT_FOLDERS_FILE)),
              (std::vector<std::string>{RECENT_FOLDERS_HEADER, songs + "Rock/*Rock", "/a/*a", "/b/*b"}));
}

TEST_F(FileDialogEx, AutoSizingZeroSwitchesToTheManualRectangleAndReopens) {
    std::vector<wxRect> shown;
    CFileDialog_Ex dlg(true, "cmp", "", FILE_DIALOG_OPEN_FLAGS, "", nullptr);
    dlg.set_initial_folder(songs);
    int result = 0;
    // Two answers are given because one DoModal call shows the dialog twice here. They are used in
    // order, the first for the auto-sized dialog and the second for the one that reopens.
    wxTEST_DIALOG(result = dlg.DoModal(), FileDialogAnswer([&](CFileDialog_Ex* d) {
                      shown.push_back(d->GetRect());
                      // The same border again changes nothing; 0 switches to the manual rectangle.
                      wxTEST_DIALOG(d->on_options_command(CMD_AUTO_SIZING), TypedNumber("200"));
                      EXPECT_FALSE(d->reopen());
                      wxTEST_DIALOG(d->on_options_command(CMD_AUTO_SIZING), TypedNumber("0"));
                      EXPECT_TRUE(d->reopen());
                      // Hands back the code that the change of sizing left in the dialog, so
                      // DoModal carries on from there as it would after a real one.
                      return d->GetReturnCode();
                  }),
                  FileDialogAnswer([&](CFileDialog_Ex* d) {
                      shown.push_back(d->GetRect());
                      return IDCANCEL;
                  }));
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(shown.size(), 2u);
    // With no settings file to say otherwise, this is the manual rectangle a new installation has.
    EXPECT_EQ(shown[1], wxRect(0, 0, 500, 380));
    FILE_DIALOG_SETTINGS stored;
    // Loaded from the file, so this checks what was stored and not what the dialog held in memory.
    load_file_dialog_settings(config(FILE_DIALOG_SETTINGS_FILE), stored);
    EXPECT_EQ(stored.use_windows_sizing, 1);
    // The 0 is a switch and not a size: the old border stays stored next to the manual setting.
    EXPECT_EQ(stored.auto_size_border, 200);
}

TEST_F(FileDialogEx, TheInitialSelectionIsSelectedWhenTheListHasIt) {
    // The file on disk is two.cmp, so the first name checks that case is ignored, and the second
    // that a name not in the list selects nothing.
    for (const std::string& wanted : {std::string("TWO.cmp"), std::string("three.cmp")}) {
        std::vector<std::string> selected;
        CFileDialog_Ex dlg(true, "cmp", "", FILE_DIALOG_OPEN_FLAGS, "Songs (*.cmp)|*.cmp||", nullptr);
        dlg.set_initial_folder(songs + "Rock");
        dlg.set_initial_selection(wanted);
        wxTEST_DIALOG(dlg.DoModal(), FileDialogAnswer([&](CFileDialog_Ex* d) {
                          // Called directly, so the test need not wait for the delayed selection
                          // to come round.
                          d->select_initial_entry();
                          wxFileListCtrl* list = d->file_ctrl()->GetFileList();
                          // Each call searches after the given row, so -1 starts at the top; the
                          // result is -1 when no selected row is left, which ends the loop.
                          for (long row = -1; (row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) >= 0;)
                              selected.push_back(list->GetItemText(row).utf8_string());
                          return IDCANCEL;
                      }));
        if (wanted == "TWO.cmp") EXPECT_EQ(selected, std::vector<std::string>{"two.cmp"});
        else EXPECT_TRUE(selected.empty());
    }
}

TEST_F(FileDialogEx, OkEntersFoldersAddsTheExtensionAndChecksTheFile) {
    test::BoxRecorder boxes(IDNO);
    // The click has been handled by the time it returns, so the callers can look at the dialog's
    // state right after it.
    auto type_and_ok = [](CFileDialog_Ex* dlg, const std::string& name) {
        dlg->name_edit()->ChangeValue(wxString::FromUTF8(name));
        dlg->item<CShadedButton>(FILE_OK_BUTTON_ID)->click();
    };
    // Open: a folder name goes into the folder; a missing file is refused.
    int result = open_in(songs, [&](CFileDialog_Ex* dlg) {
        type_and_ok(dlg, "Rock");
        EXPECT_EQ(dlg->get_current_folder(), songs + "Rock/");
        type_and_ok(dlg, "missing");
        // A code of 0 means the dialog has not been ended: the refusal leaves it open, and the
        // same dialog takes the next name.
        EXPECT_EQ(dlg->GetReturnCode(), 0);
        type_and_ok(dlg, "one");
        return dlg->GetReturnCode();
    });
    EXPECT_EQ(result, IDOK);
    // The extension was added to the typed "one", and the folder is the one entered by typing
    // "Rock".
    EXPECT_EQ(chosen, songs + "Rock/one.cmp");
    // One box for three names, so neither entering the folder nor accepting the existing file
    // asked anything.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "missing.cmp\nFile not found.\nCheck the file name and try again.");

    // Save: an existing file is replaced only after Yes.
    boxes.boxes.clear();
    result = open_in(songs + "Rock", [&](CFileDialog_Ex* dlg) {
        EXPECT_EQ(dlg->find_item(FILE_OK_BUTTON_ID)->GetLabel(), "&Save");
        type_and_ok(dlg, "two");
        // The recorder answered No to the replace question, so the dialog is still open for
        // another name.
        EXPECT_EQ(dlg->GetReturnCode(), 0);
        type_and_ok(dlg, "new song");
        return dlg->GetReturnCode();
    }, false);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chosen, songs + "Rock/new song.cmp");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "two.cmp already exists.\nDo you want to replace it?");
    // No is the default button, so pressing Enter without reading does not replace the file.
    EXPECT_EQ(boxes.boxes[0].default_button, IDNO);
}

// Options > Edit Favorites and Edit Recent Folders, chosen from the menu, hand the list's
// file to the desktop; where nothing opens it (no opener, or one that finds no program)
// the warning box says so and names the file.
TEST_F(FileDialogEx, EditingAListNoProgramOpensSaysSoAndNamesTheFile) {
    gui_test::StandInOpener opener;
    struct Case {
        int command;
        const char* opener;   // the script standing in for xdg-open; null: none
        const char* told;     // the file the box names; null: no box
    };
    // The cases cover no opener, one that ends with code 3 and one that ends with 0. The first two
    // must bring up the box and the last must not.
    const Case cases[] = {
        {CMD_EDIT_FAVORITES, nullptr, FAVORITE_FOLDERS_FILE},
        {CMD_EDIT_RECENT, "#!/bin/sh\nexit 3\n", RECENT_FOLDERS_FILE},
        {CMD_EDIT_FAVORITES, "#!/bin/sh\nexit 0\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command == CMD_EDIT_RECENT ? "Edit Recent Folders" : "Edit Favorites") +
                     (c.opener ? c.opener : " without an opener"));
        opener.set(c.opener);
        // Made anew in each round, so a box from one case is not counted in the next.
        test::BoxRecorder boxes;
        open_shown_in(songs + "Rock", [&](CFileDialog_Ex* dlg) {
            wxWindow* options = dlg->find_item(OPTIONS_BUTTON_ID);
            // Goes through a real click on the button and the menu it opens, unlike the tests that
            // call on_options_command directly.
            const gui_test::SHOWN_MENU menu = gui_test::use_popup(
                dlg, [&] { gui_test::click_at(options, wxPoint(8, options->GetSize().y / 2)); }, menu_id(c.command));
            if (!menu.shown) return std::string("no Options menu");
            // The box is not there the moment the menu closes, so the test waits up to five
            // seconds for it; if none comes, the count below fails.
            if (c.told) gui_test::pump_until([&] { return !boxes.boxes.empty(); }, 5000);
            else gui_test::pump_events(1500);   // a while after the opener ran: a failure would be told
            return std::string();
        });
        if (!c.told) {
            EXPECT_TRUE(boxes.boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].kind, BoxKind::warning);
        EXPECT_EQ(boxes.boxes[0].text, config(c.told) + "\nNo program on this desktop opens this file.");
    }
}

TEST_F(FileDialogEx, ScreenshotWithBothCombosFilled) {
    // Two folders besides the heading in each list, so both combos are expected to have three
    // lines.
    test::write_file(config(RECENT_FOLDERS_FILE), std::string(RECENT_FOLDERS_HEADER) + "\n" + songs +
                                                      "Rock/*Rock\n/home/user/Music/Songs/Jazz/*Jazz standards\n");
    test::write_file(config(FAVORITE_FOLDERS_FILE),
                     std::string(FAVORITE_FOLDERS_HEADER) + "\n/home/user/Music/Band Styles/*Band styles\n" + songs +
                         "*Songs\n");
    // A border of 300 takes 600 off the width and height of the work area, so the dialog in the
    // picture is smaller than with the usual 200.
    test::write_file(config(FILE_DIALOG_SETTINGS_FILE), "Auto Size Border=300\nDefault View=2\n");
    open_in(songs + "Rock", [&](CFileDialog_Ex* dlg) {
        EXPECT_EQ(combo_lines(dlg, RECENT_COMBO_ID).size(), 3u);
        EXPECT_EQ(combo_lines(dlg, FAVORITES_COMBO_ID).size(), 3u);
        dlg->name_edit()->ChangeValue("one.cmp");
        // Each combo shows an entry of its own.
        dlg->item<wxChoice>(RECENT_COMBO_ID)->SetSelection(2);
        // No choice event is sent for either combo, so the entries show while the dialog stays in
        // the Rock folder.
        dlg->item<wxChoice>(FAVORITES_COMBO_ID)->SetSelection(1);
        dlg->Show();
        gui_test::keep_window_shot(dlg, "issue-21-file-dialog");
        dlg->Hide();
        return IDCANCEL;
    });
}
