// Feeds arbitrary bytes to the Standard MIDI File reader and the song import: every
// input must import or fail with an error code, never crash, hang or leak.
#include "fuzz_support.h"

#include "core/fileio/midi_song_import.h"
#include "core/song/CSong.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    // Every file opens into a new song.
    CSong song;
    fuzz::check_code(import_midi_bytes(song, data, size, nullptr));
    if (song.m_tracks.get_size() != 256) __builtin_trap();
    return 0;
}
