/*
 * Turns style records into a stream of tagged tokens. Records such as band styles, musicians and
 * riffs are bracketed by a begin and an end token, take their plain fields from field tables and
 * put a count token before each child list. Control runs downwards from store to band style,
 * musician, groove or transition, riff and events, with voicing tables and meta event streams as
 * side branches. The whole-file functions wrap the same record writers between attaching the
 * output and a closing end-of-object and flush. The shared state is the CTaggedFile, whose song
 * style mode alters the tree state given to nested records.
 */
#include "core/fileio/style_writers.h"

#include "core/base/message_boxes.h"
#include "core/fileio/CTaggedFile.h"
#include "core/fileio/style_fields.h"
#include "core/fileio/style_tokens.h"
#include "core/fileio/tagged_tokens.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"

namespace {

// The tree state of nested records: closed while a song style file is written.
int nested_expanded(const CTaggedFile& file) { return file.m_song_style_mode ? 0 : -1; }

// Scans the song's band style list for an event carrying this id. The scan stops at the first
// end-of-track event, so entries stored after it do not count as use.
bool band_style_in_use(const CSong& song, uint32_t id) {
    const CCompEventList& list = song.m_band_style_list;
    for (uint32_t i = 0; i < list.count(); ++i) {
        const EVENT32& ev = list[i];
        if (ev.status == EV_END_OF_TRACK) break;
        if (ev.status == EV_BAND_STYLE && event_id(ev) == id) return true;
    }
    return false;
}

void begin_whole_file(CTaggedFile& file, CFile* out) { file.attach_file(out); }

void end_whole_file(CTaggedFile& file) {
    // The end-of-object goes in before the flush, so that it leaves with the rest of the stream.
    file.write_end_of_object();
    file.flush();
}

}  // namespace

// ---------------------------------------------------------------- style store

void write_isr_song(CTaggedFile& file, CSong& song) {
    ISR_SONG* store = song.m_isr_song;
    // A song without a store writes nothing, not even an empty open and close pair.
    if (!store) return;
    file.write_string_token(TK_ISR_SONG_OPEN, "Bis");
    // The store itself gets tree state 1 in song style mode, where nested records get 0; outside
    // that mode both get -1.
    write_style_fields(file, isr_song_fields(), *store, file.m_song_style_mode ? 1 : -1);
    write_band_styles(file, song, *store, nullptr);
    write_voicing_tables(file, *store);
    write_meta_event_streams(file, *store, nullptr);
    file.write_string_token(TK_ISR_SONG_CLOSE, "Eis");
}

// A null selection takes every band style; otherwise an index is taken only if its flag is set,
// and an index past the end of the selection counts as not selected. With three styles and the
// selection {1, 0}, only style 0 is written, under a count of 1.
void write_band_styles(CTaggedFile& file, CSong& song, ISR_SONG& store, const STYLE_SELECTION* selection) {
    const std::size_t n = store.band_styles.count();
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!selection || (i < selection->size() && (*selection)[i])) ++count;
    // With nothing selected the count token is left out altogether, rather than written as zero.
    if (count == 0) return;
    file.write_word_token(TK_BAND_STYLE_COUNT, static_cast<uint16_t>(count));
    std::size_t written = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // This must stay the exact opposite of the test in the counting pass, because the count is
        // already in the stream by now.
        if (selection && !(i < selection->size() && (*selection)[i])) continue;
        write_band_style(file, song, store.band_styles[i], false);
        ++written;
    }
    if (written != count) warning_box("A count mismatch occurred in write_band_styles.");
}

