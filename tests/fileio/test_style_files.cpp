// Style files and the style store in song files: byte-exact round trips of every kind,
// merging loaded styles with fresh ids, the drum style and song style selections, and
// the reader's refusals.
#include "core/base/error_codes.h"
#include "fileio/test_style_files_fixture.h"
#include "fileio/token_builder.h"
#include "core/styles/voicing_tables.h"

#include <filesystem>
#include <functional>

using test::Bytes;
using test::StyleFileTest;
using test::TokenBuilder;

namespace {

// The file is read as text characters and copied byte by byte, embedded zeros included, so results
// can be compared with what TokenBuilder makes.
Bytes bytes_of(const std::filesystem::path& p) {
    const std::string s = test::read_file(p);
    return Bytes(s.begin(), s.end());
}

void write_bytes(const std::filesystem::path& p, const Bytes& b) { test::write_file(p, std::string(b.begin(), b.end())); }

// Sets the song together with its own store, the pair that raw_load needs for each kind of file.
// raw_load then adds the narrower receivers, such as a band style or a musician.
CLoadTarget& store_target(CLoadTarget& t, CSong& s) {
    t.set_song(&s);
    t.set_isr_song(s.m_isr_song);
    return t;
}

// Reads a file as the loads do, without the merge, so that stored ids stay.
int raw_load(CSong& s, const std::string& path, BAND_STYLE* b = nullptr, MUSICIAN_STYLE* m = nullptr,
             VORBIN_STYLE* v = nullptr) {
    // Each receiver is set only when it is given, because the kind of file decides which are
    // needed: a musician file needs a band style, a groove file also a musician, and a riff file a
    // groove as well. A failing load returns its code unchanged.
    CLoadTarget t;
    store_target(t, s);
    if (b) t.set_band_styles(b, 0);
    if (m) t.set_musician_styles(m, 0);
    if (v) t.set_vorbin_styles(v, 0);
    return load_file(s, path, t);
}

// The reference points into the store's array. Adding or loading band styles can move that array,
// so fetch the reference again afterwards.
BAND_STYLE& band(CSong& s, int i = 0) { return s.m_isr_song->band_styles[static_cast<std::size_t>(i)]; }

}  // namespace

