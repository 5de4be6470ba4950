/*
 * Turns a song file stamped version 4 or lower into the current song model. load_old_format_song,
 * once registered, ties a converter to the song and file and runs load_song. That reads a
 * fixed-size header, sends versions up to 2 through their own conversion first, and copies the
 * header fields into the song and its tracks. For versions 3 and 4 the measure, track, band and
 * tempo data are then read in file order. The later steps work from these shared buffers: measures
 * become event lists, and punch and loop ranges come last because they need the finished time
 * signatures. The buffers are released however the load ends.
 */
#include "core/legacy/COldFormatConverter.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/fileio/CFile.h"
#include "core/fileio/song_files.h"
#include "core/legacy/old_style_records.h"
#include "core/legacy/old_text.h"
#include "core/model/CKeySigEventList.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr const char* INVALID_OLD_FILE = "Invalid version 4 or earlier .cmp file.";

// Header offsets of the version 3/4 layout.
enum : uint32_t {
    H_VERSION = 19,
    // The text fields lie end to end, so each width follows from the next offset: 20 + 64 = 84 and
    // 276 + 62 = 338.
    H_TITLE = 20,
    H_AUTHOR = 84,
    H_INSTRUCTIONS = 148,
    H_COPYRIGHT = 212,
    H_SUBTITLE = 276,
    H_COMMENTS = 338,
    H_SHOW_INFO = 1362,
    // The first of six consecutive bytes, 1363 to 1368, which convert_song_and_tracks reads one by
    // one.
    H_SYNC = 1363,
    H_SYNC_FLAG = 1369,
    H_BLOCK_COUNT = 1382,
    H_START_TEMPO = 1384,
    H_PUNCH_IN = 1386,
    H_PUNCH_OUT = 1388,
    H_LOOP_FROM = 1398,
    H_LOOP_TO = 1400,
    H_LOOPING_OFF = 1410,
    H_PLAY_LEAD_IN = 1411,
    H_RECORD_LEAD_IN = 1412,
    H_ONE_BASS_TRACK = 1433,
    H_TRANSPOSE = 1434,
    H_PROGRESSION_FLAG = 1435,
    H_REALIGN_EVERY = 1436,
    H_REALIGN_CHORDS = 1437,
    H_REALIGN_TIME_SIGS = 1438,
    // From here on come arrays with one element per track. Their spacing fits 256 elements: 1459 +
    // 4 * 256 = 2483 for the sizes, and 2995 + 65 * 256 = 19635 for the names.
    H_TRACK_SIZE = 1459,
    H_TRACK_KIND = 2483,
    H_TRACK_NAME = 2995,
    H_STYLE_PATCH = 19635,
    H_PATCH = 36275,
    H_FIXED_NOTE = 36531,
    H_BANK = 36787,
    H_CHANNEL = 37299,
    H_PORT = 37555,
    H_MUTE_SOLO = 37811,
    H_LEVEL = 38067,
    H_VELOCITY = 38323,
    H_PAN = 38579,
    H_REVERB = 38835,
    H_CHORUS = 39091,
    H_TRANSPOSE_T = 39347,
    H_COMPOSER_TYPE = 39603,
    H_TIME_SHIFT = 39859,
};

// Measure block offsets.
enum : uint32_t {
    MB_TIME_CODE = 4,
    MB_KEY_TONIC = 5,
    MB_KEY_MODE = 6,
    MB_NEXT_CLOCK = 10,
    MB_PART_NAME = 14,
    MB_COMMENT = 47,
    // Two bytes per slot up to 160, then one flag byte per slot up to 184: room for 24 slots in
    // both.
    MB_CHORDS = 112,
    MB_SLOT_FLAGS = 160,
    MB_BAND_STYLE = 184,
};

// Joining single bytes, low byte first, works at odd offsets such as 1459 and on a host of any
// byte order.
uint16_t get_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t get_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

int invalid_file() { return set_error_text_f("%s", INVALID_OLD_FILE); }

// Runs free_buffers however the load ends, exceptions included.
struct BufferRelease {
    // A reference, so the converter has to outlive this object.
    COldFormatConverter& converter;
    ~BufferRelease() { converter.free_buffers(); }
};

}  // namespace

