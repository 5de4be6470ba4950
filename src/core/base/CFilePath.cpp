/*
 * Holds a path as drive, folder, title and extension, and adds file dialogs, special folders and
 * file helpers. set_path splits a text into the four parts and the getters join them again. The
 * folder keeps its trailing slash and the extension its dot, so joining is plain concatenation.
 * The dialogs come from process-wide hooks: run_file_dialog and browse_folder copy the hook under
 * a mutex, call it with the mutex released and store the choice through set_path.
 */
#include "core/base/CFilePath.h"

#include "core/base/CRegistryKey.h"
#include "core/base/settings_values.h"
#include "core/base/text_encoding.h"
#include "core/base/user_temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <mutex>
#include <ostream>
#include <utility>

namespace {

// Covers the two hooks below. It is held only to swap or copy one, not while a dialog is open.
std::mutex g_hook_mutex;
FileDialogHook g_file_dialog_hook;
FolderBrowserHook g_folder_browser_hook;
// Set from the settings by the default constructor alone; the other constructors leave it as it
// is. A changed setting therefore takes effect with the next CFilePath().
bool g_plain_dialog = false;

constexpr std::size_t kMaxPath = 260;
constexpr std::size_t kMaxExtension = 255;
constexpr std::size_t kChunk = 30000;

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::string with_forward_slashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string with_trailing_slash(std::string text) {
    // An empty text stays empty, since adding a slash would turn "no folder" into the root folder.
    if (!text.empty() && !is_separator(text.back())) text += '/';
    return text;
}

// Title and extension of a name without folder: the extension starts at the last dot.
void split_name(const std::string& name, std::string& title, std::string& extension) {
    // "archive.tar.gz" gives the title "archive.tar" and the extension ".gz". For ".profile" the
    // title is empty and the whole name is the extension.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        title = name;
        extension.clear();
    } else {
        title = name.substr(0, dot);
        extension = cut_utf8(name.substr(dot), kMaxExtension);
    }
}

std::string file_name_part(const std::string& path) {
    // A colon as second character marks a drive prefix, which is skipped even without a separator:
    // "C:song.mid" gives "song.mid".
    std::size_t start = (path.size() >= 2 && path[1] == ':') ? 2 : 0;
    const std::size_t sep = path.find_last_of("/\\");
    if (sep != std::string::npos && sep >= start) start = sep + 1;
    return path.substr(start);
}

// A relative name kept below its folder: separators unified, and empty, "." and ".."
// parts dropped.
std::string contained_relative_name(const std::string& name) {
    // Parts of ".." are left out, not resolved: "a/../b" becomes "a/b", not "b". A leading
    // separator vanishes too, so the result is relative and can be appended to a folder.
    std::string out;
    std::string part;
    auto flush = [&] {
        if (!part.empty() && part != "." && part != "..") {
            if (!out.empty()) out += '/';
            out += part;
        }
        part.clear();
    };
    for (char c : name) {
        if (is_separator(c)) flush();
        else part += c;
    }
    // A trailing separator marks a folder and is put back after the last part. If no part is left,
    // as with "../", the result stays empty.
    const bool folder = !name.empty() && is_separator(name.back());
    flush();
    if (folder && !out.empty()) out += '/';
    return out;
}

std::string temp_folder() {
    const char* dir = std::getenv("TMPDIR");
    // An unset and an empty TMPDIR are treated alike.
    std::string folder = (dir && *dir) ? dir : "/tmp";
    return with_trailing_slash(with_forward_slashes(folder));
}

