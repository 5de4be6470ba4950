// The transport bar's texts and tempo rules, without a window.
#include "core/app/transport_readouts.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

// Dashes are right-aligned to each field's width, 10 for position and time, 5 for clock source, 3
// for tempo and 13 for key, so the bar keeps its layout without a song.
TEST(TransportReadouts, NoSongShowsDashesInEachFieldsWidth) {
    EXPECT_EQ(readout_position(nullptr), "       ---");
    EXPECT_EQ(readout_time(nullptr, false, 0), "       ---");
    EXPECT_EQ(readout_clock_source(nullptr), "  ---");
    EXPECT_EQ(readout_tempo(nullptr, 0), "---");
    EXPECT_EQ(readout_key(nullptr, -1, -1, -1), "          ---");
    std::string a, b;
    readout_selection(nullptr, true, a, b);
    EXPECT_EQ(a + b, "       ---       ---");
    readout_punch(nullptr, a, b);
    EXPECT_EQ(a + b, "       ---       ---");
    readout_loop(nullptr, a, b);
    EXPECT_EQ(a + b, "       ---       ---");
}

// The result stays within 20 to 300 and a fraction is cut off, not rounded. Empty text lands on
// the lower bound too.
TEST(TransportReadouts, TypedTempoIsClamped) {
    EXPECT_EQ(typed_tempo("500"), 300);
    EXPECT_EQ(typed_tempo("7"), 20);
    EXPECT_EQ(typed_tempo(""), 20);
    EXPECT_EQ(typed_tempo("-5"), 20);
    EXPECT_EQ(typed_tempo("133.7"), 133);
}

TEST(TransportReadouts, TimesAndKeys) {
    // 3,725,500 ms is 1 h 2 min 5.5 s.
    EXPECT_EQ(elapsed_time_text(3725500), "2:05.500");   // the hour is dropped
    EXPECT_EQ(elapsed_time_text(0), "0:00.000");
    // Each byte is one field, highest byte first; the first field is not zero-padded, the others
    // take two digits.
    EXPECT_EQ(smpte_time_text(0x01020304), "1:02:03:04");
    // The last argument picks flat or sharp spelling for the same note 10.
    EXPECT_EQ(key_signature_text(10, 5, true), "Bb Minor");
    EXPECT_EQ(key_signature_text(10, 5, false), "A# Minor");
    // Notes fold into one octave: 14 - 12 = 2, which is D.
    EXPECT_EQ(key_signature_text(14, 0, false), "D Major");
}

TEST(TransportReadouts, RightEndOnlyInAWideEnoughBar) {
    EXPECT_EQ(right_end_x(700, 2, 0, 40), -1);
    EXPECT_EQ(right_end_x(1000, 2, 0, 40), 998 - 40);
    EXPECT_EQ(right_end_x(1000, 2, 5, 40), 998 - 45);
    // 780 - 2 - 40 gives 738, which is raised to 761.
    EXPECT_EQ(right_end_x(780, 2, 0, 40), 761);   // never left of the background's own end
}

TEST(TransportReadouts, SelectionPunchAndLoopOfASong) {
    CSong song;
    song.m_select_from = 0;
    song.m_select_to = 480;
    std::string from, to;
    readout_selection(&song, true, from, to);
    EXPECT_EQ(from, right_aligned(song.m_time_sig_list.clocks_to_text(0), 10));
    EXPECT_EQ(to, right_aligned(song.m_time_sig_list.clocks_to_text(480), 10));
    readout_selection(&song, false, from, to);
    // With false the end shown is the last clock inside the selection, 480 - 1.
    EXPECT_EQ(to, right_aligned(song.m_time_sig_list.clocks_to_text(479), 10));

    song.m_loop_from = 0;
    song.m_loop_to = 959;
    song.m_looping_disabled = 0;
    readout_loop(&song, from, to);
    // Loop and punch ends are stored inclusive, so 959 is shown as 960.
    EXPECT_EQ(to, right_aligned(song.m_time_sig_list.clocks_to_text(960), 10));
    song.m_looping_disabled = 1;
    readout_loop(&song, from, to);
    EXPECT_EQ(from, "   Looping");
    EXPECT_EQ(to, "  Disabled");

    song.m_punch_in = 480;
    song.m_punch_out = 959;
    readout_punch(&song, from, to);
    EXPECT_EQ(from, right_aligned(song.m_time_sig_list.clocks_to_text(480), 10));
    EXPECT_EQ(to, right_aligned(song.m_time_sig_list.clocks_to_text(960), 10));
}

TEST(TransportReadouts, TempoAndKeyAtThePositionOrAsReported) {
    CSong song;
    song.m_tempo_list.set_tempo_at(0, 133);
    EXPECT_EQ(readout_tempo(&song, 0), "133");
    // A reported tempo above zero wins over the song's tempo list; zero falls back to it.
    EXPECT_EQ(readout_tempo(&song, 95), " 95");
    EXPECT_EQ(readout_key(&song, 2, 0, 0), "D Major");
    EXPECT_EQ(readout_key(&song, 14, 12, 1), "D Minor");
    EXPECT_EQ(readout_clock_source(&song), "Int");
    song.m_sync_settings.clock_source = 1;
    EXPECT_EQ(readout_clock_source(&song), "SMPTE");
    song.m_sync_settings.clock_source = 2;
    EXPECT_EQ(readout_clock_source(&song), "Int");
}