// The header gets its full size here, and the header readers index it without a bounds check.
COldFormatConverter::COldFormatConverter() : m_header(OLD_HEADER_SIZE, 0), m_v2_style_area(V2_STYLE_AREA_SIZE, 0) {}

COldFormatConverter::~COldFormatConverter() { free_buffers(); }

void COldFormatConverter::clear_header() { std::fill(m_header.begin(), m_header.end(), uint8_t{0}); }

// Swapping with an empty temporary gives the memory back, where clear() would keep the capacity.
// It can be called repeatedly, and it leaves m_header alone.
void COldFormatConverter::free_buffers() {
    std::vector<uint8_t>().swap(m_measure_blocks);
    for (auto& track : m_track_data) std::vector<uint8_t>().swap(track);
    std::vector<OLD_BAND_ENTRY>().swap(m_band_records);
    std::vector<uint8_t>().swap(m_tempo_records);
    m_tempo_record_count = 0;
    m_loading_song = 0;
}

// The converter stays with the song and may load again, so nothing from an earlier file may
// remain. The zeroed header also decides what a short file yields for fields it does not reach.
void COldFormatConverter::reset() {
    free_buffers();
    clear_header();
}

uint16_t COldFormatConverter::header_u16(uint32_t offset) const { return get_u16(&m_header[offset]); }
uint32_t COldFormatConverter::header_u32(uint32_t offset) const { return get_u32(&m_header[offset]); }

std::string COldFormatConverter::header_string(uint32_t offset, uint32_t width) const {
    return old_field_text(&m_header[offset], width);
}

// Whole blocks only: the division drops a partial one at the end.
uint32_t COldFormatConverter::measure_block_count() const {
    return static_cast<uint32_t>(m_measure_blocks.size() / OLD_MEASURE_BLOCK_SIZE);
}

// Succeeds only when all count bytes were read; if the file has too few left, it fails before
// reading.
bool COldFormatConverter::read_exact(void* buffer, uint64_t count) {
    if (count == 0) return true;
    // The count comes from the file: never ask for more than is left of it.
    const uint64_t length = m_file->get_length();
    const uint64_t position = m_file->get_position();
    // Written as a subtraction because position + count could wrap for a huge count; the first
    // test keeps the subtraction from wrapping.
    if (position > length || count > length - position) return false;
    auto* out = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        // The file's read call works with 32-bit counts, so larger requests go in pieces of at
        // most 1 GiB.
        const uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(count, 1u << 30));
        const uint32_t got = m_file->read(out, chunk);
        if (got != chunk) return false;
        out += got;
        count -= got;
    }
    return true;
}

// Gives 1 for a recognised file and 0 otherwise. A file shorter than the header is not refused
// here; its missing tail keeps the zeros from reset. A full read leaves the position just behind
// the header, where read_v4_blocks goes on.
int COldFormatConverter::read_old_header(uint8_t* version, uint8_t* byte18, uint8_t* byte15, uint8_t* byte16,
                                         uint8_t* byte17) {
    m_file->seek_to_begin();
    uint32_t done = 0;
    while (done < OLD_HEADER_SIZE) {
        const uint32_t got = m_file->read(m_header.data() + done, OLD_HEADER_SIZE - done);
        if (got == 0) break;
        done += got;
    }
    // Four bytes are compared, so the zero that ends the literal must be in the file as well.
    if (std::memcmp(m_header.data(), "CMP", 4) != 0) return 0;
    // The other four outputs are filled only when version is asked for too.
    if (version) {
        *version = m_header[H_VERSION];
        if (byte18) *byte18 = m_header[18];
        if (byte15) *byte15 = m_header[15];
        if (byte16) *byte16 = m_header[16];
        if (byte17) *byte17 = m_header[17];
    }
    return 1;
}

