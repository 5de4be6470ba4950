/*
 * Searches the riffs of band styles for note events whose compiled type is not properly named in
 * the type table, and for system drum notes with too low a value. report_lines searches and builds
 * the text; CheckForUnknownCompiledType sends it to a log or to the trace hook. The three batch
 * methods share run_batch: it reads a file of list paths, loads the style files named in each list
 * into one working song, checks that song, writes a log beside the list and empties the song for
 * the next.
 */
#include "core/document/CStyleDiagnostics.h"
#include "core/base/printf_text.h"

#include "core/base/atomic_file.h"
#include "core/base/error_codes.h"
#include "core/base/ini_text.h"
#include "core/base/message_boxes.h"
#include "core/fileio/style_files.h"
#include "core/model/compiled_note_types.h"
#include "core/model/event32.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

// Shared by the whole file. While no trace hook is set, trace drops its text silently.
StyleDiagnosticsHooks g_hooks;

void trace(const std::string& text) {
    if (g_hooks.trace) g_hooks.trace(text);
}

// Names in records are fixed arrays; never read past them even when unterminated.
template <std::size_t N>
std::string name_of(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Ends in its own newline, because write_log joins the report entries without separators.
const char* const SEPARATOR =
    "=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\n";

// The trimmed list of non-empty lines, or false with the cause of a failed open.
bool read_list(const std::string& path, std::vector<std::string>& out) {
    std::ifstream in(path);
    if (!in) {
        // Taken before the message is built, since calls in between may overwrite errno.
        const int err = errno;
        const int cause = err == ENOENT ? 2 : err == EACCES ? 5 : 1;
        warning_box(path + "\n" + get_file_exception_text(cause));
        return false;
    }
    // Appends to out without clearing it. A file of blank lines still gives true and adds nothing.
    for (std::string line; std::getline(in, line);) {
        line = ini_text::trimmed(line);
        if (!line.empty()) out.push_back(line);
    }
    return true;
}

}  // namespace

StyleDiagnosticsHooks set_style_diagnostics_hooks(StyleDiagnosticsHooks hooks) {
    // After the swap the parameter holds the former hooks, so a caller can restore them by passing
    // the result in again.
    std::swap(g_hooks, hooks);
    return hooks;
}

bool CStyleDiagnostics::is_filtered(uint32_t compiled_type, const std::vector<uint32_t>& filter) {
    return std::find(filter.begin(), filter.end(), compiled_type) != filter.end();
}