// With drum set, the progression settings are left out and only the musicians picked by
// choose_drum_style_musicians are written; all other fields are the same in both forms.
void write_band_style(CTaggedFile& file, CSong& song, BAND_STYLE& b, bool drum) {
    file.write_string_token(TK_BAND_STYLE_BEGIN, "Bbs");
    write_style_fields(file, band_style_fields_head(), b, nested_expanded(file));
    // The clamp keeps the packing loop inside its buffer, and the clamped number is also what is
    // written, so count and block length agree.
    const uint8_t starts = b.fill_start_count > MAX_FILL_STARTS ? MAX_FILL_STARTS : b.fill_start_count;
    file.write_byte_token(TK_FILL_START_COUNT, starts);
    if (starts) {
        uint8_t bytes[MAX_FILL_STARTS * 4];
        // Each start is packed low byte first, whatever the byte order of the machine: 384 (0x180)
        // becomes 80 01 00 00.
        for (int i = 0; i < starts; ++i)
            for (int k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<uint8_t>(b.fill_starts[i] >> (8 * k));
        file.write_block_token(TK_FILL_START_CLOCKS, bytes, starts * 4u);
    }
    write_style_fields(file, band_style_fields_tail(), b, nested_expanded(file));
    if (!drum) {
        file.write_byte_token(BAND_STYLE_PROGRESSION_TOKEN, SETTINGS_MARK);
        file.write_progression_settings(&b.progression);
    }
    write_musician_styles(file, song, b, drum);
    file.write_string_token(TK_BAND_STYLE_END, "Ebs");
}

// Returns one flag per musician, in the order of b.musicians. The first pass picks candidates by
// composer type or by track; the second drops harmony musicians whose source is not going along.
// It also rewrites the harmony source of those kept, in the band style itself and not in a copy.
std::vector<uint8_t> choose_drum_style_musicians(CSong& song, BAND_STYLE& b) {
    const std::size_t n = b.musicians.count();
    std::vector<uint8_t> chosen(n, 0);
    const bool in_use = band_style_in_use(song, b.id);
    for (std::size_t i = 0; i < n; ++i) {
        MUSICIAN_STYLE& m = b.musicians[i];
        // Drum fill musicians are taken whether or not the song uses the band style.
        if (m.composer_type == COMPOSER_DRUM_FILL) {
            chosen[i] = 1;
        } else if (in_use) {
            const CSongTrack* track = song.find_track_by_id(m.track_id);
            // In a band style the song uses, the track decides and not the composer type: the
            // musician's track must exist, be both a style track and a drum track, and the
            // musician must be in compose mode.
            chosen[i] = track && m.track_mode == TRACK_MODE_COMPOSE && track->is_style_track() && track->is_drum_track();
        } else if (m.composer_type == COMPOSER_DRUMS) {
            chosen[i] = 1;
        } else if (m.composer_type == COMPOSER_HARMONY) {
            // The depth is passed by address, so it is set afresh for each musician and one lookup
            // cannot use up the allowance of the next.
            int depth = HARMONY_SOURCE_DEPTH;
            chosen[i] = song.resolve_harmony_source(&b, &m, &depth) != nullptr;
        }
    }
    // A harmony musician goes along only when its source goes too; it then names the
    // source by musician id, since the track it may have named stays behind.
    for (std::size_t i = 0; i < n; ++i) {
        MUSICIAN_STYLE& m = b.musicians[i];
        if (!chosen[i] || m.composer_type != COMPOSER_HARMONY) continue;
        // The flag is cleared first, so that each early exit below leaves the musician out; it is
        // set again only after all the checks have passed.
        chosen[i] = 0;
        // The musician id is tried first, and the source track is asked only when that finds
        // nobody. If the track is missing too, source stays null and the musician is dropped.
        MUSICIAN_STYLE* source = CSong::find_musician(&b, m.harmony.source_musician_id);
        if (!source) {
            if (CSongTrack* track = song.find_track_by_id(m.harmony.source_track_id))
                track->get_mode_in_band_style(&b, 0, &source);
        }
        if (!source || source->composer_type == COMPOSER_DRUM_FILL || source->id == m.id) continue;
        // The pointer distance is the source's index: a source in third place gives 2, so
        // chosen[2] decides. The range test comes before the index is used.
        const std::ptrdiff_t at = source - b.musicians.begin();
        if (at < 0 || static_cast<std::size_t>(at) >= n || !chosen[static_cast<std::size_t>(at)]) continue;
        chosen[i] = 1;
        m.harmony.source_track_id = 0;
        m.harmony.source_musician_id = source->id;
    }
    return chosen;
}

void write_musician_styles(CTaggedFile& file, CSong& song, BAND_STYLE& b, bool drum) {
    const std::size_t n = b.musicians.count();
    if (n == 0) return;
    if (!drum) {
        // Outside drum mode all musicians go out, so the full list size serves as the count.
        file.write_word_token(TK_MUSICIAN_COUNT, static_cast<uint16_t>(n));
        for (MUSICIAN_STYLE& m : b.musicians) write_musician_style(file, m);
        return;
    }
    // This has to run before any musician is written, since it may change harmony sources that the
    // writer then puts out. Count and loop both use this one result, so they agree.
    const std::vector<uint8_t> chosen = choose_drum_style_musicians(song, b);
    uint16_t count = 0;
    for (uint8_t c : chosen) count = static_cast<uint16_t>(count + (c ? 1 : 0));
    if (count == 0) return;
    file.write_word_token(TK_MUSICIAN_COUNT, count);
    for (std::size_t i = 0; i < n; ++i)
        if (chosen[i]) write_musician_style(file, b.musicians[i]);
}

// The word list sits between the two field tables, and four settings blocks follow, then the
// grooves and transitions. Each settings block is opened here and closed by its own writer.
void write_musician_style(CTaggedFile& file, MUSICIAN_STYLE& m) {
    file.write_string_token(TK_MUSICIAN_BEGIN, "Bms");
    write_style_fields(file, musician_fields_head(), m, nested_expanded(file));
    // Limited to the size of the byte buffer below. A zero count is still written, but then no
    // block follows it.
    const uint16_t words = m.word_list_count > MAX_MUSICIAN_WORD_LIST ? MAX_MUSICIAN_WORD_LIST : m.word_list_count;
    file.write_word_token(TK_WORD_LIST_COUNT, words);
    if (words) {
        uint8_t bytes[MAX_MUSICIAN_WORD_LIST * 2];
        for (int i = 0; i < words; ++i) {
            // Words are stored low byte first: 0x1234 becomes 34 12.
            bytes[2 * i] = static_cast<uint8_t>(m.word_list[i]);
            bytes[2 * i + 1] = static_cast<uint8_t>(m.word_list[i] >> 8);
        }
        file.write_block_token(TK_WORD_LIST, bytes, words * 2u);
    }
    write_style_fields(file, musician_fields_tail(), m, nested_expanded(file));
    file.write_byte_token(TK_BENDER_OPEN, SETTINGS_MARK);
    write_bender_profile(file, &m.bender);
    file.write_byte_token(TK_EXPRESSION_OPEN, SETTINGS_MARK);
    write_expression_profile(file, &m.expression);
    file.write_byte_token(TK_HARMONY_OPEN, SETTINGS_MARK);
    write_harmony_composer_settings(file, &m.harmony);
    file.write_byte_token(TK_DRUM_FILL_OPEN, SETTINGS_MARK);
    write_drum_fill_composer_settings(file, &m.drum_fill);
    write_groove_styles(file, m);
    write_trans_styles(file, m);
    file.write_string_token(TK_MUSICIAN_END, "Ems");
}

// ---------------------------------------------------------------- grooves, riffs

void write_groove_styles(CTaggedFile& file, MUSICIAN_STYLE& m) {
    // An empty list leaves no trace in the stream, not even a count of zero; transitions and riffs
    // follow the same rule.
    if (m.grooves.empty()) return;
    file.write_word_token(TK_GROOVE_COUNT, m.groove_count());
    for (VORBIN_STYLE& v : m.grooves) write_groove_style(file, v);
}

void write_trans_styles(CTaggedFile& file, MUSICIAN_STYLE& m) {
    if (m.transitions.empty()) return;
    file.write_word_token(TK_TRANS_COUNT, m.transition_count());
    for (VORBIN_STYLE& v : m.transitions) write_trans_style(file, v);
}

void write_groove_style(CTaggedFile& file, VORBIN_STYLE& v) {
    file.write_string_token(TK_GROOVE_BEGIN, "Bgs");
    write_vorbin_style_body(file, v);
    file.write_string_token(TK_GROOVE_END, "Egs");
}

void write_trans_style(CTaggedFile& file, VORBIN_STYLE& v) {
    file.write_string_token(TK_TRANS_BEGIN, "Bts");
    write_vorbin_style_body(file, v);
    file.write_string_token(TK_TRANS_END, "Ets");
}

// Grooves and transitions share this body and differ only in the tokens around it and in their
// count token.
void write_vorbin_style_body(CTaggedFile& file, VORBIN_STYLE& v) {
    write_style_fields(file, vorbin_fields(), v, nested_expanded(file));
    write_riffs(file, v);
}

void write_riffs(CTaggedFile& file, VORBIN_STYLE& v) {
    if (v.riffs.empty()) return;
    file.write_word_token(TK_RIFF_COUNT, v.riff_count());
    for (RIFF& r : v.riffs) write_riff(file, r);
}

void write_riff(CTaggedFile& file, RIFF& r) {
    file.write_string_token(TK_RIFF_BEGIN, "Bri");
    // Riffs pass a fixed -1, so song style mode does not affect their tree state.
    write_style_fields(file, riff_fields(), r, -1);
    write_event_stream(file, r);
    file.write_string_token(TK_RIFF_END, "Eri");
}

void write_event_stream(CTaggedFile& file, RIFF& r) {
    if (r.events.empty()) return;
    file.write_word_token(TK_RIFF_EVENT_COUNT, r.event_count());
    file.write_string_token(TK_EVENTS_BEGIN, "Bes");
    // The events go out as raw memory, unlike the fill starts and word list, which are packed byte
    // by byte. The layout of EVENT32 is therefore part of the file format, and changing the struct
    // changes the files.
    file.write_block_token(TK_EVENTS, r.events.data(), static_cast<uint32_t>(r.event_count() * sizeof(EVENT32)));
    file.write_string_token(TK_EVENTS_END, "Ees");
}

// ---------------------------------------------------------------- voicing tables

void write_voicing_tables(CTaggedFile& file, ISR_SONG& store) {
    if (store.voicing_tables.empty()) return;
    file.write_word_token(TK_VOICING_TABLE_COUNT, store.voicing_table_count());
    for (VOICING_TABLE& t : store.voicing_tables) write_voicing_table(file, t);
}

void write_voicing_table(CTaggedFile& file, VOICING_TABLE& t) {
    file.write_string_token(TK_VOICING_TABLE_BEGIN, "Bvt");
    write_style_fields(file, voicing_table_fields(), t, -1);
    // The count is a constant while the loop walks t.banks, so the array must hold exactly that
    // many banks.
    file.write_word_token(TK_VOICING_BANK_COUNT, VOICING_BANKS_PER_TABLE);
    for (VOICING_BANK& bank : t.banks) write_voicing_bank(file, bank);
    file.write_string_token(TK_VOICING_TABLE_END, "Evt");
}

void write_voicing_bank(CTaggedFile& file, VOICING_BANK& bank) {
    file.write_string_token(TK_VOICING_BANK_BEGIN, "Bvb");
    // sizeof covers the whole table only while chord_specific is an array member; as a pointer it
    // would give the pointer's size.
    file.write_block_token(TK_VOICING_BANK_SPECIFIC, bank.chord_specific, sizeof bank.chord_specific);
    // A bank without voicings still gets its markers and chord block, so the banks after it keep
    // their positions.
    if (!bank.voicings.empty()) {
        file.write_byte_token(TK_VOICING_COUNT, bank.voicing_count());
        for (VOICING& v : bank.voicings) write_voicing(file, v);
    }
    file.write_string_token(TK_VOICING_BANK_END, "Evb");
}

void write_voicing(CTaggedFile& file, VOICING& v) {
    file.write_string_token(TK_VOICING_BEGIN, "Bvo");
    write_style_fields(file, voicing_fields(), v, -1);
    file.write_string_token(TK_VOICING_END, "Evo");
}

// ---------------------------------------------------------------- meta event streams

void write_meta_event_streams(CTaggedFile& file, ISR_SONG& store, const STYLE_SELECTION* selection) {
    // Selection works as in write_band_styles: null takes all, and indexes beyond the selection
    // are left out.
    const std::size_t n = store.meta_event_streams.count();
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!selection || (i < selection->size() && (*selection)[i])) ++count;
    if (count == 0) return;
    file.write_word_token(TK_META_STREAM_COUNT, static_cast<uint16_t>(count));
    std::size_t written = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (selection && !(i < selection->size() && (*selection)[i])) continue;
        write_meta_event_stream(file, store.meta_event_streams[i]);
        ++written;
    }
    if (written != count) warning_box("A count mismatch occurred in write_meta_event_streams.");
}

