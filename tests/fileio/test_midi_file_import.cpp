// Reading Standard MIDI Files: header checks, time base, running status, meta and
// system exclusive events, note pairing, and the song the file becomes.
#include "test_midi_file_fixture.h"

#include "core/base/error_codes.h"
#include "core/fileio/CMidiFileImport.h"
#include "core/fileio/midi_song_import.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <random>

using namespace midi_test;

namespace {

// Feeds hand-built Standard MIDI File bytes to the importer at two depths and checks what comes
// out. The first fixture runs the reader alone and keeps it, so a test can look into the decoded
// tracks; the second imports into a song and looks at tracks, tempo, signatures, comments and
// error text. Fixed cases cover one rule at a time, while the seeded random ones work out the
// expected result a second, simpler way and compare event by event. Settings that a test changes
// are globals, which the base fixture puts back afterwards.
class MidiReaderTest : public MidiFileTest {
protected:
    // Stops at the first failing stage: parse() runs only when read_bytes() returned 0. The reader
    // is new on each call, so nothing decoded earlier leaks into the next case, and a reference
    // obtained from track() must not be used after another call.
    int parse(const std::string& bytes) {
        reader_ = std::make_unique<CMidiFileImport>();
        const int code = reader_->read_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return code ? code : reader_->parse();
    }
    // The index counts decoded MTrk chunks, so foreign chunks between them do not shift it. at()
    // throws on a missing track, which fails the test instead of reading past the vector.
    CMidiImportTrack& track(std::size_t i) { return *reader_->m_decoded_tracks.at(i); }
    std::unique_ptr<CMidiFileImport> reader_;
};

// The cases differ in one header field at a time: a header length of 7, a wrong signature, format
// 2, two tracks in format 0, and divisions of 0 and 0xE728. The last has its top bit set, which
// marks a time-code division instead of ticks per quarter note. None of them carries a track
// chunk, so the refusal has to come from the header.
TEST_F(MidiReaderTest, HeaderProblemsAreRefusedWithTheirMessages) {
    struct Case {
        std::string bytes;
        const char* message;
    } cases[] = {
        {FileBuilder().raw({'M', 'T', 'h', 'd', 0, 0, 0, 7, 0, 1, 0, 1, 0, 120, 0}).bytes, "Invalid MIDI file header."},
        {"RIFF0000000000", "Invalid MIDI file header."},
        {FileBuilder().header(2, 1, 120).bytes, "Unsupported MIDI file format."},
        {FileBuilder().header(0, 2, 120).bytes, "Invalid track count in format 0 MIDI file."},
        {FileBuilder().header(1, 1, 0).bytes, "Unsupported MIDI file division."},
        {FileBuilder().header(1, 1, 0xE728).bytes, "Unsupported MIDI file division."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.bytes), ERR_USE_ERROR_STRING);
        EXPECT_STREQ(g_error_text, c.message);
    }
}

// The arguments are ticks, the file's division and the song's division. One tick of 480 per
// quarter is a quarter of a clock and becomes 0, a loss that must not add up over a track.
TEST_F(MidiReaderTest, TicksBecomeClocksAtAnyDivision) {
    EXPECT_EQ(CMidiFileImport::ticks_to_clocks(480, 480, 120), 120u);
    EXPECT_EQ(CMidiFileImport::ticks_to_clocks(1, 480, 120), 0u);
    EXPECT_EQ(CMidiFileImport::ticks_to_clocks(96, 96, 120), 120u);
    EXPECT_EQ(CMidiFileImport::ticks_to_clocks(12345, 120, 120), 12345u);
    // Absolute times: many small deltas do not drift.
    FileBuilder f;
    f.header(1, 1, 480);
    std::string body;
    // Each delta of one tick is worth 0.25 clock. Converting the deltas one by one would add 480
    // zeros and leave the last controller at 0; converting the running total of 480 ticks gives
    // 120.
    for (int i = 0; i < 480; ++i) body += std::string{'\x01', '\xB0', '\x01', '\x05'};
    body += std::string{'\x00', '\xFF', '\x2F', '\x00'};
    f.chunk("MTrk", body);
    ASSERT_EQ(parse(f.bytes), 0) << g_error_text;
    const CEventList& list = track(0).m_channel_events;
    // The last entry of the list is its end-of-track event, so the last controller is the one
    // before it.
    EXPECT_EQ(list[list.count() - 2].clocks, 120u);
}

