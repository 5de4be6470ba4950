// The song's lookup of style items by id, index and identity, the merge protocol that
// keeps ids unique when styles come in from outside, and the repair of references.
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"

#include <cstring>
#include <functional>

namespace {

// The shared depth counter of resolve_harmony_source (user-interface thread only).
int g_harmony_depth = 0;

// Linear search in which the first match wins; a null or empty array gives -1. Id 0 is not special
// here, so callers that take 0 as no reference test for it themselves.
template <class Array>
int index_of_id(const Array* array, uint32_t id) {
    if (!array) return -1;
    for (std::size_t i = 0; i < array->count(); ++i)
        if ((*array)[i].id == id) return static_cast<int>(i);
    return -1;
}

// The meta event walk of the merge: the first entry always, then each next one until
// an entry of kind 0 or the end of the stream.
template <class Visit>
void walk_meta_events(META_EVENT_STREAM& stream, Visit visit) {
    const std::size_t count = stream.meta_events.count();
    for (std::size_t i = 0; i < count; ++i) {
        // Kinds 2, 0, 5 give one visit; kinds 0, 3, 0, 5 give two, since a 0 at the front does not
        // stop the walk.
        if (i > 0 && stream.meta_events[i].kind == 0) break;
        visit(stream.meta_events[i]);
    }
}

}  // namespace

// Depth-first search that ends at the first match. The level tells the caller what to cast the
// result to: 1 CSong, 2 BAND_STYLE, 3 MUSICIAN_STYLE, 4 VORBIN_STYLE, 5 RIFF. The outputs are
// optional and reset first, so a miss returns null with level 0 and indices of -1.
void* CSong::find_style_item_by_id(uint32_t id, int* level, int* is_transition, void** parent, STYLE_ITEM_PATH* path) {
    if (level) *level = 0;
    if (is_transition) *is_transition = 0;
    if (parent) *parent = nullptr;
    STYLE_ITEM_PATH local{};
    STYLE_ITEM_PATH& p = path ? *path : local;
    p = STYLE_ITEM_PATH{};
    p.band_style_index = p.musician_index = p.vorbin_index = p.riff_index = -1;

    // Must run after the at_ helpers: at_band assigns the whole path anew and would wipe the level
    // and transition flag set here.
    auto found = [&](void* item, int lv, int transition, void* up) -> void* {
        p.level = static_cast<uint32_t>(lv);
        p.is_transition = static_cast<uint32_t>(transition);
        if (level) *level = lv;
        if (is_transition) *is_transition = transition;
        if (parent) *parent = up;
        return item;
    };
    ISR_SONG& store = *m_isr_song;
    if (id == m_song_id) {
        p.lpstore = &store;
        return found(this, 1, 0, nullptr);
    }
    for (std::size_t b = 0; b < store.band_styles.count(); ++b) {
        BAND_STYLE& band = store.band_styles[b];
        auto at_band = [&] {
            p = STYLE_ITEM_PATH{&store, &band, nullptr, nullptr, nullptr, 0, static_cast<int16_t>(b), -1, -1, -1, 0};
        };
        if (band.id == id) {
            at_band();
            // The parent of a band is the ISR_SONG store, whereas a search for the song's own id
            // returns the CSong.
            return found(&band, 2, 0, &store);
        }
        for (std::size_t m = 0; m < band.musicians.count(); ++m) {
            MUSICIAN_STYLE& mus = band.musicians[m];
            auto at_musician = [&] {
                at_band();
                p.lpmusician = &mus;
                p.musician_index = static_cast<int16_t>(m);
            };
            if (mus.id == id) {
                at_musician();
                return found(&mus, 3, 0, &band);
            }
            for (int transition = 0; transition < 2; ++transition) {
                auto& array = transition ? mus.transitions : mus.grooves;
                for (std::size_t k = 0; k < array.count(); ++k) {
                    VORBIN_STYLE& v = array[k];
                    auto at_vorbin = [&] {
                        at_musician();
                        p.lpvorbin_style = &v;
                        p.vorbin_index = static_cast<int16_t>(k);
                    };
                    if (v.id == id) {
                        at_vorbin();
                        return found(&v, 4, transition, &mus);
                    }
                    for (std::size_t r = 0; r < v.riffs.count(); ++r) {
                        if (v.riffs[r].id != id) continue;
                        at_vorbin();
                        p.lpriff = &v.riffs[r];
                        p.riff_index = static_cast<int16_t>(r);
                        return found(&v.riffs[r], 5, transition, &v);
                    }
                }
            }
        }
    }
    return nullptr;
}

void* CSong::get_style_item(uint32_t id) { return find_style_item_by_id(id, nullptr, nullptr); }

uint16_t CSong::find_band_style_index(uint32_t id, uint16_t* count) {
    const auto& bands = m_isr_song->band_styles;
    if (count) *count = bands.count();
    const int i = index_of_id(&bands, id);
    // 0xFFFF stands for not found; count is filled in either way.
    return i < 0 ? 0xFFFF : static_cast<uint16_t>(i);
}

