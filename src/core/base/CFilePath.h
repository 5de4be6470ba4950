#pragma once
// A file or folder name held as drive, folder, title and extension. A path that
// ends in a separator names a folder (empty title and extension). Paths use '/';
// a backslash, as old files and settings have it, is read as a separator and stored
// as '/'. A file exists for the program when it opens for binary reading.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <string>

enum SPECIAL_FOLDER : int {
    SF_PROGRAM_FILE = 1,
    SF_PROGRAM_FOLDER = 2,
    SF_WINDOWS_FOLDER = 3,
    SF_SYSTEM_FOLDER = 4,
    SF_TEMP_FOLDER = 5,
    SF_DESKTOP = 6,
    SF_FAVORITES = 7,
    SF_PERSONAL = 8,
    SF_TEMP_FILE = 9,
};

// Flags of the open and save dialogs (the classic values, kept for callers).
inline constexpr uint32_t FILE_DIALOG_SAVE_FLAGS = 0x28080E;  // overwrite prompt, hide read-only, ...
inline constexpr uint32_t FILE_DIALOG_OPEN_FLAGS = 0x28180C;  // ... file must exist
inline constexpr uint32_t FILE_DIALOG_OVERWRITE_PROMPT = 0x2;
inline constexpr uint32_t FILE_DIALOG_ALLOW_MULTI_SELECT = 0x200;
inline constexpr uint32_t FILE_DIALOG_PATH_MUST_EXIST = 0x800;
inline constexpr uint32_t FILE_DIALOG_FILE_MUST_EXIST = 0x1000;

// What a file dialog is asked to show. The window code installs the dialog; without
// one every dialog counts as cancelled.
struct FILE_DIALOG_REQUEST {
    bool plain = false;              // the desktop's own dialog instead of the program's
    bool save = false;
    std::string initial_folder;
    std::string file_name;           // initial name, at most 259 characters
    std::string default_extension;
    std::string filter;              // "Text|*.txt|...||"
    int filter_index = 0;            // counted from 0
    uint32_t flags = 0;
    std::string initial_selection;   // the program's dialog only
};
// Returns true and the chosen full path on OK.
using FileDialogHook = std::function<bool(const FILE_DIALOG_REQUEST& request, std::string& chosen)>;
// Returns true and the chosen folder on OK. `owner` is the parent window; null means
// the application's main window.
using FolderBrowserHook = std::function<bool(const std::string& start_folder, void* owner,
                                             const std::string& title, std::string& chosen)>;
// Each returns the previous hook (tests restore it).
FileDialogHook set_file_dialog_hook(FileDialogHook hook);
FolderBrowserHook set_folder_browser_hook(FolderBrowserHook hook);

// The switch between the program's file dialog and the plain one; refreshed from its
// setting whenever an empty path object is made.
bool plain_file_dialog_switch();

class CFilePath {
public:
    CFilePath();
    explicit CFilePath(int special_folder_kind);
    explicit CFilePath(const std::string& path);
    explicit CFilePath(const char* path) : CFilePath(std::string(path ? path : "")) {}
    CFilePath(int special_folder_kind, const std::string& name);
    virtual ~CFilePath() = default;

    void clear();
    void set_path(const std::string& path);
    // Takes title and extension only; a folder inside the name is ignored.
    void set_file_name(const std::string& name);
    // A title with separators would leave the folder: they become '_'.
    void set_title(const std::string& title);
    // "mid", ".mid" and "*.mid" all give ".mid".
    void set_extension(const std::string& name);
    void set_special_folder(int kind);
    // The name stays inside the special folder: "..", "." and empty parts are dropped.
    void set_special_folder_file(int kind, const std::string& name);

    const std::string& drive() const { return m_drive; }
    const std::string& folder() const { return m_folder; }
    const std::string& title() const { return m_title; }
    const std::string& extension() const { return m_extension; }

    std::string get_path() const;
    std::string get_folder() const;
    std::string get_file_name() const;
    std::string get_path_without_extension() const;
    std::string get_path_without_backslash() const;
    std::string get_path_with_backslash() const;
    bool exists() const;

    bool ask_save_path(const std::string& initial_folder, const std::string& initial_path,
                       const std::string& default_extension, const std::string& filter, int filter_index,
                       uint32_t flags = FILE_DIALOG_SAVE_FLAGS);
    bool ask_open_path(const std::string& initial_folder, const std::string& initial_path,
                       const std::string& default_extension, const std::string& filter,
                       const std::string& initial_selection, int filter_index);
    bool run_file_dialog(const std::string& initial_folder, const std::string& initial_path,
                         const std::string& default_extension, const std::string& filter, int filter_index,
                         uint32_t flags, bool save, const std::string& initial_selection);
    // Starts at get_folder(); leaves the object unchanged when the user cancels.
    bool browse_folder(const std::string& title, void* parent_window = nullptr);

private:
    std::string m_drive;
    std::string m_folder;
    std::string m_title;
    std::string m_extension;
};

// Special folders end in '/'; SF_PROGRAM_FILE and SF_TEMP_FILE name files. The
// temporary file is made empty by the system and removed again when asked.
std::string get_special_folder(int kind, bool delete_temp_file = true);
// A value of the per-user shell folders key with a trailing '/'; empty when missing.
std::string get_shell_folder(const std::string& value_name);
// Trims blanks and replaces \ / : * < > | one for one (0: the setting's character).
// A name made only of dots would name a folder above: its dots are replaced too.
std::string make_valid_file_name(const std::string& name, char replacement = 0);
bool file_exists(const std::string& path);
// The same test under its other names (is_readable_file is document/song_document_files.h).
bool check_file_exists(const std::string& path);
// Blocks of 30000 bytes; false as soon as one block is short.
bool read_file_chunked(std::istream& stream, void* buffer, std::size_t count);
bool write_file_chunked(std::ostream& stream, const void* buffer, std::size_t count);
bool read_file_chunked(std::FILE* file, void* buffer, std::size_t count);
bool write_file_chunked(std::FILE* file, const void* buffer, std::size_t count);
// Cuts at the last dot unless that dot is the first character.
void strip_extension(std::string& text);
