// The Standard MIDI File writer: bytes, note-offs, channels, levels, count-in.
#include "test_midi_file_fixture.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/midi/midi_devices.h"

#include <filesystem>
#include <random>

using namespace midi_test;

namespace {

class MidiWriterTest : public MidiFileTest {
protected:
    void meta_c_major_120(CMidiFileExport& w) {
        w.m_tempo_list.append(ev(0, EV_TEMPO, 0, 0, 120));
        w.m_time_sig_list.append(ev(0, EV_TIME_SIG, 4, 2));
        w.m_key_sig_list.append(ev(0, EV_KEY_SIG, 0, 0));
    }
    std::string write(CMidiFileExport& w, int mode) {
        std::string out;
        EXPECT_EQ(w.write_bytes(mode, out), 1) << g_error_text;
        return out;
    }
};

TEST_F(MidiWriterTest, OneQuarterNoteFormat1IsByteExact) {
    CMidiFileExport w;
    const MIDI_EXPORT_SETTINGS s = all_on();
    w.set_settings(&s);
    meta_c_major_120(w);
    w.add_track(track_with({ev(0, 0x90, 60, 100, 120)}, 0));
    const std::string out = write(w, CMidiFileExport::MODE_FORMAT_1);
    EXPECT_EQ(hex(out.substr(0, 14)), "4D 54 68 64 00 00 00 06 00 01 00 02 00 78");
    EXPECT_EQ(hex(out.substr(14, 8 + 25)),
              "4D 54 72 6B 00 00 00 19 00 FF 51 03 07 A1 20 00 FF 58 04 04 02 18 08 00 FF 59 02 00 00 01 FF 2F 00");
    // The note track: on at 0, off 120 ticks later, end one tick after.
    const Smf smf = list_smf(out);
    const auto notes = smf.of_track(1);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].bytes, B({0x90, 60, 100}));
    EXPECT_EQ(notes[1].tick, 120u);
    EXPECT_EQ(notes[1].bytes, B({0x80, 60, 0}));
    EXPECT_EQ(notes[2].tick, 121u);
}

// A gap longer than four bytes of delta hold is bridged by an empty sequencer-specific
// event; a program change after it keeps its two bytes.
TEST_F(MidiWriterTest, AGapBeyondTheLongestDeltaIsBridged) {
    CMidiFileExport w;
    w.add_track(track_with({ev(0, 0xC0, 5), ev(0x10000005u, 0xC0, 7), ev(0x10000006u, 0xB0, 7, 99)}, 0));
    const std::string out = write(w, CMidiFileExport::MODE_FORMAT_1);
    const std::string bridge = "FF FF FF 7F FF 7F 00 06 C0 07 01 B0 07 63";
    EXPECT_NE(hex(out).find("00 C0 05 " + bridge), std::string::npos) << hex(out);
}

TEST_F(MidiWriterTest, NoteOffDelayFollowsTrimAndMinimum) {
    struct Case {
        int trim, shortest;
        uint32_t off_tick;
    } cases[] = {{0, 3, 120}, {20, 3, 100}, {200, 3, 3}, {200, 0, 1}};   // a note keeps at least its first tick
    for (const Case& c : cases) {
        g_settings_values.midi_file_export_duration_trim = c.trim;
        g_settings_values.event_list_min_allowed_duration = c.shortest;
        CMidiFileExport w;
        w.add_track(track_with({ev(0, 0x90, 60, 100, 120)}, 0));
        const auto events = list_smf(write(w, CMidiFileExport::MODE_FORMAT_0)).events;
        bool found = false;
        for (const auto& e : events)
            if (e.bytes == B({0x80, 60, 0})) {
                EXPECT_EQ(e.tick, c.off_tick) << "trim " << c.trim;
                found = true;
            }
        EXPECT_TRUE(found);
    }
}

