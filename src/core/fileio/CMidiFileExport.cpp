/*
 * Turns export tracks, tempo, time and key lists and settings into the bytes of a Standard MIDI
 * File. build() resets the output, puts a count-in in front, then writes either one merged track
 * (format 0) or a tempo track and a chunk for each track with events in range (format 1). Bytes
 * collect in m_out, whose size is only room; m_size counts what is written. Writers move
 * m_current_clock forward first, and the next event's delta is its distance from m_last_clock. A
 * count-in changes the object's own tracks and lists, so such a build is made once per object.
 */
#include "core/fileio/CMidiFileExport.h"

#include "core/base/atomic_file.h"
#include "core/base/error_codes.h"
#include "core/base/ini_text.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/base/side_by_side.h"
#include "core/fileio/CFile.h"
#include "core/midi/midi_devices.h"
#include "core/midi/midi_port_setup.h"
#include "core/midi/port_channel_map.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr uint32_t MAX_VAR_LEN = 0x0FFFFFFF;  // what four bytes of a variable-length quantity hold
constexpr int META_TEMPO = 0, META_TIME_SIG = 1, META_KEY_SIG = 2;

// Stops at the end-of-track marker or at the count, whichever comes first, so the marker is not
// among the copied events.
std::vector<EVENT32> events_of(const CEventList& list) {
    std::vector<EVENT32> out;
    for (uint32_t i = 0; i < list.count() && list[i].status != EV_END_OF_TRACK; ++i) out.push_back(list[i]);
    return out;
}

void assign_events(CEventList& list, const std::vector<EVENT32>& events) {
    list.free_events();
    for (const EVENT32& ev : events) list.append(ev);
}

// Moves every event later by `by` clocks, saturating at the largest clock.
void shift_events(CEventList& list, uint32_t by) {
    for (uint32_t i = 0; i < list.count(); ++i) {
        EVENT32& ev = list[i];
        // Added in 64 bits: in 32 bits a late event would wrap round to an early clock and break
        // the time order of the list.
        const uint64_t c = uint64_t{ev.clocks} + by;
        ev.clocks = c > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(c);
    }
}

}  // namespace

