/*
 * Builds small version 1 and 2 song files in memory, loads them through the old-format path and
 * checks the song that comes out. One builder supplies the good file; the tests use it as it is,
 * change single bytes, cut it short or compose the result. Most cases go through load_song, which
 * reaches the converter by a loader hook the fixture installs. One drives the converter's steps by
 * hand to see records that the finished song no longer holds. The hook and the device tables
 * outlive a test, so the fixture sets them up and clears them around each one.
 */
#include "old_song_builder.h"

#include "core/base/message_boxes.h"
#include "common/test_support.h"
#include "core/fileio/CMemFile.h"
#include "core/fileio/song_files.h"
#include "core/legacy/COldFormatConverter.h"
#include "core/midi/midi_devices.h"
#include "core/platform/platform_rand.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace oldsong;

namespace {

class OldSongV2Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The setter hands back the loader it replaces, which TearDown needs to restore the
        // earlier state.
        m_previous = set_old_format_loader(&load_old_format_song);
        // The patch lookups run only while device definitions are loaded.
        MIDI_DEVICE other;
        other.kind = DEVICE_INSTRUMENT;
        std::strcpy(other.name, "Some Synth");
        append_device(other);
    }
    void TearDown() override {
        // This also drops devices that a test body appended, such as the patch table in
        // TrackPatchLookups, so they can't change the next test's lookups.
        free_device_tables();
        set_old_format_loader(m_previous);
    }
    static int load(CSong& song, const Bytes& bytes) {
        CMemFile file(bytes);
        return load_song(song, file);
    }

private:
    OldFormatLoader m_previous = nullptr;
};

// Stops at the first End Of Track, so the sizes the tests compare count real events only.
std::vector<EVENT32> events_of(const CEventList& list) {
    std::vector<EVENT32> out;
    for (uint32_t i = 0; i < list.count() && list[i].status != EV_END_OF_TRACK; ++i) out.push_back(list[i]);
    return out;
}

// Style tracks 0 (bass), 1 (harmony of track 5), 27 (kick with a second voice on 29),
// MIDI tracks 60 and 70; tracks 5 and 29 are kept only through those references.
V2Song small_v2_song(uint8_t version) {
    V2Song s(version);
    put_str(s.image, 20, "Old Two");
    put_str(s.image, 23726, "Writer");
    put_u16(s.image, 1626, 88);
    // The third argument is the zero-based channel: track 70 gets 5, matches its 0x95 status byte
    // and loads with m_channel 5.
    s.set_track(0, "Bass", 0, 1, 3);
    s.tracks[0] = event_record(0, 0x90, 40, 100, 120);
    s.set_track(1, "Harmony", 1, 1, 7);
    // The harmony's source is a plain zero-based track number, unlike the kick's reference below,
    // which is stored plus one. Renumbering has to respect both forms: 5 becomes 2 here, while 29
    // + 1 becomes 4 + 1.
    s.part_a(1)[31] = 5;
    s.set_track(5, "Rhythm", 2, 0, 4);
    s.set_track(27, "Loose Kick", 9, 1, 0);
    s.part_a(27)[7] = 29 + 1;
    put_str(s.image, V2Song::STYLE + 7182 + 97 * 9, "x..a");
    s.set_track(29, "Side Stick", 9, 0, 0);
    s.set_track(60, "Keys", 4, 0, 0);
    // The two MIDI tracks start at different clocks, 10 and 20, so a test can tell whose events
    // ended up in which packed slot.
    s.tracks[60] = event_record(10, 0x94, 60, 90, 60);
    s.set_track(70, "Fretless Bass", 5, 0, 0);
    s.tracks[70] = event_record(20, 0x95, 30, 90, 60);
    s.style(10286) = 1;  // swing
    s.style(10288) = 2;
    // These two bytes are the progression's key, 9 and 5. They differ from the measures' keys, 4
    // and 5, so the tests can tell which source the loader used for each version.
    s.part_b(56)[5] = 9;
    s.part_b(56)[6] = 5;
    Bytes m0 = V2Song::measure(3, 4, 0, 480);
    put_u16(m0, 50 + 2, chord_word(0, 0, 0, false, false));
    put_str(m0, 14, "note");
    Bytes m1 = V2Song::measure(3, 5, 1, 960);
    s.measures = {m0, m1};
    return s;
}

}  // namespace

