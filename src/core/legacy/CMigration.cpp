/*
 * Finds the band styles, drum styles and songs a user left in an earlier installation and copies
 * them into the current data folders. The old folder comes from the registry or from the caller; a
 * search then fills one list of paths per kind, and the copy run works from those lists. A search
 * must therefore come before the check box titles are asked for or anything is copied. Paths keep
 * their place below the kind's subfolder, so the copy rebuilds the same tree. Dialog work goes
 * through hooks, with message boxes for errors and as the fallback question.
 */
#include "core/legacy/CMigration.h"

#include "core/base/CRegistryKey.h"
#include "core/base/atomic_file.h"
#include "core/base/ini_text.h"
#include "core/base/message_boxes.h"
#include "core/base/data_folders.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct KindInfo {
    const char* subfolder;
    // An unused second slot is nullptr, which find_files skips.
    const char* extensions[2];
    // A printf format with exactly one %i; check_box_title passes it an int.
    const char* title;
    const char* plain_title;
    const char* progress;
};

// Indexed by Kind, so the rows must stay in the enum's order. Subfolders end in a slash because
// paths are built by plain concatenation.
constexpr KindInfo kinds[CMigration::KIND_COUNT] = {
    {"Band Styles/", {".bsty", nullptr}, "Copy %i band styles", "Copy band styles", "Copying Band Styles..."},
    {"Drum Styles/", {".dsty", ".bsty"}, "Copy %i drum styles", "Copy drum styles", "Copying Drum Styles..."},
    {"Songs/", {".cmp", nullptr}, "Copy %i songs", "Copy songs", "Copying Songs..."},
};

