// The chord entry window beside the chord sheet, driven through its real buttons and
// lists: roots, slash bass and chord types written as undo steps, Clear, the sharps
// switch, the right-press preview heard on the loopback, following the cursor and
// keeping its place; and the Chord Preview Settings dialog from its three doors.
#include "core/app/preferences.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CPreferencesDlg.h"
#include "gui/app/CSAPrefsSubDlg.h"
#include "gui/base/command_ids.h"
#include "gui/app/preferences_command.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CMultiColumnListBox.h"
#include "gui/controls/CSuggestionEdit.h"
#include "gui/controls/COwnerDrawButton.h"
#include "gui/controls/CValueEdit.h"
#include "core/document/CUndoManager.h"
#include "core/document/measure_chords.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "new_song_sheet.h"
#include "core/midi/style_patches.h"
#include "core/model/chord_types.h"
#include "core/platform/platform_midi.h"
#include "core/song/CSong.h"
#include "gui/measures/CChordEntryDlg.h"
#include "gui/measures/CChordPreviewSettingsDlg.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresToolBar.h"
#include "gui/measures/CMeasuresView.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <cstring>

namespace {

using D = CChordEntryDlg;
constexpr int CHORD_ENTRY_BUTTON = 106;

// The window's chord at the cursor: root, type and bass, or -1s.
struct CHORD {
    int root = -1, type = -1, bass = -1;
    bool operator==(const CHORD&) const = default;
};

// A click at a screen point, on the window there; the events run until it arrived.
void click_at(const wxPoint& screen, int button = wxMOUSE_BTN_LEFT) {
    wxWindow* at = wxFindWindowAtPoint(screen);
    ASSERT_NE(at, nullptr) << "no window at " << screen.x << "," << screen.y;
    EXPECT_TRUE(gui_test::click_at(at, at->ScreenToClient(screen), button)) << "the click reached no window";
}

void click(wxWindow* w) {
    ASSERT_NE(w, nullptr);
    click_at(w->GetScreenPosition() + w->GetSize() / 2);
}

// The shown dialog of the class, if one is up.
template <class DLG>
DLG* shown_dialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<DLG*>(w); d && d->IsShown()) return d;
    return nullptr;
}

