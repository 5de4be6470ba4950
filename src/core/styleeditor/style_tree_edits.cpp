/*
 * Carries out drops, copies, pastes and renames of style items on the song's store, addressing
 * items by id. An id is first resolved into its level, record and chain of parents, and the level
 * then decides which list and which song method apply. Drops split into a reorder within one list
 * and a transfer between lists. Drops and pastes look up indexes and record undo before they touch
 * a list, and report back through one result that carries the error, the id to select and the
 * flags for the views. Pointers into the store hold only until a list changes, so ids are what
 * survive an insertion.
 */
#include "core/styleeditor/style_tree_edits.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/document/CUndoManager.h"
#include "core/styleeditor/style_editor_rules.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"

#include <cstring>

namespace {

// What an id leads to: the item's own record plus the path of records that contain it. Level 0
// means nothing was found, and callers test that rather than the pointer.
struct RESOLVED {
    int level = 0;
    int transition = 0;
    void* record = nullptr;
    STYLE_ITEM_PATH path{};
};

// Id 0 is not searched for and ends up as level 0, like an unknown id. The level is cleared again
// after a failed search, so that a level above 0 goes with a record that was found.
RESOLVED resolve(CSong& song, std::uint32_t id) {
    RESOLVED r;
    if (id) r.record = song.find_style_item_by_id(id, &r.level, &r.transition, nullptr, &r.path);
    if (!r.record) r.level = 0;
    if (r.level == STYLE_LEVEL_SONG) r.record = r.path.lpstore;   // the song stands for its store
    return r;
}

// The record holding the item's list: the store, band style, musician or groove.
void* parent_of(const RESOLVED& r) {
    // Gives a result for the four kinds of item that sit in a list. The song has no parent and
    // yields null, as does an unresolved item.
    switch (r.level) {
        case STYLE_LEVEL_BAND_STYLE: return r.path.lpstore;
        case STYLE_LEVEL_MUSICIAN: return r.path.lpband_style;
        case STYLE_LEVEL_VORBIN: return r.path.lpmusician;
        case STYLE_LEVEL_RIFF: return r.path.lpvorbin_style;
        default: return nullptr;
    }
}

// Picks the error for an item that is not in its expected list; grooves and transitions share one
// code, and riffs take the default.
int index_error(int level) {
    switch (level) {
        case STYLE_LEVEL_BAND_STYLE: return ERR_INVALID_BAND_STYLE_INDEX;
        case STYLE_LEVEL_MUSICIAN: return ERR_INVALID_MUSICIAN_STYLE_INDEX;
        case STYLE_LEVEL_VORBIN: return ERR_INVALID_VORBIN_STYLE_INDEX;
        default: return ERR_INVALID_RIFF_INDEX;
    }
}

// Linear search by id, with -1 for no match. The index is good only until the list is next
// changed.
template <class Array>
int index_in(const Array& array, std::uint32_t id) {
    for (std::size_t i = 0; i < array.count(); ++i)
        if (array[i].id == id) return static_cast<int>(i);
    return -1;
}

// The list of items of `level` (and kind) under `parent`: its length and the index of `id`.
struct LIST_PLACE {
    int count = 0;
    int index = -1;
};
// The level is that of the items sought, so parent must be the record one level above it; the
// casts rely on this. With musicians of ids 7, 9 and 12, looking for 9 gives count 3 and index 1.
// The transition flag matters only at the groove level, where a musician keeps two lists.
LIST_PLACE place_in(void* parent, int level, bool transition, std::uint32_t id) {
    LIST_PLACE p;
    auto fill = [&](const auto& array) {
        p.count = static_cast<int>(array.count());
        p.index = index_in(array, id);
    };
    switch (level) {
        case STYLE_LEVEL_BAND_STYLE: fill(static_cast<ISR_SONG*>(parent)->band_styles); break;
        case STYLE_LEVEL_MUSICIAN: fill(static_cast<BAND_STYLE*>(parent)->musicians); break;
        case STYLE_LEVEL_VORBIN: {
            auto* m = static_cast<MUSICIAN_STYLE*>(parent);
            fill(transition ? m->transitions : m->grooves);
            break;
        }
        case STYLE_LEVEL_RIFF: fill(static_cast<VORBIN_STYLE*>(parent)->riffs); break;
        default: break;
    }
    return p;
}

// Forms the end of the undo names, as in "Move Groove" or "Copy Riff".
const char* kind_name(int level, bool transition) {
    switch (level) {
        case STYLE_LEVEL_BAND_STYLE: return "Band Style";
        case STYLE_LEVEL_MUSICIAN: return "Musician";
        case STYLE_LEVEL_VORBIN: return transition ? "Transition" : "Groove";
        default: return "Riff";
    }
}

// DONE with the id to select, or FAILED with the error.
STYLE_EDIT_RESULT finished(STYLE_EDIT_RESULT r, int error, std::uint32_t id = 0) {
    // Takes the result by value and leaves its flags alone, so modified and the hints set earlier
    // by the caller reach the window even when the edit failed. The id is filled in on success
    // only.
    r.outcome = error ? STYLE_EDIT_OUTCOME::FAILED : STYLE_EDIT_OUTCOME::DONE;
    r.error = error;
    if (!error) r.id = id;
    return r;
}

STYLE_EDIT_RESULT failed(int error) { return finished({}, error); }

STYLE_EDIT_RESULT refused() {
    STYLE_EDIT_RESULT r;
    r.outcome = STYLE_EDIT_OUTCOME::REFUSED;
    return r;
}

// Stores the text for the message and hands back the code that goes with it, for use as the
// result's error.
int undo_failed() {
    return set_error_text_f("%s", "Unable to set undo.");
}

// A copied band style is a band style of its own: no fill, a new GUID, no tracks.
void detach_band_style(CSong& song, std::uint32_t id, bool clear_fill) {
    // Looks the new band style up by id, because the caller gets only an id from the insertion.
    // With clear_fill false the link to a fill band style stays as it was copied.
    BAND_STYLE* band = song.find_band_style(id);
    if (!band) return;
    if (clear_fill) band->fill_band_style_id = 0;
    band->guid = new_style_guid();
    CSong::clear_musician_track_assignments(band);
}

// Track id 0 means no track. Clearing it keeps a copied musician from claiming the track its
// original plays on. The level is checked before the write because the search can return records
// of other types.
void unassign_musician(CSong& song, std::uint32_t id) {
    int level = 0, transition = 0;
    if (auto* m = static_cast<MUSICIAN_STYLE*>(song.find_style_item_by_id(id, &level, &transition));
        m && level == STYLE_LEVEL_MUSICIAN)
        m->track_id = 0;
}

// Records the undo item of the record (level 1: all band styles); false when it failed.
bool record_undo(CSong& song, int level, void* record, const std::string& name) {
    // A song without an undo manager counts as a failure, and the callers then give up the edit
    // before changing anything. A riff has no undo item of its own: callers pass the groove or
    // transition that holds it.
    CUndoManager* undo = song.m_undo_manager;
    if (!undo || !record) return false;
    switch (level) {
        case STYLE_LEVEL_SONG:
            return undo->add_all_band_styles_item(name.c_str(), static_cast<ISR_SONG*>(record)) != 0;
        case STYLE_LEVEL_BAND_STYLE:
            return undo->add_band_style_item(name.c_str(), static_cast<BAND_STYLE*>(record)) != 0;
        case STYLE_LEVEL_MUSICIAN:
            return undo->add_musician_style_item(name.c_str(), static_cast<MUSICIAN_STYLE*>(record)) != 0;
        case STYLE_LEVEL_VORBIN:
            return undo->add_vorbin_style_item(name.c_str(), static_cast<VORBIN_STYLE*>(record)) != 0;
        default: return false;
    }
}

// Reorders or duplicates inside a single list, so one parent covers both source and destination
// and is all that undo has to record.
STYLE_EDIT_RESULT drop_within(CSong& song, const RESOLVED& drag, const RESOLVED& target, std::uint32_t drag_id,
                              std::uint32_t target_id, bool copy) {
    void* parent = parent_of(drag);
    const bool transition = drag.transition != 0;
    const LIST_PLACE source = place_in(parent, drag.level, transition, drag_id);
    const bool on_parent = target.record == parent;
    // The destination counts positions with the dragged item still in place. In A, B, C, moving A
    // onto C gives source 0 and destination 2, which means before C; onto the parent it gives 3,
    // the end. Moving A onto B gives 1, which is where A already ends, so it is refused. A copy is
    // never refused here, since it always adds an item.
    const int dest = on_parent ? source.count : place_in(parent, drag.level, transition, target_id).index;
    // Drops that leave everything where it is.
    if (!copy && ((dest == source.index + 1) || (on_parent && source.index == source.count - 1))) return refused();
    STYLE_EDIT_RESULT r;
    r.modified = true;
    if (source.index < 0 || dest < 0) return finished(r, index_error(drag.level));
    if (!copy && source.index == dest)
        return finished(r, set_error_text_f("%s", "Source and destination are the same."));
    const std::string name = std::string(copy ? "Copy " : "Move ") + kind_name(drag.level, transition);
    // Undo is taken of the parent, one level above the item. For a band style that is the store
    // with all its band styles.
    const int undo_level = drag.level == STYLE_LEVEL_BAND_STYLE ? STYLE_LEVEL_SONG : drag.level - 1;
    if (!record_undo(song, undo_level, parent, name)) return finished(r, undo_failed());
    // Views are told about musicians moved or copied and about band styles moved; grooves,
    // transitions and riffs raise no hint. The hints are set after undo succeeded, so a failed
    // undo item sends none.
    const bool hints = (drag.level == STYLE_LEVEL_BAND_STYLE && !copy) || drag.level == STYLE_LEVEL_MUSICIAN;
    r.items_hint = r.display_hint = hints;
    const auto from = static_cast<std::uint32_t>(source.index);
    const auto to = static_cast<std::uint32_t>(dest);
    // A move keeps the item's id, so the dragged item itself is selected afterwards; a duplicate
    // overwrites this with the id of the copy.
    std::uint32_t new_id = drag_id;
    int err = ERR_NO_ERROR;
    switch (drag.level) {
        case STYLE_LEVEL_BAND_STYLE:
            err = copy ? song.duplicate_band_style(from, to, &new_id) : song.move_band_style(from, to);
            // The duplicate must not share its original's GUID or tracks. Its fill link is kept
            // here, unlike after a paste.
            if (!err && copy) detach_band_style(song, new_id, false);
            break;
        case STYLE_LEVEL_MUSICIAN: {
            auto* band = static_cast<BAND_STYLE*>(parent);
            err = copy ? song.duplicate_musician(band, from, to, &new_id) : song.move_musician(band, from, to);
            if (!err && copy) unassign_musician(song, new_id);
            break;
        }
        case STYLE_LEVEL_VORBIN: {
            auto* m = static_cast<MUSICIAN_STYLE*>(parent);
            err = copy ? song.duplicate_vorbin_style(m, from, to, transition, &new_id)
                       : song.move_vorbin_style(m, from, to, transition);
            break;
        }
        default: {
            auto* v = static_cast<VORBIN_STYLE*>(parent);
            err = copy ? song.duplicate_riff(v, from, to, &new_id) : song.move_riff(v, from, to);
            break;
        }
    }
    return finished(r, err, new_id);
}

// Transfers an item between two lists by inserting a copy and then, for a move, deleting the
// original. Band styles do not come this way, since they all share the store as parent; the
// switches below therefore start at musicians and leave riffs to the default.
STYLE_EDIT_RESULT drop_elsewhere(CSong& song, const RESOLVED& drag, const RESOLVED& target, std::uint32_t drag_id,
                                 std::uint32_t target_id, bool copy) {
    STYLE_EDIT_RESULT r;
    r.modified = true;
    // Onto the level above: last in its list of the dragged kind; onto an item of the
    // same level: before it, in the list of the target's kind.
    const bool onto_parent = target.level == drag.level - 1;
    void* dest_parent = onto_parent ? target.record : parent_of(target);
    // Decides whether a groove changes kind. Dropped on another musician it stays a groove and
    // goes last among the grooves; dropped on a transition it goes into that transition's list,
    // just before it.
    const bool dest_transition = onto_parent ? drag.transition != 0 : target.transition != 0;
    // When the target is the new parent, its id is not looked for among the children: only the
    // count is used, as the position after the last item.
    const LIST_PLACE place = place_in(dest_parent, drag.level, dest_transition, target_id);
    const int index = onto_parent ? place.count : place.index;
    if (index < 0) return finished(r, index_error(drag.level));
    const std::string name = std::string(copy ? "Copy " : "Move ") + kind_name(drag.level, drag.transition != 0);
    // Two parents can change, so the whole store is recorded and a single undo item covers both
    // the insertion and the deletion.
    if (!record_undo(song, STYLE_LEVEL_SONG, drag.path.lpstore, name)) return finished(r, undo_failed());
    r.items_hint = r.display_hint = drag.level == STYLE_LEVEL_MUSICIAN;
    const auto at = static_cast<std::uint32_t>(index);
    std::uint32_t new_id = 0;
    int err = ERR_NO_ERROR;
    switch (drag.level) {
        case STYLE_LEVEL_MUSICIAN:
            err = song.insert_musician_copy(static_cast<BAND_STYLE*>(dest_parent), *drag.path.lpmusician, at, &new_id);
            if (!err) unassign_musician(song, new_id);
            break;
        case STYLE_LEVEL_VORBIN:
            err = song.insert_vorbin_style_copy(static_cast<MUSICIAN_STYLE*>(dest_parent), *drag.path.lpvorbin_style,
                                                at, dest_transition, &new_id, false);
            break;
        default:
            err = song.insert_riff_copy(static_cast<VORBIN_STYLE*>(dest_parent), *drag.path.lpriff, at, &new_id,
                                        false);
            break;
    }
    // The original goes only after the copy is in, so a failed insertion loses nothing.
    if (!err && !copy) {
        // The insertion may have moved records: the original is looked up again.
        const RESOLVED old = resolve(song, drag_id);
        // The index is searched for anew as well: a list that gained an item may have shifted. The
        // original still sits in the list of its own kind, so the dragged item's flag is used and
        // not the destination's.
        const LIST_PLACE gone = place_in(parent_of(old), drag.level, drag.transition != 0, drag_id);
        if (old.level != drag.level || gone.index < 0) {
            err = index_error(drag.level);
        } else {
            const auto i = static_cast<std::uint32_t>(gone.index);
            switch (drag.level) {
                case STYLE_LEVEL_MUSICIAN: err = song.delete_musician(old.path.lpband_style, i); break;
                case STYLE_LEVEL_VORBIN:
                    err = drag.transition ? song.delete_transition(old.path.lpmusician, i)
                                          : song.delete_groove(old.path.lpmusician, i);
                    break;
                default: err = song.delete_riff(old.path.lpvorbin_style, i); break;
            }
        }
    }
    // The selection follows the new copy, for a move too, because the dragged id no longer exists
    // then.
    return finished(r, err, new_id);
}

}  // namespace

