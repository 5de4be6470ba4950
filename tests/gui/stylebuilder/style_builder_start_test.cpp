// The other windows' ways into the Style Builder: the tracks tool bar's button, the
// style editor's tool bar button, its Load and Create menu items and the tree's menu,
// each asking first when the song's Style Builder is open; and a MIDI file chosen on the
// Select MIDI Source page, whose new song starts a Style Builder of its own.
#include "style_builder_fixture.h"

#include "common/test_support.h"
#include "gui/controls/CBitmapPushButton.h"
#include "core/styleeditor/style_toolbar_rules.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/CStyleEditorToolbar.h"
#include "gui/styleeditor/CWizardStyleBandStylePages.h"
#include "gui/styleeditor/CWizardStyle_Main.h"
#include "core/styles/style_item_defaults.h"
#include "gui/tracks/CTracksToolBar.h"
#include "gui/tracks/CTracksView.h"

#include <wx/aui/tabmdi.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using u32s = std::vector<uint32_t>;
constexpr uint32_t MEASURE = 480;
constexpr int TRACKS_STYLE_BUILDER = 2895;
constexpr int ADD_MUSICIANS_IN_STYLE_BUILDER = 33130;
const std::string IN_USE = "The Style Builder is already in use. Would you like to continue anyway?";

class StyleBuilderStarts : public StyleBuilderTest {
protected:
    void SetUp() override {
        StyleBuilderTest::SetUp();
        ASSERT_EQ(song().add_band_styles(1), 0);
        set_style_text(song().m_isr_song->band_styles[0].name, "Rock");
        ASSERT_EQ(song().add_band_styles(1), 0);
        set_style_text(song().m_isr_song->band_styles[1].name, "Waltz");
        rock = song().m_isr_song->band_styles[0].id;
        waltz = song().m_isr_song->band_styles[1].id;
        song().m_band_style_list.append_band_style(2 * MEASURE, rock);
        song().m_band_style_list.fix_end_of_track();
        doc->Modify(false);
    }
    CSong& song() { return doc->song(); }
    template <class V>
    V* find_view() {
        for (wxView* v : doc->GetViewsVector())
            if (auto* found = dynamic_cast<V*>(v)) return found;
        return nullptr;
    }
    void click_at(wxWindow* window, wxPoint point, int button = wxMOUSE_BTN_LEFT) {
        EXPECT_TRUE(gui_test::click_at(window, point, button)) << "the click reached no window";
    }
    void click_middle(wxWindow* window) { click_at(window, wxPoint(window->GetSize().x / 2, window->GetSize().y / 2)); }
    void bring_forward(wxView* view) {
        static_cast<wxAuiMDIChildFrame*>(view->GetFrame())->Activate();
        gui_test::pump_until_idle();
    }
    CTracksToolBar* tracks_tool_bar() {
        CTracksView* tracks = find_view<CTracksView>();
        if (!tracks) return nullptr;
        CTracksToolBar* bar = nullptr;
        gui_test::pump_until([&] {
            for (wxWindow* child : tracks->GetFrame()->GetChildren())
                if ((bar = dynamic_cast<CTracksToolBar*>(child))) return true;
            return false;
        });
        return bar;
    }
    // The tracks tool bar's Style Builder button clicked with the pointer.
    void click_tracks_button() {
        CTracksView* tracks = find_view<CTracksView>();
        ASSERT_NE(tracks, nullptr);
        bring_forward(tracks);
        CTracksToolBar* bar = tracks_tool_bar();
        ASSERT_NE(bar, nullptr);
        bar->update_buttons();
        ASSERT_TRUE(bar->button(TRACKS_STYLE_BUILDER)->IsThisEnabled());
        click_middle(bar->button(TRACKS_STYLE_BUILDER));
        // The Style Builder shows its first page once the frame's queued start ran.
        gui_test::pump_until([&] {
            frame = find_style_builder(doc);
            return frame && !frame->m_page_history.empty();
        });
        gui_test::pump_until_idle();
    }
    // View > Style Editor, the band style's node chosen.
    CSongTreeView* open_style_editor(uint32_t band_style_id) {
        wxCommandEvent open(wxEVT_MENU, menu_id(cmd::VIEW_STYLE_EDITOR));
        g_main_frame->ProcessWindowEvent(open);
        CSongTreeView* tree = nullptr;
        gui_test::pump_until([&] { return (tree = find_view<CSongTreeView>()) && tree->rebuild_count() > 0; }, 3000);
        if (!tree) return nullptr;
        bring_forward(tree);
        tree->select_item_by_id(band_style_id, false);
        gui_test::pump_until_idle();
        return tree;
    }

