/*
 * Checks how a track's events are gathered into channel records (the chase) and how the difference
 * between two records is written into a track at a clock (the restore). A separate receiver model
 * replays the same events, and random tracks compare it with the chase. The restore is then judged
 * through the chase: state is gathered up to the clock, changes are written, and a chase to one
 * clock later must give the target. Records have to be initialised before a chase, because it
 * clears their used flag but keeps their values.
 */
#include "core/model/CEventList.h"
#include "core/model/channel_context.h"

#include "core/platform/platform_rand.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

// For statuses 0x7A to 0x7C the duration field carries a signed level offset instead of a length,
// so the tests pass those values as dur.
EVENT32 ev(uint32_t clocks, uint8_t status, uint8_t d1 = 0, uint8_t d2 = 0, uint16_t dur = 1) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = status;
    e.data1 = d1;
    e.data2 = d2;
    e.dur = dur;
    return e;
}

EVENT32 cc(uint32_t clocks, int channel, uint8_t number, uint8_t value) {
    return ev(clocks, static_cast<uint8_t>(0xB0 + channel), number, value);
}

// Splits a 14-bit bend into two 7-bit halves, low half first: 8192, the centre, becomes 0 and 64.
EVENT32 bend(uint32_t clocks, int channel, int value) {
    return ev(clocks, static_cast<uint8_t>(0xE0 + channel), static_cast<uint8_t>(value & 0x7F),
              static_cast<uint8_t>(value >> 7));
}

// Events go in one at a time, and the list keeps an End Of Track behind them, so the counts in the
// tests are one more than the real events.
void fill(CEventList& list, std::initializer_list<EVENT32> events) {
    for (const EVENT32& e : events) list.append(e);
}

// Copies the bytes because the level offsets lie at odd places (1, 3 and 5), where reading through
// an int16_t pointer would be misaligned.
int16_t offset_at(const CHANNEL_CONTEXT& c, std::size_t at) {
    int16_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&c) + at, 2);
    return v;
}
int16_t style_offset(const CHANNEL_CONTEXT& c) { return offset_at(c, 1); }
int16_t riff_offset(const CHANNEL_CONTEXT& c) { return offset_at(c, 3); }
int16_t track_offset(const CHANNEL_CONTEXT& c) { return offset_at(c, 5); }
uint16_t bend_of(const CHANNEL_CONTEXT& c) { return static_cast<uint16_t>(offset_at(c, 16)); }

// A channel argument of 0 sets up a single record; 16 sets up sixteen.
CHANNEL_CONTEXT defaults() {
    CHANNEL_CONTEXT c;
    init_channel_contexts(&c, 0);
    return c;
}

// What a receiver holds for one channel (or for a merged set of channels), written
// from the MIDI meaning of each message rather than from the record's layout.
struct ReceiverState {
    bool touched = false;
    int level_offsets[3] = {0, 0, 0};  // style, riff, track
    // 127 is full level. A return to the track's mix brings this value back.
    int track_level = 127;
    // The map also says which controllers are followed: numbers without an entry, such as 74, are
    // dropped in play. 128 lies outside the range of a data byte and stands for not set.
    std::map<int, int> controllers{{1, 0}, {2, 127}, {7, 128}, {10, 128}, {11, 127}, {64, 0}, {91, 128}, {93, 128}};
    int rpn_msb = 0, rpn_lsb = 0;  // the record starts with pitch bend sensitivity selected
    int bend = 8192;
    int bend_range = 128;

