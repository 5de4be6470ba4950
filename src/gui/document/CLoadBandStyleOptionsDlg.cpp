/*
 * Edits a band style's placement record in place through m_options, which must outlive the
 * dialog's run. on_init copies the record into the controls and on_ok copies them back, both
 * running the four check boxes through one pair of parallel lists. Without a record the dialog
 * still opens and closes, but reads and writes nothing. The hook at the end lets placement code
 * show the dialog without depending on it.
 */
#include "gui/document/CLoadBandStyleOptionsDlg.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/range_edit_items.h"
#include "core/song/band_placement.h"
#include "core/song/style_tool_hooks.h"

#include <wx/checkbox.h>

#include <climits>

namespace {

const DIALOG_TEMPLATE LOAD_BAND_STYLE_OPTIONS_TEMPLATE = {
    "Load Band Style Options", 200, 120,
    {
        {ID_STATIC, DLG_STATIC, "Insert at measure:", {8, 9}},
        {LBO_MEASURE_ID, DLG_CUSTOM, "", {88, 7, 60, 12}},
        {LBO_TEMPO_ID, DLG_CHECK_BOX, "Use tempo from style", {8, 26, 180, 10}},
        {LBO_ONE_BASS_ID, DLG_CHECK_BOX, "Use only &1 bass track", {8, 40, 180, 10}},
        {LBO_MELODY_ID, DLG_CHECK_BOX, "Enable melody player", {8, 54, 180, 10}},
        {LBO_KEEP_REFERENCES_ID, DLG_CHECK_BOX, "Keep existing track references", {8, 68, 180, 10}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 94, 55, 18}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {60, 94, 55, 18}},
        help_button(LOAD_BAND_STYLE_OPTIONS_HELP_ID, {120, 94, 55, 18}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// Must stay in step with the fields in switches(): entry i here is the box for field i there, and
// both loops below run over exactly four.
constexpr int CHECK_IDS[] = {LBO_TEMPO_ID, LBO_ONE_BASS_ID, LBO_MELODY_ID, LBO_KEEP_REFERENCES_ID};

// The record's switches in the order of CHECK_IDS.
uint32_t* switches(LOAD_BAND_STYLE_OPTIONS& o, int i) {
    uint32_t* fields[] = {&o.use_tempo_from_style, &o.one_bass_track, &o.enable_melody_player,
                          &o.keep_track_references};
    return fields[i];
}

}  // namespace

CLoadBandStyleOptionsDlg::CLoadBandStyleOptionsDlg(wxWindow* parent)
    : CTemplateDialog(parent, LOAD_BAND_STYLE_OPTIONS_TEMPLATE) {
    set_item_factory(LBO_MEASURE_ID, CValueEdit::item_factory());
}

void CLoadBandStyleOptionsDlg::on_init() {
    set_number_edit(*this, LBO_MEASURE_ID, VET_INT, 1, INT_MAX);
    if (!m_caption.empty()) SetTitle(wxString::FromUTF8(m_caption));
    if (!m_options) return;
    // Widened to 64 bits before adding 1, so the largest 32-bit measure can't wrap round to 0;
    // anything above INT_MAX is shown as INT_MAX.
    const int64_t shown = int64_t(m_options->measure) + 1;
    item<CValueEdit>(LBO_MEASURE_ID)->set_value(shown > INT_MAX ? INT_MAX : static_cast<int>(shown));
    for (int i = 0; i < 4; ++i) item<wxCheckBox>(CHECK_IDS[i])->SetValue(*switches(*m_options, i) != 0);
}

void CLoadBandStyleOptionsDlg::on_ok() {
    if (m_options) {
        const int measure = item<CValueEdit>(LBO_MEASURE_ID)->get_value();
        // Back to the 0-based measure: 5 is stored as 4, and anything below 1 as 0, which keeps a
        // negative number out of the unsigned field.
        m_options->measure = static_cast<uint32_t>(measure < 1 ? 0 : measure - 1);
        for (int i = 0; i < 4; ++i) *switches(*m_options, i) = item<wxCheckBox>(CHECK_IDS[i])->GetValue() ? 1 : 0;
        // The tempo choice is also kept in the settings; the other three switches live only in the
        // record.
        g_settings_values.style_load_use_tempo_from_style = m_options->use_tempo_from_style ? 1 : 0;
    }
    end_dialog(IDOK);
}

void install_band_style_options_dialog_hook() {
    g_style_tool_hooks.band_style_options_dialog = [](LOAD_BAND_STYLE_OPTIONS& options) {
        // Owned by the active window: a parentless dialog can open behind the frame.
        CLoadBandStyleOptionsDlg dlg(question_owner());
        // The dialog writes straight into the caller's options, so the result only says whether OK
        // was pressed.
        dlg.m_options = &options;
        dlg.m_caption = "Assignment Options";
        return dlg.run() == IDOK;
    };
}

REGISTER_DIALOG_TEMPLATE(LOAD_BAND_STYLE_OPTIONS_TEMPLATE)
