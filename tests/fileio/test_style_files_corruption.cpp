// Damaged style files: one small file of each kind, every byte changed to a few values,
// cut at every offset, and a few thousand random mutations. Each load succeeds or
// returns an error code; a store that loaded holds only valid table indexes and riff
// event arrays that end with their End Of Track. Run under AddressSanitizer this also
// shows that nothing crashes or leaks.
#include "core/base/error_codes.h"
#include "core/fileio/style_writers.h"
#include "fileio/test_style_files_fixture.h"
#include "core/platform/platform_rand.h"

#include <functional>

using test::Bytes;
using test::StyleFileTest;

namespace {

// Where a kind's file loads: the store, a band style, a musician or a groove.
enum class Into { store, band_style, musician, groove, preset };

// One undamaged file together with the level it loads at. The sweep changes copies of these bytes,
// so they can be loaded again at any point.
struct Sample {
    const char* name;
    Into into;
    Bytes bytes;
};

// Runs one writer on the song's own stream with a memory file as the output. The bytes are taken
// after end_write because the stream holds back data in a buffer until then.
Bytes written(CSong& song, const std::function<void(CTaggedFile&, CFile*)>& write) {
    CMemFile mem;
    CTaggedFile& stream = song_file_state(song).m_stream;
    stream.begin_write(1, 0);
    write(stream, &mem);
    stream.end_write();
    return mem.bytes();
}

// A store trimmed to one band style with one musician, one groove with one riff.
void small_store(CSong& s) {
    test::fill_store(s);
    ISR_SONG& store = *s.m_isr_song;
    BAND_STYLE& b = store.band_styles[0];
    // The higher index goes first: erasing 1 first would move "Fills" down to index 1 and leave
    // index 2 past the end.
    b.musicians.erase(2);
    b.musicians.erase(1);
    MUSICIAN_STYLE& m = b.musicians[0];
    m.grooves.erase(1);
    m.grooves[0].riffs.erase(1);
    store.band_styles.erase(1);
    // Keeps the voicings of bank 3, the bank that fill_store adds its two voicings to.
    for (VOICING_BANK& bank : store.voicing_tables.back().banks)
        if (&bank != &store.voicing_tables.back().banks[3]) bank.voicings.clear();
    store.meta_event_streams[0].meta_events.erase(2);
}

// Returns false at the first field out of range. A store with empty lists passes the loops, so the
// legacy key and mode decide alone.
bool store_is_valid(const ISR_SONG& store) {
    for (const BAND_STYLE& b : store.band_styles) {
        // This is a count and may equal its maximum, hence > here and for word_list_count. The
        // type fields are indexes and must stay below their table size, hence >=.
        if (b.fill_start_count > MAX_FILL_STARTS) return false;
        for (const MUSICIAN_STYLE& m : b.musicians) {
            if (m.musician_type >= NUMBER_OF_MUSICIAN_TYPES || m.composer_type >= NUMBER_OF_COMPOSER_TYPES ||
                m.track_mode > TRACK_MODE_COMPOSE || m.channel > 15 || m.word_list_count > MAX_MUSICIAN_WORD_LIST)
                return false;
            for (const auto* list : {&m.grooves, &m.transitions})
                for (const VORBIN_STYLE& v : *list)
                    for (const RIFF& r : v.riffs) {
                        if (r.ref_root > 11 || r.ref_chord_type >= NUMBER_OF_CHORD_TYPES_DEFINED) return false;
                        // An array without events is accepted. The empty test must come first,
                        // since count() - 1 would index outside an empty array.
                        if (!r.events.empty() && r.events[r.events.count() - 1].status != EV_END_OF_TRACK)
                            return false;
                    }
        }
    }
    for (const VOICING_TABLE& t : store.voicing_tables)
        for (const VOICING_BANK& bank : t.banks)
            for (const VOICING& v : bank.voicings)
                if (v.pattern_length > VOICING_PATTERN_MAX ||
                    (v.pattern_length > 0 && v.restart_index >= v.pattern_length))
                    return false;
    return store.legacy_settings.key < 12 && store.legacy_settings.mode < 7;
}

// Loads sample bytes into one song again and again, putting back the store copied at construction
// before each load so that no result depends on the one before. The song must outlive this object,
// which holds only a reference to it.
class Sweeper {
public:
    explicit Sweeper(CSong& song) : m_song(song), m_baseline(*song.m_isr_song) {}

    // Returns the stream's code, and itself reports a code outside 0 to 122 or a successful load
    // that left an invalid store.
    int load(const Sample& sample, const Bytes& bytes) {
        *m_song.m_isr_song = m_baseline;
        ISR_SONG& store = *m_song.m_isr_song;
        CLoadTarget target;
        target.set_song(&m_song);
        target.set_isr_song(&store);
        // These pointers are taken after the baseline is put back, because that assignment may
        // replace the arrays they point into. The baseline must hold at least one band style with
        // one musician.
        BAND_STYLE* b = &store.band_styles[0];
        MUSICIAN_STYLE* m = &b->musicians[0];
        PROGRESSION_SETTINGS preset{};
        CTaggedFile& stream = song_file_state(m_song).m_stream;
        stream.reset();
        // Each case names the path down to the parent of the loaded item: a groove needs its band
        // style and musician, a riff also needs the groove that receives it.
        switch (sample.into) {
        case Into::store: break;
        case Into::band_style: target.set_band_styles(b, 0); break;
        case Into::musician:
            target.set_band_styles(b, 0);
            target.set_musician_styles(m, 0);
            break;
        case Into::groove:
            target.set_band_styles(b, 0);
            target.set_musician_styles(m, 0);
            target.set_vorbin_styles(&m->grooves[0], 0);
            break;
        case Into::preset:
            // A progression goes into the local preset record instead of a store item, so the
            // target set up above is emptied.
            target.clear();
            stream.set_preset_load(&preset);
            break;
        }
        CMemFile mem(bytes);
        const int code = stream.read(target, &mem);
        // Runs for failed loads too, so the next load does not start with this file's image.
        stream.free_read_image();
        EXPECT_GE(code, 0);
        EXPECT_LT(code, 123);
        // A refused file may have filled the store partly, so its contents are checked only after
        // success; the next load overwrites them anyway.
        if (code == 0) {
            EXPECT_TRUE(store_is_valid(store)) << sample.name;
        }
        return code;
    }

private:
    CSong& m_song;
    ISR_SONG m_baseline;
};

}  // namespace

