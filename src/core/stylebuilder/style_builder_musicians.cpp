/*
 * Edits the musicians of one band style and places it in the song, and prepares the folder lists
 * and texts shown beside them. An edit finds the band style by id, records an undo item, finds the
 * band style again because the earlier pointer is not relied on afterwards, then changes it and
 * marks the song modified. Adding tests the file before recording, and placing asks its questions
 * before recording, so a bad file or a cancelled question leaves no undo item.
 */
#include "core/stylebuilder/style_builder_musicians.h"

#include "core/base/CFilePath.h"
#include "core/base/error_codes.h"
#include "core/base/file_lists.h"
#include "core/base/message_boxes.h"
#include "core/document/band_style_loads.h"
#include "core/stylebuilder/CWizardStyleData.h"
#include "core/fileio/style_files.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "core/song/band_placement.h"
#include "core/styles/style_item_defaults.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::map<std::string, std::string> g_musician_folder_selection;

namespace {

constexpr std::size_t HEADER_NAME_LIMIT = 30;

// The byte length of the first `count` UTF-8 characters of the text.
std::size_t utf8_prefix(const std::string& text, std::size_t count) {
    // Each pass takes one lead byte and then its continuation bytes (binary 10xxxxxx), so a cut
    // never splits a character. For "Café" and a count of 4 the result is 5, since the last letter
    // takes two bytes. A shorter text gives its whole length.
    std::size_t i = 0;
    for (std::size_t chars = 0; i < text.size() && chars < count; ++chars) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

bool ends_with_msty(const std::string& path) {
    static const std::string ext = "msty";
    if (path.size() < ext.size()) return false;
    for (std::size_t k = 0; k < ext.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - ext.size() + k])) != ext[k]) return false;
    return true;
}

std::string file_title(const std::string& path) {
    std::string title = fs::path(path).filename().string();
    strip_extension(title);
    return title;
}

int musician_index_of(const BAND_STYLE& band, uint32_t id) {
    for (std::size_t i = 0; i < band.musicians.count(); ++i)
        if (band.musicians[i].id == id) return static_cast<int>(i);
    return -1;
}

// Keeps only the last drum-fill musician of the band, deleting the others from the
// higher index down.
int keep_last_drum_fill(CSong& song, BAND_STYLE& band) {
    // Indexes are gathered first and deleted from the highest down, because a deletion shifts the
    // musicians after it. With fills at 1, 3 and 5 the loop starts at the second to last entry,
    // deletes 3, then 1, and leaves the one that was at 5.
    std::vector<uint32_t> fills;
    for (std::size_t i = 0; i < band.musicians.count(); ++i)
        if (band.musicians[i].composer_type == COMPOSER_DRUM_FILL) fills.push_back(static_cast<uint32_t>(i));
    if (fills.size() < 2) return 0;
    for (std::size_t k = fills.size() - 1; k-- > 0;)
        if (const int rc = song.delete_musician(&band, fills[k])) return rc;
    return 0;
}

// The band style for an edit of its musician at `index`, looked up again after the
// edit's undo item was recorded; null, with the result, when the edit cannot go on.
BAND_STYLE* band_for_musician_edit(CSong& song, uint32_t band_style_id, uint32_t index, const char* undo_name,
                                   BAND_EDIT_RESULT& result) {
    result = BAND_EDIT_RESULT::gone;
    BAND_STYLE* band = song.find_band_style(band_style_id);
    if (!band) return nullptr;
    result = BAND_EDIT_RESULT::failed;
    // The index is checked before recording, so a bad one leaves no undo item. Both this and a
    // failed recording return null with the result still at failed.
    if (index >= band->musicians.count() || !record_style_undo(song, undo_name)) return nullptr;
    band = song.find_band_style(band_style_id);
    result = band ? BAND_EDIT_RESULT::done : BAND_EDIT_RESULT::gone;
    return band;
}

}  // namespace

std::string add_musicians_header(const std::string& band_style_name) {
    const std::size_t cut = utf8_prefix(band_style_name, HEADER_NAME_LIMIT);
    std::string name = band_style_name.substr(0, cut);
    // The dots are added only when something was cut: a name of exactly 30 characters is shown
    // whole, one of 31 loses its last character and gains "...".
    if (cut < band_style_name.size()) name += "...";
    return "Add Musicians to Band: " + name;
}