    // mix_returns says whether 0x7D events count. The sixteen-record chase ignores them; a chase
    // into one record obeys them.
    void play(const EVENT32& e, bool mix_returns) {
        const int kind = e.status & 0xF0;
        if (e.status >= 0x7A && e.status <= 0x7C) {
            // The unsigned field is read as signed: 65516 is -20.
            level_offsets[e.status - 0x7A] = static_cast<int16_t>(e.dur);
            touched = true;
        } else if (e.status == 0x7D && mix_returns) {
            // Set before the number is looked at, so a return with a number the model does not
            // handle still counts as use.
            touched = true;
            if (e.data1 == 7) {
                // Return 7 clears the style and riff offsets and the track level but leaves the
                // track offset and the volume controller alone.
                level_offsets[0] = level_offsets[1] = 0;
                track_level = 127;
            } else if (e.data1 == 85) {
                bend_range = 128;
            } else if (e.data1 == 10 || e.data1 == 91 || e.data1 == 93) {
                controllers[e.data1] = 128;
            }
        } else if (kind == 0xB0) {
            touched = true;
            if (e.data1 == 101) rpn_msb = e.data2;
            if (e.data1 == 100) rpn_lsb = e.data2;
            // A data entry lands just while parameter 0, 0 is selected. As that is also the
            // starting selection, one without a preceding 101 and 100 changes the bend range too.
            if (e.data1 == 6 && rpn_msb == 0 && rpn_lsb == 0) bend_range = e.data2;
            if (controllers.count(e.data1)) controllers[e.data1] = e.data2;
        } else if (kind == 0xE0) {
            touched = true;
            bend = e.data1 | (e.data2 << 7);
        } else if (kind == 0x50) {
            touched = true;
            // Channel statuses 0x50 mark the record as used whatever their number, but only number
            // 7 carries a level.
            if (e.data1 == 7) track_level = e.data2;
        }
    }
};

void expect_same(const CHANNEL_CONTEXT& c, const ReceiverState& r, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(c.used != 0, r.touched);
    EXPECT_EQ(style_offset(c), r.level_offsets[0]);
    EXPECT_EQ(riff_offset(c), r.level_offsets[1]);
    EXPECT_EQ(track_offset(c), r.level_offsets[2]);
    EXPECT_EQ(c.track_level, r.track_level);
    EXPECT_EQ(c.modulation, r.controllers.at(1));
    EXPECT_EQ(c.breath, r.controllers.at(2));
    EXPECT_EQ(c.volume, r.controllers.at(7));
    EXPECT_EQ(c.pan, r.controllers.at(10));
    EXPECT_EQ(c.expression, r.controllers.at(11));
    EXPECT_EQ(c.sustain, r.controllers.at(64));
    EXPECT_EQ(c.reverb, r.controllers.at(91));
    EXPECT_EQ(c.chorus, r.controllers.at(93));
    EXPECT_EQ(c.rpn_msb, r.rpn_msb);
    EXPECT_EQ(c.rpn_lsb, r.rpn_lsb);
    EXPECT_EQ(bend_of(c), r.bend);
    EXPECT_EQ(c.bend_range, r.bend_range);
}

// A random track: controllers that matter and some that do not, bends, notes,
// patches, custom controllers, level offsets and returns to the track's mix.
void random_track(CEventList& list, std::mt19937& rng, int events) {
    std::vector<EVENT32> v;
    // 6, 100 and 101 are repeated to make parameter selections and data entries more frequent; 74
    // and 0 are there to be ignored.
    const uint8_t numbers[] = {1, 2, 6, 6, 7, 10, 11, 64, 91, 93, 100, 101, 100, 101, 74, 0};
    // 64 is not among the returns the model acts on, so it tests a return that changes no value.
    const uint8_t mix[] = {7, 10, 85, 91, 93, 64};
    uint32_t clock = 0;
    for (int i = 0; i < events; ++i) {
        // At least a third of the steps are 0, so many events share a clock and their order within
        // it matters.
        clock += rng() % 3 == 0 ? 0 : rng() % 50;
        const int channel = static_cast<int>(rng() % 4);
        switch (rng() % 10) {
            case 0: v.push_back(ev(clock, static_cast<uint8_t>(0x90 + channel), 60, 100, 50)); break;
            case 1: v.push_back(ev(clock, static_cast<uint8_t>(0xC0 + channel), static_cast<uint8_t>(rng() % 128))); break;
            case 2: v.push_back(bend(clock, channel, static_cast<int>(rng() % 16384))); break;
            case 3:
                v.push_back(ev(clock, static_cast<uint8_t>(0x50 + channel), rng() % 2 ? 7 : 3,
                               static_cast<uint8_t>(rng() % 128)));
                break;
            case 4:
                v.push_back(ev(clock, static_cast<uint8_t>(0x7A + rng() % 3), 0, 0, static_cast<uint16_t>(rng())));
                break;
            case 5: v.push_back(ev(clock, 0x7D, mix[rng() % 6])); break;
            case 6: v.push_back(ev(clock, EV_TEMPO, 0, 0, 120)); break;
            default:
                // Mostly 0 for the parameter numbers, so that data entries often land.
                v.push_back(cc(clock, channel, numbers[rng() % 16],
                               static_cast<uint8_t>(rng() % 3 ? rng() % 128 : 0)));
                break;
        }
    }
    for (const EVENT32& e : v) list.append(e);
}

}  // namespace

