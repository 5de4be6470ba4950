// Song files: the whole record written and read back, files built by hand from the
// token layout, and the refusals of files that are not ours or are too new.
#include "core/base/error_codes.h"
#include "core/fileio/CSongFileState.h"
#include "fileio/song_file_fixture.h"
#include "fileio/token_builder.h"
#include "core/model/chord_types.h"

#include <functional>

using test::Bytes;
using test::SongFileTest;
using test::TokenBuilder;

namespace {

Bytes ev_bytes(uint32_t clocks, uint8_t status, uint8_t d1 = 0, uint8_t d2 = 0, uint16_t dur = 0) {
    return TokenBuilder::event(clocks, status, d1, d2, dur);
}

}  // namespace

TEST_F(SongFileTest, SaveLoadSaveGivesTheSameBytes) {
    CSong a;
    test::fill_song(a);
    SONG_CONVERTED_SETTINGS& conv = converted_settings(a);
    conv.setting_97 = 1;
    conv.setting_86 = {40, 41};
    conv.setting_89 = 60;
    a.m_file_flag = 1;
    const Bytes first = test::save_to_bytes(a);

    CSong b;
    ASSERT_EQ(test::load_from_bytes(b, first), 0);
    EXPECT_EQ(test::save_to_bytes(b), first);

    // Spot checks of what came back.
    EXPECT_EQ(b.m_title, "Title");
    EXPECT_EQ(b.m_copyright, "(c) nobody");
    EXPECT_EQ(b.m_loop_to, 1919u);
    EXPECT_EQ(b.m_punch_in, 240u);
    EXPECT_EQ(b.m_select_to, 600u);
    EXPECT_EQ(b.m_song_transpose, -3);
    EXPECT_EQ(b.m_sync_settings.clock_source, 1);
    EXPECT_EQ(b.m_recent_chords, (std::vector<std::string>{"C", "Dm7", "G7/B"}));
    EXPECT_EQ(converted_settings(b), conv);
    EXPECT_EQ(b.m_file_flag, 1u);
    EXPECT_EQ(song_file_state(b).m_native_format, 1);
    CSongTrack* t = b.m_tracks.get_at(0);
    EXPECT_EQ(t->m_name, "Piano");
    EXPECT_EQ(t->m_velocity_offset, -10);
    EXPECT_EQ(t->m_time_shift, -25);
    EXPECT_EQ(t->m_bank, 300);
    EXPECT_EQ(t->m_event_list.count(), 4u);
    EXPECT_EQ(t->m_linked_track_ids[2], 42u);
    uint32_t band = 0, musician = 0;
    ASSERT_TRUE(t->get_created_style(1, band, musician));
    EXPECT_EQ(band, 1001u);
    EXPECT_EQ(musician, 2001u);
    EXPECT_EQ(b.m_tempo_list.tempo_at(1000), 140);
    EXPECT_EQ(b.m_comments_list.get_size(), 2);
    EXPECT_EQ(b.m_progression_style_list.items().count(), 3u);
}

