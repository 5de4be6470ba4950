// Writers of the song record: the song's settings and texts, the track section, the
// song's event lists, text lists and progression list.
#include "core/fileio/CFile.h"
#include "core/fileio/CSongFileState.h"
#include "core/fileio/CTaggedFile.h"
#include "core/model/utils.h"
#include "core/song/CSong.h"

#include <cstring>

namespace {

// The product name written under TK_PRODUCT near the start of each song record.
constexpr const char* PRODUCT_TEXT = "VORBEL Rozavediradi";

// The written form of a song's empty style store while no style file work is hooked in.
void write_empty_isr_song(CTaggedFile& file) {
    // Both marks are written with nothing between them, so the begin token still has its end token
    // when there are no styles to store.
    file.write_string_token(TK_ISR_SONG_BEGIN, "Bis");
    file.write_string_token(TK_ISR_SONG_END, "Eis");
}

}  // namespace

// Writes the whole song as one run of tokens: settings first, then tracks, event lists and styles,
// and last the end marks. A null song or file returns at once with nothing written and nothing
// changed. The song is not const because saving also updates it: the format flag, the saved-by
// text and some of its lists are brought up to date on the way.
void CTaggedFile::write_song(CSong* song, CFile* file) {
    if (!song || !file) return;
    // m_file has to be set before the first token goes out, since the token writers called below
    // take no file argument.
    m_file = file;
    CSongFileState& state = song_file_state(*song);
    // The in-memory state is set to the same value that TK_NATIVE_FORMAT records further down, so
    // the open song and its saved form agree.
    state.m_native_format = 1;

    write_string_token(TK_SONG_BEGIN, "Bso");
    write_string_token(TK_PRODUCT, PRODUCT_TEXT);
    write_dword_token(TK_SONG_ID, song->m_song_id);
    write_dword_token(TK_STYLE_EDITOR_ITEM, song->m_style_editor_selection);
    write_dword_token(TK_ID_COUNTER, song->m_id_counter.current_id());
    write_byte_token(TK_FORMAT_3, 1);
    write_byte_token(TK_FORMAT_4, 0);
    write_byte_token(TK_FORMAT_5, 2);
    write_byte_token(TK_VERSION_MAJOR, 1);
    write_byte_token(TK_VERSION_MINOR, 0);
    write_byte_token(TK_FORMAT_8, 1);
    // The text is stored in the song before it is written, so after a save the song names the
    // program that saved it last.
    song->m_saved_by = get_title_and_version();
    write_string_token(TK_SAVED_BY, song->m_saved_by);
    write_byte_token(TK_NATIVE_FORMAT, 1);

    write_string_token(TK_TRACK_LAYOUT, song->m_track_layout_name);
    write_string_token(TK_TITLE, song->m_title);
    write_string_token(TK_AUTHOR, song->m_author);
    write_string_token(TK_INSTRUCTIONS, song->m_instructions);
    write_string_token(TK_RIGHTS_NOTICE, song->m_copyright);
    write_string_token(TK_SUBTITLE, song->m_subtitle);
    write_string_token(TK_COMMENTS, song->m_comments);
    write_byte_token(TK_SHOW_INFO_ON_OPEN, song->m_show_info_on_open);
    write_byte_token(TK_CLEAR_USER_PATCH, static_cast<uint8_t>(song->m_file_flag));
    write_dword_token(TK_CURRENT_CLOCKS, song->m_current_clocks);
    write_dword_token(TK_LOOP_FROM, song->m_loop_from);
    write_dword_token(TK_LOOP_TO, song->m_loop_to);
    write_byte_token(TK_SNAP_ACTIVE, static_cast<uint8_t>(song->m_measures_snap_active));
    write_dword_token(TK_SNAP_CLOCKS, song->m_snap_clocks);
    write_string_list_token(TK_RECENT_CHORDS, song->m_recent_chords);
    write_dword_token(TK_PUNCH_IN, song->m_punch_in);
    write_dword_token(TK_PUNCH_OUT, song->m_punch_out);
    write_byte_token(TK_ONE_BASS_TRACK, static_cast<uint8_t>(song->m_one_bass_track));
    write_byte_token(TK_PROGRESSION_COMPOSER_ON, static_cast<uint8_t>(song->m_progression_composer_enabled));
    write_byte_token(TK_DRUM_FILL_COMPOSER_ON, static_cast<uint8_t>(song->m_drum_fills_enabled));
    write_dword_token(TK_SETTING_82, song->m_reserved_option);
    write_dword_token(TK_ALIGNMENT_CLOCKS, song->m_alignment_clocks);
    write_byte_token(TK_DONT_ASK_UNUSED, song->m_no_style_cleanup_prompt);
    write_dword_token(TK_SELECT_FROM, song->m_select_from);
    write_dword_token(TK_SELECT_TO, song->m_select_to);
    write_byte_token(TK_LOOPING_DISABLED, static_cast<uint8_t>(song->m_looping_disabled));
    write_byte_token(TK_HASH_MARK_TYPE, static_cast<uint8_t>(song->m_hash_mark_type));
    // The cast keeps the low byte, so a transpose of -2 is stored as 254 and has to be turned back
    // into a signed value on reading.
    write_byte_token(TK_SONG_TRANSPOSE, static_cast<uint8_t>(song->m_song_transpose));
    write_byte_token(TK_PLAYBACK_LEAD_IN, song->m_playback_lead_in);
    write_byte_token(TK_RECORDING_LEAD_IN, song->m_recording_lead_in);
    // The length passed is the number of elements, which is the byte length as long as an element
    // is one byte wide.
    write_block_token(TK_TRACK_AUDIBLE, song->m_track_audible.data(),
                      static_cast<uint32_t>(song->m_track_audible.size()));
    write_dword_token(TK_SAMPLE_RIFF, song->m_forced_riff_id);
    write_dword_token(TK_SAMPLE_GROOVE, song->m_forced_vorbin_style_id);
    write_dword_token(TK_SAMPLE_MUSICIAN, song->m_forced_musician_id);
    write_byte_token(TK_SETTING_75, static_cast<uint8_t>(song->m_reserved_value));
    // The structure goes out as its raw memory image, so its size and member layout are part of
    // the file format. Changing either changes what existing files mean.
    write_block_token(TK_SYNC_SETTINGS, &song->m_sync_settings, sizeof(song->m_sync_settings));
    // These values come from the file state kept beside the song, not from the song itself.
    write_converted_settings(state.m_converted_settings);
    write_byte_token(TK_MEASURES_VIEW_OPEN, static_cast<uint8_t>(song->m_measures_view_open));
    write_byte_token(TK_STYLE_EDITOR_OPEN, static_cast<uint8_t>(song->m_style_editor_open));

    write_tracks(*song);
    write_song_event_lists(*song);
    // An installed hook takes over completely and is called even if the song has no style store.
    // Without a hook, only a song that has a store gets the empty begin and end pair; otherwise no
    // style tokens are written.
    if (style_file_hooks().write_isr_song)
        style_file_hooks().write_isr_song(*this, *song);
    else if (song->m_isr_song)
        write_empty_isr_song(*this);

    // The closing order matters: the song's own end mark, then the end of the object, then the
    // flush once no more tokens will follow.
    write_string_token(TK_SONG_END, "Eso");
    write_end_of_object();
    flush();
}

