#pragma once
// Fills the headless code's message-box, wait-cursor and progress hooks (and the
// engine's message box) with wxWidgets implementations.
void install_wx_ui_hooks();
