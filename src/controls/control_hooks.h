#pragma once
// Connects the headless code to the dialogs and the clipboard of this folder: the
// path object's file dialog and folder browser, the style tools' folder browser and
// the text writer of the developer dumps. Start-up calls it once.
void install_control_hooks();
