// Deep copies of style items, insertion of copies, duplication, moving and deleting.
// Band styles and musicians come in inside the merge bracket (clear_old_style_ids /
// renumber_merged_style_ids); grooves, transitions and riffs take a fresh id unless
// told to keep ids. Every index is checked: a bad one returns the level's error. An
// insertion that runs out of memory returns ERR_OUT_OF_MEMORY with the array as it was.
#include "core/song/CSong.h"

#include "core/styles/style_item_free.h"

#include <algorithm>
#include <functional>
#include <new>
#include <optional>

namespace {

// Tells whether p points at the array's own storage. std::less gives a total order even for
// pointers into unrelated arrays, which the built-in comparison does not promise. Only the slots
// count: a riff held inside a groove does not lie in the array of grooves.
template <class Array, class T>
bool lies_in(const Array& array, const T* p) {
    if (array.empty()) return false;
    return !std::less<const T*>()(p, array.begin()) && std::less<const T*>()(p, array.end());
}

// Copies the record's fields into the slot, leaving the slot's arrays empty. The
// source's arrays are moved aside for the copy and moved back, so nothing is allocated
// and nothing can fail.
template <class R, class... Arrays>
void copy_shell(R& slot, const R& source, Arrays R::*... arrays) {
    // The const is cast away because the source's arrays are emptied for a moment; the source must
    // be a writable object that nobody else reads during the call.
    R& s = const_cast<R&>(source);
    auto saved = std::make_tuple(std::move(s.*arrays)...);
    // With the named arrays moved out, this copies the remaining fields, the id among them, and
    // gives the slot empty arrays. An array left off the list would be deep-copied here and could
    // run out of memory.
    slot = s;
    std::apply([&](auto&... a) { ((s.*arrays = std::move(a)), ...); }, saved);
}

void copy_riff_shell(RIFF& slot, const RIFF& source) { copy_shell(slot, source, &RIFF::events); }
void copy_vorbin_shell(VORBIN_STYLE& slot, const VORBIN_STYLE& source) {
    copy_shell(slot, source, &VORBIN_STYLE::riffs, &VORBIN_STYLE::riff_pool);
}
void copy_musician_shell(MUSICIAN_STYLE& slot, const MUSICIAN_STYLE& source) {
    copy_shell(slot, source, &MUSICIAN_STYLE::grooves, &MUSICIAN_STYLE::groove_pool, &MUSICIAN_STYLE::transitions,
               &MUSICIAN_STYLE::trans_pool);
}
void copy_band_shell(BAND_STYLE& slot, const BAND_STYLE& source) { copy_shell(slot, source, &BAND_STYLE::musicians); }

// Moves the element just appended at the end to `index` (clamped to the end); returns
// the index it now has.
template <class Array>
std::size_t place_last_at(Array& array, uint32_t index) {
    // Needs a non-empty array, or the subtraction would wrap. With A B C X and index 1, last is 3
    // and the rotation gives A X B C; index 9 is clamped to 3 and nothing moves.
    const std::size_t last = array.count() - 1;
    const std::size_t at = std::min<std::size_t>(index, last);
    std::rotate(array.begin() + at, array.begin() + last, array.end());
    return at;
}

// `to` names a gap in the array as it stands before the move, so it may equal count(), meaning the
// end. Both indices are checked before anything changes, and index_error is the code for the
// caller's level.
template <class Array>
int move_in(Array& array, uint32_t from, uint32_t to, int index_error) {
    if (from >= array.count() || to > array.count()) return index_error;
    if (from == to) return ERR_SOURCE_AND_DEST_IDX_ARE_EQUAL;
    if (from < to) --to;  // the destination was given as a position before the element is taken out
    // The gap right behind the element is no move either: from 1 and to 2 has become to 1 here.
    if (from == to) return ERR_SOURCE_AND_DEST_IDX_ARE_EQUAL;
    // Of A B C D, from 1 and to 3 (lowered to 2) gives A C B D; from 3 and to 1 takes the other
    // branch and gives A D B C.
    if (from < to) std::rotate(array.begin() + from, array.begin() + from + 1, array.begin() + to + 1);
    else std::rotate(array.begin() + to, array.begin() + from, array.begin() + from + 1);
    return ERR_NO_ERROR;
}

// Takes one element out, so every later one moves down by one index. An index at or past the
// count, which covers the empty array, returns index_error and changes nothing.
template <class Array>
int delete_in(Array& array, uint32_t index, int index_error) {
    if (index >= array.count()) return index_error;
    if (array.count() == 1) array.clear();
    else array.erase(index);
    return ERR_NO_ERROR;
}

// A failed insertion takes its half-filled slot out again, so the array is as it was.
template <class Array>
int drop_slot(Array& array, std::size_t at, int err) {
    array.erase(at);
    return err;
}

// A deep copy of the source made only when it lies in the array about to grow.
template <class T, class Array>
const T& stable_source(const T& source, const Array& array, std::optional<T>& holder) {
    // A source inside the array would change under the reference: growing may move the storage,
    // and place_last_at shifts the slots behind the insertion point even when it does not.
    if (!lies_in(array, &source)) return source;
    // This copy can throw std::bad_alloc, which the callers catch before they touch the array. The
    // result refers to holder, so holder must live until the insertion is finished.
    holder.emplace(source);
    return *holder;
}

}  // namespace

