// One old band record and its composer records, as songs and style libraries hold
// them, converted into a band style: the record readers and the pattern grid
// interpreters that read the composers' custom grids. The first byte picks a song or
// a library conversion; the composer count is what the bytes hold, as the readers
// never pass more.
#include "fuzz_support.h"

#include "core/legacy/COldFormatConverter.h"
#include "core/legacy/v4_pattern_grids.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    if (size == 0) return 0;
    const bool library = data[0] & 1;
    ++data;
    --size;

    OLD_BAND_ENTRY entry;
    std::memcpy(entry.record.data(), data, std::min(size, entry.record.size()));
    const std::size_t rest = size > entry.record.size() ? size - entry.record.size() : 0;
    const auto count = static_cast<uint16_t>(std::min<std::size_t>(rest / V4_COMPOSER_SIZE, 64));
    entry.record[589] = static_cast<uint8_t>(count);
    entry.record[590] = static_cast<uint8_t>(count >> 8);
    entry.composers.assign(data + entry.record.size(), data + entry.record.size() + count * V4_COMPOSER_SIZE);

    CSong song;
    COldFormatConverter converter;
    converter.reset();
    converter.m_song = &song;
    converter.m_library_conversion = library ? 1 : 0;
    converter.m_band_records.push_back(entry);
    fuzz::check_code(converter.convert_band_style_records(nullptr));
    converter.m_band_records.clear();

    // The drum fill interpreter on the raw bytes as a grid.
    const std::string grid(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    CEventList events;
    build_drum_fill_grid_events(events, grid.c_str());
    return 0;
}