class ChordEntryWindow : public ::testing::Test {
protected:
    void SetUp() override {
        gui_test::open_new_song_sheet(doc, view);
        if (HasFatalFailure()) return;
        canvas = view->canvas();
        g_chord_preview_values.chord_musician = "no such patch";   // the preview's default sounds
        g_chord_preview_values.bass_musician = "no such patch";
        g_settings_values.chord_entry_dlg_show_sharps = 0;
        move_cursor(480);
    }
    void TearDown() override {
        if (view && view->chord_entry_window()) view->toggle_chord_entry_window();
        // The main window takes the focus back from the windows these tests showed.
        g_main_frame->Raise();
        g_main_frame->SetFocus();
        gui_test::activate(g_main_frame, 1000);
        g_settings_values = saved_settings;
        g_chord_preview_values = saved_preview;
        g_style_patch_table = saved_patches;
        gui_test::close_song(doc);
    }
    CSong& song() { return doc->song(); }
    void move_cursor(std::uint32_t clock) {
        canvas->navigator().set_cursor(clock, true);
        canvas->redraw();
    }
    // Opens the window with the tool bar's button, as the user does.
    D* open() {
        CBitmapPushButton* button = view->toolbar()->button(CHORD_ENTRY_BUTTON);
        EXPECT_TRUE(button && button->IsEnabled());
        click(button);
        EXPECT_TRUE(gui_test::pump_until([&] { return view->chord_entry_window() && view->chord_entry_window()->IsShown(); }));
        D* d = view->chord_entry_window();
        if (d) {
            d->Raise();
            gui_test::display_caught_up();
        }
        return d;
    }
    void press(D* d, int id) {
        gui_test::activate(d, 2000);   // raised by the window manager before the click lands on it
        click(d->find_item(id));
    }
    // The entry's point on the screen, its column scrolled into view first.
    wxPoint entry_point(CMultiColumnListBox* list, const std::string& text) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->text(i) != text) continue;
            wxRect r = list->item_rect(i);
            if (r.IsEmpty() || r.GetRight() >= list->GetClientSize().x) {
                list->scroll_to_column(i / list->rows_per_column());
                gui_test::display_caught_up();
                r = list->item_rect(i);
            }
            return list->ClientToScreen(wxPoint(r.x + 4, r.y + r.height / 2));
        }
        ADD_FAILURE() << "no entry " << text;
        return {};
    }
    void choose(D* d, int list_id, const std::string& text) {
        d->Raise();
        click_at(entry_point(d->list(list_id), text));
    }
    // Holds the right button down on a root button.
    void right_press_root(D* d, int pitch_class) {
        wxWindow* button = d->find_item(D::ROOT_IDS[pitch_class]);
        d->Raise();
        gui_test::display_caught_up();
        EXPECT_TRUE(gui_test::press_at(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2), wxMOUSE_BTN_RIGHT));
    }
    // A mouse event sent straight to a list's entry, as a press the window's
    // activation raced with arrives.
    void send_to_entry(D* d, int list_id, const std::string& text, wxEventType type) {
        CMultiColumnListBox* list = d->list(list_id);
        wxMouseEvent event(type);
        event.SetPosition(list->ScreenToClient(entry_point(list, text)));
        event.SetEventObject(list);
        list->ProcessWindowEvent(event);
    }
    CHORD chord_at_cursor() {
        const EVENT32* c = chord_exactly_at(song(), canvas->navigator().cursor());
        return c ? CHORD{c->data1, c->data2, chord_bass(*c)} : CHORD{};
    }
    std::string label(D* d) { return d->find_item(D::CURRENT_CHORD_ID)->GetLabel().utf8_string(); }
    int undo_count() { return doc->get_undo_manager()->undo_count(); }
    void set_style_patches(const std::vector<std::string>& names) {
        g_style_patch_table.allocate();
        for (const std::string& n : names) {
            std::snprintf(g_style_patch_table.records[g_style_patch_table.count].name, STYLE_PATCH_NAME_SIZE, "%s",
                          n.c_str());
            ++g_style_patch_table.count;
        }
    }

    SETTINGS_VALUES saved_settings = g_settings_values;
    CHORD_PREVIEW_VALUES saved_preview = g_chord_preview_values;
    STYLE_PATCH_TABLE saved_patches = g_style_patch_table;
    CVorbelDoc* doc = nullptr;
    CMeasuresView* view = nullptr;
    CMeasuresCanvas* canvas = nullptr;
};

}  // namespace

TEST_F(ChordEntryWindow, RootSlashBassAndTypeEnterBbm7OverDInThreeUndoSteps) {
    set_chord_at(song(), 480, nullptr);
    D* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetTitle(), "Enter/Edit Chords (Press right mouse button to preview chords)");
    EXPECT_EQ(d->find_item(D::ROOT_IDS[10])->GetLabel(), "Bb");
    EXPECT_EQ(d->find_item(D::SHARPS_ID)->GetLabel(), "Flats");
    EXPECT_EQ(label(d), "");
    const int before = undo_count();

    press(d, D::ROOT_IDS[10]);   // Bb
    EXPECT_EQ(chord_at_cursor(), (CHORD{10, CHORD_MAJOR, 10}));
    press(d, D::SLASH_ID);       // a bass comes next; nothing written
    EXPECT_EQ(label(d), "Bb/");
    EXPECT_EQ(undo_count(), before + 1);
    press(d, D::ROOT_IDS[2]);    // D, as the bass
    EXPECT_EQ(chord_at_cursor(), (CHORD{10, CHORD_MAJOR, 2}));
    choose(d, D::MIDDLE_LIST_ID, "m7");
    EXPECT_EQ(chord_at_cursor(), (CHORD{10, CHORD_M7, 2}));
    EXPECT_EQ(label(d), "Bbm7/D");
    EXPECT_EQ(undo_count(), before + 3);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Edit Chord");
    EXPECT_EQ(d->list(D::MIDDLE_LIST_ID)->selection(), -1);   // the choice leaves no selection
    EXPECT_EQ(wxWindow::FindFocus(), canvas);                   // the keys stay with the sheet
    d->Raise();   // above the main window, which the focus went back to
    gui_test::display_caught_up();
    gui_test::keep_window_shot(d, "issue-35-chord-entry-window");

    // "/" leaves slash mode: the bass goes; "/" twice more brings it back and takes it off.
    press(d, D::SLASH_ID);
    EXPECT_EQ(chord_at_cursor(), (CHORD{10, CHORD_M7, 10}));
    press(d, D::SLASH_ID);
    press(d, D::SLASH_ID);
    EXPECT_EQ(chord_at_cursor(), (CHORD{10, CHORD_M7, 10}));
    EXPECT_EQ(label(d), "Bbm7");
    EXPECT_EQ(undo_count(), before + 5);

    press(d, D::CLEAR_ID);
    EXPECT_EQ(chord_at_cursor(), CHORD{});
    EXPECT_EQ(label(d), "");
    EXPECT_EQ(undo_count(), before + 6);
    doc->get_undo_manager()->undo();
    EXPECT_EQ(chord_at_cursor(), (CHORD{10, CHORD_M7, 10}));
}

