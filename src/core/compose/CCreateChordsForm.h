#pragma once
// What the "Create Chords From Track Data" dialog shows and takes back, without the
// window: its fields load from and store into the working settings, so the dialog
// only moves text and selections between these fields and its controls.
#include "core/song/create_chords_settings.h"

#include <cstdint>
#include <string>
#include <vector>

class CSong;

class CCreateChordsForm {
public:
    static constexpr int MIN_NOTES_REQUIRED = 2;
    static constexpr int MAX_NOTES_REQUIRED = 12;

    CCreateChordsForm(CSong& song, CREATE_CHORDS_SETTINGS& settings);

    void load();
    void store();
    // "&All": the whole song.
    void select_all();
    // The root method radio buttons changed (-1: none selected).
    void set_root_method(int method);
    // The bass controls show only while the bass track supplies the roots.
    bool bass_controls_visible() const { return m_root_method == 2; }

    // ---- the fields, as the controls show them ----
    std::string m_from_text;   // measure.beat.tick
    std::string m_thru_text;
    std::string m_chord_low;   // note names
    std::string m_chord_high;
    std::string m_bass_low;
    std::string m_bass_high;
    int m_notes_required = 3;
    bool m_score_sevenths = true;
    bool m_score_repeated = false;
    int m_root_method = 1;     // -1 when no radio button is set
    std::vector<std::string> m_track_rows;  // "%i: %s"
    std::vector<bool> m_track_selected;
    int m_bass_row = 0;        // -1 when the combo has no selection

private:
    int row_of_track(uint32_t id) const;
    uint32_t track_of_row(int row) const;

    CSong& m_song;
    CREATE_CHORDS_SETTINGS& m_settings;
    std::vector<uint32_t> m_track_ids;
};
