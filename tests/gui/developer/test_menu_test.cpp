// The developer test menu the way a developer opens it: Ctrl + right click on the chord
// sheet with the display's mouse and keyboard, the item chosen from the menu shown, the
// questions answered in their dialogs.
#include "core/app/shell_state.h"
#include "gui/app/CMainFrame.h"
#include "core/base/CFilePath.h"
#include "common/test_support.h"
#include "core/base/settings_values.h"
#include "gui/controls/CEnterNumberDlg.h"
#include "gui/controls/CEnterTextDlg.h"
#include "gui/controls/CFolderBrowser.h"
#include "gui/controls/COverwriteDlg.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "core/document/CUndoManager.h"
#include "core/document/developer_tools.h"
#include "gui_test_support.h"
#include "measures/new_song_sheet.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"
#include "core/styles/style_records.h"
#include "gui/base/command_ids.h"
#include "gui/measures/measures_command_ids.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using gui_test::Answering;

// Types into a number or text question and presses OK; a null text presses Cancel.
template <class DLG>
Answering<DLG> typed(const char* text, int edit_id, std::string* title = nullptr, std::string* shown = nullptr) {
    // The lambda copies the pointers, not what they point to, because it runs later, when the
    // dialog opens. The strings behind title and shown must therefore live until the question has
    // been answered.
    return Answering<DLG>([=](DLG* dlg) {
        if (title) *title = dlg->GetTitle().utf8_string();
        auto* edit = dlg->template item<CValueEdit>(edit_id);
        // The proposed value is noted before it is replaced below, so a test can check what the
        // question started from.
        if (shown) *shown = edit->text_ctrl()->GetValue().utf8_string();
        if (!text) {
            // Cancel is pressed through the dialog's own button, so the return code is the one its
            // own handling sets, as with OK below.
            dlg->template item<CShadedButton>(IDCANCEL)->click();
            return dlg->GetReturnCode();
        }
        // ChangeValue replaces the text without sending a text event, unlike SetValue.
        edit->text_ctrl()->ChangeValue(wxString::FromUTF8(text));
        dlg->template item<CShadedButton>(IDOK)->click();
        return dlg->GetReturnCode();
    });
}
Answering<CEnterNumberDlg> number(const char* text, std::string* title = nullptr, std::string* shown = nullptr) {
    return typed<CEnterNumberDlg>(text, ENTER_NUMBER_EDIT_ID, title, shown);
}
Answering<CEnterTextDlg> text(const char* text, std::string* title = nullptr) {
    return typed<CEnterTextDlg>(text, ENTER_TEXT_EDIT_ID, title);
}
// A message box has no button pressed: its text is stored and the answer is handed back as the
// modal result. The string is held by reference and must outlive the expectation.
Answering<wxMessageDialog> message(std::string& told, int answer = wxID_OK) {
    return Answering<wxMessageDialog>([&told, answer](wxMessageDialog* box) {
        told = box->GetMessage().utf8_string();
        return answer;
    });
}

// Gives an empty string when the clipboard cannot be opened or holds no text, so callers can ask
// repeatedly until the expected text arrives.
std::string clipboard_text() {
    std::string out;
    if (!wxTheClipboard->Open()) return out;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) out = data.GetText().utf8_string();
    }
    // The clipboard is a shared resource that has to be closed again after each successful Open,
    // also when no text was found, or other programs could not use it.
    wxTheClipboard->Close();
    return out;
}

// Each test gets a new song sheet with the test switch on and the sheet focused. Tests then go
// through choose(), which opens the real menu by right_click() and picks the item; the dialogs
// that follow are answered by the expectations given to wxTEST_DIALOG.
class TestMenu : public ::testing::Test {
protected:
    void SetUp() override {
        g_allow_test_code = 1;
        gui_test::open_new_song_sheet(doc, view);
        // A failed ASSERT inside the helper leaves just the helper, so the failure has to be asked
        // for here before the view is used.
        if (HasFatalFailure()) return;
        canvas = view->canvas();
        gui_test::focus_sheet(view);
    }
    // GoogleTest calls this even after a fatal failure in SetUp or in the test body, so the global
    // switch does not stay on for the tests that follow.
    void TearDown() override {
        gui_test::close_song(doc);
        g_allow_test_code = 0;
    }
    CSong& song() { return doc->song(); }
    CUndoManager& undo() { return *doc->get_undo_manager(); }

