#pragma once
// The style editor tool bar without its window: the buttons, the items of its eight
// drop-down menus, and which of them the selection enables (with the texts that follow
// the selection). These are the rules of the commands themselves; the window further
// disables what it cannot carry out yet.
#include "core/styles/style_records.h"

#include <span>
#include <string>

class CSong;
class CSongTrack;

enum STYLE_TOOL_BUTTON : int {
    STB_NEW = 2885,
    STB_LOAD = 2886,
    STB_SAVE = 2887,
    STB_DELETE = 2888,
    STB_PARENT = 2889,
    STB_CUT = 2890,
    STB_COPY = 2891,
    STB_PASTE = 2892,
    STB_COMPOSE = 2893,
    STB_PUNCH_LOOP = 2894,
    STB_COMPILE = 2895,
    STB_ASSIGN = 2896,
    STB_STYLE_BUILDER = 2897,
    STB_EXPAND = 2898,
    STB_GO_TO_MEASURE = 2899,
    STB_GO_TO_TRACK = 2900,
    STB_REWIND = 2901,
    STB_STOP = 2902,
    STB_PLAY = 2903,
    STB_REWIND_AND_PLAY = 2904,
    STB_FAST_FORWARD = 2905,
};

struct STYLE_TOOL_BUTTON_INFO {
    int id;
    unsigned bitmap;
    unsigned disabled_bitmap;   // 0: none
    bool fires_on_press;
    bool separator_after;
    const char* tip;
};
// In screen order.
std::span<const STYLE_TOOL_BUTTON_INFO> style_tool_buttons();

// Menu commands of the drop-down menus.
namespace stcmd {
inline constexpr int ASSIGN_BAND_STYLE = 33082, ASSIGN_ALL_MUSICIANS = 33083, ASSIGN_MUSICIAN = 33084,
                     CLEAR_MUSICIAN_TRACK = 33085, CLEAR_ALL_TRACKS = 33086, LOAD_BAND_STYLE = 33087,
                     LOAD_IN_STYLE_BUILDER = 33088, LOAD_MUSICIAN = 33089, LOAD_GROOVES = 33090,
                     LOAD_TRANSITIONS = 33091, LOAD_RIFF = 33092, SAVE_BAND_STYLE = 33093, SAVE_DRUM_STYLE = 33094,
                     SAVE_MUSICIAN = 33095, SAVE_MULTIPLE_MUSICIANS = 33096, SAVE_GROOVE = 33097,
                     SAVE_TRANSITION = 33098, SAVE_RIFF = 33099, EXPORT_RIFF = 33100, EXPORT_RIFF_CLIPBOARD = 33101,
                     IMPORT_MIDI_INTO_RIFF = 33102, NEW_BAND_STYLE = 33103, NEW_WITH_STYLE_BUILDER = 33104,
                     NEW_HARMONY_MUSICIAN = 33105, NEW_GROOVE = 33106, NEW_TRANSITION = 33107, NEW_RIFF = 33108,
                     NEW_BASS_MUSICIAN = 33109, NEW_RHYTHM_MUSICIAN = 33110, NEW_DRUM_MUSICIAN = 33111,
                     NEW_DRUM_FILL_MUSICIAN = 33112, NEW_MELODY_MUSICIAN = 33113, REMOVE_UNUSED = 33114,
                     DELETE_GROOVES = 33115, DELETE_TRANSITIONS = 33116, DELETE_RIFFS = 33117, DELETE_CURRENT = 33118,
                     PASTE = 33119, PASTE_AND_ASSIGN = 33120, PASTE_MIDI_INTO_RIFF = 33121, COMPILE_RIFF = 33122,
                     QUICK_COMPILE_RIFF = 33123, EXPAND_ALL = 33124, COLLAPSE_ALL = 33125,
                     COLLAPSE_MUSICIANS = 33126, COLLAPSE_GROOVES = 33127, COLLAPSE_TRANSITIONS = 33128,
                     COLLAPSE_GROOVES_AND_TRANSITIONS = 33129;
}  // namespace stcmd

struct STYLE_TOOL_MENU_ITEM {
    int command;   // 0: a separator
    const char* text;
};
// The items of a drop-down button's menu; empty for a button without one.
std::span<const STYLE_TOOL_MENU_ITEM> style_tool_menu(int button_id);

// What the rules take from the tree besides the selected item's path.
struct STYLE_TREE_FACTS {
    int item_count = 0;            // nodes in the tree
    bool label_editing = false;
    bool can_copy = false;
    bool can_cut = false;
    bool can_paste = false;
    bool clipboard_has_midi_file = false;
};

bool style_tool_button_enabled(int button_id, CSong& song, const STYLE_ITEM_PATH& path, const STYLE_TREE_FACTS& facts);

struct STYLE_TOOL_MENU_STATE {
    bool enabled = false;
    std::string text;   // empty: the item's own text
};
STYLE_TOOL_MENU_STATE style_tool_menu_state(int command, CSong& song, const STYLE_ITEM_PATH& path,
                                            const STYLE_TREE_FACTS& facts);

// The song track a musician plays on: the drum fill track for a drum fill musician,
// else the track its id names; null when there is none.
CSongTrack* musician_track(CSong& song, const MUSICIAN_STYLE& musician);
// Whether the musician plays on a style track of a placed band style (Go to track).
bool musician_on_style_track(CSong& song, const STYLE_ITEM_PATH& path);