// After a modal box over the sheet (Ctrl+P's print settings, Escape), the window opened
// from the tool bar takes one click on its root "E", which is written, and stays in front
// of the main window without a window manager as with one: the next click on "A" reaches
// it too.
TEST_F(ChordEntryWindow, AfterABoxTheWindowStaysInFrontOfTheSheetWhenARootIsClicked) {
    set_chord_at(song(), 480, nullptr);
    gui_test::focus_sheet(view);
    {
        gui_test::RealDialogs real;
        bool closed = false;
        const std::string fault = gui_test::in_modal_dialog(
            [&] {
                wxUIActionSimulator().Char('P', wxMOD_CONTROL);
                gui_test::pump_until([&] { return closed; }, gui_test::scaled_ms(5000));
            },
            nullptr,
            [&](wxDialog* box) {
                wxUIActionSimulator().Char(WXK_ESCAPE);
                closed = gui_test::pump_until([box] { return !box->IsModal(); });
                return closed ? "" : "Escape left the box open";
            });
        ASSERT_EQ(fault, "");
    }
    CBitmapPushButton* button = view->toolbar()->button(CHORD_ENTRY_BUTTON);
    click(button);
    ASSERT_TRUE(gui_test::pump_until([&] { return view->chord_entry_window() && view->chord_entry_window()->IsShown(); }));
    D* d = view->chord_entry_window();
    ASSERT_TRUE(gui_test::show_drawn(d));
    gui_test::pump_events(200);
    ASSERT_TRUE(gui_test::stacked_above(d, g_main_frame)) << "the window opened behind the main window";

    click(d->find_item(D::ROOT_IDS[4]));   // E
    EXPECT_EQ(chord_at_cursor(), (CHORD{4, CHORD_MAJOR, 4}));
    gui_test::pump_until_idle();
    gui_test::pump_events(300);
    EXPECT_TRUE(d->IsShownOnScreen());
    EXPECT_TRUE(gui_test::stacked_above(d, g_main_frame)) << "the window went behind the main window";
    const char* wm = std::getenv("VORBEL_TEST_WM");
    gui_test::keep_window_shot(g_main_frame, std::string("issue-102-chord-entry-") +
                                                 (!wm || !*wm || std::string(wm) == "none" ? "without-window-manager" : wm));
    click(d->find_item(D::ROOT_IDS[9]));   // A
    EXPECT_EQ(chord_at_cursor(), (CHORD{9, CHORD_MAJOR, 9})) << "the next click did not reach the window";
}

TEST_F(ChordEntryWindow, CursorOnASlashChordShowsItsPartsAndTheNextRootIsTheBass) {
    EVENT32 c_e{};
    ASSERT_TRUE(parse_chord_name("C/E", &c_e));
    set_chord_at(song(), 960, &c_e);
    D* d = open();
    ASSERT_NE(d, nullptr);
    move_cursor(960);
    EXPECT_EQ(d->texts().root, "C");
    EXPECT_EQ(d->texts().type, "maj");
    EXPECT_EQ(d->texts().bass, "/E");
    EXPECT_TRUE(d->texts().slash);
    EXPECT_EQ(label(d), "Cmaj/E");
    const int before = undo_count();   // following the cursor writes nothing
    press(d, D::ROOT_IDS[7]);
    EXPECT_EQ(chord_at_cursor(), (CHORD{0, CHORD_MAJOR, 7}));
    EXPECT_EQ(undo_count(), before + 1);

    // Sharps relabel the buttons and stay for the next window.
    press(d, D::SHARPS_ID);
    EXPECT_EQ(d->find_item(D::SHARPS_ID)->GetLabel(), "Sharps");
    EXPECT_EQ(d->find_item(D::ROOT_IDS[1])->GetLabel(), "C#");
    EXPECT_EQ(g_settings_values.chord_entry_dlg_show_sharps, 1);
    move_cursor(960);
    EXPECT_EQ(label(d), "Cmaj/G");
}

