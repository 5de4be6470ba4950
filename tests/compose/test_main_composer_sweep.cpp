/*
 * Composes the small song under 168 option mixes, four musician types times 42 seeds, and inspects
 * each finished list. Each option hangs on a remainder of the seed, so a reported type and seed
 * are enough to rebuild the failing mix. The song is edited in place first, from musician to riffs
 * to transition to tempo and key, and only then handed to a new composer, whose output is checked
 * event by event.
 */
#include "main_composer_fixture.h"

#include "core/platform/platform_rand.h"

// Composing under many combinations of musician and riff options (wildcards, strums,
// power chords, lead-ins, alignment, realignment, added notes and expression sweeps)
// never fails and always leaves an ordered list of valid notes.
TEST(MainComposer, OptionSweepKeepsTheListValid) {
    int total = 0;
    for (int type : {MUSICIAN_BASS, MUSICIAN_RHYTHM_1, MUSICIAN_MELODY, MUSICIAN_DRUMMER}) {
        // Different divisors make the options combine instead of switching together. Seed 12, for
        // example, turns on the tonic wildcards, power chords and alignment to chord changes, but
        // not all_wildcards.
        for (uint32_t seed = 1; seed < 43; ++seed) {
            mc::SmallSong s(type);
            plat::srand(seed * 7);
            MUSICIAN_STYLE& m = *s.musician;
            m.all_wildcards = seed % 5 == 0;
            m.chord_change_notes_pct = 100;
            m.wildcard_tonic_pct = seed % 3 ? 0 : 30;
            m.random_jump_pct = 20;
            m.power_chords_pct = seed % 4 == 0 ? 50 : 0;
            m.strum_chords_pct = 50;
            m.strum_spacing = 10;
            m.scale_weights[0] = seed % 2 ? 5 : 0;
            // Stays above zero for each seed, so there is a scale to choose even when weight 0 is
            // cleared.
            m.scale_weights[5] = 10;
            if (seed % 6 == 0) m.options |= MUSICIAN_ALIGN_TO_CHORD_CHANGES;
            for (RIFF& r : m.grooves[0].riffs) {
                r.flags1 |= (seed % 2 ? RIFF_F1_ALIGN_TO_CHORD_CHANGES : 0) | (seed % 3 ? RIFF_F1_RINGING_NOTES : 0) |
                            (seed % 4 ? RIFF_F1_BEST_FIT_VOICINGS : 0);
                r.flags3 |= seed % 2 ? RIFF_F3_SLASH_BASS : 0;
                r.revoice_max_notes = 4;
                r.added_duration = 300;
                r.added_velocity = 90;
                r.groove_suspension = 100;
                r.groove_reentry_boundary = 120;
                r.start_expression = 40;
                r.end_expression = 100;
                r.expression_sweep = seed % 2 ? 200 : 0;
                // Gives the riff a lead-in from 0 to 120 and a body from 120 to 600. Its last
                // event is moved to 600 to agree with the new end, and flags3 is overwritten,
                // which drops the slash bass flag set above.
                if (seed % 7 == 0 || seed % 5 == 1) {
                    r.start = 120;
                    r.leadin_start = 0;
                    r.leadin_length = 120;
                    r.end = 600;
                    r.flags3 = seed % 2 ? RIFF_F3_LEADIN_ONCE : 0;
                    r.events[r.events.count() - 1].clocks = 600;
                }
                // Seeds 8, 16, 24, 32 and 40 turn the chord-based notes into types 0xB3, 0xB1,
                // 0xB4, 0xB2 and 0xB0, so all five are covered.
                for (EVENT32& e : r.events)
                    if (e.ctype >= 0x70 && seed % 8 == 0) e.ctype = 0xB0 + seed % 5;
            }
            // A transition of chord-based notes and wildcards.
            ASSERT_EQ(s.song->add_transitions(&m, 1), 0);
            ASSERT_EQ(s.song->add_riffs(&m.transitions[0], 1), 0);
            RIFF& t = m.transitions[0].riffs[0];
            mc::load_riff(t, {mc::note(0, 36, 100), mc::note(120, 38, 100), mc::note(240, 40, 300)}, 480,
                          type == MUSICIAN_DRUMMER ? 1 : COMPILE_KIND_FIXUP);
            if (seed % 2) t.events[1].ctype = 0xB0 + seed % 5;
            m.trans_into_chords_pct = seed % 4 ? 60 : 0;
            m.trans_into_riff_pct = seed % 3 ? 50 : 0;
            m.trans_into_notes_pct = seed % 5 ? 40 : 0;
            // Evaluates as (seed % 4) * 200, giving 0, 200, 400 or 600; a limit of 0 allows no
            // transition.
            m.trans_max_length = seed % 4 * 200;
            m.trans_alignment_clocks = seed % 2 ? 480 : 0;
            m.trans_hold_pct = seed % 2 ? 0 : 50;
            if (seed % 5 == 2) s.song->m_tempo_list.set_tempo_at(960, 90);
            if (seed % 4 == 3) {
                EVENT32 key{};
                key.clocks = 1440;
                key.status = EV_KEY_SIG;
                key.data1 = 7;
                s.song->m_key_sig_list.insert_key_sig(key);
            }
            CMainComposer c;
            s.fill(c, seed % 3 == 0 ? 100 : 0);
            c.m_realign_measures = seed % 3;
            c.m_realign_on_chords = seed % 2;
            int res = c.compose(1, 1);
            ASSERT_EQ(res, 1) << c.error_text() << " type " << type << " seed " << seed;
            const CEventList& l = c.m_output;
            // Stopping one short of the end permits the comparison with the next event and exempts
            // the last event, the only place where an end of track is accepted. Adding 1 to i
            // avoids an unsigned underflow on an empty list.
            for (uint32_t i = 0; i + 1 < l.count(); ++i) {
                ASSERT_LE(l[i].clocks, l[i + 1].clocks) << type << " " << seed << " at " << i;
                ASSERT_NE(l[i].status, EV_END_OF_TRACK);
                if (is_note_on_status(l[i].status)) {
                    ASSERT_LE(l[i].data1, 127);
                    ASSERT_GE(l[i].data2, 1);
                    ASSERT_GE(uint16_t{l[i].dur}, 1);
                    ++total;
                }
            }
        }
    }
    // An empty output would pass each check in the loop, so this demands about six notes per run
    // on average.
    EXPECT_GT(total, 1000);
}
