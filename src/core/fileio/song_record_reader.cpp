// The reader's handlers for the song record (kind 1), the track section (kind 13), the
// text lists (kind 19) and progression settings (kind 14).
#include "core/base/error_codes.h"
#include "core/base/settings_values.h"
#include "core/fileio/CFile.h"
#include "core/fileio/CLoadTarget.h"
#include "core/fileio/CSongFileState.h"
#include "core/fileio/CTaggedFile.h"
#include "core/model/chord_types.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <cstring>

namespace {

// Text and progression items name their text or record by a 16-bit index.
constexpr int MAX_LIST_ITEMS = 0xFFFF;

// Reads a u8 token into a wider unsigned member.
template <class T>
int read_u8_into(CTaggedFile& f, T& member) {
    // The byte lands in a local first, so a failed read leaves the member as it was.
    uint8_t v = 0;
    if (int e = f.read_byte(v)) return e;
    member = static_cast<T>(v);
    return 0;
}

template <class T>
int read_u32_into(CTaggedFile& f, T& member) {
    uint32_t v = 0;
    if (int e = f.read_dword(v)) return e;
    member = static_cast<T>(v);
    return 0;
}

// The whole text has to match, case included; a mere prefix or a trailing blank is refused, and
// read_song_token then gives up the load with ERR_INVALID_SONG_FILE.
bool is_accepted_product(const std::string& text) {
    return text == "VORBEL Rozavediradi" || text == "VORBEL Tunecraft" || text == "VORBEL Live";
}

// Values that index tables are brought into range, as the maps' own insert paths do.
void sanitize_key_sigs(CEventList& list) {
    for (uint32_t i = 0; i < list.count(); ++i) {
        EVENT32& ev = list[i];
        // Other records, the End Of Track among them, keep their data untouched.
        if (ev.status != EV_KEY_SIG) continue;
        ev.data1 = valid_pitch_class(ev.data1);
        ev.data2 = valid_key_mode(ev.data2);
    }
}

void sanitize_chords(CEventList& list) {
    for (uint32_t i = 0; i < list.count(); ++i) {
        EVENT32& ev = list[i];
        if (ev.status != EV_CHORD) continue;
        ev.data1 = valid_pitch_class(ev.data1);
        ev.data2 = valid_chord_type(ev.data2);
        // The bass note is reached through its accessors, not a plain field, so it is taken out,
        // brought into range and put back.
        set_chord_bass(ev, valid_pitch_class(chord_bass(ev)));
    }
}

// Error code of a list whose count token holds 0.
int list_count_error(uint16_t count_id) {
    // Pairs each count token with its own code, so that a zero count tells which list was bad.
    switch (count_id) {
    case TK_TEMPO_COUNT: return ERR_INVALID_TEMPO_EVENT_COUNT;
    case TK_TIME_SIG_COUNT: return ERR_INVALID_TIME_SIG_EVENT_COUNT;
    case TK_KEY_SIG_COUNT: return ERR_INVALID_KEY_SIG_EVENT_COUNT;
    case TK_CHORD_COUNT: return ERR_INVALID_CHORD_LIST_EVENT_COUNT;
    case TK_LINE_BREAKS_COUNT: return ERR_INVALID_MEASURE_LINE_BREAKS_LIST_EVENT_COUNT;
    case TK_MEASURES_PER_LINE_COUNT: return ERR_INVALID_MEASURES_PER_LINE_LIST_EVENT_COUNT;
    case TK_BAND_STYLE_LIST_COUNT: return ERR_INVALID_BAND_STYLE_LIST_EVENT_COUNT;
    case TK_DRUM_FILL_COUNT: return ERR_INVALID_DRUM_FILL_EVENT_COUNT;
    default: return ERR_FILE_INVALID_TOKEN;
    }
}

// Maps an events token to the song's list it fills. Null means the token names no list here, and
// read_list_block then steps over it. A new list needs a case here, in list_count_error and in
// both token groups of read_song_token.
CEventList* song_list_of(CSong& song, uint16_t block_id) {
    switch (block_id) {
    case TK_TEMPO_EVENTS: return &song.m_tempo_list;
    case TK_TIME_SIG_EVENTS: return &song.m_time_sig_list;
    case TK_KEY_SIG_EVENTS: return &song.m_key_sig_list;
    case TK_CHORD_EVENTS: return &song.m_chord_list;
    case TK_LINE_BREAKS_EVENTS: return &song.m_measure_line_breaks_list;
    case TK_MEASURES_PER_LINE_EVENTS: return &song.m_measures_per_line_list;
    case TK_BAND_STYLE_LIST_EVENTS: return &song.m_band_style_list;
    case TK_DRUM_FILL_EVENTS: return &song.m_drum_fill_list;
    default: return nullptr;
    }
}

// Hands an End-Of-Track-terminated array to a list in one piece. The array is cut at
// its first End Of Track and sorted by time when it is not, so that the list's
// invariants hold whatever the file said; the list's own end fix-up (which drops or
// clamps values a map cannot hold) runs once. A map of one kind (keep != 0) takes only
// events of that kind.
void take_events(CEventList& list, const std::vector<EVENT32>& events, uint8_t keep = 0) {
    // This loop has no bound but the End Of Track, so the array must hold one; read_event_block
    // guarantees it by refusing a block whose last record is something else. For A, B, End, C, End
    // the count stops at 2 and C is dropped.
    uint32_t n = 0;
    for (uint32_t i = 0; events[i].status != EV_END_OF_TRACK; ++i)
        if (!keep || events[i].status == keep) ++n;
    // Room for the End Of Track itself, which the loop above does not count.
    ++n;
    list.free_events();
    // Only the End Of Track is left, so the list stays empty as free_events made it and no buffer
    // is allocated.
    if (n <= 1) return;
    // The buffer comes from the list and goes back to it through set_events below, so nothing is
    // freed here.
    EVENT32* p = list.allocate_events(n);
    uint32_t k = 0, i = 0;
    for (; events[i].status != EV_END_OF_TRACK; ++i)
        if (!keep || events[i].status == keep) p[k++] = events[i];
    p[k] = events[i];  // the End Of Track record as stored
    list.set_events(p, n, n);
    // The End Of Track at p[n - 1] is left out of the test, so its own time cannot make the events
    // look unsorted. Events with equal times count as sorted and keep their file order.
    const bool sorted = std::is_sorted(p, p + n - 1, [](const EVENT32& a, const EVENT32& b) { return a.clocks < b.clocks; });
    if (sorted)
        list.fix_end_of_track();
    else
        list.sort_by_clocks();
}

}  // namespace