TEST_F(ChordEntryWindow, RightPressOnGEntersAndSoundsItUntilRelease) {
    set_chord_at(song(), 480, nullptr);
    D* d = open();
    ASSERT_NE(d, nullptr);
    gui_test::LoopbackOutputs outputs;
    auto tapped = [](bool on) {
        std::vector<int> notes;
        for (const plat::TappedMessage& m : plat::loopback_tap_read(0)) {
            const int status = m.msg & 0xF0, velocity = (m.msg >> 16) & 0x7F;
            if (on ? (status == 0x90 && velocity) : (status == 0x80 || (status == 0x90 && !velocity)))
                notes.push_back((m.msg >> 8) & 0x7F);
        }
        return notes;
    };
    right_press_root(d, 7);
    ASSERT_TRUE(gui_test::pump_until([&] { return d->preview_playing(); }));
    EXPECT_EQ(chord_at_cursor(), (CHORD{7, CHORD_MAJOR, 7}));
    EXPECT_TRUE(gui_test::pump_until([&] { return tapped(true).size() >= 2; }));
    const std::vector<int> sounding = tapped(true);
    for (int n : sounding) EXPECT_TRUE(n % 12 == 7 || n % 12 == 11 || n % 12 == 2) << n;   // G B D
    EXPECT_TRUE(tapped(false).empty());   // held: still sounding
    gui_test::pump_events(150);   // held a while: no note must stop
    EXPECT_TRUE(tapped(false).empty());
    gui_test::mouse_button(wxMOUSE_BTN_RIGHT, false);
    ASSERT_TRUE(gui_test::pump_until([&] { return !d->preview_playing(); }));
    EXPECT_TRUE(gui_test::pump_until([&] { return tapped(false).size() == sounding.size(); }));
    EXPECT_EQ(tapped(false), sounding);

    // A right press on a list entry sets the type and sounds it the same way.
    plat::loopback_tap_clear(0);
    d->Raise();   // the focus went back to the sheet's window on release
    gui_test::display_caught_up();
    const wxPoint m7 = entry_point(d->list(D::MIDDLE_LIST_ID), "m7");
    EXPECT_TRUE(gui_test::press_at(d->list(D::MIDDLE_LIST_ID), d->list(D::MIDDLE_LIST_ID)->ScreenToClient(m7), wxMOUSE_BTN_RIGHT));
    ASSERT_TRUE(gui_test::pump_until([&] { return d->preview_playing(); }));
    EXPECT_EQ(chord_at_cursor(), (CHORD{7, CHORD_M7, 7}));
    gui_test::mouse_button(wxMOUSE_BTN_RIGHT, false);
    ASSERT_TRUE(gui_test::pump_until([&] { return !d->preview_playing(); }));
    EXPECT_TRUE(gui_test::pump_until([&] { return !tapped(false).empty() && tapped(false) == tapped(true); }));
}

TEST_F(ChordEntryWindow, CloseButtonAndToolBarButtonCloseAndTheWindowKeepsItsPlace) {
    D* d = open();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(gui_test::move_window(d, wxPoint(123, 87)));
    const wxPoint placed = d->GetPosition();
    press(d, IDOK);   // "&Close"
    EXPECT_TRUE(gui_test::pump_until([&] { return view->chord_entry_window() == nullptr; }));
    EXPECT_EQ(g_settings_values.chord_entry_dlg_window_placement.rcNormalPosition.left, placed.x);
    EXPECT_EQ(g_settings_values.chord_entry_dlg_window_placement.rcNormalPosition.top, placed.y);
    d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetPosition(), placed);
    ASSERT_TRUE(gui_test::move_window(d, wxPoint(300, 700)));   // off the tool bar
    click(view->toolbar()->button(CHORD_ENTRY_BUTTON));   // the button closes it again
    EXPECT_TRUE(gui_test::pump_until([&] { return view->chord_entry_window() == nullptr; }));
}

