/*
 * Offers a table of interval names as a popup menu and writes the chosen one back as a number of
 * semitones. The table index, the semitone count and the offset from INTERVAL_FIRST_COMMAND are
 * one number, so filling the menu, checking the current value and decoding a command need no
 * search. An entry without a name gets no item and is refused if its command arrives.
 */
#include "gui/controls/CIntervalDropArrow.h"

#include "gui/controls/CPopupMenu.h"
#include "gui/controls/CValueEdit.h"

#include <string>

namespace {

struct INTERVAL_NAME {
    const char* name;
    const char* description;   // null: none
};

// By semitones; 23 has no item.
constexpr INTERVAL_NAME INTERVALS[25] = {
    {"Unison", nullptr},         {"b2", "(flat 2nd)"},       {"2", "(second)"},
    {"b3", "(flat 3rd)"},        {"3", "(major 3rd)"},       {"4", "(perfect 4th)"},
    {"#4/b5", "(sharp 4th / flat 5th)"}, {"5", "(perfect 5th)"}, {"#5/b6", "(sharp 5th / flat 6th)"},
    {"6", "(6th)"},              {"b7", "(flat 7th)"},       {"7", "(major 7th)"},
    {"Octave", nullptr},         {"b9", "(flat 9th)"},       {"9", "(9th)"},
    {"#9", "(sharp 9th)"},       {"3", "(3rd up one octave)"}, {"11", "(11th)"},
    {"#11", "(sharp 11th)"},     {"5", "(5th up one octave)"}, {"b13", "(flat 13th)"},
    {"13", "(13th)"},            {"#13", "(sharp 13th)"},    {nullptr, nullptr},
    {"Double Octave", nullptr},
};

constexpr int OCTAVE = 12;
constexpr int LAST_INTERVAL = 24;

}  // namespace

std::string interval_menu_text(int semitones) {
    // The range tests come first, so the table is not read outside 0 to 24.
    if (semitones < 0 || semitones > LAST_INTERVAL || !INTERVALS[semitones].name) return {};
    const INTERVAL_NAME& i = INTERVALS[semitones];
    // GTK takes what follows a tab as the item's shortcut, so the description follows
    // the name after blanks only.
    return i.description ? std::string(i.name) + "    " + i.description : i.name;
}

int CIntervalDropArrow::fill_menu(CPopupMenu& menu) {
    if (negatives_allowed()) {
        menu.append("(Hold Control key for negative values)", INTERVAL_HINT_COMMAND);
        menu.append_separator();
    }
    for (int semitones = 0; semitones <= LAST_INTERVAL; ++semitones) {
        if (semitones == OCTAVE) menu.append_separator();
        const std::string text = interval_menu_text(semitones);
        if (!text.empty()) menu.append(text, INTERVAL_FIRST_COMMAND + semitones);
    }
    const int value = m_buddy->get_value();
    // A value of 7 checks command 107, the perfect 5th; a value outside the table, such as -3,
    // leaves every item unchecked.
    if (value >= 0 && value <= LAST_INTERVAL) menu.check(INTERVAL_FIRST_COMMAND + value, true);
    return 1;
}

void CIntervalDropArrow::on_menu_choice(int command) {
    const int semitones = command - INTERVAL_FIRST_COMMAND;
    // The hint line has a command too: 2435 - 100 = 2335 lies past the table, so choosing it
    // writes nothing.
    if (semitones >= 0 && semitones <= LAST_INTERVAL && INTERVALS[semitones].name) write_choice(semitones);
}
