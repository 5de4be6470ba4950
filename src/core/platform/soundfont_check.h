#pragma once
// The structure check of a SoundFont file, internal to the platform library.
#include <string>

namespace plat::detail {

// Why the file cannot be loaded as a SoundFont ("not a SoundFont", "file is cut off",
// "the presets are damaged" ...), from its RIFF structure: every chunk within the
// file and the chunk that holds it, the parts and tables a SoundFont needs, whole
// records in each table, and every index of a table within the table it names.
// Empty when it is sound. The sample data itself is not read.
std::string soundfont_structure_fault(const std::string& path);

}  // namespace plat::detail
