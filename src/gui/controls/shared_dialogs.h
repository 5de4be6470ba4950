#pragma once
// The small questions every part of the program asks, each a modal dialog owned by the
// active window: a number, a line of text, a clock length. The Choose, Errors and
// Overwrite? dialogs are classes of their own (CChooseDlg, CErrorsDlg, COverwriteDlg).
#include "gui/controls/dialog_template.h"

#include <cstddef>
#include <functional>
#include <string>

class CShadedButton;
class wxWindow;

inline constexpr int NO_HELP = -1;
// A topic for F1 that takes the key and shows nothing (a greyed Help button's).
inline constexpr int NO_TOPIC_SHOWN = -3;

// A number in min..max (no range when either is -1); the Help button shows the topic
// unless the help id is -1. True on OK with the value stored; Cancel leaves it alone.
bool enter_number(int& value, const std::string& title, const std::string& prompt, int min, int max, int help_id);
// The edited text after OK, an empty text after Cancel.
std::string enter_text(const std::string& initial, const std::string& title, const std::string& prompt,
                       int help_id);
// The buffer's text is the initial text; after OK the edited text is copied back, cut
// at a character boundary to size - 1 bytes and ended with a NUL. Cancel leaves it.
bool enter_text_buffer(char* buffer, std::size_t size, const std::string& title, const std::string& prompt,
                       int help_id);
// A clock length typed or picked from the note values; 0 after Cancel.
unsigned enter_clocks(unsigned initial, const std::string& title, const std::string& prompt, int help_id);

// The window a question belongs to: the active one, else the main window.
wxWindow* question_owner();
// The Help button's job: the topic, when there is one.
void show_dialog_help(int help_id, wxWindow* owner);
// F1 in the window or any control in it (the help event rising to it) shows the topic
// over it, as the window's Help button does; NO_TOPIC_SHOWN shows nothing, another topic
// below 0 lets the event rise on.
void answer_help_key(wxWindow* window, std::function<int()> topic);
void answer_help_key(wxWindow* window, int topic);
// A dialog laid out in code: its Help button (wxID_HELP) and F1 show the topic.
void bind_dialog_help(wxWindow* dialog, int topic);
// A button that stays where its template put it, shaded as the dialog buttons are,
// its focus drawn flat.
void shade_in_place(CShadedButton* button);
