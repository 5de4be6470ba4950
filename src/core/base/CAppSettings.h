#pragma once
// "Settings.ini": binds every key of the application's settings file to the program
// variable named after it (settings_values.h), with its default.
#include "core/base/CSettingsFile.h"

#include <string>

class CAppSettings : public CSettingsFile {
public:
    static constexpr const char* FILE_NAME = "Settings.ini";
    static constexpr int KEY_COUNT = 730;
    static constexpr int SECTION_COUNT = 39;

    void bind_keys() override;
    bool save(const std::string& path) override;
    void load(const std::string& path) override;

    // The table as text: 128 numbers separated by single blanks.
    static std::string note_translation_to_text(const std::uint8_t* map);
    // Reads numbers into the table in order; an entry whose number is missing or lies
    // outside 0-127 keeps its identity value.
    static void note_translation_from_text(const std::string& text, std::uint8_t* map);

private:
    void bind_keys_general(const std::string& program_folder);
    void bind_keys_lists(const std::string& data_root);   // the user's folders lie under the data root
    void bind_keys_midi(const std::string& program_folder);
    void bind_keys_tracks(const std::string& program_folder);
};

// The default text of midi_input_note_translation_filter: "0 1 2 ... 127".
std::string identity_note_translation_text();