// The scalar settings are written whatever their value; only the id list at the end can be left
// out.
void CTaggedFile::write_converted_settings(const SONG_CONVERTED_SETTINGS& s) {
    write_dword_token(TK_CONVERTED_97, s.setting_97);
    write_dword_token(TK_CONVERTED_96, s.setting_96);
    write_byte_token(TK_CONVERTED_95, s.setting_95);
    write_dword_token(TK_CONVERTED_94, s.setting_94);
    write_byte_token(TK_CONVERTED_93, s.setting_93);
    write_byte_token(TK_CONVERTED_92, s.setting_92);
    write_byte_token(TK_CONVERTED_91, s.setting_91);
    write_byte_token(TK_CONVERTED_90, s.setting_90);
    write_byte_token(TK_CONVERTED_89, s.setting_89);
    write_byte_token(TK_CONVERTED_88, s.setting_88);
    write_byte_token(TK_CONVERTED_87, s.setting_87);
    // An empty list writes no token at all, so a count of zero does not occur in the file.
    if (!s.setting_86.empty()) {
        // This token holds the number of ids where others hold their length.
        write_token_head(TK_CONVERTED_86);
        // For three ids the number written is 3 and 12 bytes of ids follow. Code that took it for
        // a byte length would stop 9 bytes short, so this token needs its own handling on reading.
        write_u32(static_cast<uint32_t>(s.setting_86.size()));
        for (uint32_t id : s.setting_86) write_u32(id);
    }
}

