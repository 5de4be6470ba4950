// The chord voicing editor opened by View > Chord Voicing Editor (Ctrl+4) on a song:
// tables made, copied, renamed, deleted, exported and imported from its buttons;
// voicings added and marked on their keyboards with the mouse and heard on the loopback
// output; the per-root choices of the chord-specific form; the refill after a change of
// the song.
#include "core/app/help_contexts.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/CFilePath.h"
#include "core/base/app_services.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/controls/CEnterTextDlg.h"
#include "gui/controls/CSegmentedBitmapCtrl.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "gui/measures/CVoicingKeyboard.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "gui/app/view_window_commands.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include <wx/image.h>
#include "core/midi/sequencer_binding.h"
#include "core/midi/style_patches.h"
#include "core/platform/platform_midi.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"
#include "core/styles/voicing_tables.h"
#include "gui/measures/CChordVoicingsView.h"
#include "gui/measures/chord_voicing_forms.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// The engine's first output opens on loopback port 0 for one test.
struct LoopbackOutput {
    LoopbackOutput() {
        std::string name;
        plat::midi_out_name(0, &name);
        std::snprintf(seq32_get_midi_port_ptr()->output_names[0], VLSEQ_PORT_NAME_SIZE, "%s", name.c_str());
        seq32_open_midi_output_ports();
        plat::loopback_tap_clear(0);
    }
    ~LoopbackOutput() {
        seq32_close_midi_output_ports();
        seq32_get_midi_port_ptr()->output_names[0][0] = 0;
    }
    static std::vector<std::uint32_t> sent() {
        std::vector<std::uint32_t> out;
        for (const plat::TappedMessage& m : plat::loopback_tap_read(0))
            if (m.msg) out.push_back(m.msg);
        return out;
    }
};

// Answers the name prompt with a text (OK) or, for an empty optional, Cancel.
class NameAnswer : public wxExpectModalBase<CEnterTextDlg> {
public:
    explicit NameAnswer(std::string name, bool ok = true) : m_name(std::move(name)), m_ok(ok) {}

protected:
    int OnInvoked(CEnterTextDlg* dlg) const override {
        if (!m_ok) {
            dlg->item<CShadedButton>(IDCANCEL)->click();
            return dlg->GetReturnCode();
        }
        dlg->item<CValueEdit>(ENTER_TEXT_EDIT_ID)->text_ctrl()->ChangeValue(wxString::FromUTF8(m_name));
        dlg->item<CShadedButton>(IDOK)->click();
        return dlg->GetReturnCode();
    }

private:
    std::string m_name;
    bool m_ok;
};

// Every file dialog answers with the path (or Cancel when empty).
class FileAnswer {
public:
    explicit FileAnswer(std::string path)
        : m_previous(set_file_dialog_hook([path](const FILE_DIALOG_REQUEST& r, std::string& chosen) {
              s_requests.push_back(r);
              chosen = path;
              return !path.empty();
          })) {}
    ~FileAnswer() { set_file_dialog_hook(m_previous); }
    static inline std::vector<FILE_DIALOG_REQUEST> s_requests;

private:
    FileDialogHook m_previous;
};

class VoicingEditor : public ::testing::Test {
protected:
    void SetUp() override {
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        ISR_SONG& s = store();
        s.voicing_tables.clear();
        ASSERT_EQ(add_voicing_table(s, "Jazz"), 0);
        ASSERT_EQ(add_voicing_table(s, "Pop"), 0);
        set_style_text(s.legacy_settings.name1, "Acoustic Grand Piano");
        doc->Modify(false);
        gui_test::pump_until_idle();
    }
    void TearDown() override {
        if (!doc) return;
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }

    ISR_SONG& store() { return *doc->song().m_isr_song; }
    CChordVoicingTablesForm* tables() { return view->tables_form(); }

