// Feeds arbitrary bytes to the Standard MIDI File reader and the song import: every
// input must import or fail with an error code, never crash, hang or leak.
#include "base/message_boxes.h"
#include "fileio/midi_song_import.h"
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
    // Every file opens into a new song.
    CSong song;
    const int code = import_midi_bytes(song, data, size, nullptr);
    if (code < 0 || code > 122) __builtin_trap();
    if (song.m_tracks.get_size() != 256) __builtin_trap();
    return 0;
}
