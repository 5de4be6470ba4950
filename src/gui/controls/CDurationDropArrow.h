#pragma once
// The note-value picker of a value edit: note lengths in clocks (120 a quarter note),
// "None" and "Other..." for any clock value. The item of the edit's value is checked.
#include "gui/controls/CDropArrowCtrl.h"

inline constexpr int DURATION_HINT_COMMAND = 100;
inline constexpr int DURATION_NONE_COMMAND = 200;
inline constexpr int DURATION_OTHER_COMMAND = 214;

class CDurationDropArrow : public CDropArrowCtrl {
public:
    using CDropArrowCtrl::CDropArrowCtrl;

    int fill_menu(CPopupMenu& menu) override;
    void on_menu_choice(int command) override;
};
