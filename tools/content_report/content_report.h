#pragma once
// What a musician listens for in the shipped content, measured: band styles (and the
// grooves of the groove libraries) composed over a few progressions, each part's notes
// judged against the chords and the other parts, the song exported as a Standard MIDI
// File in both formats and each track rendered alone through the built-in synthesizer.
#include "core/song/CSong.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <map>
#include <memory>
#include <optional>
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

// Drum fills: dB of the quietest and the loudest fill over the bar of groove it closes
// (the groove drummer's track alone in the bar before the fill); none measured while
// quietest > loudest.
struct FILL_LIFTS {
    double quietest = std::numeric_limits<double>::infinity();
    double loudest = -std::numeric_limits<double>::infinity();
    bool measured() const { return quietest <= loudest; }
    void add(double lift) {
        quietest = std::min(quietest, lift);
        loudest = std::max(loudest, lift);
    }
    void add(const FILL_LIFTS& o) {
        quietest = std::min(quietest, o.quietest);
        loudest = std::max(loudest, o.loudest);
    }
};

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
    // Lines (melody, harmony): notes heard with a comping chord (a rhythm part's notes
    // sounding with them), those doubling one of its keys and those under its top note.
    int with_comping = 0, doubling_comping = 0, under_comping = 0;
    int low_note = 127, high_note = 0, out_of_range = 0;   // notes played; those outside the musician's range
    double sounding_clocks = 0, song_clocks = 0;   // how long a note of the part sounds, of the song's length
    int bars = 0, silent_bars = 0;                 // harmonic parts (bass, rhythm)
    int cut_at_changes = 0;                        // harmonic parts: a held note cut at a chord change, then silence
    int pieces = 0, groove_changes = 0;            // riffs drawn and how often the groove changed
    int figure_returns = 0;                        // lines over the band: the most one figure is heard in a song
    int timekeeper_changes = 0, phrase_breaks = 0; // drummers: timekeeper or backbeat drum changed at a bar line; inside a 4-bar phrase
    int velocity_min = 127, velocity_max = 0;
    double velocity_sum = 0, velocity_squares = 0;
    int order_faults[2] = {0, 0};                  // note-on then note-off of one key at one clock, formats 0 and 1
    struct LOUDNESS_SUM {
        double power = 0;                          // mean square of the solo render while the part sounds
        double song_power = 0;                     // the same over the whole song, rests too
        int songs = 0;
        FILL_LIFTS fills;
    };
    std::map<std::string, LOUDNESS_SUM> loudness;  // by SoundFont name
    // dBFS of the part's mean over its songs rendered with the SoundFont, while it sounds
    // or over the whole song; none when it was not rendered.
    std::optional<double> decibels_on(const std::string& soundfont) const;
    std::optional<double> song_decibels_on(const std::string& soundfont) const;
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
// A General MIDI SoundFont the balance is judged on.
struct SOUNDFONT {
    std::string name;   // its file's stem: "TimGM6mb", "FluidR3_GM"
    std::string path;
};
// The distribution's two General MIDI SoundFonts, those found: TimGM6mb (the one the
// program's dependencies install) and FluidR3 (the fuller one many machines have, which
// then becomes the default), each under /usr/share/sounds/sf2/. $VORBEL_FLUIDR3_SF2 names
// a FluidR3_GM.sf2 outside it, such as one unpacked from its package without installing it.
std::vector<SOUNDFONT> judged_soundfonts();

// With SoundFonts, each track is also rendered with each for its loudness (slow: seconds a song).
SONG_FIGURES measure_song(COMPOSED_SONG& song, const std::vector<SOUNDFONT>& render = {});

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

// Each track of a format-1 export played alone through the built-in synthesizer with a
// SoundFont (its notes, on its channels as the song sets them up: a drum fill track
// sounds on its drummer's kit), as the mean square of each 50 ms window. Holds no
// track when the SoundFont does not load. The synthesizer of a SoundFont is loaded once
// and kept for the next song.
class SoloRender {
public:
    static constexpr double WINDOW_S = 0.05;
    struct TRACK {
        std::vector<double> windows;   // mean square of each window
        std::vector<bool> sounding;    // whether one of the track's notes sounds in it
    };
    SoloRender(const std::string& smf_bytes, const SOUNDFONT& soundfont, double sample_rate = 22050);
    std::vector<std::string> tracks() const;   // by name, those with notes
    // Over the windows in which one of the track's notes sounds: its loudness while it
    // plays, whatever its rests. 0 when the track has no note.
    double sounding_power(const std::string& track) const;
    // Over every window of a span of the song's clocks (120 a quarter), rests too.
    double span_power(const std::string& track, uint32_t from, uint32_t to) const;

private:
    std::map<std::string, TRACK> m_tracks;
    std::function<double(uint32_t)> m_seconds;   // of a clock of the song
};
double decibels(double power);

// The balance a band style's parts are held to, on each SoundFont, in dB of each part's
// loudness over its songs: the comping (rhythm and harmony parts) within COMPING_DB of
// the bass, the drums no more than DRUMS_UNDER_BASS_DB under it, every fill as loud as
// the bar of groove it closes and at most FILL_LIFT_DB over it, and no part more than
// OVER_BAND_DB over the rest of the band (the mean of the other parts).
inline constexpr double COMPING_DB = 4, DRUMS_UNDER_BASS_DB = 4, FILL_LIFT_DB = 6, OVER_BAND_DB = 10;
struct PART_LEVEL {
    std::string name;
    int composer_type;
    double db;
    FILL_LIFTS fills = {};   // drum fills
};
// What misses the goals, one line each ("Vibes 8.6 dB under the Bass"); empty when none does.
std::vector<std::string> balance_faults(const std::vector<PART_LEVEL>& parts);

// The printed report. Band styles: each file of "<content>/Band Styles" over every
// progression with seeds 1 and 2, a row per part (tracks rendered for seed 1 with each
// judged SoundFont when `render`, and the balance judged on each). Groove libraries:
// each groove file of "<content>/Grooves" played alone by the musician it was written
// for (its band style's, or its musician library's).
struct REPORT_OPTIONS {
    std::string content_dir;   // the generated content (the build's content/ folder)
    bool band_styles = true, grooves = true, render = true;
};
void print_report(const REPORT_OPTIONS& options, std::ostream& out);

}  // namespace content_report