// ---- Chord Preview Settings ----

TEST_F(ChordEntryWindow, PreviewSettingsFromAltShiftCStoreSafeValuesAndPreselectByPrefix) {
    set_style_patches({"Fingered Bass", "Acoustic Guitar", "Acoustic Grand Piano"});
    g_chord_preview_values.chord_musician = "Acoustic";
    g_chord_preview_values.bass_musician = "Fingered Bass";
    std::string chord_shown, bass_shown;
    bool seen = false;
    gui_test::Answering<CChordPreviewSettingsDlg> settings([&](CChordPreviewSettingsDlg* dlg) {
        seen = true;
        dlg->Show();
        EXPECT_TRUE(gui_test::pump_until([&] { return dlg->IsShownOnScreen(); }));
        gui_test::display_caught_up();
        EXPECT_EQ(dlg->GetTitle(), "Chord Preview Settings");
        chord_shown = dlg->item<CColorComboBox>(CChordPreviewSettingsDlg::CHORD_MUSICIAN_ID)->get_selected_text();
        bass_shown = dlg->item<CColorComboBox>(CChordPreviewSettingsDlg::BASS_MUSICIAN_ID)->get_selected_text();
        gui_test::keep_window_shot(dlg, "issue-35-chord-preview-settings");
        const std::pair<int, const char*> typed[] = {{CChordPreviewSettingsDlg::CHORD_LOW_ID, "72"},
                                                     {CChordPreviewSettingsDlg::CHORD_HIGH_ID, "60"},
                                                     {CChordPreviewSettingsDlg::CHORD_VELOCITY_ID, "0"},
                                                     {CChordPreviewSettingsDlg::BASS_VELOCITY_ID, "0"}};
        for (const auto& [id, text] : typed) {
            wxTextCtrl* edit = dlg->item<CValueEdit>(id)->text_ctrl();
            edit->SetFocus();
            edit->SelectAll();
            gui_test::pump_until([&] { return wxWindow::FindFocus() == edit; });
            gui_test::type_keys(text, 0);
        }
        click(dlg->find_item(IDOK));
        return dlg->GetReturnCode();
    });
    canvas->SetFocus();
    gui_test::pump_until([&] { return wxWindow::FindFocus() == canvas; }, 1000);
    wxTEST_DIALOG(
        {
            wxUIActionSimulator sim;
            sim.Char('C', wxMOD_ALT | wxMOD_SHIFT);
            gui_test::pump_until([&] { return seen; }, 3000);
        },
        settings);
    EXPECT_EQ(chord_shown, "Acoustic Guitar");   // the first name beginning with "Acoustic"
    EXPECT_EQ(bass_shown, "Fingered Bass");
    const CHORD_PREVIEW_VALUES& v = g_chord_preview_values;
    EXPECT_EQ(v.chord_low_note, 72);
    EXPECT_EQ(v.chord_high_note, 72);   // below the low note: the low note for both
    EXPECT_EQ(v.chord_velocity, 1);
    EXPECT_EQ(v.bass_velocity, 1);
    EXPECT_EQ(v.chord_musician, "Acoustic Guitar");
}

