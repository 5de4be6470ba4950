#pragma once
// What the mouse capture tests share: the first song's windows reached by real clicks
// and keys, and who holds the mouse as wx sees it.
#include "gui_test_support.h"

#include "gui/app/CMainApp.h"
#include "gui/document/CVorbelDoc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class CBitmapPushButton;
class CGridViewBase;
class CMeasuresView;
class CSongTreeView;
class CTracksView;
class wxWindow;

namespace capture_test {

wxPoint centre(const wxWindow* window);
// A real click of the display's mouse at a point of the window (client coordinates).
void click(wxWindow* window, const wxPoint& at, int button = wxMOUSE_BTN_LEFT);
// A key on the display's keyboard, as the focused window gets it.
void key(int code, int modifiers = wxMOD_NONE);
// The centre of a cell of a grid (data row, column of that type).
wxPoint cell_centre(CGridViewBase* grid, int row, int type);
// The transport bar's button of a command.
CBitmapPushButton* transport_button(int command);
// The window that holds the mouse as wx sees it, by class: empty when none.
std::string mouse_holder();
// The name of the window's class, as its source file is named.
std::string class_name(const wxWindow* window);

// A click on the tree's node (its label scrolled into view), and one on a tab of the
// style editor's page.
void click_node(CSongTreeView& editor, std::uint32_t id);
void click_tab(CSongTreeView& editor, int tab);

// The first song of a fresh data root ("Normal"), its tracks window and chord sheet
// tiled in the main window, the engine's outputs open; closed unsaved at the end,
// whatever still holds the mouse let go.
class SongRoad : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class V>
    V* find_view() const {
        for (wxView* v : doc->GetViewsVector())
            if (auto* found = dynamic_cast<V*>(v)) return found;
        return nullptr;
    }
    CTracksView* tracks() const;
    CMeasuresView* measures() const;

    CVorbelDoc* doc = nullptr;
    gui_test::LoopbackOutputs outputs;   // the song plays after F7
};

}  // namespace capture_test
