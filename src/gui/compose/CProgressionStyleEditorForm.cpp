/*
 * Lays out the progression style form in code and moves values both ways between its controls and
 * the bound PROGRESSION_SETTINGS record. load_controls copies the record to the controls;
 * store_controls writes back the name, switches and lists, and on_message writes one slider. Each
 * of these writes finds the record again with bind_settings, stores between before_change and
 * after_change, and marks the document modified. Both ignore events until a subclass has set
 * m_initialised, so filling the controls changes nothing. Presets go through a folder of ".prog"
 * files and replace or save the whole record.
 */
#include "gui/compose/CProgressionStyleEditorForm.h"

#include "gui/base/engine_messages.h"
#include "core/base/CFilePath.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/progression_style_form.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/style_files.h"
#include "core/song/CSong.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstring>

namespace {

constexpr unsigned FORM_BACKGROUND = 309;
constexpr COLORREF FORM_TEXT_COLOUR = RGB(0xF4, 0xFF, 0xCC);
constexpr int SAVE_PRESET_HELP_ID = 451;
constexpr const char* PRESET_PROMPT_LINE = "--- Click to load progression presets ---";
// The record holds a key as its index here, so the order must stay: Eb is stored as 3. The 12 in
// load_controls is this list's length.
const char* const KEYS[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
// Stored by index like the keys: Minor is 5. The 7 in load_controls is the length of this list.
const char* const MODES[] = {"Major", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Minor", "Locrian"};
// Unlike keys and modes, a denominator is stored as the number itself: "8" is stored as 8, not as
// its index 2.
const char* const DENOMINATORS[] = {"2", "4", "8", "16", "32"};

DIALOG_TEMPLATE progression_form_template() {
    DIALOG_TEMPLATE t{"", 330, 262, {}, {}, FORM_BACKGROUND, FORM_TEXT_COLOUR};
    auto add = [&t](int id, DLG_CLASS kind, const char* text, DLG_RECT r, long style = 0) {
        t.items.push_back({id, kind, text, r, style});
    };
    add(ID_STATIC, DLG_STATIC, "Progression name:", {7, 8, 70, 9});
    add(ID_PROGRESSION_NAME, DLG_EDIT, "", {80, 6, 160, 12});
    add(ID_PROGRESSION_PRESETS, DLG_DROP_LIST, "", {7, 24, 190, 0});
    add(ID_PROGRESSION_SAVE_PRESET, DLG_BUTTON, "Save", {202, 24, 50, 14});
    add(ID_PROGRESSION_EXPLORE, DLG_BUTTON, "Explore", {256, 24, 60, 14});
    const auto& sliders = progression_sliders();
    // The first nine sliders fill the left column and the rest the right one, 14 units apart.
    // Slider 8 sits at y = 46 + 8 * 14 = 158, and slider 10 at x = 168, y = 46 + 14 = 60. A tenth
    // row would start at 172 and run into the Swing box at 176, so the layout has room for 18
    // sliders.
    for (std::size_t i = 0; i < sliders.size(); ++i) {
        const bool second = i >= 9;
        const int x = second ? 168 : 7;
        const int y = 46 + static_cast<int>(second ? i - 9 : i) * 14;
        add(ID_STATIC, DLG_STATIC, sliders[i].label, {x, y + 1, 72, 9});
        add(sliders[i].id, DLG_CUSTOM, "", {x + 74, y, 74, 11});
    }
    add(ID_PROGRESSION_SWING, DLG_CHECK_BOX, "Swing  (syncopate to triplet 8ths instead of regular 8ths)",
        {7, 176, 316, 10});
    add(ID_PROGRESSION_OWN_KEY, DLG_CHECK_BOX,
        "Use this key and time signature: (if unchecked measure key and time sigs are used)", {7, 190, 316, 10});
    add(ID_STATIC, DLG_STATIC, "Time signature:", {7, 208, 60, 9});
    add(ID_PROGRESSION_TS_NUMERATOR, DLG_DROP_LIST, "", {68, 206, 36, 0});
    add(ID_STATIC, DLG_STATIC, "/", {107, 208, 6, 9});
    add(ID_PROGRESSION_TS_DENOMINATOR, DLG_DROP_LIST, "", {115, 206, 36, 0});
    add(ID_STATIC, DLG_STATIC, "Key signature:", {158, 208, 56, 9});
    add(ID_PROGRESSION_KEY, DLG_DROP_LIST, "", {214, 206, 40, 0});
    add(ID_PROGRESSION_MODE, DLG_DROP_LIST, "", {257, 206, 66, 0});
    add(ID_PROGRESSION_KEEP, DLG_CHECK_BOX, "Disable (set to Keep)", {7, 228, 110, 10});
    add(ID_PROGRESSION_TIME, DLG_STATIC, "event time", {120, 228, 203, 9}, wxALIGN_RIGHT);
    add(ID_PROGRESSION_DELETE, DLG_BUTTON, "delete", {7, 242, 50, 14});
    return t;
}

// Built while the program's globals are initialised, so progression_sliders() must already work
// then. It has to stand above the registration at the end of the file, which uses it.
const DIALOG_TEMPLATE PROGRESSION_FORM_TEMPLATE = progression_form_template();

// Makes the control for a slider's DLG_CUSTOM item. It passes the item's id on, as the form later
// looks its sliders up by that id.
wxWindow* make_slider(wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) {
    auto* slider = new CPercentSlider;
    slider->create_control(parent, wxRect(pos, size), item.id);
    return slider;
}

}  // namespace

CProgressionStyleEditorForm::CProgressionStyleEditorForm(wxWindow* parent)
    : CTemplateForm(parent, PROGRESSION_FORM_TEMPLATE) {
    // The factories must be set before build() makes the items, or the custom items would have
    // nothing to make them.
    for (const PROGRESSION_SLIDER& s : progression_sliders()) set_item_factory(s.id, make_slider);
    build();
    // Hidden by default, as they concern an item of a song's list; the song form shows them again
    // in its init_controls.
    for (int id : {ID_PROGRESSION_KEEP, ID_PROGRESSION_TIME, ID_PROGRESSION_DELETE}) find_item(id)->Hide();
    Bind(EVT_ENGINE_MESSAGE, &CProgressionStyleEditorForm::on_message, this);
    Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        if (e.GetId() == ID_PROGRESSION_NAME) store_controls();
    });
    // Picking a preset replaces the record; any other list only changes a value in it. Setting a
    // selection from code sends no such event, so load_controls does not come back through here.
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        if (e.GetId() == ID_PROGRESSION_PRESETS) on_load_preset();
        else store_controls();
    });
    // Other boxes are skipped, so that a handler elsewhere can still answer them.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        if (e.GetId() == ID_PROGRESSION_SWING || e.GetId() == ID_PROGRESSION_OWN_KEY) store_controls();
        else e.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (e.GetId() == ID_PROGRESSION_SAVE_PRESET) on_save_preset();
        else if (e.GetId() == ID_PROGRESSION_EXPLORE) on_explore_presets();
        else e.Skip();
    });
}

