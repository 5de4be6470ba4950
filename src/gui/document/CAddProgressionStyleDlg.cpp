/*
 * Asks for a progression preset and the place in the song to add it, and hands both back as text.
 * on_init prepares the position box and the preset list, on_command changes or opens the preset
 * folder, and on_ok turns the controls into m_position_text and m_preset_path, which
 * run_add_progression_style_dialog copies out. The folder and the last preset are static, so they
 * carry over from one dialog to the next. The position box has two modes, and on_init and on_ok
 * must agree on which is in use.
 */
#include "gui/document/CAddProgressionStyleDlg.h"

#include "core/base/CFilePath.h"
#include "core/base/settings_values.h"
#include "gui/controls/CBitmapPushButton.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/controls/shared_dialogs.h"
#include "core/song/CSong.h"

#include <wx/choice.h>
#include <wx/utils.h>

#include <climits>

namespace {

constexpr int ADD_PROGRESSION_HELP_ID = 338;

const DIALOG_TEMPLATE ADD_PROGRESSION_TEMPLATE = {
    "Add Progression Style", 236, 84,
    {
        {ID_STATIC, DLG_STATIC, "Preset:", {6, 10}},
        {APS_PRESET_ID, DLG_DROP_LIST, "", {66, 8, 120, 0}, wxCB_SORT},
        {APS_FOLDER_ID, DLG_CUSTOM, "", {192, 6, 16, 16}},
        {APS_EXPLORE_ID, DLG_CUSTOM, "", {212, 6, 16, 16}},
        {ID_STATIC, DLG_STATIC, "Add at measure:", {6, 34}},
        {APS_POSITION_ID, DLG_CUSTOM, "", {66, 32, 70, 12}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 58, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 58, 65, 20}},
        help_button(ADD_PROGRESSION_HELP_ID, {140, 58, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

constexpr const char* PRESET_EXTENSION = "prog";

CTemplateDialog::ItemFactory bitmap_button(unsigned normal, unsigned pressed) {
    return [normal, pressed](wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) {
        auto* button = new CBitmapPushButton;
        button->create(parent, wxRect(pos, size), item.id, false);
        button->set_bitmaps(normal, pressed, 0, 0, 0);
        button->size_to_bitmap();
        return static_cast<wxWindow*>(button);
    };
}

// An empty folder stays empty, so it does not turn into the root "/".
std::string with_separator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool starts_with_no_case(const std::string& text, const std::string& start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(start[i])))
            return false;
    return true;
}

}  // namespace

std::string CAddProgressionStyleDlg::s_preset_folder;
std::string CAddProgressionStyleDlg::s_last_preset = "Default";

// The factories supply the template's custom items, and on_init relies on the position item being
// a CValueEdit.
CAddProgressionStyleDlg::CAddProgressionStyleDlg(wxWindow* parent, CSong& song)
    : CTemplateDialog(parent, ADD_PROGRESSION_TEMPLATE), m_song(song) {
    set_item_factory(APS_POSITION_ID, CValueEdit::item_factory());
    set_item_factory(APS_FOLDER_ID, bitmap_button(123, 124));
    set_item_factory(APS_EXPLORE_ID, bitmap_button(117, 118));
}

bool CAddProgressionStyleDlg::measure_mode() const { return g_settings_values.progression_force_measure_boundary != 0; }

void CAddProgressionStyleDlg::on_init() {
    auto* edit = item<CValueEdit>(APS_POSITION_ID);
    if (measure_mode()) {
        edit->set_mode(VEM_NUMBER, 1, INT_MAX);
        edit->m_large_step = 8;
        // The song counts measures from 0 and the box from 1, hence the + 1 here and the - 1 in
        // on_ok.
        edit->set_value(m_song.m_time_sig_list.measure_at(m_song.get_current_clocks()) + 1);
    } else {
        edit->set_time_mode(&m_song.m_time_sig_list, true);
        edit->SetLabel("");
    }
    // The setting is only a starting value: once a folder is known, later dialogs keep it, and a
    // folder chosen here is not written back to the settings.
    if (s_preset_folder.empty()) s_preset_folder = g_settings_values.progression_style_path;
    fill_presets();
    auto* presets = item<wxChoice>(APS_PRESET_ID);
    // The first entry that begins with the remembered text is selected, whatever its case:
    // "Default" also matches "default two" if that comes first. With no match nothing is selected
    // here.
    for (unsigned i = 0; i < presets->GetCount(); ++i)
        if (starts_with_no_case(presets->GetString(i).utf8_string(), s_last_preset)) {
            presets->SetSelection(static_cast<int>(i));
            break;
        }
    // The choice is remembered at once, so it holds for the next dialog even after Cancel.
    // SetSelection above sends no such event.
    presets->Bind(wxEVT_CHOICE, [presets](wxCommandEvent&) {
        const std::string text = presets->GetStringSelection().utf8_string();
        if (!text.empty()) s_last_preset = text;
    });
}

void CAddProgressionStyleDlg::fill_presets() {
    auto* presets = item<wxChoice>(APS_PRESET_ID);
    presets->Clear();
    if (s_preset_folder.empty()) return;
    fill_combo_with_files(with_separator(s_preset_folder) + "*." + PRESET_EXTENSION, presets, true, true);
}

// Only the list is refilled; the remembered preset is looked up again only when a dialog opens.
void CAddProgressionStyleDlg::change_folder(const std::string& folder) {
    s_preset_folder = folder;
    fill_presets();
}

void CAddProgressionStyleDlg::on_command(int id) {
    switch (id) {
        case APS_FOLDER_ID: {
            CFilePath chosen(with_separator(s_preset_folder));
            if (chosen.browse_folder("Choose progression style folder", this)) change_folder(chosen.get_folder());
            break;
        }
        case APS_EXPLORE_ID:
            if (!s_preset_folder.empty()) wxLaunchDefaultApplication(wxString::FromUTF8(s_preset_folder));
            break;
        default: break;
    }
}

void CAddProgressionStyleDlg::on_ok() {
    auto* edit = item<CValueEdit>(APS_POSITION_ID);
    if (measure_mode()) {
        // A box value of 5 becomes measure 4, whose clocks are then written as position text;
        // values below 1 end up at measure 0.
        const int measure = edit->get_value() - 1;
        m_position_text = m_song.m_time_sig_list.clocks_to_text(
            m_song.m_time_sig_list.measure_to_clocks(measure > 0 ? measure : 0));
    } else {
        // The text is passed on as typed, without a check, and is empty if the user entered
        // nothing.
        m_position_text = edit->GetLabel().utf8_string();
    }
    auto* presets = item<wxChoice>(APS_PRESET_ID);
    // With no preset selected the path stays empty and the dialog still ends with IDOK, so callers
    // must expect an empty path.
    m_preset_path.clear();
    // The list's names are taken to have no extension: folder "/styles" and choice "Default" give
    // "/styles/Default.prog".
    if (presets->GetSelection() != wxNOT_FOUND)
        m_preset_path = with_separator(s_preset_folder) + presets->GetStringSelection().utf8_string() + "." +
                        PRESET_EXTENSION;
    end_dialog(IDOK);
}

// On anything but OK both output strings keep their old contents.
bool run_add_progression_style_dialog(CSong& song, std::string& position_text, std::string& preset_path) {
    CAddProgressionStyleDlg dlg(question_owner(), song);
    if (dlg.run() != IDOK) return false;
    position_text = dlg.m_position_text;
    preset_path = dlg.m_preset_path;
    return true;
}

REGISTER_DIALOG_TEMPLATE(ADD_PROGRESSION_TEMPLATE)
