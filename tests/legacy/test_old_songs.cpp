/*
 * Builds old-format song files as byte buffers, loads them through load_song and compares the
 * resulting CSong with what the bytes should mean. small_v4_song is the usual starting image;
 * tests patch bytes at fixed offsets in it to reach one rule or one kind of damage, while
 * convert_band wraps chosen composer records in a smaller song. The fixture must install the
 * old-format loader before a load. Further tests cut or overwrite bytes and look at the error
 * code, and the last one saves, reopens and composes a converted song.
 */
#include "old_song_builder.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "common/test_support.h"
#include "core/compose/compose_driver.h"
#include "core/fileio/CMemFile.h"
#include "core/fileio/song_files.h"
#include "core/legacy/COldFormatConverter.h"
#include "core/midi/midi_devices.h"
#include "core/platform/platform_rand.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace oldsong;

namespace {

// The loader is a setting outside the song object, so it would leak into other tests of the same
// program. set_old_format_loader returns the loader it replaces, and TearDown puts that one back.
class OldSongTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = set_old_format_loader(&load_old_format_song); }
    void TearDown() override { set_old_format_loader(m_previous); }

    // Returns 0 on success, otherwise an error code; for ERR_USE_ERROR_STRING the message is in
    // g_error_text.
    static int load(CSong& song, const Bytes& bytes) {
        CMemFile file(bytes);
        return load_song(song, file);
    }
    // The cast is unchecked, so this fits just songs loaded by the old-format loader. The result
    // is null when the song has no converter, and callers must test for that.
    static COldFormatConverter* converter(CSong& song) {
        return static_cast<COldFormatConverter*>(song.m_old_format_converter.get());
    }

private:
    OldFormatLoader m_previous = nullptr;
};

// Stops at the end-of-track event as well as at the end of the list, so the sizes compared in the
// tests do not include that marker.
std::vector<EVENT32> events_of(const CEventList& list) {
    std::vector<EVENT32> out;
    for (uint32_t i = 0; i < list.count() && list[i].status != EV_END_OF_TRACK; ++i) out.push_back(list[i]);
    return out;
}

// Two 4/4 measures, two tracks, one band style with a bass and a progression composer,
// and two tempo records.
V4Song small_v4_song(uint8_t version) {
    V4Song s(version);
    Bytes& h = s.header;
    // 0xE9 is a single-byte accented letter; the loaded title must hold it as the two UTF-8 bytes
    // C3 A9.
    put_str(h, 20, "Caf\xE9 Song");
    put_str(h, 84, "An Author");
    put_str(h, 338, "Comments");
    h[1362] = 1;
    h[1363] = 1;
    h[1364] = 2;
    h[1368] = 9;
    h[1369] = 1;
    // A start tempo of 77, different from the 90 in the tempo records below, so a test can tell
    // which of the two was used: version 3 takes this one, version 4 the records.
    put_u16(h, 1384, 77);
    put_u16(h, 1386, 0);
    put_u16(h, 1388, 0);
    // First and last measure, both 1. With 480 clocks a measure they come back as the loop from
    // 480 to 959, the end being the last clock inside the measure.
    put_u16(h, 1398, 1);
    put_u16(h, 1400, 1);
    h[1410] = 0;
    h[1411] = 2;
    h[1412] = 3;
    h[1433] = 0;
    h[1435] = 1;
    h[1436] = 4;
    h[1437] = 1;
    h[1438] = 1;

    s.set_track(0, 3, "(V) Bass Line");
    put_str(h, 19635, "Slap Bass 1");
    // From here the header holds arrays with one entry per track. The byte arrays take 256 bytes
    // each, so the second track's entry is found at the same offset plus 1, as below.
    h[36275] = 33;
    h[37299] = 2;
    h[37555] = 1;
    // One byte carries both states: 2 comes back as solo without mute, and the 1 given to the
    // second track comes back as mute.
    h[37811] = 2;
    h[38067] = 100;
    // Signed values are stored in two's complement: 0xFB is a velocity offset of -5, and the 0xFE
    // further down a transpose of -2.
    h[38323] = 0xFB;
    h[38579] = 64;
    h[39347] = 0xFE;
    h[39603] = 3;
    put_u16(h, 39859, static_cast<uint16_t>(-10));
    s.tracks[0] = event_record(0, 0x91, 40, 100, 120);
    append(s.tracks[0], event_record(120, 0x81, 40, 0, 0));

    s.set_track(1, 1, "(v) Drums");
    // The fixed note of the second track. The first track leaves its entry alone and keeps its own
    // notes.
    h[36531 + 1] = 38;
    h[37811 + 1] = 1;
    s.tracks[1] = event_record(0, 0x99, 44, 90, 60);
    append(s.tracks[1], event_record(60, 0x89, 44, 0, 0));

    Bytes m0 = measure_block(3, 2, 0, 480);
    put_str(m0, 14, "Intro");
    put_str(m0, 47, "first");
    // Chord slots are two bytes each from offset 112 and stand 60 clocks apart, so slot 3 means
    // clock 180 and slot 2 clock 120. They are written out of order here; the loaded list is in
    // order of time.
    put_u16(m0, 112 + 2 * 3, chord_word(2, 1, 3, true, false));
    put_u16(m0, 112 + 2 * 2, chord_word(7, 7, 0, false, false));
    m0[160 + 7] = 3;
    // Offset 184 refers to a band style by the number passed to band_record below, here 7. The
    // second measure sets none, and the song ends up with a single style change.
    put_u32(m0, 184, 7);
    // Code 40 is past the last row of the time signature table, so the measure reads as 4/4 and
    // brings no new time signature event.
    Bytes m1 = measure_block(40, 2, 0, 960);
    put_u16(m1, 112 + 2 * 7, chord_word(5, 5, 1, false, false));
    m1[160 + 7] = 1;
    s.blocks = {m0, m1};

    // The second argument is the number of composer records and has to match the two appended
    // below.
    Bytes band = band_record(7, 2);
    put_str(band, 292, "Rock");
    put_str(band, 336, "Fast");
    put_u16(band, 351, 100);
    band[585] = 1;
    // The swing flag, without which the off-beat chords would not be moved.
    band[586] = 1;
    band[588] = 2;
    band[36 + 0] = 1;
    Bytes bass = composer_record(3, 0, "Slap Bass 1");
    append(band, bass);
    // Code 56 is the progression composer, which belongs to no track, hence 255. Its code 14
    // stands for 5/8 and gives the band style a measure of 5 * 60 = 300 clocks, although the song
    // itself is in 4/4.
    Bytes prog = composer_record(56, 255, "Prog Composer");
    prog[158] = 14;
    prog[159] = 9;
    append(band, prog);
    s.bands = {band};

    // In a tempo record the last field, a duration in note events, holds the tempo.
    s.tempo = event_record(0, 0x70, 0, 0, 90);
    append(s.tempo, event_record(960, 0x70, 0, 0, 140));
    // Two bytes follow the last whole record, too few for another one. They count in the stored
    // length and must not upset the two real tempos.
    s.tempo.push_back(0);
    s.tempo.push_back(0);
    return s;
}

}  // namespace

