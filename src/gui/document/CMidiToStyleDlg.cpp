/*
 * Lets the user turn recorded tracks into band style material, editing a caller's list of parts in
 * place. run_midi_to_style_dialog() hands in the song, parts and compiler map, runs the dialog and
 * copies the band style choice out after OK. In between, the combos and range buttons write
 * straight into the parts, and the two lists are only views that are rewritten after a change.
 * m_current_part and m_current_index follow the parts list selection and decide what the composer
 * controls edit. play() borrows the song's solo and mute flags and stop() gives them back, so each
 * play() needs a stop() before the dialog closes.
 */
#include "gui/document/CMidiToStyleDlg.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "gui/controls/CReportListCtrl.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/CMidiToStyleRangeDlgs.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/color_combo_item.h"
#include "gui/document/range_edit_items.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "core/styles/compiler_setup.h"
#include "gui/base/command_ids.h"
#include "gui/base/shell_services.h"

#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstring>

// split_ranges() works on a copy of these choices and writes them back only when its dialog ends
// with OK.
SPLIT_RANGE_CHOICES CMidiToStyleDlg::s_split_choices;

namespace {

// The coordinates describe the advanced view. on_init() measures from them how far the button row
// lies below the parts list, and the simple view moves the row by that distance, so moving either
// one here changes both views. DLG_CUSTOM entries get their control class from the factories set
// in the constructor.
const DIALOG_TEMPLATE MIDI_TO_STYLE_TEMPLATE = {
    "MIDI To Style", 492, 306,
    {
        {ID_STATIC, DLG_STATIC, "Add to band style:", {7, 9}},
        {M2S_BAND_STYLE_ID, DLG_CUSTOM, "", {75, 7, 165, 0}},
        {ID_STATIC, DLG_STATIC, "Reference chord:", {250, 9}},
        {M2S_ROOT_ID, DLG_CUSTOM, "", {315, 7, 70, 0}},
        {M2S_TYPE_ID, DLG_CUSTOM, "", {390, 7, 95, 0}},
        {M2S_ROCK_FEEL_ID, DLG_CHECK_BOX, "Use rock or blues feel over major chords", {7, 27, 200, 10}},
        {M2S_RIFF_LENGTH_LABEL_ID, DLG_STATIC, "Create riffs this many measures long:", {250, 27}},
        {M2S_RIFF_LENGTH_ID, DLG_CUSTOM, "", {385, 25, 40, 12}},
        {M2S_ADVANCED_ID, DLG_BUTTON, "Advanced >>", {430, 23, 55, 16}},
        {M2S_PARTS_ID, DLG_LIST_VIEW, "", {7, 44, 478, 78}, wxLC_REPORT},
        {M2S_COMPOSER_GROUP_ID, DLG_GROUP_BOX, M2S_NO_PART_GROUP_TEXT, {7, 126, 238, 76}},
        {M2S_STYLE_PATCH_LABEL_ID, DLG_STATIC, "Style patch:", {14, 142}},
        {M2S_STYLE_PATCH_ID, DLG_CUSTOM, "", {62, 140, 176, 0}},
        {M2S_TEMPLATE_LABEL_ID, DLG_STATIC, "Template:", {14, 161}},
        {M2S_TEMPLATE_ID, DLG_CUSTOM, "", {62, 159, 176, 0}},
        {M2S_COMPILER_LABEL_ID, DLG_STATIC, "Compiler:", {14, 180}},
        {M2S_COMPILER_ID, DLG_CUSTOM, "", {62, 178, 176, 0}},
        {M2S_RANGES_GROUP_ID, DLG_GROUP_BOX, "Measure Ranges - 1 riff is created for each range", {250, 126, 235, 120}},
        {M2S_RANGES_ID, DLG_LIST_VIEW, "", {257, 140, 168, 100}, wxLC_REPORT},
        {M2S_SPLIT_RANGE_ID, DLG_BUTTON, "Split", {430, 140, 48, 16}},
        {M2S_ADD_RANGE_ID, DLG_BUTTON, "Add", {430, 160, 48, 16}},
        {M2S_EDIT_RANGE_ID, DLG_BUTTON, "Edit", {430, 180, 48, 16}},
        {M2S_DELETE_RANGE_ID, DLG_BUTTON, "Delete", {430, 200, 48, 16}},
        {M2S_LISTEN_GROUP_ID, DLG_GROUP_BOX, "Listen", {7, 206, 238, 40}},
        {M2S_PLAY_ID, DLG_BUTTON, "Play", {14, 221, 55, 16}},
        {M2S_STOP_ID, DLG_BUTTON, "Stop", {74, 221, 55, 16}},
        {M2S_ALWAYS_ADVANCED_ID, DLG_CHECK_BOX, "Always start in advanced mode", {7, 256, 200, 10}},
        {IDOK, DLG_DEFAULT_BUTTON, "Create Style", {0, 282, 80, 18}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {85, 282, 80, 18}},
        help_button(MIDI_TO_STYLE_HELP_ID, {170, 282, 80, 18}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// What the simple view hides.
constexpr int ADVANCED_ITEMS[] = {M2S_RANGES_GROUP_ID,  M2S_LISTEN_GROUP_ID,      M2S_COMPOSER_GROUP_ID,
                                  M2S_DELETE_RANGE_ID,  M2S_EDIT_RANGE_ID,        M2S_ADD_RANGE_ID,
                                  M2S_SPLIT_RANGE_ID,   M2S_PLAY_ID,              M2S_STOP_ID,
                                  M2S_RANGES_ID,        M2S_PARTS_ID,             M2S_STYLE_PATCH_ID,
                                  M2S_STYLE_PATCH_LABEL_ID, M2S_TEMPLATE_ID,      M2S_TEMPLATE_LABEL_ID,
                                  M2S_COMPILER_ID,      M2S_COMPILER_LABEL_ID};
// Edit, Delete and Split are left out because they depend on the selected ranges as well as on the
// part; update_range_buttons() handles them.
constexpr int COMPOSER_DATA_ITEMS[] = {M2S_STYLE_PATCH_ID, M2S_TEMPLATE_ID, M2S_COMPILER_ID, M2S_RANGES_ID,
                                       M2S_ADD_RANGE_ID};
// The values are column positions in the parts list, so their order must match the order in which
// on_init() appends the columns.
enum PART_COLUMN { COL_TRACK, COL_STYLE_PATCH, COL_TEMPLATE, COL_COMPILER, COL_RANGES };

// Cuts at the last dot only: "a.b.msty" gives "a.b", and a name without a dot comes back whole.
std::string title_of(const std::string& file_name) {
    const std::size_t dot = file_name.rfind('.');
    return dot == std::string::npos ? file_name : file_name.substr(0, dot);
}

// The row of the combo whose text equals `text` exactly, else -1.
int row_of(const CColorComboBox& combo, const std::string& text) {
    // Compares by hand because wxWidgets' own FindString ignores case unless told otherwise, and
    // two names may differ in case alone.
    for (unsigned i = 0; i < combo.GetCount(); ++i)
        if (combo.GetString(i).utf8_string() == text) return static_cast<int>(i);
    // The same value as wxNOT_FOUND, so callers can pass it to SetSelection() and get an empty
    // combo.
    return -1;
}

// Asks a scratch part for the name of each type from 0 to 83. The position in the result is the
// chord type itself, which lets on_combo() store the combo row directly in m_chord_type.
std::vector<std::string> chord_type_names() {
    std::vector<std::string> names;
    CMidiToStylePart part;
    for (int type = 0; type < 84; ++type) {
        part.m_chord_type = static_cast<uint8_t>(type);
        names.push_back(part.get_chord_type_name());
    }
    return names;
}

// The command is queued, not run here: the main window handles it after the current handler has
// returned, so play() can finish setting the tracks up first. wxQueueEvent takes ownership of the
// event, hence the plain new. Without a main window nothing is sent.
void post_to_main_window(int command) {
    if (wxWindow* frame = shell_services().main_frame())
        wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, menu_id(command)));
}

}  // namespace

CMidiToStyleDlg::CMidiToStyleDlg(wxWindow* parent) : CTemplateDialog(parent, MIDI_TO_STYLE_TEMPLATE) {
    // The factories have to be in place before the controls are built, because on_init() fetches
    // these items as colour combos and the riff length as a value edit.
    for (int id : {M2S_BAND_STYLE_ID, M2S_ROOT_ID, M2S_TYPE_ID, M2S_STYLE_PATCH_ID, M2S_TEMPLATE_ID, M2S_COMPILER_ID})
        set_item_factory(id, color_combo_item());
    set_item_factory(M2S_RIFF_LENGTH_ID, CValueEdit::item_factory());
    m_welcome_timer.SetOwner(this, MIDI_TO_STYLE_WELCOME_TIMER);
}

CMidiToStyleDlg::~CMidiToStyleDlg() {
    // A one-shot timer that is still pending must not fire into a dialog that is going away.
    m_welcome_timer.Stop();
    // The song's solo and mute flags are never left as the audition set them.
    if (m_playing) stop();
}

int CMidiToStyleDlg::run() {
    // on_init() uses both pointers without a check. m_doc and m_compiler_map may stay null, and
    // the code tests them where it needs them.
    if (!m_song || !m_parts) return IDCANCEL;
    return CTemplateDialog::run();
}

CReportListCtrl* CMidiToStyleDlg::parts_list() const { return item<CReportListCtrl>(M2S_PARTS_ID); }
CReportListCtrl* CMidiToStyleDlg::ranges_list() const { return item<CReportListCtrl>(M2S_RANGES_ID); }

// The order matters here: the combos are filled before fill_parts_list() selects rows in them, and
// the button offset is measured before the first set_view_mode() moves anything.
void CMidiToStyleDlg::on_init() {
    CSong& song = *m_song;
    // The song's selection is read once; the suggested band style name uses its start, and on_ok()
    // uses both ends for the riff length.
    m_select_from = song.get_select_from();
    m_select_to = song.get_select_to();
    m_rock_feel = g_settings_values.midi_to_style_dlg_use_rock_feel;

    CReportListCtrl* parts = parts_list();
    parts->add_extended_style(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    parts->ClearAll();
    for (const char* column : {"Track", "Style Patch", "Musician Template", "Compiler", "Ranges"})
        parts->AppendColumn(column);
    CReportListCtrl* ranges = ranges_list();
    ranges->add_extended_style(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    ranges->ClearAll();
    for (const char* column : {"From", "To"}) ranges->AppendColumn(column);

    m_band_style_name =
        midi_to_style_new_band_style_name(song, m_select_from, m_doc ? m_doc->GetFilename().utf8_string() : std::string());
    // Row 0 stands for a new band style and row n for existing style n - 1, so the starting index
    // of -1 selects row 0. The note in brackets belongs to the row's text only; m_band_style_name
    // stays without it, since it is handed back as the new name.
    std::vector<std::string> band_styles{m_band_style_name + " (new band style) "};
    for (const BAND_STYLE& b : song.m_isr_song->band_styles) band_styles.emplace_back(b.name);
    item<CColorComboBox>(M2S_BAND_STYLE_ID)->fill(band_styles, m_band_style_index + 1);

    std::vector<std::string> patches;
    // Bounded by the stated count and by the records really held, so a count larger than the table
    // does not read past its end.
    for (uint32_t i = 0; i < g_style_patch_table.count && i < g_style_patch_table.records.size(); ++i)
        patches.emplace_back(g_style_patch_table.records[i].name);
    item<CColorComboBox>(M2S_STYLE_PATCH_ID)->fill(patches, -1);
    fill_combo_with_files(g_settings_values.m2s_template_path + "*.msty", item<CColorComboBox>(M2S_TEMPLATE_ID), true,
                          true);
    item<CColorComboBox>(M2S_ROOT_ID)
        ->fill(std::vector<std::string>(std::begin(midi_to_style_root_names), std::end(midi_to_style_root_names)), -1);
    item<CColorComboBox>(M2S_TYPE_ID)->fill(chord_type_names(), -1);
    fill_combo_with_files(g_compiler_folder + "*.csp", item<CColorComboBox>(M2S_COMPILER_ID), true, true);
    find_item(M2S_PLAY_ID)->Enable(true);
    find_item(M2S_STOP_ID)->Enable(false);
    set_number_edit(*this, M2S_RIFF_LENGTH_ID, VET_INT, 1, 999);
    item<CValueEdit>(M2S_RIFF_LENGTH_ID)->set_value(midi_to_style_initial_riff_length(song, *m_parts));

    fill_parts_list();

    // Negative, as the list lies above the buttons: in template units 44 - 282 = -238. Adding it
    // lifts the button row to the top of the list, subtracting it puts the row back.
    m_list_to_buttons_offset = parts->GetPosition().y - find_item(IDOK)->GetPosition().y;
    // The simple view is always set first, even when the advanced one is wanted. The controls
    // start at their advanced positions, so going straight to mode 2 would push the buttons down
    // by the offset a second time.
    set_view_mode(1);
    if (g_settings_values.midi_to_style_dlg_always_start_advanced) set_view_mode(2);
    if (!g_settings_values.dont_show_midi_to_style_reference_chord) m_welcome_timer.StartOnce(300);

    Bind(wxEVT_TIMER, [this](wxTimerEvent& e) {
        // Timer events with another id are skipped so that other handlers still get them.
        if (e.GetId() == MIDI_TO_STYLE_WELCOME_TIMER) on_welcome_timer();
        else e.Skip();
    });
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { on_combo(template_id(e.GetId())); });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        if (e.GetId() == M2S_ROCK_FEEL_ID) m_rock_feel = item<wxCheckBox>(M2S_ROCK_FEEL_ID)->GetValue() ? 1 : 0;
        else if (e.GetId() == M2S_ALWAYS_ADVANCED_ID)
            g_settings_values.midi_to_style_dlg_always_start_advanced =
                item<wxCheckBox>(M2S_ALWAYS_ADVANCED_ID)->GetValue() ? 1 : 0;
    });
    // Deselection is watched too, because emptying the selection sends no selected event and the
    // controls would go on showing the old part.
    for (auto type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED}) {
        parts->Bind(type, [this](wxListEvent&) { on_part_selection(); });
        ranges->Bind(type, [this](wxListEvent&) { update_range_buttons(); });
    }
}

