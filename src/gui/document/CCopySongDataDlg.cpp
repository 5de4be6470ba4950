/*
 * Presents the settings of a song data copy and hands them back; the copy itself is not made here.
 * The rules live in m_form, which decides the caption, the visible and enabled boxes and the
 * effect of presets, while the dialog moves values between form and controls. A change goes round
 * in a fixed order: read_controls, a call on the form, update_controls. The CHECKS table ties most
 * check boxes to their flags, so both directions run over the same list.
 */
#include "gui/document/CCopySongDataDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/CEventFilterDlg.h"
#include "gui/document/color_combo_item.h"

#include <wx/checkbox.h>

#include <cstddef>
#include <cstring>

namespace {

// One template serves all modes: it holds every box, and init_controls hides those the mode does
// not offer.
const DIALOG_TEMPLATE COPY_SONG_DATA_TEMPLATE = {
    "Copy", 300, 218,
    {
        {CS_PRESETS_ID, DLG_CUSTOM, "", {7, 6, 286, 0}},
        {ID_STATIC, DLG_STATIC, "From:", {7, 27}},
        {CS_FROM_ID, DLG_CUSTOM, "", {32, 25, 82, 12}},
        {ID_STATIC, DLG_STATIC, "Thru:", {122, 27}},
        {CS_THRU_ID, DLG_CUSTOM, "", {146, 25, 82, 12}},
        {CS_ALL_ID, DLG_BUTTON, "&All", {236, 24, 57, 14}},
        {ID_STATIC, DLG_STATIC, "Tracks:", {7, 46}},
        {CS_TRACKS_ID, DLG_CUSTOM, "", {40, 44, 253, 0}},
        {CS_TRACK_PROPERTIES_ID, DLG_CHECK_BOX, "Copy all track properties", {7, 63, 140, 10}},
        {CS_TRACK_MIX_ID, DLG_CHECK_BOX, "Copy only track mix", {152, 63, 140, 10}},
        {CS_TRACK_EVENTS_ID, DLG_CHECK_BOX, "Include track events", {7, 77, 140, 10}},
        {CS_USE_FILTER_ID, DLG_CHECK_BOX, "Use event filter:", {7, 92, 82, 10}},
        {CS_EDIT_FILTER_ID, DLG_BUTTON, "Edit event filter settings", {92, 89, 120, 15}},
        {CS_DELETE_HOLE_ID, DLG_CHECK_BOX, "Delete hole", {7, 109, 80, 10}},
        {CS_ADJUST_PUNCH_ID, DLG_CHECK_BOX, "Adjust punch", {92, 109, 80, 10}},
        {CS_ADJUST_LOOP_ID, DLG_CHECK_BOX, "Adjust loop", {177, 109, 80, 10}},
        {ID_STATIC, DLG_LINE, "", {7, 124, 286, 1}},
        {CS_TEMPO_ID, DLG_CHECK_BOX, "Include tempo changes", {7, 130, 140, 10}},
        {CS_TIME_SIGS_ID, DLG_CHECK_BOX, "Include time signatures", {7, 142, 140, 10}},
        {CS_KEY_SIGS_ID, DLG_CHECK_BOX, "Include key signatures", {7, 154, 140, 10}},
        {CS_BAND_STYLES_ID, DLG_CHECK_BOX, "Include band style changes", {7, 166, 140, 10}},
        {CS_CHORDS_ID, DLG_CHECK_BOX, "Include chords", {152, 130, 140, 10}},
        {CS_DRUM_FILLS_ID, DLG_CHECK_BOX, "Include drum fills", {152, 142, 140, 10}},
        {CS_PROGRESSION_ID, DLG_CHECK_BOX, "Include progression style changes", {152, 154, 140, 10}},
        {CS_COMMENTS_ID, DLG_CHECK_BOX, "Include comments / lyrics", {152, 166, 140, 10}},
        {CS_PART_NAMES_ID, DLG_CHECK_BOX, "Include part names", {152, 178, 140, 10}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 194, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 194, 65, 20}},
        help_button(COPY_SONG_DATA_HELP_ID, {140, 194, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// This template lists its range controls itself instead of using range_dialog_items, so these ids
// must match the entries above for the base class to find them.
constexpr RANGE_EDIT_IDS COPY_RANGE_IDS = {CS_FROM_ID, CS_THRU_ID, CS_ALL_ID, CS_TRACKS_ID};

// The settings record is packed: a pointer to one of its members would read it as if it
// were aligned, so the table keeps offsets and the flags go through a copy.
struct CHECK {
    int id;
    // Byte offset of a 32-bit flag in the record. flag_of and set_flag copy exactly four bytes
    // from here, so a member of another size must not be listed.
    std::size_t offset;
};

int32_t flag_of(const SONG_COPY_SETTINGS& s, const CHECK& c) {
    int32_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(&s) + c.offset, sizeof value);
    return value;
}

void set_flag(SONG_COPY_SETTINGS& s, const CHECK& c, int32_t value) {
    std::memcpy(reinterpret_cast<char*>(&s) + c.offset, &value, sizeof value);
}

// "Delete hole" shows the inverse of keep_times and is handled apart.
constexpr CHECK CHECKS[] = {
    {CS_TRACK_PROPERTIES_ID, offsetof(SONG_COPY_SETTINGS, copy_all_track_properties)},
    {CS_TRACK_MIX_ID, offsetof(SONG_COPY_SETTINGS, copy_only_track_mix)},
    {CS_TRACK_EVENTS_ID, offsetof(SONG_COPY_SETTINGS, include_track_events)},
    {CS_USE_FILTER_ID, offsetof(SONG_COPY_SETTINGS, use_event_filter)},
    {CS_ADJUST_PUNCH_ID, offsetof(SONG_COPY_SETTINGS, adjust_punch)},
    {CS_ADJUST_LOOP_ID, offsetof(SONG_COPY_SETTINGS, adjust_loop)},
    {CS_TEMPO_ID, offsetof(SONG_COPY_SETTINGS, include_tempo)},
    {CS_TIME_SIGS_ID, offsetof(SONG_COPY_SETTINGS, include_time_sigs)},
    {CS_KEY_SIGS_ID, offsetof(SONG_COPY_SETTINGS, include_key_sigs)},
    {CS_BAND_STYLES_ID, offsetof(SONG_COPY_SETTINGS, include_band_styles)},
    {CS_CHORDS_ID, offsetof(SONG_COPY_SETTINGS, include_chords)},
    {CS_DRUM_FILLS_ID, offsetof(SONG_COPY_SETTINGS, include_drum_fills)},
    {CS_PROGRESSION_ID, offsetof(SONG_COPY_SETTINGS, include_progression_styles)},
    {CS_COMMENTS_ID, offsetof(SONG_COPY_SETTINGS, include_comments)},
    {CS_PART_NAMES_ID, offsetof(SONG_COPY_SETTINGS, include_part_names)},
};

// These boxes are enabled and disabled together by one flag of the form. Their values still go
// through CHECKS, so a new box of this kind needs an entry in both tables.
constexpr int SONG_LIST_BOXES[] = {CS_TEMPO_ID,  CS_TIME_SIGS_ID,   CS_KEY_SIGS_ID, CS_BAND_STYLES_ID, CS_CHORDS_ID,
                                   CS_DRUM_FILLS_ID, CS_PROGRESSION_ID, CS_COMMENTS_ID, CS_PART_NAMES_ID};

}  // namespace

CCopySongDataDlg::CCopySongDataDlg(wxWindow* parent)
    : CRangeEditDlg(parent, COPY_SONG_DATA_TEMPLATE, COPY_RANGE_IDS, true) {
    set_item_factory(CS_PRESETS_ID, color_combo_item());
}

void CCopySongDataDlg::init_controls() {
    m_range = m_form.head();
    // The caption and the visible boxes are set once, here, and not again in update_controls. The
    // form's mode must therefore be set before the dialog runs.
    SetTitle(CCopySongDataForm::caption(m_form.mode));
    // Hiding a box does not take it out of the exchange: it is still filled and read with the
    // others, so its flag survives the round.
    for (int id : {CS_DELETE_HOLE_ID, CS_ADJUST_PUNCH_ID, CS_ADJUST_LOOP_ID})
        find_item(id)->Show(m_form.shows_hole_and_adjust());
    for (int id : {CS_TRACK_PROPERTIES_ID, CS_TRACK_MIX_ID}) find_item(id)->Show(m_form.shows_track_properties());
    auto* presets = item<CColorComboBox>(CS_PRESETS_ID);
    presets->fill(CCopySongDataForm::preset_texts(), 0);
    presets->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { choose_preset(e.GetSelection()); });
    // The event carries the id of the window, while on_check and the tables work with template
    // ids, hence the conversion.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { on_check(template_id(e.GetId())); });
    shade_in_place(item<CShadedButton>(CS_ALL_ID));
    shade_in_place(item<CShadedButton>(CS_EDIT_FILTER_ID));
}

void CCopySongDataDlg::update_controls() {
    // The rules run before anything is shown, and the range is fetched after them, so the controls
    // show the settings as the rules left them.
    m_form.apply_rules();
    m_range = m_form.head();
    show_range();
    const SONG_COPY_SETTINGS& s = m_form.settings;
    // Any value but 0 shows as a tick and is read back as 1, so a stored 2 turns into 1 at the
    // next read.
    for (const CHECK& c : CHECKS) item<wxCheckBox>(c.id)->SetValue(flag_of(s, c) != 0);
    // The sense is reversed: keep_times 0 ticks the box, and a ticked box is read back as 0.
    item<wxCheckBox>(CS_DELETE_HOLE_ID)->SetValue(s.keep_times == 0);
    item<CColorComboBox>(CS_PRESETS_ID)->SetSelection(0);

    // The enables are asked for after apply_rules, so they fit the settings now shown. A disabled
    // box keeps its tick and is still read.
    const COPY_DIALOG_ENABLES e = m_form.enables();
    find_item(CS_USE_FILTER_ID)->Enable(e.use_filter);
    find_item(CS_EDIT_FILTER_ID)->Enable(e.edit_filter);
    for (int id : SONG_LIST_BOXES) find_item(id)->Enable(e.song_lists);
    find_item(CS_TRACK_PROPERTIES_ID)->Enable(e.track_properties);
    find_item(CS_TRACK_MIX_ID)->Enable(e.track_properties);
    find_item(CS_DELETE_HOLE_ID)->Enable(e.delete_hole);
    find_item(CS_ADJUST_PUNCH_ID)->Enable(e.adjust);
    find_item(CS_ADJUST_LOOP_ID)->Enable(e.adjust);
    Refresh();
}

void CCopySongDataDlg::read_controls() {
    read_range();
    m_form.set_head(m_range);
    SONG_COPY_SETTINGS& s = m_form.settings;
    for (const CHECK& c : CHECKS) set_flag(s, c, item<wxCheckBox>(c.id)->GetValue() ? 1 : 0);
    s.keep_times = item<wxCheckBox>(CS_DELETE_HOLE_ID)->GetValue() ? 0 : 1;
    // after_read comes last so that the form sees the range and all flags of the same pass, not a
    // mix of new and old values.
    m_form.after_read();
    item<CColorComboBox>(CS_PRESETS_ID)->SetSelection(0);
}

void CCopySongDataDlg::on_check(int id) {
    const bool on = item<wxCheckBox>(id)->GetValue();
    switch (id) {
        // These three need no call of their own on the form. The read and update after the switch
        // are enough, since they run the rules again and set the enables anew.
        case CS_USE_FILTER_ID:
        case CS_TRACK_EVENTS_ID:
        case CS_DELETE_HOLE_ID: break;
        // The form gets the new state through its own setter, after read_controls. In the other
        // order the read would write the old ticks of the controls over what the setter decided.
        case CS_TRACK_PROPERTIES_ID:
            read_controls();
            m_form.set_track_properties(on);
            update_controls();
            return;
        case CS_TRACK_MIX_ID:
            read_controls();
            m_form.set_track_mix(on);
            update_controls();
            return;
        default: return;   // the other boxes are read at OK
    }
    read_controls();
    update_controls();
}

void CCopySongDataDlg::choose_preset(int row) {
    // The prompt row is no preset, and a missing selection (-1) lies below it and is skipped as
    // well.
    if (row <= CCopySongDataForm::PRESET_PROMPT) return;
    // The current input is stored first, so settings the preset does not touch are not lost when
    // update_controls refills the boxes.
    read_controls();
    m_form.choose_preset(row);
    update_controls();
}

void CCopySongDataDlg::on_command(int id) {
    if (id == CS_EDIT_FILTER_ID) {
        // The filter is part of the form's settings, but no control of this dialog shows its
        // contents, so no read or update is needed around the call.
        edit_event_filter(m_form.settings.event_filter, this);
        return;
    }
    CRangeEditDlg::on_command(id);
}

void CCopySongDataDlg::on_ok() {
    // Unlike a dialog that edits the song on OK, this one only brings the form up to date and
    // closes. With a range in the wrong order it stays open.
    read_controls();
    if (range_order_ok()) end_dialog(IDOK);
}

int run_copy_song_data_dialog(CSong& song, SONG_COPY_SETTINGS& settings, int mode) {
    CCopySongDataDlg dlg(question_owner());
    dlg.m_song = &song;
    dlg.m_form.mode = mode;
    // The dialog edits a copy. The caller's settings are replaced only after OK, so Cancel also
    // drops changes that were already read into the form.
    dlg.m_form.settings = settings;
    // Any result other than IDOK is reported as IDCANCEL, so the caller has two cases to handle.
    if (dlg.run() != IDOK) return IDCANCEL;
    settings = dlg.m_form.settings;
    return IDOK;
}

REGISTER_DIALOG_TEMPLATE(COPY_SONG_DATA_TEMPLATE)
