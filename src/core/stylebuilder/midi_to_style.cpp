/*
 * Turns the notes of chosen tracks into style data in the song's store. make_midi_to_style_parts
 * makes a part per track, the riff length functions can cut each part's range into pieces, and
 * build_midi_to_style picks or adds the band style and hands the parts in turn to PartBuilder.
 * That settles the musician, adds a groove and compiles a riff per range. The builder carries the
 * band style's id and looks it up again for each part. A store error stops the run without taking
 * back what was added.
 */
#include "core/stylebuilder/midi_to_style.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/text_encoding.h"
#include "core/document/song_document_files.h"
#include "core/fileio/style_files.h"
#include "core/midi/style_patch_lookups.h"
#include "core/song/CRiffBuilder.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "core/song/midi_to_style_split.h"
#include "core/styles/style_item_defaults.h"
#include "core/styles/style_item_free.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

// Names given first so that the "smallest free number" search never meets the new item itself.
constexpr const char* GROOVE_PLACEHOLDER = "#FAT$HSD%HDSG$%Y^#FA#";
constexpr const char* RIFF_PLACEHOLDER = "#FAT$TSDSG$%Y^#FA#";

// Counts up from 1 until the test finds a number unused: with "Riff 1" and "Riff 3" taken it
// returns "Riff 2". There is no upper limit, because a finite store cannot hold every number.
template <class Exists>
std::string first_free_name(const char* format_prefix, Exists exists) {
    for (int i = 1;; ++i) {
        std::string name = format_prefix + std::to_string(i);
        if (!exists(name.c_str())) return name;
    }
}

// Tries to open the file. build treats a template that fails this as no template at all, so the
// part falls back to the kind its style patch suggests.
bool readable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

bool builds_riffs(int composer_type) {
    switch (composer_type) {
        case COMPOSER_DRUMS:
        case COMPOSER_BASS:
        case COMPOSER_RHYTHM:
        case COMPOSER_MELODY:
        case COMPOSER_DRUM_FILL: return true;
        default: return false;
    }
}

// The musician of a part without a template plays what its style patch suggests; a
// musician type of none would make every new musician a drummer.
struct NEW_MUSICIAN_KIND {
    int musician_type;
    uint8_t composer_type;
};
// Drums, bass and melody keep their own composer type; every other category becomes a rhythm
// musician.
NEW_MUSICIAN_KIND kind_of_category(int category) {
    switch (category) {
        case COMPOSER_DRUMS: return {MUSICIAN_DRUMMER, COMPOSER_DRUMS};
        case COMPOSER_BASS: return {MUSICIAN_BASS, COMPOSER_BASS};
        case COMPOSER_MELODY: return {MUSICIAN_MELODY, COMPOSER_MELODY};
        default: return {MUSICIAN_RHYTHM_1, COMPOSER_RHYTHM};
    }
}

// Every setting of the template but the name, the style patch and the grooves (and what
// identifies the musician in this song).
void copy_musician_settings(MUSICIAN_STYLE& musician, const MUSICIAN_STYLE& from_template) {
    // The whole struct is overwritten, so what must survive is set aside first and put back
    // afterwards. A field added to MUSICIAN_STYLE will come from the template unless it is
    // restored here too.
    MUSICIAN_STYLE kept = std::move(musician);
    musician = from_template;
    std::memcpy(musician.name, kept.name, sizeof musician.name);
    std::memcpy(musician.style_patch, kept.style_patch, sizeof musician.style_patch);
    musician.grooves = std::move(kept.grooves);
    musician.groove_pool = std::move(kept.groove_pool);
    musician.tree_item = kept.tree_item;
    musician.id = kept.id;
    musician.old_id = kept.old_id;
}

