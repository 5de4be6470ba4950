#pragma once
// What the fuzz targets share: no message boxes, and the input as a file for the
// readers that take a path.
#include "core/base/message_boxes.h"
#include "core/fileio/CMemFile.h"
#include "core/fileio/song_files.h"
#include "core/legacy/COldFormatConverter.h"
#include "core/midi/device_files.h"
#include "core/song/CSong.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

// Answers every box with OK, once per process.
inline void quiet_boxes() {
    static const bool done = [] {
        UiHooks hooks;
        hooks.box = [](BoxKind, const std::string&) { return IDOK; };
        set_ui_hooks(std::move(hooks));
        return true;
    }();
    (void)done;
}

// The song loader reads the old formats too, as at start-up; once per process.
inline void old_formats() {
    static const bool done = [] {
        install_old_format_loader();
        return true;
    }();
    (void)done;
}

// A private folder for this process (with a trailing '/'), removed at exit.
inline const std::string& folder() {
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string t = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorbel-fuzz-XXXXXX";
        if (!::mkdtemp(t.data())) std::abort();
        static const std::string remove_at_exit = t;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(remove_at_exit, ec);
        });
        return t + "/";
    }();
    return path;
}

// Writes the bytes to `name` in the private folder; returns the path.
inline std::string write_input(const std::string& name, const uint8_t* data, std::size_t size) {
    const std::string path = folder() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

// Points the devices folder (device files, "portchan.bin", style patches) at the
// private folder, once per process.
inline void devices_folder_here() {
    static const bool done = [] {
        set_devices_folder(folder());
        return true;
    }();
    (void)done;
}

// An error code must be one the error table knows.
inline void check_code(int code) {
    if (code < 0 || code > 122) __builtin_trap();
}

// Loads the bytes into a fresh song, as every file opens into a new document; a song
// that loads must save again.
inline void load_and_save_song(const uint8_t* data, std::size_t size) {
    CSong song;
    CMemFile file(data, size);
    const int code = load_song(song, file);
    check_code(code);
    if (code == 0) {
        CMemFile out;
        save_song_file(song, out);
    }
}

}  // namespace fuzz