    uint32_t rock = 0, waltz = 0;
};

TEST_F(StyleBuilderStarts, TracksButtonAddsMusiciansToTheBandStyleAtThePosition) {
    CTracksToolBar* bar = tracks_tool_bar();
    ASSERT_NE(bar, nullptr);
    song().set_current_clocks_quiet(0);   // before the first change: nothing to add to
    bar->update_buttons();
    EXPECT_FALSE(bar->button(TRACKS_STYLE_BUILDER)->IsThisEnabled());
    song().set_current_clocks_quiet(3 * MEASURE);
    click_tracks_button();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(history(), u32s{SB_PAGE_ADD_MUSICIANS});
    EXPECT_EQ(frame->m_data.m_band_style_id, rock);
    EXPECT_EQ(frame->m_data.m_place_measure, 2);
    EXPECT_EQ(song().m_punch_in, 2 * MEASURE);   // the band style located
    EXPECT_EQ(g_style_builder_band_style_id, 0u);

    // Again while it is open: No brings it forward with the request waiting.
    {
        test::BoxRecorder no(IDNO);
        click_tracks_button();
        ASSERT_EQ(no.boxes.size(), 1u);
        EXPECT_EQ(no.boxes[0].text.substr(0, IN_USE.size()), IN_USE);
        EXPECT_EQ(find_style_builder(doc), frame);
        EXPECT_EQ(g_main_frame->GetActiveChild(), frame);
        EXPECT_EQ(g_style_builder_band_style_id, rock);
    }
    g_style_builder_band_style_id = 0;
    // Yes closes it unasked and a new one starts.
    CWizardStyleChildFrame* first = frame;
    test::BoxRecorder yes(IDYES);
    click_tracks_button();
    ASSERT_TRUE(gui_test::pump_until([&] {
        frame = find_style_builder(doc);
        return frame && frame != first && !frame->m_page_history.empty();
    }));
    ASSERT_EQ(yes.boxes.size(), 1u);   // only the in-use question; no "Close the Style Builder?"
    EXPECT_EQ(history(), u32s{SB_PAGE_ADD_MUSICIANS});
}

TEST_F(StyleBuilderStarts, StyleEditorButtonMenusAndTreeStartIt) {
    CSongTreeView* tree = open_style_editor(waltz);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->selected_id(), waltz);
    CStyleEditorToolbar* bar = tree->toolbar();
    bar->update_buttons();
    ASSERT_TRUE(bar->button(STB_STYLE_BUILDER)->IsThisEnabled());
    click_middle(bar->button(STB_STYLE_BUILDER));
    ASSERT_TRUE(gui_test::pump_until([&] { return (frame = find_style_builder(doc)) && !history().empty(); }));
    // Waltz is on no measure: its location first, with no way back.
    EXPECT_EQ(history(), u32s{SB_PAGE_LOCATION});
    EXPECT_EQ(frame->m_data.m_band_style_id, waltz);
    EXPECT_EQ(frame->m_started_at_location, 1);
    frame->close_without_asking(doc, false);
    ASSERT_TRUE(wait_closed());

    // Create New Band Style with Style Builder, from the Create button's menu.
    bring_forward(tree);
    bar->update_buttons();
    CBitmapPushButton* create = bar->button(STB_NEW);
    const gui_test::SHOWN_MENU shown =
        gui_test::use_popup(bar, [&] { click_middle(create); }, menu_id(stcmd::NEW_WITH_STYLE_BUILDER));
    ASSERT_TRUE(shown.shown);
    ASSERT_NE(shown.find(menu_id(stcmd::NEW_WITH_STYLE_BUILDER)), nullptr);
    EXPECT_TRUE(shown.find(menu_id(stcmd::NEW_WITH_STYLE_BUILDER))->enabled);
    ASSERT_TRUE(gui_test::pump_until([&] { return (frame = find_style_builder(doc)) && !history().empty(); }));
    EXPECT_EQ(history(), u32s{SB_PAGE_CREATE_BAND_STYLE});
    EXPECT_EQ(frame->m_started_at_create, 1);
    frame->close_without_asking(doc, false);
    ASSERT_TRUE(wait_closed());

    // The tree's "Add Musicians in Style Builder..." on the placed band style.
    bring_forward(tree);
    tree->select_item_by_id(rock, false);
    gui_test::pump_until_idle();
    wxTreeCtrl* ctrl = tree->tree_ctrl();
    const wxTreeItemId node = tree->find_item_by_id(rock);
    wxRect r;
    ASSERT_TRUE(ctrl->GetBoundingRect(node, r, true));
    const gui_test::SHOWN_MENU menu = gui_test::use_popup(
        ctrl, [&] { click_at(ctrl, r.GetPosition() + wxPoint(r.width / 2, r.height / 2), wxMOUSE_BTN_RIGHT); },
        menu_id(ADD_MUSICIANS_IN_STYLE_BUILDER));
    ASSERT_TRUE(menu.shown);
    ASSERT_NE(menu.find(menu_id(ADD_MUSICIANS_IN_STYLE_BUILDER)), nullptr);
    EXPECT_TRUE(menu.find(menu_id(ADD_MUSICIANS_IN_STYLE_BUILDER))->enabled);
    ASSERT_TRUE(gui_test::pump_until([&] { return (frame = find_style_builder(doc)) && !history().empty(); }));
    EXPECT_EQ(history(), u32s{SB_PAGE_ADD_MUSICIANS});
    EXPECT_EQ(frame->m_data.m_band_style_id, rock);
}

