/*
 * Holds the snap menu as one table and converts between its commands and a snap setting, which is
 * an on flag and a number of clocks. Checking an item searches by clocks, choosing one searches by
 * command. Both searches pass over rows with 0 clocks, so separators and the two special items
 * never count as note values.
 */
#include "core/document/snap_values.h"

namespace {

// A quarter note is 120 clocks; dotted is 3/2 and triplet 2/3 of a value, so the 8th gives 60, 90
// and 40. The 64th would be 7.5 and is cut to 7.
constexpr SNAP_MENU_ITEM ITEMS[] = {
    {SNAP_NONE_COMMAND, "&No Snap", 0},
    {0, nullptr, 0},
    {32904, "Whole Note", 480},
    {0, nullptr, 0},
    {32899, "Half Note", 240},
    {32897, "Dotted Half Note", 360},
    {0, nullptr, 0},
    {32901, "Quarter Note", 120},
    {32898, "Dotted Quarter Note", 180},
    {0, nullptr, 0},
    {32894, "8th Note", 60},
    {32896, "Dotted 8th Note", 90},
    {32903, "Triplet 8th Note", 40},
    {0, nullptr, 0},
    {32891, "16th Note", 30},
    {32895, "Dotted 16th Note", 45},
    {32902, "Triplet 16th Note", 20},
    {0, nullptr, 0},
    {32892, "32nd Note", 15},
    {0, nullptr, 0},
    {32893, "64th Note", 7},
    {0, nullptr, 0},
    {SNAP_OTHER_COMMAND, "Other...", 0},
};

const SNAP_MENU_ITEM* note_value(int command) {
    for (const SNAP_MENU_ITEM& item : ITEMS)
        if (item.command == command && item.clocks > 0) return &item;
    return nullptr;
}

}  // namespace

std::span<const SNAP_MENU_ITEM> snap_menu_items() { return ITEMS; }

int snap_checked_command(bool snap_on, int snap_clocks) {
    if (!snap_on) return SNAP_NONE_COMMAND;
    for (const SNAP_MENU_ITEM& item : ITEMS)
        if (item.clocks > 0 && item.clocks == snap_clocks) return item.command;
    return SNAP_OTHER_COMMAND;
}

bool apply_snap_command(int command, int& snap_on, int& snap_clocks) {
    if (command == SNAP_NONE_COMMAND) {
        snap_on = 0;
        return true;
    }
    const SNAP_MENU_ITEM* item = note_value(command);
    if (!item) return false;
    snap_on = 1;
    snap_clocks = item->clocks;
    return true;
}

void apply_other_snap_clocks(int clocks, int& snap_on, int& snap_clocks) {
    snap_on = clocks != 0 ? 1 : 0;
    // The 0 that turns snap off is stored as well, so the earlier clocks are lost here.
    snap_clocks = clocks;
}