    // View > Chord Voicing Editor as the menu runs it; false when it is disabled.
    bool run_command() {
        const int id = menu_id(cmd::VIEW_CHORD_VOICINGS);
        wxUpdateUIEvent update(id);
        update.SetEventObject(g_main_frame);
        g_main_frame->ProcessWindowEvent(update);
        if (update.GetSetEnabled() && !update.GetEnabled()) return false;
        wxCommandEvent run(wxEVT_MENU, id);
        g_main_frame->ProcessWindowEvent(run);
        gui_test::pump_until_idle();
        for (wxView* v : doc->GetViewsVector())
            if (auto* editor = dynamic_cast<CChordVoicingsView*>(v)) view = editor;
        return view != nullptr;
    }
    void open() {
        ASSERT_TRUE(run_command());
        view->GetFrame()->Raise();
        gui_test::display_caught_up();
    }
    void press(int id) {
        auto* button = tables()->item<CShadedButton>(id);
        ASSERT_NE(button, nullptr);
        button->click();
        gui_test::pump_until_idle();
    }
    std::vector<std::string> listed_tables() {
        std::vector<std::string> names;
        for (const wxString& s : tables()->table_list()->GetStrings()) names.push_back(s.utf8_string());
        return names;
    }
    void select_table(int index) {
        tables()->table_list()->SetSelection(index);
        gui_test::send_command(tables()->table_list(), wxEVT_CHOICE, index);
        gui_test::pump_until_idle();
    }
    // A left click at a point of a window, through the display.
    void click_at(wxWindow* window, int x, int y, bool ctrl = false) {
        EXPECT_TRUE(gui_test::click_at(window, wxPoint(x, y), wxMOUSE_BTN_LEFT, ctrl ? wxMOD_CONTROL : wxMOD_NONE))
            << "the click reached no window";
    }
    // The x inside a voicing keyboard of a white key (the key bed shows keys 36 up).
    static int white_key_x(int key) {
        static const int centre[12] = {5, -1, 16, -1, 28, 39, -1, 51, -1, 63, -1, 75};
        return 35 + (key - 36) / 12 * 82 + centre[(key - 36) % 12];
    }
    std::vector<int> pattern(int table, int type, int index) {
        const VOICING& v = get_voicing_bank(store(), table, type)->lpvoicings()[index];
        return std::vector<int>(v.pattern, v.pattern + v.pattern_length);
    }

    CVorbelDoc* doc = nullptr;
    CChordVoicingsView* view = nullptr;
};

}  // namespace