TEST_F(MidiWriterTest, NotesAreTransposedIntoRangeAndVelocityClamped) {
    struct Case {
        int note, transpose, velocity, offset;
        int out_note, out_velocity;
    } cases[] = {{120, 10, 120, 20, 118, 127}, {2, -7, 10, -20, 7, 0}, {60, 0, 64, 0, 60, 64}};
    for (const Case& c : cases) {
        CMidiFileExport w;
        auto* t = track_with({ev(0, 0x90, uint8_t(c.note), uint8_t(c.velocity), 10)}, 3);
        t->m_transpose = static_cast<int8_t>(c.transpose);
        t->m_velocity_offset = static_cast<int8_t>(c.offset);
        w.add_track(t);
        const auto events = list_smf(write(w, CMidiFileExport::MODE_FORMAT_1)).of_track(1);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0].bytes, B({0x93, c.out_note, c.out_velocity}));
        EXPECT_EQ(events[1].bytes, B({0x83, c.out_note, 0})) << "the note-off follows the written note";
    }
}

TEST_F(MidiWriterTest, KeySignatureBytes) {
    struct Case {
        int tonic, mode, sf, mi;
    } cases[] = {{9, 5, 0, 1}, {2, 1, 0, 0}, {3, 0, -3, 0}, {7, 0, 1, 0}, {6, 0, 6, 0}, {0, 9, 0, 0}};
    for (const Case& c : cases) {
        int8_t sf = 99;
        uint8_t mi = 99;
        midi_key_signature(c.tonic, c.mode, sf, mi);
        EXPECT_EQ(sf, c.sf) << c.tonic << "/" << c.mode;
        EXPECT_EQ(mi, c.mi) << c.tonic << "/" << c.mode;
    }
}

TEST_F(MidiWriterTest, TimeSignatureSixEight) {
    CMidiFileExport w;
    w.m_time_sig_list.append(ev(0, EV_TIME_SIG, 6, 3));
    w.add_track(track_with({ev(0, 0x90, 60, 100, 10)}, 0));
    const auto tempo_track = list_smf(write(w, CMidiFileExport::MODE_FORMAT_1)).of_track(0);
    EXPECT_EQ(tempo_track[0].bytes, B({0xFF, 0x58, 6, 3, 12, 8}));
}

TEST_F(MidiWriterTest, SingleChannelTracksMoveEventsChannelSixteenKeepsThem) {
    for (uint8_t channel : {uint8_t(3), uint8_t(16)}) {
        CMidiFileExport w;
        w.add_track(track_with({ev(0, 0xB9, 1, 40)}, channel));
        const auto events = list_smf(write(w, CMidiFileExport::MODE_FORMAT_1)).of_track(1);
        EXPECT_EQ(events[0].bytes, B({channel == 3 ? 0xB3 : 0xB9, 1, 40}));
    }
}

TEST_F(MidiWriterTest, StartSettingsOncePerPortAndChannel) {
    CMidiFileExport w;
    for (int i = 0; i < 2; ++i) {
        auto* t = track_with({ev(10, 0x90, 60, 100, 10)}, 2);
        t->m_level = 100;
        t->m_pan = 64;
        w.add_track(t);
    }
    const Smf smf = list_smf(write(w, CMidiFileExport::MODE_FORMAT_1));
    EXPECT_EQ(smf.of_track(1)[0].bytes, B({0xB2, 7, 100}));
    EXPECT_EQ(smf.of_track(1)[1].bytes, B({0xB2, 10, 64}));
    EXPECT_EQ(smf.of_track(2)[0].bytes, B({0x92, 60, 100})) << "the second track starts with its note";
}

