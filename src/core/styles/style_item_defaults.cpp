/*
 * Fills newly created style items with their starting values: band styles, grooves and
 * transitions, riffs, event streams, voicing tables and musicians. The init functions write into a
 * record the caller owns and set only the fields they name, so the rest keeps what it held. Some
 * defaults come from shared state, namely the setting_default_* functions, g_new_progression and
 * g_default_compiler_setup, and are copied at the time of the call; later changes there do not
 * reach existing items.
 */
#include "core/styles/style_item_defaults.h"

#include "core/styles/style_settings.h"

#include <cstring>
#include <random>

// Fills the 16 bytes from four 32-bit random draws, then overwrites the six bits that mark a
// version 4 GUID, leaving 122 random ones. A byte 7 of 0xA7 becomes 0x47, and a byte 8 of 0xFF
// becomes 0xBF.
GUID new_style_guid() {
    std::random_device rd;
    uint8_t b[16];
    for (int i = 0; i < 16; i += 4) {
        const uint32_t v = rd();
        std::memcpy(b + i, &v, 4);
    }
    b[7] = static_cast<uint8_t>((b[7] & 0x0F) | 0x40);  // version 4: top nibble of Data3 (little-endian)
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // variant 1
    GUID g;
    std::memcpy(&g, b, sizeof g);
    return g;
}

