// The token stream: byte layouts of every payload kind, the write buffer, and the
// readers' length checks in both read modes (memory image and direct).
#include "core/base/error_codes.h"
#include "core/fileio/CMemFile.h"
#include "core/fileio/CTaggedFile.h"
#include "fileio/token_builder.h"
#include "core/model/utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using test::TokenBuilder;
using Bytes = std::vector<uint8_t>;

namespace {

// Returns the bytes that fn puts on a fresh stream. end_write has to come before mem.bytes(),
// because it hands over what the stream's buffer still holds.
template <class Fn>
Bytes written(Fn fn) {
    CMemFile mem;
    CTaggedFile f;
    f.begin_write(1, 0);
    f.attach_file(&mem);
    fn(f);
    f.end_write();
    return mem.bytes();
}

// A file object that records the size of every write it is given.
class CountingFile : public CMemFile {
public:
    std::vector<uint32_t> writes;
    // Notes the size and then passes the data on, so the file contents can be checked as well as
    // the pattern of writes.
    void write(const void* b, uint32_t n) override {
        writes.push_back(n);
        CMemFile::write(b, n);
    }
};

}  // namespace

TEST(TaggedStream, TokenLayouts) {
    // A token is 0x79, a two-byte id with the low byte first, 0x79 again, a four-byte length and
    // the payload. The length of a string counts its NUL, so "Bso" gives 4.
    const Bytes bso = {0x79, 0x00, 0x00, 0x79, 0x04, 0x00, 0x00, 0x00, 'B', 's', 'o', 0x00};
    EXPECT_EQ(written([](CTaggedFile& f) { f.write_string_token(0, "Bso"); }), bso);
    // This token is a bare head without length or payload. Its id 64002 is 0xFA02, stored as 02
    // FA.
    EXPECT_EQ(written([](CTaggedFile& f) { f.write_end_of_object(); }), (Bytes{0x79, 0x02, 0xFA, 0x79}));
    EXPECT_EQ(written([](CTaggedFile& f) { f.write_byte_token(0x0102, 7); }),
              (Bytes{0x79, 0x02, 0x01, 0x79, 1, 0, 0, 0, 7}));
    EXPECT_EQ(written([](CTaggedFile& f) { f.write_word_token(5, 0xBEEF); }),
              (Bytes{0x79, 5, 0, 0x79, 2, 0, 0, 0, 0xEF, 0xBE}));
    EXPECT_EQ(written([](CTaggedFile& f) { f.write_dword_token(5, 0x01020304); }),
              (Bytes{0x79, 5, 0, 0x79, 4, 0, 0, 0, 4, 3, 2, 1}));
    // A block of no bytes still writes its head and a zero length, unlike the empty texts and
    // lists further down.
    EXPECT_EQ(written([](CTaggedFile& f) { f.write_block_token(5, nullptr, 0); }),
              (Bytes{0x79, 5, 0, 0x79, 0, 0, 0, 0}));
    // A string list: total of the strings with their NULs, then the count, then the strings.
    EXPECT_EQ(written([](CTaggedFile& f) { f.write_string_list_token(85, {"a", "bc"}); }),
              (Bytes{0x79, 85, 0, 0x79, 5, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 'b', 'c', 0}));
    // Empty texts and lists write nothing at all.
    EXPECT_TRUE(written([](CTaggedFile& f) {
                    f.write_string_token(9, "");
                    f.write_string_list_token(85, {});
                }).empty());
    GUID g{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
    // The first three GUID fields are stored low byte first and the last eight bytes in their own
    // order: 4 + 2 + 2 + 8 = 16.
    EXPECT_EQ(written([&](CTaggedFile& f) { f.write_guid_token(7, g); }),
              (Bytes{0x79, 7, 0, 0x79, 16, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77, 1, 2, 3, 4, 5, 6,
                     7, 8}));
}

TEST(TaggedStream, BufferFlushesBeforeAWriteLargerThanItself) {
    CountingFile mem;
    CTaggedFile f;
    // A buffer of 16 bytes, small enough that the writes below cross its limit.
    f.begin_write(1, 16);
    f.attach_file(&mem);
    const uint8_t small[10] = {1};
    const uint8_t big[20] = {2};
    // Ten bytes fit in the buffer, so the file sees nothing yet.
    f.write_raw(small, 10);
    EXPECT_TRUE(mem.writes.empty());
    f.write_raw(big, 20);  // flushes the 10 held bytes, then goes straight to the file
    EXPECT_EQ(mem.writes, (std::vector<uint32_t>{10, 20}));
    f.write_raw(small, 10);
    f.write_raw(small, 6);  // exactly fills the buffer: no flush yet
    EXPECT_EQ(mem.writes.size(), 2u);
    // The byte that no longer fits pushes out the 16 held ones as a single write and is then held
    // itself.
    f.write_raw(small, 1);
    EXPECT_EQ(mem.writes, (std::vector<uint32_t>{10, 20, 16}));
    // Ending the write hands over the one byte left, which makes 10 + 20 + 16 + 1 = 47 in the
    // file.
    f.end_write();
    EXPECT_EQ(mem.writes.back(), 1u);
    EXPECT_EQ(mem.bytes().size(), 47u);
}

// Reads run from a memory image (load mode 1) and from the file directly (mode 0).
class TaggedRead : public ::testing::TestWithParam<uint32_t> {
protected:
    // Kept as a member so the file lives on after open() returns; in direct mode later reads still
    // go to it.
    std::unique_ptr<CMemFile> mem;
    CTaggedFile f;
    // Can be called several times in one test: each call swaps in a new file and drops the image
    // of the one before.
    void open(const Bytes& b) {
        mem = std::make_unique<CMemFile>(b);
        f.free_read_image();
        f.set_load_mode(GetParam());
        f.attach_file(mem.get());
        ASSERT_EQ(f.begin_read(), 0);
        ASSERT_EQ(f.has_image(), GetParam() == 1);
    }
    // Reads a token head and leaves the stream at the payload length. The check is an EXPECT
    // because ASSERT macros cannot be used in a function that returns a value. The starting 0xFFFF
    // is an id that no test here expects.
    uint16_t head() {
        uint16_t id = 0xFFFF;
        EXPECT_EQ(f.read_token_head(id), 0);
        return id;
    }
};

TEST_P(TaggedRead, ValuesAndLengthChecks) {
    // Each head must be followed by a read or skip of its payload; otherwise the next head would
    // be looked for inside the old payload.
    open(TokenBuilder().u8(1, 0xAB).u16(2, 0x1234).u32(3, 0xDEADBEEF).str(4, "hello").u8(5, 9).bytes);
    uint8_t b = 0;
    uint16_t w = 0;
    uint32_t d = 0;
    std::string s;
    EXPECT_EQ(head(), 1);
    EXPECT_EQ(f.read_byte(b), 0);
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(head(), 2);
    EXPECT_EQ(f.read_word(w), 0);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(head(), 3);
    EXPECT_EQ(f.read_dword(d), 0);
    EXPECT_EQ(d, 0xDEADBEEFu);
    EXPECT_EQ(head(), 4);
    // The limit includes the NUL: "hello" needs exactly 6 bytes.
    EXPECT_EQ(f.read_string(s, 6), 0);
    EXPECT_EQ(s, "hello");
    EXPECT_EQ(head(), 5);
    // The token is passed over without looking at its value, and at_end() then shows that its one
    // payload byte was consumed.
    EXPECT_EQ(f.skip_token(), 0);
    EXPECT_TRUE(f.at_end());
}

TEST_P(TaggedRead, WrongLengthDoesNotConsumeThePayload) {
    // The length says 2 while read_byte wants 1. The payload bytes are AA BB 00 00, low byte
    // first.
    open(TokenBuilder().head(1).u32raw(2).u32raw(0x0000BBAA).bytes);
    uint8_t b = 0;
    ASSERT_EQ(head(), 1);
    EXPECT_EQ(f.read_byte(b), ERR_FILE_READ_BAD_DATA_SIZE);
    EXPECT_EQ(f.remaining(), 4u);  // the payload is still there
    uint8_t rest[2] = {};
    // Two bytes can still be read from the start of the payload, so a caller may recover after the
    // size error.
    EXPECT_EQ(f.read_raw(rest, 2), 0);
    EXPECT_EQ(rest[0], 0xAA);
}

TEST_P(TaggedRead, BlockRuleZeroFillsShortAndCutsLongRecords) {
    Bytes twelve(12, 0x11), twenty(20, 0x22);
    // One record is 4 bytes shorter than the 16-byte target and one is 4 bytes longer.
    open(TokenBuilder().block(1, twelve.data(), 12).block(2, twenty.data(), 20).u8(3, 5).bytes);
    uint8_t rec[16];
    // Filled with a marker first, so the four zeros expected at the end can only come from
    // read_block.
    std::memset(rec, 0xEE, sizeof rec);
    ASSERT_EQ(head(), 1);
    ASSERT_EQ(f.read_block(rec, 16), 0);
    EXPECT_EQ(Bytes(rec, rec + 16), (Bytes{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                           0, 0, 0, 0}));
    ASSERT_EQ(head(), 2);
    ASSERT_EQ(f.read_block(rec, 16), 0);
    EXPECT_EQ(Bytes(rec, rec + 16), Bytes(16, 0x22));
    // The 4 bytes that did not fit must have been skipped, or this head would begin with 0x22 and
    // not with the check byte.
    EXPECT_EQ(head(), 3);  // still aligned on the next token
}

TEST_P(TaggedRead, LengthsPastTheEndFailWithoutAllocating) {
    // A length of 4 GB on a tiny file must be refused before anything is allocated.
    open(TokenBuilder().head(1).u32raw(0xFFFFFFF0u).bytes);
    std::string s;
    ASSERT_EQ(head(), 1);
    EXPECT_EQ(f.read_string(s), ERR_FILE_UNEXPECTED_END_OF_FILE);
    // The file is opened anew for each reader, so each one meets the huge length from the same
    // position.
    open(TokenBuilder().head(1).u32raw(0xFFFFFFF0u).bytes);
    head();
    uint8_t rec[16];
    EXPECT_EQ(f.read_block(rec, 16), ERR_FILE_UNEXPECTED_END_OF_FILE);
    open(TokenBuilder().head(1).u32raw(0xFFFFFFF0u).bytes);
    head();
    EXPECT_EQ(f.skip_token(), ERR_FILE_UNEXPECTED_END_OF_FILE);
    // The 3 stands where a string list keeps its count; the total before it must already be
    // refused.
    open(TokenBuilder().head(1).u32raw(0xFFFFFFF0u).u32raw(3).bytes);
    head();
    std::vector<std::string> list;
    EXPECT_EQ(f.read_string_list(list), ERR_FILE_UNEXPECTED_END_OF_FILE);
}

TEST_P(TaggedRead, StringLists) {
    // The payload begins with the list's own total, which takes the place of the token length, so
    // it is appended raw behind the head. In the first case "a" and "bc" with their NULs make 2 +
    // 3 = 5.
    struct Case {
        Bytes payload;  // total, count, strings
        int code;
    };
    const Case cases[] = {
        {{5, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 'b', 'c', 0}, 0},
        {{0, 0, 0, 0, 2, 0, 0, 0}, ERR_FILE_READ_BAD_DATA_SIZE},                    // total 0
        {{2, 0, 0, 0, 0, 0, 0, 0, 'a', 0}, ERR_FILE_READ_BAD_DATA_SIZE},            // count 0
        {{3, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 'b'}, ERR_FILE_READ_BAD_DATA_SIZE},       // second string unended
        {{2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}, ERR_FILE_READ_BAD_DATA_SIZE},  // more strings than bytes
    };
    for (const Case& c : cases) {
        open(TokenBuilder().head(85).raw(c.payload.data(), c.payload.size()).bytes);
        head();
        // The old entry shows that a successful read replaces the list instead of adding to it.
        // After a refusal the contents are not checked.
        std::vector<std::string> list = {"old"};
        EXPECT_EQ(f.read_string_list(list), c.code);
        if (c.code == 0) {
            EXPECT_EQ(list, (std::vector<std::string>{"a", "bc"}));
        }
    }
}

TEST_P(TaggedRead, StringIntoBufferAndMatches) {
    open(TokenBuilder().str(1, "abcdef").str(2, "Bso").str(3, "Bsox").bytes);
    // Filled without a NUL, so the later string comparison relies on read_string_into writing one.
    char buf[4] = {'x', 'x', 'x', 'x'};
    head();
    // "abcdef" needs 7 bytes with its NUL and the buffer has 4, so it is refused, not cut short.
    EXPECT_EQ(f.read_string_into(buf, 4), ERR_FILE_READ_BAD_DATA_SIZE);
    open(TokenBuilder().str(1, "abc").str(2, "Bso").str(3, "Bsox").bytes);
    head();
    // "abc" and its NUL fill the 4 bytes exactly, which is still allowed.
    EXPECT_EQ(f.read_string_into(buf, 4), 0);
    EXPECT_STREQ(buf, "abc");
    head();
    EXPECT_TRUE(f.read_string_matches("Bso"));
    head();
    // The token holds "Bsox": sharing the first three letters is not a match.
    EXPECT_FALSE(f.read_string_matches("Bso"));
}

TEST_P(TaggedRead, CheckBytesAndEnd) {
    // A head has a check byte at both ends. Here the closing one is wrong, and in the next file
    // the opening one.
    open(Bytes{0x79, 1, 0, 0x78});
    uint16_t id = 0;
    EXPECT_EQ(f.read_token_head(id), ERR_INVALID_TOKEN_CHECK_BYTE);
    open(Bytes{0x7A, 1, 0, 0x79});
    EXPECT_EQ(f.read_token_head(id), ERR_INVALID_TOKEN_CHECK_BYTE);
    // Only half of the four head bytes are present, which is reported as an early end and not as a
    // bad check byte.
    open(Bytes{0x79, 1});
    EXPECT_EQ(f.read_token_head(id), ERR_FILE_UNEXPECTED_END_OF_FILE);
    open(Bytes{0x79, 2, 0xFA, 0x79});
    EXPECT_FALSE(f.at_end());
    EXPECT_EQ(f.read_token_head(id), 0);
    EXPECT_EQ(id, 64002);
    // This id has no length field, so reading the head alone reaches the end of the file.
    EXPECT_TRUE(f.at_end());
}

// Runs each TaggedRead test once per load mode. The lambda gives the two runs different names,
// which GoogleTest requires, so a failure tells which mode broke.
INSTANTIATE_TEST_SUITE_P(Modes, TaggedRead, ::testing::Values(1u, 0u),
                         [](const auto& info) { return info.param == 1 ? std::string("Image") : std::string("Direct"); });

// A file without bytes is refused by begin_read itself, before a token head is asked for.
TEST(TaggedStream, EmptyFileIsRefused) {
    CMemFile mem;
    CTaggedFile f;
    f.attach_file(&mem);
    EXPECT_EQ(f.begin_read(), ERR_FILE_EMPTY_FILE);
}
