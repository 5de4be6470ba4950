/*
 * Decides from the clipboard's copy record and song which parts of a paste are ticked and usable,
 * and checks the choices made. update_enables walks the parts by number, looking up the copy flag,
 * song list and paste field of a part; it writes the ticks into settings and returns what may be
 * used. before_show belongs ahead of showing the record, update_enables after a change of
 * destination or mode, and after_read once the controls are back in settings.
 */
#include "core/document/CPasteSongDataForm.h"

#include "core/song/CSong.h"

namespace {

// A list holding nothing but its end-of-track marker counts as empty.
bool has_items(const CEventList& list) {
    for (uint32_t i = 0; i < list.count(); ++i)
        if (list[i].status != EV_END_OF_TRACK) return true;
    return false;
}

// The copy record's flag of a part.
int32_t copied_flag(const SONG_COPY_SETTINGS& c, PASTE_PART part) {
    switch (part) {
        case PASTE_PART_PROPERTIES: return c.copy_all_track_properties;
        case PASTE_PART_EVENTS: return c.include_track_events;
        case PASTE_PART_TEMPO: return c.include_tempo;
        case PASTE_PART_TIME_SIGS: return c.include_time_sigs;
        case PASTE_PART_KEY_SIGS: return c.include_key_sigs;
        // The linked part has no copy flag of its own and shares the one of the band styles.
        case PASTE_PART_BAND_STYLES:
        case PASTE_PART_LINKED: return c.include_band_styles;
        case PASTE_PART_CHORDS: return c.include_chords;
        case PASTE_PART_DRUM_FILLS: return c.include_drum_fills;
        case PASTE_PART_PROGRESSION: return c.include_progression_styles;
        case PASTE_PART_COMMENTS: return c.include_comments;
        case PASTE_PART_PART_NAMES: return c.include_part_names;
        case PASTE_PART_LINE_BREAKS: return c.include_measure_line_breaks;
        case PASTE_PART_MEASURES_PER_LINE: return c.include_measures_per_line;
        case PASTE_PART_CONTROLLER_CONTEXT: return c.include_controller_context;
        default: return 0;
    }
}

// The song list a list part pastes from; null for the parts that are no list.
const CEventList* copied_list(CSong& s, PASTE_PART part) {
    switch (part) {
        case PASTE_PART_TEMPO: return &s.m_tempo_list;
        case PASTE_PART_TIME_SIGS: return &s.m_time_sig_list;
        case PASTE_PART_KEY_SIGS: return &s.m_key_sig_list;
        case PASTE_PART_BAND_STYLES: return &s.m_band_style_list;
        case PASTE_PART_CHORDS: return &s.m_chord_list;
        case PASTE_PART_DRUM_FILLS: return &s.m_drum_fill_list;
        case PASTE_PART_PROGRESSION: return &s.m_progression_style_list.items();
        case PASTE_PART_COMMENTS: return &s.m_comments_list.items();
        case PASTE_PART_PART_NAMES: return &s.m_part_name_list.items();
        // Null makes the list loop of update_enables pass over the part, so properties and events
        // keep what was set before that loop.
        default: return nullptr;
    }
}

// Wider than copied_list: line breaks and measures per line count as lists here although
// copied_list has none for them, so PASTE_SLIDE_TRACKS turns them off too.
bool is_song_list(PASTE_PART part) {
    return part != PASTE_PART_PROPERTIES && part != PASTE_PART_EVENTS && part != PASTE_PART_LINKED &&
           part != PASTE_PART_CONTROLLER_CONTEXT;
}

}  // namespace

// Keeps references to the record and the song, so both have to outlive the form; a change in them
// shows at the next update_enables.
CPasteSongDataForm::CPasteSongDataForm(const SONG_COPY_SETTINGS& copied, CSong& copied_song, bool fixed_repetitions)
    : m_copied(copied), m_copied_song(copied_song), m_fixed_repetitions(fixed_repetitions) {}

std::vector<std::string> CPasteSongDataForm::destination_texts() {
    return {"Mirror (use original track locations)", "Paste sequentially (packed)", "Paste to single track"};
}

std::vector<std::string> CPasteSongDataForm::paste_mode_texts() {
    return {"Overwrite and replace existing events", "Slide existing events to make room",
            "Slide existing events, tracks only", "Merge old and new events"};
}

std::vector<std::string> CPasteSongDataForm::start_track_texts(CSong& song) {
    std::vector<std::string> texts;
    for (int i = 0; i < song.m_tracks.get_size(); ++i)
        texts.push_back(std::to_string(i + 1) + ". " + song.m_tracks.get_at(i)->m_name);
    return texts;
}

