#pragma once
// The style editor's page kinds as a user reaches them: the node clicked in the tree and
// the page's tab in its header bar, on a store with a harmony and a drum fill musician.
#include "focus_support.h"
#include "styleeditor/style_editor_fixture.h"

#include "core/styles/progression_settings.h"
#include "gui/app/view_window_commands.h"
#include "gui/compose/CSongProgressionStyleView.h"
#include "gui/controls/CValueEdit.h"
#include "gui/document/doc_command_hooks.h"
#include "gui/mixingboard/CMixingBoardWnd.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "gui/styleeditor/CEditBandStyleFormMix.h"
#include "gui/styleeditor/CEditMusicianForm.h"
#include "gui/styleeditor/CEditRiffFormPianoRoll.h"

#include <wx/textctrl.h>

#include <algorithm>
#include <optional>

#include <string>

struct PAGE_CASE {
    const char* name;
    STYLE_PAGE page;
    int tab;                   // -1: the node's only page
    bool transition = false;   // the page of a transition rather than a groove
};

inline const PAGE_CASE STYLE_PAGE_CASES[] = {
    {"Song", STYLE_PAGE::SONG, -1},
    {"BandStyleMain", STYLE_PAGE::BAND_STYLE_MAIN, BAND_STYLE_PAGE_MAIN},
    {"BandStyleMix", STYLE_PAGE::BAND_STYLE_MIX, BAND_STYLE_PAGE_MIX},
    {"BandStyleProgression", STYLE_PAGE::BAND_STYLE_PROGRESSION, BAND_STYLE_PAGE_PROGRESSION},
    {"MusicianMain", STYLE_PAGE::MUSICIAN_MAIN, MUSICIAN_PAGE_MAIN},
    {"MusicianRange", STYLE_PAGE::MUSICIAN_RANGE, MUSICIAN_PAGE_RANGE},
    {"MusicianChords", STYLE_PAGE::MUSICIAN_CHORDS, MUSICIAN_PAGE_CHORDS},
    {"MusicianHarmony", STYLE_PAGE::MUSICIAN_HARMONY, MUSICIAN_PAGE_HARMONY},
    {"MusicianDrumFills", STYLE_PAGE::MUSICIAN_DRUM_FILLS, MUSICIAN_PAGE_DRUM_FILLS},
    {"MusicianGrooves", STYLE_PAGE::MUSICIAN_GROOVES, MUSICIAN_PAGE_GROOVES},
    {"MusicianTransitions", STYLE_PAGE::MUSICIAN_TRANSITIONS, MUSICIAN_PAGE_TRANSITIONS},
    {"Groove", STYLE_PAGE::VORBIN, -1},
    {"Transition", STYLE_PAGE::VORBIN, -1, true},
    {"RiffMain", STYLE_PAGE::RIFF_MAIN, RIFF_PAGE_MAIN},
    {"RiffPianoRoll", STYLE_PAGE::RIFF_PIANO_ROLL, RIFF_PAGE_PIANO_ROLL},
    {"RiffRevoicing", STYLE_PAGE::RIFF_REVOICING, RIFF_PAGE_REVOICING},
};

// The part of the window that the page's pane shows (not under its scroll bars), in the
// window's client coordinates.
inline wxRect shown_part(const wxWindow* window, const wxWindow* page) {
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    wxRect r = wxRect(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize()).Intersect(wxRect(origin, window->GetClientSize()));
    r.Offset(-origin);
    return r;
}

// A place of the mixing board that the pane shows, on no element, away from the pane's
// edges, in the board's coordinates: the first from the left at half the height shown
// and upwards, or from the right (the dark area right of the strips). None on a page
// without a board or a board full of elements.
inline std::optional<wxPoint> free_board_place(wxWindow* page, bool from_right = false) {
    auto* mix = dynamic_cast<CEditBandStyleFormMix*>(page);
    CMixingBoardWnd* board = mix ? mix->board() : nullptr;
    if (!board) return std::nullopt;
    const wxRect shown = shown_part(board, page).Deflate(12);
    for (int y = shown.y + shown.height / 2; y > shown.y; y -= 3)
        for (int i = 0; i < shown.width; i += 3) {
            const wxPoint at(from_right ? shown.GetRight() - i : shown.x + i, y);
            if (!board->element_at(POINT{at.x, at.y})) return at;
        }
    return std::nullopt;
}

// A place of the riff piano roll's notes area that the pane shows, where the riffs of
// the tests hold no note.
inline wxPoint empty_roll_place(CPianoRollWnd& roll, const wxWindow* page) {
    const wxRect shown = shown_part(roll.edit_area(), page);
    return shown.GetPosition() + wxPoint(shown.width * 7 / 10, shown.height / 5);
}

inline std::string page_case_name(const ::testing::TestParamInfo<PAGE_CASE>& info) { return info.param.name; }

