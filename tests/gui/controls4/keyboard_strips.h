#pragma once
// The two keyboard strips as the chord voicing editor configures them over the shipped
// artwork: a range strip (range mode, octave shift, range label) and a voicing strip
// (toggle mode with root marks, option and play areas, root label with spinner).
#include "gui/measures/CVoicingKeyboard.h"
#include "gui/measures/chord_voicing_forms.h"

namespace keyboard_test {

inline VOICING_KEYBOARD_CONFIG range_config() { return range_keyboard_config(); }

inline VOICING_KEYBOARD_CONFIG voicing_config(std::uint8_t* root_value) {
    return voicing_keyboard_config([root_value] { return root_value; }, 48, 84);
}

}  // namespace keyboard_test
