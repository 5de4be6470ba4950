#pragma once
// Old style libraries (".slb"): a 32-byte header and back-to-back band entries (one
// 673-byte band record and its 900-byte composer records each), split into one band or
// drum style file per style. The conversion of one entry into a band style is handed in,
// so the splitter never depends on how the old records become styles.
#include "core/legacy/COldFormatConverter.h"
#include "core/base/overwrite_answer.h"

#include <cstdint>
#include <functional>
#include <string>

class CSong;

inline constexpr std::size_t STYLE_LIBRARY_HEADER_SIZE = 32;
inline constexpr const char* CORRUPT_BAND_STYLE_WARNING =
    "Warning: A corrupt band style was found, VORBEL will now search for good data and save what it can.";

struct STYLE_LIBRARY_HOOKS {
    // Converts the entry into the scratch song's (emptied) style store, whose first band
    // style is then saved; 0 or an error code (1 with g_error_text).
    std::function<int(CSong& scratch, OLD_BAND_ENTRY& entry)> convert_entry;
    // Asked about an existing file; on rename the hook edits the path and is asked again.
    // Without a hook a yes/no box asks (yes overwrites).
    std::function<OverwriteAnswer(std::string& path)> ask_overwrite;
    // Progress in bytes of the file: start gives false when no window can be made;
    // update gives false once the user pressed Cancel.
    std::function<bool(uint64_t range, const std::string& label)> progress_start;
    std::function<bool(uint64_t position)> progress_update;
    std::function<void()> progress_close;
    // Told of each file written.
    std::function<void(const std::string& path)> saved;
};

// Splits the library at `path` into files "<name>.<extension>" in `folder`. Returns 0
// when the run ended normally, by Cancel, or for a file shorter than the header; 1 with
// g_error_text; or the code of a failing conversion or save.
int convert_style_library(CSong& scratch, const std::string& path, const std::string& folder,
                          const std::string& extension, const STYLE_LIBRARY_HOOKS& hooks);

// The command's run: every entry is converted by an old-format converter working on the
// scratch song as a library conversion (melody musicians erase, harmony sources are
// musicians of the same band style). hooks.convert_entry and hooks.saved are not used.
// A failure comes back as 1 with g_error_text naming the library, the style that failed
// and what is wrong, and the files written before it.
int convert_old_style_library(CSong& scratch, const std::string& path, const std::string& folder,
                              const std::string& extension, STYLE_LIBRARY_HOOKS hooks);
