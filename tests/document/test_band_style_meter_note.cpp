// What a band style load says when the band style's time signature is not that of the
// measures it plays on.
#include "core/document/band_style_loads.h"

#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The numerator counts quarter notes to the measure. A waltz_denominator of 0 stands for a band
// style without a time signature, and an empty note means that nothing is to be said.
struct METER_CASE {
    const char* name;
    std::vector<std::pair<int, int>> meters;    // (first measure, numerator) over quarter notes
    std::vector<std::pair<int, int>> changes;   // (first measure, band style index)
    int waltz_denominator;
    const char* note;
};

// Measure starts of a map whose signatures begin at the given 1-based measures.
uint32_t measure_start(const std::vector<std::pair<int, int>>& meters, int measure) {
    // A quarter note is 120 clocks. With {{1, 3}, {5, 4}}, measure 5 starts after four 3/4
    // measures, at 4 * 360 = 1440.
    uint32_t clock = 0;
    for (int m = 1; m < measure; ++m) {
        int numerator = 4;
        // The last signature that has begun by measure m wins, so the list must be in ascending
        // measure order. Measures before its first entry count as 4/4.
        for (const auto& [first, n] : meters)
            if (first <= m) numerator = n;
        clock += static_cast<uint32_t>(numerator) * 120;
    }
    return clock;
}

}  // namespace

TEST(BandStyleMeterNote, SaysSoWhereTheMeasuresAreInAnotherTimeSignature) {
    const METER_CASE cases[] = {
        {"3/4 measures", {{1, 3}}, {{1, 0}}, 4, ""},
        {"4/4 measures", {{1, 4}}, {{1, 0}}, 4, "\"Waltz\" is a 3/4 band style, loaded onto 4/4 measures (from measure 1)"},
        {"4/4 from measure 5", {{1, 3}, {5, 4}}, {{1, 0}}, 4,
         "\"Waltz\" is a 3/4 band style, loaded onto 4/4 measures (from measure 5)"},
        {"another style from measure 5", {{1, 3}, {5, 4}}, {{1, 0}, {5, 1}}, 4, ""},
        {"placed again on 6/4 later", {{1, 3}, {5, 6}}, {{1, 0}, {3, 1}, {5, 0}}, 4,
         "\"Waltz\" is a 3/4 band style, loaded onto 6/4 measures (from measure 5)"},
        {"no time signature of its own", {{1, 4}}, {{1, 0}}, 0, ""},
    };
    for (const METER_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        CSong song;
        for (const auto& [first, numerator] : c.meters)
            song.m_time_sig_list.append_time_sig(measure_start(c.meters, first), numerator, 4);
        // Measure numbers are brought up to date once the whole map is in, because the note names
        // a measure by number.
        song.m_time_sig_list.update_measure_numbers();
        ASSERT_EQ(song.add_band_styles(2), 0);
        BAND_STYLE& waltz = song.m_isr_song->band_styles[0];
        set_style_text(waltz.name, "Waltz");
        set_band_style_time_sig(waltz, 3, c.waltz_denominator);
        // Index 0 is the waltz and index 1 a second style that takes over from it. That is why 4/4
        // from measure 5 gives no note once the other style starts there.
        for (const auto& [first, index] : c.changes)
            if (EVENT32* ev = song.m_band_style_list.insert_kind_at(measure_start(c.meters, first), EV_BAND_STYLE, false))
                set_event_id(*ev, song.m_isr_song->band_styles[static_cast<std::size_t>(index)].id);
        EXPECT_EQ(band_style_meter_note(song, waltz), c.note);
    }
}