// Rebuilds the list with row i showing part i. The rest of the dialog uses row numbers as indexes
// into m_parts, so the rows must not be sorted or filtered.
void CMidiToStyleDlg::fill_parts_list() {
    CReportListCtrl* list = parts_list();
    list->DeleteAllItems();
    for (int i = 0; i < m_parts->count(); ++i) {
        list->InsertItem(i, "");
        write_part_row(i);
    }
    if (m_parts->count() > 0) {
        // One root and one chord type are shown for the whole list, taken from the first part;
        // on_combo() writes a new choice to every part. Roots above 11 and types above 83 have no
        // row and leave the combo empty.
        const CMidiToStylePart& first = *(*m_parts)[0];
        item<CColorComboBox>(M2S_ROOT_ID)->SetSelection(first.m_reference_root > 11 ? wxNOT_FOUND : first.m_reference_root);
        item<CColorComboBox>(M2S_TYPE_ID)->SetSelection(first.m_chord_type > 83 ? wxNOT_FOUND : first.m_chord_type);
    }
    item<wxCheckBox>(M2S_ALWAYS_ADVANCED_ID)->SetValue(g_settings_values.midi_to_style_dlg_always_start_advanced != 0);
    item<wxCheckBox>(M2S_ROCK_FEEL_ID)->SetValue(m_rock_feel != 0);
    // No part is current yet, so the composer combos are cleared and disabled until
    // on_part_selection() finds a single selected row.
    show_part(nullptr);
    enable_composer_data(false);
    list->auto_size_columns();
}

