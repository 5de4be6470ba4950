/*
 * Puts band, drum and musician style files into a song and keeps its band style change list,
 * tempos and tracks in step. The loads read the file into a scratch song first, then record one
 * undo item, and after that touch the real song: store, change list, track assignment, modified
 * mark, views. Changes in the list name a band style by id, and records are looked up again by id
 * after steps that may move the store. The track modes of the band style that was in force travel
 * from placement to track assignment, so placement comes first. Smaller edits, such as adding a
 * new band style at a measure or deleting the current one, go through the same undo and notify
 * steps.
 */
#include "core/document/band_style_loads.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/document/CUndoManager.h"
#include "core/document/document_hints.h"
#include "core/document/measure_chords.h"
#include "core/document/song_ending.h"
#include "core/fileio/style_files.h"
#include "core/midi/style_patch_lookups.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"
#include "core/song/style_tool_hooks.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The drum style reader's "nothing to load" code: it ends a load without a message.
constexpr int ERR_DRUM_STYLE_SILENT = 133;

void update_title() {
    if (g_style_tool_hooks.update_title) g_style_tool_hooks.update_title();
}

// A song without a style store counts as 0, so a count taken before a load can be compared with
// one taken after it even when the load creates the store.
uint32_t band_style_count(const CSong& song) {
    return song.m_isr_song ? static_cast<uint32_t>(song.m_isr_song->band_styles.count()) : 0;
}

// Gives one mode per track plus a trailing 0: five tracks give six entries. The extra entry goes
// on after the modes are read, and it keeps data() usable for a song without tracks. A null band
// style gives zeros throughout.
std::vector<uint8_t> track_modes_of(CSong& song, const BAND_STYLE* band_style) {
    std::vector<uint8_t> modes(static_cast<std::size_t>(song.m_tracks.get_size()), 0);
    if (band_style) song.m_tracks.get_modes_in_band_style(band_style, modes);
    modes.resize(static_cast<std::size_t>(song.m_tracks.get_size()) + 1, 0);
    return modes;
}

// The clock of the first band style change after `clock`, or none.
bool next_change_after(CSong& song, uint32_t clock, uint32_t& next) {
    // At the highest clock, clock + 1 would wrap to 0 and the search would find the song's first
    // change instead of none.
    if (clock == UINT32_MAX) return false;
    const EVENT32* ev = song.m_band_style_list.find_next_of_kind(clock + 1, EV_BAND_STYLE);
    if (!ev) return false;
    next = ev->clocks;
    return true;
}

// The band style's tempo from `from` through the clock before the next change (through
// `from` itself when no change follows).
void tempo_over_span(CSong& song, uint32_t from, int tempo) {
    // With `from` 0 and the next change at 480 the tempo covers 0 to 479, so the next band style's
    // first clock keeps its own tempo.
    uint32_t next = 0;
    const uint32_t thru = next_change_after(song, from, next) && next > from ? next - 1 : from;
    song.m_tempo_list.ramp(from, thru, tempo, tempo, 1);
}

// The event carries just the band style's id; find_band_style turns it back into the record, so
// the record may move in the store without the change list noticing.
void insert_change(CSong& song, uint32_t clock, uint32_t id) {
    if (EVENT32* ev = song.m_band_style_list.insert_kind_at(clock, EV_BAND_STYLE, false)) set_event_id(*ev, id);
}

// Removes the band style changes from `from` through `thru`; other composition events stay.
void remove_changes(CSong& song, uint32_t from, uint32_t thru) {
    CCompEventList& list = song.m_band_style_list;
    // Events the user had selected would be removed along with the marked ones if their flags were
    // still set.
    list.clear_selection();
    for (uint32_t i = 0; i < list.count(); ++i)
        if (list[i].status == EV_BAND_STYLE && list[i].clocks >= from && list[i].clocks <= thru)
            list[i].flags |= EVF_SELECTED;
    list.remove_selected();
}

// Without the melody option the main melody players are set to Erase.
void erase_melody_unless_asked(BAND_STYLE& band_style, const LOAD_STYLE_OPTIONS& options) {
    // The musicians stay in the band style; just their track mode changes, so the melody parts are
    // still there if the mode is set differently later.
    if (!options.enable_melody)
        for (MUSICIAN_STYLE& m : band_style.musicians)
            if (m.main_melody) m.track_mode = TRACK_MODE_ERASE;
}

