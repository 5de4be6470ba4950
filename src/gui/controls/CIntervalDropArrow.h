#pragma once
// The interval picker of a value edit: unison to a double octave in semitones, each
// with its chord-symbol name. The item of the edit's value is checked.
#include "gui/controls/CDropArrowCtrl.h"

inline constexpr int INTERVAL_HINT_COMMAND = 2435;
inline constexpr int INTERVAL_FIRST_COMMAND = 100;   // + semitones

class CIntervalDropArrow : public CDropArrowCtrl {
public:
    using CDropArrowCtrl::CDropArrowCtrl;

    int fill_menu(CPopupMenu& menu) override;
    void on_menu_choice(int command) override;
};

// The menu text of an interval; empty for 23 semitones, which has no item.
std::string interval_menu_text(int semitones);