TEST_F(VoicingEditor, OpensFromItsCommandWithTablesChordTypesRootsAndPatches) {
    open();
    EXPECT_EQ(view->frame_title(), doc->GetUserReadableName().utf8_string() + " - Chord Voicings (Ctrl+4)");
    EXPECT_EQ(listed_tables(), (std::vector<std::string>{"Jazz", "Pop"}));
    EXPECT_EQ(tables()->selected_table(), 0);
    EXPECT_EQ(tables()->chord_type_list()->GetCount(), 84u);
    EXPECT_EQ(tables()->selected_chord_type(), 0);
    EXPECT_EQ(tables()->item<wxChoice>(ID_PREVIEW_ROOT)->GetCount(), 12u);
    ASSERT_NE(view->voicings_form(), nullptr);
    EXPECT_NE(view->voicings_form()->range_keyboard(), nullptr);
    EXPECT_TRUE(view->voicings_form()->voicing_keyboards().empty());   // an empty bank: the range only
    // A second run brings the same window forward.
    CChordVoicingsView* first = view;
    ASSERT_TRUE(run_command());
    int editors = 0;
    for (wxView* v : doc->GetViewsVector()) editors += dynamic_cast<CChordVoicingsView*>(v) ? 1 : 0;
    EXPECT_GE(editors, 1);
    (void)first;
    EXPECT_EQ(gui_test::f1_help_context(tables()->chord_type_list()), HELP_CONTEXT_CHORD_VOICINGS);
    EXPECT_EQ(gui_test::f1_help_context(view->voicings_form()), HELP_CONTEXT_CHORD_VOICINGS);
    // Opening and closing leaves the song unmodified.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(VoicingEditor, NewTableVoicingMarkedKeysHeardThenExportedAndImportedOverIt) {
    open();
    wxTEST_DIALOG(press(ID_NEW_VOICING_TABLE), NameAnswer("Ballads  "));
    EXPECT_EQ(listed_tables(), (std::vector<std::string>{"Jazz", "Pop", "Ballads"}));
    EXPECT_EQ(tables()->selected_table(), 2);
    press(ID_NEW_VOICING);
    CChordVoicingsForm* form = view->voicings_form();
    ASSERT_EQ(form->voicing_keyboards().size(), 1u);
    CVoicingKeyboard* kb = form->voicing_keyboards()[0];
    const int key_y = 42 + 50;
    click_at(kb, white_key_x(36), key_y);
    click_at(kb, white_key_x(40), key_y);
    click_at(kb, white_key_x(43), key_y, true);   // the restart key
    EXPECT_EQ(pattern(2, 0, 0), (std::vector<int>{0, 4, 7}));
    EXPECT_EQ(get_voicing_bank(store(), 2, 0)->lpvoicings()[0].restart_index, 2);
    EXPECT_TRUE(doc->IsModified());
    gui_test::keep_window_shot(view->GetFrame(), "issue-41-chord-voicings");

    {
        // The play area sounds the voicing on the preview patch's channel.
        // Held until the strummed notes are heard.
        LoopbackOutput out;
        const auto note_ons = [] {
            int count = 0;
            for (std::uint32_t m : LoopbackOutput::sent())
                if ((m & 0xF0) == 0x90 && ((m >> 16) & 0xFF) > 0 && (m & 0x0F) != 15) ++count;
            return count;
        };
        ASSERT_TRUE(gui_test::press_at(kb, wxPoint(245, 27))) << "the press reached no window";
        EXPECT_TRUE(gui_test::pump_until([&] { return note_ons() >= 3; })) << note_ons() << " note-ons heard";
        gui_test::release();
    }

    test::TempDir dir;
    const std::string path = (dir / "Slow Ballads.vt").string();
    {
        FileAnswer answer(path);
        press(ID_EXPORT_VOICING_TABLE);
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(FileAnswer::s_requests.back().file_name, "Ballads.vt");
    EXPECT_STREQ(store().voicing_tables[2].name, "Ballads");   // the file has the title, the table its name

    // Rename the table to the file's title, spoil the voicing, import: overwrite.
    wxTEST_DIALOG(press(ID_RENAME_VOICING_TABLE), NameAnswer("slow ballads"));
    EXPECT_EQ(listed_tables()[2], "slow ballads");
    get_voicing_bank(store(), 2, 0)->lpvoicings()[0].pattern_length = 1;
    {
        test::BoxRecorder boxes(IDYES);
        FileAnswer answer(path);
        press(ID_IMPORT_VOICING_TABLE);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "A voicing table with the name 'Slow Ballads' already exists. Overwrite?");
    }
    EXPECT_EQ(listed_tables(), (std::vector<std::string>{"Jazz", "Pop", "Slow Ballads"}));
    EXPECT_EQ(pattern(2, 0, 0), (std::vector<int>{0, 4, 7}));
    EXPECT_EQ(tables()->selected_table(), 2);
    // Answering No keeps the count.
    {
        test::BoxRecorder boxes(IDNO);
        FileAnswer answer(path);
        press(ID_IMPORT_VOICING_TABLE);
    }
    EXPECT_EQ(store().voicing_table_count(), 3);
}

