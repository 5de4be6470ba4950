#pragma once
// A small song for the main composer: one band style with one musician whose one
// groove holds two hand-made riffs compiled by the riff compiler, and a chord
// progression over eight 4/4 measures.
#include "core/compose/CMainComposer.h"
#include "compose/band_song.h"
#include "core/model/CChordEventList.h"
#include "core/model/CKeySigEventList.h"
#include "core/model/CTempoEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/styles/CRiffCompiler.h"
#include "core/song/CSong.h"
#include "core/styles/default_voicings.h"
#include "core/styles/voicing_tables.h"

#include <cstring>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace mc {

inline EVENT32 note(uint32_t clocks, uint8_t number, uint16_t dur, uint8_t velocity = 100) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = EV_NOTE_ON;
    e.data1 = number;
    e.data2 = velocity;
    e.dur = dur;
    return e;
}

inline void load_riff(RIFF& r, const std::vector<EVENT32>& events, uint32_t length, uint8_t compile_kind) {
    ASSERT_NO_THROW(band::load_riff(r, events, length, compile_kind));
}

// The chord of each measure: (root, type, bass).
using CHORD_ROW = band::CHORD_ROW;
inline const std::vector<CHORD_ROW> progression = {
    {0, CHORD_MAJOR, 0}, {9, CHORD_MINOR, 9}, {5, CHORD_MAJOR, 5}, {7, CHORD_7, 7},
    {0, CHORD_MAJOR, 4}, {2, CHORD_M7, 2},     {7, CHORD_7, 7},    {0, CHORD_MAJOR, 0},
};

// The built-in voicing table, as start-up loads it.
inline void ensure_default_voicings() { ASSERT_NO_THROW(band::ensure_default_voicings()); }

struct SmallSong {
    std::unique_ptr<CSong> song = std::make_unique<CSong>();
    CCompEventList musicians;
    BAND_STYLE* band = nullptr;
    MUSICIAN_STYLE* musician = nullptr;

    explicit SmallSong(int musician_type = MUSICIAN_BASS) {
        ensure_default_voicings();
        CSong& s = *song;
        EXPECT_EQ(s.add_band_styles(1), 0);
        band = &s.m_isr_song->band_styles[0];
        band->flags = 0;
        EXPECT_EQ(s.add_musicians(band, 1, musician_type, -1), 0);
        musician = &band->musicians[0];
        EXPECT_EQ(s.add_grooves(musician, 1), 0);
        VORBIN_STYLE& groove = musician->grooves[0];
        EXPECT_EQ(s.add_riffs(&groove, 2), 0);
        if (musician_type == MUSICIAN_BASS) {
            // Root, third, fifth, sixth walking line; then a two-beat root-fifth figure.
            load_riff(groove.riffs[0], {note(0, 36, 100), note(120, 40, 100), note(240, 43, 100), note(360, 45, 100)},
                      480, COMPILE_KIND_FIXUP);
            load_riff(groove.riffs[1], {note(0, 36, 220), note(240, 43, 220)}, 480, COMPILE_KIND_FIXUP);
        } else {
            // Four-voice chords on beats one and three; then an arpeggio up the voicing.
            load_riff(groove.riffs[0],
                      {note(0, 60, 200), note(0, 64, 200), note(0, 67, 200), note(0, 72, 200), note(240, 60, 200),
                       note(240, 64, 200), note(240, 67, 200), note(240, 72, 200)},
                      480, 7);
            load_riff(groove.riffs[1], {note(0, 60, 470), note(120, 64, 350), note(240, 67, 230), note(360, 72, 110)},
                      480, 3);
        }
        s.m_band_style_list.append_band_style(0, band->id);
        musicians.append_musician_style(0, musician->id);
        s.m_tempo_list.ensure_default_tempo();
        s.m_time_sig_list.ensure_start_time_sig();
        s.m_key_sig_list.ensure_start_key_sig();
        for (std::size_t m = 0; m < progression.size(); ++m) add_chord(static_cast<uint32_t>(m * 480), progression[m]);
    }

    void add_chord(uint32_t clock, const CHORD_ROW& c) { band::add_chord(song->m_chord_list, clock, c); }

    void fill(CComposerCore& c, uint32_t from = 0, uint32_t thru = 8 * 480 - 1) {
        CSong& s = *song;
        c.m_song = &s;
        c.m_from = from;
        c.m_thru = thru;
        c.m_band_style_list = &s.m_band_style_list;
        c.m_musician_list = &musicians;
        c.m_tempo_list = &s.m_tempo_list;
        c.m_time_sig_list = &s.m_time_sig_list;
        c.m_key_sig_list = &s.m_key_sig_list;
        c.m_chord_list = &s.m_chord_list;
    }
};

}  // namespace mc
