#pragma once
// Saving without ever losing the last good file: the bytes go to a temporary file
// beside the target (with the permissions of the file it replaces), are flushed to
// disk, and the temporary is renamed over the target. On failure the temporary is
// removed and the old file stays as it was.
#include <string>
#include <string_view>

// Returns 0, or the errno of the step that failed; `not_created` then tells whether
// the temporary file could not even be created.
int write_file_atomically(const std::string& path, std::string_view bytes, bool* not_created = nullptr);