    // A right click on the first measure's staff, with Ctrl held when asked; the item of
    // the number is chosen from the menu shown (0: the menu is dismissed).
    gui_test::SHOWN_MENU right_click(bool ctrl, int number = 0, const std::function<void()>& while_up = {}) {
        // The simulated mouse works in screen coordinates, while the measure's point is given in
        // those of the canvas.
        const wxPoint at = canvas->ClientToScreen(gui_test::measure_item_point(canvas, 0, MEASURE_ITEM_KINDS::STAFF, 3));
        wxUIActionSimulator sim;
        const int choose = number ? dev::menu_item_id(number) : 0;
        // The first function opens the menu and the second runs while it is up; the choice between
        // them names the item to pick, with 0 for none.
        gui_test::SHOWN_MENU shown = gui_test::use_popup(
            canvas,
            [&] {
                gui_test::pointer_to(at);
                // Ctrl must be down before the click, because the choice between the two menus
                // depends on it at that moment.
                if (ctrl) sim.KeyDown(WXK_CONTROL);
                sim.MouseClick(wxMOUSE_BTN_RIGHT);
            },
            choose,
            [&] {
                // Ctrl goes up before the menu is used, as a user lets go of it; the
                // pointer leaves the menu (taller than the screen, it opens under the
                // pointer), so that the keys start from its first item.
                if (ctrl) sim.KeyUp(WXK_CONTROL);
                const wxRect screen = wxDisplay(0u).GetGeometry();
                // The pointer goes just inside the bottom right corner: on a screen of 1920 by
                // 1080, GetRight() is 1919 and GetBottom() 1079, which gives the point 1917, 1077.
                gui_test::pointer_to(wxPoint(screen.GetRight() - 2, screen.GetBottom() - 2));
                if (while_up) while_up();
            });
        // With no menu shown, the release above has not taken place. A Ctrl key left down would
        // turn the following clicks and keys into Ctrl combinations.
        if (ctrl && !shown.shown) sim.KeyUp(WXK_CONTROL);
        gui_test::display_caught_up();
        return shown;
    }
    // Chooses the item from the test menu; the dialogs it opens are answered by the
    // expectations around the call.
    void choose(int number) {
        // The click, the choice and any dialogs are over when this returns. What is checked below
        // is the record of the menu as it was shown, so a disabled or absent item is reported by
        // its label or number.
        const gui_test::SHOWN_MENU shown = right_click(true, number);
        ASSERT_TRUE(shown.shown);
        const gui_test::SHOWN_ITEM* item = shown.find(dev::menu_item_id(number));
        ASSERT_NE(item, nullptr) << number;
        ASSERT_TRUE(item->enabled) << item->label;
    }
    void undo_by_key() {
        canvas->SetFocus();
        // Focus may arrive some time after SetFocus, so up to a second is allowed for it before
        // the command goes out.
        gui_test::pump_until([this] { return wxWindow::FindFocus() == canvas; }, 1000);
        wxCommandEvent event(wxEVT_MENU, menu_id(cmd::EDIT_UNDO));
        // The Undo command goes to the main frame as a menu event and takes the same route as a
        // choice from its menu.
        g_main_frame->ProcessWindowEvent(event);
        gui_test::pump_until_idle();
    }
    BAND_STYLE& add_band_style(const char* name) {
        EXPECT_EQ(song().add_band_styles(1), 0);
        // A new style is appended, so it is the last element after a successful add, which is
        // reported as 0.
        BAND_STYLE& b = song().m_isr_song->band_styles[song().m_isr_song->band_styles.count() - 1];
        set_style_text(b.name, name);
        return b;
    }

    CVorbelDoc* doc = nullptr;
    CMeasuresView* view = nullptr;
    CMeasuresCanvas* canvas = nullptr;
};

}  // namespace

