/*
 * Picks a port by comparing names alone, so the answer depends on list order and nothing is
 * opened. Both proposals skip the ports that one shared name test recognises.
 */
#include "core/midi/midi_port_choice.h"

#include "core/midi/midi_port_setup.h"

#include <algorithm>
#include <cctype>

// At least one digit must follow the loopback prefix and nothing else may: "Loopback 12" matches,
// "Loopback 1a" does not. The second test is a bare prefix, so numbered Through ports match too.
bool is_stand_in_port(const std::string& name) {
    static const std::string loopback = "Loopback ";
    if (name.compare(0, loopback.size(), loopback) == 0 && name.size() > loopback.size() &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(loopback.size()), name.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
        return true;
    return name.compare(0, 12, "Midi Through") == 0;
}

std::string proposed_output_port(const std::vector<std::string>& outputs, bool mapper, bool synth_fails) {
    if (!synth_fails && std::find(outputs.begin(), outputs.end(), BUILT_IN_SYNTH_PORT) != outputs.end())
        return BUILT_IN_SYNTH_PORT;
    for (const std::string& name : outputs)
        if (name != MIDI_MAPPER && name != BUILT_IN_SYNTH_PORT && !is_stand_in_port(name)) return name;
    return mapper ? MIDI_MAPPER : "";
}

std::string proposed_input_port(const std::vector<std::string>& inputs) {
    for (const std::string& name : inputs)
        if (!is_stand_in_port(name)) return name;
    return {};
}
