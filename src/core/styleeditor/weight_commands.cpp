/*
 * Supplies the menus of the weight pages and carries out their commands on a list of targets. A
 * menu id is turned into an item by find_weight_item, and the item's command goes to
 * apply_weight_command together with targets that point into the style records, so changes land
 * there directly. For the command that takes a number, offered_weight gives the starting value and
 * remember_weight keeps the entered one in a slot shared by the whole program.
 */
#include "core/styleeditor/weight_commands.h"

#include "core/base/settings_values.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace {

// Indexed by the value of WEIGHT_KIND, so a new kind needs another slot here. An empty slot means
// that no number has been offered or entered yet.
std::array<std::optional<int>, 3> g_offered_weight;

const char* noun(WEIGHT_KIND kind) {
    switch (kind) {
        case WEIGHT_KIND::GROOVE: return "Groove";
        case WEIGHT_KIND::TRANSITION: return "Transition";
        default: return "Riff";
    }
}

}  // namespace

std::vector<WEIGHT_MENU_ITEM> weight_menu(WEIGHT_KIND kind) {
    const std::string n = noun(kind);
    // Each undo name is later used as a printf format, so a percent sign in it must belong to a %i
    // or be doubled.
    return {
        {500, WEIGHT_COMMAND::CLEAR, "Clear All " + n + " Weights", "Clear All " + n + " Weights"},
        {501, WEIGHT_COMMAND::SET_20, "Set All " + n + " Weights To 20", "Set All " + n + " Weights to 20"},
        {502, WEIGHT_COMMAND::SET_50, "Set All " + n + " Weights To 50", "Set All " + n + " Weights to 50"},
        {503, WEIGHT_COMMAND::SET_N, "Set All " + n + " Weights To...", "Set All " + n + " Weights to %i"},
        {0, WEIGHT_COMMAND::NONE, "", ""},
        {508, WEIGHT_COMMAND::DOUBLE, "Double All " + n + " Weights", "Double " + n + " Weights"},
        {509, WEIGHT_COMMAND::HALVE, "Halve All " + n + " Weights", "Halve " + n + " Weights"},
        {0, WEIGHT_COMMAND::NONE, "", ""},
        {504, WEIGHT_COMMAND::SOLO, "Solo All " + n + "s", "Solo All " + n + " Weights"},
        {505, WEIGHT_COMMAND::UNSOLO, "Un-solo All " + n + "s", "Unsolo All " + n + " Weights"},
        {0, WEIGHT_COMMAND::NONE, "", ""},
        {506, WEIGHT_COMMAND::MUTE, "Mute All " + n + "s", "Mute All " + n + " Weights"},
        {507, WEIGHT_COMMAND::UNMUTE, "Un-mute All " + n + "s", "Unmute All " + n + " Weights"},
    };
}

WEIGHT_MENU_ITEM find_weight_item(WEIGHT_KIND kind, int id) {
    for (const WEIGHT_MENU_ITEM& i : weight_menu(kind))
        if (i.id != 0 && i.id == id) return i;
    return {0, WEIGHT_COMMAND::NONE, "", ""};
}

std::string weight_undo_name(const WEIGHT_MENU_ITEM& item, int n) {
    char text[96];
    std::snprintf(text, sizeof text, item.undo_name.c_str(), n);
    return text;
}

int weight_after(WEIGHT_COMMAND command, int weight, int n) {
    switch (command) {
        case WEIGHT_COMMAND::CLEAR: return 0;
        case WEIGHT_COMMAND::SET_20: return 20;
        case WEIGHT_COMMAND::SET_50: return 50;
        case WEIGHT_COMMAND::SET_N: return std::clamp(n, 0, 127);
        // A weight of 70 would double to 140 and is held at 127.
        case WEIGHT_COMMAND::DOUBLE: return weight == 0 ? 0 : std::min(2 * weight, 127);
        // Dividing 1 by 2 gives 0, which is raised to 1; a weight of 5 becomes 2.
        case WEIGHT_COMMAND::HALVE: return weight == 0 ? 0 : std::max(weight / 2, 1);
        default: return weight;
    }
}

// The targets point into the vorbin's own riffs, so they must be used before that list is resized
// or destroyed.
std::vector<WEIGHT_TARGET> riff_targets(VORBIN_STYLE& vorbin) {
    std::vector<WEIGHT_TARGET> out;
    for (RIFF& r : vorbin.riffs) out.push_back({&r.weight, &r.flags2, RIFF_F2_MUTED, RIFF_F2_SOLO});
    return out;
}

std::vector<WEIGHT_TARGET> vorbin_targets(CStyleArray<VORBIN_STYLE, MAX_VORBIN_STYLES>& list) {
    std::vector<WEIGHT_TARGET> out;
    for (VORBIN_STYLE& v : list) out.push_back({&v.weight, &v.flags, VORBIN_MUTED, VORBIN_SOLO});
    return out;
}

void apply_weight_command(const std::vector<WEIGHT_TARGET>& targets, WEIGHT_COMMAND command, int n) {
    for (const WEIGHT_TARGET& t : targets) {
        std::uint8_t& flags = *t.flags;
        switch (command) {
            case WEIGHT_COMMAND::SOLO: flags |= t.solo_bit; break;
            case WEIGHT_COMMAND::UNSOLO: flags &= static_cast<std::uint8_t>(~t.solo_bit); break;
            case WEIGHT_COMMAND::MUTE: flags |= t.mute_bit; break;
            case WEIGHT_COMMAND::UNMUTE: flags &= static_cast<std::uint8_t>(~t.mute_bit); break;
            // NONE also ends up here and writes back the weight it found, as weight_after returns
            // it unchanged.
            default: *t.weight = static_cast<std::uint8_t>(weight_after(command, *t.weight, n));
        }
    }
}

int offered_weight(WEIGHT_KIND kind) {
    std::optional<int>& slot = g_offered_weight[static_cast<std::size_t>(kind)];
    // The setting is read once and then kept, so a later change to it has no effect until the slot
    // is reset.
    if (!slot) slot = std::clamp<int>(g_settings_values.default_weight, 0, 127);
    return *slot;
}

void remember_weight(WEIGHT_KIND kind, int n) { g_offered_weight[static_cast<std::size_t>(kind)] = n; }

void forget_offered_weights() {
    for (auto& slot : g_offered_weight) slot.reset();
}

std::vector<std::uint8_t> delete_marks(const std::vector<WEIGHT_TARGET>& targets, WEIGHT_DELETE which) {
    std::vector<std::uint8_t> marks;
    for (const WEIGHT_TARGET& t : targets) {
        bool del = which == WEIGHT_DELETE::ALL;
        if (which == WEIGHT_DELETE::MUTED) del = (*t.flags & t.mute_bit) != 0;
        // Mute flags play no part here: a muted item of weight 10 stays under UNWEIGHTED, an
        // unmuted one of weight 0 goes.
        if (which == WEIGHT_DELETE::UNWEIGHTED) del = *t.weight == 0;
        marks.push_back(del ? 1 : 0);
    }
    return marks;
}
