/*
 * Exercises the basic edits of the style tree: adding items with defaults and limits, choosing a
 * patch, clearing harmony voices, and copying, inserting, duplicating, moving, deleting and
 * freeing. Most operations return 0 or an error code that the song also remembers, and tests check
 * that a refused call left the arrays as they were. Items are mostly built by build_store and then
 * addressed by position, so the expected indices follow from the earlier edits in the same test.
 * The patch table is a global, and the test that changes it puts it back at its end.
 */
#include "style_ops_fixture.h"

#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "core/midi/style_patches.h"
#include "core/styles/style_item_free.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using styleops::build_store;

BAND_STYLE& band(CSong& song, int i) { return song.m_isr_song->band_styles[i]; }

// Gives the riff names in array order, so that the result of a move can be compared in one step.
std::vector<std::string> names(const CStyleArray<RIFF, MAX_RIFFS>& riffs) {
    std::vector<std::string> out;
    for (const RIFF& r : riffs) out.emplace_back(r.name);
    return out;
}

TEST(StyleItems, ArrayLimitsAreCheckedOnTheNewCount) {
    CSong song;
    ASSERT_EQ(song.add_band_styles(1), 0);
    BAND_STYLE* b = &band(song, 0);
    ASSERT_EQ(song.add_musicians(b, 1, MUSICIAN_BASS, -1), 0);
    // This pointer and the ones below stay usable because the arrays that hold these items do not
    // grow again: later calls add to other arrays or are refused.
    MUSICIAN_STYLE* m = &b->musicians[0];
    ASSERT_EQ(song.add_grooves(m, 1), 0);
    VORBIN_STYLE* g = &m->grooves[0];
    ASSERT_EQ(song.add_riffs(g, 1), 0);
    RIFF* r = &g->riffs[0];

    ASSERT_EQ(song.add_riff_events(r, 4000), 0);
    // Marks the last event, so that the later growth can be seen to keep what was there.
    r->events[3999].status = 0x90;
    // 4000 + 96 is 4096 and is refused, while 4000 + 95 is 4095 and fits, so the limit applies to
    // the total and not to the number added.
    EXPECT_EQ(song.add_riff_events(r, 96), ERR_MAX_EVENTS_EXCEEDED);
    EXPECT_EQ(song.get_error_code(), ERR_MAX_EVENTS_EXCEEDED);
    EXPECT_EQ(r->event_count(), 4000);
    ASSERT_EQ(song.add_riff_events(r, 95), 0);
    // A successful call sets the remembered error back to 0.
    EXPECT_EQ(song.get_error_code(), 0);
    EXPECT_EQ(r->events[3999].status, 0x90);
    const EVENT32 zero{};
    // The 95 added events must be all zero, not leftovers from the allocation.
    for (uint32_t i = 4000; i < 4095; ++i) ASSERT_EQ(std::memcmp(&r->events[i], &zero, sizeof zero), 0);

    ASSERT_EQ(song.add_meta_event_streams(256), 0);
    EXPECT_EQ(song.add_meta_event_streams(1), ERR_MAX_META_EVENT_STREAMS_EXCEEDED);
    META_EVENT_STREAM* s = &song.m_isr_song->meta_event_streams[255];
    EXPECT_EQ(s->stream_bytes[3], 0);
    EXPECT_EQ(s->stream_bytes[4], 255);
    EXPECT_EQ(s->stream_bytes[6], 255);
    ASSERT_EQ(song.add_meta_events(s, 2849), 0);
    EXPECT_EQ(song.add_meta_events(s, 1), ERR_MAX_META_EVENTS_EXCEEDED);

    // The array starts empty, so this fills it exactly to its limit and one more must fail.
    ASSERT_EQ(song.add_transitions(m, 65535), 0);
    EXPECT_EQ(song.add_transitions(m, 1), ERR_MAX_VORBIN_STYLES_EXCEEDED);
    EXPECT_EQ(song.add_grooves(m, 65535), ERR_MAX_VORBIN_STYLES_EXCEEDED);  // 1 + 65535
    EXPECT_EQ(m->groove_count(), 1);
    EXPECT_EQ(song.add_riffs(g, 0x7FFFFFFF), ERR_MAX_RIFFS_EXCEEDED);
    // One musician exists, and 1 + 0xFFFFFFFF wraps to 0 in 32-bit arithmetic. A check on the
    // wrapped total would let this through.
    EXPECT_EQ(song.add_musicians(b, 0xFFFFFFFF, 0, -1), ERR_MAX_MUSICIAN_STYLES_EXCEEDED);
    EXPECT_EQ(song.add_band_styles(65535), ERR_MAX_BAND_STYLES_EXCEEDED);
    // A missing owner is answered with an error code of its own.
    EXPECT_EQ(song.add_grooves(nullptr, 1), ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR);
}

