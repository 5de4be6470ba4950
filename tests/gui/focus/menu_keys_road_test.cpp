// The keys come back after a menu, and a menu's letters act on the menu that shows them.
// A click on measure 7 of the chord sheet, then a menu of the bar used with the mouse or
// the keys (opened and closed, a command chosen, a dialog opened and cancelled), a
// submenu shown, or the sheet's own menu: a chord typed then is stored at the cursor.
// The same in the piano roll (Delete removes the notes the rubber band chose) and in the
// tracks grid (letters typed rename the track). Alt+Y opens Styles with Compose's submenu
// shown: S chooses Styles' Style Builder, also in the menu opened with the mouse. A right
// click on a style page's number field keeps its selection for the field's menu.
#include "focus_support.h"
#include "menu_clicks.h"
#include "one_song_test.h"
#include "style_page_cases.h"

#include "common/test_support.h"
#include "core/document/measure_chords.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/view_window_commands.h"
#include "gui/base/command_ids.h"
#include "gui/controls/CValueEdit.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollView.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "gui/styleeditor/CEditMusicianForm.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "measures/new_song_sheet.h"
#include "trackswindow/band_support.h"

#include <wx/aui/tabmdi.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

wxMenu* bar_menu(const char* title) {
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    const int index = bar ? bar->FindMenu(title) : wxNOT_FOUND;
    return index == wxNOT_FOUND ? nullptr : bar->GetMenu(size_t(index));
}

wxMenuItem* bar_item(int command) {
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    return bar ? bar->FindItem(menu_id(command)) : nullptr;
}

// Escape typed into the menu that is up, and the menus gone.
void escape_menus() {
    gui_test::key(WXK_ESCAPE);
    gui_test::menus_closed();
}

// A menu of the bar opened with a click on its title.
void open_by_click(const char* title) {
    wxMenu* menu = bar_menu(title);
    ASSERT_NE(menu, nullptr) << title;
    ASSERT_TRUE(gui_test::click_menu_title(menu)) << title << " did not open";
}

// The item of the bar's menu chosen with clicks: its menu's title, then the item.
void choose_by_click(const char* title, int command) {
    open_by_click(title);
    wxMenuItem* item = bar_item(command);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(gui_test::point_at_menu_item(item, true)) << item->GetItemLabelText();
    gui_test::menus_closed();
}

// What a user does with a menu while a view has the keys.
struct MENU_USE {
    const char* name;
    std::function<void()> use;
};

// The program's own dialog that `open` brings up, cancelled with Escape once it has
// the keys.
void cancel_dialog(const std::function<void()>& open) {
    gui_test::RealDialogs real;
    const std::string fault = gui_test::in_modal_dialog(open, nullptr, [](wxDialog* dlg) -> std::string {
        gui_test::key(WXK_ESCAPE);
        return gui_test::pump_until([dlg] { return !dlg->IsModal(); }) ? "" : "Escape left the dialog open";
    });
    EXPECT_EQ(fault, "");
}

const MENU_USE BAR_USES[] = {
    {"Edit opened with a click on its title, closed with Escape",
     [] {
         open_by_click("Edit");
         escape_menus();
     }},
    {"Edit opened and closed with clicks on its title",
     [] {
         open_by_click("Edit");
         EXPECT_TRUE(gui_test::click_menu_title(bar_menu("Edit"))) << "the click did not close it";
         gui_test::menus_closed();
     }},
    {"Alt+E, Escape, Escape",
     [] {
         gui_test::key('e', wxMOD_ALT);
         EXPECT_TRUE(gui_test::pump_until(gui_test::menu_up));
         gui_test::key(WXK_ESCAPE);
         escape_menus();
     }},
    {"Styles opened with a click, Compose's submenu shown, Escape",
     [] {
         open_by_click("Styles");
         EXPECT_TRUE(gui_test::point_at_menu_item(bar_menu("Styles")->FindItemByPosition(0), false));
         escape_menus();
     }},
    {"Select > Select All Measures chosen with clicks", [] { choose_by_click("Select", cmd::SELECT_ALL_MEASURES); }},
    {"File > Print... chosen with clicks, its dialog cancelled",
     [] { cancel_dialog([] { choose_by_click("File", cmd::FILE_PRINT); }); }},
};

// The chord sheet over the tracks window, a pane each, the sheet in front.
class MenuKeysRoad : public OneSongTest {
protected:
    void SetUp() override {
        OneSongTest::SetUp();
        if (HasFatalFailure()) return;
        tracks = static_cast<CTracksView*>(doc->find_tracks_view());
        sheet = gui_test::measures_view_of(doc);
        ASSERT_TRUE(tracks && sheet);
    }
    // `upper` over the tracks window, each its pane's page, `upper` in front.
    void arrange(wxView* upper) {
        stack_song_windows(upper, tracks, g_main_frame->GetNotebook()->GetClientSize().y / 2);
        for (wxView* v : {static_cast<wxView*>(tracks), upper})
            static_cast<wxAuiMDIChildFrame*>(v->GetFrame())->Activate();
        gui_test::display_caught_up();
    }

