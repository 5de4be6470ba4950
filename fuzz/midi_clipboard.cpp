// Feeds arbitrary bytes to the paste of a Standard MIDI File from the clipboard: the
// paste succeeds or fails with an error code and leaves a well-formed song.
#include "fuzz_support.h"

#include "core/fileio/midi_clipboard.h"
#include "core/fileio/song_data_edit.h"
#include "core/song/CSong.h"

namespace {
std::string g_payload;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    static const bool hooked = [] {
        SMF_CLIPBOARD_HOOKS hooks;
        hooks.has_format = [] { return true; };
        hooks.read = [](std::string& bytes) {
            bytes = g_payload;
            return !bytes.empty();
        };
        hooks.write = [](const std::string&) { return true; };
        set_smf_clipboard_hooks(std::move(hooks));
        return true;
    }();
    (void)hooked;
    g_payload.assign(reinterpret_cast<const char*>(data), size);
    CSong song;
    fuzz::check_code(paste_midi_file_from_clipboard(song));
    if (song.m_tracks.get_size() != 256) __builtin_trap();
    return 0;
}
