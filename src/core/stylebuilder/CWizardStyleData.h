#pragma once
// What the pages of the Style Builder share: the band style being made or edited,
// where it goes in the song, and the tracks and measures a band style is made from.
// Also the start requests other windows leave for the next Style Builder.
#include <array>
#include <cstdint>
#include <string>

class CSong;

// Page codes; any code outside 1-10 shows the first page.
enum STYLE_BUILDER_PAGE : int {
    SB_PAGE_MAIN = 0,
    SB_PAGE_CREATE_BAND_STYLE = 1,
    SB_PAGE_FROM_SCRATCH = 2,
    SB_PAGE_FROM_MIDI_FILE = 3,
    SB_PAGE_LOCATION = 4,
    SB_PAGE_ADD_MUSICIANS = 5,
    SB_PAGE_EDIT_EXISTING = 6,
    SB_PAGE_SELECT_TRACKS = 7,
    SB_PAGE_SELECT_MEASURES = 8,
    SB_PAGE_REFERENCE_CHORD = 9,
    SB_PAGE_LAUNCH_MIDI_TO_STYLE = 10,
};

class CWizardStyleData {
public:
    virtual ~CWizardStyleData() = default;

    // The riff measures from the song's time selection; 0 and 1 without one.
    void set_measures_from_selection(CSong& song);
    // Which tracks the MIDI path reads: the selected ones (all when none is and
    // all_if_none), less those without events in the riff measures (check_range) or
    // blank and empty (otherwise).
    void collect_track_flags(CSong& song, bool check_range, bool all_if_none);

    std::string m_band_style_name;
    int m_time_sig_numerator = 4;
    int m_time_sig_denominator = 4;
    int m_rock_feel = 0;
    int m_light_feel = 0;
    int m_place_measure = 0;       // zero-based
    int m_loop_from_measure = 0;   // zero-based, inclusive: measures 1 thru 8 on screen
    int m_loop_to_measure = 7;
    uint32_t m_band_style_id = 0;  // 0 while none exists
    int m_band_style_exists = 0;
    int m_create_mode = 2;         // 0 edit, 1 musicians of another band style (or MIDI), 2 empty
    std::array<int, 256> m_track_flags{};
    int m_riff_from_measure = 0;   // zero-based, inclusive
    int m_riff_to_measure = 0;
    uint8_t m_ref_root = 0;        // 0 = C ... 11 = B
    uint8_t m_ref_chord_type = 0;  // index of the chord table: 0 major, 1 minor
    int m_riff_source_read = 0;    // the measures and tracks of a just opened MIDI file were read
};

// Left by other windows just before they run the Style Builder command; the first
// page of the next Style Builder acts on the first set one (in this order).
extern int g_style_builder_midi_file_pending;
extern uint32_t g_style_builder_band_style_id;
extern int g_style_builder_create_pending;
