#pragma once
// Exchanging the style patch table as ".spn" files of the devices folder, apart from
// the dialogs that choose the file: the export's file name and the import with its
// messages and the restore of the old table after a failure.
#include <string>

// The typed export file name without folder: trailing blanks removed, cut at its
// last '.' unless that is its first character, ".spn" appended. Empty when nothing
// is left to name a file.
std::string export_spn_file_name(std::string typed);

// Replaces the global table with the ".spn" file labelled with the device name. 1 on
// success (after the success box); 0 after the failure's messages, the table then as
// it was.
int import_style_patch_file(const std::string& device_name);
