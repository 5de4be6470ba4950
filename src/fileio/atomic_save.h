#pragma once
// Writing a file so that the last good copy survives any failure: the bytes go to a
// temporary file beside the target, which is flushed and then renamed over it.
#include <functional>
#include <string>

class CFile;

// Runs `write` on the temporary file; a non-zero result or an exception abandons it.
// Returns 0, the writer's code, or ERR_USE_ERROR_STRING with "Unable to save %s.\n%s"
// (or "Unable to save %s." for an exception that is not a file error).
int save_file_atomically(const std::string& path, const std::function<int(CFile& file)>& write);