// Finds the major key that shares the mode's notes by taking the mode's offset from the tonic,
// then looks up its sharps (positive) or flats (negative). D minor is tonic 2, mode 5: (2 - 9 +
// 36) % 12 = 5, so one flat and minor 1. D in mode 1 gives 0: no sharps or flats, minor 0. Mode 5
// alone sets the minor flag; the other modes are written as the matching major key.
void midi_key_signature(int tonic, int mode, int8_t& sharps_flats, uint8_t& minor) {
    static const int mode_offset[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int8_t sf_table[12] = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
    // A mode outside the table is written as major.
    const int m = (mode < 0 || mode > 6) ? 0 : mode;
    const int r = (((tonic - mode_offset[m] + 36) % 12) + 12) % 12;
    sharps_flats = sf_table[r];
    minor = m == 5 ? 1 : 0;
}

// ---- life cycle ----------------------------------------------------------------------

CMidiFileExport::CMidiFileExport() {
    std::memset(&m_settings, 0, sizeof m_settings);
    // Set here because set_settings(nullptr) below does not touch it; use_controller_context
    // likewise keeps the 0 from the memset.
    m_settings.context_unavailable = 1;
    m_settings.metronome_duration = 15;
    copy_metronome_settings(m_settings);
    set_settings(nullptr);
}

CMidiFileExport::~CMidiFileExport() = default;

// A record is copied whole, so later changes to the caller's record have no effect here. Null
// restores the defaults: format 1, all the export switches on and no lead-in, with the metronome
// values copied afresh.
void CMidiFileExport::set_settings(const MIDI_EXPORT_SETTINGS* settings) {
    if (settings) {
        std::memcpy(&m_settings, settings, sizeof m_settings);
        return;
    }
    m_settings.format = 1;
    m_settings.export_track_name = m_settings.export_tempo = m_settings.export_key_sig = 1;
    m_settings.export_time_sig = m_settings.export_level = m_settings.export_pan = 1;
    m_settings.export_reverb = m_settings.export_chorus = m_settings.export_comments = 1;
    m_settings.lead_in_count = 0;
    m_settings.metronome_duration = 15;
    copy_metronome_settings(m_settings);
}

// Takes ownership of the track on success; after ERR_OUT_OF_MEMORY the track still belongs to the
// caller. A null track is ignored and counts as success.
int CMidiFileExport::add_track(CMidiExportTrack* track) {
    if (!track) return ERR_NO_ERROR;
    try {
        // Room is made before the pointer is taken over, because emplace_back() growing the vector
        // itself could throw with the raw pointer owned by nobody. The capacity goes 16, 32, 64
        // and so on.
        if (m_export_tracks.size() == m_export_tracks.capacity())
            m_export_tracks.reserve(std::max<std::size_t>(16, 2 * m_export_tracks.size()));
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
    m_export_tracks.emplace_back(track);
    return ERR_NO_ERROR;
}

// ---- entry points ----------------------------------------------------------------------

int CMidiFileExport::build(int mode) {
    // Returns 1 with the finished bytes in m_out, or 0 with m_error set and m_out empty.
    // Everything a build keeps about its progress is reset first, so nothing from an earlier
    // failed build gets into this one.
    m_error = 0;
    std::memset(m_channel_done, 0, sizeof m_channel_done);
    m_lead_in_clocks = 0;
    m_pending.clear();
    m_pending.reserve(MAX_PENDING);
    // Read once per build and kept in members; chunk_writer() copies them, so parallel writers
    // work with the same values as this one.
    m_duration_trim = g_settings_values.midi_file_export_duration_trim;
    m_min_duration = g_settings_values.event_list_min_allowed_duration;
    m_out.clear();
    m_size = 0;
    if (m_export_tracks.empty()) {
        set_error_text_f("No track data to export.");
        m_error = ERR_USE_ERROR_STRING;
        return 0;
    }
    if (mode != MODE_FORMAT_0 && mode != MODE_FORMAT_1) {
        set_error_text_f("Unsupported MIDI file format.");
        m_error = ERR_USE_ERROR_STRING;
        return 0;
    }
    m_mode = static_cast<uint32_t>(mode);
    try {
        // Comes before the output is sized, since it may add a track with events of its own.
        add_metronome_track();
        if (mode == MODE_FORMAT_0) {
            reserve_output();
            write_format0();
        } else {
            write_format1();
        }
        // Cuts off the spare room that grow() left behind the last written byte.
        m_out.resize(m_size);
    } catch (const std::bad_alloc&) {
        m_error = ERR_OUT_OF_MEMORY;
        m_out.clear();
        return 0;
    } catch (...) {
        set_error_text_f("An unknown exception occured.");
        m_error = ERR_USE_ERROR_STRING;
        m_out.clear();
        return 0;
    }
    return 1;
}

// The swap hands the bytes over without copying them; what the caller's string held before ends up
// in m_out and is dropped. On failure the caller's string is not touched.
int CMidiFileExport::write_bytes(int mode, std::string& out) {
    if (!build(mode)) return 0;
    out.swap(m_out);
    m_out.clear();
    return 1;
}

// The whole file is built in memory before the path is used, so a failed build leaves a file
// already there as it was.
int CMidiFileExport::write_file(int mode, const std::string& path) {
    m_file_name = path;
    if (!build(mode)) return 0;
    bool not_created = false;
    const int err = write_file_atomically(path, m_out, &not_created);
    m_out.clear();
    if (err == 0) return 1;
    // A file that could not be created is reported by its path; a later failure is reported by the
    // text for its cause.
    if (not_created)
        set_error_text_f("Unable to open %s", path.c_str());
    else
        set_error_text_f("%s", get_file_exception_text(CFile::cause_from_errno(err)).c_str());
    m_error = ERR_USE_ERROR_STRING;
    return 0;
}

// ---- count-in ------------------------------------------------------------------------

void CMidiFileExport::add_metronome_track() {
    if (m_lead_in_count == 0) return;
    const EVENT32* ts = nullptr;
    // Finds the time signature in force at m_from, the last one at or before it; its denominator
    // sets the length of a click.
    for (uint32_t i = 0; i < m_time_sig_list.count(); ++i) {
        const EVENT32& ev = m_time_sig_list[i];
        if (ev.status == EV_END_OF_TRACK || ev.clocks > m_from) break;
        ts = &ev;
    }
    if (!ts) return;  // a count-in needs the time signatures
    try {
        // data2 is the denominator as a power of two, and a quarter note is 120 clocks: in 6/8
        // data2 is 3 and a beat is 60 clocks.
        const uint8_t d = ts->data2;
        uint32_t beat = 120;
        switch (d) {
            case 0:
            case 1: beat = 240; break;
            case 2: beat = 120; break;
            case 3: beat = 60; break;
            case 4: beat = 30; break;
            case 5: beat = 15; break;
            default: beat = 120; break;
        }
        // Four clicks on quarter notes make 4 * 120 = 480 clocks, the distance by which all the
        // music is moved below.
        m_lead_in_clocks = m_lead_in_count * beat;

        auto metronome = std::make_unique<CMidiExportTrack>();
        metronome->m_name = "Metronome";
        // A port of 32 or more gets no port event, and the 255s below are turned away by the range
        // checks, so the count-in writes no patch or mix of its own.
        metronome->m_port = 255;
        metronome->m_bank = 0xFFFF;
        metronome->m_patch = 255;
        metronome->m_channel = m_metronome_channel;
        metronome->m_level = metronome->m_pan = metronome->m_reverb = metronome->m_chorus = 255;
        for (uint32_t i = 0; i < m_lead_in_count; ++i) {
            EVENT32 ev{};
            ev.clocks = m_from + i * beat;
            ev.status = static_cast<uint8_t>(0x90 | (m_metronome_channel < 16 ? m_metronome_channel : 0));
            ev.data1 = i == 0 ? m_metronome_accent_note : m_metronome_note;
            ev.data2 = i == 0 ? m_metronome_accent_velocity : m_metronome_velocity;
            ev.dur = m_metronome_duration;
            metronome->m_events.append(ev);
        }

        // Tracks may lend the song's own event array. Shifting that in place would move the notes
        // of the song itself, so a private copy has to come first.
        for (auto& track : m_export_tracks) {
            if (!track->m_events.owns_events()) track->m_events.make_private_copy();  // not the song's events
            shift_events(track->m_events, m_lead_in_clocks);
        }
        // The end moves along with the music; otherwise the last m_lead_in_clocks of the range
        // would be cut off.
        const uint64_t to = uint64_t{m_to} + m_lead_in_clocks;
        m_to = to > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(to);

        // The first tempo and key events go back to clock 0 after the shift, so that they are
        // already in force while the count-in plays.
        for (CEventList* list : {&m_tempo_list, &m_key_sig_list}) {
            shift_events(*list, m_lead_in_clocks);
            if (list->count() > 0 && (*list)[0].status != EV_END_OF_TRACK) (*list)[0].clocks = 0;
        }
        // The count-in gets a time signature of its own at clock 0, which makes it a single bar.
        // For a song that starts in 6/8 with six clicks, the list becomes 6/8 at clock 0 and the
        // song's own 6/8 at clock 360.
        shift_events(m_time_sig_list, m_lead_in_clocks);
        std::vector<EVENT32> sigs = events_of(m_time_sig_list);
        EVENT32 count_in{};
        count_in.status = EV_TIME_SIG;
        count_in.data1 = m_lead_in_count;
        count_in.data2 = sigs.empty() ? 2 : sigs.front().data2;
        sigs.insert(sigs.begin(), count_in);
        assign_events(m_time_sig_list, sigs);

        // Must be the first track: chunk_cursor() takes index 0 for the count-in and starts the
        // other tracks after it.
        m_export_tracks.insert(m_export_tracks.begin(), std::move(metronome));
    } catch (...) {
        warning_box("Unable to create metronome track. The rest of the file will now be processed.");
    }
}

// ---- bytes ---------------------------------------------------------------------------

// An event takes about four bytes (delta, status, two data bytes), a note twice that
// with its note-off; the rest of a track is a few dozen bytes. More grows the buffer.
void CMidiFileExport::reserve_output() {
    // Ten tracks with 5000 events in all ask for 256 + 640 + 40000 = 40896 bytes. This is an
    // estimate and not a limit.
    std::size_t events = 0;
    for (const auto& t : m_export_tracks) events += t->m_events.count();
    ensure(256 + 64 * m_export_tracks.size() + 8 * events);
}

// At least doubles the room, so many small writes cost few copies. The buffer may move, so a
// pointer into m_out taken before an ensure() must not be used after it; positions are kept as
// offsets for that reason.
void CMidiFileExport::grow(std::size_t n) { m_out.resize(std::max(m_out.size() * 2, m_size + n + 4096)); }

void CMidiFileExport::put_var_len(uint32_t value) {
    // Four bytes are the longest form, so the room can be asked for before the length is known.
    ensure(4);
    m_size += put_var_len_at(m_out.data() + m_size, value);
}

// Through a local pointer: a store through a char pointer may alias m_size and the
// buffer's own pointer, which made every byte written reload both.
std::size_t CMidiFileExport::put_var_len_at(char* p, uint32_t value) {
    if (value < 0x80) {
        *p = static_cast<char>(value);
        return 1;
    }
    if (value > MAX_VAR_LEN) value = MAX_VAR_LEN;
    // Seven bits go into a byte, the highest group first, with the top bit set on all bytes but
    // the last. 480 needs two: 480 >> 7 is 3, giving 0x83, and the low seven bits give 0x60.
    // Larger values than MAX_VAR_LEN were cut to it above, so n stops at 4.
    std::size_t n = 2;
    while (n < 4 && (value >> (7 * n)) != 0) ++n;
    for (std::size_t k = n - 1; k > 0; --k) *p++ = static_cast<char>(0x80 | ((value >> (7 * k)) & 0x7F));
    *p = static_cast<char>(value & 0x7F);
    return n;
}

// Overwrites four bytes that must already have been written; it neither makes room nor moves
// m_size.
void CMidiFileExport::put_be32_at(std::size_t at, uint32_t value) {
    m_out[at] = static_cast<char>(value >> 24);
    m_out[at + 1] = static_cast<char>(value >> 16);
    m_out[at + 2] = static_cast<char>(value >> 8);
    m_out[at + 3] = static_cast<char>(value);
}

void CMidiFileExport::write_delta() {
    // An unsigned difference, so m_current_clock must not be behind m_last_clock, or the delta
    // would wrap to a huge gap. A gap of 0x10000005 becomes one bridge event of 0x0FFFFFFF and a
    // remaining delta of 6.
    uint32_t delta = m_current_clock - m_last_clock;
    // A gap beyond four bytes of delta is bridged by empty sequencer-specific events.
    while (delta > MAX_VAR_LEN) {
        put_var_len(MAX_VAR_LEN);
        put(0xFF);
        put(0x7F);
        put(0x00);
        delta -= MAX_VAR_LEN;
    }
    put_var_len(delta);
    m_last_clock = m_current_clock;
}

void CMidiFileExport::write_text_meta(uint8_t type, const std::string& text) {
    write_delta();
    put(0xFF);
    put(type);
    // The length is counted in bytes, not characters, and the same limited count is used for the
    // text, so the two agree.
    const uint32_t n = static_cast<uint32_t>(std::min<std::size_t>(text.size(), MAX_VAR_LEN));
    put_var_len(n);
    put_bytes(text.data(), n);
}

void CMidiFileExport::write_channel_msg_slow(uint8_t status, uint8_t data1, uint8_t data2) {
    std::size_t n = 0;
    // The usual case asks for room once, four bytes of delta and three of message, and moves
    // m_size once at the end. A gap too long for one delta takes the path through write_delta(),
    // which has already counted its own bytes, so n stays 0.
    if (m_current_clock - m_last_clock > MAX_VAR_LEN) {
        write_delta();   // the long gap's bridge, then its delta
        ensure(3);
    } else {
        ensure(7);
        n = put_var_len_at(m_out.data() + m_size, m_current_clock - m_last_clock);
        m_last_clock = m_current_clock;
    }
    char* p = m_out.data() + m_size + n;
    p[0] = static_cast<char>(status);
    p[1] = static_cast<char>(data1 & 0x7F);
    p[2] = static_cast<char>(data2 & 0x7F);   // room is there; counted only when it belongs
    // Program change (0xC0) and channel pressure (0xD0) have one data byte. They count two bytes,
    // and the next write goes over the unused third.
    const uint8_t kind = status & 0xF0;
    m_size += n + (kind != 0xC0 && kind != 0xD0 ? 3 : 2);
}

// Callers hand in unset values such as 128 or 255 without checking them and rely on their being
// dropped here. A value that gets past would have its high bit cut off and be sent as a different
// setting.
void CMidiFileExport::write_controller(int controller, int value, int channel) {
    if (controller < 0 || controller > 127 || value < 0 || value > 127 || channel < 0 || channel > 15) return;
    write_channel_msg(static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(controller),
                      static_cast<uint8_t>(value));
}

void CMidiFileExport::write_program(int program, int channel) {
    if (program < 0 || program > 127 || channel < 0 || channel > 15) return;
    write_channel_msg(static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program), 0);
}

void CMidiFileExport::write_bend_range(int range, int channel) {
    // Checked before anything is written, so that the parameter is not selected without a value
    // following it. Controllers 101 and 100 select registered parameter 0, the bend range, and
    // controller 6 then sets it in semitones, so this order has to stay.
    if (range < 0 || range > 127) return;
    write_controller(101, 0, channel);
    write_controller(100, 0, channel);
    write_controller(6, range, channel);
}

void CMidiFileExport::write_tempo(const EVENT32& ev) {
    // A tempo of 0 has no value: the slowest tempo of the song model is written.
    const uint32_t bpm = ev.dur ? ev.dur : 20;
    // The file holds microseconds per quarter note: 120 beats a minute give 500000, written as 07
    // A1 20. The slowest tempo, 20, gives 3000000.
    const uint32_t t = 60000000u / bpm;
    write_delta();
    put(0xFF);
    put(0x51);
    put(0x03);
    put(static_cast<uint8_t>(t >> 16));
    put(static_cast<uint8_t>(t >> 8));
    put(static_cast<uint8_t>(t));
}

void CMidiFileExport::write_time_sig(const EVENT32& ev) {
    // cc is the number of MIDI clocks in one metronome click, at 24 to a quarter note. data2 is
    // already the power of two that the format wants, so 6/8 is written as 06 03 0C 08; the last
    // byte is the number of thirty-second notes in a quarter.
    uint8_t cc = 24;
    switch (ev.data2) {
        case 1: cc = 48; break;
        case 2: cc = 24; break;
        case 3: cc = 12; break;
        case 4: cc = 6; break;
        case 5: cc = 3; break;
        default: cc = 24; break;
    }
    write_delta();
    put(0xFF);
    put(0x58);
    put(0x04);
    put(ev.data1);
    put(ev.data2);
    put(cc);
    put(0x08);
}

void CMidiFileExport::write_key_sig(const EVENT32& ev) {
    int8_t sf = 0;
    uint8_t mi = 0;
    // The tonic is brought into 0-11 first. Flats are negative, so one flat goes out as the byte
    // FF.
    midi_key_signature(ev.data1 % 12, ev.data2, sf, mi);
    write_delta();
    put(0xFF);
    put(0x59);
    put(0x02);
    put(static_cast<uint8_t>(sf));
    put(mi);
}

// Writes the chunk's tag and a zero length, and returns the offset of that length for
// end_track_chunk(). An offset stays valid when the buffer moves. After the 14-byte file header it
// is 18, and the track's data begins at 22.
std::size_t CMidiFileExport::begin_track_chunk() {
    static const char head[8] = {'M', 'T', 'r', 'k', 0, 0, 0, 0};
    put_bytes(head, sizeof head);
    return m_size - 4;
}

// The end marker gets a delta too, so m_current_clock must already stand where the track is to
// end. The length counts from the byte after the length field up to and including this marker.
void CMidiFileExport::end_track_chunk(std::size_t length_at) {
    write_delta();
    put(0xFF);
    put(0x2F);
    put(0x00);
    put_be32_at(length_at, static_cast<uint32_t>(m_size - (length_at + 4)));
}

// ---- tracks --------------------------------------------------------------------------

uint32_t CMidiFileExport::effective_time(const CMidiExportTrack& track, const EVENT32& ev) const {
    // Worked out in 64 bits with sign, then held within the clock range: an event at clock 10 with
    // a time shift of -24 is written at 0 instead of wrapping to a very late clock.
    const int64_t t = int64_t{ev.clocks} + track.m_time_shift;
    if (t < 0) return 0;
    return t > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(t);
}

// Compares the stored clocks, before m_time_shift is applied. The result points into the track's
// own list and is null when no event is left, which the writers take as a track with nothing to
// write.
EVENT32* CMidiFileExport::first_event_from(CMidiExportTrack& track, uint32_t clock) {
    CEventList& list = track.m_events;
    for (uint32_t i = 0; i < list.count(); ++i) {
        EVENT32& ev = list[i];
        if (ev.status == EV_END_OF_TRACK) return nullptr;
        if (ev.clocks >= clock) return &ev;
    }
    return nullptr;
}

// Adds the three offsets to the track's level and then scales by a whole percentage. Level 100
// with an offset of 10 and a scale of 64 gives 64 * 100 / 127 = 50 percent, so 55. An unset or
// unexported level (128 or 255), or a track without one channel, writes nothing.
void CMidiFileExport::write_level(CMidiExportTrack& t) {
    if (t.m_channel > 15 || t.m_level > 127) return;
    int v = t.m_level + t.m_track_level_offset + t.m_style_level_offset + t.m_riff_level_offset;
    v = v * (t.m_level_scale * 100 / 127) / 100;
    write_controller(7, clamp_7bit(v), t.m_channel);
}

void CMidiFileExport::write_track_start(CMidiExportTrack& t, bool format1) {
    if (format1) {
        if (!t.m_name.empty()) {
            // The delta 00 belongs to the fixed bytes of the name event.
            put(0x00);
            put(0xFF);
            put(0x03);
            const uint32_t n = static_cast<uint32_t>(std::min<std::size_t>(t.m_name.size(), MAX_VAR_LEN));
            put_var_len(n);
            put_bytes(t.m_name.data(), n);
        }
        if (t.m_port < 32) {
            // A zero delta fits here because a chunk's clock and last clock are equal at its
            // start.
            put(0x00);
            put(0xFF);
            put(0x21);
            put(0x01);
            put(wrap_output_port(t.m_port));
        }
    }
    // The mask keeps the index into m_channel_done within 0-31, also for the count-in's port of
    // 255.
    const int p = wrap_output_port(t.m_port) & 31;
    const bool use_context = m_settings.use_controller_context != 0;
    // A track whose events keep their own channels gets the state of all 16 channels. Values of
    // 128 or more are unset, and controllers at their neutral value (expression and breath 127,
    // modulation and sustain 0, bend 8192) are left out to save bytes.
    if (use_context && t.m_channel == 16) {
        for (int c = 0; c < 16; ++c) {
            const CHANNEL_CONTEXT& cx = t.m_context.channel[c];
            if (cx.volume < 128) write_controller(7, clamp_7bit(cx.volume * (cx.track_level * 100 / 127) / 100), c);
            if (cx.pan < 128) write_controller(10, cx.pan, c);
            if (cx.reverb < 128) write_controller(91, cx.reverb, c);
            if (cx.chorus < 128) write_controller(93, cx.chorus, c);
            if (cx.expression < 127) write_controller(11, cx.expression, c);
            if (cx.modulation != 0) write_controller(1, cx.modulation, c);
            if (cx.breath < 127) write_controller(2, cx.breath, c);
            if (cx.sustain != 0) write_controller(64, cx.sustain, c);
            // The bend is a 14-bit value sent with its low seven bits first: 10000 goes out as 16,
            // then 78.
            if (cx.pitch_bend != 8192)
                write_channel_msg(static_cast<uint8_t>(0xE0 | c), static_cast<uint8_t>(cx.pitch_bend & 0x7F),
                                  static_cast<uint8_t>((cx.pitch_bend >> 7) & 0x7F));
            if (cx.bend_range < 128) write_bend_range(cx.bend_range, c);
        }
        m_channel_done[p][16] = 1;
    } else if (t.m_channel < 16 && !m_channel_done[p][t.m_channel]) {
        const int ch = t.m_channel;
        // Remembered to see below whether the setup wrote any bytes at all.
        const std::size_t settings_at = m_size;
        // The bank must go before the program change, because a synthesizer applies the selected
        // bank when the program arrives. Which controllers carry the bank depends on the device at
        // this port and channel; in the normal method bank 1000 is sent as 7 and 104.
        if (t.m_patch < 128 && !g_devices.empty()) {
            if (t.m_bank < 0x4000) {
                const MIDI_DEVICE* device = get_port_channel_device(p, ch);
                if (device) {
                    switch (device->bank_select_method) {
                        case BANK_SELECT_NORMAL:
                            write_controller(0, t.m_bank / 128, ch);
                            write_controller(32, t.m_bank % 128, ch);
                            break;
                        case BANK_SELECT_CC0_ONLY: write_controller(0, t.m_bank & 0xFF, ch); break;
                        case BANK_SELECT_CC32_ONLY: write_controller(32, t.m_bank & 0xFF, ch); break;
                        case BANK_SELECT_PATCH_CHANGE: write_program(t.m_bank & 0xFF, ch); break;
                        default: break;
                    }
                }
            }
            write_program(t.m_patch, ch);
        }
        if (use_context) {
            const CHANNEL_CONTEXT& cx = t.m_context.channel[0];
            write_level(t);
            // A value held in the context wins over the track's own setting; when both are unset
            // the range check drops the message.
            write_controller(10, cx.pan < 128 ? cx.pan : t.m_pan, ch);
            write_controller(91, cx.reverb < 128 ? cx.reverb : t.m_reverb, ch);
            write_controller(93, cx.chorus < 128 ? cx.chorus : t.m_chorus, ch);
            if (cx.expression < 127) write_controller(11, cx.expression, ch);
            if (cx.modulation != 0) write_controller(1, cx.modulation, ch);
            if (cx.breath < 127) write_controller(2, cx.breath, ch);
            if (cx.sustain != 0) write_controller(64, cx.sustain, ch);
            if (cx.pitch_bend != 8192)
                write_channel_msg(static_cast<uint8_t>(0xE0 | ch), static_cast<uint8_t>(cx.pitch_bend & 0x7F),
                                  static_cast<uint8_t>((cx.pitch_bend >> 7) & 0x7F));
            int range = -1;
            // A bend range that differs from the track's is written regardless of the setting; an
            // equal one is written only if the setting asks for it. A range above 127 counts as
            // none.
            if (cx.bend_range != t.m_bend_range)
                range = cx.bend_range;
            else if (g_settings_values.sequencer_send_track_bender_range_before_playback)
                range = t.m_bend_range;
            if (range >= 0 && range <= 127) write_bend_range(range, ch);
        } else {
            // Without a context the track's mix is written as it is, and unset values are dropped
            // by the range check.
            write_controller(7, t.m_level, ch);
            write_controller(10, t.m_pan, ch);
            write_controller(91, t.m_reverb, ch);
            write_controller(93, t.m_chorus, ch);
        }
        // A track with nothing to set up (a drum fill track made empty) leaves its port
        // and channel to the next track: the drummer's kit and level must still be written.
        if (m_size > settings_at) m_channel_done[p][ch] = 1;
    }
}

void CMidiFileExport::write_first_pending_cold() { write_first_pending(); }

void CMidiFileExport::write_other_event(CMidiExportTrack& t, const EVENT32& ev) {
    const uint8_t kind = status_kind(ev.status);
    const bool single = t.m_channel < 16;
    const int channel = ev.status & 0x0F;
    if (kind == EV_CUSTOM_CONTROLLER) {
        // Of the custom controllers only 7, the volume, has an effect in the file.
        if (ev.data1 != 7) return;
        if (single) {
            t.m_level_scale = ev.data2;
            write_level(t);
        } else {
            // The scale needs a level to work on: first the channel's own level, then the volume
            // in the context. With neither, nothing is written. A base of 100 with data2 of 64
            // gives 50.
            int base = -1;
            if (t.m_channel_level[channel] < 128)
                base = t.m_channel_level[channel];
            else if (t.m_context.channel[channel].volume < 128)
                base = t.m_context.channel[channel].volume;
            if (base >= 0) write_controller(7, clamp_7bit(base * (ev.data2 * 100 / 127) / 100), channel);
        }
        return;
    }
    // The events below change the level or mix of a whole track, so they need a track with one
    // channel.
    if (!single) return;
    // The offset is stored in the unsigned duration field: 65526 there means -10.
    const int16_t offset = static_cast<int16_t>(ev.dur);
    switch (ev.status) {
        case EV_STYLE_LEVEL_OFFSET: t.m_style_level_offset = offset; write_level(t); break;
        case EV_RIFF_LEVEL_OFFSET: t.m_riff_level_offset = offset; write_level(t); break;
        case EV_TRACK_LEVEL_OFFSET: t.m_track_level_offset = offset; write_level(t); break;
        case EV_RETURN_TO_TRACK_MIX:
            switch (ev.data1) {
                // Going back to the track's mix clears the style and riff offsets and the scale,
                // but keeps m_track_level_offset.
                case 7:
                    t.m_style_level_offset = t.m_riff_level_offset = 0;
                    t.m_level_scale = 127;
                    write_level(t);
                    break;
                case 10: write_controller(10, t.m_pan, t.m_channel); break;
                case 91: write_controller(91, t.m_reverb, t.m_channel); break;
                case 93: write_controller(93, t.m_chorus, t.m_channel); break;
                case 85: write_bend_range(t.m_bend_range, t.m_channel); break;
                default: break;
            }
            break;
        default: break;
    }
}

// ---- meta cursors --------------------------------------------------------------------

void CMidiFileExport::init_meta_cursor(MetaCursor& c, CEventList& list, bool enabled) {
    c.list = &list;
    c.enabled = enabled;
    // The index ends on the last event at or before m_from, the one in force when the export
    // starts. With events at 0, 480 and 960 and m_from at 500 it is 1. An index of -1 means that
    // nothing is left to write.
    c.index = -1;
    for (uint32_t i = 0; i < list.count(); ++i) {
        const EVENT32& ev = list[i];
        if (ev.status == EV_END_OF_TRACK || ev.clocks > m_from) break;
        c.index = i;
    }
}

uint64_t CMidiFileExport::meta_next_clock(const MetaCursor& c) const {
    // UINT64_MAX lies beyond any 32-bit clock, so a finished list drops out of the callers'
    // minimum by itself.
    if (!c.enabled || c.index < 0) return UINT64_MAX;
    return (*c.list)[static_cast<uint32_t>(c.index)].clocks;
}

// Writes the list's events due at the current clock and returns whether the list still had an
// event when the pass began. The first pass writes the event in force whatever its clock, which is
// how a tempo set before m_from reaches the start of the file.
bool CMidiFileExport::step_meta(MetaCursor& c, bool first_pass, int kind) {
    if (!c.enabled || c.index < 0) return false;
    CEventList& list = *c.list;
    if (!first_pass && list[static_cast<uint32_t>(c.index)].clocks != m_current_clock) return true;
    for (;;) {
        const EVENT32& ev = list[static_cast<uint32_t>(c.index)];
        if (kind == META_TEMPO)
            write_tempo(ev);
        else if (kind == META_TIME_SIG)
            write_time_sig(ev);
        else
            write_key_sig(ev);
        // Several events may share a clock, or lie between the one in force and the current clock;
        // the loop writes them all before it stops at a later one.
        const uint32_t next = static_cast<uint32_t>(c.index) + 1;
        if (next >= list.count() || list[next].status == EV_END_OF_TRACK) {
            c.index = -1;
            return true;  // it existed for this pass
        }
        c.index = next;
        if (list[next].clocks > m_current_clock) return true;
    }
}

// ---- Format 0 ------------------------------------------------------------------------

void CMidiFileExport::write_format0() {
    // Format 0, one track, 120 ticks to a quarter note. The count is fixed, so nothing has to be
    // filled in afterwards.
    static const uint8_t header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 120};
    put_bytes(header, sizeof header);
    const std::size_t length_at = begin_track_chunk();
    m_current_clock = m_last_clock = m_from;

    MetaCursor tempo, time_sig, key_sig;
    init_meta_cursor(tempo, m_tempo_list, m_settings.export_tempo != 0);
    init_meta_cursor(time_sig, m_time_sig_list, m_settings.export_time_sig != 0);
    init_meta_cursor(key_sig, m_key_sig_list, m_settings.export_key_sig != 0);
    for (auto& t : m_export_tracks) t->m_cursor = first_event_from(*t, m_from);

    // One clock's events go out track by track, the lower index first, each track's in its
    // own order; an event is written at the latest clock its track has reached (its own
    // time, or a later one when its track's times went back). Taking one event at a time
    // from whichever of up to 256 tracks is due next jumps between their lists on every
    // event; instead each track gives all its events of a stretch of clocks in one go, and
    // a stable sort by clock over that stretch puts them in the order above.
    MergeState& merge = m_merge;
    const std::size_t track_count = m_export_tracks.size();
    // next[i] holds the clock at which track i's cursor event is due, or NO_CLOCK when the track
    // is finished.
    merge.next.assign(track_count, NO_CLOCK);
    merge.entries.clear();
    merge.gathered.clear();
    std::size_t pos = 0;
    // The clock at which track i's cursor event is written, or none when the track is done.
    const auto advance = [&](std::size_t i, uint64_t reached) {
        CMidiExportTrack& t = *m_export_tracks[i];
        uint64_t next = NO_CLOCK;
        if (t.m_cursor) {
            const uint32_t time = effective_time(t, *t.m_cursor);
            // A track ends at its marker or at the first event past m_to; the events behind that
            // one are not looked at.
            if (t.m_cursor->status == EV_END_OF_TRACK || time > m_to)
                t.m_cursor = nullptr;
            else
                next = std::max<uint64_t>(time, reached);
        }
        merge.next[i] = next;
    };
    // Takes every event written before the stretch's end; false when no track has any left.
    const auto gather = [&]() {
        uint64_t from = NO_CLOCK;
        for (const uint64_t c : merge.next) from = std::min(from, c);
        if (from == NO_CLOCK) return false;
        // The span is copied to a local because merge.span may be changed at the end for the next
        // stretch, while the sort below still needs the old one.
        const uint64_t span = merge.span;
        const uint64_t to = from + span;
        merge.gathered.clear();
        // Tracks are gathered in index order, and the stable sort depends on that for events that
        // share a clock. Finished tracks hold NO_CLOCK and are passed over.
        for (std::size_t i = 0; i < track_count; ++i) {
            uint64_t clock = merge.next[i];
            if (clock >= to) continue;
            CMidiExportTrack& t = *m_export_tracks[i];
            const EVENT32* ev = t.m_cursor;
            do {
                merge.gathered.push_back(MergeEntry{ev, static_cast<uint32_t>(clock), static_cast<uint32_t>(i)});
                ++ev;
                const uint32_t time = effective_time(t, *ev);
                if (ev->status == EV_END_OF_TRACK || time > m_to) {
                    ev = nullptr;
                    clock = NO_CLOCK;
                    break;
                }
                clock = std::max<uint64_t>(time, clock);
            } while (clock < to);
            if (ev) {
                // Its next stretch is read only after this one's events of every track are
                // written; the memory of 256 lists read a few events at a time is not
                // fetched ahead by itself, so ask for about as much as this stretch took.
                const char* p = reinterpret_cast<const char*>(ev);
                const char* end = p + std::min<std::ptrdiff_t>(ev - t.m_cursor, 32) * std::ptrdiff_t{sizeof(EVENT32)};
                for (; p < end; p += 64) __builtin_prefetch(p);
            }
            t.m_cursor = const_cast<EVENT32*>(ev);
            merge.next[i] = clock;
        }
        // Counting sort by clock: stable, so tracks stay in index order within a clock.
        merge.counts.assign(span + 1, 0);
        // Counting one place up turns the running sums into start positions. With offsets 2, 0, 2
        // and a span of 4, the sums are 0, 1, 1, 3, 3: offset 0 goes to place 0 and the two at
        // offset 2 to places 1 and 2, in the order they came.
        for (const MergeEntry& e : merge.gathered) ++merge.counts[e.clock - from + 1];
        for (uint64_t k = 1; k <= span; ++k) merge.counts[k] += merge.counts[k - 1];
        merge.entries.resize(merge.gathered.size());
        for (const MergeEntry& e : merge.gathered) merge.entries[merge.counts[e.clock - from]++] = e;
        pos = 0;
        // Aim at a few thousand events a stretch: they and their events stay in the cache.
        if (merge.entries.size() < 2048 && span < MAX_SPAN)
            merge.span = span * 2;
        else if (merge.entries.size() > 16384 && span > 1)
            merge.span = span / 2;
        return true;
    };

    constexpr std::size_t PREFETCH_AHEAD = 8;
    bool first_pass = true;
    // At one clock the order is tempo, time and key events, then note-offs, then the tracks'
    // events. Note-offs go before new notes so that a key struck again at the clock where its last
    // note ends is not silenced at once.
    for (;;) {
        step_meta(tempo, first_pass, META_TEMPO);
        step_meta(time_sig, first_pass, META_TIME_SIG);
        step_meta(key_sig, first_pass, META_KEY_SIG);
        if (first_pass) {
            // The track setup comes after the first tempo and signature events and before any
            // note, all of it at m_from. Tracks without events in range set up nothing.
            for (auto& t : m_export_tracks)
                if (t->m_cursor) write_track_start(*t, false);
            for (std::size_t i = 0; i < track_count; ++i) advance(i, m_current_clock);
            gather();
        }
        first_pass = false;
        flush_note_offs();

        const std::size_t end = merge.entries.size();
        while (pos < end && merge.entries[pos].clock <= m_current_clock) {
            // The events of a stretch lie in as many lists as tracks: ask for one a few entries ahead.
            if (pos + PREFETCH_AHEAD < end) __builtin_prefetch(merge.entries[pos + PREFETCH_AHEAD].event);
            const MergeEntry& e = merge.entries[pos++];
            write_event(*m_export_tracks[e.track], *e.event);
        }
        // The next stretch is gathered only when this one is used up. When no track has events
        // left, the loop ends and the notes still sounding are finished below.
        if (pos == merge.entries.size() && !gather()) break;
        // Nothing happens on the clocks in between: go straight to the next one that has work.
        uint64_t next = std::min({uint64_t{merge.entries[pos].clock}, earliest_due(), meta_next_clock(tempo),
                                  meta_next_clock(time_sig), meta_next_clock(key_sig)});
        // The clock moves on by at least one, so a source that still reports an old clock cannot
        // hold the loop in place.
        next = std::max<uint64_t>(next, uint64_t{m_current_clock} + 1);
        if (next > 0xFFFFFFFFu) break;
        m_current_clock = static_cast<uint32_t>(next);
    }
    // Notes still sounding after the last event get their note-offs at their own clocks. When the
    // queue is empty, the clock has moved one past the last of them, and the track ends there.
    while (!m_pending.empty()) {
        flush_note_offs();
        if (m_pending.empty() && m_current_clock == 0xFFFFFFFFu) break;
        const uint64_t next = std::max<uint64_t>(uint64_t{m_current_clock} + 1, m_pending.empty() ? 0 : earliest_due());
        if (next > 0xFFFFFFFFu) break;
        m_current_clock = static_cast<uint32_t>(next);
    }
    end_track_chunk(length_at);
}