// Without the switch, and with it but without Ctrl, the right button shows the sheet's
// own context menu; Ctrl with the switch shows the test menu, its items enabled only
// where they do something.
TEST_F(TestMenu, OpensOnlyWithCtrlAndTheSwitch) {
    // This item stands in the ordinary context menu and not in the test menu, so finding it tells
    // which of the two was opened.
    const int ordinary = menu_id(mcmd::SET_PUNCH_TO_SELECTION);
    // SetUp turned the switch on; with it off, even Ctrl + right click must give the ordinary
    // menu.
    g_allow_test_code = 0;
    gui_test::SHOWN_MENU shown = right_click(true);
    ASSERT_TRUE(shown.shown);
    EXPECT_NE(shown.find(ordinary), nullptr);
    EXPECT_EQ(shown.find(dev::menu_item_id(dev::SIZE_MAIN_FRAME)), nullptr);

    g_allow_test_code = 1;
    shown = right_click(false);
    ASSERT_TRUE(shown.shown);
    EXPECT_NE(shown.find(ordinary), nullptr);
    EXPECT_EQ(shown.find(dev::menu_item_id(dev::SIZE_MAIN_FRAME)), nullptr);

    // The setting is global and may hold either value, so it is fixed at 0 to make the missing
    // check below certain.
    g_settings_values.composer_use_tracks_as_compose_source = 0;
    shown = right_click(true, 0, [&] {
        gui_test::keep_window_shot(wxGetTopLevelParent(canvas), "issue-68-test-menu");
    });
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(shown.find(ordinary), nullptr);
    ASSERT_EQ(shown.items.size(), 47u);
    EXPECT_EQ(shown.items.front().label, "-- Main Application --");
    // Headings are items of the menu too, but disabled, so they count towards the total above and
    // cannot be chosen.
    EXPECT_FALSE(shown.items.front().enabled);
    const gui_test::SHOWN_ITEM* fix = shown.find(dev::menu_item_id(dev::FIX_SS_BITMAP_IDS));
    ASSERT_NE(fix, nullptr);
    EXPECT_FALSE(fix->enabled);
    const gui_test::SHOWN_ITEM* source = shown.find(dev::menu_item_id(dev::USE_TRACKS_AS_COMPOSE_SOURCE));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->enabled);
    EXPECT_FALSE(source->checked);
    const gui_test::SHOWN_ITEM* save_grooves = shown.find(dev::menu_item_id(dev::SAVE_ALL_GROOVES));
    ASSERT_NE(save_grooves, nullptr);
    // Whether this item is enabled depends on the song, so the expectation is worked out from the
    // same song instead of being fixed.
    EXPECT_EQ(save_grooves->enabled, dev::menu_state(song(), true, true).has_grooves);

    // The toggle acts and shows its check the next time.
    choose(dev::USE_TRACKS_AS_COMPOSE_SOURCE);
    EXPECT_EQ(g_settings_values.composer_use_tracks_as_compose_source, 1);
    // The earlier record shows the menu before the toggle. It is opened anew, and the item looked
    // up again, because the old pointer referred to the items just replaced.
    shown = right_click(true);
    source = shown.find(dev::menu_item_id(dev::USE_TRACKS_AS_COMPOSE_SOURCE));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->checked);
    // Settings outlive the test, so the toggle is put back to off.
    g_settings_values.composer_use_tracks_as_compose_source = 0;
}

// 70000 is limited to 60000 by the question and then to the screen; the next use starts
// from the limited value.
TEST_F(TestMenu, SizeMainFrameIsLimitedToTheScreen) {
    // The client area leaves out what the desktop reserves, such as a task bar, so it can be
    // smaller than the display's full size.
    const wxRect area = wxDisplay(0u).GetClientArea();
    std::string title, shown_width;
    // The expectations are used in the order of the questions: 70000 answers the width, 500 the
    // height.
    wxTEST_DIALOG(choose(dev::SIZE_MAIN_FRAME), number("70000", &title), number("500"));
    EXPECT_EQ(title, "Enter Width");
    // The window system may apply a new size late. The height is waited for, since its final value
    // is known exactly; the width depends on the screen.
    EXPECT_TRUE(gui_test::pump_until([] { return g_main_frame->GetSize().y == 500; }, 5000));
    const wxSize size = g_main_frame->GetSize();
    EXPECT_LE(size.x, area.width);
    EXPECT_EQ(size.y, 500);
    // Cancelling the width ends the command, so no height question is expected. With a client area
    // 1920 wide the field would now propose 1920, not 70000 or 60000.
    wxTEST_DIALOG(choose(dev::SIZE_MAIN_FRAME), number(nullptr, nullptr, &shown_width));
    EXPECT_EQ(shown_width, std::to_string(area.width));
}

