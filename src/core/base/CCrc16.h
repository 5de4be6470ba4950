#pragma once
// A 16-bit CRC with adjustable parameters, bitwise and table-driven. The defaults are
// CRC-16/IBM-SDLC: polynomial 0x1021, initial 0xFFFF, reflected in and out,
// final XOR 0xFFFF.
#include <cstddef>
#include <cstdint>

class CCrc16 {
public:
    CCrc16() = default;

    static uint16_t reflect16(uint16_t value);
    static uint8_t reflect8(uint8_t value);

    void update_byte(uint8_t byte);
    uint16_t compute(const void* data, std::size_t length);
    // The register as a result; the register itself is left as it is.
    uint16_t finish() const;

    uint16_t table_entry(uint8_t value) const;
    void build_table();
    // Needs build_table first. Its direction follows reflect output while the table
    // follows reflect input: the two agree with compute() when the flags are equal.
    uint16_t compute_with_table(const void* data, std::size_t length);

    uint16_t m_register = 0xFFFF;
    uint16_t m_initial = 0xFFFF;
    uint16_t m_polynomial = 0x1021;
    int32_t m_reflect_input = 1;
    int32_t m_reflect_output = 1;
    uint16_t m_final_xor = 0xFFFF;
    uint16_t m_table[256] = {};
};