    CTracksView* tracks = nullptr;
    CMeasuresView* sheet = nullptr;
};

// Measure 7 clicked; after each use of a menu, a chord typed is stored at the cursor.
TEST_F(MenuKeysRoad, AChordTypedAfterAMenuIsStoredAtTheCursor) {
    arrange(sheet);
    CMeasuresCanvas* canvas = sheet->canvas();
    std::vector<MENU_USE> uses(std::begin(BAR_USES), std::end(BAR_USES));
    uses.push_back({"the sheet's menu, closed with Escape", [&] {
                        EXPECT_TRUE(gui_test::use_popup(canvas, [&] {
                                        focus_test::click(canvas, gui_test::measure_item_point(canvas, 6, MEASURE_ITEM_KINDS::STAFF, 4),
                                                          wxMOUSE_BTN_RIGHT);
                                    }).shown);
                    }});
    const char* const typed[] = {"g7", "em7", "dm", "am"};
    const char* const stored[] = {"G7", "Em7", "Dm", "Am"};
    int n = 0;
    for (const MENU_USE& u : uses) {
        SCOPED_TRACE(u.name);
        focus_test::click(canvas, gui_test::measure_item_point(canvas, 6, MEASURE_ITEM_KINDS::STAFF, 4));
        ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == canvas; }));
        const std::uint32_t at = canvas->navigator().cursor();
        u.use();
        ASSERT_EQ(wxGetApp().get_active_view(), sheet);
        focus_test::type(typed[n % 4]);
        focus_test::key(WXK_RETURN);
        EXPECT_TRUE(gui_test::pump_until([&] {
            EVENT32* chord = canvas->chord_edit() ? nullptr : chord_exactly_at(doc->song(), at);
            return chord && chord_name_at_position(doc->song(), *chord) == stored[n % 4];
        })) << "no " << stored[n % 4] << " at the cursor";
        if (n == 0) gui_test::keep_window_shot(g_main_frame, "chord-typed-after-the-edit-menu-by-the-mouse");
        ++n;
    }
}

// Two notes chosen with a rubber band, a menu of the bar used: Delete removes them.
TEST_F(MenuKeysRoad, DeleteAfterAMenuRemovesTheNotesChosen) {
    doc->song().m_tracks.get_at(0)->m_kind = TRACK_KIND_MIDI;
    CEventList& notes = doc->song().m_tracks.get_at(0)->m_event_list;
    open_current_track_view(doc, wxGetApp().m_piano_roll_template);
    CPianoRollView* roll = nullptr;
    for (wxView* v : doc->GetViewsVector())
        if (auto* found = dynamic_cast<CPianoRollView*>(v)) roll = found;
    ASSERT_NE(roll, nullptr);
    arrange(roll);
    CPianoRollWnd& window = *roll->window();
    wxWindow* area = window.edit_area();
    const CPianoRollModel& model = window.model();
    // Two notes where the pane shows them, and a band from above the first to below the second.
    const wxSize size = area->GetClientSize();
    const int high = model.note_at(size.y / 3), low = high - 2;
    const std::uint32_t first = model.clock_at(size.x / 4), second = model.clock_at(size.x / 2);
    const wxPoint from(size.x / 8, model.y_of(high + 2) + 2), to(size.x * 3 / 4, model.y_of(low - 2) + 2);
    ASSERT_TRUE(wxRect(size).Contains(from) && wxRect(size).Contains(to)) << "the pane is too low";
    for (const MENU_USE& u : {BAR_USES[0], BAR_USES[2]}) {
        SCOPED_TRACE(u.name);
        notes.append_event(first, EV_NOTE_ON, std::uint8_t(high), 100, 120);
        notes.append_event(second, EV_NOTE_ON, std::uint8_t(low), 100, 120);
        area->Refresh();
        ASSERT_TRUE(gui_test::drag(area, from, {(from + to) / 2, to}));
        ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == &window; }));
        u.use();
        focus_test::key(WXK_DELETE);
        EXPECT_TRUE(gui_test::pump_until([&] { return notes.count() == 0; })) << notes.count() << " notes stayed";
        while (notes.count()) notes.remove_at(0);
    }
}