// Finds the owner by address, not by id, so a musician held outside the song's arrays, such as a
// temporary copy, gives null.
BAND_STYLE* CSong::find_band_style_of_musician(const MUSICIAN_STYLE* musician) {
    if (!musician) return nullptr;
    const std::less<const MUSICIAN_STYLE*> before;
    for (BAND_STYLE& b : m_isr_song->band_styles)
        if (!b.musicians.empty() && !before(musician, b.musicians.begin()) && before(musician, b.musicians.end()))
            return &b;
    return nullptr;
}

BAND_STYLE* CSong::find_band_style_by_guid(const GUID& guid) {
    for (BAND_STYLE& b : m_isr_song->band_styles)
        if (std::memcmp(&b.guid, &guid, sizeof guid) == 0) return &b;
    return nullptr;
}

int CSong::is_band_style_used(const BAND_STYLE* band_style) {
    if (!band_style) return 0;
    const CCompEventList& list = m_band_style_list;
    for (uint32_t i = 0; i < list.count() && list[i].status != EV_END_OF_TRACK; ++i)
        if (list[i].status == EV_BAND_STYLE && event_id(list[i]) == band_style->id) return 1;
    return 0;
}

// Compares addresses only and never reads through the pointer, so a stale one may be asked about.
// Without a band, all bands are searched.
int CSong::is_valid_musician_pointer(const void* pointer, const BAND_STYLE* band_style) {
    if (!pointer) return 0;
    auto in_band = [pointer](const BAND_STYLE& b) {
        for (const MUSICIAN_STYLE& m : b.musicians)
            if (&m == pointer) return true;
        return false;
    };
    if (band_style) return in_band(*band_style) ? 1 : 0;
    for (const BAND_STYLE& b : m_isr_song->band_styles)
        if (in_band(b)) return 1;
    return 0;
}

int CSong::find_musician_index(const BAND_STYLE* band_style, uint32_t id) {
    return band_style ? index_of_id(&band_style->musicians, id) : -1;
}

MUSICIAN_STYLE* CSong::find_musician(BAND_STYLE* band_style, uint32_t id) {
    const int i = find_musician_index(band_style, id);
    // A null band gives index -1, so it is not dereferenced here.
    return i < 0 ? nullptr : &band_style->musicians[static_cast<std::size_t>(i)];
}

int CSong::find_groove_index(const MUSICIAN_STYLE* musician, uint32_t id) {
    return musician ? index_of_id(&musician->grooves, id) : -1;
}

int CSong::find_transition_index(const MUSICIAN_STYLE* musician, uint32_t id) {
    return musician ? index_of_id(&musician->transitions, id) : -1;
}

int CSong::find_riff_index(const VORBIN_STYLE* vorbin_style, uint32_t id) {
    return vorbin_style ? index_of_id(&vorbin_style->riffs, id) : -1;
}

int CSong::band_style_id_exists(uint32_t id) {
    // 0 means no reference, so it counts as missing whatever the array holds.
    return id != 0 && index_of_id(&m_isr_song->band_styles, id) >= 0 ? 1 : 0;
}

int CSong::musician_id_in_band_style(const BAND_STYLE* band_style, uint32_t id) {
    return id != 0 && find_musician_index(band_style, id) >= 0 ? 1 : 0;
}

// Follows harmony references to the first musician of another composer type. depth seeds the
// shared counter; the recursion passes null and uses up what is left, and an outer call with null
// inherits the remainder of an earlier one. For H1 to H2 to M, depth 2 drops to 1 and M is
// returned, while depth 1 drops to 0 and gives null. A direct source that is not a harmony
// musician needs no depth.
MUSICIAN_STYLE* CSong::resolve_harmony_source(BAND_STYLE* band_style, MUSICIAN_STYLE* musician, int* depth) {
    if (depth) g_harmony_depth = *depth;
    if (!band_style || !musician || musician->composer_type != COMPOSER_HARMONY) return nullptr;

    MUSICIAN_STYLE* candidate = find_musician(band_style, musician->harmony.source_musician_id);
    // The track is consulted only when the musician id finds nothing.
    if (!candidate && musician->harmony.source_track_id != 0)
        candidate = find_band_style_musician_for_track(band_style, find_track_by_id(musician->harmony.source_track_id));
    if (candidate == musician) candidate = nullptr;
    if (!candidate) return nullptr;
    if (candidate->composer_type != COMPOSER_HARMONY) return candidate;

    // A chain of harmony musicians: follow it while the depth lasts. A counter that is
    // already spent ends the chain too, so a cycle never recurses without bound.
    if (g_harmony_depth > 0) --g_harmony_depth;
    if (g_harmony_depth <= 0) {
        g_harmony_depth = -1;
        return nullptr;
    }
    return resolve_harmony_source(band_style, candidate, nullptr);
}