// Writes each existing track as a run of tokens that opens with its number, inside a begin and end
// pair. The pair is written even if the song has no tracks.
void CTaggedFile::write_tracks(CSong& song) {
    write_string_token(TK_TRACKS_BEGIN, "Btr");
    const int n = song.m_tracks.get_size();
    // Slots past SONG_TRACK_COUNT are not written even if the list is longer.
    for (int i = 0; i < n && i < SONG_TRACK_COUNT; ++i) {
        CSongTrack* t = song.m_tracks.get_at(i);
        if (!t) continue;
        // The number is the slot index, not a running count. If slot 1 is empty, slots 0 and 2 are
        // written as 0 and 2, so the gap survives. It comes first so that the tokens after it can
        // be assigned to this track.
        write_word_token(TK_TRACK_NUMBER, static_cast<uint16_t>(i));
        write_dword_token(TK_TRACK_ID, t->m_id);
        write_byte_token(TK_TRACK_SELECTED, t->m_selected);
        write_string_token(TK_TRACK_NAME, t->m_name);
        write_string_token(TK_TRACK_STYLE_PATCH, t->m_style_patch_name);
        write_byte_token(TK_TRACK_KIND, t->m_kind);
        write_byte_token(TK_TRACK_MUTE, t->m_mute);
        write_byte_token(TK_TRACK_SOLO, t->m_solo);
        write_byte_token(TK_TRACK_PORT, t->m_port);
        write_byte_token(TK_TRACK_CHANNEL, t->m_channel);
        write_word_token(TK_TRACK_BANK, t->m_bank);
        write_byte_token(TK_TRACK_PATCH, t->m_patch);
        write_byte_token(TK_TRACK_FIXED_NOTE, t->m_fixed_note);
        write_byte_token(TK_TRACK_LEVEL, t->m_level);
        write_byte_token(TK_TRACK_VELOCITY_OFFSET, static_cast<uint8_t>(t->m_velocity_offset));
        write_byte_token(TK_TRACK_PAN, t->m_pan);
        write_byte_token(TK_TRACK_REVERB, t->m_reverb);
        write_byte_token(TK_TRACK_CHORUS, t->m_chorus);
        // The shift is stored as its 16-bit pattern: -10 becomes 65526 and must be read back as
        // signed.
        write_word_token(TK_TRACK_TIME_SHIFT, static_cast<uint16_t>(t->m_time_shift));
        write_byte_token(TK_TRACK_TRANSPOSE, static_cast<uint8_t>(t->m_transpose));
        write_byte_token(TK_TRACK_COMPOSER_TYPE, t->m_composer_type);
        write_byte_token(TK_TRACK_COMPOSE_MODE, t->m_compose_mode);
        uint32_t band_style_id = 0, musician_id = 0;
        // The loop asks for entries 0, 1, 2 and so on until get_created_style reports none. Each
        // entry gives two tokens, band style first and musician second, and the two belong
        // together.
        for (int k = 0; t->get_created_style(k, band_style_id, musician_id); ++k) {
            write_dword_token(TK_TRACK_CREATED_BAND_STYLE, band_style_id);
            write_dword_token(TK_TRACK_CREATED_MUSICIAN, musician_id);
        }
        // The linked ids up to the last one in use; zero entries before it keep their place.
        uint32_t linked = 0;
        // The loop keeps the position after the last non-zero id. For the ids 5, 0, 9, 0 it ends
        // with 3, so 5, 0 and 9 are written and the trailing zero is dropped.
        for (uint32_t k = 0; k < t->m_linked_track_ids.size(); ++k)
            if (t->m_linked_track_ids[k] != 0) linked = k + 1;
        // With no id in use neither the count nor the block is written.
        if (linked) {
            // The buffer holds TRACK_LINK_SLOTS ids of four bytes, so m_linked_track_ids must not
            // be longer than that.
            uint8_t ids[TRACK_LINK_SLOTS * 4];
            for (uint32_t k = 0; k < linked; ++k) {
                const uint32_t id = t->m_linked_track_ids[k];
                // The bytes are laid out low byte first whatever the host's order: 0x01020304
                // becomes 04 03 02 01.
                for (int b = 0; b < 4; ++b) ids[k * 4 + b] = static_cast<uint8_t>(id >> (8 * b));
            }
            // The count precedes the block, whose length is four times that count.
            write_dword_token(TK_TRACK_LINKED_COUNT, linked);
            write_block_token(TK_TRACK_LINKED_IDS, ids, linked * 4);
        }
        write_event_array(TK_TRACK_EVENT_COUNT, t->m_event_list);
    }
    write_string_token(TK_TRACKS_END, "Etr");
}