// Empties the target's song so that tokens read afterwards do not mix with its earlier contents. A
// target without a song is left alone.
void CTaggedFile::begin_song_load(CLoadTarget& target) {
    if (CSong* song = target.get_song()) song->delete_contents();
}

// A count of records followed by a block of count x record_size bytes. The count came
// from the file: nothing is allocated beyond what the block can fill (the block rule
// zero-fills a short block, so a record lying wholly past its end is all zeros).
int CTaggedFile::read_event_block(std::vector<EVENT32>& events, uint32_t count) {
    uint32_t length = 0;
    if (int e = read_length(length, 0)) return e;
    // Checked before any buffer is sized from the length, so a damaged length cannot ask for more
    // memory than the file has bytes left.
    if (length > remaining()) return ERR_FILE_UNEXPECTED_END_OF_FILE;
    const uint64_t want = static_cast<uint64_t>(count) * sizeof(EVENT32);
    // Tests whether the last record starts at or past the end of the block. With a count of 3 and
    // a block of exactly two records, 2 x size >= 2 x size holds and the block is refused; one
    // more byte would let it through to the zero-filled read below. The product is taken in 64
    // bits because a large 32-bit count would wrap.
    if (count == 0 || (static_cast<uint64_t>(count) - 1) * sizeof(EVENT32) >= length) {
        // The last record would be zero filling: it cannot be the End Of Track.
        std::vector<uint8_t> skip(length);
        // The block's bytes are consumed even though the result is an error.
        if (int e = read_raw(skip.data(), length)) return e;
        return ERR_MISSING_END_OF_TRACK;
    }
    // Starting from zeroed records gives a last record that is only partly in the file zeros for
    // its missing tail.
    events.assign(count, EVENT32{});
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(want, length));
    if (int e = read_raw(events.data(), n)) return e;
    // Bytes beyond the counted records are read and dropped, so the next token starts right after
    // the block.
    if (length > n) {
        std::vector<uint8_t> skip(length - n);
        if (int e = read_raw(skip.data(), length - n)) return e;
    }
    // take_events scans for this record without a bound, so no array may leave here without it.
    if (events.back().status != EV_END_OF_TRACK) return ERR_MISSING_END_OF_TRACK;
    return 0;
}

