/*
 * Extends the program's file dialog with a style panel and runs it for band styles or drum styles.
 * The two choose functions fill a dialog's public fields, run it modally and return the chosen
 * path. The options live in the m_ fields: begin_showing copies them to the controls and
 * read_controls copies them back, so options() is current only after such a read. Auditioning goes
 * through the callbacks in m_loader while the dialog stays open, and m_ids_at_open tells the
 * song's own band styles from those added by auditions. layout_controls places everything from the
 * bottom edge upwards.
 */
#include "gui/document/CLoadStyleDlg.h"

#include "core/base/CFilePath.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/shared_dialogs.h"
#include "core/song/CSong.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/generic/filectrlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

std::string g_last_band_style_name;
std::string g_last_drum_style_name;

namespace {

constexpr COLORREF MAGENTA = RGB(255, 0, 255);
// The index of a text is the mode number: on_init appends them in this order and the combo's
// selection goes straight into m_mode. Reordering or inserting a text therefore changes what a
// stored mode means, and the LOAD_MODE_ constants have to follow.
const char* const MODE_TEXTS[] = {"Replace current style", "Replace current style and all copies",
                                  "Splice new style into selection", "Insert new style change"};
// Read only to find the tallest of the three check boxes; their left to right order is a list of
// its own in layout_controls.
constexpr int OPTION_IDS[] = {LS_MELODY_ID, LS_ONE_BASS_ID, LS_TEMPO_ID};

// The file dialog's items with the style panel between the folder combos and the buttons.
const DIALOG_TEMPLATE& load_style_template() {
    // Built on the first call and shared after that, so the copy of the base template is changed
    // once and the returned reference stays valid.
    static const DIALOG_TEMPLATE t = [] {
        DIALOG_TEMPLATE d = file_dialog_template();
        d.title = "Open";
        d.height += 44;
        for (DIALOG_ITEM& item : d.items)
            if (item.id == FILE_CANCEL_BUTTON_ID) item.text = "C&lose";
            else if (item.id == FILE_OK_BUTTON_ID) item.text = "&Ok";
        // These coordinates are only starting positions, since layout_controls moves every one of
        // these items once the dialog has its size. A new panel item needs a place there as well.
        const std::vector<DIALOG_ITEM> panel = {
            {LS_MODE_LABEL_ID, DLG_STATIC, "Mod&e:", {6, 272}},
            {LS_MODE_COMBO_ID, DLG_DROP_LIST, "", {41, 270, 150, 0}},
            {LS_POSITION_ID, DLG_STATIC, "---", {198, 272, 190, 10}},
            {LS_MELODY_ID, DLG_CHECK_BOX, "Enable &melody player", {6, 288, 100, 10}},
            {LS_TEMPO_ID, DLG_CHECK_BOX, "&Use tempo from style", {110, 288, 100, 10}},
            {LS_ONE_BASS_ID, DLG_CHECK_BOX, "Use only &1 bass track", {214, 288, 100, 10}},
            {LS_LOAD_AND_COMPOSE_ID, DLG_BUTTON, "Load && Compose", {6, 298, 80, 14}},
            {LS_STOP_ID, DLG_BUTTON, "&Stop", {90, 298, 50, 14}},
        };
        d.items.insert(d.items.end(), panel.begin(), panel.end());
        return d;
    }();
    return t;
}

}  // namespace

// The mode is clamped on the way in because it becomes a combo selection, while the three switches
// are kept as given and count as on when nonzero.
CLoadStyleDlg::CLoadStyleDlg(bool open, const std::string& default_extension, const std::string& file_name,
                             const std::string& initial_folder, const std::string& filter, int filter_index,
                             wxWindow* parent, const LOAD_STYLE_OPTIONS& options, bool is_drum, std::uint32_t flags)
    : CFileDialog_Ex(open, default_extension, file_name, flags, filter, parent, load_style_template()),
      m_mode(clamp_load_mode(options.mode)),
      m_enable_melody(options.enable_melody),
      m_one_bass_track(options.one_bass_track),
      m_tempo_from_style(options.tempo_from_style),
      m_is_drum(is_drum) {
    set_initial_folder(initial_folder);
    set_filter_index(filter_index);
    set_settings_file(LOAD_STYLE_SETTINGS_FILE);
}