TEST_F(MidiReaderTest, RunningStatusMetaSysexAndOddChunks) {
    FileBuilder f;
    // The header promises two tracks although four chunks follow. The unknown ones, before and
    // between the tracks, have to be stepped over by their length and not counted as tracks.
    f.header(1, 2, 120).chunk("XFIH", "ignored bytes");
    // Deltas of 0x3C are 60 ticks, which equal clocks at division 120. Note 60 sounds from 0 to
    // 120 and note 64 from 60 to 180, so both last 120. The final note-off has no status byte and
    // follows a marker: if meta events cleared the running status, 64 would stay open.
    f.track({0x00, 0xFF, 0x03, 0x04, 'L', 'e', 'a', 'd',          // name
             0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,      // GM reset
             0x00, 0x91, 60, 100,                                 // note on
             0x3C, 64, 90,                                        // running status
             0x3C, 60, 0,                                         // note off by velocity 0 at 120
             0x00, 0xFF, 0x06, 0x03, 'B', 'o', 'b',               // marker leaves running status
             0x3C, 64, 0,                                         // running status still 0x91
             0x00, 0xFF, 0x7F, 0x02, 0x00, 0x01,                  // sequencer specific
             0x00, 0xFF, 0x2F, 0x00});
    f.chunk("JUNK", std::string(3, '\0'));
    f.track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00});
    ASSERT_EQ(parse(f.bytes), 0) << g_error_text;
    ASSERT_EQ(reader_->m_decoded_tracks.size(), 2u);
    CMidiImportTrack& t = track(0);
    EXPECT_EQ(t.m_track_name, "Lead");
    const CEventList& list = t.m_channel_events;
    // Two notes and the end-of-track event. Note-offs turn into durations, and the SysEx and meta
    // events do not appear in this list.
    ASSERT_EQ(list.count(), 3u);
    EXPECT_EQ(list[0].clocks, 0u);
    EXPECT_EQ(list[0].status, 0x91);
    // The unary plus makes a temporary copy of the packed field, because the test macros take
    // their arguments by reference.
    EXPECT_EQ(+list[0].dur, 120u) << "paired with the velocity-0 note-on at 120";
    EXPECT_EQ(list[1].clocks, 60u);
    EXPECT_EQ(+list[1].dur, 120u);
    EXPECT_EQ(t.m_channel_used, 1);
    EXPECT_EQ(t.m_meta->markers.get_size(), 1);
    EXPECT_EQ(+track(1).m_meta->tempo_events[0].dur, 120u);
}

TEST_F(MidiReaderTest, NotePairingDurations) {
    g_settings_values.event_list_min_allowed_duration = 3;
    FileBuilder f;
    f.header(1, 1, 120);
    // Note 62 gets the length 60 because nothing closes it. The two notes on 64 start at ticks 1
    // and 11 and the note-offs come at 21 and 31: closing the oldest first gives 20 and 20, while
    // closing the newest first would give 30 and 10.
    f.track({0x00, 0x90, 60, 100, 0x01, 0x80, 60, 0,          // one tick long: raised to 3
             0x00, 0x90, 62, 100,                              // never closed: 60
             0x00, 0x90, 64, 100, 0x0A, 0x90, 64, 100,         // overlap, same pitch
             0x0A, 0x80, 64, 0, 0x0A, 0x80, 64, 0,             // closed oldest first
             0x00, 0xFF, 0x2F, 0x00});
    ASSERT_EQ(parse(f.bytes), 0) << g_error_text;
    const CEventList& list = track(0).m_channel_events;
    ASSERT_EQ(list.count(), 5u);
    EXPECT_EQ(+list[0].dur, 3u);
    EXPECT_EQ(+list[1].dur, 60u);
    EXPECT_EQ(+list[2].dur, 20u);
    EXPECT_EQ(+list[3].dur, 20u);
}

