/*
 * Computes the next text of an edit by parsing it as a number or note, adding the step, clamping
 * and formatting the result.
 */
#include "core/model/spin_steps.h"

#include "core/model/event32.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::size_t MAX_TEXT = 64;
constexpr int FALLBACK_NOTE = 60;

long long leading_integer(const std::string& text) {
    const std::string head = text.substr(0, MAX_TEXT);
    return std::strtoll(head.c_str(), nullptr, 10);   // saturates on overflow, 0 for no digits
}

}  // namespace

bool spin_step_text(const SPIN_FIELD& field, const std::string& text, int step, std::string& result) {
    if (field.mode == SPIN_MODE_NUMBER) {
        // The parsed number is first limited to 2^40 either way, so adding the step cannot
        // overflow even after strtoll has saturated.
        const long long stepped = std::clamp(leading_integer(text), -(1LL << 40), 1LL << 40) + step;
        result = std::to_string(std::clamp<long long>(stepped, field.min, std::max(field.min, field.max)));
        return true;
    }
    if (field.mode == SPIN_MODE_NOTE) {
        const int note = std::clamp(parse_note_name(text.substr(0, MAX_TEXT), FALLBACK_NOTE) + step, 0, 127);
        result = note_name(note, 0);
        return true;
    }
    return false;
}