// The size test has to come first: this form of std::equal reads as many characters from b as a
// holds. The casts matter because std::tolower is undefined for negative char values.
bool equal_no_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Old settings store Windows paths: a backslash is a separator.
std::string with_slashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// An empty string stays empty; adding a slash would turn "no folder" into the root of the file
// system.
std::string with_trailing_slash(std::string s) {
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

// Every file under folder, subfolders included, hidden entries skipped; sorted so that
// a run is repeatable.
std::vector<fs::path> list_files(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    // With an error code instead of exceptions, a missing folder simply gives an empty list.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') {
            // Skipping the entry alone would still walk into a hidden folder, so the descent is
            // cancelled too.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec)) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

const FACTORY_FILE factory_files[] = {
    {CMigration::BAND_STYLES, "Bossa.bsty"},         {CMigration::BAND_STYLES, "Country Waltz.bsty"},
    {CMigration::BAND_STYLES, "Medium Swing.bsty"},  {CMigration::BAND_STYLES, "Pop 8ths.bsty"},
    {CMigration::BAND_STYLES, "Rock Straight.bsty"}, {CMigration::BAND_STYLES, "Slow Ballad.bsty"},
    {CMigration::DRUM_STYLES, "Bossa.dsty"},         {CMigration::DRUM_STYLES, "Country Waltz.dsty"},
    {CMigration::DRUM_STYLES, "Medium Swing.dsty"},  {CMigration::DRUM_STYLES, "Pop 8ths.dsty"},
    {CMigration::DRUM_STYLES, "Rock Straight.dsty"}, {CMigration::DRUM_STYLES, "Slow Ballad.dsty"},
    // No songs are shipped: the song templates live in "Templates/", not "Songs/".
};
// The header declares the array without a size, so other files need this count to walk it.
const std::size_t factory_file_count = std::size(factory_files);

CMigration::CMigration() {
    for (const FACTORY_FILE& f : factory_files) m_factory[f.kind].push_back(f.name);
}

const char* CMigration::subfolder(Kind kind) { return kinds[kind].subfolder; }
const char* CMigration::progress_label(Kind kind) { return kinds[kind].progress; }

bool CMigration::read_previous_version() {
    CRegistryKey key;
    std::string folder;
    if (!key.open(PREVIOUS_VERSION_REGISTRY_KEY, false) || !key.query_string("Folder", folder)) return false;
    key.close();
    // The cut comes before the trimming, so leading blanks count towards the 259 characters.
    if (folder.size() > 259) folder.resize(259);  // the value's buffer holds 259 characters
    m_old_folder = ini_text::trimmed(folder);
    return true;
}

// Rebuilds the kind's list from nothing, so a repeated search adds no duplicates. Without the test
// for an empty folder the path would become relative and the current directory would be searched.
void CMigration::find_files(Kind kind) {
    m_found[kind].clear();
    if (m_old_folder.empty()) return;
    // A folder value without a final separator still names the folder.
    const fs::path folder = with_trailing_slash(with_slashes(m_old_folder)) + kinds[kind].subfolder;
    for (const fs::path& p : list_files(folder)) {
        const std::string ext = p.extension().string();
        bool accepted = false;
        for (const char* e : kinds[kind].extensions)
            if (e && equal_no_case(ext, e)) accepted = true;
        if (!accepted) continue;
        const std::string name = p.filename().string();
        const auto& factory = m_factory[kind];
        // Only the file name is compared, whatever subfolder it lies in. "Jazz/BOSSA.bsty" is
        // dropped as a band style, but "Bossa.bsty" under "Drum Styles/" is kept, because the drum
        // list holds "Bossa.dsty".
        if (std::any_of(factory.begin(), factory.end(), [&](const std::string& f) { return equal_no_case(f, name); }))
            continue;
        m_found[kind].push_back(p.string());
    }
}

bool CMigration::prepare(bool report_nothing_found) {
    // Clearing keeps a folder set earlier from being searched when the registry gives none.
    if (!read_previous_version()) m_old_folder.clear();
    return find_all(report_nothing_found);
}

bool CMigration::find_all(bool report_nothing_found) {
    bool any = false;
    for (int k = 0; k < KIND_COUNT; ++k) {
        find_files(static_cast<Kind>(k));
        any = any || !m_found[k].empty();
    }
    if (!any && report_nothing_found) info_box(NOTHING_TO_MIGRATE_TEXT);
    return any;
}

// Twelve band styles found give "Copy 12 band styles"; the plain title avoids showing a zero.
std::string CMigration::check_box_title(Kind kind) const {
    if (m_found[kind].empty()) return kinds[kind].plain_title;
    char text[64];
    std::snprintf(text, sizeof text, kinds[kind].title, static_cast<int>(m_found[kind].size()));
    return text;
}

// Copies file by file and undoes nothing: after a cancel or an error the files already copied stay
// in place.
CMigration::CopyResult CMigration::copy_files(const bool checked[KIND_COUNT], const Hooks& hooks) {
    int total = 0;
    for (int k = 0; k < KIND_COUNT; ++k)
        if (checked[k]) total += static_cast<int>(m_found[k].size());
    if (total == 0) {
        warning_box("You have nothing selected to copy.");
        return CopyResult::nothing_selected;
    }
    bool progress = hooks.progress_start && hooks.progress_start(total, "Migrating...");
    // Clearing the flag makes a second call do nothing, so the window is closed at most once.
    auto close_progress = [&] {
        if (progress && hooks.progress_close) hooks.progress_close();
        progress = false;
    };
    if (progress && hooks.progress_update) hooks.progress_update(0, "Migrating...");

    // Must be built exactly as in find_files, or the relative paths below would not come out
    // right.
    const std::string old_root = with_trailing_slash(with_slashes(m_old_folder));
    // The program folder holds only what ships: the copies go where the user's own files live.
    const std::string program = with_trailing_slash(m_target_root.empty() ? current_data_root() : m_target_root);
    // An "all" answer holds for every later file of every kind in this run.
    enum { ASK, ALWAYS_OVERWRITE, ALWAYS_SKIP } all = ASK;
    int handled = 0;
    bool stopped = false;

    for (int k = 0; k < KIND_COUNT && !stopped; ++k) {
        if (!checked[k]) continue;
        const fs::path kind_root = fs::path(old_root + kinds[k].subfolder);
        for (const std::string& source : m_found[k]) {
            // The file's folder below the kind's own subfolder, recreated under ours.
            std::string target_folder = program + kinds[k].subfolder;
            std::error_code ec;
            // "C:/Old/Songs/Jazz/a.cmp" against "C:/Old/Songs/" gives "Jazz", so the target folder
            // ends in "Songs/Jazz/". A file directly in "Songs/" gives ".", which the loop skips.
            const fs::path rel = fs::path(source).parent_path().lexically_relative(kind_root);
            for (const fs::path& part : rel) {
                const std::string c = part.string();
                if (c.empty() || c == "." || c == "..") continue;
                target_folder += c + "/";
                if (!fs::is_directory(target_folder, ec)) {
                    // Makes one level at a time, which is why the loop tests each part on the way
                    // down.
                    fs::create_directory(target_folder, ec);
                    if (ec || !fs::is_directory(target_folder)) {
                        warning_box("Unable to create directory:\n\n" + target_folder + "\n\n" +
                                    errno_cause_text(ec ? ec.value() : EIO));
                        close_progress();
                        return CopyResult::stopped_stay_open;
                    }
                }
            }
            std::string target = target_folder + fs::path(source).filename().string();

            bool copy = true;
            // Loops only for a rename: the hook has changed target through its reference, and the
            // new path may be taken as well. A free path leaves the loop with copy still true.
            while (fs::exists(target, ec)) {
                if (all == ALWAYS_OVERWRITE) break;
                if (all == ALWAYS_SKIP) { copy = false; break; }
                OverwriteAnswer a;
                if (hooks.ask_overwrite) {
                    a = hooks.ask_overwrite(target);
                } else {
                    const std::string text =
                        "This file already exists, overwrite?\n\n" + fs::path(target).filename().string();
                    // The fallback box has no "all" answers, so it asks again for each existing
                    // file.
                    a = yes_no_box(text) == IDYES ? OverwriteAnswer::overwrite : OverwriteAnswer::skip;
                }
                if (a == OverwriteAnswer::rename) continue;  // asked again about the new path
                if (a == OverwriteAnswer::cancel) {
                    close_progress();
                    return CopyResult::stopped_stay_open;
                }
                if (a == OverwriteAnswer::overwrite_all) all = ALWAYS_OVERWRITE;
                if (a == OverwriteAnswer::skip_all) all = ALWAYS_SKIP;
                copy = a == OverwriteAnswer::overwrite || a == OverwriteAnswer::overwrite_all;
                break;
            }
            if (copy) {
                // A nonzero result is an error number; the first one ends the whole run.
                if (const int err = copy_file_atomically(source, target)) {
                    warning_box("Unable to copy file " + target + ".\n" + errno_cause_text(err));
                    close_progress();
                    return CopyResult::copy_failed;
                }
            }
            // Called after the file is dealt with, so Cancel takes effect between files. Skipped
            // files count as well: three files report 0, 1 and 2.
            if (progress && hooks.progress_update && !hooks.progress_update(handled, kinds[k].progress)) {
                progress = false;  // Cancel closed the window
                stopped = true;
            }
            ++handled;
            if (stopped) break;
        }
    }
    // Does nothing after Cancel, since progress is already false; that run also ends as done.
    close_progress();
    return CopyResult::done;
}