TEST_F(OldSongTest, Version4SongConverts) {
    CSong song;
    ASSERT_EQ(load(song, small_v4_song(4).bytes()), 0) << g_error_text;

    EXPECT_EQ(song.m_title, "Caf\xC3\xA9 Song");
    EXPECT_EQ(song.m_author, "An Author");
    EXPECT_EQ(song.m_comments, "Comments");
    EXPECT_EQ(song.m_show_info_on_open, 1);
    EXPECT_EQ(song.m_sync_settings.smpte_format, 2);
    EXPECT_EQ(song.m_sync_settings.offset_frames, 9);
    EXPECT_EQ(song.m_sync_settings.unused[0] & 1, 1);
    EXPECT_EQ(song.m_looping_disabled, 0u);
    EXPECT_EQ(song.m_playback_lead_in, 2);
    EXPECT_EQ(song.m_recording_lead_in, 3);
    EXPECT_EQ(song.m_one_bass_track, 0u);
    EXPECT_EQ(song.m_isr_song->realign_measures, 4);
    EXPECT_EQ(song.m_isr_song->realign_on_chords, 1);
    EXPECT_EQ(song.m_converted_from_old_format, 1);

    const CSongTrack& bass = *song.m_tracks.get_at(0);
    EXPECT_EQ(bass.m_name, "Bass Line");
    EXPECT_EQ(bass.m_kind, 3);
    // The track gets the renamed patch, while the converter keeps the name as stored; both are
    // checked.
    EXPECT_EQ(bass.m_style_patch_name, "Slap Bass (percussive)");
    EXPECT_EQ(bass.m_patch, 33);
    EXPECT_EQ(bass.m_channel, 2);
    EXPECT_EQ(bass.m_port, 1);
    EXPECT_EQ(bass.m_solo, 1);
    EXPECT_EQ(bass.m_mute, 0);
    EXPECT_EQ(bass.m_level, 100);
    EXPECT_EQ(bass.m_velocity_offset, -5);
    EXPECT_EQ(bass.m_pan, 64);
    EXPECT_EQ(bass.m_transpose, -2);
    EXPECT_EQ(bass.m_time_shift, -10);
    // Old composer code 3 maps to type 1.
    EXPECT_EQ(bass.m_composer_type, 1);
    EXPECT_EQ(converter(song)->m_old_style_patch_names[0], "Slap Bass 1");

    // "(V) " is removed only in that letter case; the fixed note replaces note-on notes only.
    const CSongTrack& drums = *song.m_tracks.get_at(1);
    EXPECT_EQ(drums.m_name, "(v) Drums");
    EXPECT_EQ(drums.m_mute, 1);
    const auto drum_events = events_of(drums.m_event_list);
    ASSERT_EQ(drum_events.size(), 2u);
    EXPECT_EQ(drum_events[0].data1, 38);
    EXPECT_EQ(drum_events[1].data1, 44);
    EXPECT_EQ(events_of(bass.m_event_list).size(), 2u);

    // Chords: slot 3 of the first measure carries the off-beat flag and, in a swing
    // band style, moves 20 clocks later; slot 2 (on the beat) stays.
    const auto chords = events_of(song.m_chord_list);
    ASSERT_EQ(chords.size(), 3u);
    EXPECT_EQ(chords[0].clocks, 120u);
    EXPECT_EQ(chords[0].data1, 7);
    EXPECT_EQ(chords[0].flags, 0x02 | 0x08);
    EXPECT_EQ(chords[1].clocks, 200u);
    EXPECT_EQ(chords[1].data1, 2);
    // Chord types are mapped too: code 3 comes back as 20, and the code 1 of the last chord stays
    // 1.
    EXPECT_EQ(chords[1].data2, 20);
    EXPECT_EQ(int{chords[1].dur}, 1);  // packed field: compared by value
    EXPECT_EQ(chords[1].flags, 0x89);
    // The second measure's code 40 keeps 4/4 and its 8 slots.
    EXPECT_EQ(chords[2].clocks, 480u + 420u + 20u);
    EXPECT_EQ(chords[2].data2, 1);

    // Both measures are 4/4 in the same key, so one event of each kind is expected; an unchanged
    // value is not repeated.
    const auto sigs = events_of(song.m_time_sig_list);
    ASSERT_EQ(sigs.size(), 1u);
    EXPECT_EQ(sigs[0].data1, 4);
    EXPECT_EQ(sigs[0].data2, 4);
    const auto keys = events_of(song.m_key_sig_list);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].data1, 2);

    ASSERT_EQ(song.m_part_name_list.get_size(), 1);
    EXPECT_EQ(song.m_part_name_list.texts()[0], "Intro");
    EXPECT_EQ(song.m_comments_list.texts()[0], "first");

    const auto fills = events_of(song.m_drum_fill_list);
    std::vector<std::pair<uint32_t, uint8_t>> fill_items;
    for (const EVENT32& e : fills) fill_items.emplace_back(e.clocks, e.data1);
    // Looks for two fills without fixing the length of the list, so other fills may stand beside
    // them.
    EXPECT_NE(std::find(fill_items.begin(), fill_items.end(), std::make_pair(0u, uint8_t{2})), fill_items.end());
    EXPECT_NE(std::find(fill_items.begin(), fill_items.end(), std::make_pair(480u, uint8_t{1})), fill_items.end());

    // One band style, its bass musician, the progression composer folded into its settings.
    ASSERT_EQ(song.m_isr_song->band_style_count(), 1);
    const BAND_STYLE& band = song.m_isr_song->band_styles[0];
    // The style's two name parts are joined by " - ".
    EXPECT_STREQ(band.name, "Rock - Fast");
    EXPECT_EQ(band.tempo, 100);
    EXPECT_EQ(band.flags & BAND_MAJOR_TO_DOMINANT, 1);
    EXPECT_EQ(band.progression.swing, 1);
    EXPECT_EQ(band.time_sig_numerator, 5);
    EXPECT_EQ(band.time_sig_denominator, 8);
    EXPECT_EQ(band.measure_clocks, 300u);
    EXPECT_EQ(band.progression.key, 9);
    // Two composer records but one musician: the progression composer does not become a musician.
    ASSERT_EQ(band.musician_count(), 1);
    const MUSICIAN_STYLE& m = band.musicians[0];
    EXPECT_STREQ(m.style_patch, "Slap Bass (percussive)");
    EXPECT_STREQ(m.name, "Slap Bass (percussive)");
    // The record names its track by number, 0; the musician must hold the id of the track at that
    // position.
    EXPECT_EQ(m.track_id, bass.m_id);
    EXPECT_EQ(m.musician_type, MUSICIAN_BASS);
    EXPECT_EQ(m.composer_type, COMPOSER_BASS);
    EXPECT_EQ(m.track_mode, TRACK_MODE_COMPOSE);
    EXPECT_EQ(m.sub_pattern_length, 120u);

    const auto changes = events_of(song.m_band_style_list);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(event_id(changes[0]), band.id);
    EXPECT_EQ(events_of(song.m_progression_style_list.items()).size(), 1u);

    // Version 4 takes its tempo from the tempo records (20 bytes: two records).
    EXPECT_EQ(song.m_tempo_list.tempo_at(0), 90);
    EXPECT_EQ(song.m_tempo_list.tempo_at(960), 140);

    EXPECT_EQ(song.get_select_from(), 0u);
    EXPECT_EQ(song.m_punch_in, 0u);
    EXPECT_EQ(song.m_punch_out, 479u);
    EXPECT_EQ(song.m_loop_from, 480u);
    EXPECT_EQ(song.m_loop_to, 959u);

    // No buffer outlives the load.
    COldFormatConverter* c = converter(song);
    // ASSERT, because the lines below go through the pointer.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_loading_song, 0);
    EXPECT_TRUE(c->m_measure_blocks.empty());
    EXPECT_TRUE(c->m_band_records.empty());
    EXPECT_TRUE(c->m_track_data[0].empty());
}