// A track with nothing to set up (a drum fill track made empty) does not take its
// channel's turn: the drummer after it still gets its kit and level written, in both formats.
TEST_F(MidiWriterTest, ATrackWithNothingToSetUpLeavesTheStartSettingsToTheNext) {
    MIDI_DEVICE device;
    device.kind = DEVICE_INSTRUMENT;
    ASSERT_TRUE(append_device(device));
    for (int mode : {CMidiFileExport::MODE_FORMAT_0, CMidiFileExport::MODE_FORMAT_1}) {
        CMidiFileExport w;
        w.add_track(track_with({ev(0, 0x99, 49, 100, 10)}, 9));
        auto* drums = track_with({ev(0, 0x99, 36, 100, 10)}, 9);
        drums->m_patch = 40;
        drums->m_level = 90;
        w.add_track(drums);
        std::vector<std::vector<uint8_t>> settings;
        for (const auto& e : list_smf(write(w, mode)).events)
            if ((e.bytes[0] & 0xF0) == 0xC0 || (e.bytes[0] & 0xF0) == 0xB0) settings.push_back(e.bytes);
        EXPECT_EQ(settings, (std::vector<std::vector<uint8_t>>{B({0xC9, 40}), B({0xB9, 7, 90})})) << "mode " << mode;
    }
    free_device_tables();
}

TEST_F(MidiWriterTest, LevelOffsetsAndScaleMakeController7) {
    CMidiFileExport w;
    auto* t = track_with({ev(0, EV_STYLE_LEVEL_OFFSET, 0, 0, static_cast<uint16_t>(-20)),
                          ev(5, EV_CUSTOM_CONTROLLER, 7, 64), ev(6, EV_RETURN_TO_TRACK_MIX, 7)},
                         0);
    t->m_level = 100;
    w.add_track(t);
    std::vector<int> values;
    for (const auto& e : list_smf(write(w, CMidiFileExport::MODE_FORMAT_1)).of_track(1))
        if (e.bytes.size() == 3 && e.bytes[0] == 0xB0 && e.bytes[1] == 7) values.push_back(e.bytes[2]);
    // start level, offset -20, scale 64 (80 * 50 / 100), back to the track mix
    EXPECT_EQ(values, (std::vector<int>{100, 80, 40, 100}));
}

// A note struck again where its previous one ends: that one's note-off goes first, in
// both formats, or every player silences the new note.
TEST_F(MidiWriterTest, ANoteStruckAgainWhereItsLastOneEndsKeepsItsLength) {
    for (int mode : {CMidiFileExport::MODE_FORMAT_0, CMidiFileExport::MODE_FORMAT_1}) {
        CMidiFileExport w;
        w.add_track(track_with({ev(0, 0x90, 60, 100, 120), ev(120, 0x90, 60, 90, 60), ev(180, 0x90, 60, 80, 60)}, 0));
        const Smf smf = list_smf(write(w, mode));
        std::vector<std::vector<uint8_t>> at120;
        for (const auto& e : smf.events)
            if (e.tick == 120 && e.bytes[0] < 0xF0) at120.push_back(e.bytes);
        ASSERT_EQ(at120.size(), 2u);
        EXPECT_EQ(at120[0], B({0x80, 60, 0})) << "format " << mode;
        EXPECT_EQ(sounding_ticks(smf, 60), 240u) << "format " << mode;
    }
}

// Two tracks on one channel (a drummer and its fills): one strikes a key where the
// other's note of that key ends. Format 0 puts the note-off first; in format 1 the two
// are in different chunks, which players merge at one tick in chunk order (or any
// order), so the note-off goes one tick early, whichever chunk comes first.
TEST_F(MidiWriterTest, ATrackStrikingAKeyWhereAnotherTrackOfItsChannelEndsItKeepsTheNote) {
    for (int mode : {CMidiFileExport::MODE_FORMAT_0, CMidiFileExport::MODE_FORMAT_1})
        for (const bool ending_first : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << (ending_first ? ", ending track first" : ""));
            CMidiFileExport w;
            CMidiExportTrack* ending = track_with({ev(0, 0x99, 36, 100, 120)}, 9);
            CMidiExportTrack* striking = track_with({ev(120, 0x99, 36, 90, 60), ev(120, 0x99, 42, 90, 60)}, 9);
            w.add_track(ending_first ? ending : striking);
            w.add_track(ending_first ? striking : ending);
            const Smf smf = list_smf(write(w, mode));
            const uint32_t heard = sounding_ticks(smf, 36);
            EXPECT_GE(heard, 179u);
            EXPECT_LE(heard, 180u);
            EXPECT_EQ(sounding_ticks(smf, 42), 60u);
        }
}

