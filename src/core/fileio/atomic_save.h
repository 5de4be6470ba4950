#pragma once
// Writing a native file so that the last good copy survives any failure: the writer
// fills a file in memory, which then replaces the target through a temporary file
// beside it (base/atomic_file.h).
#include <functional>
#include <string>

class AtomicFileBatch;
class CFile;

// Runs `write`; a non-zero result or an exception leaves the target untouched.
// Returns 0, the writer's code, or ERR_USE_ERROR_STRING with "Unable to save %s.\n%s"
// (or "Unable to save %s." for an exception that is not a file error). With a batch the
// file is one of the batch's, on disk once that is finished.
int save_file_atomically(const std::string& path, const std::function<int(CFile& file)>& write,
                         AtomicFileBatch* batch = nullptr);

// A batch's failed flush or rename (AtomicFileBatch::error()) in the same words.
int batch_save_error(const AtomicFileBatch& batch);
