#pragma once
// The per-user folder for the compose log and temporary files. It is made private
// (mode 0700) and refused when it is a link or belongs to someone else, and files in
// it are opened without following links, so another user cannot redirect our writes.
#include <cstdio>
#include <string>

// $XDG_RUNTIME_DIR/vorbel, else $TMPDIR (or /tmp)/vorbel-<uid>; with a trailing '/'.
// Empty when no safe folder could be made.
std::string user_temp_folder();

// Opens `name` inside the folder ("w": create or truncate, "a": create or append),
// never through a link. Null on failure or for a name with a '/'.
std::FILE* open_user_temp_file(const std::string& name, const char* mode);