TEST_F(OldSongTest, Version3TakesStartTempoFromHeader) {
    CSong song;
    ASSERT_EQ(load(song, small_v4_song(3).bytes()), 0) << g_error_text;
    EXPECT_EQ(song.m_tempo_list.tempo_at(0), 77);
}

// The stored transpose of -2 moves the contents: note 40 becomes 38, and the chord on 2 and the
// key 2 become 0. The song's own transpose must then be 0, or playback would shift everything a
// second time.
TEST_F(OldSongTest, HeaderTransposeIsBakedIn) {
    V4Song s = small_v4_song(4);
    s.header[1434] = 0xFE;
    CSong song;
    ASSERT_EQ(load(song, s.bytes()), 0) << g_error_text;
    EXPECT_EQ(song.m_song_transpose, 0);
    EXPECT_EQ(events_of(song.m_tracks.get_at(0)->m_event_list)[0].data1, 38);
    EXPECT_EQ(events_of(song.m_chord_list)[1].data1, 0);
    EXPECT_EQ(events_of(song.m_key_sig_list)[0].data1, 0);
}

// A song without measures, band styles or events is valid and has to load. It differs from the
// "header only" case in RefusedFiles, where the header still announces data that was cut off.
TEST_F(OldSongTest, HeaderOnlySongConvertsSettingsAndTracks) {
    V4Song s(4);
    put_str(s.header, 20, "Only");
    s.set_track(0, 1, "Piano");
    CSong song;
    ASSERT_EQ(load(song, s.bytes()), 0) << g_error_text;
    EXPECT_EQ(song.m_title, "Only");
    EXPECT_EQ(song.m_tracks.get_at(0)->m_name, "Piano");
    EXPECT_EQ(song.m_isr_song->band_style_count(), 0);
    EXPECT_EQ(events_of(song.m_chord_list).size(), 0u);
}

