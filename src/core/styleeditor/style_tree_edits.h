#pragma once
// The style tree's editing without its window: where a dragged item may land and what
// the drop does to the store, copy and paste of style items through the program's
// clipboard, and renaming. Every change to the store records its undo item first; the
// window rebuilds the tree and selects `id` afterwards.
#include "core/styles/style_records.h"

#include <cstdint>
#include <string>

class CCopyBuffer;
class CSong;

// An item of drag_level may land on one of its own level or the level just above
// (levels as find_style_item_by_id gives them; the song is never dragged).
bool style_drop_level_fits(int drag_level, int target_level);

enum class STYLE_EDIT_OUTCOME {
    NOTHING,   // nothing applies; nothing changed
    REFUSED,   // a drop that would change nothing: the user hears a beep
    DONE,
    FAILED,    // error holds the code (ERR_USE_ERROR_STRING: the text is in g_error_text)
};

struct STYLE_EDIT_RESULT {
    STYLE_EDIT_OUTCOME outcome = STYLE_EDIT_OUTCOME::NOTHING;
    int error = 0;
    std::uint32_t id = 0;          // the item to select after DONE
    bool modified = false;         // the document is to be marked modified
    bool items_hint = false;       // views are to be told the style items changed
    bool display_hint = false;     // ... and then that their display changed
};

// Drops the item `drag_id` on the item `target_id`: within one parent a move (or with
// copy a duplicate) just before the target, or last when the target is the parent;
// into another parent a copy there, the original then deleted unless copying. A groove
// landing among transitions becomes a transition and the reverse.
STYLE_EDIT_RESULT drop_style_item(CSong& song, std::uint32_t drag_id, std::uint32_t target_id, bool copy);

// Copies the item into the clipboard (a riff without its solo flag). False for the
// song or an unknown id; an out-of-memory copy is reported in error.
bool copy_style_item(CSong& song, CCopyBuffer& clipboard, std::uint32_t id, int* error = nullptr);
// Whether the clipboard's content fits the item at the level (0: nothing selected).
bool style_paste_fits(int level, std::uint32_t content);
// Appends a copy of the clipboard's item where the selected item `id` takes it.
STYLE_EDIT_RESULT paste_style_item(CSong& song, const CCopyBuffer& clipboard, std::uint32_t id);

// The text a rename stores for an item of the level, as its field holds it (cut at a
// character boundary); the song's title is not cut.
std::string style_name_fitted(int level, const std::string& text);
// Stores the new name. False when the id names no item.
bool rename_style_item(CSong& song, std::uint32_t id, const std::string& text);