class StylePagesFixture : public StyleEditorFixture {
protected:
    void SetUp() override {
        StyleEditorFixture::SetUp();
        musician(0, 1).composer_type = COMPOSER_HARMONY;
        musician(0, 2).composer_type = COMPOSER_DRUM_FILL;
    }

    std::uint32_t node_of(const PAGE_CASE& c) {
        if (c.transition) return musician(0, 0).transitions[0].id;
        switch (c.page) {
        case STYLE_PAGE::SONG: return song().m_song_id;
        case STYLE_PAGE::BAND_STYLE_MAIN:
        case STYLE_PAGE::BAND_STYLE_MIX:
        case STYLE_PAGE::BAND_STYLE_PROGRESSION: return band(0).id;
        case STYLE_PAGE::VORBIN: return musician(0, 0).grooves[0].id;
        case STYLE_PAGE::MUSICIAN_HARMONY: return musician(0, 1).id;
        case STYLE_PAGE::MUSICIAN_DRUM_FILLS: return musician(0, 2).id;
        case STYLE_PAGE::RIFF_MAIN:
        case STYLE_PAGE::RIFF_PIANO_ROLL:
        case STYLE_PAGE::RIFF_REVOICING: return musician(0, 0).grooves[0].riffs[0].id;
        default: return musician(0, 0).id;
        }
    }

    // The song's progression style window on a change of style in its first measure.
    CSongProgressionStyleView* open_progression_window() {
        CProgressionEventList& styles = song().m_progression_style_list;
        styles.items().ensure_start_item();
        PROGRESSION_SETTINGS p = g_new_progression;
        styles.insert_style(1920, &p, false);
        g_doc_command_hooks.edit_progression_style(doc, 1920);
        gui_test::pump_until_idle();
        return find_view<CSongProgressionStyleView>();
    }

    // The node clicked in the tree and the page's tab in its header bar.
    void show(const PAGE_CASE& c) {
        // A click on the selected node would start renaming it.
        if (view->selected_id() != node_of(c)) click_node(node_of(c));
        if (c.tab >= 0 && shown_page() != c.page) click_tab(c.tab);
        ASSERT_TRUE(gui_test::pump_until([&] { return shown_page() == c.page && view->page()->initialised(); }));
        gui_test::display_caught_up();
    }
};

// The style editor stacked over the song's tracks window, both brought forward once.
class StylePagesOverTracks : public StylePagesFixture {
protected:
    void SetUp() override {
        StylePagesFixture::SetUp();
        open_over_tracks();
    }
    // A field that took typed keys keeps them until it loses the focus, which marks the
    // song changed again: that happens before the song closes unsaved.
    void TearDown() override {
        if (tracks) focus_test::click(tracks->grid(), level_cell_centre());
        gui_test::pump_until_idle();
        StylePagesFixture::TearDown();
    }

    // Ctrl+3 in the song's tracks window, then the style editor above it, a pane each.
    void open_over_tracks() {
        open_with_ctrl_3();
        ASSERT_NE(view, nullptr);
        tracks = find_view<CTracksView>();
        ASSERT_NE(tracks, nullptr);
        stack_song_windows(view, tracks, g_main_frame->GetNotebook()->GetClientSize().y / 2);
        for (wxView* v : {static_cast<wxView*>(tracks), static_cast<wxView*>(view)})
            static_cast<wxAuiMDIChildFrame*>(v->GetFrame())->Activate();
        gui_test::display_caught_up();
    }

    // Track 1's Level cell, a place of the grid that is always shown: the grid's bottom
    // edge can be under its horizontal scroll bar, which takes a click there.
    wxPoint level_cell_centre() const {
        wxRect r;
        tracks->grid()->get_cell_rect(r, 0, 1);
        return r.GetPosition() + wxPoint(r.width / 2, r.height / 2);
    }

    // A click on track 1's Level cell: the tracks window takes the keys.
    void click_tracks() {
        focus_test::click(tracks->grid(), level_cell_centre());
        ASSERT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == tracks; }));
    }

    // The musician Main page's Transpose field, scrolled to the middle of the pane as the
    // wheel brings it (a low pane shows the page's top alone); null when the page lacks it.
    wxTextCtrl* transpose_field_in_view() {
        show({"MusicianMain", STYLE_PAGE::MUSICIAN_MAIN, MUSICIAN_PAGE_MAIN});
        auto* transpose = view->page()->item<CValueEdit>(MUSICIAN_FORM_TRANSPOSE_ID);
        if (!transpose) return nullptr;
        wxScrolledWindow* page = view->page();
        int unit_x = 0, unit_y = 0;
        page->GetScrollPixelsPerUnit(&unit_x, &unit_y);
        const int top = page->CalcUnscrolledPosition(transpose->GetPosition()).y;
        if (unit_y > 0 && !wxRect(page->GetClientSize()).Contains(transpose->GetRect()))
            page->Scroll(-1, std::max(0, top - page->GetClientSize().y / 2) / unit_y);
        gui_test::display_caught_up();
        return transpose->text_ctrl();
    }

    CTracksView* tracks = nullptr;
};