// Each kind is saved from s1, read into a new song, saved again, and the two files are compared.
// The reading goes mostly through raw_load, since a merging load would give new ids and the bytes
// could not match.
TEST_F(StyleFileTest, EveryKindRoundTripsByteForByte) {
    CSong s1;
    test::fill_store(s1);
    test::install_user_patch_style_patch();
    // These references and the pointers made from them stay good for the whole test, because
    // nothing is added to s1 after this point.
    BAND_STYLE& b = band(s1);
    MUSICIAN_STYLE& m = b.musicians[0];

    struct Kind {
        const char* name;
        std::function<int(const std::string&)> save;
        // Loads the first file into a new song and saves the loaded item as the second.
        std::function<int(CSong&, const std::string&, const std::string&)> reload;
    };
    // Groove, transition and riff files need a musician to receive them, and a new song has none.
    // The returned pointer holds as long as no band style or musician is added to that song. The
    // checks are EXPECT because ASSERT cannot be used in a lambda that returns a value.
    const auto new_musician_context = [](CSong& s) {
        EXPECT_EQ(s.add_band_styles(1), 0);
        EXPECT_EQ(s.add_musicians(&band(s), 1, MUSICIAN_BASS, -1), 0);
        return &band(s).musicians[0];
    };
    // The reloads pick their item with back(), since a load appends to the list it reads into. An
    // error from raw_load is returned as it is, so the ASSERT in the loop below shows the reader's
    // own code. The lambdas that capture do so by reference and depend on s1, b, m and
    // new_musician_context, all of which outlive the loop.
    const Kind kinds[] = {
        {"a.bsty", [&](const std::string& p) { return save_band_style_file(s1, p, &b); },
         [](CSong& s, const std::string& a, const std::string& z) {
             if (int e = raw_load(s, a)) return e;
             return save_band_style_file(s, z, &s.m_isr_song->band_styles.back());
         }},
        {"a.dsty", [&](const std::string& p) { return save_drum_style_file(s1, p, &b); },
         [](CSong& s, const std::string& a, const std::string& z) {
             if (int e = raw_load(s, a)) return e;
             return save_drum_style_file(s, z, &s.m_isr_song->band_styles.back());
         }},
        {"a.msty", [&](const std::string& p) { return save_musician_style_file(s1, p, &m); },
         [](CSong& s, const std::string& a, const std::string& z) {
             EXPECT_EQ(s.add_band_styles(1), 0);
             if (int e = raw_load(s, a, &band(s))) return e;
             return save_musician_style_file(s, z, &band(s).musicians.back());
         }},
        {"all.msty",
         [&](const std::string& p) {
             // Three musicians go into one file. The reload collects all musicians of the
             // receiving band style in stored order, so a change of order would show as a byte
             // difference.
             return save_musician_styles_file(s1, p, {&b.musicians[0], &b.musicians[1], &b.musicians[2]});
         },
         [](CSong& s, const std::string& a, const std::string& z) {
             EXPECT_EQ(s.add_band_styles(1), 0);
             if (int e = raw_load(s, a, &band(s))) return e;
             std::vector<MUSICIAN_STYLE*> list;
             for (MUSICIAN_STYLE& x : band(s).musicians) list.push_back(&x);
             return save_musician_styles_file(s, z, list);
         }},
        {"groove.vsty", [&](const std::string& p) { return save_groove_style_file(s1, p, &m.grooves[0]); },
         [&](CSong& s, const std::string& a, const std::string& z) {
             // The file is read into the musician made here, so x stays valid across the load and
             // its last groove is the one from the file.
             MUSICIAN_STYLE* x = new_musician_context(s);
             if (int e = raw_load(s, a, &band(s), x)) return e;
             return save_groove_style_file(s, z, &x->grooves.back());
         }},
        {"trans.vsty", [&](const std::string& p) { return save_trans_style_file(s1, p, &m.transitions[0]); },
         [&](CSong& s, const std::string& a, const std::string& z) {
             MUSICIAN_STYLE* x = new_musician_context(s);
             if (int e = raw_load(s, a, &band(s), x)) return e;
             return save_trans_style_file(s, z, &x->transitions.back());
         }},
        {"a.riff", [&](const std::string& p) { return save_riff_file(s1, p, &m.grooves[0].riffs[0]); },
         [&](CSong& s, const std::string& a, const std::string& z) {
             MUSICIAN_STYLE* x = new_musician_context(s);
             // A riff belongs to a groove, so an empty one is made first. Its address is taken
             // only after the groove has been added, because adding can move the list.
             EXPECT_EQ(s.add_grooves(x, 1), 0);
             if (int e = raw_load(s, a, &band(s), x, &x->grooves[0])) return e;
             return save_riff_file(s, z, &x->grooves[0].riffs.back());
         }},
        {"a.vt", [&](const std::string& p) { return save_voicing_table_file(s1, p, &s1.m_isr_song->voicing_tables.back()); },
         [](CSong& s, const std::string& a, const std::string& z) {
             if (int e = raw_load(s, a)) return e;
             return save_voicing_table_file(s, z, &s.m_isr_song->voicing_tables.back());
         }},
        {"a.prog", [&](const std::string& p) { return save_progression_preset_file(s1, p, &b.progression); },
         [](CSong& s, const std::string& a, const std::string& z) {
             // A preset does not go into the store; it is read into a local record that starts
             // zeroed, so a field the file fails to carry shows up in the second file.
             PROGRESSION_SETTINGS p{};
             if (int e = load_progression_preset_file(s, a, p)) return e;
             return save_progression_preset_file(s, z, &p);
         }},
        {"song.sty", [&](const std::string& p) { return save_song_style_file(s1, p); },
         [&](CSong& s, const std::string& a, const std::string& z) {
             if (int e = raw_load(s, a)) return e;
             // The second save works from these four user patch fields, so they are copied from
             // s1. With other values it could find another style patch, or none, and the files
             // would differ for a reason unrelated to the styles.
             ISR_LEGACY_SETTINGS& ls = s.m_isr_song->legacy_settings;
             const ISR_LEGACY_SETTINGS& from = s1.m_isr_song->legacy_settings;
             ls.user_patch_port = from.user_patch_port;
             ls.user_patch_bank = from.user_patch_bank;
             ls.user_patch_channel = from.user_patch_channel;
             ls.user_patch_program = from.user_patch_program;
             return save_song_style_file(s, z);
         }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string first = (dir / (std::string("1-") + k.name)).string();
        const std::string second = (dir / (std::string("2-") + k.name)).string();
        ASSERT_EQ(k.save(first), 0) << g_error_text;
        // A new song for each kind keeps what one kind loaded away from the next, so back() cannot
        // pick up an older item.
        CSong s2;
        ASSERT_EQ(k.reload(s2, first, second), 0) << g_error_text;
        const Bytes a = bytes_of(first);
        // Two nearly empty files would also be equal, so the size check makes sure that real
        // content was compared.
        EXPECT_GT(a.size(), 40u);
        EXPECT_EQ(a, bytes_of(second));
    }
    // None of the saves or loads may have asked or reported anything, as a box would mean that one
    // of them took a side path.
    EXPECT_TRUE(boxes.boxes.empty());
    const auto files = std::distance(std::filesystem::directory_iterator(dir.path()), {});
    // Ten kinds with two files each make 20 entries. A temporary left by any of the saves would
    // raise the number.
    EXPECT_EQ(files, static_cast<long>(2 * std::size(kinds)));  // no temporary left behind
}

// The bytes are compared first, then the fields. Equal bytes alone would not reveal a field that
// the writer leaves out, because it would be missing from both files.
TEST_F(StyleFileTest, SongKeepsItsWholeStyleStore) {
    CSong s1;
    test::fill_song(s1);
    test::fill_store(s1);
    const Bytes first = test::save_to_bytes(s1);
    CSong s2;
    ASSERT_EQ(test::load_from_bytes(s2, first), 0);
    const Bytes second = test::save_to_bytes(s2);
    EXPECT_EQ(second, first);
    // A failed comparison of two long buffers does not say where they part, so the loop reports
    // the first differing position and stops. The shorter length bounds it, so a mere difference
    // in length is reported only by the check above.
    for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i)
        if (first[i] != second[i]) {
            ADD_FAILURE() << "first difference at " << i;
            break;
        }

    const ISR_SONG& a = *s1.m_isr_song;
    const ISR_SONG& z = *s2.m_isr_song;
    // Loading a song keeps the stored ids, unlike loading a style file, which gives new ones.
    // References between records can therefore be compared directly.
    EXPECT_EQ(test::all_style_ids(a), test::all_style_ids(z));
    ASSERT_EQ(z.band_styles.count(), 2);
    const BAND_STYLE& b = z.band_styles[0];
    EXPECT_STREQ(b.description, "Loud and steady");
    EXPECT_EQ(b.fill_band_style_id, z.band_styles[1].id);
    EXPECT_EQ(0, std::memcmp(&b.guid, &a.band_styles[0].guid, sizeof(GUID)));
    EXPECT_EQ(b.fill_start_count, 3);
    EXPECT_EQ(b.fill_starts[2], 0x01000000u);
    EXPECT_STREQ(b.progression.name, "Own");
    const MUSICIAN_STYLE& m = b.musicians[0];
    EXPECT_EQ(m.transpose, -3);
    EXPECT_EQ(m.word_list[0], 0x1234);
    // The unary plus makes a temporary value, so the reference parameters of EXPECT_EQ bind to
    // that and not to the field itself.
    EXPECT_EQ(+m.bender.sine_bend_multiplier, 0x01020304u);
    EXPECT_EQ(m.harmony.time_shift[2], -30);
    EXPECT_EQ(m.drum_fill.tom_notes[2], 47);
    // The second musician's harmony still names the first one as its source.
    EXPECT_EQ(+b.musicians[1].harmony.source_musician_id, m.id);
    const RIFF& r = m.grooves[0].riffs[0];
    EXPECT_EQ(r.level_offset, -5);
    EXPECT_EQ(r.compiler_setup.bend_slope_threshold, 60);
    ASSERT_EQ(r.events.count(), 3);
    EXPECT_EQ(r.events[1].clocks, 240u);
    // An empty riff comes back empty. The reader refuses a stored event count of 0, so a riff
    // without events must not be written with one.
    EXPECT_EQ(m.grooves[0].riffs[1].events.count(), 0);
    EXPECT_EQ(z.voicing_tables[z.voicing_tables.count() - 1].banks[3].voicings[1].pattern[2], 7);
    EXPECT_EQ(z.meta_event_streams[0].meta_events[1].band_style_id, z.band_styles[1].id);
    EXPECT_EQ(+z.meta_event_streams[0].meta_events[2].value, 5u);
    EXPECT_EQ(z.legacy_settings.short2, -7);
    EXPECT_EQ(z.legacy_tables[1][5], 6);
}