TEST(StyleItems, NewItemsTakeTheirDefaultsAndConsecutiveIds) {
    CSong song;
    ASSERT_EQ(song.add_band_styles(2), 0);
    BAND_STYLE* b = &band(song, 1);
    EXPECT_STREQ(b->name, "New Band Style");
    EXPECT_EQ(b->id, band(song, 0).id + 1);
    EXPECT_EQ(b->old_id, 0u);
    EXPECT_NE(std::memcmp(&b->guid, &band(song, 0).guid, sizeof(GUID)), 0);

    ASSERT_EQ(song.add_musicians(b, 3, MUSICIAN_BASS, -1), 0);
    for (int i = 0; i < 3; ++i) {
        const MUSICIAN_STYLE& m = b->musicians[i];
        EXPECT_STREQ(m.name, "Bass");
        // One counter serves every kind of item: if the band styles took 10 and 11, the three
        // musicians take 12, 13 and 14.
        EXPECT_EQ(m.id, b->id + 1 + i);
        EXPECT_EQ(m.groove_note_low, 28);
        EXPECT_EQ(m.groove_note_high, 48);
        EXPECT_EQ(m.composer_type, COMPOSER_BASS);
    }
    ASSERT_EQ(song.add_musicians(b, 1, MUSICIAN_MELODY, -1), 0);
    EXPECT_STREQ(b->musicians[3].name, "New Musician");
    // This musician type has no defaults of its own, so the item gets the general name and type 0,
    // not the type asked for.
    EXPECT_EQ(b->musicians[3].musician_type, 0);
    EXPECT_EQ(b->musicians[3].composer_type, 0);

    MUSICIAN_STYLE* m = &b->musicians[0];
    ASSERT_EQ(song.add_grooves(m, 1), 0);
    ASSERT_EQ(song.add_transitions(m, 1), 0);
    EXPECT_STREQ(m->grooves[0].name, "New Groove");
    EXPECT_STREQ(m->transitions[0].name, "New Transition");
    EXPECT_EQ(m->transitions[0].id, m->grooves[0].id + 1);
    ASSERT_EQ(song.add_riffs(&m->grooves[0], 1), 0);
    EXPECT_STREQ(m->grooves[0].riffs[0].name, "New Riff");
    EXPECT_EQ(m->grooves[0].riffs[0].added_velocity, 90);
}

TEST(StyleItems, MusicianStylePatchFromTheTable) {
    // Kept so that the last line can put the global table back for other tests.
    const STYLE_PATCH_TABLE saved = g_style_patch_table;
    g_style_patch_table.allocate();
    g_style_patch_table.count = 2;
    STYLE_PATCH& bass = g_style_patch_table.records[0];
    std::strcpy(bass.name, "Fingered Bass");
    bass.port = 3;
    // Two channels are marked, and the musician takes the first one, 5.
    bass.channels[5] = 1;
    bass.channels[9] = 1;
    // Wider than 16 bits on purpose: the musician keeps only the low part, 0x2345.
    bass.bank = 0x12345;
    bass.program = 33;
    STYLE_PATCH& organ = g_style_patch_table.records[1];
    std::strcpy(organ.name, "Organ");
    organ.port = 2;
    organ.program = 17;

    CSong song;
    ASSERT_EQ(song.add_band_styles(1), 0);
    BAND_STYLE* b = &band(song, 0);
    ASSERT_EQ(song.add_musicians(b, 1, MUSICIAN_BASS, -1), 0);  // the type's default patch
    // The last argument is an index into the table; -1 asks for the type's default patch, which is
    // looked up by name.
    ASSERT_EQ(song.add_musicians(b, 1, MUSICIAN_RHYTHM_1, 1), 0);  // the chosen one
    ASSERT_EQ(song.add_musicians(b, 1, MUSICIAN_RHYTHM_1, -1), 0);  // "Acoustic Grand Piano": not in the table
    ASSERT_EQ(song.add_musicians(b, 1, MUSICIAN_MELODY, 0), 0);  // no lookup for types above 6
    ASSERT_EQ(song.add_musicians(b, 1, MUSICIAN_BASS, 2), 0);  // index past the table: none chosen

    // Read after the last addition; m[i] belongs to the i-th call above, counted from 0.
    const MUSICIAN_STYLE* m = b->lpmusicians();
    EXPECT_EQ(m[0].port, 3);
    EXPECT_EQ(m[0].channel, 5);
    EXPECT_EQ(m[0].bank, 0x2345);
    EXPECT_EQ(m[0].patch, 33);
    EXPECT_STREQ(m[1].style_patch, "Organ");
    EXPECT_EQ(m[1].port, 2);
    // No channel is marked for the organ, so the channel falls back to 0.
    EXPECT_EQ(m[1].channel, 0);
    EXPECT_EQ(m[1].patch, 17);
    // The default name is kept although the table does not know it; port, channel, bank and patch
    // stay 0.
    EXPECT_STREQ(m[2].style_patch, "Acoustic Grand Piano");
    EXPECT_EQ(m[2].port + m[2].channel + m[2].bank + m[2].patch, 0);
    EXPECT_STREQ(m[3].style_patch, "Fingered Bass");
    // The chosen name is stored, but the record's port 3 is not taken over, because this type
    // skips the lookup.
    EXPECT_EQ(m[3].port, 0);
    EXPECT_STREQ(m[4].style_patch, "Fingered Bass");
    EXPECT_EQ(m[4].port, 3);
    g_style_patch_table = saved;
}

