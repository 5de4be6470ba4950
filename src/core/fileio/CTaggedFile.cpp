/*
 * Turns values into length-prefixed tokens and back, with multi-byte numbers stored low byte
 * first. Every writer ends in write_raw, which collects bytes in a buffer or passes them to the
 * attached file; begin_write chooses which, and end_write must follow to push out the last bytes.
 * Every reader except skip_token draws its bytes through read_raw, from the memory image or the
 * file, as begin_read left it. A caller reads the head first and then calls the one reader that
 * fits the id, since that reader consumes the length and payload.
 */
#include "core/fileio/CTaggedFile.h"

#include "core/base/error_codes.h"
#include "core/base/settings_values.h"
#include "core/fileio/CFile.h"
#include "core/model/utils.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

// One set of hooks serves every CTaggedFile; it is not kept per object.
STYLE_FILE_HOOKS g_style_hooks;

void put_u16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
// Shifting fixes the byte order whatever the machine uses: 65536 is stored as 00 00 01 00.
void put_u32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t get_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift, so a top byte of 0x80 or more does not land in the sign
// bit of an int.
uint32_t get_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

STYLE_FILE_HOOKS set_style_file_hooks(const STYLE_FILE_HOOKS& hooks) {
    STYLE_FILE_HOOKS previous = g_style_hooks;
    g_style_hooks = hooks;
    return previous;
}

const STYLE_FILE_HOOKS& style_file_hooks() { return g_style_hooks; }

CTaggedFile::CTaggedFile() { reset(); }

CTaggedFile::~CTaggedFile() {
    free_read_image();
    free_write_buffer();
}

// Pointers are only cleared here, not freed, so a block must be released before the call. The
// attached file and the presets are dropped too, and both modes come from the settings again.
// m_song is left alone, so the owner lasts from one load or save to the next.
void CTaggedFile::reset() {
    m_load_mode = static_cast<uint32_t>(g_settings_values.file_io_song_load_mode);
    m_save_mode = static_cast<uint32_t>(g_settings_values.file_io_song_save_mode);
    const int32_t size = g_settings_values.file_io_song_save_buffer_size;
    m_buffer_size = size > 0 ? static_cast<uint32_t>(size) : 65536u;
    m_preset_load = 0;
    m_progression_preset = nullptr;
    m_bender_preset = nullptr;
    m_read_pos = nullptr;
    m_image = nullptr;
    m_image_end = nullptr;
    m_file = nullptr;
    m_file_length = 0;
    m_buffer = nullptr;
    m_buffer_pos = nullptr;
    m_buffer_limit = nullptr;
    m_song_style_mode = 0;
}

// ---------------------------------------------------------------- writing

int CTaggedFile::begin_write(int mode, uint32_t buffer_size) {
    // Bytes still held from an earlier write are discarded here, so flush or end_write has to come
    // before a new begin_write.
    free_write_buffer();
    if (mode != 1) {
        m_save_mode = 0;
        return 0;
    }
    m_save_mode = 1;
    if (buffer_size == 0) {
        const int32_t size = g_settings_values.file_io_song_save_buffer_size;
        buffer_size = size > 0 ? static_cast<uint32_t>(size) : 65536u;
    }
    // A buffer of one byte could never hold anything; take at least a small one.
    if (buffer_size < 2) buffer_size = 2;
    m_buffer = new (std::nothrow) uint8_t[buffer_size];
    if (!m_buffer) {
        // No room for the buffer: the save goes on writing straight to the file.
        CFile* file = m_file;
        end_write();
        // end_write has just cleared m_file through reset. Without putting it back, write_raw
        // would have no file and would drop the bytes silently.
        m_file = file;
        // Set after end_write, because reset may have loaded mode 1 from the settings.
        m_save_mode = 0;
        return 0;
    }
    m_buffer_size = buffer_size;
    m_buffer_pos = m_buffer;
    m_buffer_limit = m_buffer + buffer_size - 1;
    return 0;
}