TEST_F(OldSongTest, RefusedFiles) {
    const Bytes good = small_v4_song(4).bytes();
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    std::vector<Case> cases;
    {
        Bytes b = good;
        // Byte 19 is the version stamp.
        b[19] = 5;
        cases.push_back({"version 5", b, "Invalid file, old format file is stamped version 5 or greater."});
    }
    {
        Bytes b = good;
        // The 16-bit number of measure blocks.
        put_u16(b, 1382, 15001);
        cases.push_back({"too many blocks", b, "Invalid version 4 or earlier .cmp file."});
    }
    cases.push_back({"header only", Bytes(good.begin(), good.begin() + 41401), "Invalid version 4 or earlier .cmp file."});
    // The header image is 41401 bytes and the two measure blocks take 512. The four note events
    // fill the next 36 bytes, so 20 of them leave the track data unfinished.
    cases.push_back({"cut in track data", Bytes(good.begin(), good.begin() + 41401 + 512 + 20),
                     "Invalid version 4 or earlier .cmp file."});
    {
        Bytes b = good;
        // The count follows directly after the 36 bytes of track events.
        put_u32(b, 41401 + 512 + 36, 0xFFFFFFFF);  // the band record count, huge
        cases.push_back({"huge band count", b, "Invalid version 4 or earlier .cmp file."});
    }
    for (const Case& c : cases) {
        CSong song;
        song.m_title = "Before";
        EXPECT_EQ(load(song, c.bytes), ERR_USE_ERROR_STRING) << c.what;
        EXPECT_STREQ(g_error_text, c.message) << c.what;
        // Nothing half read stays in the song.
        EXPECT_EQ(song.m_isr_song->band_style_count(), 0) << c.what;
        EXPECT_EQ(events_of(song.m_chord_list).size(), 0u) << c.what;
        // A file may be refused before a converter exists. If there is one, it must have dropped
        // its buffers on the failure path as well.
        if (COldFormatConverter* conv = converter(song)) {
            EXPECT_EQ(conv->m_loading_song, 0);
            EXPECT_TRUE(conv->m_measure_blocks.empty());
        }
    }
}

