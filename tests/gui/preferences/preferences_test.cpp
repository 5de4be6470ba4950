// The Preferences dialog from its command: the frame's tree, keys, Close and Cancel,
// help, the restart warning and the page it reopens on, hint 33 to the songs, and the
// option, folder, picture and colour pages as the user meets them.
#include "core/app/preferences.h"
#include "gui/base/CHelpSystem.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CMidiPrefsPage.h"
#include "gui/app/CPreferencesDlg.h"
#include "gui/app/CPrefsCaption.h"
#include "gui/app/CSAPrefsSubDlg.h"
#include "gui/app/CTracksPrefsPage.h"
#include "gui/app/CTransportBar.h"
#include "gui/app/CViewColorsPrefsPage.h"
#include "gui/base/command_ids.h"
#include "gui/app/preferences_command.h"
#include "gui/app/shell_startup.h"
#include "core/base/CFilePath.h"
#include "core/base/color_scheme_files.h"
#include "core/base/data_folders.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/controls/CColorButton.h"
#include "gui/controls/COwnerDrawButton.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/dialog_exchange.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/song/song_engine.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// A window of the song that keeps what hint 33 carried.
class HintRecorder : public wxView {
public:
    // wxView declares this as pure virtual, so the recorder has to define it; it has no window and
    // draws nothing.
    void OnDraw(wxDC*) override {}
    // Other hints pass through uncounted. The one payload item points to an array owned by the
    // sender, so the values are copied for tests that read them after the command has returned.
    void OnUpdate(wxView*, wxObject* hint) override {
        if (CHintObject::number_of(hint) != HINT_PREFERENCES_CHANGED) return;
        // Counted before the payload is checked, so a hint with a malformed payload raises the
        // count but leaves the flags of the previous one.
        ++count;
        const DOCUMENT_HINT* payload = CHintObject::payload_of(hint);
        ASSERT_TRUE(payload && payload->items.size() == 1);
        const auto* f = static_cast<const std::int32_t*>(payload->items[0]);
        flags.assign(f, f + PREFERENCES_CHANGES::FLAG_COUNT);
    }
    // Hints received since SetUp. It is not reset between two runs in one test, so a second run is
    // expected to bring it to 2.
    int count = 0;
    // Flags of the latest hint, empty until the first one arrives, so index it after a run. The
    // tests below see index 0 raised by imported Tracks colours, 1 by the Tracks page, 2 by
    // Measures colours, 3 by folders, 4 by MIDI, 5 by undo, 6 by the sequencer timer, 7 by the
    // recording buffer and 8 by Transport.
    std::vector<std::int32_t> flags;
};

using gui_test::Choosers;

