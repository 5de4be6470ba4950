#pragma once
// "Note Properties - Multiple Notes": starts with every field empty and undetermined and
// returns only what the user filled in or changed (m_properties), which the caller
// applies to the notes in scope. It changes no event itself.
#include "core/pianoroll/piano_roll_note_properties.h"
#include "core/model/CTimeSigEventList.h"
#include "gui/pianoroll/CNotePropertiesBaseDlg.h"

class CMultiNotePropertiesDlg : public CNotePropertiesBaseDlg {
public:
    explicit CMultiNotePropertiesDlg(wxWindow* parent) : CNotePropertiesBaseDlg(parent, true) {}

    // A riff: one signature at clock 0 (the window's first measure).
    void set_time_sig(int numerator, int denominator) { set_single_time_sig(m_time_sigs, numerator, denominator); }
    // A song track: the song's map, starting at clock 0.
    void set_song_time_sigs(const CTimeSigEventList& song_map) { copy_song_time_sigs(song_map, m_time_sigs); }

    // After OK: the change flags and the values.
    MULTI_NOTE_PROPERTIES m_properties;
    CTimeSigEventList m_time_sigs;

protected:
    void on_init() override;
    void fill_fields() override;
    int current_value() const override { return m_properties.result.cval; }
    void on_type_changed() override;
    void on_ok() override;
};