std::string program_file() {
    // Linux paths may be longer than the classic 259 characters; a cut path would
    // name something else, so a path that fills the buffer counts as unreadable.
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
    // readlink writes no terminator, so the string is built from the returned length.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace

FileDialogHook set_file_dialog_hook(FileDialogHook hook) {
    std::lock_guard lock(g_hook_mutex);
    // After the swap the parameter holds the previous hook, which is returned so that the caller
    // can restore it later.
    std::swap(g_file_dialog_hook, hook);
    return hook;
}

FolderBrowserHook set_folder_browser_hook(FolderBrowserHook hook) {
    std::lock_guard lock(g_hook_mutex);
    std::swap(g_folder_browser_hook, hook);
    return hook;
}

bool plain_file_dialog_switch() { return g_plain_dialog; }

// --- construction ---------------------------------------------------------------

CFilePath::CFilePath() { g_plain_dialog = g_settings_values.get_filename_uses_windows_common_dialog != 0; }

CFilePath::CFilePath(int special_folder_kind) { set_special_folder(special_folder_kind); }

CFilePath::CFilePath(const std::string& path) { set_path(path); }

CFilePath::CFilePath(int special_folder_kind, const std::string& name) {
    set_special_folder_file(special_folder_kind, name);
}

// --- setting the parts ---------------------------------------------------------

void CFilePath::clear() {
    m_drive.clear();
    m_folder.clear();
    m_title.clear();
    m_extension.clear();
}

// For "C:\Songs\a.mid" the parts become "C:", "/Songs/", "a" and ".mid". A text ending in a
// separator has only a folder, while "/Songs" without one yields the title "Songs".
void CFilePath::set_path(const std::string& path) {
    clear();
    if (path.empty()) return;
    std::size_t pos = 0;
    if (path.size() >= 2 && path[1] == ':') {
        m_drive = path.substr(0, 2);
        pos = 2;
    }
    const std::size_t sep = path.find_last_of("/\\");
    if (sep != std::string::npos && sep >= pos) {
        m_folder = with_forward_slashes(path.substr(pos, sep + 1 - pos));
        pos = sep + 1;
    }
    split_name(path.substr(pos), m_title, m_extension);
}

// Only the last part of the name is used, and the drive and folder stay as they were. An empty
// name leaves the bare folder.
void CFilePath::set_file_name(const std::string& name) {
    m_title.clear();
    m_extension.clear();
    if (name.empty()) return;
    split_name(file_name_part(name), m_title, m_extension);
}

void CFilePath::set_title(const std::string& title) {
    m_title = title;
    // A separator in the title would move the file to another folder once the path is joined, so
    // "a/b" is stored as "a_b".
    for (char& c : m_title)
        if (is_separator(c)) c = '_';
}

void CFilePath::set_extension(const std::string& name) {
    // Everything up to the last dot is dropped, so "wav", ".wav" and "x.wav" all give the same
    // extension. The joined path then goes through set_path, which splits it afresh.
    const std::size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? name : name.substr(dot + 1);
    set_path(get_path_without_extension() + "." + ext);
}

void CFilePath::set_special_folder(int kind) {
    clear();
    // The true matters for SF_TEMP_FILE: the file created to find a free name is removed again,
    // and only its name is kept.
    set_path(get_special_folder(kind, true));
}

void CFilePath::set_special_folder_file(int kind, const std::string& name) {
    set_special_folder(kind);
    // The name is reduced to parts below the folder before it is appended. For a kind without a
    // folder the relative name stands alone.
    set_path(get_path() + contained_relative_name(name));
}

// --- reading the parts ---------------------------------------------------------

std::string CFilePath::get_path() const { return m_drive + m_folder + m_title + m_extension; }

std::string CFilePath::get_folder() const { return m_drive + m_folder; }

std::string CFilePath::get_file_name() const { return m_title + m_extension; }

std::string CFilePath::get_path_without_extension() const { return m_drive + m_folder + m_title; }

std::string CFilePath::get_path_without_backslash() const {
    std::string path = get_path();
    // Just one separator is removed, so the root "/" becomes an empty text.
    if (!path.empty() && is_separator(path.back())) path.pop_back();
    return path;
}

std::string CFilePath::get_path_with_backslash() const { return with_trailing_slash(get_path()); }

bool CFilePath::exists() const {
    const std::string path = get_path();
    return !path.empty() && file_exists(path);
}

// --- dialogs -------------------------------------------------------------------

bool CFilePath::ask_save_path(const std::string& initial_folder, const std::string& initial_path,
                              const std::string& default_extension, const std::string& filter,
                              int filter_index, uint32_t flags) {
    return run_file_dialog(initial_folder, initial_path, default_extension, filter, filter_index, flags, true,
                           std::string());
}

bool CFilePath::ask_open_path(const std::string& initial_folder, const std::string& initial_path,
                              const std::string& default_extension, const std::string& filter,
                              const std::string& initial_selection, int filter_index) {
    return run_file_dialog(initial_folder, initial_path, default_extension, filter, filter_index,
                           FILE_DIALOG_OPEN_FLAGS, false, initial_selection);
}

bool CFilePath::run_file_dialog(const std::string& initial_folder, const std::string& initial_path,
                                const std::string& default_extension, const std::string& filter,
                                int filter_index, uint32_t flags, bool save,
                                const std::string& initial_selection) {
    // The parts are cleared before the dialog opens, so a cancelled dialog leaves an empty path,
    // not the earlier one.
    clear();
    FILE_DIALOG_REQUEST request;
    request.plain = g_plain_dialog;
    request.save = save;
    request.initial_folder = initial_folder;
    // A temporary CFilePath unifies the folder separators and drops a trailing one. It is built
    // from a string, so it does not touch g_plain_dialog. The result is cut to 259 bytes.
    request.file_name = cut_utf8(CFilePath(initial_path).get_path_without_backslash(), kMaxPath - 1);
    request.default_extension = default_extension;
    // The plain dialog gets its filter cut to 259 bytes and, below, no initial selection; the
    // other one receives both unchanged.
    request.filter = request.plain ? cut_utf8(filter, kMaxPath - 1) : filter;
    request.filter_index = filter_index;
    request.flags = flags;
    if (!request.plain) request.initial_selection = initial_selection;

    FileDialogHook hook;
    {
        // Copying the hook lets the lock go before the dialog opens. A hook may then install
        // another one without a deadlock, and other threads need not wait for the user.
        std::lock_guard lock(g_hook_mutex);
        hook = g_file_dialog_hook;
    }
    std::string chosen;
    // Without an installed hook the call ends as if the user had cancelled.
    if (!hook || !hook(request, chosen)) return false;
    set_path(chosen);
    // The plain dialog leaves the extension to us. Only the name counts: a dot in a
    // folder ("~/.local/...") does not give the file an extension.
    if (request.plain && get_file_name().find('.') == std::string::npos && !default_extension.empty())
        set_extension(default_extension);
    return true;
}

bool CFilePath::browse_folder(const std::string& title, void* parent_window) {
    std::string start = get_folder();
    // The trailing slash is removed for the dialog, but a lone "/" is kept because it names the
    // root.
    if (!start.empty() && is_separator(start.back()) && start.size() > 1) start.pop_back();
    FolderBrowserHook hook;
    {
        std::lock_guard lock(g_hook_mutex);
        hook = g_folder_browser_hook;
    }
    std::string chosen;
    // An empty choice counts as cancelled. Unlike run_file_dialog, a cancelled call leaves the
    // stored path unchanged.
    if (!hook || !hook(start, parent_window, title, chosen) || chosen.empty()) return false;
    // The slash makes set_path store the whole choice as the folder; without it the last part
    // would become title and extension.
    set_path(with_trailing_slash(chosen));
    return true;
}

// --- free functions ------------------------------------------------------------

std::string get_special_folder(int kind, bool delete_temp_file) {
    // The folder kinds give a text ending in a slash, so a file name can be appended directly,
    // while the two file kinds give a full path. An empty text means an unknown kind or a failed
    // lookup.
    switch (kind) {
    case SF_PROGRAM_FILE:
        return program_file();
    case SF_PROGRAM_FOLDER: {
        const std::string file = program_file();
        const std::size_t sep = file.rfind('/');
        // The cut keeps the separator. An unreadable program path has none and gives an empty
        // text.
        return sep == std::string::npos ? std::string() : file.substr(0, sep + 1);
    }
    // No Windows or system folder here: the nearest system places stand in.
    case SF_WINDOWS_FOLDER:
        return "/etc/";
    case SF_SYSTEM_FOLDER:
        return "/usr/lib/";
    case SF_TEMP_FOLDER:
        return temp_folder();
    case SF_DESKTOP:
        return get_shell_folder("Desktop");
    case SF_FAVORITES:
        return get_shell_folder("Favorites");
    case SF_PERSONAL:
        return get_shell_folder("Personal");
    case SF_TEMP_FILE: {
        std::string folder = user_temp_folder();
        if (folder.empty()) folder = temp_folder();
        std::string name = folder + "vltXXXXXX";
        // mkstemp replaces the X characters in place and creates the file, which reserves the
        // name.
        const int fd = ::mkstemp(name.data());
        if (fd < 0) return {};
        ::close(fd);
        // Once the file is removed the name is no longer reserved; callers that need it held pass
        // false and get an existing empty file.
        if (delete_temp_file) ::unlink(name.c_str());
        return name;
    }
    default:
        return {};
    }
}

std::string get_shell_folder(const std::string& value_name) {
    CRegistryKey key;
    if (!key.open("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", false)) return {};
    std::string value;
    if (!key.query_string(value_name, value)) return {};
    // The value is cut to 259 bytes before the slash is added, so the result can be 260 bytes
    // long.
    value = with_forward_slashes(cut_utf8(value, kMaxPath - 1));
    return with_trailing_slash(value);
}

std::string make_valid_file_name(const std::string& name, char replacement) {
    // A replacement of 0 asks for the one in the settings, of which only the first byte is used;
    // an empty setting gives '_'.
    if (replacement == 0) {
        const std::string& setting = g_settings_values.filename_illegal_char_replacement_char;
        replacement = setting.empty() ? '_' : setting[0];
    }
    const char* blanks = " \t\r\n\v\f";
    const std::size_t first = name.find_first_not_of(blanks);
    // A name of blanks alone yields an empty text, which the caller must be ready for.
    if (first == std::string::npos) return {};
    // Blanks are trimmed at both ends only; with '_' as the replacement, " a/b c " becomes "a_b
    // c".
    std::string out = name.substr(first, name.find_last_not_of(blanks) + 1 - first);
    for (char& c : out)
        if (std::string_view("\\/:*<>|").find(c) != std::string_view::npos) c = replacement;
    // Names such as "." and ".." stand for folders, so a name made only of dots is replaced
    // throughout: ".." becomes "__".
    if (out.find_first_not_of('.') == std::string::npos) std::fill(out.begin(), out.end(), replacement);
    return out;
}

bool file_exists(const std::string& path) {
    if (path.empty()) return false;
    // The file is opened, not just looked up, so one that exists but may not be read counts as
    // missing.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // A folder opens for reading here; it is no file.
    struct stat st {};
    const bool regular = ::fstat(::fileno(f), &st) == 0 && !S_ISDIR(st.st_mode);
    std::fclose(f);
    return regular;
}

bool check_file_exists(const std::string& path) { return file_exists(path); }

bool read_file_chunked(std::istream& stream, void* buffer, std::size_t count) {
    char* p = static_cast<char*>(buffer);
    while (count > 0) {
        // A count of 70000 is read as 30000, 30000 and 10000 bytes.
        const std::size_t n = std::min(count, kChunk);
        stream.read(p, static_cast<std::streamsize>(n));
        // A short read fails the whole call, though the buffer already holds the bytes read so
        // far.
        if (static_cast<std::size_t>(stream.gcount()) != n) return false;
        p += n;
        count -= n;
    }
    return true;
}

bool write_file_chunked(std::ostream& stream, const void* buffer, std::size_t count) {
    const char* p = static_cast<const char*>(buffer);
    while (count > 0) {
        const std::size_t n = std::min(count, kChunk);
        // On failure the earlier chunks have already gone to the stream, so a false result can
        // leave partial output.
        if (!stream.write(p, static_cast<std::streamsize>(n))) return false;
        p += n;
        count -= n;
    }
    return true;
}

bool read_file_chunked(std::FILE* file, void* buffer, std::size_t count) {
    // A null file fails even for a count of 0, because it is tested before the loop.
    if (!file) return false;
    char* p = static_cast<char*>(buffer);
    while (count > 0) {
        const std::size_t n = std::min(count, kChunk);
        if (std::fread(p, 1, n, file) != n) return false;
        p += n;
        count -= n;
    }
    return true;
}

bool write_file_chunked(std::FILE* file, const void* buffer, std::size_t count) {
    if (!file) return false;
    const char* p = static_cast<const char*>(buffer);
    while (count > 0) {
        const std::size_t n = std::min(count, kChunk);
        // Success means that stdio took the bytes; some may still wait in its buffer until the
        // file is flushed or closed.
        if (std::fwrite(p, 1, n, file) != n) return false;
        p += n;
        count -= n;
    }
    return true;
}

void strip_extension(std::string& text) {
    const std::size_t dot = text.rfind('.');
    // A dot in first place is part of the name, so ".profile" stays whole, while "song.mid"
    // becomes "song". The text is taken as a bare file name: the last dot counts wherever it
    // stands.
    if (dot != std::string::npos && dot > 0) text.resize(dot);
}