void CTaggedFile::flush() {
    if (m_save_mode != 1 || !m_buffer) return;
    const auto held = static_cast<uint32_t>(m_buffer_pos - m_buffer);
    // Empty the buffer before the write so that a failing file does not leave the
    // same bytes to be written again by a later flush.
    m_buffer_pos = m_buffer;
    if (held && m_file) m_file->write(m_buffer, held);
}

void CTaggedFile::free_write_buffer() {
    delete[] m_buffer;
    m_buffer = nullptr;
    m_buffer_pos = nullptr;
    m_buffer_limit = nullptr;
}

void CTaggedFile::end_write() {
    // This must come first: flush needs the buffer and m_file, and both are gone after the next
    // two calls. The file is detached by reset, not closed here.
    flush();
    free_write_buffer();
    reset();
}

void CTaggedFile::write_raw(const void* bytes, uint32_t count) {
    if (count == 0) return;
    // Without a buffer the bytes go straight to the file; with no file attached either, they are
    // dropped without an error.
    if (m_save_mode != 1 || !m_buffer) {
        if (m_file) m_file->write(bytes, count);
        return;
    }
    if (count > m_buffer_size) {
        // The held bytes were written earlier and must reach the file before this large block, or
        // the stream would be out of order.
        flush();
        if (m_file) m_file->write(bytes, count);
        return;
    }
    // The buffer holds m_buffer_size bytes: m_buffer_limit is its last byte.
    if (m_buffer_pos + count - 1 > m_buffer_limit) flush();
    // The bytes fit now, as count is at most m_buffer_size. With an 8-byte buffer, 5 bytes held
    // and 4 to add, 5 + 4 - 1 = 8 lies beyond the last index 7, so the 5 were flushed first.
    std::memcpy(m_buffer_pos, bytes, count);
    m_buffer_pos += count;
}

// Id 500 is 0x01F4 and goes out as F4 01 between the two check bytes.
void CTaggedFile::write_token_head(uint16_t id) {
    uint8_t head[4] = {TOKEN_CHECK_BYTE, 0, 0, TOKEN_CHECK_BYTE};
    put_u16(head + 1, id);
    write_raw(head, 4);
}

void CTaggedFile::write_u32(uint32_t value) {
    uint8_t b[4];
    put_u32(b, value);
    write_raw(b, 4);
}

// An empty text writes no token at all, so a reader cannot tell it from a text that was never set.
// The stored length includes the NUL: "abc" gives 4.
void CTaggedFile::write_string_token(uint16_t id, const std::string& text) {
    if (text.empty()) return;
    // A text with an inner NUL is stored up to it: the reader stops there anyway.
    const std::size_t n = std::strlen(text.c_str());
    // A text that begins with a NUL is not empty() but still measures 0.
    if (n == 0) return;
    write_token_head(id);
    write_u32(static_cast<uint32_t>(n + 1));
    write_raw(text.c_str(), static_cast<uint32_t>(n + 1));
}

void CTaggedFile::write_string_token(uint16_t id, const char* text) {
    if (!text || !*text) return;
    write_string_token(id, std::string(text));
}

void CTaggedFile::write_string_list_token(uint16_t id, const std::vector<std::string>& list) {
    if (list.empty()) return;
    // The first 8 bytes are kept free for the two totals, known only after the loop. The list
    // "ab", "" gives 4 string bytes and a count of 2; the empty string keeps its place as a lone
    // NUL.
    std::vector<uint8_t> payload(8);
    for (const std::string& s : list) {
        const std::size_t n = std::strlen(s.c_str());
        payload.insert(payload.end(), s.c_str(), s.c_str() + n + 1);
    }
    put_u32(payload.data(), static_cast<uint32_t>(payload.size() - 8));
    put_u32(payload.data() + 4, static_cast<uint32_t>(list.size()));
    write_token_head(id);
    write_raw(payload.data(), static_cast<uint32_t>(payload.size()));
}

