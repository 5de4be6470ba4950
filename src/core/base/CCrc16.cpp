/*
 * Computes a 16-bit CRC bit by bit or through a 256-entry table. compute resets the shared
 * register, feeds it with update_byte and ends with finish. The table depends on the polynomial
 * and the input reflection, so build_table must run again after either changes.
 */
#include "core/base/CCrc16.h"

uint16_t CCrc16::reflect16(uint16_t value) {
    uint16_t out = 0;
    // Bit i moves to bit 15 - i: 0x0001 becomes 0x8000.
    for (int i = 0; i < 16; ++i)
        if (value & (1u << i)) out = static_cast<uint16_t>(out | (1u << (15 - i)));
    return out;
}

uint8_t CCrc16::reflect8(uint8_t value) {
    uint8_t out = 0;
    for (int i = 0; i < 8; ++i)
        if (value & (1u << i)) out = static_cast<uint8_t>(out | (1u << (7 - i)));
    return out;
}

void CCrc16::update_byte(uint8_t byte) {
    if (m_reflect_input) byte = reflect8(byte);
    // The byte enters at the top because bits leave through bit 15, where each 1 shifted out
    // applies the polynomial.
    uint16_t reg = static_cast<uint16_t>(m_register ^ (byte << 8));
    for (int i = 0; i < 8; ++i)
        reg = (reg & 0x8000) ? static_cast<uint16_t>((reg << 1) ^ m_polynomial) : static_cast<uint16_t>(reg << 1);
    m_register = reg;
}

uint16_t CCrc16::compute(const void* data, std::size_t length) {
    m_register = m_initial;
    const auto* p = static_cast<const uint8_t*>(data);
    // Null data counts as empty, whatever the length.
    for (std::size_t i = 0; p && i < length; ++i) update_byte(p[i]);
    return finish();
}

uint16_t CCrc16::finish() const {
    const uint16_t reg = m_reflect_output ? reflect16(m_register) : m_register;
    return static_cast<uint16_t>(reg ^ m_final_xor);
}

uint16_t CCrc16::table_entry(uint8_t value) const {
    uint16_t c = static_cast<uint16_t>((m_reflect_input ? reflect8(value) : value) << 8);
    for (int i = 0; i < 8; ++i)
        c = (c & 0x8000) ? static_cast<uint16_t>((c << 1) ^ m_polynomial) : static_cast<uint16_t>(c << 1);
    return m_reflect_input ? reflect16(c) : c;
}

void CCrc16::build_table() {
    for (int i = 0; i < 256; ++i) m_table[i] = table_entry(static_cast<uint8_t>(i));
}

uint16_t CCrc16::compute_with_table(const void* data, std::size_t length) {
    uint16_t reg = m_initial;
    const auto* p = static_cast<const uint8_t*>(data);
    for (std::size_t i = 0; p && i < length; ++i) {
        // The reflected register shifts right, so its low byte picks the entry; the other form
        // uses the high byte.
        if (m_reflect_output)
            reg = static_cast<uint16_t>(m_table[(reg ^ p[i]) & 0xFF] ^ (reg >> 8));
        else
            reg = static_cast<uint16_t>(m_table[((reg >> 8) ^ p[i]) & 0xFF] ^ (reg << 8));
    }
    reg = static_cast<uint16_t>(reg ^ m_final_xor);
    // Unlike compute, this stores the finished result, final XOR included, so finish must not
    // follow.
    m_register = reg;
    return reg;
}
