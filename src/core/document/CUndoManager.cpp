/*
 * Keeps the undo and redo histories of a song as two lists of snapshots, newest at the front and
 * oldest at the back. The add methods store a copy of live data and push it, so they have to be
 * called before that data is changed. Recording a new edit can also drop the redo steps and the
 * oldest undo steps. To go back or forward, apply_items works from the front of one list, and
 * apply_one records the current state on the other list before it restores the item. Style items
 * find their target by id, while song items carry a partial CSong.
 */
#include "core/document/CUndoManager.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/song/CSong.h"
#include "core/song/song_undo_hook.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The hook sits in a function-local static, so it is constructed on first use and can be set even
// while other static objects are still being initialised.
std::function<void()>& refresh_hook() {
    static std::function<void()> hook;
    return hook;
}

// Fixed shares per object for the size estimates, not sizeof values; they only steer how much
// history is kept. A band style with one musician that has no grooves, transitions or pool entries
// counts 702 + 958 = 1660 bytes.
constexpr std::uint64_t BAND_STYLE_BYTES = 702;
constexpr std::uint64_t MUSICIAN_STYLE_BYTES = 958;
constexpr std::uint64_t VORBIN_STYLE_BYTES = 97;
constexpr std::uint64_t RIFF_BYTES = 128;

// The literal numbers in the lists below are undo item types. Types 6 and 7 stand in every list
// and so take each part selected this way, while 12 picks just the chords and the key signatures.
bool covers(int type, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The live style object an item belongs to, found by id at the item's level.
struct FOUND_STYLE {
    BAND_STYLE* band_style = nullptr;
    MUSICIAN_STYLE* musician = nullptr;
    VORBIN_STYLE* vorbin_style = nullptr;
    RIFF* riff = nullptr;
    // The levels 2 to 5 equal the item types UNDO_BAND_STYLE to UNDO_RIFF. apply_one compares the
    // two directly, so neither numbering can change alone.
    int level = 0;   // 0 none, 2 band style, 3 musician, 4 groove or transition, 5 riff
};

// Searches depth first and stops at the first match, comparing the id with all four kinds of
// object; level then tells which kind it was. The parents of the match are filled in as well. Id 0
// means no object. The pointers lead into the store's own lists and hold only until those lists
// are resized or replaced.
FOUND_STYLE find_style_item_by_id(ISR_SONG& store, std::uint32_t id) {
    FOUND_STYLE f;
    if (!id) return f;
    for (BAND_STYLE& bs : store.band_styles) {
        if (bs.id == id) return {&bs, nullptr, nullptr, nullptr, 2};
        for (MUSICIAN_STYLE& m : bs.musicians) {
            if (m.id == id) return {&bs, &m, nullptr, nullptr, 3};
            for (auto* vorbins : {&m.grooves, &m.transitions})
                for (VORBIN_STYLE& v : *vorbins) {
                    if (v.id == id) return {&bs, &m, &v, nullptr, 4};
                    for (RIFF& r : v.riffs)
                        if (r.id == id) return {&bs, &m, &v, &r, 5};
                }
        }
    }
    return f;
}

void normalize_maps(CSong& song, int type) {
    if (covers(type, {6, 7, 11, 12})) song.m_key_sig_list.ensure_start_key_sig();
    if (covers(type, {6, 7, 18})) {
        // The start item has to be in place first, so that the measure numbers are worked out from
        // the complete list.
        song.m_time_sig_list.ensure_start_time_sig();
        song.m_time_sig_list.update_measure_numbers();
    }
    if (covers(type, {6, 7, 14})) song.m_measure_line_breaks_list.ensure_start_item();
    if (covers(type, {6, 7, 15})) song.m_measures_per_line_list.ensure_start_item();
    if (covers(type, {6, 7, 20})) song.m_drum_fill_list.ensure_start_item();
}

void copy_list(const CEventList& from, CEventList& to) {
    if (from.count() == 0)
        to.free_events();
    else
        to.assign(from.events());
}

}  // namespace

void set_undo_refresh_hook(std::function<void()> hook) { refresh_hook() = std::move(hook); }