// Runs the real command against the application's global settings. SetUp copies those globals and
// hangs a recorder on an open song; TearDown puts both back, so a test may change settings freely.
// Whatever was built from the settings, such as the bar's bitmaps or the recording buffer, is not
// rebuilt by that, and a test that changes it restores it itself.
class Prefs : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_settings_values;
        saved_song_folder = g_song_folder;
        saved_riff_folder = g_riff_folder;
        // The fixture works on the first song already open and creates none, so it must not close
        // it either.
        std::vector<CVorbelDoc*> docs;
        wxGetApp().collect_open_documents(docs);
        ASSERT_FALSE(docs.empty());
        doc = docs.front();
        recorder = new HintRecorder;
        // SetDocument also adds the view to the document's list, which is how the hints sent to
        // the song's views reach the recorder.
        recorder->SetDocument(doc);
    }
    void TearDown() override {
        // The order matters: the recorder leaves the document's list first, then forgets the
        // document, so that the wxView destructor finds no document to detach itself from.
        doc->RemoveView(recorder);
        recorder->SetDocument(nullptr);
        delete recorder;
        g_settings_values = saved;
        g_song_folder = saved_song_folder;
        g_riff_folder = saved_riff_folder;
    }

    // Runs the Preferences command with `act` done on the dialog while it is up, and
    // `extra` answering the dialogs opened meanwhile; the dialog is cancelled if `act`
    // leaves it open.
    template <class... Extra>
    void run(const std::function<void(CPreferencesDlg&)>& act, int start_page = -1, const Extra&... extra) {
        // The command opens on the remembered page, so a test picks its page by setting that
        // global. With the default of -1 the page left by the previous opening is used.
        if (start_page >= 0) g_last_preferences_page = start_page;
        // The modal hook calls this in place of the modal loop, so the dialog is not on the screen
        // yet. It is moved, shown, raised and activated by hand, because the simulated keys and
        // clicks go to the active window.
        gui_test::Answering<CPreferencesDlg> preferences([&](CPreferencesDlg* d) {
            d->Move(30, 30);
            d->Show();
            d->Raise();
            EXPECT_TRUE(gui_test::activate(d));
            act(*d);
            // A test that presses Close or a closing key has hidden the dialog already; one that
            // does not gets Cancel here. This is why the tests about Cancel simply let `act` end.
            if (d->IsShown()) d->on_cancel();
            // This value becomes the result of ShowModal, so the command goes on as if the user
            // had ended the dialog that way.
            return d->GetReturnCode();
        });
        // The hook catches modal dialogs for as long as it lives, so it has to exist before the
        // command runs.
        wxTestingModalHook hook(__FILE__, __LINE__, __func__);
        // Expectations are met in the order they are added: Preferences opens first, then the
        // dialogs its buttons open while `act` is still running. The hook keeps pointers to them,
        // so they must outlive the command; temporaries passed as `extra` last until the call to
        // run ends.
        hook.AddExpectation(preferences);
        (hook.AddExpectation(extra), ...);
        // Returns after the dialog has closed and the command has done its follow-up work, so the
        // recorder's flags and the recorded boxes can be checked straight after run.
        run_preferences_command();
        // Fails the test when an expected dialog did not open; without it, a button that does
        // nothing would go unnoticed.
        hook.CheckUnmetExpectations();
    }

    // Looks the page up at the moment of the call, so after a switch in the tree it has to be
    // called again instead of keeping the old pointer.
    static CSAPrefsSubDlg* current(CPreferencesDlg& d) { return d.page(d.m_current_page); }
    static CValueEdit* value_edit(CPreferencesDlg& d, int id) { return current(d)->item<CValueEdit>(id); }
    // ChangeValue sends no text event, so the page learns the new text when it reads the field. A
    // failed assertion leaves just this helper, not the test that called it.
    static void type_value(CPreferencesDlg& d, int id, const char* text) {
        CValueEdit* edit = value_edit(d, id);
        ASSERT_NE(edit, nullptr) << id;
        edit->text_ctrl()->ChangeValue(text);
    }
    static void type_text(CPreferencesDlg& d, int id, const std::string& text) {
        auto* edit = current(d)->item<wxTextCtrl>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->ChangeValue(wxString::FromUTF8(text));
    }
    // Calls the button's own click instead of simulating the mouse, so neither focus nor position
    // matters. A null window or one of another class fails the assertion, since the cast then
    // gives null.
    static void press(wxWindow* button) {
        auto* b = dynamic_cast<COwnerDrawButton*>(button);
        ASSERT_NE(b, nullptr);
        b->click();
    }
    // The button labelled Close carries the id IDOK; it applies the pages, unlike Cancel.
    static void close(CPreferencesDlg& d) { press(d.find_item(IDOK)); }
    // Asks for the rectangle of the item's text alone and clicks 4 pixels in from its left edge at
    // half height: for a text 20 pixels high, at (4, 10) from its corner. An item scrolled away or
    // under a collapsed parent has no rectangle and fails the assertion.
    static void click_tree_item(CPreferencesDlg& d, const wxTreeItemId& item) {
        wxRect r;
        ASSERT_TRUE(d.tree()->GetBoundingRect(item, r, true));
        EXPECT_TRUE(gui_test::click_at(d.tree(), r.GetPosition() + wxPoint(4, r.height / 2))) << "the click reached no window";
    }
    // Searches depth first and returns the first item with this text, or an invalid id if there is
    // none. The parent's text is needed where a name occurs twice, as "Colors" does under
    // "Measures View" and "Tracks".
    static wxTreeItemId find_tree_item(CPreferencesDlg& d, const wxString& text, const wxString& parent = "") {
        // A std::function, because a lambda held in an auto variable could not call itself by
        // name. The cookie is local to each call, so going down into a child does not disturb the
        // walk over its siblings.
        std::function<wxTreeItemId(const wxTreeItemId&)> walk = [&](const wxTreeItemId& at) -> wxTreeItemId {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = d.tree()->GetFirstChild(at, cookie); c.IsOk(); c = d.tree()->GetNextChild(at, cookie)) {
                const wxTreeItemId up = d.tree()->GetItemParent(c);
                if (d.tree()->GetItemText(c) == text &&
                    (parent.empty() || (up.IsOk() && d.tree()->GetItemText(up) == parent)))
                    return c;
                if (wxTreeItemId found = walk(c); found.IsOk()) return found;
            }
            return {};
        };
        return walk(d.tree()->GetRootItem());
    }
    // Focus may arrive some events after SetFocus, and a simulated key goes to whatever has the
    // focus, so the key waits until the focus is really there.
    static void key(wxWindow* focus, int keycode) {
        focus->SetFocus();
        gui_test::pump_until([focus] { return wxWindow::FindFocus() == focus; });
        gui_test::key(keycode);
    }

    SETTINGS_VALUES saved;
    std::string saved_song_folder, saved_riff_folder;
    CVorbelDoc* doc = nullptr;
    HintRecorder* recorder = nullptr;
};

// ---- frame and driver ----------------------------------------------------------------------

