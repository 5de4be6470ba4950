/*
 * Lists groove or transition files by folder, loads the chosen ones into a musician and can
 * compose a sample of them before the user decides. Choosing a folder fills the item list, and
 * choosing items enables the sample and load buttons. Changes to the musician go through
 * m_session, which exists only when there is a song and a musician. Each sample, the final load
 * and Cancel first take out what an earlier sample added, so trial grooves don't pile up. Most
 * choices are kept in globals, so the next dialog opens with them.
 */
#include "gui/document/CLoadGroovesDlg.h"

#include "core/base/file_lists.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "gui/controls/CReportListCtrl.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/shared_dialogs.h"
#include "core/styleeditor/load_grooves_rules.h"
#include "core/styleeditor/style_main_forms.h"
#include "gui/document/CMidiToStyleRangeDlgs.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"
#include "gui/base/shell_services.h"
#include "gui/base/window_placement.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <utility>

namespace {

constexpr COLORREF MAGENTA = RGB(255, 0, 255);
constexpr unsigned POINTING_CURSOR_ID = 5246;
// on_init picks one of these, since the same template serves both kinds; that is why its help
// button is given HELP_FROM_CALLER.
constexpr int GROOVES_HELP_ID = 578, TRANSITIONS_HELP_ID = 579;

const DIALOG_TEMPLATE LOAD_GROOVES_TEMPLATE = {
    "Load Grooves",
    372,
    262,
    {
        {LG_PROMPT_ID, DLG_STATIC, "Select the grooves you want to load and click Load Grooves", {7, 5, 300, 9}},
        {LG_FOLDER_LIST_ID, DLG_LIST_VIEW, "", {7, 17, 118, 150}, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES},
        {LG_ITEM_LIST_ID, DLG_LIST_VIEW, "", {131, 17, 234, 150}, wxLC_HRULES | wxLC_VRULES},
        {LG_PREVIEW_GROUP_ID, DLG_GROUP_BOX, "Preview the Selected Grooves ", {7, 172, 204, 64}},
        {LG_SAMPLE_ID, DLG_BUTTON, "Click to Compose a Sample", {13, 184, 130, 18}},
        {LG_STOP_ID, DLG_BUTTON, "Stop", {147, 184, 58, 18}},
        {LG_PUNCH_LOOP_ID, DLG_CHECK_BOX, "Automatically set punch && loop before composing", {13, 207, 194, 10}},
        {LG_MUTE_EXISTING_ID, DLG_CHECK_BOX, "Mute existing grooves when composing the sample", {13, 221, 194, 10}},
        {LG_MODIFY_GROUP_ID, DLG_GROUP_BOX, "Modify Selected Grooves", {217, 172, 148, 64}},
        {LG_FEEL_LABEL_ID, DLG_STATIC, "Feel for fundamental grooves:", {223, 183, 136, 8}},
        {LG_FEEL_ID, DLG_DROP_LIST, "", {223, 193, 136, 12}},
        {LG_DRUM_NOTE_LABEL_ID, DLG_STATIC, "Change all riff drum notes to:", {223, 208, 136, 8}},
        {LG_DRUM_NOTE_ID, DLG_DROP_LIST, "", {223, 218, 136, 12}},
        {IDOK, DLG_DEFAULT_BUTTON, "Load Grooves", {173, 241, 80, 18}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {257, 241, 52, 18}},
        help_button(HELP_FROM_CALLER, {313, 241, 52, 18}),
    },
    {},
    DIALOG_BACKGROUND_BITMAP_ID,
    RGB(0, 0, 0),
    true,
};
REGISTER_DIALOG_TEMPLATE(LOAD_GROOVES_TEMPLATE);

// Kept for the run of the program.
bool g_punch_loop = true;
// One slot for each kind, picked by m_kind != 0, so muting for grooves and for transitions is
// remembered separately.
bool g_mute_existing[2] = {true, true};
// A row of FEEL_ITEMS, shared by grooves and transitions.
int g_feel = 0;
std::map<std::string, std::string> g_rows[2];   // folder path -> row selected last there
// The folder name, without its path, last selected while loading drum grooves; on_init passes it
// to the choice of the first folder.
std::string g_drum_folder;
bool g_feel_notice_shown = false;
bool g_drum_notice_shown = false;

const char* const FEEL_ITEMS[] = {"Use Straight Feel", "Use Swing Feel", "Use Swing 6/8 Feel"};

struct BUTTON_LOOK {
    int id;
    unsigned hover, normal;
    const char* tooltip;
};
// Stop has the same bitmap for both states, so its picture doesn't change under the mouse.
const BUTTON_LOOK BUTTON_LOOKS[] = {
    {LG_SAMPLE_ID, 180, 181, "Compose a sample using the selected items."},
    {LG_STOP_ID, 182, 182, "Stop playback."},
    {IDOK, 149, 150, "Load the selected items."},
    {IDCANCEL, 145, 146, "Exit the dialog without loading."},
    {HELP_BUTTON_ID, 147, 148, "Get help with this dialog."},
};

// How a control follows the client area: moved right / down by the growth, or grown.
struct ANCHOR_RULE {
    int id;
    bool move_x, move_y, grow_x, grow_y;
};
// lay_out looks up its rule here by id. A control that isn't listed, such as the prompt, stays
// where the template put it.
const ANCHOR_RULE ANCHOR_RULES[] = {
    {LG_FOLDER_LIST_ID, false, false, false, true},
    {LG_ITEM_LIST_ID, false, false, true, true},
    {LG_PREVIEW_GROUP_ID, false, true, false, false},
    {LG_SAMPLE_ID, false, true, false, false},
    {LG_STOP_ID, false, true, false, false},
    {LG_PUNCH_LOOP_ID, false, true, false, false},
    {LG_MUTE_EXISTING_ID, false, true, false, false},
    {LG_MODIFY_GROUP_ID, false, true, true, false},
    {LG_FEEL_LABEL_ID, false, true, false, false},
    {LG_FEEL_ID, false, true, false, false},
    {LG_DRUM_NOTE_LABEL_ID, false, true, false, false},
    {LG_DRUM_NOTE_ID, false, true, false, false},
    {IDOK, true, true, false, false},
    {IDCANCEL, true, true, false, false},
    {HELP_BUTTON_ID, true, true, false, false},
};

// One column across the list.
void fit_column(CReportListCtrl* list) { list->SetColumnWidth(0, std::max(10, list->GetClientSize().x - 2)); }

// Handed to groove_file_for_feel as its test of a path: true only if the file can actually be
// opened for reading.
bool readable(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

// Shows the never-show-again notice once a run unless silenced; its box becomes the setting.
void notice_once(bool& shown, std::int32_t& silenced, wxWindow* owner, const std::string& caption,
                 const std::string& text) {
    // Two separate brakes: silenced is a lasting setting, shown lasts for this run of the program.
    // Both are references, so the caller's own variables are updated.
    if (silenced || shown) return;
    shown = true;
    CNeverShowAgainDlg dlg(owner);
    dlg.show(caption, text, false);
    silenced = dlg.m_check_state;
}

}  // namespace

CLoadGroovesDlg::CLoadGroovesDlg(wxWindow* parent) : CTemplateDialog(parent, LOAD_GROOVES_TEMPLATE) {}

CLoadGroovesDlg::~CLoadGroovesDlg() = default;

CReportListCtrl* CLoadGroovesDlg::folder_list() const { return item<CReportListCtrl>(LG_FOLDER_LIST_ID); }
CReportListCtrl* CLoadGroovesDlg::item_list() const { return item<CReportListCtrl>(LG_ITEM_LIST_ID); }

bool CLoadGroovesDlg::drum_grooves() const {
    // False without a musician, so callers needn't check for one before they ask. This one test
    // decides whether the drum note list is shown, whether its choice is read and whether the
    // folder is remembered.
    return !transitions() && m_musician && m_musician->composer_type == COMPOSER_DRUMS;
}

void CLoadGroovesDlg::on_init() {
    // Has to come before anything that may resize the window, because lay_out measures growth from
    // the sizes recorded here.
    record_layout();
    SetSizeHints(LOAD_GROOVES_MIN_WIDTH, LOAD_GROOVES_MIN_HEIGHT);
    if (!m_caption.empty()) SetTitle(wxString::FromUTF8(m_caption));
    set_up_buttons();

    auto* feel = item<wxChoice>(LG_FEEL_ID);
    for (const char* text : FEEL_ITEMS) feel->Append(text);
    auto* drums = item<wxChoice>(LG_DRUM_NOTE_ID);
    drums->Append("-- Do not change riff drum notes --");
    const auto& names = forced_drum_note_items();
    // Starts at 1 because the row just added stands in for item 0. The rows thus keep the same
    // numbers as forced_drum_note_items, and read_options turns a row number into a note.
    for (std::size_t i = 1; i < names.size(); ++i) drums->Append(wxString::FromUTF8(names[i]));
    const bool drum_list = drum_grooves();
    find_item(LG_DRUM_NOTE_LABEL_ID)->Show(drum_list);
    drums->Show(drum_list);

    const char* column = transitions() ? "Transitions" : "Grooves";
    folder_list()->InsertColumn(0, "Folders");
    item_list()->InsertColumn(0, column);
    for (CReportListCtrl* list : {folder_list(), item_list()}) {
        list->add_extended_style(LVS_EX_GRIDLINES);
        fit_column(list);
    }
    if (transitions()) {
        item<wxStaticText>(LG_PROMPT_ID)->SetLabel("Select the transitions you want to load and click Load Transitions");
        find_item(LG_PREVIEW_GROUP_ID)->SetLabel("Preview the Selected Transitions");
        find_item(LG_MUTE_EXISTING_ID)->SetLabel("Mute existing transitions when composing sample");
        find_item(LG_MODIFY_GROUP_ID)->SetLabel("Modify Selected Transitions");
        find_item(LG_FEEL_LABEL_ID)->SetLabel("Feel for fundamental transitions:");
        find_item(IDOK)->SetLabel("Load Transitions");
    }

    folder_list()->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { on_folder_changed(); });
    folder_list()->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { on_folder_changed(); });
    item_list()->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { on_items_changed(); });
    item_list()->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { on_items_changed(); });
    item_list()->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { load_and_close(); });
    feel->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { on_feel_chosen(); });
    drums->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { on_drum_note_chosen(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        lay_out();
        e.Skip();
    });
    set_help_context(transitions() ? TRANSITIONS_HELP_ID : GROOVES_HELP_ID);

    fill_folders();
    std::vector<std::string> folders;
    for (long r = 0; r < folder_list()->GetItemCount(); ++r) folders.push_back(folder_list()->GetItemText(r).utf8_string());
    // Without a musician no folder is preselected, and the item list stays empty until the user
    // picks one.
    const std::string preselected =
        m_musician ? preselected_groove_folder(m_musician->composer_type, transitions(), folders, g_drum_folder) : "";
    if (const long row = preselected.empty() ? -1 : folder_list()->find_row(preselected); row >= 0) {
        folder_list()->select_only(row);
        folder_list()->EnsureVisible(row);
        // Called outright so that filling the items doesn't depend on select_only raising the
        // selection event.
        on_folder_changed();
    }
    // Sets the buttons even when no folder was selected; with no items they start out disabled.
    on_items_changed();

    item<wxCheckBox>(LG_PUNCH_LOOP_ID)->SetValue(g_punch_loop);
    item<wxCheckBox>(LG_MUTE_EXISTING_ID)->SetValue(g_mute_existing[m_kind != 0]);
    // A remembered row outside the list falls back to the first one.
    feel->SetSelection(g_feel >= 0 && g_feel < int(feel->GetCount()) ? g_feel : 0);
    // Unlike the feel, the drum note isn't remembered: each dialog starts with no change.
    drums->SetSelection(0);

    // Stays null without a song or a musician; the methods that use the session test for that and
    // then do nothing.
    if (m_song && m_musician) m_session = std::make_unique<CLoadGroovesSession>(*m_song, m_musician, transitions());
    lay_out();
}