TEST_F(StyleFileTest, CorruptionSweep) {
    CSong s;
    small_store(s);
    ISR_SONG& store = *s.m_isr_song;
    BAND_STYLE& b = store.band_styles[0];
    MUSICIAN_STYLE& m = b.musicians[0];
    // Set before the files are written and before the Sweeper copies the store, so both carry it.
    b.musicians[0].harmony.source_musician_id = 0;
    std::vector<Sample> samples;
    // The Into value is the receiving parent, not the item itself: a groove file loads into a
    // musician, a riff file into a groove.
    samples.push_back({"band style", Into::store, written(s, [&](CTaggedFile& f, CFile* o) { write_band_style_file(f, s, &b, o); })});
    samples.push_back({"drum style", Into::store, written(s, [&](CTaggedFile& f, CFile* o) { write_drum_style_file(f, s, &b, o); })});
    samples.push_back({"musician", Into::band_style, written(s, [&](CTaggedFile& f, CFile* o) { write_musician_style_file(f, &m, o); })});
    samples.push_back({"groove", Into::musician, written(s, [&](CTaggedFile& f, CFile* o) { write_groove_style_file(f, &m.grooves[0], o); })});
    samples.push_back({"transition", Into::musician, written(s, [&](CTaggedFile& f, CFile* o) { write_trans_style_file(f, &m.transitions[0], o); })});
    samples.push_back({"riff", Into::groove, written(s, [&](CTaggedFile& f, CFile* o) { write_riff_file(f, &m.grooves[0].riffs[0], o); })});
    samples.push_back({"voicing table", Into::store, written(s, [&](CTaggedFile& f, CFile* o) { write_voicing_table_file(f, &store.voicing_tables.back(), o); })});
    samples.push_back({"progression", Into::preset, written(s, [&](CTaggedFile& f, CFile* o) { f.write_progression_file(b.progression, o); })});
    const STYLE_SELECTION all_bands(1, 1), all_streams(1, 1);
    samples.push_back({"song style", Into::store, written(s, [&](CTaggedFile& f, CFile* o) { write_song_style(f, s, o, all_bands, all_streams); })});

    // Built once all samples are written, because the loads replace the store contents that the
    // writers read through b and m.
    Sweeper sweeper(s);
    // A fixed seed repeats the same mutations on each run, so a failure can be reproduced.
    plat::srand(4242);
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.name);
        // If the untouched file did not load, the refusals counted below would prove nothing.
        ASSERT_EQ(sweeper.load(sample, sample.bytes), 0);
        const Bytes& base = sample.bytes;

        int refused = 0;
        for (std::size_t at = 0; at < base.size(); ++at) {
            Bytes bytes = base;
            // Complement, lowest bit flipped, plus 16 with wrap-around, zero, and the token check
            // byte. An original 0x79 becomes 0x86, 0x78, 0x89 and 0, and the fifth value is
            // skipped as unchanged.
            for (const uint8_t v : {uint8_t(base[at] ^ 0xFF), uint8_t(base[at] ^ 0x01), uint8_t(base[at] + 0x10),
                                    uint8_t(0), uint8_t(0x79)}) {
                if (v == base[at]) continue;
                bytes[at] = v;
                // Many changed bytes are plain values that still load, so refusals are counted
                // here and not demanded for each byte.
                if (sweeper.load(sample, bytes) != 0) ++refused;
            }
        }
        EXPECT_GT(refused, 0);

        // A style file ends with its end-of-object token: any shorter piece is refused.
        for (std::size_t n = 0; n < base.size(); ++n)
            EXPECT_NE(sweeper.load(sample, Bytes(base.begin(), base.begin() + static_cast<long>(n))), 0) << n;

        // 400 rounds for each of the nine samples give 3600 mutated loads.
        for (int round = 0; round < 400; ++round) {
            Bytes bytes = base;
            const int changes = 1 + plat::rand() % 4;
            // Erasing can empty the array, and the % bytes.size() below would then divide by zero.
            for (int k = 0; k < changes && !bytes.empty(); ++k) {
                const std::size_t at = static_cast<std::size_t>(plat::rand()) % bytes.size();
                // Overwriting keeps the length; inserting or erasing shifts the bytes behind it,
                // so the tokens there no longer sit where stored lengths place them.
                switch (plat::rand() % 3) {
                case 0: bytes[at] = static_cast<uint8_t>(plat::rand()); break;
                case 1: bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<uint8_t>(plat::rand())); break;
                default: bytes.erase(bytes.begin() + static_cast<long>(at)); break;
                }
            }
            // The code is ignored because a random change may be harmless; the checks inside
            // load() judge the result.
            sweeper.load(sample, bytes);
        }
    }
}