TEST_F(TestMenu, ChecksOfIdsReport) {
    // Three band styles besides the template's share one GUID.
    const std::size_t first = song().m_isr_song->band_styles.count();
    for (const char* name : {"A", "B", "C"}) add_band_style(name);
    auto& bands = song().m_isr_song->band_styles;
    // B and C take over the GUID of A. The first holder is not counted as a duplicate, so three
    // equal GUIDs are reported as 2, while the ids stay distinct.
    for (std::size_t i = first + 1; i < bands.count(); ++i) bands[i].guid = bands[first].guid;
    std::string told;
    wxTEST_DIALOG(choose(dev::CHECK_BAND_STYLE_GUIDS), message(told));
    EXPECT_EQ(told, "There were 2 guid duplicate(s)\nThere were 0 id duplicate(s)");

    CTrackList& tracks = song().m_tracks;
    // Two tracks without an id, that is with id 0, do not count as duplicates of each other; the
    // same id above 0 on two tracks does, as the next step shows.
    tracks.get_at(1)->m_id = 0;
    tracks.get_at(2)->m_id = 0;
    wxTEST_DIALOG(choose(dev::CHECK_DUPLICATE_TRACK_IDS), message(told));
    EXPECT_EQ(told, dev::NO_DUPLICATE_TRACK_IDS_TEXT);
    tracks.get_at(5)->m_id = tracks.get_at(3)->m_id;
    wxTEST_DIALOG(choose(dev::CHECK_DUPLICATE_TRACK_IDS), message(told));
    EXPECT_EQ(told, dev::DUPLICATE_TRACK_IDS_TEXT);

    wxTEST_DIALOG(choose(dev::VALIDATE_TRACK_IDS), message(told));
    // rfind with position 0 can match only at the start, so this checks how the report begins. The
    // report numbers tracks from 1: the indexes 1, 3 and 5 used above appear as tracks 2, 4 and 6.
    EXPECT_EQ(told.rfind("m_lpsong->m_tracks.validate_ids() failed\n", 0), 0u);
    EXPECT_NE(told.find("Track 2 has the id 0"), std::string::npos);
    EXPECT_NE(told.find("Track 6 has the id " + std::to_string(tracks.get_at(3)->m_id) + " of track 4"),
              std::string::npos);
}

// 30 becomes 24 and channel 0 the first channel; Cancel inserts nothing; Undo takes the
// insert back.
TEST_F(TestMenu, InsertBenderRange) {
    CSongTrack* track = song().get_current_track();
    ASSERT_NE(track, nullptr);
    const uint32_t before = track->m_event_list.count();
    const int undo_before = undo().undo_count();
    std::string title;
    // The first question is answered and the second cancelled. Neither the events nor the undo
    // list may have changed, so a command broken off halfway leaves no trace.
    wxTEST_DIALOG(choose(dev::INSERT_BENDER_RANGE), text("30", &title), text(nullptr));
    EXPECT_EQ(title, "Enter bender range");
    EXPECT_EQ(track->m_event_list.count(), before);
    EXPECT_EQ(undo().undo_count(), undo_before);

    const uint32_t clock = 1920;
    // The third question takes a position as text, so the clock is converted with the song's own
    // time signatures and must come back as the same 1920.
    const std::string at = song().m_time_sig_list.clocks_to_text(clock);
    wxTEST_DIALOG(choose(dev::INSERT_BENDER_RANGE), text("30"), text("0"), text(at.c_str()));
    int found = 0;
    for (uint32_t i = 0; i < track->m_event_list.count(); ++i) {
        const EVENT32& ev = track->m_event_list[i];
        // Three controller events at this clock make up the insert. Controller 6, data entry in
        // MIDI, carries the range and must hold the limited 24; the other two are just counted.
        if (ev.status != EV_CONTROLLER || ev.clocks != clock) continue;
        ++found;
        if (ev.data1 == 6) {
            EXPECT_EQ(ev.data2, 24);
        }
    }
    EXPECT_EQ(found, 3);
    EXPECT_EQ(undo().undo_name(), "Insert Bender Range");
    EXPECT_TRUE(doc->IsModified());
    undo_by_key();
    // The track is fetched from the song again after the undo instead of trusting the pointer
    // taken before it.
    EXPECT_EQ(song().get_current_track()->m_event_list.count(), before);
}

