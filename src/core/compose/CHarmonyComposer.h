#pragma once
// Harmony musicians play no riffs: each follows another track and adds up to five
// voices of harmony notes to its notes, a chosen interval above or below in a scale
// that follows the chord in force. Tracks that follow each other are composed in
// passes; results are written over the range only when every section succeeded.
#include "core/compose/CComposerCore.h"
#include "core/model/CEventList.h"
#include "core/styles/composer_settings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CSongTrack;
struct BAND_STYLE;
struct MUSICIAN_STYLE;

// harmonise_section's result when harmony tracks follow each other in a circle or
// follow a track that is never composed.
inline constexpr int HARMONY_CIRCULAR_NESTING = -1001;

// Interval kinds of a harmony row.
inline constexpr uint8_t HARMONY_UNISON = 0;
inline constexpr uint8_t HARMONY_OCTAVE_UP = 1;
inline constexpr uint8_t HARMONY_OCTAVE_DOWN = 2;
inline constexpr uint8_t HARMONY_FIRST_CHORD_TONE_KIND = 27;
inline constexpr int HARMONY_INTERVAL_KINDS = 37;

// Name of an interval kind as the row lists show it ("Unison", "3rd Scale Tone Up" ...);
// kinds above 36 read as 36.
const char* harmony_interval_name(int kind);
// Signed step of an interval kind: semitones for 1 and 2, scale tones for 3-26,
// chord tones for 27-36.
int harmony_interval_step(int kind);

class CHarmonyComposer : public CComposerCore {
public:
    CHarmonyComposer();
    virtual ~CHarmonyComposer();

    // The tracks to compose (set by the caller, not owned).
    std::vector<CSongTrack*>* m_tracks = nullptr;

    // 1 when composed, 0 otherwise (error code set for core failures; the circular
    // nesting warning already shown).
    int compose();
    int harmonise_section(BAND_STYLE* band_style, uint32_t start, uint32_t end);
    int harmonise_musician(MUSICIAN_STYLE* musician, BAND_STYLE* band_style, uint32_t start, uint32_t end,
                           CSongTrack* destination, CSongTrack* source);
    CEventList* output_for(CSongTrack* track);
    static uint8_t choose_row_interval(int voice, const HARMONY_COMPOSER_SETTINGS& settings);
    static int step_tones(int note, int steps, const uint8_t mask[12], int root, bool chord_mode);
    static int step_tones_up(int note, int steps, const uint8_t mask[12], int root, bool chord_mode);
    static int step_tones_down(int note, int steps, const uint8_t mask[12], int root, bool chord_mode);

    std::map<CSongTrack*, CEventList*> m_outputs;
    std::set<uint32_t> m_composed_tracks;  // ids of the tracks composed in this run
    std::vector<std::unique_ptr<CEventList>> m_output_lists;

private:
    void harmonise_note(const EVENT32& note, const HARMONY_COMPOSER_SETTINGS& s, const BAND_STYLE& band_style,
                        CEventList& out);
    bool is_composed_track(const CSongTrack* track) const;
    // Scale mode of the notes (0 chord notes, 1 pentatonic, 2 major scale) and the chord
    // of the previous note, for redrawing the mode at chord changes.
    int m_scale_mode = 0;
    bool m_have_previous_chord = false;
    uint8_t m_previous_root = 0;
    uint8_t m_previous_type = 0;
};
