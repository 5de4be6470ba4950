// The shared questions: their answers, limits and refusals, and the commands that now
// reach them through their hooks.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/overwrite_answer.h"
#include "common/test_support.h"
#include "gui/controls/CChooseDlg.h"
#include "gui/controls/CEnterNumberDlg.h"
#include "gui/controls/CEnterTextDlg.h"
#include "gui/controls/CErrorsDlg.h"
#include "gui/controls/COverwriteDlg.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "core/song/style_tool_hooks.h"
#include "core/styles/style_item_defaults.h"

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <filesystem>

namespace {

// What a dialog showed, filled in by the answers below.
struct SEEN {
    std::string title;
    std::string prompt;
    std::string text;
    // Starts as true, so a test that expects false proves that the dialog's button was really
    // looked at.
    bool help_enabled = true;
    // -2 is neither a row nor wxNOT_FOUND, which is -1, so "never filled in" can be told from
    // "nothing selected".
    int selection = -2;
    int showings = 0;
};

template <class DLG>
void press(DLG* dlg, int id) {
    // The dialog type depends on the template parameter, so the word template is needed for
    // item<...> to parse.
    dlg->template item<CShadedButton>(id)->click();
}

// Types into the dialog's value edit and presses OK (or Cancel with a null text).
template <class DLG>
class TypeAnswer : public wxExpectModalBase<DLG> {
public:
    // The ids of the edit and the prompt are passed in, which lets one class answer both the
    // number and the text dialog. The typed pointer is kept without a copy and must stay valid
    // until the dialog has been answered.
    TypeAnswer(const char* typed, int edit_id, int prompt_id, SEEN& seen)
        : m_typed(typed), m_edit(edit_id), m_prompt(prompt_id), m_seen(seen) {}

protected:
    // Runs instead of the modal loop, and its result is what the caller gets from ShowModal. What
    // the dialog shows is recorded before anything is typed, so SEEN holds the preset text and not
    // the answer.
    int OnInvoked(DLG* dlg) const override {
        auto* edit = dlg->template item<CValueEdit>(m_edit);
        m_seen.title = dlg->GetTitle().utf8_string();
        m_seen.prompt = dlg->template item<wxStaticText>(m_prompt)->GetLabel().utf8_string();
        m_seen.text = edit->text_ctrl()->GetValue().utf8_string();
        m_seen.help_enabled = dlg->find_item(HELP_BUTTON_ID)->IsEnabled();
        ++m_seen.showings;
        // Cancel is returned without pressing a button, after the recording, so a cancelled dialog
        // can still be checked for what it showed.
        if (!m_typed) return IDCANCEL;
        edit->text_ctrl()->ChangeValue(wxString::FromUTF8(m_typed));
        press(dlg, IDOK);
        // The code comes from the dialog's own OK handler, so limits and conversions are applied
        // just as for a user.
        return dlg->GetReturnCode();
    }

private:
    const char* m_typed;
    int m_edit;
    int m_prompt;
    SEEN& m_seen;
};

using NumberAnswer = TypeAnswer<CEnterNumberDlg>;
using TextAnswer = TypeAnswer<CEnterTextDlg>;
NumberAnswer number_answer(const char* typed, SEEN& seen) {
    return NumberAnswer(typed, ENTER_NUMBER_EDIT_ID, ENTER_NUMBER_PROMPT_ID, seen);
}
TextAnswer text_answer(const char* typed, SEEN& seen) {
    return TextAnswer(typed, ENTER_TEXT_EDIT_ID, ENTER_TEXT_PROMPT_ID, seen);
}

// Presses one given button of the overwrite question and passes on the code that the dialog sets
// for it. When several are expected in a row they may share one SEEN, which then holds the prompt
// of the last showing.
class OverwriteButton : public wxExpectModalBase<COverwriteDlg> {
public:
    OverwriteButton(int button, SEEN& seen) : m_button(button), m_seen(seen) {}

protected:
    int OnInvoked(COverwriteDlg* dlg) const override {
        m_seen.prompt = dlg->item<wxStaticText>(OVERWRITE_PROMPT_ID)->GetLabel().utf8_string();
        ++m_seen.showings;
        press(dlg, m_button);
        return dlg->GetReturnCode();
    }

private:
    int m_button;
    SEEN& m_seen;
};

// Picks the row (none for -1) and presses OK; a refused OK answers Cancel.
class ChooseAnswer : public wxExpectModalBase<CChooseDlg> {
public:
    ChooseAnswer(int row, SEEN& seen) : m_row(row), m_seen(seen) {}

protected:
    int OnInvoked(CChooseDlg* dlg) const override {
        auto* list = dlg->item<wxListBox>(CHOOSE_LIST_ID);
        m_seen.title = dlg->GetTitle().utf8_string();
        m_seen.prompt = dlg->item<wxStaticText>(CHOOSE_PROMPT_ID)->GetLabel().utf8_string();
        // The preset row must be read before the answer's own selection replaces it.
        m_seen.selection = list->GetSelection();
        // GetString needs a row that exists, so an empty list is recorded as an empty text.
        m_seen.text = list->GetCount() ? list->GetString(0).utf8_string() : "";
        // -1 removes the selection explicitly, so the case without a row holds even if the dialog
        // had preset one.
        if (m_row >= 0) list->SetSelection(m_row);
        else list->SetSelection(wxNOT_FOUND);
        press(dlg, IDOK);
        // A refused OK leaves the return code at something other than IDOK. The hook still has to
        // end the call with some answer, and Cancel is the one that the test can recognise.
        return dlg->GetReturnCode() == IDOK ? IDOK : IDCANCEL;
    }

private:
    int m_row;
    SEEN& m_seen;
};

}  // namespace

