/*
 * Turns the tokens of a style file, or of the style part of a song, into records of the store. The
 * token stream calls read_style_token through the installed hooks, and the target's kind picks the
 * reader for the record being filled. A count token makes that many records and points the target
 * at the first; begin and end markers then frame each record, and an end marker brings it into
 * range and moves on to the next. Two things tie tokens together: st.awaited names the token that
 * has to come next, and the target's list of expected tokens holds the end markers still owed.
 * begin_style_read must run before the first token, since settings blocks and the memo of the
 * previous token outlive a single call.
 */
#include "core/fileio/style_reader.h"

#include "core/base/error_codes.h"
#include "core/fileio/CLoadTarget.h"
#include "core/fileio/CTaggedFile.h"
#include "core/fileio/style_fields.h"
#include "core/fileio/style_tokens.h"
#include "core/fileio/style_writers.h"
#include "core/song/CSong.h"
#include "core/styles/style_settings.h"
#include "core/styles/style_validation.h"

#include <cstring>
#include <vector>

namespace {

// What the reader remembers between two tokens beyond the shared read state: whether
// the previous token was a non-zero count whose block must follow at once.
struct STYLE_READ_MEMO {
    // Set by TK_FILL_START_COUNT and asked for by TK_FILL_START_CLOCKS.
    bool fill_count_last = false;
    // Set by TK_WORD_LIST_COUNT and asked for by TK_WORD_LIST.
    bool word_count_last = false;
};
// One per thread, so loads on different threads do not see each other's last token. It is cleared
// at the start of a read and again at each token.
thread_local STYLE_READ_MEMO g_memo;

// Smallest number of bytes one record of a counted list takes in a file: its begin and
// end marker tokens. A count that the rest of the file cannot hold is refused before
// anything is allocated for it.
constexpr uint64_t MIN_RECORD_BYTES = 24;
// Meta events have no pair of text markers around them, and their end token is a bare head, so the
// lower bound is much smaller.
constexpr uint64_t MIN_META_EVENT_BYTES = 4;

// The product is formed in 64 bits, as a 32-bit count times the record size could wrap round and
// look small. With 24 bytes each, a count of 1000 needs at least 24000 bytes left in the file.
int check_count_fits(const CTaggedFile& file, uint32_t count, uint64_t bytes_each) {
    return static_cast<uint64_t>(count) * bytes_each > file.remaining() ? ERR_FILE_UNEXPECTED_END_OF_FILE : 0;
}

// Zero is an error of the caller's choosing, because a writer has no reason to announce an empty
// list. The callers create their records only after this returned 0.
int read_count16(CTaggedFile& file, uint16_t& n, int zero_error, uint64_t bytes_each) {
    if (int e = file.read_word(n)) return e;
    if (n == 0) return zero_error;
    return check_count_fits(file, n, bytes_each);
}

// A song file carries the ids of its records and the counter that gave them out: records
// made to receive them must not move the counter on.
template <class Add>
int add_records(CSong& song, const TAGGED_READ_STATE& st, Add add) {
    // A style file merged into a song takes new ids in the usual way. For a song load both counter
    // fields are put back even when `add` failed.
    if (!st.song_load) return add();
    const uint32_t current = song.m_id_counter.current;
    const uint32_t started = song.m_id_counter.started;
    const int e = add();
    song.m_id_counter.current = current;
    song.m_id_counter.started = started;
    return e;
}

// After a song's store is read the counter stands above every id in it, even in a file
// whose counter was damaged, so that no new item takes an id already there.
void raise_id_counter(CSong& song, const ISR_SONG& store) {
    CIdCounter& counter = song.m_id_counter;
    // With a counter that runs downwards the highest id says nothing about which ids are free, so
    // it is left alone.
    if (counter.count_down) return;
    uint32_t top = 0;
    const auto see = [&top](uint32_t id) {
        // STYLE_ID_NOT_SET marks a missing id; taken as a number it would distort the maximum.
        if (id != STYLE_ID_NOT_SET && id > top) top = id;
    };
    for (const BAND_STYLE& b : store.band_styles) {
        see(b.id);
        for (const MUSICIAN_STYLE& m : b.musicians) {
            see(m.id);
            for (const auto* list : {&m.grooves, &m.transitions})
                for (const VORBIN_STYLE& v : *list) {
                    see(v.id);
                    for (const RIFF& r : v.riffs) see(r.id);
                }
        }
    }
    // The counter is only ever raised here: with a highest id of 57, a counter at 40 is set to 57
    // and one at 90 stays.
    if (top > counter.current_id()) counter.set_current_id(top);
}

int expect_marker(CTaggedFile& file, const char* text, int error) { return file.read_string_matches(text) ? 0 : error; }

// A record, once begun, must reach its end marker: a file that stops inside one (at an
// early end-of-object token, or with a settings block left open) fails rather than
// leaving a record that was never brought into range.
int open_record(CLoadTarget& target, uint16_t end_token, int code) {
    // A begin marker that came with an error is passed through without registering its end, as the
    // load is about to fail anyway.
    if (code == 0) target.expect(end_token);
    return code;
}
void close_record(CLoadTarget& target, uint16_t end_token) { target.remove_expected(end_token); }

// `handled` is needed because 0 alone is ambiguous: it is returned both for a field read without
// error and for a token that has no row in the table.
template <class R>
int read_listed_field(CTaggedFile& file, std::span<const STYLE_FIELD<R>> fields, R& record, uint16_t id, bool& handled) {
    const STYLE_FIELD<R>* f = find_style_field(fields, id);
    handled = f != nullptr;
    return f ? read_style_field(file, *f, record) : 0;
}

// Tokens without a row are stepped over, so a file with settings unknown to this reader still
// loads.
template <class R>
int read_field_or_skip(CTaggedFile& file, std::span<const STYLE_FIELD<R>> fields, R& record, uint16_t id) {
    bool handled = false;
    const int e = read_listed_field(file, fields, record, id, handled);
    return handled ? e : file.skip_token();
}

// ---------------------------------------------------------------- kind 2

int read_isr_song_token(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id) {
    ISR_SONG* store = target.get_isr_song();
    CSong* song = target.get_song();
    // Records are created through the song but addressed through `store`, so the two must be the
    // same store; otherwise the indexes below would point into the wrong arrays.
    if (!store || !song || song->m_isr_song != store) return ERR_INVALID_FILE_CONTEXT;
    switch (id) {
    case TK_BAND_STYLE_COUNT: {
        uint16_t n = 0;
        if (int e = read_count16(file, n, ERR_INVALID_BAND_STYLE_COUNT, MIN_RECORD_BYTES)) return e;
        // An index and not a pointer is kept across the call, because adding records may move the
        // array. The new records start at the old count: with 3 there and 2 added, the target gets
        // index 3 and a count of 2.
        const std::size_t first = store->band_styles.count();
        if (int e = add_records(*song, st, [&] { return song->add_band_styles(n); })) return e;
        target.set_band_styles(&store->band_styles[first], n);
        st.awaited = TK_BAND_STYLE_BEGIN;
        return 0;
    }
    case TK_VOICING_TABLE_COUNT: {
        uint16_t n = 0;
        if (int e = read_count16(file, n, ERR_INVALID_VOICING_TABLE_COUNT, MIN_RECORD_BYTES)) return e;
        const std::size_t first = store->voicing_tables.count();
        // Tables are made one at a time, so the pointer for the target is taken only after the
        // last one; an earlier one could have been moved by the next addition.
        for (uint16_t i = 0; i < n; ++i)
            if (int e = song->add_voicing_table("Untitled")) return e;
        target.set_voicing_tables(&store->voicing_tables[first], n);
        st.awaited = TK_VOICING_TABLE_BEGIN;
        return 0;
    }
    case TK_META_STREAM_COUNT: {
        uint16_t n = 0;
        if (int e = read_count16(file, n, ERR_INVALID_META_EVENT_STREAM_COUNT, MIN_RECORD_BYTES)) return e;
        // The streams are created without add_records, and raise_id_counter does not look at them
        // either.
        const std::size_t first = store->meta_event_streams.count();
        if (int e = song->add_meta_event_streams(n)) return e;
        target.set_meta_event_streams(&store->meta_event_streams[first], n);
        st.awaited = TK_META_STREAM_BEGIN;
        return 0;
    }
    case TK_ISR_SONG_CLOSE: {
        if (int e = expect_marker(file, "Eis", ERR_FILE_INVALID_ISR_SONG_ENDING_VALIDATION)) return e;
        // Only at this point have all band styles of the song been read, so the highest id is
        // known.
        if (st.song_load) raise_id_counter(*song, *store);
        // With the store taken out of the target, later tokens are no longer read at this level.
        target.set_isr_song(nullptr);
        return 0;
    }
    case TK_SONG_STYLE_BEGIN:
        if (int e = expect_marker(file, "Bst", ERR_FILE_INVALID_SONG_STYLE_STARTING_VALIDATION)) return e;
        // The begin marker is itself an expected token for a song style, so a file without it does
        // not count as complete. Band styles must follow directly.
        target.remove_expected(TK_SONG_STYLE_BEGIN);
        st.awaited = TK_BAND_STYLE_COUNT;
        return 0;
    case TK_SONG_STYLE_END:
        if (int e = expect_marker(file, "Est", ERR_FILE_INVALID_SONG_STYLE_ENDING_VALIDATION)) return e;
        target.remove_expected(TK_SONG_STYLE_END);
        // After the end marker nothing but the end of the object is accepted.
        st.awaited = TOKEN_END_OF_OBJECT;
        target.set_isr_song(nullptr);
        return 0;
    case TK_USER_PATCH_STYLE_PATCH: {
        char* name = store->legacy_settings.user_patch_style_patch;
        if (int e = file.read_string_into(name, sizeof store->legacy_settings.user_patch_style_patch)) return e;
        // The name is read in any case, since the stream has to move past it, and is then emptied
        // when the song's m_file_flag is set.
        if (song->m_file_flag) name[0] = '\0';
        return 0;
    }
    default: {
        const int e = read_field_or_skip(file, isr_song_fields(), *store, id);
        // The key is the riff export's key signature: kept a valid key as it is read,
        // since a store record may end without its end marker in a damaged song.
        store->legacy_settings.key %= 12;
        // Anything above 6 falls back to 0, while a key of 14 becomes 2 in the line above. Both
        // corrections run after each token that reaches this branch, whichever field it was.
        if (store->legacy_settings.mode > 6) store->legacy_settings.mode = 0;
        return e;
    }
    }
}

// ---------------------------------------------------------------- kind 3

int read_band_style_token(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id,
                          bool after_fill_count) {
    BAND_STYLE* b = target.get_band_styles();
    CSong* song = target.get_song();
    switch (id) {
    case TK_BAND_STYLE_BEGIN:
        if (int e = expect_marker(file, "Bbs", ERR_FILE_INVALID_BAND_STYLE_STARTING_VALIDATION)) return e;
        // A count below 1 means that no count token announced this record: the target then still
        // points at a parent band style chosen by the caller, which must not be overwritten.
        return open_record(target, TK_BAND_STYLE_END,
                           target.get_band_style_count() < 1 ? ERR_INVALID_BAND_STYLE_COUNT : 0);
    case TK_BAND_STYLE_END:
        if (int e = expect_marker(file, "Ebs", ERR_FILE_INVALID_BAND_STYLE_ENDING_VALIDATION)) return e;
        close_record(target, TK_BAND_STYLE_END);
        // The values are brought into range only now, when all fields are in, and before the
        // target moves on and `b` is no longer the current record.
        sanitize_band_style(*b);
        // As long as announced records remain, the next token must be another begin marker, so a
        // file cannot promise three band styles and go on to something else after two.
        if (target.take_next_band_style()) st.awaited = TK_BAND_STYLE_BEGIN;
        return 0;
    case TK_FILL_START_COUNT:
        if (int e = file.read_byte(b->fill_start_count)) return e;
        // With a count of zero no block follows, so nothing is awaited and the next token may be
        // any.
        if (b->fill_start_count) {
            st.awaited = TK_FILL_START_CLOCKS;
            g_memo.fill_count_last = true;
        }
        return 0;
    case TK_FILL_START_CLOCKS: {
        // Without this check a stray block would be read with a count left by an earlier token or
        // by the record's defaults.
        if (!after_fill_count || b->fill_start_count == 0) return ERR_FILE_INVALID_TOKEN;
        // Only the entries that are kept are read; the rest of the block is stepped over.
        if (b->fill_start_count > MAX_FILL_STARTS) b->fill_start_count = MAX_FILL_STARTS;
        uint8_t scratch[MAX_FILL_STARTS * 4] = {};
        if (int e = file.read_block(scratch, b->fill_start_count * 4u)) return e;
        // Cleared first so that entries beyond the count are 0 and not left over from before.
        std::memset(b->fill_starts, 0, sizeof b->fill_starts);
        for (int i = 0; i < b->fill_start_count; ++i) {
            const uint8_t* p = scratch + 4 * i;
            // The bytes are stored lowest first and put together by hand, which gives the same
            // result on any machine: 80 07 00 00 (hex) is 1920. The top byte is cast before the
            // shift because as an int it could reach the sign bit.
            b->fill_starts[i] = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        }
        return 0;
    }
    case BAND_STYLE_PROGRESSION_TOKEN: {
        uint8_t mark = 0;
        if (int e = file.read_byte(mark)) return e;
        if (mark != SETTINGS_MARK) return ERR_FILE_INVALID_BAND_STYLE_PROGRESSION_SETTINGS;
        // The mark only opens the block. Setting the kind explicitly is what sends the tokens
        // after it to the progression settings, though the target still points at the band style.
        target.set_explicit_kind(LOAD_KIND_PROGRESSION);
        return 0;
    }
    case TK_MUSICIAN_COUNT: {
        uint16_t n = 0;
        if (int e = read_count16(file, n, ERR_INVALID_MUSICIAN_STYLE_COUNT, MIN_RECORD_BYTES)) return e;
        if (!song) return ERR_INVALID_FILE_CONTEXT;
        const std::size_t first = b->musicians.count();
        // The new musicians go behind those the band style already has, which is how a musician
        // file is merged into an existing style.
        if (int e = add_records(*song, st, [&] { return song->add_musicians(b, n, 255, -1); })) return e;
        target.set_musician_styles(&b->musicians[first], n);
        st.awaited = TK_MUSICIAN_BEGIN;
        return 0;
    }
    default: {
        bool handled = false;
        // The split into head and tail serves the writer's order. Here both tables are searched,
        // so the position of a field in the file does not matter.
        int e = read_listed_field(file, band_style_fields_head(), *b, id, handled);
        if (!handled) e = read_listed_field(file, band_style_fields_tail(), *b, id, handled);
        return handled ? e : file.skip_token();
    }
    }
}

// ---------------------------------------------------------------- kind 4

int read_musician_token(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id,
                        bool after_word_count) {
    MUSICIAN_STYLE* m = target.get_musician_styles();
    CSong* song = target.get_song();
    switch (id) {
    case TK_MUSICIAN_BEGIN:
        if (int e = expect_marker(file, "Bms", ERR_FILE_INVALID_MUSICIAN_STYLE_STARTING_VALIDATION)) return e;
        return open_record(target, TK_MUSICIAN_END,
                           target.get_musician_style_count() < 1 ? ERR_INVALID_MUSICIAN_STYLE_COUNT : 0);
    case TK_MUSICIAN_END:
        if (int e = expect_marker(file, "Ems", ERR_FILE_INVALID_MUSICIAN_STYLE_ENDING_VALIDATION)) return e;
        // The end marker is struck off the expected list only after its text matched, so a damaged
        // marker leaves the record open as well as failing.
        close_record(target, TK_MUSICIAN_END);
        sanitize_musician(*m);
        if (target.take_next_musician_style()) st.awaited = TK_MUSICIAN_BEGIN;
        return 0;
    case TK_WORD_LIST_COUNT:
        if (int e = file.read_word(m->word_list_count)) return e;
        if (m->word_list_count) {
            st.awaited = TK_WORD_LIST;
            g_memo.word_count_last = true;
        }
        return 0;
    case TK_WORD_LIST: {
        // As with the fill starts, the block is accepted only directly after its own count.
        if (!after_word_count || m->word_list_count == 0) return ERR_FILE_INVALID_TOKEN;
        // The count is cut to the size of the array before it is used as a read size; the scratch
        // buffer is just as long, two bytes per word.
        if (m->word_list_count > MAX_MUSICIAN_WORD_LIST) m->word_list_count = MAX_MUSICIAN_WORD_LIST;
        uint8_t scratch[MAX_MUSICIAN_WORD_LIST * 2] = {};
        if (int e = file.read_block(scratch, m->word_list_count * 2u)) return e;
        std::memset(m->word_list, 0, sizeof m->word_list);
        // Words are stored low byte first: 34 12 (hex) becomes 0x1234.
        for (int i = 0; i < m->word_list_count; ++i)
            m->word_list[i] = static_cast<uint16_t>(scratch[2 * i] | (scratch[2 * i + 1] << 8));
        return 0;
    }
    case TK_MUSICIAN_MODE:
        if (int e = file.read_byte(m->track_mode)) return e;
        // A drum fill musician composes; a song keeps the mode once it has been set so.
        if (m->composer_type == COMPOSER_DRUM_FILL) {
            if (!st.song_load) {
                m->track_mode = TRACK_MODE_COMPOSE;
            } else if (!m->fill_mode_converted) {
                m->track_mode = TRACK_MODE_COMPOSE;
                m->fill_mode_converted = 1;
            }
        }
        return 0;
    case TK_BENDER_OPEN:
    case TK_EXPRESSION_OPEN:
    case TK_HARMONY_OPEN:
    case TK_DRUM_FILL_OPEN: {
        static const int errors[] = {ERR_FILE_INVALID_MUSICIAN_STYLE_BENDER_PROFILE,
                                     ERR_FILE_INVALID_MUSICIAN_STYLE_EXPRESSION_PROFILE,
                                     ERR_FILE_INVALID_MUSICIAN_STYLE_HARMONY_COMPOSER_SETTINGS,
                                     ERR_FILE_INVALID_MUSICIAN_STYLE_DRUM_FILL_COMPOSER_SETTINGS};
        // The four open tokens must be consecutive numbers, in the same order as the two arrays
        // here and the LOAD_KIND_ values from LOAD_KIND_BENDER on. A new kind of block has to be
        // added at the same place in all of them.
        const int which = id - TK_BENDER_OPEN;
        uint8_t mark = 0;
        if (int e = file.read_byte(mark)) return e;
        if (mark != SETTINGS_MARK) return errors[which];
        static const uint16_t closers[] = {TK_BENDER_CLOSE, TK_EXPRESSION_CLOSE, TK_HARMONY_CLOSE,
                                           DRUM_FILL_SETTINGS_END_TOKEN};
        target.set_explicit_kind(LOAD_KIND_BENDER + which);
        // Registering the closing token makes a file that stops inside the block fail. No count is
        // involved, as a musician has exactly one block of each kind.
        return open_record(target, closers[which], 0);
    }
    case TK_GROOVE_COUNT:
    case TK_TRANS_COUNT: {
        // Both lists hold the same record type, so one branch serves them; the token decides the
        // list, the error and the begin marker that must follow.
        const bool grooves = id == TK_GROOVE_COUNT;
        uint16_t n = 0;
        const int zero_error = grooves ? ERR_INVALID_GROOVE_STYLE_COUNT : ERR_INVALID_TRANS_STYLE_COUNT;
        if (int e = read_count16(file, n, zero_error, MIN_RECORD_BYTES)) return e;
        if (!song) return ERR_INVALID_FILE_CONTEXT;
        auto& list = grooves ? m->grooves : m->transitions;
        const std::size_t first = list.count();
        if (int e = add_records(*song, st,
                                [&] { return grooves ? song->add_grooves(m, n) : song->add_transitions(m, n); }))
            return e;
        target.set_vorbin_styles(&list[first], n);
        st.awaited = grooves ? TK_GROOVE_BEGIN : TK_TRANS_BEGIN;
        return 0;
    }
    default: {
        bool handled = false;
        int e = read_listed_field(file, musician_fields_head(), *m, id, handled);
        if (!handled) e = read_listed_field(file, musician_fields_tail(), *m, id, handled);
        return handled ? e : file.skip_token();
    }
    }
}

// ---------------------------------------------------------------- kinds 5 and 6

int read_vorbin_token(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id) {
    // Grooves and transitions are read by the same code and differ only in their markers and error
    // codes.
    VORBIN_STYLE* v = target.get_vorbin_styles();
    switch (id) {
    case TK_GROOVE_BEGIN:
    case TK_TRANS_BEGIN: {
        const bool groove = id == TK_GROOVE_BEGIN;
        if (int e = expect_marker(file, groove ? "Bgs" : "Bts",
                                  groove ? ERR_FILE_INVALID_GROOVE_STYLE_STARTING_VALIDATION
                                         : ERR_FILE_INVALID_TRANS_STYLE_STARTING_VALIDATION))
            return e;
        const int count_error = groove ? ERR_INVALID_GROOVE_STYLE_COUNT : ERR_INVALID_TRANS_STYLE_COUNT;
        return open_record(target, groove ? TK_GROOVE_END : TK_TRANS_END,
                           target.get_vorbin_style_count() < 1 ? count_error : 0);
    }
    case TK_GROOVE_END:
    case TK_TRANS_END: {
        const bool groove = id == TK_GROOVE_END;
        if (int e = expect_marker(file, groove ? "Egs" : "Ets",
                                  groove ? ERR_FILE_INVALID_GROOVE_STYLE_ENDING_VALIDATION
                                         : ERR_FILE_INVALID_TRANS_STYLE_ENDING_VALIDATION))
            return e;
        // The end token's own id is struck off, so a groove must be closed by a groove's end
        // marker and a transition by a transition's.
        close_record(target, id);
        sanitize_vorbin_style(*v);
        if (target.take_next_vorbin_style()) st.awaited = groove ? TK_GROOVE_BEGIN : TK_TRANS_BEGIN;
        return 0;
    }
    case TK_RIFF_COUNT: {
        uint16_t n = 0;
        if (int e = read_count16(file, n, ERR_INVALID_RIFF_COUNT, MIN_RECORD_BYTES)) return e;
        CSong* song = target.get_song();
        if (!song) return ERR_INVALID_FILE_CONTEXT;
        const std::size_t first = v->riffs.count();
        // Riffs are appended, so a riff file loaded into an existing groove leaves the riffs
        // already there in place.
        if (int e = add_records(*song, st, [&] { return song->add_riffs(v, n); })) return e;
        target.set_riffs(&v->riffs[first], n);
        st.awaited = TK_RIFF_BEGIN;
        return 0;
    }
    default: return read_field_or_skip(file, vorbin_fields(), *v, id);
    }
}

// Later walks of a riff's events stop at its End Of Track: an array without one would
// run them off its end.
int check_end_of_track(const RIFF& r) {
    // A riff without events is accepted, as there is nothing to walk. Otherwise only the last
    // event is looked at.
    if (r.events.empty()) return 0;
    return r.events[r.events.count() - 1].status == EV_END_OF_TRACK ? 0 : ERR_MISSING_END_OF_TRACK;
}

int read_riff_token(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id) {
    RIFF* r = target.get_riffs();
    switch (id) {
    case TK_RIFF_BEGIN:
        if (int e = expect_marker(file, "Bri", ERR_FILE_INVALID_RIFF_STARTING_VALIDATION)) return e;
        return open_record(target, TK_RIFF_END, target.get_riff_count() < 1 ? ERR_INVALID_RIFF_COUNT : 0);
    case TK_RIFF_END:
        if (int e = expect_marker(file, "Eri", ERR_FILE_INVALID_RIFF_ENDING_VALIDATION)) return e;
        // Tested before the record is closed and sanitized, so a riff with an unterminated event
        // array makes the load fail.
        if (int e = check_end_of_track(*r)) return e;
        close_record(target, TK_RIFF_END);
        sanitize_riff(*r);
        if (target.take_next_riff()) st.awaited = TK_RIFF_BEGIN;
        return 0;
    case TK_RIFF_EVENT_COUNT: {
        uint16_t n = 0;
        if (int e = file.read_word(n)) return e;
        if (n == 0) return ERR_INVALID_RIFF_EVENT_COUNT;
        CSong* song = target.get_song();
        if (!song) return ERR_INVALID_FILE_CONTEXT;
        // The events are created before their data arrives; the block read further down fills them
        // in place.
        if (int e = song->add_riff_events(r, n)) return e;
        // From here four tokens form a fixed chain: count, begin marker, event block, end marker.
        // Each names the next in st.awaited, so nothing can slip in between.
        st.awaited = TK_EVENTS_BEGIN;
        return 0;
    }
    case TK_EVENTS_BEGIN:
        if (int e = expect_marker(file, "Bes", ERR_FILE_INVALID_EVENT_STREAM_STARTING_VALIDATION)) return e;
        st.awaited = TK_EVENTS;
        return 0;
    case TK_EVENTS: {
        // The block is copied straight into the event array, so the size of EVENT32 is part of the
        // file format and must not change.
        static_assert(sizeof(EVENT32) == 16);
        // The size comes from the array as it stands in memory, so the read fills it exactly: 10
        // events take 160 bytes.
        const auto size = static_cast<uint32_t>(r->events.count() * sizeof(EVENT32));
        if (int e = file.read_block(r->events.data(), size)) return e;
        st.awaited = TK_EVENTS_END;
        return 0;
    }
    case TK_EVENTS_END:
        if (int e = expect_marker(file, "Ees", ERR_FILE_INVALID_EVENT_STREAM_ENDING_VALIDATION)) return e;
        // Checked as soon as the events are complete, and once more at the riff's end marker.
        return check_end_of_track(*r);
    default: return read_field_or_skip(file, riff_fields(), *r, id);
    }
}

// ---------------------------------------------------------------- kinds 8-10

int read_voicing_table_token(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id) {
    VOICING_TABLE* t = target.get_voicing_tables();
    switch (id) {
    case TK_VOICING_TABLE_BEGIN:
        if (int e = expect_marker(file, "Bvt", ERR_FILE_INVALID_VOICING_TABLE_STARTING_VALIDATION)) return e;
        return open_record(target, TK_VOICING_TABLE_END,
                           target.get_voicing_table_count() < 1 ? ERR_INVALID_VOICING_TABLE_COUNT : 0);
    case TK_VOICING_TABLE_END:
        if (int e = expect_marker(file, "Evt", ERR_FILE_INVALID_VOICING_TABLE_ENDING_VALIDATION)) return e;
        close_record(target, TK_VOICING_TABLE_END);
        sanitize_voicing_table(*t);
        if (target.take_next_voicing_table()) st.awaited = TK_VOICING_TABLE_BEGIN;
        return 0;
    case TK_VOICING_BANK_COUNT: {
        uint16_t n = 0;
        if (int e = file.read_word(n)) return e;
        if (n == 0) return ERR_INVALID_VOICING_BANK_COUNT;
        // The banks are a fixed array inside the table, so nothing is allocated. A larger count is
        // cut down so that the target cannot be moved past the last bank.
        if (n > VOICING_BANKS_PER_TABLE) n = VOICING_BANKS_PER_TABLE;
        target.set_voicing_banks(&t->banks[0], n);
        st.awaited = TK_VOICING_BANK_BEGIN;
        return 0;
    }
    default: return read_field_or_skip(file, voicing_table_fields(), *t, id);
    }
}

int read_voicing_bank_token(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id) {
    VOICING_BANK* bank = target.get_voicing_banks();
    switch (id) {
    // Unlike other records a bank does not register its end marker; the table around it still owes
    // its own.
    case TK_VOICING_BANK_BEGIN: return expect_marker(file, "Bvb", ERR_FILE_INVALID_VOICING_BANK_STARTING_VALIDATION);
    case TK_VOICING_BANK_END:
        if (int e = expect_marker(file, "Evb", ERR_FILE_INVALID_VOICING_BANK_ENDING_VALIDATION)) return e;
        if (target.take_next_voicing_bank()) st.awaited = TK_VOICING_BANK_BEGIN;
        return 0;
    // Read straight into the bank, with the size of the array as the block size.
    case TK_VOICING_BANK_SPECIFIC: return file.read_block(bank->chord_specific, sizeof bank->chord_specific);
    case TK_VOICING_COUNT: {
        uint8_t n = 0;
        if (int e = file.read_byte(n)) return e;
        if (n == 0) return ERR_INVALID_VOICING_COUNT;
        // The count is a single byte, so at most 255 voicings are announced, which need at least
        // 6120 bytes.
        if (int e = check_count_fits(file, n, MIN_RECORD_BYTES)) return e;
        CSong* song = target.get_song();
        if (!song) return ERR_INVALID_FILE_CONTEXT;
        const std::size_t first = bank->voicings.count();
        for (int i = 0; i < n; ++i)
            if (int e = song->add_voicing(bank)) return e;
        // Taken after the loop for the same reason as with the voicing tables: each addition may
        // move the earlier voicings.
        target.set_voicings(&bank->voicings[first], n);
        st.awaited = TK_VOICING_BEGIN;
        return 0;
    }
    default: return file.skip_token();
    }
}

int read_voicing_token(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id) {
    VOICING* v = target.get_voicings();
    switch (id) {
    case TK_VOICING_BEGIN:
        if (int e = expect_marker(file, "Bvo", ERR_FILE_INVALID_VOICING_STARTING_VALIDATION)) return e;
        return open_record(target, TK_VOICING_END, target.get_voicing_count() < 1 ? ERR_INVALID_VOICING_COUNT : 0);
    case TK_VOICING_END:
        if (int e = expect_marker(file, "Evo", ERR_FILE_INVALID_VOICING_ENDING_VALIDATION)) return e;
        close_record(target, TK_VOICING_END);
        // Each voicing is brought into range on its own here; sanitize_voicing_table runs later,
        // when the whole table is in.
        sanitize_voicing(*v);
        if (target.take_next_voicing()) st.awaited = TK_VOICING_BEGIN;
        return 0;
    default: return read_field_or_skip(file, voicing_fields(), *v, id);
    }
}

// ---------------------------------------------------------------- kinds 11 and 12

int read_meta_stream_token(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id) {
    META_EVENT_STREAM* s = target.get_meta_event_streams();
    switch (id) {
    case TK_META_STREAM_BEGIN:
        if (int e = expect_marker(file, "B79", ERR_FILE_INVALID_META_EVENT_STREAM_STARTING_VALIDATION)) return e;
        // The stream's end marker is not put on the expected list, so only the marker text and the
        // announced count are checked here.
        return target.get_meta_event_stream_count() < 1 ? ERR_INVALID_META_EVENT_STREAM_COUNT : 0;
    case TK_META_STREAM_END:
        if (int e = expect_marker(file, "E79", ERR_FILE_INVALID_META_EVENT_STREAM_ENDING_VALIDATION)) return e;
        if (target.take_next_meta_event_stream()) st.awaited = TK_META_STREAM_BEGIN;
        return 0;
    case TK_META_EVENT_COUNT: {
        uint16_t n = 0;
        // Meta events use the smaller lower bound: 1000 of them need only 4000 bytes left in the
        // file.
        if (int e = read_count16(file, n, ERR_INVALID_META_EVENT_COUNT, MIN_META_EVENT_BYTES)) return e;
        CSong* song = target.get_song();
        if (!song) return ERR_INVALID_FILE_CONTEXT;
        const std::size_t first = s->meta_events.count();
        if (int e = song->add_meta_events(s, n)) return e;
        target.set_meta_events(&s->meta_events[first], n);
        return 0;
    }
    default: return read_field_or_skip(file, meta_stream_fields(), *s, id);
    }
}

int read_meta_event_token(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id) {
    META_EVENT* ev = target.get_meta_events();
    if (id == TK_META_EVENT_END) {
        // A bare head: no length and no payload follow.
        st.awaited = target.take_next_meta_event() ? TK_META_EVENT_FIRST : TK_META_STREAM_END;
        return 0;
    }
    return read_field_or_skip(file, meta_event_fields(), *ev, id);
}

// ---------------------------------------------------------------- kinds 15-18

int read_settings_block_token(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id, int kind) {
    // What differs between the four settings blocks, gathered in one record so that the code below
    // is written once: the field table, the record being filled, the range of its tokens, and the
    // closing token with its error.
    struct BLOCK_KIND {
        std::span<const BLOCK_FIELD> fields;
        void* scratch;
        uint16_t first, last, close;
        int error;
    };
    BLOCK_KIND k{};
    switch (kind) {
    case LOAD_KIND_BENDER:
        k = {bender_fields(), &st.bender, 51001, 51032, TK_BENDER_CLOSE, ERR_FILE_INVALID_BENDER_PROFILE_ENDING_VALIDATION};
        break;
    case LOAD_KIND_EXPRESSION:
        k = {expression_fields(), &st.expression, 51101, 51109, TK_EXPRESSION_CLOSE,
             ERR_FILE_INVALID_EXPRESSION_PROFILE_ENDING_VALIDATION};
        break;
    case LOAD_KIND_HARMONY:
        k = {harmony_fields(), &st.harmony, 51151, 51170, TK_HARMONY_CLOSE,
             ERR_FILE_INVALID_HARMONY_COMPOSER_SETTINGS_ENDING_VALIDATION};
        break;
    // Drum fill is the default because read_style_token calls this function with the four block
    // kinds only.
    default:
        k = {drum_fill_fields(), &st.drum_fill, 51201, 51226, DRUM_FILL_SETTINGS_END_TOKEN,
             ERR_FILE_INVALID_DRUM_FILL_COMPOSER_SETTINGS_ENDING_VALIDATION};
        break;
    }
    const uint16_t close = k.close;
    if (id == close) {
        uint8_t mark = 0;
        if (int e = file.read_byte(mark)) return e;
        if (mark != SETTINGS_MARK) return k.error;
        close_record(target, close);
        // The fields are collected in the read state and copied to the musician only once the
        // closing mark was right, so a broken block never reaches it. Without a musician the
        // values stay in the read state.
        if (MUSICIAN_STYLE* m = target.get_musician_styles()) {
            switch (kind) {
            case LOAD_KIND_BENDER: m->bender = st.bender; break;
            case LOAD_KIND_EXPRESSION: m->expression = st.expression; break;
            case LOAD_KIND_HARMONY: m->harmony = st.harmony; break;
            default: m->drum_fill = st.drum_fill; break;
            }
            // Back to 0 lets the target's own records decide the kind again, so the tokens after
            // the block go to the musician.
            target.set_explicit_kind(0);
        }
        return 0;
    }
    // Tokens outside the block's range belong to no field of it and are stepped over without a
    // search of the table.
    if (id < k.first || id > k.last) return file.skip_token();
    return read_block_field(file, k.fields, k.scratch, id);
}

}  // namespace

