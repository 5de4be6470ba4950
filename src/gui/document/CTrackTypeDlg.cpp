/*
 * Lets the user pick a track's type and style patch and which parts of the patch to take over,
 * then passes the choice to change_track_type. The option boxes start from the global settings,
 * and on_ok writes them back and copies them into a TRACK_TYPE_OPTIONS. A table drives all three
 * steps for the boxes that behave alike; the track name box is handled apart. The list's row
 * number doubles as the index into the style patch table, which ties on_init to on_ok.
 */
#include "gui/document/CTrackTypeDlg.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/shared_dialogs.h"
#include "core/grid/track_type_change.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>

namespace {

const DIALOG_TEMPLATE TRACK_TYPE_TEMPLATE = {
    "Track Type and Style Patch", 262, 226,
    {
        {ID_STATIC, DLG_STATIC, "Track type:", {6, 6}},
        {CTrackTypeDlg::ID_TYPE, DLG_DROP_LIST, "", {70, 4, 100, 0}},
        {ID_STATIC, DLG_STATIC, "Style patch:", {6, 24}},
        {CTrackTypeDlg::ID_PATCH_LIST, DLG_LIST_BOX, "", {6, 36, 250, 96}},
        {CTrackTypeDlg::ID_SET_PATCH, DLG_CHECK_BOX, "Set track port, channel, bank, patch", {6, 138, 250, 10}},
        {CTrackTypeDlg::ID_SET_LEVEL, DLG_CHECK_BOX, "Set track level", {6, 150, 120, 10}},
        {CTrackTypeDlg::ID_SET_VELOCITY, DLG_CHECK_BOX, "Set track velocity", {132, 150, 120, 10}},
        {CTrackTypeDlg::ID_SET_PAN, DLG_CHECK_BOX, "Set track pan", {6, 162, 120, 10}},
        {CTrackTypeDlg::ID_SET_REVERB, DLG_CHECK_BOX, "Set track reverb", {132, 162, 120, 10}},
        {CTrackTypeDlg::ID_SET_CHORUS, DLG_CHECK_BOX, "Set track chorus", {6, 174, 120, 10}},
        {CTrackTypeDlg::ID_SET_NAME, DLG_CHECK_BOX, "Set suggested track name", {132, 174, 120, 10}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 206, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 206, 65, 20}},
        help_button(TRACK_TYPE_HELP_ID, {140, 206, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// Ties a check box to the setting that remembers it and to the option it switches on. A box added
// to the table is loaded, stored and applied without further code.
struct OPTION_BOX {
    int id;
    std::int32_t SETTINGS_VALUES::*setting;
    bool TRACK_TYPE_OPTIONS::*option;
};
// ID_SET_NAME is left out on purpose: its starting state and whether it is stored both depend on
// the track having a name.
constexpr OPTION_BOX OPTION_BOXES[] = {
    {CTrackTypeDlg::ID_SET_PATCH, &SETTINGS_VALUES::track_type_dlg_set_track_patch, &TRACK_TYPE_OPTIONS::set_patch},
    {CTrackTypeDlg::ID_SET_LEVEL, &SETTINGS_VALUES::track_type_dlg_set_track_level, &TRACK_TYPE_OPTIONS::set_level},
    {CTrackTypeDlg::ID_SET_VELOCITY, &SETTINGS_VALUES::track_type_dlg_set_track_velocity,
     &TRACK_TYPE_OPTIONS::set_velocity},
    {CTrackTypeDlg::ID_SET_PAN, &SETTINGS_VALUES::track_type_dlg_set_track_pan, &TRACK_TYPE_OPTIONS::set_pan},
    {CTrackTypeDlg::ID_SET_REVERB, &SETTINGS_VALUES::track_type_dlg_set_track_reverb, &TRACK_TYPE_OPTIONS::set_reverb},
    {CTrackTypeDlg::ID_SET_CHORUS, &SETTINGS_VALUES::track_type_dlg_set_track_chorus, &TRACK_TYPE_OPTIONS::set_chorus},
};

constexpr const char* STYLE_TO_MIDI_QUESTION =
    "You have chosen to change a style track into a non style track. This will remove all references to the "
    "current track from all band styles contained in your song.\n\nDo you wish to proceed?";

}  // namespace

int run_track_type_dialog(wxWindow* parent, CSong& song, CSongTrack& track) {
    CTrackTypeDlg dialog(parent, song, track);
    return dialog.run();
}

CTrackTypeDlg::CTrackTypeDlg(wxWindow* parent, CSong& song, CSongTrack& track)
    : CTemplateDialog(parent, TRACK_TYPE_TEMPLATE), m_song(song), m_track(track) {}

bool CTrackTypeDlg::checked(int id) const { return item<wxCheckBox>(id)->GetValue(); }

void CTrackTypeDlg::on_init() {
    auto* type = item<wxChoice>(ID_TYPE);
    // The order of the entries must match TYPE_MIDI = 0 and TYPE_STYLE = 1, since the selection is
    // used as the type.
    type->Append("MIDI");
    type->Append("Style");
    type->SetSelection(m_track.is_style_track() ? TYPE_STYLE : TYPE_MIDI);
    auto* list = item<wxListBox>(ID_PATCH_LIST);
    const wxString current = wxString::FromUTF8(m_track.m_style_patch_name);
    // Every name gets a row, in the order given. Sorting or filtering the list would make on_ok
    // pick a different record, because it uses the row as a table index.
    for (const std::string& patch : style_patch_names()) {
        const wxString name = wxString::FromUTF8(patch);
        list->Append(name);
        // The track's patch is matched without regard to case, and the first match wins when a
        // name occurs twice. A track without a patch name starts with no selection, so the user
        // has to choose one.
        if (!current.empty() && name.CmpNoCase(current) == 0 && list->GetSelection() == wxNOT_FOUND)
            list->SetSelection(int(list->GetCount()) - 1);
    }
    list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { on_ok(); });
    for (const OPTION_BOX& box : OPTION_BOXES) item<wxCheckBox>(box.id)->SetValue(g_settings_values.*box.setting != 0);
    // An unnamed track starts with the box ticked whatever the setting says; a named one follows
    // the setting.
    item<wxCheckBox>(ID_SET_NAME)->SetValue(m_track.m_name.empty() || g_settings_values.track_type_dlg_set_track_name);
}

void CTrackTypeDlg::store_boxes() const {
    for (const OPTION_BOX& box : OPTION_BOXES) g_settings_values.*box.setting = checked(box.id) ? 1 : 0;
    // A track without a name always starts ticked; that is no choice to remember.
    if (!m_track.m_name.empty()) g_settings_values.track_type_dlg_set_track_name = checked(ID_SET_NAME) ? 1 : 0;
}

void CTrackTypeDlg::on_ok() {
    const int type = item<wxChoice>(ID_TYPE)->GetSelection();
    const int patch_index = item<wxListBox>(ID_PATCH_LIST)->GetSelection();
    if (type == wxNOT_FOUND) {
        warning_box("You must choose a track type.");
        return;
    }
    // wxNOT_FOUND is negative and is tested before the cast to unsigned. The second test keeps the
    // index inside the table: with a count of 100, row 99 is the last one accepted.
    if (patch_index == wxNOT_FOUND || std::uint32_t(patch_index) >= g_style_patch_table.count) {
        warning_box("You must choose a style patch.");
        return;
    }
    // The boxes are remembered before the question below, so they are kept even when the user
    // answers No and then cancels the dialog.
    store_boxes();
    const bool to_style = type == TYPE_STYLE;
    // Asked only when a style track is to become a MIDI track. Any answer but Yes returns to the
    // open dialog with the track unchanged.
    if (!to_style && m_track.is_style_track() && yes_no_box(STYLE_TO_MIDI_QUESTION) != IDYES) return;
    TRACK_TYPE_OPTIONS options;
    for (const OPTION_BOX& box : OPTION_BOXES) options.*box.option = checked(box.id);
    options.set_name = checked(ID_SET_NAME);
    // This option has no box in the dialog; it comes from the settings alone.
    options.strip_leading_v = g_settings_values.tracks_view_strip_suggested_track_name_leading_v_on_track_type_dlg != 0;
    // The patch record is passed for a MIDI track too, which is why the list needs a selection for
    // either type.
    change_track_type(m_song, m_track, to_style, g_style_patch_table.records[std::size_t(patch_index)], options);
    end_dialog(IDOK);
}

REGISTER_DIALOG_TEMPLATE(TRACK_TYPE_TEMPLATE)
