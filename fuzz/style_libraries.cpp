// Feeds arbitrary bytes to the old style library converter (".slb"): it splits what it
// can into band style files and fails with an error code on the rest.
#include "fuzz_support.h"

#include "core/legacy/style_library.h"
#include "core/song/CSong.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    const std::string path = fuzz::write_input("library.slb", data, size);
    const std::string out = fuzz::folder() + "styles/";
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    std::filesystem::create_directories(out, ec);
    STYLE_LIBRARY_HOOKS hooks;
    hooks.ask_overwrite = [](std::string&) { return OverwriteAnswer::overwrite; };
    CSong scratch;
    fuzz::check_code(convert_old_style_library(scratch, path, out, ".bsty", hooks));
    return 0;
}
