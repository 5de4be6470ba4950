/*
 * Lists the program's pictures and cursors in one compile-time table and looks rows up in it.
 * BITMAP and CURSOR rows are known by a number and have a null file name, while FILE rows have the
 * number 0 and are known by their file name, so there is one search for each way of naming. Each
 * row also carries its size, its key value and a note on its use. Callers get a span over the
 * table or a pointer into it; nothing is copied, loaded or drawn here.
 */
#include "base/artwork_table.h"

#include <algorithm>

namespace {

// The kind decides which column identifies a row: B and C rows use the number, F rows the file
// name. A new row must follow this, or the search that suits its kind will not find it.
constexpr ARTWORK_KIND B = ARTWORK_KIND::BITMAP;
constexpr ARTWORK_KIND F = ARTWORK_KIND::FILE;
constexpr ARTWORK_KIND C = ARTWORK_KIND::CURSOR;
// These three fill the sixth column. MG goes with the 16 by 16 button pictures and the 24 by 24
// tracks tool bar faces, GR with the two 5 by 5 key marks, and the other rows have NO. The 24 by
// 22 preset buttons are among the latter, so a similar size does not mean the same key.
constexpr ARTWORK_KEY NO = ARTWORK_KEY::NONE;
constexpr ARTWORK_KEY MG = ARTWORK_KEY::MAGENTA;
constexpr ARTWORK_KEY GR = ARTWORK_KEY::GREEN;

// The columns are kind, number, file name, width, height, key and note. Three further numbers
// stand only in the two font rows and give the width, height and count of the character cells.
// They must agree with the picture: the label font has 96 - 32 + 1 = 65 characters of 9 pixels,
// and 9 * 65 = 585 is its width; the read-out font has 126 - 32 + 1 = 95, and 9 * 95 = 855. For
// the searches below, row order matters only if two rows share the same identity.
constexpr ARTWORK_ITEM artwork_table[] = {
    // dialogs: backgrounds, button pictures (the first of a pair shows under the mouse), pictures
    {B, 113, nullptr, 128, 128, NO, "dialog background, tiled"},
    {B, 309, nullptr, 128, 128, NO, "style editor form background, tiled"},
    {B, 100, nullptr, 16, 16, MG, "Cancel button, hovered"},
    {B, 101, nullptr, 16, 16, MG, "Cancel button"},
    {B, 145, nullptr, 16, 16, MG, "file dialog Cancel, hovered"},
    {B, 146, nullptr, 16, 16, MG, "file dialog Cancel"},
    {B, 147, nullptr, 16, 16, MG, "Help button, hovered"},
    {B, 148, nullptr, 16, 16, MG, "Help button"},
    {B, 149, nullptr, 16, 16, MG, "Open button, hovered"},
    {B, 150, nullptr, 16, 16, MG, "Open button"},
    {B, 151, nullptr, 16, 16, MG, "file dialog Options button"},
    {B, 152, nullptr, 16, 16, MG, "Save button, hovered"},
    {B, 153, nullptr, 16, 16, MG, "Save button"},
    {B, 180, nullptr, 16, 16, MG, "Load & Compose button, hovered"},
    {B, 181, nullptr, 16, 16, MG, "Load & Compose button"},
    {B, 182, nullptr, 16, 16, MG, "Stop button"},
    {B, 133, nullptr, 30, 24, NO, "Choose dialog picture"},
    {B, 120, nullptr, 32, 32, NO, "MIDI file export: metronome picture"},
    {B, 132, nullptr, 200, 2, NO, "MIDI file export: separator"},
    {B, 306, nullptr, 175, 24, NO, "song progression style form header"},
    {B, 159, nullptr, 24, 22, NO, "progression preset Save button"},
    {B, 160, nullptr, 24, 22, NO, "progression preset Save button, pressed"},
    {B, 338, nullptr, 24, 22, NO, "progression style delete button"},
    {B, 339, nullptr, 24, 22, NO, "progression style delete button, pressed"},
    {B, 342, nullptr, 24, 22, NO, "progression preset Explore button"},
    {B, 343, nullptr, 24, 22, NO, "progression preset Explore button, pressed"},
    {B, 117, nullptr, 24, 22, NO, "preset folder explore button"},
    {B, 118, nullptr, 24, 22, NO, "preset folder explore button, pressed"},
    {B, 123, nullptr, 24, 22, NO, "preset folder button"},
    {B, 124, nullptr, 24, 22, NO, "preset folder button, pressed"},
    // controls
    {B, 104, nullptr, 18, 21, NO, "combo box drop button"},
    {B, 136, nullptr, 9, 50, NO, "spin, tiled"},
    {B, 137, nullptr, 9, 50, NO, "spin pressed, tiled"},
    {B, 138, nullptr, 9, 50, NO, "spin disabled, tiled"},
    {B, 139, nullptr, 9, 18, NO, "drop arrow, tiled"},
    {B, 140, nullptr, 9, 50, NO, "drop arrow pressed, tiled"},
    {B, 141, nullptr, 9, 50, NO, "drop arrow disabled, tiled"},
    {B, 110, nullptr, 26, 14, NO, "voicing option on"},
    {B, 111, nullptr, 26, 14, NO, "voicing option off"},
    {B, 102, nullptr, 460, 25, NO, "voicing forms tab strip, chord-specific selected"},
    {B, 103, nullptr, 460, 25, NO, "voicing forms tab strip, voicings selected"},
    {B, 419, nullptr, 2, 32, NO, "tool bar separator"},
    {B, 142, nullptr, 135, 21, NO, "percent slider fill"},
    {B, 143, nullptr, 135, 21, NO, "percent slider fill, disabled"},
    {B, 144, nullptr, 135, 21, NO, "percent slider fill, focused"},
    {B, 420, nullptr, 69, 190, NO, "popup slider, vertical"},
    {B, 421, nullptr, 176, 69, NO, "popup slider, horizontal"},
    {B, 422, nullptr, 24, 44, NO, "popup slider knob, vertical"},
    {B, 423, nullptr, 44, 24, NO, "popup slider knob, horizontal"},
    {B, 173, nullptr, 420, 55, NO, "key bed, octaves 82 pixels wide"},
    {B, 176, nullptr, 5, 5, GR, "key mark"},
    {B, 177, nullptr, 5, 5, GR, "root key mark"},
    {B, 135, nullptr, 585, 11, NO, "label font, characters 32 to 96", 9, 11, 65},
    // the tracks window: meters and tool bar faces (and the disabled forms 640-645)
    {B, 424, nullptr, 64, 12, NO, "meter, lit"},
    {B, 425, nullptr, 64, 12, NO, "meter, unlit"},
    {B, 427, nullptr, 48, 8, NO, "small meter, lit"},
    {B, 426, nullptr, 48, 8, NO, "small meter, unlit"},
    {B, 621, nullptr, 24, 24, MG, "tracks tool bar: track type and style patch"},
    {B, 622, nullptr, 24, 24, MG, "tracks tool bar: bank and patch"},
    {B, 623, nullptr, 24, 24, MG, "tracks tool bar: solo"},
    {B, 624, nullptr, 24, 24, MG, "tracks tool bar: mute"},
    {B, 625, nullptr, 24, 24, MG, "tracks tool bar: Erase mode"},
    {B, 626, nullptr, 24, 24, MG, "tracks tool bar: Compose mode"},
    {B, 627, nullptr, 24, 24, MG, "tracks tool bar: Keep mode"},
    {B, 628, nullptr, 24, 24, MG, "tracks tool bar: go to band style measure"},
    {B, 629, nullptr, 24, 24, MG, "tracks tool bar: stop"},
    {B, 630, nullptr, 24, 24, MG, "tracks tool bar: rewind"},
    {B, 631, nullptr, 24, 24, MG, "tracks tool bar: rewind and play"},
    {B, 632, nullptr, 24, 24, MG, "tracks tool bar: play"},
    {B, 633, nullptr, 24, 24, MG, "tracks tool bar: fast forward"},
    {B, 634, nullptr, 24, 24, MG, "tracks tool bar: compose"},
    {B, 636, nullptr, 24, 24, MG, "tracks tool bar: delete tracks"},
    {B, 637, nullptr, 24, 24, MG, "tracks tool bar: select tracks"},
    {B, 638, nullptr, 24, 24, MG, "tracks tool bar: Style Builder"},
    {B, 639, nullptr, 24, 24, MG, "tracks tool bar: edit musician"},
    {B, 640, nullptr, 24, 24, MG, "tracks tool bar: edit musician, disabled"},
    {B, 641, nullptr, 24, 24, MG, "tracks tool bar: Style Builder, disabled"},
    {B, 642, nullptr, 24, 24, MG, "tracks tool bar: go to band style measure, disabled"},
    {B, 643, nullptr, 24, 24, MG, "tracks tool bar: Compose mode, disabled"},
    {B, 644, nullptr, 24, 24, MG, "tracks tool bar: Keep mode, disabled"},
    {B, 645, nullptr, 24, 24, MG, "tracks tool bar: Erase mode, disabled"},
    // the transport bar
    {F, 0, "transport_background_cyan.bmp", 761, 64, NO, "transport background; its height is the bar's"},
    {F, 0, "transport_background_blank_metal.bmp", 64, 64, NO, "transport metal, tiled to the right"},
    {F, 0, "transport_background_right_end.bmp", 36, 64, NO, "transport right end"},
    {F, 0, "transport_led_font_cyan.bmp", 855, 11, NO, "transport read-out font, characters 32 to 126", 9, 11, 95},
    {F, 0, "transport_red_light_off.bmp", 15, 8, NO, "transport light, off"},
    {F, 0, "transport_red_light_on.bmp", 15, 8, NO, "transport light, on"},
    {F, 0, "transport_rewind_full_up.bmp", 29, 24, NO, "Rewind"},
    {F, 0, "transport_rewind_full_down.bmp", 29, 24, NO, "Rewind, pressed"},
    {F, 0, "transport_rewind_up.bmp", 29, 24, NO, "Rewind to Style Change"},
    {F, 0, "transport_rewind_down.bmp", 29, 24, NO, "Rewind to Style Change, pressed"},
    {F, 0, "transport_stop_up.bmp", 29, 24, NO, "Stop"},
    {F, 0, "transport_stop_down.bmp", 29, 24, NO, "Stop, pressed"},
    {F, 0, "transport_play_up.bmp", 29, 24, NO, "Play"},
    {F, 0, "transport_play_down.bmp", 29, 24, NO, "Play, pressed"},
    {F, 0, "transport_replay_up.bmp", 29, 24, NO, "Rewind and Play"},
    {F, 0, "transport_replay_down.bmp", 29, 24, NO, "Rewind and Play, pressed"},
    {F, 0, "transport_record_up.bmp", 29, 24, NO, "Record"},
    {F, 0, "transport_record_down.bmp", 29, 24, NO, "Record, pressed"},
    {F, 0, "transport_compose_up.bmp", 29, 23, NO, "Compose"},
    {F, 0, "transport_compose_down.bmp", 29, 23, NO, "Compose, pressed"},
    {F, 0, "transport_fast_forward_up.bmp", 29, 24, NO, "Fast Forward to Style Change"},
    {F, 0, "transport_fast_forward_down.bmp", 29, 24, NO, "Fast Forward to Style Change, pressed"},
    {F, 0, "transport_fast_forward_full_up.bmp", 29, 24, NO, "Fast Forward"},
    {F, 0, "transport_fast_forward_full_down.bmp", 29, 24, NO, "Fast Forward, pressed"},
    {F, 0, "transport_decrement_button_up.bmp", 20, 17, NO, "tempo -1"},
    {F, 0, "transport_decrement_button_down.bmp", 20, 17, NO, "tempo -1, pressed"},
    {F, 0, "transport_increment_button_up.bmp", 20, 17, NO, "tempo +1"},
    {F, 0, "transport_increment_button_down.bmp", 20, 17, NO, "tempo +1, pressed"},
    // cursors
    {C, 5246, nullptr, 32, 32, NO, "pointing hand"},
    {C, 5252, nullptr, 32, 32, NO, "pointing hand of the picture buttons"},
    {C, 5247, nullptr, 32, 32, NO, "splitter"},
    {C, 5204, nullptr, 32, 32, NO, "copy a track row"},
    {C, 5725, nullptr, 32, 32, NO, "move a track row"},
};

}  // namespace

