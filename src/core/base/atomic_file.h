#pragma once
// Saving without ever losing the last good file: the bytes go to a temporary file
// beside the target, are flushed to disk, the temporary is renamed over the target and
// the folder is flushed so that the rename itself survives a power cut. On failure the
// temporary is removed and the old file stays as it was.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Returns 0, or the errno of the step that failed; `not_created` then tells whether
// the temporary file could not even be created. The new file keeps the permissions of
// the one it replaces, and its owner can always read and write it.
int write_file_atomically(const std::string& path, std::string_view bytes, bool* not_created = nullptr);

// Copies `from` over `to` the same way: `to` is either the complete copy or as it was.
// The copy takes the source's permissions (owner read and write added). Returns 0 or an errno.
int copy_file_atomically(const std::string& from, const std::string& to);

// Copies each pair's first file over its second the same way, flushing them together;
// a copy that fails is left out. Returns the number copied.
int copy_files_atomically(const std::vector<std::pair<std::string, std::string>>& copies);

// Removes the temporaries that interrupted saves left in `folder` and, to `depth`
// levels, in its subfolders: only regular files of this user named as this code names
// them and held by no save in progress. A save removes its own file's leftovers itself.
void remove_interrupted_saves(const std::string& folder, int depth);
