/*
 * Turns numbers, rectangles, colours and GUIDs into text and parses some of them back, tidies line
 * ends and paths, searches arrays and opens targets on the desktop. The parsers report no errors:
 * unreadable input yields a default, 0 or the digits read so far. Opening runs from explore_path
 * through shell_open to an installed launcher or, without one, to spawn_detached, whose thread
 * waits for the child. The installed launcher is kept between calls, under a mutex.
 */
#include "core/model/utils.h"

#include "core/base/ini_text.h"
#include "core/platform/platform_time.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The -1 lets each caller choose: parse_hex_word stops there, hex_pair_to_byte counts it as 0 and
// color_from_text rejects the whole text.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// atoi's reading of the start of a text, without its undefined overflow.
int32_t leading_int(std::string_view s) {
    s = ini_text::trim_left(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int64_t v = 0;
    while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
        // The cap at 2^40 keeps v * 10 inside 64 bits however many digits follow, yet lies beyond
        // the 32-bit range, so the final clamp still saturates: "99999999999" gives 2147483647.
        v = std::min<int64_t>(v * 10 + (s.front() - '0'), int64_t{1} << 40);
        s.remove_prefix(1);
    }
    if (negative) v = -v;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    // Longer output would be cut; the longest used here, four 11-character numbers with three
    // blanks, needs 48 bytes with its terminator.
    char buf[64];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// Starts the program and returns at once; a thread of its own reaps it when it ends,
// so the caller never waits for a desktop opener and no zombie stays behind.
bool spawn_detached(const std::vector<std::string>& argv, std::function<void()> failed = {}) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers borrow argv's strings, which must stay alive until posix_spawnp returns; the
    // cast is needed because its parameter type is not const, though it does not modify them.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Pid and callback are captured by value because this function does not wait for the thread
    // and its locals are soon gone.
    std::thread([pid, failed = std::move(failed)] {
        int status = 0;
        pid_t done = 0;
        // A signal can interrupt the wait before the child has ended, so EINTR just waits again.
        while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        // Death by a signal counts as failure like a nonzero exit code; if waitpid itself failed,
        // the outcome is unknown and nothing is reported.
        if (failed && done == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) failed();
    }).detach();
    return true;
}

std::mutex g_launcher_mutex;
ShellLauncher g_launcher;

}  // namespace

// --- text and paths -------------------------------------------------------------

void trim_trailing_cr_lf(char* text) {
    if (text == nullptr) return;
    std::size_t n = std::strlen(text);
    // Each test runs once, in this order: "abc\r\n" passes the first, loses its line feed at the
    // second and its carriage return at the third, while "abc\n\n" keeps one line feed.
    if (n > 0 && text[n - 1] == '\r') text[--n] = '\0';
    if (n > 0 && text[n - 1] == '\n') text[--n] = '\0';
    // On Windows the runtime had already turned CR LF into LF; here it has not.
    if (n > 0 && text[n - 1] == '\r') text[--n] = '\0';
}

void trim_trailing_cr_lf(std::string& text) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
}

