/*
 * Turns typed text and steps into track setting values, and those values back into cell text. The
 * typed functions take their number from leading_number, which never fails, so unreadable text
 * counts as 0. Arithmetic is done in long long and brought into the field's range before it is
 * narrowed, so a huge number or step ends at a limit or at the not set marker instead of wrapping.
 * The functions keep no state and can be called in any order.
 */
#include "core/song/track_cell_values.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

namespace {

// Each marker is one above the largest real value, so a clamp whose upper bound is the marker
// turns a number that is too large into not set.
constexpr int NOT_SET = 128;
constexpr int NO_CHANNEL = 16;
constexpr int NO_BANK = 16384;

// The clamp has to come before the cast: 300 limited to 0..128 gives 128, while a bare cast to
// eight bits would give 44.
template <class T>
T limited(long long value, long long low, long long high) {
    return static_cast<T>(std::clamp(value, low, high));
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

int leading_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool negative = false;
    // Only one sign is taken and a digit must follow it directly, so "+-5" and "- 5" both give 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    // The cap at 2^40 keeps the next multiplication by ten inside 64 bits however many digits
    // follow. It is still far above INT_MAX, so the final clamp gives the int limit.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 40);
    return limited<int>(negative ? -value : value, INT_MIN, INT_MAX);
}

std::string signed_text(int value) {
    if (value == 0) return "0";
    return (value > 0 ? "+" : "") + std::to_string(value);
}

std::uint8_t typed_mix_value(std::string_view text) { return limited<std::uint8_t>(leading_number(text), 0, NOT_SET); }

std::uint8_t stepped_mix_value(std::uint8_t value, int delta) {
    // Not set sits below 0 here although it is stored as 128. From not set, +1 gives 0 and +5
    // gives 4, while a step down leaves it not set. From 3, -3 gives 0 and -4 clears the value.
    if (value >= NOT_SET) return delta > 0 ? limited<std::uint8_t>(static_cast<long long>(delta) - 1, 0, 127) : NOT_SET;
    const long long result = static_cast<long long>(value) + delta;
    if (result < 0) return NOT_SET;
    return limited<std::uint8_t>(result, 0, 127);
}

std::string mix_value_text(std::uint8_t value) { return value >= NOT_SET ? "---" : std::to_string(value); }

std::uint8_t typed_pan(std::string_view text) {
    const std::string_view t = trimmed(text);
    // The letter may be typed in either case. Empty text has no letter and falls through to the
    // plain number, giving 0, which is shown as L64.
    const char first = t.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(t.front())));
    long long pan = 0;
    // A letter without a number means the centre, as the missing number reads as 0. "L70" gives
    // -6, limited to 0; "R63" gives 127 and "R64" gives 128, which is not set.
    if (first == 'C') pan = 64;
    else if (first == 'L') pan = 64LL - leading_number(t.substr(1));
    else if (first == 'R') pan = 64LL + leading_number(t.substr(1));
    else pan = leading_number(t);
    return limited<std::uint8_t>(pan, 0, NOT_SET);
}

std::string pan_text(std::uint8_t pan) {
    if (pan >= NOT_SET) return "---";
    if (pan == 64) return "Ctr";
    return pan < 64 ? "L" + std::to_string(64 - pan) : "R" + std::to_string(pan - 64);
}

std::int8_t typed_velocity_offset(std::string_view text) { return limited<std::int8_t>(leading_number(text), -127, 127); }

std::int8_t stepped_velocity_offset(std::int8_t offset, int delta) {
    return limited<std::int8_t>(static_cast<long long>(offset) + delta, -128, 127);
}

std::int16_t typed_time_shift(std::string_view text) {
    return limited<std::int16_t>(leading_number(text), INT16_MIN, INT16_MAX);
}

std::int16_t stepped_time_shift(std::int16_t shift, int delta) {
    return limited<std::int16_t>(static_cast<long long>(shift) + delta, INT16_MIN, INT16_MAX);
}

std::int8_t typed_transpose(std::string_view text) { return limited<std::int8_t>(leading_number(text), -127, 127); }

std::int8_t stepped_transpose(std::int8_t transpose, int delta) {
    return limited<std::int8_t>(static_cast<long long>(transpose) + delta, -127, 127);
}

// The number is widened before 1 is taken off because leading_number can return INT_MIN, where an
// int subtraction would overflow.
std::uint8_t typed_port(std::string_view text) {
    return limited<std::uint8_t>(static_cast<long long>(leading_number(text)) - 1, 0, 31);
}

std::uint8_t stepped_port(std::uint8_t port, int delta) {
    return limited<std::uint8_t>(static_cast<long long>(port) + delta, 0, 31);
}

std::uint8_t typed_channel(std::string_view text) {
    return limited<std::uint8_t>(static_cast<long long>(leading_number(text)) - 1, 0, NO_CHANNEL);
}

// None follows channel index 15: a step up from 15 gives 16, and a step down from 16 returns to
// 15.
std::uint8_t stepped_channel(std::uint8_t channel, int delta) {
    return limited<std::uint8_t>(static_cast<long long>(channel) + delta, 0, NO_CHANNEL);
}

std::string channel_text(std::uint8_t channel) {
    return channel >= NO_CHANNEL ? "---" : std::to_string(channel + 1);
}

std::uint16_t typed_bank(std::string_view text) {
    // "1,5" gives 133 and "128,0" gives 16384, not set. The part after the comma is not held to
    // 0..127, so "0,200" gives 200. With the comma first, the text reads as 0.
    const std::size_t comma = text.find(',');
    if (comma != std::string_view::npos && comma > 0) {
        // Computed wide: a result outside the 14 bits is no bank, never a wrapped one.
        const long long bank = static_cast<long long>(leading_number(text.substr(0, comma))) * 128 +
                               leading_number(text.substr(comma + 1));
        return bank >= 0 && bank < NO_BANK ? static_cast<std::uint16_t>(bank) : NO_BANK;
    }
    return limited<std::uint16_t>(leading_number(text), 0, NO_BANK);
}

std::uint16_t stepped_bank(std::uint16_t bank, int delta) {
    // A stored bank above the marker counts as the marker first, so one step down from any not set
    // value gives 16383.
    return limited<std::uint16_t>(static_cast<long long>(std::min<int>(bank, NO_BANK)) + delta, 0, NO_BANK);
}

std::string bank_text(std::uint16_t bank) { return bank >= NO_BANK ? "---" : std::to_string(bank); }

std::uint8_t typed_patch(std::string_view text) { return limited<std::uint8_t>(leading_number(text), 0, NOT_SET); }

// Unlike a mix value, not set lies above 127 here: a step down from 0 stays at 0, and a step up
// from 127 clears the patch.
std::uint8_t stepped_patch(std::uint8_t patch, int delta) {
    return limited<std::uint8_t>(static_cast<long long>(patch) + delta, 0, NOT_SET);
}

// Both ends lead to not set: 0 with -1 and 127 with +1 give 128. From 128, -1 gives 127 and +1
// stays at 128.
std::uint8_t stepped_fixed_note(std::uint8_t note, int delta) {
    const long long result = static_cast<long long>(note) + delta;
    return result < 0 || result > 127 ? NOT_SET : static_cast<std::uint8_t>(result);
}
