/*
 * Offers note lengths from one table, which serves to build the menu, to check the item equal to
 * the edit's value and to turn a chosen command back into clocks. The choice is written through
 * the base class, which may negate it; "Other..." asks for a number instead.
 */
#include "gui/controls/CDurationDropArrow.h"

#include "gui/controls/CPopupMenu.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"

#include <climits>

namespace {

struct NOTE_VALUE {
    int command;
    const char* text;   // null: a separator
    int clocks;
};

// In menu order.
constexpr NOTE_VALUE NOTE_VALUES[] = {
    {201, "2 Whole notes", 960},     {202, "Whole note", 480},     {203, "Dotted half note", 360},
    {204, "Half note", 240},         {205, "Dotted quarter note", 180}, {206, "Quarter note", 120},
    {207, "Dotted 8th note", 90},    {208, "8th note", 60},        {209, "Dotted 16th note", 45},
    {210, "16th note", 30},          {211, "32nd note", 15},       {0, nullptr, 0},
    {212, "Triplet 8th note", 40},   {213, "Triplet 16th note", 20}, {0, nullptr, 0},
    {DURATION_NONE_COMMAND, "None", 0}, {0, nullptr, 0},
};

// Separators share command 0 and are skipped by their null text.
const NOTE_VALUE* find_command(int command) {
    for (const NOTE_VALUE& v : NOTE_VALUES)
        if (v.text && v.command == command) return &v;
    return nullptr;
}

}  // namespace

int CDurationDropArrow::fill_menu(CPopupMenu& menu) {
    if (negatives_allowed()) {
        menu.append("(Hold Control key for negative values)", DURATION_HINT_COMMAND);
        menu.append_separator();
    }
    for (const NOTE_VALUE& v : NOTE_VALUES) {
        if (v.text) menu.append(v.text, v.command);
        else menu.append_separator();
    }
    menu.append("Other...", DURATION_OTHER_COMMAND);
    // The first match in the order of the commands 200 to 213.
    const int value = m_buddy->get_value();
    // Every command from 200 to 213 needs a table row, as the result is used without a null test.
    // A value of 120 checks 206; one that is not in the table, such as 100, checks nothing.
    for (int command = DURATION_NONE_COMMAND; command < DURATION_OTHER_COMMAND; ++command) {
        if (find_command(command)->clocks == value) {
            menu.check(command, true);
            break;
        }
    }
    return 1;
}

void CDurationDropArrow::on_menu_choice(int command) {
    if (command == DURATION_OTHER_COMMAND) {
        int value = m_buddy->get_value();
        // Written directly, so Control does not negate a typed number.
        if (enter_number(value, "Clock value", "Enter clock value:", INT_MIN, INT_MAX, -1)) m_buddy->set_value(value);
        return;
    }
    // A dismissed menu (-1) and the hint item have no row, so the edit keeps its value.
    if (const NOTE_VALUE* v = find_command(command)) write_choice(v->clocks);
}