// Only a file that ends where the tempo length would start has no tempo records; a
// length or records cut short are damage. The band record count takes its low 16 bits.
TEST_F(OldSongTest, TempoRecordsAndTheBandCount) {
    const V4Song s = small_v4_song(4);
    const Bytes good = s.bytes();
    // Counts back from the end of the file: the tempo records come last, with their 4-byte length
    // before them.
    const std::size_t tempo_at = good.size() - s.tempo.size() - 4;
    std::size_t band_bytes = 0;
    for (const Bytes& b : s.bands) band_bytes += b.size();
    // The band records end where the tempo length starts, and their own 4-byte count stands in
    // front of them.
    const std::size_t band_count_at = tempo_at - band_bytes - 4;
    struct Case {
        const char* what;
        Bytes bytes;
        bool loads;
        bool has_tempo;
    };
    std::vector<Case> cases;
    cases.push_back({"whole file", good, true, true});
    cases.push_back({"ends where the length starts", Bytes(good.begin(), good.begin() + long(tempo_at)), true, false});
    cases.push_back({"length cut short", Bytes(good.begin(), good.begin() + long(tempo_at) + 2), false, false});
    cases.push_back({"records cut short", Bytes(good.begin(), good.end() - 5), false, false});
    {
        Bytes b = good;
        // The length must be checked against what the file still holds, not used as it is.
        put_u32(b, tempo_at, 0x7FFFFFFF);
        cases.push_back({"length beyond the file", b, false, false});
    }
    {
        Bytes b = good;
        put_u32(b, tempo_at, 0);
        // The file ends right after a length of 0. That is a whole file with no tempo records,
        // unlike one cut inside the length.
        b.resize(tempo_at + 4);
        cases.push_back({"length 0", b, true, false});
    }
    {
        Bytes b = good;
        // The low 16 bits of 0x10001 are 1, which is the number of records that follow.
        put_u32(b, band_count_at, 0x10001);
        cases.push_back({"band count 0x10001", b, true, true});
    }
    for (const Case& c : cases) {
        CSong song;
        const int code = load(song, c.bytes);
        if (!c.loads) {
            EXPECT_EQ(code, ERR_USE_ERROR_STRING) << c.what;
            EXPECT_STREQ(g_error_text, "Invalid version 4 or earlier .cmp file.") << c.what;
            continue;
        }
        ASSERT_EQ(code, 0) << c.what << ": " << g_error_text;
        EXPECT_EQ(song.m_isr_song->band_style_count(), 1) << c.what;
        // Clock 960 is where the second record sets 140, so the value there tells whether the
        // records were read.
        EXPECT_EQ(song.m_tempo_list.tempo_at(960) == 140, c.has_tempo) << c.what;
    }
}

TEST_F(OldSongTest, WrongComposerMarkerStopsTheConversion) {
    V4Song s = small_v4_song(4);
    // The first composer record starts 673 bytes into the band record. It carries one marker at
    // its offset 4 and another at 886, and each has its own error code, so the code tells which
    // end did not match.
    s.bands[0][673 + 886] = 'X';
    CSong song;
    EXPECT_EQ(load(song, s.bytes()), ERR_FILE_INVALID_MUSICIAN_STYLE_ENDING_VALIDATION);
    // Built afresh so that the damaged end marker does not stay in.
    s = small_v4_song(4);
    s.bands[0][673 + 4] = 'X';
    EXPECT_EQ(load(song, s.bytes()), ERR_FILE_INVALID_MUSICIAN_STYLE_STARTING_VALIDATION);
}

TEST_F(OldSongTest, SaveTestReadsOnlyTheMark) {
    COldFormatConverter c;
    for (const auto& [bytes, expected] : std::vector<std::pair<Bytes, int>>{
             {small_v4_song(4).bytes(), 1}, {Bytes{'C', 'M', 'P', 'x', 0, 0}, 0}, {Bytes{'<', 'x'}, 0}, {Bytes{}, 0}}) {
        CMemFile file(bytes);
        c.m_file = &file;
        uint8_t version = 99;
        EXPECT_EQ(c.read_old_header(), expected);
        // Clearing lets the second call start from an empty header. That call also asks for the
        // version, which must stay at 99 when the mark does not match.
        c.clear_header();
        EXPECT_EQ(c.read_old_header(&version), expected);
        EXPECT_EQ(version, expected ? 4 : 99);
        // The converter outlives the file object of this round, so its pointer must not be left
        // behind.
        c.m_file = nullptr;
    }
}