// Overwrites the texts of a row that must already exist; fill_parts_list() inserts an empty one
// first.
void CMidiToStyleDlg::write_part_row(int row) {
    const CMidiToStylePart& part = *(*m_parts)[row];
    CReportListCtrl* list = parts_list();
    list->SetItem(row, COL_TRACK, wxString::FromUTF8(part.get_track_name(true)));
    list->SetItem(row, COL_STYLE_PATCH, wxString::FromUTF8(part.m_style_patch_name));
    list->SetItem(row, COL_TEMPLATE, wxString::FromUTF8(title_of(part.m_musician_template)));
    list->SetItem(row, COL_COMPILER, wxString::FromUTF8(part.m_compiler_setup_name));
    list->SetItem(row, COL_RANGES, wxString::FromUTF8(part.get_ranges_text()));
}

// Only a single selected row makes a part current. With none or several selected, m_current_part
// is null and the composer controls are off, while play() still uses the full selection.
void CMidiToStyleDlg::on_part_selection() {
    m_current_part = nullptr;
    m_current_index = -1;
    std::vector<long> rows;
    parts_list()->get_selected_rows(rows);
    auto* group = item<wxStaticBox>(M2S_COMPOSER_GROUP_ID);
    if (rows.size() == 1 && rows[0] < m_parts->count()) {
        m_current_index = static_cast<int>(rows[0]);
        m_current_part = (*m_parts)[m_current_index];
        group->SetLabel(wxString::FromUTF8("Composer Data - " + m_current_part->get_track_name(true)));
        // Has to come before show_part(), because it also empties the ranges list and turns off
        // its buttons, which show_part() then fills and updates.
        enable_composer_data(true);
        show_part(m_current_part);
        if (ranges_list()->GetItemCount() > 0) ranges_list()->select_only(0);
    } else {
        group->SetLabel(M2S_NO_PART_GROUP_TEXT);
        enable_composer_data(false);
    }
}

