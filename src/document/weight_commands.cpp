/*
 * Supplies the riff weight menu, the arithmetic behind its commands and the marks for deleting
 * riffs by state. A menu id is looked up to give a command, which apply_riff_weight_command()
 * carries to each riff; solo and mute commands touch the flags, the others the weight. The number
 * offered for "To..." is shared state that lasts for the run until it is forgotten.
 */
#include "document/weight_commands.h"

#include "base/settings_values.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Empty until first asked for or remembered, which tells "nothing entered yet" apart from an
// entered 0.
std::optional<int> g_offered_weight;

}  // namespace

const std::vector<WEIGHT_MENU_ITEM>& riff_weight_menu() {
    // Built once and static, so the item pointers from find_riff_weight_item() stay valid. Ids
    // need not follow menu order: 508 and 509 stand before 504.
    static const std::vector<WEIGHT_MENU_ITEM> items = {
        {500, WEIGHT_COMMAND::CLEAR, "Clear All Riff Weights", "Clear All Riff Weights"},
        {501, WEIGHT_COMMAND::SET_20, "Set All Riff Weights To 20", "Set All Riff Weights to 20"},
        {502, WEIGHT_COMMAND::SET_50, "Set All Riff Weights To 50", "Set All Riff Weights to 50"},
        {503, WEIGHT_COMMAND::SET_N, "Set All Riff Weights To...", "Set All Riff Weights to %i"},
        {0, WEIGHT_COMMAND::CLEAR, nullptr, nullptr},
        {508, WEIGHT_COMMAND::DOUBLE, "Double All Riff Weights", "Double Riff Weights"},
        {509, WEIGHT_COMMAND::HALVE, "Halve All Riff Weights", "Halve Riff Weights"},
        {0, WEIGHT_COMMAND::CLEAR, nullptr, nullptr},
        {504, WEIGHT_COMMAND::SOLO, "Solo All Riffs", "Solo All Riff Weights"},
        {505, WEIGHT_COMMAND::UNSOLO, "Un-solo All Riffs", "Unsolo All Riff Weights"},
        {0, WEIGHT_COMMAND::CLEAR, nullptr, nullptr},
        {506, WEIGHT_COMMAND::MUTE, "Mute All Riffs", "Mute All Riff Weights"},
        {507, WEIGHT_COMMAND::UNMUTE, "Un-mute All Riffs", "Unmute All Riff Weights"},
    };
    return items;
}

// Separators share id 0, so 0 never matches and gives null, as does an unknown id.
const WEIGHT_MENU_ITEM* find_riff_weight_item(int id) {
    for (const WEIGHT_MENU_ITEM& i : riff_weight_menu())
        if (i.id != 0 && i.id == id) return &i;
    return nullptr;
}

// The undo name serves as the format string: with n = 35 the "To..." item gives "Set All Riff
// Weights to 35", while names without "%i" ignore n. Separators have a null name and must not be
// passed.
std::string weight_undo_name(const WEIGHT_MENU_ITEM& item, int n) {
    char text[96];
    std::snprintf(text, sizeof text, item.undo_name, n);
    return text;
}

// Doubling 64 gives 128, held at 127; halving 1 gives 0, raised to 1, so halving cannot silence a
// riff. A SET_N value of 200 becomes 127. Solo and mute commands return the weight unchanged.
int weight_after(WEIGHT_COMMAND command, int weight, int n) {
    switch (command) {
        case WEIGHT_COMMAND::CLEAR: return 0;
        case WEIGHT_COMMAND::SET_20: return 20;
        case WEIGHT_COMMAND::SET_50: return 50;
        case WEIGHT_COMMAND::SET_N: return std::clamp(n, 0, 127);
        case WEIGHT_COMMAND::DOUBLE: return weight == 0 ? 0 : std::min(2 * weight, 127);
        case WEIGHT_COMMAND::HALVE: return weight == 0 ? 0 : std::max(weight / 2, 1);
        default: return weight;
    }
}

// Changes either the flags or the weight, never both. The caller passes the mute and solo bits, so
// item kinds with different flag layouts can share this.
void apply_weight_command(WEIGHT_COMMAND command, int n, std::uint8_t& weight, std::uint8_t& flags,
                          std::uint8_t mute_bit, std::uint8_t solo_bit) {
    switch (command) {
        case WEIGHT_COMMAND::SOLO: flags |= solo_bit; break;
        case WEIGHT_COMMAND::UNSOLO: flags &= static_cast<std::uint8_t>(~solo_bit); break;
        case WEIGHT_COMMAND::MUTE: flags |= mute_bit; break;
        case WEIGHT_COMMAND::UNMUTE: flags &= static_cast<std::uint8_t>(~mute_bit); break;
        default: weight = static_cast<std::uint8_t>(weight_after(command, weight, n));
    }
}

void apply_riff_weight_command(VORBIN_STYLE& vorbin, WEIGHT_COMMAND command, int n) {
    for (RIFF& r : vorbin.riffs) apply_weight_command(command, n, r.weight, r.flags2, RIFF_F2_MUTED, RIFF_F2_SOLO);
}

// The default weight is read on the first call and then held, so a later change of the setting has
// no effect until forget_offered_weight().
int offered_weight() {
    if (!g_offered_weight) g_offered_weight = std::clamp<int>(g_settings_values.default_weight, 0, 127);
    return *g_offered_weight;
}

void remember_weight(int n) { g_offered_weight = n; }

void forget_offered_weight() { g_offered_weight.reset(); }

// The marks run parallel to vorbin.riffs, so mark i belongs to riff i. For ALL, neither of the two
// state tests replaces the starting value, and each riff is marked.
std::vector<std::uint8_t> riff_delete_marks(const VORBIN_STYLE& vorbin, RIFF_DELETE which) {
    std::vector<std::uint8_t> marks;
    for (const RIFF& r : vorbin.riffs) {
        bool del = which == RIFF_DELETE::ALL;
        if (which == RIFF_DELETE::MUTED) del = (r.flags2 & RIFF_F2_MUTED) != 0;
        if (which == RIFF_DELETE::UNWEIGHTED) del = r.weight == 0;
        marks.push_back(del ? 1 : 0);
    }
    return marks;
}
