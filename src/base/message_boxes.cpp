/*
 * Turns error codes, errno values and plain text into messages and shows them through hooks that
 * the user interface installs. Error text travels through the shared buffer g_error_text:
 * set_error_text_f fills it and returns ERR_USE_ERROR_STRING, and showing that code displays the
 * buffer unchanged, whereas another code overwrites it first. With no hook installed, a box goes
 * to stderr and a default answer is returned.
 */
#include "base/message_boxes.h"

#include "base/error_codes.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

char g_error_text[ERROR_TEXT_SIZE] = {};
int g_last_error_code = 0;

namespace {

UiHooks& hooks() {
    static UiHooks h;
    return h;
}

void copy_to_error_text(const std::string& s) {
    // One byte is kept for the terminator; longer text is cut to ERROR_TEXT_SIZE - 1 bytes.
    const std::size_t n = std::min(s.size(), ERROR_TEXT_SIZE - 1);
    std::memcpy(g_error_text, s.data(), n);
    g_error_text[n] = '\0';
}

int show(BoxKind kind, const std::string& text) {
    if (hooks().box) return hooks().box(kind, text);
    std::fprintf(stderr, "%s: %s\n", APPLICATION_TITLE, text.c_str());
    // With nobody to ask, a question is answered No, so a caller does not go ahead unconfirmed.
    return kind == BoxKind::question ? IDNO : IDOK;
}

}  // namespace

int set_error_text_f(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    // Arguments must not point into g_error_text, which is being overwritten while they are read.
    std::vsnprintf(g_error_text, ERROR_TEXT_SIZE, fmt, ap);
    va_end(ap);
    return ERR_USE_ERROR_STRING;
}

// Hands back the previous hooks so that a caller can put them back later.
UiHooks set_ui_hooks(UiHooks h) { return std::exchange(hooks(), std::move(h)); }

int warning_box(const std::string& text) { return show(BoxKind::warning, text); }
int info_box(const std::string& text) { return show(BoxKind::information, text); }
int yes_no_box(const std::string& text, int default_button) {
    // A default other than IDNO becomes IDYES; without this hook the default is dropped.
    if (hooks().question) return hooks().question(text, default_button == IDNO ? IDNO : IDYES);
    return show(BoxKind::question, text);
}

std::string error_code_text(int code, int track) {
    if (code == ERR_USE_ERROR_STRING) return g_error_text;
    char suffix[32] = "";
    // Tracks count from 0 inside and from 1 in messages: track 2 gives the suffix Track 3.
    if (track != NO_TRACK) std::snprintf(suffix, sizeof suffix, " Track %u", static_cast<unsigned>(track + 1));
    for (const ERROR_NAME_ENTRY* e = g_error_name_table; e->code != ERROR_TABLE_END; ++e)
        if (e->code == code) return std::string(e->name) + suffix;
    char buf[64];
    // A code missing from the table, say 900 on track 2, gives Error Code 900 Track 3.
    std::snprintf(buf, sizeof buf, "Error Code %u%s", static_cast<unsigned>(code), suffix);
    return buf;
}

int show_error_code_for_track(int code, int track) {
    if (code != ERR_USE_ERROR_STRING) copy_to_error_text(error_code_text(code, track));
    return warning_box(g_error_text);
}

int show_error_code(int code) { return show_error_code_for_track(code, NO_TRACK); }
int report_error(int code) { return show_error_code(code); }

std::string errno_cause_text(int err) { return get_file_exception_text(file_cause_of_errno(err)); }

int file_cause_of_errno(int err) {
    // The results index the texts in get_file_exception_text, so both must change together: ENOSPC
    // gives 13, The disk is full.
    switch (err) {
    case 0: return 0;                                  // none
    case ENOENT: return 2;                             // file not found
    case ENOTDIR:
    case ELOOP: return 3;                              // bad path
    case EMFILE:
    case ENFILE: return 4;                             // too many open files
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY: return 5;                            // access denied
    case ESPIPE:
    case EINVAL: return 9;                             // bad seek
    case EIO: return 10;                               // hardware error
    case ENOSPC: return 13;                            // disk full
    case EFBIG: return 15;                             // file too large
    case EDQUOT: return 16;                            // quota exceeded
    case EROFS: return 17;                             // read-only disk
    case ENAMETOOLONG: return 18;                      // name too long
    default: return 1;                                 // generic
    }
}

std::string get_file_exception_text(int cause) {
    static const char* const texts[] = {
        "No error occurred.",
        "An unspecified error occurred.",
        "The file could not be located.",
        "All or part of the path is invalid.",
        "The permitted number of open files was exceeded.",
        "The file could not be accessed.",
        "There was an attempt to use an invalid file handle.",
        "The current working directory cannot be removed.",
        "There are no more directory entries.",
        "There was an error trying to set the file pointer.",
        "There was a hardware error.",
        "SHARE.EXE was not loaded, or a shared region was locked.",
        "There was an attempt to lock a region that was already locked.",
        "The disk is full.",
        "The end of file was reached.",
        "The file has reached the largest size allowed.",
        "The disk quota was exceeded.",
        "The disk is read-only.",
        "The file name or path is too long.",
    };
    if (cause < 0 || cause >= static_cast<int>(std::size(texts))) return "Unknown cause.";
    return texts[cause];
}

CWaitCursor::CWaitCursor() {
    if (hooks().wait_cursor) hooks().wait_cursor(true);
}
CWaitCursor::~CWaitCursor() {
    // Nested cursors send true, true, false, false, so the hook has to count if the outer one is
    // to last.
    if (hooks().wait_cursor) hooks().wait_cursor(false);
}
