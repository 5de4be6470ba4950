#pragma once
// Fills the hooks of the measures window's developer test menu with the application's
// settings, engine and window commands.
void install_test_menu_hooks();
