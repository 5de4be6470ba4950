/*
 * Carries out start-up work that needs no main window, though some steps show message boxes. The
 * steps are separate functions that share the global settings: some read folders from them, and
 * the hand-over writes port names into them. Registry access is used both for the version record
 * and for finding the earlier installation. The folder preparation is split between the calling
 * thread and a background one.
 */
#include "core/app/startup_steps.h"

#include "core/base/CIniFile.h"
#include "core/base/CRegistryKey.h"
#include "core/base/atomic_file.h"
#include "core/base/data_folders.h"
#include "core/base/ini_text.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* VERSION_RECORD_KEY = "Software\\Halvern\\Common\\Pro";
constexpr const char* PREVIOUS_VERSION_KEY = "Software\\Halvern\\VORBEL Rozavediradi 5\\Application";

}  // namespace

std::pair<std::uint32_t, std::uint32_t> version_pair(const std::string& dotted) {
    std::uint32_t part[4] = {};
    std::size_t pos = 0;
    // The position stays put when no further dot is found. "6.1" therefore reads as 6, 1, 1, 1 and
    // gives {393217, 65537}.
    for (int i = 0; i < 4; ++i) {
        part[i] = static_cast<std::uint32_t>(std::atoi(dotted.c_str() + pos));
        const std::size_t dot = dotted.find('.', pos);
        if (dot != std::string::npos) pos = dot + 1;
    }
    return {part[0] * 65536u + part[1], part[2] * 65536u + part[3]};
}

bool register_program_version(const std::string& program_path, const std::string& program_folder,
                              const std::string& product_version, const std::string& title_and_version) {
    write_profile_string("Application", "Path", program_path);
    write_profile_string("Application", "Folder", program_folder);
    write_profile_string("Application", "Version", title_and_version);

    const auto mine = version_pair(product_version);
    // Stays true when the key is absent or any of its four numbers is missing or has 32 or more
    // characters, so an unusable record is replaced.
    bool write = true;
    {
        CRegistryKey key;
        if (key.open(VERSION_RECORD_KEY, false)) {
            std::string v[4];
            bool complete = true;
            for (int i = 0; i < 4 && complete; ++i)
                complete = key.query_string("Newest Version " + std::to_string(i + 1), v[i]) && v[i].size() < 32;
            if (complete) {
                const std::pair<std::uint32_t, std::uint32_t> stored{
                    static_cast<std::uint32_t>(std::atoi(v[0].c_str())) * 65536u +
                        static_cast<std::uint32_t>(std::atoi(v[1].c_str())),
                    static_cast<std::uint32_t>(std::atoi(v[2].c_str())) * 65536u +
                        static_cast<std::uint32_t>(std::atoi(v[3].c_str()))};
                // Pairs compare by the first number, then the second; an equal version leaves the
                // record, including its folder and program path, untouched.
                write = mine > stored;
            }
        }
    }
    if (!write) return true;

    CRegistryKey key;
    if (!key.open(VERSION_RECORD_KEY, true)) {
        warning_box("Unable to write version information to registry.");
        return false;
    }
    std::size_t pos = 0;
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        // The call stands before "&& ok" so that later values are still written after one fails.
        // The walk over the dots matches version_pair, so the numbers stored are the ones
        // compared.
        ok = key.set_string("Newest Version " + std::to_string(i + 1), std::to_string(std::atoi(product_version.c_str() + pos))) && ok;
        const std::size_t dot = product_version.find('.', pos);
        if (dot != std::string::npos) pos = dot + 1;
    }
    ok = key.set_string("Newest Version Folder", program_folder) && ok;
    ok = key.set_string("Newest Version Exe", program_path) && ok;
    if (!ok) {
        warning_box("Unable to write version information to registry.");
        return false;
    }
    return true;
}