TEST_F(OldSongV2Test, Version2SongPacksUsedTracksAndBuildsOneBandStyle) {
    CSong song;
    ASSERT_EQ(load(song, small_v2_song(2).bytes()), 0) << g_error_text;
    EXPECT_EQ(song.m_title, "Old Two");
    EXPECT_EQ(song.m_author, "Writer");
    EXPECT_EQ(song.m_tempo_list.tempo_at(0), 88);
    EXPECT_EQ(song.m_recording_lead_in, 4);
    EXPECT_EQ(song.m_one_bass_track, 1u);

    struct Expect {
        const char* name;
        uint8_t kind;
        const char* style_patch;
    };
    const Expect expected[] = {{"Bass", 3, "Fingered Bass"},  {"Harmony", 3, "Acoustic Grand Piano"},
                               {"Rhythm", 3, ""},             {"Loose Kick", 3, "Standard Drum Kit"},
                               {"Side Stick", 3, "Standard Drum Kit"}, {"Keys", 1, ""},
                               {"Fretless Bass", 1, ""}};
    // Used tracks close up in their old order: 0, 1, 5, 27, 29, 60 and 70 become slots 0 to 6.
    for (int j = 0; j < 7; ++j) {
        const CSongTrack& t = *song.m_tracks.get_at(j);
        EXPECT_EQ(t.m_name, expected[j].name) << j;
        EXPECT_EQ(t.m_kind, expected[j].kind) << j;
        EXPECT_EQ(t.m_style_patch_name, expected[j].style_patch) << j;
    }
    // The other slots must be fully blank. Channel 16 lies just past the MIDI range of 0 to 15,
    // and ASSERT ends the test at the first bad slot instead of reporting hundreds.
    for (int j = 7; j < 256; ++j) {
        const CSongTrack& t = *song.m_tracks.get_at(j);
        ASSERT_EQ(t.m_kind, 0) << j;
        ASSERT_EQ(t.m_channel, 16) << j;
        ASSERT_TRUE(t.m_name.empty()) << j;
    }
    // Data follows its track; the GM name table gives the MIDI track its patch.
    EXPECT_EQ(events_of(song.m_tracks.get_at(5)->m_event_list)[0].clocks, 10u);
    EXPECT_EQ(events_of(song.m_tracks.get_at(6)->m_event_list)[0].clocks, 20u);
    EXPECT_EQ(song.m_tracks.get_at(6)->m_patch, 35);
    EXPECT_EQ(song.m_tracks.get_at(6)->m_channel, 5);
    EXPECT_EQ(song.m_tracks.get_at(0)->m_composer_type, 1);

    // Version 2 measures keep their own keys.
    const auto keys = events_of(song.m_key_sig_list);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].data1, 4);
    EXPECT_EQ(keys[1].data1, 5);
    EXPECT_EQ(song.m_comments_list.texts().at(0), "note");

    ASSERT_EQ(song.m_isr_song->band_style_count(), 1);
    const BAND_STYLE& band = song.m_isr_song->band_styles[0];
    EXPECT_STREQ(band.name, "VORBEL 2.0 Band Style");
    EXPECT_EQ(band.progression.swing, 1);
    const auto changes = events_of(song.m_band_style_list);
    // The whole song uses one band style, so a single change at clock 0 is enough; it refers to
    // the style by id, not by index.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].clocks, 0u);
    EXPECT_EQ(event_id(changes[0]), band.id);

    // Five style musicians and the drum fill musician; the progression placeholder is gone.
    ASSERT_EQ(band.musician_count(), 6);
    // Musicians are tied to tracks by id, so the link doesn't depend on the slot number.
    EXPECT_EQ(band.musicians[0].track_id, song.m_tracks.get_at(0)->m_id);
    EXPECT_EQ(band.musicians[0].musician_type, MUSICIAN_BASS);
    EXPECT_EQ(band.musicians[0].track_mode, TRACK_MODE_COMPOSE);
    EXPECT_EQ(band.musicians[0].sub_pattern_length, 120u);
    EXPECT_STREQ(band.musicians[3].name, "Loose Kick");
    EXPECT_EQ(band.musicians[3].remove_from_drum_fills, 1);
    // Rhythm is there only as the harmony's source, so its track is kept and not composed.
    EXPECT_EQ(band.musicians[2].track_mode, TRACK_MODE_KEEP);
    EXPECT_STREQ(band.musicians[5].name, "Drum Fills");
    EXPECT_EQ(band.musicians[5].track_mode, TRACK_MODE_COMPOSE);
}

