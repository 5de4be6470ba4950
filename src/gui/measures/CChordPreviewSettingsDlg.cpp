/*
 * Edits the global chord preview values in a modal dialog. The constructor supplies factories for
 * the custom controls named in the template, on_init copies g_chord_preview_values into them, and
 * on_ok reads them back into a local copy that goes to store_chord_preview_choices. The NUMBERS
 * table drives the creating, loading and storing of the numeric fields, while the two musician
 * lists are handled one by one and read back as text.
 */
#include "gui/measures/CChordPreviewSettingsDlg.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "core/measures/chord_entry.h"
#include "core/midi/style_patches.h"

namespace {

using D = CChordPreviewSettingsDlg;
constexpr int HELP_TOPIC = 371;

const DIALOG_TEMPLATE PREVIEW_SETTINGS_TEMPLATE = {
    "Chord Preview Settings", 222, 132,
    {
        {ID_STATIC, DLG_GROUP_BOX, "Chord", {4, 2, 214, 60}},
        {ID_STATIC, DLG_STATIC, "Chord musician:", {10, 14, 60, 10}},
        {D::CHORD_MUSICIAN_ID, DLG_CUSTOM, "", {72, 12, 140, 13}},
        {ID_STATIC, DLG_STATIC, "Lowest note:", {10, 30, 60, 10}},
        {D::CHORD_LOW_ID, DLG_CUSTOM, "", {72, 28, 34, 12}},
        {ID_STATIC, DLG_STATIC, "Highest note:", {120, 30, 54, 10}},
        {D::CHORD_HIGH_ID, DLG_CUSTOM, "", {178, 28, 34, 12}},
        {ID_STATIC, DLG_STATIC, "Velocity:", {10, 46, 60, 10}},
        {D::CHORD_VELOCITY_ID, DLG_CUSTOM, "", {72, 44, 34, 12}},
        {ID_STATIC, DLG_GROUP_BOX, "Bass", {4, 66, 214, 44}},
        {ID_STATIC, DLG_STATIC, "Bass musician:", {10, 78, 60, 10}},
        {D::BASS_MUSICIAN_ID, DLG_CUSTOM, "", {72, 76, 140, 13}},
        {ID_STATIC, DLG_STATIC, "Lowest note:", {10, 94, 60, 10}},
        {D::BASS_LOW_ID, DLG_CUSTOM, "", {72, 92, 34, 12}},
        {ID_STATIC, DLG_STATIC, "Velocity:", {120, 94, 54, 10}},
        {D::BASS_VELOCITY_ID, DLG_CUSTOM, "", {178, 92, 34, 12}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 114, 50, 14}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {0, 114, 50, 14}},
        help_button(HELP_TOPIC, {0, 114, 50, 14}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// Ties a control id to its value type and, through a member pointer, to the field it edits, so
// that v.*f.value in on_init and shown.*f.value in on_ok reach the same member.
struct NUMBER_FIELD {
    int id;
    int type;
    std::int32_t CHORD_PREVIEW_VALUES::*value;
};
// A further numeric setting needs a row here and a DLG_CUSTOM item with the same id in the
// template; the loops over this table then create, fill and read it.
constexpr NUMBER_FIELD NUMBERS[] = {
    {D::CHORD_LOW_ID, VET_NOTE, &CHORD_PREVIEW_VALUES::chord_low_note},
    {D::CHORD_HIGH_ID, VET_NOTE, &CHORD_PREVIEW_VALUES::chord_high_note},
    {D::CHORD_VELOCITY_ID, VET_7BIT, &CHORD_PREVIEW_VALUES::chord_velocity},
    {D::BASS_LOW_ID, VET_NOTE, &CHORD_PREVIEW_VALUES::bass_low_note},
    {D::BASS_VELOCITY_ID, VET_7BIT, &CHORD_PREVIEW_VALUES::bass_velocity},
};

}  // namespace

CChordPreviewSettingsDlg::CChordPreviewSettingsDlg(wxWindow* parent) : CTemplateDialog(parent, PREVIEW_SETTINGS_TEMPLATE) {
    for (const NUMBER_FIELD& f : NUMBERS) set_item_factory(f.id, CValueEdit::item_factory());
    for (int id : {CHORD_MUSICIAN_ID, BASS_MUSICIAN_ID})
        set_item_factory(id, [](wxWindow* p, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) {
            return static_cast<wxWindow*>(new CColorComboBox(p, item.id, pos, size, wxCB_READONLY));
        });
}

void CChordPreviewSettingsDlg::on_init() {
    const CHORD_PREVIEW_VALUES& v = g_chord_preview_values;
    for (const NUMBER_FIELD& f : NUMBERS) {
        CValueEdit* edit = item<CValueEdit>(f.id);
        edit->set_value_type(f.type, false);
        edit->set_value(v.*f.value);
    }
    // Both lists take the same names, and each stored musician is matched against that same
    // vector, so the row chosen belongs to the list that was filled.
    const std::vector<std::string> names = style_patch_names();
    item<CColorComboBox>(CHORD_MUSICIAN_ID)->fill(names, preview_musician_choice(names, v.chord_musician));
    item<CColorComboBox>(BASS_MUSICIAN_ID)->fill(names, preview_musician_choice(names, v.bass_musician));
}

void CChordPreviewSettingsDlg::on_ok() {
    // Starting from the current globals keeps a field without a control at its present value, and
    // leaves the globals untouched until the store call.
    CHORD_PREVIEW_VALUES shown = g_chord_preview_values;
    for (const NUMBER_FIELD& f : NUMBERS) {
        const CValueEdit* edit = item<CValueEdit>(f.id);
        // The number goes through the edit's own clamp before it is stored, so OK closes the
        // dialog without refusing an entry.
        shown.*f.value = edit->clamp(edit->get_value());
    }
    shown.chord_musician = item<CColorComboBox>(CHORD_MUSICIAN_ID)->get_selected_text();
    shown.bass_musician = item<CColorComboBox>(BASS_MUSICIAN_ID)->get_selected_text();
    store_chord_preview_choices(shown, g_chord_preview_values);
    end_dialog(IDOK);
}

int run_chord_preview_settings(wxWindow* parent) {
    if (g_style_patch_table.count == 0) {
        warning_box("You must have at least one style patch to set chord preview settings. \n"
                    "See Configure Style Patches under the Settings menu to set up your style patches.");
        return IDCANCEL;
    }
    CChordPreviewSettingsDlg dlg(parent);
    return dlg.run();
}

REGISTER_DIALOG_TEMPLATE(PREVIEW_SETTINGS_TEMPLATE)
