/*
 * Runs the form for several notes at once and collects what the user wants changed, without
 * touching a note. Setup blanks m_properties and the fields. From then on a choice in a list sets
 * that list's change flag at once, while the text fields and check boxes are read when OK is
 * pressed. Each flag in m_properties tells the caller whether the matching value in its result
 * record counts.
 */
#include "gui/pianoroll/CMultiNotePropertiesDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CValueEdit.h"

#include <wx/checkbox.h>

#include <algorithm>

namespace {

// The trimmed text of a field; empty leaves its property alone.
std::string trimmed(const CValueEdit* edit) {
    wxString text = edit->GetLabel();
    text.Trim(true).Trim(false);
    return std::string(text.utf8_str());
}

}  // namespace

void CMultiNotePropertiesDlg::on_init() {
    // Must come before the base setup, which calls back into fill_fields() and reads result.cval
    // through current_value().
    m_properties = MULTI_NOTE_PROPERTIES{};
    CNotePropertiesBaseDlg::on_init();
    const struct {
        int id;
        MULTI_NOTE_FIELD field;
    } lists[] = {{NP_CHANNEL_ID, MNF_CHANNEL}, {NP_COMPILED_CHANNEL_ID, MNF_COMPILED_CHANNEL}, {NP_VALUE_ID, MNF_COMPILED_VALUE}};
    // The type list is absent here because on_type_changed() sets its flag. The lambda copies the
    // field, as the loop variable is gone when the event comes.
    for (const auto& l : lists)
        combo(l.id)->Bind(wxEVT_COMBOBOX, [this, field = l.field](wxCommandEvent&) { m_properties.set(field); });
    // The user starts with no flag set, whatever the setup above did.
    m_properties.changed.fill(0);
}

void CMultiNotePropertiesDlg::fill_fields() {
    for (int id : {NP_TIME_ID, NP_NOTE_ID, NP_VELOCITY_ID, NP_DURATION_ID, NP_OCTAVE_ID, NP_NOTE_OFFSET_ID})
        edit(id)->SetLabel("");
    for (int id : {NP_CHANNEL_ID, NP_TYPE_ID, NP_VALUE_ID, NP_COMPILED_CHANNEL_ID}) combo(id)->SetSelection(wxNOT_FOUND);
    for (int id : {NP_PLAY_SLASH_ID, NP_NO_TONIC_ID, NP_WRAP_ID, NP_NOFF_ABS_ID})
        check(id)->Set3StateValue(wxCHK_UNDETERMINED);
}

void CMultiNotePropertiesDlg::on_type_changed() {
    m_properties.set(MNF_COMPILED_TYPE);
    // A new type refills the value list, so the old value row no longer stands for the same thing
    // and counts as changed too.
    m_properties.set(MNF_COMPILED_VALUE);
    CNotePropertiesBaseDlg::on_type_changed();
}

void CMultiNotePropertiesDlg::on_ok() {
    MULTI_NOTE_PROPERTIES& p = m_properties;
    EVENT32& r = p.result;
    // A filled-in field: its flag, and its value (clamped to the field's range).
    auto take = [&](int id, MULTI_NOTE_FIELD field, auto store) {
        const std::string text = trimmed(edit(id));
        if (text.empty()) return;
        p.set(field);
        // Time is text in the signature map's terms, so the map converts it. The cap keeps the
        // unsigned clock count within the int that the store functions take.
        store(id == NP_TIME_ID ? int(std::min<std::uint32_t>(m_time_sigs.text_to_clocks(text), 0x7FFFFFFF))
                               : edit(id)->get_value());
    };
    take(NP_TIME_ID, MNF_TIME, [&](int v) { r.clocks = std::uint32_t(v); });
    take(NP_NOTE_ID, MNF_NOTE, [&](int v) { r.data1 = std::uint8_t(v); });
    take(NP_VELOCITY_ID, MNF_VELOCITY, [&](int v) { r.data2 = std::uint8_t(v); });
    take(NP_DURATION_ID, MNF_DURATION, [&](int v) { r.dur = std::uint16_t(v); });
    take(NP_OCTAVE_ID, MNF_OCTAVE_OFFSET, [&](int v) { r.octoff = std::uint8_t(v); });
    take(NP_NOTE_OFFSET_ID, MNF_NOTE_OFFSET, [&](int v) { r.noff = std::int8_t(v); });
    // An empty list gives -1, which the clamp turns into 0; MNF_CHANNEL tells whether the channel
    // counts. Row 9 gives 0x99.
    r.status = std::uint8_t(0x90 | std::clamp(combo(NP_CHANNEL_ID)->GetSelection(), 0, 15));
    // Replaces the low four bits and keeps the high ones: 0x30 with row 5 becomes 0x35.
    r.cchn = std::uint8_t((r.cchn & 0xF0) | std::clamp(combo(NP_COMPILED_CHANNEL_ID)->GetSelection(), 0, 15));
    p.take_check(MNF_WRAP, EVF_WRAP, check(NP_WRAP_ID)->Get3StateValue());
    p.take_check(MNF_PLAY_SLASH, EVF_PLAY_SLASH, check(NP_PLAY_SLASH_ID)->Get3StateValue());
    p.take_check(MNF_NO_TONIC_OVERRIDE, EVF_NO_TONIC_OVERRIDE, check(NP_NO_TONIC_ID)->Get3StateValue());
    p.take_check(MNF_NOFF_ABS, EVF_NOFF_ABS, check(NP_NOFF_ABS_ID)->Get3StateValue());
    // Both the type and the row are -1 when nothing is chosen.
    p.take_compiled(chosen_type(), combo(NP_VALUE_ID)->GetSelection(), m_riff_host);
    end_dialog(IDOK);
}
