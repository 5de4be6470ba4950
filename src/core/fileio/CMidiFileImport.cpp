/*
 * Loads a Standard MIDI File into memory from a path, a byte buffer or the clipboard, and turns
 * its track chunks into event lists at 120 clocks per quarter note. One of the read calls must
 * fill m_file_data before parse() runs. parse() checks the header, walks the chunks and hands each
 * MTrk body to decode_track(), which sends meta events straight to the track's lists and channel
 * events to decode buffers. Those buffers, the open-note table and the chunk bounds are members
 * shared from chunk to chunk, so decode_track() resets them on entry. store_decoded() then moves
 * or copies the buffers into the track, and finish_track() works out which channel it uses.
 */
#include "core/fileio/CMidiFileImport.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/fileio/CFile.h"
#include "core/fileio/midi_clipboard.h"
#include "core/model/CTempoEventList.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

namespace {

// Raised by the byte readers when a read would pass the end of the chunk.
struct OutOfData {};

// Bounds-checked reading of one chunk. A failed read throws instead of returning a code, so the
// decoder needs a single handler at its end.
class ByteReader {
public:
    ByteReader(const uint8_t*& cursor, const uint8_t* end) : m_p(cursor), m_end(end) {}
    std::size_t left() const { return static_cast<std::size_t>(m_end - m_p); }
    // Looks without consuming. The check comes before the access, so looking exactly at the end
    // throws too.
    uint8_t peek(std::size_t ahead = 0) const {
        if (left() <= ahead) throw OutOfData{};
        return m_p[ahead];
    }
    uint8_t byte() {
        const uint8_t b = peek();
        ++m_p;
        return b;
    }
    // Compares with the bytes left rather than adding to the pointer first, so a huge length
    // cannot carry the cursor past the end.
    void skip(uint64_t n) {
        if (n > left()) throw OutOfData{};
        m_p += n;
    }
    // At most four bytes; a fifth continuation byte is malformed.
    uint32_t var_len() {
        // Each byte adds seven bits, highest first, and a clear top bit ends the number: 0x83 0x60
        // gives 3, then 3 * 128 + 96 = 480.
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = byte();
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) return value;
        }
        throw OutOfData{};
    }
    const uint8_t* here() const { return m_p; }

private:
    // A reference, so the caller's own cursor moves with every read.
    const uint8_t*& m_p;
    const uint8_t* m_end;
};

// The bytes are widened to unsigned before shifting, because a first byte of 0x80 or more shifted
// by 24 would not fit a signed int.
uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

}  // namespace

CMidiFileImport::CMidiFileImport() = default;
CMidiFileImport::~CMidiFileImport() = default;

// Scales ticks to clocks, rounding down and holding at the 32-bit maximum: at 480 ticks and 120
// clocks per quarter, 1000 ticks give 250 and 479 give 119. A division of 0 gives 0 rather than
// dividing by it.
uint32_t CMidiFileImport::ticks_to_clocks(uint64_t ticks, uint32_t division, uint32_t clocks_per_quarter) {
    if (division == 0) return 0;
    if (division == clocks_per_quarter) return ticks > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(ticks);
    const uint64_t c = ticks * clocks_per_quarter / division;
    return c > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(c);
}

int CMidiFileImport::read_file() {
    if (m_file_name.empty()) return set_error_text_f("No file name to read.");
    std::error_code ec;
    // Directories are ruled out first, since on some platforms fopen succeeds on one and the
    // failure shows up only when reading.
    std::FILE* f = std::filesystem::is_directory(m_file_name, ec) ? nullptr : std::fopen(m_file_name.c_str(), "rb");
    if (!f) {
        // fopen was not called for a directory, so errno would say nothing about it and the cause
        // is supplied here.
        const int err = std::filesystem::is_directory(m_file_name, ec) ? EISDIR : errno;
        return set_error_text_f("Unable to read %s.\n%s", m_file_name.c_str(),
                                get_file_exception_text(CFile::cause_from_errno(err)).c_str());
    }
    int code = ERR_NO_ERROR;
    // The resize can throw, and catching it here lets control reach the fclose below on each path.
    try {
        std::fseek(f, 0, SEEK_END);
        const long length = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        if (length < 0) {
            code = set_error_text_f("Unable to read %s.\n%s", m_file_name.c_str(), get_file_exception_text(14).c_str());
        } else if (length == 0) {
            code = set_error_text_f("%s is an empty file.", m_file_name.c_str());
        } else {
            // Emptying the buffer first spares resize from copying old contents when it has to
            // reallocate.
            m_file_data.clear();
            m_file_data.resize(static_cast<std::size_t>(length));
            if (std::fread(m_file_data.data(), 1, m_file_data.size(), f) != m_file_data.size()) {
                m_file_data.clear();
                code = set_error_text_f("Unable to read %s.\nFile size mismatch.", m_file_name.c_str());
            }
        }
    } catch (const std::exception&) {
        m_file_data.clear();
        code = set_error_text_f("Unable to read %s. Probably cause: out of memory.", m_file_name.c_str());
    }
    std::fclose(f);
    return code;
}

