#pragma once
// The open dialog for band style (".bsty") and drum style (".dsty") files: the program's
// file dialog with a panel for how the band style is placed ("Mod&e:", the position it
// goes to, melody, tempo and bass switches), "Load && Compose", which loads the file
// selected in the list and composes while the dialog stays open so that styles can be
// auditioned, and "&Stop". Its window settings live in "Load Style.cfg".
#include "gui/controls/CFileDialog_Ex.h"
#include "core/song/load_style_options.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

class CSong;
struct BAND_STYLE;

inline constexpr const char* LOAD_STYLE_SETTINGS_FILE = "Load Style.cfg";
inline constexpr const char* STYLE_FILE_FILTER =
    "Band Styles (*.bsty)|*.bsty|Drum Styles (*.dsty)|*.dsty|Band and Drum Styles (*.bsty;*.dsty)|*.bsty;*.dsty||";

inline constexpr int LS_MELODY_ID = 5638;
inline constexpr int LS_LOAD_AND_COMPOSE_ID = 5639;
inline constexpr int LS_MODE_COMBO_ID = 5640;
inline constexpr int LS_MODE_LABEL_ID = 5641;
inline constexpr int LS_STOP_ID = 5642;
inline constexpr int LS_POSITION_ID = 5643;
inline constexpr int LS_ONE_BASS_ID = 5644;
inline constexpr int LS_TEMPO_ID = 5645;

// What "Load && Compose" and "&Stop" do; the measures window fills it. A load returns
// nonzero when something was loaded.
struct STYLE_LOADER {
    std::function<int(const std::string& path, uint32_t position, const LOAD_STYLE_OPTIONS& options)> load_band;
    std::function<int(const std::string& path, BAND_STYLE* band_style)> load_drum;
    std::function<void()> compose;
    std::function<void()> stop;
};

class CLoadStyleDlg : public CFileDialog_Ex {
public:
    CLoadStyleDlg(bool open, const std::string& default_extension, const std::string& file_name,
                  const std::string& initial_folder, const std::string& filter, int filter_index, wxWindow* parent,
                  const LOAD_STYLE_OPTIONS& options, bool is_drum, std::uint32_t flags);

    LOAD_STYLE_OPTIONS options() const;
    // The text of the position static for the mode selected now.
    std::string position_text() const;
    // "Load && Compose" on the file selected in the list.
    void load_and_compose();

    int32_t m_mode;
    int32_t m_enable_melody;
    int32_t m_one_bass_track;
    int32_t m_tempo_from_style;
    CSong* m_song = nullptr;
    uint32_t m_position = 0;
    STYLE_LOADER m_loader;
    BAND_STYLE* m_band_style = nullptr;
    bool m_is_drum;
    std::unordered_set<uint32_t> m_ids_at_open;
    std::string m_last_loaded_name;

    void layout_controls() override;

protected:
    void on_init() override;
    void on_command(int id) override;
    void begin_showing() override;
    void end_showing() override;

private:
    void read_controls();
    void update_position_text();
    // The file selected in the list, else the name typed; empty when neither.
    std::string selected_path() const;
};

// The dialog for a band style: `options` are read on entry and written only on OK; the
// path chosen, empty after Cancel or Close.
std::string choose_band_style_file(const std::string& initial_folder, const std::string& filter, int filter_index,
                                   wxWindow* parent, LOAD_STYLE_OPTIONS& options, CSong* song, uint32_t position,
                                   const STYLE_LOADER& loader);
// The dialog for a drum style going into `band_style`.
std::string choose_drum_style_file(const std::string& initial_folder, const std::string& filter, int filter_index,
                                   wxWindow* parent, const STYLE_LOADER& loader, BAND_STYLE* band_style);

// The file names last chosen or auditioned in this run.
extern std::string g_last_band_style_name;
extern std::string g_last_drum_style_name;
