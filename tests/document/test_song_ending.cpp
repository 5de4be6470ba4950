// The song's ending follows the song's end: chords written past the ending on the song's
// last measure take it along, with the fill leading into it and the punch and loop ranges
// that ended with it, in the chord edit's own undo step; an ending with chords or another
// band style after it stays where the user put it.
#include "core/document/measure_chords.h"
#include "core/document/song_ending.h"
#include "core/model/chord_types.h"
#include "core/styles/style_item_defaults.h"
#include "document/song_undo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr uint32_t M = 480;   // a 4/4 measure
uint32_t measure(int one_based) { return static_cast<uint32_t>(one_based - 1) * M; }

// "Band" on measure 1, "Band Ending" (an ending) on measure 8, a chord on each of the
// eight measures, a fill on measure 7, punch and loop over the eight.
struct SongEnding : ::testing::Test {
    std::unique_ptr<CSong> owned;
    CSong* song_ptr = nullptr;
    CUndoManager* undo = nullptr;   // the song deletes it
    uint32_t band = 0, ending = 0;

    CSong& song() { return *song_ptr; }
    void SetUp() override { build(); }
    void build() {
        owned = std::make_unique<CSong>();
        song_ptr = owned.get();
        undo = give_song_undo(song());
        band = add_band("Band", 0);
        ending = add_band("Band Ending", BAND_IS_ENDING);
        place(band, 1);
        place(ending, 8);
        for (int m = 1; m <= 8; ++m) finish_chord_edit(song(), nullptr, measure(m), m % 2 ? "C" : "G7");
        song().set_drum_fill(measure(7), DRUM_FILL_HALF_MEASURE, 0);
        song().m_punch_in = song().m_loop_from = 0;
        song().m_punch_out = song().m_loop_to = measure(9) - 1;
    }
    uint32_t add_band(const char* name, uint8_t flags) {
        EXPECT_EQ(song().add_band_styles(1), 0);
        BAND_STYLE& b = song().m_isr_song->band_styles.back();
        set_style_text(b.name, name);
        b.flags |= flags;
        return b.id;
    }
    void place(uint32_t id, int one_based) {
        EVENT32* ev = song().m_band_style_list.insert_kind_at(measure(one_based), EV_BAND_STYLE, false);
        set_event_id(*ev, id);
    }
    // (1-based measure, id) of each band style change.
    std::vector<std::pair<int, uint32_t>> changes() {
        std::vector<std::pair<int, uint32_t>> out;
        CCompEventList& list = song().m_band_style_list;
        for (uint32_t i = 0; i < list.count(); ++i)
            if (list[i].status == EV_BAND_STYLE) out.emplace_back(list[i].clocks / M + 1, event_id(list[i]));
        return out;
    }
    int fill_measure() {
        CMeasureItemEventList& fills = song().m_drum_fill_list;
        for (uint32_t i = 0; i < fills.count(); ++i)
            if (fills[i].status == EV_MEASURE_ITEM) return fills[i].clocks / M + 1;
        return 0;
    }
    using Changes = std::vector<std::pair<int, uint32_t>>;
};

TEST_F(SongEnding, ChordsTypedPastItTakeItAlongInTheirUndoStep) {
    EXPECT_EQ(finish_chord_edit(song(), undo, measure(9), "F"), ChordEditResult::stored);
    EXPECT_EQ(changes(), (Changes{{1, band}, {9, ending}}));
    EXPECT_EQ(fill_measure(), 8);
    EXPECT_EQ(song().m_punch_out, measure(10) - 1);
    EXPECT_EQ(song().m_loop_to, measure(10) - 1);
    // A chord typed further on, past measures without chords, takes it there.
    EXPECT_EQ(finish_chord_edit(song(), undo, measure(12) + M / 2, "C"), ChordEditResult::stored);
    EXPECT_EQ(changes(), (Changes{{1, band}, {12, ending}}));
    EXPECT_EQ(fill_measure(), 11);
    EXPECT_EQ(song().m_punch_out, measure(13) - 1);
    // Each step comes back whole.
    EXPECT_EQ(undo->undo_name(), "Edit Chord");
    undo->undo();
    EXPECT_EQ(changes(), (Changes{{1, band}, {9, ending}}));
    undo->undo();
    EXPECT_EQ(changes(), (Changes{{1, band}, {8, ending}}));
    EXPECT_EQ(fill_measure(), 7);
    EXPECT_EQ(song().m_punch_out, measure(9) - 1);
    EXPECT_EQ(chord_exactly_at(song(), measure(9)), nullptr);
    undo->redo();
    EXPECT_EQ(changes(), (Changes{{1, band}, {9, ending}}));
}

TEST_F(SongEnding, ChordsEnteredOrDroppedPastItTakeItAlong) {
    EVENT32 am{};
    ASSERT_TRUE(parse_chord_name("Am", &am));
    set_chord_with_undo(song(), undo, measure(10), &am);   // the chord entry window's
    EXPECT_EQ(changes(), (Changes{{1, band}, {10, ending}}));
    // Measures 1-4 copied to 11-14.
    EXPECT_TRUE(drop_chords(song(), undo, measure(1), measure(5), measure(11), true));
    EXPECT_EQ(changes(), (Changes{{1, band}, {14, ending}}));
    EXPECT_EQ(fill_measure(), 13);
    undo->undo();
    EXPECT_EQ(changes(), (Changes{{1, band}, {10, ending}}));
}

TEST_F(SongEnding, AnEndingWhereTheSongGoesOnStays) {
    struct Case {
        const char* what;
        std::function<void(SongEnding&)> before;
        uint32_t typed_at;
    };
    const std::vector<Case> cases = {
        {"a chord in the ending's own measure", [](SongEnding&) {}, measure(8) + M / 2},
        {"placed where chords follow",
         [](SongEnding& t) { t.song().m_band_style_list.find_next_of_kind(measure(8), EV_BAND_STYLE)->clocks = measure(5); },
         measure(12)},
        {"a band style after it", [](SongEnding& t) { t.place(t.band, 9); }, measure(12)},
        {"no ending last",
         [](SongEnding& t) { set_event_id(*t.song().m_band_style_list.find_next_of_kind(measure(8), EV_BAND_STYLE), t.band); },
         measure(12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        c.before(*this);
        const Changes before = changes();
        EXPECT_EQ(finish_chord_edit(song(), undo, c.typed_at, "Dm"), ChordEditResult::stored);
        EXPECT_EQ(changes(), before);
        EXPECT_EQ(undo->m_undo_list[0]->type, UNDO_CHORDS) << "only the chords are recorded";
    }
}

TEST_F(SongEnding, DeletedChordsLeaveIt) {
    finish_chord_edit(song(), undo, measure(8), "");
    delete_chord_with_undo(song(), undo, measure(7));
    EXPECT_EQ(changes(), (Changes{{1, band}, {8, ending}}));
    const SONG_ENDING found = find_song_ending(song());
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.measure_end, measure(9));
}

}  // namespace
