#pragma once
// The harmony presets: named copies of a harmony musician's voice and scale
// settings, one section per preset in "Harmony Presets.ini" in the configuration
// folder. The whole file is held in memory for the run.
#include "core/base/CIniFile.h"
#include "core/styles/composer_settings.h"

#include <string>
#include <string_view>
#include <vector>

class CHarmonyPresets : public CIniFile {
public:
    static constexpr const char* FILE_NAME = "Harmony Presets.ini";
    static constexpr const char* COMBO_PROMPT = "--- Click to load harmony presets ---";
    static constexpr int KEY_COUNT = 43;

    CHarmonyPresets() = default;
    ~CHarmonyPresets() override = default;

    void set_folder(const std::string& folder);
    std::string path() const;

    // Empties the model, then reads the file when it exists (no file: empty model).
    virtual void load();
    // Writes the model (sorted) when it holds an entry; throws CIniFileException.
    void save();

    // The items of the preset combo box: the prompt, then each preset name in
    // the order of the entries in memory.
    std::vector<std::string> combo_items();

    // Fills `block` from the named preset; missing keys take their defaults. The
    // source ids, copy_all_events and force_drum_note are left as they are.
    void read_preset(std::string_view name, HARMONY_COMPOSER_SETTINGS& block) const;
    // Stores `block` under the named preset.
    void write_preset(std::string_view name, const HARMONY_COMPOSER_SETTINGS& block);

    // The keys of a preset in file order.
    static std::vector<std::string> key_names();

private:
    std::string m_folder;
};

extern CHarmonyPresets g_harmony_presets;