// Head, length 1 and value are built in one array: the id at offset 1, the length at 4 and the
// value at 8.
void CTaggedFile::write_byte_token(uint16_t id, uint8_t value) {
    uint8_t t[9] = {TOKEN_CHECK_BYTE, 0, 0, TOKEN_CHECK_BYTE, 1, 0, 0, 0, value};
    put_u16(t + 1, id);
    write_raw(t, sizeof t);
}

void CTaggedFile::write_word_token(uint16_t id, uint16_t value) {
    uint8_t t[10] = {TOKEN_CHECK_BYTE, 0, 0, TOKEN_CHECK_BYTE, 2, 0, 0, 0, 0, 0};
    put_u16(t + 1, id);
    put_u16(t + 8, value);
    write_raw(t, sizeof t);
}

void CTaggedFile::write_dword_token(uint16_t id, uint32_t value) {
    uint8_t t[12] = {TOKEN_CHECK_BYTE, 0, 0, TOKEN_CHECK_BYTE, 4, 0, 0, 0};
    put_u16(t + 1, id);
    put_u32(t + 8, value);
    write_raw(t, sizeof t);
}

// The fields are stored one by one, so the bytes do not depend on the struct's layout in memory;
// read_guid takes them apart at the same offsets.
void CTaggedFile::write_guid_token(uint16_t id, const GUID& guid) {
    uint8_t b[16];
    put_u32(b, guid.Data1);
    put_u16(b + 4, guid.Data2);
    put_u16(b + 6, guid.Data3);
    std::memcpy(b + 8, guid.Data4, 8);
    write_block_token(id, b, 16);
}

// A count of 0 still writes the head and a zero length, unlike the string writers, which leave the
// token out.
void CTaggedFile::write_block_token(uint16_t id, const void* bytes, uint32_t count) {
    write_token_head(id);
    write_u32(count);
    write_raw(bytes, count);
}

// ---------------------------------------------------------------- reading

int CTaggedFile::begin_read() {
    if (!m_file) return ERR_INVALID_SONG_FILE;
    m_file_length = m_file->get_length();
    if (m_file_length == 0) return ERR_FILE_EMPTY_FILE;
    if (m_load_mode == 1) {
        // An image from an earlier read is released before its pointer is replaced.
        delete[] m_image;
        m_image = nullptr;
        if (m_file_length <= std::numeric_limits<uint32_t>::max())
            m_image = new (std::nothrow) uint8_t[static_cast<std::size_t>(m_file_length)];
        bool ok = m_image != nullptr;
        if (ok) {
            try {
                const uint64_t start = m_file->get_position();
                // Only what lies after the current position is read: a 1000-byte file at position
                // 100 asks for 900 bytes.
                const uint64_t want = m_file_length > start ? m_file_length - start : 0;
                const uint32_t got = m_file->read(m_image, static_cast<uint32_t>(want));
                m_read_pos = m_image;
                // The end follows the bytes really received, so after a short read the bounds
                // checks stop at real data and not at the size of the allocation.
                m_image_end = m_image + got;
            } catch (...) {
                ok = false;
            }
        }
        if (!ok) {
            // No image: the load goes on reading the file directly.
            delete[] m_image;
            m_image = nullptr;
            m_read_pos = nullptr;
            m_image_end = nullptr;
            m_load_mode = 0;
        }
    }
    return 0;
}

// A file position beyond the known length gives 0; a plain subtraction would wrap to a huge number
// and let any length pass.
uint64_t CTaggedFile::remaining() const {
    if (m_image) return static_cast<uint64_t>(m_image_end - m_read_pos);
    if (!m_file) return 0;
    const uint64_t pos = m_file->get_position();
    return pos < m_file_length ? m_file_length - pos : 0;
}

bool CTaggedFile::at_end() const { return remaining() == 0; }

void CTaggedFile::free_read_image() {
    delete[] m_image;
    m_image = nullptr;
    reset();
}