// The musician this track made in the band style in an earlier run (the last such), or null.
MUSICIAN_STYLE* earlier_musician(BAND_STYLE& band_style, const CSongTrack& track) {
    MUSICIAN_STYLE* found = nullptr;
    for (int i = 0; i < track.count_created_styles(); ++i) {
        uint32_t band_style_id = 0, musician_id = 0;
        if (!track.get_created_style(i, band_style_id, musician_id) || band_style_id != band_style.id) continue;
        // A record whose musician is no longer in the band style is passed over, so an older
        // musician that still exists can be the one returned.
        if (MUSICIAN_STYLE* m = CSong::find_musician(&band_style, musician_id)) found = m;
    }
    return found;
}

// One object serves a whole run, which is how the missing setup message stays limited to one
// across all parts. It keeps references to the song and the folders, so both must outlive it.
class PartBuilder {
public:
    PartBuilder(CSong& song, uint32_t band_style_id, const MIDI_TO_STYLE_FOLDERS& folders)
        : m_song(song), m_band_style_id(band_style_id), m_folders(folders) {}

    // False when a store error ends the whole run.
    bool build(const CMidiToStylePart& part) {
        // Parts name their track by id; if that track is gone, the part is skipped and the run
        // goes on.
        CSongTrack* track = m_song.find_track_by_id(part.m_track_id);
        if (!track) return true;
        // Owns the musician that from_template points into, so it has to live until add_musician
        // has copied the settings.
        std::unique_ptr<CSong> template_song;
        const MUSICIAN_STYLE* from_template = nullptr;
        if (!part.m_musician_template.empty() && readable(m_folders.templates + part.m_musician_template)) {
            template_song = std::make_unique<CSong>();
            // The template is loaded into a scratch song with one band style as its holder, which
            // keeps it out of the real store.
            if (!check(template_song->add_band_styles(1))) return false;
            BAND_STYLE* holder = &template_song->m_isr_song->band_styles[0];
            if (!check(load_musician_style_file(*template_song, m_folders.templates + part.m_musician_template, holder,
                                                false)))
                return false;
            // copy_musician_settings takes this field over, so a track id from the template file
            // would otherwise reach a musician of this song.
            for (MUSICIAN_STYLE& m : holder->musicians) m.track_id = 0;
            if (holder->musician_count() == 0) {
                warning_box("Unable to load file:\n\n" + part.m_musician_template);
                return false;
            }
            from_template = &holder->musicians[0];
        }

        BAND_STYLE* band_style = m_song.find_band_style(m_band_style_id);
        if (!band_style) return false;
        MUSICIAN_STYLE* musician = earlier_musician(*band_style, *track);
        const NEW_MUSICIAN_KIND kind = kind_of_category(midi_to_style_category(part.m_style_patch_name));
        // A musician from an earlier run keeps its own composer type even if the part now names
        // another template; the template, then the style patch, counts only for a new musician.
        const int composer_type = musician ? musician->composer_type
                                  : from_template ? from_template->composer_type
                                                  : kind.composer_type;
        // Tested before anything is added, so a skipped part leaves no musician or groove behind.
        // Returning true lets the remaining parts go on.
        if (!builds_riffs(composer_type)) {
            warning_box(midi_to_style_harmony_text(part.get_track_name(true)));
            return true;
        }
        if (!musician && !(musician = add_musician(*band_style, part, *track, from_template, kind))) return false;

        // A reused musician gets a further groove as well, so the grooves of earlier runs stay as
        // they were.
        if (!check(m_song.add_grooves(musician, 1))) return false;
        // This reference stays good through the loop below because build_riff adds riffs to the
        // groove but no grooves to the musician.
        VORBIN_STYLE& groove = musician->grooves.back();
        set_style_text(groove.name, GROOVE_PLACEHOLDER);
        set_style_text(groove.name, first_free_name("Groove ", [&](const char* name) {
                           return CSong::groove_name_exists(musician, name, false);
                       }).c_str());

        for (int r = 0; r < part.m_ranges.count(); ++r) {
            const uint32_t from = part.m_ranges.m_from[static_cast<std::size_t>(r)];
            const uint32_t thru = part.m_ranges.m_thru[static_cast<std::size_t>(r)];
            // A range without a note-on makes no riff, so the groove can hold fewer riffs than the
            // part has ranges.
            if (!track->m_event_list.has_events_in(from, thru, true)) continue;
            if (!build_riff(groove, part, *track, musician->composer_type, from, thru)) return false;
        }
        return true;
    }

private:
    // Shows the error here and turns it into a false that callers only pass upward, so one failure
    // gives one message.
    bool check(int code) {
        if (code == ERR_NO_ERROR) return true;
        report_error(code);
        return false;
    }

