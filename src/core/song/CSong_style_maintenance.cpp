// Keeping the style store and the style tracks tidy: orphaned style tracks, unused band
// styles, voicing tables reloaded from disk, solo and mute of style items, compiling a
// riff in place, name tests and copying chosen musician attributes.
#include "core/song/CSong.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/styles/riff_compiler_call.h"
#include "core/styles/style_item_free.h"
#include "core/song/style_tool_hooks.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// A list that holds nothing but end-of-track markers counts as empty.
bool has_events(const CEventList& list) {
    for (uint32_t i = 0; i < list.count(); ++i)
        if (list[i].status != EV_END_OF_TRACK) return true;
    return false;
}

// Ids are collected from the events alone, so the set may hold ids that have no band style in the
// store, and a style used several times appears once.
std::unordered_set<uint32_t> band_styles_in_song(const CCompEventList& list) {
    std::unordered_set<uint32_t> ids;
    for (uint32_t i = 0; i < list.count(); ++i)
        if (list[i].status == EV_BAND_STYLE) ids.insert(event_id(list[i]));
    return ids;
}

bool same_name(const char* a, const char* b, bool ignore_case) {
    return ignore_case ? strcasecmp(a, b) == 0 : std::strcmp(a, b) == 0;
}

// A table name becomes part of a path: one that could leave the folder has no file.
bool is_plain_file_title(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// The file at path, or one in the same folder whose name differs only in case (the
// tables' files come from a system where names ignore case); empty when none.
std::string existing_file_no_case(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return std::string();
    std::error_code ec;
    // The exact path is tried first, so the folder is scanned only when that fails. The error_code
    // overload makes a failed test count as no file instead of throwing.
    if (fs::is_regular_file(path, ec)) return path;
    const fs::path wanted(path);
    // A bare file name has an empty parent path, which cannot be iterated, so the current folder
    // stands in for it.
    const fs::path folder = wanted.parent_path().empty() ? fs::path(".") : wanted.parent_path();
    const std::string name = wanted.filename().string();
    // A folder that cannot be opened or read further ends the loop, and the result is empty. When
    // several names match apart from case, the first one the iterator delivers is taken, and that
    // order is not specified.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (strcasecmp(it->path().filename().string().c_str(), name.c_str()) == 0 && it->is_regular_file(ec))
            return it->path().string();
    return std::string();
}

void clear_mute_solo(VORBIN_STYLE& v) {
    v.flags &= static_cast<uint8_t>(~(VORBIN_MUTED | VORBIN_SOLO));
    for (RIFF& r : v.riffs) r.flags2 &= static_cast<uint8_t>(~(RIFF_F2_MUTED | RIFF_F2_SOLO));
}

// Only the lowest bit of on counts: 1 and 3 set the bit, 0 and 2 clear it.
void set_bit(uint8_t& flags, uint8_t bit, uint8_t on) {
    flags = (on & 1) ? static_cast<uint8_t>(flags | bit) : static_cast<uint8_t>(flags & ~bit);
}

}  // namespace

