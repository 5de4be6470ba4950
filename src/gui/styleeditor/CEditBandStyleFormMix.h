#pragma once
// The band style's mixer tab: a mixing board with one strip per musician. Turning a
// knob, moving the fader or stepping a display writes the musician's field at once
// and marks the song modified; a click on a name selects that musician in the tree.
// The board shows the values read when the page was made.
#include "gui/styleeditor/style_pages.h"

class CEngineMessageEvent;
class CMixingBoardWnd;

inline constexpr int MIXING_BOARD_ID = 7979;

class CEditBandStyleFormMix : public CStylePage {
public:
    CEditBandStyleFormMix(wxWindow* parent, CSongTreeView* tree);

    CMixingBoardWnd* board() const { return m_board; }
    int board_top() const { return m_board_top; }

protected:
    void on_initial_update() override;

private:
    void on_board_message(CEngineMessageEvent& event);
    void on_paint(wxPaintEvent& event);

    CMixingBoardWnd* m_board = nullptr;
    int m_board_top = 0;
};