// Depends on the level constants rising by one from the song to the riff. A riff may land on a
// riff or on a groove or transition, but not on a musician.
bool style_drop_level_fits(int drag_level, int target_level) {
    return drag_level > STYLE_LEVEL_SONG && drag_level <= STYLE_LEVEL_RIFF &&
           (target_level == drag_level || target_level == drag_level - 1);
}

// An unresolved id is an error, a pair of levels that do not fit is NOTHING, and a move onto
// itself is REFUSED. Copying an item onto itself is allowed and puts the duplicate just before it.
STYLE_EDIT_RESULT drop_style_item(CSong& song, std::uint32_t drag_id, std::uint32_t target_id, bool copy) {
    const RESOLVED drag = resolve(song, drag_id);
    const RESOLVED target = resolve(song, target_id);
    if (!drag.level || !target.level) return failed(ERR_UNABLE_TO_GET_TREE_ITEM_DATA);
    if (!style_drop_level_fits(drag.level, target.level)) return {};
    if (drag_id == target_id && !copy) return refused();
    void* parent = parent_of(drag);
    // Grooves and transitions of one musician have the same parent record but separate lists, so
    // comparing parents alone would treat this drop as a reorder within one list.
    const bool crosses_kinds = drag.level == STYLE_LEVEL_VORBIN && target.level == STYLE_LEVEL_VORBIN &&
                               drag.transition != target.transition;
    // The drop stays in one list when both items share a parent or the target is the dragged
    // item's own parent.
    const bool within = !crosses_kinds && (parent == parent_of(target) || parent == target.record);
    return within ? drop_within(song, drag, target, drag_id, target_id, copy)
                  : drop_elsewhere(song, drag, target, drag_id, target_id, copy);
}

