/*
 * Checks how the song hands out ids to band styles, musicians, grooves, transitions and riffs, and
 * how references between them survive merges, copies, moves and deletions. Each test fills a song
 * through build_store, which gives two band styles, Rock with three musicians and Jazz with two.
 * The longest test runs lists of small operations on fresh songs and checks the store's invariants
 * after each step. A file load is imitated in a fixed order: clear the old ids, add records that
 * carry the file's ids, then renumber them. The other tests look at lookups, meta events and
 * harmony sources one by one.
 */
#include "style_ops_fixture.h"

#include "core/song/CSongTrack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using styleops::build_store;
using styleops::expect_store_invariants;

// The index names a position, not an item: after an insertion, deletion or move the same number
// can give another band style.
BAND_STYLE& band(CSong& song, int i) { return song.m_isr_song->band_styles[i]; }

// Removes the song's band style changes that name no band style, as the song's clean-up does.
void drop_orphan_band_style_changes(CSong& song) {
    CCompEventList& list = song.m_band_style_list;
    // Goes from the end down, so removing an entry does not shift those still to be visited.
    // Testing before decrementing also lets an empty list end at once without wrapping the
    // unsigned index.
    for (uint32_t i = list.count(); i-- > 0;)
        if (list[i].status == EV_BAND_STYLE && !song.band_style_id_exists(event_id(list[i]))) list.remove_at(i);
}

// Adds a band style as the file reader does inside the merge bracket: zero-filled
// records filled with the ids and references stored in the file.
void load_band_style_file(CSong& song) {
    // An earlier load leaves file ids such as 5001 behind as old ids. They are cleared first, so
    // that the renumbering at the end can match references against the records of this load alone.
    song.clear_old_style_ids();
    ASSERT_EQ(song.add_band_styles(1), 0);
    BAND_STYLE* b = &song.m_isr_song->band_styles.back();
    b->id = 5000;
    b->old_id = 0;
    b->fill_band_style_id = 4999;  // a band style the file does not hold
    ASSERT_EQ(song.add_musicians(b, 2, MUSICIAN_BASS, -1), 0);
    b->musicians[0].id = 5001;
    b->musicians[1].id = 5002;
    b->musicians[0].old_id = b->musicians[1].old_id = 0;
    // The two musicians name each other, one by link and one as harmony source, so one reference
    // points forward in the array and the other backward. Both must be redirected when 5001 and
    // 5002 are replaced.
    b->musicians[0].linked_musician_id = 5002;
    b->musicians[1].harmony.source_musician_id = 5001;
    ASSERT_EQ(song.add_grooves(&b->musicians[0], 1), 0);
    ASSERT_EQ(song.add_riffs(&b->musicians[0].grooves[0], 1), 0);
    b->musicians[0].grooves[0].id = 5003;
    b->musicians[0].grooves[0].riffs[0].id = 5004;
    song.renumber_merged_style_ids();
}