void CProgressionStyleEditorForm::set_document_modified() const {
    if (CVorbelDoc* d = document()) d->set_modified(true);
}

// Fills the lists and sets the sliders' range and report message. Each list is cleared first, so a
// second call does not double its lines. It must run before load_controls, which can select only
// lines that are there.
void CProgressionStyleEditorForm::init_controls() {
    for (const PROGRESSION_SLIDER& s : progression_sliders()) {
        auto* slider = item<CPercentSlider>(s.id);
        slider->init_range(0, 100, s.percent_sign, WM_PROGRESSION_SLIDER_CHANGED, true);
        slider->set_bitmaps(false, false, 142, 144, 143, true);
    }
    fill_preset_combo();
    auto* numerator = item<wxChoice>(ID_PROGRESSION_TS_NUMERATOR);
    numerator->Clear();
    for (int n = 1; n <= 19; ++n) numerator->Append(wxString::Format("%i", n));
    auto* denominator = item<wxChoice>(ID_PROGRESSION_TS_DENOMINATOR);
    denominator->Clear();
    for (const char* d : DENOMINATORS) denominator->Append(d);
    auto* keys = item<wxChoice>(ID_PROGRESSION_KEY);
    keys->Clear();
    for (const char* k : KEYS) keys->Append(k);
    auto* modes = item<wxChoice>(ID_PROGRESSION_MODE);
    modes->Clear();
    for (const char* m : MODES) modes->Append(m);
}

// Selects the line equal to the text. Without a match FindString gives wxNOT_FOUND, which clears
// the selection: a numerator of 23 shows blank, as the list ends at 19.
void CProgressionStyleEditorForm::select_text(wxChoice* list, const std::string& text) {
    list->SetSelection(list->FindString(wxString::FromUTF8(text)));
}