void write_meta_event_stream(CTaggedFile& file, META_EVENT_STREAM& s) {
    file.write_string_token(TK_META_STREAM_BEGIN, "B79");
    write_style_fields(file, meta_stream_fields(), s, -1);
    if (!s.meta_events.empty()) {
        file.write_word_token(TK_META_EVENT_COUNT, s.meta_event_count());
        for (META_EVENT& e : s.meta_events) {
            write_style_fields(file, meta_event_fields(), e, -1);
            // Meta events have no begin marker. This head without a payload closes each one, so
            // two events read as fields, end, fields, end.
            file.write_token_head(TK_META_EVENT_END);
        }
    }
    file.write_string_token(TK_META_STREAM_END, "E79");
}

// ---------------------------------------------------------------- settings blocks

void write_bender_profile(CTaggedFile& file, const BENDER_PROFILE* p) {
    // A null profile writes nothing, the closing token included; the other three settings writers
    // do the same.
    if (!p) return;
    write_block_fields(file, bender_fields(), p);
    file.write_byte_token(TK_BENDER_CLOSE, SETTINGS_MARK);
}

void write_expression_profile(CTaggedFile& file, const EXPRESSION_PROFILE* p) {
    if (!p) return;
    write_block_fields(file, expression_fields(), p);
    file.write_byte_token(TK_EXPRESSION_CLOSE, SETTINGS_MARK);
}

