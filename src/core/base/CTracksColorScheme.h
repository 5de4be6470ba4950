#pragma once
// Colour scheme file of the tracks view: 27 colours, bound to a block of the class's
// own rather than to the live settings.
#include "core/base/CColorSchemeFile.h"

class CTracksColorScheme : public CColorSchemeFile {
public:
    static constexpr int COLOR_COUNT = 27;

    CTracksColorScheme();

    // The class's colour block, in scheme order.
    static COLORREF* get_colors();
    // The settings of the same keys, in scheme order.
    static COLORREF* setting_address(int index);
};