TEST_F(SongFileTest, HandBuiltFileOpensWithItsValues) {
    const Bytes notes = test::cat({ev_bytes(0, 0x90, 60, 100, 120), ev_bytes(120, 0x90, 62, 100, 120),
                                   ev_bytes(240, 0x90, 64, 100, 120), ev_bytes(240, EV_END_OF_TRACK)});
    const Bytes tempo = test::cat({ev_bytes(0, EV_TEMPO, 0, 0, 90), ev_bytes(0, EV_END_OF_TRACK)});
    const Bytes linked = {7, 0, 0, 0, 8, 0, 0, 0};
    TokenBuilder b;
    b.song_header("VORBEL Live").u32(19, 500).str(9, "Hand made").u32(49, 1234).u8(62, 0xFE);
    b.str(5500, "Btr").u16(5502, 3).u32(5528, 5000).str(5504, "Lead").u8(5506, 1).u8(5509, 40).u8(5510, 2);
    b.u32(5526, 2).block(5527, linked.data(), linked.size());
    b.u32(5523, 4).block(5524, notes.data(), notes.size()).str(5501, "Etr");
    b.u32(31, 2).block(32, tempo.data(), tempo.size());
    b.u32(41, 2).block(51290, ev_bytes(480, EV_MEASURE_ITEM, 3).data(), 16).str(51291, "Chorus");
    b.block(51290, ev_bytes(480, EV_END_OF_TRACK).data(), 16);
    b.str(500, "Bis").str(501, "Eis");
    b.u8(40, 1);  // a token the song does not handle is stepped over
    b.song_footer();

    CSong s;
    ASSERT_EQ(test::load_from_bytes(s, b.bytes), 0);
    EXPECT_EQ(s.m_file_product, "VORBEL Live");
    EXPECT_EQ(s.m_title, "Hand made");
    EXPECT_EQ(s.m_current_clocks, 1234u);
    EXPECT_EQ(s.m_song_transpose, -2);
    EXPECT_EQ(s.m_id_counter.current_id(), 500u);
    CSongTrack* t = s.m_tracks.get_at(3);
    EXPECT_EQ(t->m_id, 5000u);
    EXPECT_EQ(t->m_name, "Lead");
    EXPECT_EQ(t->m_port, 0);  // port 40 does not exist
    EXPECT_EQ(t->m_channel, 2);
    EXPECT_EQ(t->m_linked_track_ids[1], 8u);
    ASSERT_EQ(t->m_event_list.count(), 4u);
    EXPECT_EQ(t->m_event_list[2].data1, 64);
    EXPECT_EQ(s.m_tempo_list.tempo_at(0), 90);
    ASSERT_EQ(s.m_part_name_list.get_size(), 1);
    EXPECT_EQ(s.m_part_name_list.get_event_text(s.m_part_name_list.items()[0]), "Chorus");
    EXPECT_EQ(s.m_next_track_id, 5000u);  // new tracks get ids above those in the file
}