// A big song's format 1 chunks are written side by side on several threads: the file is
// the one a single thread writes, byte for byte, with the tracks' set-ups and the early
// note-offs of four tracks taking turns on the keys of one channel.
TEST_F(MidiWriterTest, ChunksWrittenSideBySideAreTheChunksWrittenInTurn) {
    const auto fill = [&](CMidiFileExport& w) {
        const MIDI_EXPORT_SETTINGS s = all_on();
        w.set_settings(&s);
        meta_c_major_120(w);
        std::mt19937 random(7);
        for (uint8_t t = 0; t < 6; ++t) {
            CMidiExportTrack* track = track_with({}, t < 4 ? 9 : t);
            track->m_name = "Track " + std::to_string(t);
            track->m_patch = t;
            for (uint32_t i = 0; i < 30000; ++i)   // 180,000 events in all
                track->m_events.append(ev(i * 10 + random() % 3, uint8_t(0x90 | track->m_channel % 16),
                                          uint8_t(36 + random() % 4), 100, uint16_t(8 + random() % 16)));
            w.add_track(track);
        }
    };
    CMidiFileExport in_turn, side_by_side;
    fill(in_turn);
    fill(side_by_side);
    in_turn.m_threads = 1;
    const std::string one = write(in_turn, CMidiFileExport::MODE_FORMAT_1);
    const std::string many = write(side_by_side, CMidiFileExport::MODE_FORMAT_1);
    EXPECT_EQ(list_smf(many).of_track(6).size(), list_smf(one).of_track(6).size());
    EXPECT_TRUE(one == many) << "the files differ";
}

// 300 notes sounding at once, more than the 255 note-offs the writer keeps waiting:
// every note is switched off, never before it starts; a note-off written early to make
// room is the one due first; note-offs due together follow the order of their notes.
TEST_F(MidiWriterTest, ManySoundingNotesAllEndAndEndInOrder) {
    for (int mode : {CMidiFileExport::MODE_FORMAT_0, CMidiFileExport::MODE_FORMAT_1}) {
        SCOPED_TRACE(mode);
        CMidiFileExport w;
        auto* t = new CMidiExportTrack;
        t->m_channel = 16;
        // Note k starts at clock k and lasts 1000 - k clocks on channel k % 16: all end at 1000.
        for (uint32_t k = 0; k < 300; ++k)
            t->m_events.append(ev(k, uint8_t(0x90 | (k % 16)), uint8_t(40 + k / 16), 100, uint16_t(1000 - k)));
        w.add_track(t);
        std::vector<std::pair<uint32_t, uint32_t>> on(300), off(300);   // (tick, order) by note
        std::vector<uint32_t> seen_on(300, 0), seen_off(300, 0);
        uint32_t order = 0;
        for (const auto& e : list_smf(write(w, mode)).events) {
            const uint8_t kind = e.bytes[0] & 0xF0;
            if (kind != 0x90 && kind != 0x80) continue;
            const uint32_t k = uint32_t(e.bytes[1] - 40) * 16 + (e.bytes[0] & 0x0F);
            ASSERT_LT(k, 300u);
            (kind == 0x90 ? on : off)[k] = {e.tick, order++};
            ++(kind == 0x90 ? seen_on : seen_off)[k];
        }
        for (uint32_t k = 0; k < 300; ++k) {
            ASSERT_EQ(seen_on[k], 1u) << k;
            ASSERT_EQ(seen_off[k], 1u) << k;
            EXPECT_GT(off[k].second, on[k].second) << k;
        }
        // The 45 notes beyond room end early, at the starts of notes 255-299, oldest first.
        for (uint32_t k = 0; k < 45; ++k) EXPECT_EQ(off[k].first, 255 + k) << k;
        for (uint32_t k = 45; k < 300; ++k) EXPECT_EQ(off[k].first, 1000u) << k;
        for (uint32_t k = 46; k < 300; ++k) EXPECT_GT(off[k].second, off[k - 1].second) << k;
    }
}