// Second half of a count and events pair: the count token left its number in st.count,
// read_event_block turns it into records, take_events gives them to the list, and the switch then
// repairs what that kind of list needs. The song must be set in the target.
int CTaggedFile::read_list_block(CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id) {
    CSong& song = *target.get_song();
    CEventList* list = song_list_of(song, id);
    if (!list) return skip_token();
    std::vector<EVENT32> events;
    const uint32_t count = st.count;
    // The count is used up before the read, so a second events block without a fresh count token
    // is skipped by read_song_token instead of reusing the old number.
    st.count = 0;
    if (int e = read_event_block(events, count)) return e;
    // Only the time and key signature lists filter by status; 0 lets every kind of event into the
    // others.
    const uint8_t keep = id == TK_TIME_SIG_EVENTS ? EV_TIME_SIG : (id == TK_KEY_SIG_EVENTS ? EV_KEY_SIG : 0);
    take_events(*list, events, keep);
    switch (id) {
    case TK_TIME_SIG_EVENTS:
        // The beat length follows from the denominator, as the map's insert makes it.
        for (uint32_t i = 0; i < song.m_time_sig_list.count(); ++i) {
            EVENT32& ts = song.m_time_sig_list[i];
            // A denominator of 4 gives 120 and 8 gives 60. A zero denominator is passed over, as
            // it would divide by zero.
            if (ts.status == EV_TIME_SIG && ts.data2) ts.dur = static_cast<uint16_t>(480 / ts.data2);
        }
        song.m_time_sig_list.update_measure_numbers();
        song.m_time_sig_list.ensure_start_time_sig();
        // Repeated because a start item put in by the call above can change the numbering worked
        // out before it.
        song.m_time_sig_list.update_measure_numbers();
        break;
    case TK_KEY_SIG_EVENTS:
        // Stored values are brought into range before the start item is ensured.
        sanitize_key_sigs(song.m_key_sig_list);
        song.m_key_sig_list.ensure_start_key_sig();
        break;
    case TK_CHORD_EVENTS: sanitize_chords(song.m_chord_list); break;
    case TK_LINE_BREAKS_EVENTS: song.m_measure_line_breaks_list.ensure_start_item(); break;
    case TK_MEASURES_PER_LINE_EVENTS: song.m_measures_per_line_list.ensure_start_item(); break;
    case TK_DRUM_FILL_EVENTS: song.m_drum_fill_list.ensure_start_item(); break;
    // Tempo and band style lists end up here: they need no more than take_events has already done.
    default: break;
    }
    return 0;
}