// Returns 0 on success. Each step runs only while result is still 0, and the order matters because
// later steps read what earlier ones stored.
int COldFormatConverter::load_song() {
    if (!m_song || !m_file) return invalid_file();
    BufferRelease release{*this};
    reset();
    // Set after reset, because free_buffers puts it back to 0.
    m_loading_song = 1;
    if (!m_song->m_isr_song) return set_error_text_f("Unable to get isr song ptr in load.");

    uint8_t version = 0, b18 = 0, b15 = 0, b16 = 0, b17 = 0;
    if (!read_old_header(&version, &b18, &b15, &b16, &b17)) return invalid_file();
    if (version > 4) return set_error_text_f("Invalid file, old format file is stamped version 5 or greater.");

    int result = 0;
    bool tempo_from_header = version == 3;
    if (version <= 2) {
        // Reading the header moved the position, and this conversion starts from the beginning of
        // the file.
        m_file->seek_to_begin();
        result = convert_v2_v3_song();
        if (result == 0) result = compact_used_tracks();
        tempo_from_header = result == 0;
    }
    if (result == 0) result = convert_song_and_tracks();
    if (result == 0 && version >= 3) result = read_v4_blocks();
    if (result == 0) result = convert_meta_events();
    if (result == 0) result = convert_punch_and_loop();
    // Comes after convert_meta_events, which may empty the tempo list and would wipe out an
    // earlier start tempo. Version 4 does not use the header's value.
    if (tempo_from_header) m_song->m_tempo_list.set_start_tempo(header_u16(H_START_TEMPO));
    return result;
}

// Needs only m_header, already in the version 3/4 layout, and has no failure path.
int COldFormatConverter::convert_song_and_tracks() {
    CSong& song = *m_song;
    song.m_title = header_string(H_TITLE, 64);
    song.m_author = header_string(H_AUTHOR, 64);
    song.m_instructions = header_string(H_INSTRUCTIONS, 64);
    song.m_copyright = header_string(H_COPYRIGHT, 64);
    song.m_subtitle = header_string(H_SUBTITLE, 62);
    song.m_comments = header_string(H_COMMENTS, 1024);
    song.m_show_info_on_open = m_header[H_SHOW_INFO];
    SYNC_SETTINGS& sync = song.m_sync_settings;
    sync.clock_source = m_header[H_SYNC];
    sync.smpte_format = m_header[H_SYNC + 1];
    sync.offset_hours = m_header[H_SYNC + 2];
    sync.offset_minutes = m_header[H_SYNC + 3];
    sync.offset_seconds = m_header[H_SYNC + 4];
    sync.offset_frames = m_header[H_SYNC + 5];
    // Replaces bit 0 only; the other seven bits keep their value.
    sync.unused[0] = static_cast<uint8_t>((sync.unused[0] & ~1u) | (m_header[H_SYNC_FLAG] & 1u));

    // Bytes 1372-1374, 1381 and 40371 belong to an auxiliary settings record that our
    // song does not have: they are left unread.
    song.m_looping_disabled = m_header[H_LOOPING_OFF];
    song.m_playback_lead_in = m_header[H_PLAY_LEAD_IN];
    song.m_recording_lead_in = m_header[H_RECORD_LEAD_IN];
    song.m_one_bass_track = m_header[H_ONE_BASS_TRACK];
    // The byte is signed: 0xFE means -2.
    song.m_song_transpose = static_cast<int8_t>(m_header[H_TRANSPOSE]);
    song.m_progression_composer_enabled = g_settings_values.v4_enable_progression_composer ? 1 : 0;
    ISR_SONG& store = *song.m_isr_song;
    store.realign_measures = m_header[H_REALIGN_EVERY];
    store.realign_on_chords = m_header[H_REALIGN_CHORDS];
    store.realign_on_time_sigs = m_header[H_REALIGN_TIME_SIGS];

    // The names are kept as they stand in the file for all old tracks, even when the song has
    // fewer; each track below gets the converted form.
    m_old_style_patch_names.assign(OLD_TRACK_COUNT, std::string());
    for (uint32_t t = 0; t < OLD_TRACK_COUNT; ++t)
        m_old_style_patch_names[t] = header_string(H_STYLE_PATCH + 65 * t, 65);

    // The smaller count keeps the loop within both the song's tracks and the header's arrays.
    const int count = std::min<int>(song.m_tracks.count(), OLD_TRACK_COUNT);
    for (int i = 0; i < count; ++i) {
        const auto t = static_cast<uint32_t>(i);
        CSongTrack& track = *song.m_tracks.get_at(i);
        track.m_kind = static_cast<uint8_t>(header_u16(H_TRACK_KIND + 2 * t) & 0xFF);
        std::string name = header_string(H_TRACK_NAME + 65 * t, 65);
        // The blank belongs to the prefix: "(V) Bass" becomes "Bass", while "(V)Bass" stays as it
        // is.
        if (name.compare(0, 4, "(V) ") == 0) name.erase(0, 4);
        track.m_name = name;
        track.m_style_patch_name = convert_old_style_patch_name(m_old_style_patch_names[t]);
        track.m_patch = m_header[H_PATCH + t];
        track.m_fixed_note = m_header[H_FIXED_NOTE + t];
        track.m_bank = header_u16(H_BANK + 2 * t);
        track.m_channel = m_header[H_CHANNEL + t];
        track.m_port = m_header[H_PORT + t];
        const uint8_t mute_solo = m_header[H_MUTE_SOLO + t];
        // One byte holds both states, 1 for mute and 2 for solo, so a converted track never has
        // both; other values give neither.
        track.m_mute = mute_solo == 1 ? 1 : 0;
        track.m_solo = mute_solo == 2 ? 1 : 0;
        track.m_level = m_header[H_LEVEL + t];
        track.m_velocity_offset = static_cast<int8_t>(m_header[H_VELOCITY + t]);
        track.m_pan = m_header[H_PAN + t];
        track.m_reverb = m_header[H_REVERB + t];
        track.m_chorus = m_header[H_CHORUS + t];
        track.m_transpose = static_cast<int8_t>(m_header[H_TRANSPOSE_T + t]);
        // Signed 16-bit value: 0xFFF6 becomes -10.
        track.m_time_shift = static_cast<int16_t>(header_u16(H_TIME_SHIFT + 2 * t));
        track.m_composer_type = map_old_composer_type(m_header[H_COMPOSER_TYPE + t]);
    }
    return 0;
}