TEST_F(ChordEntryWindow, PreviewSettingsFromTheWindowAndThePreferencesAndNoneWithoutStylePatches) {
    set_style_patches({"Acoustic Grand Piano", "Fingered Bass"});
    const CHORD_PREVIEW_VALUES before = g_chord_preview_values;
    D* d = open();
    ASSERT_NE(d, nullptr);
    int opened = 0;
    gui_test::Answering<CChordPreviewSettingsDlg> cancel([&](CChordPreviewSettingsDlg* dlg) {
        ++opened;
        dlg->Show();
        EXPECT_TRUE(gui_test::pump_until([&] { return dlg->IsShownOnScreen(); }));
        gui_test::display_caught_up();
        click(dlg->find_item(IDCANCEL));
        return dlg->GetReturnCode();
    });
    wxTEST_DIALOG(press(d, D::SETTINGS_ID), cancel);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(g_chord_preview_values.chord_musician, before.chord_musician);   // Cancel keeps them

    // The Preferences' button is the same command, enabled now that the dialog exists.
    bool enabled = false;
    gui_test::Answering<CPreferencesDlg> preferences([&](CPreferencesDlg* p) {
        p->Show();
        gui_test::display_caught_up();
        wxWindow* button = p->page(PREFS_CHORD_PREVIEW)->find_item(5790);
        enabled = button && button->IsEnabled();
        if (enabled) dynamic_cast<COwnerDrawButton*>(button)->click();
        p->on_cancel();
        return p->GetReturnCode();
    });
    gui_test::Answering<CChordPreviewSettingsDlg> settings([&](CChordPreviewSettingsDlg*) {
        ++opened;
        return IDCANCEL;
    });
    g_last_preferences_page = PREFS_CHORD_PREVIEW;
    wxTEST_DIALOG(run_preferences_command(), preferences, settings);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(opened, 2);

    // No style patches: the warning, and nothing changes.
    g_style_patch_table.release();
    test::BoxRecorder boxes;
    wxCommandEvent command(wxEVT_MENU, menu_id(cmd::CHORD_PREVIEW_SETTINGS));
    g_main_frame->ProcessWindowEvent(command);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "You must have at least one style patch to set chord preview settings. \n"
              "See Configure Style Patches under the Settings menu to set up your style patches.");
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(g_chord_preview_values.chord_low_note, before.chord_low_note);
}

// ---- where the window meets the other windows ----

TEST_F(ChordEntryWindow, AListChoiceGivesTheKeysBackToTheSheetOnRelease) {
    EVENT32 c{};
    ASSERT_TRUE(parse_chord_name("C", &c));
    set_chord_at(song(), 480, &c);
    D* d = open();
    ASSERT_NE(d, nullptr);
    // The window has the keys, as after a click that activated it.
    wxWindow* clear = d->find_item(D::CLEAR_ID);
    clear->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == clear; }));
    // A press held a moment, as a hand makes it: the choice is written at the press.
    d->Raise();
    gui_test::display_caught_up();
    auto* left = d->list(D::LEFT_LIST_ID);
    EXPECT_TRUE(gui_test::press_at(left, left->ScreenToClient(entry_point(left, "maj7"))));
    EXPECT_EQ(chord_at_cursor(), (CHORD{0, CHORD_MAJ7, 0}));
    gui_test::release();
    EXPECT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == canvas; }));
}

TEST_F(ChordEntryWindow, FollowingACursorMovedElsewhereLeavesTheKeysWhereTheyAre) {
    EVENT32 f{};
    ASSERT_TRUE(parse_chord_name("F", &f));
    set_chord_at(song(), 960, &f);
    D* d = open();
    ASSERT_NE(d, nullptr);
    // A second chord sheet of the same song moves the song position; this sheet follows.
    auto* other = dynamic_cast<CMeasuresView*>(wxGetApp().m_measures_template->CreateView(doc));
    ASSERT_NE(other, nullptr);
    gui_test::display_caught_up();
    CMeasuresCanvas* keys = other->canvas();
    keys->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == keys; }));
    keys->navigator().set_cursor(960, true);
    gui_test::pump_until_idle();
    EXPECT_EQ(canvas->navigator().cursor(), 960u);
    EXPECT_EQ(label(d), "Fmaj");
    EXPECT_EQ(wxWindow::FindFocus(), keys);
}

TEST_F(ChordEntryWindow, AChordTypedOnTheSheetIsWhatTheNextTypeChoiceChanges) {
    set_chord_at(song(), 480, nullptr);
    D* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(label(d), "");
    canvas->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == canvas; }));
    gui_test::key('F');
    gui_test::key(WXK_RETURN);
    ASSERT_TRUE(gui_test::pump_until([&] { return canvas->chord_edit() == nullptr; }));
    EXPECT_EQ(chord_at_cursor(), (CHORD{5, CHORD_MAJOR, 5}));
    EXPECT_EQ(label(d), "Fmaj");
    choose(d, D::MIDDLE_LIST_ID, "m7");
    EXPECT_EQ(chord_at_cursor(), (CHORD{5, CHORD_M7, 5}));
}