// Covers what a merge renews and what it keeps: ids and guids are new, references inside the file
// follow the new ids, and references to things outside the file are dropped.
TEST_F(StyleFileTest, LoadedStylesMergeWithFreshIds) {
    CSong s;
    test::fill_store(s);
    const std::string bsty = (dir / "rock.bsty").string();
    const std::string song_style = (dir / "song.sty").string();
    ASSERT_EQ(save_band_style_file(s, bsty, &band(s)), 0);
    // The song style save looks for a style patch matching the user patch and would ask a question
    // without one.
    test::install_user_patch_style_patch();
    ASSERT_EQ(save_song_style_file(s, song_style), 0);
    // The track id is set after the first save and stored by the second, so the loads below have a
    // value other than 0 to clear.
    band(s).musicians[0].track_id = 41;
    ASSERT_EQ(save_band_style_file(s, bsty, &band(s)), 0);  // replaces the file whole

    // Copied by value, because the loads may move the band styles and a reference would then point
    // at the wrong memory.
    const GUID original = band(s).guid;
    ASSERT_EQ(load_band_style_file(s, bsty), 0);
    ASSERT_EQ(load_band_style_file(s, bsty), 0);
    ISR_SONG& store = *s.m_isr_song;
    // Two band styles from the start plus one from each of the two loads.
    ASSERT_EQ(store.band_styles.count(), 4);
    EXPECT_TRUE(test::ids_unique(store));
    // A loaded band style gets a new guid. Comparing the two copies with each other as well shows
    // that it is made anew for each load and not derived from the file alone.
    EXPECT_NE(0, std::memcmp(&store.band_styles[2].guid, &original, sizeof(GUID)));
    EXPECT_NE(0, std::memcmp(&store.band_styles[2].guid, &store.band_styles[3].guid, sizeof(GUID)));
    // 41 named a track of the song the style was saved from. In the receiving song that number
    // could belong to a different track, so the link is cleared.
    EXPECT_EQ(store.band_styles[2].musicians[0].track_id, 0u);
    EXPECT_STREQ(store.band_styles[3].name, "Rock");
    // The fill band style was not in the file: the reference is dropped.
    EXPECT_EQ(store.band_styles[3].fill_band_style_id, 0u);
    // Inside the file a harmony musician's source follows its new id.
    EXPECT_EQ(+store.band_styles[3].musicians[1].harmony.source_musician_id, store.band_styles[3].musicians[0].id);
    EXPECT_EQ(g_last_band_style_folder, dir.path().string());

    // A song style file brings band styles and streams whose references follow the new ids.
    ASSERT_EQ(load_band_style_file(s, song_style), 0);
    // The song style file adds two band styles, 4 + 2 = 6, and one stream, 1 + 1 = 2.
    ASSERT_EQ(store.band_styles.count(), 6);
    ASSERT_EQ(store.meta_event_streams.count(), 2);
    EXPECT_TRUE(test::ids_unique(store));
    // This time the fill band style is in the same file, so the reference is kept and translated
    // to the new id, where the single band style file above lost it.
    EXPECT_EQ(store.band_styles[4].fill_band_style_id, store.band_styles[5].id);
    EXPECT_EQ(+store.meta_event_streams[1].meta_events[0].band_style_id, store.band_styles[4].id);
    EXPECT_EQ(store.meta_event_streams[1].meta_events[1].band_style_id, store.band_styles[5].id);
    EXPECT_EQ(store.band_styles[4].expanded, 0);  // stored closed in a song style file
}