void CMidiToStyleDlg::enable_composer_data(bool on) {
    for (int id : COMPOSER_DATA_ITEMS) find_item(id)->Enable(on);
    ranges_list()->DeleteAllItems();
    // These stay off even when a part is enabled, since the list has just been emptied and has no
    // row for them to act on.
    for (int id : {M2S_EDIT_RANGE_ID, M2S_DELETE_RANGE_ID, M2S_SPLIT_RANGE_ID}) find_item(id)->Enable(false);
}

void CMidiToStyleDlg::show_part(const CMidiToStylePart* part) {
    // A name that is empty or no longer among the rows leaves the combo blank; the part keeps its
    // stored name until the user picks another.
    auto select = [this](int id, const std::string& text) {
        auto* combo = item<CColorComboBox>(id);
        combo->SetSelection(text.empty() ? wxNOT_FOUND : row_of(*combo, text));
    };
    CReportListCtrl* ranges = ranges_list();
    ranges->DeleteAllItems();
    if (!part) {
        for (int id : {M2S_STYLE_PATCH_ID, M2S_TEMPLATE_ID, M2S_COMPILER_ID}) item<CColorComboBox>(id)->SetSelection(wxNOT_FOUND);
        return;
    }
    select(M2S_STYLE_PATCH_ID, part->m_style_patch_name);
    // The part stores the template with its extension and the combo lists bare titles, so the
    // extension is cut before the search. on_combo() adds it again.
    select(M2S_TEMPLATE_ID, title_of(part->m_musician_template));
    select(M2S_COMPILER_ID, part->m_compiler_setup_name);
    CTimeSigEventList& sigs = m_song->m_time_sig_list;
    for (int r = 0; r < part->m_ranges.count(); ++r) {
        ranges->InsertItem(r, wxString::FromUTF8(sigs.clocks_to_text(part->m_ranges.m_from[static_cast<std::size_t>(r)])));
        ranges->SetItem(r, 1, wxString::FromUTF8(sigs.clocks_to_text(part->m_ranges.m_thru[static_cast<std::size_t>(r)])));
    }
    ranges->auto_size_columns();
    // Refilling has dropped the old selection, so the buttons are set anew from the rows selected
    // now.
    update_range_buttons();
}