// A format 0 chunk holds every channel's notes at once. Its note-offs must close the same
// notes as a search of the open notes from the oldest would: the oldest open note of the
// channel and pitch, with no more than 256 kept open. Random chunks with overlapping
// notes of one pitch, note-ons of velocity 0, running status, SysEx and over 256 open
// notes, each checked against that search.
TEST_F(MidiReaderTest, FormatZeroNotePairingMatchesASearchFromTheOldestOpenNote) {
    g_settings_values.event_list_min_allowed_duration = 1;
    for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // The raw generator output is reduced by a plain modulo. The standard fixes the sequence
        // of mt19937 but not that of its distributions, so a seed names the same chunk with any
        // standard library.
        auto pick = [&](uint32_t n) { return static_cast<int>(random() % n); };
        // Gives 6, 11, 16 and 16 channels for seeds 1 to 4.
        const int channels = seed == 4 ? 16 : 1 + 5 * static_cast<int>(seed);
        const int offs_per_hundred = seed == 3 ? 20 : 48;   // seed 3 piles up over 256 open notes

        std::string body;
        struct Expected {
            uint32_t clocks;
            uint8_t status, note;
            uint32_t dur;
        };
        std::vector<Expected> expected;
        // Holds indexes into expected, not pointers, because expected grows and may move its
        // elements. Appending keeps it in order of age, which the search below depends on.
        std::vector<std::size_t> open;   // the search's list, oldest first
        std::size_t most_open = 0;
        uint32_t clock = 0;
        int running = -1;
        for (int step = 0; step < 4000; ++step) {
            // Deltas stay below 128, so one byte is a complete variable-length number. Zero is
            // included, which puts several events on one clock.
            const int delta = pick(4);
            clock += static_cast<uint32_t>(delta);
            body.push_back(static_cast<char>(delta));
            if (pick(50) == 0) {   // SysEx cancels running status
                body += std::string("\xF0\x03\x7E\x01\xF7", 5);
                // No status byte equals -1, so the next channel event writes its status in full.
                running = -1;
                continue;
            }
            const int channel = pick(static_cast<uint32_t>(channels));
            const int note = 60 + pick(3);
            const bool off = pick(100) < offs_per_hundred;
            const bool zero_velocity_off = off && pick(2) == 0;
            const int status = (off && !zero_velocity_off ? 0x80 : 0x90) | channel;
            if (status != running) body.push_back(static_cast<char>(status));
            running = status;
            body.push_back(static_cast<char>(note));
            body.push_back(static_cast<char>(off ? 0 : 100));
            if (!off) {
                // With 256 notes open a new one is still expected as an event but is not entered
                // here. No note-off can then reach it, and it keeps the length 60 given below; a
                // later note-off of its pitch closes an older note or nothing.
                if (open.size() < 256) open.push_back(expected.size());
                most_open = std::max(most_open, open.size());
                expected.push_back({clock, static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(note), 60});
                continue;
            }
            for (auto it = open.begin(); it != open.end(); ++it) {
                Expected& on = expected[*it];
                if ((on.status & 0x0F) != channel || on.note != note) continue;
                // A note closed on the clock where it began would last 0, so it is raised to the
                // minimum of 1 set at the top of the test.
                on.dur = std::max<uint32_t>(1, clock - on.clocks);
                // Erasing invalidates the iterator, so the loop has to end here; it also makes a
                // note-off close one note at most.
                open.erase(it);
                break;
            }
        }
        // Proves that this seed really filled the list, since otherwise the limit would go
        // untested without notice.
        if (seed == 3) {
            EXPECT_EQ(most_open, 256u);
        }
        // The length is given because the text starts with a zero byte, at which a plain C string
        // would end.
        body += std::string("\x00\xFF\x2F\x00", 4);
        FileBuilder f;
        // At division 120 a tick is a clock, so the clocks added up above compare directly with
        // the decoded ones.
        f.header(0, 1, 120).chunk("MTrk", body);
        ASSERT_EQ(parse(f.bytes), 0) << g_error_text;
        const CEventList& list = track(0).m_channel_events;
        ASSERT_EQ(list.count(), expected.size() + 1);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            const EVENT32 e = list[static_cast<uint32_t>(i)];   // a copy: the packed fields bind to no reference
            ASSERT_EQ(uint32_t{e.clocks}, expected[i].clocks);
            // Adding 0 turns the bytes into ints, so a failure prints numbers instead of
            // characters.
            ASSERT_EQ(e.status + 0, expected[i].status + 0);
            ASSERT_EQ(e.data1 + 0, expected[i].note + 0);
            ASSERT_EQ(e.dur + 0, expected[i].dur + 0);
        }
    }
}