// ---- deep copies ----------------------------------------------------------------

int CSong::copy_riff(RIFF& target, const RIFF& source) {
    clear_error();
    try {
        target = source;
    } catch (const std::bad_alloc&) {
        // The assignment may have stopped part of the way, so the target is released rather than
        // left half-filled. Its former content is lost in either case.
        free_riff(&target);
        return m_error_code = ERR_OUT_OF_MEMORY;
    }
    return ERR_NO_ERROR;
}

int CSong::copy_vorbin_style(VORBIN_STYLE& target, const VORBIN_STYLE& source) {
    clear_error();
    try {
        target = source;
    } catch (const std::bad_alloc&) {
        free_vorbin_style(&target);
        return m_error_code = ERR_OUT_OF_MEMORY;
    }
    // The assignment brought the source's riff_pool along; the copy goes without it.
    free_riff_pool(&target);
    return ERR_NO_ERROR;
}

int CSong::copy_musician_style(MUSICIAN_STYLE& target, const MUSICIAN_STYLE& source) {
    clear_error();
    try {
        target = source;
    } catch (const std::bad_alloc&) {
        free_musician_style(&target);
        return m_error_code = ERR_OUT_OF_MEMORY;
    }
    // Pools exist on two levels: those of the musician itself, and the riff pool in each groove
    // and transition that stays.
    free_musician_style_pools(&target);
    for (auto* array : {&target.grooves, &target.transitions})
        for (VORBIN_STYLE& v : *array) free_riff_pool(&v);
    return ERR_NO_ERROR;
}

int CSong::copy_band_style(BAND_STYLE& target, const BAND_STYLE& source) {
    clear_error();
    try {
        target = source;
    } catch (const std::bad_alloc&) {
        free_band_style(&target);
        return m_error_code = ERR_OUT_OF_MEMORY;
    }
    for (MUSICIAN_STYLE& m : target.musicians) {
        free_musician_style_pools(&m);
        for (auto* array : {&m.grooves, &m.transitions})
            for (VORBIN_STYLE& v : *array) free_riff_pool(&v);
    }
    return ERR_NO_ERROR;
}

int CSong::copy_riff_events(RIFF* target, const RIFF* source) {
    clear_error();
    if (!target || !source) return m_error_code = ERR_UNABLE_TO_RETRIEVE_RIFF_PTR;
    // Without this test the next step would free the very events that are to be copied.
    if (target == source) return ERR_NO_ERROR;
    // The old events go before the new ones are allocated, so they are lost if add_riff_events
    // fails. An empty source leaves the target empty and counts as success.
    free_riff_events(target);
    const uint32_t n = source->events.count();
    if (n == 0) return ERR_NO_ERROR;
    if (int err = add_riff_events(target, n)) return err;
    std::copy(source->events.begin(), source->events.end(), target->events.begin());
    return ERR_NO_ERROR;
}

// ---- insertion of copies ----------------------------------------------------------