// Handles one token of the song record and returns 0 to go on or an error code to stop. Most
// tokens fill one member and may come in any order; those that depend on each other pass their
// state through st, with st.awaited naming the token due next. The target must hold a song, as it
// is dereferenced at once.
int CTaggedFile::read_song_token(CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id) {
    CSong& song = *target.get_song();
    CSongFileState& state = song_file_state(song);
    SONG_CONVERTED_SETTINGS& conv = state.m_converted_settings;
    switch (id) {
    case TK_SONG_BEGIN:
        if (!read_string_matches("Bso")) return ERR_FILE_INVALID_SONG_STARTING_VALIDATION;
        // Struck off the expected tokens only after the marker text matched, so a bad marker
        // leaves it outstanding.
        target.remove_expected(id);
        return 0;
    case TK_SONG_END:
        if (!read_string_matches("Eso")) return ERR_FILE_INVALID_SONG_ENDING_VALIDATION;
        target.remove_expected(id);
        // The song is finished: the target lets go of it and only the end of the object is
        // awaited.
        target.set_song(nullptr);
        st.awaited = TOKEN_END_OF_OBJECT;
        return 0;
    case TK_PRODUCT:
        // The name is stored before it is judged, so the song keeps the text even when the file is
        // refused.
        if (int e = read_string(song.m_file_product)) return e;
        target.remove_expected(id);
        return is_accepted_product(song.m_file_product) ? 0 : ERR_INVALID_SONG_FILE;
    case TK_FORMAT_3: {
        if (int e = read_byte(song.m_file_version[0])) return e;
        target.remove_expected(id);
        // A first version byte of 0 is refused; any other value marks the song as native format.
        if (song.m_file_version[0] == 0) return ERR_INVALID_SONG_FILE;
        state.m_native_format = 1;
        return 0;
    }
    case TK_FORMAT_4:
    case TK_FORMAT_5:
    case TK_FORMAT_8: {
        // The tokens for formats 3, 4, 5 and 8 fill version slots 0 to 3 in that order; the major
        // and minor version take slots 4 and 5.
        const int slot = id == TK_FORMAT_4 ? 1 : (id == TK_FORMAT_5 ? 2 : 3);
        if (int e = read_byte(song.m_file_version[slot])) return e;
        target.remove_expected(id);
        return 0;
    }
    case TK_VERSION_MAJOR:
        if (int e = read_byte(song.m_file_version[4])) return e;
        // Also copied to the read state, which makes the version available while the rest of the
        // file is read.
        st.version_major = song.m_file_version[4];
        target.remove_expected(id);
        return 0;
    case TK_VERSION_MINOR:
        if (int e = read_byte(song.m_file_version[5])) return e;
        st.version_minor = song.m_file_version[5];
        target.remove_expected(id);
        return 0;
    case TK_TITLE: return read_string(song.m_title);
    case TK_AUTHOR: return read_string(song.m_author);
    case TK_INSTRUCTIONS: return read_string(song.m_instructions);
    case TK_RIGHTS_NOTICE: return read_string(song.m_copyright);
    case TK_SUBTITLE: return read_string(song.m_subtitle);
    case TK_COMMENTS: return read_string(song.m_comments);
    case TK_SHOW_INFO_ON_OPEN: return read_byte(song.m_show_info_on_open);
    case TK_SONG_ID: return read_dword(song.m_song_id);
    case TK_ID_COUNTER: {
        uint32_t v = 0;
        if (int e = read_dword(v)) return e;
        song.m_id_counter.set_current_id(v);
        return 0;
    }
    // Overwrites the 1 that TK_FORMAT_3 sets, so whichever of the two tokens comes later decides.
    case TK_NATIVE_FORMAT: return read_byte(state.m_native_format);
    case TK_CLEAR_USER_PATCH: return read_u8_into(*this, song.m_file_flag);
    case TK_TRACK_LAYOUT: return read_string(song.m_track_layout_name);
    case TK_CURRENT_CLOCKS: return read_dword(song.m_current_clocks);
    case TK_LOOP_FROM: return read_dword(song.m_loop_from);
    case TK_LOOP_TO: return read_dword(song.m_loop_to);
    case TK_SNAP_ACTIVE: return read_u8_into(*this, song.m_measures_snap_active);
    case TK_SNAP_CLOCKS: return read_dword(song.m_snap_clocks);
    case TK_PUNCH_IN: return read_dword(song.m_punch_in);
    case TK_PUNCH_OUT: return read_dword(song.m_punch_out);
    case TK_ONE_BASS_TRACK: return read_u8_into(*this, song.m_one_bass_track);
    case TK_PROGRESSION_COMPOSER_ON: return read_u8_into(*this, song.m_progression_composer_enabled);
    case TK_DRUM_FILL_COMPOSER_ON: return read_u8_into(*this, song.m_drum_fills_enabled);
    case TK_SETTING_82: return read_dword(song.m_reserved_option);
    case TK_ALIGNMENT_CLOCKS: return read_dword(song.m_alignment_clocks);
    case TK_DONT_ASK_UNUSED: return read_byte(song.m_no_style_cleanup_prompt);
    case TK_SELECT_FROM: return read_dword(song.m_select_from);
    case TK_SELECT_TO: return read_dword(song.m_select_to);
    case TK_LOOPING_DISABLED: return read_u8_into(*this, song.m_looping_disabled);
    case TK_HASH_MARK_TYPE: return read_u8_into(*this, song.m_hash_mark_type);
    case TK_SONG_TRANSPOSE: return read_u8_into(*this, song.m_song_transpose);
    case TK_PLAYBACK_LEAD_IN: return read_byte(song.m_playback_lead_in);
    case TK_RECORDING_LEAD_IN: return read_byte(song.m_recording_lead_in);
    case TK_STYLE_EDITOR_ITEM: return read_dword(song.m_style_editor_selection);
    case TK_SAVED_BY: return read_string(song.m_saved_by);
    case TK_MEASURES_VIEW_OPEN: return read_u8_into(*this, song.m_measures_view_open);
    case TK_STYLE_EDITOR_OPEN: return read_u8_into(*this, song.m_style_editor_open);
    case TK_TRACK_AUDIBLE:
        // The size comes from the array, not from the file, so a longer block cannot write past
        // it.
        return read_block(song.m_track_audible.data(), static_cast<uint32_t>(song.m_track_audible.size()));
    case TK_SAMPLE_RIFF: return read_dword(song.m_forced_riff_id);
    case TK_SAMPLE_GROOVE: return read_dword(song.m_forced_vorbin_style_id);
    case TK_SAMPLE_MUSICIAN: return read_dword(song.m_forced_musician_id);
    case TK_SETTING_75: return read_u8_into(*this, song.m_reserved_value);
    case TK_SYNC_SETTINGS: return read_block(&song.m_sync_settings, sizeof(song.m_sync_settings));
    case TK_RECENT_CHORDS: {
        if (int e = read_string_list(song.m_recent_chords)) return e;
        // The limit is a user setting; a negative one counts as 0, which empties the list and
        // keeps the cast from turning it into a huge number.
        const std::size_t max = static_cast<std::size_t>(
            std::max<int32_t>(0, g_settings_values.measures_view_max_recent_chords));
        // Entries go from the front, so the last ones survive: with 10 read and a limit of 8, the
        // first 2 are erased.
        if (song.m_recent_chords.size() > max)
            song.m_recent_chords.erase(song.m_recent_chords.begin(),
                                       song.m_recent_chords.end() - static_cast<std::ptrdiff_t>(max));
        return 0;
    }
    case TK_CONVERTED_97:
        // This token opens the converted group and resets all of it, so it has to come before the
        // others; a group value read earlier would be lost.
        conv = SONG_CONVERTED_SETTINGS{};
        return read_dword(conv.setting_97);
    case TK_CONVERTED_96: return read_dword(conv.setting_96);
    case TK_CONVERTED_94: return read_dword(conv.setting_94);
    case TK_CONVERTED_95: return read_byte(conv.setting_95);
    case TK_CONVERTED_93: return read_byte(conv.setting_93);
    case TK_CONVERTED_92: return read_byte(conv.setting_92);
    case TK_CONVERTED_91: return read_byte(conv.setting_91);
    case TK_CONVERTED_90: return read_byte(conv.setting_90);
    case TK_CONVERTED_89: return read_byte(conv.setting_89);
    case TK_CONVERTED_88: return read_byte(conv.setting_88);
    case TK_CONVERTED_87: return read_byte(conv.setting_87);
    case TK_CONVERTED_86: {
        // Cleared before anything can fail, so an error leaves an empty list and not the values of
        // an earlier token.
        conv.setting_86.clear();
        uint32_t n = 0;
        if (int e = read_length(n, 0)) return e;
        if (n == 0) return ERR_FILE_READ_BAD_DATA_SIZE;
        // Here n counts 4-byte values, not bytes. The product needs 64 bits: 0x40000000 values
        // would wrap to 0 bytes in 32 bits and pass the check.
        if (static_cast<uint64_t>(n) * 4 > remaining()) return ERR_FILE_UNEXPECTED_END_OF_FILE;
        std::vector<uint8_t> bytes(static_cast<std::size_t>(n) * 4);
        if (int e = read_raw(bytes.data(), static_cast<uint32_t>(bytes.size()))) return e;
        conv.setting_86.resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* p = bytes.data() + 4 * i;
            // Puts the value together from its lowest byte up, whatever the byte order of the
            // machine: 01 02 00 00 gives 513. The top byte is made unsigned before the shift so
            // that it never moves into a sign bit.
            conv.setting_86[i] = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        }
        return 0;
    }
    case TK_ISR_SONG_BEGIN:
        // The target gets the inner song before the marker is checked, so it already holds it when
        // the marker is wrong.
        target.set_isr_song(song.m_isr_song);
        if (!read_string_matches("Bis")) return ERR_FILE_INVALID_ISR_SONG_STARTING_VALIDATION;
        return 0;
    case TK_TRACKS_BEGIN:
        target.set_track_list(&song.m_tracks);
        if (!read_string_matches("Btr")) return ERR_FILE_INVALID_TRACKS_STARTING_VALIDATION;
        // No track is chosen yet. Until a track number arrives, read_track_token steps over the
        // fields it meets.
        st.track_index = -1;
        st.track = nullptr;
        st.awaited = TK_TRACK_NUMBER;
        return 0;
    case TK_TEMPO_COUNT:
    case TK_TIME_SIG_COUNT:
    case TK_KEY_SIG_COUNT:
    case TK_CHORD_COUNT:
    case TK_LINE_BREAKS_COUNT:
    case TK_MEASURES_PER_LINE_COUNT:
    case TK_BAND_STYLE_LIST_COUNT:
    case TK_DRUM_FILL_COUNT: {
        uint32_t n = 0;
        if (int e = read_dword(n)) return e;
        // Zero is never valid, because even an empty list is stored with its End Of Track and so
        // has a count of 1.
        if (n == 0) return list_count_error(id);
        st.count = n;
        // Relies on each events token being numbered one above its count token; renumbering either
        // one breaks the pairing.
        st.awaited = static_cast<uint16_t>(id + 1);
        return 0;
    }
    case TK_TEMPO_EVENTS:
    case TK_TIME_SIG_EVENTS:
    case TK_KEY_SIG_EVENTS:
    case TK_CHORD_EVENTS:
    case TK_LINE_BREAKS_EVENTS:
    case TK_MEASURES_PER_LINE_EVENTS:
    case TK_BAND_STYLE_LIST_EVENTS:
    case TK_DRUM_FILL_EVENTS:
        // A block without its count token before it has nothing to go by.
        if (st.count == 0) return skip_token();
        return read_list_block(target, st, id);
    case TK_COMMENTS_LIST:
    case TK_PART_NAME_LIST: {
        uint32_t n = 0;
        if (int e = read_dword(n)) return e;
        // The two lists differ in their lower limit: a count of 1 is an error for comments but is
        // accepted for part names. The number is only checked; reading goes on until an End Of
        // Track item, however many items come.
        if (id == TK_COMMENTS_LIST && n <= 1) return ERR_INVALID_COMMENTS_LIST_EVENT_COUNT;
        if (id == TK_PART_NAME_LIST && n == 0) return ERR_INVALID_PART_NAME_LIST_EVENT_COUNT;
        CTextEventList& list = id == TK_COMMENTS_LIST ? song.m_comments_list : song.m_part_name_list;
        // Items are added one at a time later on, so the old ones must go first.
        list.remove_all();
        // Both lists share one handler, and this pointer tells read_text_list_token which of them
        // to fill. The explicit kind set next stays in force until the End Of Track item resets it
        // to 0.
        st.text_list = &list;
        target.set_explicit_kind(LOAD_KIND_TEXT_LIST);
        st.awaited = TK_TEXT_ITEM;
        return 0;
    }
    case TK_PROGRESSION_LIST: {
        uint32_t n = 0;
        if (int e = read_dword(n)) return e;
        if (n == 0) return ERR_INVALID_PROGRESSION_LIST_EVENT_COUNT;
        // As with the text lists, the old items go first, and the End Of Track item, not the
        // count, ends the list.
        song.m_progression_style_list.remove_all();
        target.set_explicit_kind(LOAD_KIND_PROGRESSION);
        st.awaited = TK_PROGRESSION_ITEM;
        return 0;
    }
    default: return skip_token();
    }
}