void CMidiToStyleDlg::update_range_buttons() {
    std::vector<long> rows;
    ranges_list()->get_selected_rows(rows);
    // Delete and Split take any number of rows, Edit exactly one, as its dialog holds a single
    // pair of times.
    find_item(M2S_DELETE_RANGE_ID)->Enable(!rows.empty());
    find_item(M2S_SPLIT_RANGE_ID)->Enable(!rows.empty());
    find_item(M2S_EDIT_RANGE_ID)->Enable(rows.size() == 1);
}

// Stores a combo choice in the data. The band style goes to its own handler, the reference chord
// to all parts, and the three composer combos to the current part only.
void CMidiToStyleDlg::on_combo(int id) {
    auto* combo = item<CColorComboBox>(id);
    const int row = combo ? combo->GetSelection() : wxNOT_FOUND;
    switch (id) {
        case M2S_BAND_STYLE_ID: on_band_style_choice(); return;
        case M2S_ROOT_ID:
        case M2S_TYPE_ID:
            if (row == wxNOT_FOUND) return;
            // The conditional picks the field itself, not its value, so one loop assigns either.
            // The row number is the value: row 7 of the root combo stores root 7.
            for (int p = 0; p < m_parts->count(); ++p)
                (id == M2S_ROOT_ID ? (*m_parts)[p]->m_reference_root : (*m_parts)[p]->m_chord_type) =
                    static_cast<uint8_t>(row);
            return;
        default: break;
    }
    if (!m_current_part || row == wxNOT_FOUND) return;
    const std::string text = combo->GetString(static_cast<unsigned>(row)).utf8_string();
    int column = COL_STYLE_PATCH;
    if (id == M2S_STYLE_PATCH_ID) {
        m_current_part->m_style_patch_name = text;
    } else if (id == M2S_TEMPLATE_ID) {
        m_current_part->m_musician_template = text + ".msty";
        column = COL_TEMPLATE;
        // A template brings along the compiler mapped to it, replacing the one the part had. The
        // map is searched with the file name including ".msty"; a template without an entry leaves
        // the compiler alone.
        if (m_compiler_map) {
            const auto mapped = m_compiler_map->find(m_current_part->m_musician_template);
            if (mapped != m_compiler_map->end()) {
                m_current_part->m_compiler_setup_name = mapped->second;
                // The row is written here already so that the compiler column can be sized to its
                // new text; the shared code below sizes only the template column.
                write_part_row(m_current_index);
                parts_list()->auto_size_columns(COL_COMPILER);
            }
        }
    } else if (id == M2S_COMPILER_ID) {
        m_current_part->m_compiler_setup_name = text;
        column = COL_COMPILER;
    } else {
        return;
    }
    write_part_row(m_current_index);
    parts_list()->auto_size_columns(column);
    parts_list()->SetFocus();
}

// Choosing an existing band style takes the rock feel from that style's flags, and going back to
// the new one reloads the user's saved preference. With 3 styles, row 3 gives index 2, while row 0
// or no row gives -1.
void CMidiToStyleDlg::on_band_style_choice() {
    const int row = item<CColorComboBox>(M2S_BAND_STYLE_ID)->GetSelection();
    ISR_SONG& store = *m_song->m_isr_song;
    if (row <= 0 || row > store.band_style_count()) {
        m_band_style_index = -1;
        m_rock_feel = g_settings_values.midi_to_style_dlg_use_rock_feel;
    } else {
        m_band_style_index = row - 1;
        // This keeps the masked flag bit, which need not be 1, so m_rock_feel should be tested
        // against 0 only.
        m_rock_feel = store.band_styles[static_cast<std::size_t>(row - 1)].flags & BAND_MAJOR_TO_DOMINANT;
    }
    item<wxCheckBox>(M2S_ROCK_FEEL_ID)->SetValue(m_rock_feel != 0);
}

