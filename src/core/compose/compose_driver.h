#pragma once
// The compose command's engine room: compose modes, the parameter block every composer
// of one compose call shares, and the narrow calls through which the driver reaches
// the main, harmony and progression composers. Tests replace those calls through
// g_compose_engine to watch the driver without running real composers.
#include "core/model/CChordEventList.h"
#include "core/model/CCompEventList.h"
#include "core/model/CEventList.h"
#include "core/model/CKeySigEventList.h"
#include "core/model/CTempoEventList.h"
#include "core/model/CTimeSigEventList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMainComposer;
class CProgressionEventList;
class CSong;
class CSongTrack;
struct MUSICIAN_STYLE;

enum COMPOSE_MODE : int32_t {
    COMPOSE_ALL_TRACKS = 0,
    COMPOSE_SELECTED_TRACKS = 1,
    COMPOSE_CURRENT_TRACK = 2,
    COMPOSE_INSTRUMENT_TRACKS = 3,
    COMPOSE_DRUM_TRACKS = 4,
    COMPOSE_DRUM_FILLS = 5,
    COMPOSE_HARMONY = 6,
    COMPOSE_PROGRESSION = 7,
};

// Mode items of a track's mode list (EVENT32 status 0x80, data1 = mode).
inline constexpr uint8_t MODE_ITEM_STATUS = 0x80;

inline constexpr const char* COMPOSE_LOG_FILE_NAME = "VORBEL Rozavediradi compose log.txt";
inline constexpr const char* NO_BAND_STYLES_TEXT = "There are no band styles to compose.";

// The parameter block of one compose call: the template every composer copies.
struct COMPOSE_PARAMETERS {
    CSong* song = nullptr;
    uint32_t from = 0xFFFFFFFFu;
    uint32_t thru = 0xFFFFFFFFu;
    uint32_t alignment_clocks = 960;
    CCompEventList* band_style_list = nullptr;
    CCompEventList* musician_list = nullptr;
    CTempoEventList* tempo_list = nullptr;
    CTimeSigEventList* time_sig_list = nullptr;
    CKeySigEventList* key_sig_list = nullptr;
    CChordEventList* chord_list = nullptr;
    const uint8_t* drum_note_map = nullptr;
    // The main composer leaves the riff marks out of its events: the caller strips them.
    bool drop_riff_marks = false;
};

// What a composer run reports: its result (0 failure) and, on failure, its code and text.
struct COMPOSER_STATUS {
    int result = 0;
    uint16_t error_code = 0;
    std::string error_text;
};
// What a failed run tells the user: the composer's own text, never its code.
std::string composer_failure_text(const COMPOSER_STATUS& status);

// Replaceable calls into the composers. An empty member runs the built-in call.
struct COMPOSE_ENGINE {
    // A main composer over params (riffs, transitions as given); its events into out.
    std::function<COMPOSER_STATUS(const COMPOSE_PARAMETERS& params, int compose_riffs, int compose_transitions,
                                  CEventList& out)>
        main_composer;
    // The harmony composer over params.from .. params.thru for the chosen tracks.
    std::function<COMPOSER_STATUS(const COMPOSE_PARAMETERS& params, std::vector<CSongTrack*>& tracks)>
        harmony_composer;
    // The progression composer over from .. end - 1; its chords into out.
    std::function<COMPOSER_STATUS(CSong& song, uint32_t from, uint32_t end, int max_chords_per_measure,
                                  int max_measures_per_part, CChordEventList& out)>
        progression_composer;
    // The cymbal of a drum fill's crash, by the fill musician's weights.
    std::function<uint8_t(const COMPOSE_PARAMETERS& params, const MUSICIAN_STYLE& musician)> choose_crash_note;
    // Whether a crash cymbal note-on sounds within clock - window .. clock + window.
    std::function<bool(const CEventList& list, uint32_t clock, uint32_t window, const MUSICIAN_STYLE& musician,
                       const uint8_t* drum_note_map)>
        has_crash_near;
    // Told of each built-in main composer run before the composer goes (a report reads
    // the riffs it drew from its riff stream).
    std::function<void(const CMainComposer& composer)> main_composed;
};
extern COMPOSE_ENGINE g_compose_engine;

// The calls the driver makes; each goes to g_compose_engine's member when set.
COMPOSER_STATUS compose_track_with_main_composer(const COMPOSE_PARAMETERS& params, int compose_riffs,
                                                 int compose_transitions, CEventList& out);
COMPOSER_STATUS compose_harmony_tracks(const COMPOSE_PARAMETERS& params, std::vector<CSongTrack*>& tracks);
// `styles`: the progression styles to compose from; null for the song's own.
COMPOSER_STATUS compose_progression_chords(CSong& song, uint32_t from, uint32_t end, int max_chords_per_measure,
                                           int max_measures_per_part, CChordEventList& out,
                                           CProgressionEventList* styles = nullptr);
// The song's progression styles, led where the song has none yet (before its first
// progression style, or everywhere) by the progression style of each band style placed
// there, in Compose mode.
void band_style_led_progressions(CSong& song, CProgressionEventList& out);
uint8_t choose_drum_fill_crash_note(const COMPOSE_PARAMETERS& params, const MUSICIAN_STYLE& musician);
bool drum_fill_crash_near(const CEventList& list, uint32_t clock, uint32_t window, const MUSICIAN_STYLE& musician,
                          const uint8_t* drum_note_map);
// Whether one of the fill musician's cymbals is struck within from .. to.
bool drum_fill_crash_between(const CEventList& list, uint32_t from, uint32_t to, const MUSICIAN_STYLE& musician,
                             const uint8_t* drum_note_map);

// State of one compose call that the passes share.
struct COMPOSE_STATE {
    COMPOSE_PARAMETERS params;
    bool events_changed = false;
    bool tracks_changed = false;
    bool progression_composed = false;
    bool failed = false;
    // Lines of the compose log go here when logging is on.
    std::function<void(const std::string& line)> log;
};

// The drum-fill pass of a compose over punch_from .. punch_thru (both inclusive).
void run_drum_fill_pass(CSong& song, COMPOSE_STATE& state, uint32_t punch_from, uint32_t punch_thru);

// The compose mode's log text ("Unknown compose mode....\n" for other values).
const char* compose_mode_log_text(int mode);
