// The Add Progression Style dialog and the save's Remove Unused Band Styles question,
// driven through their controls.
#include "core/base/CFilePath.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "gui_test_support.h"
#include "doc_fixture.h"
#include "core/document/CUndoManager.h"
#include "core/document/song_document_files.h"
#include "gui/document/CAddProgressionStyleDlg.h"
#include "gui/document/CRemoveUnusedBandStylesDlg.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using AddAnswer = Answering<CAddProgressionStyleDlg>;
using RemoveAnswer = Answering<CRemoveUnusedBandStylesDlg>;

// Clicks through the control and reads the return code straight after, so it tells the result only
// if the click closed the dialog. The answers below return it as their own result, which makes the
// closing button their last step.
int press(CTemplateDialog* dlg, int id) {
    dlg->item<CShadedButton>(id)->click();
    return dlg->GetReturnCode();
}

// Three folders stand in for the user's preset folders: one with presets and a stray text file,
// one with a single preset, one empty.
class AddProgressionStyle : public SongDocTest {
protected:
    void SetUp() override {
        SongDocTest::SetUp();
        std::filesystem::create_directories(dir / "presets");
        std::filesystem::create_directories(dir / "other");
        std::filesystem::create_directories(dir / "empty");
        // The names are written out of order and include one file of another kind, so the list
        // test can show both the sorting and the filter.
        for (const char* name : {"Jazz.prog", "Default Pop.prog", "Blues.prog", "notes.txt"})
            test::write_file(dir / "presets" / name, "x");
        test::write_file(dir / "other" / "Waltz.prog", "x");
        g_settings_values.progression_style_path = (dir / "presets").string() + "/";
        // Both are statics that outlive each dialog. Without the reset, a test that leaves another
        // folder here would decide what the next one lists.
        CAddProgressionStyleDlg::s_preset_folder.clear();
        CAddProgressionStyleDlg::s_last_preset = "Default";
        // 2020 / 480 is 4 with 100 left over. Counted from 1 that is measure 5, and the 100 clocks
        // don't show in the position handed back.
        song().set_current_clocks_quiet(1920 + 100);   // measure 5
    }
    void TearDown() override {
        // Comes first, because the hook set in a test captures this fixture and must not outlive
        // it.
        set_folder_browser_hook(previous_browser);
        SongDocTest::TearDown();
    }
    // Runs the dialog with the answer; the two texts it hands back, or "Cancel".
    std::pair<std::string, std::string> ask(std::function<int(CAddProgressionStyleDlg*)> answer) {
        // Both start as "Cancel", so a dialog that writes nothing can be told from one that hands
        // back an empty preset.
        std::string position = "Cancel", preset = "Cancel";
        // Puts back the hook kept in saved_hooks, so the next line runs the dialog itself.
        g_doc_command_hooks.add_progression_style = saved_hooks.add_progression_style;
        wxTEST_DIALOG(g_doc_command_hooks.add_progression_style(doc, position, preset), AddAnswer(std::move(answer)));
        return {position, preset};
    }
    test::TempDir dir;
    // The initialiser does two things when the fixture is built: it clears the current folder hook
    // and keeps the old one for TearDown.
    FolderBrowserHook previous_browser = set_folder_browser_hook({});
};

std::vector<std::string> rows(CAddProgressionStyleDlg* dlg) {
    std::vector<std::string> out;
    auto* list = dlg->item<wxChoice>(APS_PRESET_ID);
    for (unsigned i = 0; i < list->GetCount(); ++i) out.push_back(list->GetString(i).utf8_string());
    return out;
}

}  // namespace

