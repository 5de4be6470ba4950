#pragma once
// Device names of the RtMidi back ends as the user and the settings see them.
// Internal to the platform library; inline so that tests can check them directly.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace plat::detail {

// ALSA port names end in the client and port numbers ("Synth:Port 0 128:0"), which
// change from run to run; the name without them is what settings can keep.
inline std::string stable_port_name(const std::string& raw, bool alsa) {
    if (!alsa) return raw;
    const size_t space = raw.find_last_of(' ');
    if (space == std::string::npos || space == 0) return raw;
    const std::string tail = raw.substr(space + 1);
    const size_t colon = tail.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == tail.size()) return raw;
    for (size_t i = 0; i < tail.size(); ++i)
        if (i != colon && !std::isdigit(static_cast<unsigned char>(tail[i]))) return raw;
    return raw.substr(0, space);
}

// Identical names get " (2)", " (3)" in order, so that each device stays reachable.
inline std::vector<std::string> unique_port_names(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& base : names) {
        std::string name = base;
        for (int n = 2; std::find(out.begin(), out.end(), name) != out.end(); ++n)
            name = base + " (" + std::to_string(n) + ")";
        out.push_back(name);
    }
    return out;
}

}  // namespace plat::detail
