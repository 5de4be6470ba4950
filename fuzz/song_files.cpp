// Feeds arbitrary bytes to the song file reader, the old song formats included: every
// input must load or fail with an error code, never crash, hang or leak; a song that
// loads must save again.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    fuzz::old_formats();
    fuzz::load_and_save_song(data, size);
    return 0;
}
