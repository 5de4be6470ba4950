// The dialogs the main window's menus reach, a dialog opened by a dialog's button
// included, each opened as the user opens it:
// - every list box: a click on its first row, then Down and Space typed on the display's
//   keyboard. The dialog stays open and the song silent; Down takes the caret to the next
//   row, and Space chooses that row (toggles it in a list of several choices, where Down
//   leaves the choice alone);
// - every dialog: the keys start in its first control, and no text field but the one with
//   the keys shows a selection (that one shows its whole text selected).
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CPreferencesDlg.h"
#include "core/app/preferences.h"
#include "gui/app/CSAPrefsSubDlg.h"
#include "gui/base/command_ids.h"
#include "gui/controls/CChecklistDlg.h"
#include "gui/controls/CFileDialog_Ex.h"
#include "gui/controls/CTemplateDialog.h"
#include "gui/controls/multiple_choice_list.h"
#include "gui/document/CEventFilterDlg.h"
#include "gui/document/CLoadStyleDlg.h"
#include "gui/document/CQuantizeDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/measures/band_style_commands.h"
#include "gui/midi/CConfigureDevicesDlg.h"
#include "gui/midi/CConfigureStylePatchesDlg.h"
#include "gui/midi/CMetronomeSettingsDlg.h"
#include "gui/midi/CMidiDevicesDlg.h"
#include "gui/styles/CCompilerSetupDlg.h"
#include "core/document/CUndoManager.h"
#include "core/midi/midi_devices.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "core/styles/compiler_setup.h"
#include "gui_test_support.h"
#include "layout_check.h"
#include "one_song_test.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace layout_test;

namespace {

constexpr int SHOWN_MS = 3000;   // a window shows or takes the keyboard within this
constexpr int KEY_MS = 1000;     // a list answers a key within this

// A message box that comes up on the way (a key that pressed OK, or a refusal) is noted and
// answered Cancel, so that the walk goes on.
class BoxesNoted : public wxModalDialogHook {
public:
    BoxesNoted() { Register(); }
    ~BoxesNoted() override { Unregister(); }
    std::string take() { return std::exchange(m_texts, std::string()); }

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box) return wxID_NONE;
        m_texts += "a box said \"" + box->GetMessage().utf8_string() + "\"; ";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    std::string m_texts;
};

// In a dialog on the way: what is chosen before the button that opens the next one is clicked.
struct STEP {
    int button;
    std::function<void(CTemplateDialog&)> prepare;
};

// A dialog and the way to it: what is done first (`before`), the command chosen from the
// main window's menu (or `open` for one that no menu of the main window reaches), the
// buttons clicked on the way, and what its controls need first (`ready`). `start` is where
// the keys start when that is not its first control (null there: anywhere).
struct DIALOG_ROW {
    const char* name;
    int command = 0;
    std::vector<STEP> steps = {};
    std::function<void(wxDialog&)> ready = {};
    std::function<void(CVorbelDoc&)> before = {};
    wxWindow* (*start)(wxDialog*) = nullptr;
    std::function<void()> open = {};
};

void tick(CTemplateDialog& d, int box_id) {
    auto* box = d.item<wxCheckBox>(box_id);
    box->SetValue(true);
    gui_test::send_command(box, wxEVT_CHECKBOX, 1);
}

void choose_row(wxListBox* list, int row) {
    list->SetSelection(row);
    gui_test::send_command(list, wxEVT_LISTBOX, row);
}

void choose_device_of_kind(CTemplateDialog& d, int kind) {
    auto* devices = d.item<wxListBox>(CONFIGURE_DEVICES_DEVICE_LIST_ID);
    for (unsigned row = 0; row < devices->GetCount(); ++row)
        for (const MIDI_DEVICE& device : g_devices)
            if (device.kind == kind && devices->GetString(row) == wxString::FromUTF8(std::string(device.name_view())))
                return choose_row(devices, static_cast<int>(row));
}