// Many tracks merged into one chunk: the bytes of both formats stay exactly those the
// writer has always given, whatever the merge is made of. The tracks shift time both
// ways, transpose, keep or replace channels, and hold more notes than the note-off table.
TEST_F(MidiWriterTest, ManyTracksKeepTheirBytesInBothFormats) {
    const auto fnv = [](const std::string& bytes) {
        uint64_t h = 1469598103934665603ull;
        for (const char c : bytes) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
        return h;
    };
    const auto build = [](CMidiFileExport& w, const MIDI_EXPORT_SETTINGS& s) {
        w.set_settings(&s);
        w.m_tempo_list.append(ev(0, EV_TEMPO, 0, 0, 120));
        w.m_tempo_list.append(ev(1920, EV_TEMPO, 0, 0, 90));
        w.m_time_sig_list.append(ev(0, EV_TIME_SIG, 4, 2));
        w.m_time_sig_list.append(ev(3840, EV_TIME_SIG, 3, 2));
        w.m_key_sig_list.append(ev(0, EV_KEY_SIG, 0, 0));
        std::mt19937 random(7);
        for (int k = 0; k < 40; ++k) {
            auto* t = new CMidiExportTrack;
            t->m_channel = static_cast<uint8_t>(k % 5 == 0 ? 16 : k % 16);
            t->m_port = static_cast<uint8_t>(k % 3);
            t->m_time_shift = static_cast<int32_t>(random() % 41) - 20;
            t->m_transpose = static_cast<int8_t>(static_cast<int>(random() % 25) - 12);
            t->m_velocity_offset = static_cast<int8_t>(static_cast<int>(random() % 21) - 10);
            t->m_level = static_cast<uint8_t>(k % 4 == 0 ? 128 : 90 + k);
            t->m_patch = static_cast<uint8_t>(k);
            t->m_name = "Track " + std::to_string(k);
            uint32_t clock = random() % 8;
            for (int i = 0; i < 300; ++i) {
                clock += random() % 24;
                // One draw a statement: the order of the draws is fixed.
                const uint8_t channel = static_cast<uint8_t>(random() % 16);
                const bool controller = random() % 6 == 0;
                const uint32_t a = random(), b = random(), c = random();
                if (controller)
                    t->m_events.append(ev(clock, uint8_t(0xB0 | channel), uint8_t(a % 8), uint8_t(b % 128)));
                else
                    t->m_events.append(ev(clock, uint8_t(0x90 | channel), uint8_t(30 + a % 70), uint8_t(1 + b % 127),
                                          uint16_t(1 + c % 2000)));
            }
            w.add_track(t);
        }
    };
    const MIDI_EXPORT_SETTINGS s = all_on();
    CMidiFileExport w0, w1;
    build(w0, s);
    build(w1, s);
    const std::string f0 = write(w0, CMidiFileExport::MODE_FORMAT_0), f1 = write(w1, CMidiFileExport::MODE_FORMAT_1);
    EXPECT_EQ(f0.size(), 88003u);
    EXPECT_EQ(fnv(f0), 8138818547258481359ull);
    EXPECT_EQ(f1.size(), 89211u);
    // Note-offs before note-ons at one clock; a note-off one tick early where another
    // track of its channel strikes its key.
    EXPECT_EQ(fnv(f1), 12713479616838484746ull);
}