// True means only that the item was of a kind that can be copied; whether the copy worked is in
// error, which is left untouched when false is returned.
bool copy_style_item(CSong& song, CCopyBuffer& clipboard, std::uint32_t id, int* error) {
    const RESOLVED item = resolve(song, id);
    int err = ERR_NO_ERROR;
    switch (item.level) {
        case STYLE_LEVEL_BAND_STYLE: err = clipboard.copy_band_style(item.path.lpband_style); break;
        case STYLE_LEVEL_MUSICIAN: err = clipboard.copy_musician_style(item.path.lpmusician); break;
        case STYLE_LEVEL_VORBIN: err = clipboard.copy_vorbin_style(item.path.lpvorbin_style, item.transition); break;
        case STYLE_LEVEL_RIFF: {
            // A riff pasted elsewhere should not silence everything around it.
            RIFF& riff = *item.path.lpriff;
            // The flag is cleared in the song's own riff just for the copy and put back straight
            // after, whether or not the copy succeeded. The song ends up unchanged, so no undo is
            // needed.
            const std::uint8_t flags = riff.flags2;
            riff.flags2 = static_cast<std::uint8_t>(flags & ~RIFF_F2_SOLO);
            err = clipboard.copy_riff(&riff);
            riff.flags2 = flags;
            break;
        }
        default: return false;
    }
    if (error) *error = err;
    return true;
}

