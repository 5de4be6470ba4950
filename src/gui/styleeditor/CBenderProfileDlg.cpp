/*
 * Edits a bender profile through controls driven by the bender_profile_fields table. The
 * constructor decides for each field which control class to make, on_init gives the value edits
 * their type and range, and load and store then copy values between profile and controls, pairing
 * them with the table by index. m_profile must be set before on_init runs, because load is called
 * there; without a profile, load and store do nothing.
 */
#include "gui/styleeditor/CBenderProfileDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/styleeditor/style_page_fields.h"
#include "core/styleeditor/bender_profile_form.h"
#include "gui/base/shell_services.h"

namespace {

// Computes the item list at run time, so a row added to one of the tables gets its label and
// control placed by the loops. The ids in the tables must match those in bender_profile_fields,
// since the control factories and the value transfer look controls up by them.
std::vector<DIALOG_ITEM> bender_items() {
    struct ROW {
        int id;
        const char* label;
    };
    // Two columns of sliders (held notes and bends; transition notes and trailing
    // effects) and the vibrato edits under them. The profile's other fields nobody edits
    // have no control: the dialog keeps their values as they were.
    const ROW left[] = {{5045, "Slide rate %:"},
                        {5026, "Slide into held note %:"},
                        {5024, "Bend into held note %:"},
                        {5027, "Held note vibrato %:"},
                        {5033, "Linear bend weight:"},
                        {5044, "Sine bend weight:"},
                        {5037, "Medium taper bend weight:"},
                        {5035, "Long taper bend weight:"},
                        {5029, "Inverted taper bend weight:"}};
    // The doubled ampersand in the hammer-on label shows as a single one; a lone & would mark a
    // keyboard mnemonic.
    const ROW right[] = {{5030, "Last note must be different %:"},
                         {5041, "Next note must be different %:"},
                         {5042, "Next 2 notes must go in same direction %:"},
                         {5051, "Slide into transition note %:"},
                         {5048, "Bend into transition note %:"},
                         {5050, "Slide between transition note %:"},
                         {5049, "Hammer on && pull off transition note %:"},
                         {5052, "Transition note vibrato %:"},
                         {5047, "Trailing slide %:"},
                         {5046, "Trailing bend %:"}};
    const ROW vibrato[] = {{5055, "Vibrato period in ms:"}, {5053, "Vibrato depth:"}, {5054, "Vibrato depth after bend:"}};
    std::vector<DIALOG_ITEM> items = {
        {ID_STATIC, DLG_STATIC, "Minimum held note duration:", {6, 8, 110, 8}},
        {5025, DLG_CUSTOM, "", {118, 6, 60, 12}},
        {ID_STATIC, DLG_STATIC,
         "Notes of this duration or greater are considered held notes and notes less than this duration are "
         "considered transition notes",
         {186, 2, 210, 26}},
        {ID_STATIC, DLG_STATIC, "Held notes and bends", {6, 32, 160, 8}},
        {ID_STATIC, DLG_STATIC, "Transition notes and trailing effects", {186, 32, 210, 8}},
    };
    // Rows are 14 units apart, which leaves 2 between controls 12 high. A label is 8 high, so y +
    // 2 centres it beside its control: (12 - 8) / 2 = 2.
    int y = 44;
    for (const ROW& r : left) {
        items.push_back({ID_STATIC, DLG_STATIC, r.label, {6, y + 2, 116, 8}});
        items.push_back({r.id, DLG_CUSTOM, "", {126, y, 48, 12}});
        y += 14;
    }
    y = 44;
    for (const ROW& r : right) {
        items.push_back({ID_STATIC, DLG_STATIC, r.label, {186, y + 2, 160, 8}});
        items.push_back({r.id, DLG_CUSTOM, "", {350, y, 46, 12}});
        y += 14;
    }
    // Starts below the longer column: the ten right-hand rows take 44 + 14 * 10 = 184, and a gap
    // of 6 gives 190. The 10 is written out, so it does not follow the size of the table.
    y = 44 + 14 * 10 + 6;
    items.push_back({ID_STATIC, DLG_STATIC, "Vibrato", {6, y, 160, 8}});
    y += 12;
    for (const ROW& r : vibrato) {
        items.push_back({ID_STATIC, DLG_STATIC, r.label, {6, y + 2, 116, 8}});
        items.push_back({r.id, DLG_CUSTOM, "", {126, y, 60, 12}});
        y += 14;
    }
    // The vibrato rows begin at 202 and three steps of 14 leave y at 244, so the buttons span 250
    // to 270, within the template's height of 276.
    const int buttons = y + 6;
    items.push_back({IDOK, DLG_DEFAULT_BUTTON, "OK", {0, buttons, 50, 20}});
    items.push_back({IDCANCEL, DLG_BUTTON, "Cancel", {0, buttons, 50, 20}});
    items.push_back(help_button(BENDER_HELP_TOPIC, {0, buttons, 50, 20}));
    items.push_back({BENDER_COMPOSE_ID, DLG_BUTTON, "&Compose", {0, buttons, 50, 20}});
    items.push_back({BENDER_REPLAY_ID, DLG_BUTTON, "&Replay", {0, buttons, 50, 20}});
    items.push_back({BENDER_STOP_ID, DLG_BUTTON, "&Stop", {0, buttons, 50, 20}});
    return items;
}

const DIALOG_TEMPLATE BENDER_PROFILE_TEMPLATE = {
    "Bender Profile / Effects",
    402,
    276,
    bender_items(),
    {IDOK, IDCANCEL, HELP_BUTTON_ID, BENDER_COMPOSE_ID, BENDER_REPLAY_ID, BENDER_STOP_ID},
};
REGISTER_DIALOG_TEMPLATE(BENDER_PROFILE_TEMPLATE);

// Splits the fields between the two control classes: these three kinds get a percent slider, any
// other kind, CLOCKS among them, a value edit.
bool is_slider(BENDER_CONTROL kind) {
    return kind == BENDER_CONTROL::PERCENT || kind == BENDER_CONTROL::WEIGHT || kind == BENDER_CONTROL::SLIDE_RATE;
}

}  // namespace