void finish_style_tracks(CSong& song) {
    if (!g_settings_values.style_load_disable_track_sort_after_load_style) song.sort_style_tracks();
}

// After musicians joined a band style: the style tracks in order, the views told.
void finish_musicians_added(CSong& song, void* sender) {
    finish_style_tracks(song);
    song.unlink_unassigned_tracks();
    tell_song_views(song, sender, HINT_BAND_STYLES_CHANGED);
    set_song_modified(song);
    tell_song_views(song, sender, HINT_TRACKS_CHANGED);
}

// Places the band style `id` by the effective mode; fills the track modes of the band
// style it replaces.
void place_by_mode(CSong& song, BAND_STYLE& loaded, uint32_t target, const LOAD_STYLE_OPTIONS& options,
                   std::vector<uint8_t>& modes) {
    // The id and tempo are copied out here, and the cases below write those copies into the change
    // list and the tempo list.
    CCompEventList& list = song.m_band_style_list;
    CTimeSigEventList& ts = song.m_time_sig_list;
    const uint32_t id = loaded.id;
    const int tempo = loaded.tempo;
    const bool with_tempo = options.tempo_from_style != 0;

    const EVENT32* current = list.find_current(target, EV_BAND_STYLE);
    // The requested mode is adjusted to what is at the target. With no change found there is
    // nothing to replace or splice into, so the style is inserted. An insert on a clock that
    // already has a change becomes a replace, which avoids two changes on one clock.
    int mode = clamp_load_mode(options.mode);
    if (!current) mode = LOAD_MODE_INSERT;
    else if (mode == LOAD_MODE_INSERT && current->clocks == target) mode = LOAD_MODE_REPLACE;

    switch (mode) {
        case LOAD_MODE_REPLACE:
        case LOAD_MODE_REPLACE_ALL: {
            const uint32_t old_id = event_id(*current);
            // These modes go on to the track assignment of the new band style. The insert and
            // splice cases leave the caller's zeros in place.
            modes = track_modes_of(song, song.find_band_style(old_id));
            // The clocks are gathered before the ids are rewritten: afterwards the old id can no
            // longer find the places that were replaced.
            std::vector<uint32_t> clocks;
            if (mode == LOAD_MODE_REPLACE) {
                clocks.push_back(current->clocks);
            } else {
                for (uint32_t i = 0; i < list.count(); ++i)
                    if (list[i].status == EV_BAND_STYLE && event_id(list[i]) == old_id) clocks.push_back(list[i].clocks);
            }
            for (uint32_t i = 0; i < list.count(); ++i) {
                EVENT32& ev = list[i];
                if (ev.status != EV_BAND_STYLE || event_id(ev) != old_id) continue;
                // A plain replace changes the one event in force at the target. Other places in
                // the song that use the old band style keep it.
                if (mode == LOAD_MODE_REPLACE && ev.clocks != current->clocks) continue;
                set_event_id(ev, id);
                if (mode == LOAD_MODE_REPLACE) break;
            }
            // The span of a clock ends at the next band style change, whatever its style. With the
            // new style at 0 and 1920 and another style at 960, the tempo is written over 0 to 959
            // and from 1920 to the change after that.
            if (with_tempo)
                for (uint32_t clock : clocks) tempo_over_span(song, clock, tempo);
            break;
        }
        case LOAD_MODE_SPLICE: {
            // Measures count from 0 here and `end` is exclusive. A selection takes the place of
            // the target's measure. Its last clock is looked up one below its end, so a selection
            // ending on a bar line leaves the next measure alone: with measures of 480 clocks, 0
            // to 960 gives first 0 and end 2.
            int first = ts.measure_at(target), end = first + 1;
            if (song.has_selection()) {
                first = ts.measure_at(song.get_select_from());
                end = ts.measure_at(song.get_select_to() - 1) + 1;
            }
            const uint32_t start = ts.measure_to_clocks(first);
            const uint32_t stop = ts.measure_to_clocks(end);
            // The style in force just before the splice comes back after it.
            const EVENT32* before = list.find_current(start > 0 ? start - 1 : 0, EV_BAND_STYLE);
            // A change found at or after a start above 0 was not in force before the splice, so it
            // is not brought back. At start 0 there is no earlier clock, and the change found from
            // clock 0 serves instead.
            const bool restore = before && (start == 0 || before->clocks < start);
            // The id is taken now because the event itself can be among those removed below, as it
            // is when the splice starts at 0.
            const uint32_t restore_id = before ? event_id(*before) : 0;
            // Read before the new tempo is written over the same clocks; this value comes back at
            // the end of the splice.
            const int tempo_before = song.m_tempo_list.tempo_at(start);
            // The song's ending inside the splice stays (the loaded band style's own takes
            // its place below): the song ends there, and nothing comes back after it.
            const SONG_ENDING ending = find_song_ending(song);
            // Both comparisons are strict: an ending on the first clock is replaced with the rest,
            // and one on `stop` already lies outside the splice.
            const bool ends_inside = ending.found && ending.clock > start && ending.clock < stop;
            // With start 0, stop 3840 and the ending at 1920, the changes from 0 to 1919 go, the
            // ending's change stays and nothing is added at 3840.
            const uint32_t cut = ends_inside ? ending.clock : stop;
            if (cut > start) remove_changes(song, start, cut - 1);
            insert_change(song, start, id);
            const EVENT32* at_end = list.find_next_of_kind(stop, EV_BAND_STYLE);
            const bool resumes = !ends_inside && stop > start;
            // A change that already stands on `stop` starts its own band style there, so the
            // earlier one is not put on the same clock.
            if (restore && resumes && !(at_end && at_end->clocks == stop)) insert_change(song, stop, restore_id);
            if (with_tempo) {
                // This has to follow the insertion at `stop`, because the change there is what
                // bounds the span: with start 0 and stop 960 the tempo covers 0 to 959.
                tempo_over_span(song, start, tempo);
                if (resumes && tempo_before != tempo) song.m_tempo_list.ramp(stop, stop, tempo_before, tempo_before, 1);
            }
            break;
        }
        default:
            // The change goes on the target clock itself, without moving to a bar line, and holds
            // until the next change in the list.
            insert_change(song, target, id);
            if (with_tempo) tempo_over_span(song, target, tempo);
            break;
    }
}