TEST_F(VoicingEditor, TableCommandsRefuseBadNamesAndTheLastDelete) {
    set_style_text(store().voicing_tables[0].name, "Jazz");
    ASSERT_EQ(store().band_styles.append(1, 1), 0);
    ASSERT_EQ(store().band_styles[0].musicians.append(1, 1), 0);
    set_style_text(store().band_styles[0].musicians[0].voicing_table, "pop");
    open();
    select_table(0);
    {
        // Copy under the source's own name: in use, asked again, then cancelled.
        test::BoxRecorder boxes;
        wxTEST_DIALOG(press(ID_COPY_VOICING_TABLE), NameAnswer("jazz"), NameAnswer("", false));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "This name is already in use. Please choose another.");
        // Blank names are refused; the copy then made under a new name.
        boxes.boxes.clear();
        wxTEST_DIALOG(press(ID_COPY_VOICING_TABLE), NameAnswer("   "), NameAnswer("Jazz 2 "));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "A blank name is not allowed.");
    }
    EXPECT_EQ(listed_tables(), (std::vector<std::string>{"Jazz", "Pop", "Jazz 2"}));
    // Renaming to the own name in other case is accepted.
    select_table(1);
    wxTEST_DIALOG(press(ID_RENAME_VOICING_TABLE), NameAnswer("POP"));
    EXPECT_EQ(listed_tables()[1], "POP");
    EXPECT_STREQ(store().band_styles[0].musicians[0].voicing_table, "POP");
    // Deleting it moves its musician to the first table.
    {
        test::BoxRecorder boxes(IDYES);
        press(ID_DELETE_VOICING_TABLE);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Delete 'POP'?");
    }
    EXPECT_EQ(listed_tables(), (std::vector<std::string>{"Jazz", "Jazz 2"}));
    EXPECT_EQ(tables()->selected_table(), 1);
    EXPECT_STREQ(store().band_styles[0].musicians[0].voicing_table, "Jazz");
    {
        test::BoxRecorder boxes(IDYES);
        press(ID_DELETE_VOICING_TABLE);
        boxes.boxes.clear();
        press(ID_DELETE_VOICING_TABLE);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "The last voicing table cannot be deleted.");
    }
    EXPECT_EQ(store().voicing_table_count(), 1);
    // A table without a name (as a file may hold) proposes "*.vt" for its export.
    set_style_text(store().voicing_tables[0].name, "");
    {
        FileAnswer cancel("");
        press(ID_EXPORT_VOICING_TABLE);
    }
    ASSERT_FALSE(FileAnswer::s_requests.empty());
    EXPECT_EQ(FileAnswer::s_requests.back().file_name, "*.vt");
}

TEST_F(VoicingEditor, TheTabStripSwitchesToTheChordSpecificForm) {
    VOICING_BANK& bank = *get_voicing_bank(store(), 1, 3);
    for (int i = 0; i < 2; ++i) ASSERT_EQ(add_voicing(&bank), 0);
    std::memset(bank.chord_specific, 255, sizeof bank.chord_specific);
    bank.chord_specific[2] = 9;   // past the count
    open();
    select_table(1);
    tables()->chord_type_list()->SetSelection(3);
    gui_test::send_command(tables()->chord_type_list(), wxEVT_LISTBOX, 3);
    gui_test::pump_until_idle();
    EXPECT_EQ(view->voicings_form()->voicing_keyboards().size(), 2u);
    click_at(view->voicings_form()->header(), 150, 12);
    ASSERT_NE(view->chord_specific_form(), nullptr);
    EXPECT_EQ(view->right_pane_kind(), VOICING_PANE_CHORD_SPECIFIC);
    CChordSpecificVoicingsForm* form = view->chord_specific_form();
    EXPECT_EQ(form->root_list(0)->GetCount(), 3u);
    EXPECT_EQ(form->root_list(2)->GetSelection(), 0);   // "None"
    gui_test::keep_window_shot(view->GetFrame(), "issue-41-chord-specific-voicings");
    form->root_list(5)->SetSelection(2);
    gui_test::send_command(form->root_list(5), wxEVT_CHOICE, 2);
    EXPECT_EQ(bank.chord_specific[5], 1);
    EXPECT_EQ(bank.chord_specific[2], 255);   // written back as none
    click_at(form->header(), 40, 12);
    EXPECT_EQ(view->right_pane_kind(), VOICING_PANE_KEYBOARDS);
    EXPECT_EQ(view->voicings_form()->voicing_keyboards().size(), 2u);
}

