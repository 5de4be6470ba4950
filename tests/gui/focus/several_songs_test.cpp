// Several songs open at once, reached as a user reaches them: File > New from the
// keyboard shows the new song's tab and its windows, the View keys typed right after it
// act on the new song, a new chord sheet paints at once, and the Window menu lists every
// window by its title and brings the one chosen forward with the keyboard.
#include "focus_support.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "core/base/settings_values.h"
#include "core/document/measure_chords.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/aui/auibook.h>
#include <wx/choicdlg.h>
#include <wx/docview.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>

#include <functional>
#include <set>

namespace {

// Answers File > New's choice of template with "Normal" whenever it is asked.
class NormalTemplate : public wxModalDialogHook {
public:
    NormalTemplate() { Register(); }
    ~NormalTemplate() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        if (!choice) return wxID_NONE;
        choice->SetSelection(4);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

template <class VIEW>
VIEW* view_of(CVorbelDoc* doc) {
    for (wxView* v : doc->GetViewsVector())
        if (auto* found = dynamic_cast<VIEW*>(v)) return found;
    return nullptr;
}

// A chord name and Enter typed on the keyboard; true when the sheet's song holds the
// chord at the sheet's cursor.
bool typed_chord_arrives(CMeasuresView& sheet, const std::string& typed, const std::string& stored) {
    CSong& song = static_cast<CVorbelDoc*>(sheet.GetDocument())->song();
    const std::uint32_t at = sheet.canvas()->navigator().cursor();
    focus_test::type(typed);
    focus_test::key(WXK_RETURN);
    return gui_test::pump_until([&] {
        EVENT32* chord = chord_exactly_at(song, at);
        return chord && chord_name_at_position(song, *chord) == stored;
    }, 1500);
}

class SeveralSongs : public ::testing::Test {
protected:
    void TearDown() override {
        for (CVorbelDoc* doc : opened) {
            std::vector<CVorbelDoc*> open_now;
            wxGetApp().collect_open_documents(open_now);
            if (std::find(open_now.begin(), open_now.end(), doc) == open_now.end()) continue;
            doc->Modify(false);
            wxGetApp().doc_manager()->CloseDocument(doc, true);
        }
        gui_test::pump_until_idle();
    }
    // Ctrl+N; the new song, made active.
    CVorbelDoc* file_new() {
        std::vector<CVorbelDoc*> before;
        wxGetApp().collect_open_documents(before);
        {
            NormalTemplate answer;
            // Again when the key went to no window (the main window not yet active).
            gui_test::act_until([] { wxUIActionSimulator().Char('n', wxMOD_CONTROL); },
                                [&] {
                                    std::vector<CVorbelDoc*> now;
                                    wxGetApp().collect_open_documents(now);
                                    return now.size() > before.size();
                                },
                                3000);
        }
        std::vector<CVorbelDoc*> now;
        wxGetApp().collect_open_documents(now);
        for (CVorbelDoc* doc : now)
            if (std::find(before.begin(), before.end(), doc) == before.end()) {
                opened.push_back(doc);
                return doc;
            }
        return nullptr;
    }
    // The tab of the window is shown whole on its tab strip.
    static bool tab_shown(wxWindow* frame) {
        wxAuiTabCtrl* tabs = nullptr;
        int index = -1;
        if (!g_main_frame->GetNotebook()->FindTab(frame, &tabs, &index)) return false;
        const wxRect tab = tabs->GetPage(size_t(index)).rect;
        return !tab.IsEmpty() && tab.x >= 0 && tab.GetRight() < tabs->GetClientSize().x;
    }

    std::vector<CVorbelDoc*> opened;
};

}  // namespace

// Each new song's tracks window comes forward with its tab in view, however many tabs.
TEST_F(SeveralSongs, FileNewShowsTheNewSongsTab) {
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("song " + std::to_string(i + 1));
        CVorbelDoc* doc = file_new();
        ASSERT_NE(doc, nullptr);
        gui_test::settle_song_windows(doc, false);
        wxView* tracks = doc->find_tracks_view();
        ASSERT_NE(tracks, nullptr);
        // A tab's place on its strip is known once the strip has drawn it.
        EXPECT_TRUE(gui_test::pump_until([&] { return tab_shown(tracks->GetFrame()); }))
            << "the new song's tab is off the tab strip";
        for (wxView* v : doc->GetViewsVector()) EXPECT_TRUE(tab_shown(v->GetFrame()) || v->GetFrame() != g_main_frame->GetActiveChild());
    }
}