TEST_F(Prefs, FirstOpeningShowsChordPreviewAndCloseAppliesOnlyTheStartPage) {
    // Holds as long as no earlier test in the same process has opened Preferences on another page,
    // so this test has to stay ahead of the others.
    EXPECT_EQ(g_last_preferences_page, 0);   // the first opening in this run
    test::BoxRecorder boxes;
    // Starts at -1 so that the later check can tell a handler that never ran from one that found
    // no page created.
    int pages_made = -1;
    bool preview_enabled = false;
    run([&](CPreferencesDlg& d) {
        EXPECT_EQ(d.GetTitle(), "Preferences");
        EXPECT_EQ(d.m_current_page, PREFS_CHORD_PREVIEW);
        EXPECT_EQ(d.caption()->GetLabel(), "Chord Preview Settings");
        // The page's button is the chord preview command, enabled as the command is.
        preview_enabled = current(d)->find_item(5790)->IsEnabled();
        pages_made = 0;
        // Adds 1 for each page whose window exists. The expected sum of 1 shows that pages are
        // created when first shown, not all at once with the dialog.
        for (int i = 0; i < d.page_count(); ++i) pages_made += d.page(i)->is_created();
        close(d);
    });
    EXPECT_TRUE(preview_enabled);
    EXPECT_EQ(pages_made, 1);
    EXPECT_TRUE(boxes.boxes.empty());
    // The songs are told once even though nothing was changed; the flags are then nine zeros.
    ASSERT_EQ(recorder->count, 1);
    EXPECT_EQ(recorder->flags, std::vector<std::int32_t>(9, 0));

    // Started on Tracks, Close applies that page alone.
    run([&](CPreferencesDlg& d) { close(d); }, PREFS_TRACKS);
    ASSERT_EQ(recorder->count, 2);
    // Nothing was typed: applying the Tracks page is by itself enough to raise flag 1.
    EXPECT_EQ(recorder->flags, (std::vector<std::int32_t>{0, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Prefs, TreeSelectionShowsThePageAfterTheNotificationAndColorsSitUnderTheirViews) {
    run([&](CPreferencesDlg& d) {
        const wxTreeItemId measures_colors = find_tree_item(d, "Colors", "Measures View");
        const wxTreeItemId tracks_colors = find_tree_item(d, "Colors", "Tracks");
        EXPECT_TRUE(measures_colors.IsOk());
        EXPECT_TRUE(tracks_colors.IsOk());
        // The item has to be in view without expanding anything, because the click further down
        // needs its rectangle.
        EXPECT_TRUE(d.tree()->IsVisible(tracks_colors));

        // The switch waits for the tree: inside the notification the old page still shows.
        int during = -2;
        // This handler notes the page and then skips the event. Without Skip, handlers bound
        // earlier or in the dialog would not be called, and the page would not switch.
        d.tree()->Bind(wxEVT_TREE_SEL_CHANGED, [&](wxTreeEvent& e) {
            during = d.m_current_page;
            e.Skip();
        });
        click_tree_item(d, find_tree_item(d, "Sequencer"));
        EXPECT_EQ(during, PREFS_CHORD_PREVIEW);
        // The switch comes with a later event, so the test pumps events until the page number
        // changes instead of checking at once.
        EXPECT_TRUE(gui_test::pump_until([&] { return d.m_current_page == PREFS_SEQUENCER; }));
        EXPECT_EQ(d.caption()->GetLabel(), "Sequencer");
        EXPECT_TRUE(current(d)->IsShown());
        EXPECT_FALSE(d.page(PREFS_CHORD_PREVIEW)->IsShown());
        // The new page must lie wholly inside the area the frame keeps for pages, and so not cover
        // the tree or the buttons.
        EXPECT_TRUE(d.page_rect().Contains(current(d)->GetRect()));

        click_tree_item(d, tracks_colors);
        EXPECT_TRUE(gui_test::pump_until([&] { return d.m_current_page == PREFS_TRACKS_COLORS; }));
        EXPECT_EQ(d.caption()->GetLabel(), "Colors");
        gui_test::keep_window_shot(&d, "issue-42-tracks-colors");
        close(d);
    }, 0);
    // The last page is where the next opening starts.
    EXPECT_EQ(g_last_preferences_page, PREFS_TRACKS_COLORS);
}

TEST_F(Prefs, EscapeInTheTreeStaysEscapeOnAPageCancelsEnterInAnEditCloses) {
    // Differs from the 10240 typed in the second run, so that run really changes the setting and
    // has a reason to warn.
    g_settings_values.undo_max_kilobytes = 20480;
    test::BoxRecorder boxes;
    bool open_after_tree_escape = false;
    run([&](CPreferencesDlg& d) {
        key(d.tree(), WXK_ESCAPE);
        // Read here and not after run, because run cancels a dialog left open, which would hide
        // the difference between the two Escape keys.
        open_after_tree_escape = d.IsShown();
        key(value_edit(d, 5911)->text_ctrl(), WXK_ESCAPE);
    }, PREFS_UNDO);
    EXPECT_TRUE(open_after_tree_escape);
    EXPECT_TRUE(boxes.boxes.empty());   // Cancel: no restart warning

    int code = 0;
    run([&](CPreferencesDlg& d) {
        type_value(d, 5911, "10240");
        // The return code is read before `act` ends: IDOK shows that Enter itself closed the
        // dialog, and that run's fallback Cancel was not what ended it.
        key(value_edit(d, 5911)->text_ctrl(), WXK_RETURN);
        code = d.GetReturnCode();
    }, PREFS_UNDO);
    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(g_settings_values.undo_max_kilobytes, 10240);
    // The undo memory waits for the next start: one warning, after the dialog closed.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::warning);
    EXPECT_EQ(boxes.boxes[0].text, PREFERENCES_RESTART_WARNING);
    EXPECT_EQ(recorder->flags[5], 1);
}

TEST_F(Prefs, UndoAndTimerTogetherWarnOnceAndTheNextOpeningStartsOnTransport) {
    test::BoxRecorder boxes;
    run([&](CPreferencesDlg& d) {
        // Typed on the start page, which is then left for another. The value must survive the
        // switch, because pages are applied together at Close.
        type_value(d, 5862, "5");   // timer interval
        click_tree_item(d, find_tree_item(d, "Undo"));
        ASSERT_TRUE(gui_test::pump_until([&] { return d.m_current_page == PREFS_UNDO; }));
        type_value(d, 5911, "4096");
        click_tree_item(d, find_tree_item(d, "Transport"));
        ASSERT_TRUE(gui_test::pump_until([&] { return d.m_current_page == PREFS_TRANSPORT; }));
        close(d);
    }, PREFS_SEQUENCER);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, PREFERENCES_RESTART_WARNING);
    // Three pages were visited and all three were applied: undo raises 5, the timer 6, and
    // Transport 8 although nothing was typed there. Two of the changes need a restart, yet one box
    // is shown.
    EXPECT_EQ(recorder->flags, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 1, 1, 0, 1}));
    int opened_on = -1;
    // No start page is given, so this opens on the page that Close left behind; run then cancels
    // it.
    run([&](CPreferencesDlg& d) { opened_on = d.m_current_page; });
    EXPECT_EQ(opened_on, PREFS_TRANSPORT);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(recorder->flags, std::vector<std::int32_t>(9, 0));   // Cancel still tells the songs
}