// Registers plain callbacks, so that song code can clear, delete or feed a manager without knowing
// this class.
void install_undo_manager_hooks() {
    g_song_document_hooks.clear_undo = [](CUndoManager* m) { m->clear(); };
    g_song_document_hooks.delete_undo_manager = [](CUndoManager* m) { delete m; };
    // The song's own edits (compose, recording, band placement, pastes) record here.
    g_song_add_undo_item = [](CUndoManager* m, CSong* song, int type, const char* name) {
        // The result is dropped and the edit goes on either way; add_song_item reports a lack of
        // memory itself.
        if (m) m->add_song_item(type, name, song);
    };
}

void set_undo_item_name(UNDO_ITEM& item, const char* name) {
    // Clearing the whole buffer supplies the terminator, because at most UNDO_NAME_SIZE - 1 bytes
    // are copied afterwards. A null name leaves an empty string.
    std::memset(item.name, 0, sizeof item.name);
    if (!name) return;
    std::size_t n = std::strlen(name);
    // After the cut, name[n] is the first byte left out. If it is a continuation byte, n moves
    // back to the lead byte of that character, which is then left out too. With a two-byte
    // character whose lead is at n - 1, n drops by one and the whole character goes.
    if (n > UNDO_NAME_SIZE - 1) {
        n = UNDO_NAME_SIZE - 1;
        // Never leave half of a UTF-8 sequence at the end.
        while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(item.name, name, n);
}

// Works in both directions: live song to snapshot when recording, snapshot to live song when
// applying. The type alone decides which parts are overwritten; the others keep what they had. The
// source is not const because it is normalized as well, so recording can touch the live song's
// lists.
void copy_song_parts(CSong& from, CSong& to, int type, const std::uint8_t* indexes, int index_count) {
    normalize_maps(from, type);
    normalize_maps(to, type);
    if (type == UNDO_LISTED_TRACKS) {
        for (int k = 0; k < index_count; ++k) {
            const int i = indexes[k];
            // The index must exist in both songs, because tracks are copied into existing objects
            // and none are created here.
            if (i < from.m_tracks.get_size() && i < to.m_tracks.get_size())
                to.m_tracks.get_at(i)->copy_from(*from.m_tracks.get_at(i), true);
        }
    }
    if (covers(type, {6, 7, 8})) {
        const int n = std::min(from.m_tracks.get_size(), to.m_tracks.get_size());
        for (int i = 0; i < n; ++i) to.m_tracks.get_at(i)->copy_from(*from.m_tracks.get_at(i), true);
    }
    if (covers(type, {6, 7})) {
        to.m_loop_from = from.m_loop_from;
        to.m_loop_to = from.m_loop_to;
        to.m_punch_in = from.m_punch_in;
        to.m_punch_out = from.m_punch_out;
        to.m_select_from = from.m_select_from;
        to.m_select_to = from.m_select_to;
        to.m_loop_on_selection = from.m_loop_on_selection;
        to.m_saved_looping_disabled = from.m_saved_looping_disabled;
        to.m_saved_loop_from = from.m_saved_loop_from;
        to.m_saved_loop_to = from.m_saved_loop_to;
        to.m_sync_settings = from.m_sync_settings;
    }
    if (covers(type, {6, 7, 9})) copy_list(from.m_band_style_list, to.m_band_style_list);
    if (covers(type, {6, 7, 10, 12})) copy_list(from.m_chord_list, to.m_chord_list);
    if (covers(type, {6, 7, 11, 12})) copy_list(from.m_key_sig_list, to.m_key_sig_list);
    if (covers(type, {6, 7, 14})) copy_list(from.m_measure_line_breaks_list, to.m_measure_line_breaks_list);
    if (covers(type, {6, 7, 15})) copy_list(from.m_measures_per_line_list, to.m_measures_per_line_list);
    if (covers(type, {6, 7, 17})) copy_list(from.m_tempo_list, to.m_tempo_list);
    if (covers(type, {6, 7, 18})) copy_list(from.m_time_sig_list, to.m_time_sig_list);
    if (covers(type, {6, 7, 13})) {
        // These lists are pasted rather than assigned, so the target is emptied first to keep old
        // entries from staying among the restored ones.
        to.m_comments_list.remove_all();
        to.m_comments_list.paste(from.m_comments_list, 0, 0xFFFFFFFFu, 0, 1, true);
    }
    if (covers(type, {6, 7, 16})) {
        to.m_part_name_list.remove_all();
        to.m_part_name_list.paste(from.m_part_name_list, 0, 0xFFFFFFFFu, 0, 1, true);
    }
    if (covers(type, {6, 7, 19})) {
        to.m_progression_style_list.remove_all();
        to.m_progression_style_list.paste(from.m_progression_style_list, 0, 0xFFFFFFFFu, 0, 1, true);
    }
    if (covers(type, {6, 7, 20})) copy_list(from.m_drum_fill_list, to.m_drum_fill_list);
    if (type == UNDO_SONG_AND_STYLES) to.m_isr_song->band_styles = from.m_isr_song->band_styles;
    // The copy may have replaced the lists in the target, so the start items and measure numbers
    // are settled once more.
    normalize_maps(from, type);
    normalize_maps(to, type);
}

// ---- life cycle ---------------------------------------------------------------------

CUndoManager::CUndoManager() : m_limit_kb(g_settings_values.undo_max_kilobytes) {}

CUndoManager::~CUndoManager() { clear(); }

void CUndoManager::clear() {
    m_undo_list.clear();
    m_redo_list.clear();
}

// The front item is the step that would be applied next; an empty list gives an empty name.
std::string CUndoManager::undo_name() const { return m_undo_list.empty() ? "" : m_undo_list.front()->name; }
std::string CUndoManager::redo_name() const { return m_redo_list.empty() ? "" : m_redo_list.front()->name; }

// ---- estimates ----------------------------------------------------------------------

std::uint64_t CUndoManager::riff_size_bytes(const RIFF& riff) {
    return RIFF_BYTES + riff_events_size_bytes(riff.events.count());
}

std::uint64_t CUndoManager::vorbin_size_bytes(const VORBIN_STYLE& v) {
    // Each pool entry counts 4 bytes. Three pool entries and two riffs give 97 + 12 + 2 * 128 =
    // 365 bytes, plus whatever the events of the riffs take.
    std::uint64_t size = VORBIN_STYLE_BYTES + 4u * v.riff_pool.count();
    for (const RIFF& r : v.riffs) size += riff_size_bytes(r);
    return size;
}

std::uint64_t CUndoManager::musician_size_bytes(const MUSICIAN_STYLE& m) {
    std::uint64_t size = MUSICIAN_STYLE_BYTES + 4u * m.groove_pool.count() + 4u * m.trans_pool.count();
    for (const VORBIN_STYLE& v : m.grooves) size += vorbin_size_bytes(v);
    for (const VORBIN_STYLE& v : m.transitions) size += vorbin_size_bytes(v);
    return size;
}

std::uint64_t CUndoManager::band_styles_size_bytes(const BAND_STYLE* band_styles, std::size_t count) {
    std::uint64_t size = 0;
    for (std::size_t i = 0; band_styles && i < count; ++i) {
        size += BAND_STYLE_BYTES;
        for (const MUSICIAN_STYLE& m : band_styles[i].musicians) size += musician_size_bytes(m);
    }
    return size;
}

// The estimate goes by the whole song, not by the parts a type copies, so a chord-only item
// measured on the live song counts its tracks and styles too. Listed-track items leave out the
// lists and the styles but still count every track.
std::uint64_t CUndoManager::song_size_bytes(const CSong& song, int type) {
    std::uint64_t size = sizeof(CSong);
    for (int i = 0; i < song.m_tracks.get_size(); ++i)
        size += sizeof(CSongTrack) + 16u * song.m_tracks.get_at(i)->m_event_list.count();
    if (type == UNDO_LISTED_TRACKS) return size;
    const CEventList* lists[] = {&song.m_band_style_list, &song.m_chord_list,           &song.m_key_sig_list,
                                 &song.m_measure_line_breaks_list, &song.m_measures_per_line_list,
                                 &song.m_tempo_list,      &song.m_time_sig_list,        &song.m_drum_fill_list};
    for (const CEventList* l : lists) size += sizeof(CEventList) + 16u * l->count();
    size += song.m_comments_list.storage_size();
    size += song.m_part_name_list.storage_size();
    size += song.m_progression_style_list.storage_size();
    const ISR_SONG* store = song.m_isr_song;
    if (store) size += band_styles_size_bytes(store->band_styles.data(), store->band_styles.count());
    return size;
}

std::uint64_t CUndoManager::item_size_bytes(const UNDO_ITEM& item) {
    switch (item.type) {
        case UNDO_ALL_BAND_STYLES:
        case UNDO_BAND_STYLE:
            return band_styles_size_bytes(item.band_styles.data(), item.band_styles.count());
        case UNDO_MUSICIAN_STYLE:
            return item.musician ? musician_size_bytes(*item.musician) : 0;
        case UNDO_VORBIN_STYLE:
            return item.vorbin_style ? vorbin_size_bytes(*item.vorbin_style) : 0;
        case UNDO_RIFF:
            // A riff item holds only the events, so the fixed share of a riff is not added.
            return riff_events_size_bytes(item.riff_events.count());
        default:
            if (item.type >= UNDO_SONG_AND_STYLES && item.type <= UNDO_LISTED_TRACKS && item.song_copy)
                return song_size_bytes(*item.song_copy, item.type);
            return 0;
    }
}

std::uint64_t CUndoManager::list_size_bytes(const UndoList& list) {
    std::uint64_t size = 0;
    for (const auto& item : list)
        if (item) size += item_size_bytes(*item);
    return size;
}

// ---- recording ----------------------------------------------------------------------

bool CUndoManager::skip_recording(int to_redo) {
    // Suspension holds back only items meant for the undo list, while a limit of 0 turns off
    // recording to both lists. The add methods return 1 in this case, so callers carry on as if
    // the item had been stored.
    const bool skip = (to_redo == 0 && m_recording_suspended) || m_limit_kb == 0;
    // Without this, a discard after a skipped recording would remove the item of an earlier edit.
    if (skip) m_newest_item_discardable = false;
    return skip;
}

void CUndoManager::mark_modified(CSong* song) {
    m_newest_item_doc = song ? song->m_document : nullptr;
    // Remembers the state before the flag is set below, so that a discard can put it back. With no
    // document or no hook to ask, it counts as already modified, and a discard then leaves the
    // flag alone.
    m_modified_before_newest_item = !m_newest_item_doc || !g_song_document_hooks.is_modified ||
                                    g_song_document_hooks.is_modified(m_newest_item_doc);
    if (m_newest_item_doc && g_song_document_hooks.set_modified)
        g_song_document_hooks.set_modified(m_newest_item_doc, true);
}

// Makes room for an item of new_size bytes by dropping undo items from the old end. With a limit
// of 10 KB (10240 bytes), 9000 bytes stored and 3000 to come, dropping an oldest item of 2000
// gives 10000 and ends the loop. An item larger than the limit empties the list and is still
// recorded. The redo list is not counted.
void CUndoManager::trim_to_limit(std::uint64_t new_size) {
    if (m_limit_kb == 0) return;
    // The arithmetic is done in 64 bits, since a large number of kilobytes times 1024 would
    // overflow 32 bits.
    const std::uint64_t limit = static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_limit_kb)) * 1024u;
    std::uint64_t total = list_size_bytes(m_undo_list);
    while (total + new_size > limit && !m_undo_list.empty()) {
        const std::uint64_t oldest = m_undo_list.back() ? item_size_bytes(*m_undo_list.back()) : 0;
        m_undo_list.pop_back();
        total -= std::min(total, oldest);
    }
}

