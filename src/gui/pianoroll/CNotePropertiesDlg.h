#pragma once
// "Note Properties": edits every field of one note in place at OK, after the undo item.
// A new time is only reported (m_time_changed, m_new_time): the caller moves the note
// within its list.
#include "gui/pianoroll/CNotePropertiesBaseDlg.h"

#include <cstdint>
#include <string>

class CSong;
class CTimeSigEventList;
struct EVENT32;
struct RIFF;

class CNotePropertiesDlg : public CNotePropertiesBaseDlg {
public:
    explicit CNotePropertiesDlg(wxWindow* parent) : CNotePropertiesBaseDlg(parent, false) {}

    // Given by the caller before run.
    EVENT32* m_note = nullptr;
    CSong* m_song = nullptr;
    RIFF* m_riff = nullptr;
    std::string m_undo_name;
    // After OK.
    int m_time_changed = 0;
    std::uint32_t m_new_time = 0;
    // The map the Time field reads: the song's, or in a riff the window's first measure.
    CTimeSigEventList* m_time_sigs = nullptr;

protected:
    void on_init() override;
    void fill_fields() override;
    int current_value() const override;
    void on_ok() override;
};

// The one map of the riffs' Note Properties, made on first use.
CTimeSigEventList& riff_note_properties_time_sigs();