// Keeps its own copy of the bytes, so the caller may release them afterwards. A null pointer is
// reported like an empty buffer.
int CMidiFileImport::read_bytes(const uint8_t* data, std::size_t size) {
    m_file_data.clear();
    if (!data || size == 0) return set_error_text_f("%s is an empty file.", "Clipboard");
    try {
        m_file_data.assign(data, data + size);
    } catch (const std::bad_alloc&) {
        return set_error_text_f("Unable to read %s. Probably cause: out of memory.", "Clipboard");
    }
    return ERR_NO_ERROR;
}

// Returns 1 when data was taken and 0 otherwise, unlike the error codes of the other two readers,
// and sets no error text itself.
int CMidiFileImport::read_clipboard() {
    m_file_data.clear();
    std::string bytes;
    if (!read_smf_clipboard_data(bytes) || bytes.empty()) return 0;
    try {
        m_file_data.assign(bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        m_file_data.clear();
        return 0;
    }
    return 1;
}

// With nothing loaded this succeeds and leaves earlier results alone. Otherwise the tracks of a
// previous parse are dropped once the header signature has matched.
int CMidiFileImport::parse() {
    if (m_file_data.empty()) return ERR_NO_ERROR;
    const uint8_t* data = m_file_data.data();
    const std::size_t size = m_file_data.size();
    static const uint8_t head[8] = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    // The header length must be exactly 6, which is why the chunk walk can start at the fixed
    // offset 14.
    if (size < 14 || std::memcmp(data, head, 8) != 0) return set_error_text_f("Invalid MIDI file header.");
    m_format = m_track_count = m_division = -1;
    m_decoded_tracks.clear();
    m_format = be16(data + 8);
    m_track_count = be16(data + 10);
    m_division = be16(data + 12);
    if (m_format == 0) {
        if (m_track_count != 1) return set_error_text_f("Invalid track count in format 0 MIDI file.");
        // A track has one set of start settings, but the single chunk of format 0 can mix sixteen
        // channels, so their controllers and programs stay events. The switch stays off on this
        // object afterwards.
        m_take_start_settings = 0;
    } else if (m_format != 1) {
        return set_error_text_f("Unsupported MIDI file format.");
    }
    // Time code divisions (top bit set) and a division of 0 have no ticks per quarter note.
    if (m_division == 0 || (m_division & 0x8000)) return set_error_text_f("Unsupported MIDI file division.");

    try {
        std::size_t pos = 14;
        int chunk_index = 0;
        int read = 0;
        // Stops at the declared track count or at the end of the data, whichever comes first. A
        // file with fewer tracks than declared is accepted, and bytes after the last counted track
        // are ignored.
        while (read < m_track_count && pos < size) {
            if (size - pos < 8) return set_error_text_f("Invalid MIDI file.");
            const uint8_t* chunk = data + pos;
            const uint64_t length = be32(chunk + 4);
            // The subtraction cannot wrap, because at least 8 bytes were found to remain just
            // above.
            if (length > size - pos - 8) {
                if (std::memcmp(chunk, "MTrk", 4) == 0)
                    return set_error_text_f("%s\nError processing track %i", "Invalid MIDI File.", chunk_index);
                return set_error_text_f("Invalid MIDI file.");
            }
            pos += 8;
            const uint8_t* end = data + pos + length;
            // Chunks of other types are stepped over and count neither as read nor in the index
            // used by error messages.
            if (std::memcmp(chunk, "MTrk", 4) != 0) {
                pos += static_cast<std::size_t>(length);
                continue;
            }
            auto track = std::make_unique<CMidiImportTrack>();
            const uint8_t* cursor = data + pos;
            if (!decode_track(*track, end, cursor)) {
                // Copied before the next call, which rewrites the error text that would otherwise
                // be its own argument.
                const std::string message = g_error_text;
                m_decoded_tracks.clear();
                return set_error_text_f("%s\nError processing track %i", message.c_str(), chunk_index);
            }
            pos += static_cast<std::size_t>(length);
            ++chunk_index;
            ++read;
            // A track without content is dropped but has already been counted, so the index in an
            // error message counts MTrk chunks and may differ from the position in
            // m_decoded_tracks.
            if (track->has_content()) m_decoded_tracks.push_back(std::move(track));
        }
        for (auto& t : m_decoded_tracks) finish_track(*t);
    } catch (const std::bad_alloc&) {
        m_decoded_tracks.clear();
        return set_error_text_f("Insufficient memory to import MIDI file.");
    }
    return ERR_NO_ERROR;
}

// Sets m_channel_used: 255 means none seen yet, 0 to 15 the sole channel, 16 several. Events on
// channel 3 alone give 3; events on 3 and 9 give 16. Split tracks are judged by which channel
// lists exist, others by scanning the events.
void CMidiFileImport::finish_track(CMidiImportTrack& t) {
    if (!t.m_by_channel.empty()) {
        for (std::size_t c = 0; c < t.m_by_channel.size(); ++c)
            if (t.m_by_channel[c]) t.m_channel_used = t.m_channel_used == 255 ? static_cast<uint8_t>(c) : 16;
        return;
    }
    const CEventList& list = t.m_channel_events;
    // Leaves out the closing End Of Track. Writing i + 1 < count rather than i < count - 1 keeps
    // an empty list from wrapping around to a huge bound.
    for (uint32_t i = 0; i + 1 < list.count(); ++i) {
        const uint8_t s = list[i].status;
        if (s < 0x80 || s > 0xEF) continue;
        const uint8_t c = s & 0x0F;
        if (t.m_channel_used == 255) {
            t.m_channel_used = c;
        } else if (t.m_channel_used != c) {
            t.m_channel_used = 16;
            break;
        }
    }
}

// A channel's buffer grows to what the channel's pace so far foretells for the whole
// chunk, and an eighth more: a channel that keeps its pace is allocated about once
// rather than doubled and copied over and over. `at`: how far the chunk is decoded.
void CMidiFileImport::add_event(const EVENT32& ev, const uint8_t* at) {
    MidiDecodeBuffer& to = decoded(ev.status);
    // Unsplit tracks skip this, as decode_track() has reserved their one buffer from the chunk
    // size.
    if (routing() && to.size() == to.capacity()) {
        // At least 1, because it is the divisor below.
        const auto done = std::max<std::size_t>(1, static_cast<std::size_t>(at - m_chunk_begin));
        const auto foreseen = to.size() * static_cast<std::size_t>(m_chunk_end - m_chunk_begin) / done;
        // A full buffer of 1000 events after 10,000 of 100,000 bytes foretells 10,000, and with
        // the eighth reserves 11,250. Near the chunk's end the forecast barely exceeds the size,
        // so the factor 3/2 keeps growth from shrinking to tiny steps; 256 covers a channel's
        // first event.
        to.reserve(std::max({foreseen + foreseen / 8, to.capacity() * 3 / 2, std::size_t{256}}));
    }
    to.push_back(ev);
}

// A note-on joins the decoded events with the default length; a note-off gives the
// length to the oldest note-on still open on its channel and note (256 kept open at most).
void CMidiFileImport::open_note(const EVENT32& on, const uint8_t* at) {
    // Must come before add_event(): the buffer's size is the index the note is about to get. An
    // index is remembered, not a pointer, because the buffer can move when it grows.
    m_open_notes.open(on.status, on.data1, static_cast<uint32_t>(decoded(on.status).size()));
    add_event(on, at);
}

void CMidiFileImport::close_note(const EVENT32& off) {
    const uint32_t index = m_open_notes.close(off.status, off.data1);
    // A note-off with no open note is dropped. Note-offs are never stored as events; they survive
    // only as the length of their note.
    if (index == m_open_notes.NONE) return;
    EVENT32& on = decoded(off.status)[index];
    const int64_t length = int64_t(off.clocks) - int64_t(on.clocks);
    // A note on at clock 120 and off at 300 gets 180. An off at the same clock gives the minimum
    // duration, and anything above 65535 is cut to what the 16-bit field holds.
    on.dur = length < g_min_event_duration ? g_min_event_duration : static_cast<uint16_t>(std::min<int64_t>(length, 65535));
}

// The decoded events into a list, closed by its End Of Track. The one chunk of a format 0
// file gives its arrays away (a channel's only while it is no more than a quarter
// unused); the many chunks of format 1 are copied, each at its size, and the buffer
// serves the next chunk.
void CMidiFileImport::store_decoded(MidiDecodeBuffer& from, CEventList& list) {
    list.free_events();
    const auto n = static_cast<uint32_t>(from.size());
    // No events means an empty list, without even an End Of Track.
    if (n == 0) return;
    // For 1000 events a channel's buffer may have a capacity of up to 1506 and still be given
    // away; beyond that the slack would stay allocated with the song, so the events are copied.
    const bool snug = !routing() || from.capacity() <= std::size_t(n) + n / 4 + 256;
    if (m_format == 0 && snug && from.capacity() <= CEventList::max_events()) {
        from.reserve(std::size_t(n) + 1);
        from.push_back(EVENT32{});
        make_end_of_track(from[n], from[n - 1].clocks);
        std::size_t capacity = 0;
        // Ownership of the array passes from the buffer to the list, which is told the real
        // capacity as well as the count.
        EVENT32* events = from.release(capacity);
        list.set_events(events, n + 1, static_cast<uint32_t>(capacity));
        return;
    }
    EVENT32* events = list.allocate_events(n + 1);
    // A raw copy, so EVENT32 must stay trivially copyable.
    std::memcpy(events, from.data(), std::size_t(n) * sizeof(EVENT32));
    events[n] = EVENT32{};   // the allocation is uninitialised; a saved song would carry its bytes
    make_end_of_track(events[n], events[n - 1].clocks);
    list.set_events(events, n + 1, n + 1);
}

// Makes lists for channels that received events and leaves the other entries null. The array
// itself is created at the first such channel, so an empty m_by_channel means no channel events;
// finish_track() relies on both.
void CMidiFileImport::store_channels(CMidiImportTrack& t) {
    for (std::size_t c = 0; c < m_channel_decoded.size(); ++c) {
        MidiDecodeBuffer& from = m_channel_decoded[c];
        if (from.size() == 0) continue;
        if (t.m_by_channel.empty()) t.m_by_channel.resize(m_channel_decoded.size());
        t.m_by_channel[c] = std::make_unique<CEventList>();
        store_decoded(from, *t.m_by_channel[c]);
    }
}

// Decodes one chunk body from cursor to end. Returns 1 on success, or 0 with the error text set,
// in which case parse() discards the half-filled track.
int CMidiFileImport::decode_track(CMidiImportTrack& t, const uint8_t* end, const uint8_t*& cursor) {
    m_decoded.clear();
    for (MidiDecodeBuffer& b : m_channel_decoded) b.clear();
    m_open_notes.clear();
    m_chunk_begin = cursor;
    m_chunk_end = end;
    // Left empty when not splitting by channel, which also switches off the per-channel capture
    // further down.
    if (routing() && m_take_channel_settings) t.m_channel_settings.assign(16, TRACK_START_SETTINGS{});
    // A stored event takes four bytes of the chunk or more (a note eight, with its note-off).
    if (!routing()) m_decoded.reserve(static_cast<std::size_t>(end - cursor) / 4);
    ByteReader in(cursor, end);
    uint64_t ticks = 0;
    uint8_t running = 0;
    const uint32_t division = static_cast<uint32_t>(m_division);
    // Converts the running total, not each delta, so rounding does not build up: at 96 ticks per
    // quarter, four deltas of 1 tick reach clock 5, whereas adding up converted deltas would give
    // 4.
    auto clock_now = [&] { return ticks_to_clocks(ticks, division, 120); };
    // Keeps at most 511 bytes and cuts at the first zero byte, while the cursor still passes the
    // whole text.
    auto read_text = [&](uint32_t length) {
        const uint8_t* p = in.here();
        // Skipping first does the bounds check before the text is touched.
        in.skip(length);
        std::size_t n = std::min<std::size_t>(length, 511);
        const void* zero = std::memchr(p, 0, n);
        if (zero) n = static_cast<std::size_t>(static_cast<const uint8_t*>(zero) - p);
        m_last_text.assign(reinterpret_cast<const char*>(p), n);
    };
    try {
        while (in.here() < end) {
            const uint32_t delta = in.var_len();
            const bool end_of_track = in.peek() == 0xFF && in.peek(1) == 0x2F;
            // The delta in front of End Of Track is not added. That event itself falls to the
            // default case below, and the loop runs on to the end of the chunk.
            if (!end_of_track) ticks += delta;
            const uint8_t first = in.peek();
            if (first == 0xFF) {
                in.byte();
                const uint8_t type = in.byte();
                const uint32_t length = in.var_len();
                // Guarantees the whole body is present, so the cases below may index it after
                // checking only its length.
                if (length > in.left()) throw OutOfData{};
                const uint8_t* body = in.here();
                const uint32_t clock = clock_now();
                switch (type) {
                    case 0x01: read_text(length); t.meta().texts.append_text(clock, m_last_text); break;
                    case 0x02: read_text(length); t.meta().rights_notices.append_text(clock, m_last_text); break;
                    // Assigned rather than appended, so a later name replaces an earlier one.
                    case 0x03: read_text(length); t.m_track_name = m_last_text; break;
                    case 0x04: read_text(length); t.meta().instrument_names.append_text(clock, m_last_text); break;
                    case 0x05: read_text(length); t.meta().lyrics.append_text(clock, m_last_text); break;
                    case 0x06: read_text(length); t.meta().markers.append_text(clock, m_last_text); break;
                    case 0x07: read_text(length); t.meta().cue_points.append_text(clock, m_last_text); break;
                    case 0x21:
                        // Stored as 1 to 32: port 0 becomes 1, 31 becomes 32, and 32 wraps to 1.
                        if (length >= 1 && g_settings_values.midi_file_import_track_port)
                            t.m_port_prefix = static_cast<uint8_t>(body[0] % 32 + 1);
                        in.skip(length);
                        break;
                    case 0x51: {
                        // A body that is too short fails the whole import, whereas an unusable
                        // value in a complete body merely drops the event.
                        if (length < 3) throw OutOfData{};
                        const uint32_t us = (uint32_t{body[0]} << 16) | (uint32_t{body[1]} << 8) | body[2];
                        in.skip(length);
                        // Zero is dropped because it is the divisor of the tempo below.
                        if (us == 0) break;
                        // The nearest whole tempo: truncating turned 74 bpm written as 810,811 us into 73.
                        const int bpm = CTempoEventList::clamp_tempo(static_cast<int>((60000000u + us / 2) / us));
                        t.meta().tempo_events.append_event(clock, EV_TEMPO, 0, 0, static_cast<uint16_t>(bpm));
                        break;
                    }
                    case 0x58: {
                        if (length < 2) throw OutOfData{};
                        const uint8_t numerator = body[0], exponent = body[1];
                        in.skip(length);
                        // Denominators beyond 32 do not exist in the song's map.
                        if (numerator == 0 || exponent > 5) break;
                        EVENT32 ev{};
                        ev.clocks = clock;
                        ev.status = EV_TIME_SIG;
                        ev.data1 = numerator;
                        ev.data2 = static_cast<uint8_t>(1u << exponent);
                        // The clocks in one beat, from 480 in a whole note: 6/8 has exponent 3, so
                        // data2 is 8 and the beat is 480 >> 3 = 60.
                        ev.dur = static_cast<uint16_t>(480u >> exponent);
                        t.meta().time_sig_events.append(ev);
                        break;
                    }
                    case 0x59: {
                        if (length < 2) throw OutOfData{};
                        // The count is signed, with flats negative: byte 0xFD means three flats.
                        int sf = static_cast<int8_t>(body[0]);
                        const uint8_t minor = body[1];
                        in.skip(length);
                        // Keeps the index within the eight entries of either table.
                        sf = std::clamp(sf, -7, 7);
                        static const uint8_t sharps[8] = {0, 7, 2, 9, 4, 11, 6, 1};
                        static const uint8_t flats[8] = {0, 5, 10, 3, 8, 1, 6, 11};
                        int root = sf >= 0 ? sharps[sf] : flats[-sf];
                        EVENT32 ev{};
                        ev.clocks = clock;
                        ev.status = EV_KEY_SIG;
                        if (minor) {
                            // The relative minor lies nine semitones above the major root: two
                            // sharps give 2 (D), and (2 + 9) % 12 = 11 (B).
                            root = (root + 9) % 12;
                            ev.data2 = 5;
                        }
                        ev.data1 = static_cast<uint8_t>(root);
                        ev.flags = sf < 0 ? KEY_SIG_FLATS : 0;
                        t.meta().key_sig_events.append(ev);
                        break;
                    }
                    default: in.skip(length); break;
                }
                continue;
            }
            // System exclusive data is skipped whole. It also cancels running status, which meta
            // events leave in force here.
            if (first == 0xF0 || first == 0xF7) {
                in.byte();
                in.skip(in.var_len());
                running = 0;
                continue;
            }
            // Without the top bit this is already a data byte under running status; it is left
            // unread so that it becomes d1 below.
            if (first & 0x80) {
                running = first;
                in.byte();
            }
            // Data bytes with no status to belong to, at the start or after a system message, are
            // passed over two at a time.
            if (running == 0) {
                in.skip(2);
                continue;
            }
            // System messages are dropped after their data: one byte for 0xF1 and 0xF3, two for
            // 0xF2, none for the rest.
            if (running >= 0xF0) {
                if (running == 0xF1 || running == 0xF3)
                    in.skip(1);
                else if (running == 0xF2)
                    in.skip(2);
                running = 0;
                continue;
            }
            const uint8_t kind = running & 0xF0;
            const uint8_t channel = running & 0x0F;
            const uint8_t d1 = in.byte() & 0x7F;
            // Program change and channel pressure carry a single data byte; reading a second would
            // swallow the next delta time.
            const bool two = kind != 0xC0 && kind != 0xD0;
            const uint8_t d2 = two ? (in.byte() & 0x7F) : 0;
            const uint32_t clock = clock_now();
            EVENT32 ev{};
            ev.clocks = clock;
            ev.status = running;
            ev.data1 = d1;
            ev.data2 = d2;
            ev.dur = 1;
            // A note-on with velocity 0 is a note-off by MIDI convention. Both forms are given the
            // same 0x80 status before the lookup.
            if (kind == 0x80 || (kind == 0x90 && d2 == 0)) {
                ev.status = static_cast<uint8_t>(0x80 | channel);
                close_note(ev);
                continue;
            }
            if (kind == 0x90) {
                // Half a quarter note, which stands if no note-off ever arrives.
                ev.dur = 60;
                open_note(ev, in.here());
                continue;
            }
            // Tried before the track-wide slots, and an event that is taken is not stored. Clock 0
            // covers ticks that round down to it: at 480 per quarter, ticks 0 to 3.
            if (clock == 0 && !t.m_channel_settings.empty() && t.m_channel_settings[channel].take(ev)) continue;
            if (kind == 0xB0 && clock == 0 && m_take_start_settings) {
                uint8_t* slot = nullptr;
                switch (d1) {
                    case 0: slot = &t.m_start_bank_msb; break;
                    case 32: slot = &t.m_start_bank_lsb; break;
                    case 7: slot = &t.m_start_volume; break;
                    case 10: slot = &t.m_start_pan; break;
                    case 91: slot = &t.m_start_reverb; break;
                    case 93: slot = &t.m_start_chorus; break;
                    default: break;
                }
                // The slot takes the place of the event, and a repeated controller at clock 0
                // overwrites it, so the last value counts.
                if (slot) {
                    *slot = d2;
                    continue;
                }
            }
            if (kind == 0xC0 && clock == 0 && m_take_start_settings) {
                t.m_start_program = d1;
                continue;
            }
            if (kind == 0xC0 || kind == 0xD0) ev.data2 = 0;
            add_event(ev, in.here());
        }
    } catch (const OutOfData&) {
        // Reached for reads past the end as well as for malformed lengths and short meta bodies,
        // since they all raise OutOfData.
        set_error_text_f("Invalid MIDI File.");
        return 0;
    }
    if (cursor != end) {
        set_error_text_f("Invalid MIDI file.");
        return 0;
    }
    if (routing())
        store_channels(t);
    else
        store_decoded(m_decoded, t.m_channel_events);
    return 1;
}