void CProgressionStyleEditorForm::enable_key_lists(bool on) {
    for (int id : {ID_PROGRESSION_TS_NUMERATOR, ID_PROGRESSION_TS_DENOMINATOR, ID_PROGRESSION_KEY, ID_PROGRESSION_MODE})
        find_item(id)->Enable(on);
}

void CProgressionStyleEditorForm::load_controls() {
    if (!m_settings) return;
    const PROGRESSION_SETTINGS& p = *m_settings;
    // strnlen stops at the end of the field, so a name that fills it without a closing zero is not
    // read past. ChangeValue, unlike SetValue, sends no text event, so showing the name does not
    // call store_controls.
    item<wxTextCtrl>(ID_PROGRESSION_NAME)
        ->ChangeValue(wxString::FromUTF8(std::string(p.name, strnlen(p.name, sizeof p.name))));
    // The box is the reverse of the field: a field of 0 means the record's own key and time
    // signature, so the box is checked and the four lists are enabled.
    item<wxCheckBox>(ID_PROGRESSION_OWN_KEY)->SetValue(p.use_measure_key_and_time_sig == 0);
    enable_key_lists(p.use_measure_key_and_time_sig == 0);
    for (const PROGRESSION_SLIDER& s : progression_sliders()) item<CPercentSlider>(s.id)->set_value(p.*s.field, true);
    select_text(item<wxChoice>(ID_PROGRESSION_TS_NUMERATOR), std::to_string(p.ts_numerator));
    select_text(item<wxChoice>(ID_PROGRESSION_TS_DENOMINATOR), std::to_string(p.ts_denominator));
    // A byte outside the list shows as no selection; store_controls then leaves it as it was
    // instead of storing a wrong index.
    item<wxChoice>(ID_PROGRESSION_KEY)->SetSelection(p.key < 12 ? p.key : wxNOT_FOUND);
    item<wxChoice>(ID_PROGRESSION_MODE)->SetSelection(p.mode < 7 ? p.mode : wxNOT_FOUND);
    item<wxCheckBox>(ID_PROGRESSION_SWING)->SetValue(p.swing != 0);
    item<wxChoice>(ID_PROGRESSION_PRESETS)->SetSelection(0);
}

// Stores all the controls but the sliders, whichever of them changed; the sliders report one at a
// time through on_message.
void CProgressionStyleEditorForm::store_controls() {
    if (!m_initialised) return;
    bind_settings();
    if (!m_settings) return;
    before_change();
    PROGRESSION_SETTINGS& p = *m_settings;
    set_progression_name(p, item<wxTextCtrl>(ID_PROGRESSION_NAME)->GetValue().utf8_string());
    const bool own = item<wxCheckBox>(ID_PROGRESSION_OWN_KEY)->GetValue();
    p.use_measure_key_and_time_sig = own ? 0 : 1;
    // GetSelection gives -1 when nothing is selected, which as a byte would become 255, so the old
    // key is kept. The mode below follows the same rule.
    if (const int key = item<wxChoice>(ID_PROGRESSION_KEY)->GetSelection(); key >= 0) p.key = static_cast<uint8_t>(key);
    if (const int mode = item<wxChoice>(ID_PROGRESSION_MODE)->GetSelection(); mode >= 0)
        p.mode = static_cast<uint8_t>(mode);
    p.ts_numerator = static_cast<uint8_t>(
        time_sig_text_value(item<wxChoice>(ID_PROGRESSION_TS_NUMERATOR)->GetStringSelection().utf8_string()));
    p.ts_denominator = static_cast<uint8_t>(
        time_sig_text_value(item<wxChoice>(ID_PROGRESSION_TS_DENOMINATOR)->GetStringSelection().utf8_string()));
    p.swing = item<wxCheckBox>(ID_PROGRESSION_SWING)->GetValue() ? 1 : 0;
    // The lists are only greyed when the measure's signatures are used. Their values have been
    // stored above all the same, so checking the box again brings them back.
    enable_key_lists(own);
    set_document_modified();
    after_change();
}