// ---- Format 1 ------------------------------------------------------------------------

void CMidiFileExport::write_tempo_track() {
    // Only the tempo, signature and comment events go into this first chunk; the notes follow in
    // chunks of their own.
    const std::size_t length_at = begin_track_chunk();
    MetaCursor tempo, time_sig, key_sig;
    init_meta_cursor(tempo, m_tempo_list, m_settings.export_tempo != 0);
    init_meta_cursor(time_sig, m_time_sig_list, m_settings.export_time_sig != 0);
    init_meta_cursor(key_sig, m_key_sig_list, m_settings.export_key_sig != 0);
    const bool comments = m_settings.export_comments && m_comments && m_comment_count > 0;

    bool first_pass = true;
    for (;;) {
        // The first pass runs even when the range is empty, so the tempo and signatures in force
        // are written in any case.
        if (m_current_clock > m_to && !first_pass) break;
        bool go_on = false;
        go_on |= step_meta(tempo, first_pass, META_TEMPO);
        go_on |= step_meta(time_sig, first_pass, META_TIME_SIG);
        go_on |= step_meta(key_sig, first_pass, META_KEY_SIG);
        uint64_t next_comment = UINT64_MAX;
        if (comments && m_comment_count > 0) {
            auto it = m_comments->find(m_current_clock);
            if (it != m_comments->end()) {
                // The trimmed text is stored back into the map the exporter was given. A comment
                // of blanks writes no marker but still counts as done.
                it->second = ini_text::trimmed(it->second);
                if (!it->second.empty()) write_text_meta(0x06, it->second);
                --m_comment_count;
                go_on = true;
            }
            // Comments still ahead keep the loop going; the count alone never does, so
            // two comments that shared a clock cannot hold it open.
            auto ahead = m_comments->upper_bound(m_current_clock);
            if (m_comment_count > 0 && ahead != m_comments->end()) {
                next_comment = ahead->first;
                go_on = true;
            }
        }
        first_pass = false;
        if (!go_on) break;
        uint64_t next =
            std::min({meta_next_clock(tempo), meta_next_clock(time_sig), meta_next_clock(key_sig), next_comment});
        // With nothing left the next pass ends the track, one clock after this one.
        if (next == UINT64_MAX) next = uint64_t{m_current_clock} + 1;
        // Held between one clock from now and one past m_to: with m_to at 3840 and the next event
        // at 5000, the clock goes to 3841 and the loop ends there.
        next = std::max<uint64_t>(std::min<uint64_t>(next, uint64_t{m_to} + 1), uint64_t{m_current_clock} + 1);
        if (next > 0xFFFFFFFFu) break;
        m_current_clock = static_cast<uint32_t>(next);
    }
    end_track_chunk(length_at);
}