TEST(StyleItems, ClearHarmonyVoices) {
    MUSICIAN_STYLE m{};
    HARMONY_COMPOSER_SETTINGS& h = m.harmony;
    // A fill of 7 tells cleared fields from untouched ones; a 16-bit field then reads 0x0707.
    std::memset(&h, 7, sizeof h);
    const uint8_t some[HARMONY_VOICES] = {1, 0, 1, 0, 0};
    // Voices 0 and 2 are marked. With the last argument false their other settings, such as the
    // transposition, are cleared along with the weights.
    CSong::clear_harmony_voices(&m, some, false);
    EXPECT_EQ(h.row_weights[0][7], 0);
    EXPECT_EQ(h.row_weights[1][0], 7);
    EXPECT_EQ(h.transpose[2], 0);
    EXPECT_EQ(h.skip_pct[1], 7);
    // The on switch survives even for a marked voice, and settings that belong to no single voice
    // stay as well.
    EXPECT_EQ(h.voice_on[0], 7);
    EXPECT_EQ(h.major_scale_weight, 7);

    const uint8_t all[HARMONY_VOICES] = {1, 1, 1, 1, 1};
    CSong::clear_harmony_voices(&m, all, true);  // weights only: the block stays
    EXPECT_EQ(h.row_weights[4][3], 0);
    EXPECT_EQ(h.time_shift[4], 0x0707);
    EXPECT_EQ(h.major_scale_weight, 7);

    // Marking all five voices resets the whole block to its defaults, which are not all zero: the
    // major scale weight becomes 20 and the high note 127.
    CSong::clear_harmony_voices(&m, all, false);
    EXPECT_EQ(h.time_shift[4], 0);
    EXPECT_EQ(h.chord_notes_weight, 0);
    EXPECT_EQ(h.major_scale_weight, 20);
    EXPECT_EQ(h.high_note, 127);
    EXPECT_EQ(h.low_note, 0);
    EXPECT_EQ(h.scale_change_pct, 0);
    // A null musician must simply be ignored.
    CSong::clear_harmony_voices(nullptr, all, false);
}