// Takes a slider's report: wparam holds the slider's window and lparam its new value. Other engine
// messages are skipped on to further handlers.
void CProgressionStyleEditorForm::on_message(CEngineMessageEvent& event) {
    if (event.message() != WM_PROGRESSION_SLIDER_CHANGED) {
        event.Skip();
        return;
    }
    if (!m_initialised) return;
    bind_settings();
    if (!m_settings) return;
    const auto* sender = reinterpret_cast<const wxWindow*>(event.wparam());
    for (const PROGRESSION_SLIDER& s : progression_sliders()) {
        if (find_item(s.id) != sender) continue;
        // Clamped before it is narrowed to a byte: 300 becomes 100, where a bare cast would give
        // 44.
        const auto value = static_cast<std::uint8_t>(std::clamp<plat::LParam>(event.lparam(), 0, 100));
        // The report of a value just loaded stores nothing.
        if (m_settings->*s.field == value) return;
        before_change();
        m_settings->*s.field = value;
        set_document_modified();
        after_change();
        return;
    }
}

void CProgressionStyleEditorForm::fill_preset_combo() {
    auto* presets = item<wxChoice>(ID_PROGRESSION_PRESETS);
    presets->Clear();
    presets->Append(PRESET_PROMPT_LINE);
    std::string folder = g_settings_values.progression_style_path;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    fill_combo_with_files(folder + "*.prog", presets, true, false);
    presets->SetSelection(0);
}

void CProgressionStyleEditorForm::on_load_preset() {
    auto* presets = item<wxChoice>(ID_PROGRESSION_PRESETS);
    const int line = presets->GetSelection();
    bind_settings();
    if (line <= 0 || !m_settings) return;
    const std::string path =
        progression_preset_path(g_settings_values.progression_style_path, presets->GetString(line).utf8_string());
    if (!file_exists(path)) {
        warning_box("The file " + CFilePath(path).get_file_name() + " does not exist.");
        presets->SetSelection(0);
        return;
    }
    record_undo("Load Progression Preset");
    // record_undo may bind the record again, so the pointer is tested a second time.
    if (!m_settings) return;
    // The file is read into a copy that starts from the new-style defaults. A failed load thus
    // leaves the record as it was, and the record is replaced in one step.
    PROGRESSION_SETTINGS loaded = g_new_progression;
    CVorbelDoc* d = document();
    // Stands in for the song when the form has no document, as the loader needs one.
    CSong scratch;
    if (const int code = load_progression_preset_file(d ? d->song() : scratch, path, loaded)) {
        report_error(code);
        presets->SetSelection(0);
        return;
    }
    before_change();
    *m_settings = loaded;
    load_controls();
    presets->SetSelection(0);
    set_document_modified();
    after_change();
}

void CProgressionStyleEditorForm::on_save_preset() {
    bind_settings();
    if (!m_settings) return;
    auto* presets = item<wxChoice>(ID_PROGRESSION_PRESETS);
    std::string name = item<wxTextCtrl>(ID_PROGRESSION_NAME)->GetValue().utf8_string();
    std::string path;
    // Asks until there is a usable name or the user cancels. A refused overwrite asks again with
    // the same name filled in, since `name` carries over to the next round.
    for (;;) {
        char buffer[256];
        // Cuts a longer name to 255 bytes and always ends it with a zero.
        std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
        if (!enter_text_buffer(buffer, sizeof buffer, "Save Progression Preset", "Enter progression preset name:",
                               SAVE_PRESET_HELP_ID)) {
            presets->SetSelection(0);
            return;
        }
        name = trim_blanks(buffer);
        if (name.empty()) {
            warning_box("Blank preset names are not allowed.");
            continue;
        }
        path = progression_preset_path(g_settings_values.progression_style_path, name);
        if (file_exists(path) &&
            yes_no_box("The preset named [" + name + "] already exists. Overwrite?", IDYES) != IDYES)
            continue;
        break;
    }
    bind_settings();   // the boxes above ran events of their own
    if (!m_settings) return;
    CVorbelDoc* d = document();
    CSong scratch;
    if (const int code = save_progression_preset_file(d ? d->song() : scratch, path, m_settings)) {
        report_error(code);
        return;
    }
    const wxString title = wxString::FromUTF8(CFilePath(path).title());
    // An overwritten preset is already listed, so only a new title is added.
    if (presets->FindString(title) == wxNOT_FOUND) presets->Append(title);
    presets->SetSelection(0);
}

// Opens the preset folder itself with the desktop's default program for folders.
void CProgressionStyleEditorForm::on_explore_presets() {
    wxLaunchDefaultApplication(wxString::FromUTF8(g_settings_values.progression_style_path));
}

REGISTER_DIALOG_TEMPLATE(PROGRESSION_FORM_TEMPLATE)