TEST_F(StyleFileTest, GrooveFilesTakeTheirTitlesAndAFailedFileLeavesNoTrace) {
    CSong s;
    test::fill_store(s);
    // The pointer stays good while grooves are added to this musician, but not once a failed load
    // has put the store back.
    MUSICIAN_STYLE* m = &band(s).musicians[0];
    const std::string shuffle = (dir / "Shuffle.vsty").string();
    const std::string latin = (dir / "Latin.vsty").string();
    ASSERT_EQ(save_groove_style_file(s, shuffle, &m->grooves[0]), 0);
    ASSERT_EQ(save_groove_style_file(s, latin, &m->grooves[1]), 0);

    ASSERT_EQ(load_vorbin_style_files(s, {shuffle, latin}, &band(s), m, false, true), 0);
    ASSERT_EQ(m->grooves.count(), 4);
    // The two new grooves follow the two existing ones in the order of the file list. Each is
    // named after its file without folder and extension, so Shuffle.vsty gives "Shuffle".
    EXPECT_STREQ(m->grooves[2].name, "Shuffle");
    EXPECT_STREQ(m->grooves[3].name, "Latin");
    EXPECT_EQ(m->grooves[2].riffs.count(), 2);
    EXPECT_TRUE(test::ids_unique(*s.m_isr_song));

    // The second file is cut short: the first stays, merged, the second leaves nothing.
    Bytes cut = bytes_of(latin);
    // Half a file still begins correctly, so the reader gets well into the record before the data
    // ends and really has something to undo.
    cut.resize(cut.size() / 2);
    const std::string broken = (dir / "Broken.vsty").string();
    write_bytes(broken, cut);
    const int code = load_vorbin_style_files(s, {shuffle, broken}, &band(s), m, false, true);
    // The exact code is left open, since it depends on the token at which the cut happens to fall.
    EXPECT_NE(code, 0);
    m = &band(s).musicians[0];  // the store was put back: look the musician up again
    // Four grooves from before plus the one from Shuffle.vsty. A sixth would be the half-read
    // groove of the broken file.
    EXPECT_EQ(m->grooves.count(), 5);
    EXPECT_TRUE(test::ids_unique(*s.m_isr_song));

    // A groove needs a musician to receive it, so a null one is refused as a wrong context
    // although the file itself is good.
    EXPECT_EQ(load_vorbin_style_files(s, {shuffle}, &band(s), nullptr, false, false), ERR_INVALID_FILE_CONTEXT);
}