std::vector<std::string> CStyleDiagnostics::report_lines(const ISR_SONG& store, const std::vector<uint32_t>& filter,
                                                         int* unknown_count, int* invalid_count) {
    // An entry is a piece of text, not a line: line ends are either inside the entries or pushed
    // as entries of their own, and leaving one out would run two messages together in the log.
    std::vector<std::string> lines;
    int unknown = 0;
    int invalid = 0;

    lines.push_back(SEPARATOR);
    if (!filter.empty()) {
        std::string values;
        for (uint32_t v : filter) values += printf_text("%i, ", static_cast<int>(v));
        lines.push_back("These event compiled types are being filtered:\n     " + values);
    } else {
        lines.push_back("No event compiled types are being filtered.");
    }
    lines.push_back("\n");
    lines.push_back(SEPARATOR);
    lines.push_back("\n");

    for (const BAND_STYLE& band : store.band_styles) {
        const std::string b = name_of(band.name);
        for (const MUSICIAN_STYLE& musician : band.musicians) {
            const std::string m = name_of(musician.name);
            // Pass 0 walks the grooves, pass 1 the transitions. The groove flag also picks the
            // wording and limits the drum check to grooves.
            for (int pass = 0; pass < 2; ++pass) {
                const bool groove = pass == 0;
                for (const VORBIN_STYLE& vorbin : groove ? musician.grooves : musician.transitions) {
                    const std::string g = name_of(vorbin.name);
                    for (const RIFF& riff : vorbin.riffs) {
                        const std::string r = name_of(riff.name);
                        int e = 0;
                        for (const EVENT32& ev : riff.events) {
                            if (is_end_of_track(&ev)) break;
                            // Counted before the tests below, so the reported number is the
                            // zero-based position in the riff: a note behind two controllers is
                            // event 2.
                            const int index = e++;
                            // In MIDI, 0x80 to 0x9F are note off and note on across the sixteen
                            // channels; events with other statuses are passed over.
                            if (ev.status < 0x80 || ev.status > 0x9F) continue;
                            // Stands before both checks, so filtering CNT_DRUM_SYSTEM silences the
                            // drum value check as well.
                            if (is_filtered(ev.ctype, filter)) continue;
                            // A value of 26 is reported, 27 passes. The event then still goes on
                            // to the type lookup, so it can be counted under both headings.
                            if (groove && ev.ctype == CNT_DRUM_SYSTEM && ev.cval < 27) {
                                ++invalid;
                                lines.push_back(printf_text(
                                    "{B : %s} {M : %s} {G : %s} {R : %s}\n    ===> Invalid sys drum "
                                    "note compiled value: %i   event #: %i",
                                    b.c_str(), m.c_str(), g.c_str(), r.c_str(), static_cast<int>(ev.cval), index));
                                lines.push_back("\n");
                                lines.push_back("\n");
                                lines.push_back("\n");
                            }
                            std::string name = "Unknown";
                            std::string short_name = "Unknown";
                            bool found = false;
                            for (const COMPILED_NOTE_TYPE_INFO& info : compiled_note_type_table) {
                                if (info.code != ev.ctype) continue;
                                name = ini_text::trimmed(name_of(info.long_name));
                                short_name = ini_text::trimmed(name_of(info.short_name));
                                found = true;
                                break;
                            }
                            // A type found in the table with a blank long or short name counts as
                            // unknown too. Its report shows the names as they are, while a type
                            // that is not in the table shows "Unknown" for both.
                            if (found && !name.empty() && !short_name.empty()) continue;
                            ++unknown;
                            lines.push_back(
                                printf_text(groove ? "{B : %s} {M : %s} {G : %s} {R : %s}\n    ===>Unknown "
                                                     "Compiled Type (groove): %i   Name: {%s}  Short Name: {%s}"
                                                   : "{B : %s} {M : %s} {T : %s} {R : %s}\n    ===>Unknown "
                                                     "Compiled Type (trans): %i   Name: {%s}  Short Name: {%s}",
                                            b.c_str(), m.c_str(), g.c_str(), r.c_str(), static_cast<int>(ev.ctype),
                                            name.c_str(), short_name.c_str()));
                            lines.push_back("\n");
                            lines.push_back("\n");
                            lines.push_back("\n");
                        }
                    }
                }
            }
        }
    }

    lines.push_back(SEPARATOR);
    lines.push_back(printf_text("%i riffs events with unknown compiled types were found\n", unknown));
    lines.push_back(printf_text("%i riffs events with invalid sys drum note compiled value\n", invalid));
    lines.push_back(SEPARATOR);
    if (unknown_count) *unknown_count = unknown;
    if (invalid_count) *invalid_count = invalid;
    return lines;
}

int CStyleDiagnostics::CheckForUnknownCompiledType(const ISR_SONG& store, const std::vector<uint32_t>& filter,
                                                   const std::string& log_path) {
    int unknown = 0;
    int invalid = 0;
    const std::vector<std::string> lines = report_lines(store, filter, &unknown, &invalid);
    // The returned count does not depend on the log being written; write_log shows its own warning
    // when that fails.
    if (log_path.empty())
        trace_lines(lines);
    else
        write_log(log_path, lines);
    return unknown + invalid;
}

bool CStyleDiagnostics::write_log(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    if (write_file_atomically(path, text) != 0) {
        warning_box(printf_text("Unable to open/create %s", path.c_str()));
        return false;
    }
    return true;
}

void CStyleDiagnostics::trace_lines(const std::vector<std::string>& lines) {
    // The hook gets one call per entry, so bare newlines arrive as calls of their own.
    for (const std::string& line : lines) trace(line);
}