void CMidiFileExport::collect_shared_strikes() {
    // Builds a compact filter of the note-ons on channels that two or more tracks write to. A
    // clear bit proves that no such track strikes that key there; a set bit may come from another
    // key or a nearby tick, and other_track_strikes() gives the exact answer. A null m_strike_bits
    // means there is no filter.
    m_strike_filter.clear();
    m_strike_bits = nullptr;
    for (auto& tracks : m_channel_tracks) tracks.clear();
    std::vector<uint16_t> channels(m_export_tracks.size());   // a bit for each channel a track writes notes on
    int writers[16] = {};
    for (std::size_t i = 0; i < m_export_tracks.size(); ++i) {
        const CMidiExportTrack& t = *m_export_tracks[i];
        if (t.m_channel < 16) {
            // A track with one channel counts as writing to it without a look at its events; the
            // others are searched for note-ons.
            channels[i] = static_cast<uint16_t>(1u << t.m_channel);
        } else {
            for (uint32_t e = 0; e < t.m_events.count(); ++e) {
                const uint8_t status = t.m_events[e].status;
                if ((status & 0xF0) == EV_NOTE_ON) channels[i] |= static_cast<uint16_t>(1u << (status & 0x0F));
            }
        }
        for (int c = 0; c < 16; ++c) writers[c] += channels[i] >> c & 1;
    }
    uint16_t shared = 0;
    for (int c = 0; c < 16; ++c)
        if (writers[c] > 1) shared |= static_cast<uint16_t>(1u << c);
    if (!shared) return;
    // The ticks from each track's first event to its last hold all its strikes.
    uint32_t low = UINT32_MAX, high = 0;
    uint64_t strikes = 0;   // at most: the shared tracks' events
    for (std::size_t i = 0; i < m_export_tracks.size(); ++i) {
        const CMidiExportTrack& t = *m_export_tracks[i];
        if (!(channels[i] & shared) || t.m_events.count() == 0) continue;
        // Takes the first and last events as the ends of the track's time range, which holds for a
        // list in time order. Events outside it are passed over when the bits are set.
        low = std::min(low, effective_time(t, t.m_events[0]));
        high = std::max(high, effective_time(t, t.m_events[t.m_events.count() - 1]));
        strikes += t.m_events.count();
        for (int c = 0; c < 16; ++c)
            if (channels[i] & shared & (1u << c)) m_channel_tracks[c].push_back(static_cast<int32_t>(i));
    }
    if (!strikes) return;
    // Eight bits (the key's low three) for each channel of each tick in a busy song, of
    // several ticks in a sparse one: at most about sixteen bits a strike.
    const uint64_t most = std::max<uint64_t>(1u << 16, 16 * strikes);
    m_strike_shift = 0;
    while (((uint64_t{high - low} >> m_strike_shift) + 1) * 128 > most) ++m_strike_shift;
    m_strike_base = low;
    m_strike_buckets = ((high - low) >> m_strike_shift) + 1;
    m_strike_filter.assign((m_strike_buckets * 128 + 63) / 64, 0);
    for (std::size_t i = 0; i < m_export_tracks.size(); ++i) {
        if (!(channels[i] & shared)) continue;
        const CMidiExportTrack& t = *m_export_tracks[i];
        const EVENT32* ev = t.m_events.events();
        const EVENT32* const end = ev + t.m_events.count();
        if (t.m_channel < 16 && t.m_time_shift == 0 && t.m_transpose == 0) {
            // Most tracks: one channel, their own times and keys.
            for (; ev != end; ++ev) {
                // A tick outside low to high would give a bit outside the filter's array.
                if ((ev->status & 0xF0) != EV_NOTE_ON || ev->clocks < low || ev->clocks > high) continue;
                const std::size_t bit = strike_bit(ev->clocks, t.m_channel, ev->data1);
                // The upper part of the bit number selects the 64-bit word, the low six bits the
                // place in it.
                m_strike_filter[bit >> 6] |= uint64_t{1} << (bit & 63);
            }
            continue;
        }
        for (; ev != end; ++ev) {
            if ((ev->status & 0xF0) != EV_NOTE_ON) continue;
            const uint32_t channel = t.m_channel < 16 ? t.m_channel : ev->status & 0x0Fu;
            const uint32_t tick = effective_time(t, *ev);
            if (!(shared >> channel & 1) || tick < low || tick > high) continue;   // (a list out of order)
            const std::size_t bit = strike_bit(tick, channel, exported_note(ev->data1, t.m_transpose));
            m_strike_filter[bit >> 6] |= uint64_t{1} << (bit & 63);
        }
    }
    // Set last, once the filter is complete; from here on it is only read, so parallel writers can
    // share it.
    m_strike_bits = m_strike_filter.data();
}

