#pragma once
// Lists of the files in a folder, by a wildcard pattern in the old style: '*' any run,
// '?' any one character, letters of either case; "*.*" matches every name.
#include <string>
#include <vector>

// Whether a file name matches the pattern.
bool wildcard_match(const std::string& pattern, const std::string& name);

// Appends every file of the folder that matches the pattern: as a full path, else as a
// title (the name without its extension), else as the name. "." and "..", hidden
// entries (a leading dot) and entries that are neither files nor folders are skipped.
// Folders are skipped too, unless `recurse` is set: then a matching folder is searched
// the same way and afterwards appended like a file. A link to a folder is appended but
// never searched, so a link loop ends. Names come in sorted order.
void list_files(std::vector<std::string>& strings, const std::string& folder, const std::string& pattern,
                bool full_paths, bool titles, bool recurse);

// The names (or titles) of every entry of a folder that a wildcard path such as
// "/songs/*.cmp" matches, files and folders alike, sorted.
std::vector<std::string> find_wildcard_entries(const std::string& wildcard_path, bool titles);
