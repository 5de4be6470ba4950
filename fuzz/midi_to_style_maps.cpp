// Feeds arbitrary bytes to the MIDI To Style map reader, from text and from a file.
#include "fuzz_support.h"

#include "core/styles/midi_to_style_maps.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    const MIDI_TO_STYLE_MAP from_text = parse_midi_to_style_map(std::string_view(reinterpret_cast<const char*>(data), size));
    const MIDI_TO_STYLE_MAP from_file = load_midi_to_style_map(fuzz::write_input(STYLE_PATCH_MAP_FILE, data, size));
    if (from_text != from_file) __builtin_trap();
    return 0;
}