TEST(SharedDialogs, EnterNumberKeepsItsLimits) {
    SEEN seen;
    int value = 3;
    bool ok = false;
    // 500 is not refused but brought down to the upper limit, 127, and the call still counts as
    // OK.
    wxTEST_DIALOG(ok = enter_number(value, "Transpose", "Half steps:", -127, 127, NO_HELP), number_answer("500", seen));
    EXPECT_TRUE(ok);
    EXPECT_EQ(value, 127);
    EXPECT_EQ(seen.title, "Transpose");
    EXPECT_EQ(seen.prompt, "Half steps:");
    EXPECT_EQ(seen.text, "3");
    EXPECT_FALSE(seen.help_enabled);
    // -1 as either limit: the whole int range.
    wxTEST_DIALOG(ok = enter_number(value, "", "", -1, 10, 5), number_answer("-5000", seen));
    EXPECT_EQ(value, -5000);
    // An empty title falls back to the dialog's own, and a help topic other than NO_HELP enables
    // the help button.
    EXPECT_EQ(seen.title, "Enter A Number");
    EXPECT_TRUE(seen.help_enabled);
    // Cancel leaves the variable alone even though -5000 lies outside the 0..9 asked for, so the
    // limits are applied only to an accepted answer.
    wxTEST_DIALOG(ok = enter_number(value, "", "", 0, 9, NO_HELP), number_answer(nullptr, seen));
    EXPECT_FALSE(ok);
    EXPECT_EQ(value, -5000);
}