TEST_F(MidiReaderTest, TempoAndKeySignatureValues) {
    struct Tempo {
        uint32_t us;
        int bpm;  // 0: no event
    } tempos[] = {{500000, 120}, {10000000, 20}, {100000, 300}, {0, 0},
                  // Tempos written rounded to the microsecond come back whole; fractions to the nearest.
                  {810811, 74}, {789474, 76}, {260870, 230}, {803213, 75}, {806452, 74}};
    for (const Tempo& c : tempos) {
        FileBuilder f;
        f.header(1, 1, 120);
        f.track({0x00, 0xFF, 0x51, 0x03, int(c.us >> 16), int((c.us >> 8) & 255), int(c.us & 255), 0x00, 0x90, 60,
                 1, 0x00, 0xFF, 0x2F, 0x00});
        ASSERT_EQ(parse(f.bytes), 0);
        const CMidiImportTrack& t = track(0);
        if (c.bpm == 0)
            EXPECT_TRUE(!t.m_meta || t.m_meta->tempo_events.count() == 0);
        else
            EXPECT_EQ(+t.m_meta->tempo_events[0].dur, c.bpm) << c.us;
    }
    // Every tempo the song can hold comes back unchanged from what the export writes for it.
    for (int bpm = CTempoEventList::MIN_TEMPO; bpm <= CTempoEventList::MAX_TEMPO; ++bpm) {
        // The division drops the fraction: 90 bpm becomes 666666, which read back is 90.00009. The
        // result is never below the tempo it came from, and rounding to the nearest restores it.
        const uint32_t us = 60000000u / uint32_t(bpm);
        FileBuilder f;
        f.header(1, 1, 120);
        f.track({0x00, 0xFF, 0x51, 0x03, int(us >> 16), int((us >> 8) & 255), int(us & 255), 0x00, 0xFF, 0x2F, 0x00});
        ASSERT_EQ(parse(f.bytes), 0);
        ASSERT_EQ(+track(0).m_meta->tempo_events[0].dur, bpm);
    }
    // The root is in semitones above C, and mode 0 is major, 5 minor. Three flats in minor give
    // root 0, C minor; two sharps in major give 2, D. Counts beyond seven are held at seven: 8
    // gives the root 1 of seven sharps, and -8 the root 11 of seven flats.
    struct Key {
        int sf, minor, root, mode, flats;
    } keys[] = {{-3, 1, 0, 5, 1}, {2, 0, 2, 0, 0}, {8, 0, 1, 0, 0}, {-8, 0, 11, 0, 1}, {0, 1, 9, 5, 0}};
    for (const Key& k : keys) {
        FileBuilder f;
        f.header(1, 1, 120);
        // Masking writes a negative count as its two's complement byte, -3 as 0xFD.
        f.track({0x00, 0xFF, 0x59, 0x02, k.sf & 255, k.minor, 0x00, 0x90, 60, 1, 0x00, 0xFF, 0x2F, 0x00});
        ASSERT_EQ(parse(f.bytes), 0);
        const EVENT32& e = track(0).m_meta->key_sig_events[0];
        EXPECT_EQ(e.data1, k.root) << k.sf;
        EXPECT_EQ(e.data2, k.mode) << k.sf;
        EXPECT_EQ(e.flags & KEY_SIG_FLATS, k.flats) << k.sf;
    }
}

TEST_F(MidiReaderTest, MalformedTracksAreRefused) {
    struct Case {
        std::vector<int> body;
    } cases[] = {
        {{0x00, 0x90, 60}},                              // event cut by the chunk end
        {{0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 1}},  // five-byte delta
        {{0x00, 0xFF, 0x01, 0x10, 'a'}},                 // text longer than the chunk
        {{0x00, 0xF0, 0x7F}},                            // sysex longer than the chunk
    };
    for (const Case& c : cases) {
        FileBuilder f;
        f.header(1, 1, 120);
        std::string body;
        for (int x : c.body) body.push_back(static_cast<char>(x));
        f.chunk("MTrk", body);
        EXPECT_EQ(parse(f.bytes), ERR_USE_ERROR_STRING);
        EXPECT_STREQ(g_error_text, "Invalid MIDI File.\nError processing track 0");
        // A failed parse leaves no partly decoded track behind.
        EXPECT_TRUE(reader_->m_decoded_tracks.empty());
    }
    // A chunk that claims more bytes than the file holds.
    FileBuilder f;
    // Written with raw() because chunk() would store the true length. The claimed size is
    // 0x7FFFFFFF and four bytes follow, so the length must be checked against what remains in the
    // file.
    f.header(1, 1, 120).raw({'M', 'T', 'r', 'k', 0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0x90, 60, 100});
    EXPECT_EQ(parse(f.bytes), ERR_USE_ERROR_STRING);
}