int CSong::insert_riff_copy(VORBIN_STYLE* vorbin_style, const RIFF& source, uint32_t index, uint32_t* out_id,
                            bool keep_ids) {
    // The stages are: secure the source, append a slot, rotate it to its index, copy the fields,
    // settle the id, then copy the events. The other insert methods follow the same plan with
    // their own children.
    clear_error();
    if (!vorbin_style) return m_error_code = ERR_UNABLE_TO_RETRIEVE_GROOVE_STYLE_PTR;
    std::optional<RIFF> holder;
    const RIFF* src;
    try {
        src = &stable_source(source, vorbin_style->riffs, holder);
    } catch (const std::bad_alloc&) {
        return m_error_code = ERR_OUT_OF_MEMORY;
    }
    if (int err = add_riffs(vorbin_style, 1)) return err;
    const std::size_t at = place_last_at(vorbin_style->riffs, index);
    RIFF& slot = vorbin_style->riffs[at];
    copy_riff_shell(slot, *src);
    // The shell copy brought the source's id along; without this line two riffs could answer to
    // one id.
    if (!keep_ids) slot.id = m_id_counter.next_id();
    if (int err = copy_riff_events(&slot, src)) return drop_slot(vorbin_style->riffs, at, err);
    if (out_id) *out_id = slot.id;
    return ERR_NO_ERROR;
}

int CSong::insert_vorbin_style_copy(MUSICIAN_STYLE* musician, const VORBIN_STYLE& source, uint32_t index,
                                    bool is_transition, uint32_t* out_id, bool keep_ids) {
    clear_error();
    if (!musician) return m_error_code = ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR;
    auto& array = is_transition ? musician->transitions : musician->grooves;
    std::optional<VORBIN_STYLE> holder;
    const VORBIN_STYLE* src;
    try {
        src = &stable_source(source, array, holder);
    } catch (const std::bad_alloc&) {
        return m_error_code = ERR_OUT_OF_MEMORY;
    }
    if (int err = is_transition ? add_transitions(musician, 1) : add_grooves(musician, 1)) return err;
    const std::size_t at = place_last_at(array, index);
    VORBIN_STYLE& slot = array[at];
    copy_vorbin_shell(slot, *src);
    if (!keep_ids) slot.id = m_id_counter.next_id();
    // Index i equals the number of riffs already copied, so each lands at the end and the order is
    // kept. This relies on copy_vorbin_shell having left the slot's riffs empty. A failure at any
    // riff drops the whole slot.
    for (std::size_t i = 0; i < src->riffs.count(); ++i)
        if (int err = insert_riff_copy(&slot, src->riffs[i], static_cast<uint32_t>(i), nullptr, keep_ids))
            return drop_slot(array, at, err);
    if (out_id) *out_id = slot.id;
    return ERR_NO_ERROR;
}

// Leaves the new musician with the source's id whatever keep_ids says; the flag reaches only the
// grooves, transitions and riffs. Unless the source's id is wanted, the caller must run
// clear_old_style_ids before and renumber_merged_style_ids after.
int CSong::insert_musician_copy_raw(BAND_STYLE* band_style, const MUSICIAN_STYLE& source, uint32_t index,
                                    bool keep_ids) {
    clear_error();
    if (!band_style) return m_error_code = ERR_UNABLE_TO_RETRIEVE_BAND_STYLE_PTR;
    std::optional<MUSICIAN_STYLE> holder;
    const MUSICIAN_STYLE* src;
    try {
        src = &stable_source(source, band_style->musicians, holder);
    } catch (const std::bad_alloc&) {
        return m_error_code = ERR_OUT_OF_MEMORY;
    }
    // The type and the -1 given here do not last, because copy_musician_shell overwrites the
    // slot's fields.
    if (int err = add_musicians(band_style, 1, MUSICIAN_MELODY, -1)) return err;
    const std::size_t at = place_last_at(band_style->musicians, index);
    MUSICIAN_STYLE& slot = band_style->musicians[at];
    copy_musician_shell(slot, *src);
    slot.old_id = 0;  // the merge bracket gives it its new id
    for (std::size_t i = 0; i < src->grooves.count(); ++i)
        if (int err = insert_vorbin_style_copy(&slot, src->grooves[i], static_cast<uint32_t>(i), false, nullptr,
                                               keep_ids))
            return drop_slot(band_style->musicians, at, err);
    for (std::size_t i = 0; i < src->transitions.count(); ++i)
        if (int err = insert_vorbin_style_copy(&slot, src->transitions[i], static_cast<uint32_t>(i), true, nullptr,
                                               keep_ids))
            return drop_slot(band_style->musicians, at, err);
    return ERR_NO_ERROR;
}