// The question proposes 100 and takes a larger number, but 200000 is cut to the limit, so the
// track ends up with exactly that many notes and its closing event.
TEST_F(TestMenu, AddRandomNotesKeepsTheLimit) {
    std::string shown;
    wxTEST_DIALOG(choose(dev::ADD_RANDOM_NOTES), number("200000", nullptr, &shown));
    EXPECT_EQ(shown, "100");
    CSongTrack* track = song().get_current_track();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->m_event_list.count(), uint32_t(dev::MAX_RANDOM_NOTES) + 1);   // and the End Of Track
    EXPECT_EQ(undo().undo_name(), "Create Random Notes");
}

TEST_F(TestMenu, ChangeAllRiffDrumNotesIsUndoable) {
    BAND_STYLE& band = add_band_style("Drums");
    // A riff hangs below a groove, a groove below a musician and a musician below a band style, so
    // the chain is built from the top and each step must succeed before the next one uses it.
    ASSERT_EQ(song().add_musicians(&band, 1, 0, -1), 0);
    MUSICIAN_STYLE& mus = band.musicians[0];
    ASSERT_EQ(song().add_grooves(&mus, 1), 0);
    ASSERT_EQ(song().add_riffs(&mus.grooves[0], 1), 0);
    RIFF& riff = mus.grooves[0].riffs[0];
    riff.events.clear();
    // A note on and a controller, both on channel 10 and both with first data byte 36: the command
    // must change the note to 40 and leave the controller at 36. The end of track event closes the
    // list.
    for (uint8_t status : {uint8_t(0x99), uint8_t(0xB9), uint8_t(EV_END_OF_TRACK)}) {
        EVENT32 ev{};
        ev.status = status;
        ev.data1 = 36;
        ASSERT_EQ(riff.events.insert(riff.events.count(), ev, 1), 0);
    }
    const std::size_t index = song().m_isr_song->band_styles.count() - 1;
    // The riff is looked up from the song at each call, by index, so that no reference from before
    // the command or the undo is used. The explicit return type avoids a copy of the events.
    const auto riff_events = [&]() -> const auto& {
        return song().m_isr_song->band_styles[index].musicians[0].grooves[0].riffs[0].events;
    };
    wxTEST_DIALOG(choose(dev::CHANGE_RIFF_DRUM_NOTES), number("40"));
    const auto& events = riff_events();
    EXPECT_EQ(events[0].data1, 40);
    EXPECT_EQ(events[1].data1, 36);
    EXPECT_EQ(undo().undo_name(), "Change All Riff Drum Notes");
    undo_by_key();
    EXPECT_EQ(riff_events()[0].data1, 36);
}

// The dumps reach the system clipboard, read back as another program would.
TEST_F(TestMenu, DumpsGoToTheClipboard) {
    add_band_style("Clip Band");
    choose(dev::DUMP_SONG_EVENT_LISTS);
    // The clipboard may be busy or still hold older text just after the command, so it is read
    // repeatedly until the dump has arrived.
    EXPECT_TRUE(gui_test::pump_until([] { return clipboard_text().find("// Song Event Lists") != std::string::npos; }));
    choose(dev::DUMP_STYLE_IDS);
    // Heading and band name must be found in one and the same reading, so a mix of the former dump
    // and the new one cannot pass.
    EXPECT_TRUE(gui_test::pump_until([] {
        const std::string t = clipboard_text();
        return t.find("// Style Ids") != std::string::npos && t.find("Clip Band") != std::string::npos;
    }));
}