TEST_F(Prefs, HelpOpensTheTopicOfThePageShown) {
    run([&](CPreferencesDlg& d) {
        press(d.find_item(CPreferencesDlg::HELP_ID));
        // Page and anchor are joined in the form page_for_context returns, so a viewer on the
        // right page but at the wrong anchor fails too.
        EXPECT_EQ(g_help_system.current_page() + "#" + g_help_system.current_anchor(),
                  CHelpSystem::page_for_context(436));
    }, PREFS_FOLDERS);
    // Closing Preferences is not relied on to close the help viewer; it is closed here so that it
    // is not left on the screen for later tests.
    g_help_system.close_all();
}

TEST_F(Prefs, CaptionFallsOffFromSlateAtTheRightToBlackAtTheLeft) {
    // The position runs from 0 to width - 1, so for a width of 640 the full colour is reached at
    // 639. In the middle the blue must lie strictly between 0 and 104, which rules out a caption
    // of one flat colour.
    EXPECT_EQ(prefs_caption_color_at(0, 640), RGB(0, 0, 0));
    EXPECT_EQ(prefs_caption_color_at(639, 640), RGB(87, 87, 104));
    const COLORREF middle = prefs_caption_color_at(320, 640);
    EXPECT_LT(GetBValue(middle), 104);
    EXPECT_GT(GetBValue(middle), 0);
    run([&](CPreferencesDlg& d) {
        CPrefsCaption* caption = d.caption();
        wxBitmap bitmap(caption->GetClientSize());
        wxMemoryDC dc(bitmap);
        caption->draw(dc);
        // The bitmap has to be released from the DC before it is converted to an image.
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        // Row 1 is close to the top edge, where the samples at both ends show the background and
        // not the text.
        const int right = image.GetWidth() - 1, y = 1;
        EXPECT_EQ(image.GetBlue(right, y), 104);
        EXPECT_EQ(image.GetBlue(0, y), 0);
        // The caption text is white.
        bool white = false;
        // The background reaches at most (87, 87, 104), so a pure white pixel can come from the
        // text alone. The search stops at the first one.
        for (int x = 5; x < 120 && !white; ++x)
            for (int yy = 0; yy < image.GetHeight() && !white; ++yy)
                white = image.GetRed(x, yy) == 255 && image.GetGreen(x, yy) == 255 && image.GetBlue(x, yy) == 255;
        EXPECT_TRUE(white);
    }, PREFS_MIDI);
}

// ---- option pages ---------------------------------------------------------------------------

TEST_F(Prefs, TracksPageShowsTheFontSizeAndKeepsItForTextThatIsNoNumber) {
    // The setting holds tenths of a point, so 85 must be shown as "8.5" and be read back as 85. A
    // round trip that lost the fraction would count as a change and bring up a box.
    g_settings_values.tracks_view_font_size_times_10 = 85;
    g_settings_values.tracks_view_default_row_height = 16;
    test::BoxRecorder boxes;
    std::string shown;
    run([&](CPreferencesDlg& d) {
        shown = current(d)->item<wxTextCtrl>(CTracksPrefsPage::FONT_SIZE_ID)->GetValue().utf8_string();
        gui_test::keep_window_shot(&d, "issue-42-tracks");
        close(d);
    }, PREFS_TRACKS);
    EXPECT_EQ(shown, "8.5");
    EXPECT_EQ(g_settings_values.tracks_view_font_size_times_10, 85);
    EXPECT_TRUE(boxes.boxes.empty());

    run([&](CPreferencesDlg& d) {
        // Text that is no number leaves the stored 85 in place, and since nothing changed, no box
        // appears either.
        type_text(d, CTracksPrefsPage::FONT_SIZE_ID, "abc");
        close(d);
    }, PREFS_TRACKS);
    EXPECT_EQ(g_settings_values.tracks_view_font_size_times_10, 85);
    EXPECT_TRUE(boxes.boxes.empty());

    run([&](CPreferencesDlg& d) {
        type_text(d, CTracksPrefsPage::FONT_SIZE_ID, "9.25");
        close(d);
    }, PREFS_TRACKS);
    // 9.25 is 92.5 tenths; it is stored as 92, so the half is dropped.
    EXPECT_EQ(g_settings_values.tracks_view_font_size_times_10, 92);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // A changed font size brings an information box, not the restart warning that the undo and
    // timer settings bring.
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::information);
    EXPECT_EQ(boxes.boxes[0].text, TRACKS_VIEW_CHANGES_INFO);
}

