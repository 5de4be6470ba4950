#pragma once
// The program's own JACK outputs as another client sees them, and the connections of
// another client's port.
#include "common/slowness.h"

#include <jack/jack.h>

#include <string>
#include <utility>
#include <vector>

// The ports a port (by its full name) is connected to.
inline std::vector<std::string> connections_of(jack_client_t* client, const char* port) {
    std::vector<std::string> connected;
    const char** to = jack_port_get_all_connections(client, jack_port_by_name(client, port));
    for (const char** t = to; t && *t; ++t) connected.push_back(*t);
    jack_free(to);
    return connected;
}

// Each "<client>:Output" port of the program, with the ports it is connected to.
inline std::vector<std::pair<std::string, std::vector<std::string>>> own_outputs(jack_client_t* client) {
    std::vector<std::pair<std::string, std::vector<std::string>>> outputs;
    const char** names = jack_get_ports(client, "^VORBEL Rozavediradi[^:]*:Output$", JACK_DEFAULT_MIDI_TYPE, 0);
    for (const char** n = names; n && *n; ++n) outputs.emplace_back(*n, connections_of(client, *n));
    jack_free(names);
    return outputs;
}

// Waits (5 s of an idle machine at most) until the port has a connection in the server's
// graph: what is sent before the graph has it reaches nobody. Asked from a client of its
// own; false when there is no server.
inline bool wait_connected(const std::string& port) {
    jack_status_t status{};
    jack_client_t* client = jack_client_open("vorbel-test-looker", JackNoStartServer, &status);
    if (!client) return false;
    const bool connected = test::wait_until([&] { return !connections_of(client, port.c_str()).empty(); }, 5000);
    jack_client_close(client);
    return connected;
}
