// Feeds arbitrary bytes to the song file reader: every input must load or fail with an
// error code, never crash, hang or leak. Seed: tests/data/fileio/seed_song.cmp.
#include "base/message_boxes.h"
#include "fileio/CMemFile.h"
#include "fileio/song_files.h"
#include "song/CSong.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        UiHooks hooks;
        hooks.box = [](BoxKind, const std::string&) { return IDOK; };
        set_ui_hooks(std::move(hooks));
        return true;
    }();
    (void)quiet;
    // A fresh song each time, as every file opens into a new document.
    CSong song;
    CMemFile file(data, size);
    const int code = load_song(song, file);
    if (code < 0 || code > 122) __builtin_trap();
    return 0;
}
