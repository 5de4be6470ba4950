#pragma once
// Fills the shell's hooks with the document subsystem's start-up and exit work: the
// harmony presets and the track and event list layout files, all in the
// configuration folder. The application calls this once, before its start-up steps.
void install_document_shell_hooks();
