#pragma once
// The weight commands of the weight pages (every groove, transition or riff of a list
// at once) and the marks of the delete-by-state commands. Headless, so that the
// arithmetic is tested without a window.
#include "styles/style_records.h"

#include <cstdint>
#include <string>
#include <vector>

enum class WEIGHT_COMMAND { CLEAR, SET_20, SET_50, SET_N, DOUBLE, HALVE, SOLO, UNSOLO, MUTE, UNMUTE };

// One item of a weight menu: its command id, text and undo name (a "%i" takes N).
struct WEIGHT_MENU_ITEM {
    int id;   // 0 for a separator
    WEIGHT_COMMAND command;
    const char* text;
    const char* undo_name;
};
// The riff weight menu in its order, separators included.
const std::vector<WEIGHT_MENU_ITEM>& riff_weight_menu();
const WEIGHT_MENU_ITEM* find_riff_weight_item(int id);
std::string weight_undo_name(const WEIGHT_MENU_ITEM& item, int n);

// The weight a command leaves: doubling stops at 127, halving never takes a nonzero
// weight to 0, and a 0 weight stays 0 under both.
int weight_after(WEIGHT_COMMAND command, int weight, int n);
// The command on one item's weight and flags byte.
void apply_weight_command(WEIGHT_COMMAND command, int n, std::uint8_t& weight, std::uint8_t& flags,
                          std::uint8_t mute_bit, std::uint8_t solo_bit);
void apply_riff_weight_command(VORBIN_STYLE& vorbin, WEIGHT_COMMAND command, int n);

// The number "Set All ... To..." offers: shared by every weight page for the run,
// the default weight (kept to 0..127) until a number was entered.
int offered_weight();
void remember_weight(int n);
void forget_offered_weight();   // tests start a run afresh

enum class RIFF_DELETE { MUTED, UNWEIGHTED, ALL };
// One byte per riff, 1 for the riffs the command deletes.
std::vector<std::uint8_t> riff_delete_marks(const VORBIN_STYLE& vorbin, RIFF_DELETE which);
