// Feeds arbitrary bytes to the compiler setup reader (".csp"): it loads or fails, and a
// failure leaves the setup as it was.
#include "fuzz_support.h"

#include "core/styles/compiler_setup.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    const std::string path = fuzz::write_input("setup.csp", data, size);
    COMPILER_SETUP setup{};
    std::memset(&setup, 0x5A, sizeof setup);
    COMPILER_SETUP before = setup;
    const int code = load_compiler_setup_file(path, setup);
    if (code != 0 && code != 1) __builtin_trap();
    if (code == 1 && std::memcmp(&setup, &before, sizeof setup) != 0) __builtin_trap();
    return 0;
}
