/*
 * Copies one style record or a range of song data into memory the buffer owns, and inserts held
 * song data into a target song. Each copy call starts with free_contents, and the getters, the
 * menu text and paste all go by m_content_type. copy_song_data keeps its settings beside the data,
 * because paste works out the clock range from them again. Both directions handle tracks first and
 * then the song lists; the lists need a clock range, so the selected-events scope leaves them out.
 * A held style record is not inserted by paste but reached through its getter.
 */
#include "core/fileio/CCopyBuffer.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/song/song_document_hooks.h"
#include "core/styles/style_item_free.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

namespace {

// One below the 32-bit maximum, so that the last clock plus one still fits in a uint32_t.
constexpr uint32_t LAST_CLOCK = 0xFFFFFFFEu;

// The copy's range: first clock and last clock (inclusive); false when empty.
bool copy_range(const SONG_COPY_SETTINGS& s, uint32_t& from, uint32_t& thru) {
    // The grab counts by its size, whatever its sign, and moves the start earlier but not below 0:
    // from 100 with a grab of 10 starts at 90, from 5 it starts at 0. The 64-bit type keeps the
    // negation and subtraction from overflowing.
    const int64_t grab = s.early_grab_clocks < 0 ? -int64_t{s.early_grab_clocks} : s.early_grab_clocks;
    const int64_t f = std::max<int64_t>(0, int64_t{s.from} - grab);
    // A negative `thru` means the copy is open-ended.
    const int64_t t = s.thru < 0 ? int64_t{LAST_CLOCK} : s.thru;
    // Both ends are inclusive, so t equal to f is still a range of one clock. On false the outputs
    // are left untouched.
    if (t < f) return false;
    from = static_cast<uint32_t>(f);
    thru = static_cast<uint32_t>(t);
    return true;
}

// Gives paste calls a null pointer for an empty list instead of asking that list for its events.
const EVENT32* events_or_null(const CEventList& list) { return list.count() ? list.events() : nullptr; }

}  // namespace

CCopyBuffer& global_copy_buffer() {
    // A local static is built on the first call and destroyed at program exit, where its
    // destructor frees whatever is still held.
    static CCopyBuffer buffer;
    return buffer;
}

// The private song must exist before clear() runs, since clear() resets it through m_song. It is
// then reused for the life of the buffer.
CCopyBuffer::CCopyBuffer() : m_song(std::make_unique<CSong>()) { clear(); }

CCopyBuffer::~CCopyBuffer() { free_contents(); }

// Drops the records without calling the free_ functions on them. When a style may be held, call
// free_contents instead, which does that first and then ends here.
void CCopyBuffer::clear() {
    m_content_type = CONTENT_EMPTY;
    m_band_style.reset();
    m_musician_style.reset();
    m_vorbin_style.reset();
    m_riff.reset();
    m_is_transition = 0;
    m_source_song_guid = GUID{};
    reset_song_data();
}

void CCopyBuffer::reset_song_data() {
    m_track_indexes.clear();
    // The memset requires SONG_COPY_SETTINGS to stay a plain struct; a member with a constructor,
    // such as a string, must not be added to it.
    std::memset(&m_copy_settings, 0, sizeof m_copy_settings);
    m_song->reset(true);
}

void CCopyBuffer::free_contents() {
    if (m_band_style) free_band_style(m_band_style.get());
    if (m_musician_style) free_musician_style(m_musician_style.get());
    if (m_vorbin_style) free_vorbin_style(m_vorbin_style.get());
    if (m_riff) free_riff(m_riff.get());
    clear();
}

// The content type decides, not the pointer alone; for another kind `out` is set to null and 0 is
// returned. The caller must not keep the pointer past the next copy or clear, which destroys the
// record.
int CCopyBuffer::get_band_style(BAND_STYLE*& out) const {
    out = m_content_type == CONTENT_BAND_STYLE ? m_band_style.get() : nullptr;
    return out != nullptr;
}
int CCopyBuffer::get_musician_style(MUSICIAN_STYLE*& out) const {
    out = m_content_type == CONTENT_MUSICIAN_STYLE ? m_musician_style.get() : nullptr;
    return out != nullptr;
}
int CCopyBuffer::get_vorbin_style(VORBIN_STYLE*& out, int& is_transition) const {
    out = m_content_type == CONTENT_VORBIN_STYLE ? m_vorbin_style.get() : nullptr;
    // Reported as 0 when no such record is held, so the output is set in either case.
    is_transition = out ? static_cast<int>(m_is_transition) : 0;
    return out != nullptr;
}
int CCopyBuffer::get_riff(RIFF*& out) const {
    out = m_content_type == CONTENT_RIFF ? m_riff.get() : nullptr;
    return out != nullptr;
}