TEST(ChannelContext, DefaultsAndInit) {
    CHANNEL_CONTEXT all[16];
    // The fill is a value the defaults do not use, so a byte that the setup forgets shows up in
    // the comparison, reserved bytes included.
    std::memset(all, 0xEE, sizeof all);
    init_channel_contexts(all, 16);
    for (const auto& c : all) {
        const CHANNEL_CONTEXT d = defaults();
        EXPECT_EQ(std::memcmp(&c, &d, sizeof c), 0);
    }
    const CHANNEL_CONTEXT d = defaults();
    EXPECT_EQ(d.used, 0);
    EXPECT_EQ(d.track_level, 127);
    EXPECT_EQ(d.expression, 127);
    EXPECT_EQ(d.volume, 128);
    EXPECT_EQ(d.breath, 127);
    EXPECT_EQ(bend_of(d), 8192);
    EXPECT_EQ(d.bend_range, 128);
    for (uint8_t b : d.reserved) EXPECT_EQ(b, 0);

    CHANNEL_CONTEXT some[2];
    std::memset(some, 0xEE, sizeof some);
    // 3 is neither a count nor an index here: a value other than 16 sets up the one record pointed
    // at, and the second keeps its fill.
    init_channel_contexts(some, 3);
    EXPECT_EQ(std::memcmp(&some[0], &d, sizeof d), 0);
    EXPECT_EQ(some[1].volume, 0xEE);  // one record only
}

TEST(ChannelContext, ChaseEdgeCases) {
    CEventList notes;
    fill(notes, {ev(0, 0x90, 60, 100, 10), ev(10, 0xC0, 5), ev(20, 0xD0, 5)});
    CHANNEL_CONTEXT c = defaults();
    // Notes, patches and channel pressure leave the record byte for byte as it was, the used flag
    // included.
    notes.chase_contexts(&c, 1000, 0);
    const CHANNEL_CONTEXT d = defaults();
    EXPECT_EQ(std::memcmp(&c, &d, sizeof c), 0);

    CEventList track;
    fill(track, {cc(0, 0, 7, 100), cc(480, 0, 10, 20)});
    c = defaults();
    // The chase stops before the given clock, so the pan on 480 is still out of reach; 481 takes
    // it in.
    track.chase_contexts(&c, 480, 0);
    EXPECT_EQ(c.volume, 100);
    EXPECT_EQ(c.pan, 128);
    EXPECT_EQ(c.used, 1);
    track.chase_contexts(&c, 481, 0);
    EXPECT_EQ(c.pan, 20);

    CEventList rpn;
    fill(rpn, {cc(0, 0, 101, 0), cc(0, 0, 100, 0), cc(0, 0, 6, 12), cc(10, 0, 100, 1), cc(10, 0, 6, 24)});
    c = defaults();
    rpn.chase_contexts(&c, 10, 0);
    EXPECT_EQ(c.bend_range, 12);
    rpn.chase_contexts(&c, 11, 0);
    // Controller 100 with 1 moved the selection away from the bend range, so the 24 that follows
    // belongs to something else.
    EXPECT_EQ(c.bend_range, 12);  // another parameter was selected

    CEventList mix;
    fill(mix, {ev(0, 0x7A, 0, 0, static_cast<uint16_t>(-20)), ev(0, 0x7B, 0, 0, 5), ev(0, 0x7C, 0, 0, 7),
               ev(0, 0x51, 7, 90), ev(5, 0x7D, 7)});
    CHANNEL_CONTEXT all[16];
    init_channel_contexts(all, 16);
    // With sixteen records, events without a channel go to record 0 and the one on status 0x51
    // goes to record 1.
    mix.chase_contexts(all, 100, 16);
    EXPECT_EQ(style_offset(all[0]), -20);  // offsets feed the first record
    EXPECT_EQ(riff_offset(all[0]), 5);
    EXPECT_EQ(all[1].track_level, 90);  // the return to track mix is ignored here
    c = defaults();
    // A single-channel chase still takes in the events without a channel. The return on clock 5
    // undoes -20, 5 and the level 90, while the track offset 7 stays.
    mix.chase_contexts(&c, 100, 1);
    EXPECT_EQ(style_offset(c), 0);
    EXPECT_EQ(riff_offset(c), 0);
    EXPECT_EQ(track_offset(c), 7);
    EXPECT_EQ(c.track_level, 127);

    // Other channels are skipped; used flags are reset, values are not.
    c = defaults();
    c.volume = 55;
    c.used = 1;
    // The track has events on channel 0 alone, so a chase of channel 3 finds nothing to apply and
    // 55 survives.
    track.chase_contexts(&c, 1000, 3);
    EXPECT_EQ(c.volume, 55);
    EXPECT_EQ(c.used, 0);
    CEventList empty;
    empty.chase_contexts(&c, 1000, 0);
    EXPECT_EQ(c.used, 0);
}

