#pragma once
// Builds native file bytes token by token from the documented layout, independently of
// the program's writer, so that tests can hand the reader files we wrote ourselves.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test {

class TokenBuilder {
public:
    std::vector<uint8_t> bytes;

    TokenBuilder& head(uint16_t id) {
        bytes.push_back(0x79);
        bytes.push_back(static_cast<uint8_t>(id));
        bytes.push_back(static_cast<uint8_t>(id >> 8));
        bytes.push_back(0x79);
        return *this;
    }
    TokenBuilder& u32raw(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    TokenBuilder& raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    TokenBuilder& str(uint16_t id, const std::string& text) {
        head(id).u32raw(static_cast<uint32_t>(text.size() + 1));
        raw(text.c_str(), text.size() + 1);
        return *this;
    }
    TokenBuilder& u8(uint16_t id, uint8_t v) { return head(id).u32raw(1).raw(&v, 1); }
    TokenBuilder& u16(uint16_t id, uint16_t v) {
        const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        return head(id).u32raw(2).raw(b, 2);
    }
    TokenBuilder& u32(uint16_t id, uint32_t v) { return head(id).u32raw(4).u32raw(v); }
    TokenBuilder& block(uint16_t id, const void* p, std::size_t n) {
        return head(id).u32raw(static_cast<uint32_t>(n)).raw(p, n);
    }
    TokenBuilder& end() { return head(64002); }

    // A 16-byte event record laid out by hand: clocks, status, data1, data2, dur, flags.
    static std::vector<uint8_t> event(uint32_t clocks, uint8_t status, uint8_t d1 = 0, uint8_t d2 = 0,
                                      uint16_t dur = 0, uint8_t flags = 0) {
        std::vector<uint8_t> e(16, 0);
        for (int i = 0; i < 4; ++i) e[i] = static_cast<uint8_t>(clocks >> (8 * i));
        e[4] = status;
        e[5] = d1;
        e[6] = d2;
        e[7] = static_cast<uint8_t>(dur);
        e[8] = static_cast<uint8_t>(dur >> 8);
        e[14] = flags;
        return e;
    }
    // The song record's opening tokens: "Bso", product and the format bytes 3-8.
    TokenBuilder& song_header(const std::string& product = "VORBEL Rozavediradi", uint8_t major = 1,
                              uint8_t minor = 0) {
        str(0, "Bso").str(2, product);
        u8(3, 1).u8(4, 0).u8(5, 2).u8(6, major).u8(7, minor).u8(8, 1);
        return *this;
    }
    TokenBuilder& song_footer() {
        str(1, "Eso");
        return end();
    }
};

inline std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace test
