#pragma once
// What a musician listens for in the shipped content, measured: band styles (and the
// grooves of the groove libraries) composed over a few progressions, each part's notes
// judged against the chords and the other parts, the song exported as a Standard MIDI
// File in both formats and each track rendered alone through the built-in synthesizer.
#include "core/song/CSong.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace content_report {

// A chord progression to compose over: one chord a measure, repeated over `measures`,
// half-measure drum fills on the given measures (1-based).
struct PROGRESSION {
    std::string name;
    std::vector<std::string> chords;
    uint32_t measures;
    std::vector<uint32_t> fills;
};
// Pop C G Am F; a 12-bar blues in F; a ii-V-I cycle with extensions in C and Bb; a minor one.
const std::vector<PROGRESSION>& progressions();

struct NOTE {
    uint32_t clock, end;
    uint8_t note, velocity;
    uint8_t pitch;   // what is heard: the key moved by the pitch bend in force when it has settled
    uint32_t heard;  // from when that pitch sounds: after the bend or slide into it has arrived
};

// One riff the composer drew for a musician: where, from which groove.
struct PIECE {
    uint32_t clock;
    std::string groove, riff;
};

// One track with notes of a composed song.
struct PART {
    std::string name;
    std::string musician;     // the band style's musician that composes it; empty for none
    int composer_type = -1;   // of its track; -1 for a track no musician composes
    uint8_t channel = 0;
    bool drums = false;
    int low = 0, high = 127;     // the musician's note range (its grooves and voicings)
    std::vector<NOTE> notes;
    std::vector<PIECE> pieces;   // the riffs its musician played, in song order
};

// A band style file composed over a progression with a seed.
struct COMPOSED_SONG {
    std::unique_ptr<CSong> song = std::make_unique<CSong>();
    BAND_STYLE* band = nullptr;
    uint32_t measures = 0, measure_clocks = 480;
    std::vector<PART> parts;
};
// Throws content::TextError when the file does not load or a chord does not parse.
COMPOSED_SONG compose_band_style(const std::string& band_style_path, const PROGRESSION& progression, unsigned seed);

// What one part did in one song; sums over songs add up.
struct FIGURES {
    int song_bars = 0;                             // bars of the songs the part played in
    int notes = 0;
    int strong = 0, strong_chord_tones = 0;       // notes held a beat or more from a strong beat (pitched parts)
    int passing = 0, passing_chord_tones = 0;     // shorter notes struck on a strong beat
    int held_strangers = 0;                        // notes of half a bar or more not in the chord they start on
    int changes = 0, changes_on_bass = 0;          // bass: chord changes, with the chord's bass struck there
    int clashes = 0;                               // minor seconds and ninths against other parts, both held
    int passing_clashes = 0;                       // the same where the note outside the chord passes
    int parallel_octaves = 0;                      // top voice moving in octaves with the bass
    int low_note = 127, high_note = 0, out_of_range = 0;   // notes played; those outside the musician's range
    double sounding_clocks = 0, song_clocks = 0;   // how long a note of the part sounds, of the song's length
    int bars = 0, silent_bars = 0;                 // harmonic parts (bass, rhythm)
    int cut_at_changes = 0;                        // harmonic parts: a held note cut at a chord change, then silence
    int pieces = 0, groove_changes = 0;            // riffs drawn and how often the groove changed
    int timekeeper_changes = 0, phrase_breaks = 0; // drummers: timekeeper or backbeat drum changed at a bar line; inside a 4-bar phrase
    int velocity_min = 127, velocity_max = 0;
    double velocity_sum = 0, velocity_squares = 0;
    int order_faults[2] = {0, 0};                  // note-on then note-off of one key at one clock, formats 0 and 1
    double loudness_power = 0;                     // mean square of the solo render while the part sounds
    int loudness_songs = 0;
    void add(const FIGURES& other);
};

// A minor-second or minor-ninth rub between two parts: where, which notes, and whether
// it passes (the note outside the chord is shorter than a beat). Two notes the chord symbol itself holds (the
// root and b9 of a 7b9, the 7th and root of a maj7) do not rub: the chord asks for them.
struct CLASH {
    uint32_t clock;
    std::string a, b;
    uint8_t note_a, note_b;
    bool passing = false;
};

// The figures of one composed song, per part name (a style's parts keep their names
// over every song), and the rubs found.
struct SONG_FIGURES {
    std::map<std::string, FIGURES> parts;
    std::map<std::string, std::string> musicians;   // part name -> its musician
    std::vector<CLASH> clashes;
};
// With `render`, each track is also rendered for its loudness (slow: seconds a song).
SONG_FIGURES measure_song(COMPOSED_SONG& song, bool render);

// A note-on followed at the same clock by a note-off of the same key and channel, as a
// player reads the file (format 1: the chunks merged in order): the note is cut to nothing.
struct ORDER_FAULT {
    int chunk;
    uint8_t channel, key;
    uint32_t clock;   // in the song's clocks (120 a quarter)
};
std::vector<ORDER_FAULT> order_faults(const std::string& smf_bytes);
// The song as the program exports it (every track, the whole song) in the format.
std::string export_song(CSong& song, int format);

// Loudness of each track played alone through the built-in synthesizer from the
// format-1 export: dBFS of the mean square over the 50 ms windows in which the track
// has a note sounding. Empty when no SoundFont is found.
struct LOUDNESS {
    std::string soundfont;
    std::map<std::string, double> power;   // by track name: mean square, 0 when silent
};
LOUDNESS render_loudness(const std::string& smf_bytes, double sample_rate = 22050);
double decibels(double power);

// The printed report. Band styles: each file of "<content>/Band Styles" over every
// progression with seeds 1 and 2, a row per part (tracks rendered for seed 1 when
// `render`). Groove libraries: each groove file of "<content>/Grooves" played alone by
// the musician it was written for (its band style's, or its musician library's).
struct REPORT_OPTIONS {
    std::string content_dir;   // the generated content (the build's content/ folder)
    bool band_styles = true, grooves = true, render = true;
};
void print_report(const REPORT_OPTIONS& options, std::ostream& out);

}  // namespace content_report
