// Appending new, default-filled items to the arrays of the style store. These are the
// only ways the store's item arrays grow; the ids come from the song's counter in
// array order.
#include "core/song/CSong.h"

#include "core/midi/style_patch_lookups.h"
#include "core/styles/style_item_defaults.h"

#include <cstring>
#include <string_view>

namespace {

// Appends n zero-filled elements and fills in the defaults of each new one in order.
template <class Array, class Init>
int grow(Array& array, uint32_t n, int limit_error, Init init) {
    // The count before the append marks where the new items start, so init touches only those.
    // With 3 items and n = 2, it runs on indices 3 and 4. When append fails, init never runs, so
    // no ids are taken from the counter.
    const std::size_t old = array.count();
    const int err = array.append(n, limit_error);
    if (err) return err;
    for (std::size_t i = old; i < array.count(); ++i) init(array[i]);
    return ERR_NO_ERROR;
}

}  // namespace

int CSong::add_band_styles(uint32_t count) {
    clear_error();
    m_error_code = grow(m_isr_song->band_styles, count, ERR_MAX_BAND_STYLES_EXCEEDED,
                        [this](BAND_STYLE& b) { init_new_band_style(b, m_id_counter.next_id()); });
    return m_error_code;
}

// A style_patch_index outside the table, negative ones included, is not an error. The musicians
// are still added, and init_new_musician gets a null name instead of the patch's name.
int CSong::add_musicians(BAND_STYLE* band_style, uint32_t count, int musician_type, int style_patch_index) {
    clear_error();
    if (!band_style) return m_error_code = ERR_UNABLE_TO_RETRIEVE_BAND_STYLE_PTR;
    STYLE_PATCH_TABLE& table = g_style_patch_table;
    const STYLE_PATCH* chosen = style_patch_index >= 0 && static_cast<uint32_t>(style_patch_index) < table.count &&
                                        static_cast<std::size_t>(style_patch_index) < table.records.size()
                                    ? &table.records[static_cast<std::size_t>(style_patch_index)]
                                    : nullptr;
    // Copied into a terminated buffer: nothing here allocates, so the only failure is
    // the array's own.
    char chosen_name[sizeof(STYLE_PATCH::name) + 1] = {};
    // The whole name field is copied, and the buffer is one zeroed byte longer. A name that fills
    // the field to its last byte therefore still ends in a zero.
    if (chosen) std::memcpy(chosen_name, chosen->name, sizeof chosen->name);

    m_error_code = grow(band_style->musicians, count, ERR_MAX_MUSICIAN_STYLES_EXCEEDED, [&](MUSICIAN_STYLE& m) {
        // The id passed here is a placeholder. The lambda stores the real one in its last step, so
        // each musician takes exactly one id.
        init_new_musician(m, 0, musician_type, chosen ? chosen_name : nullptr);
        // Only types from MUSICIAN_DRUMMER to MUSICIAN_RHYTHM_4 take their output from a patch.
        // The name is read back from the musician, not from the chosen patch, so a name set by the
        // defaults is looked up too.
        if (musician_type >= MUSICIAN_DRUMMER && musician_type <= MUSICIAN_RHYTHM_4) {
            const std::string_view name(m.style_patch, strnlen(m.style_patch, sizeof m.style_patch));
            if (const STYLE_PATCH* p = find_style_patch(name, table, 0)) {
                m.port = p->port;
                m.channel = 0;
                // The lowest allowed channel wins: a patch that allows 3 and 7 gives 3. When it
                // allows none, the channel stays 0.
                for (uint8_t c = 0; c < 16; ++c) {
                    if (p->channels[c]) {
                        m.channel = c;
                        break;
                    }
                }
                // Only the low 16 bits of the bank are kept, so 0x12345 is stored as 0x2345.
                m.bank = static_cast<uint16_t>(p->bank & 0xFFFF);
                m.patch = p->program;
            }
        }
        m.id = m_id_counter.next_id();
    });
    return m_error_code;
}