// Damages a small valid song in many ways. A load may succeed or be refused, but it has to come
// back with a code in the known range.
TEST_F(OldSongTest, CorruptionSweep) {
    // Kept to one track, one measure and one composer, because the sweep loads the whole file
    // again for each changed byte.
    V4Song s(4);
    s.set_track(0, 1, "T");
    s.tracks[0] = event_record(0, 0x90, 60, 100, 120);
    Bytes m = measure_block(3, 0, 0, 480);
    put_u16(m, 112, chord_word(0, 0, 0, false, false));
    put_u32(m, 184, 1);
    s.blocks = {m};
    Bytes band = band_record(1, 1);
    append(band, composer_record(4, 0, "Steel String"));
    s.bands = {band};
    s.tempo = event_record(0, 0x70, 0, 0, 100);
    const Bytes base = s.bytes();
    {
        CSong song;
        // If the base itself were refused, the sweep would stop at the same early check each time
        // and show nothing.
        ASSERT_EQ(load(song, base), 0) << g_error_text;
    }
    // Only the bytes after the header image are read as counts; bytes of the header that
    // the reader uses as counts are swept with every value.
    CSong song;
    auto check = [&](const Bytes& b) {
        const int code = load(song, b);
        EXPECT_GE(code, 0);
        EXPECT_LT(code, 123);
    };
    for (std::size_t at : {std::size_t{19}, std::size_t{1382}, std::size_t{1383}, std::size_t{1459},
                           std::size_t{1461}, std::size_t{1462}}) {
        Bytes b = base;
        for (int v = 0; v < 256; ++v) {
            b[at] = static_cast<uint8_t>(v);
            check(b);
        }
    }
    for (std::size_t at = 41401; at < base.size(); ++at) {
        Bytes b = base;
        // Zero, one, the largest positive signed byte, the sign bit alone and all bits set: the
        // values where counts and signed offsets tend to go wrong.
        for (int v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            b[at] = static_cast<uint8_t>(v);
            check(b);
        }
    }
    // Cuts the file short, in steps of 997 bytes while the length is inside the large header and
    // byte by byte once it has passed it.
    for (std::size_t n = 0; n < base.size(); n += (n < 41401 ? 997 : 1)) check(Bytes(base.begin(), base.begin() + static_cast<long>(n)));
    // A fixed seed makes a failing round come back on the next run.
    plat::srand(4242);
    for (int round = 0; round < 2000; ++round) {
        Bytes b = base;
        const int changes = 1 + plat::rand() % 4;
        for (int i = 0; i < changes; ++i) {
            // Half of the changes go to the part after the header, which is far smaller than the
            // header and would otherwise seldom be hit. For the header two draws are joined: where
            // a draw ends at 32767, one alone would not reach the last bytes.
            const std::size_t at = (plat::rand() % 2) ? 41401 + static_cast<std::size_t>(plat::rand()) % (base.size() - 41401)
                                                      : static_cast<std::size_t>(plat::rand() * 32768 + plat::rand()) % 41401;
            b[at] = static_cast<uint8_t>(plat::rand());
        }
        // About one round in eight is also cut to a random shorter length, which may be 0.
        if (plat::rand() % 8 == 0) b.resize(static_cast<std::size_t>(plat::rand() * 32768 + plat::rand()) % b.size());
        check(b);
    }
}

namespace {

// One version 4 song whose single band record carries the given composers.
BAND_STYLE& convert_band(CSong& song, const std::vector<Bytes>& composers, bool swing,
                         void (*edit_band)(Bytes&) = nullptr) {
    // The two tracks are there for the composer records, which refer to track 0 or 1.
    V4Song s(4);
    s.set_track(0, 3, "Zero");
    s.set_track(1, 3, "One");
    s.blocks = {measure_block(3, 0, 0, 480)};
    // Must equal the number given to band_record, or the measure would refer to a style that the
    // file does not hold.
    put_u32(s.blocks[0], 184, 3);
    Bytes band = band_record(3, static_cast<uint16_t>(composers.size()));
    band[586] = swing ? 1 : 0;
    put_u16(band, 351, 120);
    // Runs before the composers are appended, so the callback sees just the band's own bytes. It
    // is a plain function pointer, so a lambda passed here cannot capture.
    if (edit_band) edit_band(band);
    for (const Bytes& c : composers) append(band, c);
    s.bands = {band};
    CMemFile file(s.bytes());
    // EXPECT, because ASSERT needs a function that returns void.
    EXPECT_EQ(load_song(song, file), 0) << g_error_text;
    // The reference points into the song, so the caller has to keep the song alive while using it.
    return song.m_isr_song->band_styles[0];
}

}  // namespace

TEST_F(OldSongTest, BandStyleNameJoinsItsParts) {
    CSong song;
    const BAND_STYLE& band = convert_band(song, {}, false, [](Bytes& b) {
        put_str(b, 292, "Blues");
        put_str(b, 336, "Slow");
    });
    EXPECT_STREQ(band.name, "Blues - Slow");
    EXPECT_STREQ(band.description, "Blues - Slow");
    // Without a progression composer to give a time signature, the style gets 4/4 and 480 clocks.
    EXPECT_EQ(band.time_sig_numerator, 4);
    EXPECT_EQ(band.measure_clocks, 480u);
}

