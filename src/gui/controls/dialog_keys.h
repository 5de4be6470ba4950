#pragma once
// Enter in a dialog presses its default button from any field that does not take the
// key itself, as on the original platform. GTK leaves it to each widget: a list box
// activates its row, a drop list opens, and a text entry presses only a GTK default
// widget; so the program decides before the widget sees the key.
#include <functional>

class wxDialog;
class wxKeyEvent;
class wxWindow;

// What Enter (without modifiers) does with the focus on `focus`: a text of several
// lines that can be edited, or one that asks for Enter, keeps it (the event is skipped on to it), a push
// button presses itself, anything else runs `press_default`. False for any other key,
// which is left as it was.
bool handle_dialog_enter(wxKeyEvent& event, wxWindow* focus, const std::function<void()>& press_default);

// Presses the button as a click does (a disabled one does nothing); false when the
// window is no push button.
bool press_push_button(wxWindow* window);

// Installs the dialogs' shared key rules, once, at start-up: every dialog that does not
// handle Enter itself (the template dialogs and Preferences do, with the same rule) gets
// it here, as the key reaches the application last, and presses the dialog's default
// item, else its OK button; Space in a dialog's list chooses, never opens, the row; and
// only the text field with the keys shows a selection.
void install_dialog_keys();
