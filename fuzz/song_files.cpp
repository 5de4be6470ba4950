// Feeds arbitrary bytes to the song file reader, the old song formats included: every
// input must load or fail with an error code, never crash, hang or leak; a song that
// loads must save again.
#include "fuzz_support.h"

#include "fileio/CMemFile.h"
#include "fileio/song_files.h"
#include "song/CSong.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    fuzz::old_formats();
    // A fresh song each time, as every file opens into a new document.
    CSong song;
    CMemFile file(data, size);
    const int code = load_song(song, file);
    fuzz::check_code(code);
    if (code == 0) {
        CMemFile out;
        save_song_file(song, out);
    }
    return 0;
}