// Inserts one musician inside a complete merge bracket. The renumbering also gives fresh ids to
// the grooves, transitions and riffs of the whole song, so ids of those read earlier no longer
// match.
int CSong::insert_musician_copy(BAND_STYLE* band_style, const MUSICIAN_STYLE& source, uint32_t index,
                                uint32_t* out_id) {
    clear_error();
    if (!band_style) return m_error_code = ERR_UNABLE_TO_RETRIEVE_BAND_STYLE_PTR;
    // The same clamp as in place_last_at, worked out while count() does not yet include the new
    // slot: with 3 musicians and index 10 the copy ends up at 3.
    const std::size_t at = std::min<std::size_t>(index, band_style->musicians.count());
    clear_old_style_ids();
    const int err = insert_musician_copy_raw(band_style, source, index, false);
    // Renumbered also after a failure, so that a half-filled slot never shares an id.
    renumber_merged_style_ids();
    // Read after the renumbering, since until then the slot carries the source's id.
    if (out_id && err == ERR_NO_ERROR) *out_id = band_style->musicians[at].id;
    return m_error_code = err;
}

int CSong::insert_band_style_copy_raw(const BAND_STYLE& source, uint32_t index, uint32_t* out_id, bool keep_ids) {
    clear_error();
    auto& bands = m_isr_song->band_styles;
    std::optional<BAND_STYLE> holder;
    const BAND_STYLE* src;
    try {
        src = &stable_source(source, bands, holder);
    } catch (const std::bad_alloc&) {
        return m_error_code = ERR_OUT_OF_MEMORY;
    }
    if (int err = add_band_styles(1)) return err;
    const std::size_t at = place_last_at(bands, index);
    BAND_STYLE& slot = bands[at];
    copy_band_shell(slot, *src);  // the guid stays the source's
    // Marks the band as not merged, because its id is settled on the next line. Otherwise
    // renumber_merged_style_ids would give it a second id and the one returned through out_id
    // would no longer match.
    slot.old_id = STYLE_ID_NOT_SET;
    if (!keep_ids) slot.id = m_id_counter.next_id();
    // The musicians arrive with old_id 0, so the bracket renumbers them and the links between
    // them. If source musicians 5 and 6 come in and 6 links to 5, they may become 20 and 21, and
    // the link of 21 turns into 20.
    for (std::size_t i = 0; i < src->musicians.count(); ++i)
        if (int err = insert_musician_copy_raw(&slot, src->musicians[i], static_cast<uint32_t>(i), keep_ids))
            return drop_slot(bands, at, err);
    if (out_id) *out_id = slot.id;
    return ERR_NO_ERROR;
}

int CSong::insert_band_style_copy(const BAND_STYLE& source, uint32_t index, uint32_t* out_id, bool keep_ids) {
    // With kept ids the bracket must not run, since it would renumber the new musicians and the
    // grooves, transitions and riffs of every band. Whether the kept ids are unique is then up to
    // the caller.
    if (keep_ids) return insert_band_style_copy_raw(source, index, out_id, true);
    clear_old_style_ids();
    const int err = insert_band_style_copy_raw(source, index, out_id, false);
    renumber_merged_style_ids();
    return m_error_code = err;
}

// ---- duplication --------------------------------------------------------------------

int CSong::duplicate_riff(VORBIN_STYLE* vorbin_style, uint32_t from, uint32_t to, uint32_t* out_id) {
    clear_error();
    if (!vorbin_style) return m_error_code = ERR_UNABLE_TO_RETRIEVE_GROOVE_STYLE_PTR;
    // Only `from` can be out of range; `to` is clamped in place_last_at, so a value past the end
    // puts the copy last.
    if (from >= vorbin_style->riffs.count()) return m_error_code = ERR_INVALID_RIFF_INDEX;
    // A local copy keeps the source steady while the array grows. As it lies outside the array,
    // stable_source does not copy it again.
    RIFF temp{};
    if (int err = copy_riff(temp, vorbin_style->riffs[from])) return err;
    return insert_riff_copy(vorbin_style, temp, to, out_id, false);
}

