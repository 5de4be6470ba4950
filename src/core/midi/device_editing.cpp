/*
 * Checks what a user types into the device editors before it goes into a record. Each check
 * returns a refusal text, or an empty string when the value may be used. Names are cut in place to
 * the record's size, and a number reaches its out parameter only when accepted. A rename is also
 * compared with the device table.
 */
#include "core/midi/device_editing.h"

#include "core/midi/device_configuration.h"
#include "core/midi/device_text.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace {

struct NUMBER_FIELD_RULE {
    int min;
    int max;
    const char* refusal;
};

// Indexed by ItemNumberField, so the rows must keep the enum's order.
const NUMBER_FIELD_RULE NUMBER_FIELD_RULES[] = {
    {0, static_cast<int>(DEVICE_NO_BANK), "Bank number must be between 0 and 16384."},
    {0, 128, "Patch number must be between 0 and 128."},
    {-127, 127, "Velocity offset must be between -127 and 127."},
    {-127, 127, "Transpose value must be between -127 and 127."},
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string read_item_number(ItemNumberField field, std::string_view text, int& out) {
    const NUMBER_FIELD_RULE& rule = NUMBER_FIELD_RULES[field];
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (rule.min >= 0 && !text.empty() && text.front() == '-') return rule.refusal;
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts no leading blanks or plus sign, hence the trimming above. The end test
    // refuses trailing text such as "12a".
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < rule.min ||
        value > rule.max)
        return rule.refusal;
    out = static_cast<int>(value);
    return {};
}

std::string check_item_name(std::string& name, const char* comma_message) {
    // Cut before the comma test, so only the part that is kept can be refused.
    name = devtext::cut_utf8(name, PATCH_NAME_MAX);
    if (name.find(',') != std::string::npos) return comma_message;
    return {};
}

std::string apply_device_rename(MIDI_DEVICE& device, std::string name) {
    if (std::string refusal = check_device_name(name); !refusal.empty()) return refusal;
    const std::string old_name(device.name_view());
    // Must come before the table search, which would otherwise find the device's own entry and
    // refuse the name.
    if (devtext::equals_ignore_case(name, old_name)) return {};
    if (find_device_index(name)) return name + " is already in use.";
    devtext::copy_name(device.name, DEVICE_NAME_SIZE, name);
    return {};
}

DEVICE_PATCH untitled_patch() {
    DEVICE_PATCH patch{};
    devtext::copy_name(patch.name, PATCH_NAME_SIZE, "Untitled Patch");
    return patch;
}

DRUM_KIT untitled_kit() {
    DRUM_KIT kit{};
    devtext::copy_name(kit.name, PATCH_NAME_SIZE, "Untitled Drum Kit");
    return kit;
}