// Handles one token of the track section. TK_TRACK_NUMBER picks the track and the tokens after it
// fill that track until the next number or the end of the section. Tracks already exist in the
// song; none is created here.
int CTaggedFile::read_track_token(CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id) {
    CSong& song = *target.get_song();
    if (id == TK_TRACK_NUMBER) {
        uint16_t index = 0;
        if (int e = read_word(index)) return e;
        // The index has to fit both the fixed track limit and the list as it stands now, since
        // get_at is called with it next.
        if (index >= SONG_TRACK_COUNT || index >= song.m_tracks.get_size()) return ERR_INVALID_TRACK_NUMBER;
        st.track_index = index;
        st.track = song.m_tracks.get_at(index);
        // A count or a band style id left over from the previous track must not be applied to this
        // one.
        st.count = 0;
        st.have_kept_band_style = false;
        return 0;
    }
    if (id == TK_TRACKS_END) {
        if (!read_string_matches("Etr")) return ERR_FILE_INVALID_TRACKS_ENDING_VALIDATION;
        // Worked out once all tracks have their stored ids, so that it reflects the loaded tracks
        // and not the earlier ones.
        song.m_next_track_id = song.highest_track_id();
        target.set_track_list(nullptr);
        st.track_index = -1;
        st.track = nullptr;
        return 0;
    }
    CSongTrack* t = st.track;
    // A field before any track number has no record to go to: it is stepped over.
    if (!t) return skip_token();
    switch (id) {
    case TK_TRACK_ID: return read_dword(t->m_id);
    case TK_TRACK_SELECTED: return read_byte(t->m_selected);
    case TK_TRACK_NAME: return read_string(t->m_name);
    case TK_TRACK_STYLE_PATCH: return read_string(t->m_style_patch_name);
    case TK_TRACK_KIND: return read_byte(t->m_kind);
    case TK_TRACK_MUTE: return read_byte(t->m_mute);
    case TK_TRACK_SOLO: return read_byte(t->m_solo);
    case TK_TRACK_PORT:
        if (int e = read_byte(t->m_port)) return e;
        // Ports run from 0 to 31; a higher one falls back to port 0 and the load goes on.
        if (t->m_port > 31) t->m_port = 0;
        return 0;
    case TK_TRACK_CHANNEL:
        // Channels index per-channel tables: anything past 15 means no channel.
        if (int e = read_byte(t->m_channel)) return e;
        if (t->m_channel > TRACK_NO_CHANNEL) t->m_channel = TRACK_NO_CHANNEL;
        return 0;
    case TK_TRACK_BANK: return read_word(t->m_bank);
    case TK_TRACK_PATCH: return read_byte(t->m_patch);
    case TK_TRACK_FIXED_NOTE: return read_byte(t->m_fixed_note);
    case TK_TRACK_LEVEL: return read_byte(t->m_level);
    case TK_TRACK_VELOCITY_OFFSET: return read_u8_into(*this, t->m_velocity_offset);
    case TK_TRACK_PAN: return read_byte(t->m_pan);
    case TK_TRACK_REVERB: return read_byte(t->m_reverb);
    case TK_TRACK_CHORUS: return read_byte(t->m_chorus);
    case TK_TRACK_TIME_SHIFT: {
        uint16_t v = 0;
        if (int e = read_word(v)) return e;
        // The word is read unsigned and taken as signed, so a stored 0xFFF6 (65526) becomes a
        // shift of -10.
        t->m_time_shift = static_cast<int16_t>(v);
        return 0;
    }
    case TK_TRACK_TRANSPOSE: return read_u8_into(*this, t->m_transpose);
    case TK_TRACK_COMPOSER_TYPE: return read_byte(t->m_composer_type);
    case TK_TRACK_COMPOSE_MODE: return read_byte(t->m_compose_mode);
    case TK_TRACK_EVENT_COUNT: {
        uint32_t n = 0;
        if (int e = read_dword(n)) return e;
        if (n == 0) return ERR_INVALID_TRACK_EVENT_COUNT;
        st.count = n;
        st.awaited = TK_TRACK_EVENTS;
        return 0;
    }
    case TK_TRACK_EVENTS: {
        if (st.count == 0) return skip_token();
        std::vector<EVENT32> events;
        const uint32_t count = st.count;
        // Used up here for the same reason as in read_list_block: each events block needs its own
        // count.
        st.count = 0;
        if (int e = read_event_block(events, count)) return e;
        // No status filter, since a track holds events of different kinds.
        take_events(t->m_event_list, events);
        return 0;
    }
    case TK_TRACK_LINKED_COUNT: {
        uint32_t n = 0;
        if (int e = read_dword(n)) return e;
        if (n == 0) return ERR_INVALID_SLAVE_TRACK_EVENT_COUNT;
        st.count = n;
        st.awaited = TK_TRACK_LINKED_IDS;
        return 0;
    }
    case TK_TRACK_LINKED_IDS: {
        if (st.count == 0) return skip_token();
        const uint32_t count = st.count;
        st.count = 0;
        // Ids past the 16 slots have no place: they are read over and dropped.
        uint8_t ids[TRACK_LINK_SLOTS * 4] = {};
        const uint32_t kept = std::min<uint32_t>(count, TRACK_LINK_SLOTS);
        // With a count of 20, kept is 16 and 64 bytes are asked for, which is all the buffer
        // holds. A smaller count fills only the front of it.
        if (int e = read_block(ids, kept * 4)) return e;
        // The old links go only after the read has succeeded, and slots beyond the stored ids stay
        // cleared.
        t->clear_linked_track_ids();
        for (uint32_t k = 0; k < kept; ++k) {
            const uint8_t* p = ids + 4 * k;
            t->m_linked_track_ids[k] = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        }
        return 0;
    }
    case TK_TRACK_CREATED_BAND_STYLE:
        // First half of a pair: the id waits in the read state until the musician token arrives,
        // and only then is the created style added to the track.
        if (int e = read_dword(st.kept_band_style_id)) return e;
        st.have_kept_band_style = true;
        st.awaited = TK_TRACK_CREATED_MUSICIAN;
        return 0;
    case TK_TRACK_CREATED_MUSICIAN: {
        uint32_t musician = 0;
        if (int e = read_dword(musician)) return e;
        // The flag decides, not the id, so a stored id of 0 is still recorded, while a musician
        // without a band style before it is read and dropped.
        if (st.have_kept_band_style) t->add_created_style(st.kept_band_style_id, musician);
        st.kept_band_style_id = 0;
        st.have_kept_band_style = false;
        return 0;
    }
    default: return skip_token();
    }
}