bool CMidiFileExport::other_track_strikes(uint32_t tick, uint8_t channel, uint8_t note) const {
    // Leaves out the track being written, so a track's own notes do not count as another's.
    for (const int32_t other : m_channel_tracks[channel])
        if (other != m_chunk_track && strikes_at(*(*m_tracks)[std::size_t(other)], tick, channel, note)) return true;
    return false;
}

// Whether the track strikes the key on the channel at the tick: its events lie in time order.
bool CMidiFileExport::strikes_at(const CMidiExportTrack& track, uint32_t tick, uint8_t channel, uint8_t note) const {
    // The binary search needs effective times that never go down. A constant shift held within the
    // clock range keeps that order, with equal times at the ends of the range.
    const EVENT32* first = track.m_events.events();
    const EVENT32* last = first + track.m_events.count();
    for (const EVENT32* ev = std::partition_point(first, last, [&](const EVENT32& e) { return effective_time(track, e) < tick; });
         ev != last && effective_time(track, *ev) == tick; ++ev) {
        if ((ev->status & 0xF0) != EV_NOTE_ON) continue;
        const uint32_t c = track.m_channel < 16 ? track.m_channel : ev->status & 0x0Fu;
        if (c == channel && exported_note(ev->data1, track.m_transpose) == note) return true;
    }
    return false;
}