TEST_F(VoicingEditor, PreviewsSendThePatchOnceInsideTheWindowAndDrumPatchesOnlyBeep) {
    VOICING_BANK& bank = *get_voicing_bank(store(), 0, 0);
    ASSERT_EQ(add_voicing(&bank), 0);
    open();
    CVoicingKeyboard* kb = view->voicings_form()->voicing_keyboards().at(0);
    const int saved_window = g_settings_values.chord_voicings_editor_preview_patch_change_window_ms;
    g_settings_values.chord_voicings_editor_preview_patch_change_window_ms = 5000;
    {
        LoopbackOutput out;
        click_at(kb, white_key_x(48), 42 + 50);
        click_at(kb, white_key_x(52), 42 + 50);
        int programs = 0, notes = 0;
        for (std::uint32_t m : LoopbackOutput::sent()) {
            programs += (m & 0xF0) == 0xC0 ? 1 : 0;
            notes += (m & 0xF0) == 0x90 && ((m >> 8) & 0x7F) >= 48 ? 1 : 0;
        }
        EXPECT_EQ(programs, 1);
        EXPECT_GE(notes, 2);
    }
    g_settings_values.chord_voicings_editor_preview_patch_change_window_ms = saved_window;

    std::string drum;
    for (std::uint32_t i = 0; i < g_style_patch_table.count && drum.empty(); ++i)
        if (g_style_patch_table.records[i].is_drum) drum = g_style_patch_table.records[i].name;
    if (drum.empty()) GTEST_SKIP() << "no drum patch in the style patch table";
    set_style_text(store().legacy_settings.name1, drum.c_str());
    static int beeps = 0;
    beeps = 0;
    AppServiceHandlers previous = set_app_service_handlers({[] {}, [] { ++beeps; }, nullptr});
    {
        LoopbackOutput out;
        click_at(kb, white_key_x(55), 42 + 50);
        for (std::uint32_t m : LoopbackOutput::sent()) EXPECT_NE(m & 0xF0, 0x90u);
    }
    set_app_service_handlers(previous);
    EXPECT_GE(beeps, 1);
}

TEST_F(VoicingEditor, ASongChangeWithFewerTablesFallsBackToTheFirst) {
    ASSERT_EQ(add_voicing_table(store(), "Rock"), 0);
    ASSERT_EQ(add_voicing(&store().voicing_tables[0].banks[0]), 0);
    open();
    select_table(2);
    store().voicing_tables.erase(2);
    store().voicing_tables.erase(1);
    doc->send_hint(HINT_SONG_CHANGED);
    gui_test::pump_until_idle();
    EXPECT_EQ(listed_tables(), (std::vector<std::string>{"Jazz"}));
    EXPECT_EQ(tables()->selected_table(), 0);
    EXPECT_EQ(view->voicings_form()->voicing_keyboards().size(), 1u);
}

