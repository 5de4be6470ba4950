#pragma once
// The one door from the headless code to the user: warning and information boxes,
// yes/no questions, the wait cursor and progress. The program fills the hooks with
// window implementations at start-up; tests fill them with recorders. Without a
// hook, boxes print to standard error and answer OK.
#include <cstdint>
#include <functional>
#include <string>

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

inline constexpr std::size_t ERROR_TEXT_SIZE = 512;
inline constexpr int NO_TRACK = 0xFFFF;
inline constexpr const char* APPLICATION_TITLE = "VORBEL Rozavediradi 6";

// The shared message buffer: the message of the last code-1 failure, or the text
// show_error_code_for_track composed last. Always NUL-terminated.
extern char g_error_text[ERROR_TEXT_SIZE];
extern int g_last_error_code;

// Writes a formatted message into g_error_text, cut to fit; returns ERR_USE_ERROR_STRING.
int set_error_text_f(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

enum class BoxKind { warning, information, question };

struct UiHooks {
    // Shows text with the icon of kind; returns IDOK, or IDYES/IDNO for questions.
    std::function<int(BoxKind kind, const std::string& text)> box;
    // A yes/no question whose default button (what Enter answers) is IDYES or IDNO;
    // unset, questions go to `box`.
    std::function<int(const std::string& text, int default_button)> question;
    std::function<void(bool on)> wait_cursor;
    // Progress of a long operation, 0-100; returns false when the user cancelled.
    std::function<bool(int percent)> progress;
};

// Replaces the hooks; returns the previous ones (tests restore them).
UiHooks set_ui_hooks(UiHooks hooks);

int warning_box(const std::string& text);
int info_box(const std::string& text);
// IDYES or IDNO; default_button (IDYES or IDNO) is what Enter answers.
int yes_no_box(const std::string& text, int default_button = IDYES);

// Composes the text of a code (see error text rules) into g_error_text and shows it.
int show_error_code_for_track(int code, int track);
int show_error_code(int code);
int report_error(int code);
// The text show_error_code_for_track would show, without showing it.
std::string error_code_text(int code, int track = NO_TRACK);
// What a failed read of a song or style file means, in words: the file readers' codes
// are names for developers, not for the user.
std::string load_failure_reason(int code);
// The message of a failed load naming its file, "Unable to load <path>.\n<why>", put
// into g_error_text; returns ERR_USE_ERROR_STRING (0 stays 0). A code-1 message that
// names the file already is kept as it is.
int name_load_failure(const std::string& path, int code);
// Text of a file exception cause (0-18), "Unknown cause." otherwise.
std::string get_file_exception_text(int cause);
// The file exception cause of a failed system call's errno: the one mapping every file
// reader and writer reports with.
int file_cause_of_errno(int err);
// The text of a failed system call's errno, as the file errors word it.
std::string errno_cause_text(int err);

// Shows the wait cursor for the lifetime of the object.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