// Track 1's name cell clicked; after the Edit menu opened with the mouse, letters open
// the name edit with them.
TEST_F(MenuKeysRoad, LettersAfterAMenuRenameTheTrack) {
    arrange(tracks);
    CTracksGrid* grid = tracks->grid();
    int name_column = 0;
    for (int c = 0; c < grid->column_count(); ++c)
        if (grid->columns()[size_t(c)].type == TRACK_NAME) name_column = c;
    wxRect cell;
    grid->get_cell_rect(cell, 0, name_column);
    focus_test::click(grid, cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == grid; }));
    BAR_USES[0].use();
    focus_test::type("zz");
    focus_test::key(WXK_RETURN);
    EXPECT_TRUE(gui_test::pump_until([&] { return doc->song().m_tracks.get_at(0)->m_name == "zz"; }))
        << "track 1 is \"" << doc->song().m_tracks.get_at(0)->m_name << "\"";
}

// ---- a menu's letters ---------------------------------------------------------------------

// A song that composes (a band style placed, its submenu's items offered); Styles opened
// with Alt+Y (Compose highlighted) or with a click and the pointer on Compose: once
// Compose's submenu shows, S chooses Style Builder, and nothing composes.
TEST_F(MenuKeysRoad, SUnderComposesShownSubmenuChoosesTheStyleBuilder) {
    ASSERT_NE(tracks_test::add_band_style_for(doc->song(), {doc->song().m_tracks.get_at(1)}), nullptr);
    wxMenu* styles = bar_menu("Styles");
    ASSERT_NE(styles, nullptr);
    wxMenuItem* compose = styles->FindItemByPosition(0);
    ASSERT_TRUE(compose && compose->GetSubMenu());
    const MENU_USE opened[] = {
        {"Alt+Y",
         [] {
             gui_test::key('y', wxMOD_ALT);
             EXPECT_TRUE(gui_test::pump_until(gui_test::menu_up)) << "Alt+Y opened nothing";
         }},
        {"a click on Styles, the pointer on Compose",
         [&] {
             open_by_click("Styles");
             EXPECT_TRUE(gui_test::point_at_menu_item(compose, false));
         }},
    };
    for (const MENU_USE& o : opened) {
        SCOPED_TRACE(o.name);
        ASSERT_EQ(find_style_builder(doc), nullptr);
        test::BoxRecorder boxes;
        gui_test::MenuCommands chosen;
        o.use();
        ASSERT_TRUE(gui_test::pump_until([&] { return gui_test::menu_shown(compose->GetSubMenu()); }))
            << "Compose's submenu did not show";
        gui_test::key('s');
        gui_test::menus_closed();
        EXPECT_TRUE(gui_test::pump_until([&] { return find_style_builder(doc) != nullptr; })) << "no Style Builder";
        EXPECT_EQ(chosen.fired, std::vector<int>{menu_id(cmd::STYLE_BUILDER)});
        for (const auto& box : boxes.boxes) ADD_FAILURE() << "a box: " << box.text;
        EXPECT_FALSE(transport_moved());
        if (CWizardStyleChildFrame* builder = find_style_builder(doc)) builder->close_without_asking(doc, false);
        gui_test::pump_until_idle();
    }
}

// ---- a text field's menu ---------------------------------------------------------------------

class FieldMenuRoad : public StylePagesOverTracks {};

// The Transpose field's text selected with the keys; a right click on it: the field's
// menu offers Cut and Copy, and Copy puts the text on the clipboard.
TEST_F(FieldMenuRoad, ARightClickOnAFieldKeepsItsSelectionForItsMenu) {
    wxTextCtrl* field = transpose_field_in_view();
    ASSERT_NE(field, nullptr);
    click_tracks();
    const wxPoint inside(field->GetClientSize().x / 2, field->GetClientSize().y / 2);   // on its text
    focus_test::click(field, inside);
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == field; }));
    focus_test::key(WXK_HOME);
    focus_test::key(WXK_END, wxMOD_SHIFT);
    const wxString selected = field->GetStringSelection();
    ASSERT_FALSE(selected.empty()) << "Shift+End selected nothing in \"" << field->GetValue() << "\"";
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("before"));
        wxTheClipboard->Close();
    }
    focus_test::click(field, inside, wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(gui_test::pump_until(gui_test::menu_up)) << "no menu";
    std::string offered;
    for (const gui_test::POPUP_ITEM& item : gui_test::popup_items())
        if (item.enabled) offered += " \"" + item.label + "\"";
    EXPECT_NE(offered.find("\"Cut\""), std::string::npos) << offered;
    EXPECT_NE(offered.find("\"Copy\""), std::string::npos) << offered;
    EXPECT_EQ(field->GetStringSelection(), selected);
    if (!gui_test::click_popup_item("Copy")) escape_menus();
    gui_test::menus_closed();
    wxTextDataObject copied;
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->GetData(copied);
    wxTheClipboard->Close();
    EXPECT_EQ(copied.GetText(), selected);
}

}  // namespace