void set_style_text(char* field, std::size_t size, const char* text) {
    // Without this, size - 1 would wrap to a huge value and the cut below would never apply.
    if (size == 0) return;
    std::size_t n = text ? std::strlen(text) : 0;
    if (n > size - 1) {
        // text[n] is the first byte left out; while it is a continuation byte the cut would split
        // a UTF-8 character, so it moves back to that character's lead byte.
        n = size - 1;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    // The field is cleared before the copy, so `text` must not point into it. Null text leaves it
    // empty.
    std::memset(field, 0, size);
    if (n) std::memcpy(field, text, n);
}

void init_new_band_style(BAND_STYLE& b, uint32_t id) {
    set_style_text(b.name, "New Band Style");
    b.guid = new_style_guid();
    b.id = id;
    b.old_id = 0;
    b.tempo = 120;
    set_band_style_time_sig(b, 4, 4);
    b.fill_boundary_threshold = 120;
    b.progression = g_new_progression;
}

void set_band_style_time_sig(BAND_STYLE& b, int numerator, int denominator) {
    b.time_sig_numerator = static_cast<uint8_t>(numerator);
    b.time_sig_denominator = static_cast<uint8_t>(denominator);
    // A whole note is 480 clocks: 4/4 gives 480, 3/4 and 6/8 both 360. Multiplying first keeps the
    // division from losing a fraction early; a denominator of zero or less gives 0 instead of
    // dividing.
    b.measure_clocks = denominator > 0 ? static_cast<uint32_t>(numerator * 480 / denominator) : 0;
}

void init_new_vorbin_style(VORBIN_STYLE& v, uint32_t id, bool transition) {
    set_style_text(v.name, transition ? "New Transition" : "New Groove");
    v.id = id;
    v.weight = setting_default_weight();
}

// Start, end and events are not set here. The bend and controller bits of flags2 begin cleared and
// are worked out by compile_riff_stats.
void init_new_riff(RIFF& r, uint32_t id) {
    set_style_text(r.name, "New Riff");
    r.id = id;
    r.weight = setting_default_weight();
    r.added_velocity = 90;
    r.added_duration = 960;
    r.groove_suspension = 120;
    r.riff_word = 30;
    r.riff_bytes[0] = 255;
    r.bender_range = setting_default_riff_bender_range();
    r.trans_alignment_clocks = 0;
    r.flags1 = RIFF_F1_BEST_FIT_VOICINGS | RIFF_F1_FULL_VOICING | RIFF_F1_BYPASS_EXPRESSION;
    r.flags2 = 0;
    r.flags3 = RIFF_F3_SLASH_BASS;
    r.compiler_setup = g_default_compiler_setup;
}

void init_new_meta_event_stream(META_EVENT_STREAM& s) {
    s.stream_bytes[4] = 255;
    s.stream_bytes[5] = 255;
    s.stream_bytes[6] = 255;
}

void init_new_voicing_table(VOICING_TABLE& t, const char* name) {
    set_style_text(t.name, name);
    // 36 to 71 inclusive spans exactly three octaves. build_default_voicings leaves this range
    // alone.
    t.low_note = 36;
    t.high_note = 71;
}

const char* default_musician_name(int musician_type) {
    switch (musician_type) {
        case MUSICIAN_DRUMMER: return "Drummer";
        case MUSICIAN_PERCUSSIONIST: return "Percussionist";
        case MUSICIAN_BASS: return "Bass";
        case MUSICIAN_RHYTHM_1: case MUSICIAN_RHYTHM_2: case MUSICIAN_RHYTHM_3: case MUSICIAN_RHYTHM_4:
            return "Rhythm";
        default: return "New Musician";
    }
}

const char* default_style_patch_name(int musician_type) {
    switch (musician_type) {
        case MUSICIAN_DRUMMER: case MUSICIAN_PERCUSSIONIST: return "Standard Drum Kit";
        case MUSICIAN_BASS: return "Fingered Bass";
        default: return "Acoustic Grand Piano";
    }
}

// A type outside the known range is stored as a drummer with the drum composer, but its name and
// patch are looked up from the original value, giving "New Musician" and, with no patch passed,
// "Acoustic Grand Piano".
void init_new_musician(MUSICIAN_STYLE& m, uint32_t id, int musician_type, const char* style_patch) {
    const bool known = musician_type >= MUSICIAN_DRUMMER && musician_type <= MUSICIAN_RHYTHM_4;

    set_style_text(m.style_patch, style_patch ? style_patch : "Acoustic Grand Piano");
    m.mix_settings = MIX_SETTINGS{255, 0, 0, 0, 1, 255, 255, 255};
    m.pan = m.reverb = m.chorus = 255;
    for (uint8_t& o : m.orchestration) o = 1;
    m.chord_change_notes_pct = 100;
    // Clearing first makes entry 7 the only scale with any weight.
    std::memset(m.scale_weights, 0, sizeof m.scale_weights);
    m.scale_weights[7] = 20;  // "Heptatonic (7 notes)"
    m.track_id = 0;
    m.track_mode = TRACK_MODE_ERASE;
    m.force_drum_note = 0;
    m.trans_max_length = 480;
    m.trans_max_start_interval = setting_default_trans_starting_interval_max();
    m.trans_alignment_clocks = setting_default_trans_alignment_clocks();
    m.trans_allow_shortening = 1;
    m.trans_allow_joining = 1;
    m.bender = new_bender_profile();
    m.harmony = new_harmony_settings();
    m.drum_fill = new_drum_fill_settings();
    m.strum_spacing = setting_default_auto_chord_strum_spacing_clocks();
    m.wildcard_tonic_pct = m.strum_chords_pct = m.power_chords_pct = 0;
    m.scale_change_pct = m.random_jump_pct = m.all_wildcards = 0;

    set_style_text(m.name, default_musician_name(musician_type));
    // Replaces the piano set above with the patch for the type, but only when the caller named
    // none.
    if (!style_patch) set_style_text(m.style_patch, default_style_patch_name(musician_type));
    m.musician_type = static_cast<uint8_t>(known ? musician_type : MUSICIAN_DRUMMER);
    // -1 stands for an unknown type and needs its own case, as the default branch would make it a
    // rhythm player.
    switch (known ? musician_type : -1) {
        case MUSICIAN_DRUMMER: case MUSICIAN_PERCUSSIONIST: m.composer_type = COMPOSER_DRUMS; break;
        case MUSICIAN_BASS: m.composer_type = COMPOSER_BASS; break;
        case -1: m.composer_type = COMPOSER_DRUMS; break;
        default: m.composer_type = COMPOSER_RHYTHM; break;
    }
    // Only the groove range depends on the type: 28 to 48 for bass, 48 to 72 otherwise. The
    // voicing range is 48 to 72 for all.
    const bool bass = musician_type == MUSICIAN_BASS;
    m.groove_note_low = bass ? 28 : 48;
    m.groove_note_high = bass ? 48 : 72;
    m.voicing_note_low = 48;
    m.voicing_note_high = 72;
    m.remove_from_drum_fills = musician_type == MUSICIAN_DRUMMER ? 1 : 0;
    m.id = id;
}