int32_t& CPasteSongDataForm::field(SONG_PASTE_SETTINGS& s, PASTE_PART part) {
    switch (part) {
        case PASTE_PART_PROPERTIES: return s.paste_track_properties;
        case PASTE_PART_EVENTS: return s.paste_track_events;
        case PASTE_PART_TEMPO: return s.paste_tempo;
        case PASTE_PART_TIME_SIGS: return s.paste_time_sigs;
        case PASTE_PART_KEY_SIGS: return s.paste_key_sigs;
        case PASTE_PART_BAND_STYLES: return s.paste_band_styles;
        case PASTE_PART_LINKED: return s.paste_band_styles_linked;
        case PASTE_PART_CHORDS: return s.paste_chords;
        case PASTE_PART_DRUM_FILLS: return s.paste_drum_fills;
        case PASTE_PART_PROGRESSION: return s.paste_progression_styles;
        case PASTE_PART_COMMENTS: return s.paste_comments;
        case PASTE_PART_PART_NAMES: return s.paste_part_names;
        case PASTE_PART_LINE_BREAKS: return s.paste_measure_line_breaks;
        case PASTE_PART_MEASURES_PER_LINE: return s.paste_measures_per_line;
        // A reference has to come back whatever the part, so values without a case,
        // PASTE_PART_COUNT among them, also land on the controller context.
        default: return s.paste_controller_context;
    }
}

void CPasteSongDataForm::before_show() {
    if (m_fixed_repetitions) settings.repetitions = 1;
}

PASTE_DIALOG_ENABLES CPasteSongDataForm::update_enables() {
    PASTE_DIALOG_ENABLES e;
    bool tracks_present = false, events_present = false;
    for (int i = 0; i < m_copied_song.m_tracks.get_size(); ++i) {
        CSongTrack& track = *m_copied_song.m_tracks.get_at(i);
        // Blank tracks do not count: a song with no others offers no destination.
        if (track.is_blank()) continue;
        tracks_present = true;
        events_present = has_items(track.m_event_list);
        break;
    }
    // Ties tick and use together: a part set through this is both ticked and usable, or neither.
    // Writing e.part alone, as is done for the linked part below, leaves the stored tick as it
    // was.
    auto set = [&](PASTE_PART part, bool on) {
        field(settings, part) = on ? 1 : 0;
        e.part[part] = on;
    };
    set(PASTE_PART_PROPERTIES,
        (m_copied.copy_all_track_properties || m_copied.copy_only_track_mix) && tracks_present);
    e.destination = tracks_present;
    e.start_track = settings.destination != PASTE_MIRROR;

    if (settings.paste_mode == PASTE_SLIDE) {
        // The copy flags alone decide here, without a look at the contents. The loop covers all
        // parts and so replaces the properties tick set above; key signatures and line breaks are
        // switched off after it, since it would otherwise set them again.
        for (int p = 0; p < PASTE_PART_COUNT; ++p) set(PASTE_PART(p), copied_flag(m_copied, PASTE_PART(p)) != 0);
        set(PASTE_PART_KEY_SIGS, false);
        set(PASTE_PART_LINE_BREAKS, false);
    } else if (settings.paste_mode == PASTE_SLIDE_TRACKS) {
        set(PASTE_PART_EVENTS, true);
        // Properties and events are no song lists, so their ticks from above survive this loop.
        for (int p = 0; p < PASTE_PART_COUNT; ++p)
            if (is_song_list(PASTE_PART(p))) set(PASTE_PART(p), false);
        e.part[PASTE_PART_LINKED] = false;
    } else {
        set(PASTE_PART_EVENTS, m_copied.include_track_events && events_present);
        for (int p = 0; p < PASTE_PART_COUNT; ++p) {
            const PASTE_PART part = PASTE_PART(p);
            // A list needs both its copy flag and an item: chords copied from a stretch that has
            // none come out unticked and unusable.
            if (const CEventList* list = copied_list(m_copied_song, part))
                set(part, copied_flag(m_copied, part) && has_items(*list));
        }
        set(PASTE_PART_LINE_BREAKS, false);
        set(PASTE_PART_MEASURES_PER_LINE, false);
        // Has to follow the loop, which has just set paste_band_styles anew.
        e.part[PASTE_PART_LINKED] = settings.paste_band_styles != 0;
    }
    e.repetitions = !m_fixed_repetitions;
    return e;
}

bool CPasteSongDataForm::after_read(bool validate) {
    settings.paste_measure_line_breaks = 0;
    settings.paste_measures_per_line = 0;
    // Without validation the result is true and error_text keeps the message of the last check.
    if (!validate) return true;
    // Destination, mode and repetitions are tested in that order. With the first two valid, 0
    // repetitions gives the repetitions message.
    error_text.clear();
    if (settings.destination < PASTE_MIRROR || settings.destination > PASTE_SINGLE_TRACK)
        error_text = "You must choose a valid destination mode.";
    else if (settings.paste_mode < PASTE_OVERWRITE || settings.paste_mode > PASTE_MERGE)
        error_text = "You must choose a valid paste mode.";
    else if (settings.repetitions <= 0)
        error_text = "You must choose at least one repetition.";
    return error_text.empty();
}