TEST_F(Prefs, SequencerValuesClampAndACheckBoxTakesEffectWithoutFlagOrWarning) {
    g_settings_values.sequencer_center_bender_in_reset_controllers = 1;
    test::BoxRecorder boxes;
    struct Row {
        const char* bender;
        int stored;
    } rows[] = {{"0", 0}, {"30", 24}};
    // The first row is a value that must be kept, the second one above the limit: 30 is stored as
    // 24.
    for (const Row& r : rows) {
        run([&](CPreferencesDlg& d) {
            type_value(d, 5854, r.bender);
            close(d);
        }, PREFS_SEQUENCER);
        EXPECT_EQ(g_settings_values.sequencer_default_bender_range_for_reset_controllers, r.stored) << r.bender;
    }
    // The setting starts at 1, so clearing the box is a real change. It is stored, and still the
    // flags stay zero and no box appears.
    run([&](CPreferencesDlg& d) {
        auto* box = current(d)->item<wxCheckBox>(5855);
        ASSERT_NE(box, nullptr);
        box->SetValue(false);
        close(d);
    }, PREFS_SEQUENCER);
    EXPECT_EQ(g_settings_values.sequencer_center_bender_in_reset_controllers, 0);
    EXPECT_EQ(recorder->flags, std::vector<std::int32_t>(9, 0));
    EXPECT_TRUE(boxes.boxes.empty());

    // A resolution of 0 becomes 1: a change of the timer, which asks for a restart.
    g_settings_values.sequencer_timer_resolution = 2;
    // The setting starts at 2 so that the corrected value counts as a change: 0 typed becomes 1,
    // which differs from 2. Had it started at 1, there would be nothing to warn about.
    run([&](CPreferencesDlg& d) {
        type_value(d, 5863, "0");
        close(d);
    }, PREFS_SEQUENCER);
    EXPECT_EQ(g_settings_values.sequencer_timer_resolution, 1);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(Prefs, RecordingBufferTypedBackRaisesNoFlagAndAHugeSizeIsClamped) {
    g_settings_values.recording_buffer_size = 512;
    run([&](CPreferencesDlg& d) {
        type_value(d, 5853, "1024");
        // The final value is what counts: 512 is typed back over 1024 and equals the stored size,
        // so flag 7 stays 0.
        type_value(d, 5853, "512");
        close(d);
    }, PREFS_RECORDING);
    EXPECT_EQ(recorder->flags[7], 0);

    run([&](CPreferencesDlg& d) {
        type_value(d, 5853, "2097152");
        close(d);
    }, PREFS_RECORDING);
    EXPECT_EQ(recorder->flags[7], 1);
    EXPECT_EQ(g_settings_values.recording_buffer_size, RECORDING_BUFFER_MAX_KB);
    // The buffer holds 64 entries for each kilobyte of the setting, and the new capacity is in
    // force right after Close, without a restart.
    EXPECT_EQ(song_engine_recording_capacity(), RECORDING_BUFFER_MAX_KB * 64u);

    // The same value read from "Settings.ini" at start-up.
    g_settings_values.recording_buffer_size = 4194304;
    // The allocation corrects the setting itself and not just the size it uses, so an oversized
    // value read at start-up does not stay in the settings.
    EXPECT_TRUE(allocate_recording_buffer());
    EXPECT_EQ(g_settings_values.recording_buffer_size, RECORDING_BUFFER_MAX_KB);
    // TearDown restores the setting but does not allocate again, so the test ends by bringing the
    // buffer itself down to 512 x 64 = 32768 entries.
    g_settings_values.recording_buffer_size = 512;
    EXPECT_TRUE(allocate_recording_buffer());
    EXPECT_EQ(song_engine_recording_capacity(), 512u * 64u);
}

TEST_F(Prefs, MidiPageButtonsFollowTheirCommandsAndTheClockPortIsKeptWithoutPorts) {
    g_settings_values.midi_clock_port = 3;
    std::map<int, bool> enabled;
    run([&](CPreferencesDlg& d) {
        for (int id : {5852, 5843, 5844, 5848, 5847}) enabled[id] = current(d)->find_item(id)->IsEnabled();
        close(d);
    }, PREFS_MIDI);
    // Compared with the command's own state instead of a fixed value, since that state may differ
    // from one machine to another. The other four buttons are expected to be enabled in any case.
    EXPECT_EQ(enabled[5852], CSAPrefsSubDlg::app_command_enabled(cmd::MIDI_DEVICES));
    for (int id : {5843, 5844, 5848, 5847}) EXPECT_TRUE(enabled[id]) << id;
    EXPECT_EQ(recorder->flags[4], 1);
    // With no output open, the list has no port to match the stored 3, and Close must not
    // overwrite the user's choice. On a machine with open outputs this check is left out.
    if (song_engine_open_output_count() == 0) {
        EXPECT_EQ(g_settings_values.midi_clock_port, 3);
    }

    // "Configure style patches" opens its dialog over Preferences.
    wxString title;
    // The second dialog opens while the first handler is still running and is answered by the
    // extra expectation. A title that is not empty proves that it came up.
    run([&](CPreferencesDlg& d) { press(current(d)->find_item(5844)); }, PREFS_MIDI,
        gui_test::Answering<wxDialog>([&](wxDialog* dlg) {
            title = dlg->GetTitle();
            return wxID_CANCEL;
        }));
    EXPECT_FALSE(title.empty());
}

TEST_F(Prefs, MidiPageChoosesTheSynthesizersSoundFont) {
    // Cleared first, so that the chooser has no earlier file to start from and must offer the
    // system's folder.
    g_settings_values.synth_soundfont.clear();
    const std::string chosen = std::string(std::getenv("HOME")) + "/Sounds/Piano.sf2";
    Choosers choosers;
    choosers.file = chosen;
    std::string shown;
    run([&](CPreferencesDlg& d) {
        press(current(d)->find_item(CMidiPrefsPage::SOUNDFONT_CHOOSE_ID));
        // The field is read while the dialog is up, the setting after Close, so both the display
        // and the stored value are checked.
        shown = get_window_text(current(d)->find_item(CMidiPrefsPage::SOUNDFONT_ID));
        gui_test::keep_window_shot(&d, "issue-52-midi-prefs");
        close(d);
    }, PREFS_MIDI);
    ASSERT_EQ(choosers.files_offered.size(), 1u);
    EXPECT_EQ(choosers.files_offered[0].initial_folder, "/usr/share/sounds/sf2");
    EXPECT_EQ(choosers.files_offered[0].filter, "SoundFont files|*.sf2;*.sf3|All files|*||");
    EXPECT_EQ(shown, chosen);
    EXPECT_EQ(g_settings_values.synth_soundfont, chosen);

    // Emptied, the distribution's SoundFont is used again.
    run([&](CPreferencesDlg& d) {
        type_text(d, CMidiPrefsPage::SOUNDFONT_ID, "");
        close(d);
    }, PREFS_MIDI);
    EXPECT_EQ(g_settings_values.synth_soundfont, "");
}

// ---- folders and pictures -------------------------------------------------------------------

TEST_F(Prefs, FoldersKeepTheirCaseAndChooseWritesAtOnce) {
    const std::string home = std::getenv("HOME");
    const std::string rock = home + "/Music/Rock";
    Choosers choosers;
    run([&](CPreferencesDlg& d) {
        // Typed without a slash at the end and stored with one: ".../Music/Rock" becomes
        // ".../Music/Rock/", with its capitals kept.
        type_text(d, 5809, rock);   // songs
        gui_test::keep_window_shot(&d, "issue-42-folders");
        close(d);
    }, PREFS_FOLDERS);
    EXPECT_EQ(g_settings_values.song_path, rock + "/");
    EXPECT_EQ(recorder->flags[3], 1);

    const std::string riffs = home + "/My Riffs/", templates = home + "/My Templates/";
    // Taken after the first run, which changed the songs folder, so that the check at the end
    // covers the second run alone.
    const std::string song_folder = g_song_folder;
    run([&](CPreferencesDlg& d) {
        choosers.folder = riffs;
        press(current(d)->find_item(5799));
        choosers.folder = templates;
        press(current(d)->find_item(5801));
        EXPECT_EQ(current(d)->item<wxTextCtrl>(5808)->GetValue().utf8_string(), riffs);
    }, PREFS_FOLDERS);   // Cancel keeps what Choose wrote
    EXPECT_EQ(choosers.folder_titles, (std::vector<std::string>{"Choose riffs folder", "Choose templates folder"}));
    EXPECT_EQ(g_settings_values.riff_path, riffs);
    // The global used by the rest of the program follows together with the setting, while choosing
    // a templates folder must leave the songs folder alone.
    EXPECT_EQ(g_riff_folder, riffs);
    EXPECT_EQ(g_settings_values.song_template_path, templates);
    EXPECT_EQ(g_song_folder, song_folder);
}

TEST_F(Prefs, ResetAnsweredNoChangesNothingAndResetThenCancelKeepsTheDefaults) {
    g_settings_values.band_style_path = "/somewhere/Else/";
    {
        // Answers No to each box for as long as it lives. The block ends it before the recorder
        // that answers Yes is made.
        test::BoxRecorder no(IDNO);
        run([&](CPreferencesDlg& d) { press(current(d)->find_item(5807)); }, PREFS_FOLDERS);
        ASSERT_EQ(no.boxes.size(), 1u);
        EXPECT_EQ(no.boxes[0].text, FOLDER_RESET_QUESTION);
        EXPECT_EQ(no.boxes[0].default_button, IDNO);
    }
    EXPECT_EQ(g_settings_values.band_style_path, "/somewhere/Else/");
    test::BoxRecorder yes(IDYES);
    run([&](CPreferencesDlg& d) {
        // The page shows the default folder straight after the reset. run then cancels the dialog,
        // and the setting must still hold the default afterwards.
        press(current(d)->find_item(5807));
        EXPECT_EQ(current(d)->item<wxTextCtrl>(5792)->GetValue().utf8_string(), current_data_root() + "Band Styles/");
    }, PREFS_FOLDERS);
    EXPECT_EQ(g_settings_values.band_style_path, current_data_root() + "Band Styles/");
}

TEST_F(Prefs, ABitmapChosenInTheBitmapsFolderIsStoredByNameAndTheBarPaintsIt) {
    // A red copy of the shipped background.
    wxImage red;
    // Loading the shipped picture gives the copy the size the bar expects, so nothing but the
    // colour differs.
    ASSERT_TRUE(red.LoadFile(wxString::FromUTF8(g_bitmaps_folder + g_settings_values.transport_background_bmp_fn)));
    red.SetRGB(wxRect(0, 0, red.GetWidth(), red.GetHeight()), 255, 0, 0);
    const std::string red_path = g_bitmaps_folder + "transport_background_red.bmp";
    ASSERT_TRUE(red.SaveFile(wxString::FromUTF8(red_path), wxBITMAP_TYPE_BMP));

    Choosers choosers;
    choosers.file = red_path;
    run([&](CPreferencesDlg& d) {
        press(current(d)->find_item(5904));
        close(d);
    }, PREFS_TRANSPORT);
    ASSERT_EQ(choosers.files_offered.size(), 1u);
    EXPECT_EQ(choosers.files_offered[0].initial_folder, g_bitmaps_folder);
    EXPECT_EQ(choosers.files_offered[0].filter, "Bitmap files|*.bmp||");
    // The folder part is dropped because the file lies in the bitmaps folder itself.
    EXPECT_EQ(g_settings_values.transport_background_bmp_fn, "transport_background_red.bmp");
    EXPECT_EQ(recorder->flags[8], 1);

    ASSERT_NE(g_transport_bar, nullptr);
    const wxSize size = g_transport_bar->GetClientSize();
    wxBitmap bitmap(size);
    {
        // The DC lives in its own block so that the bitmap is released before it is converted
        // below.
        wxMemoryDC dc(bitmap);
        g_transport_bar->paint_background(dc);
    }
    const wxImage painted = bitmap.ConvertToImage();
    const int x = size.x / 2, y = size.y / 2;
    // White has a red of 255 too, so the green value is needed to tell red from it.
    EXPECT_EQ(painted.GetRed(x, y), 255);
    EXPECT_EQ(painted.GetGreen(x, y), 0);

    // The settings go back before the reload, because the bar reads the file names from them. The
    // red file is removed last, when the bar no longer needs it.
    g_settings_values = saved;   // the bar goes back to its own pictures
    g_transport_bar->reload_bitmaps();
    fs::remove(red_path);
}

// A picture chosen on the Transport page that declares more pixels than the bar uses is
// refused before it is decoded, and the box after Close names it.
TEST_F(Prefs, ABitmapLargerThanTheBarUsesIsRefusedByName) {
    // The pieces are built with explicit lengths because they contain zero bytes, at which a
    // string made from a plain literal would end.
    std::string huge = "BM" + std::string(8, '\0') + std::string("\x36\0\0\0\x28\0\0\0", 8) +
                       std::string("\x30\x75\0\0\x30\x75\0\0\x01\0\x18\0", 12);   // 30000 x 30000, 24 bits
    // The pieces so far make 30 bytes, and 124 zeros bring the file to 154. The declared picture
    // would need 30000 x 30000 x 3 bytes, about 2.7 GB, so the refusal has to come from the
    // declared size.
    huge += std::string(154 - huge.size(), '\0');
    const std::string huge_path = g_bitmaps_folder + "transport_background_huge.bmp";
    test::write_file(huge_path, huge);
    Choosers choosers;
    choosers.file = huge_path;
    run([&](CPreferencesDlg& d) {
        press(current(d)->find_item(5904));
        close(d);
    }, PREFS_TRANSPORT);
    // Choosing does not check the picture, so its name is stored; the refusal comes later, when
    // the bar loads it.
    EXPECT_EQ(g_settings_values.transport_background_bmp_fn, "transport_background_huge.bmp");
    {
        test::BoxRecorder boxes;
        ASSERT_NE(g_transport_bar, nullptr);
        g_transport_bar->Update();
        // The box may come some events after the update, so the test waits for it, with a limit
        // that keeps a missing box from hanging the run.
        gui_test::pump_until([&] { return !boxes.boxes.empty(); }, 2000);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Unable to load one or more transport bitmaps.\n\n" + huge_path +
                                           ": the picture is 30000 x 30000 pixels; a picture here may be at most 8192 x 1024.");
    }
    g_settings_values = saved;
    g_transport_bar->reload_bitmaps();
    gui_test::pump_until_idle();
    fs::remove(huge_path);
}