// The dialogs that hold list boxes.
const DIALOG_ROW LIST_DIALOGS[] = {
    {"MIDI Devices", cmd::MIDI_DEVICES},
    {"Order MIDI Output Ports", cmd::MIDI_DEVICES,
     {{MIDI_DEVICES_ORDER_BUTTON_ID, [](CTemplateDialog& d) {
           auto* outputs = d.item<wxListBox>(MIDI_DEVICES_OUTPUT_LIST_ID);
           for (unsigned row = 0; row < outputs->GetCount(); ++row) outputs->SetSelection(static_cast<int>(row), true);
       }}}},
    {"Configure MIDI Devices", cmd::CONFIGURE_MIDI_DEVICES},
    {"Add Device", cmd::CONFIGURE_MIDI_DEVICES, {{CONFIGURE_DEVICES_ADD_ID, {}}}},
    {"Edit Instrument Device", cmd::CONFIGURE_MIDI_DEVICES,
     {{CONFIGURE_DEVICES_EDIT_ID, [](CTemplateDialog& d) { choose_device_of_kind(d, DEVICE_INSTRUMENT); }}}},
    {"Edit Drum Device", cmd::CONFIGURE_MIDI_DEVICES,
     {{CONFIGURE_DEVICES_EDIT_ID, [](CTemplateDialog& d) { choose_device_of_kind(d, DEVICE_DRUM); }}}},
    {"Configure Style Patches", cmd::CONFIGURE_STYLE_PATCHES},
    {"Edit Drum Key Map", cmd::CONFIGURE_STYLE_PATCHES,
     {{STYLE_PATCHES_KEY_MAP_ID, [](CTemplateDialog& d) { choose_row(d.item<wxListBox>(STYLE_PATCHES_LIST_ID), 0); }}}},
    {"Import Style Patches", cmd::IMPORT_STYLE_PATCHES},
    {"Track Type and Style Patch", cmd::EDIT_TRACK_TYPE},
    {"Select General MIDI Drum Note", cmd::METRONOME_SETTINGS, {{METRONOME_CHOOSE_NOTE_ID, {}}}},
    {"Event Filter", cmd::QUANTIZE, {{QU_EDIT_FILTER_ID, [](CTemplateDialog& d) { tick(d, QU_USE_FILTER_ID); }}},
     [](wxDialog& d) { tick(static_cast<CTemplateDialog&>(d), EF_CONTROLLERS_ID); }},
    {"Undo History", cmd::UNDO_HISTORY},
};

// A drum style is loaded into the band style at the sheet's cursor.
void place_a_band_style(CSong& song) {
    const int index = song.m_isr_song->band_style_count();
    ASSERT_EQ(song.add_band_styles(1), 0);
    song.m_band_style_list.append_band_style(0, song.m_isr_song->band_styles[index].id);
    song.m_band_style_list.fix_end_of_track();
}

void measures_window_forward() {
    wxCommandEvent sheet(wxEVT_MENU, menu_id(cmd::VIEW_MEASURES));
    g_main_frame->ProcessWindowEvent(sheet);
    gui_test::pump_until_idle();
}

// The first control of the shown page: a page's keys start there, not in the page tree.
wxWindow* first_control(wxWindow* w);
wxWindow* preferences_page_start(wxDialog* d) {
    auto* prefs = dynamic_cast<CPreferencesDlg*>(d);
    CSAPrefsSubDlg* page = prefs ? prefs->page(prefs->m_current_page) : nullptr;
    return page ? first_control(page) : nullptr;
}

// A page chosen with a click on its name in the page tree: where the keys go then is the
// tree's and the page's affair, checked elsewhere; what shows a selection is not.
void click_recording_page(wxDialog& d) {
    auto* prefs = dynamic_cast<CPreferencesDlg*>(&d);
    if (!prefs) return;
    wxTreeCtrl* tree = prefs->tree();
    std::function<wxTreeItemId(const wxTreeItemId&)> find = [&](const wxTreeItemId& parent) -> wxTreeItemId {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk(); item = tree->GetNextChild(parent, cookie)) {
            if (tree->GetItemText(item) == "Recording") return item;
            if (const wxTreeItemId inside = find(item); inside.IsOk()) return inside;
        }
        return wxTreeItemId();
    };
    const wxTreeItemId item = find(tree->GetRootItem());
    wxRect r;
    if (!item.IsOk() || !tree->GetBoundingRect(item, r, true)) return;
    gui_test::click_at(tree, wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    gui_test::pump_until([&] { return tree->GetSelection() == item; }, SHOWN_MS);
    gui_test::pump_until_idle();
}
wxWindow* keys_anywhere(wxDialog*) { return nullptr; }

COMPILER_SETUP g_setup;