TEST_F(TestMenu, CompiledTypeCheckWritesItsLogAndShowsItsCount) {
    test::TempDir dir;
    const std::string saved = g_settings_values.band_style_path;
    // The check writes its log into the band style folder, so the setting points at a temporary
    // folder during the test.
    g_settings_values.band_style_path = dir.path().string();
    BAND_STYLE& band = add_band_style("Band");
    ASSERT_EQ(song().add_musicians(&band, 1, 0, -1), 0);
    ASSERT_EQ(song().add_grooves(&band.musicians[0], 1), 0);
    ASSERT_EQ(song().add_riffs(&band.musicians[0].grooves[0], 1), 0);
    RIFF& riff = band.musicians[0].grooves[0].riffs[0];
    riff.events.clear();
    // One event with an unknown code and an end of track event with code 0 go in. The expected
    // count of 1 shows that the closing event is accepted.
    EVENT32 odd{};
    odd.status = 0x90;
    odd.ctype = 0xEE;   // no compiled type has this code
    ASSERT_EQ(riff.events.insert(0, odd, 1), 0);
    EVENT32 eot{};
    eot.status = EV_END_OF_TRACK;
    ASSERT_EQ(riff.events.insert(1, eot, 1), 0);
    std::string told;
    wxTEST_DIALOG(choose(dev::CHECK_SONG_COMPILED_TYPES), message(told));
    EXPECT_EQ(told, "1 errors were found");
    const std::string log = test::read_file(dir / "Unknown Compiled Type.log");
    // The log gives the code in decimal: 0xEE is 14 * 16 + 14 = 238.
    EXPECT_NE(log.find("Unknown Compiled Type (groove): 238"), std::string::npos);
    g_settings_values.band_style_path = saved;
}

// One overwrite question serves the run: "Overwrite All" saves every later file without
// asking, "Skip All" skips them, Cancel stops at once.
TEST_F(TestMenu, BatchSaveThroughTheFolderBrowserAndTheOverwriteQuestion) {
    test::TempDir dir;
    for (const char* name : {"One", "Two", "Three"}) add_band_style(name);
    // The real folder dialog does not open; its answer is the temporary folder. The same
    // expectation serves all four runs.
    const auto folder = Answering<CFolderBrowser>([&](CFolderBrowser* browser) {
        EXPECT_EQ(browser->GetMessage(), "Choose band style folder");
        browser->SetPath(wxString::FromUTF8(dir.path().string()));
        return wxID_OK;
    });
    // The counter is held by reference and raised each time the question appears, so a test can
    // tell one question for the whole run from one per file.
    const auto pressing = [](int button, int& asked) {
        return Answering<COverwriteDlg>([button, &asked](COverwriteDlg* dlg) {
            ++asked;
            dlg->item<CShadedButton>(button)->click();
            return dlg->GetReturnCode();
        });
    };
    // The folder is still empty, so no overwrite question is expected, and one that came up would
    // fail the run.
    wxTEST_DIALOG(choose(dev::SAVE_ALL_BAND_STYLES), folder);
    for (const char* name : {"One", "Two", "Three"}) EXPECT_TRUE(fs::exists(dir / (std::string(name) + ".bsty")));

    const auto stamp = [&](const char* name) { return fs::last_write_time(dir / (std::string(name) + ".bsty")); };
    // The files are dated one hour back, so a rewritten file is clearly newer even where the file
    // system stores times coarsely.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"One", "Two", "Three"}) fs::last_write_time(dir / (std::string(name) + ".bsty"), old);
    int asked = 0;
    wxTEST_DIALOG(choose(dev::SAVE_ALL_BAND_STYLES), folder, pressing(SKIP_ALL_BUTTON_ID, asked));
    EXPECT_EQ(asked, 1);
    // The last of the three names is looked at, because Skip All has to hold for files that come
    // after the one asked about.
    EXPECT_EQ(stamp("Three"), old);
    asked = 0;
    // Cancel must leave the files as they are after a single question; the hour-old time shows
    // that the first one was not written.
    wxTEST_DIALOG(choose(dev::SAVE_ALL_BAND_STYLES), folder, pressing(IDCANCEL, asked));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(stamp("One"), old);
    asked = 0;
    wxTEST_DIALOG(choose(dev::SAVE_ALL_BAND_STYLES), folder, pressing(OVERWRITE_ALL_BUTTON_ID, asked));
    EXPECT_EQ(asked, 1);
    for (const char* name : {"One", "Two", "Three"}) EXPECT_GT(stamp(name), old) << name;
}