TEST(StyleIds, OperationSequencesKeepIdsUniqueAndReferencesResolved) {
    using Op = std::function<void(CSong&)>;
    // The operations return void because the ASSERT macros need that. A failed one leaves only its
    // own lambda, and the loop below still goes on to check the invariants.
    const Op merge_copy = [](CSong& s) {
        BAND_STYLE copy{};
        ASSERT_EQ(s.copy_band_style(copy, band(s, 0)), 0);
        uint32_t id = 0;
        // With the last argument false the copy gets a fresh id, which comes back through the
        // pointer.
        ASSERT_EQ(s.insert_band_style_copy(copy, 1, &id, false), 0);
        EXPECT_EQ(band(s, 1).id, id);
    };
    // The source is an element of the very array that grows, so the insertion must cope with its
    // source being moved. Position 99 lies past the end and is accepted, not refused.
    const Op merge_from_same_store = [](CSong& s) { ASSERT_EQ(s.insert_band_style_copy(band(s, 0), 99, nullptr, false), 0); };
    const Op duplicate_band = [](CSong& s) { ASSERT_EQ(s.duplicate_band_style(0, 0, nullptr), 0); };
    const Op duplicate_musician = [](CSong& s) { ASSERT_EQ(s.duplicate_musician(&band(s, 0), 1, 3, nullptr), 0); };
    const Op duplicate_groove = [](CSong& s) {
        ASSERT_EQ(s.duplicate_vorbin_style(&band(s, 0).musicians[0], 0, 1, false, nullptr), 0);
    };
    // Takes the second riff of a transition in band 1. After duplicate_band that index means the
    // former band 0, so both bands need two riffs there.
    const Op duplicate_riff = [](CSong& s) {
        ASSERT_EQ(s.duplicate_riff(&band(s, 1).musicians[1].transitions[0], 1, 0, nullptr), 0);
    };
    const Op paste_musician = [](CSong& s) {
        ASSERT_EQ(s.insert_musician_copy(&band(s, 1), band(s, 0).musicians[2], 0, nullptr), 0);
    };
    // A groove of one band goes in among the transitions of a musician in the other; both kinds
    // share one record type, and the true flag picks the target array.
    const Op paste_groove_across = [](CSong& s) {
        ASSERT_EQ(s.insert_vorbin_style_copy(&band(s, 1).musicians[0], band(s, 0).musicians[1].grooves[1], 0, true,
                                             nullptr, false),
                  0);
    };
    const Op load_file = [](CSong& s) { load_band_style_file(s); };
    // The song's own list of band style changes is cleaned in the same step, so that no change
    // names the deleted band style when the invariants are checked.
    const Op delete_first_band = [](CSong& s) {
        ASSERT_EQ(s.delete_band_style(0), 0);
        drop_orphan_band_style_changes(s);
    };
    // The harmony musician behind the bass names it as its source, so this deletion leaves a
    // reference that has to be repaired.
    const Op delete_bass = [](CSong& s) { ASSERT_EQ(s.delete_musician(&band(s, 0), 1), 0); };
    // The target is a slot counted before the item is taken out, so 0 to 2 puts the first band
    // style behind the second.
    const Op move_band = [](CSong& s) { ASSERT_EQ(s.move_band_style(0, 2), 0); };
    // Needs a musician with two grooves, one of them with riffs, and a transition.
    auto delete_lower_levels = [](int musician) -> Op {
        return [musician](CSong& s) {
            MUSICIAN_STYLE* m = &band(s, 0).musicians[musician];
            ASSERT_EQ(m->groove_count(), 2);
            ASSERT_EQ(m->transition_count(), 1);
            // The ids are read before anything is deleted, because the records they come from are
            // about to disappear or shift.
            const uint32_t groove = m->grooves[0].id, transition = m->transitions[0].id;
            const uint32_t riff = m->grooves[1].riffs[0].id;
            ASSERT_EQ(s.delete_groove(m, 0), 0);
            ASSERT_EQ(s.delete_transition(m, 0), 0);
            // The first deletion moved the former second groove, which holds the remembered riff,
            // down to index 0.
            ASSERT_EQ(s.delete_riff(&m->grooves[0], 0), 0);
            for (uint32_t gone : {groove, transition, riff}) EXPECT_EQ(s.get_style_item(gone), nullptr);
        };
    };
    const Op undo_like_replace = [](CSong& s) {
        // An undo puts back a copy that keeps its ids after the original is gone.
        BAND_STYLE copy{};
        ASSERT_EQ(s.copy_band_style(copy, band(s, 1)), 0);
        // The original has to go first: the copy is inserted with its ids kept, and each id may
        // occur only once in the store.
        ASSERT_EQ(s.delete_band_style(1), 0);
        ASSERT_EQ(s.insert_band_style_copy(copy, 1, nullptr, true), 0);
    };

    // The order inside a case matters, as operations address items by index. For example,
    // duplicate_musician puts a copy of the bass at index 3, and delete_lower_levels(3) then takes
    // that copy apart.
    struct Case {
        const char* name;
        std::vector<Op> ops;
    } cases[] = {
        {"merge a copy", {merge_copy}},
        {"merge from the same store", {merge_from_same_store, merge_from_same_store}},
        {"duplicates at every level", {duplicate_band, duplicate_musician, duplicate_groove, duplicate_riff}},
        {"pastes", {paste_musician, paste_groove_across, paste_musician}},
        {"file loads", {load_file, load_file, merge_copy}},
        {"deletions between merges", {merge_copy, delete_first_band, load_file, delete_bass, duplicate_band}},
        {"deleting grooves, transitions and riffs", {delete_lower_levels(0), duplicate_musician, delete_lower_levels(3)}},
        {"moves and merges", {move_band, merge_copy, move_band, duplicate_musician}},
        {"undo-like replacement", {undo_like_replace, merge_copy, undo_like_replace}},
        {"everything", {load_file, merge_copy, duplicate_musician, paste_musician, delete_bass, duplicate_riff,
                        undo_like_replace, move_band, delete_first_band, merge_from_same_store, duplicate_groove}},
    };
    for (const Case& c : cases) {
        CSong song;
        build_store(song);
        // Checking before the first step tells a faulty starting store from a faulty operation.
        expect_store_invariants(song, std::string(c.name) + " (before)");
        int step = 0;
        for (const Op& op : c.ops) {
            op(song);
            expect_store_invariants(song, std::string(c.name) + " step " + std::to_string(++step));
        }
    }
}