TEST_F(AddProgressionStyle, MeasureModeAndThePresetsOfTheFolder) {
    const auto [position, preset] = ask([](CAddProgressionStyleDlg* dlg) {
        EXPECT_EQ(dlg->GetTitle(), "Add Progression Style");
        EXPECT_EQ(dlg->item<CValueEdit>(APS_POSITION_ID)->get_value(), 5);
        // Sorted, without the extension, and without notes.txt.
        EXPECT_EQ(rows(dlg), (std::vector<std::string>{"Blues", "Default Pop", "Jazz"}));
        // No preset is called exactly "Default", the stored name, yet the row that begins with it
        // is selected.
        EXPECT_EQ(dlg->item<wxChoice>(APS_PRESET_ID)->GetStringSelection(), "Default Pop");
        keep_dialog_shot(dlg, "issue-29-add-progression-style");
        // Zero lies below the first measure. It comes back as measure 1, the same text as the
        // typed 1 gives further down.
        dlg->item<CValueEdit>(APS_POSITION_ID)->text_ctrl()->ChangeValue("0");
        return press(dlg, IDOK);
    });
    EXPECT_EQ(position, "1.1.000");
    EXPECT_EQ(preset, (dir / "presets").string() + "/Default Pop.prog");

    EXPECT_EQ(ask([](CAddProgressionStyleDlg* dlg) {
                  dlg->item<CValueEdit>(APS_POSITION_ID)->text_ctrl()->ChangeValue("1");
                  return press(dlg, IDOK);
              }).first,
              "1.1.000");

    // Another folder through the folder button; its list starts without a selection.
    set_folder_browser_hook([this](const std::string&, void*, const std::string& title, std::string& chosen) {
        // The hook takes the place of the system's folder dialog: it writes the folder to chosen
        // and returns true for a choice made.
        EXPECT_EQ(title, "Choose progression style folder");
        chosen = (dir / "other").string();
        return true;
    });
    const auto [at, waltz] = ask([](CAddProgressionStyleDlg* dlg) {
        // ProcessWindowEvent runs the handler before it returns, so the new rows can be read on
        // the next line.
        wxCommandEvent click(wxEVT_BUTTON, APS_FOLDER_ID);
        dlg->find_item(APS_FOLDER_ID)->ProcessWindowEvent(click);
        EXPECT_EQ(rows(dlg), std::vector<std::string>{"Waltz"});
        EXPECT_EQ(dlg->item<wxChoice>(APS_PRESET_ID)->GetSelection(), wxNOT_FOUND);
        // With nothing selected there would be no preset to hand back, so the row is chosen here.
        dlg->item<wxChoice>(APS_PRESET_ID)->SetSelection(0);
        return press(dlg, IDOK);
    });
    // The position comes from the song's clock again; the 0 and 1 typed in the earlier dialogs
    // haven't moved it.
    EXPECT_EQ(at, "5.1.000");
    EXPECT_EQ(waltz, (dir / "other").string() + "/Waltz.prog");

    // A folder without presets: nothing to pick, no preset handed back.
    CAddProgressionStyleDlg::s_preset_folder = (dir / "empty").string();
    EXPECT_EQ(ask([](CAddProgressionStyleDlg* dlg) {
                  EXPECT_TRUE(rows(dlg).empty());
                  return press(dlg, IDOK);
              }).second,
              "");
    // Neither text was touched, so the value from ask() is still there.
    EXPECT_EQ(ask([](CAddProgressionStyleDlg* dlg) { return press(dlg, IDCANCEL); }).first, "Cancel");
}

TEST_F(AddProgressionStyle, TimeModeHandsBackTheTextAsTyped) {
    // With the measure boundary off, the edit takes a whole position and starts blank instead of
    // showing measure 5.
    g_settings_values.progression_force_measure_boundary = 0;
    const auto [position, preset] = ask([](CAddProgressionStyleDlg* dlg) {
        auto* edit = dlg->item<CValueEdit>(APS_POSITION_ID);
        EXPECT_EQ(edit->GetLabel(), "");
        edit->text_ctrl()->ChangeValue("3.2.100");
        return press(dlg, IDOK);
    });
    EXPECT_EQ(position, "3.2.100");
}