TEST(ChannelContext, ChaseMatchesAReceiverAtEveryClock) {
    // A fixed seed makes a failing round come back on the next run.
    std::mt19937 rng(20261214);
    for (int round = 0; round < 20; ++round) {
        CEventList track;
        random_track(track, rng, 300);
        // The last entry is the End Of Track; its clock bounds the random picks further down.
        const uint32_t last = track[track.count() - 1].clocks;
        std::vector<uint32_t> clocks{0};
        for (uint32_t i = 0; i + 1 < track.count(); ++i) {
            clocks.push_back(track[i].clocks);
            // With the event's own clock this gives the state just before it and just after it.
            clocks.push_back(track[i].clocks + 1);
        }
        for (int i = 0; i < 20; ++i) clocks.push_back(static_cast<uint32_t>(rng() % (last + 2)));
        for (uint32_t clock : clocks) {
            // Receivers: one per channel, one merged, each fed the events before the clock.
            std::array<ReceiverState, 16> per_channel;
            ReceiverState merged, single;
            // Random tracks use channels 0 to 3, so the rounds take turns in chasing each of them.
            const int chosen = static_cast<int>(round % 4);
            for (uint32_t i = 0; i + 1 < track.count() && track[i].clocks < clock; ++i) {
                const EVENT32& e = track[i];
                const bool has_channel = status_has_channel(e.status);
                if (has_channel) {
                    per_channel[e.status & 0x0F].play(e, false);
                    if ((e.status & 0x0F) == chosen) single.play(e, true);
                } else {
                    // Events without a channel reach record 0, the chosen channel and the merged
                    // receiver, as all three chases do with them.
                    per_channel[0].play(e, false);
                    single.play(e, true);
                }
                merged.play(e, true);
            }
            CHANNEL_CONTEXT all[16];
            init_channel_contexts(all, 16);
            track.chase_contexts(all, clock, 16);
            for (int ch = 0; ch < 16; ++ch) expect_same(all[ch], per_channel[ch], "channel " + std::to_string(ch));
            CHANNEL_CONTEXT one = defaults();
            // 17 merges every channel into one record and obeys the returns, unlike 16.
            track.chase_contexts(&one, clock, 17);
            expect_same(one, merged, "merged");
            one = defaults();
            track.chase_contexts(&one, clock, chosen);
            expect_same(one, single, "single");
            // Stops at the first differing clock; the rest of the track would repeat the same
            // mismatch many times over.
            if (HasFailure()) return;
        }
    }
}

TEST(ContextRestore, ControllersInsertOrDropRedundantEvents) {
    CHANNEL_CONTEXT now = defaults(), want = defaults();
    now.volume = 100;
    want.volume = 90;
    CEventList list;
    fill(list, {ev(0, 0x90, 60, 100, 10), ev(480, 0x92, 62, 100, 10)});
    // The arguments are the state in force, the wanted state, the clock, whether sixteen records
    // are written, and the channel to write on.
    list.write_context_changes(&now, &want, 480, false, 2);
    ASSERT_EQ(list.count(), 4u);
    EXPECT_EQ(list[1].clocks, 480u);
    EXPECT_EQ(list[1].status, 0xB2);
    EXPECT_EQ(list[1].data1, 7);
    EXPECT_EQ(list[1].data2, 90);
    // The unary plus hands the macro a copy instead of a reference to the field.
    EXPECT_EQ(+list[1].dur, g_min_event_duration);
    EXPECT_EQ(list[2].status, 0x92);  // inserted before the events on the clock

    CEventList repeat;
    fill(repeat, {cc(480, 5, 7, 100), cc(480, 5, 10, 30), ev(480, 0x90, 60, 1, 10)});
    repeat.write_context_changes(&now, &want, 480, false, 0);
    ASSERT_EQ(repeat.count(), 3u);  // the volume in force is dropped; nothing is inserted
    EXPECT_EQ(repeat[0].data1, 10);

    // A target of "not set" returns the controller to the track's mix, once.
    now = defaults();
    want = defaults();
    now.pan = 64;
    now.reverb = 40;
    CEventList back;
    // The reverb's return is already on the clock, so just the pan's is added: one old event, one
    // new one and the End Of Track make three.
    fill(back, {ev(100, 0x7D, 91)});
    back.write_context_changes(&now, &want, 100, false, 0);
    ASSERT_EQ(back.count(), 3u);
    EXPECT_EQ(back[0].status, 0x7D);
    EXPECT_EQ(back[0].data1, 10);
    EXPECT_EQ(back[1].data1, 91);
}

