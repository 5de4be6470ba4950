#pragma once
// Writes the program's default content from the text files of a content folder: the
// compiler setups, the progression styles, the band and drum styles and the song
// templates, each through the program's own writers, into an output folder laid out
// like the program folder:
//   Application Data/Compiler/<setup>.csp
//   Progression Styles/<name>.prog
//   Band Styles/<name>.bsty, Drum Styles/<name>.dsty
//   Templates/<name>.cmt
//   Grooves/, Transitions/, Musicians/ and Templates/MIDI To Style/ (libraries.h)
// The same text gives the same bytes on every run.
#include <string>
#include <vector>

namespace content {

// The style patch table is read from `stypatch_ini` (the shipped one). Returns the
// files written, relative to `out_root`; throws TextError on any fault.
std::vector<std::string> write_default_content(const std::string& content_dir, const std::string& stypatch_ini,
                                               const std::string& out_root);

}  // namespace content
