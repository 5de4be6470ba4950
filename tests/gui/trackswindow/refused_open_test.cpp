// A file that File > Open refuses (an empty song, a MIDI file without a track, a damaged
// style file) leaves every open window where it was: the tiled pair stays tiled, four
// windows in two panes keep their panes, tabs and selections, and every page shown is
// drawn, while the box says why and after it.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/view_window_commands.h"
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "core/base/win_types.h"
#include "common/test_support.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "gui/base/CSongWindowView.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Where a window of the main window's area is: its pane's rectangle, its place among the
// pane's tabs, and whether it is the pane's page in front.
struct PLACE {
    wxWindow* page;
    wxRect pane;
    int tab;
    bool in_front;
    bool operator==(const PLACE&) const = default;
};

std::vector<PLACE> layout() {
    std::vector<PLACE> places;
    wxAuiNotebook* notebook = g_main_frame->GetNotebook();
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
        wxWindow* page = notebook->GetPage(i);
        wxAuiTabCtrl* tabs = nullptr;
        int tab = -1;
        if (!notebook->FindTab(page, &tabs, &tab)) continue;
        places.push_back({page, tabs->GetScreenRect(), tab, tabs->GetActivePage() == tab});
    }
    return places;
}

std::string describe(const std::vector<PLACE>& places) {
    std::string text;
    for (const PLACE& p : places) {
        const wxRect& r = p.pane;
        text += wxString::Format("  %s: pane (%d,%d %dx%d) tab %d%s\n", p.page->GetLabel(), r.x, r.y, r.width,
                                 r.height, p.tab, p.in_front ? " in front" : "")
                    .utf8_string();
    }
    return text;
}

// The pages in front show what they draw: more than a few colours on the screen.
void expect_pages_drawn(const std::vector<PLACE>& places, const std::string& name) {
    for (const PLACE& p : places) {
        if (!p.in_front) continue;
        const wxImage picture = gui_test::window_picture(p.page, name);
        ASSERT_TRUE(picture.IsOk());
        std::set<unsigned> colours;
        for (int y = 0; y < picture.GetHeight(); y += 3)
            for (int x = 0; x < picture.GetWidth(); x += 3)
                colours.insert(unsigned(picture.GetRed(x, y)) << 16 | unsigned(picture.GetGreen(x, y)) << 8 |
                               picture.GetBlue(x, y));
        EXPECT_GT(colours.size(), 3u) << p.page->GetLabel() << " is blank";
    }
}

// The load's box, read as a user reads it: the program goes on with what it queued
// meanwhile (the windows a song opens by itself), the picture is kept, then OK.
class ReadTheBox : public wxModalDialogHook {
public:
    explicit ReadTheBox(std::string shot) : m_shot(std::move(shot)) { Register(); }
    ~ReadTheBox() override { Unregister(); }
    std::vector<std::string> texts;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box) return wxID_NONE;
        texts.push_back(box->GetMessage().utf8_string());
        gui_test::pump_until_idle();
        gui_test::display_caught_up();
        gui_test::keep_window_shot(g_main_frame, m_shot);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    std::string m_shot;
};

// A menu command of the main window, and what it queued.
void run(int command) {
    wxCommandEvent e(wxEVT_MENU, menu_id(command));
    g_main_frame->ProcessWindowEvent(e);
    gui_test::pump_until_idle();
}

