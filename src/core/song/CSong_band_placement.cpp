// Binding a band style's musicians to the song's style tracks, placing a band style on
// a measure, and keeping the style tracks first in the track list.
#include "core/song/CSong.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/midi/style_patch_lookups.h"
#include "core/song/song_undo_hook.h"
#include "core/song/style_tool_hooks.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

// Gives the musicians of a band style their tracks: each musician in a run is matched to an
// existing style track or a blank one, and the track's id is written into the musician.
// m_track_assignment_marks is shared by these steps, so a track taken earlier in the run is not
// offered again. Placing a band style and assigning with undo both wrap such a run, setting
// m_one_bass_track for its duration and then unlinking tracks that no musician plays. Marks and
// track modes are indexed by list position, so sorting the tracks has to wait until the run is
// over.
STYLE_TOOL_HOOKS g_style_tool_hooks;

namespace {

constexpr int UNDO_TYPE_ALL_TRACKS = 6;

// strnlen stops at the field's size, so a name that fills the whole array without a terminating
// zero is still read within its bounds.
std::string field_text(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

template <std::size_t N>
std::string field_text(const char (&field)[N]) {
    return field_text(field, N);
}

bool equal_no_case(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The "Is a Bass Player" flag of a patch. Only the musician's own patch is asked for
// when missing; a track's unknown patch is simply no bass patch.
bool is_bass_patch(const std::string& name, int ask) {
    const STYLE_PATCH* patch = name.empty() ? nullptr : find_style_patch(name, g_style_patch_table, ask);
    return patch && patch->is_bass_player == 1;
}

// A drummer named after a single drum piece plays only a track of that name.
bool is_drum_piece_name(const std::string& name) {
    for (const char* piece : drum_piece_names)
        if (strcasecmp(piece, name.c_str()) == 0) return true;
    return false;
}

void record_undo(CSong& song, const char* name) {
    if (g_song_add_undo_item) g_song_add_undo_item(song.m_undo_manager, &song, UNDO_TYPE_ALL_TRACKS, name);
}

void update_title() {
    if (g_style_tool_hooks.update_title) g_style_tool_hooks.update_title();
}

}  // namespace

// A musician_id of 0 runs through all musicians from first_musician on; any other value limits the
// run to the musician with that id. An error is reported for the musician concerned and the loop
// goes on with the next one.
void CSong::assign_musicians_to_tracks(BAND_STYLE* band_style, uint16_t first_musician, uint8_t* track_modes,
                                       bool keep_track_references, uint32_t musician_id) {
    if (!band_style) return;
    // The marks belong to a single run, so they are cleared here and not between musicians. The
    // linked ids are refreshed first too, because the search tests them for its same-patch match.
    m_track_assignment_marks.fill(0);
    m_tracks.rebuild_linked_id_set();
    for (uint32_t i = first_musician; i < band_style->musician_count(); ++i) {
        if (musician_id != 0 && band_style->musicians[i].id != musician_id) continue;
        // A fresh context for each musician keeps a mode forced by the bass dialog from carrying
        // over to the next one.
        ASSIGNMENT_CONTEXT context;
        context.band_style = band_style;
        context.track_modes = track_modes;
        context.musician_index = static_cast<uint16_t>(i);
        context.keep_track_references = keep_track_references;
        if (const int rc = assign_musician_to_track(context)) report_error(rc);
    }
}

int CSong::assign_musician_to_track(ASSIGNMENT_CONTEXT& context) {
    if (!context.band_style || context.musician_index >= context.band_style->musician_count()) return 0;
    MUSICIAN_STYLE& musician = context.band_style->musicians[context.musician_index];
    if (musician.composer_type >= COMPOSER_DRUM_FILL) return 0;  // plays the "Drum Fills" track

    const std::string patch_name = field_text(musician.style_patch);
    // Checked before any track is searched or changed, so an unresolved patch leaves the
    // musician's track id as it was.
    if (!find_style_patch(patch_name, g_style_patch_table, 1))
        return set_error_text_f("Style patch '%s' not found.", patch_name.c_str());

    // The two flags are opposites: when m_one_bass_track is 0 this becomes 1, and the search skips
    // its bass step.
    m_several_bass_tracks = m_one_bass_track == 0 ? 1 : 0;
    bool created = false;
    const int index = find_style_track_for_musician(context, &musician, created);
    if (index < 0 || index >= m_tracks.get_size())
        return set_error_text_f("Unable to find matching style track and unable to create a new style track.");
    CSongTrack* track = m_tracks.get_at(index);

    // Only a blank track just taken over gets the musician's name, patch and mix. A track that was
    // found keeps its own settings.
    if (created) {
        // Looked up again: the search may have asked for and added patches.
        const STYLE_PATCH* patch = find_style_patch(patch_name, g_style_patch_table, 0);
        track->m_kind = TRACK_KIND_STYLE;
        track->m_composer_type = musician.composer_type;
        track->m_musician_type = musician.musician_type;
        track->m_style_patch_name = patch_name;
        track->m_name = field_text(musician.name);
        track->m_channel = TRACK_NO_CHANNEL;
        if (patch) {
            track->m_port = patch->port;
            track->m_bank = static_cast<uint16_t>(patch->bank);
            track->m_patch = patch->program;
            track->m_level = patch->level;
            track->m_velocity_offset = patch->velocity;
            track->m_pan = patch->pan;
            track->m_reverb = patch->reverb;
            track->m_chorus = patch->chorus;
            // A drum patch takes the lowest channel it flags, without asking whether the channel
            // is free, so several drum tracks can share it. With flags at 9 and 10 the track gets
            // 9.
            if (patch->is_drum) {
                for (int c = 0; c < 16; ++c)
                    if (patch->channels[c]) {
                        track->m_channel = static_cast<uint8_t>(c);
                        break;
                    }
            } else {
                uint8_t channel = TRACK_NO_CHANNEL;
                // Other patches need a channel that is free on the port and allowed by the patch.
                // If there is none, the user is warned, the track stays on TRACK_NO_CHANNEL and
                // the assignment still goes through.
                if (find_free_channel(patch->port, patch->channels, channel))
                    track->m_channel = channel;
                else
                    warning_box("Could not find open channel for musician: " + field_text(musician.name));
            }
        }
    }

    // The id is stored and not the index, so the link survives a later sort of the track list.
    musician.track_id = track->m_id;
    // The type fields are filled in only when they hold no real type, so a found track that
    // already has a role keeps it.
    if (track->m_composer_type > COMPOSER_DRUM_FILL) track->m_composer_type = musician.composer_type;
    if (track->m_musician_type >= NUMBER_OF_MUSICIAN_TYPES) track->m_musician_type = musician.musician_type;
    // A forced mode wins over the modes array. Otherwise only a TRACK_MODE_KEEP entry is passed
    // on; a missing array or any other value gives TRACK_MODE_COMPOSE.
    if (context.forced_track_mode >= 0)
        musician.track_mode = static_cast<uint8_t>(context.forced_track_mode);
    else
        musician.track_mode = context.track_modes && context.track_modes[index] == TRACK_MODE_KEEP ? TRACK_MODE_KEEP
                                                                                                    : TRACK_MODE_COMPOSE;
    // The index is stored plus one because 0 means free: musician 0 leaves the mark 1.
    m_track_assignment_marks[static_cast<std::size_t>(index)] = static_cast<uint8_t>(context.musician_index + 1);
    return 0;
}

// Tries four matches in a fixed order and returns the first hit as a track index, or -1 when not
// even a blank track is left. created is true only for a blank track, which the caller then has to
// fill in.
int CSong::find_style_track_for_musician(ASSIGNMENT_CONTEXT& context, MUSICIAN_STYLE* musician, bool& created) {
    created = false;
    if (!musician) return -1;
    const int count = m_tracks.get_size();
    const std::string patch_name = field_text(musician->style_patch);
    auto taken = [&](int i) { return m_track_assignment_marks[static_cast<std::size_t>(i)] != 0; };
    // Protects a track that a musician of this band style already refers to, even if the current
    // run has not marked it yet.
    auto assigned_here = [&](const CSongTrack* t) {
        return find_band_style_musician_for_track(context.band_style, t) != nullptr;
    };

    // 1. The track the musician already plays, while nobody took it in this run.
    if (context.keep_track_references && musician->track_id != 0) {
        const int i = index_of_track_id(musician->track_id);
        if (i >= 0 && m_tracks.get_at(i)->is_style_track() && !taken(i)) return i;
    }

    const CSongTrack* drum_fill_track = m_tracks.find_drum_fill_track(false);
    // Set when a bass track was found but not taken. The same-patch step is then left out, so the
    // musician goes to a blank track.
    bool skip_same_patch = false;

    // 2. The song's one bass track.
    if (m_several_bass_tracks == 0 && is_bass_patch(patch_name, 1)) {
        // The band style section that holds the song position.
        uint32_t section_from = 0, section_to = UINT32_MAX;
        bool every_event_outside = true;
        {
            const EVENT32* in_force = nullptr;
            const EVENT32* next = nullptr;
            // The last band style at or before the position is in force, and the first one after
            // it ends the section. With events at 0, 480 and 960 and the position at 500, the
            // section runs from 480 up to, but not including, 960.
            for (uint32_t e = 0; e < m_band_style_list.count(); ++e) {
                const EVENT32& ev = m_band_style_list[e];
                if (ev.status != EV_BAND_STYLE) continue;
                if (ev.clocks <= m_current_clocks) {
                    in_force = &ev;
                    next = nullptr;
                } else if (in_force && !next) {
                    next = &ev;
                }
            }
            if (in_force) {
                every_event_outside = false;
                section_from = in_force->clocks;
                if (next) section_to = next->clocks;
            }
        }
        // Tells whether the track holds material for other parts of the song. End-of-track markers
        // are not counted, and section_to is exclusive: in a section from 480 to 960, an event at
        // 960 is outside.
        auto has_events_outside_section = [&](const CSongTrack* t) {
            const CEventList& list = t->m_event_list;
            for (uint32_t e = 0; e < list.count(); ++e) {
                if (list[e].status == EV_END_OF_TRACK) continue;
                if (every_event_outside || list[e].clocks < section_from || list[e].clocks >= section_to) return true;
            }
            return false;
        };

        for (int i = 0; i < count; ++i) {
            CSongTrack* t = m_tracks.get_at(i);
            if (!t->is_style_track() || t == drum_fill_track) continue;
            // A type of COMPOSER_DRUM_FILL or above counts as no role, and a track without a role
            // accepts any musician here.
            const uint8_t track_composer = t->m_composer_type >= COMPOSER_DRUM_FILL ? TRACK_NO_TYPE : t->m_composer_type;
            if (track_composer != TRACK_NO_TYPE && track_composer != musician->composer_type) continue;
            if (taken(i) || assigned_here(t)) continue;
            if (!is_bass_patch(t->m_style_patch_name, 0)) continue;

            // Choice 0 lifts the keep mode and goes on to the test below. Choices 1 and 2 leave
            // this track to its original player and end the bass step. Without a dialog, or when
            // it returns false, both players are used.
            if (context.track_modes && context.track_modes[i] == TRACK_MODE_KEEP) {
                warning_box(
                    "You have requested that all bass parts go to a single track but your bass track is on KEEP in "
                    "the current section.\n\nPlease select from the following dialog box.");
                const std::vector<std::string> items{"Use the new bass player.", "Use the original bass player.",
                                                     "Use both."};
                int selection = 0;
                if (!g_style_tool_hooks.choose ||
                    !g_style_tool_hooks.choose("Load Style", "Select a bass player loading method:", items, selection))
                    selection = 2;
                if (selection == 0) {
                    // The array entry has to change too, because the caller derives the musician's
                    // final mode from track_modes at the returned index.
                    context.track_modes[i] = TRACK_MODE_COMPOSE;
                    musician->track_mode = TRACK_MODE_COMPOSE;
                } else {
                    if (selection == 1) {
                        musician->track_mode = TRACK_MODE_ERASE;
                        // The caller sets track_mode again after the search, so the erase choice
                        // reaches the musician only through this field.
                        context.forced_track_mode = TRACK_MODE_ERASE;
                    }
                    t->m_compose_mode = TRACK_MODE_KEEP;
                    skip_same_patch = true;
                    break;
                }
            }
            // The bass track is reused when it has events outside the section or already carries
            // the wanted patch. Otherwise it is passed over, and the loop looks at the next bass
            // track.
            if (has_events_outside_section(t) || equal_no_case(t->m_style_patch_name, patch_name)) return i;
            skip_same_patch = true;
        }
    }

    // 3. A free style track with the same style patch and role.
    if (!skip_same_patch) {
        const std::string musician_name = field_text(musician->name);
        const bool piece_only =
            musician->composer_type == COMPOSER_DRUMS && is_drum_piece_name(musician_name);
        for (int i = 0; i < count; ++i) {
            CSongTrack* t = m_tracks.get_at(i);
            if (!t->is_style_track() || taken(i) || assigned_here(t) || m_tracks.is_linked_id(t->m_id)) continue;
            if (!equal_no_case(t->m_style_patch_name, patch_name)) continue;
            if (t == drum_fill_track) continue;
            // Roles are compared only where the track has a real one; an unset composer or
            // musician type rules nothing out.
            if (t->m_composer_type < COMPOSER_DRUM_FILL && t->m_composer_type != musician->composer_type) continue;
            if (t->m_musician_type < NUMBER_OF_MUSICIAN_TYPES && t->m_musician_type != musician->musician_type)
                continue;
            if (piece_only && !equal_no_case(t->m_name, musician_name)) continue;
            return i;
        }
    }

    // 4. A blank track becomes a new style track.
    for (int i = 0; i < count; ++i) {
        // is_blank is tested on the track alone, so the mark is needed to keep a track from being
        // handed out twice in one run.
        if (!taken(i) && m_tracks.get_at(i)->is_blank()) {
            created = true;
            return i;
        }
    }
    return -1;
}

bool CSong::find_free_channel(uint8_t port, const uint8_t allowed[16], uint8_t& channel) const {
    return m_tracks.find_free_channel(port, allowed, channel);
}

// Puts melodic style tracks first, then a blank track, drum style tracks, another blank track, and
// the rest in their old order. With M plain, D drum style, S other style and B1 and B2 blank, the
// list M, D, B1, S, B2 becomes S, B1, D, B2, M.
void CSong::sort_style_tracks() {
    std::vector<CSongTrack*> drum_style, other_style, other;
    for (int i = 0; i < m_tracks.get_size(); ++i) {
        CSongTrack* t = m_tracks.get_at(i);
        // A drum track with the drum fill name is sorted with the style tracks whatever its kind,
        // and when its patch is unknown the name makes it count as drums.
        const bool named_drum_fills = equal_no_case(t->m_name, DRUM_FILL_TRACK_NAME) && t->is_drum_track();
        if (!t->is_style_track() && !named_drum_fills) {
            other.push_back(t);
            continue;
        }
        const STYLE_PATCH* patch = find_style_patch(t->m_style_patch_name, g_style_patch_table, 0);
        const bool drum = patch ? patch->is_drum != 0 : named_drum_fills;
        (drum ? drum_style : other_style).push_back(t);
    }
    std::vector<CSongTrack*> order(other_style);
    std::vector<bool> used(other.size(), false);
    // Moves the first unused blank track into the order, or does nothing when none is left. The
    // used flag keeps it from being added again with the rest.
    auto take_blank = [&] {
        for (std::size_t i = 0; i < other.size(); ++i)
            if (!used[i] && other[i]->is_blank()) {
                used[i] = true;
                order.push_back(other[i]);
                return;
            }
    };
    take_blank();
    order.insert(order.end(), drum_style.begin(), drum_style.end());
    take_blank();
    for (std::size_t i = 0; i < other.size(); ++i)
        if (!used[i]) order.push_back(other[i]);
    // The slots are overwritten one by one, so a count that differs from the list's would lose or
    // repeat a track pointer. In that case the old order stays.
    if (order.size() != static_cast<std::size_t>(m_tracks.get_size())) return;
    for (int i = 0; i < m_tracks.get_size(); ++i) m_tracks.set_at(i, order[static_cast<std::size_t>(i)]);
}

// A track counts as played when any band style of the song refers to it, not just the one being
// placed. Only the two role fields are reset; name, patch and events stay.
void CSong::unlink_unassigned_tracks() {
    std::unordered_set<uint32_t> played;
    for (const BAND_STYLE& b : m_isr_song->band_styles)
        for (const MUSICIAN_STYLE& m : b.musicians) played.insert(m.track_id);
    for (int i = 0; i < m_tracks.get_size(); ++i) {
        CSongTrack* t = m_tracks.get_at(i);
        if (played.count(t->m_id)) continue;
        t->m_composer_type = TRACK_NO_TYPE;
        t->m_musician_type = TRACK_NO_TYPE;
    }
}

void CSong::assign_band_style_to_measure(BAND_STYLE* band_style) {
    if (!band_style || !band_style_id_exists(band_style->id)) return;
    // Kept for the program run, so the user's choices stay from one use to the next.
    static LOAD_BAND_STYLE_OPTIONS options{};
    static bool first_use = true;
    if (first_use) {
        first_use = false;
        options = LOAD_BAND_STYLE_OPTIONS{};
        // The settings and the song seed these options on the first use only, while the tempo flag
        // and the measure below are refreshed on every call.
        options.enable_melody_player = g_settings_values.style_load_enable_melody != 0;
        options.one_bass_track = m_one_bass_track;
        options.keep_track_references = 1;
    }
    options.use_tempo_from_style = g_settings_values.style_load_use_tempo_from_style != 0;
    options.measure = static_cast<uint32_t>(m_time_sig_list.measure_at(m_current_clocks));
    // A missing or declined dialog ends the call before the undo item is added, so the song stays
    // unchanged.
    if (!g_style_tool_hooks.band_style_options_dialog || !g_style_tool_hooks.band_style_options_dialog(options))
        return;
    CWaitCursor wait;
    record_undo(*this, "Assign Band Style To Measure");
    place_band_style(options.measure, band_style, options);
    send_hint(nullptr, HINT_SONG_CHANGED, nullptr);
}

void CSong::place_band_style(uint32_t measure, BAND_STYLE* band_style, const LOAD_BAND_STYLE_OPTIONS& options) {
    if (!band_style || !band_style_id_exists(band_style->id)) return;
    const uint32_t clock = m_time_sig_list.measure_to_clocks(static_cast<int>(measure));
    // The bass search reads m_current_clocks to find its section, so the position moves to the
    // target measure for the run and is put back at the end.
    const uint32_t saved_clocks = m_current_clocks;
    m_current_clocks = clock;

    EVENT32 ev{};
    ev.clocks = clock;
    ev.status = EV_BAND_STYLE;
    set_event_id(ev, band_style->id);
    // Inserted before the musicians are assigned, so that the bass search already sees the new
    // section.
    m_band_style_list.insert(ev, false);
    m_band_style_list.snap_to_measures(m_time_sig_list);

    if (options.use_tempo_from_style) {
        // The tempo covers the range up to one clock before the next band style: placed at 480
        // with the next at 960, it runs from 480 to 959. With no later band style the range is the
        // single clock.
        uint32_t thru = clock;
        for (uint32_t e = 0; e < m_band_style_list.count(); ++e) {
            const EVENT32& next = m_band_style_list[e];
            if (next.status == EV_BAND_STYLE && next.clocks > clock) {
                thru = next.clocks - 1;
                break;
            }
        }
        m_tempo_list.ramp(clock, thru, band_style->tempo, band_style->tempo, 1);
    }

    std::vector<uint8_t> modes(static_cast<std::size_t>(m_tracks.get_size()), 0);
    const uint32_t saved_one_bass = m_one_bass_track;
    // The chosen option applies to this run only; the song's own flag is restored right after it.
    m_one_bass_track = options.one_bass_track != 0 ? 1 : 0;
    assign_musicians_to_tracks(band_style, 0, modes.data(), options.keep_track_references != 0, 0);
    m_one_bass_track = saved_one_bass;

    // Has to follow the assignment, which sets the mode of the musicians it places and would
    // overwrite the erase.
    if (!options.enable_melody_player)
        for (MUSICIAN_STYLE& m : band_style->musicians)
            if (m.main_melody) m.track_mode = TRACK_MODE_ERASE;

    if (!g_settings_values.style_load_disable_track_sort_after_load_style) sort_style_tracks();
    m_tempo_list.strip_redundant();
    unlink_unassigned_tracks();
    update_title();
    m_current_clocks = saved_clocks;
}

void CSong::assign_musicians_with_undo(BAND_STYLE* band_style, uint32_t musician_id, bool no_undo) {
    if (!band_style) return;
    CWaitCursor wait;
    if (!no_undo) record_undo(*this, musician_id ? "Assign Musician To Track" : "Assign Musicians To Tracks");

    const std::size_t n = band_style->musician_count();
    // The run rewrites the modes of the musicians it assigns, so they are saved first. Only
    // musicians that had no existing track and were asked for keep their new mode; the others get
    // the old one back at the end.
    std::vector<uint8_t> saved_modes(n), newly_placed(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const MUSICIAN_STYLE& m = band_style->musicians[i];
        saved_modes[i] = m.track_mode;
        newly_placed[i] = m.composer_type <= COMPOSER_DRUM_FILL && !find_track_by_id(m.track_id) &&
                          (musician_id == 0 || m.id == musician_id);
    }

    std::vector<uint8_t> modes(static_cast<std::size_t>(m_tracks.get_size()), 0);
    const uint32_t saved_one_bass = m_one_bass_track;
    // With the flag at 0 the bass step and its dialog are skipped, so musicians go by reference,
    // patch or blank track.
    m_one_bass_track = 0;
    assign_musicians_to_tracks(band_style, 0, modes.data(), true, musician_id);
    m_one_bass_track = saved_one_bass;

    if (!g_settings_values.style_load_disable_track_sort_after_load_style) sort_style_tracks();
    unlink_unassigned_tracks();
    update_title();

    for (std::size_t i = 0; i < n && i < band_style->musician_count(); ++i)
        if (!newly_placed[i]) band_style->musicians[i].track_mode = saved_modes[i];
    send_hint(nullptr, HINT_SONG_CHANGED, nullptr);
}
