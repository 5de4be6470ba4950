// Developer commands over many styles at once: every band style, drum style, musician,
// groove or transition to its own file, a folder of band style files to drum styles,
// and fill band styles to drum-fill musicians.
#include "core/song/CSong.h"

#include "core/base/app_services.h"
#include "core/base/ini_text.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/styles/style_item_defaults.h"
#include "core/song/style_tool_hooks.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The name trimmed, with the characters no file name may hold replaced; a separator
// never survives, so an item name cannot reach outside the chosen folder.
std::string valid_file_name(const std::string& name) {
    std::string out = ini_text::trimmed(name);
    // strchr also matches the terminating zero of its list, so a zero byte inside the name becomes
    // an underscore too. "Rock/Pop" becomes "Rock_Pop".
    for (char& c : out)
        if (std::strchr("\\/:*<>|", c)) c = '_';
    return out;
}

// Callers join folder and file name by plain concatenation and rely on the final slash:
// "C:\Styles" becomes "C:/Styles/". An empty folder stays empty, since a lone slash would mean the
// root.
std::string with_trailing_separator(std::string folder) {
    for (char& c : folder)
        if (c == '\\') c = '/';
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload returns false when the check itself fails, where the other overload
    // would throw.
    return fs::exists(path, ec);
}

// The start folder goes in through `folder` and the user's choice comes back in it. After a false
// result, from a cancelled dialog or an unset hook, its content is not to be used.
bool ask_folder(const char* title, const std::string& start, std::string& folder) {
    folder = start;
    if (!g_style_tool_hooks.browse_folder || !g_style_tool_hooks.browse_folder(title, folder)) return false;
    folder = with_trailing_separator(folder);
    return true;
}

// One overwrite question for a whole run: an "all" answer holds for every later file.
// True when the file may be written; `stop` is set when the run ends here.
class OverwriteRun {
public:
    // A rename changes `path`; the question is asked again about the new name.
    bool may_write(std::string& path, bool& stop) {
        // The loop repeats only after a rename, and a new name that is free returns true without
        // another question. Skipping gives false with stop false, so the run moves on to the next
        // file; cancel gives false with stop true. With no dialog hook the answer is cancel, so no
        // existing file is replaced unasked.
        stop = false;
        for (;;) {
            if (!file_exists(path)) return true;
            OverwriteAnswer answer = m_all_answer;
            if (!m_all) {
                answer = g_style_tool_hooks.overwrite_dialog ? g_style_tool_hooks.overwrite_dialog(path)
                                                             : OverwriteAnswer::cancel;
                if (answer == OverwriteAnswer::rename) continue;
                m_all = answer == OverwriteAnswer::overwrite_all || answer == OverwriteAnswer::skip_all;
                // Also stored for a single answer, which does no harm: while m_all is false the
                // stored value is replaced by a new answer before it is used.
                m_all_answer = answer;
            }
            stop = answer == OverwriteAnswer::cancel;
            return answer == OverwriteAnswer::overwrite || answer == OverwriteAnswer::overwrite_all;
        }
    }

private:
    bool m_all = false;
    OverwriteAnswer m_all_answer = OverwriteAnswer::cancel;
};

// One file to save. write returns 0 on success, otherwise an error code that save_all passes to
// report_error.
struct SAVE_ITEM {
    std::string name;
    std::function<int(const std::string& path)> write;
};

// Shared by the save commands. A null folder_arg asks the user for the folder, and a given one is
// used without a question. The run ends quietly when the user cancels, and with a report at the
// first write that fails; files already written stay.
void save_all(const char* folder_arg, const char* title, const std::string& start_folder, const char* extension,
              const std::vector<SAVE_ITEM>& items) {
    std::string folder;
    if (folder_arg)
        folder = with_trailing_separator(folder_arg);
    else if (!ask_folder(title, start_folder, folder))
        return;
    OverwriteRun overwrite;
    int untitled = 0;
    for (const SAVE_ITEM& item : items) {
        std::string name = ini_text::trimmed(item.name);
        // The counter moves only for blank names, so the first two of them become "Untitled 1" and
        // "Untitled 2" wherever they stand in the list.
        if (name.empty()) name = "Untitled " + std::to_string(++untitled);
        // Items with equal names get the same path. The later one then finds the file just written
        // and goes through the overwrite question, so an earlier "overwrite all" lets it replace
        // the first.
        std::string path = folder + valid_file_name(name) + "." + extension;
        bool stop = false;
        const bool write = overwrite.may_write(path, stop);
        if (stop) return;
        if (!write) continue;
        const int rc = item.write ? item.write(path) : set_error_text_f("Unable to save %s.", path.c_str());
        if (rc) {
            report_error(rc);
            return;
        }
    }
}

