// Feeds arbitrary bytes to the SoundFont check the built-in synthesizer runs before it
// hands a file to libfluidsynth: every size the file states is checked against what
// holds it, so no input reads past the file or its tables.
#include "fuzz_support.h"

#include "core/platform/platform_synth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    (void)plat::SoftSynth::soundfont_fault(fuzz::write_input("font.sf2", data, size));
    return 0;
}