// The first time signature other than the band style's over a span [from, to), or null.
const EVENT32* other_meter_in(CTimeSigEventList& meters, uint32_t from, uint32_t to, const BAND_STYLE& band_style) {
    // The signature in force at `from` is tested first, then the ones that begin inside the span.
    // The first may have been set well before `from`, so its clock is not necessarily within the
    // span.
    auto differs = [&](const EVENT32* ts) {
        return ts && (ts->data1 != band_style.time_sig_numerator || ts->data2 != band_style.time_sig_denominator);
    };
    if (const EVENT32* ts = meters.time_sig_at(from); differs(ts)) return ts;
    // Each round searches from one clock past the last signature, so the loop moves forward; the
    // UINT32_MAX test keeps that addition from wrapping. A signature on `to` itself belongs to the
    // next band style and ends the search.
    for (uint32_t at = from; at < to && at < UINT32_MAX;) {
        const EVENT32* ts = meters.find_next_of_kind(at + 1, EV_TIME_SIG);
        if (!ts || ts->clocks >= to) break;
        if (differs(ts)) return ts;
        at = ts->clocks;
    }
    return nullptr;
}

std::string meter_text(int numerator, int denominator) {
    return std::to_string(numerator) + "/" + std::to_string(denominator);
}

// The read is bounded by the field size, so a name that fills the whole field without a
// terminating zero is still taken correctly.
std::string name_of(const BAND_STYLE& band_style) {
    return std::string(band_style.name, strnlen(band_style.name, sizeof band_style.name));
}

// The ending changes that directly follow a change of the band style `id`.
std::vector<EVENT32*> endings_after(CSong& song, uint32_t id) {
    // `before` holds the id of the previous band style change, and other events in the list are
    // passed over without breaking the pairing. For the styles A, ending, ending, just the first
    // ending follows A. The pointers refer to the list's own events, so they hold while those
    // events stay where they are.
    std::vector<EVENT32*> out;
    CCompEventList& list = song.m_band_style_list;
    uint32_t before = 0;
    for (uint32_t i = 0; i < list.count(); ++i) {
        if (list[i].status != EV_BAND_STYLE) continue;
        const BAND_STYLE* band = song.find_band_style(event_id(list[i]));
        if (before == id && band && (band->flags & BAND_IS_ENDING)) out.push_back(&list[i]);
        before = event_id(list[i]);
    }
    return out;
}

