#pragma once
// Connects the document's dialogs (export settings, undo history, Add Progression
// Style, Remove Unused Band Styles, the clock length question) to the hooks through
// which the commands and the file code reach them.
void install_document_dialog_hooks();