void CUndoManager::prepare(int to_redo, int clear_redo, std::uint64_t new_size) {
    // Only a new edit passes this test. apply_one sends 1 and 1 when undoing and 0 and 0 when
    // redoing, so neither list is cleared or trimmed while it still holds a reference to the item
    // being applied.
    if (to_redo == 0 && clear_redo) {
        m_redo_list.clear();
        trim_to_limit(new_size);
    }
}

void CUndoManager::push(std::unique_ptr<UNDO_ITEM> item, int to_redo) {
    UndoList& list = to_redo ? m_redo_list : m_undo_list;
    list.insert(list.begin(), std::move(item));
    // Only an item on the undo list can be taken back by discard_last_undo_item.
    m_newest_item_discardable = !to_redo;
}

// Returns 1 when the item was stored or recording is off, and 0 on a bad argument or lack of
// memory. For UNDO_LISTED_TRACKS the caller first puts the track numbers into
// m_work_track_indices, which are used up here.
int CUndoManager::add_song_item(int type, const char* name, CSong* song, int to_redo, int clear_redo) {
    if (skip_recording(to_redo)) return 1;
    if (!song) song = m_song;
    if (!song || type < UNDO_SONG_AND_STYLES || type > UNDO_LISTED_TRACKS) return 0;
    mark_modified(song);
    try {
        // Old steps are released before the copy is built, so their memory is free when the new
        // item needs it. The item joins the list only once it is complete, so a failed copy leaves
        // no partial entry.
        prepare(to_redo, clear_redo, song_size_bytes(*song, type));
        auto item = std::make_unique<UNDO_ITEM>();
        item->type = type;
        set_undo_item_name(*item, name);
        item->song_copy = std::make_unique<CSong>();
        if (type == UNDO_LISTED_TRACKS) {
            for (std::uint32_t index : song->m_work_track_indices) {
                // Numbers outside the track range are skipped, and the count stops at
                // SONG_TRACK_COUNT however long the request list is. The range check comes before
                // the narrowing to one byte.
                if (index >= SONG_TRACK_COUNT || item->track_count >= SONG_TRACK_COUNT) continue;
                item->track_indexes[item->track_count++] = static_cast<std::uint8_t>(index);
            }
            song->m_work_track_indices.clear();
        }
        copy_song_parts(*song, *item->song_copy, type, item->track_indexes, item->track_count);
        push(std::move(item), to_redo);
    } catch (const std::bad_alloc&) {
        report_error(ERR_OUT_OF_MEMORY);
        return 0;
    }
    return 1;
}

