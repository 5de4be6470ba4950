// The song's progression style window opened by Edit Current Progression Composer
// Style: its record shown without marking the song modified, the key and time switch,
// the sliders, presets saved over and loaded, and the window closing when its item is
// deleted elsewhere.
#include "core/app/help_contexts.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/compose/CSongProgressionStyleView.h"
#include "gui/controls/CEnterTextDlg.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/song/CSong.h"
#include "core/styles/progression_settings.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>

namespace {

// Clock of the style item each test works on. It is not 0, so it can be told apart from the start
// item and its place reads differently in the window's title.
constexpr std::uint32_t ITEM_CLOCK = 1920;

// Stands in for the user at the preset name dialog. It fills the field and clicks the dialog's own
// button, so the dialog's handlers do the work. With `ok` false the name is ignored and Cancel is
// clicked.
class NameAnswer : public wxExpectModalBase<CEnterTextDlg> {
public:
    explicit NameAnswer(std::string name, bool ok = true) : m_name(std::move(name)), m_ok(ok) {}

protected:
    int OnInvoked(CEnterTextDlg* dlg) const override {
        EXPECT_EQ(dlg->GetTitle(), "Save Progression Preset");
        if (m_ok) dlg->item<CValueEdit>(ENTER_TEXT_EDIT_ID)->text_ctrl()->ChangeValue(wxString::FromUTF8(m_name));
        dlg->item<CShadedButton>(m_ok ? IDOK : IDCANCEL)->click();
        // Read after the click, because the button's handler decides it; wxWidgets hands this
        // value to the caller of ShowModal as its result.
        return dlg->GetReturnCode();
    }

private:
    std::string m_name;
    bool m_ok;
};

// Gives each test a fresh song with a known style item and an empty presets folder. `view` and
// `form` stay null until a test calls open(), so that call comes first.
class ProgressionWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are global and outlive the test, so the real path is kept here and TearDown
        // puts it back.
        m_saved_path = g_settings_values.progression_style_path;
        g_settings_values.progression_style_path = presets.path().string() + "/";
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        CProgressionEventList& styles = doc->song().m_progression_style_list;
        styles.items().ensure_start_item();
        // A copy of the defaults with one chosen weight. The first test looks for this 40 on
        // slider 6006, which ties the form to this record.
        PROGRESSION_SETTINGS p = g_new_progression;
        p.pop_weight = 40;
        styles.insert_style(ITEM_CLOCK, &p, false);
        // Ten clocks past the item (1930), so opening must find the item in force at the position,
        // not one that starts exactly there.
        doc->song().set_current_clocks_quiet(ITEM_CLOCK + 10);
        // Clears the mark left by building the song; from here a modified song is the window's
        // doing.
        doc->Modify(false);
        gui_test::pump_until_idle();
    }
    void TearDown() override {
        g_settings_values.progression_style_path = m_saved_path;
        // GoogleTest runs TearDown even when an ASSERT in SetUp failed, so the document may be
        // null. The path is restored before this return for the same reason.
        if (!doc) return;
        // Closing a modified document asks about saving, which would hold up the test run.
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    // Searches the document's views afresh on each call, so it still answers correctly after the
    // window closed, when `view` would dangle. Returns null when there is none.
    CSongProgressionStyleView* find_view() {
        for (wxView* v : doc->GetViewsVector())
            if (auto* w = dynamic_cast<CSongProgressionStyleView*>(v)) return w;
        return nullptr;
    }
    void open() {
        const int id = menu_id(cmd::EDIT_PROGRESSION_STYLE);
        // Asks for the command's state first, as a menu does before it shows. The assertion fails
        // only if a handler explicitly disabled the command; one that no handler touched passes.
        wxUpdateUIEvent update(id);
        update.SetEventObject(g_main_frame);
        g_main_frame->ProcessWindowEvent(update);
        ASSERT_FALSE(update.GetSetEnabled() && !update.GetEnabled());
        wxCommandEvent run(wxEVT_MENU, id);
        g_main_frame->ProcessWindowEvent(run);
        gui_test::pump_until_idle();
        view = find_view();
        ASSERT_NE(view, nullptr);
        form = view->form();
    }
    PROGRESSION_SETTINGS& record() { return *form->settings(); }
    void set_slider(int id, int value) {
        form->item<CPercentSlider>(id)->set_value(value, true);
        gui_test::pump_until_idle();
    }
    void press(int id) {
        form->item<CShadedButton>(id)->click();
        gui_test::pump_until_idle();
    }
    // Includes the prompt at index 0, so one saved preset gives two lines and is itself selection
    // 1.
    std::vector<std::string> preset_lines() {
        std::vector<std::string> lines;
        for (const wxString& s : form->item<wxChoice>(ID_PROGRESSION_PRESETS)->GetStrings())
            lines.push_back(s.utf8_string());
        return lines;
    }

    test::TempDir presets;
    std::string m_saved_path;
    CVorbelDoc* doc = nullptr;
    CSongProgressionStyleView* view = nullptr;
    CSongProgressionStyleEditorForm* form = nullptr;
};

}  // namespace