// Reads the data behind the header strictly in sequence: measure blocks, track data, band records,
// tempo records. Nothing is searched for, so a wrong size in one part would shift all that follow.
int COldFormatConverter::read_v4_blocks() {
    const uint32_t blocks = header_u16(H_BLOCK_COUNT);
    if (blocks > OLD_MAX_MEASURE_BLOCKS) return invalid_file();
    // A count of zero ends the read as a success, leaving the track, band and tempo buffers empty.
    if (blocks == 0) return 0;

    // Filled locally and swapped in only after a complete read, so the member never holds a
    // partial one.
    std::vector<uint8_t> measure_blocks;
    const uint64_t block_bytes = uint64_t{blocks} * OLD_MEASURE_BLOCK_SIZE;
    // Checked before allocating, so a damaged count cannot ask for far more memory than the file
    // has bytes; read_exact then tests what is really left.
    if (block_bytes > m_file->get_length()) return invalid_file();
    measure_blocks.assign(block_bytes, 0);
    if (!read_exact(measure_blocks.data(), block_bytes)) return invalid_file();
    m_measure_blocks.swap(measure_blocks);

    for (uint32_t t = 0; t < OLD_TRACK_COUNT; ++t) {
        // The sizes sit in the header while the data follows in track order; a track of size 0
        // takes no bytes.
        const uint32_t size = header_u32(H_TRACK_SIZE + 4 * t);
        if (size == 0) continue;
        if (size > m_file->get_length()) return invalid_file();
        std::vector<uint8_t> data(size);
        if (!read_exact(data.data(), size)) return invalid_file();
        m_track_data[t].swap(data);
    }

    uint8_t word[4];
    if (!read_exact(word, 4)) return invalid_file();
    // Records are counted with 16 bits: only the low half of the count takes effect.
    const uint32_t band_count = get_u32(word) & 0xFFFF;
    for (uint32_t b = 0; b < band_count; ++b) {
        OLD_BAND_ENTRY entry;
        if (!read_exact(entry.record.data(), V4_BAND_RECORD_SIZE)) return invalid_file();
        // A pointer value from a file means nothing in this process, so it is zeroed. The composer
        // data follows the record directly and goes into entry.composers.
        std::memset(&entry.record[V4_BAND_COMPOSER_POINTER], 0, 4);
        const uint32_t composers = get_u16(&entry.record[V4_BAND_COMPOSER_COUNT]);
        if (composers != 0) {
            const uint64_t bytes = uint64_t{composers} * V4_COMPOSER_SIZE;
            if (bytes > m_file->get_length()) return invalid_file();
            entry.composers.assign(bytes, 0);
            if (!read_exact(entry.composers.data(), bytes)) return invalid_file();
        }
        m_band_records.push_back(std::move(entry));
    }

    // A file that ends where the tempo length would start simply has no tempo records;
    // a length or records cut short are a damaged file, not a song without tempo.
    if (m_file->get_position() >= m_file->get_length()) return 0;
    if (!read_exact(word, 4)) return invalid_file();
    const uint32_t tempo_bytes = get_u32(word);
    if (tempo_bytes == 0) return 0;
    if (tempo_bytes > m_file->get_length()) return invalid_file();
    std::vector<uint8_t> tempo(tempo_bytes);
    if (!read_exact(tempo.data(), tempo_bytes)) return invalid_file();
    m_tempo_records.swap(tempo);
    // Rounds down, so the tempo loop never reaches into an incomplete last record.
    m_tempo_record_count = tempo_bytes / OLD_TEMPO_RECORD_SIZE;
    return 0;
}