TEST(StyleCopies, DeepCopiesOwnTheirArraysAndLeavePoolsEmpty) {
    CSong song;
    build_store(song);
    MUSICIAN_STYLE& source = band(song, 0).musicians[1];
    // The source gets pools of its own, so that the empty pools of the copy mean something.
    ASSERT_EQ(song.build_groove_pool(&source), 0);
    ASSERT_GT(source.groove_pool_count(), 0);
    // One riff is flagged as compiled before the pool is built, since the check below needs a
    // source pool that is not empty.
    source.grooves[0].riffs[0].flags1 |= RIFF_F1_COMPILED;
    ASSERT_EQ(song.build_riff_pool(&source.grooves[0]), 0);

    MUSICIAN_STYLE copy{};
    ASSERT_EQ(song.copy_musician_style(copy, source), 0);
    // A plain copy keeps the id; fresh ids are a matter for the insertion functions.
    EXPECT_EQ(copy.id, source.id);
    EXPECT_EQ(copy.groove_pool_count(), 0);
    EXPECT_EQ(copy.grooves[0].riff_pool_count(), 0);
    EXPECT_GT(source.grooves[0].riff_pool_count(), 0);
    // Writing to the copy at the deepest level shows that the event arrays are not shared.
    copy.grooves[0].riffs[0].events[0].data1 = 99;
    EXPECT_NE(source.grooves[0].riffs[0].events[0].data1, 99);

    RIFF target{};
    ASSERT_EQ(song.add_riff_events(&target, 10), 0);
    ASSERT_EQ(song.copy_riff_events(&target, &source.grooves[1].riffs[0]), 0);
    // The target had ten events before, so the copy replaces them and does not append.
    EXPECT_EQ(target.event_count(), 3);
    EXPECT_EQ(target.events[1].clocks, 120u);
}

TEST(StyleCopies, InsertionClampsTheIndexAndTakesFreshIds) {
    CSong song;
    build_store(song);
    VORBIN_STYLE* g = &band(song, 0).musicians[0].grooves[0];
    ASSERT_EQ(song.add_riffs(g, 1), 0);  // 3 riffs
    // Taken by value, so the new name does not reach the riff in band 1. The id still equals that
    // riff's, and the two insertions below treat it differently.
    RIFF source = band(song, 1).musicians[0].grooves[1].riffs[0];
    set_style_text(source.name, "Pasted");
    uint32_t id = 0;
    // With three riffs in place, position 100 is cut back to 3, which appends.
    ASSERT_EQ(song.insert_riff_copy(g, source, 100, &id, false), 0);
    ASSERT_EQ(g->riff_count(), 4);
    EXPECT_STREQ(g->riffs[3].name, "Pasted");
    EXPECT_EQ(g->riffs[3].id, id);
    EXPECT_NE(id, source.id);
    EXPECT_EQ(g->riffs[3].event_count(), 3);

    // With keeping switched on the id is taken as it is, even though the riff it came from is
    // still in the store.
    ASSERT_EQ(song.insert_riff_copy(g, source, 1, &id, true), 0);
    EXPECT_STREQ(g->riffs[1].name, "Pasted");
    EXPECT_EQ(id, source.id);  // kept

    // A band style copied without keeping ids: every groove, transition and riff is new.
    std::set<uint32_t> before;
    for (BAND_STYLE& b : song.m_isr_song->band_styles)
        for (MUSICIAN_STYLE& m : b.musicians)
            for (auto* array : {&m.grooves, &m.transitions})
                for (VORBIN_STYLE& v : *array) {
                    before.insert(v.id);
                    for (RIFF& r : v.riffs) before.insert(r.id);
                }
    ASSERT_EQ(song.insert_band_style_copy(band(song, 1), 0, &id, false), 0);
    // Goes through all band styles and not just the new one, since the insertion also renews the
    // ids of items that were there before.
    for (BAND_STYLE& b : song.m_isr_song->band_styles)
        for (MUSICIAN_STYLE& m : b.musicians)
            for (auto* array : {&m.grooves, &m.transitions})
                for (VORBIN_STYLE& v : *array) {
                    EXPECT_FALSE(before.count(v.id));
                    for (RIFF& r : v.riffs) EXPECT_FALSE(before.count(r.id));
                }
    EXPECT_EQ(band(song, 0).id, id);
    // Inserting at 0 pushed the source from 1 to 2. The copy shares its GUID although its id is
    // new.
    EXPECT_EQ(std::memcmp(&band(song, 0).guid, &band(song, 2).guid, sizeof(GUID)), 0);
}

