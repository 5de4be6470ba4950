// The Compiler Setup window on its form: controls and group rules, presets, Cancel and
// OK through the style tools' hook and the song's compile with setup.
#include "common/test_support.h"
#include "gui/controls/CEnterTextDlg.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "controls2_fixture.h"
#include "gui_test_support.h"
#include "core/song/CSong.h"
#include "core/song/style_tool_hooks.h"
#include "core/styles/compiler_setup.h"
#include "core/styles/style_item_defaults.h"
#include "gui/styles/CCompilerSetupDlg.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <cstring>
#include <functional>

namespace {

using SetupAnswer = Answering<CCompilerSetupDlg>;

// Answers the name dialog that save_preset opens: it hands back the name the dialog offered, types
// its own and presses OK. The proposed name goes out through a reference, so the caller's string
// must outlive the dialog.
class PresetName : public wxExpectModalBase<CEnterTextDlg> {
public:
    PresetName(std::string name, std::string& proposed) : m_name(std::move(name)), m_proposed(proposed) {}

protected:
    int OnInvoked(CEnterTextDlg* dlg) const override {
        auto* entry = dlg->item<CValueEdit>(ENTER_TEXT_EDIT_ID)->text_ctrl();
        // Read before the entry is overwritten below, since afterwards it would hold this class's
        // own name. Writing from a const method works because constness does not reach through a
        // reference member.
        m_proposed = entry->GetValue().utf8_string();
        EXPECT_EQ(dlg->GetTitle(), "Enter Preset Name");
        entry->ChangeValue(wxString::FromUTF8(m_name));
        dlg->item<CShadedButton>(IDOK)->click();
        return dlg->GetReturnCode();
    }

private:
    std::string m_name;
    std::string& m_proposed;
};

// SetValue sends no event of its own, so the command is sent by hand for the dialog to react. The
// box is set first, so a handler that reads it finds the new state.
void click_check(CCompilerSetupDlg* dlg, int id, bool on) {
    auto* box = dlg->item<wxCheckBox>(id);
    box->SetValue(on);
    gui_test::send_command(box, wxEVT_CHECKBOX, on);
}

// Takes a row of the list, not the value stored for it: kind 19 sits at row 16 and kind 13 at row
// 14. As with the check box, SetSelection alone would tell the dialog nothing.
void choose(CCompilerSetupDlg* dlg, int id, int row) {
    auto* combo = dlg->item<wxChoice>(id);
    combo->SetSelection(row);
    gui_test::send_command(combo, wxEVT_CHOICE, row);
}

int value_of(CCompilerSetupDlg* dlg, int id) { return dlg->item<CValueEdit>(id)->get_value(); }

// Starts with bends on and notes off, so a dialog opened on it has one group usable and the other
// not. The numbers differ from one another, so a mixed-up field would show.
COMPILER_SETUP sample_setup() {
    COMPILER_SETUP s{};
    s.compile_kind = 19;   // row 16
    s.compile_flags = CSF_COMPILE_PITCH_BENDS | CSF_ABSOLUTE_PITCH_BENDS | CSF_MINOR_MAJOR_6;
    s.note_glitch_clocks = 7;
    s.bend_spike_amplitude = 300;
    s.pitch_in_motion_clocks = 12;
    return s;
}

class CompilerSetup : public ::testing::Test {
protected:
    void SetUp() override {
        // Points the presets at a folder of the test's own, so the combo lists just the two files
        // written below and saving touches no real preset.
        g_compiler_folder = dir.path().string() + "/";
        COMPILER_SETUP keys{};
        keys.compile_kind = 13;
        keys.compile_flags = CSF_COMPILE_NOTES;
        keys.note_glitch_clocks = 40;
        // A preset file is the first 15 bytes of the block, the same size the dialog's own saved
        // preset is checked for further down.
        test::write_file(dir / "Keys.csp", std::string(reinterpret_cast<const char*>(&keys), 15));
        // Four bytes are too few for a preset, yet the file is still listed; it is refused when
        // chosen.
        test::write_file(dir / "Short.csp", "tiny");
    }
    void TearDown() override {
        g_compiler_folder = saved_folder;
        g_default_compiler_setup = saved_default;
    }
    test::TempDir dir;
    // The member initialisers run when the fixture is constructed, before SetUp changes the
    // folder, so these two hold the values that TearDown must put back.
    std::string saved_folder = g_compiler_folder;
    COMPILER_SETUP saved_default = g_default_compiler_setup;
};

}  // namespace

