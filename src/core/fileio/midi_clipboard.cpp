/*
 * Puts a Standard MIDI File on the clipboard and reads it back through three replaceable
 * callbacks. Reading asks has_format first and calls read only when that answers true; copying
 * calls write alone. An unset callback counts as no data when reading and as an error when
 * copying.
 */
#include "core/fileio/midi_clipboard.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"

#include <cctype>

namespace {
// A function-local static is built on first use, so hooks may be installed even during static
// initialisation.
SMF_CLIPBOARD_HOOKS& hooks() {
    static SMF_CLIPBOARD_HOOKS h;
    return h;
}
}  // namespace

// The old set is returned, so a caller can put it back afterwards.
SMF_CLIPBOARD_HOOKS set_smf_clipboard_hooks(SMF_CLIPBOARD_HOOKS h) {
    SMF_CLIPBOARD_HOOKS previous = std::move(hooks());
    hooks() = std::move(h);
    return previous;
}

bool is_smf_clipboard_format_name(const std::string& name) {
    const std::string ours = SMF_CLIPBOARD_FORMAT;
    if (name.size() != ours.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(ours[i])))
            return false;
    return true;
}

bool find_smf_clipboard_format() { return hooks().has_format && hooks().has_format(); }

bool read_smf_clipboard_data(std::string& bytes) {
    bytes.clear();
    if (!find_smf_clipboard_format() || !hooks().read) return false;
    if (!hooks().read(bytes)) {
        // Bytes left by a failed read are dropped, so false comes with an empty string.
        bytes.clear();
        return false;
    }
    return !bytes.empty();
}

int copy_smf_to_clipboard(const std::string& bytes) {
    if (bytes.empty()) return set_error_text_f("Unable to copy MIDI file to clipboard.");
    if (!hooks().write) return set_error_text_f("Could not register clipboard format.");
    if (!hooks().write(bytes)) {
        if (g_error_text[0] == '\0') set_error_text_f("Another application has the clipboard open.");
        return ERR_USE_ERROR_STRING;
    }
    return ERR_NO_ERROR;
}
