#pragma once
// The band style's mixing board: one strip per musician with chorus, reverb, velocity
// and pan knobs (each with its display and stepper), the style level fader with its
// display and stepper, and the name; and what a change notice writes back.
#include "core/base/win_types.h"

class CBoardElement;
class CMixingBoard;
struct BAND_STYLE;
struct MUSICIAN_STYLE;

inline constexpr int MIX_STRIP_WIDTH = 76;
inline constexpr int MIX_STRIP_HEIGHT = 440;

// The creator's numbers of the elements of a strip.
enum MIX_ELEMENT : int {
    MIX_CHORUS_KNOB = 0, MIX_CHORUS_DIGITS, MIX_CHORUS_SPINNER,
    MIX_REVERB_KNOB, MIX_REVERB_DIGITS, MIX_REVERB_SPINNER,
    MIX_VELOCITY_KNOB, MIX_VELOCITY_DIGITS, MIX_VELOCITY_SPINNER,
    MIX_PAN_KNOB, MIX_PAN_DIGITS, MIX_PAN_SPINNER,
    MIX_LEVEL_FADER, MIX_LEVEL_DIGITS, MIX_LEVEL_SPINNER,
    MIX_NAME_LABEL = 17,
};

// The skin's bitmaps.
inline constexpr unsigned MIX_STRIP_BITMAP = 183, MIX_KNOB_BITMAP = 184, MIX_DIGITS_BITMAP = 185,
                          MIX_PAGE_BACKGROUND_BITMAP = 187, MIX_FADER_BITMAP = 188, MIX_THUMB_BITMAP = 189;

// Adds the musician's strip at index (x = 76 * index) with its values read.
void build_mix_strip(CMixingBoard& board, int index, const MUSICIAN_STYLE& musician, const LOGFONT& name_font,
                     COLORREF name_colour);

enum class MIX_NOTICE { IGNORED, STORED, NAME_CLICKED };
// Writes a notified knob or fader value into its musician (a value it already has is
// ignored: nothing changed); a name reports its click.
MIX_NOTICE apply_mix_notice(BAND_STYLE& band_style, const CBoardElement* element);