int CUndoManager::add_all_band_styles_item(const char* name, ISR_SONG* store, int to_redo, int clear_redo) {
    if (skip_recording(to_redo)) return 1;
    if (!store) return 0;
    mark_modified(m_song);
    try {
        prepare(to_redo, clear_redo, band_styles_size_bytes(store->band_styles.data(), store->band_styles.count()));
        auto item = std::make_unique<UNDO_ITEM>();
        item->type = UNDO_ALL_BAND_STYLES;
        set_undo_item_name(*item, name);
        if (to_redo) {
            // When undoing, the live styles are about to be replaced, so they are moved instead of
            // copied. The clear calls then leave both containers in a known empty state until
            // apply_one fills them.
            item->band_styles = std::move(store->band_styles);
            item->meta_streams = std::move(store->meta_event_streams);
            store->band_styles.clear();
            store->meta_event_streams.clear();
        } else {
            item->meta_streams = store->meta_event_streams;
            item->band_styles = store->band_styles;
        }
        item->count = item->band_styles.count();
        push(std::move(item), to_redo);
    } catch (const std::bad_alloc&) {
        report_error(ERR_OUT_OF_MEMORY);
        return 0;
    }
    return 1;
}

int CUndoManager::add_band_style_item(const char* name, BAND_STYLE* band_style, int to_redo, int clear_redo) {
    if (skip_recording(to_redo)) return 1;
    if (!band_style) return 0;
    mark_modified(m_song);
    try {
        prepare(to_redo, clear_redo, band_styles_size_bytes(band_style, 1));
        auto item = std::make_unique<UNDO_ITEM>();
        item->type = UNDO_BAND_STYLE;
        set_undo_item_name(*item, name);
        // The id is read before the content may be moved out below; applying the item depends on
        // it to find the style again.
        item->owner_id = static_cast<std::int32_t>(band_style->id);
        // The slot is allocated before anything is taken from the live style. A failure code
        // becomes bad_alloc so that one handler deals with both kinds of failure.
        if (item->band_styles.append(1, ERR_OUT_OF_MEMORY) != ERR_NO_ERROR) throw std::bad_alloc();
        item->band_styles[0] = to_redo ? std::move(*band_style) : *band_style;
        item->count = 1;
        push(std::move(item), to_redo);
    } catch (const std::bad_alloc&) {
        report_error(ERR_OUT_OF_MEMORY);
        return 0;
    }
    return 1;
}