TEST(StyleCopies, DuplicateKeepsGuidAndDropsOutsideHarmonyReferences) {
    CSong song;
    build_store(song);
    BAND_STYLE& rock = band(song, 0);
    const uint32_t bass_id = rock.musicians[1].id;
    uint32_t id = 0;
    // Item 2 is the harmony musician, and the copy lands behind it at 3.
    ASSERT_EQ(song.duplicate_musician(&rock, 2, 3, &id), 0);
    ASSERT_EQ(rock.musician_count(), 4);
    EXPECT_EQ(rock.musicians[3].id, id);
    // Only the copy loses its source, because the bass is not part of what was duplicated; the
    // original keeps naming it.
    EXPECT_EQ(uint32_t{rock.musicians[3].harmony.source_musician_id}, 0u);
    EXPECT_EQ(uint32_t{rock.musicians[2].harmony.source_musician_id}, bass_id);

    ASSERT_EQ(song.duplicate_band_style(1, 0, &id), 0);
    EXPECT_EQ(band(song, 0).id, id);
    // The copy went in at 0, so the Jazz it was made from now stands at 2.
    EXPECT_EQ(std::memcmp(&band(song, 0).guid, &band(song, 2).guid, sizeof(GUID)), 0);
    EXPECT_STREQ(band(song, 0).name, "Jazz");

    // Each source index equals the count of its array and so is the first one past the end: band 0
    // is now a copy of Jazz, with two musicians and one transition on the first.
    struct Bad {
        const char* what;
        std::function<int()> op;
        int want;
    } bad[] = {
        {"riff", [&] { return song.duplicate_riff(&band(song, 0).musicians[0].grooves[0], 2, 0, &id); },
         ERR_INVALID_RIFF_INDEX},
        {"groove", [&] { return song.duplicate_vorbin_style(&band(song, 0).musicians[0], 2, 0, false, &id); },
         ERR_INVALID_VORBIN_STYLE_INDEX},
        {"transition", [&] { return song.duplicate_vorbin_style(&band(song, 0).musicians[0], 1, 0, true, &id); },
         ERR_INVALID_VORBIN_STYLE_INDEX},
        {"musician", [&] { return song.duplicate_musician(&band(song, 0), 2, 0, &id); },
         ERR_INVALID_MUSICIAN_STYLE_INDEX},
        {"band style", [&] { return song.duplicate_band_style(3, 0, &id); }, ERR_INVALID_BAND_STYLE_INDEX},
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(b.op(), b.want) << b.what;
        EXPECT_EQ(song.get_error_code(), b.want) << b.what;
    }
    EXPECT_EQ(song.m_isr_song->band_style_count(), 3);
}