TEST_F(CompilerSetup, TheControlsFollowTheFormAndItsGroupRules) {
    COMPILER_SETUP setup = sample_setup();
    // Neither outcome of interest is -1, so a dialog that never ran cannot pass for an accepted
    // one.
    int result = -1;
    wxTEST_DIALOG(result = edit_compiler_setup(setup), SetupAnswer([](CCompilerSetupDlg* dlg) {
                      EXPECT_EQ(dlg->GetTitle(), "Compiler Setup");
                      EXPECT_EQ(dlg->item<wxChoice>(CS_KIND_COMBO_ID)->GetCount(), 24u);
                      EXPECT_EQ(dlg->item<wxChoice>(CS_KIND_COMBO_ID)->GetSelection(), 16);
                      EXPECT_EQ(dlg->item<wxChoice>(CS_BEND_MODE_COMBO_ID)->GetSelection(), 1);
                      EXPECT_FALSE(dlg->item<wxCheckBox>(CS_COMPILE_NOTES_ID)->GetValue());
                      EXPECT_TRUE(dlg->item<wxCheckBox>(CS_MINOR_MAJOR_6_ID)->GetValue());
                      EXPECT_EQ(value_of(dlg, CS_BEND_SPIKE_ID), 300);
                      EXPECT_EQ(dlg->item<wxChoice>(CS_PRESETS_COMBO_ID)->GetString(0), "--- Presets ---");
                      // The heading at row 0 plus the two files from SetUp.
                      EXPECT_EQ(dlg->item<wxChoice>(CS_PRESETS_COMBO_ID)->GetCount(), 3u);
                      // "Compile notes:" off: the notes group is unusable but keeps its values.
                      EXPECT_FALSE(dlg->find_item(CS_KIND_COMBO_ID)->IsEnabled());
                      EXPECT_FALSE(dlg->find_item(CS_NOTE_GLITCH_ID)->IsEnabled());
                      EXPECT_TRUE(dlg->find_item(CS_SLOPE_THRESHOLD_ID)->IsEnabled());
                      // Both switches are turned round, so each group is seen in both states:
                      // notes become usable while the bend controls go dead.
                      click_check(dlg, CS_COMPILE_NOTES_ID, true);
                      click_check(dlg, CS_COMPILE_BENDS_ID, false);
                      EXPECT_TRUE(dlg->find_item(CS_KIND_COMBO_ID)->IsEnabled());
                      EXPECT_FALSE(dlg->find_item(CS_BEND_MODE_COMBO_ID)->IsEnabled());
                      EXPECT_FALSE(dlg->find_item(CS_CHROMATIC_BENDS_ID)->IsEnabled());
                      // Notes go off again before OK, so the values checked after the dialog come
                      // from a disabled group.
                      click_check(dlg, CS_COMPILE_NOTES_ID, false);
                      // Values beyond the field's limit are held at 9999; a slope length of 0 is stored as 1.
                      dlg->item<CValueEdit>(CS_NOTE_GLITCH_ID)->text_ctrl()->ChangeValue("12345");
                      dlg->item<CValueEdit>(CS_PITCH_IN_MOTION_ID)->text_ctrl()->ChangeValue("0");
                      dlg->item<CShadedButton>(IDOK)->click();
                      return dlg->GetReturnCode();
                  }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(setup.compile_kind, 19);   // kept from the disabled combo
    // The sample had three flags. Bends was unticked above, and CSF_MINOR_MAJOR_6 is gone as well
    // although its box was ticked when the dialog opened.
    EXPECT_EQ(setup.compile_flags, CSF_ABSOLUTE_PITCH_BENDS);   // 0x40 cleared, bends off
    // The unary plus makes a temporary copy, so the macro binds its reference to that and not to
    // the field itself.
    EXPECT_EQ(+setup.note_glitch_clocks, 9999);
    EXPECT_EQ(+setup.pitch_in_motion_clocks, 1);
}

TEST_F(CompilerSetup, PresetsLoadRefuseShortFilesAndAskBeforeOverwriting) {
    COMPILER_SETUP setup = sample_setup();
    // Answers each message box with No and keeps its text, which is what makes the overwrite
    // question below a refusal.
    test::BoxRecorder boxes(IDNO);
    wxTEST_DIALOG(edit_compiler_setup(setup), SetupAnswer([&](CCompilerSetupDlg* dlg) {
                      choose(dlg, CS_PRESETS_COMBO_ID, 2);   // "Short"
                      EXPECT_EQ(boxes.boxes.size(), 1u);
                      // EXPECT_EQ does not stop the test, and ASSERT_EQ cannot be used in a lambda
                      // that returns a value, so this check keeps the index off an empty list.
                      if (!boxes.boxes.empty()) {
                          EXPECT_EQ(boxes.boxes[0].text, "Invalid compiler setup file.");
                      }
                      EXPECT_EQ(dlg->item<wxChoice>(CS_KIND_COMBO_ID)->GetSelection(), 16);   // unchanged
                      EXPECT_EQ(value_of(dlg, CS_BEND_SPIKE_ID), 300);

                      choose(dlg, CS_PRESETS_COMBO_ID, 1);   // "Keys"
                      EXPECT_EQ(dlg->item<wxChoice>(CS_KIND_COMBO_ID)->GetSelection(), 14);
                      EXPECT_TRUE(dlg->item<wxCheckBox>(CS_COMPILE_NOTES_ID)->GetValue());
                      EXPECT_TRUE(dlg->find_item(CS_NOTE_GLITCH_ID)->IsEnabled());
                      EXPECT_EQ(value_of(dlg, CS_NOTE_GLITCH_ID), 40);

                      // "Keys" exists: No leaves its file alone.
                      dlg->item<CValueEdit>(CS_NOTE_GLITCH_ID)->set_value(55);
                      std::string proposed;
                      wxTEST_DIALOG(dlg->save_preset(), PresetName("Keys", proposed));
                      EXPECT_EQ(proposed, "Keys");
                      EXPECT_EQ(boxes.boxes.back().text, "A preset with this name already exists, overwrite?");
                      // Byte 3 of the file is where the 40 of note_glitch_clocks lies; 55 here
                      // would mean the file was replaced.
                      EXPECT_EQ(test::read_file(dir / "Keys.csp")[3], 40);
                      // The recorder would still answer No, so this save relies on the name being
                      // new. The combo then shows the new preset as its selection.
                      wxTEST_DIALOG(dlg->save_preset(), PresetName("Default Compiler Setup", proposed));
                      EXPECT_EQ(dlg->item<wxChoice>(CS_PRESETS_COMBO_ID)->GetStringSelection(), "Default Compiler Setup");
                      return IDCANCEL;
                  }));
    // Cancel drops the edit of the caller's block, but a preset saved while the dialog was open
    // stays on disk.
    EXPECT_EQ(test::read_file(dir / "Default Compiler Setup.csp").size(), 15u);
    EXPECT_EQ(+g_default_compiler_setup.note_glitch_clocks, 55);   // new riffs get it at once
    EXPECT_EQ(setup.compile_kind, 19);   // Cancel leaves the caller's block alone
}

TEST_F(CompilerSetup, OkThroughTheHookRecompilesTheRiffAndCancelLeavesIt) {
    ASSERT_TRUE(g_style_tool_hooks.edit_compiler_setup);
    CSong song;
    ASSERT_EQ(song.add_band_styles(1), 0);
    BAND_STYLE& band = song.m_isr_song->band_styles[0];
    ASSERT_EQ(song.add_musicians(&band, 1, MUSICIAN_BASS, -1), 0);
    MUSICIAN_STYLE& m = band.musicians[0];
    ASSERT_EQ(song.add_grooves(&m, 1), 0);
    ASSERT_EQ(song.add_riffs(&m.grooves[0], 1), 0);
    RIFF& riff = m.grooves[0].riffs[0];
    CEventList notes;
    notes.append_event(0, 0x90, 60, 100, 120);
    notes.append_event(120, 0x90, 64, 100, 120);
    // Makes room for the two events first; the copy below writes straight into the riff's event
    // storage.
    ASSERT_EQ(song.add_riff_events(&riff, notes.count()), 0);
    std::memcpy(riff.lpevent32(), notes.events(), sizeof(EVENT32) * notes.count());
    // An all-zero block has kind 0 and the notes flag off, which is what the Cancel check and the
    // first click of the second dialog build on.
    riff.compiler_setup = COMPILER_SETUP{};
    // A copy, because compiling changes the riff's own events.
    const std::vector<EVENT32> before(riff.lpevent32(), riff.lpevent32() + riff.events.count());

    wxTEST_DIALOG(EXPECT_EQ(song.compile_riff_with_setup(&riff), 0), SetupAnswer([](CCompilerSetupDlg* dlg) {
                      choose(dlg, CS_KIND_COMBO_ID, 1);
                      return IDCANCEL;
                  }));
    EXPECT_EQ(riff.compiler_setup.compile_kind, 0);
    // Must hold before the comparison below, which reads before.size() events from the riff.
    ASSERT_EQ(riff.events.count(), before.size());
    EXPECT_EQ(std::memcmp(riff.lpevent32(), before.data(), sizeof(EVENT32) * before.size()), 0);

    wxTEST_DIALOG(EXPECT_EQ(song.compile_riff_with_setup(&riff), 0), SetupAnswer([](CCompilerSetupDlg* dlg) {
                      // Notes are off in the zeroed setup, which leaves the kind combo disabled,
                      // so they are ticked before a kind is chosen.
                      click_check(dlg, CS_COMPILE_NOTES_ID, true);
                      choose(dlg, CS_KIND_COMBO_ID, 1);   // "Drum notes using system drum notes"
                      dlg->item<CShadedButton>(IDOK)->click();
                      return dlg->GetReturnCode();
                  }));
    EXPECT_EQ(riff.compiler_setup.compile_kind, 1);
    EXPECT_TRUE(riff.flags1 & RIFF_F1_COMPILED);
    // Compiling turned the two notes into at least three events. The assertion also guards the
    // index on the next line.
    ASSERT_GE(riff.events.count(), 3);
    EXPECT_EQ(riff.events[0].ctype, 0x40);
}

TEST_F(CompilerSetup, Screenshot) {
    COMPILER_SETUP setup = sample_setup();
    // Adds notes to the sample's bends, so the picture shows both groups usable.
    setup.compile_flags |= CSF_COMPILE_NOTES | CSF_SLASH_BASS_NOTES;
    wxTEST_DIALOG(edit_compiler_setup(setup), SetupAnswer([](CCompilerSetupDlg* dlg) {
                      // The expectation answers in place of the modal loop, so the dialog is not
                      // on the screen until it is shown here.
                      dlg->Show();
                      gui_test::keep_window_shot(dlg, "issue-21-compiler-setup");
                      dlg->Hide();
                      return IDCANCEL;
                  }));
}