void write_harmony_composer_settings(CTaggedFile& file, const HARMONY_COMPOSER_SETTINGS* p) {
    if (!p) return;
    write_block_fields(file, harmony_fields(), p);
    file.write_byte_token(TK_HARMONY_CLOSE, SETTINGS_MARK);
}

void write_drum_fill_composer_settings(CTaggedFile& file, const DRUM_FILL_COMPOSER_SETTINGS* p) {
    if (!p) return;
    write_block_fields(file, drum_fill_fields(), p);
    file.write_byte_token(DRUM_FILL_SETTINGS_END_TOKEN, SETTINGS_MARK);
}

// ---------------------------------------------------------------- whole files

void write_band_style_file(CTaggedFile& file, CSong& song, BAND_STYLE* b, CFile* out) {
    if (!b || !out) return;
    begin_whole_file(file, out);
    // The count of 1 gives a single-record file the same form as a list of one inside a store.
    file.write_word_token(TK_BAND_STYLE_COUNT, 1);
    write_band_style(file, song, *b, false);
    end_whole_file(file);
}

void write_drum_style_file(CTaggedFile& file, CSong& song, BAND_STYLE* b, CFile* out) {
    if (!b || !out) return;
    begin_whole_file(file, out);
    file.write_word_token(TK_BAND_STYLE_COUNT, 1);
    write_band_style(file, song, *b, true);
    end_whole_file(file);
}