// ---- into the song ----------------------------------------------------------------------

class MidiSongImportTest : public MidiFileTest {
protected:
    // Works on the fixture's own song, so whatever a test puts there first shows what the import
    // replaces and what it keeps.
    int import(const std::string& bytes) {
        return import_midi_bytes(song_, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr);
    }
    CSong song_;
};

TEST_F(MidiSongImportTest, ConductorTrackFillsMapsAndStartControllersBecomeSettings) {
    FileBuilder f;
    f.header(1, 2, 120);
    // This chunk holds meta events alone, so it fills the song's lists and takes up no track; that
    // is why Bass lands in slot 0.
    f.track({0x00, 0xFF, 0x03, 0x02, 'C', 'T', 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04, 3, 2,
             24, 8, 0x00, 0xFF, 0x02, 0x03, '(', 'c', ')', 0x00, 0xFF, 0x06, 0x04, ' ', 'I', 'n', ' ', 0x00, 0xFF,
             0x2F, 0x00});
    // The controllers at clock 0 set the track: bank bytes 1 and 5 make 1 * 128 + 5 = 133, and the
    // level becomes 100. The second level, at clock 10, stays in the list beside the note and the
    // end-of-track event, hence three entries.
    f.track({0x00, 0xFF, 0x03, 0x04, 'B', 'a', 's', 's', 0x00, 0xFF, 0x21, 0x01, 35,  // port 35 -> 3
             0x00, 0xB2, 0, 1, 0x00, 32, 5, 0x00, 7, 100, 0x00, 0xC2, 33,                 // bank, level, program
             0x0A, 0xB2, 7, 90,                                                           // later: an event
             0x00, 0x92, 40, 100, 0x78, 0x82, 40, 0, 0x00, 0xFF, 0x2F, 0x00});
    ASSERT_EQ(import(f.bytes), 0) << g_error_text;
    CSongTrack& t = *song_.m_tracks.get_at(0);
    EXPECT_EQ(t.m_name, "Bass");
    EXPECT_EQ(t.m_kind, TRACK_KIND_MIDI);
    EXPECT_EQ(t.m_channel, 2);
    EXPECT_EQ(t.m_bank, 133);
    EXPECT_EQ(t.m_patch, 33);
    EXPECT_EQ(t.m_level, 100);
    EXPECT_EQ(t.m_port, 3);
    ASSERT_EQ(t.m_event_list.count(), 3u);
    EXPECT_EQ(t.m_event_list[0].status, 0xB2);
    EXPECT_EQ(t.m_event_list[0].clocks, 10u);
    EXPECT_TRUE(song_.m_tracks.get_at(1)->is_blank());
    EXPECT_EQ(+song_.m_tempo_list[0].dur, 120u);
    EXPECT_EQ(song_.m_time_sig_list[0].data1, 3);
    EXPECT_EQ(song_.m_copyright, "(c)");
    ASSERT_EQ(song_.m_comments_list.get_size(), 1);
    EXPECT_EQ(song_.m_comments_list.texts()[0], "In");
}

TEST_F(MidiSongImportTest, FormatZeroSplitsByChannel) {
    FileBuilder f;
    f.header(0, 1, 120);
    f.track({0x00, 0xC0, 5, 0x00, 0x90, 60, 100, 0x00, 0x99, 36, 100, 0x78, 0x80, 60, 0, 0x00, 0x89, 36, 0, 0x00, 0xFF,
             0x2F, 0x00});
    ASSERT_EQ(import(f.bytes), 0) << g_error_text;
    CSongTrack& a = *song_.m_tracks.get_at(0);
    CSongTrack& b = *song_.m_tracks.get_at(1);
    // The name counts channels from 1, while m_channel counts from 0.
    EXPECT_EQ(a.m_name, "Split events - channel 1");
    EXPECT_EQ(a.m_channel, 0);
    EXPECT_EQ(a.m_patch, 5) << "the program at clock 0 became the track's";
    EXPECT_EQ(b.m_name, "Split events - channel 10");
    EXPECT_EQ(b.m_channel, 9);
    EXPECT_TRUE(song_.m_tracks.get_at(2)->is_blank());
    EXPECT_EQ(song_.m_tracks.get_size(), SONG_TRACK_COUNT);
}

