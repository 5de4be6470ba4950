/*
 * Registers the program as the handler of its song files on a freedesktop system.
 * run_register_command recognises the command, takes the data folder from the environment and has
 * three things written below it in turn: the program icon, the desktop entry and the MIME type.
 * The first failure ends the sequence, and its text travels back through the error argument to
 * stderr. Running it again replaces the same files.
 */
#include "core/app/file_registration.h"

#include "core/base/atomic_file.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* ICON_NAME = "vorbel-rozavediradi";

bool write_atomically(const fs::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    // A failure here is not examined, because the write that follows then fails and reports the
    // path.
    fs::create_directories(path.parent_path(), ec);
    if (write_file_atomically(path.string(), text) == 0) return true;
    error = "Unable to write " + path.string();
    return false;
}

// The program icon shipped beside the program ("Bitmaps/186.png"), installed in the
// hicolor theme at its own size. Without it nothing is installed.
bool install_program_icon(const fs::path& data_home, const fs::path& program_path, std::string& error) {
    const fs::path icon = program_path.parent_path() / "Bitmaps" / "186.png";
    std::ifstream in(icon, std::ios::binary);
    if (!in) return true;
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Width and height are the big-endian words at 16 and 20 of the header chunk.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0 || png.compare(12, 4, "IHDR") != 0) return true;
    // Each byte goes through unsigned char first, otherwise one above 127 would be sign-extended
    // and spoil the sum. The bytes 00 00 00 30 give 48, so a square icon of that size lands in
    // "48x48".
    auto word = [&png](std::size_t at) {
        return (static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8) |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
    };
    const std::string size = std::to_string(word(16)) + "x" + std::to_string(word(20));
    return write_atomically(data_home / "icons" / "hicolor" / size / "apps" / (std::string(ICON_NAME) + ".png"), png,
                            error);
}

}  // namespace

bool is_register_command(const std::string& command_line) {
    const auto b = command_line.find_first_not_of(" \t");
    if (b == std::string::npos) return false;
    const auto e = command_line.find_last_not_of(" \t");
    std::string t = command_line.substr(b, e - b + 1);
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == "/register";
}

std::string desktop_exec_value(const std::string& program_path) {
    // Inside double quotes the Exec rules reserve '"', '`', '$' and '\'; the value
    // itself is a desktop-file string, whose own escape for '\' is doubled once more.
    // '%' is a field code and doubles.
    std::string quoted = "\"";
    // The path /opt/a$b comes out as "/opt/a\\$b" %f, quotes included.
    for (char c : program_path) {
        // A line break would end the Exec line early, so it is dropped.
        if (c == '\n' || c == '\r') continue;
        if (c == '"' || c == '`' || c == '$') {
            // Two backslashes are written: reading the string value leaves one, and that one
            // escapes the character inside the quotes.
            quoted += "\\\\";
            quoted += c;
        } else if (c == '\\') {
            // Four for one: the string value halves them to two, and the quoting rules to one.
            quoted += "\\\\\\\\";
        } else if (c == '%') {
            quoted += "%%";
        } else {
            quoted += c;
        }
    }
    // The field code stands outside the quotes, where the desktop replaces it with the file to
    // open.
    quoted += "\" %f";
    return quoted;
}

bool register_song_file_type(const std::string& data_home, const std::string& program_path, std::string& error) {
    const fs::path base(data_home);
    const std::string desktop =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=VORBEL Rozavediradi 6\n"
        "Comment=Compose, edit, record and play MIDI songs with automatic accompaniment\n"
        "Exec=" + desktop_exec_value(program_path) + "\n"
        "Icon=" + ICON_NAME + "\n"
        "Terminal=false\n"
        "Categories=AudioVideo;Audio;Midi;\n"
        "MimeType=application/x-vorbel-song;\n";
    const std::string mime =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-vorbel-song\">\n"
        "    <comment>VORBEL Song</comment>\n"
        "    <glob pattern=\"*.cmp\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    return install_program_icon(base, program_path, error) &&
           write_atomically(base / "applications" / "vorbel-rozavediradi.desktop", desktop, error) &&
           write_atomically(base / "mime" / "packages" / "vorbel-rozavediradi.xml", mime, error);
}

std::string user_data_home() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset, here and for HOME below.
    if (xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share";
}

int run_register_command(int argc, char** argv, const std::string& program_path) {
    std::string line;
    // The arguments are joined with single blanks, so "/register" followed by another argument no
    // longer matches and the result is -1.
    for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
    if (!is_register_command(line)) return -1;
    std::string error;
    if (register_song_file_type(user_data_home(), program_path, error)) return 0;
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
}