// "measure 16", "measures 8 and 16", "measures 4, 8 and 16".
std::string measures_text(CSong& song, const std::vector<EVENT32*>& changes) {
    std::string out = changes.size() == 1 ? "measure " : "measures ";
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (i > 0) out += i + 1 == changes.size() ? " and " : ", ";
        // measure_at counts from 0 and the text from 1: a change in the song's first measure reads
        // "measure 1".
        out += std::to_string(song.m_time_sig_list.measure_at(changes[i]->clocks) + 1);
    }
    return out;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Loads the ending file and gives its musicians the tracks of the band style's musicians
// of their names; null when it brought nothing.
BAND_STYLE* load_ending_for(CSong& song, const std::string& ending_path, uint32_t band_id) {
    // The file dialog opens where the user chose the band style, not in "Endings".
    const std::string folder = g_last_band_style_folder;
    // A load can report success and still add nothing, so the count decides. When it has grown,
    // the last record is taken as the ending.
    const uint32_t before = band_style_count(song);
    const int rc = load_band_style_file(song, ending_path);
    // Put back before the result is looked at, so a failed load leaves the folder as it was too.
    g_last_band_style_folder = folder;
    if (rc || band_style_count(song) <= before) return nullptr;
    BAND_STYLE& ending = song.m_isr_song->band_styles[band_style_count(song) - 1];
    const BAND_STYLE* band = song.find_band_style(band_id);   // the load may have moved the store
    // Without the band style there are no tracks to hand over, and the ending keeps the track ids
    // it was loaded with.
    if (!band) return &ending;
    // Names are compared within the field size. The inner loop runs on after a match, so when two
    // musicians of the band style share a name, the later one's track is used.
    for (MUSICIAN_STYLE& m : ending.musicians)
        for (const MUSICIAN_STYLE& own : band->musicians)
            if (std::strncmp(m.name, own.name, sizeof m.name) == 0) m.track_id = own.track_id;
    return &ending;
}

// An ending that follows the loaded band style belongs to it now: it becomes the loaded
// file's own ending. Without that file the ending stays. What it did goes into `notes`.
void take_over_endings(CSong& song, const std::string& path, uint32_t loaded_id, const LOAD_STYLE_OPTIONS& options,
                       std::vector<uint8_t>& modes, std::vector<std::string>& notes) {
    const BAND_STYLE* loaded = song.find_band_style(loaded_id);
    // A loaded style that is itself an ending does not claim the endings after it.
    if (!loaded || (loaded->flags & BAND_IS_ENDING)) return;
    const std::vector<EVENT32*> changes = endings_after(song, loaded_id);
    if (changes.empty()) return;
    // The name is read while the changes still carry the old id. endings_after lists just changes
    // whose band style was found, so this lookup has a record to read.
    const std::string old_name = name_of(*song.find_band_style(event_id(*changes[0])));
    const std::string ending_path = band_style_ending_path(path);
    const std::string ending_file = std::filesystem::path(ending_path).filename().string();
    std::error_code error;
    // The error_code form makes a failed file check count as "no file" instead of throwing. A
    // missing file and one that brings nothing both end in the note below, with the changes left
    // as they were.
    BAND_STYLE* ending =
        std::filesystem::is_regular_file(ending_path, error) ? load_ending_for(song, ending_path, loaded_id) : nullptr;
    if (!ending) {
        notes.push_back(quoted(old_name) + " stays on " + measures_text(song, changes) + ": there is no " +
                        quoted("Endings/" + ending_file) + " to load beside " +
                        quoted(std::filesystem::path(path).filename().string()));
        return;
    }
    // The changes are pointed at the new ending, and its tempo runs from each of them to the next
    // band style change.
    for (EVENT32* change : changes) {
        set_event_id(*change, ending->id);
        if (options.tempo_from_style) tempo_over_span(song, change->clocks, ending->tempo);
    }
    // The modes come from the band style that was replaced, the same ones its successor's
    // musicians were assigned with.
    song.assign_musicians_to_tracks(ending, 0, modes.data(), true, 0);
    erase_melody_unless_asked(*ending, options);
    // The same band style loaded again brings the same ending back: nothing to tell.
    if (name_of(*ending) != old_name)
        notes.push_back(quoted(name_of(*ending)) + " replaces " + quoted(old_name) + " on " +
                        measures_text(song, changes));
}

bool has_drummer(const BAND_STYLE& band_style) {
    for (const MUSICIAN_STYLE& m : band_style.musicians)
        if (is_drum_musician(m)) return true;
    return false;
}

}  // namespace

