// Damaged song files: every single-byte change, every truncation and random mutations
// of a small valid song either load or fail with an error code; none may crash, hang
// or leak (the run under AddressSanitizer checks the last two).
#include "core/base/error_codes.h"
#include "fileio/song_file_fixture.h"
#include "fileio/token_builder.h"
#include "core/platform/platform_rand.h"

using test::Bytes;
using test::SongFileTest;
using test::TokenBuilder;

namespace {

// A compact song with a token of every kind the song reader handles.
Bytes small_song() {
    const Bytes eot = TokenBuilder::event(0, EV_END_OF_TRACK);
    const Bytes notes = test::cat({TokenBuilder::event(0, 0x90, 60, 100, 60), TokenBuilder::event(60, EV_END_OF_TRACK)});
    const Bytes tempo = test::cat({TokenBuilder::event(0, EV_TEMPO, 0, 0, 120), eot});
    const Bytes ts = test::cat({TokenBuilder::event(0, EV_TIME_SIG, 3, 4, 120), eot});
    const Bytes key = test::cat({TokenBuilder::event(0, EV_KEY_SIG, 2, 0), eot});
    const Bytes chord = test::cat({TokenBuilder::event(0, EV_CHORD, 2, 1, 2), eot});
    const Bytes item = TokenBuilder::event(0, EV_MEASURE_ITEM, 3);
    const Bytes ids = {2, 0, 0, 0};
    const Bytes audible(8, 1);
    const Bytes chords_list = {3, 0, 0, 0, 1, 0, 0, 0, 'C', '7', 0};
    TokenBuilder b;
    b.song_header().u32(19, 20).str(9, "T").u32(51, 999).head(85).raw(chords_list.data(), chords_list.size());
    b.block(71, audible.data(), audible.size()).u32(97, 1).head(86).u32raw(1).u32raw(3).u8(62, 2);
    b.str(5500, "Btr").u16(5502, 0).u32(5528, 1).str(5504, "A").u8(5509, 1).u32(5529, 4).u32(5530, 5);
    b.u32(5526, 1).block(5527, ids.data(), 4).u32(5523, 2).block(5524, notes.data(), notes.size());
    b.u16(5502, 1).u8(5506, 1).str(5501, "Etr");
    b.u32(31, 2).block(32, tempo.data(), 32).u32(33, 2).block(34, ts.data(), 32);
    b.u32(35, 2).block(36, key.data(), 32).u32(37, 2).block(38, chord.data(), 32);
    b.u32(39, 2).block(51290, item.data(), 16).str(51291, "x").block(51290, eot.data(), 16);
    b.u32(50001, 2).block(50002, item.data(), 16).str(50003, "P").u8(50009, 5).u8(50027, ':');
    b.block(50002, eot.data(), 16);
    b.str(500, "Bis").u8(502, 1).str(501, "Eis");
    b.song_footer();
    return b.bytes;
}

int load(CSong& song, const Bytes& bytes) {
    const int code = test::load_from_bytes(song, bytes);
    EXPECT_GE(code, 0);
    EXPECT_LT(code, 123);
    return code;
}

}  // namespace

TEST_F(SongFileTest, CorruptionSweep) {
    const Bytes base = small_song();
    CSong song;
    ASSERT_EQ(load(song, base), 0);
    ASSERT_EQ(song.m_tracks.get_at(0)->m_name, "A");

    // Every single-byte change.
    int refused = 0;
    for (std::size_t at = 0; at < base.size(); ++at) {
        Bytes b = base;
        for (int v = 0; v < 256; ++v) {
            if (v == base[at]) continue;
            b[at] = static_cast<uint8_t>(v);
            if (load(song, b) != 0) ++refused;
        }
    }
    EXPECT_GT(refused, 0);

    // Truncation at every offset: a song file must end with its end-of-object token.
    for (std::size_t n = 0; n < base.size(); ++n) {
        const Bytes b(base.begin(), base.begin() + static_cast<long>(n));
        EXPECT_NE(load(song, b), 0) << n;
    }

    // Random mutations: a few bytes changed, inserted or removed at once.
    plat::srand(12345);
    for (int round = 0; round < 3000; ++round) {
        Bytes b = base;
        const int changes = 1 + plat::rand() % 4;
        for (int k = 0; k < changes && !b.empty(); ++k) {
            const std::size_t at = static_cast<std::size_t>(plat::rand()) % b.size();
            switch (plat::rand() % 3) {
            case 0: b[at] = static_cast<uint8_t>(plat::rand()); break;
            case 1: b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(plat::rand())); break;
            default: b.erase(b.begin() + static_cast<long>(at)); break;
            }
        }
        load(song, b);
    }
}