class RefusedOpen : public ::testing::Test {
protected:
    // No stored place: the song's tracks window and chord sheet open tiled.
    void SetUp() override {
        close_all();
        g_settings_values.tracks_view_window_placement = WINDOWPLACEMENT{};
        g_settings_values.always_open_measures_view = 1;
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        gui_test::settle_song_windows(doc);
        gui_test::pump_until_idle();
        ASSERT_TRUE(gui_test::activate(g_main_frame));
    }
    void TearDown() override {
        close_all();
        g_settings_values = saved_settings;
    }
    // The song alone in the window area, as on a first start.
    static void close_all() {
        std::vector<CVorbelDoc*> docs;
        wxGetApp().collect_open_documents(docs);
        for (CVorbelDoc* d : docs) {
            d->Modify(false);
            wxGetApp().doc_manager()->CloseDocument(d, true);
        }
        gui_test::pump_until_idle();
    }
    // File > Open by its keys in the active window, the file chosen in its dialog.
    void open_by_keys(const std::string& path) {
        gui_test::Choosers choose;
        choose.file = path;
        auto* active = dynamic_cast<CSongWindowView*>(wxGetApp().get_active_view());
        ASSERT_NE(active, nullptr);
        active->take_keyboard();
        ASSERT_TRUE(gui_test::act_until([] { wxUIActionSimulator().Char('o', wxMOD_CONTROL); },
                                        [&choose] { return !choose.files_offered.empty(); },
                                        2000));
        gui_test::pump_until_idle();
    }
    // Each refused file: the box says why, no song is added, and the windows stay.
    void expect_refusals_keep(const std::string& layout_name) {
        struct FILE_CASE {
            const char* name;
            std::string bytes;
            const char* reason;
            const char* shot;
        };
        const FILE_CASE files[] = {
            {"empty.cmp", "", "The file is empty.", "empty-song"},
            {"no tracks.mid", std::string("MThd\0\0\0\6\0\1\0\0\0\170", 14), "Unable to find any MIDI events.",
             "midi-without-events"},
            {"damaged.bsty", std::string("y\x01\0y\xff\xff\0\0", 8), "Unable to load", "damaged-style"},
        };
        const std::vector<PLACE> before = layout();
        for (const FILE_CASE& f : files) {
            SCOPED_TRACE(f.name);
            const std::string path = (dir / f.name).string();
            test::write_file(path, f.bytes);
            const std::string shot = "refused-open-" + layout_name + "-" + f.shot;
            ReadTheBox box(shot + "-box");
            open_by_keys(path);
            ASSERT_EQ(box.texts.size(), 1u);
            EXPECT_NE(box.texts[0].find(f.reason), std::string::npos) << box.texts[0];
            std::vector<CVorbelDoc*> docs;
            wxGetApp().collect_open_documents(docs);
            EXPECT_EQ(docs, std::vector<CVorbelDoc*>{doc});
            gui_test::display_caught_up();
            const std::vector<PLACE> after = layout();
            EXPECT_EQ(after, before) << "before:\n" << describe(before) << "after:\n" << describe(after);
            expect_pages_drawn(after, shot);
            gui_test::keep_window_shot(g_main_frame, shot);
        }
    }

    test::TempDir dir;
    SETTINGS_VALUES saved_settings = g_settings_values;
    CVorbelDoc* doc = nullptr;
};

TEST_F(RefusedOpen, TheTiledPairStaysTiled) {
    const std::vector<PLACE> tiled = layout();
    ASSERT_EQ(tiled.size(), 2u);
    ASSERT_NE(tiled[0].pane, tiled[1].pane) << describe(tiled);
    expect_refusals_keep("tiled");
}

TEST_F(RefusedOpen, FourWindowsInTwoPanesKeepTheirPanes) {
    // The event list beside the tracks window above, the style editor beside the chord
    // sheet below.
    run(cmd::VIEW_EVENT_LIST);
    run(cmd::VIEW_MEASURES);
    run(cmd::VIEW_STYLE_EDITOR);
    gui_test::display_caught_up();
    const std::vector<PLACE> four = layout();
    ASSERT_EQ(four.size(), 4u);
    std::set<std::pair<int, int>> panes;
    for (const PLACE& p : four) panes.insert({p.pane.x, p.pane.y});
    ASSERT_EQ(panes.size(), 2u) << describe(four);
    expect_refusals_keep("four");
}