int CSong::duplicate_vorbin_style(MUSICIAN_STYLE* musician, uint32_t from, uint32_t to, bool is_transition,
                                  uint32_t* out_id) {
    clear_error();
    if (!musician) return m_error_code = ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR;
    auto& array = is_transition ? musician->transitions : musician->grooves;
    if (from >= array.count()) return m_error_code = ERR_INVALID_VORBIN_STYLE_INDEX;
    VORBIN_STYLE temp{};
    if (int err = copy_vorbin_style(temp, array[from])) return err;
    return insert_vorbin_style_copy(musician, temp, to, is_transition, out_id, false);
}

int CSong::duplicate_musician(BAND_STYLE* band_style, uint32_t from, uint32_t to, uint32_t* out_id) {
    clear_error();
    if (!band_style) return m_error_code = ERR_UNABLE_TO_RETRIEVE_BAND_STYLE_PTR;
    if (from >= band_style->musicians.count()) return m_error_code = ERR_INVALID_MUSICIAN_STYLE_INDEX;
    MUSICIAN_STYLE temp{};
    if (int err = copy_musician_style(temp, band_style->musicians[from])) return err;
    return insert_musician_copy(band_style, temp, to, out_id);
}

int CSong::duplicate_band_style(uint32_t from, uint32_t to, uint32_t* out_id) {
    clear_error();
    if (from >= m_isr_song->band_styles.count()) return m_error_code = ERR_INVALID_BAND_STYLE_INDEX;
    BAND_STYLE temp{};
    if (int err = copy_band_style(temp, m_isr_song->band_styles[from])) return err;
    // The duplicate keeps its source's guid, so find_band_style_by_guid returns whichever of the
    // two stands first.
    return insert_band_style_copy(temp, to, out_id, false);
}

// ---- moving ---------------------------------------------------------------------------

int CSong::move_riff(VORBIN_STYLE* vorbin_style, uint32_t from, uint32_t to) {
    // Ids stay as they are, so lookups by id still work, while pointers and indices to the riffs
    // between the two places now mean other riffs.
    clear_error();
    if (!vorbin_style) return m_error_code = ERR_UNABLE_TO_RETRIEVE_GROOVE_STYLE_PTR;
    return m_error_code = move_in(vorbin_style->riffs, from, to, ERR_INVALID_RIFF_INDEX);
}

int CSong::move_vorbin_style(MUSICIAN_STYLE* musician, uint32_t from, uint32_t to, bool is_transition) {
    clear_error();
    if (!musician) return m_error_code = ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR;
    return m_error_code = move_in(is_transition ? musician->transitions : musician->grooves, from, to,
                                  ERR_INVALID_VORBIN_STYLE_INDEX);
}

int CSong::move_musician(BAND_STYLE* band_style, uint32_t from, uint32_t to) {
    clear_error();
    if (!band_style) return m_error_code = ERR_UNABLE_TO_RETRIEVE_BAND_STYLE_PTR;
    return m_error_code = move_in(band_style->musicians, from, to, ERR_INVALID_MUSICIAN_STYLE_INDEX);
}

// No references need repair, because fill references, meta events and band style events name a
// band by id, not by position.
int CSong::move_band_style(uint32_t from, uint32_t to) {
    clear_error();
    return m_error_code = move_in(m_isr_song->band_styles, from, to, ERR_INVALID_BAND_STYLE_INDEX);
}

// ---- deleting -------------------------------------------------------------------------

int CSong::delete_riff(VORBIN_STYLE* vorbin_style, uint32_t index) {
    clear_error();
    if (!vorbin_style) return m_error_code = ERR_UNABLE_TO_RETRIEVE_GROOVE_STYLE_PTR;
    return m_error_code = delete_in(vorbin_style->riffs, index, ERR_INVALID_RIFF_INDEX);
}