// Text lists alternate between an item token, which carries the time, and a text token, which
// carries the words. The item waits in st.scratch_event until its text arrives and both go into
// the list together; an End Of Track item closes the list.
int CTaggedFile::read_text_list_token(CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id) {
    CTextEventList* list = st.text_list;
    if (!list) {
        // Only a text list token opens this kind; without one there is nowhere to go.
        target.set_explicit_kind(0);
        return skip_token();
    }
    if (id == TK_TEXT_ITEM) {
        if (int e = read_block(&st.scratch_event, sizeof(EVENT32))) return e;
        // The End Of Track has no text: the explicit kind is given up and the list pointer
        // cleared, so a stray token of this kind finds no list.
        if (st.scratch_event.status == EV_END_OF_TRACK) {
            target.set_explicit_kind(0);
            st.text_list = nullptr;
            return 0;
        }
        st.awaited = TK_TEXT_TEXT;
        return 0;
    }
    if (id == TK_TEXT_TEXT) {
        std::string text;
        if (int e = read_string(text)) return e;
        // Items point at their texts by a 16-bit index: no more texts than it can name.
        if (list->get_size() >= MAX_LIST_ITEMS) {
            // Both lists come through here, so the error code is chosen by comparing the pointer
            // with the song's comments list.
            CSong* song = target.get_song();
            return song && list == &song->m_comments_list ? ERR_INVALID_COMMENTS_LIST_EVENT_COUNT
                                                          : ERR_INVALID_PART_NAME_LIST_EVENT_COUNT;
        }
        // Items out of time order are put in their place so the list stays sorted.
        const EVENT32* last = list->items().last_event(false);
        // Only an earlier time needs the insert. An equal time is appended, which keeps items at
        // the same time in file order, and an empty list has no last event and so appends too.
        if (last && st.scratch_event.clocks < last->clocks)
            list->insert_text(st.scratch_event.clocks, text);
        else
            list->append_text(st.scratch_event.clocks, text);
        st.awaited = TK_TEXT_ITEM;
        return 0;
    }
    return skip_token();
}

