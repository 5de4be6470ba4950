/*
 * Puts a mixing board on a scrolling page, with one strip per musician of the band style, and
 * paints separate backgrounds above and behind it. on_initial_update places the board under the
 * header bar, registers the page as the board's notify window and builds the strips. The board
 * then reports through engine messages, and on_board_message lets apply_mix_notice decide whether
 * a value was stored or a name was clicked. m_board_top, set once at the start, is shared by the
 * layout and the painting.
 */
#include "gui/styleeditor/CEditBandStyleFormMix.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CBitmapPanel.h"
#include "gui/controls/dialog_helpers.h"
#include "core/mixingboard/CBoardElement.h"
#include "core/mixingboard/band_style_mix.h"
#include "gui/mixingboard/CMixingBoardWnd.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/base/CResourceManager.h"
#include "gui/base/engine_messages.h"

#include <wx/dcclient.h>

#include <algorithm>

namespace {

const DIALOG_TEMPLATE MIX_FORM_TEMPLATE = {
    "",
    169,
    145,
    {
        {STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Bsty / mix", {0, 0, 75, 16}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(MIX_FORM_TEMPLATE);

}  // namespace

CEditBandStyleFormMix::CEditBandStyleFormMix(wxWindow* parent, CSongTreeView* tree)
    : CStylePage(parent, tree, MIX_FORM_TEMPLATE, STYLE_PAGE::BAND_STYLE_MIX) {
    // Over the form's own tiling: the board's part of the page has its own tile.
    Bind(wxEVT_PAINT, &CEditBandStyleFormMix::on_paint, this);
}

void CEditBandStyleFormMix::on_paint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    int top = m_board_top;
    // Turns the board's top from page coordinates into window coordinates. With a top of 26 and
    // the page scrolled down by 10 pixels it becomes 16; scrolled by 40 it becomes -14, and the
    // max below then gives the upper tile a height of zero.
    CalcScrolledPosition(0, top, nullptr, &top);
    tile_cached_bitmap(dc, FORM_BACKGROUND_BITMAP_ID, wxRect(0, 0, size.x, std::max(0, top)));
    if (top < size.y) tile_cached_bitmap(dc, MIX_PAGE_BACKGROUND_BITMAP, wxRect(0, top, size.x, size.y - top));
}

void CEditBandStyleFormMix::on_initial_update() {
    const BAND_STYLE* band = band_style();
    // GetBottom is the last row inside the rectangle, so a bar 26 pixels high at row 0 ends at 25
    // and the board starts at 26.
    m_board_top = header_bar() ? header_bar()->GetRect().GetBottom() + 1 : 0;
    const int count = band ? static_cast<int>(band->musicians.count()) : 0;
    if (count <= 0) return;
    const wxRect rect(0, m_board_top, MIX_STRIP_WIDTH * count, MIX_STRIP_HEIGHT);
    auto* board = new CMixingBoardWnd;
    // A board whose creation failed is deleted here, and m_board stays null, which
    // on_board_message tests for.
    if (!board->create(this, rect, MIXING_BOARD_ID)) {
        delete board;
        warning_box("Unable to create mixing board.");
        return;
    }
    m_board = board;
    board->m_notify_window = register_engine_window(this);
    Bind(EVT_ENGINE_MESSAGE, &CEditBandStyleFormMix::on_board_message, this);
    const SETTINGS_VALUES& v = g_settings_values;
    const COLORREF name_colour = static_cast<COLORREF>(v.mixer_text_font_color);
    // Strip i belongs to musician i. A name click relies on the same numbering when it looks for
    // the tree item.
    for (int i = 0; i < count; ++i)
        build_mix_strip(*board, i, band->musicians[static_cast<std::size_t>(i)], v.mixer_text_font,
                        name_colour);
    // The scroll area grows to hold the board but never shrinks below its present size. The added
    // 1 again makes up for the inclusive right and bottom edges.
    const wxSize virtual_size = GetVirtualSize();
    SetVirtualSize(std::max(virtual_size.x, rect.GetRight() + 1), std::max(virtual_size.y, rect.GetBottom() + 1));
}

void CEditBandStyleFormMix::on_board_message(CEngineMessageEvent& event) {
    // Other engine messages are passed on with Skip, since their lparam need not point to a board
    // element.
    if (event.message() != WM_BOARD_ELEMENT) {
        event.Skip();
        return;
    }
    BAND_STYLE* band = band_style();
    if (!band || !m_board) return;
    const auto* element = reinterpret_cast<const CBoardElement*>(event.lparam());
    switch (apply_mix_notice(*band, element)) {
        case MIX_NOTICE::STORED:
            set_document_modified();
            break;
        case MIX_NOTICE::NAME_CLICKED: {
            wxTreeCtrl* t = tree() ? tree()->tree_ctrl() : nullptr;
            const wxTreeItemId band = t ? t->GetSelection() : wxTreeItemId();
            if (!band.IsOk()) {
                wxBell();
                return;
            }
            wxTreeItemIdValue cookie;
            wxTreeItemId child = t->GetFirstChild(band, cookie);
            // Steps from the first child to the one at the strip's index: index 2 takes two steps
            // and lands on the third child. If the children run out, the item is invalid and the
            // selection stays as it is.
            for (int i = 0; i < element->m_group_index && child.IsOk(); ++i) child = t->GetNextChild(band, cookie);
            // Replaces this page: nothing of it may be touched afterwards.
            if (child.IsOk()) tree()->select_and_show(child);
            break;
        }
        case MIX_NOTICE::IGNORED:
            break;
    }
}
