#pragma once
// The named compiler setups (".csp") and progression styles (".prog") of the content,
// read from their text files.
#include "content_text.h"
#include "core/styles/compiler_setup.h"
#include "core/styles/progression_settings.h"

#include <string>
#include <vector>

namespace content {

struct COMPILER_PRESET {
    std::string name;
    COMPILER_SETUP setup{};
};

// Compile kind code of a short name ("fixup", "chord", "drums" ...) or of the compile
// kind's own text; -1 for neither.
int compile_kind_of(const std::string& name);

std::vector<COMPILER_PRESET> read_compiler_presets(const std::string& path);
std::vector<PROGRESSION_SETTINGS> read_progression_presets(const std::string& path);

// The preset of that name; a TextError naming `line` when there is none.
const COMPILER_PRESET& find_compiler_preset(const std::vector<COMPILER_PRESET>& presets, const std::string& name,
                                            const TEXT_LINE& line);
const PROGRESSION_SETTINGS& find_progression_preset(const std::vector<PROGRESSION_SETTINGS>& presets,
                                                    const std::string& name, const TEXT_LINE& line);

}  // namespace content