// A format 0 file becomes the song that importing its one chunk as a single track, then
// splitting that track by channel and taking each track's settings from its first
// events, makes: the same tracks in the same order, with the same names, ids, settings
// and events, selection marks included. Random chunks over many channels with settings
// at clock 0, notes piling up over 256 open, controllers, SysEx and running status, at
// each combination of the split and the settings taken.
TEST_F(MidiSongImportTest, FormatZeroImportEqualsSplittingTheWholeChunk) {
    g_settings_values.event_list_min_allowed_duration = 1;
    for (const uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        auto pick = [&](uint32_t n) { return static_cast<int>(random() % n); };
        std::string body;
        auto put = [&](std::initializer_list<int> v) {
            for (int x : v) body.push_back(static_cast<char>(x));
        };
        const int channels = seed == 1 ? 3 : 16;
        // Settings at clock 0 on some channels (bank, level, pan, effects, program, and a
        // controller that stays an event), a note at clock 0 on another.
        for (int c = 0; c < channels; c += 2) {
            // Settings go to the even channels. The picks inside the braces are evaluated from
            // left to right, so the byte order is fixed for a seed; the next line begins under the
            // running status set here.
            put({0x00, 0xB0 | c, 0, pick(128), 0x00, 32, pick(128), 0x00, 7, pick(128), 0x00, 10, pick(128)});
            put({0x00, 91, pick(128), 0x00, 93, pick(128), 0x00, 1, 64, 0x00, 0xC0 | c, pick(128)});
            // The program change just before replaced the running status, so the controller status
            // is written again.
            if (seed == 2) put({0x00, 0xB0 | c, 32, pick(128)});   // a second value: the last is taken
        }
        put({0x00, 0x91, 60, 100});
        // Has to match the status of the note written above, or the loop would leave out a status
        // byte that is needed.
        int running = 0x91;
        for (int step = 0; step < 6000; ++step) {
            put({pick(3)});
            if (pick(60) == 0) {
                put({0xF0, 0x03, 0x7E, 0x01, 0xF7});
                running = -1;
                continue;
            }
            // Seed 3: channel 16 plays only at the start, far less than its pace foretold.
            const int channel = seed == 3 ? (step < 1000 ? 15 : pick(15)) : pick(static_cast<uint32_t>(channels));
            const int what = pick(100);
            // The second data byte is at least 1, so a note-on here is never a note-off in
            // disguise.
            int status, d1 = 40 + pick(24), d2 = 1 + pick(127);
            if (what < (seed == 3 ? 15 : 45))
                status = 0x80 | channel;
            else if (what < 90)
                status = 0x90 | channel;
            else if (what < 95)
                status = 0xB0 | channel, d1 = pick(128);
            else
                status = 0xE0 | channel;
            if (status != running) put({status});
            running = status;
            put({d1, d2});
        }
        put({0x00, 0xFF, 0x2F, 0x00});
        FileBuilder f;
        // Division 96 makes a tick 1.25 clocks, so the conversion of times is part of the
        // comparison.
        f.header(0, 1, 96).chunk("MTrk", body);

        for (const auto& [split, extract] : {std::pair{1, 1}, {1, 0}, {0, 1}}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " split " << split << " extract " << extract);
            g_settings_values.midi_file_import_split_format_0_midi_files = split;
            g_settings_values.midi_file_import_extract_track_parameters = extract;
            CSong song;
            ASSERT_EQ(import_midi_bytes(song, reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size(), nullptr),
                      0)
                << g_error_text;

            // The reference result is built by the long way: decode the chunk, put the whole of it
            // on track 0, split that, then take the settings.
            CSong expected;
            CMidiFileImport reader;
            ASSERT_EQ(reader.read_bytes(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size()), 0);
            ASSERT_EQ(reader.parse(), 0);
            CSongTrack& whole = *expected.m_tracks.get_at(0);
            whole.set_kind_if_unset(TRACK_KIND_MIDI);
            whole.m_event_list.assign(reader.m_decoded_tracks.at(0)->m_channel_events.events());
            if (split) {
                ASSERT_TRUE(expected.m_tracks.split_by_channel(0));
                // Removes the unsplit track, so that the split ones begin at slot 0 as they do in
                // the imported song.
                expected.delete_track(0, false);
            }
            // Comes after the split, since a track has one channel and one set of settings, which
            // a chunk of mixed channels could not supply.
            if (extract)
                for (int i = 0; i < expected.m_tracks.get_size(); ++i) expected.m_tracks.get_at(i)->take_settings_from_events();

            ASSERT_EQ(song.m_tracks.get_size(), expected.m_tracks.get_size());
            for (int i = 0; i < song.m_tracks.get_size(); ++i) {
                SCOPED_TRACE(i);
                const CSongTrack& a = *song.m_tracks.get_at(i);
                const CSongTrack& b = *expected.m_tracks.get_at(i);
                ASSERT_EQ(a.m_id, b.m_id);
                ASSERT_EQ(a.m_name, b.m_name);
                ASSERT_EQ(std::tuple(a.m_kind, a.m_channel, a.m_port, a.m_bank, a.m_patch, a.m_level, a.m_pan, a.m_reverb,
                                     a.m_chorus, a.m_mute, a.m_time_shift, a.m_transpose, a.m_compose_mode),
                          std::tuple(b.m_kind, b.m_channel, b.m_port, b.m_bank, b.m_patch, b.m_level, b.m_pan, b.m_reverb,
                                     b.m_chorus, b.m_mute, b.m_time_shift, b.m_transpose, b.m_compose_mode));
                ASSERT_EQ(a.m_event_list.count(), b.m_event_list.count());
                if (a.m_event_list.count() == 0) continue;   // an empty list may hold no array
                // Compares the raw events, so flags count as well as the musical fields.
                ASSERT_EQ(std::memcmp(a.m_event_list.events(), b.m_event_list.events(),
                                      std::size_t(a.m_event_list.count()) * sizeof(EVENT32)),
                          0);
            }
        }
    }
}

