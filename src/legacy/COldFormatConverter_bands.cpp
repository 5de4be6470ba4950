// Old band style records to band styles, their composer records to musicians.
#include "legacy/COldFormatConverter.h"

#include "app/error_codes.h"
#include "app/settings_values.h"
#include "legacy/old_style_records.h"
#include "legacy/old_text.h"
#include "styles/CSong.h"

#include <cstring>
#include <strings.h>

namespace {

// These two names mark musicians that convert_musician_records deletes by name once a band is
// converted. A drum fill musician loses its mark earlier, when convert_drum_fill_composer renames
// it, and so stays.
constexpr const char* PROGRESSION_PLACEHOLDER = "*** Version 4 Progression Composer";
constexpr const char* DRUM_FILL_PLACEHOLDER = "*** Version 4 Drum Fill Composer";
constexpr const char* UNKNOWN_COMPOSER = "*** Version 4 Unknown Composer";
constexpr const char* DRUM_KIT = "Standard Drum Kit";

// The records store numbers low byte first: the bytes 0x2C 0x01 read as 300.
uint16_t get_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t get_u32(const uint8_t* p) {
    // Each byte is widened to 32 unsigned bits before the shift, since a high byte shifted by 24
    // would not fit a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Fills the whole field with zeros and copies at most size - 1 bytes, so the text stays
// terminated: 80 characters in a 65-byte field are cut to 64. The size must be at least 1.
void copy_text(char* field, std::size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

bool marker_is(const uint8_t* field, const char* marker) {
    // The comparison includes the terminating zero, so a longer text that merely begins with the
    // marker does not match.
    return std::memcmp(field, marker, std::strlen(marker) + 1) == 0;
}

// The seven name parts joined with " - " after each non-empty part of the first six.
std::string band_style_name(const uint8_t* record) {
    // Each pair is a part's offset in the record and its field length.
    static constexpr uint32_t PARTS[7][2] = {{292, 33}, {325, 11}, {336, 15}, {357, 33},
                                             {390, 65}, {455, 65}, {520, 65}};
    std::string name;
    for (int i = 0; i < 7; ++i) {
        const std::string part = old_field_text(record + PARTS[i][0], PARTS[i][1]);
        name += part;
        if (i < 6 && !part.empty()) name += " - ";
    }
    // Removes the separator left over when the last parts are empty: "Rock", an empty part, "Fast"
    // and four empty parts first give "Rock - Fast - " and end as "Rock - Fast".
    if (name.size() >= 3 && name.compare(name.size() - 3, 3, " - ") == 0) name.resize(name.size() - 3);
    return name;
}

}  // namespace

int COldFormatConverter::convert_band_style_records(CCompEventList* changes) {
    CSong& song = *m_song;
    // Marks events that already carry a new id. Without it, an event changed from 5 to 7 would be
    // changed again by a later record whose old id is 7.
    std::vector<bool> remapped(changes ? changes->count() : 0, false);
    const uint32_t count = static_cast<uint32_t>(m_band_records.size()) & 0xFFFF;
    for (uint32_t b = 0; b < count; ++b) {
        const OLD_BAND_ENTRY& entry = m_band_records[b];
        const uint8_t* r = entry.record.data();
        if (int err = song.add_band_styles(1)) return err;
        // Song data and band are looked up after add_band_styles in each round, as adding a style
        // may move the existing ones.
        ISR_SONG& store = *song.m_isr_song;
        BAND_STYLE& band = store.band_styles[store.band_style_count() - 1u];
        // Must be set before the musicians are converted, because convert_progression_composer
        // carries this value over its reset of the settings.
        band.progression.swing = r[V4_BAND_SWING] ? 1 : 0;
        const std::string name = band_style_name(r);
        copy_text(band.name, 257, name);
        copy_text(band.description, 256, name);
        band.tempo = get_u16(r + 351);
        band.flags = static_cast<uint8_t>((band.flags & ~BAND_MAJOR_TO_DOMINANT) | (r[585] & 1));
        if (int err = convert_musician_records(entry, band)) return err;
        // Tested only after the musicians, since a record of kind 56 among them supplies the time
        // signature. With none, the band becomes 4/4.
        if (band.time_sig_denominator == 0) {
            band.time_sig_numerator = 4;
            band.time_sig_denominator = 4;
            band.measure_clocks = 480;
        } else {
            // A whole note has 480 clocks, so 3/4 gives 360 and 7/8 gives 420.
            band.measure_clocks = band.time_sig_numerator * 480u / band.time_sig_denominator;
        }
        if (changes) {
            const uint32_t old_id = get_u32(r + V4_BAND_OLD_ID);
            for (uint32_t i = 0; i < changes->count() && i < remapped.size(); ++i) {
                EVENT32& ev = (*changes)[i];
                if (ev.status != EV_BAND_STYLE || remapped[i] || event_id(ev) != old_id) continue;
                set_event_id(ev, band.id);
                remapped[i] = true;
            }
        }
    }
    return 0;
}

int COldFormatConverter::convert_musician_records(const OLD_BAND_ENTRY& entry, BAND_STYLE& band) {
    const uint16_t count = entry.composer_count();
    if (count == 0) return 0;
    CSong& song = *m_song;
    if (int err = song.add_musicians(&band, count, 255, -1)) return err;
    // The new musicians stand at the end: with 2 present and 5 added, the first is at 7 - 5 = 2.
    // The records are written from there in their order.
    const uint32_t first = band.musician_count() - count;
    for (uint32_t i = 0; i < count; ++i)
        if (int err = convert_musician_record(band, entry, band.musicians[first + i], entry.composer(i))) return err;
    // Runs backwards so that a deletion does not shift entries still to be visited, and only after
    // the conversion, which relies on fixed positions.
    for (uint32_t i = band.musician_count(); i-- > 0;) {
        const char* name = band.musicians[i].name;
        if (std::strcmp(name, PROGRESSION_PLACEHOLDER) == 0 || std::strcmp(name, DRUM_FILL_PLACEHOLDER) == 0)
            if (int err = song.delete_musician(&band, i)) return err;
    }
    return 0;
}

int COldFormatConverter::convert_musician_record(BAND_STYLE& band, const OLD_BAND_ENTRY& entry,
                                                 MUSICIAN_STYLE& m, const uint8_t* c) {
    // Both markers are checked before anything is written to the musician; a mismatch ends the
    // conversion with its own error code.
    if (!marker_is(c + 4, "VW Beg MusSty")) return ERR_FILE_INVALID_MUSICIAN_STYLE_STARTING_VALIDATION;
    if (!marker_is(c + 886, "VW End MusSty")) return ERR_FILE_INVALID_MUSICIAN_STYLE_ENDING_VALIDATION;
    const uint8_t* b = entry.record.data();
    const uint8_t kind = c[V4_COMPOSER_KIND];
    const uint8_t track = c[V4_COMPOSER_TRACK];
    const std::string stored = old_field_text(c + V4_COMPOSER_PATCH_NAME, 65);
    // Kinds 56 and 57 take neither track nor name from the record; the switch below names them.
    if (kind == 56 || kind == 57) {
        copy_text(m.style_patch, sizeof m.style_patch, DRUM_KIT);
        m.channel_sharing = 1;
    } else {
        // A track number beyond the song's tracks leaves track_id as it was.
        if (track < m_song->m_tracks.count()) m.track_id = m_song->m_tracks.get_at(track)->m_id;
        const std::string patch = convert_old_style_patch_name(stored);
        copy_text(m.style_patch, sizeof m.style_patch, patch);
        // When many old patches fall together into the drum kit, the old name keeps them apart:
        // "Cowbell" stays the name while the patch becomes the kit. "Slap Bass 1" instead gets
        // "Slap Bass (percussive)" as both.
        copy_text(m.name, sizeof m.name, strcasecmp(patch.c_str(), DRUM_KIT) == 0 ? stored : patch);
        m.remove_from_drum_fills = c[151];
        m.main_melody = c[152];
        m.channel_sharing = kind <= 2 ? 1 : 0;
    }
    switch (kind) {
    case 0: case 1:
        // Overrides the value just read from byte 151; kind 2 keeps the stored one.
        m.remove_from_drum_fills = 1;
        [[fallthrough]];
    case 2:
        copy_text(m.style_patch, sizeof m.style_patch, DRUM_KIT);
        m.musician_type = MUSICIAN_DRUMMER;
        break;
    case 3: m.musician_type = MUSICIAN_BASS; break;
    case 4: m.musician_type = MUSICIAN_RHYTHM_1; break;
    case 5: m.musician_type = MUSICIAN_MELODY; break;
    case 6: case 7: m.musician_type = MUSICIAN_MELODY; break;
    // This record fills the band's time signature and progression settings, not a musician. The
    // entry keeps the placeholder name and is deleted afterwards.
    case 56: {
        const OLD_TIME_SIG sig = time_sig_from_code(c[158]);
        band.time_sig_numerator = sig.numerator;
        band.time_sig_denominator = sig.denominator;
        copy_text(m.name, sizeof m.name, PROGRESSION_PLACEHOLDER);
        convert_progression_composer(band, c);
        return 0;
    }
    case 57:
        copy_text(m.name, sizeof m.name, DRUM_FILL_PLACEHOLDER);
        convert_drum_fill_composer(entry, m, c);
        return 0;
    default:
        // An unknown kind is not an error: the musician stays under this name, and the mapping
        // below is skipped.
        copy_text(m.name, sizeof m.name, UNKNOWN_COMPOSER);
        return 0;
    }
    // Only kinds 0 to 7 get here, as the other cases have returned.
    m.composer_type = map_old_composer_type(kind);
    m.track_mode = map_old_track_mode(b[V4_BAND_TRACK_MODES + track]);
    // A stored 8 gives 480 clocks.
    m.sub_pattern_length = b[588] * 60u;
    // Comes after the mapped mode because it replaces it for kind 5 in a library conversion.
    if (m_library_conversion && kind == 5) m.track_mode = TRACK_MODE_ERASE;
    return 0;
}

void COldFormatConverter::convert_progression_composer(BAND_STYLE& band, const uint8_t* c) {
    PROGRESSION_SETTINGS& p = band.progression;
    // Saved because the reset on the next line would lose the swing taken from the band record.
    const uint8_t swing = p.swing;
    p = PROGRESSION_SETTINGS{};
    copy_text(p.name, sizeof p.name, "Progression Composer (v4)");
    p.syncopated_chords_pct = c[233];
    p.swing = swing;
    const OLD_TIME_SIG sig = time_sig_from_code(c[158]);
    p.ts_numerator = sig.numerator;
    p.ts_denominator = sig.denominator;
    const int use = g_settings_values.v4_prog_use_msr_key_and_time_sigs_0_always_1_never_2_use_style;
    // Setting 0 forces the use and 1 forbids it; any other value leaves the choice to the record.
    p.use_measure_key_and_time_sig = use == 0 ? 1 : use == 1 ? 0 : c[167];
    p.key = c[159];
    p.mode = c[160];
    // Source offsets in the order of the target members, which is not ascending: byte 225 comes
    // after 227.
    static constexpr uint16_t CLOSING[17] = {161, 162, 163, 164, 165, 217, 218, 219, 220,
                                             224, 226, 227, 225, 234, 235, 236, 237};
    // Writes 17 bytes in a row from slow_weight on, so the members that follow it must stay
    // adjacent single bytes in this order. A member inserted or moved there would shift the values
    // behind it.
    uint8_t* out = &p.slow_weight;
    for (int i = 0; i < 17; ++i) out[i] = c[CLOSING[i]];
}

void COldFormatConverter::convert_drum_fill_composer(const OLD_BAND_ENTRY& entry, MUSICIAN_STYLE& m,
                                                     const uint8_t* c) {
    DRUM_FILL_COMPOSER_SETTINGS& d = m.drum_fill;
    d = DRUM_FILL_COMPOSER_SETTINGS{};
    m.musician_type = MUSICIAN_DRUMMER;
    d.repeat_pattern_pct = c[224];
    d.snare_hang_pct = c[227];
    d.tom_hang_pct = c[228];
    d.random_roll_hang_pct = static_cast<uint8_t>(g_settings_values.v4_default_drum_fill_random_roll_hang_pct);
    d.start_crash_pct = c[232];
    d.keep_crashes_pct = c[233];
    d.end_crash_pct = c[234];
    d.circular_rolls_weight = c[229];
    d.interlaced_rolls_weight = c[230];
    d.random_rolls_weight = c[231];
    // 255 lies outside the MIDI note range of 0 to 127, so it cannot be mistaken for a real note.
    d.snare_note = 255;
    std::memset(d.tom_notes, 255, sizeof d.tom_notes);
    d.crash1_note = d.crash2_note = d.splash_note = d.china_note = 255;
    d.crash1_weight = static_cast<uint8_t>(g_settings_values.composer_drum_fill_default_crash1_weight);
    d.crash2_weight = static_cast<uint8_t>(g_settings_values.composer_drum_fill_default_crash2_weight);
    d.splash_weight = static_cast<uint8_t>(g_settings_values.composer_drum_fill_default_splash_weight);
    d.china_weight = static_cast<uint8_t>(g_settings_values.composer_drum_fill_default_china_weight);
    d.crash_velocity = static_cast<uint8_t>(g_settings_values.composer_drum_fill_default_crash_velocity);
    // Replaces the placeholder name, which keeps this musician from being deleted. Type, mode and
    // pattern length are set here too, because the caller returns right after this call.
    copy_text(m.name, sizeof m.name, "Drum Fills");
    m.composer_type = COMPOSER_DRUM_FILL;
    m.track_mode = TRACK_MODE_COMPOSE;
    m.sub_pattern_length = entry.record[588] * 60u;
}