// Shows or hides the advanced items, moves the buttons and fits the window height. Apart from the
// first call, it must run only on a real change of mode, because each pass shifts the button row
// relative to where it is.
void CMidiToStyleDlg::set_view_mode(int mode) {
    const bool advanced = mode == 2;
    // The mode alone does not tell whether the layout matches: at the first call m_view_mode is
    // already 1 while the parts list is still shown. Checking both lets that call through and
    // stops later repeats.
    if (advanced == (m_view_mode == 2) && find_item(M2S_PARTS_ID)->IsShown() == advanced) return;
    m_view_mode = advanced ? 2 : 1;
    find_item(M2S_ADVANCED_ID)->SetLabel(advanced ? "<< Simple" : "Advanced >>");
    item<CValueEdit>(M2S_RIFF_LENGTH_ID)->enable(!advanced);
    find_item(M2S_RIFF_LENGTH_LABEL_ID)->Enable(!advanced);
    for (int id : ADVANCED_ITEMS) find_item(id)->Show(advanced);
    // The button row sits under the parts list in the advanced view and in its place in the simple one.
    const int shift = advanced ? -m_list_to_buttons_offset : m_list_to_buttons_offset;
    for (int id : {IDOK, IDCANCEL, HELP_BUTTON_ID}) {
        wxWindow* button = find_item(id);
        button->Move(button->GetPosition().x, button->GetPosition().y + shift);
    }
    // GetBottom() is the last pixel row inside the button, so one more gives the client height
    // that ends just below it.
    SetClientSize(GetClientSize().x, find_item(IDOK)->GetRect().GetBottom() + 1);
    // The taller view stays on the screen, its buttons where the user reaches them.
    const int display = wxDisplay::GetFromWindow(this);
    // When the window lies on no display, the first one is used.
    const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    const wxRect place = GetScreenRect();
    if (place.GetBottom() > work.GetBottom())
        Move(place.x, std::max(work.y, work.GetBottom() + 1 - place.height));
    if (advanced && m_first_advanced) {
        m_first_advanced = false;
        if (parts_list()->GetItemCount() > 0) parts_list()->select_only(0);
        // Called directly because in on_init() the list handlers are not bound yet when the
        // advanced view opens, so selecting the row would not reach it.
        on_part_selection();
    }
    Refresh();
}

void CMidiToStyleDlg::on_welcome_timer() {
    m_welcome_timer.Stop();
    CNeverShowAgainDlg dialog(this);
    dialog.show(MIDI_TO_STYLE_WELCOME_TITLE, MIDI_TO_STYLE_WELCOME_TEXT, false);
    g_settings_values.dont_show_midi_to_style_reference_chord = dialog.m_check_state;
}

void CMidiToStyleDlg::on_ok() {
    // Only the simple view applies the riff length. From the advanced view the parts go out with
    // the ranges as they were edited.
    if (m_view_mode == 1) {
        const int typed = item<CValueEdit>(M2S_RIFF_LENGTH_ID)->get_value();
        const int measures = midi_to_style_simple_riff_length(*m_song, typed, m_select_from, m_select_to);
        if (measures > MIDI_TO_STYLE_LARGE_RIFF && !g_settings_values.dont_show_midi_to_style_large_riffs) {
            CNeverShowAgainDlg dialog(this);
            const int answer = dialog.show(MIDI_TO_STYLE_LARGE_RIFF_TITLE, MIDI_TO_STYLE_LARGE_RIFF_TEXT, true);
            // Stored before the answer is looked at, so the tick counts even when the user goes
            // back to change the length.
            g_settings_values.dont_show_midi_to_style_large_riffs = dialog.m_check_state;
            if (answer != IDOK) {
                item<CValueEdit>(M2S_RIFF_LENGTH_ID)->focus_entry();
                return;
            }
        }
        midi_to_style_apply_riff_length(*m_song, *m_parts, measures, m_select_from, m_select_to);
    }
    // For an existing band style the value came from that style or was set for it, so it does not
    // replace the preference used for new ones.
    if (m_band_style_index == -1) g_settings_values.midi_to_style_dlg_use_rock_feel = m_rock_feel;
    // The flags must be restored before the dialog ends, or the song would keep the audition's
    // solo and mute settings.
    if (m_playing) stop();
    end_dialog(IDOK);
}

void CMidiToStyleDlg::on_cancel() {
    if (m_playing) stop();
    CTemplateDialog::on_cancel();
}

void CMidiToStyleDlg::on_command(int id) {
    switch (id) {
        case M2S_ADVANCED_ID: set_view_mode(m_view_mode == 2 ? 1 : 2); return;
        case M2S_PLAY_ID: play(); return;
        case M2S_STOP_ID: stop(); return;
        case M2S_ADD_RANGE_ID: add_range(); return;
        case M2S_EDIT_RANGE_ID: edit_range(); return;
        case M2S_DELETE_RANGE_ID: delete_ranges(); return;
        case M2S_SPLIT_RANGE_ID: split_ranges(); return;
        default: return;
    }
}

