#pragma once
// The style editor's riff export: the settings dialog on the riff record, then the
// save dialog or the clipboard. The dialog comes in through a hook; unset, the export
// runs with the record as it stands.
#include "core/fileio/midi_export_settings.h"

#include <functional>

// Runs the export settings dialog on the record (no song: a riff); false on Cancel.
using RiffExportSettingsFn = std::function<bool(MIDI_EXPORT_SETTINGS& settings)>;
RiffExportSettingsFn set_riff_export_settings_hook(RiffExportSettingsFn hook);