namespace {

// The question as one line (the label wraps it).
std::string question_of(CRemoveUnusedBandStylesDlg* dlg) {
    std::string text = dlg->item<wxStaticText>(RUB_QUESTION_ID)->GetLabel().utf8_string();
    // Only the line breaks the wrapping put in are turned back into spaces, so the text compares
    // equal wherever the label was broken.
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// Five band styles, of which the style list uses only the first: 5 - 1 = 4 unused, against a
// threshold of 3, so a save asks.
class RemoveUnusedBandStyles : public SongDocTest {
protected:
    void SetUp() override {
        SongDocTest::SetUp();
        doc->get_undo_manager()->m_limit_kb = 20480;
        // Deleting index 0 until none is left empties the song. A failed delete ends SetUp through
        // the ASSERT, so the loop can't run forever.
        CSong& s = song();
        while (s.m_isr_song->band_style_count() > 0) ASSERT_EQ(s.delete_band_style(0), 0);
        s.m_band_style_list.free_events();
        ASSERT_EQ(s.add_band_styles(5), 0);
        // A band style counts as used through its id in this list, not through its place in the
        // array.
        s.m_band_style_list.append_band_style(0, s.m_isr_song->band_styles[0].id);
        g_settings_values.styles_delete_unused_styles_threshold = 3;
    }
    int save() { return save_song_document(song(), (dir / "song.cmp").string()); }
    test::TempDir dir;
};

}  // namespace

TEST_F(RemoveUnusedBandStyles, CancelStoresTheThresholdAndTheFlag) {
    int shown = 0;
    // The save goes through with 0 although the question is cancelled; Cancel only keeps the band
    // styles.
    wxTEST_DIALOG(EXPECT_EQ(save(), 0), RemoveAnswer([&](CRemoveUnusedBandStylesDlg* dlg) {
                      ++shown;
                      EXPECT_EQ(question_of(dlg),
                                "VORBEL has detected that there are 4 unused band styles in your song. Would "
                                "you like VORBEL to delete them for you now?");
                      EXPECT_EQ(dlg->item<CValueEdit>(RUB_THRESHOLD_ID)->get_value(), 3);
                      // Typed below the limit on purpose: the stored value turns out as 1, and it
                      // is stored although the dialog is left with Cancel.
                      dlg->item<CValueEdit>(RUB_THRESHOLD_ID)->text_ctrl()->ChangeValue("0");
                      dlg->item<wxCheckBox>(RUB_DONT_ASK_ID)->SetValue(true);
                      keep_dialog_shot(dlg, "issue-29-remove-unused-band-styles");
                      return press(dlg, IDCANCEL);
                  }));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(g_settings_values.styles_delete_unused_styles_threshold, 1) << "the edit's lower limit";
    EXPECT_EQ(song().m_no_style_cleanup_prompt, 1);
    EXPECT_EQ(song().m_isr_song->band_style_count(), 5);
    // No dialog is expected around this save, although 4 unused styles against the stored
    // threshold of 1 would otherwise bring the question.
    EXPECT_EQ(save(), 0) << "the song's flag: no question any more";
}

TEST_F(RemoveUnusedBandStyles, OkRemovesThemWithAnUndoItem) {
    CSong& s = song();
    // Uses styles 1 to 3 at clocks 480, 960 and 1440 besides style 0 at clock 0. Only the fifth is
    // unused, and 1 meets the threshold of 1, so the question comes.
    for (int i = 1; i < 4; ++i) s.m_band_style_list.append_band_style(480u * i, s.m_isr_song->band_styles[i].id);
    g_settings_values.styles_delete_unused_styles_threshold = 1;
    wxTEST_DIALOG(EXPECT_EQ(save(), 0), RemoveAnswer([](CRemoveUnusedBandStylesDlg* dlg) {
                      EXPECT_EQ(question_of(dlg),
                                CRemoveUnusedBandStylesDlg::question_text(1));
                      return press(dlg, IDOK);
                  }));
    // The singular wording is spelled out here, since the check inside the dialog compares the
    // text only with its own source.
    EXPECT_EQ(CRemoveUnusedBandStylesDlg::question_text(1),
              "VORBEL has detected that there is 1 unused band style in your song. Would you like VORBEL to delete "
              "it for you now?");
    EXPECT_EQ(s.m_isr_song->band_style_count(), 4);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Remove Unused Band Styles");
}