// Works in three steps: mark the tracks to keep by index, delete the unmarked style tracks that
// hold only benign events, then drop the references of musicians left without a track. Returns the
// number of tracks deleted. Nothing may add, remove or move tracks between marking and deleting,
// since kept is addressed by position.
int CSong::clean_orphaned_style_tracks() {
    m_tracks.validate_links();
    const std::unordered_set<uint32_t> used = band_styles_in_song(m_band_style_list);
    const int count = m_tracks.get_size();
    std::vector<uint8_t> kept(static_cast<std::size_t>(count), 0);

    // Looked up without creating it. The fills track is kept outright unless the auto-remove
    // setting is on; then it needs at least one event other than end-of-track. Finding it also
    // rewrites its composer and musician types.
    if (CSongTrack* fills = m_tracks.find_drum_fill_track(false)) {
        const int i = m_tracks.index_of(fills);
        if (i >= 0)
            kept[static_cast<std::size_t>(i)] =
                !g_settings_values.composer_drum_fills_auto_remove_empty_fills_track || has_events(fills->m_event_list);
    }
    for (BAND_STYLE& b : m_isr_song->band_styles) {
        if (!used.count(b.id)) continue;
        for (const MUSICIAN_STYLE& m : b.musicians) {
            // A musician holds on to its track only when its band style occurs in the song, it has
            // a track id, and its composer type lies below COMPOSER_DRUM_FILL. Other musicians
            // give no reason to keep a track.
            if (m.track_id == 0 || m.composer_type >= COMPOSER_DRUM_FILL) continue;
            const int i = index_of_track_id(m.track_id);
            if (i >= 0 && m_tracks.get_at(i)->is_style_track()) kept[static_cast<std::size_t>(i)] = 1;
        }
    }
    // A style track that another track links to is kept as well. The links of every track count,
    // whether or not that track is itself marked, and zero entries are empty slots.
    for (int i = 0; i < count; ++i) {
        for (uint32_t linked : m_tracks.get_at(i)->m_linked_track_ids) {
            if (!linked) continue;
            const int j = index_of_track_id(linked);
            if (j >= 0 && m_tracks.get_at(j)->is_style_track()) kept[static_cast<std::size_t>(j)] = 1;
        }
    }

    int deleted = 0;
    // Deleting from the end keeps the lower indices, and with them their entries in kept, in step
    // with the list. Going forward, deleting track 2 would make the old track 3 be judged by the
    // mark of track 2.
    for (int i = count - 1; i >= 0; --i) {
        CSongTrack* t = m_tracks.get_at(i);
        if (kept[static_cast<std::size_t>(i)] || !t->is_style_track() || !t->m_event_list.has_only_benign_events())
            continue;
        // Only deletions that delete_track confirms are counted, so the result can be lower than
        // the number of candidates.
        if (delete_track(i, false)) ++deleted;
    }

    // Runs after the deletions so that it sees which tracks are left. A musician keeps its track
    // id only when its band style is used and the track still exists; otherwise the harmony source
    // is cleared along with it.
    for (BAND_STYLE& b : m_isr_song->band_styles) {
        const bool band_used = used.count(b.id) != 0;
        for (MUSICIAN_STYLE& m : b.musicians) {
            if (band_used && find_track_by_id(m.track_id)) continue;
            m.track_id = 0;
            m.harmony.source_track_id = 0;
        }
    }
    return deleted;
}

// Walks backwards because each deletion shifts the styles behind it. An upward loop would skip the
// style that moves into the freed place.
void CSong::remove_unused_band_styles() {
    const std::unordered_set<uint32_t> used = band_styles_in_song(m_band_style_list);
    for (int i = static_cast<int>(m_isr_song->band_style_count()) - 1; i >= 0; --i)
        if (!used.count(m_isr_song->band_styles[static_cast<std::size_t>(i)].id))
            delete_band_style(static_cast<uint32_t>(i));
}

// Called twice around an edit with the same map. The call with phase true records the styles
// present in the list; the call with phase false deletes the recorded styles that the edit
// removed. If 5 and 7 are recorded and the edit drops the event of 7, the second call erases 5
// from the map and deletes style 7. With the setting off, both calls do nothing.
void CSong::delete_band_styles_removed_from_song(std::unordered_map<uint32_t, bool>& ids, bool phase) {
    if (!g_settings_values.measures_view_delete_band_styles_from_style_editor) return;
    CCompEventList& list = m_band_style_list;
    if (phase) {
        for (uint32_t i = 0; i < list.count(); ++i)
            if (list[i].status == EV_BAND_STYLE && find_band_style(event_id(list[i]))) ids[event_id(list[i])] = true;
        return;
    }
    // The selection serves as the delete mark for this pass. Events selected earlier would
    // otherwise be removed by the last step as well.
    list.clear_selection();
    for (uint32_t i = 0; i < list.count(); ++i) {
        if (list[i].status != EV_BAND_STYLE) continue;
        // An event whose style still exists takes its id off the deletion list. An event that
        // points to no style is marked for removal.
        if (find_band_style(event_id(list[i])))
            ids.erase(event_id(list[i]));
        else
            list[i].flags |= EVF_SELECTED;
    }
    for (const auto& [id, flag] : ids) {
        (void)flag;
        // The index is looked up afresh for each id, since every deletion can shift the styles
        // behind it. 0xFFFF means the style is already gone. A failed deletion is reported and the
        // loop goes on with the next id.
        const uint16_t index = find_band_style_index(id);
        if (index == 0xFFFF) continue;
        if (const int rc = delete_band_style(index)) report_error(rc);
    }
    list.remove_selected();
}