    MUSICIAN_STYLE* add_musician(BAND_STYLE& band_style, const CMidiToStylePart& part, CSongTrack& track,
                                 const MUSICIAN_STYLE* from_template, const NEW_MUSICIAN_KIND& kind) {
        // The patch index chooses the style patch of the new musician, which
        // copy_musician_settings then leaves alone while the template supplies the rest.
        const int patch = find_style_patch_index(part.m_style_patch_name, g_style_patch_table, 0);
        if (!check(m_song.add_musicians(&band_style, 1, from_template ? 255 : kind.musician_type, patch)))
            return nullptr;
        MUSICIAN_STYLE& m = band_style.musicians.back();
        if (from_template) {
            copy_musician_settings(m, *from_template);
        } else {
            m.musician_type = static_cast<uint8_t>(kind.musician_type);
            m.composer_type = kind.composer_type;
        }
        // Has to follow the template copy, which would otherwise overwrite the track mode.
        if (m.composer_type == COMPOSER_DRUM_FILL) m.track_mode = TRACK_MODE_COMPOSE;
        // The musician is named after its style patch. The copy is limited to the smaller of the
        // two fields, and the terminator set next ends the name even when the patch text fills it.
        std::memcpy(m.name, m.style_patch, std::min(sizeof m.name, sizeof m.style_patch));
        m.name[sizeof m.name - 1] = '\0';
        // Recorded on the track so that earlier_musician finds this musician in the next run
        // instead of a second one being made.
        track.add_created_style(band_style.id, m.id);
        // Points into the band style's musicians, so it is good only until musicians are added or
        // removed.
        return &m;
    }

    bool build_riff(VORBIN_STYLE& groove, const CMidiToStylePart& part, CSongTrack& track, int composer_type,
                    uint32_t from, uint32_t thru) {
        if (!check(m_song.add_riffs(&groove, 1))) return false;
        RIFF& riff = groove.riffs.back();
        set_style_text(riff.name, RIFF_PLACEHOLDER);
        set_style_text(riff.name, first_free_name("Riff ", [&](const char* name) {
                           return CSong::riff_name_exists(&groove, name, false);
                       }).c_str());
        // The chord must be in place before the riff is assigned to the builder below, because the
        // builder works on its own copy.
        riff.ref_root = part.m_reference_root;
        riff.ref_chord_type = part.m_chord_type;

        CRiffBuilder builder;
        builder.m_source_events = &track.m_event_list;
        builder.m_from = from;
        builder.m_thru = thru;
        // The setup name carries no extension and the folder ends with its separator: "Bass" in
        // "setups/" becomes "setups/Bass.csp".
        builder.m_compiler_setup_path = m_folders.compiler + part.m_compiler_setup_name + ".csp";
        builder.m_target_riff = riff;
        // Drum fills take the drum path too; the bass, rhythm and melody types go the instrument
        // way.
        if (composer_type == COMPOSER_DRUMS || composer_type == COMPOSER_DRUM_FILL)
            builder.CreateDrumRiff();
        else
            builder.CreateInstrumentRiff();
        // Only the first missing setup of a run is named, even when later parts lack a different
        // one.
        if (builder.m_used_default_setup && !m_missing_setup_said) {
            m_missing_setup_said = true;
            warning_box(midi_to_style_missing_setup_text(part.m_compiler_setup_name));
        }

        // The stored riff's own events go first, so the builder's events can be copied in from the
        // start of the array.
        free_riff_events(&riff);
        const uint32_t count = builder.m_events.count();
        if (!check(m_song.add_riff_events(&riff, count))) return false;
        // The count test keeps memcpy away from an empty array, whose data pointer may be null.
        if (count > 0) std::memcpy(riff.events.data(), builder.m_events.events(), count * sizeof(EVENT32));
        riff.start = builder.m_riff.start;
        riff.end = builder.m_riff.end;
        riff.compiler_setup = builder.m_riff.compiler_setup;
        // Only the compiled bit comes from the builder; the other bits keep the values the stored
        // riff had.
        riff.flags1 = static_cast<uint8_t>((riff.flags1 & ~RIFF_F1_COMPILED) | (builder.m_riff.flags1 & RIFF_F1_COMPILED));
        return true;
    }

