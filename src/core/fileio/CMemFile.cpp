/*
 * Reads, writes and seeks share one position over a growing byte vector; the position may lie past
 * the end, where a read returns 0 and a write first fills the gap with zeros.
 */
#include "core/fileio/CMemFile.h"

#include "core/model/exceptions.h"

#include <algorithm>
#include <cstring>

CMemFile::CMemFile(const void* bytes, std::size_t count)
    : m_bytes(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count) {}

uint32_t CMemFile::read(void* buffer, uint32_t count) {
    const std::size_t left = m_pos < m_bytes.size() ? m_bytes.size() - m_pos : 0;
    const std::size_t n = std::min<std::size_t>(left, count);
    if (n) std::memcpy(buffer, m_bytes.data() + m_pos, n);
    m_pos += n;
    return static_cast<uint32_t>(n);
}

void CMemFile::write(const void* buffer, uint32_t count) {
    if (count == 0) return;
    if (m_pos + count > m_bytes.size()) m_bytes.resize(m_pos + count);
    std::memcpy(m_bytes.data() + m_pos, buffer, count);
    m_pos += count;
}

uint64_t CMemFile::seek(int64_t offset, SeekFrom from) {
    const int64_t base = from == begin ? 0 : (from == current ? static_cast<int64_t>(m_pos)
                                                              : static_cast<int64_t>(m_bytes.size()));
    const int64_t at = base + offset;
    // Raised before m_pos is set, so a failed seek leaves the position as it was. In a 10-byte
    // block, -4 from the end gives 6.
    if (at < 0) raise(CFileException::badSeek);
    m_pos = static_cast<std::size_t>(at);
    return m_pos;
}
