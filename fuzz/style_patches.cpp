// Feeds arbitrary bytes to the style patch readers: "stypatch.ini" (first byte even)
// or a device's ".spn" file found by the device name on its first line (odd). Each
// reads or fails with the table left empty.
#include "fuzz_support.h"

#include "core/midi/style_patches.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    fuzz::devices_folder_here();
    if (size == 0) return 0;
    const bool spn = data[0] & 1;
    ++data;
    --size;
    g_style_patch_table.release();
    std::string file_name = spn ? "device.spn" : "stypatch.ini";
    fuzz::write_input(file_name, data, size);
    if (spn) {
        // The first line is "[<device name>]" or the like: its first character is skipped.
        const std::string text(reinterpret_cast<const char*>(data), size);
        const std::string line = text.substr(0, text.find_first_of("\r\n"));
        std::string found;
        if (line.size() > 1 && find_spn_file_for_device(found, line.substr(1)) == 1) file_name = found;
    }
    const int result = read_style_patch_table(file_name.c_str());
    if (result != 0 && result != 1) __builtin_trap();
    if (result == 0 && g_style_patch_table.count != 0) __builtin_trap();
    (void)format_style_patch_table(g_style_patch_table, nullptr);
    return 0;
}