TEST_F(ProgressionWindow, OpensOnTheItemAtThePositionWithoutMarkingTheSong) {
    open();
    EXPECT_EQ(form->item_clock(), ITEM_CLOCK);
    // The window's title names the item's place from the start.
    const std::string at = doc->song().m_time_sig_list.clocks_to_text(ITEM_CLOCK);
    // Without this the title check would prove little: both clocks could read as the same place.
    ASSERT_NE(at, doc->song().m_time_sig_list.clocks_to_text(0));
    EXPECT_EQ(view->frame_title(), doc->GetUserReadableName().utf8_string() + " - Progression Style at " + at);
    EXPECT_EQ(static_cast<wxAuiMDIChildFrame*>(view->GetFrame())->GetTitle().utf8_string(), view->frame_title());
    EXPECT_EQ(form->item<CPercentSlider>(6006)->get_value(), 40);
    EXPECT_EQ(preset_lines().front(), "--- Click to load progression presets ---");
    EXPECT_NE(form->item<wxStaticText>(ID_PROGRESSION_TIME)->GetLabel().Find("Time: "), wxNOT_FOUND);
    // Lets any late event from opening run before the modified mark is checked.
    gui_test::pump_until_idle();
    EXPECT_FALSE(doc->IsModified());
    gui_test::keep_window_shot(view->GetFrame(), "issue-41-progression-style");
    EXPECT_EQ(gui_test::f1_help_context(form->item<wxChoice>(ID_PROGRESSION_PRESETS)), HELP_CONTEXT_PROGRESSION_STYLE);
    // Running the command again brings the same window forward.
    wxCommandEvent run(wxEVT_MENU, menu_id(cmd::EDIT_PROGRESSION_STYLE));
    g_main_frame->ProcessWindowEvent(run);
    gui_test::pump_until_idle();
    int windows = 0;
    for (wxView* v : doc->GetViewsVector()) windows += dynamic_cast<CSongProgressionStyleView*>(v) ? 1 : 0;
    EXPECT_EQ(windows, 1);
    view->GetFrame()->Close();
    gui_test::pump_until_idle();
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ProgressionWindow, KeySwitchAndSlidersStoreIntoTheRecord) {
    open();
    auto* own_key = form->item<wxCheckBox>(ID_PROGRESSION_OWN_KEY);
    EXPECT_FALSE(own_key->GetValue());
    EXPECT_FALSE(form->find_item(ID_PROGRESSION_KEY)->IsEnabled());
    own_key->SetValue(true);
    // SetValue sends no event in wxWidgets, so the click's event is sent by hand to reach the
    // form's handler.
    gui_test::send_command(own_key, wxEVT_CHECKBOX, 1);
    // The record's flag is the reverse of the box: checked stores 0, unchecked stores 1.
    EXPECT_EQ(record().use_measure_key_and_time_sig, 0);
    for (int id : {ID_PROGRESSION_TS_NUMERATOR, ID_PROGRESSION_TS_DENOMINATOR, ID_PROGRESSION_KEY, ID_PROGRESSION_MODE})
        EXPECT_TRUE(form->find_item(id)->IsEnabled());
    auto* key = form->item<wxChoice>(ID_PROGRESSION_KEY);
    key->SetSelection(7);
    gui_test::send_command(key, wxEVT_CHOICE, 7);
    EXPECT_EQ(record().key, 7);
    own_key->SetValue(false);
    gui_test::send_command(own_key, wxEVT_CHECKBOX, 0);
    EXPECT_EQ(record().use_measure_key_and_time_sig, 1);
    for (int id : {ID_PROGRESSION_TS_NUMERATOR, ID_PROGRESSION_TS_DENOMINATOR, ID_PROGRESSION_KEY, ID_PROGRESSION_MODE})
        EXPECT_FALSE(form->find_item(id)->IsEnabled());
    EXPECT_TRUE(doc->IsModified());

    set_slider(5985, 77);   // "Blues:"
    EXPECT_EQ(record().blues_weight, 77);
}

TEST_F(ProgressionWindow, ASliderMovedBeforeTheFirstUpdateChangesNothing) {
    open();
    // A second form on the same item, bound and initialised by hand but not yet updated, to catch
    // it in that early state.
    auto* early = new CSongProgressionStyleEditorForm(view->GetFrame(), view, ITEM_CLOCK);
    early->bind_settings();
    early->init_controls();
    const std::uint8_t before = early->settings()->jazz_weight;
    // Picks a value that differs from the stored one (99, or 98 if it is already 99), so a wrongly
    // stored move would show.
    early->item<CPercentSlider>(5996)->set_value(before == 99 ? 98 : 99, true);
    gui_test::pump_until_idle();
    EXPECT_EQ(early->settings()->jazz_weight, before);
    EXPECT_FALSE(doc->IsModified());
    early->Destroy();
}

