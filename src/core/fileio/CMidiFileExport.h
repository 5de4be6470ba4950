#pragma once
// Writes export tracks and the tempo, time and key signature maps as a Standard MIDI
// File (Format 0 or 1, 120 ticks per quarter note, so one tick is one song clock).
// It applies each track's channel, transpose, velocity offset, time shift and levels,
// writes the track's bank, program and mix at its start, turns note lengths into
// note-offs, and can put a metronome count-in in front. One object serves one export.
#include "core/fileio/CMidiExportTrack.h"
#include "core/fileio/due_queue.h"
#include "core/fileio/midi_export_settings.h"
#include "core/model/CEventList.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>

#include <memory>
#include <string>
#include <vector>

class CMidiFileExport {
public:
    static constexpr int MODE_FORMAT_0 = 1;
    static constexpr int MODE_FORMAT_1 = 2;
    static constexpr int MAX_PENDING = 255;

    CMidiFileExport();
    virtual ~CMidiFileExport();
    CMidiFileExport(const CMidiFileExport&) = delete;
    CMidiFileExport& operator=(const CMidiFileExport&) = delete;

    // Copies the record; null gives the defaults of a plain export.
    void set_settings(const MIDI_EXPORT_SETTINGS* settings);
    // The writer owns the track from here on. 0, or ERR_OUT_OF_MEMORY (the track is
    // then still the caller's).
    int add_track(CMidiExportTrack* track);
    // 1 when the file was written (atomically: a failure leaves any old file whole),
    // 0 with m_error set (1: message in g_error_text, 2: out of memory).
    int write_file(int mode, const std::string& path);
    // The same into memory (the clipboard payload).
    int write_bytes(int mode, std::string& out);
    int export_track_count() const { return static_cast<int>(m_export_tracks.size()); }

    uint32_t m_from = 0;
    uint32_t m_to = 0xFFFFFFFF;  // inclusive
    uint8_t m_lead_in_count = 0;
    uint16_t m_metronome_duration = 10;
    uint8_t m_metronome_channel = 9;
    uint8_t m_metronome_note = 37;
    uint8_t m_metronome_accent_note = 37;
    uint8_t m_metronome_velocity = 90;
    uint8_t m_metronome_accent_velocity = 120;
    CEventList m_tempo_list;     // EV_TEMPO, bpm in dur
    CEventList m_time_sig_list;  // 0x71: numerator, denominator exponent
    CEventList m_key_sig_list;   // 0x72: tonic, mode
    std::map<uint32_t, std::string>* m_comments = nullptr;  // not owned
    int32_t m_comment_count = 0;
    MIDI_EXPORT_SETTINGS m_settings{};
    // At most this many threads write a big song's format 1 chunks; one writes them in turn.
    int m_threads = 8;
    uint32_t m_mode = 0;
    std::string m_file_name;
    int32_t m_error = 0;

private:
    int build(int mode);
    void add_metronome_track();
    void write_format0();
    void write_format1();
    void write_tempo_track();
    // Format 1 writes its track chunks one after the other, or for a big song side by side:
    // each chunk's start first, in track order, then their events on several threads, each
    // with a writer of its own that reads this writer's tracks and strike filter; the
    // chunks are then joined in track order. Both return the number of chunks.
    struct CHUNK {
        std::size_t track = 0;
        std::size_t length_at = 0;
        std::string bytes;   // its first `size` bytes written
        std::size_t size = 0;
    };
    std::size_t write_chunks_in_turn();
    std::size_t write_chunks_side_by_side(std::size_t workers);
    // The track's first event to write (also its cursor); null when it has none.
    EVENT32* chunk_cursor(std::size_t track);
    std::unique_ptr<CMidiFileExport> chunk_writer() const;
    // The chunk's head and the track's name, port and set-up; returns where its length goes.
    std::size_t write_chunk_start(std::size_t track);
    void write_chunk_body(CHUNK& chunk);
    void write_chunk_events(std::size_t track, std::size_t length_at);