// The other dialogs of the menus, with the ones above.
const DIALOG_ROW OTHER_DIALOGS[] = {
    {"MIDI File Export Settings", cmd::EXPORT_MIDI_FILE},
    {"MIDI File Export Settings to the clipboard", cmd::EXPORT_MIDI_FILE_TO_CLIPBOARD},
    {"Metronome Settings", cmd::METRONOME_SETTINGS},
    {"Chord Preview Settings", cmd::CHORD_PREVIEW_SETTINGS},
    {"Preferences", cmd::PREFERENCES, {}, {}, {}, &preferences_page_start},
    {"Preferences on Recording", cmd::PREFERENCES, {}, {}, [](CVorbelDoc&) { g_last_preferences_page = PREFS_RECORDING; },
     &preferences_page_start},
    {"Preferences on Recording, its name clicked", cmd::PREFERENCES, {}, &click_recording_page,
     [](CVorbelDoc&) { g_last_preferences_page = PREFS_RECORDING; }, &keys_anywhere},
    {"Open", cmd::FILE_OPEN},
    {"Save As", cmd::FILE_SAVE_AS},
    {"Save As Template", cmd::FILE_SAVE_AS_TEMPLATE},
    // Each opened before, which left its file's name to choose again.
    {"Load Band Style", cmd::LOAD_BAND_STYLE, {}, {}, [](CVorbelDoc&) {
         measures_window_forward();
         g_last_band_style_name = "Pop 8ths.bsty";
     }},
    {"Load Drum Style", cmd::LOAD_DRUM_STYLE, {}, {}, [](CVorbelDoc& doc) {
         measures_window_forward();
         place_a_band_style(doc.song());
         g_last_drum_style_name = "Bossa.dsty";
     }},
    {"Quantize", cmd::QUANTIZE},
    {"Humanize", cmd::HUMANIZE},
    {"Song Information", cmd::SONG_INFORMATION},
    {"Insert Measures", cmd::INSERT_MEASURES},
    {"Go To", cmd::GO_TO},
    {"Clock Source", cmd::CLOCK_SOURCE},
    {"Punch, Loop & Recording Settings", cmd::PUNCH_LOOP_RECORDING_SETTINGS},
    {"Transpose Song", cmd::TRANSPOSE_SONG},
    {"Transpose Chords", cmd::TRANSPOSE_CHORDS},
    {"Change Key Signature", cmd::CHANGE_KEY_SIGNATURE},
    {"Change Time Signature", cmd::CHANGE_TIME_SIGNATURE},
    {"Insert Tempo Changes", cmd::INSERT_TEMPO_CHANGES},
    {"Delete Tempo Changes", cmd::DELETE_TEMPO_CHANGES},
    {"Velocity Scale", cmd::VELOCITY_SCALE},
    {"Velocity Compressor", cmd::VELOCITY_COMPRESSOR},
    {"Adjust", cmd::ADJUST},
    {"Controller Fill", cmd::CONTROLLER_FILL},
    {"Create Chords From Track Data", cmd::CREATE_CHORDS_FROM_TRACK_DATA},
    {"Custom Length Drum Fill", cmd::CUSTOM_LENGTH_DRUM_FILL},
    {"Runtime Song Transpose", cmd::RUNTIME_SONG_TRANSPOSE},
    {"Add Progression Style", cmd::ADD_PROGRESSION_STYLE},
    {"Delete", cmd::EDIT_DELETE},
    {"Export Style Patches", cmd::EXPORT_STYLE_PATCHES},
    {"About", cmd::APP_ABOUT},
    // A riff window's compile opens it.
    {"Compiler Setup", 0, {}, {}, [](CVorbelDoc&) { g_setup = g_default_compiler_setup; }, {}, [] { edit_compiler_setup(g_setup); }},
};

using WALK = std::function<std::string(wxDialog*)>;