// Solos the tracks of the selected rows and starts playback from the top. Flags are saved by
// position in the track list for the first 256 tracks, the size of the save arrays. With no row
// selected no track is soloed, and all the saved mutes are lifted.
void CMidiToStyleDlg::play() {
    CTrackList& tracks = m_song->m_tracks;
    for (int i = 0; i < tracks.get_size() && i < 256; ++i) {
        CSongTrack* t = tracks.get_at(i);
        m_saved_solo[i] = t->m_solo;
        m_saved_mute[i] = t->m_mute;
        t->m_solo = t->m_mute = 0;
    }
    std::vector<long> rows;
    parts_list()->get_selected_rows(rows);
    for (long row : rows)
        if (row < m_parts->count())
            if (CSongTrack* t = m_song->find_track_by_id((*m_parts)[static_cast<int>(row)]->m_track_id)) t->m_solo = 1;
    m_playing = true;
    m_song->send_track_audibility();
    find_item(M2S_STOP_ID)->Enable(true);
    // Play stays off while the audition runs, since a second play() would save the audition's own
    // flags over the user's.
    find_item(M2S_PLAY_ID)->Enable(false);
    post_to_main_window(cmd::REWIND_AND_PLAY);
    if (m_doc) m_doc->send_hint(HINT_STYLE_CONTENT_CHANGED);
}

// Undoes play(). It must only run after one: the save arrays are zeroed at the end, so another
// call would clear the tracks' solo and mute flags. Flags go back by position, so the track list
// must keep its order in between.
void CMidiToStyleDlg::stop() {
    post_to_main_window(cmd::STOP);
    m_playing = false;
    CTrackList& tracks = m_song->m_tracks;
    for (int i = 0; i < tracks.get_size() && i < 256; ++i) {
        CSongTrack* t = tracks.get_at(i);
        t->m_solo = m_saved_solo[i];
        t->m_mute = m_saved_mute[i];
    }
    m_song->send_track_audibility();
    find_item(M2S_STOP_ID)->Enable(false);
    find_item(M2S_PLAY_ID)->Enable(true);
    std::memset(m_saved_solo, 0, sizeof m_saved_solo);
    std::memset(m_saved_mute, 0, sizeof m_saved_mute);
    if (m_doc) m_doc->send_hint(HINT_STYLE_CONTENT_CHANGED);
}

// ---- ranges ------------------------------------------------------------------------

void CMidiToStyleDlg::refresh_ranges(bool all_rows) {
    if (all_rows)
        for (int p = 0; p < m_parts->count(); ++p) write_part_row(p);
    else if (m_current_index >= 0)
        write_part_row(m_current_index);
    parts_list()->auto_size_columns(COL_RANGES);
    // Refills the ranges list from the current part, which also drops the selection there.
    show_part(m_current_part);
}

namespace {
// The three references carry the starting values in and the user's choice out; on Cancel they are
// left untouched.
bool run_range_dialog(wxWindow* parent, CSong* song, bool add, uint32_t& from, uint32_t& thru, int& all_tracks) {
    CAddRangeDlg dlg(parent);
    dlg.m_song = song;
    dlg.m_from = from;
    dlg.m_thru = thru;
    dlg.m_all_tracks = all_tracks;
    dlg.m_check_text = add ? "Add the new range to all tracks instead of only the selected track?"
                           : "Change this range in all tracks instead of only the selected track?";
    dlg.m_caption = add ? "Add New Range" : "Edit Existing Range";
    if (dlg.run() != IDOK) return false;
    from = dlg.m_from;
    thru = dlg.m_thru;
    all_tracks = dlg.m_all_tracks;
    return true;
}
}  // namespace

void CMidiToStyleDlg::add_range() {
    if (!m_current_part) return;
    uint32_t from = 0, thru = 960;
    int all_tracks = 1;
    if (!run_range_dialog(this, m_song, true, from, thru, all_tracks)) return;
    // Parts are compared by address, so two parts with equal contents are still told apart.
    for (int p = 0; p < m_parts->count(); ++p)
        if (all_tracks || (*m_parts)[p] == m_current_part) (*m_parts)[p]->m_ranges.add(from, thru);
    refresh_ranges(all_tracks != 0);
}

void CMidiToStyleDlg::edit_range() {
    if (!m_current_part) return;
    std::vector<long> rows;
    ranges_list()->get_selected_rows(rows);
    if (rows.empty() || rows[0] >= m_current_part->m_ranges.count()) return;
    const auto index = static_cast<std::size_t>(rows[0]);
    // The old ends are copied first, because the loop below overwrites them in the current part
    // while it still has to compare other parts against them.
    const uint32_t old_from = m_current_part->m_ranges.m_from[index];
    const uint32_t old_thru = m_current_part->m_ranges.m_thru[index];
    uint32_t from = old_from, thru = old_thru;
    int all_tracks = 1;
    if (!run_range_dialog(this, m_song, false, from, thru, all_tracks)) return;
    if (all_tracks) {
        for (int p = 0; p < m_parts->count(); ++p) {
            CMidiToStyleRanges& r = (*m_parts)[p]->m_ranges;
            for (int i = 0; i < r.count(); ++i) {
                const auto at = static_cast<std::size_t>(i);
                // Both ends must match. If 0 to 960 becomes 0 to 1920, a track with 0 to 960
                // follows and one with 0 to 480 stays. With all tracks off, only the selected row
                // changes, even if the part holds the same range twice.
                if (r.m_from[at] == old_from && r.m_thru[at] == old_thru) {
                    r.m_from[at] = from;
                    r.m_thru[at] = thru;
                }
            }
        }
    } else {
        m_current_part->m_ranges.m_from[index] = from;
        m_current_part->m_ranges.m_thru[index] = thru;
    }
    refresh_ranges(all_tracks != 0);
}