    CSong& m_song;
    uint32_t m_band_style_id;
    const MIDI_TO_STYLE_FOLDERS& m_folders;
    bool m_missing_setup_said = false;
};

}  // namespace

MIDI_TO_STYLE_MAPS load_midi_to_style_maps(const std::string& template_folder) {
    return {load_midi_to_style_map(template_folder + STYLE_PATCH_MAP_FILE),
            load_midi_to_style_map(template_folder + MUSICIAN_COMPILER_MAP_FILE)};
}

void make_midi_to_style_parts(CSong& song, const MIDI_TO_STYLE_MAPS& maps, const MIDI_TO_STYLE_CHORD& chord,
                              CMidiToStylePartList& parts) {
    const uint32_t from = song.get_select_from();
    const uint32_t to = song.get_select_to();
    uint8_t root = 0, type = 0;
    // With no chord in force at the selection's start, root and type stay 0, which is C major.
    if (const EVENT32* in_force = song.m_chord_list.chord_at(from)) {
        root = in_force->data1;
        type = in_force->data2;
    }
    if (chord.root) root = *chord.root;
    if (chord.type) type = *chord.type;

    const bool any_selected = song.count_selected_tracks() > 0;
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        CSongTrack* track = song.m_tracks.get_at(i);
        if (!track) continue;
        // Once any track is selected, only selection counts; blankness is tested just when none
        // is.
        if (!track->m_selected && (any_selected || track->is_blank())) continue;
        if (!track->m_event_list.has_events_in(from, to, true)) continue;
        CMidiToStylePart part;
        part.m_song = &song;
        part.m_track_id = track->m_id;
        part.m_reference_root = root;
        part.m_chord_type = type;
        part.m_ranges.add(from, to);
        part.choose_default_style_patch(maps.style_patches, maps.musician_compilers);
        parts.add_copy(part);
    }
}

std::string first_free_band_style_name(const CSong& song, const std::string& song_path) {
    if (is_midi_file_path(song_path)) {
        // The title is cut to what the name field can hold before the duplicate test, so the name
        // tested is the name that gets stored.
        const std::string title = cut_utf8(path_file_title(song_path), sizeof(BAND_STYLE::name) - 1);
        if (!title.empty() && !song.band_style_name_exists(title.c_str(), false)) return title;
    }
    return first_free_name("Band Style ", [&](const char* name) { return song.band_style_name_exists(name, false); });
}