// An item takes its own kind, as a new sibling, or the kind one level below, as a new child. The
// song takes only band styles and a riff only riffs.
bool style_paste_fits(int level, std::uint32_t content) {
    switch (level) {
        case STYLE_LEVEL_SONG: return content == CCopyBuffer::CONTENT_BAND_STYLE;
        case STYLE_LEVEL_BAND_STYLE:
            return content == CCopyBuffer::CONTENT_BAND_STYLE || content == CCopyBuffer::CONTENT_MUSICIAN_STYLE;
        case STYLE_LEVEL_MUSICIAN:
            return content == CCopyBuffer::CONTENT_MUSICIAN_STYLE || content == CCopyBuffer::CONTENT_VORBIN_STYLE;
        case STYLE_LEVEL_VORBIN:
            return content == CCopyBuffer::CONTENT_VORBIN_STYLE || content == CCopyBuffer::CONTENT_RIFF;
        case STYLE_LEVEL_RIFF: return content == CCopyBuffer::CONTENT_RIFF;
        default: return false;
    }
}

// Reads the clipboard, records undo and then inserts, in that order: an unreadable clipboard
// returns NOTHING without leaving an undo item behind.
STYLE_EDIT_RESULT paste_style_item(CSong& song, const CCopyBuffer& clipboard, std::uint32_t id) {
    if (!song.m_isr_song) return {};
    const RESOLVED at = resolve(song, id);
    const std::uint32_t content = clipboard.m_content_type;
    if (!style_paste_fits(at.level, content)) return {};
    STYLE_EDIT_RESULT r;
    std::uint32_t new_id = 0;
    int err = ERR_NO_ERROR;
    // On failure it fills in r, so each caller can simply return r.
    auto undo = [&](int level, void* record, const char* name) {
        if (record_undo(song, level, record, name)) return true;
        r = failed(undo_failed());
        return false;
    };
    switch (content) {
        case CCopyBuffer::CONTENT_BAND_STYLE: {
            BAND_STYLE* copy = nullptr;
            if (!clipboard.get_band_style(copy) || !copy) return {};
            if (!undo(STYLE_LEVEL_SONG, song.m_isr_song, "Paste Band Style")) return r;
            r.items_hint = true;
            // Goes last in the store, even when another band style is selected.
            err = song.insert_band_style_copy(*copy, song.m_isr_song->band_styles.count(), &new_id, false);
            // Also clears the fill link, whose id need not mean the same band style in this song.
            if (!err) detach_band_style(song, new_id, true);
            break;
        }
        case CCopyBuffer::CONTENT_MUSICIAN_STYLE: {
            MUSICIAN_STYLE* copy = nullptr;
            if (!clipboard.get_musician_style(copy) || !copy) return {};
            // The path names the band style both when it is selected itself and when one of its
            // musicians is, so either selection appends to the same list.
            BAND_STYLE* band = at.path.lpband_style;
            if (!band) return failed(ERR_UNABLE_TO_RETRIEVE_BAND_STYLE_PTR);
            if (!undo(STYLE_LEVEL_BAND_STYLE, band, "Paste Musician")) return r;
            r.items_hint = true;
            err = song.insert_musician_copy(band, *copy, band->musicians.count(), &new_id);
            if (!err) unassign_musician(song, new_id);
            break;
        }
        case CCopyBuffer::CONTENT_VORBIN_STYLE: {
            VORBIN_STYLE* copy = nullptr;
            int transition = 0;
            if (!clipboard.get_vorbin_style(copy, transition) || !copy) return {};
            MUSICIAN_STYLE* m = at.path.lpmusician;
            if (!m) return failed(ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR);
            if (!undo(STYLE_LEVEL_MUSICIAN, m, transition ? "Paste Transition" : "Paste Groove")) return r;
            // The clipboard's kind picks the list, not the selected item's: a transition pasted on
            // a groove goes last among that musician's transitions.
            const auto count = transition ? m->transitions.count() : m->grooves.count();
            err = song.insert_vorbin_style_copy(m, *copy, count, transition != 0, &new_id, false);
            break;
        }
        // Only riffs are left here, as style_paste_fits has turned away other content.
        default: {
            RIFF* copy = nullptr;
            if (!clipboard.get_riff(copy) || !copy) return {};
            VORBIN_STYLE* v = at.path.lpvorbin_style;
            if (!v)
                return failed(at.path.is_transition ? ERR_UNABLE_TO_RETRIEVE_TRANS_STYLE_PTR
                                                    : ERR_UNABLE_TO_RETRIEVE_GROOVE_STYLE_PTR);
            if (!undo(STYLE_LEVEL_VORBIN, v, "Paste Riff")) return r;
            err = song.insert_riff_copy(v, *copy, v->riffs.count(), &new_id, false);
            break;
        }
    }
    // Set once an insertion has been tried; the early returns above leave the document unmarked.
    r.modified = true;
    return finished(r, err, new_id);
}