// Two notes "a" and "b" give "a; b"; no notes give an empty line.
std::string band_style_load_status(const std::vector<std::string>& notes) {
    std::string line;
    for (const std::string& note : notes) line += (line.empty() ? "" : "; ") + note;
    return line;
}

// A song without an undo manager counts as recorded. False means the failure has already been
// reported, and callers stop before changing the song.
bool record_style_undo(CSong& song, const char* name) {
    CUndoManager* undo = song.m_undo_manager;
    return !undo || undo->add_song_item(UNDO_SONG_AND_STYLES, name, &song) != 0;
}

// What `read` loads goes into a song that is destroyed on return, so the caller learns just
// whether the file can be read.
int read_style_file_alone(const std::string& path, const std::function<int(CSong&)>& read) {
    CSong scratch;
    return name_load_failure(path, read(scratch));
}

int read_band_style_file_alone(const std::string& path) {
    return read_style_file_alone(path, [&](CSong& probe) {
        const int code = load_band_style_file(probe, path);
        // A file that reads without an error but holds no band style is turned into a failure
        // here.
        return code || band_style_count(probe) ? code : set_error_text_f("No band styles were loaded.");
    });
}

// A musician file needs a band style to load into, so the scratch song gets a new one first; if
// that fails, the file is not read.
int read_musician_style_file_alone(const std::string& path) {
    return read_style_file_alone(path, [&](CSong& probe) {
        const int code = probe.add_band_styles(1);
        return code ? code : load_musician_style_file(probe, path, &probe.m_isr_song->band_styles[0], false);
    });
}

// Riffs sit in a groove of a musician of a band style, so that chain is built first. Once a step
// fails, the later ones are skipped and its code is returned.
int read_riff_file_alone(const std::string& path) {
    return read_style_file_alone(path, [&](CSong& probe) {
        int code = probe.add_band_styles(1);
        BAND_STYLE* band = code ? nullptr : &probe.m_isr_song->band_styles[0];
        if (!code) code = probe.add_musicians(band, 1, -1, -1);
        MUSICIAN_STYLE* musician = code ? nullptr : &band->musicians[0];
        if (!code) code = probe.add_grooves(musician, 1);
        if (code) return code;
        VORBIN_STYLE* groove = &musician->grooves[0];
        code = load_riff_file(probe, path, band, musician, groove);
        // A failed load puts back the store's arrays: the groove is found again.
        groove = &probe.m_isr_song->band_styles[0].musicians[0].grooves[0];
        return code || groove->riffs.count() ? code : set_error_text_f("No riffs were loaded.");
    });
}

// Meant for a load that recorded its item and then changed nothing; the document's changed mark
// goes back with the item.
void discard_style_undo(CSong& song) {
    if (song.m_undo_manager) song.m_undo_manager->discard_last_undo_item();
}

void set_song_modified(CSong& song) {
    if (g_song_document_hooks.set_modified) g_song_document_hooks.set_modified(song.m_document, true);
}

// Three tests in falling order of weight: the composer type, the style patch, the musician type. A
// known patch settles it both ways, so a musician stored as a drummer but playing a patch with
// is_drum 0 is not treated as one.
bool is_drum_musician(const MUSICIAN_STYLE& musician) {
    if (musician.composer_type == COMPOSER_DRUMS || musician.composer_type == COMPOSER_DRUM_FILL) return true;
    const std::string patch(musician.style_patch, strnlen(musician.style_patch, sizeof musician.style_patch));
    const STYLE_PATCH* p = patch.empty() ? nullptr : find_style_patch(patch, g_style_patch_table, 0);
    if (p) return p->is_drum == 1;
    // The drummer and percussionist types decide only without a known patch: musicians
    // of types the editor did not know were stored as drummers, melody players among them.
    return musician.musician_type == MUSICIAN_DRUMMER || musician.musician_type == MUSICIAN_PERCUSSIONIST;
}