const char* composer_type_name(int composer_type) {
    // The position in this array is the composer type's number, so the order must follow the
    // COMPOSER_ values.
    static const char* const names[] = {"Drums", "Bass", "Rhythm", "Melody", "Harmony", "Drum Fills", "None"};
    if (composer_type < 0 || composer_type >= static_cast<int>(std::size(names))) return "None";
    return names[composer_type];
}

std::vector<std::string> musician_folder_names(const std::string& root) {
    std::vector<std::string> names;
    std::error_code ec;
    // An empty root lists the current directory. A root that cannot be opened sets the error code
    // and gives an empty list.
    for (fs::directory_iterator it(root.empty() ? "." : root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // Type checks use their own error code, so an entry whose type cannot be read is skipped
        // without ending the loop, which stops on ec.
        std::error_code type_ec;
        // A link is not followed: it could lead out of the musician folders or round.
        if (it->is_symlink(type_ec) || !it->is_directory(type_ec)) continue;
        names.push_back(name);
    }
    // Directory iteration has no set order. This sort compares bytes, so upper case names come
    // before lower case ones.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> musician_files_in(const std::string& folder) {
    std::vector<std::string> paths;
    list_files(paths, folder, "*.msty", true, false, false);
    std::erase_if(paths, [](const std::string& p) { return !ends_with_msty(p); });
    return paths;
}

std::string musician_folder_path(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    // The loop keeps at least one character, so the root stays "/" instead of becoming empty or
    // "//". An empty folder also gives "/", while "a//" gives "a/".
    if (path.empty() || path == "/") return "/";
    return path + '/';
}

std::string musician_folder_label(const std::string& folder) {
    std::string path = folder;
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    // Trailing separators are gone by now, so "/styles/jazz/" yields "jazz" and the label shows
    // "Jazz". A path without a separator is used whole.
    const std::size_t slash = path.find_last_of("/\\");
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!last.empty()) last[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(last[0])));
    return "Musicians in the '" + last + "' folder:";
}

BAND_EDIT_RESULT add_band_musician(CSong& song, uint32_t band_style_id, const std::string& path, int replace_index) {
    BAND_STYLE* band = song.find_band_style(band_style_id);
    if (!band) return BAND_EDIT_RESULT::gone;
    // The musician to replace is remembered by id, because its index may no longer hold after the
    // load. An index out of range gives 0, and the call then only adds.
    const uint32_t replaced_id = replace_index >= 0 && static_cast<std::size_t>(replace_index) < band->musicians.count()
                                     ? band->musicians[static_cast<std::size_t>(replace_index)].id
                                     : 0;
    // A trial read that does not involve the song: an unreadable file is reported here, before an
    // undo item exists.
    if (const int rc = read_musician_style_file_alone(path)) {
        report_error(rc);
        return BAND_EDIT_RESULT::failed;
    }
    if (!record_style_undo(song, replaced_id ? "Replace Musician" : "Add Musician")) return BAND_EDIT_RESULT::failed;
    band = song.find_band_style(band_style_id);
    if (!band) return BAND_EDIT_RESULT::gone;
    // The count before the load marks where the new musicians begin; the loop below treats those
    // from n onwards as the file's.
    const std::size_t n = band->musicians.count();

    if (const int rc = load_musician_style_file(song, path, band, false)) {
        // The undo item recorded above is dropped again, so a failed load leaves no empty step in
        // the undo list.
        discard_style_undo(song);
        report_error(name_load_failure(path, rc));
        return BAND_EDIT_RESULT::failed;
    }
    // A load can replace the style store's arrays, so the pointer from before it must not be used.
    band = song.find_band_style(band_style_id);
    if (!band) return BAND_EDIT_RESULT::gone;

    const std::string title = file_title(path);
    bool brought_drum_fill = false;
    for (std::size_t i = n; i < band->musicians.count(); ++i) {
        MUSICIAN_STYLE& m = band->musicians[i];
        set_style_text(m.text, title.c_str());
        // Track id 0 means no track, so a new musician does not keep a track number that came with
        // the file.
        m.track_id = 0;
        if (m.composer_type == COMPOSER_DRUM_FILL) brought_drum_fill = true;
    }
    // Counts the earlier musicians that remain. Replacing the only musician of a band brings it
    // from 1 to 0, and the drum fills of the new file are then left as they came.
    std::size_t kept_before = n;
    if (replaced_id) {
        const int at = musician_index_of(*band, replaced_id);
        if (at >= 0) {
            if (const int rc = song.delete_musician(band, static_cast<uint32_t>(at))) {
                report_error(rc);
                set_song_modified(song);
                return BAND_EDIT_RESULT::failed;
            }
            --kept_before;
        }
    }
    if (kept_before > 0 && brought_drum_fill)
        if (const int rc = keep_last_drum_fill(song, *band)) {
            report_error(rc);
            set_song_modified(song);
            return BAND_EDIT_RESULT::failed;
        }
    set_song_modified(song);
    return BAND_EDIT_RESULT::done;
}