// ---- colours ------------------------------------------------------------------------------

// The user's choice in the desktop's colour dialog: the dialog reads its colour back
// from its GTK widget when it ends with OK.
void set_native_colour(wxColourDialog* dlg, const wxColour& c) {
    // Laid out as GTK expects a colour, four doubles from 0 to 1, so a channel of 200 becomes 200
    // / 255, about 0.78. The alpha of 1 makes it opaque.
    struct RGBA {
        double red, green, blue, alpha;
    } rgba{c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0, 1.0};
    using GetSelection = void* (*)(void*);
    using SetRgba = void (*)(void*, const RGBA*);
    // The two GTK functions are looked up by name among the libraries already loaded, which spares
    // the test GTK's headers and a link of its own. A name not found gives null, which the
    // assertion catches before the call.
    auto selection = reinterpret_cast<GetSelection>(dlsym(RTLD_DEFAULT, "gtk_color_selection_dialog_get_color_selection"));
    auto set = reinterpret_cast<SetRgba>(dlsym(RTLD_DEFAULT, "gtk_color_selection_set_current_rgba"));
    ASSERT_TRUE(selection && set);
    set(selection(dlg->GetHandle()), &rgba);
}

// Each row holds a pointer to a member of the settings, so the colours are read from the live
// settings in row order, and two snapshots can be compared entry by entry.
std::vector<COLORREF> colours_of(const COLOR_ROW* rows, int count) {
    std::vector<COLORREF> out;
    for (int i = 0; i < count; ++i) out.push_back(g_settings_values.*rows[i].setting);
    return out;
}

