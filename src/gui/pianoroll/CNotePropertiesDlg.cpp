/*
 * Shows one note's properties and writes them back to that note on OK. The setup picks the time
 * signature map and copies the note into the fields; OK records an undo step, gathers the fields
 * into a NOTE_PROPERTIES and applies it. The caller sets the pointers before the run and must keep
 * the note alive until the dialog ends.
 */
#include "gui/pianoroll/CNotePropertiesDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CValueEdit.h"
#include "core/pianoroll/piano_roll_note_properties.h"
#include "core/model/CTimeSigEventList.h"
#include "core/model/compiled_note_types.h"
#include "core/song/CSong.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <wx/checkbox.h>

// One map serves every caller, and fill_fields() overwrites it each time a riff's dialog opens. It
// shows the last signature set, so don't keep the reference to remember an earlier one.
CTimeSigEventList& riff_note_properties_time_sigs() {
    static CTimeSigEventList map;
    return map;
}

void CNotePropertiesDlg::on_init() {
    // Must be set before the base setup, which uses it to choose the default type, the hidden
    // fields and the help page.
    m_riff_host = m_riff != nullptr;
    CNotePropertiesBaseDlg::on_init();
}

void CNotePropertiesDlg::fill_fields() {
    if (m_riff_host || !m_song) {
        m_time_sigs = &riff_note_properties_time_sigs();
        // 4/4 stands when there is no window to ask.
        int numerator = 4, denominator = 4;
        if (m_wnd) {
            const PIANO_ROLL_MEASURE& first = m_wnd->model().m_measures.entry(0);
            numerator = first.numerator;
            denominator = first.denominator;
        }
        set_single_time_sig(*m_time_sigs, numerator, denominator);
    } else {
        m_time_sigs = &m_song->m_time_sig_list;
    }
    // The time mode is set before the value, so that the value is shown by this map. This happens
    // even without a note.
    edit(NP_TIME_ID)->set_time_mode(m_time_sigs, true);
    if (!m_note) return;
    const NOTE_PROPERTIES p = note_properties_of(*m_note);
    // The field holds an int, so larger clock counts are capped.
    edit(NP_TIME_ID)->set_value(int(std::min<std::uint32_t>(p.clocks, 0x7FFFFFFF)));
    edit(NP_NOTE_ID)->set_value(p.note);
    combo(NP_CHANNEL_ID)->SetSelection(p.channel);
    edit(NP_DURATION_ID)->set_value(p.duration);
    edit(NP_VELOCITY_ID)->set_value(p.velocity);
    const char* type_name = compiled_note_type_name(m_note->ctype, false);
    CColorComboBox* types = combo(NP_TYPE_ID);
    // The name must match a list entry exactly, including case. A missing or empty name leaves the
    // list without a choice.
    types->SetSelection(type_name && *type_name ? types->FindString(wxString::FromUTF8(type_name), true) : wxNOT_FOUND);
    combo(NP_COMPILED_CHANNEL_ID)->SetSelection(p.compiled_channel);
    edit(NP_NOTE_OFFSET_ID)->set_value(p.note_offset);
    edit(NP_OCTAVE_ID)->set_value(p.octave_offset);
    check(NP_WRAP_ID)->SetValue(p.wrap);
    check(NP_NO_TONIC_ID)->SetValue(p.no_tonic_override);
    check(NP_NOFF_ABS_ID)->SetValue(p.noff_abs);
    check(NP_PLAY_SLASH_ID)->SetValue(p.play_slash);
}

int CNotePropertiesDlg::current_value() const { return m_note ? m_note->cval : 0; }

void CNotePropertiesDlg::on_ok() {
    if (!m_note) {
        end_dialog(IDCANCEL);
        return;
    }
    // The undo step has to be recorded while the note still has its old values.
    if (m_wnd) m_wnd->record_undo(m_undo_name.c_str());
    NOTE_PROPERTIES f;
    // Negative times become 0, since the cast would turn them into huge clock counts.
    f.clocks = std::uint32_t(std::max(edit(NP_TIME_ID)->get_value(), 0));
    f.note = edit(NP_NOTE_ID)->get_value();
    f.velocity = edit(NP_VELOCITY_ID)->get_value();
    f.duration = edit(NP_DURATION_ID)->get_value();
    f.channel = combo(NP_CHANNEL_ID)->GetSelection();
    f.ctype = chosen_type();
    f.cval = combo(NP_VALUE_ID)->GetSelection();
    f.compiled_channel = combo(NP_COMPILED_CHANNEL_ID)->GetSelection();
    f.octave_offset = edit(NP_OCTAVE_ID)->get_value();
    f.note_offset = edit(NP_NOTE_OFFSET_ID)->get_value();
    f.wrap = check(NP_WRAP_ID)->GetValue();
    f.play_slash = check(NP_PLAY_SLASH_ID)->GetValue();
    f.no_tonic_override = check(NP_NO_TONIC_ID)->GetValue();
    f.noff_abs = check(NP_NOFF_ABS_ID)->GetValue();
    m_time_changed = apply_note_properties(*m_note, f, m_riff_host) ? 1 : 0;
    // Set whether or not the time changed; m_time_changed tells the caller if the note must be
    // moved.
    m_new_time = f.clocks;
    end_dialog(IDOK);
}