TEST_F(OldSongTest, ComposerKinds) {
    Bytes snare = composer_record(1, 1, "Side Stick");
    // Code 12 has no composer type. The record still becomes a musician, with a placeholder name,
    // and the ones after it keep their positions.
    Bytes unknown = composer_record(12, 0, "Whatever");
    Bytes bass = composer_record(3, 0, "Fingered Bass");
    bass[217] = 60;
    bass[218] = 28;
    bass[224] = 6;
    // The chromatic 20 is taken first and leaves 80; cascade gets 50 percent of that, 40, and
    // linear the other 40.
    bass[219] = 50;  // cascade
    bass[248] = 20;  // chromatic ending
    // 130 is above the range of a percentage and is expected back as 100. The harmony's high note
    // of 200 is likewise held at 127.
    bass[220] = 130;
    bass[251] = 1;
    Bytes harmony = composer_record(7, 1, "Alto Sax");
    harmony[245] = 0;
    harmony[214] = 200;
    harmony[216] = 0xFE;
    Bytes dup = composer_record(6, 1, "Violin");
    // The 5, with a 1 in byte 243, comes back as a time shift of -5.
    dup[244] = 5;
    dup[243] = 1;
    // Stored as the part that stays, or so the numbers run: 30 gives a cut of 100 - 30 = 70
    // percent.
    dup[250] = 30;
    Bytes fill = composer_record(57, 255, "Drum Fill Composer");
    fill[224] = 33;
    // Run with and without swing because the longest transition depends on it: 240 clocks with
    // swing, 360 without.
    for (bool swing : {false, true}) {
        CSong song;
        const BAND_STYLE& band = convert_band(song, {snare, unknown, bass, harmony, dup, fill}, swing);
        ASSERT_EQ(band.musician_count(), 6);
        const MUSICIAN_STYLE& s = band.musicians[0];
        // A drum keeps its stored name as the musician's name, while the patch becomes the kit.
        // The bass in Version4SongConverts takes the renamed patch for both.
        EXPECT_STREQ(s.name, "Side Stick");
        EXPECT_STREQ(s.style_patch, "Standard Drum Kit");
        EXPECT_EQ(s.remove_from_drum_fills, 1);
        EXPECT_EQ(s.musician_type, MUSICIAN_DRUMMER);
        EXPECT_EQ(s.channel_sharing, 1);
        EXPECT_STREQ(band.musicians[1].name, "*** Version 4 Unknown Composer");

        const MUSICIAN_STYLE& b = band.musicians[2];
        EXPECT_EQ(b.trans_max_length, swing ? 240u : 360u);
        EXPECT_EQ(b.groove_note_high, 60);
        EXPECT_EQ(b.voicing_note_low, 28);
        EXPECT_EQ(b.scale_weights[7], 100);
        EXPECT_EQ(b.scale_weights[5], 0);
        EXPECT_EQ(b.options & MUSICIAN_ALIGN_TO_CHORD_CHANGES, MUSICIAN_ALIGN_TO_CHORD_CHANGES);
        EXPECT_EQ(b.cadence_chromatic, 20);
        EXPECT_EQ(b.cadence_cascade, 40);
        EXPECT_EQ(b.cadence_linear, 40);
        EXPECT_EQ(uint32_t{b.bender.slide_rate_pct}, 100u);
        EXPECT_EQ(b.trans_alignment_clocks, 120u);

        const MUSICIAN_STYLE& h = band.musicians[3];
        EXPECT_STREQ(h.name, "Alto Sax harmony");
        EXPECT_EQ(h.harmony.high_note, 127);
        EXPECT_EQ(h.harmony.velocity_offset[0], -2);
        EXPECT_EQ(uint32_t{h.harmony.source_track_id}, song.m_tracks.get_at(0)->m_id);
        EXPECT_EQ(h.composer_type, COMPOSER_HARMONY);

        const MUSICIAN_STYLE& d = band.musicians[4];
        EXPECT_STREQ(d.name, "Violin duplicator");
        EXPECT_EQ(int{d.harmony.time_shift[0]}, -5);
        EXPECT_EQ(d.harmony.cut_duration_pct[0], 70);

        const MUSICIAN_STYLE& f = band.musicians[5];
        EXPECT_STREQ(f.name, "Drum Fills");
        EXPECT_EQ(f.track_mode, TRACK_MODE_COMPOSE);
        EXPECT_EQ(f.composer_type, COMPOSER_DRUM_FILL);
        EXPECT_EQ(f.drum_fill.repeat_pattern_pct, 33);
        EXPECT_EQ(f.drum_fill.random_roll_hang_pct, 70);
        EXPECT_EQ(f.drum_fill.snare_note, 255);
    }
}