// In the dialog at `depth` of the row's path: on to the row's own dialog, where `walk` runs.
std::string in_path_from(const DIALOG_ROW& row, std::size_t depth, wxDialog* dlg, const WALK& walk) {
    auto* on_the_way = dynamic_cast<CTemplateDialog*>(dlg);
    if (depth == row.steps.size()) {
        if (row.ready) row.ready(*dlg);
        gui_test::pump_until_idle();
        return walk(dlg);
    }
    if (!on_the_way) return "a dialog on the way is no template dialog";
    const STEP& step = row.steps[depth];
    if (step.prepare) step.prepare(*on_the_way);
    gui_test::pump_until_idle();
    wxWindow* button = on_the_way->find_item(step.button);
    if (!button || !button->IsEnabled()) return "no button " + std::to_string(step.button) + " to click";
    return gui_test::in_modal_dialog([&] { gui_test::click_at(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2)); }, dlg,
                    [&](wxDialog* next) { return in_path_from(row, depth + 1, next, walk); });
}

// The row's dialog, chosen from the main window's menu and reached through its path.
std::string in_path(const DIALOG_ROW& row, CVorbelDoc& doc, const WALK& walk) {
    if (row.before) row.before(doc);
    auto open = [&] {
        if (row.open) return row.open();
        wxCommandEvent command(wxEVT_MENU, menu_id(row.command));
        g_main_frame->ProcessWindowEvent(command);
    };
    return gui_test::in_modal_dialog(open, nullptr, [&](wxDialog* dlg) { return in_path_from(row, 0, dlg, walk); });
}

// --- lists ------------------------------------------------------------------------------

void collect_lists(wxWindow* w, std::vector<wxListBox*>& out) {
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) continue;
        if (auto* list = dynamic_cast<wxListBox*>(child)) out.push_back(list);
        else collect_lists(child, out);
    }
}

std::set<int> chosen_rows(const wxListBox* list) {
    wxArrayInt rows;
    list->GetSelections(rows);
    return std::set<int>(rows.begin(), rows.end());
}

// A point of the row's text in the list's client area (a check list's box is at its
// left); (-1, -1) when the row does not show.
wxPoint point_of_row(const wxListBox* list, int row) {
    const int x = list->GetClientSize().x / 2;
    for (int y = 1; y < list->GetClientSize().y; ++y)
        if (list->HitTest(wxPoint(x, y)) == row) return wxPoint(x, y + 2);
    return wxPoint(-1, -1);
}

std::string text_of(const std::set<int>& rows) {
    std::string text;
    for (int row : rows) text += (text.empty() ? "" : ",") + std::to_string(row);
    return "{" + text + "}";
}

// --- where the keys start -----------------------------------------------------------------

// The window itself, or the first of its children, that takes the keys from the keyboard.
wxWindow* first_control(wxWindow* w) {
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) continue;
        if (child->AcceptsFocusFromKeyboard()) return child;
        if (wxWindow* found = first_control(child)) return found;
    }
    return nullptr;
}

// True when GTK sends the dialog's keys into the control (its own widget or one inside it).
bool keys_in(wxDialog* dlg, wxWindow* control) {
    static auto get_focus = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    static auto is_ancestor = reinterpret_cast<int (*)(void*, void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_is_ancestor"));
    void* focus = get_focus && is_ancestor ? get_focus(dlg->GetHandle()) : nullptr;
    return focus && control && (focus == control->GetHandle() || is_ancestor(focus, control->GetHandle()));
}

std::string name_of(const wxWindow* w) {
    if (!w) return "nothing";
    return wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " " + std::to_string(w->GetId());
}

// The text fields that show a selection: each as "class id from..to".
void shown_selections(wxWindow* w, std::vector<std::pair<wxWindow*, std::string>>& out) {
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
        const auto* text = dynamic_cast<const wxTextCtrl*>(child);
        if (auto* entry = dynamic_cast<wxTextEntry*>(child); entry && !(text && text->IsMultiLine())) {
            long from = 0, to = 0;
            entry->GetSelection(&from, &to);
            if (from != to) out.emplace_back(child, name_of(child) + " " + std::to_string(from) + ".." + std::to_string(to));
        }
        shown_selections(child, out);
    }
}