void write_musician_style_file(CTaggedFile& file, MUSICIAN_STYLE* m, CFile* out) {
    if (!m || !out) return;
    begin_whole_file(file, out);
    file.write_word_token(TK_MUSICIAN_COUNT, 1);
    write_musician_style(file, *m);
    end_whole_file(file);
}

void write_musician_styles_file(CTaggedFile& file, const std::vector<MUSICIAN_STYLE*>& list, CFile* out) {
    if (!out) return;
    uint16_t count = 0;
    // Null entries are skipped and the total stops at MAX_MUSICIANS; three pointers with one null
    // among them give 2.
    for (MUSICIAN_STYLE* m : list)
        if (m && count < MAX_MUSICIANS) ++count;
    // Returning before the output is attached leaves the file untouched when there is nobody to
    // write.
    if (count == 0) return;
    begin_whole_file(file, out);
    file.write_word_token(TK_MUSICIAN_COUNT, count);
    uint16_t written = 0;
    for (MUSICIAN_STYLE* m : list) {
        // Musicians beyond the capped count are passed over, so the records match the count
        // already written.
        if (!m || written == count) continue;
        write_musician_style(file, *m);
        ++written;
    }
    end_whole_file(file);
}

void write_groove_style_file(CTaggedFile& file, VORBIN_STYLE* v, CFile* out) {
    if (!v || !out) return;
    begin_whole_file(file, out);
    file.write_word_token(TK_GROOVE_COUNT, 1);
    write_groove_style(file, *v);
    end_whole_file(file);
}