int CUndoManager::add_musician_style_item(const char* name, MUSICIAN_STYLE* musician, int to_redo, int clear_redo) {
    if (skip_recording(to_redo)) return 1;
    if (!musician) return 0;
    mark_modified(m_song);
    try {
        prepare(to_redo, clear_redo, musician_size_bytes(*musician));
        auto item = std::make_unique<UNDO_ITEM>();
        item->type = UNDO_MUSICIAN_STYLE;
        set_undo_item_name(*item, name);
        item->owner_id = static_cast<std::int32_t>(musician->id);
        // The conditional yields a temporary, moved from the live musician when undoing and copied
        // from it otherwise, which then moves into the item. A new edit therefore leaves the live
        // object untouched.
        item->musician = std::make_unique<MUSICIAN_STYLE>(to_redo ? std::move(*musician) : *musician);
        push(std::move(item), to_redo);
    } catch (const std::bad_alloc&) {
        report_error(ERR_OUT_OF_MEMORY);
        return 0;
    }
    return 1;
}

int CUndoManager::add_vorbin_style_item(const char* name, VORBIN_STYLE* vorbin_style, int to_redo, int clear_redo) {
    if (skip_recording(to_redo)) return 1;
    if (!vorbin_style) return 0;
    mark_modified(m_song);
    try {
        prepare(to_redo, clear_redo, vorbin_size_bytes(*vorbin_style));
        auto item = std::make_unique<UNDO_ITEM>();
        item->type = UNDO_VORBIN_STYLE;
        set_undo_item_name(*item, name);
        item->owner_id = static_cast<std::int32_t>(vorbin_style->id);
        item->vorbin_style = std::make_unique<VORBIN_STYLE>(to_redo ? std::move(*vorbin_style) : *vorbin_style);
        push(std::move(item), to_redo);
    } catch (const std::bad_alloc&) {
        report_error(ERR_OUT_OF_MEMORY);
        return 0;
    }
    return 1;
}