std::string band_style_meter_note(CSong& song, const BAND_STYLE& band_style) {
    // A zero in either part means there is no meter to compare with.
    if (band_style.time_sig_numerator == 0 || band_style.time_sig_denominator == 0) return "";
    CCompEventList& changes = song.m_band_style_list;
    for (uint32_t i = 0; i < changes.count(); ++i) {
        const EVENT32& change = changes[i];
        if (change.status != EV_BAND_STYLE || event_id(change) != band_style.id) continue;
        // next_change_after writes `to` just when it finds a change, so the last placement is
        // checked through the rest of the song.
        uint32_t to = UINT32_MAX;
        next_change_after(song, change.clocks, to);
        const EVENT32* other = other_meter_in(song.m_time_sig_list, change.clocks, to, band_style);
        if (!other) continue;
        // The differing signature may have been set before the band style begins. With the
        // signature at clock 0 and the style at 1920, the measure named is the one at 1920.
        const int measure = song.m_time_sig_list.measure_at(std::max(other->clocks, change.clocks)) + 1;
        return "\"" + std::string(band_style.name) + "\" is a " +
               meter_text(band_style.time_sig_numerator, band_style.time_sig_denominator) +
               " band style, loaded onto " + meter_text(other->data1, other->data2) + " measures (from measure " +
               std::to_string(measure) + ")";
    }
    return "";
}

int load_band_style_into_song(CSong& song, const std::string& path, uint32_t target,
                              const LOAD_STYLE_OPTIONS& options, void* sender, std::vector<std::string>* notes) {
    song.stop_if_playing();
    // The options are stored before the path is tested, so they are remembered even when no file
    // was chosen.
    g_settings_values.style_load_enable_melody = options.enable_melody != 0 ? 1 : 0;
    song.m_one_bass_track = options.one_bass_track != 0 ? 1 : 0;
    if (path.empty()) return 0;

    // A file that cannot be read is refused here, before an undo item exists or the song has
    // changed.
    if (const int rc = read_band_style_file_alone(path)) {
        report_error(rc);
        return 0;
    }
    if (!record_style_undo(song, "Load Band Style")) return 0;
    const uint32_t before = band_style_count(song);
    // The second read, into the real song, can still fail; the undo item just recorded is then
    // taken back.
    if (const int rc = load_band_style_file(song, path)) {
        report_error(name_load_failure(path, rc));
        discard_style_undo(song);
        return 0;
    }
    if (band_style_count(song) <= before) {
        warning_box("No band styles were loaded.");
        discard_style_undo(song);
        return 0;
    }
    // New band styles join the end of the store, and the last one is the one placed, also when the
    // file brought several.
    BAND_STYLE& loaded = song.m_isr_song->band_styles[band_style_count(song) - 1];

    std::vector<uint8_t> modes = track_modes_of(song, nullptr);
    // Placement runs before the assignment because a replace fills `modes` with those of the old
    // band style, and the assignment reads them.
    place_by_mode(song, loaded, target, options, modes);
    song.assign_musicians_to_tracks(&loaded, 0, modes.data(), false, 0);
    erase_melody_unless_asked(loaded, options);
    std::vector<std::string> ending_notes;
    // When the caller wants no notes, the local list takes them and is dropped on return.
    take_over_endings(song, path, loaded.id, options, modes, notes ? *notes : ending_notes);

    if (notes)
        if (std::string meter = band_style_meter_note(song, loaded); !meter.empty()) notes->push_back(std::move(meter));

    finish_style_tracks(song);
    // Runs after both the band style and its endings have written their tempos, so one pass covers
    // them.
    song.m_tempo_list.strip_redundant();
    song.unlink_unassigned_tracks();
    update_title();
    set_song_modified(song);
    tell_song_views(song, sender, HINT_BAND_STYLES_CHANGED);
    tell_song_views(song, sender, HINT_TRACKS_CHANGED);
    return 1;
}