template <std::size_t N>
std::string text_of(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Stands in for a writer hook that is not set, so that save_all reports an error instead of
// passing over the item silently.
int missing_writer(const std::string& path) { return set_error_text_f("Unable to save %s.", path.c_str()); }

}  // namespace

void CSong::save_all_band_styles(const char* folder) {
    std::vector<SAVE_ITEM> items;
    // Each closure keeps the address of its style in p, not a copy. The song's list must therefore
    // not grow or shrink until save_all has returned.
    for (BAND_STYLE& b : m_isr_song->band_styles)
        items.push_back({text_of(b.name), [this, p = &b](const std::string& path) {
                             return g_style_tool_hooks.save_band_style_file
                                        ? g_style_tool_hooks.save_band_style_file(*this, path, p)
                                        : missing_writer(path);
                         }});
    save_all(folder, "Choose band style folder", g_settings_values.band_style_path, "bsty", items);
}

void CSong::save_all_drum_styles(const char* folder) {
    std::vector<SAVE_ITEM> items;
    // Goes over the same band styles as save_all_band_styles and names the files after them; the
    // drum style writer receives the whole BAND_STYLE.
    for (BAND_STYLE& b : m_isr_song->band_styles)
        items.push_back({text_of(b.name), [this, p = &b](const std::string& path) {
                             return g_style_tool_hooks.save_drum_style_file
                                        ? g_style_tool_hooks.save_drum_style_file(*this, path, p)
                                        : missing_writer(path);
                         }});
    save_all(folder, "Choose drum style folder", g_settings_values.drum_style_path, "dsty", items);
}

void CSong::save_all_musicians(const char* folder) {
    std::vector<SAVE_ITEM> items;
    // Musicians of all band styles go into one folder without the band's name, so equal names in
    // different bands meet at the same path.
    for (BAND_STYLE& b : m_isr_song->band_styles)
        for (MUSICIAN_STYLE& m : b.musicians)
            items.push_back({text_of(m.name), [this, p = &m](const std::string& path) {
                                 return g_style_tool_hooks.save_musician_style_file
                                            ? g_style_tool_hooks.save_musician_style_file(*this, path, p)
                                            : missing_writer(path);
                             }});
    save_all(folder, "Choose musician style folder", g_settings_values.musician_style_path, "msty", items);
}

void CSong::save_all_vorbin_styles(bool transitions, const char* folder) {
    std::vector<SAVE_ITEM> items;
    // The closures hold this reference, not a copy of the hook. That works because save_all runs
    // them before this function returns.
    const auto& writer = transitions ? g_style_tool_hooks.save_trans_style_file : g_style_tool_hooks.save_groove_style_file;
    for (BAND_STYLE& b : m_isr_song->band_styles)
        for (MUSICIAN_STYLE& m : b.musicians)
            for (VORBIN_STYLE& v : transitions ? m.transitions : m.grooves)
                items.push_back({text_of(v.name), [this, &writer, p = &v](const std::string& path) {
                                     return writer ? writer(*this, path, p) : missing_writer(path);
                                 }});
    save_all(folder, "Choose folder",
             transitions ? g_settings_values.trans_style_path : g_settings_values.groove_style_path, "vsty", items);
}