int CTaggedFile::read_raw(void* buffer, uint32_t count) {
    if (count == 0) return 0;
    if (m_image) {
        // Checked before copying, so a failed read from the image leaves the position where it
        // was.
        if (static_cast<uint64_t>(m_image_end - m_read_pos) < count) return ERR_FILE_UNEXPECTED_END_OF_FILE;
        std::memcpy(buffer, m_read_pos, count);
        m_read_pos += count;
        return 0;
    }
    if (!m_file) return ERR_FILE_UNEXPECTED_END_OF_FILE;
    // A short read is reported at once rather than leaving half a value behind.
    if (m_file->read(buffer, count) != count) return ERR_FILE_UNEXPECTED_END_OF_FILE;
    return 0;
}

// The id is stored before the second check byte is tested, so it means something only when the
// result is 0.
int CTaggedFile::read_token_head(uint16_t& id) {
    uint8_t check = 0;
    if (int e = read_raw(&check, 1)) return e;
    if (check != TOKEN_CHECK_BYTE) return ERR_INVALID_TOKEN_CHECK_BYTE;
    uint8_t b[2];
    if (int e = read_raw(b, 2)) return e;
    id = get_u16(b);
    if (int e = read_raw(&check, 1)) return e;
    if (check != TOKEN_CHECK_BYTE) return ERR_INVALID_TOKEN_CHECK_BYTE;
    return 0;
}

// An expected value of 0 accepts any length. Any other value must match exactly, and on a mismatch
// the length has been consumed but the payload has not.
int CTaggedFile::read_length(uint32_t& length, uint32_t expected) {
    uint8_t b[4];
    if (int e = read_raw(b, 4)) return e;
    length = get_u32(b);
    if (expected != 0 && length != expected) return ERR_FILE_READ_BAD_DATA_SIZE;
    return 0;
}

int CTaggedFile::read_payload(std::vector<uint8_t>& bytes) {
    uint32_t length = 0;
    if (int e = read_length(length, 0)) return e;
    // A damaged length could ask for up to 4 GB, so it is held against the bytes left before the
    // vector grows.
    if (length > remaining()) return ERR_FILE_UNEXPECTED_END_OF_FILE;
    bytes.resize(length);
    return read_raw(bytes.data(), length);
}

bool CTaggedFile::read_string_matches(const char* text) {
    std::string s;
    const std::size_t n = std::strlen(text);
    // For "abc" the stored length must be 4. If it differs, the payload stays unread; if only the
    // characters differ, the payload has been consumed.
    if (read_string(s, static_cast<uint32_t>(n + 1)) != 0) return false;
    return s == text;
}

int CTaggedFile::read_string(std::string& text, uint32_t expected_length) {
    uint32_t length = 0;
    if (int e = read_length(length, expected_length)) return e;
    if (length > remaining()) return ERR_FILE_UNEXPECTED_END_OF_FILE;
    std::string bytes(length, '\0');
    if (int e = read_raw(bytes.data(), length)) return e;
    // Going through c_str() cuts the text at its first NUL and drops the stored terminator. On an
    // error the caller's text is unchanged.
    text.assign(bytes.c_str());
    return 0;
}

int CTaggedFile::read_string_into(char* buffer, uint32_t buffer_size) {
    uint32_t length = 0;
    if (int e = read_length(length, 0)) return e;
    if (length > buffer_size) return ERR_FILE_READ_BAD_DATA_SIZE;
    if (length > remaining()) return ERR_FILE_UNEXPECTED_END_OF_FILE;
    if (int e = read_raw(buffer, length)) return e;
    // The text ends at its NUL; a payload without one is cut to the buffer.
    if (buffer_size > 0) {
        // With an 8-byte buffer, a 3-byte payload gets its NUL at index 3, while one of 8 bytes
        // loses its last byte to the NUL. A longer payload was already refused above.
        if (length < buffer_size)
            buffer[length] = '\0';
        else
            buffer[buffer_size - 1] = '\0';
    }
    return 0;
}

