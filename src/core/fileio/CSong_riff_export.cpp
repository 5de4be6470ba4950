// CSong::export_riff_as_midi: the riff record's dialog, then a file the user names or
// the clipboard. The clipboard copy goes through memory, so no temporary file exists.
#include "core/base/CFilePath.h"
#include "core/base/data_folders.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/fileio/CMidiExportSettingsForm.h"
#include "core/fileio/midi_clipboard.h"
#include "core/fileio/midi_song_export.h"
#include "core/fileio/riff_export_command.h"
#include "core/song/CSong.h"

#include <filesystem>

namespace {
// While this is empty, the export goes ahead with the stored settings and asks nothing.
RiffExportSettingsFn g_riff_settings_hook;
}  // namespace

// The previous hook is handed back so that a caller can restore it later.
RiffExportSettingsFn set_riff_export_settings_hook(RiffExportSettingsFn hook) {
    RiffExportSettingsFn previous = std::move(g_riff_settings_hook);
    g_riff_settings_hook = std::move(hook);
    return previous;
}

int CSong::export_riff_as_midi(int to_clipboard, const RIFF* riff, const MUSICIAN_STYLE* musician,
                               const BAND_STYLE* band_style) {
    if (!m_isr_song || !riff || !musician || !band_style || riff->events.count() == 0)
        return set_error_text_f("There are no riff events to export.");
    MIDI_EXPORT_SETTINGS& settings = riff_export_settings();
    // A hook that returns false cancels the export, which counts as no error, just like leaving
    // the save dialog below.
    if (g_riff_settings_hook && !g_riff_settings_hook(settings)) return ERR_NO_ERROR;
    if (to_clipboard) {
        std::string bytes;
        // The empty path and the string pointer send the result to memory. A failure returns here,
        // before copy_smf_to_clipboard is reached.
        if (const int code = export_riff_midi(*this, riff, musician, band_style, settings, "", &bytes)) return code;
        return copy_smf_to_clipboard(bytes);
    }
    CFilePath chosen;
    if (!chosen.ask_save_path(g_riff_folder, riff_export_file_name(*riff), "mid", "MIDI Files (*.mid)|*.mid||", 0))
        return ERR_NO_ERROR;
    std::string path = chosen.get_path();
    // Only a name without an extension is completed: "riff" becomes "riff.mid", while "riff.txt"
    // stays as typed.
    if (std::filesystem::path(path).extension().empty()) path += ".mid";
    return export_riff_midi(*this, riff, musician, band_style, settings, path, nullptr);
}