// The one-chunk merge on 300 tracks of mixed density inside an export range: runs of
// events on one clock, gaps far longer than any stretch the merge takes at once, a clock
// near the end of time, shifts that pull events before the range's start, and a track
// whose clocks go back. The bytes are those of the merge that kept one heap of all tracks.
TEST_F(MidiWriterTest, OneChunkMergeKeepsItsOrderOnManySparseAndDenseTracks) {
    const auto fnv = [](const std::string& bytes) {
        uint64_t h = 1469598103934665603ull;
        for (const char c : bytes) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
        return h;
    };
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole);
        CMidiFileExport w;
        const MIDI_EXPORT_SETTINGS s = all_on();
        w.set_settings(&s);
        meta_c_major_120(w);
        w.m_tempo_list.append(ev(5000, EV_TEMPO, 0, 0, 100));
        if (!whole) {
            w.m_from = 1000;
            w.m_to = 3000000;
        }
        std::mt19937 random(11);
        for (int k = 0; k < 300; ++k) {
            auto* t = new CMidiExportTrack;
            t->m_channel = static_cast<uint8_t>(k % 17);
            t->m_time_shift = k % 9 == 0 ? -1500 : static_cast<int32_t>(random() % 31) - 15;
            uint32_t clock = random() % 64;
            const int kind = k % 4;   // dense, sparse, bursts, going back
            for (int i = 0; i < 120; ++i) {
                const uint32_t step = random();
                if (kind == 0)
                    clock += step % 5;
                else if (kind == 1)
                    clock += step % 200000;
                else if (kind == 2)
                    clock += i % 10 == 9 ? step % 70000 : 0;
                else
                    clock = i % 7 == 3 ? clock - std::min<uint32_t>(clock, step % 40) : clock + step % 90;
                const uint32_t a = random(), b = random();
                t->m_events.append(ev(clock, uint8_t(0x90 | (a % 16)), uint8_t(20 + a % 90), uint8_t(1 + b % 127),
                                      uint16_t(b % 3000)));
            }
            if (k == 7) t->m_events.append(ev(0xFFFFFFF0u, 0x90, 60, 100, 20));
            w.add_track(t);
        }
        const std::string f0 = write(w, CMidiFileExport::MODE_FORMAT_0);
        EXPECT_EQ(f0.size(), whole ? 303205u : 144342u);
        // (In the range the notes its end cuts end with it, a tick after its last.)
        EXPECT_EQ(fnv(f0), whole ? 9276855089112271410ull : 15326071199587254692ull);
    }
}

TEST_F(MidiWriterTest, CountInAddsMetronomeTrackAndShiftsEverything) {
    CMidiFileExport w;
    meta_c_major_120(w);
    w.m_lead_in_count = 2;
    w.add_track(track_with({ev(0, 0x90, 60, 100, 60)}, 0));
    const Smf smf = list_smf(write(w, CMidiFileExport::MODE_FORMAT_1));
    ASSERT_EQ(smf.tracks, 3);
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> sigs;
    for (const auto& e : smf.of_track(0))
        if (e.bytes[1] == 0x58) sigs.push_back({e.tick, e.bytes});
    // The count-in is one measure of two beats; the song's 4/4 follows it.
    ASSERT_EQ(sigs.size(), 2u);
    EXPECT_EQ(sigs[0], std::make_pair(0u, B({0xFF, 0x58, 2, 2, 24, 8})));
    EXPECT_EQ(sigs[1], std::make_pair(240u, B({0xFF, 0x58, 4, 2, 24, 8})));
    const auto metronome = smf.of_track(1);
    EXPECT_EQ(metronome[0].bytes, (std::vector<uint8_t>{0xFF, 0x03, 'M', 'e', 't', 'r', 'o', 'n', 'o', 'm', 'e'}));
    std::vector<std::pair<uint32_t, int>> notes;
    for (const auto& e : metronome)
        if ((e.bytes[0] & 0xF0) == 0x90) notes.push_back({e.tick, e.bytes[1]});
    EXPECT_EQ(notes, (std::vector<std::pair<uint32_t, int>>{{0, 37}, {120, 37}}));
    EXPECT_EQ(smf.of_track(2)[0].tick, 240u);
}

