/*
 * Holds the logic behind a developer menu: its item table, the enabled and checked states, checks
 * and listings over the song's tracks and styles, a few bulk edits and a script-driven file
 * copier. The menu state is gathered once from the song and settings, and the state functions then
 * judge items from that snapshot alone. Checks and listings return their findings as values or
 * text and leave the showing to the caller. The copier gathers problems line by line and carries
 * on, and its report is worded separately.
 */
#include "core/document/developer_tools.h"
#include "core/base/printf_text.h"

#include "core/base/ini_text.h"
#include "core/base/settings_values.h"
#include "core/model/CEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/model/event32.h"
#include "core/song/CSong.h"
#include "core/song/CTrackList.h"
#include "core/styles/style_records.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_set>

namespace dev {

namespace {

namespace fs = std::filesystem;

// The length is bounded by the array size, so a name that fills the field with no terminating zero
// is still read correctly.
template <std::size_t N>
std::string text_of(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Separators carry a null text, so code walking the table must look at the number before using the
// text as a string.
constexpr MENU_ITEM ITEMS[] = {
    {MAIN_HEADING, "-- Main Application --"},
    {SIZE_MAIN_FRAME, "Size main frame"},
    {SEPARATOR, nullptr},
    {CLEAN_EVENT_LISTS, "Clean all song event lists"},
    {TEST_MEMORY_MANAGER, "Test memory manager"},
    {DUMP_RESOURCE_MANAGER, "Dump resource manager"},
    {DUMP_CRT_MEMORY, "Dump crt memory"},
    {SEPARATOR, nullptr},
    {LIST_TIME_SIGS, "List Time Sigs"},
    {VALIDATE_TRACK_IDS, "Validate track ids"},
    {TEST_MEASURE_REPAINT, "Test measure 1 repaint"},
    {SEPARATOR, nullptr},
    {DUMP_TRACK_DATA, "Dump Track Data"},
    {DUMP_TRACK_IDS, "Dump Track Ids"},
    {DUMP_STYLE_IDS, "Dump Style Ids"},
    {CHECK_BAND_STYLE_GUIDS, "Check Band Style GUIDs"},
    {CHECK_DUPLICATE_TRACK_IDS, "Check for duplicate track IDs"},
    {CHECK_HIGHEST_TRACK_ID, "Check for invalid highest track id"},
    {CHECK_SONG_COMPILED_TYPES, "Check song's band style riff compiled types"},
    {BATCH_BAND_STYLES, "Batch check band style riff compiled types"},
    {BATCH_GROOVES, "Batch check groove style files riff compiled types"},
    {BATCH_MUSICIANS, "Batch check musician style files riff compiled types"},
    {SEPARATOR, nullptr},
    {DUMP_SONG_EVENT_LISTS, "Dump Song Event Lists"},
    {DUMP_CURRENT_TRACK, "Dump Current Track's Event List"},
    {EXPORT_CURRENT_TRACK, "Export Current Track's Event List"},
    {IMPORT_CURRENT_TRACK, "Import Current Track's Event List"},
    {SORT_ALL_TRACKS, "Sort All Track's Event Lists"},
    {SEPARATOR, nullptr},
    {CHANGE_TRACK_COLORS, "Change Track Colors"},
    {INSERT_BENDER_RANGE, "Insert Bender Range"},
    {ADD_RANDOM_NOTES, "Add Random Notes"},
    {RELOAD_MIDI_INPUT_FILTER, "Reload MIDI Input Filter"},
    {SEPARATOR, nullptr},
    {CLEAN_ORPHANED_STYLE_TRACKS, "Clean orphaned style tracks"},
    {SEPARATOR, nullptr},
    {CONVERT_LIVE_FILLS, "Convert VORBEL Live fills to drum fills"},
    {CONVERT_BAND_STYLE_FILES, "Convert band style files to drum styles..."},
    {SEPARATOR, nullptr},
    {EXTRACT_MUSICIANS, "Extract musicians from band styles..."},
    {EXTRACT_GROOVES, "Extract grooves from band styles..."},
    {COPY_SCRIPT, "Copy and rename style files..."},
    {SEPARATOR, nullptr},
    {OPEN_MULTIPLE_BAND_STYLES, "Open multiple band styles"},
    {SAVE_ALL_BAND_STYLES, "Save all band styles to band style files"},
    {SAVE_ALL_DRUM_STYLES, "Save all drum styles to drum style files"},
    {SAVE_ALL_MUSICIANS, "Save all musicians to files"},
    {SAVE_ALL_GROOVES, "Save all grooves to files"},
    {SAVE_ALL_TRANSITIONS, "Save all transitions to files"},
    {SEPARATOR, nullptr},
    {CHANGE_RIFF_DRUM_NOTES, "Change all riff drum notes..."},
    {SEPARATOR, nullptr},
    {SAVE_SETTINGS_NOW, "Save Settings Now"},
    {RELOAD_SETTINGS, "Reload Settings"},
    {SEPARATOR, nullptr},
    {USE_TRACKS_AS_COMPOSE_SOURCE, "Use tracks as compose source"},
    {SEPARATOR, nullptr},
    {FIX_SS_BITMAP_IDS, "Fix up SS_BITMAP ids"},
    {SEPARATOR, nullptr},
    {TEMP_HEADING, ">>> Temp Stuff"},
    {DRUM_FILLS_NOT_COMPOSE, "  Check for drum fills not set to compose"},
};

// The headings' numbers are below the items' range; their menu ids sit just under it.
constexpr int MAIN_HEADING_ID = 98;
constexpr int TEMP_HEADING_ID = 99;

// The name of the script's file line as a path below a folder, or empty (with the
// reason) when the line could reach outside it.
std::string relative_line(const std::string& line, std::string& why) {
    // The line must not be empty, since front() below needs a character; run_copy_script skips
    // blank lines before calling. Backslashes are turned first so that the tests below see one
    // kind of separator.
    std::string rel = line;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    if (rel.front() == '/' || (rel.size() > 1 && rel[1] == ':')) {
        why = "an absolute path";
        return {};
    }
    // Whole path components are compared, so "a/../b" is refused while a file named "a..b" passes.
    for (const fs::path& part : fs::path(rel))
        if (part == "..") {
            why = "\"..\" in the path";
            return {};
        }
    return rel;
}

std::string folder_value(std::string value) {
    std::replace(value.begin(), value.end(), '\\', '/');
    return value;
}

// "Funk07" gives "Funk", and a stem made of digits alone gives an empty string. The cast matters
// because isdigit is undefined for negative char values.
std::string stem_without_trailing_digits(const fs::path& p) {
    std::string stem = p.stem().string();
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.pop_back();
    return stem;
}

// Copies without overwriting: with copy_options::none an existing target makes copy_file fail, and
// the failure is added to the problems. Folders that were created stay even when the copy then
// fails.
bool copy_new(const fs::path& from, const fs::path& to, std::vector<std::string>& problems) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    // The error code is tested rather than the return value, which is also false when the folder
    // already exists.
    if (ec) {
        problems.push_back("Unable to create " + to.parent_path().string() + ": " + ec.message());
        return false;
    }
    if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
        problems.push_back("Unable to copy " + from.string() + " to " + to.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace

std::span<const MENU_ITEM> menu_items() { return ITEMS; }

// The two headings get ids 98 and 99 and other numbers serve as their own ids.
// number_of_menu_item_id is the way back, so both must change together.
int menu_item_id(int number) {
    return number == MAIN_HEADING ? MAIN_HEADING_ID : number == TEMP_HEADING ? TEMP_HEADING_ID : number;
}

int number_of_menu_item_id(int id) {
    return id == MAIN_HEADING_ID ? MAIN_HEADING : id == TEMP_HEADING_ID ? TEMP_HEADING : id;
}

// The song must have its style store, which is dereferenced without a test. The results are a
// snapshot and have to be gathered again after the song or settings change.
MENU_STATE menu_state(CSong& song, bool has_main_frame, bool has_application) {
    MENU_STATE s;
    s.has_current_track = song.get_current_track() != nullptr;
    const ISR_SONG& store = *song.m_isr_song;
    s.has_band_styles = store.band_styles.count() > 0;
    // The flags accumulate over all musicians, so a single groove or transition anywhere in the
    // song is enough to enable the matching items.
    for (const BAND_STYLE& b : store.band_styles)
        for (const MUSICIAN_STYLE& m : b.musicians) {
            s.has_musicians = true;
            s.has_grooves = s.has_grooves || m.grooves.count() > 0;
            s.has_transitions = s.has_transitions || m.transitions.count() > 0;
        }
    s.has_main_frame = has_main_frame;
    s.has_application = has_application;
    s.use_tracks_as_compose_source = g_settings_values.composer_use_tracks_as_compose_source != 0;
    return s;
}

bool item_enabled(int number, const MENU_STATE& s) {
    switch (number) {
    case MAIN_HEADING:
    case TEMP_HEADING:
    case DUMP_RESOURCE_MANAGER:   // the artwork cache has nothing to dump
    case FIX_SS_BITMAP_IDS:
        return false;
    case SIZE_MAIN_FRAME: return s.has_main_frame;
    case DUMP_CURRENT_TRACK:
    case EXPORT_CURRENT_TRACK:
    case IMPORT_CURRENT_TRACK:
    case INSERT_BENDER_RANGE:
    case ADD_RANDOM_NOTES:
        return s.has_current_track;
    case CONVERT_LIVE_FILLS:
    case SAVE_ALL_BAND_STYLES:
    case SAVE_ALL_DRUM_STYLES:
    case DRUM_FILLS_NOT_COMPOSE:
        return s.has_band_styles;
    case SAVE_ALL_MUSICIANS: return s.has_musicians;
    case SAVE_ALL_GROOVES:
    case CHANGE_RIFF_DRUM_NOTES:
        return s.has_grooves;
    case SAVE_ALL_TRANSITIONS: return s.has_transitions;
    case RELOAD_MIDI_INPUT_FILTER:
    case SAVE_SETTINGS_NOW:
    case RELOAD_SETTINGS:
        return s.has_application;
    // Items without a case of their own are enabled when their number lies between these two. A
    // new item that needs a track, a style or the application must get a case above.
    default: return number >= CLEAN_EVENT_LISTS && number <= DRUM_FILLS_NOT_COMPOSE;
    }
}

bool item_checked(int number, const MENU_STATE& s) {
    return number == USE_TRACKS_AS_COMPOSE_SOURCE && s.use_tracks_as_compose_source;
}

// A line break is added when the text lacks one, so successive traces do not run together, and
// empty text prints a blank line. Flushing makes the text appear at once.
void trace(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
}

// The upper bound is raised to the minimum size because std::clamp needs its bounds in order. On a
// 1920 by 1080 screen, a frame that comes out as 800 by 600 is placed at 560, 240. On a screen
// smaller than the minimum the position turns negative, which keeps the frame centred.
FRAME_RECT centred_frame(int width, int height, int screen_width, int screen_height) {
    width = std::clamp(width, FRAME_SIZE_MIN, std::max(FRAME_SIZE_MIN, screen_width));
    height = std::clamp(height, FRAME_SIZE_MIN, std::max(FRAME_SIZE_MIN, screen_height));
    return {(screen_width - width) / 2, (screen_height - height) / 2, width, height};
}

// Counts the repeats, not the groups: three band styles sharing one GUID add 2. GUIDs and ids are
// counted independently, so one band style can add to both.
BAND_STYLE_DUPLICATES band_style_duplicates(const ISR_SONG& store) {
    BAND_STYLE_DUPLICATES d;
    std::vector<GUID> guids;
    std::unordered_set<uint32_t> ids;
    for (const BAND_STYLE& b : store.band_styles) {
        const bool seen = std::any_of(guids.begin(), guids.end(),
                                      [&](const GUID& g) { return std::memcmp(&g, &b.guid, sizeof g) == 0; });
        if (seen) ++d.guids;
        else guids.push_back(b.guid);
        if (!ids.insert(b.id).second) ++d.ids;
    }
    return d;
}

std::string band_style_duplicates_text(const BAND_STYLE_DUPLICATES& d) {
    return printf_text("There were %i guid duplicate(s)\nThere were %i id duplicate(s)", d.guids, d.ids);
}

// Returns the 0-based index of the later track of the first pair found: ids 5, 0, 7, 5 give 3.
// Tracks with id 0 are passed over, so several of them are no duplicate.
std::optional<int> first_duplicate_track_id(const CTrackList& tracks) {
    std::unordered_set<uint32_t> seen;
    for (int i = 0; i < tracks.get_size(); ++i) {
        const uint32_t id = tracks.get_at(i)->m_id;
        if (id == 0) continue;
        if (!seen.insert(id).second) return i;
    }
    return std::nullopt;
}

// An id equal to the song's highest is valid; a larger one is reported. The count is reset here,
// so the caller need not clear it, and it matches the number of lines returned.
std::vector<std::string> invalid_highest_track_ids(CSong& song, int& count) {
    std::vector<std::string> lines;
    count = 0;
    const uint32_t highest = song.m_next_track_id;
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        const uint32_t id = song.m_tracks.get_at(i)->m_id;
        if (id <= highest) continue;
        ++count;
        lines.push_back(printf_text("Track %i has invalid id %u, highest id is %u\n", i + 1, id, highest));
    }
    return lines;
}

std::string time_sig_listing(CSong& song) {
    CTimeSigEventList& list = song.m_time_sig_list;
    // This works on the song's own list, not on a copy, so whatever it adds stays in the song.
    list.ensure_start_time_sig();
    std::string text;
    for (uint32_t i = 0; i < list.count(); ++i) {
        const EVENT32& ev = list[i];
        if (is_end_of_track(&ev)) break;
        text += printf_text("Time sig: clocks: %u, %i/%i, %i\n", ev.clocks, ev.data1, ev.data2, ev.dur);
    }
    return text;
}

// Lists the first tracks up to the given count and marks whether a musician in some band style
// refers to each one.
std::vector<std::string> track_id_listing(CSong& song, int count) {
    std::vector<std::string> lines{"=== DUMPING TRACK IDS:\n",
                                   printf_text("\n\nHighest Track ID: %u", song.m_next_track_id)};
    // Zero ids are left out of the set, so a track whose id is 0 is listed as not in a musician.
    std::unordered_set<uint32_t> fed;
    for (const BAND_STYLE& b : song.m_isr_song->band_styles)
        for (const MUSICIAN_STYLE& m : b.musicians)
            if (m.track_id) fed.insert(m.track_id);
    // A count larger than the track list means all tracks, and a negative one means none.
    count = std::clamp(count, 0, song.m_tracks.get_size());
    for (int i = 0; i < count; ++i) {
        const CSongTrack* t = song.m_tracks.get_at(i);
        lines.push_back(printf_text("Track %3i id: %3u (%-20s): %s\n", i + 1, t->m_id, t->m_name.c_str(),
                                    fed.count(t->m_id) ? "    in musician" : "NOT IN MUSICIAN"));
    }
    lines.push_back("=== END DUMPING TRACK IDS:\n");
    return lines;
}

std::vector<std::string> track_data_listing(CSong& song) {
    std::vector<std::string> lines;
    // The number printed after rt_led_velocity is the track's m_meter_level.
    for (int i = 0; i < song.m_tracks.get_size(); ++i)
        lines.push_back(printf_text("Track %i rt_led_velocity = %i\n", i + 1, song.m_tracks.get_at(i)->m_meter_level));
    lines.push_back("\n===========================================================\n\n");
    return lines;
}

std::string drum_fills_not_composing_text(CSong& song) {
    std::string text;
    int count = 0;
    for (BAND_STYLE& b : song.m_isr_song->band_styles) {
        const MUSICIAN_STYLE* fills = CSong::find_drum_fill_musician(&b);
        // Band styles without a drum fill musician are skipped just like those set to compose, so
        // neither adds to the total.
        if (!fills || fills->track_mode == TRACK_MODE_COMPOSE) continue;
        text += printf_text("BSTY: %s (mode %i)\n\n", text_of(b.name).c_str(), fills->track_mode);
        ++count;
    }
    return text + printf_text("Found %i active drum fill musicians not set to compose", count);
}

// Reads a leading decimal number and ignores what follows: "12 abc" gives 12. Text without a
// number, or one too large for long, gives 0.
int typed_number(const std::string& text) {
    const std::string t = ini_text::trimmed(text);
    // strtol sets errno on overflow but does not clear it, so an older ERANGE would otherwise turn
    // a good number into 0.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    if (end == t.c_str() || errno == ERANGE) return 0;
    // The limits make the narrowing to int lossless and leave room for the subtraction in
    // channel_from_text.
    return static_cast<int>(std::clamp<long>(v, -1000000, 1000000));
}

int bender_range_from_text(const std::string& text) { return std::clamp(typed_number(text), 0, MAX_BENDER_RANGE); }

// Users type channels 1 to 16 and the code uses 0 to 15, so "10" gives 9. Empty or unreadable text
// becomes 0 - 1 = -1 and is clamped to channel 0.
int channel_from_text(const std::string& text) { return std::clamp(typed_number(text) - 1, 0, 15); }

// The range and channel are clamped again for callers that did not go through the text functions,
// and the range is clamped before the cast, which would otherwise wrap large values.
void insert_bender_range(CEventList& list, uint32_t clock, int channel, int range) {
    list.insert_bend_range_rpn(clock, static_cast<uint8_t>(std::clamp(range, 0, MAX_BENDER_RANGE)),
                               std::clamp(channel, 0, 15));
}

// Gives the note-on events in all grooves' riffs the same pitch, whichever musician they belong
// to, and returns how many it set. Events that already had that pitch are counted too.
int change_riff_drum_notes(ISR_SONG& store, int note) {
    const auto n = static_cast<uint8_t>(std::clamp(note, 0, 127));
    int changed = 0;
    for (BAND_STYLE& b : store.band_styles)
        for (MUSICIAN_STYLE& m : b.musicians)
            for (VORBIN_STYLE& g : m.grooves)
                for (RIFF& r : g.riffs)
                    for (EVENT32& ev : r.events) {
                        // Leaves this riff's events alone from the end mark on; the outer loops go
                        // on with the next riff.
                        if (is_end_of_track(&ev)) break;
                        // The mask removes the channel, so 0x90 to 0x9F all match.
                        if ((ev.status & 0xF0) != 0x90) continue;
                        ev.data1 = n;
                        ev.cval = n;
                        ++changed;
                    }
    return changed;
}

// Reads a script of folder settings and relative file names. A folder setting holds for the lines
// below it until it is set again, and ALTCOPY is optional. Blank lines and lines starting with //
// are skipped but still counted, so the reported numbers match the script. A faulty line is
// recorded and the run goes on.
COPY_SCRIPT_RESULT run_copy_script(std::istream& script) {
    COPY_SCRIPT_RESULT result;
    std::string source, destination, alternate;
    int line_number = 0;
    for (std::string raw; std::getline(script, raw);) {
        ++line_number;
        const std::string line = ini_text::trimmed(raw);
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        // rfind with position 0 tests just the start of the line. The key is case-sensitive and
        // takes no space before the equals sign.
        if (line.rfind("COPYFROM=", 0) == 0) {
            source = folder_value(ini_text::trimmed(line.substr(9)));
            continue;
        }
        if (line.rfind("COPYTO=", 0) == 0) {
            destination = folder_value(ini_text::trimmed(line.substr(7)));
            continue;
        }
        if (line.rfind("ALTCOPY=", 0) == 0) {
            alternate = folder_value(ini_text::trimmed(line.substr(8)));
            continue;
        }
        const std::string where = printf_text("Line %i (%s): ", line_number, line.c_str());
        if (source.empty() || destination.empty()) {
            result.problems.push_back(where + "no COPYFROM= or COPYTO= folder before it");
            continue;
        }
        std::string why;
        const std::string rel = relative_line(line, why);
        if (rel.empty()) {
            result.problems.push_back(where + "refused, " + why);
            continue;
        }
        const fs::path rel_path(rel);
        const fs::path from = fs::path(source) / rel_path;
        const fs::path folder = fs::path(destination) / rel_path.parent_path();
        const std::string base = stem_without_trailing_digits(rel_path);
        const std::string ext = rel_path.extension().string();
        fs::path candidate;
        std::error_code ec;
        // Finds the first free number in the destination, dropping the source's own:
        // "Rock/Funk07.sty" becomes "Rock/Funk03.sty" when 01 and 02 are taken. Numbers above 99
        // simply grow wider. If every number were taken, the last candidate would still exist and
        // copy_new would report it instead of overwriting.
        for (int n = 1; n < 100000; ++n) {
            candidate = folder / printf_text("%s%02i%s", base.c_str(), n, ext.c_str());
            if (!fs::exists(candidate, ec)) break;
        }
        // Tested before copy_new, which creates folders, so a missing source leaves no empty
        // folder behind.
        if (!fs::is_regular_file(from, ec)) {
            result.problems.push_back(where + "no file " + from.string());
            continue;
        }
        if (!copy_new(from, candidate, result.problems)) continue;
        ++result.copied;
        // The second copy keeps the number found free in the destination. If that name is already
        // taken in the alternate folder, a problem is recorded, but the file still counts as
        // copied.
        if (!alternate.empty())
            copy_new(from, fs::path(alternate) / rel_path.parent_path() / candidate.filename(), result.problems);
    }
    return result;
}

// Lists at most 20 problems to keep the text short: with 23, the first 20 are shown, followed by
// "... and 3 more". The total given above the list covers them all.
std::string copy_script_report(const COPY_SCRIPT_RESULT& result) {
    std::string text = printf_text("%i file(s) copied.", result.copied);
    if (result.problems.empty()) return text;
    text += printf_text("\n\n%zu problem(s):", result.problems.size());
    constexpr std::size_t SHOWN = 20;
    for (std::size_t i = 0; i < result.problems.size() && i < SHOWN; ++i) text += "\n" + result.problems[i];
    if (result.problems.size() > SHOWN) text += printf_text("\n... and %zu more", result.problems.size() - SHOWN);
    return text;
}

}  // namespace dev
