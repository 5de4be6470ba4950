// Feeds arbitrary bytes to the "portchan.bin" reader: as they come (almost always the
// wrong size, refused whole) and cut or padded to the one size it takes, so that the
// validation of every entry is reached.
#include "fuzz_support.h"

#include "core/midi/port_channel_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    fuzz::devices_folder_here();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    PORT_CHANNEL_MAP map{};
    port_channel_map_from_bytes(map, bytes);
    bytes.resize(34304);
    fuzz::write_input("portchan.bin", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    fuzz::check_code(read_port_channel_map());
    return 0;
}