TEST(ContextRestore, OffsetsTrackLevelBendAndRange) {
    CHANNEL_CONTEXT now = defaults(), want = defaults();
    const int16_t minus5 = -5;
    // Written by byte position, matching the helpers that read the offsets back: 1 is style, 5 is
    // track.
    std::memcpy(reinterpret_cast<uint8_t*>(&now) + 1, &minus5, 2);  // style offset -5, target 0
    std::memcpy(reinterpret_cast<uint8_t*>(&want) + 5, &minus5, 2);  // track offset 0, target -5
    now.track_level = 100;
    want.track_level = 80;
    now.bend_range = 2;
    want.bend_range = 12;
    const uint16_t b = 100;
    std::memcpy(reinterpret_cast<uint8_t*>(&want) + 16, &b, 2);
    CEventList list;
    fill(list, {ev(0, 0x90, 60, 100, 10), ev(960, 0x90, 60, 100, 10)});
    list.write_context_changes(&now, &want, 960, false, 4);

    CHANNEL_CONTEXT after = now;
    // Starts from the state in force, because the list has no earlier events that would build it
    // up, and runs to 961 to take in what was written on 960.
    list.chase_contexts(&after, 961, 4);
    EXPECT_EQ(style_offset(after), 0);  // an offset of 0 is written as 0, not a note length
    EXPECT_EQ(track_offset(after), -5);
    EXPECT_EQ(after.track_level, 80);
    EXPECT_EQ(after.bend_range, 12);
    EXPECT_EQ(bend_of(after), 100);
    // The range setting reads 101, 100, 6 on the clock.
    std::vector<int> numbers;
    for (uint32_t i = 0; i + 1 < list.count(); ++i)
        if (list[i].status == 0xB4) numbers.push_back(list[i].data1);
    // The order matters: 101 and 100 select the parameter and 6 sets it. A data entry placed first
    // would go to whatever was selected before.
    EXPECT_EQ(numbers, (std::vector<int>{101, 100, 6}));

    // Range to "not set"; an existing range setting that repeats the range in force goes.
    now = defaults();
    want = defaults();
    now.bend_range = 12;
    CEventList rpn;
    fill(rpn, {cc(50, 0, 101, 0), cc(50, 0, 100, 0), cc(50, 0, 6, 12), ev(50, 0x90, 60, 1, 10)});
    rpn.write_context_changes(&now, &want, 50, false, 0);
    // All three events of the setting go together, leaving the note and the End Of Track.
    ASSERT_EQ(rpn.count(), 2u);
    EXPECT_EQ(rpn[0].status, 0x90);
    CEventList to_mix;
    fill(to_mix, {ev(50, 0x90, 60, 1, 10)});
    to_mix.write_context_changes(&now, &want, 50, false, 0);
    ASSERT_EQ(to_mix.count(), 3u);
    // With no range setting on the clock, not set is written as a return with number 85.
    EXPECT_EQ(to_mix[0].status, 0x7D);
    EXPECT_EQ(to_mix[0].data1, 85);

    CEventList empty;
    empty.write_context_changes(&now, &want, 50, false, 0);
    // An empty list stays empty; not even an End Of Track is added.
    EXPECT_EQ(empty.count(), 0u);
}

