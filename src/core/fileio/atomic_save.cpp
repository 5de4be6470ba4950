#include "core/fileio/atomic_save.h"

#include "core/base/atomic_file.h"
#include "core/base/message_boxes.h"
#include "core/fileio/CMemFile.h"
#include "core/model/exceptions.h"

#include <string_view>

namespace {

int save_error(const std::string& path, int err) {
    return set_error_text_f("Unable to save %s.\n%s", path.c_str(),
                            get_file_exception_text(CFile::cause_from_errno(err)).c_str());
}

}  // namespace

int save_file_atomically(const std::string& path, const std::function<int(CFile& file)>& write, AtomicFileBatch* batch) {
    // The bytes are put together in memory and then handed to the program's one atomic
    // writer, which replaces the file only when all of them are on disk.
    CMemFile image;
    try {
        if (const int code = write(image)) return code;
    } catch (const CFileException& e) {
        return set_error_text_f("Unable to save %s.\n%s", path.c_str(), get_file_exception_text(e.m_cause).c_str());
    } catch (...) {
        return set_error_text_f("Unable to save %s.", path.c_str());
    }
    const std::vector<uint8_t>& bytes = image.bytes();
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const int err = batch ? batch->write(path, view) : write_file_atomically(path, view)) return save_error(path, err);
    return 0;
}

int batch_save_error(const AtomicFileBatch& batch) { return save_error(batch.failed_path(), batch.error()); }
