/*
 * Gives the commands of the measures view their fixed integers, each used once. The values are
 * neither consecutive nor in order, so a new one has to be compared with the whole list.
 */
#pragma once
// The command numbers of the measures view (its menu, keys and context menu).
namespace mcmd {
inline constexpr int PREVIEW_CHORDS_ON_CLICK = 32843;
inline constexpr int EDIT_CHORD = 32839;
inline constexpr int PUNCH_IN_BEFORE_MEASURE = 32844;
inline constexpr int PUNCH_OUT_AFTER_MEASURE = 32845;
inline constexpr int SET_PUNCH_IN = 32851;
inline constexpr int SET_PUNCH_OUT = 32852;
inline constexpr int SET_LOOP_TO_PUNCH = 32848;
inline constexpr int SET_PUNCH_TO_LOOP = 32853;
inline constexpr int SET_LOOP_FROM = 32846;
inline constexpr int SET_LOOP_TO = 32847;
inline constexpr int SET_LOOP_TO_SELECTION = 32849;
inline constexpr int SET_PUNCH_TO_SELECTION = 32854;
inline constexpr int SET_PUNCH_AND_LOOP_TO_SELECTION = 32850;
inline constexpr int LOOP_FOLLOWS_PUNCH = 32841;
inline constexpr int CHANGE_MEASURES_PER_LINE = 32831;
inline constexpr int SNAP = 32855;
inline constexpr int VIEW_TOOL_BAR = 32862;
inline constexpr int DELETE_MEASURES_KEY = 32836;
inline constexpr int DELETE_CHORDS = 32837;
// The six hash and slash commands fill 32856 to 32861 without a gap, but not in the order listed:
// HASH_16TH has the lowest number and HASH_TRIPLET the highest.
inline constexpr int HASH_8TH = 32857;
inline constexpr int HASH_16TH = 32856;
inline constexpr int HASH_TRIPLET = 32861;
inline constexpr int SLASH_8TH = 32860;
inline constexpr int HASH_QUARTER = 32859;
inline constexpr int HASH_NONE = 32858;
inline constexpr int DRUM_FILL_POPUP = 32838;
// Far below the others, which lie between 32831 and 32862.
inline constexpr int CONTEXT_MENU_KEY = 32781;
inline constexpr int CHORD_ENHARMONICS = 32833;
inline constexpr int EDIT_COMMENTS = 32834;
inline constexpr int EDIT_PART_NAME = 32842;
}  // namespace mcmd