// Gives each row a colour of its own, so that swapped rows are noticed, and the seed tells one
// painting from another. Row 22 with seed 0x77 becomes (0x77, 198, 233). Green stays within a byte
// up to row 28.
void paint_colours(const COLOR_ROW* rows, int count, int seed) {
    for (int i = 0; i < count; ++i) g_settings_values.*rows[i].setting = RGB(seed, i * 9, 255 - i);
}

TEST_F(Prefs, MeasuresColoursExportAndImportKeepAll24AndAnExportGetsTheExtension) {
    paint_colours(MEASURES_COLOR_ROWS, MEASURES_COLOR_ROW_COUNT, 0x31);
    const std::vector<COLORREF> before = colours_of(MEASURES_COLOR_ROWS, MEASURES_COLOR_ROW_COUNT);
    Choosers choosers;
    const std::string chosen = g_exports_folder + "my colours";
    choosers.file = chosen;
    run([&](CPreferencesDlg& d) {
        auto* page = dynamic_cast<CViewColorsPrefsPage*>(current(d));
        ASSERT_NE(page, nullptr);
        gui_test::keep_window_shot(&d, "issue-42-measures-colors");
        press(page->find_item(5838));   // export
        // Painted over between export and import; otherwise the colours would match afterwards
        // even if the import did nothing.
        paint_colours(MEASURES_COLOR_ROWS, MEASURES_COLOR_ROW_COUNT, 0x77);
        // The export was given the name without an extension; the import asks for the name with
        // it, so it succeeds only if the export added ".exp".
        choosers.file = chosen + ".exp";
        press(page->find_item(5839));   // import
        close(d);
    }, PREFS_MEASURES_COLORS);
    ASSERT_EQ(choosers.files_offered.size(), 2u);
    EXPECT_TRUE(choosers.files_offered[0].save);
    EXPECT_EQ(choosers.files_offered[0].default_extension, COLOR_SCHEME_EXTENSION);
    EXPECT_EQ(choosers.files_offered[1].filter, COLOR_SCHEME_FILTER);
    EXPECT_TRUE(fs::exists(chosen + ".exp"));
    std::vector<COLORREF> after = colours_of(MEASURES_COLOR_ROWS, MEASURES_COLOR_ROW_COUNT);
    // The scheme holds 22 colours; the two chord position colours keep what they had.
    for (int i = 0; i < 22; ++i) EXPECT_EQ(after[i], before[i]) << MEASURES_COLOR_ROWS[i].text;
    // These two rows show the second painting and not the first, which proves that the import left
    // them alone.
    EXPECT_EQ(after[22], RGB(0x77, 22 * 9, 255 - 22));
    EXPECT_EQ(after[23], RGB(0x77, 23 * 9, 255 - 23));
    EXPECT_EQ(recorder->flags[2], 1);
    fs::remove(chosen + ".exp");
}

