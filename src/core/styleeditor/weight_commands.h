#pragma once
// The weight commands of the weight pages (every groove, transition or riff of a list
// at once) and the marks of the delete-by-state commands. Headless, so that the
// arithmetic is tested without a window.
#include "core/styles/style_records.h"

#include <cstdint>
#include <string>
#include <vector>

// What a weight page lists: the riffs of a groove or transition, or a musician's
// grooves or transitions.
enum class WEIGHT_KIND { RIFF, GROOVE, TRANSITION };

enum class WEIGHT_COMMAND { NONE, CLEAR, SET_20, SET_50, SET_N, DOUBLE, HALVE, SOLO, UNSOLO, MUTE, UNMUTE };

// One item of a weight menu: its command id, text and undo name (a "%i" takes N).
struct WEIGHT_MENU_ITEM {
    int id;   // 0 for a separator
    WEIGHT_COMMAND command;
    std::string text;
    std::string undo_name;
};
// The weight menu of the kind in its order, separators included.
std::vector<WEIGHT_MENU_ITEM> weight_menu(WEIGHT_KIND kind);
// The item of the id; its command NONE for none.
WEIGHT_MENU_ITEM find_weight_item(WEIGHT_KIND kind, int id);
std::string weight_undo_name(const WEIGHT_MENU_ITEM& item, int n);

// The weight a command leaves: doubling stops at 127, halving never takes a nonzero
// weight to 0, and a 0 weight stays 0 under both.
int weight_after(WEIGHT_COMMAND command, int weight, int n);

// One listed item's weight and flags byte, with the bits its flags use.
struct WEIGHT_TARGET {
    std::uint8_t* weight;
    std::uint8_t* flags;
    std::uint8_t mute_bit;
    std::uint8_t solo_bit;
};
std::vector<WEIGHT_TARGET> riff_targets(VORBIN_STYLE& vorbin);
std::vector<WEIGHT_TARGET> vorbin_targets(CStyleArray<VORBIN_STYLE, MAX_VORBIN_STYLES>& list);
void apply_weight_command(const std::vector<WEIGHT_TARGET>& targets, WEIGHT_COMMAND command, int n);

// The number "Set All ... To..." offers: the riff pages share one, the groove page
// and the transition page keep one each, for the run; the default weight (kept to
// 0..127) until a number was entered.
int offered_weight(WEIGHT_KIND kind);
void remember_weight(WEIGHT_KIND kind, int n);
void forget_offered_weights();   // tests start a run afresh

enum class WEIGHT_DELETE { MUTED, UNWEIGHTED, ALL };
// One byte per item, 1 for the items the command deletes.
std::vector<std::uint8_t> delete_marks(const std::vector<WEIGHT_TARGET>& targets, WEIGHT_DELETE which);
