// Dropping, copying, pasting and renaming style items as the style tree does it, each
// change undone again: the store is back as it was and no id is held twice.
#include "core/styleeditor/style_tree_edits.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/styleeditor/style_editor_rules.h"
#include "core/fileio/CCopyBuffer.h"
#include "document/song_undo.h"
#include "document/style_store_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Edits a small named store by item id and checks three things after each edit: the resulting
// order, the unique ids and the way back by undo. A drop or paste looks up the source and target
// ids, changes the store and returns the outcome, the id of the item at its new place and hints
// for the caller. Every test compares with a text snapshot taken in SetUp, so a test that changes
// the store or the snapshot's contents first must take it again. Since each successful check ends
// with an undo, several edits can follow one another from the same state.
class StyleTreeEdits : public ::testing::Test {
protected:
    void SetUp() override {
        undo = give_song_undo(song);
        ASSERT_TRUE(fill_style_store(song, {2, 2, 2, 2, 3}));
        name_riffs_by_place(song);   // orders read as names
        // Track ids are 10 for the first and 11 for the second musician of each band style, so a
        // test can tell a kept track from a cleared one, which is 0.
        for (BAND_STYLE& b : song.m_isr_song->band_styles)
            for (std::size_t m = 0; m < b.musicians.count(); ++m) b.musicians[m].track_id = 10 + std::uint32_t(m);
        // Taken last, when the names and track ids are in place. Otherwise an undo would never
        // match it.
        before = snapshot();
    }

    BAND_STYLE& band(int b) { return song.m_isr_song->band_styles[std::size_t(b)]; }
    MUSICIAN_STYLE& musician(int b, int m) { return band(b).musicians[std::size_t(m)]; }
    VORBIN_STYLE& groove(int m, int g) { return musician(0, m).grooves[std::size_t(g)]; }
    VORBIN_STYLE& transition(int m, int t) { return musician(0, m).transitions[std::size_t(t)]; }

    template <class Array>
    static std::string names(const Array& a) { return style_item_names(a); }
    // The flag is read at each call, so before must be taken again whenever vorbin_ids changes.
    std::string snapshot() { return style_store_snapshot(song, vorbin_ids); }

    bool ids_unique() {
        // The song's own id is in the set from the start, because drops address the song by id
        // just like its items.
        std::set<std::uint32_t> ids{song.m_song_id};
        bool unique = true;
        // The insert stands before the &&, so every id is entered even after a duplicate was
        // found.
        auto add = [&](std::uint32_t id) { unique = ids.insert(id).second && unique; };
        for (const BAND_STYLE& b : song.m_isr_song->band_styles) {
            add(b.id);
            for (const MUSICIAN_STYLE& m : b.musicians) {
                add(m.id);
                for (auto* list : {&m.grooves, &m.transitions})
                    for (const VORBIN_STYLE& v : *list) {
                        add(v.id);
                        for (const RIFF& r : v.riffs) add(r.id);
                    }
            }
        }
        return unique;
    }

    // The change was one undo step: undoing it gives the store back.
    void expect_one_undo_restores(const std::string& name) {
        EXPECT_TRUE(ids_unique());
        ASSERT_EQ(undo->undo_count(), 1);
        EXPECT_EQ(undo->undo_name(), name);
        EXPECT_EQ(undo->undo(), 0);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(ids_unique());
    }

    CSong song;
    CUndoManager* undo = nullptr;
    std::string before;
    // A musician entering a band style renumbers every groove, transition and riff of
    // the store, and undoing the band style gives back only its own.
    bool vorbin_ids = true;
};