TEST_F(SongFileTest, RefusedFiles) {
    struct Case {
        const char* what;
        Bytes bytes;
        int code;
    };
    const Bytes good = TokenBuilder().song_header().song_footer().bytes;
    Bytes bad_check = good;
    bad_check[3] = 0x78;
    Bytes cut = good;
    cut.resize(cut.size() - 4);  // no end-of-object token
    const Case cases[] = {
        {"wrong product", TokenBuilder().song_header("VORBEL live").song_footer().bytes, ERR_INVALID_SONG_FILE},
        {"bad check byte", bad_check, ERR_INVALID_TOKEN_CHECK_BYTE},
        {"newer version", TokenBuilder().song_header("VORBEL Rozavediradi", 1, 1).song_footer().bytes,
         ERR_CANNOT_LOAD_NEWER_SONG},
        {"first token not 0", TokenBuilder().str(2, "VORBEL Rozavediradi").song_footer().bytes, ERR_FILE_INVALID_TOKEN},
        {"bad begin marker", TokenBuilder().str(0, "Bsx").song_footer().bytes, ERR_FILE_INVALID_SONG_STARTING_VALIDATION},
        {"format byte 0",
         TokenBuilder().str(0, "Bso").str(2, "VORBEL Tunecraft").u8(3, 0).song_footer().bytes, ERR_INVALID_SONG_FILE},
        {"missing token 8",
         TokenBuilder().str(0, "Bso").str(2, "VORBEL Rozavediradi").u8(3, 1).u8(4, 0).u8(5, 2).u8(6, 1).u8(7, 0)
             .song_footer().bytes,
         ERR_REQUIRED_TOKEN_NOT_FOUND},
        {"ends early", cut, ERR_FILE_UNEXPECTED_END_OF_FILE},
        {"empty", Bytes{}, ERR_FILE_EMPTY_FILE},
        {"token after Eso", TokenBuilder().song_header().str(1, "Eso").u8(15, 1).end().bytes, ERR_FILE_INVALID_TOKEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSong s;
        EXPECT_EQ(test::load_from_bytes(s, c.bytes), c.code);
    }
    CSong s;
    EXPECT_EQ(test::load_from_bytes(s, good), 0);
    EXPECT_EQ(test::load_from_bytes(s, TokenBuilder().song_header("VORBEL Rozavediradi", 0, 99).song_footer().bytes), 0);
    Bytes trailing = good;
    trailing.push_back(0x55);  // bytes after the end-of-object token are never read
    EXPECT_EQ(test::load_from_bytes(s, trailing), 0);
}

TEST_F(SongFileTest, ControlTokens) {
    CSong s;
    {
        test::BoxRecorder boxes;
        TokenBuilder b;
        b.song_header().str(64004, "Careful").str(9, "Still read").song_footer();
        EXPECT_EQ(test::load_from_bytes(s, b.bytes), 0);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Careful");
        EXPECT_EQ(s.m_title, "Still read");
    }
    TokenBuilder b;
    b.song_header().str(64003, "Made by a broken tool").song_footer();
    EXPECT_EQ(test::load_from_bytes(s, b.bytes), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "Made by a broken tool");
    EXPECT_EQ(test::load_from_bytes(s, TokenBuilder().song_header().head(64001).song_footer().bytes),
              ERR_FILE_INVALID_TOKEN);
}

TEST_F(SongFileTest, RecordEdgeCases) {
    CSong s;
    {
        // Token 97 starts the converted record afresh: the track id read before it goes.
        TokenBuilder b;
        b.song_header().u32(94, 7).u32(97, 1).song_footer();
        ASSERT_EQ(test::load_from_bytes(s, b.bytes), 0);
        EXPECT_EQ(converted_settings(s).setting_94, 0u);
        EXPECT_EQ(converted_settings(s).setting_97, 1u);
    }
    {
        // Recent chords beyond the maximum lose their oldest entries.
        std::vector<uint8_t> payload = {0, 0, 0, 0, 12, 0, 0, 0};
        for (int i = 0; i < 12; ++i) {
            payload.push_back(static_cast<uint8_t>('a' + i));
            payload.push_back(0);
        }
        payload[0] = 24;
        TokenBuilder b;
        b.song_header().head(85).raw(payload.data(), payload.size()).song_footer();
        ASSERT_EQ(test::load_from_bytes(s, b.bytes), 0);
        ASSERT_EQ(s.m_recent_chords.size(), 10u);
        EXPECT_EQ(s.m_recent_chords.front(), "c");
        EXPECT_EQ(s.m_recent_chords.back(), "l");
    }
    {
        // Token 86 holds its id count where others hold their length.
        TokenBuilder b;
        b.song_header().head(86).u32raw(2).u32raw(5).u32raw(6).song_footer();
        ASSERT_EQ(test::load_from_bytes(s, b.bytes), 0);
        EXPECT_EQ(converted_settings(s).setting_86, (std::vector<uint32_t>{5, 6}));
        b = TokenBuilder();
        b.song_header().head(86).u32raw(0x40000000).u32raw(5).song_footer();
        EXPECT_EQ(test::load_from_bytes(s, b.bytes), ERR_FILE_UNEXPECTED_END_OF_FILE);
    }
    {
        // An empty title writes no token; the loaded song keeps the title it had.
        CSong a;
        a.m_title.clear();
        const Bytes bytes = test::save_to_bytes(a);
        CSong b;
        b.m_title = "Kept";
        ASSERT_EQ(test::load_from_bytes(b, bytes), 0);
        EXPECT_EQ(b.m_title, "Kept");
    }
    {
        // The file begins with "Bso" and ends with "Eso" and the end-of-object token.
        CSong a;
        const Bytes bytes = test::save_to_bytes(a);
        const Bytes begin = {0x79, 0, 0, 0x79, 4, 0, 0, 0, 'B', 's', 'o', 0};
        const Bytes end = {0x79, 1, 0, 0x79, 4, 0, 0, 0, 'E', 's', 'o', 0, 0x79, 0x02, 0xFA, 0x79};
        ASSERT_GT(bytes.size(), begin.size() + end.size());
        EXPECT_TRUE(std::equal(begin.begin(), begin.end(), bytes.begin()));
        EXPECT_TRUE(std::equal(end.begin(), end.end(), bytes.end() - static_cast<long>(end.size())));
    }
}

TEST_F(SongFileTest, TrackAndListFaults) {
    const Bytes no_end = test::cat({ev_bytes(0, 0x90, 60, 100, 10), ev_bytes(10, 0x90, 61, 100, 10)});
    const Bytes end_only_note = test::cat({ev_bytes(0, 0x90, 60, 100, 10), ev_bytes(0, EV_END_OF_TRACK)});
    struct Case {
        const char* what;
        std::function<void(TokenBuilder&)> body;
        int code;
    };
    const Case cases[] = {
        {"track 256", [](TokenBuilder& b) { b.str(5500, "Btr").u16(5502, 256); }, ERR_INVALID_TRACK_NUMBER},
        {"bad tracks marker", [](TokenBuilder& b) { b.str(5500, "Bxx"); }, ERR_FILE_INVALID_TRACKS_STARTING_VALIDATION},
        {"bad tracks end", [](TokenBuilder& b) { b.str(5500, "Btr").u16(5502, 0).str(5501, "Exx"); },
         ERR_FILE_INVALID_TRACKS_ENDING_VALIDATION},
        {"events without end",
         [&](TokenBuilder& b) { b.str(5500, "Btr").u16(5502, 0).u32(5523, 2).block(5524, no_end.data(), 32); },
         ERR_MISSING_END_OF_TRACK},
        {"count larger than the block",
         [&](TokenBuilder& b) {
             b.str(5500, "Btr").u16(5502, 0).u32(5523, 0x10000000).block(5524, end_only_note.data(), 32);
         },
         ERR_MISSING_END_OF_TRACK},
        {"event count 0", [](TokenBuilder& b) { b.str(5500, "Btr").u16(5502, 0).u32(5523, 0); },
         ERR_INVALID_TRACK_EVENT_COUNT},
        {"token between count and block",
         [&](TokenBuilder& b) {
             b.str(5500, "Btr").u16(5502, 0).u32(5523, 2).u8(5503, 1).block(5524, end_only_note.data(), 32);
         },
         ERR_FILE_INVALID_TOKEN},
        {"linked count 0", [](TokenBuilder& b) { b.str(5500, "Btr").u16(5502, 0).u32(5526, 0); },
         ERR_INVALID_SLAVE_TRACK_EVENT_COUNT},
        {"tempo count 0", [](TokenBuilder& b) { b.u32(31, 0); }, ERR_INVALID_TEMPO_EVENT_COUNT},
        {"time sig count 0", [](TokenBuilder& b) { b.u32(33, 0); }, ERR_INVALID_TIME_SIG_EVENT_COUNT},
        {"drum fill count 0", [](TokenBuilder& b) { b.u32(79, 0); }, ERR_INVALID_DRUM_FILL_EVENT_COUNT},
        {"comments count 1", [](TokenBuilder& b) { b.u32(39, 1); }, ERR_INVALID_COMMENTS_LIST_EVENT_COUNT},
        {"part names count 0", [](TokenBuilder& b) { b.u32(41, 0); }, ERR_INVALID_PART_NAME_LIST_EVENT_COUNT},
        {"progression count 0", [](TokenBuilder& b) { b.u32(50001, 0); }, ERR_INVALID_PROGRESSION_LIST_EVENT_COUNT},
        {"text item then another item",
         [](TokenBuilder& b) {
             b.u32(41, 2).block(51290, ev_bytes(0, EV_MEASURE_ITEM, 3).data(), 16);
             b.block(51290, ev_bytes(0, EV_END_OF_TRACK).data(), 16);
         },
         ERR_FILE_INVALID_TOKEN},
        {"store marker", [](TokenBuilder& b) { b.str(500, "Bxx"); }, ERR_FILE_INVALID_ISR_SONG_STARTING_VALIDATION},
        {"store end marker", [](TokenBuilder& b) { b.str(500, "Bis").str(501, "Exx"); },
         ERR_FILE_INVALID_ISR_SONG_ENDING_VALIDATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TokenBuilder b;
        b.song_header();
        c.body(b);
        b.song_footer();
        CSong s;
        EXPECT_EQ(test::load_from_bytes(s, b.bytes), c.code);
    }
}

TEST_F(SongFileTest, ListsAreMadeValidOnLoad) {
    // Part names accept a count of 1 (only the End Of Track item).
    const Bytes eot = ev_bytes(0, EV_END_OF_TRACK);
    // A time signature block without a time signature reads back as a single 4/4; a
    // bad key signature, chord and tempo are brought into range.
    const Bytes ts = test::cat({ev_bytes(0, EV_TEMPO, 0, 0, 100), eot});
    const Bytes keys = test::cat({ev_bytes(480, EV_KEY_SIG, 200, 9), eot});
    const Bytes chords = test::cat({ev_bytes(0, EV_CHORD, 40, 250, 0x00FF), eot});
    const Bytes tempos = test::cat({ev_bytes(0, EV_TEMPO, 0, 0, 0), ev_bytes(480, EV_TEMPO, 0, 0, 9999), eot});
    const Bytes unsorted = test::cat({ev_bytes(100, 0x90, 60, 1, 10), ev_bytes(50, 0x90, 61, 1, 10),
                                      ev_bytes(0, EV_END_OF_TRACK), ev_bytes(7, 0x90, 1, 1, 1), eot});
    TokenBuilder b;
    b.song_header().u32(41, 1).block(51290, eot.data(), 16);
    b.u32(33, 2).block(34, ts.data(), ts.size());
    b.u32(35, 2).block(36, keys.data(), keys.size());
    b.u32(37, 2).block(38, chords.data(), chords.size());
    b.u32(31, 3).block(32, tempos.data(), tempos.size());
    b.str(5500, "Btr").u16(5502, 5).u32(5523, 5).block(5524, unsorted.data(), unsorted.size()).str(5501, "Etr");
    b.song_footer();
    CSong s;
    ASSERT_EQ(test::load_from_bytes(s, b.bytes), 0);
    ASSERT_EQ(s.m_time_sig_list.count(), 2u);
    EXPECT_EQ(s.m_time_sig_list[0].status, EV_TIME_SIG);
    EXPECT_EQ(s.m_time_sig_list[0].data1, 4);
    EXPECT_EQ(s.m_time_sig_list[0].data2, 4);
    const uint16_t beat = s.m_time_sig_list[0].dur;
    EXPECT_EQ(beat, 120);
    ASSERT_GE(s.m_key_sig_list.count(), 2u);
    EXPECT_EQ(s.m_key_sig_list[0].clocks, 0u);
    EXPECT_LT(s.m_key_sig_list[0].data1, 12);
    EXPECT_LE(s.m_key_sig_list[0].data2, 6);
    EXPECT_LT(s.m_chord_list[0].data1, 12);
    EXPECT_EQ(s.m_chord_list[0].data2, 0);
    EXPECT_LT(chord_bass(s.m_chord_list[0]), 12);
    EXPECT_EQ(s.m_tempo_list.tempo_at(0), 20);
    EXPECT_EQ(s.m_tempo_list.tempo_at(500), 300);
    // Cut at its first End Of Track and sorted by time.
    CEventList& events = s.m_tracks.get_at(5)->m_event_list;
    ASSERT_EQ(events.count(), 3u);
    EXPECT_EQ(events[0].clocks, 50u);
    EXPECT_EQ(events[1].clocks, 100u);
    EXPECT_EQ(events[2].status, EV_END_OF_TRACK);
}

TEST_F(SongFileTest, SurplusLinkedIdsAreDropped) {
    Bytes ids;
    for (uint32_t i = 1; i <= 20; ++i)
        for (int k = 0; k < 4; ++k) ids.push_back(static_cast<uint8_t>(i >> (8 * k)));
    TokenBuilder b;
    b.song_header().str(5500, "Btr");
    b.u16(5502, 0).u32(5526, 20).block(5527, ids.data(), ids.size()).u8(5503, 1).str(5501, "Etr");
    b.song_footer();
    CSong s;
    ASSERT_EQ(test::load_from_bytes(s, b.bytes), 0);
    CSongTrack* t = s.m_tracks.get_at(0);
    EXPECT_EQ(t->m_linked_track_ids[15], 16u);
    EXPECT_EQ(t->m_selected, 1);  // the stream stayed aligned after the long block
}

TEST_F(SongFileTest, ProgressionItemsWithAndWithoutSettings) {
    TokenBuilder b;
    b.song_header().u32(50001, 3);
    b.block(50002, ev_bytes(0, EV_MEASURE_ITEM, 4).data(), 16).str(50003, "Mine").u8(50008, 30).u8(50027, ':');
    b.block(50002, ev_bytes(480, EV_MEASURE_ITEM, 4).data(), 16);  // no settings: not added
    b.block(50002, ev_bytes(480, EV_END_OF_TRACK).data(), 16);
    b.song_footer();
    CSong s;
    ASSERT_EQ(test::load_from_bytes(s, b.bytes), 0);
    ASSERT_EQ(s.m_progression_style_list.items().count(), 2u);
    const PROGRESSION_RECORD* r = s.m_progression_style_list.record_of(s.m_progression_style_list.items()[0]);
    ASSERT_NE(r, nullptr);
    PROGRESSION_SETTINGS p;
    std::memcpy(&p, r->data(), sizeof p);
    EXPECT_STREQ(p.name, "Mine");
    EXPECT_EQ(p.key, 30 % 12);  // made valid

    b = TokenBuilder();
    b.song_header().u32(50001, 2).block(50002, ev_bytes(0, EV_MEASURE_ITEM, 4).data(), 16).u8(50027, 'x');
    b.song_footer();
    EXPECT_EQ(test::load_from_bytes(s, b.bytes), ERR_FILE_INVALID_PROGRESSION_SETTINGS_ENDING_VALIDATION);
}

TEST_F(SongFileTest, FailedLoadLeavesTheSongAsNew) {
    CSong a;
    test::fill_song(a);
    Bytes bytes = test::save_to_bytes(a);
    // Break the "Eso" marker near the end: everything before it has been read.
    bytes[bytes.size() - 6] = 'x';
    CSong b;
    EXPECT_EQ(test::load_from_bytes(b, bytes), ERR_FILE_INVALID_SONG_ENDING_VALIDATION);
    EXPECT_EQ(b.m_title, "Untitled");
    EXPECT_EQ(b.m_tracks.get_at(0)->m_name, "");
    EXPECT_EQ(b.m_tracks.get_at(0)->m_event_list.count(), 0u);
    EXPECT_EQ(b.m_tempo_list.count(), CSong().m_tempo_list.count());
    EXPECT_EQ(b.m_comments_list.get_size(), 0);
    EXPECT_EQ(b.m_loop_to, 3839u);
}

TEST_F(SongFileTest, SeedFileOfTheFuzzTargetLoads) {
    CSong s;
    ASSERT_EQ(load_song_from_path(s, std::string(VORBEL_TEST_DATA) + "/fileio/seed_song.cmp"), 0);
    EXPECT_EQ(s.m_title, "Seed");
    EXPECT_EQ(s.m_tracks.get_at(0)->m_name, "Piano");
    EXPECT_EQ(s.m_comments_list.get_size(), 1);
}

TEST_F(SongFileTest, TextItemsOutOfOrderAreSorted) {
    TokenBuilder b;
    b.song_header().u32(39, 3);
    b.block(51290, ev_bytes(960, EV_MEASURE_ITEM, 3).data(), 16).str(51291, "Later");
    b.block(51290, ev_bytes(0, EV_MEASURE_ITEM, 3).data(), 16).str(51291, "First");
    b.block(51290, ev_bytes(960, EV_END_OF_TRACK).data(), 16);
    b.song_footer();
    CSong s;
    ASSERT_EQ(test::load_from_bytes(s, b.bytes), 0);
    const CMeasureItemEventList& items = s.m_comments_list.items();
    ASSERT_EQ(items.count(), 3u);
    EXPECT_EQ(s.m_comments_list.get_event_text(items[0]), "First");
    EXPECT_EQ(s.m_comments_list.get_event_text(items[1]), "Later");
    const uint32_t later = items[1].clocks;
    EXPECT_EQ(later, 960u);
}