int load_drum_style_into_band_style(CSong& song, const std::string& path, BAND_STYLE* band_style, bool no_undo,
                                    void* sender) {
    song.stop_if_playing();
    if (path.empty() || !band_style) return 0;
    const uint32_t target_id = band_style->id;

    // Read first: a file that brings no drummers records nothing.
    CSong scratch;
    if (const int rc = load_drum_style_file(scratch, path)) {
        if (rc != ERR_DRUM_STYLE_SILENT) report_error(name_load_failure(path, rc));
        return 0;
    }
    // Just the first band style of the file supplies drummers.
    const BAND_STYLE* source = band_style_count(scratch) ? &scratch.m_isr_song->band_styles[0] : nullptr;
    if (!source || !has_drummer(*source)) {
        warning_box("No band styles were loaded.");
        return 0;
    }
    if (!no_undo && !record_style_undo(song, "Load Drum Style")) return 0;
    // The undo copy may have moved nothing, but look the target up by id all the same.
    band_style = song.find_band_style(target_id);
    if (!band_style) return 0;

    // Counting down keeps the indexes still to visit valid after a deletion. With four musicians
    // and drummers at 1 and 3, index 3 goes first, then 1, and `kept` becomes 2.
    for (uint32_t i = band_style->musician_count(); i > 0; --i) {
        if (!is_drum_musician(band_style->musicians[i - 1])) continue;
        if (const int rc = song.delete_musician(band_style, i - 1)) {
            report_error(rc);
            return 0;
        }
    }
    const uint32_t kept = band_style->musician_count();
    // Taken between deleting the old drummers and adding the new ones, so the modes reflect the
    // musicians that stay.
    std::vector<uint8_t> modes = track_modes_of(song, band_style);

    // Each drummer's harmony reference to another drummer, by index in the source.
    std::vector<const MUSICIAN_STYLE*> drummers;
    for (const MUSICIAN_STYLE& m : source->musicians)
        if (is_drum_musician(m)) drummers.push_back(&m);
    // -1 marks a drummer whose harmony refers to no other drummer in the list; an id of 0 is no
    // reference.
    std::vector<int> refers(drummers.size(), -1);
    for (std::size_t k = 0; k < drummers.size(); ++k) {
        const uint32_t ref = drummers[k]->harmony.source_musician_id;
        for (std::size_t j = 0; ref != 0 && j < drummers.size(); ++j)
            if (drummers[j]->id == ref) refers[k] = static_cast<int>(j);
    }
    std::vector<uint32_t> copy_ids(drummers.size(), 0);
    for (std::size_t k = 0; k < drummers.size(); ++k) {
        if (const int rc = song.insert_musician_copy(band_style, *drummers[k], kept + static_cast<uint32_t>(k),
                                                     &copy_ids[k])) {
            report_error(rc);
            return 0;
        }
    }
    // The copies have new ids, so references are set in a second pass, once the ids of all copies
    // are known; a drummer may refer to a later one. If drummers 5 and 8 become 21 and 22 and 8
    // referred to 5, `refers` is -1 and 0, and copy 22 now refers to 21.
    for (std::size_t k = 0; k < drummers.size(); ++k)
        if (refers[k] >= 0)
            if (MUSICIAN_STYLE* copy = CSong::find_musician(band_style, copy_ids[k]))
                copy->harmony.source_musician_id = copy_ids[static_cast<std::size_t>(refers[k])];

    if (!drummers.empty()) song.assign_musicians_to_tracks(band_style, static_cast<uint16_t>(kept), modes.data(), false, 0);
    finish_musicians_added(song, sender);
    return 1;
}

int load_musician_style_into_song(CSong& song, const std::string& path, void* sender) {
    if (path.empty()) return 0;
    CSong scratch;
    if (const int rc = scratch.add_band_styles(1)) {
        report_error(rc);
        return 0;
    }
    BAND_STYLE* loaded_into = &scratch.m_isr_song->band_styles[0];
    if (const int rc = load_musician_style_file(scratch, path, loaded_into, true)) {
        report_error(name_load_failure(path, rc));
        return 0;
    }
    if (!record_style_undo(song, "Load Musician Style")) return 0;
    loaded_into = &scratch.m_isr_song->band_styles[0];
    // Track assignments stored with the file belong to another song's tracks, so they are cleared
    // before the musicians are copied.
    CSong::clear_musician_track_assignments(loaded_into);

    const uint32_t position = song.get_current_clocks();
    const EVENT32* change = song.m_band_style_list.find_current(position, EV_BAND_STYLE);
    // A change that begins after the position is not in force there and counts as none.
    if (change && change->clocks > position) change = nullptr;

    BAND_STYLE* target = nullptr;
    BAND_STYLE* in_force = nullptr;
    uint32_t first = 0;
    if (change) {
        target = in_force = song.find_band_style(event_id(*change));
        if (!target) return 0;
        // The new musicians go behind the existing ones, and `first` tells the assignment where
        // they begin: with four present and two loaded, they get indexes 4 and 5 and `first` is 4.
        first = target->musician_count();
        for (uint32_t k = 0; k < loaded_into->musician_count(); ++k)
            if (const int rc = song.insert_musician_copy(target, loaded_into->musicians[k], first + k, nullptr)) {
                report_error(rc);
                return 0;
            }
    } else {
        uint32_t new_id = 0;
        if (const int rc = song.insert_band_style_copy(*loaded_into, band_style_count(song), &new_id, false)) {
            report_error(rc);
            return 0;
        }
        // With no band style in force, the loaded one joins the song as a new band style and
        // starts at the beginning of the current measure.
        insert_change(song, song.m_time_sig_list.measure_start_at(position), new_id);
        target = song.find_band_style(new_id);
        if (!target) return 0;
    }
    std::vector<uint8_t> modes = track_modes_of(song, in_force);
    song.assign_musicians_to_tracks(target, static_cast<uint16_t>(first), modes.data(), false, 0);
    finish_musicians_added(song, sender);
    return 1;
}