TEST_F(OldSongTest, WeightedPatternsBecomeGroovesAndTransitions) {
    Bytes bass = composer_record(3, 0, "Fingered Bass");
    bass[217] = 60;
    bass[218] = 28;
    // Weights of the built-in patterns are stored from offset 154, one byte per table row. A row
    // with weight 0 is left out, so the two set here give two grooves.
    bass[154 + 4] = 50;  // Bass Straight Hold
    bass[154 + 14] = 7;  // Bass Walkin Jazz
    // Bass transitions have their own weights, counted from offset 214.
    bass[214 + 14] = 30; // Bass Slow Transitions
    Bytes melody = composer_record(5, 1, "Alto Sax");
    melody[154 + 23] = 9;  // Melody Fast Transitions
    CSong song;
    const BAND_STYLE& band = convert_band(song, {bass, melody}, false);
    ASSERT_EQ(band.musician_count(), 2);
    const MUSICIAN_STYLE& b = band.musicians[0];
    ASSERT_EQ(b.groove_count(), 2);
    EXPECT_STREQ(b.grooves[0].name, "Bass Straight Hold");
    EXPECT_EQ(b.grooves[0].weight, 50);
    // The record stores just a weight; the notes come from the built-in table, so the groove must
    // not be empty.
    EXPECT_GT(b.grooves[0].riff_count(), 0);
    EXPECT_STREQ(b.grooves[1].name, "Bass Walkin Jazz");
    ASSERT_EQ(b.transition_count(), 1);
    EXPECT_STREQ(b.transitions[0].name, "Bass Slow Transitions");
    EXPECT_EQ(b.transitions[0].weight, 30);
    const MUSICIAN_STYLE& m = band.musicians[1];
    ASSERT_EQ(m.transition_count(), 1);
    EXPECT_STREQ(m.transitions[0].name, "Melody Fast Transitions");
    // Melody transition weights lie past the 22 rows of its groove table.
    EXPECT_EQ(m.groove_count(), 0);
}

// Raw codes of old composers that later index tables are brought into range when the
// band style is converted, not only when a composer uses them.
TEST_F(OldSongTest, OutOfRangeCodesAreReducedAtConversion) {
    Bytes harmony = composer_record(7, 1, "Alto Sax");
    harmony[245] = 0;
    // 77 is past the highest interval, 36, and must be brought down. The 36 in the next row is
    // still valid and has to stay.
    harmony[246] = 77;   // interval type of the first row
    harmony[247] = 36;
    Bytes prog = composer_record(56, 255, "Prog Composer");
    // The key wraps by octave: 200 % 12 = 8. The mode of 99 is expected back as 0.
    prog[159] = 200;     // key
    prog[160] = 99;      // mode
    CSong song;
    const BAND_STYLE& band = convert_band(song, {harmony, prog}, false);
    EXPECT_EQ(band.progression.key, 200 % 12);
    EXPECT_EQ(band.progression.mode, 0);
    ASSERT_GE(band.musician_count(), 1);
    EXPECT_LE(band.musicians[0].harmony.row_intervals[0], 36);
    EXPECT_EQ(band.musicians[0].harmony.row_intervals[1], 36);
}

// A converted song is an ordinary song: it saves in the native format, reopens, saves
// again byte for byte, and composes with its converted band style.
TEST_F(OldSongTest, ConvertedSongSavesReopensAndComposes) {
    V4Song s = small_v4_song(4);
    // 673 is the start of the first composer, 154 its weight table and 4 the row of "Bass Straight
    // Hold".
    s.bands[0][673 + 154 + 4] = 100;   // the bass composer plays a built-in pattern
    CSong song;
    ASSERT_EQ(load(song, s.bytes()), 0) << g_error_text;
    CMemFile first;
    save_song_file(song, first);
    CSong reopened;
    CMemFile in(first.bytes());
    ASSERT_EQ(load_song(reopened, in), 0) << g_error_text;
    CMemFile second;
    save_song_file(reopened, second);
    // The two native saves are compared with each other because the old file has a different
    // layout. A difference means that something was lost or changed while reopening.
    EXPECT_TRUE(first.bytes() == second.bytes()) << "the re-saved song differs from the first save";

    test::BoxRecorder boxes;
    // A copy taken before composing, since compose rewrites the track's own list.
    const std::vector<EVENT32> before = events_of(reopened.m_tracks.get_at(0)->m_event_list);
    reopened.compose(COMPOSE_ALL_TRACKS, 0, 959, 0, 959, "Compose");
    // A message box raised while composing counts as a failure, and its text is shown.
    for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
    const std::vector<EVENT32> after = events_of(reopened.m_tracks.get_at(0)->m_event_list);
    EXPECT_FALSE(after.empty());
    // The sizes are compared first: std::equal with three iterators would read past the end of the
    // older list if that one were shorter.
    EXPECT_TRUE(after.size() != before.size() ||
                !std::equal(after.begin(), after.end(), before.begin(), [](const EVENT32& a, const EVENT32& b) {
                    return a.clocks == b.clocks && a.data1 == b.data1;
                })) << "the bass track was composed anew";
}