// m_mode is public and can be set from outside after construction, so it is clamped again here.
LOAD_STYLE_OPTIONS CLoadStyleDlg::options() const {
    return LOAD_STYLE_OPTIONS{clamp_load_mode(m_mode), m_enable_melody, m_one_bass_track, m_tempo_from_style};
}

// The base class initialises first; after that the title replaces the template's "Open" and the
// panel's controls get their contents. The combo is filled here but selected only in
// begin_showing, so a drum dialog keeps it without a selection.
void CLoadStyleDlg::on_init() {
    CFileDialog_Ex::on_init();
    SetTitle(m_is_drum ? "Load Drum Style" : "Load Band Style");
    auto* compose = item<CShadedButton>(LS_LOAD_AND_COMPOSE_ID);
    compose->set_bitmaps(180, MAGENTA, 181, MAGENTA);
    auto* stop = item<CShadedButton>(LS_STOP_ID);
    stop->set_bitmaps(182, MAGENTA, 182, MAGENTA);
    for (CShadedButton* b : {compose, stop}) shade_in_place(b);
    auto* combo = item<wxChoice>(LS_MODE_COMBO_ID);
    for (const char* text : MODE_TEXTS) combo->Append(text);
    // The mode has to be stored before the text is refreshed, because position_text takes the mode
    // from m_mode and not from the combo.
    combo->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        if (e.GetSelection() >= 0) m_mode = e.GetSelection();
        update_position_text();
    });
    // The tempo switch is a setting of its own, kept even when the dialog is cancelled.
    item<wxCheckBox>(LS_TEMPO_ID)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        // Only the program setting changes here; m_tempo_from_style follows when read_controls
        // runs.
        g_settings_values.style_load_use_tempo_from_style = e.IsChecked() ? 1 : 0;
    });
}

// Carries the fields over to the controls before the base class goes on showing the dialog. A drum
// style has no placement options, so its dialog hides those controls and skips the rest.
void CLoadStyleDlg::begin_showing() {
    auto* combo = item<wxChoice>(LS_MODE_COMBO_ID);
    if (m_is_drum) {
        for (int id : {LS_MODE_LABEL_ID, LS_MODE_COMBO_ID, LS_MELODY_ID, LS_ONE_BASS_ID, LS_TEMPO_ID})
            find_item(id)->Hide();
        item<wxStaticText>(LS_POSITION_ID)->SetLabel("");
    } else {
        // The ids of the band styles the song holds before any audition. load_and_compose never
        // deletes a style in this set, so it must be filled before the first load.
        m_ids_at_open.clear();
        if (m_song && m_song->m_isr_song)
            for (const BAND_STYLE& b : m_song->m_isr_song->band_styles) m_ids_at_open.insert(b.id);
        combo->SetSelection(clamp_load_mode(m_mode));
        item<wxCheckBox>(LS_MELODY_ID)->SetValue(m_enable_melody != 0);
        item<wxCheckBox>(LS_ONE_BASS_ID)->SetValue(m_one_bass_track != 0);
        item<wxCheckBox>(LS_TEMPO_ID)->SetValue(m_tempo_from_style != 0);
        update_position_text();
    }
    CFileDialog_Ex::begin_showing();
}

// The last read of the controls, done before the base class ends the showing, so that options()
// gives the final choices after DoModal returns.
void CLoadStyleDlg::end_showing() {
    read_controls();
    CFileDialog_Ex::end_showing();
}

// A combo without a selection, as in the drum dialog, leaves m_mode as it was instead of storing
// wxNOT_FOUND.
void CLoadStyleDlg::read_controls() {
    const int mode = item<wxChoice>(LS_MODE_COMBO_ID)->GetSelection();
    if (mode != wxNOT_FOUND) m_mode = mode;
    m_enable_melody = item<wxCheckBox>(LS_MELODY_ID)->GetValue() ? 1 : 0;
    m_one_bass_track = item<wxCheckBox>(LS_ONE_BASS_ID)->GetValue() ? 1 : 0;
    m_tempo_from_style = item<wxCheckBox>(LS_TEMPO_ID)->GetValue() ? 1 : 0;
}

