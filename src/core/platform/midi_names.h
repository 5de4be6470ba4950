#pragma once
// Device names of the RtMidi back ends as the user and the settings see them.
// Internal to the platform library; inline so that tests can check them directly.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

namespace plat::detail {

// Device names are at most this many bytes, as the port lists and the engine keep them.
inline constexpr std::size_t DEVICE_NAME_MAX = 31;

// Cut to at most max bytes without splitting a UTF-8 character. A cut name loses its
// trailing blanks too, which a settings file would not keep.
inline std::string cut_device_name(const std::string& name, std::size_t max = DEVICE_NAME_MAX) {
    if (name.size() <= max) return name;
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    while (end > 0 && name[end - 1] == ' ') --end;
    return name.substr(0, end);
}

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

// The ports of the program's own clients (every port it opens is one; JACK numbers a
// repeated client name "-01", "-02" ...) are no devices to choose.
inline bool is_own_port(const std::string& name, const std::string& client) {
    if (name.size() <= client.size() || name.compare(0, client.size(), client) != 0) return false;
    return name[client.size()] == ':' || name[client.size()] == '-';
}

// Names cut to DEVICE_NAME_MAX bytes; names that are then identical get " (2)", " (3)"
// in order (the name shortened to make room), so that each device stays reachable.
inline std::vector<std::string> unique_port_names(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& raw : names) {
        const std::string base = cut_device_name(raw);
        std::string name = base;
        for (int n = 2; std::find(out.begin(), out.end(), name) != out.end(); ++n) {
            const std::string suffix = " (" + std::to_string(n) + ")";
            name = cut_device_name(base, DEVICE_NAME_MAX - suffix.size()) + suffix;
        }
        out.push_back(name);
    }
    return out;
}

}  // namespace plat::detail
