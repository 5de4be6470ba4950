#pragma once
// What a failed read means in words, for a part of a file other than the file itself
// (an entry of a library): "<damaged> is damaged: ... in it cannot be read."
#include <string>

std::string damage_reason(int code, const std::string& damaged);