// Stores only the events and the compiled flag; other riff fields are not part of the item. A riff
// without events gives no item but still counts as success.
int CUndoManager::add_riff_item(const char* name, RIFF* riff, int to_redo, int clear_redo) {
    if (skip_recording(to_redo)) return 1;
    if (!riff || riff->events.empty()) return 1;
    mark_modified(m_song);
    try {
        prepare(to_redo, clear_redo, riff_events_size_bytes(riff->events.count()));
        auto item = std::make_unique<UNDO_ITEM>();
        item->type = UNDO_RIFF;
        set_undo_item_name(*item, name);
        item->owner_id = static_cast<std::int32_t>(riff->id);
        item->riff_compiled = (riff->flags1 & RIFF_F1_COMPILED) != 0;
        if (to_redo) {
            item->riff_events = std::move(riff->events);
            riff->events.clear();
        } else {
            item->riff_events = riff->events;
        }
        item->count = item->riff_events.count();
        push(std::move(item), to_redo);
    } catch (const std::bad_alloc&) {
        report_error(ERR_OUT_OF_MEMORY);
        return 0;
    }
    return 1;
}

// Takes back the newest recording, for an edit that did not happen after all. It works once per
// recording, because the flag is cleared here and a second call returns at once.
void CUndoManager::discard_last_undo_item() {
    if (m_undo_list.empty() || !m_newest_item_discardable) return;
    m_newest_item_discardable = false;
    m_undo_list.erase(m_undo_list.begin());
    // The document becomes unmodified again only if it was so before this item was recorded;
    // earlier unsaved changes keep their mark.
    if (!m_modified_before_newest_item && m_newest_item_doc && g_song_document_hooks.set_modified)
        g_song_document_hooks.set_modified(m_newest_item_doc, false);
    m_newest_item_doc = nullptr;
}

// ---- applying -----------------------------------------------------------------------

int CUndoManager::apply_items(int last_index, int from_redo) {
    m_newest_item_discardable = false;
    // Playback stops first, since tracks and styles are about to be replaced.
    if (m_song) m_song->stop_if_playing();
    UndoList& list = from_redo ? m_redo_list : m_undo_list;
    if (list.empty()) {
        if (m_song) m_song->m_work_track_indices.clear();
        return 0;
    }
    if (last_index < 0) last_index = 0;
    if (last_index > static_cast<int>(list.size()) - 1) last_index = static_cast<int>(list.size()) - 1;
    int code = 0;
    for (int k = 0; k <= last_index && !list.empty(); ++k) {
        // Read before the call, because apply_one erases the front item when it succeeds. That
        // erasure is also why the loop keeps taking the front instead of element k.
        m_last_type = list.front()->type;
        code = apply_one(list, from_redo);
        if (code != 0) break;
    }
    // Runs after a failure too, as earlier steps of the same run may already have changed the
    // song.
    if (refresh_hook()) refresh_hook()();
    return code;
}

