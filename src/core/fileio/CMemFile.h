#pragma once
// A file object over a block of memory: what tests, the fuzz target and the clipboard
// read and write native files through.
#include "core/fileio/CFile.h"

#include <cstdint>
#include <string>
#include <vector>

class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    CMemFile(const void* bytes, std::size_t count);

    uint32_t read(void* buffer, uint32_t count) override;
    void write(const void* buffer, uint32_t count) override;
    uint64_t seek(int64_t offset, SeekFrom from) override;
    uint64_t get_length() const override { return m_bytes.size(); }
    uint64_t get_position() const override { return m_pos; }
    void flush() override {}
    void close() override {}

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::vector<uint8_t> take_bytes() {
        m_pos = 0;
        return std::move(m_bytes);
    }

private:
    std::vector<uint8_t> m_bytes;
    std::size_t m_pos = 0;
};