void CStyleDiagnostics::CheckBandStylesForUnknownCompiledTypes(const std::string& batch_path,
                                                               const std::vector<uint32_t>& filter) {
    run_batch(BatchKind::band_styles, batch_path, filter);
}

void CStyleDiagnostics::CheckGrooveFilesForUnknownCompiledTypes(const std::string& batch_path,
                                                                const std::vector<uint32_t>& filter) {
    run_batch(BatchKind::grooves, batch_path, filter);
}

void CStyleDiagnostics::CheckMusicianFilesForUnknownCompiledTypes(const std::string& batch_path,
                                                                  const std::vector<uint32_t>& filter) {
    run_batch(BatchKind::musicians, batch_path, filter);
}

void CStyleDiagnostics::run_batch(BatchKind kind, const std::string& batch_path, const std::vector<uint32_t>& filter) {
    // Any answer but Yes ends the batch before a file is read.
    if (yes_no_box("Run batch style diagnostic (this may take a while with large lists)?") != IDYES) return;

    std::vector<std::string> lists;
    if (!read_list(batch_path, lists)) return;

    const char* what = kind == BatchKind::band_styles ? "band" : kind == BatchKind::grooves ? "groove" : "musician";
    auto song = std::make_unique<CSong>();
    int total = 0;
    int total_loaded = 0;
    for (const std::string& list_path : lists) {
        std::vector<std::string> files;
        // An unreadable list ends the batch, but the totals below are still traced for the lists
        // before it.
        if (!read_list(list_path, files)) break;  // logs of earlier lists stay

        int loaded = 0;
        for (const std::string& file : files) {
            // The load target is looked up again before every file: a failed load puts
            // the store back as it was, which moves its arrays.
            ISR_SONG& store = *song->m_isr_song;
            // A groove or musician file needs a parent to load into, so an empty store first gets
            // a band style and, for grooves, a musician. As this is done for each file, the
            // parents are also made anew after delete_contents has emptied the song.
            if (kind != BatchKind::band_styles && store.band_styles.count() == 0) song->add_band_styles(1);
            BAND_STYLE* band = store.band_styles.count() ? &store.band_styles[0] : nullptr;
            if (kind == BatchKind::grooves && band && band->musicians.count() == 0)
                song->add_musicians(band, 1, 255, -1);
            // Looked up after add_musicians, so that a musician just added is found.
            MUSICIAN_STYLE* musician = band && band->musicians.count() ? &band->musicians[0] : nullptr;

            // The loaders bracket the merge themselves (old ids marked, new ones renumbered).
            int code = 0;
            switch (kind) {
            case BatchKind::band_styles: code = load_band_style_file(*song, file); break;
            case BatchKind::grooves:
                // Without a parent the load is not tried, and the error code takes the same way as
                // that of a failed load.
                code = band && musician ? load_vorbin_style_files(*song, {file}, band, musician, false, false) : ERR_INVALID_FILE_CONTEXT;
                break;
            case BatchKind::musicians: code = band ? load_musician_style_file(*song, file, band, false) : ERR_INVALID_FILE_CONTEXT; break;
            }
            if (code != 0) {
                report_error(code);
                // The rest of the list still loads; the failed file is only left out of the loaded
                // count.
                continue;
            }
            ++loaded;
        }
        trace(printf_text("%i %s styles loaded from %s (%s)", loaded, what, list_path.c_str(), batch_path.c_str()));
        total_loaded += loaded;

        // One check covers what the list's files loaded together. The log name is the list path
        // with ".log" added, so bands.txt gives bands.txt.log, and a list from which nothing
        // loaded gets a log as well.
        total += CheckForUnknownCompiledType(*song->m_isr_song, filter, list_path + ".log");
        // Without this, the check of the next list would count this list's findings again.
        song->delete_contents();
    }
    trace(printf_text("%i total %s styles were loaded\n\n", total_loaded, what));
    // Adds up unknown types and invalid drum values over the lists checked.
    trace(printf_text("%i findings in total\n", total));
}