TEST_F(ChordEntryWindow, ClosedAndOpenedAgainBeforeTheOldWindowIsDeletedOpensANewOne) {
    D* d = open();
    ASSERT_NE(d, nullptr);
    view->toggle_chord_entry_window();
    EXPECT_EQ(view->chord_entry_window(), nullptr);
    view->toggle_chord_entry_window();
    D* again = view->chord_entry_window();
    ASSERT_NE(again, nullptr);
    gui_test::pump_until_idle();
    EXPECT_EQ(view->chord_entry_window(), again);
    EXPECT_TRUE(again->IsShown());
}

// The press that activates the window takes the focus from an open chord edit on the
// sheet: the edit's end is still queued when the press arrives.
TEST_F(ChordEntryWindow, AChordEditEndedByThePressIsStoredBeforeTheWindowWrites) {
    set_chord_at(song(), 480, nullptr);
    D* d = open();
    ASSERT_NE(d, nullptr);
    canvas->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == canvas; }));
    wxUIActionSimulator sim;
    sim.Char('F');
    ASSERT_TRUE(gui_test::pump_until([&] { return canvas->chord_edit() && canvas->chord_edit()->is_open(); }));
    gui_test::display_caught_up();
    const int before = undo_count();
    canvas->chord_edit()->end_edit();   // the focus went to the window
    send_to_entry(d, D::MIDDLE_LIST_ID, "m7", wxEVT_LEFT_DOWN);
    gui_test::pump_until_idle();
    EXPECT_EQ(chord_at_cursor(), (CHORD{5, CHORD_M7, 5}));
    EXPECT_EQ(label(d), "Fm7");
    EXPECT_EQ(undo_count(), before + 2);   // the typed F, then the window's m7
}

TEST_F(ChordEntryWindow, ClosingTheSongWhileAPreviewSoundsSilencesItAndTakesTheWindow) {
    set_chord_at(song(), 480, nullptr);
    D* d = open();
    ASSERT_NE(d, nullptr);
    wxWeakRef<wxDialog> window(d);
    right_press_root(d, 7);
    ASSERT_TRUE(gui_test::pump_until([&] { return d->preview_playing(); }));
    EXPECT_TRUE(CMeasuresCanvas::chord_preview_sounding());
    doc->Modify(false);
    ASSERT_TRUE(wxGetApp().doc_manager()->CloseDocument(doc, true));
    doc = nullptr;
    view = nullptr;
    EXPECT_FALSE(CMeasuresCanvas::chord_preview_sounding());
    gui_test::mouse_button(wxMOUSE_BTN_RIGHT, false);
    EXPECT_TRUE(gui_test::pump_until([&] { return !window; }));
}

TEST_F(ChordEntryWindow, ARightPressWithAChordEditOpenStoresTheEditThenSoundsUntilRelease) {
    set_chord_at(song(), 480, nullptr);
    D* d = open();
    ASSERT_NE(d, nullptr);
    // The sheet's window active, as after a click into it: the edit keeps the keyboard.
    ASSERT_TRUE(gui_test::activate(dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(canvas))));
    canvas->open_chord_edit('F');
    ASSERT_TRUE(gui_test::pump_until([&] { return canvas->chord_edit() && canvas->chord_edit()->is_open(); }));
    gui_test::display_caught_up();
    ASSERT_TRUE(canvas->chord_edit() && canvas->chord_edit()->is_open());
    const int before = undo_count();
    // The press ends the edit (F stored), then writes m7 over it and sounds it.
    send_to_entry(d, D::MIDDLE_LIST_ID, "m7", wxEVT_RIGHT_DOWN);
    ASSERT_TRUE(gui_test::pump_until([&] { return d->preview_playing(); }));
    EXPECT_EQ(chord_at_cursor(), (CHORD{5, CHORD_M7, 5}));
    EXPECT_EQ(undo_count(), before + 2);
    EXPECT_EQ(canvas->chord_edit(), nullptr);
    send_to_entry(d, D::MIDDLE_LIST_ID, "m7", wxEVT_RIGHT_UP);
    EXPECT_TRUE(gui_test::pump_until([&] { return !d->preview_playing(); }));
    EXPECT_FALSE(CMeasuresCanvas::chord_preview_sounding());
}