// Loads the file of each table first and deletes the old tables afterwards. A table without a file
// on disk is skipped and stays as it is. Returns 0 on success, also when no file was found at all.
int CSong::refresh_voicing_tables() {
    if (!m_isr_song) return set_error_text_f("Unable to get isr song pointer.");
    std::string folder = g_settings_values.voicing_table_path;
    // Backslashes become slashes and a missing final slash is added, so that folder and name can
    // simply be joined. An empty folder stays empty, which makes the paths relative to the current
    // folder.
    for (char& c : folder)
        if (c == '\\') c = '/';
    if (!folder.empty() && folder.back() != '/') folder += '/';

    // The count and the names are taken before any load, because loading appends tables to the
    // same array. References into that array must not be held across a load.
    const int n = m_isr_song->voicing_table_count();
    std::vector<std::string> names, paths;
    for (int i = 0; i < n; ++i) {
        const VOICING_TABLE& t = m_isr_song->voicing_tables[static_cast<std::size_t>(i)];
        names.emplace_back(t.name, strnlen(t.name, sizeof t.name));
        // A name that is no plain file title gets an empty path, which the search below answers
        // with no file, so its table is left alone.
        paths.push_back(is_plain_file_title(names.back()) ? folder + names.back() + ".vt" : std::string());
    }

    std::vector<std::string> loaded;
    for (int i = 0; i < n; ++i) {
        const std::string path = existing_file_no_case(paths[static_cast<std::size_t>(i)]);
        if (path.empty()) continue;
        // The missing hook is an error only once a file has been found. Without files the method
        // succeeds even when no loader is installed.
        if (!g_style_tool_hooks.load_voicing_table_file)
            return set_error_text_f("Unable to load %s.", path.c_str());
        // A failed load returns before the deletion loop, so none of the old tables has been
        // deleted at that point.
        if (const int rc = g_style_tool_hooks.load_voicing_table_file(*this, path)) return rc;
        loaded.push_back(names[static_cast<std::size_t>(i)]);
    }

    // The replaced tables are the old ones of the loaded names, known by their places
    // (the loads only appended); a user table that happens to carry any name stays.
    for (int i = std::min<int>(n, m_isr_song->voicing_table_count()) - 1; i >= 0; --i) {
        const VOICING_TABLE& t = m_isr_song->voicing_tables[static_cast<std::size_t>(i)];
        for (const std::string& name : loaded)
            if (strcasecmp(t.name, name.c_str()) == 0) {
                // After the deletion, t refers to a slot that now holds another table or none, so
                // the name loop has to stop here. Walking i downwards keeps the old tables that
                // are still to be checked at their places.
                if (const int rc = delete_voicing_table(i)) return rc;
                break;
            }
    }
    return 0;
}

// Cuts only the musicians' references; the tracks themselves are not touched.
void CSong::clear_musician_track_assignments(BAND_STYLE* band_style) {
    if (!band_style) return;
    for (MUSICIAN_STYLE& m : band_style->musicians) m.track_id = 0;
}

// Mute and solo are cleared on all the musician's grooves and their riffs before the one groove is
// soloed. A null groove therefore just clears them. Transitions keep their state.
void CSong::solo_groove(MUSICIAN_STYLE* musician, VORBIN_STYLE* groove) {
    if (!musician) return;
    for (VORBIN_STYLE& g : musician->grooves) clear_mute_solo(g);
    if (groove) groove->flags |= VORBIN_SOLO;
}

void CSong::solo_transition(MUSICIAN_STYLE* musician, VORBIN_STYLE* transition) {
    if (!musician) return;
    for (VORBIN_STYLE& t : musician->transitions) clear_mute_solo(t);
    if (transition) transition->flags |= VORBIN_SOLO;
}

// The riff is soloed last because solo_groove clears the solo bit of every riff in the musician's
// grooves. The other way round, the riff would lose its bit again.
void CSong::solo_groove_riff(MUSICIAN_STYLE* musician, VORBIN_STYLE* groove, RIFF* riff) {
    solo_groove(musician, groove);
    if (riff) riff->flags2 |= RIFF_F2_SOLO;
}