void write_trans_style_file(CTaggedFile& file, VORBIN_STYLE* v, CFile* out) {
    if (!v || !out) return;
    begin_whole_file(file, out);
    file.write_word_token(TK_TRANS_COUNT, 1);
    write_trans_style(file, *v);
    end_whole_file(file);
}

void write_riff_file(CTaggedFile& file, RIFF* r, CFile* out) {
    if (!r || !out) return;
    begin_whole_file(file, out);
    file.write_word_token(TK_RIFF_COUNT, 1);
    write_riff(file, *r);
    end_whole_file(file);
}

void write_voicing_table_file(CTaggedFile& file, VOICING_TABLE* t, CFile* out) {
    if (!t || !out) return;
    begin_whole_file(file, out);
    file.write_word_token(TK_VOICING_TABLE_COUNT, 1);
    write_voicing_table(file, *t);
    end_whole_file(file);
}

void write_song_style(CTaggedFile& file, CSong& song, CFile* out, const STYLE_SELECTION& band_styles,
                      const STYLE_SELECTION& streams) {
    ISR_SONG* store = song.m_isr_song;
    if (!store || !out) return;
    begin_whole_file(file, out);
    // While this is set, nested_expanded gives 0 instead of -1 for the band styles and musicians
    // written below.
    file.m_song_style_mode = 1;
    try {
        ISR_LEGACY_SETTINGS& s = store->legacy_settings;
        file.write_byte_token(542, s.byte8);
        file.write_word_token(510, s.word1);
        // A terminator is forced into the last byte, so that reading the patch name as a string
        // cannot run past its buffer.
        s.user_patch_style_patch[sizeof s.user_patch_style_patch - 1] = '\0';
        if (s.user_patch_style_patch[0]) {
            file.write_string_token(TK_USER_PATCH_STYLE_PATCH, s.user_patch_style_patch);
            // The name is used once: it is cleared in the store after being written, so the next
            // song style omits it unless it is set again.
            s.user_patch_style_patch[0] = '\0';
        }
        file.write_string_token(TK_SONG_STYLE_BEGIN, "Bst");
        write_band_styles(file, song, *store, &band_styles);
        write_meta_event_streams(file, *store, &streams);
        file.write_string_token(TK_SONG_STYLE_END, "Est");
        // Kept inside the try, so that an exception from the final flush also resets the mode.
        end_whole_file(file);
    } catch (...) {
        // The mode belongs to the file object and outlives this call. Left set, it would change
        // the tree states of whatever the same object writes next.
        file.m_song_style_mode = 0;
        throw;
    }
    file.m_song_style_mode = 0;
}
