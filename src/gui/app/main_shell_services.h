#pragma once
// Puts the main window's and the application's answers behind the shell services
// that the windows below the shell use.
void install_shell_services();