void CLoadGroovesDlg::set_up_buttons() {
    const SETTINGS_VALUES& s = g_settings_values;
    for (const BUTTON_LOOK& look : BUTTON_LOOKS) {
        auto* b = item<CShadedButton>(look.id);
        if (!b) continue;
        b->set_bitmaps(look.hover, MAGENTA, look.normal, MAGENTA);
        b->set_shade(SHADE_NOISE, 8, 10, static_cast<std::uint8_t>(s.dlg_standard_buttons_coloring),
                     s.dlg_standard_buttons_shade_color);
        b->set_flat(true);
        b->set_draw_border(true);
        b->set_flat_focus(true);
        b->set_cursor(POINTING_CURSOR_ID);
        b->set_tooltip_text(look.tooltip);
    }
}

// ---- window rectangle and layout -------------------------------------------------

void CLoadGroovesDlg::place_window() {
    SETTINGS_VALUES& s = g_settings_values;
    const LOAD_GROOVES_RECT saved =
        transitions() ? LOAD_GROOVES_RECT{s.style_editor_load_trans_dlg_left, s.style_editor_load_trans_dlg_top,
                                          s.style_editor_load_trans_dlg_right, s.style_editor_load_trans_dlg_bottom}
                      : LOAD_GROOVES_RECT{s.style_editor_load_grooves_dlg_left, s.style_editor_load_grooves_dlg_top,
                                          s.style_editor_load_grooves_dlg_right, s.style_editor_load_grooves_dlg_bottom};
    // The bounding box of all displays, so a window left on a second monitor can be tested against
    // the whole desktop and not just the main screen.
    wxRect desk;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) desk.Union(wxDisplay(i).GetGeometry());
    if (saved_rect_usable(saved, {desk.GetLeft(), desk.GetTop(), desk.GetRight() + 1, desk.GetBottom() + 1}))
        SetSize(saved.left, saved.top, saved.right - saved.left, saved.bottom - saved.top);   // the user's
    else
        place_over_owner(this, GetParent());
}

