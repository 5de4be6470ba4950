/*
 * Edits a song's clock source, SMPTE format and offset, plus the program-wide switch for
 * restarting playback. on_init stops playback and copies the values into the controls; on_ok adds
 * an undo item and writes them back, so Cancel leaves the settings as they were. The OFFSETS table
 * gives ids and upper limits to both, and its order has to match their arrays of hours, minutes,
 * seconds and frames.
 */
#include "gui/midi/CClockSourceDlg.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

#include <algorithm>

namespace {

constexpr int CLOCK_SOURCE_HELP_ID = 562;

const DIALOG_TEMPLATE CLOCK_SOURCE_TEMPLATE = {
    "Clock Source", 220, 150,
    {
        {ID_STATIC, DLG_STATIC, "Clock source:", {8, 10}},
        {CLOCK_SOURCE_COMBO_ID, DLG_DROP_LIST, "", {80, 8, 130, 0}},
        {ID_STATIC, DLG_STATIC, "SMPTE format:", {8, 30}},
        {SMPTE_FORMAT_COMBO_ID, DLG_DROP_LIST, "", {80, 28, 130, 0}},
        {ID_STATIC, DLG_STATIC, "SMPTE offset (hours : minutes : seconds : frames):", {8, 50}},
        {SMPTE_HOURS_ID, DLG_CUSTOM, "", {8, 62, 40, 12}},
        {SMPTE_MINUTES_ID, DLG_CUSTOM, "", {58, 62, 40, 12}},
        {SMPTE_SECONDS_ID, DLG_CUSTOM, "", {108, 62, 40, 12}},
        {SMPTE_FRAMES_ID, DLG_CUSTOM, "", {158, 62, 40, 12}},
        {SMPTE_RESTART_ID, DLG_CHECK_BOX, "Restart playback if SMPTE dropped", {8, 86, 200, 10}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 124, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 124, 65, 20}},
        help_button(CLOCK_SOURCE_HELP_ID, {140, 124, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// One offset field: its control id and the highest value it takes, the lowest being 0.
struct OFFSET_FIELD {
    int id;
    int max;
};
// Frames go to 29 with every format, 25 frames included.
constexpr OFFSET_FIELD OFFSETS[4] = {{SMPTE_HOURS_ID, 23}, {SMPTE_MINUTES_ID, 59}, {SMPTE_SECONDS_ID, 59}, {SMPTE_FRAMES_ID, 29}};

}  // namespace

CClockSourceDlg::CClockSourceDlg(wxWindow* parent, CVorbelDoc& doc)
    : CTemplateDialog(parent, CLOCK_SOURCE_TEMPLATE), m_doc(doc), m_song(doc.song()) {
    // The template marks these four as DLG_CUSTOM, so each needs a factory that makes it the
    // CValueEdit which the other methods ask for.
    for (const OFFSET_FIELD& f : OFFSETS) set_item_factory(f.id, CValueEdit::item_factory());
}

void CClockSourceDlg::on_init() {
    m_song.stop_if_playing();
    const SYNC_SETTINGS& sync = m_song.m_sync_settings;
    auto* source = item<wxChoice>(CLOCK_SOURCE_COMBO_ID);
    source->Append("Internal");
    source->Append("SMPTE / MIDI Time Code");
    // The list has two rows, so a stored source of 2 or more selects nothing.
    source->SetSelection(sync.clock_source < 2 ? sync.clock_source : wxNOT_FOUND);
    auto* format = item<wxChoice>(SMPTE_FORMAT_COMBO_ID);
    for (const char* text : {"24 frame", "25 frame", "30 frame drop", "30 frame non drop"}) format->Append(text);
    // A stored format above 3 shows as the last row, "30 frame non drop".
    format->SetSelection(std::min<int>(sync.smpte_format, 3));
    const std::uint8_t values[4] = {sync.offset_hours, sync.offset_minutes, sync.offset_seconds, sync.offset_frames};
    for (int i = 0; i < 4; ++i) {
        auto* edit = item<CValueEdit>(OFFSETS[i].id);
        edit->set_value_type(VET_INT, false);
        edit->set_range(0, OFFSETS[i].max);
        edit->set_value(values[i]);
    }
    item<wxCheckBox>(SMPTE_RESTART_ID)->SetValue(g_settings_values.sequencer_auto_restart_playback_if_smpte_dropped != 0);
    source->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { enable_smpte_fields(); });
    // Called once by hand, as the event bound above comes only when the user changes the source.
    enable_smpte_fields();
}

void CClockSourceDlg::enable_smpte_fields() {
    // Row 1 is "SMPTE / MIDI Time Code"; with any other row, or none, the format and offset fields
    // are disabled.
    const bool smpte = item<wxChoice>(CLOCK_SOURCE_COMBO_ID)->GetSelection() == 1;
    item<wxChoice>(SMPTE_FORMAT_COMBO_ID)->Enable(smpte);
    for (const OFFSET_FIELD& f : OFFSETS) item<CValueEdit>(f.id)->enable(smpte);
}

void CClockSourceDlg::on_ok() {
    // Added before the first write, so that the undo item can hold the old settings.
    if (CUndoManager* undo = m_doc.get_undo_manager()) undo->add_song_item(UNDO_SONG, "Edit Clock Source", &m_song);
    SYNC_SETTINGS& sync = m_song.m_sync_settings;
    // With no row selected GetSelection gives -1, which the cast would turn into 255; max makes it
    // 0, "Internal".
    sync.clock_source = static_cast<std::uint8_t>(std::max(0, item<wxChoice>(CLOCK_SOURCE_COMBO_ID)->GetSelection()));
    sync.smpte_format = static_cast<std::uint8_t>(std::max(0, item<wxChoice>(SMPTE_FORMAT_COMBO_ID)->GetSelection()));
    // Same order as OFFSETS. The loop limits each value again before narrowing it to a byte, so 75
    // minutes would be stored as 59.
    std::uint8_t* fields[4] = {&sync.offset_hours, &sync.offset_minutes, &sync.offset_seconds, &sync.offset_frames};
    for (int i = 0; i < 4; ++i)
        *fields[i] = static_cast<std::uint8_t>(std::clamp(item<CValueEdit>(OFFSETS[i].id)->get_value(), 0, OFFSETS[i].max));
    // This one belongs to the program's settings, not to the song.
    g_settings_values.sequencer_auto_restart_playback_if_smpte_dropped = item<wxCheckBox>(SMPTE_RESTART_ID)->GetValue();
    m_doc.set_modified(true);
    end_dialog(IDOK);
}

// True only after OK; the dialog itself has already written the values by then.
bool run_clock_source_dialog(CVorbelDoc& doc) {
    CClockSourceDlg dlg(question_owner(), doc);
    return dlg.run() == IDOK;
}

REGISTER_DIALOG_TEMPLATE(CLOCK_SOURCE_TEMPLATE)
