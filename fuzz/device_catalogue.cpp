// Feeds arbitrary bytes to the device catalogue ("master.ini") as Configure MIDI
// Devices reads it: the list of its device names, then each of the first few added.
#include "fuzz_support.h"

#include "core/midi/device_configuration.h"
#include "core/midi/device_files.h"
#include "core/midi/midi_devices.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    fuzz::devices_folder_here();
    g_devices.clear();
    const std::string path = fuzz::write_input("master.ini", data, size);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) std::abort();
    std::vector<std::string> names;
    const std::string refusal = read_catalogue_device_names(file, path, names);
    std::size_t added = 0;
    for (const std::string& name : names) {
        if (!refusal.empty() || ++added > 4) break;
        std::rewind(file);
        add_device_from_master(file, name);
    }
    std::fclose(file);
    (void)format_devices_file();
    return 0;
}