TEST_F(TestMenu, ConvertLiveFillsIsUndoneInOneStep) {
    add_band_style("Song Band");
    BAND_STYLE& fill = add_band_style("Fill Band");
    ASSERT_EQ(song().add_musicians(&fill, 1, 0, -1), 0);
    fill.musicians[0].composer_type = COMPOSER_DRUMS;
    fill.musicians[0].musician_type = MUSICIAN_DRUMMER;
    // The first style of the song gets the fill style by its id. That style's one musician is a
    // drummer, which is what the conversion turns into a new musician of the main style.
    BAND_STYLE& main = song().m_isr_song->band_styles[0];
    main.fill_length = 0;
    main.fill_band_style_id = fill.id;
    // The count is read from the song at each call, so the same function serves before the
    // command, after it and after the undo.
    const auto musicians = [&] { return song().m_isr_song->band_styles[0].musicians.count(); };
    const auto before = musicians();
    choose(dev::CONVERT_LIVE_FILLS);
    ASSERT_EQ(musicians(), before + 1);
    // The new musician is appended, so it stands at the index that was the count before.
    EXPECT_STREQ(song().m_isr_song->band_styles[0].musicians[before].name, "Drum Fills");
    EXPECT_EQ(undo().undo_name(), "Convert VORBEL Live Fills");
    undo_by_key();
    EXPECT_EQ(musicians(), before);
}

// A copy script's refused lines are reported with the count of the files copied.
TEST_F(TestMenu, CopyScriptReportsRefusedLines) {
    test::TempDir dir;
    fs::create_directories(dir / "in" / "Rock");
    test::write_file(dir / "in" / "Rock" / "Funk2.bsty", "funk");
    // The script names a source and a target folder and then three files: one below the source
    // folder, one that leads out of it and one with an absolute path. The first is copied and the
    // other two are the problems reported.
    test::write_file(dir / "script.txt", "COPYFROM=" + (dir / "in").string() + "\nCOPYTO=" + (dir / "out").string() +
                                             "\nRock\\Funk2.bsty\n..\\secret.bsty\n/etc/passwd\n");
    // The hook stands in for the system's file dialog: it checks the extension asked for and hands
    // back the script. The former hook is put back right after the command.
    const FileDialogHook saved = set_file_dialog_hook([&](const FILE_DIALOG_REQUEST& request, std::string& chosen) {
        EXPECT_EQ(request.default_extension, "txt");
        chosen = (dir / "script.txt").string();
        return true;
    });
    std::string asked, report;
    // The first box asks whether to proceed and gets Yes; the second is the report.
    wxTEST_DIALOG(choose(dev::COPY_SCRIPT), message(asked, wxID_YES), message(report));
    set_file_dialog_hook(saved);
    EXPECT_EQ(asked, "Source: " + (dir / "script.txt").string() + "\n\nProceed?");
    EXPECT_EQ(report.rfind("1 file(s) copied.\n\n2 problem(s):", 0), 0u);
    // The backslash in the script is taken as a folder separator, and the copy has another name
    // than its source: Funk2.bsty arrives as Funk01.bsty, with its contents unchanged.
    EXPECT_EQ(test::read_file(dir / "out" / "Rock" / "Funk01.bsty"), "funk");
}

// The listings shown in a box: the time signatures, and the band styles whose drum fill
// musician does not compose.
TEST_F(TestMenu, ListingsAreShown) {
    std::string told;
    wxTEST_DIALOG(choose(dev::LIST_TIME_SIGS), message(told));
    // The box must show exactly what the listing function gives for the song; the next check fixes
    // the start of that text, since the first time signature stands at clock 0.
    EXPECT_EQ(told, dev::time_sig_listing(song()));
    EXPECT_EQ(told.rfind("Time sig: clocks: 0, ", 0), 0u);

    BAND_STYLE& band = add_band_style("Fills Off");
    ASSERT_EQ(song().add_musicians(&band, 1, 0, -1), 0);
    // A drum fill musician in keep mode does not compose, which is the case this listing looks
    // for; the mode is printed as a number after the style's name.
    band.musicians[0].composer_type = COMPOSER_DRUM_FILL;
    band.musicians[0].track_mode = TRACK_MODE_KEEP;
    wxTEST_DIALOG(choose(dev::DRUM_FILLS_NOT_COMPOSE), message(told));
    EXPECT_NE(told.find("BSTY: Fills Off (mode 1)\n\n"), std::string::npos);
    EXPECT_NE(told.find("active drum fill musicians not set to compose"), std::string::npos);
}
