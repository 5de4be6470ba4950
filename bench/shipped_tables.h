#pragma once
// The shipped style patch table and voicing table, loaded once, for the benchmarks of
// the shipped default content and the content report (built with VORBEL_SHIPPED_STYPATCH
// and VORBEL_PROGRAM_DIR).
#include "core/fileio/style_files.h"
#include "core/midi/device_files.h"
#include "core/midi/style_patches.h"
#include "core/styles/voicing_tables.h"

#include <filesystem>
#include <string>

inline bool load_shipped_tables() {
    static bool loaded = false;
    if (loaded) return true;
    const std::filesystem::path stypatch = VORBEL_SHIPPED_STYPATCH;
    set_devices_folder(stypatch.parent_path().string() + "/");
    if (!read_style_patch_table(stypatch.filename().c_str())) return false;
    if (load_default_voicing_table(std::string(VORBEL_PROGRAM_DIR) + "/Chord Voicings/Default.vt")) return false;
    expand_voicing_table(g_default_voicing_table);
    return loaded = true;
}
