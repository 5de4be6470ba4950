/*
 * Scans one folder at a time, filters its entries by a wildcard pattern and returns them as names,
 * titles or paths. Both public listing functions go through matching_entries, which does the
 * reading, the type check and the sorting, and they differ in how they treat hidden entries and
 * folders. list_files calls itself for subfolders and appends to the caller's vector without
 * clearing it. A folder that cannot be read adds nothing and reports no error.
 */
#include "core/base/file_lists.h"

#include "core/base/CFilePath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The casts matter: tolower is undefined for a negative char, which bytes above 127 can be.
bool same_letter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Takes the name by value because strip_extension changes its argument in place.
std::string title_of(std::string name) {
    strip_extension(name);
    return name;
}

struct FOUND_ENTRY {
    std::string name;
    bool folder = false;
    bool link = false;
};

// The entries of a folder that match, sorted by name; files and folders only.
std::vector<FOUND_ENTRY> matching_entries(const std::string& folder, const std::string& pattern,
                                          bool skip_hidden) {
    std::vector<FOUND_ENTRY> found;
    // Errors go into this code instead of being thrown. If opening fails the loop is not entered;
    // if a later step fails, the entries found so far are kept.
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == "." || name == ".." || (skip_hidden && name[0] == '.')) continue;
        if (!wildcard_match(pattern, name)) continue;
        // A separate code, so that an entry whose type cannot be read is skipped without ending
        // the whole scan.
        std::error_code type_ec;
        const bool link = it->is_symlink(type_ec);
        const fs::file_status status = it->status(type_ec);   // follows a link
        const bool folder_entry = fs::is_directory(status);
        if (!folder_entry && !fs::is_regular_file(status)) continue;   // sockets, devices, dangling links
        found.push_back({name, folder_entry, link});
    }
    // The order is by byte value, so "Zoo" comes before "apple".
    std::sort(found.begin(), found.end(), [](const FOUND_ENTRY& a, const FOUND_ENTRY& b) { return a.name < b.name; });
    return found;
}

// An empty folder stays empty, which keeps the joined paths relative; adding '/' would point them
// at the root.
std::string with_separator(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + '/';
}

}  // namespace

bool wildcard_match(const std::string& pattern, const std::string& name) {
    // Taken literally the pattern would demand a dot; this way "README" matches too.
    if (pattern == "*.*") return true;
    // Greedy match with one back-track point for the last '*'.
    std::size_t p = 0, n = 0, star = std::string::npos, resume = 0;
    // With "*ab" and "aab", the star first takes nothing and 'a' matches, then 'b' fails against
    // the second 'a'. The star then takes one character, matching resumes at the second 'a', and
    // "ab" fits.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same_letter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

void list_files(std::vector<std::string>& strings, const std::string& folder, const std::string& pattern,
                bool full_paths, bool titles, bool recurse) {
    const std::string base = with_separator(folder);
    for (const FOUND_ENTRY& entry : matching_entries(folder, pattern, true)) {
        if (entry.folder && !recurse) continue;
        // The pattern applies to folder names as well, so with "*.cmp" a folder called "old" is
        // not entered. Its contents are appended before the folder itself.
        if (entry.folder && !entry.link) list_files(strings, base + entry.name, pattern, full_paths, titles, true);
        if (full_paths) strings.push_back(base + entry.name);
        else if (titles) strings.push_back(title_of(entry.name));
        else strings.push_back(entry.name);
    }
}

std::vector<std::string> find_wildcard_entries(const std::string& wildcard_path, bool titles) {
    const CFilePath path(wildcard_path);
    std::vector<std::string> names;
    for (const FOUND_ENTRY& entry : matching_entries(path.get_folder(), path.get_file_name(), false))
        names.push_back(titles ? title_of(entry.name) : entry.name);
    return names;
}