// Two rules choose the musicians. For a band style not in use the composer type decides; for one
// in the song's band style list it is the drum tracks they compose onto. Drum fills are taken in
// both cases.
TEST_F(StyleFileTest, DrumStyleFileHoldsTheDrumMusicians) {
    CSong s;
    ASSERT_EQ(s.add_band_styles(2), 0);
    BAND_STYLE& b = band(s);
    ASSERT_EQ(s.add_musicians(&b, 5, MUSICIAN_DRUMMER, -1), 0);
    const uint8_t composers[] = {COMPOSER_DRUMS, COMPOSER_BASS, COMPOSER_HARMONY, COMPOSER_HARMONY, COMPOSER_DRUM_FILL};
    for (int i = 0; i < 5; ++i) b.musicians[i].composer_type = composers[i];
    // The two harmony musicians differ only in whom they follow, which separates a harmony that
    // belongs to the drums from one that does not.
    b.musicians[2].harmony.source_musician_id = b.musicians[0].id;  // follows the drums
    b.musicians[3].harmony.source_musician_id = b.musicians[1].id;  // follows the bass

    const std::string dsty = (dir / "kit.dsty").string();
    ASSERT_EQ(save_drum_style_file(s, dsty, &b), 0);
    ASSERT_EQ(load_drum_style_file(s, dsty), 0);
    const BAND_STYLE& loaded = s.m_isr_song->band_styles.back();
    // Of the five, the drums, the harmony following the drums and the drum fill are saved. The
    // bass and the harmony following it stay out.
    ASSERT_EQ(loaded.musicians.count(), 3);
    EXPECT_EQ(loaded.musicians[0].composer_type, COMPOSER_DRUMS);
    EXPECT_EQ(loaded.musicians[1].composer_type, COMPOSER_HARMONY);
    // The source musician was saved along with the harmony, so the reference is translated to its
    // new id and not dropped.
    EXPECT_EQ(+loaded.musicians[1].harmony.source_musician_id, loaded.musicians[0].id);
    EXPECT_EQ(loaded.musicians[2].composer_type, COMPOSER_DRUM_FILL);
    EXPECT_EQ(loaded.musicians[2].track_mode, TRACK_MODE_COMPOSE);
    EXPECT_EQ(g_last_drum_style_folder, dir.path().string());

    // A band style in use: the musicians composing onto drum style tracks, and the fills.
    g_style_patch_table.allocate();
    // The track names its patch by text, so the name here and in m_style_patch_name must agree for
    // track 77 to count as a drum track through is_drum.
    std::strcpy(g_style_patch_table.records[0].name, "Kit");
    g_style_patch_table.records[0].is_drum = 1;
    g_style_patch_table.count = 1;
    CSongTrack* drums = s.m_tracks.get_at(0);
    drums->m_id = 77;
    drums->m_kind = TRACK_KIND_STYLE;
    drums->m_style_patch_name = "Kit";
    BAND_STYLE& first = band(s);  // the loads above moved the band styles
    // From here on the band style is in use, which switches the selection from composer types to
    // tracks.
    s.m_band_style_list.append_band_style(0, first.id);
    first.musicians[1].track_id = 77;  // a bass composer playing the drum track
    first.musicians[1].track_mode = TRACK_MODE_COMPOSE;
    ASSERT_EQ(save_drum_style_file(s, dsty, &first), 0);
    ASSERT_EQ(load_drum_style_file(s, dsty), 0);
    const BAND_STYLE& used = s.m_isr_song->band_styles.back();
    // Now the bass composer is saved because it composes onto track 77, and the drum fill as
    // before. The drums composer and its harmony, given no drum track here, are left out.
    ASSERT_EQ(used.musicians.count(), 2);
    EXPECT_EQ(used.musicians[0].composer_type, COMPOSER_BASS);
    EXPECT_EQ(used.musicians[1].composer_type, COMPOSER_DRUM_FILL);

    // A band style without drum musicians gives a record without musicians.
    BAND_STYLE& other = band(s, 1);
    // The second band style is not in the band style list, so the composer type decides, and its
    // only musician is a bass.
    ASSERT_EQ(s.add_musicians(&other, 1, MUSICIAN_BASS, -1), 0);
    other.musicians[0].composer_type = COMPOSER_BASS;
    ASSERT_EQ(save_drum_style_file(s, dsty, &other), 0);
    const Bytes bytes = bytes_of(dsty);
    // The head of token 1006, the musician count: 0x79, the number with its low byte first (1006
    // is 0x03EE, so EE 03), and 0x79 again. It must be absent and not present with a zero.
    const uint8_t count_head[] = {0x79, 1006 & 0xFF, 1006 >> 8, 0x79};
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), count_head, count_head + 4), bytes.end());
    ASSERT_EQ(load_drum_style_file(s, dsty), 0);
    EXPECT_EQ(s.m_isr_song->band_styles.back().musicians.count(), 0);
}

// The mode of a drum fill musician depends on where it comes from: a song keeps the stored mode, a
// musician style file sets it to compose, and a song without the mark is converted on loading.
TEST_F(StyleFileTest, DrumFillMusicianModeOnLoading) {
    CSong s1;
    test::fill_store(s1);
    MUSICIAN_STYLE& fill = band(s1).musicians[2];
    fill.track_mode = TRACK_MODE_KEEP;
    CSong s2;
    ASSERT_EQ(test::load_from_bytes(s2, test::save_to_bytes(s1)), 0);
    EXPECT_EQ(band(s2).musicians[2].track_mode, TRACK_MODE_KEEP);  // a song keeps it

    const std::string msty = (dir / "fill.msty").string();
    ASSERT_EQ(save_musician_style_file(s1, msty, &fill), 0);
    // Read from a musician style file, the same musician changes from keep to compose, because the
    // file load treats it as newly added.
    ASSERT_EQ(load_musician_style_file(s2, msty, &band(s2), true), 0);
    EXPECT_EQ(band(s2).musicians.back().track_mode, TRACK_MODE_COMPOSE);
    EXPECT_EQ(g_last_musician_style_folder, dir.path().string());

    // Songs written before the mark existed: the fill musician composes from now on.
    TokenBuilder old;
    // Builds the store by hand, one band style with one musician. The opening texts nest as store,
    // band style, musician and are closed in the reverse order. The musician gets a composer type
    // and the keep mode but no token for the mark.
    old.song_header().str(500, "Bis").u16(529, 1).str(1000, "Bbs").u16(1006, 1).str(1500, "Bms");
    old.u8(1551, COMPOSER_DRUM_FILL).u8(1600, TRACK_MODE_KEEP).str(1501, "Ems").str(1001, "Ebs").str(501, "Eis");
    old.song_footer();
    CSong s3;
    ASSERT_EQ(test::load_from_bytes(s3, old.bytes), 0);
    EXPECT_EQ(band(s3).musicians[0].track_mode, TRACK_MODE_COMPOSE);
    // The musician now carries the mark, which tells it apart from one that still has to be
    // converted.
    EXPECT_EQ(band(s3).musicians[0].fill_mode_converted, 1);
}