// Runs the text through the same set_style_text that the rename uses, on a scratch buffer of the
// field's size, so the result matches what will be stored. Levels without a fixed field return the
// text as it is.
std::string style_name_fitted(int level, const std::string& text) {
    std::size_t field = 0;
    switch (level) {
        case STYLE_LEVEL_BAND_STYLE: field = sizeof(BAND_STYLE::name); break;
        case STYLE_LEVEL_MUSICIAN: field = sizeof(MUSICIAN_STYLE::name); break;
        case STYLE_LEVEL_VORBIN: field = sizeof(VORBIN_STYLE::name); break;
        case STYLE_LEVEL_RIFF: field = sizeof(RIFF::name); break;
        default: return text;
    }
    std::string buffer(field, '\0');
    set_style_text(buffer.data(), field, text.c_str());
    // Building from the C string drops the unused zero bytes after the name.
    return std::string(buffer.c_str());
}

// Writes straight into the resolved record; names too long for their field are cut by
// set_style_text.
bool rename_style_item(CSong& song, std::uint32_t id, const std::string& text) {
    const RESOLVED item = resolve(song, id);
    switch (item.level) {
        // The title is a string of the song itself and not a field in the store, so it has no
        // length limit here.
        case STYLE_LEVEL_SONG: song.m_title = text; return true;
        case STYLE_LEVEL_BAND_STYLE: set_style_text(item.path.lpband_style->name, text.c_str()); return true;
        case STYLE_LEVEL_MUSICIAN: set_style_text(item.path.lpmusician->name, text.c_str()); return true;
        case STYLE_LEVEL_VORBIN: set_style_text(item.path.lpvorbin_style->name, text.c_str()); return true;
        case STYLE_LEVEL_RIFF: set_style_text(item.path.lpriff->name, text.c_str()); return true;
        default: return false;
    }
}