int read_style_token(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id, int kind) {
    // Both flags are copied and the memo cleared before the dispatch, so a reader learns only
    // about the token directly before its own. Any other token between a count and its block makes
    // the block invalid; the count readers set the flag anew.
    const bool after_fill_count = g_memo.fill_count_last;
    const bool after_word_count = g_memo.word_count_last;
    g_memo = STYLE_READ_MEMO{};
    switch (kind) {
    case LOAD_KIND_ISR_SONG: return read_isr_song_token(file, target, st, id);
    case LOAD_KIND_BAND_STYLE: return read_band_style_token(file, target, st, id, after_fill_count);
    case LOAD_KIND_MUSICIAN: return read_musician_token(file, target, st, id, after_word_count);
    case LOAD_KIND_VORBIN: return read_vorbin_token(file, target, st, id);
    case LOAD_KIND_RIFF: return read_riff_token(file, target, st, id);
    case LOAD_KIND_VOICING_TABLE: return read_voicing_table_token(file, target, st, id);
    case LOAD_KIND_VOICING_BANK: return read_voicing_bank_token(file, target, st, id);
    case LOAD_KIND_VOICING: return read_voicing_token(file, target, st, id);
    case LOAD_KIND_META_STREAM: return read_meta_stream_token(file, target, st, id);
    case LOAD_KIND_META_EVENT: return read_meta_event_token(file, target, st, id);
    case LOAD_KIND_BENDER:
    case LOAD_KIND_EXPRESSION:
    case LOAD_KIND_HARMONY:
    case LOAD_KIND_DRUM_FILL: return read_settings_block_token(file, target, st, id, kind);
    // Kinds without a reader here have their tokens stepped over, which keeps the stream in step.
    default: return file.skip_token();
    }
}

