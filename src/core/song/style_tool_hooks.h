#pragma once
// What the style placement, maintenance and batch tools need from the layers above the
// style model: dialogs, the main window title and the style file readers and writers.
// The program fills these at start-up; tests fill them with their own answers. With a
// hook unset a dialog counts as cancelled and a file operation fails.
#include "core/base/overwrite_answer.h"

#include <functional>
#include <string>
#include <vector>

class CSong;
struct BAND_STYLE;
struct COMPILER_SETUP;
struct LOAD_BAND_STYLE_OPTIONS;
struct MUSICIAN_STYLE;
struct VORBIN_STYLE;

struct STYLE_TOOL_HOOKS {
    // Folder browser: `folder` holds the start folder and receives the choice; true on OK.
    std::function<bool(const std::string& title, std::string& folder)> browse_folder;
    // The "Overwrite?" dialog for an existing file (overwrite, skip, their "all" forms or
    // cancel). A rename changes `path` and answers rename (the run asks again) or the
    // answer about the new path.
    std::function<OverwriteAnswer(std::string& path)> overwrite_dialog;
    // The "Choose" dialog: `selection` holds the preselected item and receives the
    // choice; true on OK.
    std::function<bool(const std::string& title, const std::string& prompt, const std::vector<std::string>& items,
                       int& selection)>
        choose;
    // A box with OK and Cancel; true for OK.
    std::function<bool(const std::string& text)> ok_cancel_box;
    // The "Assignment Options" dialog; true on OK.
    std::function<bool(LOAD_BAND_STYLE_OPTIONS& options)> band_style_options_dialog;
    // The Compiler Setup dialog on a riff's setup; true on OK.
    std::function<bool(COMPILER_SETUP& setup)> edit_compiler_setup;
    std::function<void()> update_title;

    // Style files; each returns an error code (0 = success) with its text in g_error_text.
    std::function<int(CSong& song, const std::string& path, BAND_STYLE* band_style)> save_band_style_file;
    std::function<int(CSong& song, const std::string& path, BAND_STYLE* band_style)> save_drum_style_file;
    std::function<int(CSong& song, const std::string& path, MUSICIAN_STYLE* musician)> save_musician_style_file;
    std::function<int(CSong& song, const std::string& path, VORBIN_STYLE* groove)> save_groove_style_file;
    std::function<int(CSong& song, const std::string& path, VORBIN_STYLE* transition)> save_trans_style_file;
    std::function<int(CSong& song, const std::string& path)> load_band_style_file;
    // Loads a voicing table file into the song's style store, appending its table.
    std::function<int(CSong& song, const std::string& path)> load_voicing_table_file;
};

extern STYLE_TOOL_HOOKS g_style_tool_hooks;