void CLoadGroovesDlg::store_rect() {
    SETTINGS_VALUES& s = g_settings_values;
    const wxRect r = GetRect();
    // wxRect's right and bottom are the last pixels inside, while the settings hold the edges just
    // past them. A window at left 100 and 800 wide has GetRight() 899 and is saved as 900, from
    // which place_window gets 900 - 100 = 800 again. Without the + 1 the window would shrink by a
    // pixel each time it was opened.
    const int values[4] = {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
    std::int32_t* fields[4] = {&s.style_editor_load_grooves_dlg_left, &s.style_editor_load_grooves_dlg_top,
                               &s.style_editor_load_grooves_dlg_right, &s.style_editor_load_grooves_dlg_bottom};
    // Transitions have four settings of their own, in the same left, top, right, bottom order as
    // values.
    if (transitions()) {
        fields[0] = &s.style_editor_load_trans_dlg_left;
        fields[1] = &s.style_editor_load_trans_dlg_top;
        fields[2] = &s.style_editor_load_trans_dlg_right;
        fields[3] = &s.style_editor_load_trans_dlg_bottom;
    }
    for (int i = 0; i < 4; ++i) *fields[i] = values[i];
}

void CLoadGroovesDlg::record_layout() {
    m_template_client = GetClientSize();
    m_anchors.clear();
    // Ids without a control are skipped, so m_anchors holds only ids taken from ANCHOR_RULES.
    for (const ANCHOR_RULE& rule : ANCHOR_RULES)
        if (wxWindow* w = find_item(rule.id)) m_anchors.push_back({rule.id, w->GetRect()});
}

void CLoadGroovesDlg::lay_out() {
    // A size event may arrive before record_layout has run; there is nothing to measure from yet.
    if (m_anchors.empty()) return;
    const wxSize client = GetClientSize();
    // Growth since the template size, negative when the window is smaller. With 40 more across and
    // 30 more down, the OK button moves by 40 and 30, the item list grows by 40 and 30, and the
    // folder list only gets 30 taller.
    const int dx = client.x - m_template_client.x, dy = client.y - m_template_client.y;
    for (const ANCHOR& anchor : m_anchors) {
        // The search always finds a rule, because record_layout takes its ids from this same
        // table; anchors from elsewhere would break the dereference.
        const ANCHOR_RULE& rule = *std::find_if(std::begin(ANCHOR_RULES), std::end(ANCHOR_RULES),
                                                [&anchor](const ANCHOR_RULE& a) { return a.id == anchor.id; });
        // Starts from the recorded rectangle and not the present one, so repeated resizing doesn't
        // add up and returning to the template size restores the layout exactly.
        wxRect r = anchor.rect;
        if (rule.move_x) r.x += dx;
        if (rule.move_y) r.y += dy;
        if (rule.grow_x) r.width = std::max(1, r.width + dx);
        if (rule.grow_y) r.height = std::max(1, r.height + dy);
        if (wxWindow* w = find_item(anchor.id)) w->SetSize(r);
    }
    Refresh();
}

// ---- lists -------------------------------------------------------------------------

void CLoadGroovesDlg::fill_folders() {
    CReportListCtrl* list = folder_list();
    list->DeleteAllItems();
    for (const std::string& f : groove_folders(m_base_folder)) list->append_row(f);
    fit_column(list);
}

// Runs for selections and deselections alike. When the deselection comes first, the path is empty
// for a moment and the item list is left as it is; the selection that follows fills it. The path
// ends in a slash because file names are appended to it.
void CLoadGroovesDlg::on_folder_changed() {
    if (m_filling) return;
    m_folder_path.clear();
    std::vector<long> rows;
    folder_list()->get_selected_rows(rows);
    if (rows.size() == 1) {
        const std::string name = folder_list()->GetItemText(rows[0]).utf8_string();
        m_folder_path = m_base_folder + name + "/";
        if (drum_grooves()) g_drum_folder = name;
    }
    if (!m_folder_path.empty()) fill_items();
}

void CLoadGroovesDlg::fill_items() {
    CReportListCtrl* list = item_list();
    // Keeps on_items_changed quiet while rows are removed and added; the call at the end brings
    // the buttons up to date once.
    m_filling = true;
    list->set_redraw(false);
    list->DeleteAllItems();
    std::vector<std::string> titles;
    list_files(titles, m_folder_path, "*.vsty", false, true, false);
    // The rows are what groove_rows makes of the titles, not file paths; load_selected turns a
    // row's text back into a path.
    for (const std::string& row : groove_rows(titles)) list->append_row(row);
    fit_column(list);
    list->set_redraw(true);
    m_filling = false;
    // Looked up by the full folder path and matched by text, so the row is found again even if its
    // position has changed. If it is gone, nothing is selected.
    const auto& remembered = g_rows[m_kind != 0];
    if (auto found = remembered.find(m_folder_path); found != remembered.end()) {
        for (long r = 0; r < list->GetItemCount(); ++r)
            if (list->GetItemText(r).utf8_string() == found->second) {
                list->select_only(r);
                list->EnsureVisible(r);
                break;
            }
    }
    on_items_changed();
}

void CLoadGroovesDlg::on_items_changed() {
    if (m_filling) return;
    std::vector<long> rows;
    item_list()->get_selected_rows(rows);
    find_item(LG_SAMPLE_ID)->Enable(!rows.empty());
    find_item(IDOK)->Enable(!rows.empty());
    // Remembers the first selected row only, even when several are selected. An empty selection
    // keeps the old memory, so clearing the list doesn't wipe it.
    if (!rows.empty() && !m_folder_path.empty())
        g_rows[m_kind != 0][m_folder_path] = item_list()->GetItemText(rows[0]).utf8_string();
}

// ---- options -------------------------------------------------------------------------

void CLoadGroovesDlg::on_feel_chosen() {
    const std::string text =
        transitions()
            ? "You have chosen to modify the feel of the transitions that you are loading. Please note that by default "
              "this only works for the fundamental transitions, for any other transitions this setting does nothing. "
              "The fundamental transitions are the ones that start with \"-- \", for example \"-- Bass Fast "
              "Transitions\"."
            : "You have chosen to modify the feel of the grooves that you are loading. Please note that by default this "
              "only works for the fundamental grooves, for any other grooves this setting does nothing. The "
              "fundamental grooves are the ones that start with \"-- \", for example \"-- Bass Walkin Jazz\".";
    // Shown for any pick in the list, straight feel included, but at most once a run for grooves
    // and transitions together, as both share one flag.
    notice_once(g_feel_notice_shown, g_settings_values.dont_show_load_grooves_feel_info, this,
                transitions() ? "Load Transitions" : "Load Grooves", text);
}

void CLoadGroovesDlg::on_drum_note_chosen() {
    // Row 0 leaves the notes alone, so it needs no notice, and neither does a list without a
    // selection (-1).
    if (item<wxChoice>(LG_DRUM_NOTE_ID)->GetSelection() <= 0) return;
    notice_once(g_drum_notice_shown, g_settings_values.dont_show_load_grooves_force_riff_drum_notes, this,
                "Force Riff Drum Notes",
                "You have chosen to force all of the loaded groove riffs to a particular drum note. Please be aware "
                "that only drum riff notes will be changed. If a riff a groove has not been compiled for use with the "
                "Drum Composer, the riff notes will not be modified. ");
}

void CLoadGroovesDlg::read_options() {
    g_punch_loop = item<wxCheckBox>(LG_PUNCH_LOOP_ID)->GetValue();
    g_mute_existing[m_kind != 0] = item<wxCheckBox>(LG_MUTE_EXISTING_ID)->GetValue();
    // A list without a selection reports -1, which counts as the first row.
    m_feel = std::max(0, item<wxChoice>(LG_FEEL_ID)->GetSelection());
    g_feel = m_feel;
    // Reset first, so a note read earlier can't carry over when the list doesn't apply.
    m_drum_note = 0;
    if (drum_grooves()) m_drum_note = forced_drum_note_of_row(std::max(0, item<wxChoice>(LG_DRUM_NOTE_ID)->GetSelection()));
}

// ---- the musician ------------------------------------------------------------------

bool CLoadGroovesDlg::changed_song() const { return m_sample_composed || (m_session && m_session->loaded_any()); }

// Undoes the session's additions, then asks about the transition percentages if the session
// reports having set them. It opens the compose, load and cancel paths, so the question can come
// up in any of them.
void CLoadGroovesDlg::remove_added() {
    if (!m_session) return;
    if (const int code = m_session->remove_added()) report_error(code);
    if (!m_session->take_transition_pct_set()) return;
    SETTINGS_VALUES& s = g_settings_values;
    // Once silenced, the percentages are kept without asking.
    if (s.dont_show_load_grooves_restore_trans_pct) return;
    CNeverShowAgainDlg dlg(this);
    dlg.set_check_box_text("Always keep changes and never show this message again");
    dlg.set_ok_text("Yes");
    dlg.set_cancel_text("No");
    const int answer =
        dlg.show("Keep Transition Percentages",
                 "Since this musician's transition percentages were all zero you would have gotten no transitions when "
                 "composing this musician. As a result VORBEL has set up this musician's transition percentages so "
                 "that transitions can be composed. \n\nDo you want to keep these changes?",
                 true);
    // The changes are dropped only on a plain No. With the box ticked they are kept whatever the
    // answer, since its text says to always keep them.
    if (answer != IDOK && !dlg.m_check_state) m_session->clear_transition_pct();
    s.dont_show_load_grooves_restore_trans_pct = dlg.m_check_state;
}

void CLoadGroovesDlg::before_change() {
    // Empties the callback before calling it, so it runs once however many samples are composed,
    // even if it leads back here.
    if (m_before_first_change) std::exchange(m_before_first_change, nullptr)();
}

void CLoadGroovesDlg::load_selected() {
    if (!m_session || m_folder_path.empty()) return;
    std::vector<long> rows;
    item_list()->get_selected_rows(rows);
    std::vector<std::string> paths;
    for (long r : rows)
        paths.push_back(groove_file_for_feel(m_folder_path, item_list()->GetItemText(r).utf8_string(), m_feel, readable));
    if (paths.empty()) return;
    // Comes after the checks for an empty selection, so the callback doesn't run when there is
    // nothing to load.
    before_change();
    std::vector<std::string> failures;
    // Two kinds of trouble are reported separately: a code for the load as a whole, and texts that
    // are gathered into one box with a blank line between them.
    if (const int code = m_session->load(paths, &failures)) report_error(code);
    std::string text;
    for (const std::string& failure : failures) text += (text.empty() ? "" : "\n\n") + failure;
    if (!text.empty()) warning_box(text);
}

void CLoadGroovesDlg::prepare_added() {
    if (!m_session) return;
    const SETTINGS_VALUES& s = g_settings_values;
    // Passes the drum note from read_options, so that has to run first, together with the default
    // weight and transition settings.
    m_session->prepare_added(m_drum_note,
                             {s.default_weight, s.load_grooves_dlg_default_trans_into_chord,
                              s.load_grooves_dlg_default_trans_into_riff, s.load_grooves_dlg_default_trans_into_note});
}

void CLoadGroovesDlg::compose_sample() {
    // Options first, because the load uses m_feel and the preparation uses m_drum_note. The last
    // sample's grooves go next, before new ones are added.
    read_options();
    remove_added();
    if (!m_session || !m_song) return;
    // Done once per dialog, so later samples leave alone a range the user has since changed. If
    // the box was off for the first sample, it happens at the first one with the box on.
    if (g_punch_loop && !m_punch_loop_done) {
        before_change();
        if (!m_song->locate_band_style(m_session->band_style(), true, true, true)) {
            warning_box("The band style you are editing is not assigned \nto a measure and therefore cannot be "
                        "composed.\n\nYou can assign a band style to a measure by exiting this dialog then right "
                        "\nclicking on the band style in the style tree and selecting \n'Assign Band Style to Measure'");
            // Stops before anything is loaded. m_punch_loop_done is still false, so the next click
            // tries again.
            return;
        }
        m_punch_loop_done = true;
    }
    load_selected();
    if (g_mute_existing[m_kind != 0]) m_session->mute_existing();
    prepare_added();
    // As a posted menu command: the compose runs once this handler returned.
    CallAfter([this] {
        m_sample_composed = true;
        if (m_compose) m_compose();
    });
    item_list()->SetFocus();
}

void CLoadGroovesDlg::load_and_close() {
    // Activating a row also ends up here without passing through the button, so the button's state
    // is checked to keep an empty selection out.
    if (!find_item(IDOK)->IsEnabled()) return;
    wxBusyCursor wait;
    read_options();
    // The selection is loaded afresh below; grooves left from a sample would otherwise be in the
    // musician twice.
    remove_added();
    load_selected();
    prepare_added();
    // Saved on OK and Cancel alike, while the window still has its final size.
    store_rect();
    end_dialog(IDOK);
}

void CLoadGroovesDlg::on_ok() { load_and_close(); }

void CLoadGroovesDlg::on_cancel() {
    store_rect();
    // Takes back the sample's grooves, but not the music composed from them; changed_song still
    // reports that through m_sample_composed.
    remove_added();
    end_dialog(IDCANCEL);
}

void CLoadGroovesDlg::on_command(int id) {
    switch (id) {
        case LG_SAMPLE_ID: compose_sample(); break;
        case LG_STOP_ID: shell_services().stop_playback(); break;
        default: break;
    }
}