TEST_F(MidiWriterTest, CountInNeedsTimeSignatures) {
    CMidiFileExport w;
    w.m_lead_in_count = 2;
    w.add_track(track_with({ev(0, 0x90, 60, 100, 60)}, 0));
    EXPECT_EQ(list_smf(write(w, CMidiFileExport::MODE_FORMAT_1)).tracks, 2);
}

TEST_F(MidiWriterTest, EmptyTracksGiveMinimalFiles) {
    CMidiFileExport w0, w1;
    meta_c_major_120(w0);
    w0.add_track(new CMidiExportTrack);
    w1.add_track(new CMidiExportTrack);
    const Smf f0 = list_smf(write(w0, CMidiFileExport::MODE_FORMAT_0));
    EXPECT_EQ(f0.events.size(), 4u);  // three meta events and the end
    EXPECT_EQ(list_smf(write(w1, CMidiFileExport::MODE_FORMAT_1)).tracks, 1);
}

TEST_F(MidiWriterTest, CommentsAreMarkersInFormat1Only) {
    std::map<uint32_t, std::string> comments{{0, "  Intro "}, {480, "Verse"}, {960, "   "}};
    for (int mode : {CMidiFileExport::MODE_FORMAT_0, CMidiFileExport::MODE_FORMAT_1}) {
        auto copy = comments;
        CMidiFileExport w;
        w.m_comments = &copy;
        w.m_comment_count = 5;  // more than the map holds: the loop still ends
        w.add_track(track_with({ev(0, 0x90, 60, 100, 60)}, 0));
        std::vector<std::pair<uint32_t, std::string>> markers;
        for (const auto& e : list_smf(write(w, mode)).events)
            if (e.bytes[0] == 0xFF && e.bytes[1] == 0x06)
                markers.push_back({e.tick, std::string(e.bytes.begin() + 2, e.bytes.end())});
        if (mode == CMidiFileExport::MODE_FORMAT_0)
            EXPECT_TRUE(markers.empty());
        else
            EXPECT_EQ(markers, (std::vector<std::pair<uint32_t, std::string>>{{0, "Intro"}, {480, "Verse"}}));
    }
}

TEST_F(MidiWriterTest, FailuresSetTheirMessages) {
    CMidiFileExport none;
    std::string out;
    EXPECT_EQ(none.write_bytes(CMidiFileExport::MODE_FORMAT_1, out), 0);
    EXPECT_STREQ(g_error_text, "No track data to export.");
    EXPECT_EQ(none.m_error, ERR_USE_ERROR_STRING);

    CMidiFileExport bad;
    bad.add_track(new CMidiExportTrack);
    EXPECT_EQ(bad.write_bytes(3, out), 0);
    EXPECT_STREQ(g_error_text, "Unsupported MIDI file format.");

    CMidiFileExport w;
    w.add_track(track_with({ev(0, 0x90, 60, 100, 60)}, 0));
    const std::string path = (dir_ / "missing" / "x.mid").string();
    EXPECT_EQ(w.write_file(CMidiFileExport::MODE_FORMAT_1, path), 0);
    EXPECT_EQ(std::string(g_error_text), "Unable to open " + path);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(MidiWriterTest, WriteFileReplacesTheTargetWhole) {
    const auto path = dir_ / "song.mid";
    test::write_file(path, "old contents");
    CMidiFileExport w;
    w.add_track(track_with({ev(0, 0x90, 60, 100, 60)}, 0));
    ASSERT_EQ(w.write_file(CMidiFileExport::MODE_FORMAT_0, path.string()), 1);
    const std::string bytes = test::read_file(path);
    EXPECT_EQ(bytes.substr(0, 4), "MThd");
    EXPECT_EQ(list_smf(bytes).format, 0);
}

}  // namespace
