// Damaged Standard MIDI Files: every truncation, single-byte changes and random
// mutations of a small file either import or give an error code, never a crash or a
// song that breaks the list invariants.
#include "test_midi_file_fixture.h"

#include "core/base/error_codes.h"
#include "core/fileio/midi_song_import.h"
#include "core/platform/platform_rand.h"

#include <cstdio>

using namespace midi_test;

namespace {

// One song object takes every import of a test, so each new file is read over whatever the
// previous ones left, and the two counters add up over all calls.
class MidiCorruptionTest : public MidiFileTest {
protected:
    void SetUp() override {
        MidiFileTest::SetUp();
        // A writer-made file with names, markers, maps and notes, then a hand-made
        // track with running status and system exclusive.
        CMidiFileExport w;
        w.m_tempo_list.append(ev(0, EV_TEMPO, 0, 0, 100));
        w.m_time_sig_list.append(ev(0, EV_TIME_SIG, 3, 2));
        w.m_key_sig_list.append(ev(0, EV_KEY_SIG, 4, 5));
        std::map<uint32_t, std::string> comments{{0, "Start"}, {240, "Mid"}};
        w.m_comments = &comments;
        w.m_comment_count = 2;
        auto* t = track_with({ev(0, 0x90, 60, 100, 60), ev(30, 0xB0, 7, 90), ev(60, 0x90, 62, 80, 60),
                              ev(120, 0xE0, 0, 70), ev(200, 0xC0, 3)},
                             1);
        t->m_name = "T";
        w.add_track(t);
        // The counters and patches below depend on this layout: the header takes 14 bytes, with
        // the track count big-endian in bytes 10 and 11.
        ASSERT_EQ(w.write_bytes(CMidiFileExport::MODE_FORMAT_1, file_), 1);
        // Replace the track count (2 -> 3) and add the hand-made track.
        file_[11] = 3;
        FileBuilder extra;
        // After the 0x92 note-on, 41 90 and 40 0 carry no status byte and reuse it; velocity 0
        // ends note 40 after 32 ticks. The meta event breaks running status, so 0xA2 and 0x82 are
        // written out.
        extra.track({0x00, 0xF0, 0x03, 0x43, 0x10, 0xF7, 0x00, 0x92, 40, 90, 0x10, 41, 90, 0x10, 40, 0, 0x00, 0xFF, 0x04,
                     0x02, 'O', 'b', 0x05, 0xA2, 40, 10, 0x10, 0x82, 41, 0, 0x00, 0xFF, 0x2F, 0x00});
        file_ += extra.bytes;
    }

    // Imports the bytes; on success the song must be whole.
    void check(const std::string& bytes) {
        const int code = import_midi_bytes(song_, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr);
        // A failed ASSERT leaves only this function, so the calling loop goes on with its next
        // input.
        ASSERT_TRUE(code == ERR_NO_ERROR || code == ERR_USE_ERROR_STRING) << code;
        ++(code ? failed_ : imported_);
        if (code) return;
        ASSERT_EQ(song_.m_tracks.get_size(), SONG_TRACK_COUNT);
        for (int i = 0; i < SONG_TRACK_COUNT; ++i) {
            const CEventList& list = song_.m_tracks.get_at(i)->m_event_list;
            // An empty list needs no end event; one with events must finish with it.
            if (list.count() == 0) continue;
            ASSERT_EQ(list[list.count() - 1].status, EV_END_OF_TRACK);
            // Equal clocks are allowed, going back is not.
            for (uint32_t k = 1; k < list.count(); ++k) ASSERT_LE(list[k - 1].clocks, list[k].clocks);
        }
    }

    std::string file_;
    CSong song_;
    int imported_ = 0, failed_ = 0;
};

TEST_F(MidiCorruptionTest, TheUndamagedFileImports) {
    check(file_);
    EXPECT_EQ(imported_, 1) << g_error_text;
    // The five events of the written track and the end event.
    EXPECT_EQ(song_.m_tracks.get_at(0)->m_event_list.count(), 6u);
    EXPECT_EQ(song_.m_tracks.get_at(1)->m_event_list.count(), 4u);
}

TEST_F(MidiCorruptionTest, TruncationAtEveryOffset) {
    // Stops one byte short of the whole file. Some cuts may still import, so the test only asks
    // that at least one is refused.
    for (std::size_t n = 0; n < file_.size(); ++n) check(file_.substr(0, n));
    EXPECT_GT(failed_, 0);
}

TEST_F(MidiCorruptionTest, SingleByteChanges) {
    // 0x7F and 0x80 lie on either side of the line between data and status bytes, and the XOR
    // flips a single bit: 0x4D becomes 0x0D. The cast keeps bytes above 0x7F from turning
    // negative.
    for (std::size_t i = 0; i < file_.size(); ++i)
        for (int value : {0x00, 0x7F, 0x80, 0xFF, static_cast<unsigned char>(file_[i]) ^ 0x40}) {
            std::string bytes = file_;
            bytes[i] = static_cast<char>(value);
            check(bytes);
        }
    EXPECT_GT(imported_, 0);
    EXPECT_GT(failed_, 0);
}

TEST_F(MidiCorruptionTest, RandomMutations) {
    // A fixed seed repeats the same mutations on each run, so a failure can be reproduced.
    plat::srand(12345);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes = file_;
        const int changes = 1 + plat::rand() % 8;
        for (int k = 0; k < changes; ++k) {
            // Taken from the current size, because earlier changes may have made the string
            // shorter or longer.
            const std::size_t at = static_cast<std::size_t>(plat::rand()) % bytes.size();
            switch (plat::rand() % 3) {
                case 0: bytes[at] = static_cast<char>(plat::rand() & 0xFF); break;
                // Removes one to four bytes; erase stops at the end of the string if fewer are
                // left.
                case 1: bytes.erase(at, 1 + plat::rand() % 4); break;
                default: bytes.insert(at, 1, static_cast<char>(plat::rand() & 0xFF)); break;
            }
            // An empty string would make the next position a remainder by zero.
            if (bytes.empty()) bytes = "M";
        }
        check(bytes);
    }
    EXPECT_GT(imported_, 0);
    EXPECT_GT(failed_, 0);
    std::printf("random mutations: %d imported, %d refused\n", imported_, failed_);
}

}  // namespace