TEST_F(StyleFileTest, SongStyleSaveNeedsAReferencedBandStyle) {
    CSong s;
    test::fill_store(s);
    // Event 0 stops being a band style reference through its kind, and event 1 names an id that
    // does not exist. With both gone, the stream refers to no band style in the store.
    s.m_isr_song->meta_event_streams[0].meta_events[0].kind = 1;
    s.m_isr_song->meta_event_streams[0].meta_events[1].band_style_id = 999;  // gone
    // Installed so that the missing style patch question does not come before the error under
    // test.
    test::install_user_patch_style_patch();
    const std::filesystem::path path = dir / "none.sty";
    EXPECT_EQ(save_song_style_file(s, path.string()), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "There were no referenced band styles found to save.");
    EXPECT_FALSE(std::filesystem::exists(path));
    // The dangling reference is cleared to 0 even though the save itself is refused.
    EXPECT_EQ(s.m_isr_song->meta_event_streams[0].meta_events[1].band_style_id, 0u);

    // A user patch without a style patch asks first; No saves nothing.
    g_style_patch_table.release();
    // A second song is needed, because the references in the first one have been broken and its
    // save would fail before the question.
    CSong other;
    test::fill_store(other);
    // Answering No is not an error: the result is 0 and no file appears. A caller cannot take 0 as
    // proof that something was written.
    EXPECT_EQ(save_song_style_file(other, path.string()), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::question);
    EXPECT_FALSE(std::filesystem::exists(path));

    // With a match the name travels once and the field is empty again afterwards.
    test::install_user_patch_style_patch();
    ASSERT_EQ(save_song_style_file(other, path.string()), 0);
    // The name is put into the settings only for the duration of the save. A value left behind
    // would turn up in later saves of the song.
    EXPECT_EQ(other.m_isr_song->legacy_settings.user_patch_style_patch[0], '\0');
    const Bytes bytes = bytes_of(path);
    // Built from the iterators, so zeros in the data do not end the text and the search covers the
    // whole file.
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("Strings Pad"), std::string::npos);
    // The first and the last occurrence are at the same position, so the name is in the file
    // exactly once.
    EXPECT_EQ(text.find("Strings Pad"), text.rfind("Strings Pad"));
}

TEST_F(StyleFileTest, DefaultVoicingTableFromItsFile) {
    CSong s;
    test::fill_store(s);
    const std::string vt = (dir / "Default.vt").string();
    ASSERT_EQ(save_voicing_table_file(s, vt, &s.m_isr_song->voicing_tables.back()), 0);
    // The default table is global and other tests may read it, so it is copied here and put back
    // at the end.
    const VOICING_TABLE kept = g_default_voicing_table;
    ASSERT_EQ(load_default_voicing_table(vt), 0);
    // The table is named after its file, Default.vt, and not after the name it had in the store it
    // was saved from.
    EXPECT_STREQ(g_default_voicing_table.name, "Default");
    ASSERT_EQ(g_default_voicing_table.banks[3].voicings.count(), 2);
    EXPECT_EQ(g_default_voicing_table.banks[3].voicings[1].notes[3], 16);  // expanded: 0 4 7, then 4 + 12
    // A failing load must not touch the table in use, so name and voicings are checked again after
    // it.
    EXPECT_NE(load_default_voicing_table((dir / "missing.vt").string()), 0);
    EXPECT_STREQ(g_default_voicing_table.name, "Default");
    EXPECT_EQ(g_default_voicing_table.banks[3].voicings.count(), 2);
    g_default_voicing_table = kept;
}

TEST_F(StyleFileTest, NullItemsAndFileNames) {
    CSong s;
    const std::filesystem::path path = dir / "keep.bsty";
    test::write_file(path, "old");
    // A null item is refused before the target file is touched, so the old content is still there.
    EXPECT_EQ(save_band_style_file(s, path.string(), nullptr), ERR_USE_ERROR_STRING);
    EXPECT_EQ(test::read_file(path), "old");
    ASSERT_EQ(s.add_band_styles(1), 0);
    const std::string missing = (dir / "no/such/folder.bsty").string();
    EXPECT_EQ(save_band_style_file(s, missing, &band(s)), ERR_USE_ERROR_STRING);
    // rfind with position 0 tests for a beginning: the first line has to match exactly, while the
    // reason after it is left open.
    EXPECT_EQ(std::string(g_error_text).rfind("Unable to save " + missing + ".\n", 0), 0u) << g_error_text;

    // A name that fills its field without a terminator is cut at a character boundary.
    std::memset(band(s).name, 'a', 255);
    // The bytes C3 A9 form one UTF-8 character at positions 255 and 256. Cutting after 256 bytes
    // would leave its first half behind, so the whole character goes and 255 letters remain.
    band(s).name[255] = static_cast<char>(0xC3);
    band(s).name[256] = static_cast<char>(0xA9);
    const std::string full = (dir / "full.bsty").string();
    ASSERT_EQ(save_band_style_file(s, full, &band(s)), 0);
    ASSERT_EQ(load_band_style_file(s, full), 0);
    EXPECT_EQ(std::string(s.m_isr_song->band_styles.back().name), std::string(255, 'a'));

    // A slash becomes an underscore, and dots and spaces at the end are removed: "Rock/Pop .."
    // turns into "Rock_Pop".
    EXPECT_EQ(style_file_name("Rock/Pop ..", ".bsty"), "Rock_Pop.bsty");
    // The slash becomes an underscore, then the dots on both sides are cut off, so no path to a
    // parent folder is left in the name.
    EXPECT_EQ(style_file_name("../..", ".msty"), "_.msty");
    // When nothing remains after trimming, "Untitled" stands in, since the extension alone would
    // make a nameless file.
    EXPECT_EQ(style_file_name(" . ", ".vsty"), "Untitled.vsty");
    // The name is cut to 200 characters before the five of ".riff" are added.
    EXPECT_EQ(style_file_name(std::string(300, 'x'), ".riff").size(), 205u);
}