std::uint32_t build_midi_to_style(CSong& song, const CMidiToStylePartList& parts, const MIDI_TO_STYLE_TARGET& target,
                                  const MIDI_TO_STYLE_FOLDERS& folders) {
    ISR_SONG& store = *song.m_isr_song;
    int index = target.band_style_index;
    // Besides -1, an index past the end of the store also makes a new band style.
    if (index < 0 || index >= store.band_style_count()) {
        if (const int code = song.add_band_styles(1)) {
            report_error(code);
            return 0;
        }
        BAND_STYLE& added = store.band_styles.back();
        set_style_text(added.name, target.new_name.c_str());
        added.tempo = static_cast<uint16_t>(song.m_tempo_list.tempo_at(song.get_select_from()));
        // Its riffs are measures of the selection: the band style is in their meter.
        if (const EVENT32* meter = song.m_time_sig_list.time_sig_at(song.get_select_from()))
            set_band_style_time_sig(added, meter->data1, meter->data2);
        index = store.band_style_count() - 1;
    }
    // Fetched by index only after the possible add, since adding can move the stored band styles.
    BAND_STYLE& band_style = store.band_styles[static_cast<std::size_t>(index)];
    // Here -1 leaves the flag alone, 0 clears it and another value sets it; the remaining flag
    // bits are kept.
    if (target.rock_feel != -1)
        band_style.flags = static_cast<uint8_t>((band_style.flags & ~BAND_MAJOR_TO_DOMINANT) |
                                                (target.rock_feel ? BAND_MAJOR_TO_DOMINANT : 0));
    const uint32_t id = band_style.id;
    PartBuilder builder(song, id, folders);
    // A false from build ends the loop, yet the id is still returned, because the band style
    // exists by then.
    for (int p = 0; p < parts.count(); ++p)
        if (!builder.build(*parts[p])) break;
    return id;
}

std::string midi_to_style_harmony_text(const std::string& track_name) {
    return track_name +
           " was skipped: its musician is a harmony musician, and riffs cannot be built for a harmony musician.";
}

std::string midi_to_style_missing_setup_text(const std::string& setup_name) {
    return "The compiler setup \"" + setup_name +
           "\" was not found. The riffs were compiled with the default compiler setup.";
}

std::string midi_to_style_new_band_style_name(CSong& song, std::uint32_t select_from, const std::string& song_path) {
    CTextEventList& comments = song.m_comments_list;
    const EVENT32* first = comments.items().find_first_at_or_after(select_from);
    // The end-of-track event or a comment in a later measure does not count, and neither does an
    // empty text; each leads to the free name search.
    if (first && first->status != EV_END_OF_TRACK && song.m_time_sig_list.is_in_measure_of(first->clocks, select_from)) {
        std::string name = comments.get_event_text(*first);
        if (!name.empty()) return name;
    }
    return first_free_band_style_name(song, song_path);
}

int midi_to_style_initial_riff_length(CSong& song, const CMidiToStylePartList& parts) {
    if (parts.count() == 0 || parts[0]->m_ranges.count() == 0) return 2;
    const CMidiToStyleRanges& r = parts[0]->m_ranges;
    // From the start of measure 0 to the start of measure 4 gives 4, which is kept; reaching
    // measure 8 gives 8, which is replaced by 2. A range inside one measure counts as 1.
    const int measures =
        std::max(song.m_time_sig_list.measure_at(r.m_thru[0]) - song.m_time_sig_list.measure_at(r.m_from[0]), 1);
    return measures < 5 ? measures : 2;
}

int midi_to_style_simple_riff_length(CSong& song, int typed, std::uint32_t select_from, std::uint32_t select_to) {
    const int measures =
        std::max(song.m_time_sig_list.measure_at(select_to) - song.m_time_sig_list.measure_at(select_from), 1);
    // In a selection of 8 measures, a typed 0 becomes 1 and a typed 16 becomes 8.
    return std::min(std::max(typed, 1), measures);
}

void midi_to_style_apply_riff_length(CSong& song, CMidiToStylePartList& parts, int measures,
                                     std::uint32_t select_from, std::uint32_t select_to) {
    SPLIT_RANGE_CHOICES by_measure;
    by_measure.measures = measures;
    by_measure.drop_short_last = 1;
    for (int p = 0; p < parts.count(); ++p) {
        CMidiToStyleRanges& ranges = parts[p]->m_ranges;
        // Each call starts again from the whole selection, so changing the length twice does not
        // cut pieces of earlier pieces. With a length of 2, a selection of 5 measures leaves two
        // riffs and drops the fifth measure.
        ranges.remove_all();
        ranges.add(select_from, select_to);
        split_midi_to_style_range(ranges, 0, song.m_time_sig_list, select_from, select_to, by_measure);
    }
}
