#pragma once
// Copying the previous major version's own band styles, drum styles and songs into the
// user's folders of the data root: the headless half of the migration dialog. The previous version's
// folder comes from the per-user registry; factory files it installed are not offered.
#include "core/base/overwrite_answer.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

inline constexpr const char* PREVIOUS_VERSION_REGISTRY_KEY = "Software\\Halvern\\VORBEL Rozavediradi 5\\Application";

class CMigration {
public:
    enum Kind { BAND_STYLES, DRUM_STYLES, SONGS, KIND_COUNT };

    // How a copy run ended; the dialog closes with IDOK on done, IDCANCEL on copy_failed,
    // and stays open otherwise.
    enum class CopyResult { done, nothing_selected, stopped_stay_open, copy_failed };

    struct Hooks {
        // Asked for an existing target; on rename the hook edits the path and is asked again.
        std::function<OverwriteAnswer(std::string& target)> ask_overwrite;
        // The progress window: start (range, label) gives false when it cannot be made;
        // update gives false once the user pressed Cancel; close ends it.
        std::function<bool(int range, const std::string& label)> progress_start;
        std::function<bool(int position, const std::string& label)> progress_update;
        std::function<void()> progress_close;
    };

    CMigration();

    // Reads the previous version's folder from the registry; false when the key or value
    // is missing or the folder text is empty.
    bool read_previous_version();
    // The dialog's start: finds the files; false (after the information box when
    // report_nothing_found) when there is nothing to offer.
    bool prepare(bool report_nothing_found);
    // The same with the old folder as it is set.
    bool find_all(bool report_nothing_found);
    void find_files(Kind kind);

    // Copies the checked kinds; messages go through the message-box hooks.
    CopyResult copy_files(const bool checked[KIND_COUNT], const Hooks& hooks);

    const std::string& old_folder() const { return m_old_folder; }
    void set_old_folder(const std::string& folder) { m_old_folder = folder; }
    // Where the copies go: the kinds' folders under the data root unless set.
    void set_target_root(const std::string& root) { m_target_root = root; }
    const std::vector<std::string>& found(Kind kind) const { return m_found[kind]; }
    // Files the program ships itself (factory_files), filled in by the constructor.
    std::vector<std::string>& factory_names(Kind kind) { return m_factory[kind]; }
    // "Copy %i band styles" ... for a kind with files, else the plain resource title.
    std::string check_box_title(Kind kind) const;

    static const char* subfolder(Kind kind);
    static const char* progress_label(Kind kind);

private:
    std::string m_old_folder;
    std::string m_target_root;
    std::vector<std::string> m_factory[KIND_COUNT];
    std::vector<std::string> m_found[KIND_COUNT];
};

// The band styles, drum styles and songs the program ships, by file name: copies of
// them in the old folder are not the user's own. Kept equal to the shipped content.
struct FACTORY_FILE {
    CMigration::Kind kind;
    const char* name;
};
extern const FACTORY_FILE factory_files[];
extern const std::size_t factory_file_count;

// The message shown when there is nothing to migrate.
inline constexpr const char* NOTHING_TO_MIGRATE_TEXT = "There were no VORBEL Pro 5 files found that need migrating.";
