/*
 * Works out the data root from the environment, builds the folder paths below it, creates them and
 * fills them with the shipped files they lack. Paths are joined as plain strings, so a folder
 * string has to end in '/' before a name is added. Both seeding functions first collect source and
 * target pairs and then hand over the whole list in one call. Other code gets the paths through
 * globals, which stay empty until the two setters have run; reset_default_folders copies from
 * g_settings_values, so the settings must be filled before it.
 */
#include "core/base/data_folders.h"

#include "core/base/atomic_file.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace fs = std::filesystem;

std::string g_data_folder;
std::string g_bitmaps_folder;
std::string g_config_folder;
std::string g_exports_folder;

namespace {

std::string with_slash(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

// An empty variable counts as unset; otherwise with_slash would turn it into "/", the root of the
// file system.
bool set(const char* v) { return v && *v; }

}  // namespace

std::string choose_data_root(const char* vorbel_home, const char* xdg_data_home, const char* home) {
    if (set(vorbel_home)) return with_slash(vorbel_home);
    std::string base;
    if (set(xdg_data_home))
        base = with_slash(xdg_data_home);
    else if (set(home))
        base = with_slash(home) + ".local/share/";
    else
        base = "/tmp/";
    return base + "VORBEL Rozavediradi/";
}

std::string current_data_root() {
    return choose_data_root(std::getenv("VORBEL_HOME"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

DATA_FOLDERS make_data_folders(const std::string& root) {
    DATA_FOLDERS f;
    f.data = with_slash(root) + "Application Data/";
    f.compiler = f.data + "Compiler/";
    f.bitmaps = f.data + "Bitmaps/";
    f.devices = f.data + "Devices/";
    f.config = f.data + "Config/";
    f.exports = f.data + "Exports/";
    return f;
}

bool create_data_folders(const DATA_FOLDERS& folders, std::string& error) {
    for (const std::string* p : {&folders.data, &folders.compiler, &folders.bitmaps, &folders.devices, &folders.config,
                                 &folders.exports}) {
        std::error_code ec;
        fs::create_directories(*p, ec);
        // Success is judged by whether the folder is there afterwards, not by the error of
        // create_directories, so one that already existed passes.
        if (!fs::is_directory(*p, ec)) {
            error = *p;
            return false;
        }
    }
    return true;
}

namespace {

// Adds the copies that bring `data_folder` up to the shipped folder: the files it lacks.
void add_seed_copies(const std::string& shipped_data_folder, const std::string& data_folder,
                     std::vector<std::pair<std::string, std::string>>& copies) {
    std::error_code ec;
    if (!fs::is_directory(shipped_data_folder, ec)) return;
    // Catches one folder reached by two different paths, which a string comparison would miss. A
    // data folder that does not exist yet gives false, and the walk goes on.
    if (fs::equivalent(shipped_data_folder, data_folder, ec)) return;
    for (auto it = fs::recursive_directory_iterator(shipped_data_folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Lexical: the entries are the shipped folder's own paths, and a first start stats enough.
        const fs::path target = fs::path(data_folder) / it->path().lexically_relative(shipped_data_folder);
        std::error_code ec2;
        // symlink_status does not follow links, so even a dangling link at the target counts as
        // present and is not replaced.
        if (it->is_directory(ec2)) {
            fs::create_directories(target, ec2);
        } else if (it->is_regular_file(ec2) && !fs::exists(fs::symlink_status(target, ec2))) {
            fs::create_directories(target.parent_path(), ec2);
            copies.emplace_back(it->path().string(), target.string());
        }
    }
}

}  // namespace

int seed_data_folder(const std::string& shipped_data_folder, const std::string& data_folder) {
    std::vector<std::pair<std::string, std::string>> copies;
    add_seed_copies(shipped_data_folder, data_folder, copies);
    return copy_files_atomically(copies);
}

int prepare_user_folders(const std::string& program_folder, const std::string& root,
                         const std::vector<std::string>& folders) {
    // All folders' copies go together, so that their flushes are shared.
    std::vector<std::pair<std::string, std::string>> copies;
    for (std::string folder : folders) {
        for (char& c : folder)
            if (c == '\\') c = '/';
        if (folder.empty()) continue;
        folder = with_slash(folder);
        std::error_code ec;
        fs::create_directories(folder, ec);
        // The root must end in '/': with "/d/", the folder "/d/Songs/" leaves "Songs/" to append
        // to the program folder, while a root of "/d" would also match "/data/". The size test
        // leaves out the root itself, which would otherwise be seeded with everything in the
        // program folder.
        if (folder.compare(0, root.size(), root) == 0 && folder.size() > root.size())
            add_seed_copies(program_folder + folder.substr(root.size()), folder, copies);
    }
    // Two settings may name one folder: its first shipped file of a name is the one copied.
    std::unordered_set<std::string> targets;
    // The test for existing files ran before anything was copied, so a folder named twice has
    // listed its missing files twice. insert reports false for a target already seen, and that
    // later pair is dropped.
    std::erase_if(copies, [&](const auto& copy) { return !targets.insert(copy.second).second; });
    return copy_files_atomically(copies);
}

void set_shell_data_folders(const DATA_FOLDERS& folders) {
    g_data_folder = folders.data;
    g_bitmaps_folder = folders.bitmaps;
    g_config_folder = folders.config;
    g_exports_folder = folders.exports;
}

#include "core/base/settings_values.h"

std::string g_song_folder;
std::string g_midi_folder;
std::string g_band_style_folder;
std::string g_drum_style_folder;
std::string g_musician_style_folder;
std::string g_groove_style_folder;
std::string g_transition_style_folder;
std::string g_riff_folder;
std::string g_voicing_table_folder;

void reset_default_folders() {
    // The values are taken as they stand; the slash changes in prepare_user_folders touch only its
    // own copies.
    const SETTINGS_VALUES& s = g_settings_values;
    g_song_folder = s.song_path;
    g_midi_folder = g_song_folder;
    g_band_style_folder = s.band_style_path;
    g_drum_style_folder = s.drum_style_path;
    g_musician_style_folder = s.musician_style_path;
    g_groove_style_folder = s.groove_style_path;
    g_transition_style_folder = s.trans_style_path;
    g_riff_folder = s.riff_path;
    g_voicing_table_folder = s.voicing_table_path;
}