int CSong::delete_groove(MUSICIAN_STYLE* musician, uint32_t index) {
    clear_error();
    if (!musician) return m_error_code = ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR;
    return m_error_code = delete_in(musician->grooves, index, ERR_INVALID_VORBIN_STYLE_INDEX);
}

int CSong::delete_transition(MUSICIAN_STYLE* musician, uint32_t index) {
    clear_error();
    if (!musician) return m_error_code = ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR;
    return m_error_code = delete_in(musician->transitions, index, ERR_INVALID_VORBIN_STYLE_INDEX);
}

int CSong::delete_musician(BAND_STYLE* band_style, uint32_t index) {
    clear_error();
    if (!band_style) return m_error_code = ERR_UNABLE_TO_RETRIEVE_BAND_STYLE_PTR;
    if (int err = delete_in(band_style->musicians, index, ERR_INVALID_MUSICIAN_STYLE_INDEX)) return m_error_code = err;
    // Other musicians may have named the deleted one as link or harmony source; those references
    // become 0. Other bands need no pass, since such references are looked up within their own
    // band.
    validate_musician_references(band_style);
    return ERR_NO_ERROR;
}

int CSong::delete_band_style(uint32_t index) {
    clear_error();
    if (int err = delete_in(m_isr_song->band_styles, index, ERR_INVALID_BAND_STYLE_INDEX)) return m_error_code = err;
    // Also after the last one goes, so that no meta event keeps naming it.
    validate_style_references();
    return ERR_NO_ERROR;
}

int CSong::delete_meta_event(META_EVENT_STREAM* stream, uint32_t index) {
    clear_error();
    if (!stream) return m_error_code = ERR_INVALID_META_EVENT_STREAM_INDEX;
    return m_error_code = delete_in(stream->meta_events, index, ERR_INVALID_META_EVENT_INDEX);
}

int CSong::delete_meta_event_stream(uint32_t index) {
    clear_error();
    return m_error_code = delete_in(m_isr_song->meta_event_streams, index, ERR_INVALID_META_EVENT_STREAM_INDEX);
}

namespace {

// marks must hold count entries; a null marks deletes nothing and is no error. The first error
// stops the run, and what was deleted by then stays deleted.
template <class Delete>
int delete_marked(std::size_t count, const uint8_t* marks, Delete del) {
    if (!marks) return ERR_NO_ERROR;
    // Goes from the back so that a deletion shifts only elements already dealt with. With A B C
    // and marks 1 0 1, C goes and then A. In ascending order, removing A would move C to index 1,
    // and its mark at 2 would point past the end.
    for (std::size_t i = count; i-- > 0;)
        if (marks[i])
            if (int err = del(static_cast<uint32_t>(i))) return err;
    return ERR_NO_ERROR;
}

}  // namespace

int CSong::delete_riffs(VORBIN_STYLE* vorbin_style, const uint8_t* marks) {
    if (!vorbin_style) return m_error_code = ERR_UNABLE_TO_RETRIEVE_GROOVE_STYLE_PTR;
    return delete_marked(vorbin_style->riffs.count(), marks, [&](uint32_t i) { return delete_riff(vorbin_style, i); });
}

int CSong::delete_grooves(MUSICIAN_STYLE* musician, const uint8_t* marks) {
    if (!musician) return m_error_code = ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR;
    return delete_marked(musician->grooves.count(), marks, [&](uint32_t i) { return delete_groove(musician, i); });
}

int CSong::delete_transitions(MUSICIAN_STYLE* musician, const uint8_t* marks) {
    if (!musician) return m_error_code = ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR;
    return delete_marked(musician->transitions.count(), marks,
                         [&](uint32_t i) { return delete_transition(musician, i); });
}

// ---- freeing ----------------------------------------------------------------------------

void CSong::free_band_styles(ISR_SONG& store) { store.band_styles.clear(); }

// Empties the stream but leaves it in its array; null is accepted.
void CSong::free_meta_event_stream(META_EVENT_STREAM* stream) {
    if (stream) stream->meta_events.clear();
}

void CSong::free_meta_event_streams(ISR_SONG& store) { store.meta_event_streams.clear(); }