TEST(StyleIds, FindByIdFillsLevelParentAndPath) {
    CSong song;
    build_store(song);
    BAND_STYLE& jazz = band(song, 1);
    MUSICIAN_STYLE& m = jazz.musicians[1];
    VORBIN_STYLE& t = m.transitions[0];
    struct Case {
        uint32_t id;
        void* item;
        // Levels count down the tree: 1 song, 2 band style, 3 musician, 4 groove or transition, 5
        // riff, and 0 for an id not found. The transition flag is also set for a riff inside a
        // transition, which tells its index from that of a groove with the same number.
        int level, transition;
        void* parent;
        // Expected path indices from band style to riff; -1 marks each level below the item found.
        int16_t b, mi, v, r;
    } cases[] = {
        {song.m_song_id, &song, 1, 0, nullptr, -1, -1, -1, -1},
        {jazz.id, &jazz, 2, 0, song.m_isr_song, 1, -1, -1, -1},
        {m.id, &m, 3, 0, &jazz, 1, 1, -1, -1},
        {m.grooves[1].id, &m.grooves[1], 4, 0, &m, 1, 1, 1, -1},
        {m.grooves[1].riffs[1].id, &m.grooves[1].riffs[1], 5, 0, &m.grooves[1], 1, 1, 1, 1},
        {t.id, &t, 4, 1, &m, 1, 1, 0, -1},
        {t.riffs[0].id, &t.riffs[0], 5, 1, &t, 1, 1, 0, 0},
        {987654, nullptr, 0, 0, nullptr, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        // All outputs start with junk, so the test shows that they are written even when nothing
        // is found. An index left alone would read 0x5555 instead of -1, and the parent would
        // still point at a local.
        int level = -5, transition = -5;
        void* parent = &level;
        STYLE_ITEM_PATH path;
        std::memset(&path, 0x55, sizeof path);
        EXPECT_EQ(song.find_style_item_by_id(c.id, &level, &transition, &parent, &path), c.item) << c.id;
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(static_cast<int>(path.level), c.level);
        EXPECT_EQ(transition, c.transition);
        EXPECT_EQ(parent, c.parent);
        EXPECT_EQ(path.band_style_index, c.b);
        EXPECT_EQ(path.musician_index, c.mi);
        EXPECT_EQ(path.vorbin_index, c.v);
        EXPECT_EQ(path.riff_index, c.r);
        // Every item of the table at level 2 or deeper lies in Jazz, so one expected pointer
        // serves them all.
        if (c.level >= 2) {
            EXPECT_EQ(path.lpband_style, &jazz);
        }
        if (c.level == 5) {
            EXPECT_EQ(path.lpriff, c.item);
        }
        if (c.level == 0) {
            EXPECT_EQ(path.lpstore, nullptr);
        }
    }
}

TEST(StyleIds, Lookups) {
    CSong song;
    build_store(song);
    BAND_STYLE& rock = band(song, 0);
    BAND_STYLE& jazz = band(song, 1);

    uint16_t count = 0;
    EXPECT_EQ(song.find_band_style_index(jazz.id, &count), 1);
    EXPECT_EQ(count, 2);
    // A miss is 0xFFFF here, whereas the index finders for musicians, grooves, transitions and
    // riffs report -1.
    EXPECT_EQ(song.find_band_style_index(12345), 0xFFFF);
    EXPECT_EQ(song.find_band_style(jazz.id), &jazz);
    EXPECT_EQ(song.find_band_style_of_musician(&jazz.musicians[1]), &jazz);
    MUSICIAN_STYLE outside{};
    EXPECT_EQ(song.find_band_style_of_musician(&outside), nullptr);
    EXPECT_EQ(song.find_band_style_by_guid(jazz.guid), &jazz);
    EXPECT_EQ(song.find_band_style_by_guid(GUID{}), nullptr);
    EXPECT_EQ(song.is_band_style_used(&jazz), 1);
    EXPECT_EQ(song.is_band_style_used(nullptr), 0);

    EXPECT_EQ(song.is_valid_musician_pointer(&rock.musicians[2]), 1);
    // The optional band style narrows the search, so a musician of Rock is refused when asked for
    // in Jazz.
    EXPECT_EQ(song.is_valid_musician_pointer(&rock.musicians[2], &jazz), 0);
    // Four bytes into a record is still inside the array, so a plain range check would accept it;
    // the address must be the start of an element.
    EXPECT_EQ(song.is_valid_musician_pointer(reinterpret_cast<char*>(&rock.musicians[2]) + 4), 0);
    EXPECT_EQ(song.is_valid_musician_pointer(nullptr), 0);

    EXPECT_EQ(CSong::find_musician_index(&rock, rock.musicians[2].id), 2);
    EXPECT_EQ(CSong::find_musician_index(nullptr, rock.musicians[2].id), -1);
    EXPECT_EQ(CSong::find_musician(&jazz, rock.musicians[2].id), nullptr);
    MUSICIAN_STYLE& m = rock.musicians[0];
    EXPECT_EQ(CSong::find_groove_index(&m, m.grooves[1].id), 1);
    // Grooves and transitions draw on the same ids but are searched apart, so a transition's id is
    // not found among the grooves.
    EXPECT_EQ(CSong::find_groove_index(&m, m.transitions[0].id), -1);
    EXPECT_EQ(CSong::find_transition_index(&m, m.transitions[0].id), 0);
    EXPECT_EQ(CSong::find_riff_index(&m.grooves[1], m.grooves[1].riffs[1].id), 1);
    EXPECT_EQ(song.band_style_id_exists(rock.id), 1);
    // Zero means no reference and must not match any item.
    EXPECT_EQ(song.band_style_id_exists(0), 0);
    EXPECT_EQ(CSong::musician_id_in_band_style(&rock, 0), 0);
    EXPECT_EQ(CSong::musician_id_in_band_style(&rock, m.id), 1);
}

TEST(StyleIds, LoadingAFileTwiceGivesTwoCopiesWithTheirOwnReferences) {
    CSong song;
    build_store(song);
    std::vector<uint32_t> old_vorbin_ids;
    for (VORBIN_STYLE& v : band(song, 0).musicians[0].grooves) old_vorbin_ids.push_back(v.id);

    load_band_style_file(song);
    load_band_style_file(song);
    // The store began with two band styles, so the two loads stand at 2 and 3. The references are
    // taken once both are in place.
    BAND_STYLE& a = band(song, 2);
    BAND_STYLE& b = band(song, 3);
    EXPECT_NE(a.id, b.id);
    // Both loads brought the same numbers, 5001 and 5002, yet the references of each copy must
    // lead to musicians of that copy and not to those of the other load.
    for (BAND_STYLE* copy : {&a, &b}) {
        EXPECT_EQ(copy->fill_band_style_id, 0u);  // it named a band style outside the file
        EXPECT_EQ(copy->musicians[0].linked_musician_id, copy->musicians[1].id);
        EXPECT_EQ(uint32_t{copy->musicians[1].harmony.source_musician_id}, copy->musicians[0].id);
    }
    EXPECT_NE(a.musicians[0].id, b.musicians[0].id);
    EXPECT_EQ(b.musicians[0].old_id, 5001u);  // the id it had in the file
    // Every merge renews the ids of all grooves, transitions and riffs, old ones too.
    for (std::size_t i = 0; i < old_vorbin_ids.size(); ++i)
        EXPECT_NE(band(song, 0).musicians[0].grooves[i].id, old_vorbin_ids[i]);
    EXPECT_EQ(band(song, 1).fill_band_style_id, band(song, 0).id);  // items present before keep theirs
    expect_store_invariants(song, "two loads");
}

TEST(StyleIds, MetaEventWalkStopsAtAnEmptyEntry) {
    CSong song;
    build_store(song);
    META_EVENT_STREAM& s = song.m_isr_song->meta_event_streams[0];
    ASSERT_EQ(song.add_meta_events(&s, 2), 0);
    s.meta_events[2].kind = 0;  // ends the walk
    s.meta_events[3].kind = 3;
    s.meta_events[3].band_style_id = band(song, 1).id;
    song.set_old_style_ids(77);
    EXPECT_EQ(uint32_t{s.meta_events[0].old_id}, 77u);
    EXPECT_EQ(uint32_t{s.meta_events[1].old_id}, 77u);
    // Entry 2 has kind 0, so the stamping reaches entries 0 and 1 and misses this one, although it
    // is filled in.
    EXPECT_EQ(uint32_t{s.meta_events[3].old_id}, 0u);
    EXPECT_EQ(band(song, 1).musicians[1].old_id, 77u);

    // Deleting a band style clears meta events naming it, also past the empty entry.
    ASSERT_EQ(song.delete_band_style(1), 0);
    EXPECT_EQ(uint32_t{s.meta_events[1].band_style_id}, 0u);
    EXPECT_EQ(uint32_t{s.meta_events[3].band_style_id}, 0u);
    // Clearing is selective: this entry names the band style that is still there, and it keeps its
    // reference until that one is deleted too.
    EXPECT_EQ(uint32_t{s.meta_events[0].band_style_id}, band(song, 0).id);
    // The last band style too: nothing keeps naming it.
    ASSERT_EQ(song.delete_band_style(0), 0);
    EXPECT_EQ(uint32_t{s.meta_events[0].band_style_id}, 0u);
    EXPECT_EQ(song.m_isr_song->band_style_count(), 0);

    CSong empty_streams;
    ASSERT_EQ(empty_streams.add_meta_event_streams(2), 0);
    empty_streams.set_old_style_ids(5);  // a stream without entries is left alone
    EXPECT_EQ(empty_streams.m_isr_song->meta_event_streams[0].meta_event_count(), 0);
}

TEST(StyleIds, DeletingAMusicianRepairsReferences) {
    CSong song;
    build_store(song);
    BAND_STYLE& rock = band(song, 0);
    // Index 0 is deleted each time, so the rest slide down: after this call the bass is at 0 and
    // the harmony musician at 1.
    ASSERT_EQ(song.delete_musician(&rock, 0), 0);  // the drummer the bass was linked to
    EXPECT_EQ(rock.musicians[0].linked_musician_id, 0u);
    // The reference goes by id, so the shift in positions leaves it pointing at the bass.
    EXPECT_EQ(uint32_t{rock.musicians[1].harmony.source_musician_id}, rock.musicians[0].id);
    ASSERT_EQ(song.delete_musician(&rock, 0), 0);  // the harmonized bass
    EXPECT_EQ(uint32_t{rock.musicians[0].harmony.source_musician_id}, 0u);
    ASSERT_EQ(song.delete_musician(&rock, 0), 0);  // the only one left: the array goes
    EXPECT_EQ(rock.lpmusicians(), nullptr);
    EXPECT_EQ(song.delete_musician(&rock, 0), ERR_INVALID_MUSICIAN_STYLE_INDEX);
    // The code is returned and also kept in the song, where it can be read after the call.
    EXPECT_EQ(song.get_error_code(), ERR_INVALID_MUSICIAN_STYLE_INDEX);
}

TEST(StyleIds, HarmonySourceResolution) {
    CSong song;
    build_store(song);
    BAND_STYLE& rock = band(song, 0);
    MUSICIAN_STYLE& drummer = rock.musicians[0];
    MUSICIAN_STYLE& bass = rock.musicians[1];
    MUSICIAN_STYLE& harmony = rock.musicians[2];
    int depth = 256;
    EXPECT_EQ(song.resolve_harmony_source(&rock, &harmony, &depth), &bass);
    EXPECT_EQ(song.resolve_harmony_source(&rock, &bass, &depth), nullptr);  // not a harmony musician
    EXPECT_EQ(song.resolve_harmony_source(nullptr, &harmony, &depth), nullptr);

    harmony.harmony.source_musician_id = harmony.id;  // itself
    EXPECT_EQ(song.resolve_harmony_source(&rock, &harmony, &depth), nullptr);

    // A chain through another harmony musician ends at the first real part.
    drummer.composer_type = COMPOSER_HARMONY;
    drummer.harmony.source_musician_id = bass.id;
    harmony.harmony.source_musician_id = drummer.id;
    EXPECT_EQ(song.resolve_harmony_source(&rock, &harmony, &depth), &bass);

    // Two harmony musicians naming each other end when the depth runs out, also when
    // a later call passes no depth.
    drummer.harmony.source_musician_id = harmony.id;
    EXPECT_EQ(song.resolve_harmony_source(&rock, &harmony, &depth), nullptr);
    EXPECT_EQ(song.resolve_harmony_source(&rock, &harmony, nullptr), nullptr);

    // No source musician: the musician on the source track.
    harmony.harmony.source_musician_id = 0;
    CSongTrack* track = song.m_tracks.get_at(4);
    track->m_kind = TRACK_KIND_STYLE;
    // With no source musician set, the track id joins the two: the bass sits on the track that the
    // harmony musician names as its source.
    bass.track_id = track->m_id;
    harmony.harmony.source_track_id = track->m_id;
    // The same depth variable was passed to the endless chain above, and the lookup must still
    // succeed with it.
    EXPECT_EQ(song.resolve_harmony_source(&rock, &harmony, &depth), &bass);
}

}  // namespace
