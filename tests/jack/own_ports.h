#pragma once
// The program's own JACK outputs as another client sees them.
#include <jack/jack.h>

#include <string>
#include <utility>
#include <vector>

// Each "<client>:Output" port of the program, with the ports it is connected to.
inline std::vector<std::pair<std::string, std::vector<std::string>>> own_outputs(jack_client_t* client) {
    std::vector<std::pair<std::string, std::vector<std::string>>> outputs;
    const char** names = jack_get_ports(client, "^VORBEL Rozavediradi[^:]*:Output$", JACK_DEFAULT_MIDI_TYPE, 0);
    for (const char** n = names; n && *n; ++n) {
        std::vector<std::string> connected;
        const char** to = jack_port_get_all_connections(client, jack_port_by_name(client, *n));
        for (const char** t = to; t && *t; ++t) connected.push_back(*t);
        jack_free(to);
        outputs.emplace_back(*n, connected);
    }
    jack_free(names);
    return outputs;
}