int CSong::add_grooves(MUSICIAN_STYLE* musician, uint32_t count) {
    clear_error();
    if (!musician) return m_error_code = ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR;
    m_error_code = grow(musician->grooves, count, ERR_MAX_VORBIN_STYLES_EXCEEDED,
                        [this](VORBIN_STYLE& v) { init_new_vorbin_style(v, m_id_counter.next_id(), false); });
    return m_error_code;
}

// Same path as for grooves, down to the shared limit error. Only the array and the last argument
// of init_new_vorbin_style differ.
int CSong::add_transitions(MUSICIAN_STYLE* musician, uint32_t count) {
    clear_error();
    if (!musician) return m_error_code = ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR;
    m_error_code = grow(musician->transitions, count, ERR_MAX_VORBIN_STYLES_EXCEEDED,
                        [this](VORBIN_STYLE& v) { init_new_vorbin_style(v, m_id_counter.next_id(), true); });
    return m_error_code;
}

int CSong::add_riffs(VORBIN_STYLE* vorbin_style, uint32_t count) {
    clear_error();
    if (!vorbin_style) return m_error_code = ERR_UNABLE_TO_RETRIEVE_GROOVE_STYLE_PTR;
    m_error_code = grow(vorbin_style->riffs, count, ERR_MAX_RIFFS_EXCEEDED,
                        [this](RIFF& r) { init_new_riff(r, m_id_counter.next_id()); });
    return m_error_code;
}

// Events carry no id and get no defaults, so the new ones stay zero-filled until the caller writes
// them, as compile_riff does.
int CSong::add_riff_events(RIFF* riff, uint32_t count) {
    clear_error();
    if (!riff) return m_error_code = ERR_UNABLE_TO_RETRIEVE_RIFF_PTR;
    m_error_code = grow(riff->events, count, ERR_MAX_EVENTS_EXCEEDED, [](EVENT32&) {});
    return m_error_code;
}

int CSong::add_meta_events(META_EVENT_STREAM* stream, uint32_t count) {
    clear_error();
    if (!stream) return m_error_code = ERR_INVALID_META_EVENT_STREAM_INDEX;
    m_error_code = grow(stream->meta_events, count, ERR_MAX_META_EVENTS_EXCEEDED, [](META_EVENT&) {});
    return m_error_code;
}

int CSong::add_meta_event_streams(uint32_t count) {
    clear_error();
    m_error_code = grow(m_isr_song->meta_event_streams, count, ERR_MAX_META_EVENT_STREAMS_EXCEEDED,
                        [](META_EVENT_STREAM& s) { init_new_meta_event_stream(s); });
    return m_error_code;
}

// A nonzero mark selects a voice. With weights_only set, a marked voice loses just its row weights
// and is not counted as cleared, so the settings shared by all voices stay as they are.
void CSong::clear_harmony_voices(MUSICIAN_STYLE* musician, const uint8_t voice_marks[HARMONY_VOICES],
                                 bool weights_only) {
    if (!musician || !voice_marks) return;
    HARMONY_COMPOSER_SETTINGS& h = musician->harmony;
    int cleared = 0;
    for (int v = 0; v < HARMONY_VOICES; ++v) {
        if (!voice_marks[v]) continue;
        std::memset(h.row_weights[v], 0, sizeof h.row_weights[v]);
        if (weights_only) continue;
        h.velocity_offset[v] = 0;
        h.transpose[v] = 0;
        h.time_shift[v] = 0;
        h.cut_duration_pct[v] = 0;
        h.skip_pct[v] = 0;
        ++cleared;
    }
    // The shared settings go back to their defaults only when this one call cleared every voice in
    // full. Clearing the voices over several calls leaves them untouched.
    if (cleared == HARMONY_VOICES) {
        h.chord_notes_weight = 0;
        h.pentatonic_weight = 0;
        h.major_scale_weight = 20;
        h.high_note = 127;
        h.low_note = 0;
        h.fit_to_key_sig_pct = 0;
        h.scale_change_pct = 0;
    }
}