BAND_EDIT_RESULT remove_band_musician(CSong& song, uint32_t band_style_id, uint32_t index) {
    BAND_EDIT_RESULT result = BAND_EDIT_RESULT::done;
    BAND_STYLE* band = band_for_musician_edit(song, band_style_id, index, "Remove Musician", result);
    if (!band) return result;
    // The pointer and index are fresh from band_for_musician_edit, which checked the index and
    // recorded the undo item; a failed deletion drops that item.
    if (const int rc = song.delete_musician(band, index)) {
        discard_style_undo(song);
        report_error(rc);
        return BAND_EDIT_RESULT::failed;
    }
    set_song_modified(song);
    return BAND_EDIT_RESULT::done;
}

BAND_EDIT_RESULT set_band_musician_style_patch(CSong& song, uint32_t band_style_id, uint32_t index,
                                               const std::string& style_patch) {
    BAND_EDIT_RESULT result = BAND_EDIT_RESULT::done;
    BAND_STYLE* band = band_for_musician_edit(song, band_style_id, index, "Change Style Patch", result);
    if (!band) return result;
    set_style_text(band->musicians[index].style_patch, style_patch.c_str());
    set_song_modified(song);
    return BAND_EDIT_RESULT::done;
}

BAND_EDIT_RESULT place_wizard_band_style(CSong& song, CWizardStyleData& data, int& placed_once,
                                         const PLACEMENT_QUESTIONS& questions) {
    if (!song.find_band_style(data.m_band_style_id)) return BAND_EDIT_RESULT::gone;
    for (;;) {
        const uint32_t clock = song.m_time_sig_list.measure_to_clocks(data.m_place_measure);
        const EVENT32* change = song.m_band_style_list.find_current(clock, EV_BAND_STYLE);
        // find_current may return a change that began earlier. Only one starting exactly at this
        // clock is in the way.
        if (!change || change->clocks != clock) break;
        const uint32_t other = event_id(*change);
        // A change to this same band style, or to an id the song no longer holds, is replaced
        // without asking.
        if (other == data.m_band_style_id || !song.find_band_style(other)) break;
        if (questions.replace_other && questions.replace_other(data.m_place_measure + 1)) break;
        int measure = data.m_place_measure + 1;
        if (!questions.other_measure || !questions.other_measure(measure)) return BAND_EDIT_RESULT::failed;
        // The answer is one-based and the data zero-based: 12 is stored as 11, and 0 is raised to
        // measure 1 and stored as 0. The loop then tests the new measure in turn, so the user may
        // be asked again.
        data.m_place_measure = std::clamp(measure, 1, 9999) - 1;
    }

    song.stop_if_playing();
    if (!record_style_undo(song, "Place Band Style")) return BAND_EDIT_RESULT::failed;
    BAND_STYLE* band = song.find_band_style(data.m_band_style_id);
    if (!band) return BAND_EDIT_RESULT::gone;
    LOAD_BAND_STYLE_OPTIONS options{};
    options.measure = static_cast<uint32_t>(data.m_place_measure);
    options.use_tempo_from_style = 0;
    // Only a wizard run with a nonzero create mode takes the style's tempo, and only once; placing
    // again leaves the song's tempo alone.
    if (placed_once == 0 && data.m_create_mode != 0) {
        options.use_tempo_from_style = 1;
        placed_once = 1;
    }
    options.one_bass_track = 0;
    options.enable_melody_player = 1;
    options.keep_track_references = 0;
    // Old track ids are cleared before placing, so the naming loop below does not follow
    // assignments from an earlier placement.
    CSong::clear_musician_track_assignments(band);
    song.place_band_style(options.measure, band, options);

    band = song.find_band_style(data.m_band_style_id);
    if (!band) return BAND_EDIT_RESULT::gone;
    for (const MUSICIAN_STYLE& m : band->musicians) {
        CSongTrack* track = m.track_id ? song.find_track_by_id(m.track_id) : nullptr;
        // Tracks that are not style tracks keep their names, even when a musician points to them.
        if (track && track->is_style_track()) track->m_name = m.name;
    }
    set_song_modified(song);
    return BAND_EDIT_RESULT::done;
}
