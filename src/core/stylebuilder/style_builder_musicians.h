#pragma once
// The Style Builder's work on the musicians of one band style, without a window: which
// musician folders and files it offers, the texts it shows, adding, replacing and
// removing musicians, and placing the band style in the song. Each edit records an undo
// item first, so a Style Builder session can be undone from the song, and marks the
// song modified; the caller tells the views. The band style is always addressed by id,
// since a failed load replaces the style store's arrays.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CSong;
class CWizardStyleData;
struct BAND_STYLE;

// "Add Musicians to Band: <name>", the name cut to 30 characters followed by "...".
std::string add_musicians_header(const std::string& band_style_name);
// "Drums", "Bass", ... "None" for the composer column; "None" for an unknown type.
const char* composer_type_name(int composer_type);

// The folder names the folder chooser offers under the root: sorted, hidden entries
// and links to folders left out.
std::vector<std::string> musician_folder_names(const std::string& root);
// The full paths of the musician style files (".msty", any letter case) of a folder,
// its subfolders not searched.
std::vector<std::string> musician_files_in(const std::string& folder);
// "Musicians in the '<Last component>' folder:" with the first letter in upper case.
std::string musician_folder_label(const std::string& folder);
// The folder with one trailing separator.
std::string musician_folder_path(const std::string& folder);

// Per folder path, the musician last selected alone while that folder was listed.
extern std::map<std::string, std::string> g_musician_folder_selection;

enum class BAND_EDIT_RESULT {
    done,
    failed,   // reported with report_error; the song is as it was
    gone,     // the song no longer holds the band style
};

// Loads a musician style file into the band style; each new musician is "loaded from"
// the file's title. With `replace_index` 0 or more the musician there is deleted, but
// only after the load succeeded, so a damaged file keeps it. When the band already had
// musicians and the file brought a drum-fill musician, only the last drum-fill musician
// of the band stays.
BAND_EDIT_RESULT add_band_musician(CSong& song, uint32_t band_style_id, const std::string& path, int replace_index);
BAND_EDIT_RESULT remove_band_musician(CSong& song, uint32_t band_style_id, uint32_t index);
BAND_EDIT_RESULT set_band_musician_style_patch(CSong& song, uint32_t band_style_id, uint32_t index,
                                               const std::string& style_patch);

// What placing asks when another band style starts at the measure.
struct PLACEMENT_QUESTIONS {
    // "Another band style already exists at measure %i. ..." (1-based): true replaces it.
    std::function<bool(int measure)> replace_other;
    // A new 1-based measure number; false when cancelled.
    std::function<bool(int& measure)> other_measure;
};

// Places the band style of data.m_band_style_id at data.m_place_measure: asks while
// another band style starts there until the user replaces it or picks a free measure
// (cancel ends with `failed` and the song unchanged). The band style's tempo is used
// on the first placement of a new band style (`placed_once` then set). Style tracks of
// the musicians take the musicians' names.
BAND_EDIT_RESULT place_wizard_band_style(CSong& song, CWizardStyleData& data, int& placed_once,
                                         const PLACEMENT_QUESTIONS& questions);