int CTaggedFile::read_string_list(std::vector<std::string>& list) {
    uint8_t b[8];
    if (int e = read_raw(b, 8)) return e;
    const uint32_t total = get_u32(b);
    const uint32_t count = get_u32(b + 4);
    // write_string_list_token leaves out an empty list, so a zero in either place is bad data.
    if (total == 0 || count == 0) return ERR_FILE_READ_BAD_DATA_SIZE;
    if (total > remaining()) return ERR_FILE_UNEXPECTED_END_OF_FILE;
    // Every string takes at least its NUL: more strings than bytes cannot be there.
    if (count > total) return ERR_FILE_READ_BAD_DATA_SIZE;
    std::vector<char> bytes(total);
    if (int e = read_raw(bytes.data(), total)) return e;
    std::vector<std::string> strings;
    strings.reserve(count);
    std::size_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // The search covers only the bytes not yet used. Once at reaches total it finds nothing,
        // so a count larger than the strings present ends in an error.
        const void* nul = std::memchr(bytes.data() + at, '\0', total - at);
        if (!nul) return ERR_FILE_READ_BAD_DATA_SIZE;
        const std::size_t end = static_cast<const char*>(nul) - bytes.data();
        strings.emplace_back(bytes.data() + at, end - at);
        at = end + 1;
    }
    // The list is replaced only after every string has been found, so a failed read keeps its old
    // contents.
    list = std::move(strings);
    return 0;
}

int CTaggedFile::read_byte(uint8_t& value) {
    uint32_t length = 0;
    if (int e = read_length(length, 1)) return e;
    return read_raw(&value, 1);
}

int CTaggedFile::read_word(uint16_t& value) {
    uint32_t length = 0;
    if (int e = read_length(length, 2)) return e;
    uint8_t b[2];
    if (int e = read_raw(b, 2)) return e;
    value = get_u16(b);
    return 0;
}

int CTaggedFile::read_dword(uint32_t& value) {
    uint32_t length = 0;
    if (int e = read_length(length, 4)) return e;
    uint8_t b[4];
    if (int e = read_raw(b, 4)) return e;
    value = get_u32(b);
    return 0;
}

int CTaggedFile::read_guid(GUID& guid) {
    uint8_t b[16];
    // read_block pads or cuts to 16 bytes, so a record of another length is not reported as an
    // error here.
    if (int e = read_block(b, 16)) return e;
    guid.Data1 = get_u32(b);
    guid.Data2 = get_u16(b + 4);
    guid.Data3 = get_u16(b + 6);
    std::memcpy(guid.Data4, b + 8, 8);
    return 0;
}

// The stored length need not match size, and a successful read consumes the whole payload. For
// size 16, a record of 10 bytes is followed by 6 zeros; one of 20 bytes gives its first 16.
int CTaggedFile::read_block(void* destination, uint32_t size) {
    uint32_t length = 0;
    if (int e = read_length(length, 0)) return e;
    if (length > remaining()) return ERR_FILE_UNEXPECTED_END_OF_FILE;
    if (size == 0) {
        // No room given: nothing can be copied, the payload is stepped over.
        std::vector<uint8_t> temp(length);
        return read_raw(temp.data(), length);
    }
    uint32_t n = length;
    if (length != size) {
        std::memset(destination, 0, size);
        n = length < size ? length : size;
    }
    if (n == length) return read_raw(destination, length);
    // A longer record is cut: take what fits, step over the rest.
    std::vector<uint8_t> temp(length);
    if (int e = read_raw(temp.data(), length)) return e;
    std::memcpy(destination, temp.data(), n);
    return 0;
}

// Call this after the head has been read. The length is checked first because moving the position,
// unlike read_raw, would not notice the end of the data.
int CTaggedFile::skip_token() {
    uint32_t length = 0;
    if (int e = read_length(length, 0)) return e;
    if (length > remaining()) return ERR_FILE_UNEXPECTED_END_OF_FILE;
    if (m_image) {
        m_read_pos += length;
        return 0;
    }
    if (m_file) m_file->seek(length, CFile::current);
    return 0;
}