void CMidiFileExport::write_format1() {
    m_current_clock = m_last_clock = m_from;
    // Done before any chunk is written, because writing one may need to know the notes of tracks
    // that come later.
    collect_shared_strikes();
    // Format 1 with 120 ticks to a quarter note. The track count, bytes 10 and 11, stays zero
    // until the number of chunks is known.
    static const uint8_t header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 0, 0, 120};
    put_bytes(header, sizeof header);
    write_tempo_track();
    std::memset(m_channel_done, 0, sizeof m_channel_done);
    std::size_t events = 0;
    for (const auto& t : m_export_tracks) events += t->m_events.count();
    // A thread for every 64k events or so: below that, starting one costs more than it saves.
    const std::size_t workers = std::min<std::size_t>(std::size_t(std::max(m_threads, 1)), events >> 16);
    const std::size_t chunks = workers < 2 ? write_chunks_in_turn() : write_chunks_side_by_side(workers);
    m_strike_filter.clear();
    m_strike_bits = nullptr;
    m_chunk_track = -1;
    // The extra one is the tempo track. The count goes in high byte first.
    const uint32_t track_count = static_cast<uint32_t>(chunks + 1);
    m_out[10] = static_cast<char>(track_count >> 8);
    m_out[11] = static_cast<char>(track_count);
}

