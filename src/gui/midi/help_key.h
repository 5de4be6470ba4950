#pragma once
// F1 and the help event show a dialog's help topic, as its Help button does.
class wxWindow;

void bind_help_key(wxWindow* dialog, int help_topic);
