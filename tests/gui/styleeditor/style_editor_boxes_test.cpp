// Boxes over the style editor on a desktop: a warning that composing brings up leaves
// the main window drawn behind it, and the tool bar's "Auto Set Punch and Loop"
// question is the size of its text, over the window without covering its menu bar.
#include "style_editor_fixture.h"

#include "gui/controls/CNeverShowAgainDlg.h"
#include "core/styles/composer_settings.h"
#include "gui/base/modal_boxes.h"
#include "gui/base/window_placement.h"

#include <wx/choicdlg.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/stattext.h>

namespace {

wxDialog* shown_box() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) return d;
    return nullptr;
}

// The share of the picture's pixels that are black (nothing drawn there).
double black_share(const wxImage& picture) {
    const unsigned char* p = picture.GetData();
    const long pixels = long(picture.GetWidth()) * picture.GetHeight();
    long black = 0;
    for (long i = 0; i < pixels; ++i, p += 3)
        if (p[0] < 8 && p[1] < 8 && p[2] < 8) ++black;
    return pixels ? double(black) / double(pixels) : 1.0;
}

}  // namespace

class StyleEditorBoxes : public StyleEditorFixture {
protected:
    // The start-up template, whose band style is placed with a musician on each style
    // track, in its style editor.
    void open_normal_song() {
        CMainApp& app = wxGetApp();
        wxTEST_DIALOG(app.on_file_new(), gui_test::Answering<wxSingleChoiceDialog>([](wxSingleChoiceDialog* d) {
                          d->SetSelection(4);   // "Normal"
                          return wxID_OK;
                      }));
        other = app.get_active_document();
        ASSERT_NE(other, nullptr);
        gui_test::settle_song_windows(other);
        open_with_ctrl_3(other);
    }
};

TEST_F(StyleEditorBoxes, AWarningWhileComposingLeavesTheMainWindowDrawnBehindIt) {
    open_normal_song();
    // A harmony musician that follows nobody: composing warns of a circular nesting.
    CSong& song = other->song();
    MUSICIAN_STYLE* harmony = nullptr;
    for (BAND_STYLE& b : song.m_isr_song->band_styles)
        for (MUSICIAN_STYLE& m : b.musicians) {
            const CSongTrack* t = song.find_track_by_id(m.track_id);
            if (!harmony && t && t->is_style_track() && m.track_mode == TRACK_MODE_COMPOSE) harmony = &m;
        }
    ASSERT_NE(harmony, nullptr);
    harmony->composer_type = COMPOSER_HARMONY;
    harmony->harmony = new_harmony_settings();
    g_settings_values.composer_replay_after_compose = 0;

    gui_test::RealDialogs real;
    bool warned = false;
    double black = 1.0;
    gui_test::WhenReady look(modal_box_running, [&] {
        warned = true;
        gui_test::display_caught_up();   // the box and the window behind it drawn
        black = black_share(gui_test::window_picture(g_main_frame, "compose-warning"));
        gui_test::keep_window_shot(g_main_frame, "issue-75-style-editor-warning");
        gui_test::act_until([] { wxUIActionSimulator().Char(WXK_RETURN); }, [] { return !modal_box_running(); }, 1000);
    });
    gui_test::Later stop([] { close_after_modal_boxes([] {}); }, gui_test::scaled_ms(20000));
    wxCommandEvent compose(wxEVT_MENU, menu_id(cmd::COMPOSE));   // F7, as the frame dispatches it
    g_main_frame->ProcessWindowEvent(compose);
    ASSERT_TRUE(gui_test::pump_until([&] { return warned && !modal_box_running(); }, 12000));
    EXPECT_TRUE(stop.IsRunning()) << "Enter left the warning open";
    EXPECT_LT(black, 0.2) << "the main window was not drawn behind the warning";
}

TEST_F(StyleEditorBoxes, AutoSetPunchAndLoopAsksInABoxOfItsTextsSizeBelowTheMenuBar) {
    g_settings_values.dont_show_style_toolbar_auto_set_punch = 0;
    open_normal_song();
    click_node(other->song().m_isr_song->band_styles[0].id);
    gui_test::RealDialogs real;
    wxRect box_rect, text_rect;
    wxSize text_needs;
    gui_test::WhenReady look([] { return dynamic_cast<CNeverShowAgainDlg*>(shown_box()) != nullptr; }, [&] {
        auto* box = dynamic_cast<CNeverShowAgainDlg*>(shown_box());
        gui_test::pump_until([box] { return window_placed(box); });
        box_rect = box->GetScreenRect();
        text_rect = box->m_message_static->GetScreenRect();
        text_needs = box->m_message_static->GetBestSize();
        gui_test::keep_window_shot(g_main_frame, "issue-75-auto-set-punch-question");
        box->EndModal(wxID_CANCEL);
    });
    gui_test::Later stop([] { close_after_modal_boxes([] {}); }, gui_test::scaled_ms(20000));
    view->toolbar()->update_buttons();
    CBitmapPushButton* button = view->toolbar()->button(STB_PUNCH_LOOP);
    ASSERT_TRUE(button->IsThisEnabled());
    click_at(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
    ASSERT_TRUE(gui_test::pump_until([&] { return !box_rect.IsEmpty() && !shown_box(); }, 10000));
    const wxRect menu_bar = g_main_frame->GetMenuBar()->GetScreenRect();
    EXPECT_FALSE(box_rect.Intersects(menu_bar)) << "box " << box_rect.y << "+" << box_rect.height << ", menu bar ends at "
                                                << menu_bar.GetBottom();
    EXPECT_TRUE(wxRect(wxGetDisplaySize()).Contains(box_rect));
    // The message takes the lines its text needs, not a fixed block.
    EXPECT_LE(text_rect.height, text_needs.y + 4);
}