// Opens the merge bracket by marking everything present as already belonging. Items added
// afterwards with another old_id are the ones renumber_merged_style_ids treats as new.
void CSong::clear_old_style_ids() { set_old_style_ids(STYLE_ID_NOT_SET); }

void CSong::set_old_style_ids(uint32_t value) {
    ISR_SONG& store = *m_isr_song;
    for (BAND_STYLE& b : store.band_styles) {
        b.old_id = value;
        for (MUSICIAN_STYLE& m : b.musicians) m.old_id = value;
    }
    for (META_EVENT_STREAM& s : store.meta_event_streams) walk_meta_events(s, [value](META_EVENT& e) { e.old_id = value; });
}

// Gives the right answer only after the first pass of renumber_merged_style_ids, when old_id holds
// the former id; 0 means no such band came in.
uint32_t CSong::find_new_band_style_id(uint32_t old_id) {
    for (const BAND_STYLE& b : m_isr_song->band_styles)
        if (b.old_id == old_id) return b.id;
    return 0;
}

// Confined to one band, since two incoming bands may hold musicians with equal ids.
uint32_t CSong::find_new_musician_id(const BAND_STYLE* band_style, uint32_t old_id) {
    if (!band_style) return 0;
    for (const MUSICIAN_STYLE& m : band_style->musicians)
        if (m.old_id == old_id) return m.id;
    return 0;
}

// Closes the merge bracket. All new ids are given out before any reference is translated, because
// a reference may point to a later item. If bands 7 and 8 come in and 7 has 8 as its fill, they
// may become 30 and 40; the second pass finds 8 in old_id and sets the fill to 40.
void CSong::renumber_merged_style_ids() {
    ISR_SONG& store = *m_isr_song;
    for (BAND_STYLE& b : store.band_styles) {
        if (b.old_id != STYLE_ID_NOT_SET) {
            b.old_id = b.id;
            b.id = m_id_counter.next_id();
        }
        for (MUSICIAN_STYLE& m : b.musicians) {
            if (m.old_id == STYLE_ID_NOT_SET) continue;
            m.old_id = m.id;
            m.id = m_id_counter.next_id();
        }
    }
    for (BAND_STYLE& b : store.band_styles) {
        if (b.old_id != STYLE_ID_NOT_SET) b.fill_band_style_id = find_new_band_style_id(b.fill_band_style_id);
        for (MUSICIAN_STYLE& m : b.musicians) {
            if (m.old_id == STYLE_ID_NOT_SET) continue;
            // Only musicians that came in have a former id in old_id, so a reference to one that
            // was already in the band becomes 0.
            m.linked_musician_id = find_new_musician_id(&b, m.linked_musician_id);
            m.harmony.source_musician_id = find_new_musician_id(&b, m.harmony.source_musician_id);
        }
    }
    for (META_EVENT_STREAM& s : store.meta_event_streams) {
        walk_meta_events(s, [this](META_EVENT& e) {
            if (e.old_id != STYLE_ID_NOT_SET && is_band_style_meta_event(&e))
                e.band_style_id = find_new_band_style_id(e.band_style_id);
        });
    }
    // Grooves, transitions and riffs have no merge mark: all of them take fresh ids.
    for (BAND_STYLE& b : store.band_styles) {
        for (MUSICIAN_STYLE& m : b.musicians) {
            for (auto* array : {&m.grooves, &m.transitions}) {
                for (VORBIN_STYLE& v : *array) {
                    v.id = m_id_counter.next_id();
                    for (RIFF& r : v.riffs) r.id = m_id_counter.next_id();
                }
            }
        }
    }
}

// Sets references to missing bands and musicians to 0. Unlike the merge walk, it visits every meta
// event, also those behind an entry of kind 0.
void CSong::validate_style_references() {
    ISR_SONG& store = *m_isr_song;
    for (BAND_STYLE& b : store.band_styles) {
        if (!band_style_id_exists(b.fill_band_style_id)) b.fill_band_style_id = 0;
        validate_musician_references(&b);
    }
    for (META_EVENT_STREAM& s : store.meta_event_streams)
        for (META_EVENT& e : s.meta_events)
            if (is_band_style_meta_event(&e) && !band_style_id_exists(e.band_style_id)) e.band_style_id = 0;
}

// Looks ids up within this band only. harmony.source_track_id is left alone, so
// resolve_harmony_source can still try the track after the musician reference is cleared.
void CSong::validate_musician_references(BAND_STYLE* band_style) {
    if (!band_style) return;
    for (MUSICIAN_STYLE& m : band_style->musicians) {
        if (!musician_id_in_band_style(band_style, m.linked_musician_id)) m.linked_musician_id = 0;
        if (!musician_id_in_band_style(band_style, m.harmony.source_musician_id)) m.harmony.source_musician_id = 0;
    }
}
