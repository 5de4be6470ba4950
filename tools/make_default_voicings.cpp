// Build-time generator of the built-in chord voicing table file "Default.vt".
// Usage: make_default_voicings <output path>
#include "core/base/message_boxes.h"
#include "core/fileio/style_files.h"
#include "core/song/CSong.h"
#include "core/styles/default_voicings.h"
#include "core/styles/voicing_tables.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

// Exit status is 2 for a wrong argument count and 1 when a later step fails, so a build can stop
// on it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    // A bare name such as Default.vt has an empty parent path, so ec stays clear; an existing
    // folder is no error either.
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", out.parent_path().c_str(), ec.message().c_str());
        return 1;
    }

    CSong song;
    if (!song.m_isr_song) return 1;
    ISR_SONG& store = *song.m_isr_song;
    int code = add_voicing_table(store, "Default");
    // Runs only while code is 0, so the first failure skips the rest and is the one reported;
    // back() relies on the new table being last.
    if (!code) code = build_default_voicings(store.voicing_tables.back());
    if (!code) code = save_voicing_table_file(song, out.string(), &store.voicing_tables.back());
    if (code) {
        std::fprintf(stderr, "cannot write %s: error %d %s\n", out.c_str(), code, g_error_text);
        return 1;
    }
    return 0;
}