// An item fits on a sibling or on its parent's level and nowhere else. The song cannot be dragged
// at all, even onto its own level.
TEST(StyleDropLevels, AnItemLandsOnItsOwnLevelOrTheOneAbove) {
    const struct { int drag, target; bool fits; } cases[] = {
        {STYLE_LEVEL_SONG, STYLE_LEVEL_SONG, false},          {STYLE_LEVEL_BAND_STYLE, STYLE_LEVEL_SONG, true},
        {STYLE_LEVEL_BAND_STYLE, STYLE_LEVEL_BAND_STYLE, true}, {STYLE_LEVEL_BAND_STYLE, STYLE_LEVEL_MUSICIAN, false},
        {STYLE_LEVEL_MUSICIAN, STYLE_LEVEL_SONG, false},      {STYLE_LEVEL_VORBIN, STYLE_LEVEL_MUSICIAN, true},
        {STYLE_LEVEL_RIFF, STYLE_LEVEL_MUSICIAN, false},      {STYLE_LEVEL_RIFF, STYLE_LEVEL_VORBIN, true},
        {STYLE_LEVEL_RIFF, STYLE_LEVEL_RIFF, true},           {STYLE_LEVEL_NONE, STYLE_LEVEL_NONE, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(style_drop_level_fits(c.drag, c.target), c.fits) << c.drag << " on " << c.target;
}

// Dropped on a sibling, the riff goes in front of it; dropped on the groove, it goes last. Moving
// A onto C therefore gives B,A,C. A move that would change nothing is refused and leaves no undo
// step.
TEST_F(StyleTreeEdits, RiffMovesLandBeforeTheTargetOrLastAndNoOpsAreRefused) {
    const struct {
        int riff;
        int target;    // a riff's index, or -1 for the groove
        const char* order;  // empty: refused
    } cases[] = {
        {0, 2, "B,A,C"}, {0, -1, "B,C,A"}, {2, 0, "C,A,B"},
        {2, -1, ""},   // the last riff onto its groove
        {0, 1, ""},    // onto its next sibling
        {1, 1, ""},    // onto itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.riff) + " onto " + std::to_string(c.target));
        VORBIN_STYLE& g = groove(0, 0);
        // Both ids are read before the drop, since the indexes name other riffs once the order has
        // changed.
        const std::uint32_t id = g.riffs[std::size_t(c.riff)].id;
        const std::uint32_t target = c.target < 0 ? g.id : g.riffs[std::size_t(c.target)].id;
        const STYLE_EDIT_RESULT r = drop_style_item(song, id, target, false);
        if (!*c.order) {
            EXPECT_EQ(r.outcome, STYLE_EDIT_OUTCOME::REFUSED);
            EXPECT_EQ(undo->undo_count(), 0);
            EXPECT_EQ(snapshot(), before);
            continue;
        }
        ASSERT_EQ(r.outcome, STYLE_EDIT_OUTCOME::DONE);
        EXPECT_EQ(r.id, id);   // a moved riff keeps its id
        // Read again from the store and not through g, so the check sees the groove as it stands
        // after the edit.
        EXPECT_EQ(names(groove(0, 0).riffs), c.order);
        EXPECT_FALSE(r.items_hint);
        expect_one_undo_restores("Move Riff");
    }
}

// Grooves and transitions hang on the same musician but are ordered apart. Last means last in the
// item's own list, so a moved groove cannot end up behind a transition.
TEST_F(StyleTreeEdits, GroovesMovedOntoTheirMusicianStayBeforeTheTransitions) {
    // The last groove onto its musician would stay where it is.
    EXPECT_EQ(drop_style_item(song, groove(0, 1).id, musician(0, 0).id, false).outcome, STYLE_EDIT_OUTCOME::REFUSED);
    // The last transition likewise.
    EXPECT_EQ(drop_style_item(song, transition(0, 1).id, musician(0, 0).id, false).outcome,
              STYLE_EDIT_OUTCOME::REFUSED);
    EXPECT_EQ(undo->undo_count(), 0);

    // The id is kept because groove(0, 0) names the other groove after the move.
    const std::uint32_t first = groove(0, 0).id;
    ASSERT_EQ(drop_style_item(song, first, musician(0, 0).id, false).outcome, STYLE_EDIT_OUTCOME::DONE);
    EXPECT_EQ(names(musician(0, 0).grooves), "Groove 1.1.2,Groove 1.1.1");
    EXPECT_EQ(names(musician(0, 0).transitions), "Transition 1.1.1,Transition 1.1.2");
    expect_one_undo_restores("Move Groove");
}

// The target's list decides what the item becomes. It gets a new id even when moved, unlike a riff
// moved within its groove, so callers must go on with r.id.
TEST_F(StyleTreeEdits, AGrooveDroppedOnATransitionBecomesOneBeforeIt) {
    for (const bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copy" : "move");
        const std::uint32_t id = groove(0, 0).id;
        const STYLE_EDIT_RESULT r = drop_style_item(song, id, transition(0, 1).id, copy);
        ASSERT_EQ(r.outcome, STYLE_EDIT_OUTCOME::DONE);
        EXPECT_NE(r.id, id);
        EXPECT_EQ(names(musician(0, 0).transitions), "Transition 1.1.1,Groove 1.1.1,Transition 1.1.2");
        // The target was at index 1, so the new transition takes that place and pushes it to 2.
        EXPECT_EQ(transition(0, 1).id, r.id);
        EXPECT_EQ(names(transition(0, 1).riffs), "A,B,C");   // with its riffs
        EXPECT_EQ(names(musician(0, 0).grooves), copy ? "Groove 1.1.1,Groove 1.1.2" : "Groove 1.1.2");
        // The step is named after what was dragged, a groove, and not after what it has become.
        expect_one_undo_restores(copy ? "Copy Groove" : "Move Groove");
    }
}

// A copy onto the item itself is allowed, while the same move is refused, because a copy does
// change the store.
TEST_F(StyleTreeEdits, RiffsCopiedOntoThemselvesOrMovedToAnotherGroove) {
    const std::uint32_t b = groove(0, 0).riffs[1].id;
    STYLE_EDIT_RESULT r = drop_style_item(song, b, b, true);
    ASSERT_EQ(r.outcome, STYLE_EDIT_OUTCOME::DONE);
    EXPECT_EQ(names(groove(0, 0).riffs), "A,B,B,C");
    EXPECT_EQ(groove(0, 0).riffs[1].id, r.id);   // the copy, just before the original
    EXPECT_EQ(groove(0, 0).riffs[2].id, b);
    expect_one_undo_restores("Copy Riff");

    // Onto a riff of another musician's groove: before it, gone from its own groove.
    r = drop_style_item(song, b, groove(1, 1).riffs[0].id, false);
    ASSERT_EQ(r.outcome, STYLE_EDIT_OUTCOME::DONE);
    EXPECT_EQ(names(groove(0, 0).riffs), "A,C");
    // The target groove has riffs with the same names, so its first B is the moved one and the
    // later B its own.
    EXPECT_EQ(names(groove(1, 1).riffs), "B,A,B,C");
    EXPECT_EQ(groove(1, 1).riffs[0].id, r.id);
    expect_one_undo_restores("Move Riff");
}

// A track belongs to one musician, so a copy starts without one. A move within the band style
// keeps both the id and the track.
TEST_F(StyleTreeEdits, MusiciansCopiedLoseTheirTrackAndMovedWithinTheirBandKeepIt) {
    // The ids of grooves, transitions and riffs are left out of the snapshot here, so the one from
    // SetUp no longer compares and is taken again.
    vorbin_ids = false;
    before = snapshot();
    // Copied within the band style.
    STYLE_EDIT_RESULT r = drop_style_item(song, musician(0, 1).id, musician(0, 0).id, true);
    ASSERT_EQ(r.outcome, STYLE_EDIT_OUTCOME::DONE);
    EXPECT_EQ(musician(0, 0).id, r.id);
    EXPECT_STREQ(musician(0, 0).name, "Musician 1.2");
    EXPECT_EQ(musician(0, 0).track_id, 0u);
    // The copy went in front of both musicians, so the original, which was at index 1, is now at 2
    // and still has track 11.
    EXPECT_EQ(musician(0, 2).track_id, 11u);
    EXPECT_TRUE(r.items_hint && r.display_hint);
    expect_one_undo_restores("Copy Musician");

    // Copied to the other band style (last there).
    r = drop_style_item(song, musician(0, 1).id, band(1).id, true);
    ASSERT_EQ(r.outcome, STYLE_EDIT_OUTCOME::DONE);
    EXPECT_EQ(musician(1, 2).id, r.id);
    EXPECT_EQ(musician(1, 2).track_id, 0u);
    EXPECT_EQ(band(0).musicians.count(), 2u);
    expect_one_undo_restores("Copy Musician");

    // Moved within its band style.
    const std::uint32_t id = musician(0, 0).id;
    // Dropped on its own band style the first musician goes last, from index 0 to 1.
    r = drop_style_item(song, id, band(0).id, false);
    ASSERT_EQ(r.outcome, STYLE_EDIT_OUTCOME::DONE);
    EXPECT_EQ(musician(0, 1).id, id);
    EXPECT_EQ(musician(0, 1).track_id, 10u);
    expect_one_undo_restores("Move Musician");
}

// A copied band style gets a new id and a new guid, and its musicians lose their tracks. The
// original moves one place down and keeps its own.
TEST_F(StyleTreeEdits, ABandStyleCopyIsABandStyleOfItsOwn) {
    // Copied by value, since band(0) is the new band style once the drop is done.
    const GUID guid = band(0).guid;
    const STYLE_EDIT_RESULT r = drop_style_item(song, band(0).id, band(0).id, true);
    ASSERT_EQ(r.outcome, STYLE_EDIT_OUTCOME::DONE);
    ASSERT_EQ(song.m_isr_song->band_styles.count(), 3u);
    EXPECT_EQ(band(0).id, r.id);
    EXPECT_NE(std::memcmp(&band(0).guid, &guid, sizeof guid), 0);
    EXPECT_EQ(musician(0, 0).track_id, 0u);
    EXPECT_EQ(musician(1, 0).track_id, 10u);   // the original
    EXPECT_FALSE(r.items_hint);
    expect_one_undo_restores("Copy Band Style");

    const STYLE_EDIT_RESULT moved = drop_style_item(song, band(0).id, song.m_song_id, false);
    ASSERT_EQ(moved.outcome, STYLE_EDIT_OUTCOME::DONE);
    EXPECT_STREQ(band(1).name, "Band 1");
    // The hint is set for the move but not for the copy, so it depends on the kind of edit and not
    // only on the level of the item.
    EXPECT_TRUE(moved.items_hint);
    expect_one_undo_restores("Move Band Style");
}

// An edit that cannot be undone is not made. The undo is set up before the store is touched, which
// is why the snapshot still matches.
TEST_F(StyleTreeEdits, WithoutUndoNothingIsDropped) {
    song.m_undo_manager = nullptr;
    const STYLE_EDIT_RESULT r = drop_style_item(song, groove(0, 0).riffs[0].id, groove(0, 0).id, false);
    // Put back before the checks, so the last drop fails for its unknown id and not for the
    // missing undo manager.
    song.m_undo_manager = undo;
    EXPECT_EQ(r.outcome, STYLE_EDIT_OUTCOME::FAILED);
    EXPECT_EQ(r.error, ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "Unable to set undo.");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(drop_style_item(song, 999999, groove(0, 0).id, false).error, ERR_UNABLE_TO_GET_TREE_ITEM_DATA);
}

// A paste takes a selected sibling or parent to find the right list, then appends. This differs
// from a drop, which goes in front of a sibling.
TEST_F(StyleTreeEdits, PastesLandWhereTheSelectionTakesThem) {
    CCopyBuffer clipboard;
    vorbin_ids = false;
    before = snapshot();
    // A musician pasted on a musician goes last in that musician's band style.
    ASSERT_TRUE(copy_style_item(song, clipboard, musician(1, 0).id));
    STYLE_EDIT_RESULT r = paste_style_item(song, clipboard, musician(0, 0).id);
    ASSERT_EQ(r.outcome, STYLE_EDIT_OUTCOME::DONE);
    EXPECT_EQ(musician(0, 2).id, r.id);
    EXPECT_STREQ(musician(0, 2).name, "Musician 2.1");
    EXPECT_EQ(musician(0, 2).track_id, 0u);
    EXPECT_TRUE(r.items_hint);
    expect_one_undo_restores("Paste Musician");

    // A transition pasted on a musician goes after its last transition.
    musician(0, 0).grooves.erase(0);
    before = snapshot();
    ASSERT_TRUE(copy_style_item(song, clipboard, transition(1, 0).id));
    r = paste_style_item(song, clipboard, musician(0, 0).id);
    ASSERT_EQ(r.outcome, STYLE_EDIT_OUTCOME::DONE);
    EXPECT_EQ(names(musician(0, 0).transitions), "Transition 1.1.1,Transition 1.1.2,Transition 1.2.1");
    EXPECT_FALSE(r.items_hint);
    expect_one_undo_restores("Paste Transition");

    // Nothing for a clipboard content that does not fit.
    EXPECT_EQ(paste_style_item(song, clipboard, groove(0, 0).riffs[0].id).outcome, STYLE_EDIT_OUTCOME::NOTHING);
    EXPECT_EQ(paste_style_item(song, clipboard, song.m_song_id).outcome, STYLE_EDIT_OUTCOME::NOTHING);
}

// A pasted band style must not share its identity or point at others, so it has a new guid, its
// fill is cleared to 0 and its musicians have no track.
TEST_F(StyleTreeEdits, APastedBandStyleHasANewGuidNoFillAndNoTracks) {
    CCopyBuffer clipboard;
    band(0).fill_band_style_id = band(1).id;
    before = snapshot();
    ASSERT_TRUE(copy_style_item(song, clipboard, band(0).id));
    // The refused copy leaves the clipboard as it was, so the band style copied just before can
    // still be pasted.
    EXPECT_FALSE(copy_style_item(song, clipboard, song.m_song_id));   // the song copies nothing
    EXPECT_EQ(clipboard.m_content_type, CCopyBuffer::CONTENT_BAND_STYLE);
    for (int pasted = 0; pasted < 2; ++pasted) {   // the clipboard keeps its content
        const STYLE_EDIT_RESULT r = paste_style_item(song, clipboard, song.m_song_id);
        ASSERT_EQ(r.outcome, STYLE_EDIT_OUTCOME::DONE);
        EXPECT_EQ(band(2 + pasted).id, r.id);
    }
    // Taken only after both pastes, because a reference from before the second one might not
    // outlive the growth of the array.
    BAND_STYLE& pasted = band(2);
    EXPECT_STREQ(pasted.name, "Band 1");
    EXPECT_EQ(pasted.fill_band_style_id, 0u);
    EXPECT_NE(std::memcmp(&pasted.guid, &band(0).guid, sizeof(GUID)), 0);
    // Two pastes of the same content must differ from each other too, so the guid is made at each
    // paste and not once at the copy.
    EXPECT_NE(std::memcmp(&pasted.guid, &band(3).guid, sizeof(GUID)), 0);
    EXPECT_EQ(pasted.musicians[0].track_id, 0u);
    EXPECT_TRUE(ids_unique());
    // One call with 1 takes back both pastes, although each was a step of its own.
    EXPECT_EQ(undo->undo(1), 0);
    EXPECT_EQ(snapshot(), before);
}

// The solo is dropped on the way through the clipboard, so a paste cannot silence other riffs. The
// mute is carried over, and the source keeps both flags.
TEST_F(StyleTreeEdits, ASoloedRiffPastesUnsoloedAndKeepsItsOwnSolo) {
    CCopyBuffer clipboard;
    RIFF& riff = groove(0, 0).riffs[0];
    riff.flags2 = RIFF_F2_SOLO | RIFF_F2_MUTED;
    before = snapshot();
    ASSERT_TRUE(copy_style_item(song, clipboard, riff.id));
    EXPECT_EQ(groove(0, 0).riffs[0].flags2, RIFF_F2_SOLO | RIFF_F2_MUTED);
    const STYLE_EDIT_RESULT r = paste_style_item(song, clipboard, groove(0, 0).riffs[2].id);
    ASSERT_EQ(r.outcome, STYLE_EDIT_OUTCOME::DONE);
    // The selected riff was the last of three, so the pasted one follows it at index 3.
    EXPECT_EQ(groove(0, 0).riffs[3].id, r.id);
    EXPECT_EQ(groove(0, 0).riffs[3].flags2, RIFF_F2_MUTED);
    expect_one_undo_restores("Paste Riff");
}

TEST(StylePasteFits, WhatEachLevelTakes) {
    using C = CCopyBuffer;
    // In these rows a level takes what belongs directly below it, and a riff also takes a riff.
    // Song data fits nowhere, not even on the song.
    const struct { int level; std::uint32_t content; bool fits; } cases[] = {
        {STYLE_LEVEL_NONE, C::CONTENT_BAND_STYLE, false}, {STYLE_LEVEL_SONG, C::CONTENT_BAND_STYLE, true},
        {STYLE_LEVEL_SONG, C::CONTENT_MUSICIAN_STYLE, false}, {STYLE_LEVEL_BAND_STYLE, C::CONTENT_MUSICIAN_STYLE, true},
        {STYLE_LEVEL_BAND_STYLE, C::CONTENT_VORBIN_STYLE, false}, {STYLE_LEVEL_MUSICIAN, C::CONTENT_VORBIN_STYLE, true},
        {STYLE_LEVEL_MUSICIAN, C::CONTENT_BAND_STYLE, false}, {STYLE_LEVEL_VORBIN, C::CONTENT_RIFF, true},
        {STYLE_LEVEL_RIFF, C::CONTENT_RIFF, true}, {STYLE_LEVEL_RIFF, C::CONTENT_VORBIN_STYLE, false},
        {STYLE_LEVEL_SONG, C::CONTENT_SONG_DATA, false},
    };
    for (const auto& c : cases) EXPECT_EQ(style_paste_fits(c.level, c.content), c.fits) << c.level << "/" << c.content;
}

// The limit depends on the level: 32 bytes for a riff, 64 for a groove or transition, none for the
// song's title.
TEST_F(StyleTreeEdits, RenamesKeepWhatTheFieldHolds) {
    const std::string forty(40, 'x');
    EXPECT_EQ(style_name_fitted(STYLE_LEVEL_RIFF, forty), std::string(32, 'x'));
    EXPECT_EQ(style_name_fitted(STYLE_LEVEL_VORBIN, std::string(70, 'g')).size(), 64u);
    EXPECT_EQ(style_name_fitted(STYLE_LEVEL_SONG, std::string(300, 's')).size(), 300u);
    // A two-byte character across the limit goes whole.
    EXPECT_EQ(style_name_fitted(STYLE_LEVEL_RIFF, std::string(31, 'x') + "\xC3\xA9"), std::string(31, 'x'));

    // The rename applies the same limit itself, so callers may pass a name of any length.
    ASSERT_TRUE(rename_style_item(song, groove(0, 0).riffs[0].id, forty));
    EXPECT_EQ(std::string(groove(0, 0).riffs[0].name), std::string(32, 'x'));
    ASSERT_TRUE(rename_style_item(song, song.m_song_id, "Song"));
    EXPECT_EQ(song.m_title, "Song");
    // An unknown id returns false and leaves everything as it was, so a caller can rename without
    // looking the item up first.
    EXPECT_FALSE(rename_style_item(song, 999999, "x"));
    EXPECT_EQ(undo->undo_count(), 0);   // renaming records nothing
}

}  // namespace