TEST_F(MidiSongImportTest, FileWithoutChannelEventsLeavesTheSongAlone) {
    song_.m_tracks.get_at(0)->m_name = "keep me";
    song_.m_tracks.get_at(0)->m_event_list.append(ev(0, 0x90, 60, 100, 10));
    FileBuilder f;
    f.header(1, 1, 120);
    f.track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00});
    // A tempo alone does not make a song. The refusal has to come before the song is touched, as
    // the next checks show.
    EXPECT_EQ(import(f.bytes), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "Unable to find any MIDI events.");
    EXPECT_EQ(song_.m_tracks.get_at(0)->m_name, "keep me");
    // The note appended above plus the list's end-of-track event.
    EXPECT_EQ(song_.m_tracks.get_at(0)->m_event_list.count(), 2u);
}

TEST_F(MidiSongImportTest, FileReadErrors) {
    EXPECT_EQ(import_midi_file(song_, "", nullptr), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "No file name to read.");
    const auto empty = dir_ / "empty.mid";
    test::write_file(empty, "");
    EXPECT_EQ(import_midi_file(song_, empty.string(), nullptr), ERR_USE_ERROR_STRING);
    EXPECT_EQ(std::string(g_error_text), empty.string() + " is an empty file.");
    // A missing file and a folder fail alike. The text after the first line is not compared; only
    // the start of the message is fixed.
    for (const auto& path : {dir_ / "none.mid", dir_.path()}) {
        EXPECT_EQ(import_midi_file(song_, path.string(), nullptr), ERR_USE_ERROR_STRING);
        EXPECT_EQ(std::string(g_error_text).rfind("Unable to read " + path.string() + ".\n", 0), 0u) << g_error_text;
    }
    // What is wrong inside a file comes after the file's name.
    const auto broken = dir_ / "broken.mid";
    test::write_file(broken, "MThd but nothing more");
    EXPECT_EQ(import_midi_file(song_, broken.string(), nullptr), ERR_USE_ERROR_STRING);
    EXPECT_EQ(std::string(g_error_text), "Unable to load " + broken.string() + ".\nInvalid MIDI file header.");
}

}  // namespace
