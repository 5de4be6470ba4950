#pragma once
// Saving without ever losing the last good file: the bytes go to a temporary file
// beside the target, are flushed to disk, the temporary is renamed over the target and
// the folder is flushed so that the rename itself survives a power cut. On failure the
// temporary is removed and the old file stays as it was.
#include <memory>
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

// Many files replaced in one run (a style library's conversion, a first start's copies),
// each the same way as above: written to its own temporary, flushed, then renamed over
// its target, so that a crash leaves every file whole, either new or as it was. What one
// save at a time repeats is shared: each folder is searched for the leftovers of
// interrupted saves once, the temporaries are flushed side by side a batch at a time,
// and each folder is flushed once, by finish(). Nothing written counts as saved before
// finish() returned 0. One thread uses a batch.
class AtomicFileBatch {
public:
    AtomicFileBatch();
    ~AtomicFileBatch();   // finishes what is left; its errors are lost then
    AtomicFileBatch(const AtomicFileBatch&) = delete;
    AtomicFileBatch& operator=(const AtomicFileBatch&) = delete;

    // Writes the file's temporary: 0, or the errno of a failing step (not_created tells
    // as above). The flush and the rename come later, by batches or at finish().
    int write(const std::string& path, std::string_view bytes, bool* not_created = nullptr);
    int copy(const std::string& from, const std::string& to);
    // Flushes and renames what is left, then flushes every folder written to; returns
    // error(). A file whose flush or rename failed is left as it was.
    int finish();

    // The first errno of a flush or rename so far, and the file or folder it hit.
    int error() const;
    const std::string& failed_path() const;
    // Written, not yet renamed into place: to a caller asking whether the file exists.
    bool is_pending(const std::string& path) const;
    // Files renamed into place so far.
    int renamed() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Removes the temporaries that interrupted saves left in `folder` and, to `depth`
// levels, in its subfolders: only regular files of this user named as this code names
// them and held by no save in progress. A save removes its own file's leftovers itself.
void remove_interrupted_saves(const std::string& folder, int depth);