CBenderProfileDlg::CBenderProfileDlg(wxWindow* parent) : CTemplateDialog(parent, BENDER_PROFILE_TEMPLATE) {
    for (const BENDER_FIELD& f : bender_profile_fields()) {
        if (!is_slider(f.kind)) {
            set_item_factory(f.id, CValueEdit::item_factory());
            continue;
        }
        // Copied so that the lambda captures the kind by value and does not depend on the loop's
        // reference when the factory is called.
        const BENDER_CONTROL kind = f.kind;
        set_item_factory(f.id, [kind](wxWindow* p, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) -> wxWindow* {
            auto* slider = new CPercentSlider;
            slider->create_control(p, wxRect(pos, size), item.id);
            const BENDER_RANGE r = bender_field_range(kind);
            slider->init_range(r.min, r.max, kind != BENDER_CONTROL::WEIGHT, WM_BENDER_SLIDER_CHANGED, true);
            return slider;
        });
    }
}

// Sliders already got their range in their factory, so a field whose item is not a value edit is
// skipped here. Type and range are set before load puts the values in.
void CBenderProfileDlg::on_init() {
    for (const BENDER_FIELD& f : bender_profile_fields()) {
        auto* edit = item<CValueEdit>(f.id);
        if (!edit) continue;
        edit->set_value_type(f.kind == BENDER_CONTROL::CLOCKS ? VET_DURATION : VET_CLOCKS, true);
        const BENDER_RANGE r = bender_field_range(f.kind);
        edit->set_range(r.min, r.max);
    }
    load();
}

void CBenderProfileDlg::load() {
    if (!m_profile) return;
    const std::vector<int> values = bender_profile_values(*m_profile);
    const std::vector<BENDER_FIELD>& fields = bender_profile_fields();
    // values and fields run in parallel, so values[i] belongs to fields[i]. A field with neither
    // control is passed over.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (auto* slider = item<CPercentSlider>(fields[i].id)) slider->set_value(values[i], false);
        if (auto* edit = item<CValueEdit>(fields[i].id)) edit->set_value(values[i]);
    }
}

// Starts from the profile's present values, overwrites those that have a control and writes the
// whole set back in one call.
void CBenderProfileDlg::store() {
    if (!m_profile) return;
    std::vector<int> values = bender_profile_values(*m_profile);   // a field without a control keeps its value
    const std::vector<BENDER_FIELD>& fields = bender_profile_fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (auto* slider = item<CPercentSlider>(fields[i].id))
            values[i] = slider->get_value();
        else if (auto* edit = item<CValueEdit>(fields[i].id))
            values[i] = edit->get_value();
    }
    store_bender_profile(*m_profile, values);
}

// Writes the profile before the dialog closes, while the controls can still be read.
void CBenderProfileDlg::on_ok() {
    store();
    end_dialog(IDOK);
}

void CBenderProfileDlg::on_command(int id) {
    switch (id) {
        case BENDER_COMPOSE_ID:
            // The profile must be written first, or the song would be composed with the earlier
            // settings. Replay does not store: it plays the song as it stands, so slider changes
            // are heard after the next Compose.
            store();
            shell_services().compose_active_song();
            break;
        case BENDER_REPLAY_ID: shell_services().rewind_and_play_active_song(); break;
        case BENDER_STOP_ID: shell_services().stop_playback(); break;
        default: break;
    }
}