TEST_F(OldSongV2Test, TrackReferencesFollowTheirTracks) {
    COldFormatConverter c;
    const Bytes bytes = small_v2_song(2).bytes();
    CMemFile file(bytes);
    c.m_file = &file;
    // The order matters: the first step reads the file into band records that still use old track
    // numbers, and compacting then rewrites those numbers to the packed slots.
    ASSERT_EQ(c.convert_v2_v3_song(), 0);
    ASSERT_EQ(c.compact_used_tracks(), 0);
    ASSERT_EQ(c.m_band_records.size(), 1u);
    const OLD_BAND_ENTRY& band = c.m_band_records[0];
    // Five style tracks plus two further records, marked 56 and 57 at byte 153. The loaded song
    // has one musician fewer, because the progression placeholder is dropped later.
    ASSERT_EQ(band.composer_count(), 7);
    // Harmony source: old track 5 is slot 2. Kick second voice: old track 29 is slot 4 (+1).
    EXPECT_EQ(band.composer(1)[153], 7);
    EXPECT_EQ(band.composer(1)[214 + 31], 2);
    EXPECT_EQ(band.composer(3)[153], 0);
    EXPECT_EQ(band.composer(3)[214 + 7], 5);
    EXPECT_EQ(band.composer(3)[274 + 145], 'x');  // the kick's second custom grid
    EXPECT_EQ(band.composer(4)[151], 1);          // Side Stick is removed from fills
    EXPECT_EQ(band.composer(5)[153], 56);
    EXPECT_EQ(band.composer(6)[153], 57);
    EXPECT_EQ(c.header_u32(1429), 1u);
    EXPECT_EQ(c.header_u8(39603 + 0), 3);
    EXPECT_EQ(c.header_u8(39603 + 6), 8);
}

TEST_F(OldSongV2Test, Version1MeasuresTakeTheProgressionKey) {
    CSong song;
    ASSERT_EQ(load(song, small_v2_song(1).bytes()), 0) << g_error_text;
    const auto keys = events_of(song.m_key_sig_list);
    // The file still holds keys 4 and 5 in its two measures, yet only one key event results, taken
    // from the progression.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].data1, 9);
    EXPECT_EQ(keys[0].data2, 5);
}

TEST_F(OldSongV2Test, TrackPatchLookups) {
    struct Case {
        const char* name;
        uint32_t track;
        uint8_t patch;
        uint8_t fixed_note;
    };
    // Patch 128 is one past the last MIDI program and means no patch was found; 255 likewise means
    // no fixed note. The names match whatever their case, and percussion names give a fixed note
    // instead of a patch.
    for (const Case& k : {Case{"Fretless Bass", 70, 35, 255}, Case{"fretless bass", 3, 35, 255},
                          Case{"Shaker", 49, 128, 82}, Case{"Hi Q", 30, 128, 27}, Case{"Nothing", 70, 128, 255}}) {
        // Starting from 0, which no case expects, shows that the lookup writes all three outputs
        // even when the name is unknown.
        uint8_t patch = 0, fixed = 0;
        uint16_t bank = 0;
        convert_v2_track_patch(k.name, 12, 3, k.track, patch, bank, fixed);
        EXPECT_EQ(patch, k.patch) << k.name;
        EXPECT_EQ(fixed, k.fixed_note) << k.name;
        EXPECT_EQ(bank, 0x4000) << k.name;
    }
    // A patch table device wins over the built-in names.
    MIDI_DEVICE table;
    // The device is found by its name. Its 99 and bank 3 differ from the built-in 35 and 0x4000,
    // so the checks show which source won.
    table.kind = DEVICE_INSTRUMENT;
    std::strcpy(table.name, "VORBEL 2.0 Patch Table");
    DEVICE_PATCH p{};
    std::strcpy(p.name, "Fretless Bass");
    p.program = 99;
    p.bank = 3;
    table.patches.push_back(p);
    ASSERT_TRUE(append_device(table));
    uint8_t patch = 0, fixed = 0;
    uint16_t bank = 0;
    convert_v2_track_patch("Fretless Bass", 0, 0, 70, patch, bank, fixed);
    EXPECT_EQ(patch, 99);
    EXPECT_EQ(bank, 3);
}