    // ---- bytes: written at m_size into m_out, sized up front and grown when short ----
    void reserve_output();
    void ensure(std::size_t n) {
        if (m_out.size() - m_size < n) [[unlikely]] grow(n);
    }
    void grow(std::size_t n);
    void put(uint8_t b) {
        ensure(1);
        m_out[m_size++] = static_cast<char>(b);
    }
    void put_bytes(const void* p, std::size_t n) {
        ensure(n);
        std::memcpy(&m_out[m_size], p, n);
        m_size += n;
    }
    void put_var_len(uint32_t value);
    // Writes the variable-length number at p (room for four bytes); returns its length.
    static std::size_t put_var_len_at(char* p, uint32_t value);
    void put_be32_at(std::size_t at, uint32_t value);
    void write_delta();
    void write_text_meta(uint8_t type, const std::string& text);
    // Inline for the common case (a one-byte delta, room enough): called for almost every
    // byte written, where the call itself cost as much as the writing.
    void write_channel_msg(uint8_t status, uint8_t data1, uint8_t data2) {
        const uint32_t delta = m_current_clock - m_last_clock;
        if (delta >= 0x80 || m_out.size() - m_size < 4) [[unlikely]] {
            write_channel_msg_slow(status, data1, data2);
            return;
        }
        // One store for the four bytes; the fourth is counted only when it belongs.
        const uint32_t bytes = delta | uint32_t{status} << 8 | uint32_t{data1 & 0x7Fu} << 16 |
                               uint32_t{data2 & 0x7Fu} << 24;
        store_le32(m_out.data() + m_size, bytes);
        m_size += (status & 0xE0) == 0xC0 ? 3 : 4;   // program change and channel pressure have one data byte
        m_last_clock = m_current_clock;
    }
    static void store_le32(char* p, uint32_t v) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &v, 4);
        } else {
            for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(v >> (8 * i));
        }
    }
    void write_channel_msg_slow(uint8_t status, uint8_t data1, uint8_t data2);
    void write_controller(int controller, int value, int channel);
    void write_program(int program, int channel);
    void write_bend_range(int range, int channel);
    void write_tempo(const EVENT32& ev);
    void write_time_sig(const EVENT32& ev);
    void write_key_sig(const EVENT32& ev);
    std::size_t begin_track_chunk();
    void end_track_chunk(std::size_t length_at);

    // ---- tracks ----
    uint32_t effective_time(const CMidiExportTrack& track, const EVENT32& ev) const;
    void write_track_start(CMidiExportTrack& track, bool format1);
    void write_level(CMidiExportTrack& track);
    // Notes and channel messages, almost every event, inline; the rest out of line.
    [[gnu::always_inline]] void write_event(CMidiExportTrack& t, const EVENT32& ev) {
        const uint8_t status = ev.status;
        if (status < 0x80 || status > 0xEF) [[unlikely]] {
            write_other_event(t, ev);
            return;
        }
        const bool single = t.m_channel < 16;
        const uint8_t kind = status & 0xF0;
        if (kind == EV_NOTE_ON) {
            const int note = exported_note(ev.data1, t.m_transpose);
            const int velocity = clamp_7bit(ev.data2 + t.m_velocity_offset);
            const uint8_t out_channel = single ? t.m_channel : static_cast<uint8_t>(status & 0x0F);
            add_pending(ev.dur, static_cast<uint8_t>(note), out_channel);
            write_channel_msg(static_cast<uint8_t>(0x90 | out_channel), static_cast<uint8_t>(note),
                              static_cast<uint8_t>(velocity));
        } else if (single) {
            write_channel_msg(static_cast<uint8_t>(kind | t.m_channel), ev.data1, ev.data2);
        } else {
            if (kind == EV_CONTROLLER && ev.data1 == 7) t.m_channel_level[status & 0x0F] = ev.data2 & 0x7F;
            write_channel_msg(status, ev.data1, ev.data2);
        }
    }
    [[gnu::noinline]] void write_other_event(CMidiExportTrack& track, const EVENT32& ev);
    // A note's key after the track's transpose, folded into 0-127 by octaves.
    static int exported_note(int note, int transpose) {
        note += transpose;
        while (note > 127) note -= 12;
        while (note < 0) note += 12;
        return note;
    }
    // Format 1 writes each track as a chunk of its own, and players merge chunks at one
    // tick in chunk order (or any order): a note-off of one track where another track
    // strikes that key on that channel could come after the note-on and silence it.
    // Such note-offs are written one tick early. Only channels that more than one track
    // writes are looked at: a filter of their strikes answers most note-offs, the other
    // tracks' events the rest.
    void collect_shared_strikes();
    // The note-off's tick, a tick early where another track strikes the key there.
    uint64_t before_other_tracks_strike(uint64_t due, uint8_t note, uint8_t channel) const {
        if (due <= uint64_t{m_current_clock} + 1 || due < m_strike_base || due > UINT32_MAX) return due;
        const uint32_t tick = static_cast<uint32_t>(due);
        if (((tick - m_strike_base) >> m_strike_shift) >= m_strike_buckets) return due;
        const std::size_t bit = strike_bit(tick, channel, note);
        if (!(m_strike_bits[bit >> 6] >> (bit & 63) & 1)) return due;
        return other_track_strikes(tick, channel, note) ? due - 1 : due;
    }
    [[gnu::noinline]] bool other_track_strikes(uint32_t tick, uint8_t channel, uint8_t note) const;
    bool strikes_at(const CMidiExportTrack& track, uint32_t tick, uint8_t channel, uint8_t note) const;
    // These run for every note: inline, with the rare full table out of line.
    [[gnu::always_inline]] void add_pending(uint32_t duration, uint8_t note, uint8_t channel) {
        int32_t delay = static_cast<int32_t>(duration) - m_duration_trim;
        if (delay < m_min_duration) delay = m_min_duration;
        // A note keeps at least its first tick, also where the range's end cuts it: the
        // file ends at the range's end, so that is where its note-off goes.
        if (delay < 1) delay = 1;
        uint64_t due = uint64_t{m_current_clock} + static_cast<uint32_t>(delay);
        if (due > range_end()) due = range_end();
        if (m_strike_bits) [[unlikely]] due = before_other_tracks_strike(due, note, channel);
        // The table is full: the note-off due first is written now, so no note hangs.
        if (m_pending.size() >= MAX_PENDING) [[unlikely]] write_first_pending_cold();
        m_pending.push(due << 32 | m_pending_order++, static_cast<uint16_t>(note | channel << 8));
    }
    void write_first_pending() {
        const uint16_t p = m_pending.pop();
        write_channel_msg(static_cast<uint8_t>(0x80 | (p >> 8 & 0x0F)), static_cast<uint8_t>(p), 0);
    }
    [[gnu::noinline]] void write_first_pending_cold();
    void flush_note_offs() {
        while (earliest_due() <= m_current_clock) write_first_pending();
    }
    // The first tick after the range (the last tick a clock can name when the range has no end).
    uint64_t range_end() const { return std::min<uint64_t>(uint64_t{m_to} + 1, UINT32_MAX); }
    uint64_t earliest_due() const { return m_pending.empty() ? UINT64_MAX : m_pending.top_key() >> 32; }
    EVENT32* first_event_from(CMidiExportTrack& track, uint32_t clock);

    // ---- meta cursors (index into the list's events, -1 none) ----
    struct MetaCursor {
        CEventList* list = nullptr;
        int64_t index = -1;
        bool enabled = false;
    };
    void init_meta_cursor(MetaCursor& cursor, CEventList& list, bool enabled);
    // Writes the cursor's events due now; true when the cursor still exists.
    bool step_meta(MetaCursor& cursor, bool first_pass, int kind);
    uint64_t meta_next_clock(const MetaCursor& cursor) const;

    // The one-chunk merge's work space, kept between exports of one writer.
    static constexpr uint64_t NO_CLOCK = UINT64_MAX;
    static constexpr uint64_t MAX_SPAN = 1 << 16;
    struct MergeEntry {
        const EVENT32* event;
        uint32_t clock;
        uint32_t track;
    };
    struct MergeState {
        std::vector<uint64_t> next;   // the clock of each track's next event
        std::vector<MergeEntry> gathered, entries;
        std::vector<uint32_t> counts;
        uint64_t span = 64;   // clocks taken at once
    };
    MergeState m_merge;

    uint8_t m_channel_done[32][17]{};
    uint32_t m_current_clock = 0;
    uint32_t m_last_clock = 0;
    uint32_t m_lead_in_clocks = 0;
    std::vector<std::unique_ptr<CMidiExportTrack>> m_export_tracks;
    // The tracks a chunk's note-offs look into: this writer's, or the exporting writer's.
    const std::vector<std::unique_ptr<CMidiExportTrack>>* m_tracks = &m_export_tracks;
    // While format 1 is written: the tracks that strike notes on each shared channel, and
    // a filter of their strikes, a bit for each channel, bucket of ticks and key's low
    // three bits (bit (channel * m_strike_buckets + bucket) << 3 | key & 7, the bucket
    // (tick - m_strike_base) >> m_strike_shift): a clear bit says no strike is there.
    std::vector<int32_t> m_channel_tracks[16];
    std::vector<uint64_t> m_strike_filter;
    const uint64_t* m_strike_bits = nullptr;   // the filter's words while there is one (or the exporting writer's)
    uint32_t m_strike_base = 0;
    int m_strike_shift = 0;
    std::size_t m_strike_buckets = 0;
    std::size_t strike_bit(uint32_t tick, uint32_t channel, uint32_t key) const {
        return (channel * m_strike_buckets + ((tick - m_strike_base) >> m_strike_shift)) << 3 | (key & 7);
    }
    int32_t m_chunk_track = -1;                                // the track format 1 is writing
    // The note-offs still to write, keyed by due clock and then the order of their notes
    // (so that note-offs due together go out in that order); the value is note | channel << 8.
    DueQueue<uint16_t> m_pending;
    uint32_t m_pending_order = 0;
    int32_t m_duration_trim = 0;   // the settings' note length trim and shortest note, read once
    int32_t m_min_duration = 0;
    std::string m_out;
    std::size_t m_size = 0;
};

// The SMF key signature bytes of a tonic (0-11) and mode (0-6): sharps (+) or
// flats (-), and 1 for minor.
void midi_key_signature(int tonic, int mode, int8_t& sharps_flats, uint8_t& minor);