int last_placeable_measure(CSong& song) {
    CTimeSigEventList& ts = song.m_time_sig_list;
    // The map clamps at the clock limit: the last measure is the last whose end still grows.
    int lo = 1, hi = 0x7FFFFFFF - 1;
    // A first measure without length leaves nothing to search. Otherwise the search below starts
    // from measure 1 as its known lower bound.
    if (ts.measure_to_clocks(1) == 0) return 1;
    while (lo < hi) {
        // Rounded up, so the range shrinks on each round: with lo 4 and hi 5, mid is 5. Rounding
        // down would give 4, and lo = mid would then repeat without end.
        const int mid = lo + (hi - lo + 1) / 2;
        const uint32_t start = ts.measure_to_clocks(mid - 1), end = ts.measure_to_clocks(mid);
        if (end > start && end != UINT32_MAX) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

bool add_new_band_style_at_measure(CSong& song, int measure) {
    // Measures count from 1 here. The range is checked before recording, so a refused measure
    // leaves no undo item.
    if (measure < 1 || measure > last_placeable_measure(song)) return false;
    if (!record_style_undo(song, "New Band Style")) return false;
    if (const int rc = song.add_band_styles(1)) {
        report_error(rc);
        return false;
    }
    const uint32_t id = song.m_isr_song->band_styles[band_style_count(song) - 1].id;
    CTimeSigEventList& ts = song.m_time_sig_list;
    const uint32_t start = ts.measure_to_clocks(measure - 1), next = ts.measure_to_clocks(measure);
    // A change already inside the measure is given the new id and keeps its clock. Without one, a
    // new change goes on the measure's first clock.
    EVENT32* ev = song.m_band_style_list.find_next_of_kind(start, EV_BAND_STYLE);
    if (ev && ev->clocks < next) set_event_id(*ev, id);
    else insert_change(song, start, id);
    set_song_modified(song);
    tell_song_views(song, nullptr, HINT_SONG_CHANGED);
    return true;
}

bool has_current_measure_band_style(CSong& song) {
    const uint32_t position = song.get_current_clocks();
    const EVENT32* change = song.m_band_style_list.find_current(position, EV_BAND_STYLE);
    // Being in force is not enough: a band style that began in an earlier measure gives false,
    // because the change itself has to lie in the current measure.
    return change && song.m_time_sig_list.is_in_measure_of(change->clocks, position);
}

void delete_current_band_style(CSong& song, void* sender) {
    // Has to exist before the changes are removed: its constructor makes the first pass over the
    // song's band styles, and finish() makes the second after the removal.
    CBandStyleOrphanCleanup cleanup(song);
    if (!record_style_undo(song, "Delete Current Band Style")) return;
    uint32_t start = 0, next = 0;
    song.m_time_sig_list.measure_bounds(song.get_current_clocks(), start, next);
    // `next` is the first clock of the following measure, so a change standing there is kept.
    if (next > start) remove_changes(song, start, next - 1);
    const bool deleted = cleanup.finish();
    update_title();
    set_song_modified(song);
    tell_song_views(song, sender, HINT_BAND_STYLE_EVENTS_CHANGED);
    if (deleted) tell_song_views(song, sender, HINT_BAND_STYLES_CHANGED);
}

// Both passes share m_ids; the flag tells the first from the second.
CBandStyleOrphanCleanup::CBandStyleOrphanCleanup(CSong& song) : m_song(song) {
    m_song.delete_band_styles_removed_from_song(m_ids, true);
}

// To be called once the changes are gone. True means ids are left in m_ids after the second pass,
// which the caller takes as band styles having been deleted.
bool CBandStyleOrphanCleanup::finish() {
    m_song.delete_band_styles_removed_from_song(m_ids, false);
    return !m_ids.empty();
}