// Makes at most one drum style file from each band style file whose name contains "Groove", using
// the first band style in it. Other files are loaded but passed over. After a failed load or save
// the user chooses whether to go on.
void CSong::convert_band_styles_to_drum_styles() {
    std::string in_folder, out_folder;
    if (!ask_folder("Choose band style (input) folder", g_settings_values.band_style_path, in_folder)) return;
    if (!ask_folder("Choose drum style (output) folder", g_settings_values.band_style_path, out_folder)) return;
    CWaitCursor wait;

    // The paths are gathered and sorted before any file is written. Directory order is
    // unspecified, and the order decides which source gets which number; new files also cannot
    // disturb the scan when both folders are the same.
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(in_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file_name = it->path().filename().string();
        if (file_name.empty() || file_name[0] == '.' || !it->is_regular_file(ec)) continue;
        if (strcasecmp(it->path().extension().string().c_str(), ".bsty") != 0) continue;
        files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());

    auto temp = std::make_unique<CSong>();
    for (const std::string& path : files) {
        // One temporary song serves all files, so it is reset before each load; band_styles[0]
        // below is meant to be the style from this file, not one left from the file before.
        temp->reset(true);
        const int rc = g_style_tool_hooks.load_band_style_file ? g_style_tool_hooks.load_band_style_file(*temp, path)
                                                               : set_error_text_f("Unable to load %s.", path.c_str());
        if (rc) {
            const std::string text = "Unable to Load File:\n\n" + path;
            if (!g_style_tool_hooks.ok_cancel_box || !g_style_tool_hooks.ok_cancel_box(text)) break;
            continue;
        }
        const std::string title = fs::path(path).stem().string();
        const std::size_t groove = title.find("Groove");
        if (groove == std::string::npos || temp->m_isr_song->band_style_count() == 0) continue;
        // Cuts off what follows the first "Groove", which must match in case: "Funk Groove B"
        // gives "Funk Groove", so variants share one numbered series.
        const std::string base = title.substr(0, groove + std::strlen("Groove"));
        std::string out_path;
        for (int n = 1; n <= 1024; ++n) {
            char number[16];
            // The number is padded to two places, giving "Funk Groove  1" and "Funk Groove 10", so
            // names sort in number order up to 99.
            std::snprintf(number, sizeof number, " %2i", n);
            const std::string candidate = out_folder + base + number + ".dsty";
            if (!file_exists(candidate)) {
                out_path = candidate;
                break;
            }
        }
        // Reached with an empty path when all 1024 numbers are taken; the source is then skipped
        // without a message.
        if (out_path.empty()) continue;
        const int save_rc = g_style_tool_hooks.save_drum_style_file
                                ? g_style_tool_hooks.save_drum_style_file(*temp, out_path,
                                                                          &temp->m_isr_song->band_styles[0])
                                : missing_writer(out_path);
        if (save_rc) {
            const std::string text = "Unable to save " + out_path + ".\n\nContinue with the next file?";
            if (!g_style_tool_hooks.ok_cancel_box || !g_style_tool_hooks.ok_cancel_box(text)) break;
        }
    }
    app_default_beep();
}

// Gives each band style that relies on another one for its fills a drum-fill musician of its own,
// copied from the first drummer of that other style. Band styles with a fill length of their own,
// or with no fill style named, are left as they are.
void CSong::convert_fill_band_styles() {
    for (std::size_t i = 0; i < m_isr_song->band_style_count(); ++i) {
        BAND_STYLE* band = &m_isr_song->band_styles[i];
        if (band->fill_length != 0 || band->fill_band_style_id == 0) continue;
        BAND_STYLE* fill = find_band_style(band->fill_band_style_id);
        if (!fill) continue;
        const MUSICIAN_STYLE* drummer = nullptr;
        for (const MUSICIAN_STYLE& m : fill->musicians)
            if (m.composer_type == COMPOSER_DRUMS && m.musician_type == MUSICIAN_DRUMMER) {
                drummer = &m;
                break;
            }
        if (!drummer) continue;
        // Copied first: a band style may name itself as its fill band style.
        const MUSICIAN_STYLE source = *drummer;
        uint32_t new_id = 0;
        // The copy goes after the band's last musician. A failure ends the whole command, and
        // bands handled before it keep their new musicians.
        if (const int rc = insert_musician_copy(band, source, band->musician_count(), &new_id)) {
            report_error(rc);
            return;
        }
        MUSICIAN_STYLE* copy = find_musician(band, new_id);
        if (!copy) continue;
        // With this type the copy no longer matches the drummer search above, so a later band
        // style that uses this band for its fills does not pick it as the source.
        copy->composer_type = COMPOSER_DRUM_FILL;
        copy->track_mode = TRACK_MODE_COMPOSE;
        set_style_text(copy->name, "Drum Fills");
    }
}