// Walks the measures once with a running clock to fill the signature, key, text, chord and drum
// fill lists, then adds the track events, band styles and tempos. Moving swung chords comes last,
// since it needs the band styles in place.
int COldFormatConverter::convert_meta_events() {
    CSong& song = *m_song;
    // Band style changes are collected here first and reach the song only after
    // convert_band_style_records has had them.
    CCompEventList changes;
    song.m_time_sig_list.free_events();
    song.m_key_sig_list.free_events();

    uint32_t clock = 0;
    // Neither start value matches a valid code or key, so the first valid measure writes both
    // signatures.
    uint8_t last_code = 255;
    uint32_t last_key = 0xFFFF;
    const uint32_t block_count = measure_block_count();
    for (uint32_t m = 0; m < block_count; ++m) {
        uint8_t* block = &m_measure_blocks[m * OLD_MEASURE_BLOCK_SIZE];
        uint8_t code = block[MB_TIME_CODE];
        if (code != last_code) {
            if (code <= 21) {
                const OLD_TIME_SIG sig = time_sig_from_code(code);
                song.m_time_sig_list.append_time_sig(clock, sig.numerator, sig.denominator);
            } else {
                code = 3;
                // Written back so that the block and the local code agree on the replacement.
                block[MB_TIME_CODE] = code;
            }
            song.m_time_sig_list.update_measure_numbers();
        }

        // Tonic and mode are neighbouring bytes, so one 16-bit compare notices a change in either.
        // The raw value is compared; the event gets reduced ones, so a tonic of 14 is stored as 2.
        const uint32_t key = get_u16(&block[MB_KEY_TONIC]);
        if (key != last_key) {
            EVENT32 ev{};
            ev.clocks = clock;
            ev.status = EV_KEY_SIG;
            ev.data1 = static_cast<uint8_t>(block[MB_KEY_TONIC] % 12);
            ev.data2 = static_cast<uint8_t>(block[MB_KEY_MODE] % 7);
            CKeySigEventList::set_default_key_spelling(ev);
            song.m_key_sig_list.append(ev);
            song.m_key_sig_list.ensure_start_key_sig();
        }

        const std::string part_name = old_field_text(&block[MB_PART_NAME], 33);
        if (!part_name.empty()) song.m_part_name_list.append_text(clock, part_name);
        const std::string comment = old_field_text(&block[MB_COMMENT], 65);
        if (!comment.empty()) song.m_comments_list.append_text(clock, comment);

        // Each slot is 60 clocks long, so the slot count gives both the number of chord words and
        // the measure's length.
        const uint32_t slots = old_time_code_slots(code);
        for (uint32_t k = 0; k < slots; ++k) {
            // Bits 0-3 hold the root, 4-7 the bass, 8-13 the type, and 14 and 15 choose flags. For
            // example, 0x4375 has root 5, bass 7, old type 3 and bit 14 set.
            const uint16_t w = get_u16(&block[MB_CHORDS + 2 * k]);
            const uint8_t old_type = static_cast<uint8_t>((w >> 8) & 0x3F);
            // Types 62 and 63 put no chord in this slot.
            if (old_type >= 62) continue;
            // Pitch classes are four bits wide; a damaged file may hold 12-15.
            const uint8_t root = static_cast<uint8_t>((w & 0x0F) % 12);
            const uint8_t bass = static_cast<uint8_t>(((w >> 4) & 0x0F) % 12);
            EVENT32 ev{};
            ev.clocks = clock + 60 * k;
            ev.status = EV_CHORD;
            ev.data1 = root;
            ev.data2 = map_old_chord_type(old_type);
            // A chord event has no length here; the dur field carries the bass.
            ev.dur = bass;
            // Bit 14 picks 0x01 or 0x02 for the root. The bass gets 0x04 or 0x08 from bit 15, or
            // from bit 14 when it equals the root, so that equal notes are marked alike. 0x4375
            // gives 0x01 + 0x08 = 0x09.
            uint8_t flags = (w & 0x4000) ? 0x01 : 0x02;
            if (bass == root) flags |= (w & 0x4000) ? 0x04 : 0x08;
            else flags |= (w & 0x8000) ? 0x04 : 0x08;
            // Marks chords that lie 60 clocks past a multiple of 120; the swing pass at the end
            // looks for this bit.
            if (ev.clocks % 120 == 60) flags |= 0x80;
            ev.flags = flags;
            song.m_chord_list.append(ev);
        }

        // Only the measure's last slot decides: with 8 slots that is byte 167 of the block. The
        // full-measure bit wins when both are set.
        const uint8_t fill = block[MB_SLOT_FLAGS + slots - 1];
        const uint8_t fill_kind = (fill & 0x02) ? DRUM_FILL_FULL_MEASURE : (fill & 0x01) ? DRUM_FILL_HALF_MEASURE : 0;
        if (fill_kind) {
            song.m_drum_fill_list.append_event(clock, EV_MEASURE_ITEM, fill_kind, 0, 0);
            song.m_drum_fill_list.ensure_start_item();
        }

        const uint32_t band_id = get_u32(&block[MB_BAND_STYLE]);
        // An id of 0 means that the band style does not change in this measure.
        if (band_id != 0) {
            EVENT32 ev{};
            ev.clocks = clock;
            ev.status = EV_BAND_STYLE;
            set_event_id(ev, band_id);
            changes.append(ev);
        }

        last_code = code;
        last_key = key;
        // A damaged next-measure clock must not send the song backwards (unsorted lists)
        // or past the clock range: such a measure gets the length of its signature.
        const uint32_t length = slots * 60;
        const uint64_t next = get_u32(&block[MB_NEXT_CLOCK]);
        // Summed in 64 bits so it cannot wrap. With clock 960 and 8 slots least is 1440: a stored
        // 0 gives 1440, while a stored 1500 is taken as it is.
        const uint64_t least = uint64_t{clock} + length;
        constexpr uint64_t CLOCK_CEILING = 0x40000000;  // far beyond any song; keeps clocks from wrapping
        clock = static_cast<uint32_t>((next < least || next > least + 0x100000 || next > CLOCK_CEILING) ? least : next);
    }

    for (uint32_t t = 0; t < OLD_TRACK_COUNT && t < static_cast<uint32_t>(song.m_tracks.count()); ++t) {
        const std::vector<uint8_t>& data = m_track_data[t];
        if (data.empty()) continue;
        CEventList& list = song.m_tracks.get_at(static_cast<int>(t))->m_event_list;
        const uint8_t fixed_note = m_header[H_FIXED_NOTE + t];
        // Whole records only; leftover bytes at the end are ignored.
        const std::size_t records = data.size() / OLD_EVENT_RECORD_SIZE;
        for (std::size_t r = 0; r < records; ++r) {
            const uint8_t* p = &data[r * OLD_EVENT_RECORD_SIZE];
            EVENT32 ev{};
            ev.clocks = get_u32(p);
            ev.status = p[4];
            ev.data1 = p[5];
            ev.data2 = p[6];
            ev.dur = get_u16(p + 7);
            // A fixed note below 128 replaces the pitch of each note-on; a higher value leaves the
            // recorded notes alone. Masking with 0xF0 ignores the low four bits of the status.
            if ((ev.status & 0xF0) == EV_NOTE_ON && fixed_note < 128) ev.data1 = fixed_note;
            list.append(ev);
        }
    }

    song.m_progression_style_list.remove_all();
    song.m_band_style_list.free_events();

    int result = 0;
    if (!m_band_records.empty()) {
        // A failure is kept in result and returned at the end; the steps below still run.
        result = convert_band_style_records(&changes);
        const bool flag = m_header[H_PROGRESSION_FLAG] != 1;
        for (uint32_t i = 0; i < changes.count(); ++i) {
            const EVENT32 ev = changes[i];
            if (ev.status == EV_END_OF_TRACK) break;
            song.m_band_style_list.append(ev);
            // The band style event is added in any case, but a progression entry needs a style
            // that the song can find by this id.
            if (BAND_STYLE* band = song.find_band_style(event_id(ev)))
                song.m_progression_style_list.add_style(ev.clocks, &band->progression, flag);
        }
    }

    if (m_tempo_record_count > 0) {
        // The existing tempo list is emptied only when there are records to replace it.
        song.m_tempo_list.free_events();
        for (uint32_t i = 0; i < m_tempo_record_count; ++i) {
            const uint8_t* p = &m_tempo_records[i * OLD_TEMPO_RECORD_SIZE];
            if (p[4] == EV_END_OF_TRACK) break;
            // The tempo is the 16-bit value at byte 7, the place where a track event has its
            // duration.
            song.m_tempo_list.set_tempo_at(get_u32(p), get_u16(p + 7));
        }
    }

    // A marked chord at clock 1500 moves to 1520 under a swing style. The shift of 20 is less than
    // the 60 clocks between slots, so the chords stay in order.
    for (uint32_t i = 0; i < song.m_chord_list.count(); ++i) {
        EVENT32& ev = song.m_chord_list[i];
        if (ev.status == EV_END_OF_TRACK) break;
        if (!(ev.flags & 0x80)) continue;
        const BAND_STYLE* band = song.get_band_style_at(ev.clocks);
        if (band && band->progression.swing) ev.clocks += 20;
    }
    // A swung last chord can pass the list's end.
    song.m_chord_list.fix_end_of_track();
    return result;
}