// Moves the song one step and takes the item off its list. If the type, the song or the target is
// missing, it returns an error before changing data and the item stays at the front.
int CUndoManager::apply_one(UndoList& list, int from_redo) {
    UNDO_ITEM& item = *list.front();
    const int undoing = from_redo ? 0 : 1;
    // Records the current state on the opposite list: the redo companion when
    // undoing (live style data moves into it), a copy when redoing.
    const int to_redo = undoing;
    const int clear_redo = undoing;
    int recorded = 1;

    if (item.type < UNDO_ALL_BAND_STYLES || item.type > UNDO_LISTED_TRACKS) {
        set_error_text_f("Unknown item type in undo.");
        return ERR_USE_ERROR_STRING;
    }
    if (!m_song) {
        set_error_text_f("Unable to undo '%s'.", item.name);
        return ERR_USE_ERROR_STRING;
    }

    if (item.type >= UNDO_BAND_STYLE && item.type <= UNDO_RIFF) {
        // Items keep an id and no pointer, because applying other items can replace the objects in
        // between. A match of another kind is refused as well, since its pointer for this type
        // could be null.
        const FOUND_STYLE found = find_style_item_by_id(*m_song->m_isr_song, static_cast<std::uint32_t>(item.owner_id));
        if (found.level != item.type) {
            static const char* const messages[] = {
                "Unable to undo '%s'. Could not find associated band style.",
                "Unable to undo '%s'. Could not find associated musician style.",
                "Unable to undo '%s'. Could not find associated vorbin style.",
                "Unable to undo '%s'. Could not find associated riff.",
            };
            set_error_text_f(messages[item.type - UNDO_BAND_STYLE], item.name);
            return ERR_USE_ERROR_STRING;
        }
        switch (item.type) {
            case UNDO_BAND_STYLE:
                // The live state has to be recorded before it is overwritten, in this and the
                // following cases. The restored style replaces the content in place and brings its
                // own id back, so other items can still find it.
                recorded = add_band_style_item(item.name, found.band_style, to_redo, clear_redo);
                if (recorded) *found.band_style = std::move(item.band_styles[0]);
                break;
            case UNDO_MUSICIAN_STYLE:
                recorded = add_musician_style_item(item.name, found.musician, to_redo, clear_redo);
                if (recorded) *found.musician = std::move(*item.musician);
                break;
            case UNDO_VORBIN_STYLE:
                recorded = add_vorbin_style_item(item.name, found.vorbin_style, to_redo, clear_redo);
                if (recorded) *found.vorbin_style = std::move(*item.vorbin_style);
                break;
            default:
                recorded = add_riff_item(item.name, found.riff, to_redo, clear_redo);
                if (recorded) {
                    // The events come back with their compile state, so the composer never
                    // takes an undone compile's meaning for them.
                    found.riff->events = std::move(item.riff_events);
                    found.riff->flags1 = static_cast<std::uint8_t>((found.riff->flags1 & ~RIFF_F1_COMPILED) |
                                                                   (item.riff_compiled ? RIFF_F1_COMPILED : 0));
                }
                break;
        }
    } else if (item.type == UNDO_ALL_BAND_STYLES) {
        ISR_SONG* store = m_song->m_isr_song;
        recorded = add_all_band_styles_item(item.name, store, to_redo, clear_redo);
        if (recorded) {
            store->band_styles = std::move(item.band_styles);
            store->meta_event_streams = std::move(item.meta_streams);
        }
    } else {
        if (item.type == UNDO_LISTED_TRACKS) {
            // The track numbers are handed back to the song so that add_song_item records the same
            // tracks on the other list.
            auto& listed = m_song->m_work_track_indices;
            for (int k = 0; k < item.track_count; ++k) listed.push_back(item.track_indexes[k]);
        }
        recorded = add_song_item(item.type, item.name, m_song, to_redo, clear_redo);
        if (recorded && item.song_copy) {
            try {
                copy_song_parts(*item.song_copy, *m_song, item.type, item.track_indexes, item.track_count);
            } catch (const std::bad_alloc&) {
                // The copy may have stopped halfway, so the song may match neither the old nor the
                // new state; this is treated like a failed recording.
                recorded = 0;
            }
        }
        // Needed although add_song_item empties the list itself, because it returns early without
        // doing so when recording is skipped.
        if (item.type == UNDO_LISTED_TRACKS) m_song->m_work_track_indices.clear();
    }

    if (!recorded) {
        // Both histories go, since the remaining steps may no longer fit the song. This also
        // destroys the current item, so it must not be used past this point.
        clear();
        return ERR_OUT_OF_MEMORY;
    }
    // The item that was applied sits at the front of its own list still: recording
    // went to the other list (undo) or, when redoing, to the front of the undo list.
    list.erase(list.begin());
    return 0;
}