// Collects one set of progression settings field by field in st.progression and delivers it when
// the end token arrives. The same tokens serve a band style, a preset and a song's progression
// list; the target and the read state decide at the end token which one receives the set.
int CTaggedFile::read_progression_token(CLoadTarget& target, TAGGED_READ_STATE& st, uint16_t id) {
    PROGRESSION_SETTINGS& p = st.progression;
    if (id == PROGRESSION_NAME_TOKEN) {
        // Read into a zeroed local first: a failed read leaves the earlier name alone, and a short
        // name carries no remains of a longer one.
        char name[PROGRESSION_NAME_SIZE] = {};
        if (int e = read_string_into(name, PROGRESSION_NAME_SIZE)) return e;
        std::memcpy(p.name, name, PROGRESSION_NAME_SIZE);
        return 0;
    }
    for (const PROGRESSION_TOKEN& t : g_progression_token_order) {
        // The table gives the byte offset of each one-byte setting, so a new setting needs a table
        // entry and no code here. Values are stored as read and brought into range only at the end
        // token.
        if (t.token == id) return read_byte(reinterpret_cast<uint8_t*>(&p)[t.offset]);
    }
    if (id == TK_PROGRESSION_ITEM) {
        if (int e = read_block(&st.scratch_event, sizeof(EVENT32))) return e;
        // Remembers whether a real item is open, because the end token adds to the song's list
        // only when one is.
        st.have_progression_item = st.scratch_event.status != EV_END_OF_TRACK;
        if (!st.have_progression_item) {
            target.set_explicit_kind(0);
            return 0;
        }
        // Each item starts from default settings, so a field absent from the file does not inherit
        // the value of the item before it.
        p = PROGRESSION_SETTINGS{};
        return 0;
    }
    if (id == PROGRESSION_END_TOKEN) {
        uint8_t mark = 0;
        if (int e = read_byte(mark)) return e;
        if (mark != SETTINGS_MARK) return ERR_FILE_INVALID_PROGRESSION_SETTINGS_ENDING_VALIDATION;
        // The terminator is forced before the name is used any further, and the settings are
        // sanitized before any destination gets its copy.
        p.name[PROGRESSION_NAME_SIZE - 1] = '\0';
        sanitize_progression_settings(p);
        // The order of these tests matters: a band style in the target comes first, then an opened
        // preset, and the song's list last.
        if (BAND_STYLE* band_style = target.get_band_styles()) {
            band_style->progression = p;
            target.set_explicit_kind(0);
        } else if (m_preset_load == 1 && st.preset_opened) {
            // Without a place to put the preset the settings are dropped, but the preset still
            // counts as read.
            if (m_progression_preset) *m_progression_preset = p;
            target.set_explicit_kind(0);
            st.preset_opened = false;
        } else if (CSong* song = target.get_song()) {
            // Settings that belong to no item (damaged file) have no place to go.
            if (st.have_progression_item) {
                CProgressionEventList& list = song->m_progression_style_list;
                // Tested before adding, so a list that already has 65535 items refuses the next
                // one.
                if (list.get_size() >= MAX_LIST_ITEMS) return ERR_INVALID_PROGRESSION_LIST_EVENT_COUNT;
                const bool flag = (st.scratch_event.flags & 0x01) != 0;
                const EVENT32* last = list.items().last_event(false);
                // Same rule as for text items: only an earlier time is inserted, while equal times
                // are appended in file order.
                if (last && st.scratch_event.clocks < last->clocks)
                    list.insert_style(st.scratch_event.clocks, &p, flag);
                else
                    list.add_style(st.scratch_event.clocks, &p, flag);
            }
            // The item is used up, so a second end token without a new item adds nothing. The
            // explicit kind stays in force here because more items may follow.
            st.have_progression_item = false;
            st.awaited = TK_PROGRESSION_ITEM;
        } else {
            // Nothing can take the settings, so they are dropped and the explicit kind is given
            // up.
            target.set_explicit_kind(0);
        }
        return 0;
    }
    return skip_token();
}