// Ctrl+2 typed right after Ctrl+N opens the new song's chord sheet, which paints at
// once and takes the chord typed next.
TEST_F(SeveralSongs, CtrlTwoRightAfterFileNewActsOnTheNewSong) {
    // As for a user whose tracks window has no stored place: each new song tiles its windows.
    const WINDOWPLACEMENT kept = g_settings_values.tracks_view_window_placement;
    g_settings_values.tracks_view_window_placement = WINDOWPLACEMENT{};
    struct Restore {
        WINDOWPLACEMENT kept;
        ~Restore() { g_settings_values.tracks_view_window_placement = kept; }
    } restore{kept};
    CVorbelDoc* first = file_new();
    ASSERT_NE(first, nullptr);
    gui_test::settle_song_windows(first, true);
    CVorbelDoc* second = file_new();
    ASSERT_NE(second, nullptr);
    focus_test::key('2', wxMOD_CONTROL);
    auto* sheet = view_of<CMeasuresView>(second);
    ASSERT_TRUE(gui_test::pump_until([&] { return (sheet = view_of<CMeasuresView>(second)) != nullptr; }, 2000));
    EXPECT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == sheet; }, 2000))
        << "Ctrl+2 went to another song's window";
    // Painted without a change of tab: the staff's lines are on the screen.
    CMeasuresCanvas* canvas = sheet->canvas();
    gui_test::display_caught_up();
    const wxImage picture = gui_test::window_picture(canvas, "new-sheet");
    ASSERT_TRUE(picture.IsOk());
    std::set<unsigned> colours;
    for (int y = 0; y < picture.GetHeight(); y += 3)
        for (int x = 0; x < picture.GetWidth(); x += 3)
            colours.insert(unsigned(picture.GetRed(x, y)) << 16 | unsigned(picture.GetGreen(x, y)) << 8 | picture.GetBlue(x, y));
    EXPECT_GT(colours.size(), 3u) << "the new chord sheet is blank";
    EXPECT_TRUE(typed_chord_arrives(*sheet, "c7", "C7")) << "the chord typed did not reach the new song's sheet";
}

// The Window menu lists every window of every song by its title, the active one checked;
// the one chosen comes forward and takes the keys typed next.
TEST_F(SeveralSongs, TheWindowMenuListsTheWindowsAndBringsTheChosenOneForward) {
    CVorbelDoc* first = file_new();
    ASSERT_NE(first, nullptr);
    gui_test::settle_song_windows(first, true);
    CVorbelDoc* second = file_new();
    ASSERT_NE(second, nullptr);
    gui_test::settle_song_windows(second, true);
    auto* first_sheet = view_of<CMeasuresView>(first);
    auto* second_tracks = dynamic_cast<CTracksView*>(second->find_tracks_view());
    ASSERT_TRUE(first_sheet && second_tracks);
    const std::string first_title = first->GetUserReadableName().utf8_string();
    const std::string second_title = second->GetUserReadableName().utf8_string();
    const auto open_window_menu = [](int choose, const std::function<void()>& while_up = {}) {
        return gui_test::use_popup(g_main_frame, [] { wxUIActionSimulator().Char('w', wxMOD_ALT); }, choose, while_up);
    };
    const gui_test::SHOWN_MENU menu =
        open_window_menu(0, [] {
            gui_test::display_caught_up();   // the menu drawn whole
            gui_test::keep_window_shot(g_main_frame, "issue-78-window-menu");
        });
    ASSERT_TRUE(menu.shown);
    const auto listed = [&](const std::string& title) -> const gui_test::SHOWN_ITEM* {
        for (const gui_test::SHOWN_ITEM& item : menu.items)
            if (item.label.size() > title.size() && item.label.compare(item.label.size() - title.size(), title.size(), title) == 0)
                return &item;
        return nullptr;
    };
    // Titles as each kind of window has them.
    const gui_test::SHOWN_ITEM* sheet_item = listed(first_title + " - Measures (Ctrl+2)");
    const gui_test::SHOWN_ITEM* tracks_item = listed(second_title + " - Tracks (Ctrl+1)");
    ASSERT_NE(sheet_item, nullptr);
    ASSERT_NE(tracks_item, nullptr);
    EXPECT_TRUE(tracks_item->checked) << "the active window is not the one checked";
    EXPECT_FALSE(sheet_item->checked);
    EXPECT_TRUE(sheet_item->enabled);
    // Chosen, the other song's sheet comes forward and takes the chord typed next.
    const gui_test::SHOWN_MENU chosen = open_window_menu(sheet_item->id);
    ASSERT_TRUE(chosen.shown);
    EXPECT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == first_sheet; }, 1000));
    EXPECT_TRUE(typed_chord_arrives(*first_sheet, "f", "F")) << "the chord typed did not reach the window chosen";
}
