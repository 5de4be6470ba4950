/*
 * Binds the help event and plain F1 to the same help call; the char hook skips other keys, which
 * would otherwise never reach the controls.
 */
#include "gui/midi/help_key.h"

#include "gui/controls/shared_dialogs.h"

#include <wx/event.h>
#include <wx/window.h>

void bind_help_key(wxWindow* dialog, int help_topic) {
    dialog->Bind(wxEVT_HELP, [dialog, help_topic](wxHelpEvent&) { show_dialog_help(help_topic, dialog); });
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog, help_topic](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers()) show_dialog_help(help_topic, dialog);
        else event.Skip();
    });
}
