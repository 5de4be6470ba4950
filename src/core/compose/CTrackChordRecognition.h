#pragma once
// Writes a chord map from notes already recorded: replays the chord tracks' notes clock
// by clock (sustain pedal, overlapping releases and grace notes taken into account),
// names the sounding notes whenever enough of them sound, merges quick chord changes
// and snaps each chord to the eighth-note grid of its measure.
#include "core/compose/CChordRecognizer.h"
#include "core/model/CChordEventList.h"
#include "core/model/CEventList.h"

#include <cstdint>
#include <vector>

class CTempoEventList;
class CTimeSigEventList;

struct SOUNDING_NOTE {
    uint8_t note;
    uint32_t start;
    uint32_t end;     // the note's end, extended by the sustain pedal
    uint32_t length;  // end - start, at most 65000
};

// How chord roots are found.
enum : int32_t {
    ROOT_FROM_LOWEST_NOTE = 0,
    ROOT_GUESSED = 1,
    ROOT_FROM_BASS_TRACK = 2,
};

enum : int32_t {
    TRACK_CHORDS_OK = 0,
    TRACK_CHORDS_NO_CHORD_NOTES = 1,
    TRACK_CHORDS_NO_BASS_NOTES = 2,
};

class CTrackChordRecognition {
public:
    static constexpr uint32_t MAX_SOUNDING = 255;
    static constexpr uint32_t MAX_LENGTH = 65000;
    static constexpr uint32_t BASS_LOOKAHEAD_CLOCKS = 30;

    CTrackChordRecognition();
    virtual ~CTrackChordRecognition();
    CTrackChordRecognition(const CTrackChordRecognition&) = delete;
    CTrackChordRecognition& operator=(const CTrackChordRecognition&) = delete;

    // end is the first clock after the range. 1 on success; 0 with m_error set.
    int create_chords(uint32_t from, uint32_t end);

    // The end of a note ending at `end`, following the pedal through the source events
    // from index `next` on.
    uint32_t sustained_end(uint32_t next, uint32_t end, bool pedal_down) const;
    // A note-on one or two semitones away starting within the flam window after clock.
    bool find_flam_partner(uint32_t next, uint8_t note, uint32_t clock, bool pedal_down, uint32_t& partner_start,
                           uint32_t& partner_end) const;
    void advance_bass(uint32_t clock, uint32_t& cursor);
    // A packed match, or NO_CHORD_MATCH.
    uint16_t identify_sounding_chord();

    CEventList m_chord_notes;
    CEventList m_bass_notes;
    int32_t m_root_method = ROOT_FROM_LOWEST_NOTE;
    CTempoEventList* m_tempo_map = nullptr;
    CTimeSigEventList* m_time_sigs = nullptr;
    int32_t m_keep_repeated = 0;
    int32_t m_accept_sevenths = 1;
    int32_t m_notes_required = 3;
    CChordEventList m_chords;
    SOUNDING_NOTE m_sounding[256] = {};
    uint8_t m_sounding_count = 0;
    uint8_t m_bass = 255;
    CChordRecognizer* m_recognizer = nullptr;
    int32_t m_error = TRACK_CHORDS_OK;

private:
    struct CANDIDATE {
        bool group_start;
        uint32_t clock;
        uint8_t root;
        uint8_t type;
        uint8_t bass;
    };

    uint32_t ms_at(int64_t clocks, uint32_t at) const;
    uint32_t source_count() const;
    // Clock of the next group start marker after candidate index i; false when none.
    bool next_group_clock(std::size_t i, uint32_t& clock) const;
    uint32_t snap_to_eighth(uint32_t clock) const;
    void replay(uint32_t end);
    void note_on(uint32_t index, uint32_t t, bool& group_pending);
    void remove_sounding(uint32_t index);
    uint32_t earliest_end() const;
    void write_chords(uint32_t from);

    std::vector<CANDIDATE> m_candidates;
    bool m_pedal = false;
    bool m_first_chord_pending = false;
    uint32_t m_group_start = 0;
    uint32_t m_bass_cursor = 0;
};