namespace {

// Shared by the four style copies. The new record is filled on the side and moved into the slot
// only after the copy succeeded, so an error leaves the slot as it was, which is empty after the
// caller's free_contents.
template <class T, class Copy>
int copy_style_record(std::unique_ptr<T>& slot, const T* source, Copy copy) {
    // A null source counts as success without filling the slot. That is why the callers test the
    // slot as well as the code before they set the content type.
    if (!source) return ERR_NO_ERROR;
    std::unique_ptr<T> record;
    try {
        record = std::make_unique<T>();
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
    // The copy functions are members of CSong, so a temporary song is needed just to call them.
    CSong scratch;
    if (const int code = copy(scratch, *record, *source)) return code;
    slot = std::move(record);
    return ERR_NO_ERROR;
}

}  // namespace

// The source must not be the record this buffer holds, because free_contents destroys that one
// before the copy begins. The same goes for the other style copies.
int CCopyBuffer::copy_band_style(const BAND_STYLE* source) {
    free_contents();
    const int code = copy_style_record(m_band_style, source, [](CSong& s, BAND_STYLE& t, const BAND_STYLE& f) {
        return s.copy_band_style(t, f);
    });
    if (code == ERR_NO_ERROR && m_band_style) m_content_type = CONTENT_BAND_STYLE;
    return code;
}

int CCopyBuffer::copy_musician_style(const MUSICIAN_STYLE* source) {
    free_contents();
    const int code = copy_style_record(m_musician_style, source,
                                       [](CSong& s, MUSICIAN_STYLE& t, const MUSICIAN_STYLE& f) {
                                           return s.copy_musician_style(t, f);
                                       });
    if (code == ERR_NO_ERROR && m_musician_style) m_content_type = CONTENT_MUSICIAN_STYLE;
    return code;
}

int CCopyBuffer::copy_vorbin_style(const VORBIN_STYLE* source, int is_transition) {
    free_contents();
    const int code = copy_style_record(m_vorbin_style, source, [](CSong& s, VORBIN_STYLE& t, const VORBIN_STYLE& f) {
        return s.copy_vorbin_style(t, f);
    });
    if (code == ERR_NO_ERROR && m_vorbin_style) {
        m_content_type = CONTENT_VORBIN_STYLE;
        // Stored as exactly 0 or 1, and only after success; otherwise it keeps the 0 set by
        // clear().
        m_is_transition = is_transition ? 1 : 0;
    }
    return code;
}

int CCopyBuffer::copy_riff(const RIFF* source) {
    free_contents();
    const int code = copy_style_record(m_riff, source, [](CSong& s, RIFF& t, const RIFF& f) {
        return s.copy_riff(t, f);
    });
    if (code == ERR_NO_ERROR && m_riff) m_content_type = CONTENT_RIFF;
    return code;
}

// In these texts "&" marks the menu's access key and the tab separates the shortcut. Grooves and
// transitions share a content type, so m_is_transition tells them apart, and an empty buffer gets
// the general text.
const char* CCopyBuffer::get_paste_menu_text(int with_accelerator) const {
    const bool a = with_accelerator != 0;
    switch (m_content_type) {
        case CONTENT_BAND_STYLE: return a ? "&Paste Band Style\tCtrl+V" : "&Paste Band Style";
        case CONTENT_MUSICIAN_STYLE: return a ? "&Paste Musician\tCtrl+V" : "&Paste Musician";
        case CONTENT_VORBIN_STYLE:
            if (m_is_transition) return a ? "&Paste Transition\tCtrl+V" : "&Paste Transition";
            return a ? "&Paste Groove\tCtrl+V" : "&Paste Groove";
        case CONTENT_RIFF: return a ? "&Paste Riff\tCtrl+V" : "&Paste Riff";
        case CONTENT_SONG_DATA: return a ? "&Paste Song Data...\tCtrl+V" : "&Paste Song Data...";
        default: return a ? "&Paste...\tCtrl+V" : "&Paste...";
    }
}

// ---- copying song data -------------------------------------------------------------------

int CCopyBuffer::copy_song_data(const SONG_COPY_SETTINGS* settings, CSong* source,
                                const std::vector<uint32_t>& track_indexes) {
    // The old contents go even when a null argument then ends the call, which leaves an empty
    // buffer and no error.
    free_contents();
    if (!settings || !source) return ERR_NO_ERROR;
    try {
        m_content_type = CONTENT_SONG_DATA;
        m_source_song_guid = source->m_guid;
        m_copy_settings = *settings;
        const SONG_COPY_SETTINGS& s = m_copy_settings;
        CSong& own = *m_song;
        const bool selected_events = s.track_scope == SCOPE_GIVEN_2;
        uint32_t from = 0, thru = 0;
        const bool has_range = !selected_events && copy_range(s, from, thru);
        // `thru` is inclusive and `to` is one past it: clocks 0 to 479 give a `to` of 480. An
        // open-ended copy gives 0xFFFFFFFF without wrapping.
        const uint32_t to = thru == 0xFFFFFFFFu ? thru : thru + 1;

        for (uint32_t index : track_indexes) {
            // An index must exist in both songs, because a track is stored at the same index in
            // the private song as in the source. Others are skipped without an error.
            if (index >= static_cast<uint32_t>(source->m_tracks.get_size()) ||
                index >= static_cast<uint32_t>(own.m_tracks.get_size()))
                continue;
            CSongTrack& src = *source->m_tracks.get_at(static_cast<int>(index));
            CSongTrack& dst = *own.m_tracks.get_at(static_cast<int>(index));
            if (s.copy_all_track_properties || s.copy_only_track_mix) dst.copy_settings(src, false);
            if (!s.include_track_events) continue;
            // The source list's filter is replaced during the copy and put back afterwards, both
            // its value and whether it was on.
            const bool had_filter = src.m_event_list.filter_on();
            const EVENT_FILTER old_filter = src.m_event_list.filter();
            if (s.use_event_filter)
                src.m_event_list.set_filter(s.event_filter);
            else
                src.m_event_list.clear_filter();
            // Selected events have no clock range, so 0, 0 is passed in its place. With an empty
            // range neither call is made, though the track index is still recorded.
            if (selected_events)
                dst.m_event_list.copy_range_from(0, 0, src.m_event_list);
            else if (has_range)
                dst.m_event_list.copy_range_from(from, to, src.m_event_list);
            if (had_filter)
                src.m_event_list.set_filter(old_filter);
            else
                src.m_event_list.clear_filter();
            m_track_indexes.push_back(static_cast<uint16_t>(index));
        }
        // The song lists below are copied by clock range, so there is nothing more to do without
        // one.
        if (selected_events || !has_range) return ERR_NO_ERROR;

        if (s.include_band_styles) {
            own.m_band_style_list.copy_range_from(from, to, source->m_band_style_list);
            // Every copied band-style change needs its style in the private song too, or paste
            // could not resolve it. The guid test keeps one copy per style, however many changes
            // name it.
            for (uint32_t i = 0; i < own.m_band_style_list.count(); ++i) {
                const EVENT32& ev = own.m_band_style_list[i];
                if (ev.status != EV_BAND_STYLE) continue;
                BAND_STYLE* band = source->find_band_style(event_id(ev));
                if (!band || own.find_band_style_by_guid(band->guid)) continue;
                // The copy has to be findable by the source's id, since paste looks it up with the
                // id in the copied change.
                if (const int code = own.insert_band_style_copy(*band, own.m_isr_song->band_style_count(), nullptr, true))
                    return code;
            }
        }
        if (s.include_chords) own.m_chord_list.copy_range_from(from, to, source->m_chord_list);
        // The text and progression style lists take the inclusive `thru`, whereas copy_range_from
        // gets `to`. Mixing them up would shift the end by one clock.
        if (s.include_comments) own.m_comments_list.copy_texts_range(source->m_comments_list, from, thru, from);
        if (s.include_key_sigs) own.m_key_sig_list.copy_range_from(from, to, source->m_key_sig_list);
        if (s.include_measure_line_breaks)
            own.m_measure_line_breaks_list.copy_range_from(from, to, source->m_measure_line_breaks_list);
        if (s.include_measures_per_line)
            own.m_measures_per_line_list.copy_range_from(from, to, source->m_measures_per_line_list);
        if (s.include_part_names) own.m_part_name_list.copy_texts_range(source->m_part_name_list, from, thru, from);
        if (s.include_progression_styles)
            own.m_progression_style_list.copy_styles_range(source->m_progression_style_list, from, thru, from);
        if (s.include_drum_fills) own.m_drum_fill_list.copy_range_from(from, to, source->m_drum_fill_list);
        if (s.include_tempo) own.m_tempo_list.copy_range_from(from, to, source->m_tempo_list);
        if (s.include_time_sigs) {
            // Held from before the copy until paste lifts the hold, just before it calls
            // ensure_start_time_sig.
            own.m_time_sig_list.set_hold(true);
            own.m_time_sig_list.copy_range_from(from, to, source->m_time_sig_list);
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory empties the buffer, so no half-made copy can be pasted.
        free_contents();
        return ERR_OUT_OF_MEMORY;
    }
    return ERR_NO_ERROR;
}

// ---- pasting -------------------------------------------------------------------------

int CCopyBuffer::paste(CSong* target, SONG_PASTE_SETTINGS* settings, void* sender) {
    // Nothing to do counts as success, here and when the buffer holds no song data.
    if (!target || !settings) return ERR_NO_ERROR;
    SONG_PASTE_SETTINGS& p = *settings;
    // Cleared in the caller's own struct, and before the content check, so both are 0 afterwards
    // even if nothing was pasted.
    p.paste_measure_line_breaks = 0;
    p.paste_measures_per_line = 0;
    if (!has_song_data()) return ERR_NO_ERROR;

    const SONG_COPY_SETTINGS& c = m_copy_settings;
    CSong& own = *m_song;
    const bool selected_events = c.track_scope == SCOPE_GIVEN_2;
    uint32_t from = 0, thru = 0;
    const bool has_range = !selected_events && copy_range(c, from, thru);
    // Merge counts as overwrite for the song lists only; merged track events go through a
    // temporary list further down.
    const bool overwrite = p.paste_mode == PASTE_OVERWRITE || p.paste_mode == PASTE_MERGE;
    // Zero or negative repetitions become 1, and the upper limit fits the 16-bit type.
    const uint16_t reps = static_cast<uint16_t>(std::clamp(int32_t{p.repetitions}, 1, 0xFFFF));
    const uint32_t at = static_cast<uint32_t>(std::max(0, int32_t{p.paste_time}));
    const int track_count = std::min(target->m_tracks.get_size(), own.m_tracks.get_size());
    int next_track = std::max(0, int32_t{p.starting_track});
    bool first_source = true;
    bool made_room = false;
    int result = ERR_NO_ERROR;

    // The selected-events copy has no range of its own: the span of its events.
    auto selection_range = [](const CEventList& list, uint32_t& f, uint32_t& t) {
        bool any = false;
        // Stops at the end-of-track marker, so that its clock does not stretch the span. A list
        // without events returns false and leaves the outputs alone.
        for (uint32_t i = 0; i < list.count() && list[i].status != EV_END_OF_TRACK; ++i) {
            const EVENT32& ev = list[i];
            if (!any) {
                f = t = ev.clocks;
                any = true;
            }
            uint32_t end = ev.clocks;
            // A note reaches to its last sounding clock: at 480 with duration 240 it ends at 719.
            // This makes `t` inclusive, like `thru`.
            if (is_note_on_status(ev.status) && ev.dur > 0) end = ev.clocks + ev.dur - 1;
            t = std::max(t, end);
        }
        return any;
    };

    try {
        for (int j = 0; j < track_count; ++j) {
            CSongTrack& src = *own.m_tracks.get_at(j);
            // Blank tracks use up no destination: with sources 2 and 5 and a starting track of 3,
            // a sequential paste fills 3 and 4.
            if (src.is_blank()) continue;
            int ti = j;
            if (p.destination == PASTE_MIRROR) {
                ti = j;
            } else if (p.destination == PASTE_SEQUENTIAL) {
                ti = next_track++;
                // The last track of the target is not given out here: with 10 tracks, indexes 0 to
                // 8 can be used and 9 ends the loop.
                if (ti >= target->m_tracks.get_size() - 1) {
                    // What was pasted stays (the undo item restores the song), so the
                    // song is still tidied and its views told; no song list follows.
                    result = set_error_text_f(
                        "There weren't enough tracks available for the paste, not all tracks were pasted. To try "
                        "again, select Undo from the Edit menu and select a lower track number to paste to.");
                    break;
                }
            } else if (p.destination == PASTE_SINGLE_TRACK) {
                // A starting track beyond the end falls back to the last track instead of failing.
                ti = std::min(next_track, target->m_tracks.get_size() - 1);
            } else {
                // An unknown destination ends the call at the first source that is not blank,
                // before the target has been changed.
                return result;
            }
            CSongTrack& dst = *target->m_tracks.get_at(ti);

            uint32_t f = from, t = thru;
            uint16_t r = reps;
            bool have = has_range;
            if (selected_events) {
                // Each track gets the span of its own events in place of the common range, and is
                // pasted once whatever the repetitions.
                have = selection_range(src.m_event_list, f, t);
                r = 1;
            }
            // Several sources can land in this one track, so room is made once, for the first that
            // has a range. Repeating it would disturb the events already pasted from earlier
            // sources. Merge mode makes no room.
            if (p.destination == PASTE_SINGLE_TRACK && !made_room && have) {
                made_room = true;
                // A range of 0 to 479 with 2 repetitions is 960 clocks long; overwriting at 1000
                // removes 1000 to 1959. The 64-bit product and the cap at LAST_CLOCK keep a long
                // range from wrapping.
                const uint64_t length = (uint64_t{t} - f + 1) * r;
                if (p.paste_mode == PASTE_SLIDE || p.paste_mode == PASTE_SLIDE_TRACKS)
                    dst.m_event_list.paste(nullptr, f, t, at, r, false);
                else if (p.paste_mode == PASTE_OVERWRITE)
                    dst.m_event_list.remove_range(at, static_cast<uint32_t>(std::min<uint64_t>(at + length - 1, LAST_CLOCK)),
                                                  true);
            }
            // With a single destination only the first source sets the properties; later ones
            // would replace them.
            if (p.paste_track_properties && (p.destination != PASTE_SINGLE_TRACK || first_source)) {
                // Saved first, because copying the settings may replace the name.
                const std::string own_name = dst.m_name;
                if (c.copy_all_track_properties) {
                    dst.copy_settings(src, false);
                } else if (c.copy_only_track_mix) {
                    dst.copy_sound_settings(src);
                }
                dst.set_kind_if_unset(TRACK_KIND_MIDI);
                // A copy of the mix alone leaves the name as it was. Otherwise a track that had a
                // name keeps it, and an unnamed one gets the configured name or the source's. If
                // both copy flags are set, copying all properties wins.
                if (!c.copy_only_track_mix || c.copy_all_track_properties) {
                    if (!own_name.empty())
                        dst.m_name = own_name;
                    else if (p.destination == PASTE_SINGLE_TRACK)
                        dst.m_name = g_settings_values.editing_multi_track_paste_track_name;
                    else
                        dst.m_name = src.m_name;
                } else {
                    dst.m_name = own_name;
                }
                dst.m_selected = 0;
            }
            first_source = false;
            if (p.paste_track_events && have) {
                const EVENT32* events = events_or_null(src.m_event_list);
                // The repetitions are laid out in a temporary list and then merged, which keeps
                // the events already in the track. A single destination needs this in every mode,
                // as its sources share one track.
                if (p.paste_mode == PASTE_MERGE || p.destination == PASTE_SINGLE_TRACK) {
                    CEventList temp(true, EVENT_ALLOC_ARRAY);
                    temp.paste(events, f, t, at, r, true);
                    if (temp.count() > 0) dst.m_event_list.merge(temp.events(), false);
                } else {
                    // Merge never gets here, so `overwrite` is true just for PASTE_OVERWRITE and
                    // the slide modes pass false.
                    dst.m_event_list.paste(events, f, t, at, r, overwrite);
                }
                dst.set_kind_if_unset(TRACK_KIND_MIDI);
            }
        }
        // Also runs after the loop broke off for lack of tracks, since some tracks may have been
        // filled by then.
        target->m_tracks.normalize_tracks();

        // After a track shortage the song lists are left out.
        if (has_range && result == ERR_NO_ERROR) {
            if (p.paste_tempo) target->m_tempo_list.paste(events_or_null(own.m_tempo_list), from, thru, at, reps, overwrite);
            if (p.paste_time_sigs) {
                // The hold from copying must be lifted first. These calls change the buffer's own
                // list, not the target's, so that what is pasted has a time signature at its
                // start.
                own.m_time_sig_list.set_hold(false);
                own.m_time_sig_list.ensure_start_time_sig();
                target->m_time_sig_list.paste(events_or_null(own.m_time_sig_list), from, thru, at, reps, overwrite);
                target->m_time_sig_list.update_measure_numbers();
                target->m_time_sig_list.strip_redundant();
            }
            if (p.paste_key_sigs) {
                own.m_key_sig_list.ensure_start_key_sig();
                target->m_key_sig_list.paste(events_or_null(own.m_key_sig_list), from, thru, at, reps, overwrite);
            }
            if (p.paste_chords) target->m_chord_list.paste(events_or_null(own.m_chord_list), from, thru, at, reps, overwrite);
            if (p.paste_band_styles) {
                target->m_band_style_list.paste(events_or_null(own.m_band_style_list), from, thru, at, reps, overwrite);
                // Each pasted band-style change points at a band style of the target.
                std::map<uint32_t, uint32_t> inserted;  // source id -> id of this paste's copy
                std::vector<uint32_t> new_ids;
                // Computed in 64 bits, because an open-ended range times the repetitions can
                // exceed 32 bits.
                const uint64_t end = at + (uint64_t{thru} - from + 1) * reps;
                for (uint32_t i = 0; i < target->m_band_style_list.count(); ++i) {
                    EVENT32& ev = target->m_band_style_list[i];
                    if (ev.status != EV_BAND_STYLE || ev.clocks < at || ev.clocks > end) continue;
                    // The pasted change still carries the id from the source song, which is looked
                    // up in the private song. A change whose style is not there is left as it is.
                    BAND_STYLE* source_band = own.find_band_style(event_id(ev));
                    if (!source_band) continue;
                    uint32_t id = 0;
                    // Linked changes share a style: first one in the target with the same guid,
                    // then the copy made earlier in this paste. Three linked changes to one new
                    // style insert one copy, while unlinked they insert three.
                    if (p.paste_band_styles_linked) {
                        if (BAND_STYLE* existing = target->find_band_style_by_guid(source_band->guid))
                            id = existing->id;
                        else if (auto it = inserted.find(source_band->id); it != inserted.end())
                            id = it->second;
                    }
                    // Zero means that no style to share was found, so a copy is added at the end
                    // of the target's styles.
                    if (id == 0) {
                        const uint32_t source_id = source_band->id;
                        if (const int code = target->insert_band_style_copy(
                                *source_band, target->m_isr_song->band_style_count(), &id, false))
                            return code;
                        inserted[source_id] = id;
                        new_ids.push_back(id);
                    }
                    set_event_id(target->m_band_style_list[i], id);
                }
                // Only styles inserted by this paste lose their track assignments, which came from
                // another song's layout; styles that were found in the target keep theirs.
                for (uint32_t id : new_ids) {
                    BAND_STYLE* band = target->find_band_style(id);
                    if (!band) continue;
                    CSong::clear_musician_track_assignments(band);
                    if (g_settings_values.styles_auto_assign_musicians_on_paste)
                        target->assign_musicians_with_undo(band, 0, true);
                }
            }
            if (p.paste_comments) target->m_comments_list.paste(own.m_comments_list, from, thru, at, reps, overwrite);
            if (p.paste_part_names) target->m_part_name_list.paste(own.m_part_name_list, from, thru, at, reps, overwrite);
            if (p.paste_progression_styles)
                target->m_progression_style_list.paste(own.m_progression_style_list, from, thru, at, reps, overwrite);
            if (p.paste_drum_fills) {
                own.m_drum_fill_list.ensure_start_item();
                target->m_drum_fill_list.paste(events_or_null(own.m_drum_fill_list), from, thru, at, reps, overwrite);
            }
        }
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
    // The hooks may be unset and the song may have no document, so both are tested. A song without
    // a document is still realigned below.
    if (target->m_document && g_song_document_hooks.update_all_views)
        g_song_document_hooks.update_all_views(target->m_document, sender, HINT_SONG_CHANGED, nullptr);
    if (target->m_document && g_song_document_hooks.set_modified)
        g_song_document_hooks.set_modified(target->m_document, true);
    target->realign_event_lists();
    return result;
}