// Writes a list as two tokens, the event count under count_id and the raw events under count_id +
// 1. Each count token passed in therefore needs the next number reserved for its block.
void CTaggedFile::write_event_array(uint16_t count_id, const CEventList& list) {
    const uint32_t n = list.count();
    // A list with no more than one event is treated as empty and leaves no trace in the file.
    if (n <= 1) return;
    write_dword_token(count_id, n);
    // EVENT32 is written as it lies in memory, so its size and layout are fixed by the file
    // format.
    write_block_token(static_cast<uint16_t>(count_id + 1), list.events(), n * static_cast<uint32_t>(sizeof(EVENT32)));
}

// Writes the song's lists in a fixed order and tidies several of them first, which changes the
// song itself. Each adjustment has to come before its list is written, because the count goes out
// ahead of the events.
void CTaggedFile::write_song_event_lists(CSong& song) {
    write_event_array(TK_TEMPO_COUNT, song.m_tempo_list);
    // The start event is ensured only for a list that would be written anyway; an empty list is
    // left alone.
    if (song.m_time_sig_list.count() > 1) song.m_time_sig_list.ensure_start_time_sig();
    write_event_array(TK_TIME_SIG_COUNT, song.m_time_sig_list);
    if (song.m_key_sig_list.count() > 1) song.m_key_sig_list.ensure_start_key_sig();
    write_event_array(TK_KEY_SIG_COUNT, song.m_key_sig_list);
    write_event_array(TK_CHORD_COUNT, song.m_chord_list);
    // Items without text are removed first because write_text_list writes its count up front and
    // then skips such items. With them still in the list, the count would exceed the number of
    // items written.
    song.m_comments_list.remove_empty_texts();
    song.m_part_name_list.remove_empty_texts();
    write_text_list(song.m_comments_list, TK_COMMENTS_LIST);
    write_text_list(song.m_part_name_list, TK_PART_NAME_LIST);
    if (song.m_measure_line_breaks_list.count() > 1) song.m_measure_line_breaks_list.ensure_start_item();
    write_event_array(TK_LINE_BREAKS_COUNT, song.m_measure_line_breaks_list);
    if (song.m_measures_per_line_list.count() > 1) song.m_measures_per_line_list.ensure_start_item();
    write_event_array(TK_MEASURES_PER_LINE_COUNT, song.m_measures_per_line_list);
    write_event_array(TK_BAND_STYLE_LIST_COUNT, song.m_band_style_list);

    CMeasureItemEventList& items = song.m_progression_style_list.items();
    if (items.count() > 1) {
        items.ensure_start_item();
        // The count is taken after ensure_start_item, which may have changed it.
        const uint32_t n = items.count();
        write_dword_token(TK_PROGRESSION_LIST, n);
        for (uint32_t i = 0; i < n; ++i) {
            const EVENT32 item = items[i];
            // Each item is a raw event, followed directly by its settings if it has a record. An
            // item without one is followed by the next item.
            write_block_token(TK_PROGRESSION_ITEM, &item, sizeof item);
            if (item.status == EV_END_OF_TRACK) break;
            if (const PROGRESSION_RECORD* record = song.m_progression_style_list.record_of(item)) {
                PROGRESSION_SETTINGS settings;
                // The record's bytes are copied into a local structure, so the record must hold at
                // least sizeof settings bytes.
                std::memcpy(&settings, record->data(), sizeof settings);
                write_progression_settings(&settings);
            }
        }
    }

    if (song.m_drum_fill_list.count() > 1) song.m_drum_fill_list.ensure_start_item();
    write_event_array(TK_DRUM_FILL_COUNT, song.m_drum_fill_list);
}

