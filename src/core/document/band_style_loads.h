#pragma once
// Band styles brought into a song from the chord sheet: a band style file placed by one
// of the four load modes, the drum musicians of a drum style file into a band style, a
// musician style file, an empty new band style and the removal of the current measure's
// band style change. Each records its undo item in the song's undo manager, changes the
// song and sends the update hints with `sender` (the view that asked); errors go to
// report_error. The callers stop playback and repaint.
#include "core/song/load_style_options.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class CSong;
struct BAND_STYLE;
struct MUSICIAN_STYLE;

// The undo item of a style command (the song and its styles); true when recorded or
// when the song keeps no history.
bool record_style_undo(CSong& song, const char* name);
// A load that cannot change the song must record nothing (no undo item, no modified
// mark): it reads the file into a scratch song with `read` first. 0, or the failure
// named for the user (ERR_USE_ERROR_STRING).
int read_style_file_alone(const std::string& path, const std::function<int(CSong&)>& read);
// The same for a band style file, which must bring a band style ("No band styles were
// loaded." otherwise), a musician style file, read into a band style of its own, and a
// riff file, read into a groove of its own.
int read_band_style_file_alone(const std::string& path);
int read_musician_style_file_alone(const std::string& path);
int read_riff_file_alone(const std::string& path);
// Drops the item of a command that then changed nothing.
void discard_style_undo(CSong& song);
// Marks the song's document modified.
void set_song_modified(CSong& song);

// Drummers: a drum or drum fill composer, a drum musician type, or a drum style patch.
bool is_drum_musician(const MUSICIAN_STYLE& musician);

// Merges a band style file and places its band style at `target` (a measure start).
// Stores the melody and bass options first, also for an empty path. 1 when a band style
// was loaded, else 0 ("No band styles were loaded." when the file held none).
// An ending that then directly follows the loaded band style is replaced by the loaded
// file's own ending ("Endings/<name> Ending.bsty" beside it; band_style_ending_path),
// played on the loaded musicians' tracks, in the same undo step; an ending placed after
// another band style stays. What the load did besides placing the band style goes into
// `notes`, a sentence each, for the status bar, and so does a time signature of the band
// style's other than its measures' (band_style_meter_note).
int load_band_style_into_song(CSong& song, const std::string& path, uint32_t target,
                              const LOAD_STYLE_OPTIONS& options, void* sender,
                              std::vector<std::string>* notes = nullptr);
// The status bar's one line on a band style load: its notes in order ("" for none).
std::string band_style_load_status(const std::vector<std::string>& notes);

// The note for a band style whose time signature differs from that of measures it plays
// on: "Waltz" is a 3/4 band style, loaded onto 4/4 measures (from measure 5). Empty when
// every measure it plays on is in its time signature, or it has none.
std::string band_style_meter_note(CSong& song, const BAND_STYLE& band_style);

// Replaces the drummers of `band_style` by those of the drum style file. The target is
// touched only once the file is known to hold drummers. 1 on success, else 0.
int load_drum_style_into_band_style(CSong& song, const std::string& path, BAND_STYLE* band_style, bool no_undo,
                                    void* sender);

// Appends the musicians of a musician style file to the band style in force at the song
// position, or to a new band style placed at the position's measure when none is.
// 1 on success, else 0.
int load_musician_style_into_song(CSong& song, const std::string& path, void* sender);

// The largest 1-based measure whose start and end clocks fit the song's 32-bit clocks.
int last_placeable_measure(CSong& song);
// An empty band style on the 1-based measure: a change starting inside the measure takes
// it, else a new change at the measure start. False when nothing changed.
bool add_new_band_style_at_measure(CSong& song, int measure);

// The band style change in force at the song position, when it lies in the position's
// own measure (what Delete Current Band Style removes).
bool has_current_measure_band_style(CSong& song);
void delete_current_band_style(CSong& song, void* sender);

// Band styles no change names any more are deleted after an edit when the setting asks
// for it: construct before the edit, `finish` after it; true when some were deleted.
class CBandStyleOrphanCleanup {
public:
    explicit CBandStyleOrphanCleanup(CSong& song);
    bool finish();

private:
    CSong& m_song;
    std::unordered_map<uint32_t, bool> m_ids;
};