TEST(SharedDialogs, EnterTextCutsToTheBufferAndCancelLeavesIt) {
    SEEN seen;
    // Five bytes take four characters and the terminator: "abcdefg" comes back as "abcd". The old
    // content, "xy", is what the dialog offers first.
    char buffer[5] = "xy";
    bool ok = false;
    wxTEST_DIALOG(ok = enter_text_buffer(buffer, sizeof buffer, "Name", "Enter name:", NO_HELP),
                  text_answer("abcdefg", seen));
    EXPECT_TRUE(ok);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(seen.text, "xy");
    wxTEST_DIALOG(ok = enter_text_buffer(buffer, sizeof buffer, "Name", "", NO_HELP), text_answer(nullptr, seen));
    EXPECT_FALSE(ok);
    EXPECT_STREQ(buffer, "abcd");
    // The typed text is six bytes, two letters and two accented characters of two bytes each. With
    // the terminator only five fit, and five would split the last character, so the cut goes back
    // to four.
    char accents[6] = "";
    wxTEST_DIALOG(enter_text_buffer(accents, sizeof accents, "", "", NO_HELP), text_answer("ab\xc3\xa9\xc3\xa9", seen));
    EXPECT_STREQ(accents, "ab\xc3\xa9");   // never half a character

    std::string text;
    // Unlike the buffer form, which keeps its old content on Cancel, this one returns an empty
    // string and not "old".
    wxTEST_DIALOG(text = enter_text("old", "T", "P", NO_HELP), text_answer(nullptr, seen));
    EXPECT_EQ(text, "");
    unsigned clocks = 0;
    wxTEST_DIALOG(clocks = enter_clocks(120, "Length", "Clocks:", NO_HELP), text_answer("240", seen));
    EXPECT_EQ(clocks, 240u);
    EXPECT_EQ(seen.text, "120");
}

TEST(SharedDialogs, OverwriteRemembersItsAllAnswersAndRenamesUntilTheNameIsFree) {
    test::TempDir dir;
    // Only a and b are written to disk. c stays a free name throughout, which the cases below
    // depend on.
    const std::string a = (dir / "a.sty").string(), b = (dir / "b.sty").string(), c = (dir / "c.sty").string();
    test::write_file(a, "a");
    test::write_file(b, "b");
    SEEN seen;
    {
        // The "all" answers live in the dialog object, so each block makes its own and starts
        // without a remembered answer.
        COverwriteDlg overwrite(nullptr);
        std::string path = a;
        int answer = 0;
        wxTEST_DIALOG(answer = overwrite.ask(path), OverwriteButton(SKIP_ALL_BUTTON_ID, seen));
        EXPECT_EQ(answer, OVERWRITE_SKIP);
        EXPECT_EQ(seen.prompt, "This file already exists, overwrite?\n\na.sty");
        path = b;
        // b exists too, but the earlier "skip all" answers for it. No dialog is expected here, so
        // the call must return by itself.
        EXPECT_EQ(overwrite.ask(path), OVERWRITE_SKIP);   // not shown again
        path = c;
        // Whether the file exists is settled before the remembered answer: a free name is reported
        // as such even after "skip all".
        EXPECT_EQ(overwrite.ask(path), OVERWRITE_NOT_EXISTING);
    }
    {
        // Rename to a name that exists asks again about that name; a free name is written.
        COverwriteDlg overwrite(nullptr);
        std::string path = a;
        int answer = 0;
        SEEN renamed;
        // The four answers are used up in this order: the question about a, the name b, the
        // question about b because it exists, and the name c. As c is free the loop ends there.
        wxTEST_DIALOG(answer = overwrite.ask(path), OverwriteButton(RENAME_BUTTON_ID, seen),
                      text_answer(b.c_str(), renamed), OverwriteButton(RENAME_BUTTON_ID, seen),
                      text_answer(c.c_str(), renamed));
        EXPECT_EQ(answer, OVERWRITE_NOT_EXISTING);
        // The path is passed by reference and carries the chosen name back, so the caller must
        // write to path and not to the name it started with.
        EXPECT_EQ(path, c);
        // Both recorders hold their last showing: the second question names b.sty, and the second
        // rename box offers b, the name just tried, instead of a.
        EXPECT_EQ(seen.prompt, "This file already exists, overwrite?\n\nb.sty");
        EXPECT_EQ(renamed.title, "Rename...");
        EXPECT_EQ(renamed.prompt, "Enter new filename:");
        EXPECT_EQ(renamed.text, b);
        path = a;
        // A prompt given by the caller replaces the whole standard text, the file name included.
        wxTEST_DIALOG(answer = overwrite.ask(path, "Replace the old one?"), OverwriteButton(IDCANCEL, seen));
        EXPECT_EQ(answer, IDCANCEL);
        EXPECT_EQ(seen.prompt, "Replace the old one?");
    }
}

