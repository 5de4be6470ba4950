/*
 * Puts text, joined strings or a file's bytes on the system clipboard. The text and file functions
 * build a wx data object and pass it to put_on_clipboard, which takes ownership of it whatever the
 * outcome, so a caller must not touch or free the object afterwards. copy_strings_to_clipboard
 * goes through copy_text_to_clipboard and so shares its messages.
 */
#include "gui/controls/clipboard_helpers.h"

#include "core/base/CIniFileException.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>
#include <memory>
#include <new>

namespace {

constexpr const char* CLIPBOARD_BUSY = "Another application has the clipboard open.";

// Empties the clipboard and hands it the data; false (the data freed) when the
// clipboard could not be opened or would not take it.
bool put_on_clipboard(wxDataObject* data) {
    std::unique_ptr<wxDataObject> owned(data);
    // Keeps the clipboard open until the function returns, so both Clear and SetData run while it
    // is held.
    wxClipboardLocker lock;
    if (!lock) return false;
    wxTheClipboard->Clear();
    return wxTheClipboard->SetData(owned.release());   // the clipboard owns it, even on failure
}

std::string unable_to_write(const std::string& path, int cause) {
    return "Unable to write " + path + ".\n" + get_file_exception_text(cause);
}

}  // namespace

int copy_text_to_clipboard(const std::string& text) {
    wxTextDataObject* data = nullptr;
    try {
        data = new wxTextDataObject(wxString::FromUTF8(text));
    } catch (const std::bad_alloc&) {
        warning_box("Not enough memory to dump info to clipboard.");
        return 0;
    }
    if (!put_on_clipboard(data)) {
        warning_box(CLIPBOARD_BUSY);
        return 0;
    }
    return 1;
}

int copy_strings_to_clipboard(const std::vector<std::string>& strings) {
    std::size_t total = 0;
    // The extra 1 per string makes total zero just for an empty list: a list of one empty string
    // gives 1 and still goes on to the clipboard. It also means the appends below fit the reserved
    // space.
    for (const std::string& s : strings) total += s.size() + 1;
    if (total == 0) return 0;
    std::string joined;
    try {
        joined.reserve(total);
    } catch (const std::bad_alloc&) {
        warning_box("Not enough memory to dump info to clipboard.");
        return 0;
    }
    for (const std::string& s : strings) joined += s;
    return copy_text_to_clipboard(joined);
}

int copy_file_to_clipboard(const std::string& path, const std::string& format_name, std::string* error_text) {
    auto fail = [error_text](const std::string& reason) {
        if (error_text) *error_text = reason;
        return 0;
    };
    if (format_name.empty()) return fail("Unable to register clipboard format.");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        const int cause = CIniFileException::cause_from_errno(errno);
        return fail(unable_to_write(path, cause));
    }
    std::string bytes;
    // The setting counts KiB; zero or a negative value is raised to 1, a 1024-byte buffer.
    const std::size_t chunk =
        static_cast<std::size_t>(std::max(1, g_settings_values.file_io_copy_file_to_clipboard_chunk_size)) * 1024;
    bool read_error = false;
    try {
        std::vector<char> buffer(chunk);
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, chunk, file)) > 0) bytes.append(buffer.data(), n);
        // fread returns 0 at the end of the file and on failure alike, so ferror has to tell them
        // apart before the file is closed.
        read_error = std::ferror(file) != 0;
    } catch (const std::bad_alloc&) {
        std::fclose(file);
        return fail("Not enough memory to copy file " + path + " to clipboard.");
    }
    std::fclose(file);
    if (read_error) return fail(unable_to_write(path, CIniFileException::hardware_io));
    if (bytes.empty()) return fail("Unable to copy file " + path + " to clipboard (file size of zero).");
    auto* data = new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(format_name)));
    // wx copies the bytes, so the local string may go once this returns.
    data->SetData(bytes.size(), bytes.data());
    if (!put_on_clipboard(data)) return fail(CLIPBOARD_BUSY);
    return 1;
}