void CSong::solo_transition_riff(MUSICIAN_STYLE* musician, VORBIN_STYLE* transition, RIFF* riff) {
    solo_transition(musician, transition);
    if (riff) riff->flags2 |= RIFF_F2_SOLO;
}

// Each pointer carries a new value, and a null pointer means that this state stays as it is. To
// clear every solo without touching the mutes, pass null for mute and a pointer to 0 for solo. The
// call passes down from band style to musician, to grooves and transitions, and to their riffs.
void CSong::set_all_mute_solo(const uint8_t* mute, const uint8_t* solo) {
    for (BAND_STYLE& b : m_isr_song->band_styles) set_band_style_mute_solo(&b, mute, solo);
}

void CSong::set_band_style_mute_solo(BAND_STYLE* band_style, const uint8_t* mute, const uint8_t* solo) {
    if (!band_style) return;
    for (MUSICIAN_STYLE& m : band_style->musicians) set_musician_mute_solo(&m, mute, solo);
}

void CSong::set_musician_mute_solo(MUSICIAN_STYLE* musician, const uint8_t* mute, const uint8_t* solo) {
    if (!musician) return;
    for (VORBIN_STYLE& g : musician->grooves) set_vorbin_style_mute_solo(&g, mute, solo);
    for (VORBIN_STYLE& t : musician->transitions) set_vorbin_style_mute_solo(&t, mute, solo);
}

void CSong::set_vorbin_style_mute_solo(VORBIN_STYLE* vorbin_style, const uint8_t* mute, const uint8_t* solo) {
    if (!vorbin_style) return;
    if (mute) set_bit(vorbin_style->flags, VORBIN_MUTED, *mute);
    if (solo) set_bit(vorbin_style->flags, VORBIN_SOLO, *solo);
    for (RIFF& r : vorbin_style->riffs) {
        if (mute) set_bit(r.flags2, RIFF_F2_MUTED, *mute);
        if (solo) set_bit(r.flags2, RIFF_F2_SOLO, *solo);
    }
}

// A result of 0 does not prove that anything was compiled: a null riff, a missing dialog hook and
// a cancelled dialog return 0 too.
int CSong::compile_riff_with_setup(RIFF* riff) {
    if (!riff) return 0;
    if (riff->events.empty()) return set_error_text_f("There are no events to compile.");
    // The dialog works on a copy, so that Cancel leaves the riff as it was.
    COMPILER_SETUP setup = riff->compiler_setup;
    if (!g_style_tool_hooks.edit_compiler_setup || !g_style_tool_hooks.edit_compiler_setup(setup)) return 0;
    // Every failure leaves the riff as it was, its setup and compiled bit included.
    const COMPILER_SETUP old_setup = riff->compiler_setup;
    const uint8_t old_flags1 = riff->flags1;
    // The new setup must be in the riff before the call, because compile_riff reads it from there
    // and takes no setup argument.
    riff->compiler_setup = setup;
    int rc;
    // An allocation failure is turned into an error code here, so that it passes through the same
    // rollback as any other failure.
    try {
        rc = compile_riff(riff);
    } catch (const std::bad_alloc&) {
        rc = ERR_OUT_OF_MEMORY;
    }
    if (rc) {
        riff->compiler_setup = old_setup;
        riff->flags1 = old_flags1;
    }
    return rc;
}

// The compiler works on a separate event list and a copy of the setup. Its own failure, or a
// result above MAX_RIFF_EVENTS, returns before the riff's events are replaced.
int CSong::compile_riff(RIFF* riff) {
    if (!riff) return 0;
    CEventList work;
    if (!riff->events.empty()) work.assign(riff->lpevent32());
    COMPILER_SETUP setup = riff->compiler_setup;
    if (const int rc = run_riff_compiler(*riff, setup, work)) return rc;
    // A compiled list the riff cannot hold leaves the riff with its own events.
    if (work.count() > MAX_RIFF_EVENTS) return ERR_MAX_EVENTS_EXCEEDED;
    riff->compiler_setup = setup;  // the compiler may have corrected it
    // The old events go first because add_riff_events appends. With 10 old and 4 compiled events,
    // the riff would otherwise end up with 14: the 4 copied over the front, 6 old ones and 4
    // zero-filled.
    free_riff_events(riff);
    // An empty result counts as success and leaves the riff without events.
    if (work.count() == 0) return 0;
    if (const int rc = add_riff_events(riff, work.count())) return rc;
    // The array now holds exactly work.count() events, so the copy fills all of it.
    std::memcpy(riff->lpevent32(), work.events(), sizeof(EVENT32) * work.count());
    return 0;
}