TEST(SharedDialogs, ChooseShowsThePresetRowAndRefusesOkWithoutOne) {
    const std::vector<std::string> items{"one", "two", "three"};
    SEEN seen;
    CChooseDlg dlg(nullptr);
    dlg.m_title = "Pick";
    dlg.m_prompt = "Which one?";
    // m_selection works both ways: it is the row preset when the dialog opens, 2 here, and the row
    // chosen once OK is accepted, 0.
    dlg.m_selection = 2;
    int result = 0;
    wxTEST_DIALOG(result = dlg.run(items), ChooseAnswer(0, seen));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_selection, 0);
    EXPECT_EQ(seen.selection, 2);
    EXPECT_EQ(seen.title, "Pick");
    EXPECT_EQ(seen.prompt, "Which one?");

    // Catches the complaint about the missing selection so that it can be counted and read instead
    // of waiting for a user.
    test::BoxRecorder boxes;
    // m_selection is left at its default, which must show as no selected row.
    CChooseDlg none(nullptr);
    wxTEST_DIALOG(result = none.run(items), ChooseAnswer(-1, seen));
    EXPECT_EQ(seen.selection, wxNOT_FOUND);
    EXPECT_EQ(result, IDCANCEL);   // OK was refused: the dialog stayed open
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "You have no item selected.");
}

TEST(SharedDialogs, ErrorsShowTheirLinesUnderTheCaption) {
    // The checks sit inside the hook because the text control's state matters while the dialog is
    // being shown, before run returns.
    class Read : public wxExpectModalBase<CErrorsDlg> {
    protected:
        int OnInvoked(CErrorsDlg* dlg) const override {
            EXPECT_EQ(dlg->GetTitle(), "Unknown compiled types");
            auto* text = dlg->item<wxTextCtrl>(ERRORS_TEXT_ID);
            EXPECT_EQ(text->GetValue(), "line 1\nline 2");
            EXPECT_FALSE(text->IsEditable());
            // A text control may select its content when it gets the focus, so pending events are
            // let through before the selection is read.
            gui_test::pump_until_idle();
            long from = 0, to = 0;
            text->GetSelection(&from, &to);
            EXPECT_EQ(from, to);   // nothing selected
            return IDOK;
        }
    };
    CErrorsDlg dlg(nullptr);
    dlg.m_text = "line 1\nline 2";
    dlg.m_caption = "Unknown compiled types";
    wxTEST_DIALOG(dlg.run(), Read());
}

TEST(SharedDialogs, ReturnClosesTheErrorsWhileTheirTextHasTheFocus) {
    // This test needs the dialog's real modal loop and a real key, so no hook answers for it.
    gui_test::RealDialogs real;
    CErrorsDlg dlg(nullptr);
    dlg.m_text = "\"Built-in Synthesizer\" cannot be opened: no audio device.";
    bool pressed = false;
    // Has to be set up before run, which does not return until the dialog closes.
    gui_test::Later press([&] {
        auto* text = dlg.item<wxTextCtrl>(ERRORS_TEXT_ID);
        // The key is sent only when the text has the focus and the dialog has the keyboard, as it
        // would otherwise go elsewhere. A failed assert leaves just this lambda, so pressed stays
        // false and the timer below ends the dialog.
        ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == text && gui_test::has_keyboard(&dlg); }, 3000));
        pressed = true;
        gui_test::key(WXK_RETURN);
    });
    gui_test::Later stop([&] { dlg.EndModal(wxID_CANCEL); }, gui_test::scaled_ms(20000));   // should the key do nothing
    EXPECT_EQ(dlg.run(), IDOK);
    // Shows that the dialog was closed after the key was sent, and not by something earlier.
    EXPECT_TRUE(pressed);
    EXPECT_EQ(dlg.item<wxTextCtrl>(ERRORS_TEXT_ID)->GetValue(), wxString::FromUTF8(dlg.m_text));
}