// Measure numbers become clocks through the time signature list, so this has to run after
// convert_meta_events.
int COldFormatConverter::convert_punch_and_loop() {
    CSong& song = *m_song;
    CTimeSigEventList& sigs = song.m_time_sig_list;
    const uint32_t punch_in = sigs.measure_to_clocks(header_u16(H_PUNCH_IN));
    // The end measure is included: for measure 4 the range ends one clock before measure 5 begins.
    const uint32_t punch_out = sigs.measure_to_clocks(header_u16(H_PUNCH_OUT) + 1) - 1;
    song.set_punch_range(punch_in, punch_out, true);
    const uint32_t loop_from = sigs.measure_to_clocks(header_u16(H_LOOP_FROM));
    const uint32_t loop_to = sigs.measure_to_clocks(header_u16(H_LOOP_TO) + 1) - 1;
    song.set_loop_range(loop_from, loop_to, false, false);
    return 0;
}

// The version argument is ignored; the stamp in the file's header decides.
int load_old_format_song(CSong& song, CFile& file, int /*version*/) {
    // The cast is unchecked, so m_old_format_converter must hold nothing but a
    // COldFormatConverter. Keeping it on the song lets a later load use the same object.
    auto converter = std::static_pointer_cast<COldFormatConverter>(song.m_old_format_converter);
    if (!converter) {
        converter = std::make_shared<COldFormatConverter>();
        song.m_old_format_converter = converter;
    }
    converter->m_song = &song;
    converter->m_file = &file;
    const int result = converter->load_song();
    // The file belongs to the caller and may be gone after this call, while the converter lives
    // on; load_song refuses to run without one.
    converter->m_file = nullptr;
    return result;
}

// Registers the function by pointer, so its signature has to match what the setter takes, the
// unused version included.
void install_old_format_loader() { set_old_format_loader(&load_old_format_song); }
