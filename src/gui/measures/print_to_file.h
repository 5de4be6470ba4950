#pragma once
// Print to File in the system's print dialog: without a word from the program GTK
// proposes "output.pdf" in the current folder (the program folder when started from
// there); the chord sheet proposes a PDF beside its song, named after it.
#include <string>

class CVorbelDoc;
class wxPrintData;
class wxPrintDialogData;

// The PDF a song's chord sheet is proposed to print to (see proposed_print_path).
std::string print_file_for(CVorbelDoc* doc);
// Sets the file the dialog's Print to File proposes. GTK's print settings are reached
// through the library wx already loaded; false when they cannot be (another toolkit).
bool propose_print_file(wxPrintData& data, const std::string& path);
// The proposed file's URI in the print data, "" when none.
std::string proposed_print_uri(wxPrintData& data);
// What the print dialog of a song's chord sheet starts from: every page, and Print to
// File proposing the song's PDF.
void prepare_print_dialog_data(wxPrintDialogData& data, CVorbelDoc* doc);
// The printer and its settings chosen at the last print of this run (Print to File, a
// printer, paper ...), where the next print dialog starts; the defaults before.
const wxPrintData& kept_print_data();
void keep_print_data(const wxPrintData& data);