// The span covers all three kinds in the order written, so a caller that wants one kind must
// filter for it. The table has static storage, so the span stays valid for the whole run.
std::span<const ARTWORK_ITEM> artwork_items() { return artwork_table; }

// Compares kind and number together, so a number counts only within its kind: CURSOR with 5247
// gives the splitter row, BITMAP with 5247 gives null. It does not suit files: every FILE row has
// the number 0, so FILE with 0 gives just the first of them, the transport background.
const ARTWORK_ITEM* find_artwork(ARTWORK_KIND kind, unsigned id) {
    // The search stops at the first match, so a second row with the same kind and number would
    // never be returned.
    const auto it = std::find_if(std::begin(artwork_table), std::end(artwork_table),
                                 [&](const ARTWORK_ITEM& a) { return a.kind == kind && a.id == id; });
    // No match becomes null, which callers must test for. Otherwise the pointer leads to the table
    // row itself, so it needs no freeing.
    return it == std::end(artwork_table) ? nullptr : &*it;
}

// Finds a row by its bare file name. The comparison is exact: case counts, and a folder in front
// spoils the match, so "transport_play_up.bmp" finds the Play row but "x/transport_play_up.bmp"
// gives null.
const ARTWORK_ITEM* find_artwork_file(const std::string& file) {
    // The null test must come first: bitmap and cursor rows have no file name, and comparing a
    // std::string with a null pointer is undefined.
    const auto it = std::find_if(std::begin(artwork_table), std::end(artwork_table),
                                 [&](const ARTWORK_ITEM& a) { return a.file && file == a.file; });
    return it == std::end(artwork_table) ? nullptr : &*it;
}