TEST(SharedDialogs, TheStyleToolsAskThroughTheOverwriteAndOkCancelDialogs) {
    test::TempDir dir;
    const std::string a = (dir / "a.bsty").string(), free = (dir / "free.bsty").string();
    test::write_file(a, "a");
    // Tested first, as the rest of the test calls through this hook.
    ASSERT_TRUE(g_style_tool_hooks.overwrite_dialog);
    SEEN seen;
    struct Case {
        int button;
        ::OverwriteAnswer answer;
    };
    // Each button has its own answer in the tools' enum. "Skip all" comes first on purpose to
    // note: the dialog is still expected in the next rounds, so the hook carries no remembered
    // answer from one call to the next.
    for (const Case& c : {Case{SKIP_ALL_BUTTON_ID, ::OverwriteAnswer::skip_all},
                          Case{SKIP_BUTTON_ID, ::OverwriteAnswer::skip},
                          Case{OVERWRITE_ALL_BUTTON_ID, ::OverwriteAnswer::overwrite_all},
                          Case{OVERWRITE_BUTTON_ID, ::OverwriteAnswer::overwrite},
                          Case{IDCANCEL, ::OverwriteAnswer::cancel}}) {
        // A fresh copy each time, because the hook takes the path by reference and may change it.
        std::string path = a;
        ::OverwriteAnswer answer{};
        wxTEST_DIALOG(answer = g_style_tool_hooks.overwrite_dialog(path), OverwriteButton(c.button, seen));
        EXPECT_EQ(answer, c.answer) << c.button;
    }
    // A rename to a free name is written under that name.
    std::string path = a;
    SEEN renamed;
    ::OverwriteAnswer answer{};
    wxTEST_DIALOG(answer = g_style_tool_hooks.overwrite_dialog(path), OverwriteButton(RENAME_BUTTON_ID, seen),
                  text_answer(free.c_str(), renamed));
    // No file has the new name, but the tools' answer for "go ahead and write" is overwrite, so
    // the free name is reported that way, with path changed to match.
    EXPECT_EQ(answer, ::OverwriteAnswer::overwrite);
    EXPECT_EQ(path, free);

    ASSERT_TRUE(g_style_tool_hooks.ok_cancel_box);
    bool ok = false;
    wxTEST_DIALOG(ok = g_style_tool_hooks.ok_cancel_box("Unable to Load File:\n\nx.bsty"),
                  wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_TRUE(ok);
    wxTEST_DIALOG(ok = g_style_tool_hooks.ok_cancel_box("Again?"), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_FALSE(ok);
}

// --- the commands that ask through these dialogs ---------------------------------

namespace {

// ProcessWindowEvent handles the command before it returns, so a dialog that the command opens
// appears within the wxTEST_DIALOG around this call, and its effects can be checked right after.
void run_menu_command(int command) {
    wxCommandEvent event(wxEVT_MENU, menu_id(command));
    g_main_frame->ProcessWindowEvent(event);
}

}  // namespace

TEST(DialogCommands, GoToAndTransposeSongAskThroughTheMenus) {
    CVorbelDoc* doc = wxGetApp().get_active_document();
    ASSERT_NE(doc, nullptr);
    CSong& song = doc->song();
    // The box offers the current position, so going to 0 first makes the preset 1.1.000.
    song.set_current_clocks(0);
    SEEN seen;
    wxTEST_DIALOG(run_menu_command(cmd::GO_TO), text_answer("3.1.000", seen));
    EXPECT_EQ(seen.title, "Go To Measure.Beat.Tick");
    EXPECT_EQ(seen.text, "1.1.000");
    // Measures count from 1, so measure 3 starts after two full ones: 2 * 480 = 960 clocks.
    EXPECT_EQ(song.get_current_clocks(), 960u);

    // The song may already have undo items from elsewhere, so the counts are compared with this
    // one rather than with fixed numbers.
    const int items = doc->get_undo_manager()->undo_count();
    wxTEST_DIALOG(run_menu_command(cmd::TRANSPOSE_SONG), number_answer("2", seen));
    EXPECT_EQ(seen.title, "Transpose Song");
    EXPECT_EQ(seen.prompt, "Transpose by this many half steps:");
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), items + 1);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Transpose Song");

    const int undo_count_before_runtime = doc->get_undo_manager()->undo_count();
    // -300 is brought to the limit of -127. This transpose is a setting of the song and not an
    // edit of its notes, so the undo count has to stay as it was.
    wxTEST_DIALOG(run_menu_command(cmd::RUNTIME_SONG_TRANSPOSE), number_answer("-300", seen));
    EXPECT_EQ(seen.title, "Set Runtime Song Transpose");
    EXPECT_EQ(seen.prompt, "Transpose by this many half steps:");
    EXPECT_EQ(song.m_song_transpose, -127);
    EXPECT_EQ(undo_count_before_runtime, doc->get_undo_manager()->undo_count());   // no undo item
    // This is the application's active document and outlives the test, so its modified mark is
    // cleared again.
    doc->Modify(false);
}