TEST_F(OldSongV2Test, RefusedFiles) {
    const Bytes good = small_v2_song(2).bytes();
    struct Case {
        const char* what;
        std::size_t at;
        uint8_t value;
        const char* message;
    };
    // Each case spoils one byte of a good file. Bytes 1620 and 1621 are the low and high half of
    // the measure count: 0 in the low byte leaves no measures, and 3 in the high byte turns 2 into
    // 770.
    for (const Case& k : {Case{"no STY", V2Song::STYLE, 's', "Invalid version 4 or earlier .cmp file."},
                          Case{"no end mark", 23981, 'm', "Invalid version 4 or earlier .cmp file."},
                          Case{"no measures", 1620, 0, "The song you are trying to load is empty."},
                          Case{"too many measures", 1621, 3, "Invalid version 4 or earlier .cmp file."}}) {
        Bytes b = good;
        b[k.at] = k.value;
        // A fresh song for each case makes the zero band style count below show that a refused
        // load added none.
        CSong song;
        EXPECT_EQ(load(song, b), ERR_USE_ERROR_STRING) << k.what;
        EXPECT_STREQ(g_error_text, k.message) << k.what;
        EXPECT_EQ(song.m_isr_song->band_style_count(), 0) << k.what;
    }
    CSong song;
    // Losing just the last byte is enough for refusal.
    EXPECT_EQ(load(song, Bytes(good.begin(), good.end() - 1)), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "Invalid version 4 or earlier .cmp file.");
}

TEST_F(OldSongV2Test, CorruptionSweep) {
    const Bytes base = small_v2_song(2).bytes();
    CSong song;
    // Damaged input may load or be refused; only the range of the code, 0 to 122, is checked. The
    // song is shared, so each load also runs over whatever the one before left.
    auto check = [&](const Bytes& b) {
        const int code = load(song, b);
        EXPECT_GE(code, 0);
        EXPECT_LT(code, 123);
    };
    // Every byte that the reader uses as a count, a track number or a part type.
    std::vector<std::size_t> hot = {19, 1620, 1621};
    for (int t = 0; t < 256; ++t) hot.push_back(1108 + 2 * t);
    for (int i = 0; i < 256; ++i) hot.push_back(V2Song::STYLE + 12 + i);
    for (int p = 0; p < 56; ++p) hot.push_back(V2Song::STYLE + 268 + p);
    // Parts 0, 1 and 27 are the composed tracks; offsets 7 and 31 hold the references to other
    // tracks.
    for (int p : {0, 1, 27}) for (int i : {6, 7, 31, 33, 34, 39}) hot.push_back(V2Song::STYLE + 2724 + 40 * p + i);
    for (std::size_t at : hot) {
        // The copy is taken once per offset, so the earlier offset is whole again and only one
        // byte differs from the good file.
        Bytes b = base;
        for (int v : {0, 1, 7, 55, 255}) {
            b[at] = static_cast<uint8_t>(v);
            check(b);
        }
    }
    // Tries each shorter length from 23986 bytes up to one byte below the full file.
    for (std::size_t n = 23986; n < base.size(); ++n) check(Bytes(base.begin(), base.begin() + static_cast<long>(n)));
    // A fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    plat::srand(777);
    for (int round = 0; round < 1500; ++round) {
        Bytes b = base;
        const int changes = 1 + plat::rand() % 6;
        for (int i = 0; i < changes; ++i) {
            const std::size_t at = hot[static_cast<std::size_t>(plat::rand()) % hot.size()];
            b[at] = static_cast<uint8_t>(plat::rand());
        }
        check(b);
    }
}

// Composing the converted song keeps its track list: the empty fills track that the run
// makes and removes again adds no style track, so nothing is sorted and no blank row
// comes between the musicians' tracks or pushes the MIDI tracks down.
TEST_F(OldSongV2Test, ComposingAConvertedSongKeepsItsTrackOrder) {
    for (uint8_t version : {1, 2}) {
        CSong song;
        ASSERT_EQ(load(song, small_v2_song(version).bytes()), 0) << g_error_text;
        auto names = [&] {
            std::vector<std::string> out;
            // Nine rows cover the seven used tracks and two blank ones, so a track pushed down by
            // one still shows up.
            for (int j = 0; j < 9; ++j) out.push_back(song.m_tracks.get_at(j)->m_name);
            return out;
        };
        const std::vector<std::string> before = names();
        // Pins the starting order, so the later comparison can't pass on a list that was already
        // wrong.
        ASSERT_EQ(before[5], "Keys");
        test::BoxRecorder boxes;
        song.compose(0, 0, 959, 0, 959, "Compose");
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_EQ(names(), before) << "version " << int(version);
        EXPECT_EQ(events_of(song.m_tracks.get_at(5)->m_event_list).size(), 1u);
        EXPECT_EQ(events_of(song.m_tracks.get_at(6)->m_event_list).size(), 1u);
    }
}
