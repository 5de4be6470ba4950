#pragma once
// The parts of the style tree's new, save and MIDI import commands that need no window:
// what a new musician gets from the Select Musician Type answers, which entries that
// dialog preselects, the tool bar's new-musician presets, how a groove or riff is
// written, and how the first track of a MIDI file replaces a riff's events.
#include "core/styles/style_records.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEventList;
class CMidiImportTrack;
class CSong;
class CUndoManager;
struct STYLE_PATCH_TABLE;

// ---- Select Musician Type ----
inline constexpr std::array<const char*, 6> COMPOSER_TYPE_NAMES = {"Drums",  "Bass",    "Rhythm",
                                                                   "Melody", "Harmony", "Drum Fills"};
inline constexpr std::array<const char*, 8> MUSICIAN_TYPE_NAMES = {
    "Drummer", "Percussionist", "Bass", "Rhythm 1", "Rhythm 2", "Rhythm 3", "Rhythm 4", "Melody"};
inline constexpr int DEFAULT_COMPOSER_TYPE = COMPOSER_RHYTHM, DEFAULT_MUSICIAN_TYPE = MUSICIAN_RHYTHM_1;
inline constexpr const char* DEFAULT_STYLE_PATCH_NAME = "Acoustic Grand Piano";
inline constexpr const char* USE_DEFAULT_VOICING_TABLE = "Use Default";

// What the dialog starts from.
struct MUSICIAN_TYPE_REQUEST {
    std::string style_patch_name;      // empty: DEFAULT_STYLE_PATCH_NAME
    std::string voicing_table_name;
    int composer_type = -1;            // -1: the default
    int musician_type = -1;
};
// What the user chose.
struct MUSICIAN_TYPE_CHOICE {
    int style_patch = 0;       // index in the style patch table
    int composer_type = DEFAULT_COMPOSER_TYPE;
    int musician_type = DEFAULT_MUSICIAN_TYPE;
    int voicing_table = 0;     // 0 "Use Default", k the store's table k-1
    std::string name;          // empty: the style patch's name
    bool auto_assign = false;
};

// The index of the last entry named like `name` (ignoring case); 0 when none is.
int preselected_style_patch(const STYLE_PATCH_TABLE& table, const std::string& name);
// The list position of the last voicing table named like `name` (its index plus 1);
// 0, "Use Default", when none is.
int preselected_voicing_table(const ISR_SONG* store, const std::string& name);
// The dialog's starting answers for a request.
MUSICIAN_TYPE_CHOICE initial_musician_type_choice(const MUSICIAN_TYPE_REQUEST& request, const ISR_SONG* store,
                                                  const STYLE_PATCH_TABLE& table);
// The voicing table entries of the dialog: "Use Default", then the store's tables.
std::vector<std::string> voicing_table_entries(const ISR_SONG* store);

// The choice made the musician's own (a musician add_musicians has just appended).
void apply_musician_type_choice(MUSICIAN_STYLE& musician, const MUSICIAN_TYPE_CHOICE& choice, const ISR_SONG* store);

// The tool bar's new-musician commands; null for any other command.
struct NEW_MUSICIAN_PRESET {
    int command;
    const char* style_patch_name;   // "" none
    int composer_type;
    int musician_type;
};
const NEW_MUSICIAN_PRESET* new_musician_preset(int tool_command);

// ---- saving ----
// Writes the groove as a file holds it: neither muted nor soloed, with `weight`. The
// groove in the song stays as it was.
int save_groove_as_file(CSong& song, const std::string& path, VORBIN_STYLE& groove, int weight);
// Writes the riff without its solo flag (muted stays); the riff stays as it was.
int save_riff_as_file(CSong& song, const std::string& path, RIFF& riff);

// ---- MIDI into a riff ----
// The first track with more than one event (its End Of Track counted); null for none.
const CEventList* riff_import_source(const std::vector<std::unique_ptr<CMidiImportTrack>>& tracks);
// When every event with a channel up to the End Of Track has the same channel, the
// channels are taken off (the riff then plays on its musician's channel). True when they were.
bool strip_single_channel(EVENT32* events, std::uint32_t count);
// Replaces the riff's events by the track's (one undo item first, when `undo` is given),
// keeps one channel only as above and marks the riff not compiled. A track of more
// events than a riff holds is refused with ERR_MAX_EVENTS_EXCEEDED and the riff stays
// as it was; 0 on success; -1 when the undo item could not be recorded.
int import_events_into_riff(CSong& song, RIFF& riff, const CEventList& source, CUndoManager* undo);
inline constexpr const char* IMPORT_MIDI_INTO_RIFF_UNDO = "Import MIDI File Into Riff";