TEST_F(ProgressionWindow, PresetsSaveOverWithNoAndYesAndLoadBackToTheFirstLine) {
    open();
    set_slider(6006, 11);   // "Pop:"
    // Blanks around the name are dropped: "  Smooth  " becomes Smooth.prog and is listed as
    // Smooth.
    wxTEST_DIALOG(press(ID_PROGRESSION_SAVE_PRESET), NameAnswer("  Smooth  "));
    const std::filesystem::path file = presets / "Smooth.prog";
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(preset_lines(), (std::vector<std::string>{"--- Click to load progression presets ---", "Smooth"}));
    {
        // Over the same name: No asks again (then Cancel), Yes overwrites.
        test::BoxRecorder boxes(IDNO);
        // The answers are used in order: the first meets the overwrite question, No brings the
        // name dialog back, and the second cancels it.
        wxTEST_DIALOG(press(ID_PROGRESSION_SAVE_PRESET), NameAnswer("Smooth"), NameAnswer("", false));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "The preset named [Smooth] already exists. Overwrite?");
    }
    // Differs from the 11 saved first, so the load below shows which save the file holds.
    set_slider(6006, 22);
    {
        test::BoxRecorder boxes(IDYES);
        wxTEST_DIALOG(press(ID_PROGRESSION_SAVE_PRESET), NameAnswer("Smooth"));
    }
    EXPECT_EQ(preset_lines().size(), 2u);
    {
        test::BoxRecorder boxes;
        wxTEST_DIALOG(press(ID_PROGRESSION_SAVE_PRESET), NameAnswer("   "), NameAnswer("", false));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Blank preset names are not allowed.");
    }
    // Moves the record away from the saved 22, so that loading has something to change.
    set_slider(6006, 90);
    auto* list = form->item<wxChoice>(ID_PROGRESSION_PRESETS);
    list->SetSelection(1);
    gui_test::send_command(list, wxEVT_CHOICE, 1);
    gui_test::pump_until_idle();
    EXPECT_EQ(record().pop_weight, 22);
    EXPECT_EQ(form->item<CPercentSlider>(6006)->get_value(), 22);
    // The list returns to its prompt after loading and does not keep the preset selected.
    EXPECT_EQ(list->GetSelection(), 0);
}

TEST_F(ProgressionWindow, DeletingTheItemElsewhereClosesTheWindow) {
    open();
    ASSERT_EQ(doc->song().delete_progression_style_at(ITEM_CLOCK), 1);
    // The song was changed directly, so this hint is what tells the open views about it.
    doc->send_hint(HINT_PROGRESSION_STYLES_CHANGED);
    gui_test::pump_until([this] { return find_view() == nullptr; });
    EXPECT_EQ(find_view(), nullptr);
}

// The window's Keep box and Delete button against the menu bar's Set Progression to Keep
// and Delete Progression Style: clicked with the mouse the box changes the menu bar's
// check, the menu's command changes the box, and Delete asks and removes the item.
TEST_F(ProgressionWindow, KeepAndDeleteAgreeWithTheMenuBarBothWays) {
    open();
    auto* keep = form->item<wxCheckBox>(ID_PROGRESSION_KEEP);
    // Real mouse input lands on whatever window is on top, hence the Raise. Six pixels in from the
    // left, at mid height, falls on the check box's square.
    auto click = [&](wxWindow* w) {
        view->GetFrame()->Raise();
        EXPECT_TRUE(gui_test::click_at(w, wxPoint(6, w->GetClientSize().y / 2))) << "the click reached no window";
    };
    auto menu_keep = [] { return gui_test::menu_bar_item(menu_id(cmd::SET_PROGRESSION_TO_KEEP)); };
    // Two rounds take the box both ways and leave it at its starting value.
    for (int round = 0; round < 2; ++round) {
        const bool before = keep->GetValue();
        EXPECT_EQ(menu_keep().checked, before) << "round " << round;
        click(keep);
        EXPECT_NE(keep->GetValue(), before) << "the box took no click";
        EXPECT_EQ(menu_keep().checked, keep->GetValue()) << "after the click, round " << round;
    }
    const bool before = keep->GetValue();
    // Chooses the command opposite to the current state, so the box has to change: if it is
    // checked, Compose is sent, otherwise Keep.
    wxCommandEvent run(wxEVT_MENU, menu_id(before ? cmd::SET_PROGRESSION_TO_COMPOSE : cmd::SET_PROGRESSION_TO_KEEP));
    g_main_frame->ProcessWindowEvent(run);
    gui_test::pump_until_idle();
    EXPECT_NE(keep->GetValue(), before) << "the box did not follow the menu's command";

    EXPECT_TRUE(gui_test::menu_bar_item(menu_id(cmd::DELETE_PROGRESSION_STYLE)).enabled);
    // Must exist before the click, because Delete asks its question during it.
    test::BoxRecorder boxes(IDYES);
    click(form->find_item(ID_PROGRESSION_DELETE));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(gui_test::pump_until([&] { return find_view() == nullptr; }, 2000));
    // The search may give null, the end of track or a later item; each of these means no style is
    // left at 1920.
    const EVENT32* left = doc->song().m_progression_style_list.items().find_first_at_or_after(ITEM_CLOCK);
    EXPECT_TRUE(!left || left->status == EV_END_OF_TRACK || left->clocks != ITEM_CLOCK);
}