// Writes the count, then an event and a text for each item, and closes with the end-of-track
// event, which has no text. The count includes that closing event.
void CTaggedFile::write_text_list(CTextEventList& list, uint16_t count_id) {
    const CMeasureItemEventList& items = list.items();
    const uint32_t n = items.count();
    if (n <= 1) return;
    write_dword_token(count_id, n);
    for (uint32_t i = 0; i < n; ++i) {
        const EVENT32 item = items[i];
        if (item.status == EV_END_OF_TRACK) {
            write_block_token(TK_TEXT_ITEM, &item, sizeof item);
            // Nothing after the end-of-track event is written, even if the list goes on.
            break;
        }
        const std::string text = list.get_event_text(item);
        // An item without text could not be read back (its text token is awaited).
        if (std::strlen(text.c_str()) == 0) continue;
        write_block_token(TK_TEXT_ITEM, &item, sizeof item);
        write_string_token(TK_TEXT_TEXT, text);
    }
}

// Writes the name, then one byte token per table entry, then an end mark. The song's progression
// list and the stand-alone progression file share this form, so a change here affects both.
void CTaggedFile::write_progression_settings(const PROGRESSION_SETTINGS* settings) {
    if (!settings) return;
    // The buffer is one byte longer than the field and starts zeroed.
    char name[PROGRESSION_NAME_SIZE + 1] = {};
    std::memcpy(name, settings->name, PROGRESSION_NAME_SIZE);
    // A name of 64 characters would not fit the field on reading: keep 63.
    name[PROGRESSION_NAME_SIZE - 1] = '\0';
    write_string_token(PROGRESSION_NAME_TOKEN, name);
    const auto* bytes = reinterpret_cast<const uint8_t*>(settings);
    // The table gives both the token and the byte offset of each setting, and its order is the
    // order in the file.
    for (const PROGRESSION_TOKEN& t : g_progression_token_order) write_byte_token(t.token, bytes[t.offset]);
    write_byte_token(PROGRESSION_END_TOKEN, SETTINGS_MARK);
}

// Writes a single progression as an object of its own: a start token, the same settings body as in
// a song, and the end of the object. A null file does nothing.
void CTaggedFile::write_progression_file(const PROGRESSION_SETTINGS& settings, CFile* file) {
    if (!file) return;
    m_file = file;
    write_byte_token(PROGRESSION_PRESET_START_TOKEN, SETTINGS_MARK);
    write_progression_settings(&settings);
    write_end_of_object();
    flush();
}