TEST(DialogCommands, TheBassQuestionOfAPlacementIsTheChooseDialog) {
    // The patch table is global, so it is kept here and put back at the end. The test fills its
    // own table with two bass players, one for the song's track and one for the band.
    const STYLE_PATCH_TABLE saved = g_style_patch_table;
    g_style_patch_table.allocate();
    for (const char* name : {"Finger Bass", "Pick Bass"}) {
        STYLE_PATCH& p = g_style_patch_table.records[g_style_patch_table.count++];
        std::strncpy(p.name, name, sizeof p.name - 1);
        p.instrument_type = 3;
        p.is_bass_player = 1;
        p.channels[1] = 1;
    }
    CSong s;
    ASSERT_EQ(s.add_band_styles(1), 0);
    BAND_STYLE& band = s.m_isr_song->band_styles[0];
    CSongTrack& bass_track = *s.m_tracks.get_at(0);
    // Track 0 already plays "Pick Bass" and holds one note, while the band brings "Finger Bass".
    // Two different bass players meeting is what raises the question.
    bass_track.m_kind = TRACK_KIND_STYLE;
    bass_track.m_style_patch_name = "Pick Bass";
    bass_track.m_event_list.append_event(0, 0x92, 40, 100, 60);
    ASSERT_EQ(s.add_musicians(&band, 1, MUSICIAN_BASS, -1), 0);
    MUSICIAN_STYLE& m = band.musicians[0];
    set_style_text(m.style_patch, "Finger Bass");
    m.composer_type = COMPOSER_BASS;
    std::vector<uint8_t> modes(SONG_TRACK_COUNT, 0);
    // Only track 0 is marked to be kept. The other entries stay 0.
    modes[0] = TRACK_MODE_KEEP;
    SEEN seen;
    // Two dialogs are expected in this order: a message box, answered with OK, and then the
    // choice, where row 0 takes the new bass player.
    wxTEST_DIALOG(s.assign_musicians_to_tracks(&band, 0, modes.data(), false, 0),
                  wxExpectModal<wxMessageDialog>(wxID_OK), ChooseAnswer(0, seen));
    EXPECT_EQ(seen.title, "Load Style");
    EXPECT_EQ(seen.prompt, "Select a bass player loading method:");
    EXPECT_EQ(seen.text, "Use the new bass player.");
    EXPECT_EQ(seen.selection, 0);
    // The musician's id leads to the very track that held the old bass, so it was taken over and
    // no second one was added.
    EXPECT_EQ(s.find_track_by_id(band.musicians[0].track_id), &bass_track);   // the new player took the track
    g_style_patch_table = saved;
}