// What is wrong with where the keys are and what shows a selection, or empty.
std::string keys_and_selections(wxDialog* dlg, const DIALOG_ROW& row) {
    std::string fault;
    if (row.start != &keys_anywhere) {
        wxWindow* start = row.start ? row.start(dlg) : first_control(dlg);
        if (!keys_in(dlg, start)) fault += "the keys are not in " + name_of(start) + "; ";
    }
    std::vector<std::pair<wxWindow*, std::string>> selected;
    shown_selections(dlg, selected);
    for (const auto& [field, text] : selected)
        if (!keys_in(dlg, field)) fault += "a selection without the keys: " + text + "; ";
    // The text field with the keys shows its whole text selected: what is typed replaces it.
    auto* entry = dynamic_cast<wxTextEntry*>(wxWindow::FindFocus());
    auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
    if (entry && field && !field->IsMultiLine() && keys_in(dlg, field) && !field->IsEmpty()) {
        long from = 0, to = 0;
        entry->GetSelection(&from, &to);
        if (from != 0 || to != entry->GetLastPosition())
            fault += "the field with the keys selects " + std::to_string(from) + ".." + std::to_string(to) + " of \"" +
                     entry->GetValue().utf8_string() + "\"; ";
    }
    return fault;
}

class DialogWalk : public OneSongTest {
protected:
    void SetUp() override {
        OneSongTest::SetUp();
        if (!doc) return;
        // Undo History lists what can be undone.
        CUndoManager& undo = *doc->get_undo_manager();
        undo.m_limit_kb = 20480;
        for (const char* name : {"First", "Second", "Third"}) undo.add_song_item(UNDO_TEMPOS, name, &doc->song());
    }
    void TearDown() override {
        g_last_preferences_page = saved_preferences_page;
        g_last_band_style_name = saved_band_style_name;
        g_last_drum_style_name = saved_drum_style_name;
        OneSongTest::TearDown();
    }

    // Click, Down and Space in the list: what went wrong, or empty.
    std::string walk_list(wxDialog* dlg, wxListBox* list) {
        const int count = static_cast<int>(list->GetCount());
        if (count == 0) return "holds no rows";
        const bool several = list->HasFlag(wxLB_MULTIPLE);
        // The first row that shows (a list may open scrolled to its choice), and the next.
        const int top = std::max(0, std::min(list->GetTopItem(), count - 2));
        list->SetFirstItem(top);
        const int next = std::min(top + 1, count - 1);
        wxPoint first;
        if (!gui_test::pump_until([&] { return (first = point_of_row(list, top)).x >= 0; }, SHOWN_MS))
            return "shows no row " + std::to_string(top);
        if (!gui_test::click_at(list, first)) return "the click reached no list";
        if (!gui_test::pump_until([&] { return focus_is_in(list); }, SHOWN_MS)) return "a click gives it no keys";
        const std::set<int> clicked = chosen_rows(list);
        wxUIActionSimulator sim;
        sim.Char(WXK_DOWN);
        const std::set<int> one = {next};
        auto down_done = [&] { return several ? list_caret_row(list) == next : chosen_rows(list) == one; };
        if (!gui_test::pump_until(down_done, KEY_MS))
            return "Down made " + text_of(chosen_rows(list)) + ", caret " + std::to_string(list_caret_row(list));
        gui_test::pump_until_idle();
        if (several && chosen_rows(list) != clicked) return "Down changed the choice to " + text_of(chosen_rows(list));
        std::set<int> expected = several ? clicked : one;
        if (several && !expected.erase(next)) expected.insert(next);
        sim.Char(' ');
        gui_test::pump_until([&] { return chosen_rows(list) == expected || !dlg->IsModal(); }, KEY_MS);
        gui_test::pump_until_idle();
        if (!dlg->IsModal()) return "Space closed the dialog";
        if (transport_moved()) return "Space played the song";
        if (chosen_rows(list) != expected) return "Space made " + text_of(chosen_rows(list)) + ", not " + text_of(expected);
        return {};
    }

    // Every list of the dialog: the faults, each naming its list. With
    // $VORBEL_SCREENSHOT_DIR set, the dialog's picture after each list's Space is kept.
    std::string walk_lists(wxDialog* dlg, const std::string& name, int& lists) {
        std::vector<wxListBox*> found;
        collect_lists(dlg, found);
        if (found.empty()) return "holds no list";
        std::string faults;
        for (wxListBox* list : found) {
            ++lists;
            if (const std::string fault = walk_list(dlg, list); !fault.empty())
                faults += "list " + std::to_string(list->GetId()) + ": " + fault + "; ";
            else
                gui_test::keep_window_shot(dlg, "space-in-list-" + name + "-" + std::to_string(list->GetId()));
            doc->song().stop_if_playing();
        }
        return faults;
    }