TEST(StyleCopies, Moves) {
    struct Case {
        // The target is a slot counted before the item is taken out. With three riffs, 0 to 3 puts
        // A last, while the slots directly before and after an item leave it in place and give the
        // error for equal positions. So 3 is valid as a target but not as a source, and 4 is
        // neither.
        uint32_t from, to;
        int want;
        std::vector<std::string> order;
    } cases[] = {
        {0, 1, ERR_SOURCE_AND_DEST_IDX_ARE_EQUAL, {"A", "B", "C"}},
        {1, 1, ERR_SOURCE_AND_DEST_IDX_ARE_EQUAL, {"A", "B", "C"}},
        {0, 2, 0, {"B", "A", "C"}},
        {0, 3, 0, {"B", "C", "A"}},
        {2, 0, 0, {"C", "A", "B"}},
        {3, 0, ERR_INVALID_RIFF_INDEX, {"A", "B", "C"}},
        {0, 4, ERR_INVALID_RIFF_INDEX, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        CSong song;
        // The groove does not belong to the song, which only supplies ids and error codes here.
        VORBIN_STYLE v{};
        ASSERT_EQ(song.add_riffs(&v, 3), 0);
        const char* n[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) set_style_text(v.riffs[i].name, n[i]);
        const uint32_t id_of_a = v.riffs[0].id;
        EXPECT_EQ(song.move_riff(&v, c.from, c.to), c.want) << c.from << "->" << c.to;
        EXPECT_EQ(names(v.riffs), c.order) << c.from << "->" << c.to;
        for (const RIFF& r : v.riffs) {
            if (std::strcmp(r.name, "A") == 0) {
                // The id travels with the riff and is not renewed by a move.
                EXPECT_EQ(r.id, id_of_a);
            }
        }
    }
    CSong song;
    build_store(song);
    EXPECT_EQ(song.move_band_style(0, 2), 0);
    EXPECT_STREQ(band(song, 0).name, "Jazz");
    EXPECT_EQ(song.move_band_style(2, 0), ERR_INVALID_BAND_STYLE_INDEX);
    // Rock now stands at 1 after the move above, and its harmony musician goes from the last place
    // to the first.
    EXPECT_EQ(song.move_musician(&band(song, 1), 2, 0), 0);
    EXPECT_EQ(band(song, 1).musicians[0].composer_type, COMPOSER_HARMONY);
    // Slot 1 lies directly behind transition 0, so nothing would change.
    EXPECT_EQ(song.move_vorbin_style(&band(song, 1).musicians[0], 0, 1, true), ERR_SOURCE_AND_DEST_IDX_ARE_EQUAL);
    EXPECT_EQ(song.move_vorbin_style(&band(song, 1).musicians[0], 5, 1, false), ERR_INVALID_VORBIN_STYLE_INDEX);
}

TEST(StyleCopies, DeletionsAndMarkedSets) {
    CSong song;
    build_store(song);
    MUSICIAN_STYLE* m = &band(song, 0).musicians[0];
    ASSERT_EQ(song.add_grooves(m, 3), 0);  // 5 grooves
    const uint32_t keep1 = m->grooves[1].id, keep3 = m->grooves[3].id;
    // One byte for each groove, nonzero to delete. Grooves 0, 2 and 4 go, and the former 1 and 3
    // close up to 0 and 1 in their old order.
    const uint8_t marks[5] = {1, 0, 1, 0, 1};
    ASSERT_EQ(song.delete_grooves(m, marks), 0);
    ASSERT_EQ(m->groove_count(), 2);
    EXPECT_EQ(m->grooves[0].id, keep1);
    EXPECT_EQ(m->grooves[1].id, keep3);

    // Two grooves are left, so 2 is the first index past the end.
    EXPECT_EQ(song.delete_groove(m, 2), ERR_INVALID_VORBIN_STYLE_INDEX);
    EXPECT_EQ(song.delete_transition(m, 1), ERR_INVALID_VORBIN_STYLE_INDEX);
    EXPECT_EQ(song.delete_riff(&m->grooves[0], 2), ERR_INVALID_RIFF_INDEX);
    EXPECT_EQ(song.delete_band_style(2), ERR_INVALID_BAND_STYLE_INDEX);
    EXPECT_EQ(song.delete_meta_event(&song.m_isr_song->meta_event_streams[0], 3), ERR_INVALID_META_EVENT_INDEX);
    EXPECT_EQ(song.delete_meta_event_stream(1), ERR_INVALID_META_EVENT_STREAM_INDEX);

    ASSERT_EQ(song.delete_transition(m, 0), 0);  // the only one: array freed
    EXPECT_EQ(m->lptransitions(), nullptr);
    const uint8_t all[2] = {1, 1};
    ASSERT_EQ(song.delete_riffs(&m->grooves[0], all), 0);
    EXPECT_EQ(m->grooves[0].riff_count(), 0);
    ASSERT_EQ(song.delete_meta_event(&song.m_isr_song->meta_event_streams[0], 0), 0);
    // The entry behind the deleted one has moved to the front.
    EXPECT_EQ(song.m_isr_song->meta_event_streams[0].meta_events[0].kind, 4);
    ASSERT_EQ(song.delete_meta_event_stream(0), 0);
    EXPECT_EQ(song.m_isr_song->meta_event_stream_count(), 0);

    // Deleting a fill band style clears the references to it.
    ASSERT_EQ(song.delete_band_style(0), 0);
    // Jazz named Rock as its fill band style and has moved down to index 0 now that Rock is gone.
    EXPECT_EQ(band(song, 0).fill_band_style_id, 0u);
}

TEST(StyleCopies, FreeOperations) {
    CSong song;
    build_store(song);
    MUSICIAN_STYLE* m = &band(song, 0).musicians[0];
    ASSERT_EQ(song.build_groove_pool(m), 0);
    {
        test::BoxRecorder boxes;
        // Pool type 2 does not exist: the call reports this in a message box and leaves the pool
        // as it is.
        free_musician_style_pool(m, 2);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Invalid musician style pool type.");
        EXPECT_GT(m->groove_pool_count(), 0);
    }
    free_musician_style(m);
    // None of the counts can be negative, so a sum of 0 means that all three arrays are empty.
    EXPECT_EQ(m->groove_count() + m->transition_count() + m->groove_pool_count(), 0);
    // A null band style is accepted and does nothing.
    free_band_style(nullptr);
    CSong::free_band_styles(*song.m_isr_song);
    CSong::free_meta_event_streams(*song.m_isr_song);
    // Freeing also resets the store's pointers, so no stale address stays behind for the song's
    // own clean-up.
    EXPECT_EQ(song.m_isr_song->lpband_styles(), nullptr);
    EXPECT_EQ(song.m_isr_song->lpmeta_event_streams(), nullptr);
}

}  // namespace