void trim_trailing_spaces(char* text) {
    if (text == nullptr) return;
    std::size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

void trim_trailing_spaces(std::string& text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
}

bool add_trailing_backslash(char* text, std::size_t buffer_size) {
    if (text == nullptr) return false;
    const std::size_t n = strnlen(text, buffer_size);
    if (n == buffer_size) return false;  // not terminated inside the buffer
    if (n > 0 && is_separator(text[n - 1])) return true;
    // Both the separator and the terminator need room: in a buffer of 4 bytes "ab" can be
    // extended, "abc" cannot.
    if (n + 2 > buffer_size) return false;
    text[n] = '/';
    text[n + 1] = '\0';
    return true;
}

void add_trailing_backslash_cstring(std::string& text) {
    if (text.empty() || !is_separator(text.back())) text.push_back('/');
}

void remove_trailing_backslash_cstring(std::string& text) {
    if (!text.empty() && is_separator(text.back())) text.pop_back();
}

std::string shorten_middle(std::string_view text, std::size_t max_len, std::string_view filler) {
    if (text.size() <= max_len) return std::string(text);
    // A filler longer than the room left would make the halves negative: cut the filler.
    if (filler.size() >= max_len) return std::string(filler.substr(0, max_len));
    // With "abcdefghij", a limit of 8 and the filler "...", n is 5, head 2 and tail 3, giving
    // "ab...hij"; an odd character goes to the end part.
    const std::size_t n = max_len - filler.size();
    const std::size_t head = n / 2;
    const std::size_t tail = n - head;
    std::string out(text.substr(0, head));
    out += filler;
    out += text.substr(text.size() - tail);
    return out;
}

void busy_wait_ms(uint32_t ms) {
    const uint32_t start = plat::tick_count_ms();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives
    // 32.
    while (plat::tick_count_ms() - start < ms) {
    }
}

// --- numbers as text ------------------------------------------------------------

std::string int_to_string(int32_t value) { return format("%i", value); }
std::string char_to_string(int8_t value) { return int_to_string(value); }
std::string short_to_string(int16_t value) { return int_to_string(value); }
std::string uint_to_string(uint32_t value) { return format("%u", value); }
std::string uchar_to_string(uint8_t value) { return uint_to_string(value); }
std::string ushort_to_string(uint16_t value) { return uint_to_string(value); }
std::string ulong_to_string(uint32_t value) { return format("%lu", static_cast<unsigned long>(value)); }
// The cast prints negative values as two's complement: -1 gives "ffffffff".
std::string hex_to_string(int32_t value) { return format("%x", static_cast<unsigned>(value)); }

// --- rectangles, hexadecimal, GUIDs, colours -----------------------------------

std::string rect_to_string(const RECT& r) {
    return format("%i %i %i %i", r.left, r.top, r.right, r.bottom);
}

RECT string_to_rect(std::string_view text, const RECT& default_rect) {
    text = ini_text::trim_left(text);
    if (text.empty()) return default_rect;
    int32_t v[4];
    for (int32_t& value : v) {
        // Each number is read from the start of what is left, up to the next blank; once the text
        // runs out the rest become 0, so "10 20" gives 10, 20, 0, 0.
        value = leading_int(text);
        const std::size_t blank = text.find(' ');
        text = blank == std::string_view::npos ? std::string_view{} : ini_text::trim_left(text.substr(blank + 1));
    }
    return RECT{v[0], v[1], v[2], v[3]};
}

uint16_t parse_hex_word(std::string_view text) {
    text = ini_text::trim(text);
    if (text.size() > 4) text = text.substr(0, 4);
    uint32_t value = 0;
    uint32_t weight = 1;
    // Reads from the right, and a character that is no hex digit ends it, so "1G2F" gives 0x2F; of
    // longer texts only the first four characters count, so "12345" gives 0x1234.
    for (std::size_t i = text.size(); i-- > 0;) {
        const int d = hex_value(text[i]);
        if (d < 0) break;
        value += static_cast<uint32_t>(d) * weight;
        weight *= 16;
    }
    return static_cast<uint16_t>(value);
}

std::string guid_to_string(const GUID& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return buf;
}

uint8_t hex_pair_to_byte(char first, char second) {
    const int hi = std::max(hex_value(first), 0);
    const int lo = std::max(hex_value(second), 0);
    return static_cast<uint8_t>(hi * 16 + lo);
}

COLORREF color_from_text(std::string_view text, COLORREF default_color) {
    if (text.size() != 7 || text[0] != '#') return default_color;
    // Checked first, because hex_pair_to_byte would quietly turn a bad digit into 0.
    for (std::size_t i = 1; i < 7; ++i) {
        if (hex_value(text[i]) < 0) return default_color;
    }
    return RGB(hex_pair_to_byte(text[1], text[2]), hex_pair_to_byte(text[3], text[4]),
                    hex_pair_to_byte(text[5], text[6]));
}

std::string color_to_text(COLORREF c) {
    return format("#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
}

// --- arrays ----------------------------------------------------------------------

namespace {
bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

int compare_nocase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Comparing as unsigned bytes puts characters above 127 after ASCII even where char is
        // signed.
        const auto ca = static_cast<unsigned char>(lower(a[i]));
        const auto cb = static_cast<unsigned char>(lower(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
}  // namespace

int find_in_string_array(const std::vector<std::string>& strings, std::string_view text, bool case_sensitive,
                         int* index) {
    for (std::size_t i = 0; i < strings.size(); ++i) {
        if (case_sensitive ? strings[i] == text : equal_nocase(strings[i], text)) {
            // Written only on a match, so the caller's variable keeps its old value when nothing
            // is found.
            if (index != nullptr) *index = static_cast<int>(i);
            return 1;
        }
    }
    return 0;
}

void sort_string_array_nocase(std::vector<std::string>& strings) {
    if (strings.size() < 2) return;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < strings.size(); ++i) {
            // Only a strictly greater text is swapped: this keeps equal ones in their order, and
            // swapping them too would never let the loop end.
            if (compare_nocase(strings[i], strings[i + 1]) > 0) {
                std::swap(strings[i], strings[i + 1]);
                swapped = true;
            }
        }
    }
}

int find_ptr_in_array(const void* pointer, const std::vector<void*>* array, int* index) {
    if (array == nullptr) return 0;
    for (std::size_t i = 0; i < array->size(); ++i) {
        if ((*array)[i] == pointer) {
            if (index != nullptr) *index = static_cast<int>(i);
            return 1;
        }
    }
    return 0;
}

// --- the program file and the desktop --------------------------------------------

namespace {
constexpr const char* PRODUCT_TITLE = "VORBEL Rozavediradi";
constexpr const char* PRODUCT_VERSION = "6.0.0.0";
}  // namespace

std::string get_program_file_path() {
    char buf[4096];
    // readlink adds no terminator, so one byte is held back for it.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    buf[n] = '\0';
    return buf;
}

std::string get_product_version() { return ini_text::trimmed(PRODUCT_VERSION); }

std::string get_title_and_version() { return std::string(PRODUCT_TITLE) + " v" + PRODUCT_VERSION; }

ShellLauncher set_shell_launcher(ShellLauncher launcher) {
    std::lock_guard lock(g_launcher_mutex);
    std::swap(g_launcher, launcher);
    return launcher;
}

bool shell_open(const std::string& file, const std::string& /*parameters*/, std::function<void()> failed) {
    if (file.empty()) return false;
    ShellLauncher launcher;
    {
        std::lock_guard lock(g_launcher_mutex);
        // Copied under the lock but called after its release, so a launcher may itself call
        // set_shell_launcher without deadlock.
        launcher = g_launcher;
    }
    const std::vector<std::string> argv{"xdg-open", file};
    // The callback reaches spawn_detached only; an installed launcher reports through its return
    // value alone.
    return launcher ? launcher(argv) : spawn_detached(argv, std::move(failed));
}

bool explore_path(const std::string& path, bool /*explore*/, bool select, bool /*root*/) {
    std::string target = path;
    for (char& c : target) {
        if (c == '\\') c = '/';
    }
    if (select) {
        // The file manager is opened on the file's folder.
        while (target.size() > 1 && target.back() == '/') target.pop_back();
        const std::size_t slash = target.rfind('/');
        // A slash at position 0 keeps the root: "/a.txt" gives "/" and "/b/a.txt" gives "/b"; a
        // name with no slash stays as it is.
        if (slash != std::string::npos) target = slash == 0 ? "/" : target.substr(0, slash);
    }
    return shell_open(target);
}