TEST_F(StyleBuilderStarts, AMidiFileOpensAsASongWhoseStyleBuilderStartsAtItsMeasures) {
    const std::filesystem::path path = write_style_source_midi_file("style_builder_source.mid");
    open();
    ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
    ASSERT_TRUE(click(SB_FROM_MIDI_ID));
    {
        gui_test::Choosers choosers;
        choosers.file = {};   // Cancel: nothing happens
        ASSERT_TRUE(click(SB_USE_MIDI_FILE_ID));
        ASSERT_EQ(choosers.files_offered.size(), 1u);
        EXPECT_EQ(choosers.files_offered[0].default_extension, "mid");
        EXPECT_EQ(choosers.files_offered[0].filter, "Standard MIDI Files (*.mid)|*.mid|");
        EXPECT_EQ(page_code(), SB_PAGE_FROM_MIDI_FILE);
    }
    {
        // A file that cannot be opened is reported and leaves no request behind.
        test::BoxRecorder boxes;
        gui_test::Choosers choosers;
        choosers.file = (path.parent_path() / "missing" / "gone.mid").string();
        ASSERT_TRUE(click(SB_USE_MIDI_FILE_ID));
        EXPECT_TRUE(wait_closed());
        EXPECT_TRUE(gui_test::pump_until([&] { return !boxes.boxes.empty(); }));
        EXPECT_EQ(g_style_builder_midi_file_pending, 0);
    }
    open();
    ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
    ASSERT_TRUE(click(SB_FROM_MIDI_ID));
    test::BoxRecorder boxes;
    gui_test::Choosers choosers;
    choosers.file = path.string();
    ASSERT_TRUE(click(SB_USE_MIDI_FILE_ID));
    EXPECT_TRUE(wait_closed());   // closed without asking
    CVorbelDoc* opened = nullptr;
    ASSERT_TRUE(gui_test::pump_until([&] {
        for (wxDocument* d : wxGetApp().doc_manager()->GetDocumentsVector())
            if (auto* v = dynamic_cast<CVorbelDoc*>(d); v && v != doc && find_style_builder(v)) opened = v;
        return opened != nullptr;
    }, 5000));
    extra_docs.push_back(opened);
    CWizardStyleChildFrame* second = find_style_builder(opened);
    ASSERT_TRUE(gui_test::pump_until([&] { return !second->m_page_history.empty(); }));
    EXPECT_EQ(second->m_page_history, u32s{SB_PAGE_SELECT_MEASURES});
    EXPECT_EQ(g_style_builder_midi_file_pending, 0);
    EXPECT_TRUE(boxes.boxes.empty());
    std::filesystem::remove(path);
}

}  // namespace