// ---------------------------------------------------------------- hand-made files

namespace {

// Selects the loader and the item that receives the content, since the same bytes can be valid for
// one kind of file and refused for another.
enum class Into { store, band_style, musician };

struct Case {
    const char* what;
    Bytes bytes;
    Into into;
    // The exact result expected from the load; 0 marks a file that has to be accepted.
    int code;
};

// Wraps raw event bytes in a file with a single riff. The count is passed separately and not
// derived from the bytes, so that a case can announce more events than it delivers.
Bytes riff_with_events(const Bytes& events, uint16_t count) {
    TokenBuilder t;
    t.u16(2007, 1).str(2500, "Bri").u16(2537, count).str(2558, "Bes").block(2560, events.data(), events.size());
    t.str(2559, "Ees").str(2501, "Eri").end();
    return t.bytes;
}

// Goes through the public loads with merge and undo, unlike raw_load. The song must already be
// filled: the band style and musician cases use item 0 of the store, and the riff case also groove
// 0 of that musician.
int load_case(CSong& s, const std::string& path, Into into) {
    switch (into) {
    case Into::store: return load_band_style_file(s, path);
    case Into::band_style: return load_musician_style_file(s, path, &band(s), false);
    case Into::musician: {
        BAND_STYLE& b = band(s);
        VORBIN_STYLE* g = &b.musicians[0].grooves[0];
        return load_riff_file(s, path, &b, &b.musicians[0], g);
    }
    }
    // Reached only with a value outside the enum.
    return -1;
}

}  // namespace