// Without a current part the result is empty and silent; the beep is kept for a part with no range
// selected.
std::vector<long> CMidiToStyleDlg::chosen_ranges() const {
    std::vector<long> rows;
    if (!m_current_part) return rows;
    ranges_list()->get_selected_rows(rows);
    if (rows.empty()) wxBell();
    return rows;
}

void CMidiToStyleDlg::delete_ranges() {
    std::vector<long> rows = chosen_ranges();
    if (rows.empty()) return;
    if (yes_no_box("Delete the " + std::to_string(rows.size()) + " selected range(s)?", IDYES) != IDYES) return;
    // Sorting through reverse iterators gives descending order. Erasing rows 3 and then 1 leaves
    // row 1 where it was; the other way round, row 3 would have moved to 2.
    std::sort(rows.rbegin(), rows.rend());
    CMidiToStyleRanges& r = m_current_part->m_ranges;
    for (long row : rows) {
        if (row >= r.count()) continue;
        // m_from and m_thru are parallel arrays, so the same position has to go from both.
        r.m_from.erase(r.m_from.begin() + row);
        r.m_thru.erase(r.m_thru.begin() + row);
    }
    refresh_ranges(false);
}

void CMidiToStyleDlg::split_ranges() {
    const std::vector<long> rows = chosen_ranges();
    if (rows.empty()) return;
    CSplitRangeDlg dlg(this);
    dlg.m_choices = s_split_choices;
    // Each split starts with all tracks ticked, whatever was chosen last time; the other choices
    // are remembered.
    dlg.m_choices.all_tracks = 1;
    if (dlg.run() != IDOK) return;
    s_split_choices = dlg.m_choices;
    // The selected ranges are kept as values, not rows, because splitting changes the lists and
    // other parts may hold the same range at another position.
    std::vector<std::pair<uint32_t, uint32_t>> chosen;
    for (long row : rows)
        if (row < m_current_part->m_ranges.count())
            chosen.emplace_back(m_current_part->m_ranges.m_from[static_cast<std::size_t>(row)],
                                m_current_part->m_ranges.m_thru[static_cast<std::size_t>(row)]);
    bool refused = false;
    for (int p = 0; p < m_parts->count(); ++p) {
        CMidiToStylePart& part = *(*m_parts)[p];
        if (!s_split_choices.all_tracks && &part != m_current_part) continue;
        // The count is taken before any split, so pieces added beyond it are not visited and split
        // again.
        const int before = part.m_ranges.count();
        for (int i = 0; i < before; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const std::pair<uint32_t, uint32_t> range{part.m_ranges.m_from[at], part.m_ranges.m_thru[at]};
            // Matches by value within a part too: if the current part holds a selected range
            // twice, both copies are split.
            if (std::find(chosen.begin(), chosen.end(), range) == chosen.end()) continue;
            // A refused range does not stop the loop. The others are still split, and a single
            // warning follows at the end however many were refused.
            if (!split_midi_to_style_range(part.m_ranges, i, m_song->m_time_sig_list, range.first, range.second,
                                           s_split_choices))
                refused = true;
        }
    }
    if (refused) warning_box(split_too_short_text(s_split_choices.riff_count));
    refresh_ranges(s_split_choices.all_tracks != 0);
}

// The parts are edited while the dialog is open and Cancel does not roll them back, so they may
// differ even when this returns false. The target is written only on OK.
bool run_midi_to_style_dialog(CVorbelDoc* doc, CMidiToStylePartList& parts, const MIDI_TO_STYLE_MAP& compiler_map,
                              MIDI_TO_STYLE_TARGET& target) {
    CMidiToStyleDlg dlg(question_owner());
    dlg.m_doc = doc;
    // Without a document there is no song, and run() then answers IDCANCEL without opening the
    // dialog.
    dlg.m_song = doc ? doc->get_song() : nullptr;
    dlg.m_parts = &parts;
    dlg.m_compiler_map = &compiler_map;
    if (dlg.run() != IDOK) return false;
    // -1 asks for a new band style called new_name; the name is filled in for an existing style as
    // well, so the index must be checked first.
    target.band_style_index = dlg.m_band_style_index;
    target.new_name = dlg.m_band_style_name;
    target.rock_feel = dlg.m_rock_feel;
    return true;
}

REGISTER_DIALOG_TEMPLATE(MIDI_TO_STYLE_TEMPLATE)