std::string CLoadStyleDlg::position_text() const {
    if (!m_song || item<wxChoice>(LS_MODE_COMBO_ID)->GetSelection() == wxNOT_FOUND) return "";
    CTimeSigEventList& ts = m_song->m_time_sig_list;
    const int mode = clamp_load_mode(m_mode);
    // Both replace modes act on a style already in the song, so the text names the clocks of the
    // event found back from m_position, not m_position itself. With no such event the text falls
    // through to "Inserting at", as for the splice and insert modes.
    if (mode == LOAD_MODE_REPLACE || mode == LOAD_MODE_REPLACE_ALL) {
        CCompEventList& list = m_song->m_band_style_list;
        const EVENT32* ev = list.find_prev_of_kind(m_position, EV_BAND_STYLE);
        if (ev) return "Replacing style at " + ts.clocks_to_text(ev->clocks);
    }
    return "Inserting at " + ts.clocks_to_text(m_position);
}

void CLoadStyleDlg::update_position_text() {
    if (m_is_drum) return;
    item<wxStaticText>(LS_POSITION_ID)->SetLabel(wxString::FromUTF8(position_text()));
}

// A selected file wins over the typed name; a selected folder does not count and falls through to
// it. A typed name starting with '/' is taken whole, any other is appended to the current folder
// with no separator added, so that folder must end in one: "/styles/" and "a.bsty" give
// "/styles/a.bsty".
std::string CLoadStyleDlg::selected_path() const {
    wxGenericFileCtrl* ctrl = file_ctrl();
    if (!ctrl) return "";
    wxFileListCtrl* list = ctrl->GetFileList();
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row >= 0)
        if (const auto* data = reinterpret_cast<const wxFileData*>(list->GetItemData(row)); data && !data->IsDir())
            return data->GetFilePath().utf8_string();
    const std::string typed = name_edit() ? name_edit()->GetValue().utf8_string() : "";
    if (typed.empty()) return "";
    return typed[0] == '/' ? typed : get_current_folder() + typed;
}

void CLoadStyleDlg::load_and_compose() {
    const std::string path = selected_path();
    // wxFileExists is false for a folder, so a typed folder name stops here and nothing is loaded.
    if (path.empty() || !file_exists(path) || !wxFileExists(wxString::FromUTF8(path))) return;
    // Stored ahead of the load, so the choose functions can preselect this file next time even
    // when the dialog ends with Cancel.
    m_last_loaded_name = CFilePath(path).get_file_name();
    if (!m_is_drum) {
        // The check boxes do not write their fields when clicked, so they are read now or
        // options() would pass on old values.
        read_controls();
        if (!m_loader.load_band || !m_loader.load_band(path, m_position, options())) return;
        // Band styles that earlier presses of this run added go; the newest stays.
        if (m_song && m_song->m_isr_song && m_song->m_isr_song->band_styles.count() > 0) {
            auto& bands = m_song->m_isr_song->band_styles;
            // The last band style in the list is taken as the one just loaded. With ids 1 and 2 at
            // open, the first press adds 3 and the second adds 4: newest is 4, only 3 is neither
            // newest nor known at open, and the song is left with 1, 2 and 4.
            const uint32_t newest = bands[bands.count() - 1].id;
            // Ids are collected first because deleting while walking band_styles would change the
            // list under the loop. Each index is then looked up just before its deletion, as
            // earlier deletions can shift it.
            std::vector<uint32_t> auditioned;
            for (const BAND_STYLE& b : bands)
                if (b.id != newest && !m_ids_at_open.count(b.id)) auditioned.push_back(b.id);
            for (uint32_t id : auditioned) {
                const uint16_t index = m_song->find_band_style_index(id);
                // 0xFFFF means that the id has no index, so there is nothing to delete.
                if (index == 0xFFFF) continue;
                // A failed deletion is reported once and ends the cleanup, but the newly loaded
                // style is still composed.
                if (const int rc = m_song->delete_band_style(index)) {
                    report_error(rc);
                    break;
                }
            }
        }
        if (m_loader.compose) m_loader.compose();
    } else if (m_loader.load_drum && m_loader.load_drum(path, m_band_style)) {
        if (m_loader.compose) m_loader.compose();
    }
    // Focus goes back to the file list so that the arrow keys can pick the next style to audition.
    if (file_ctrl()) file_ctrl()->GetFileList()->SetFocus();
}