// A MIDI file that File > Open reads: the new song's tracks window and chord sheet take
// their places in the two panes there, one above the other, and every window that was
// open stays in its pane, the first song's tracks window and its style editor tiled under
// it included.
TEST_F(RefusedOpen, AnOpenedSongAddsItsWindowsAndLeavesTheOthersWhereTheyWere) {
    run(cmd::VIEW_STYLE_EDITOR);
    wxView* tracks = nullptr;
    wxView* editor = nullptr;
    for (wxView* v : doc->GetViewsVector()) {
        if (v->GetClassInfo() == wxGetApp().m_tracks_template->GetViewClassInfo()) tracks = v;
        if (v->GetClassInfo() == wxGetApp().m_style_editor_template->GetViewClassInfo()) editor = v;
    }
    ASSERT_TRUE(tracks && editor);
    stack_song_windows(tracks, editor, g_main_frame->GetNotebook()->GetClientSize().y / 2);
    gui_test::pump_until_idle();
    const auto tab_ctrl_of = [](wxWindow* page) {
        wxAuiTabCtrl* ctrl = nullptr;
        int index = -1;
        return g_main_frame->GetNotebook()->FindTab(page, &ctrl, &index) ? ctrl : nullptr;
    };
    const std::vector<PLACE> before = layout();
    std::vector<wxAuiTabCtrl*> panes_before;
    for (const PLACE& p : before) panes_before.push_back(tab_ctrl_of(p.page));
    ASSERT_NE(tab_ctrl_of(tracks->GetFrame()), tab_ctrl_of(editor->GetFrame())) << describe(before);

    // One note on one track: a file the program takes.
    const std::string path = (dir / "One Note.mid").string();
    test::write_file(path, std::string("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\x0c"
                                       "\0\x90\x3c\x64\x60\x80\x3c\x40\0\xff\x2f\0",
                                       34));
    doc->Modify(true);   // a song worked on stays open beside the one opened
    open_by_keys(path);
    std::vector<CVorbelDoc*> docs;
    wxGetApp().collect_open_documents(docs);
    ASSERT_EQ(docs.size(), 2u);
    CVorbelDoc* opened = docs[0] == doc ? docs[1] : docs[0];
    gui_test::settle_song_windows(opened, false);
    gui_test::pump_until_idle();
    gui_test::display_caught_up();
    const std::vector<PLACE> after = layout();
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(tab_ctrl_of(before[i].page), panes_before[i])
            << before[i].page->GetLabel() << " moved\nbefore:\n" << describe(before) << "after:\n" << describe(after);
    // The new song's two windows tiled in the two panes there, one above the other.
    std::set<wxAuiTabCtrl*> new_panes;
    for (wxView* v : opened->GetViewsVector()) new_panes.insert(tab_ctrl_of(v->GetFrame()));
    EXPECT_EQ(new_panes, (std::set<wxAuiTabCtrl*>{tab_ctrl_of(tracks->GetFrame()), tab_ctrl_of(editor->GetFrame())}))
        << describe(after);
    for (const PLACE& p : after) {   // both in front, in their panes
        if (p.page->GetLabel().StartsWith("One Note")) {
            EXPECT_TRUE(p.in_front) << describe(after);
        }
    }
    gui_test::keep_window_shot(g_main_frame, "issue-102-open-adds-its-windows");
}

// With more windows than the two tab strips of the tiled layout show, File > Open brings
// the opened song's tracks window and chord sheet forward with their tabs in view on both
// strips, where they show over the song's windows.
TEST_F(RefusedOpen, AnOpenedSongsTabsComeIntoViewOnBothStrips) {
    for (int i = 0; i < 8; ++i) {
        CVorbelDoc* other = wxGetApp().new_empty_song();
        ASSERT_NE(other, nullptr);
        gui_test::settle_song_windows(other);
    }
    const std::string path = (dir / "One Note.mid").string();
    test::write_file(path, std::string("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\x0c"
                                       "\0\x90\x3c\x64\x60\x80\x3c\x40\0\xff\x2f\0",
                                       34));
    std::vector<CVorbelDoc*> before;
    wxGetApp().collect_open_documents(before);
    open_by_keys(path);
    std::vector<CVorbelDoc*> after;
    wxGetApp().collect_open_documents(after);
    ASSERT_EQ(after.size(), before.size() + 1);
    CVorbelDoc* opened = nullptr;
    for (CVorbelDoc* d : after)
        if (std::find(before.begin(), before.end(), d) == before.end()) opened = d;
    ASSERT_NE(opened, nullptr);
    gui_test::settle_song_windows(opened, false);
    gui_test::display_caught_up();
    // In front of its strip, and whole among the tabs the strip shows once it has drawn them.
    const auto tab_shown = [](wxWindow* page) {
        wxAuiTabCtrl* tabs = nullptr;
        int index = -1;
        if (!g_main_frame->GetNotebook()->FindTab(page, &tabs, &index) || tabs->GetActivePage() != index) return false;
        gui_test::redrawn(tabs);
        wxClientDC dc(tabs);
        return tabs->IsTabVisible(index, int(tabs->GetTabOffset()), &dc, tabs);
    };
    ASSERT_EQ(opened->GetViewsVector().size(), 2u);
    std::set<wxAuiTabCtrl*> strips;
    for (wxView* v : opened->GetViewsVector()) {
        wxAuiTabCtrl* tabs = nullptr;
        int index = -1;
        ASSERT_TRUE(g_main_frame->GetNotebook()->FindTab(v->GetFrame(), &tabs, &index));
        strips.insert(tabs);
        EXPECT_TRUE(gui_test::pump_until([&] { return tab_shown(v->GetFrame()); }))
            << v->GetFrame()->GetLabel() << " is not in view on its tab strip\n" << describe(layout());
    }
    EXPECT_EQ(strips.size(), 2u) << describe(layout());
    gui_test::keep_window_shot(g_main_frame, "issue-111-open-shows-its-tabs");
}

}  // namespace
