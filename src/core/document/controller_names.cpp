/*
 * Builds the 128 controller labels once, during static initialization, from a list of the numbers
 * that have names. The finished table is const, so other code can read it but not change it.
 */
#include "core/document/controller_names.h"

#include <utility>

namespace {

constexpr std::pair<int, const char*> NAMED[] = {
    {0, "Bank Change MSB"},   {1, "Modulation Wheel"},   {2, "Breath Controller"},
    {4, "Foot Controller"},   {5, "Portamento Time"},    {6, "Data Entry MSB"},
    {7, "Volume"},            {8, "Balance"},            {10, "Pan"},
    {11, "Expression"},       {32, "Bank Change LSB"},   {64, "Damper Pedal (Sustain)"},
    {65, "Portamento"},       {66, "Sostenuto"},         {67, "Soft Pedal"},
    {69, "Hold 2"},           {91, "Reverb Depth"},      {92, "Tremolo Depth"},
    {93, "Chorus Depth"},     {94, "Celeste (Detune) Depth"}, {95, "Phaser Depth"},
    {96, "Data Increment"},   {97, "Data Decrement"},    {98, "NRPN LSB"},
    {99, "NRPN MSB"},         {100, "RPN LSB"},          {101, "RPN MSB"},
    {122, "Local Control"},   {123, "All Notes Off"},    {124, "Omni Mode Off"},
    {125, "Omni Mode On"},    {126, "Mono Mode On"},     {127, "Poly Mode On"},
};

// Each slot first gets its number and point, so one without a name keeps a usable label: 3 stays
// "3." while 7 becomes "7. Volume". Numbers in the pair list index the array directly and must
// stay within 0 to 127.
std::array<std::string, 128> make_names() {
    std::array<std::string, 128> names;
    for (int n = 0; n < 128; ++n) names[n] = std::to_string(n) + ".";
    for (const auto& [number, name] : NAMED) names[number] += std::string(" ") + name;
    return names;
}

}  // namespace

const std::array<std::string, 128> g_controller_names = make_names();