EVENT32* CMidiFileExport::chunk_cursor(std::size_t track) {
    // Tracks after the count-in start past it. With m_from at 1920 and a lead-in of 480, an event
    // from clock 1500 has moved to 1980; that is after m_from but outside the chosen range, and
    // starting at 2400 leaves it out.
    uint32_t start = m_from;
    if (track > 0 && m_lead_in_clocks > 0) start = static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t{m_from} + m_lead_in_clocks, 0xFFFFFFFFu));
    CMidiExportTrack& t = *m_export_tracks[track];
    return t.m_cursor = first_event_from(t, start);
}

std::size_t CMidiFileExport::write_chunks_in_turn() {
    reserve_output();
    std::size_t chunks = 0;
    for (std::size_t i = 0; i < m_export_tracks.size(); ++i) {
        // A track without events in range gets no chunk and must not be counted, or the header
        // would promise more tracks than follow.
        if (!chunk_cursor(i)) continue;
        write_chunk_events(i, write_chunk_start(i));
        ++chunks;
    }
    return chunks;
}

std::size_t CMidiFileExport::write_chunks_side_by_side(std::size_t workers) {
    // The chunks' starts in track order, each into its own bytes: a port and channel's
    // bank, program and mix go with the first track that sets them up.
    std::vector<CHUNK> chunks;
    std::string head;
    // The header and tempo track are set aside, because m_out serves as a work buffer for the
    // chunks below.
    head.swap(m_out);
    const std::size_t head_size = m_size;
    // The starts are written on this thread, in order, because m_channel_done decides which track
    // sets up a channel; in parallel, that would depend on timing.
    for (std::size_t i = 0; i < m_export_tracks.size(); ++i) {
        if (!chunk_cursor(i)) continue;
        CHUNK chunk;
        chunk.track = i;
        m_out.clear();
        m_size = 0;
        // The offset is relative to the chunk's own bytes, so it still fits when another writer
        // continues them.
        chunk.length_at = write_chunk_start(i);
        chunk.bytes.swap(m_out);
        chunk.size = m_size;
        chunks.push_back(std::move(chunk));
    }
    m_out.swap(head);

    // Their events side by side: this writer and helpers with queues of their own.
    std::vector<std::unique_ptr<CMidiFileExport>> helpers;
    while (helpers.size() + 1 < std::min(workers, chunks.size())) helpers.push_back(chunk_writer());
    // A worker takes the next unwritten chunk whenever it is free, so one long track does not hold
    // up the rest.
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failed(helpers.size() + 1);
    side_by_side(
        helpers.size() + 1,
        [&](std::size_t w) {
            CMidiFileExport& writer = w == 0 ? *this : *helpers[w - 1];
            try {
                for (std::size_t c; (c = next.fetch_add(1)) < chunks.size();) writer.write_chunk_body(chunks[c]);
            } catch (...) {
                // An exception must not leave a worker's thread, which would end the program. It
                // is kept and raised again on this thread once all are done.
                failed[w] = std::current_exception();
            }
        },
        helpers.size() + 1);
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);

    // Put together without zeroing the whole file's room first.
    std::size_t total = head_size;
    for (const CHUNK& chunk : chunks) total += chunk.size;
    // Cut to the bytes in use, since append() adds at the string's size and not at m_size. The
    // chunks then follow in track order, whichever was finished first.
    m_out.resize(head_size);
    m_out.reserve(total);
    for (const CHUNK& chunk : chunks) m_out.append(chunk.bytes.data(), chunk.size);
    m_size = m_out.size();
    return chunks.size();
}