// A null name matches nothing. Without ignore_case the comparison is exact.
int CSong::band_style_name_exists(const char* name, bool ignore_case) const {
    if (!name) return 0;
    for (const BAND_STYLE& b : m_isr_song->band_styles)
        if (same_name(b.name, name, ignore_case)) return 1;
    return 0;
}

int CSong::groove_name_exists(const MUSICIAN_STYLE* musician, const char* name, bool ignore_case) {
    if (!musician || !name) return 0;
    for (const VORBIN_STYLE& g : musician->grooves)
        if (same_name(g.name, name, ignore_case)) return 1;
    return 0;
}

int CSong::riff_name_exists(const VORBIN_STYLE* vorbin_style, const char* name, bool ignore_case) {
    if (!vorbin_style || !name) return 0;
    for (const RIFF& r : vorbin_style->riffs)
        if (same_name(r.name, name, ignore_case)) return 1;
    return 0;
}

// Each index in flags stands for one attribute, and a nonzero entry copies it. No index covers the
// id or the track id, so the destination keeps its identity and its track. Source and destination
// must differ, since indices 19 and 20 would otherwise insert a second set of the musician's own
// grooves or transitions.
void CSong::copy_musician_attributes(MUSICIAN_STYLE* destination, const MUSICIAN_STYLE* source,
                                     const uint8_t flags[MUSICIAN_ATTRIBUTE_FLAGS]) {
    if (!destination || !source || !flags || destination == source) return;
    MUSICIAN_STYLE& d = *destination;
    const MUSICIAN_STYLE& s = *source;
    for (int i = 0; i < MUSICIAN_ATTRIBUTE_FLAGS; ++i) {
        if (!flags[i]) continue;
        // Indices 34 to 44 map to scale weights 0 to 10, so flag 36 copies scale_weights[2].
        if (i >= 34 && i <= 44) {
            d.scale_weights[i - 34] = s.scale_weights[i - 34];
            continue;
        }
        // Indices 26 to 30 map to option bits 0 to 4, and the other bits of the destination
        // survive. For index 28 the bit is 4: destination options 1 and source options 6 give 5.
        if (i >= 26 && i <= 30) {
            const uint8_t bit = static_cast<uint8_t>(1u << (i - 26));
            d.options = static_cast<uint8_t>((d.options & ~bit) | (s.options & bit));
            continue;
        }
        // The two ranges above never get here. The numbers are a contract with whoever fills
        // flags, so an existing case must not be renumbered.
        switch (i) {
        case 0: std::memcpy(d.style_patch, s.style_patch, sizeof d.style_patch); break;
        case 1: std::memcpy(d.name, s.name, sizeof d.name); break;
        case 2: d.mix_settings.value1 = s.mix_settings.value1; break;
        case 3: d.mix_settings.value2 = s.mix_settings.value2; break;
        case 4: d.mix_settings.byte1 = s.mix_settings.byte1; break;
        case 5: d.mix_settings.byte2 = s.mix_settings.byte2; break;
        case 6: d.mix_settings.byte3 = s.mix_settings.byte3; break;
        case 7: d.mix_settings.pan = s.mix_settings.pan; break;
        case 8: d.mix_settings.reverb = s.mix_settings.reverb; break;
        case 9: d.mix_settings.chorus = s.mix_settings.chorus; break;
        case 10: d.style_level_offset = s.style_level_offset; break;
        case 11: d.level_offset_2 = s.level_offset_2; break;
        case 12: d.transpose = s.transpose; break;
        case 13: d.pan = s.pan; break;
        case 14: d.reverb = s.reverb; break;
        case 15: d.chorus = s.chorus; break;
        case 16: d.musician_type = s.musician_type; break;
        case 17: d.composer_type = s.composer_type; break;
        case 18: d.force_drum_note = s.force_drum_note; break;
        case 19:
        case 20: {
            const bool transitions = i == 20;
            const auto& items = transitions ? s.transitions : s.grooves;
            // A copy first: inserting into the destination must not move what is read.
            std::vector<VORBIN_STYLE> copies(items.begin(), items.end());
            // Copy k goes in with index k, which keeps the source's order. These are inserts, so
            // the destination's own items are not removed first. A failed copy is reported and the
            // rest are still tried.
            for (std::size_t k = 0; k < copies.size(); ++k)
                if (const int rc = insert_vorbin_style_copy(&d, copies[k], static_cast<uint32_t>(k), transitions,
                                                            nullptr, false))
                    report_error(rc);
            break;
        }
        case 21: d.groove_note_low = s.groove_note_low; break;
        case 22: d.groove_note_high = s.groove_note_high; break;
        case 23: d.voicing_note_low = s.voicing_note_low; break;
        case 24: d.voicing_note_high = s.voicing_note_high; break;
        case 25: d.chord_change_notes_pct = s.chord_change_notes_pct; break;
        case 31: std::memcpy(d.voicing_table, s.voicing_table, sizeof d.voicing_table); break;
        case 32: d.voicing_drift_absolute = s.voicing_drift_absolute; break;
        case 33: d.voicing_drift_relative = s.voicing_drift_relative; break;
        case 45: d.trans_into_notes_pct = s.trans_into_notes_pct; break;
        case 46: d.trans_into_chords_pct = s.trans_into_chords_pct; break;
        case 47: d.trans_into_riff_pct = s.trans_into_riff_pct; break;
        case 48: d.trans_max_length = s.trans_max_length; break;
        case 49: d.trans_max_start_interval = s.trans_max_start_interval; break;
        case 50: d.trans_blank_space = s.trans_blank_space; break;
        case 51: d.trans_original_duration = s.trans_original_duration; break;
        case 52: d.trans_staccato_duration = s.trans_staccato_duration; break;
        case 53: d.trans_slap_duration = s.trans_slap_duration; break;
        case 54: d.trans_hold_pct = s.trans_hold_pct; break;
        case 55: d.groove_cascade_pct = s.groove_cascade_pct; break;
        case 56: d.groove_change_direction_pct = s.groove_change_direction_pct; break;
        case 57: d.groove_third_roll_up_pct = s.groove_third_roll_up_pct; break;
        case 58: d.trans_cascade_pct = s.trans_cascade_pct; break;
        case 59: d.trans_change_direction_pct = s.trans_change_direction_pct; break;
        case 60: d.trans_third_roll_up_pct = s.trans_third_roll_up_pct; break;
        case 61: d.trans_alignment_clocks = s.trans_alignment_clocks; break;
        case 62: d.cadence_linear = s.cadence_linear; break;
        case 63: d.cadence_cascade = s.cadence_cascade; break;
        case 64: d.cadence_five_of_one = s.cadence_five_of_one; break;
        case 65: d.cadence_tritonic = s.cadence_tritonic; break;
        case 66: d.cadence_chromatic = s.cadence_chromatic; break;
        case 67: d.trans_min_length = s.trans_min_length; break;
        case 68: d.trans_allow_shortening = s.trans_allow_shortening; break;
        case 69: d.trans_allow_joining = s.trans_allow_joining; break;
        case 70: d.trans_approach_below_pct = s.trans_approach_below_pct; break;
        case 71: d.bender = s.bender; break;
        case 72: d.expression = s.expression; break;
        case 73: d.sub_pattern_length = s.sub_pattern_length; break;
        case 74: d.remove_from_drum_fills = s.remove_from_drum_fills; break;
        case 75: d.main_melody = s.main_melody; break;
        // The whole harmony structure is copied, so its source_track_id comes along and then names
        // the same track as in the source musician.
        case 76: d.harmony = s.harmony; break;
        case 77: d.drum_fill = s.drum_fill; break;
        case 78: d.wildcard_tonic_pct = s.wildcard_tonic_pct; break;
        case 79: d.strum_chords_pct = s.strum_chords_pct; break;
        case 80: d.strum_spacing = s.strum_spacing; break;
        case 81: d.power_chords_pct = s.power_chords_pct; break;
        case 82: d.scale_change_pct = s.scale_change_pct; break;
        case 83: d.random_jump_pct = s.random_jump_pct; break;
        case 84: d.all_wildcards = s.all_wildcards; break;
        default: break;
        }
    }
}