TEST(ContextRestore, AfterRestoringTheReceiverHoldsTheTarget) {
    std::mt19937 rng(99);
    for (int round = 0; round < 200; ++round) {
        const bool all_channels = round % 2 == 0;
        const int channel = static_cast<int>(rng() % 16);
        CEventList track;
        random_track(track, rng, 60);
        // Lies past the last random event, so nothing is on the clock yet; the note appended
        // behind it puts the clock inside the track.
        const uint32_t clock = track[track.count() - 1].clocks + 10;
        track.append(ev(clock + 5, 0x90, 60, 100, 10));
        // The single-channel rounds use the first record alone, though chase sets up sixteen.
        const int records = all_channels ? 16 : 1;
        // The state in force and the state after the clock are chased the same way.
        const int chase_channel = all_channels ? 16 : channel;
        auto chase = [&](uint32_t at) {
            std::vector<CHANNEL_CONTEXT> c(16);
            init_channel_contexts(c.data(), 16);
            track.chase_contexts(c.data(), at, chase_channel);
            return c;
        };
        std::vector<CHANNEL_CONTEXT> now = chase(clock), want(16);
        for (int r = 0; r < records; ++r) {
            CHANNEL_CONTEXT& w = want[r];
            init_channel_contexts(&w, 0);
            // Returns to the track's mix are channel-less: a chase of every channel
            // ignores them, so those tracks are restored to set values only.
            auto pick = [&](bool may_unset) {
                return static_cast<uint8_t>(may_unset && !all_channels && rng() % 4 == 0 ? 128 : rng() % 128);
            };
            if (!all_channels) {
                // The level offsets have no channel, and a sixteen-record chase puts them in
                // record 0, so they are varied only when one record is restored. The values run
                // from -20 to 20.
                for (std::size_t at : {1u, 3u, 5u}) {
                    const int16_t v = static_cast<int16_t>(rng() % 41) - 20;
                    std::memcpy(reinterpret_cast<uint8_t*>(&w) + at, &v, 2);
                }
            }
            w.track_level = pick(false);
            // The return with number 7 does not unset the volume controller, so not set is a
            // reachable target only if the volume is not set already.
            w.volume = now[r].volume == 128 ? pick(true) : pick(false);
            w.pan = pick(true);
            w.reverb = pick(true);
            w.chorus = pick(true);
            // These four have no not-set state; their defaults are ordinary values, so the target
            // is a plain data byte.
            w.expression = pick(false);
            w.modulation = pick(false);
            w.breath = pick(false);
            w.sustain = pick(false);
            w.bend_range = pick(true);
            const uint16_t bv = static_cast<uint16_t>(rng() % 16384);
            std::memcpy(reinterpret_cast<uint8_t*>(&w) + 16, &bv, 2);
            // About a third of the records ask for no change, which tests that matching fields are
            // left alone.
            if (rng() % 3 == 0) w = now[r];  // nothing to change
        }
        track.write_context_changes(now.data(), want.data(), clock, all_channels, channel);

        // One past the clock, so the events just written on it are included.
        const std::vector<CHANNEL_CONTEXT> after = chase(clock + 1);
        for (int r = 0; r < records; ++r) {
            const CHANNEL_CONTEXT& got = after[r];
            const CHANNEL_CONTEXT& w = want[r];
            SCOPED_TRACE(::testing::Message() << "round " << round << " record " << r);
            if (!all_channels) {
                EXPECT_EQ(style_offset(got), style_offset(w));
                EXPECT_EQ(riff_offset(got), riff_offset(w));
                EXPECT_EQ(track_offset(got), track_offset(w));
            }
            EXPECT_EQ(got.track_level, w.track_level);
            EXPECT_EQ(got.volume, w.volume);
            EXPECT_EQ(got.pan, w.pan);
            EXPECT_EQ(got.reverb, w.reverb);
            EXPECT_EQ(got.chorus, w.chorus);
            EXPECT_EQ(got.expression, w.expression);
            EXPECT_EQ(got.modulation, w.modulation);
            EXPECT_EQ(got.breath, w.breath);
            EXPECT_EQ(got.sustain, w.sustain);
            EXPECT_EQ(got.bend_range, w.bend_range);
            EXPECT_EQ(bend_of(got), bend_of(w));
        }
        if (HasFailure()) return;
        // Restoring the state in force itself adds nothing.
        const uint32_t before = track.count();
        track.write_context_changes(want.data(), want.data(), clock, all_channels, channel);
        // The count may fall, since events on the clock that repeat the value in force are
        // dropped.
        EXPECT_LE(track.count(), before);
    }
}

