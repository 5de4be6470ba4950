// Feeds arbitrary bytes to the device file readers. The first byte picks the file:
// "devices.ini", a ".dev" exchange file, or "master.ini" (whose first line then names
// the device to add from it). Each reads or fails with an error, never more.
#include "fuzz_support.h"

#include "core/midi/device_files.h"
#include "core/midi/midi_devices.h"

#include <cstdio>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    fuzz::devices_folder_here();
    if (size == 0) return 0;
    const uint8_t kind = data[0] % 3;
    ++data;
    --size;
    g_devices.clear();
    switch (kind) {
    case 0:
        fuzz::check_code(read_devices_file(fuzz::write_input("devices.ini", data, size)));
        break;
    case 1:
        fuzz::check_code(import_device(fuzz::write_input("import.dev", data, size)));
        break;
    default: {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        const std::size_t end = text.find('\n');
        const std::string_view name = text.substr(0, end);
        const std::size_t skip = end == std::string_view::npos ? size : end + 1;
        fuzz::write_input("master.ini", data + skip, size - skip);
        if (is_master_device(name)) {
            std::FILE* master = std::fopen(g_master_file_path.c_str(), "rb");
            if (!master) std::abort();
            add_device_from_master(master, name);
            std::fclose(master);
        }
        break;
    }
    }
    // Whatever was read must write out again.
    (void)format_devices_file();
    return 0;
}
