#pragma once
// Fills the headless code's message-box, wait-cursor and progress hooks (and the
// engine's message box) with wxWidgets implementations, and has every modal dialog that
// ends give the keyboard back to the one still open under it.
void install_wx_ui_hooks();