void CLoadStyleDlg::on_command(int id) {
    if (id == LS_LOAD_AND_COMPOSE_ID) {
        load_and_compose();
    } else if (id == LS_STOP_ID) {
        if (m_loader.stop) m_loader.stop();
        if (file_ctrl()) file_ctrl()->GetFileList()->SetFocus();
    } else {
        CFileDialog_Ex::on_command(id);
    }
}

// The panel stands between the folder combos and the button row; every row keeps its
// height, the file list takes what is left.
void CLoadStyleDlg::layout_controls() {
    wxGenericFileCtrl* list = file_ctrl();
    // Leaves the layout alone until the file list, the panel and the final size are there; the
    // find_item calls below are dereferenced without a check.
    if (!list || !find_item(LS_STOP_ID) || !has_its_size()) return;
    const FILE_DIALOG_SETTINGS& s = settings();
    const wxSize client = GetClientSize();
    const int left = s.controls_left_border, right = client.x - s.controls_right_border;
    const int gap = s.controls_vertical_spacing, hgap = s.controls_horizontal_spacing;
    auto size_of = [this](int id) { return find_item(id)->GetSize(); };

    // Buttons: audition on the left, Options, Ok and Close on the right, all as tall as Ok.
    const int button_h = size_of(FILE_OK_BUTTON_ID).y;
    // Rows are stacked upwards from here. With a client height of 400, a bottom border of 10, a
    // gap of 5, 30 high buttons and combos and 20 high check boxes, the buttons start at 360, the
    // switches at 335, the mode at 300, Favorites at 265 and Recent at 230, and the file list ends
    // at 225.
    const int buttons_y = client.y - s.controls_bottom_border - button_h;
    int x = left;
    for (int id : {LS_LOAD_AND_COMPOSE_ID, LS_STOP_ID}) {
        find_item(id)->SetSize(x, buttons_y, size_of(id).x, button_h);
        x += size_of(id).x + hgap;
    }
    // From the right border inwards: each width is subtracted before placing, so Close ends up
    // outermost, then Ok, then Options.
    x = right;
    for (int id : {FILE_CANCEL_BUTTON_ID, FILE_OK_BUTTON_ID, OPTIONS_BUTTON_ID}) {
        x -= size_of(id).x;
        find_item(id)->SetSize(x, buttons_y, size_of(id).x, button_h);
        x -= hgap;
    }

    // The three switches in a row, then the mode with the position text.
    int check_h = 0;
    for (int id : OPTION_IDS) check_h = std::max(check_h, size_of(id).y);
    const int checks_y = buttons_y - gap - check_h;
    x = left;
    for (int id : {LS_MELODY_ID, LS_TEMPO_ID, LS_ONE_BASS_ID}) {
        const wxSize want = find_item(id)->GetBestSize();
        find_item(id)->SetSize(x, checks_y, want.x, check_h);
        x += want.x + 3 * hgap;
    }
    const wxSize label = find_item(FAVORITES_LABEL_ID)->GetBestSize();
    // One label column serves the Favorites, Recent and mode rows, so their combos line up. It
    // includes the space before the combo, which is why the labels themselves get label_w - hgap.
    const int label_w = std::max(label.x, find_item(RECENT_LABEL_ID)->GetBestSize().x) + hgap;
    const int combo_h = size_of(LS_MODE_COMBO_ID).y;
    const int mode_y = checks_y - gap - combo_h;
    const int mode_w = std::max(find_item(LS_MODE_COMBO_ID)->GetBestSize().x, 200);
    find_item(LS_MODE_LABEL_ID)->SetSize(left, mode_y + (combo_h - label.y) / 2, label_w - hgap, label.y);
    find_item(LS_MODE_COMBO_ID)->SetSize(left + label_w, mode_y, mode_w, combo_h);
    const int text_x = left + label_w + mode_w + 2 * hgap;
    // In a narrow window the remaining width can drop to zero or below; the floor of 1 keeps the
    // size valid, here and for the combos and the list.
    find_item(LS_POSITION_ID)->SetSize(text_x, mode_y + (combo_h - label.y) / 2, std::max(right - text_x, 1), label.y);

    // Favorites, then Recent above it, from the label column to the right border.
    int y = mode_y;
    for (auto [combo, text] : {std::pair{FAVORITES_COMBO_ID, FAVORITES_LABEL_ID}, std::pair{RECENT_COMBO_ID, RECENT_LABEL_ID}}) {
        const int h = size_of(combo).y;
        y -= gap + h;
        find_item(combo)->SetSize(left + label_w, y, std::max(right - left - label_w, 1), h);
        find_item(text)->SetSize(left, y + (h - label.y) / 2, label_w - hgap, label.y);
    }
    // The list keeps its present top edge and stretches down to one gap above Recent, so it alone
    // absorbs a change in window height.
    const wxRect old = list->GetRect();
    list->SetSize(left, old.y, std::max(right - left, 1), std::max(y - gap - old.y, 1));
    for (int id : {FILE_OK_BUTTON_ID, FILE_CANCEL_BUTTON_ID, OPTIONS_BUTTON_ID, LS_LOAD_AND_COMPOSE_ID, LS_STOP_ID})
        find_item(id)->Refresh();
}