    // What the dialogs remember between openings.
    const int saved_preferences_page = g_last_preferences_page;
    const std::string saved_band_style_name = g_last_band_style_name;
    const std::string saved_drum_style_name = g_last_drum_style_name;
};

}  // namespace

TEST_F(DialogWalk, DownAndSpaceInEveryListOfEveryDialogChooseTheRowAndKeepItOpen) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    gui_test::RealDialogs real;
    BoxesNoted boxes;
    int dialogs = 0, lists = 0;
    for (const DIALOG_ROW& row : LIST_DIALOGS) {
        std::fprintf(stderr, "walking %s\n", row.name);
        std::string name = row.name;
        std::replace(name.begin(), name.end(), ' ', '-');
        const std::string fault = in_path(row, *doc, [&](wxDialog* dlg) { return walk_lists(dlg, name, lists); });
        EXPECT_EQ(fault + boxes.take(), "") << row.name;
        ++dialogs;
        gui_test::pump_until_idle();
        ASSERT_EQ(gui_test::newest_modal_dialog(nullptr), nullptr) << "a dialog was left open after " << row.name;
    }
    std::printf("list boxes walked: %d in %d dialogs\n", lists, dialogs);
}

// The walk of every dialog goes in parts, each a test of its own, so that none comes near
// a test's time limit on a busy machine: a part opens every PARTS-th dialog.
constexpr std::size_t PARTS = 4;
class DialogStart : public DialogWalk, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(DialogStart, EveryDialogOpensWithTheKeysInItsFirstControlAndOnlyThatShowsASelection) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    gui_test::RealDialogs real;
    BoxesNoted boxes;
    std::vector<const DIALOG_ROW*> rows;
    for (const DIALOG_ROW& row : LIST_DIALOGS) rows.push_back(&row);
    for (const DIALOG_ROW& row : OTHER_DIALOGS) rows.push_back(&row);
    int dialogs = 0;
    for (std::size_t i = GetParam(); i < rows.size(); i += PARTS) {
        const DIALOG_ROW& row = *rows[i];
        std::fprintf(stderr, "opening %s\n", row.name);
        const std::string fault = in_path(row, *doc, [&](wxDialog* dlg) {
            // What the dialog does a moment after it shows (a file dialog selects the
            // remembered file in its list) is done.
            if (auto* files = dynamic_cast<CFileDialog_Ex*>(dlg))
                gui_test::pump_until([files] { return !files->selecting_initial_entry(); }, 3000);
            gui_test::display_caught_up();
            return keys_and_selections(dlg, row);
        });
        EXPECT_EQ(fault + boxes.take(), "") << row.name;
        ++dialogs;
        gui_test::pump_until_idle();
        ASSERT_EQ(gui_test::newest_modal_dialog(nullptr), nullptr) << "a dialog was left open after " << row.name;
    }
    std::printf("dialogs opened: %d of %zu\n", dialogs, rows.size());
}

INSTANTIATE_TEST_SUITE_P(Part, DialogStart, ::testing::Range<std::size_t>(0, PARTS));

// A check list (the style tree's "delete several" questions) ticks the row Space is on.
TEST_F(DialogWalk, SpaceInACheckListTicksTheRowItIsOnAndKeepsItOpen) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    gui_test::RealDialogs real;
    CChecklistDlg checklist(wxTheApp->GetTopWindow());
    checklist.m_items = {"Pop 8ths", "Bossa", "Country Waltz"};
    checklist.m_checks = {0, 0, 0};
    const std::string fault = gui_test::in_modal_dialog([&] { checklist.run(); }, nullptr, [&](wxDialog*) -> std::string {
        auto* list = checklist.item<wxCheckListBox>(CHECKLIST_LIST_ID);
        const wxPoint first = point_of_row(list, 0);
        if (first.x < 0 || !gui_test::click_at(list, first)) return "the click reached no row";
        wxUIActionSimulator sim;
        sim.Char(WXK_DOWN);
        sim.Char(' ');
        gui_test::pump_until([&] { return list->IsChecked(1); }, KEY_MS);
        gui_test::pump_until_idle();
        if (!checklist.IsModal()) return "Space closed the dialog";
        if (transport_moved()) return "Space played the song";
        return list->IsChecked(1) && !list->IsChecked(0) && !list->IsChecked(2) ? "" : "Space ticked the wrong rows";
    });
    EXPECT_EQ(fault, "");
}
