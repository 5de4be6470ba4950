#pragma once
// printf formatting into a std::string of any length (the developer listings and reports).
#include <string>

std::string printf_text(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
