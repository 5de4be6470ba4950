/*
 * Builds complete song and style library images in memory as byte vectors, for code that reads
 * such files. The put helpers store little-endian numbers and raw text at fixed offsets of a
 * buffer that is already large enough. The record functions use them to return single records,
 * which callers collect in V4Song or V2Song. Each song's bytes() works on a copy of its fixed-size
 * front part, fills in the counts and lengths there, then appends the variable data in file order.
 */
#pragma once
// Old song files written byte by byte from their documented layouts.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace oldsong {

using Bytes = std::vector<uint8_t>;

// Only the low 16 bits of v are kept: 0x12345 is stored as 45 23. The buffer must already reach at
// + 2, since nothing here grows it.
inline void put_u16(Bytes& b, std::size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void put_u32(Bytes& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Copies the characters without a terminator or a length check; the zero-filled buffers around
// them end the text.
inline void put_str(Bytes& b, std::size_t at, const std::string& s) { std::memcpy(&b[at], s.data(), s.size()); }
inline void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
inline Bytes u32_bytes(uint32_t v) {
    Bytes b(4);
    put_u32(b, 0, v);
    return b;
}

inline Bytes event_record(uint32_t clock, uint8_t status, uint8_t d1, uint8_t d2, uint16_t dur) {
    Bytes b(9);
    put_u32(b, 0, clock);
    b[4] = status;
    b[5] = d1;
    b[6] = d2;
    put_u16(b, 7, dur);
    return b;
}

// The fields are not masked, so root and bass must stay below 16 and type below 64 to keep clear
// of the sharp bits. Root 2 sharp, bass 9, type 5 gives 0x4592.
inline uint16_t chord_word(int root, int bass, int type, bool root_sharp, bool bass_sharp) {
    return static_cast<uint16_t>(root | (bass << 4) | (type << 8) | (root_sharp ? 0x4000 : 0) | (bass_sharp ? 0x8000 : 0));
}

inline Bytes measure_block(uint8_t time_code, uint8_t tonic, uint8_t mode, uint32_t next_clock) {
    Bytes b(256, 0);
    put_u16(b, 0, 0x5795);
    put_u16(b, 254, 0x5795);
    b[4] = time_code;
    b[5] = tonic;
    b[6] = mode;
    put_u32(b, 10, next_clock);
    // 24 chord words, bytes 112 to 159, each equal to chord_word(0, 0, 63, false, false).
    for (int k = 0; k < 24; ++k) put_u16(b, 112 + 2 * k, 0x3F00);
    return b;
}

inline Bytes band_record(uint32_t old_id, uint16_t composers) {
    Bytes b(673, 0);
    // The record starts with its own length, these four bytes included.
    put_u32(b, 0, 673);
    put_str(b, 4, "VW Beg Band");
    put_u32(b, 27, old_id);
    put_u16(b, 589, composers);
    put_str(b, 659, "VW End Band");
    return b;
}

inline Bytes composer_record(uint8_t kind, uint8_t track, const std::string& patch) {
    Bytes b(900, 0);
    put_u32(b, 0, 900);
    put_str(b, 4, "VW Beg MusSty");
    b[18] = track;
    put_str(b, 21, patch);
    b[153] = kind;
    put_str(b, 886, "VW End MusSty");
    return b;
}

// A version 3/4 song: header fields are set by the caller through `header`.
struct V4Song {
    Bytes header = Bytes(41401, 0);
    std::vector<Bytes> blocks;
    // bytes() indexes all 256 entries, so fill them in place and never shrink the vector.
    std::vector<Bytes> tracks = std::vector<Bytes>(256);
    std::vector<Bytes> bands;  // each a band record followed by its composer records
    Bytes tempo;               // 9-byte records
    bool write_tempo = true;

    explicit V4Song(uint8_t version) {
        put_str(header, 0, std::string("CMP\0", 4));
        header[19] = version;
    }
    void set_track(int t, uint8_t kind, const std::string& name) {
        put_u16(header, 2483 + 2 * t, kind);
        // Name slots are 65 bytes apart, so 64 characters still leave a closing zero before the
        // next track's name.
        put_str(header, 2995 + 65 * t, name);
        header[36275 + t] = 128;
        header[36531 + t] = 128;
        put_u16(header, 36787 + 2 * t, 0x4000);
        header[37299 + t] = 16;
    }
    Bytes bytes() const {
        Bytes h = header;
        put_u16(h, 1382, static_cast<uint32_t>(blocks.size()));
        for (int t = 0; t < 256; ++t) put_u32(h, 1459 + 4 * t, static_cast<uint32_t>(tracks[t].size()));
        Bytes out = h;
        // Without measure blocks the file ends after the header, even when tracks, bands or tempo
        // are set.
        if (blocks.empty()) return out;
        for (const Bytes& b : blocks) append(out, b);
        for (const Bytes& t : tracks) append(out, t);
        append(out, u32_bytes(static_cast<uint32_t>(bands.size())));
        for (const Bytes& b : bands) append(out, b);
        if (write_tempo) {
            // The length counts bytes, not records: two 9-byte records give 18.
            append(out, u32_bytes(static_cast<uint32_t>(tempo.size())));
            append(out, tempo);
        }
        return out;
    }
};

// A version 0-2 song: the 23986-byte image, 124-byte measure records and track data.
struct V2Song {
    Bytes image = Bytes(23986, 0);
    std::vector<Bytes> measures;
    std::vector<Bytes> tracks = std::vector<Bytes>(256);
    static constexpr std::size_t STYLE = 13436;

    explicit V2Song(uint8_t version) {
        put_str(image, 0, std::string("CMP\0", 4));
        image[19] = version;
        put_str(image, STYLE, std::string("STY\0", 4));
        put_str(image, 23980, std::string("CMP\0", 4));
    }
    uint8_t& style(std::size_t offset) { return image[STYLE + offset]; }
    // The pointer leads into image, so it is valid only while image is not resized or replaced.
    uint8_t* part_b(int p) { return &image[STYLE + 324 + 40 * p]; }
    uint8_t* part_a(int p) { return &image[STYLE + 2724 + 40 * p]; }
    void set_track(int t, const std::string& name, uint8_t channel, uint8_t style_mode, uint8_t part_type) {
        put_str(image, 5756 + 16 * t, name);
        image[10108 + t] = channel;
        style(12 + t) = style_mode;
        // The table of part types ends at style offset 324, where part_b(0) begins; a 57th entry
        // would overwrite it.
        if (t < 56) style(268 + t) = part_type;
    }
    static Bytes measure(uint8_t time_code, uint8_t tonic, uint8_t mode, uint32_t next_clock) {
        Bytes b(124, 0);
        put_u16(b, 0, 0x5795);
        put_u16(b, 122, 0x5795);
        b[4] = time_code;
        b[5] = tonic;
        b[6] = mode;
        put_u32(b, 10, next_clock);
        for (int k = 0; k < 24; ++k) put_u16(b, 50 + 2 * k, 0x3F00);
        return b;
    }
    Bytes bytes() const {
        Bytes img = image;
        put_u16(img, 1620, static_cast<uint32_t>(measures.size()));
        // Track lengths have 16 bits here, so a track can hold at most 65535 bytes.
        for (int t = 0; t < 256; ++t) put_u16(img, 1108 + 2 * t, static_cast<uint32_t>(tracks[t].size()));
        Bytes out = img;
        for (const Bytes& m : measures) append(out, m);
        for (const Bytes& t : tracks) append(out, t);
        return out;
    }
};

// An old style library: its header, then entry(0) .. entry(count - 1) back to back.
inline std::string style_library(uint32_t count, const std::function<Bytes(uint32_t)>& entry) {
    std::string library(32, '\0');
    // The explicit 14 takes in the literal's closing zero. Both marks replace as many bytes as
    // they bring, so the header stays 32 bytes long, with 14 to 17 left zero.
    library.replace(0, 14, std::string("Vw Beg StyLib", 14));
    library.replace(18, 14, std::string("Vw End StyLib", 14));
    for (uint32_t e = 0; e < count; ++e) {
        const Bytes bytes = entry(e);
        library.append(bytes.begin(), bytes.end());
    }
    return library;
}

}  // namespace oldsong