std::string choose_band_style_file(const std::string& initial_folder, const std::string& filter, int filter_index,
                                   wxWindow* parent, LOAD_STYLE_OPTIONS& options, CSong* song, uint32_t position,
                                   const STYLE_LOADER& loader) {
    CLoadStyleDlg dlg(true, "bsty", "", initial_folder, filter, filter_index, parent, options, false,
                      FILE_DIALOG_OPEN_FLAGS);
    dlg.m_song = song;
    dlg.m_position = position;
    dlg.m_loader = loader;
    dlg.set_initial_selection(g_last_band_style_name);
    if (dlg.DoModal() == IDOK) {
        options = dlg.options();
        g_last_band_style_name = CFilePath(dlg.get_path_name()).get_file_name();
        return dlg.get_path_name();
    }
    // After Cancel a file that was only auditioned still becomes the next preselection; without an
    // audition the earlier name stays.
    if (!dlg.m_last_loaded_name.empty()) g_last_band_style_name = dlg.m_last_loaded_name;
    return "";
}

std::string choose_drum_style_file(const std::string& initial_folder, const std::string& filter, int filter_index,
                                   wxWindow* parent, const STYLE_LOADER& loader, BAND_STYLE* band_style) {
    // The options are placeholders that nobody reads back, and neither song nor position is set: a
    // drum load takes only the path and the band style.
    CLoadStyleDlg dlg(true, "dsty", "", initial_folder, filter, filter_index, parent, LOAD_STYLE_OPTIONS{0, 0, 0, 0},
                      true, FILE_DIALOG_OPEN_FLAGS);
    dlg.m_loader = loader;
    dlg.m_band_style = band_style;
    dlg.set_initial_selection(g_last_drum_style_name);
    if (dlg.DoModal() == IDOK) {
        g_last_drum_style_name = CFilePath(dlg.get_path_name()).get_file_name();
        return dlg.get_path_name();
    }
    if (!dlg.m_last_loaded_name.empty()) g_last_drum_style_name = dlg.m_last_loaded_name;
    return "";
}

REGISTER_DIALOG_TEMPLATE(load_style_template())