// Marks anywhere in the track (before, on and after the clock) are cleared and their
// events kept: the restore comes out as on the same track without marks, in order or not,
// and leaves the track so that a restore after it need not look for marks.
TEST(ContextRestore, MarksAroundTheClockAreClearedNotRemoved) {
    std::mt19937 rng(17);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        CEventList plain;
        random_track(plain, rng, 40);
        // In a quarter of the rounds one event gets an arbitrary clock, which usually leaves the
        // track out of order.
        if (round % 4 == 0) plain[static_cast<uint32_t>(rng() % (plain.count() - 1))].clocks = rng() % 300;
        // Taken from a real event, so the restore has events on the clock to deal with. The count
        // less one keeps the End Of Track from being picked.
        const uint32_t clock = plain[static_cast<uint32_t>(rng() % (plain.count() - 1))].clocks;
        CEventList marked;
        marked.assign(plain.events());
        for (uint32_t i = 0; i < marked.count(); ++i) {
            marked[i] = plain[i];
            // About one entry in three is marked, and the End Of Track may be among them.
            if (rng() % 3 == 0) marked[i].flags |= EVF_SELECTED;
        }
        const bool all_channels = round % 2 == 0;
        std::vector<CHANNEL_CONTEXT> now(16), want(16);
        init_channel_contexts(now.data(), 16);
        // The record gathered matches the restore that follows: sixteen records, or all channels
        // merged into the first.
        plain.chase_contexts(now.data(), clock, all_channels ? 16 : 17);
        init_channel_contexts(want.data(), 16);
        for (CHANNEL_CONTEXT& w : want) {
            w.volume = static_cast<uint8_t>(rng() % 128);
            w.sustain = static_cast<uint8_t>(rng() % 2 ? 0 : 127);
        }
        plain.write_context_changes(now.data(), want.data(), clock, all_channels, 3);
        marked.write_context_changes(now.data(), want.data(), clock, all_channels, 3);
        ASSERT_EQ(marked.count(), plain.count());
        // Whole events are compared, flags included, so a mark left behind would fail here just as
        // a lost event would.
        EXPECT_EQ(std::memcmp(marked.events(), plain.events(), plain.count() * sizeof(EVENT32)), 0);
        // A restore leaves the track clean: a second one told so does as one not told.
        const uint32_t later = clock + static_cast<uint32_t>(rng() % 100);
        plain.write_context_changes(want.data(), now.data(), later, all_channels, 3);
        // The last argument says that the track holds no marks. The other call leaves it out, and
        // equal results show that the first restore cleared them. The states are swapped, so this
        // restore goes back the other way.
        marked.write_context_changes(want.data(), now.data(), later, all_channels, 3, true);
        ASSERT_EQ(marked.count(), plain.count());
        EXPECT_EQ(std::memcmp(marked.events(), plain.events(), plain.count() * sizeof(EVENT32)), 0);
    }
}

TEST(ContextRestore, FindAtClock) {
    CEventList list;
    fill(list, {cc(10, 1, 7, 1), cc(20, 2, 7, 2), cc(20, 3, 10, 3), ev(20, 0x7A, 0, 0, 4), cc(30, 3, 7, 5)});
    EVENT32* first = list.events();
    EXPECT_EQ(list.find_at_clock(first, 20, 0xB0, 2, 7)->data2, 2);
    // Channel 16 matches whatever channel the event has; here the number 10 picks the event on
    // channel 3.
    EXPECT_EQ(list.find_at_clock(first, 20, 0xB0, 16, 10)->data2, 3);
    EXPECT_EQ(list.find_at_clock(first, 20, 0xB0, 3, 7), nullptr);  // on 30, not on the clock
    EXPECT_EQ(+list.find_at_clock(first, 20, 0x7A, 5, 0)->dur, 4);   // no channel: any channel matches
    // No event lies on 25; neither the one before it nor the one after is taken instead.
    EXPECT_EQ(list.find_at_clock(first, 25, 0xB0, 16, 7), nullptr);
    // A null start, which is what an empty list has for an array, gives null.
    EXPECT_EQ(list.find_at_clock(nullptr, 25, 0xB0, 16, 7), nullptr);
}