// Makes a writer with its own output and note-off queue that shares this one's tracks and strike
// filter through pointers. This object must therefore outlive it and leave both in place
// meanwhile. Workers do not collide on a track's cursor or levels, because a chunk is given to one
// writer.
std::unique_ptr<CMidiFileExport> CMidiFileExport::chunk_writer() const {
    auto writer = std::make_unique<CMidiFileExport>();
    writer->m_settings = m_settings;
    writer->m_from = m_from;
    writer->m_to = m_to;
    writer->m_mode = m_mode;
    writer->m_lead_in_clocks = m_lead_in_clocks;
    writer->m_duration_trim = m_duration_trim;
    writer->m_min_duration = m_min_duration;
    writer->m_tracks = &m_export_tracks;
    if (m_strike_bits) {
        for (int c = 0; c < 16; ++c) writer->m_channel_tracks[c] = m_channel_tracks[c];
        writer->m_strike_bits = m_strike_bits;
        writer->m_strike_base = m_strike_base;
        writer->m_strike_shift = m_strike_shift;
        writer->m_strike_buckets = m_strike_buckets;
    }
    writer->m_pending.reserve(MAX_PENDING);
    return writer;
}

void CMidiFileExport::write_chunk_body(CHUNK& chunk) {
    // The chunk's bytes become the output while its events are written and are handed back by the
    // second swap, which also restores the writer's own buffer. If an exception comes in between,
    // the whole build fails.
    m_out.swap(chunk.bytes);
    m_size = chunk.size;
    write_chunk_events(chunk.track, chunk.length_at);
    chunk.size = m_size;
    m_out.swap(chunk.bytes);
}

std::size_t CMidiFileExport::write_chunk_start(std::size_t track) {
    // The clock goes back to m_from for each chunk, since the deltas of a track count from its own
    // start.
    m_current_clock = m_last_clock = m_from;
    const std::size_t length_at = begin_track_chunk();
    write_track_start(*m_export_tracks[track], true);
    return length_at;
}

// The track's events from its cursor, each note's note-off at its due clock, and the
// chunk's end; the start leaves the clock where the chunk began.
void CMidiFileExport::write_chunk_events(std::size_t track, std::size_t length_at) {
    CMidiExportTrack& t = *(*m_tracks)[track];
    m_current_clock = m_last_clock = m_from;
    m_pending.clear();
    m_chunk_track = static_cast<int32_t>(track);
    ensure(64 + 8 * std::size_t{t.m_events.count()});   // about eight bytes an event, as reserve_output()
    // The cursor must not be null, and there is no check against the event count: the loop depends
    // on the end-of-track marker behind the last event.
    for (const EVENT32* ev = t.m_cursor;; ++ev) {
        const bool end = ev->status == EV_END_OF_TRACK;
        const uint32_t time = end ? 0 : effective_time(t, *ev);
        if (!end) {
            // Note-offs due up to this event's clock go first, each at its own clock: a
            // note struck again where its previous one ends must not be silenced by
            // that one's note-off.
            for (uint64_t due; (due = earliest_due()) <= time;) {
                m_current_clock = std::max(m_current_clock, static_cast<uint32_t>(due));
                write_first_pending();
            }
            // The clock only moves forward. An event whose time lies before one already written
            // goes out at the later clock, as a delta cannot be negative.
            m_current_clock = std::max(m_current_clock, time);
        }
        // The clock has already moved to the first event past m_to, so unless notes are still
        // sounding the chunk ends at that clock.
        if (end || time > m_to) break;
        write_event(t, *ev);
        flush_note_offs();   // a note of no length ends at once
    }
    // Finishes the notes still sounding, jumping from one due clock to the next. The chunk then
    // ends one clock after the last note-off, or at the highest clock if there is no room for one
    // more.
    while (!m_pending.empty()) {
        flush_note_offs();
        if (m_pending.empty()) {
            if (m_current_clock < 0xFFFFFFFFu) ++m_current_clock;
            break;
        }
        const uint64_t next = std::max<uint64_t>(uint64_t{m_current_clock} + 1, earliest_due());
        if (next > 0xFFFFFFFFu) break;
        m_current_clock = static_cast<uint32_t>(next);
    }
    end_track_chunk(length_at);
}