TEST_F(StyleFileTest, ReaderRefusesDamagedRecords) {
    const Bytes note = TokenBuilder::event(0, 0x90, 60, 90, 10);
    const Bytes eot = TokenBuilder::event(10, EV_END_OF_TRACK);
    // Filler for blocks whose content does not matter, because they are refused for lacking a
    // count. The cases take only the first 2 or 4 bytes.
    const Bytes forty(40, 1);
    // Each case but the last carries one defect in an otherwise regular record, so the code points
    // at that defect. The riff short of its count, for example, announces 3 events but has a note
    // and an end of track, 2 in all. A riff count of 60000 must fail when the data runs out. The
    // good riff at the end shows that the helper itself builds acceptable files and that the riff
    // refusals come from the damage.
    const Case cases[] = {
        {"band style count 0", TokenBuilder().u16(529, 0).end().bytes, Into::store, ERR_INVALID_BAND_STYLE_COUNT},
        {"band style in a musician style file", TokenBuilder().u16(529, 1).str(1000, "Bbs").str(1001, "Ebs").end().bytes,
         Into::band_style, ERR_INVALID_BAND_STYLE_COUNT},
        {"fill starts without a count",
         TokenBuilder().u16(529, 1).str(1000, "Bbs").u8(1011, 0).block(1012, forty.data(), 4).str(1001, "Ebs").end().bytes,
         Into::store, ERR_FILE_INVALID_TOKEN},
        {"progression opened wrongly",
         TokenBuilder().u16(529, 1).str(1000, "Bbs").u8(1025, 'x').str(1001, "Ebs").end().bytes, Into::store,
         ERR_FILE_INVALID_BAND_STYLE_PROGRESSION_SETTINGS},
        {"bender opened wrongly", TokenBuilder().u16(1006, 1).str(1500, "Bms").u8(1604, 0).str(1501, "Ems").end().bytes,
         Into::band_style, ERR_FILE_INVALID_MUSICIAN_STYLE_BENDER_PROFILE},
        {"bender closed wrongly",
         TokenBuilder().u16(1006, 1).str(1500, "Bms").u8(1604, ':').u8(51033, 1).str(1501, "Ems").end().bytes,
         Into::band_style, ERR_FILE_INVALID_BENDER_PROFILE_ENDING_VALIDATION},
        {"word list without a count",
         TokenBuilder().u16(1006, 1).str(1500, "Bms").block(1543, forty.data(), 2).str(1501, "Ems").end().bytes,
         Into::band_style, ERR_FILE_INVALID_TOKEN},
        {"musician in a band style file", TokenBuilder().u16(529, 1).str(1500, "Bms").str(1501, "Ems").end().bytes, Into::store,
         ERR_FILE_INVALID_TOKEN},
        {"riff events without End Of Track", riff_with_events(test::cat({note, note}), 2), Into::musician,
         ERR_MISSING_END_OF_TRACK},
        {"riff events short of their count", riff_with_events(test::cat({note, eot}), 3), Into::musician,
         ERR_MISSING_END_OF_TRACK},
        {"riff event count 0", TokenBuilder().u16(2007, 1).str(2500, "Bri").u16(2537, 0).end().bytes, Into::musician,
         ERR_INVALID_RIFF_EVENT_COUNT},
        {"riff count larger than the file", TokenBuilder().u16(2007, 60000).str(2500, "Bri").end().bytes,
         Into::musician, ERR_FILE_UNEXPECTED_END_OF_FILE},
        {"meta event followed by a stray token",
         TokenBuilder().u16(531, 1).str(5000, "B79").u16(5010, 1).u8(5101, 3).head(5100).u8(5101, 4).end().bytes,
         Into::store, ERR_FILE_INVALID_TOKEN},
        {"voicing table without banks", TokenBuilder().u16(530, 1).str(3500, "Bvt").u16(3503, 0).end().bytes,
         Into::store, ERR_INVALID_VOICING_BANK_COUNT},
        {"musician cut short by the end of the file",
         TokenBuilder().u16(1006, 1).str(1500, "Bms").u8(1516, 200).end().bytes, Into::band_style,
         ERR_REQUIRED_TOKEN_NOT_FOUND},
        {"settings block left open",
         TokenBuilder().u16(1006, 1).str(1500, "Bms").u8(1516, 200).u8(1604, ':').str(1501, "Ems").end().bytes,
         Into::band_style, ERR_REQUIRED_TOKEN_NOT_FOUND},
        {"good riff", riff_with_events(test::cat({note, eot}), 2), Into::musician, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh, filled song for each case, so one load cannot influence the next and there are
        // existing ids that a merge could collide with.
        CSong s;
        test::fill_store(s);
        const std::vector<uint32_t> before = test::all_style_ids(*s.m_isr_song);
        const std::filesystem::path p = dir / "case";
        write_bytes(p, c.bytes);
        EXPECT_EQ(load_case(s, p.string(), c.into), c.code);
        // A failed file leaves nothing behind; the merge still gives no id twice.
        if (c.code != 0) {
            // Several of the files fail only after records were created for them, so an unchanged
            // number of ids shows that those were removed again.
            EXPECT_EQ(test::all_style_ids(*s.m_isr_song).size(), before.size());
        }
        EXPECT_TRUE(test::ids_unique(*s.m_isr_song));
    }
}

// One file with counts above the limits, which the reader has to cut down and not refuse. The data
// it leaves out must still be stepped over, or the tokens after it would be read from the wrong
// place.
TEST_F(StyleFileTest, ReaderBoundsCountsAndBlocks) {
    CSong s;
    // Ten 32-bit values with the low byte first, 1 to 10, so each value tells its own position.
    const Bytes starts = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0,
                          6, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0, 10, 0, 0, 0};
    TokenBuilder t;
    // Count and block agree on 10 entries, 40 bytes. The record holds 8, so 9 and 10 are dropped.
    t.u16(529, 1).str(1000, "Bbs").u8(1011, 10).block(1012, starts.data(), starts.size()).str(1001, "Ebs");
    // 90 banks announced: 84 are filled, the records beyond are stepped over.
    t.u16(530, 1).str(3500, "Bvt").u16(3503, 90);
    for (int i = 0; i < 90; ++i) {
        t.str(4000, "Bvb");
        // Bank 83 is the last one kept and 85 lies beyond, so one voicing is read and the other is
        // skipped with its nested records. The values 12 and 9 are both outside the ranges checked
        // below.
        if (i == 83 || i == 85) t.u8(4003, 1).str(4500, "Bvo").u8(4504, 12).u8(4502, 9).str(4501, "Evo");
        t.str(4001, "Evb");
    }
    t.str(3501, "Evt");
    // A stream of two events, each closed by the empty token 5100. The first refers to band style
    // 77, an id that no record in this file has.
    t.u16(531, 1).str(5000, "B79").u16(5010, 2).u8(5101, 3).u32(5110, 77).head(5100).u8(5101, 0).head(5100);
    t.str(5001, "E79").end();
    const std::filesystem::path p = dir / "bounds.bsty";
    write_bytes(p, t.bytes);
    ASSERT_EQ(load_band_style_file(s, p.string()), 0) << g_error_text;
    const BAND_STYLE& b = s.m_isr_song->band_styles.back();
    // 10 was announced, but the stored count is lowered to the 8 that fit, so loops over the count
    // stay inside the array.
    EXPECT_EQ(b.fill_start_count, 8);
    EXPECT_EQ(b.fill_starts[7], 8u);
    const VOICING_TABLE& vt = s.m_isr_song->voicing_tables.back();
    // The file gives the table no name, so it gets the default one.
    EXPECT_STREQ(vt.name, "Untitled");
    ASSERT_EQ(vt.banks[83].voicings.count(), 1);
    EXPECT_LE(vt.banks[83].voicings[0].pattern_length, 8);  // made valid
    EXPECT_LT(vt.banks[83].voicings[0].restart_index, 8);
    const META_EVENT_STREAM& ms = s.m_isr_song->meta_event_streams.back();
    // Both events are kept, though the first has lost its reference; dropping the reference does
    // not remove the event.
    ASSERT_EQ(ms.meta_events.count(), 2);
    EXPECT_EQ(+ms.meta_events[0].band_style_id, 0u);  // no such band style in the file
}
