#pragma once
// What one run of the Load Grooves dialog does to its musician: the grooves (or
// transitions) it adds for a sample or for good, and taking them out again with the
// mute and solo flags the musician had when the dialog opened, so that a Cancel leaves
// the musician as it was.
//
// The musician and band style are kept by id: a failed load puts back the style
// store's arrays, which moves every record.
#include <cstdint>
#include <string>
#include <vector>

class CSong;
struct BAND_STYLE;
struct MUSICIAN_STYLE;

struct LOAD_GROOVES_DEFAULTS {
    int weight = 50;
    // The transition percentages a musician gets when all three of its are 0.
    int into_chord = 100, into_riff = 20, into_note = 10;
};

class CLoadGroovesSession {
public:
    CLoadGroovesSession(CSong& song, MUSICIAN_STYLE* musician, bool transitions);

    // Null when the musician (or its band style) no longer resolves.
    MUSICIAN_STYLE* musician() const;
    BAND_STYLE* band_style() const;
    bool transitions() const { return m_transitions; }
    int existing_count() const { return m_existing_count; }

    // Deletes what was added, last first, and puts back every remaining item's mute and
    // solo bits; the deletion's error code (the flags are put back anyway).
    int remove_added();
    // The files, in order, each a new item at the end named after its file; a file that
    // cannot be read is left out and the others load all the same. The first failure's
    // code; with `failures`, each failing file's message (naming it) goes there instead.
    int load(const std::vector<std::string>& paths, std::vector<std::string>* failures = nullptr);
    // Whether some load of the run brought an item (a run of unreadable files did not).
    bool loaded_any() const { return m_loaded_any; }
    // Mute, unsolo every item the musician had at the start (a sample of only the new ones).
    void mute_existing();
    // The added items get the default weight and lose their flags. With `drum_note` set,
    // a drum musician's added grooves play every compiled drum note as that note. A
    // transitions run gives a musician without any transition percentage the defaults.
    void prepare_added(std::uint8_t drum_note, const LOAD_GROOVES_DEFAULTS& defaults);

    // Whether the last preparing set the transition percentages; reading clears it.
    bool take_transition_pct_set();
    // The three transition percentages back to 0 (the user did not keep the defaults).
    void clear_transition_pct();

private:
    CSong& m_song;
    std::uint32_t m_musician_id;
    bool m_transitions;
    int m_existing_count = 0;
    std::vector<std::uint8_t> m_saved_mute, m_saved_solo;
    bool m_transition_pct_set = false;
    bool m_loaded_any = false;
};

// Every compiled drum note (system or absolute) of the riff's note-ons becomes `note`,
// up to the riff's event count or its end of track.
void force_riff_drum_notes(struct RIFF& riff, std::uint8_t note);