// Gives the read state its starting values, so that settings which a file leaves out have a
// defined value and nothing remains from the file read before.
void begin_style_read(TAGGED_READ_STATE& st) {
    g_memo = STYLE_READ_MEMO{};
    st.progression = PROGRESSION_SETTINGS{};
    st.bender = BENDER_PROFILE{};
    st.expression = EXPRESSION_PROFILE{};
    st.harmony = HARMONY_COMPOSER_SETTINGS{};
    DRUM_FILL_COMPOSER_SETTINGS d{};
    // Drum notes start with the marker that refers to the style patch, not with 0, which would be
    // taken as a real note number.
    d.snare_note = DRUM_NOTE_FROM_STYLE_PATCH;
    for (uint8_t& n : d.tom_notes) n = DRUM_NOTE_FROM_STYLE_PATCH;
    d.crash1_note = d.crash2_note = d.splash_note = d.china_note = DRUM_NOTE_FROM_STYLE_PATCH;
    // The weights and the velocity are fetched from the settings at each read, so a change of the
    // settings applies from the next file on.
    d.crash1_weight = setting_drum_fill_default_crash1_weight();
    d.crash2_weight = setting_drum_fill_default_crash2_weight();
    d.splash_weight = setting_drum_fill_default_splash_weight();
    d.china_weight = setting_drum_fill_default_china_weight();
    d.crash_velocity = setting_drum_fill_default_crash_velocity();
    st.drum_fill = d;
}

// All three hooks are set in one go, so the stream never has this module's reader without its
// writer. Whatever was installed before is replaced; ensure_style_file_hooks is the variant that
// respects it.
void install_style_file_hooks() {
    STYLE_FILE_HOOKS hooks;
    hooks.write_isr_song = &write_isr_song;
    hooks.read_token = &read_style_token;
    hooks.begin_read = &begin_style_read;
    set_style_file_hooks(hooks);
}