// Returns true once the user answers Yes, even if a copy failed. The devices folder must end with
// a separator, since file names are appended directly.
bool previous_version_handover(const std::string& devices_folder) {
    if (!g_settings_values.migrate_pro_5_files) return false;
    std::string folder;
    {
        CRegistryKey key;
        // The empty test also protects the back() call further down.
        if (!key.open(PREVIOUS_VERSION_KEY, false) || !key.query_string("Folder", folder) || folder.empty()) return false;
    }
    if (folder.size() > 260) folder.resize(260);
    if (yes_no_box("VORBEL has found an existing Pro 5 installation on \nyour system. You can use the MIDI hardware "
                   "configuration \nfiles from Pro 5 or you can start with a default General \nMIDI configuration. "
                   "Would you like to use the Pro 5 \nfiles in Pro 6?\n\nAnswer 'Yes' to use your Pro 5 configuration "
                   "in Pro 6.\n\nAnswer 'No' to use the default Pro 6 General MIDI configuration.") != IDYES)
        return false;
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
    for (char& c : folder)
        if (c == '\\') c = '/';
    // Each file is tried on its own: a failure warns and the loop goes on to the next.
    for (const char* name : {"portchan.bin", "stypatch.ini", "devices.ini"}) {
        if (copy_file_atomically(folder + name, devices_folder + name) != 0)
            warning_box(std::string("Unable to copy ") + name);
    }
    CIniFile old_settings;
    old_settings.read(folder + "Settings.ini");
    // Keys count from 01 and settings from 0, so "midi_input_port_01" fills index 0. A port
    // without a key falls back to the empty default, which replaces the current name.
    for (int n = 1; n <= 32; ++n) {
        char in_key[32], out_key[32];
        std::snprintf(in_key, sizeof in_key, "midi_input_port_%02d", n);
        std::snprintf(out_key, sizeof out_key, "midi_output_port_%02d", n);
        std::string in = ini_text::trimmed(old_settings.get_string("MIDI Input Ports", in_key, ""));
        std::string out = ini_text::trimmed(old_settings.get_string("MIDI Output Ports", out_key, ""));
        if (in.size() > 511) in.resize(511);
        if (out.size() > 511) out.resize(511);
        *midi_input_port_setting(n - 1) = in;
        *midi_output_port_setting(n - 1) = out;
    }
    return true;
}

std::string instance_lock_folder(const std::string& data_root) {
    // Not $XDG_RUNTIME_DIR: a copy started without it (an su shell, a cron job) would
    // look elsewhere and open the same data root a second time.
    std::error_code ec;
    // The error code overload keeps a failure from throwing; the path is returned either way.
    std::filesystem::create_directories(data_root, ec);
    return data_root;
}

// With the signal ignored, a write past the limit fails with EFBIG, which the saving code can
// report. The setting holds for the whole process, so make it before the first save.
void prepare_process_for_saves() { std::signal(SIGXFSZ, SIG_IGN); }

std::vector<std::string> user_folder_settings() {
    const SETTINGS_VALUES& s = g_settings_values;
    return {s.song_path,           s.song_template_path, s.m2s_template_path, s.band_style_path,
            s.drum_style_path,     s.musician_style_path, s.groove_style_path, s.trans_style_path,
            s.riff_path,           s.voicing_table_path, s.progression_style_path};
}

std::future<int> start_preparing_user_folders(const std::string& program_folder, const std::string& root) {
    std::vector<std::string> folders = user_folder_settings();
    const int voicings = prepare_user_folders(program_folder, root, {g_settings_values.voicing_table_path});
    // Removes every entry equal to the voicings folder, so the thread doesn't prepare that folder
    // again, even if another setting names it too.
    std::erase(folders, g_settings_values.voicing_table_path);
    try {
        // Captures by value: the thread works on its own strings, and later changes to the
        // settings or the caller's arguments don't reach it. The result adds both parts, so 3
        // voicing files and 200 others give 203.
        return std::async(std::launch::async, [=] { return voicings + prepare_user_folders(program_folder, root, folders); });
    } catch (const std::system_error&) {
        // When no thread can be started, the work is done here and the caller gets a future that
        // is already complete.
        std::promise<int> done;
        done.set_value(voicings + prepare_user_folders(program_folder, root, folders));
        return done.get_future();
    }
}

STYLE_LIBRARY_CONVERSION style_library_conversion(bool drums) {
    STYLE_LIBRARY_CONVERSION c;
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the root folder.
    c.library_folder = home && *home ? home : "/";
    c.library_name = "*.slb";
    std::string styles = drums ? g_settings_values.drum_style_path : g_settings_values.band_style_path;
    std::string relative = drums ? g_settings_values.convert_drum_styles_relative_folder
                                 : g_settings_values.convert_band_styles_relative_folder;
    // Both settings may hold backslashes. They are converted first, so the leading-slash and
    // trailing-slash tests need to look for one character only.
    for (std::string* p : {&styles, &relative})
        for (char& ch : *p)
            if (ch == '\\') ch = '/';
    while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
    // With styles "/data/Band" and relative "\Converted", the result is "/data/Band/Converted". An
    // empty style folder gets no slash, which would otherwise turn the relative folder into one
    // under the root.
    if (!styles.empty() && styles.back() != '/') styles += '/';
    c.output_folder = styles + relative;
    c.extension = drums ? "dsty" : "bsty";
    return c;
}
