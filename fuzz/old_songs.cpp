// Old songs (file versions 0-4) through the song loader with the old-format hook: the
// first byte picks the version, the rest is laid over a zeroed header from the first
// field the reader takes counts from, so short inputs reach the measure blocks, track
// data, band records and tempo records behind the large fixed header.
#include "fuzz_support.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr std::size_t V4_HEADER = 41401;   // versions 3 and 4
constexpr std::size_t V2_IMAGE = 23986;    // versions 0 to 2
constexpr std::size_t V4_OVERLAY = 1362;   // song flags, sync, block count, track sizes ...
constexpr std::size_t V2_OVERLAY = 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    fuzz::old_formats();
    if (size == 0) return 0;
    const uint8_t version = data[0] % 5;
    const std::size_t header = version >= 3 ? V4_HEADER : V2_IMAGE;
    const std::size_t overlay = version >= 3 ? V4_OVERLAY : V2_OVERLAY;
    std::vector<uint8_t> bytes(std::max(header, overlay + size - 1), 0);
    std::memcpy(bytes.data(), "CMP", 4);
    bytes[19] = version;
    if (size > 1) std::memcpy(bytes.data() + overlay, data + 1, size - 1);

    fuzz::load_and_save_song(bytes.data(), bytes.size());
    return 0;
}