TEST_F(Prefs, ImportingATracksSchemeRepaintsEveryButtonAndTheViewAfterClose) {
    paint_colours(TRACKS_COLOR_ROWS, TRACKS_COLOR_ROW_COUNT, 0x42);
    const std::string path = g_exports_folder + "tracks.exp";
    export_tracks_color_scheme(path);
    const std::vector<COLORREF> exported = colours_of(TRACKS_COLOR_ROWS, TRACKS_COLOR_ROW_COUNT);
    // A second seed replaces the exported colours, so the buttons start out with the wrong ones
    // and have to be repainted by the import.
    paint_colours(TRACKS_COLOR_ROWS, TRACKS_COLOR_ROW_COUNT, 0x10);

    Choosers choosers;
    choosers.file = path;
    int repainted = 0;
    run([&](CPreferencesDlg& d) {
        auto* page = dynamic_cast<CViewColorsPrefsPage*>(current(d));
        ASSERT_NE(page, nullptr);
        gui_test::display_caught_up();
        // Import runs with the page open, and the buttons are examined before Close, so the page
        // itself must have taken over the new colours.
        press(page->find_item(5872));
        for (int i = 0; i < TRACKS_COLOR_ROW_COUNT; ++i) {
            CColorButton* b = page->button(i);
            wxBitmap bitmap(b->GetClientSize());
            {
                wxMemoryDC dc(bitmap);
                b->draw(dc);
            }
            // The swatch sits at the right of the button.
            const wxImage image = bitmap.ConvertToImage();
            // Samples 8 pixels in from the right edge at half height: for a button 100 pixels
            // wide, at x = 92.
            const int x = image.GetWidth() - 8, y = image.GetHeight() / 2;
            const COLORREF c = exported[i];
            // Adds 1 where all three channels match, so the total equals the row count only if no
            // button kept its old colour.
            repainted += image.GetRed(x, y) == GetRValue(c) && image.GetGreen(x, y) == GetGValue(c) &&
                         image.GetBlue(x, y) == GetBValue(c);
        }
        close(d);
    }, PREFS_TRACKS_COLORS);
    EXPECT_EQ(repainted, TRACKS_COLOR_ROW_COUNT);
    EXPECT_EQ(colours_of(TRACKS_COLOR_ROWS, TRACKS_COLOR_ROW_COUNT), exported);
    EXPECT_EQ(recorder->flags[0], 1);

    // The song's tracks window draws in the new background.
    auto* view = dynamic_cast<CTracksView*>(doc->find_tracks_view());
    ASSERT_NE(view, nullptr);
    CTracksGrid* grid = view->grid();
    const wxSize size = grid->GetClientSize();
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        // Painted into a bitmap instead of read from the screen, so a window lying over the grid
        // cannot spoil the result.
        grid->paint_to(dc, size);
    }
    const wxImage image = bitmap.ConvertToImage();
    const COLORREF back = g_settings_values.tracks_view_background_color;
    int background_pixels = 0;
    // Looks at every second pixel both ways, a quarter of them all. More than a sixteenth of the
    // full area must match, so about a quarter of the samples: at 800 x 600, over 30000 of 120000.
    for (int y = 0; y < image.GetHeight(); y += 2)
        for (int x = 0; x < image.GetWidth(); x += 2)
            background_pixels += RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == back;
    EXPECT_GT(background_pixels, image.GetWidth() * image.GetHeight() / 16);
    fs::remove(path);
}

TEST_F(Prefs, ANewColourWithCancelStaysWithoutTheFlagAndBadSchemesChangeNothing) {
    // A known starting colour, different from the one chosen below, so that an unchanged setting
    // cannot pass the check.
    g_settings_values.tracks_view_grid_color = RGB(1, 2, 3);
    run(
        [&](CPreferencesDlg& d) {
            auto* page = dynamic_cast<CViewColorsPrefsPage*>(current(d));
            ASSERT_NE(page, nullptr);
            wxWindow* grid_lines = page->find_item(5871);
            // A real click on the "grid lines" button opens the colour dialog, which the extra
            // expectation answers with OK. Preferences itself is left open and so cancelled by
            // run.
            gui_test::click_at(grid_lines, wxPoint(10, 6));
        },
        PREFS_TRACKS_COLORS, gui_test::Answering<wxColourDialog>([](wxColourDialog* dlg) {
            set_native_colour(dlg, wxColour(200, 100, 50));
            return wxID_OK;
        }));
    EXPECT_EQ(g_settings_values.tracks_view_grid_color, RGB(200, 100, 50));
    // The colour was written when its own dialog ended, but Cancel applies no page, so flag 0 is
    // not raised.
    EXPECT_EQ(recorder->flags, std::vector<std::int32_t>(9, 0));

    const std::vector<COLORREF> before = colours_of(TRACKS_COLOR_ROWS, TRACKS_COLOR_ROW_COUNT);
    const std::string text = g_exports_folder + "notes.exp";
    test::write_file(text, "some notes\n");
    test::BoxRecorder boxes;
    Choosers choosers;
    run([&](CPreferencesDlg& d) {
        // A file that does not exist and one that is no colour scheme: both must be refused with
        // one box each, hence the two boxes below, and neither may leave a part of the colours
        // changed.
        for (const std::string& file : {g_exports_folder + "missing.exp", text}) {
            choosers.file = file;
            press(current(d)->find_item(5872));
        }
    }, PREFS_TRACKS_COLORS);
    EXPECT_EQ(colours_of(TRACKS_COLOR_ROWS, TRACKS_COLOR_ROW_COUNT), before);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::warning);
    fs::remove(text);
}

}  // namespace