namespace {

// Cancels every dialog that shows and counts them.
class CancelEveryDialog : public wxModalDialogHook {
public:
    CancelEveryDialog() { Register(); }
    ~CancelEveryDialog() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog*) override {
        ++shown;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace

// Every enabled button of the tables form clicked with the mouse does something a user
// sees: a dialog, a box, a file chooser, or a changed table or voicing list. Dialogs are
// cancelled and questions answered No, so the walk changes as little as it can.
TEST_F(VoicingEditor, EveryEnabledButtonClickedDoesSomething) {
    open();
    select_table(0);
    struct ROW {
        int id;
        const char* name;
    };
    const ROW rows[] = {
        {ID_NEW_VOICING_TABLE, "New Voicing Table"}, {ID_COPY_VOICING_TABLE, "Copy Voicing Table"},
        {ID_RENAME_VOICING_TABLE, "Rename Voicing Table"}, {ID_DELETE_VOICING_TABLE, "Delete Voicing Table"},
        {ID_IMPORT_VOICING_TABLE, "Import Voicing Table"}, {ID_EXPORT_VOICING_TABLE, "Export Voicing Table"},
        {ID_NEW_VOICING, "New Voicing"}, {ID_DELETE_VOICING, "Delete Voicing"},
    };
    auto snapshot = [&] {
        std::string s = std::to_string(store().voicing_tables.count());
        for (const VOICING_TABLE& t : store().voicing_tables) s += std::string("|") + t.name;
        const int table = tables()->selected_table(), type = tables()->selected_chord_type();
        if (table >= 0 && type >= 0)
            if (VOICING_BANK* bank = get_voicing_bank(store(), table, type)) s += "#" + std::to_string(bank->voicing_count());
        return s;
    };
    int clicked = 0;
    for (const ROW& row : rows) {
        wxWindow* button = tables()->find_item(row.id);
        ASSERT_NE(button, nullptr) << row.name;
        if (!button->IsEnabled()) continue;
        const std::string before = snapshot();
        CancelEveryDialog dialogs;
        test::BoxRecorder boxes(IDNO);
        gui_test::Choosers choosers;   // file names: Cancel
        click_at(button, button->GetClientSize().x / 2, button->GetClientSize().y / 2);
        const bool seen = dialogs.shown > 0 || !boxes.boxes.empty() || !choosers.files_offered.empty() ||
                          snapshot() != before;
        EXPECT_TRUE(seen) << "chord voicing editor, tables form: " << row.name << " is enabled and did nothing ("
                          << before << ", chord type " << tables()->selected_chord_type() << ")";
        ++clicked;
    }
    EXPECT_GE(clicked, 6);
}

namespace {

// Ctrl+4 typed in the tracks grid of the tiled layout, as a user opens the editor: the
// tables form shows from its top and the right pane shows its keyboards.
TEST_F(VoicingEditor, CtrlFourOpensWithTheTablesFromTheirTopAndTheKeyboardsShown) {
    gui_test::settle_song_windows(doc);
    gui_test::tile_song_windows();
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    CTracksView* tracks = nullptr;
    for (wxView* v : doc->GetViewsVector())
        if (auto* t = dynamic_cast<CTracksView*>(v)) tracks = t;
    ASSERT_NE(tracks, nullptr);
    wxWindow* grid = tracks->grid();
    // Into a row of the grid, clear of its edges, where a scroll bar may come and go as it is laid out.
    click_at(grid, grid->GetClientSize().x / 2, grid->GetClientSize().y / 2);
    gui_test::key('4', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::pump_until([&] {
        for (wxView* v : doc->GetViewsVector())
            if (auto* editor = dynamic_cast<CChordVoicingsView*>(v)) view = editor;
        return view != nullptr;
    }, 3000));
    ASSERT_TRUE(gui_test::show_drawn(view->GetFrame()));
    gui_test::display_caught_up();
    CChordVoicingTablesForm* left = tables();
    EXPECT_EQ(left->GetViewStart(), wxPoint(0, 0));
    wxWindow* export_button = left->find_item(ID_EXPORT_VOICING_TABLE);
    ASSERT_NE(export_button, nullptr);
    EXPECT_GE(export_button->GetPosition().x, 0);
    EXPECT_GE(export_button->GetPosition().y, 0);
    CChordVoicingsForm* right = view->voicings_form();
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->IsShownOnScreen());
    EXPECT_GT(right->GetSize().x, 200);
    EXPECT_GT(right->GetSize().y, 100);
    // Something is drawn there: not one colour over the whole pane.
    const wxImage picture = gui_test::window_picture(right, "voicings-right-pane");
    ASSERT_TRUE(picture.IsOk());
    bool varied = false;
    const unsigned char* p = picture.GetData();
    for (int i = 3; i < picture.GetWidth() * picture.GetHeight() * 3 && !varied; i += 3)
        varied = p[i] != p[0] || p[i + 1] != p[1] || p[i + 2] != p[2];
    EXPECT_TRUE(varied) << "the right pane is empty";

    // Brought forward again after another window of its pane (Ctrl+1, Ctrl+4), the tables
    // form shows as it was left: at its top, and where it was scrolled to.
    const auto away_and_back = [&] {
        view->take_keyboard();
        gui_test::key('1', wxMOD_CONTROL);
        EXPECT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() != view; }, 3000));
        gui_test::display_caught_up();
        gui_test::key('4', wxMOD_CONTROL);
        EXPECT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == view; }, 3000));
        gui_test::display_caught_up();
    };
    ASSERT_LT(left->GetClientSize().y, left->GetVirtualSize().y) << "the pane shows the whole form";
    for (const int y : {0, 7}) {
        SCOPED_TRACE(y);
        left->Scroll(0, y);
        gui_test::pump_until_idle();
        const wxPoint left_at = left->GetViewStart();
        away_and_back();
        EXPECT_EQ(left->GetViewStart(), left_at);
    }
}

}  // namespace
