#pragma once
// Named settings of musicians and riffs that the style text sets with "set <name> <values>",
// each value range-checked against its field.
#include "content_text.h"
#include "core/styles/style_records.h"

#include <string>
#include <vector>

namespace content {

void set_musician_field(MUSICIAN_STYLE& m, const TEXT_LINE& line);  // "set <name> <value...>"
void set_riff_field(RIFF& r, const std::string& name, const std::string& value, const TEXT_LINE& line);

}  // namespace content
