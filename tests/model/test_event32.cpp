/*
 * Checks the EVENT32 record and the functions that work on it, from byte layout, status classes
 * and constructors to note names and time conversion. The later tests run searches and moves over
 * small arrays sorted by clocks and closed by an end-of-track event. That terminator matters:
 * find_event and is_bend_range_rpn receive no length, and move_event and find_first_at_or_after
 * may rewrite its time.
 */
#include "core/model/event32.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

EVENT32 ev_at(uint32_t clocks, uint8_t status = 0x90, uint8_t d1 = 60, uint8_t d2 = 100) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = status;
    e.data1 = d1;
    e.data2 = d2;
    e.dur = 10;
    return e;
}

EVENT32 eot(uint32_t clocks) {
    EVENT32 e{};
    make_end_of_track(e, clocks);
    return e;
}

std::vector<uint32_t> clocks_of(const std::vector<EVENT32>& v) {
    std::vector<uint32_t> c;
    for (auto& e : v) c.push_back(e.clocks);
    return c;
}

}  // namespace

// Distinct byte values make a shifted field visible. Low bytes come first, and dur starts at the
// odd offset 7, so the fields must be packed without padding.
TEST(Event32, RecordLayoutIsFixed) {
    EVENT32 e{};
    e.clocks = 0x04030201;
    e.status = 0x05;
    e.dur = 0x0807;
    e.noff = -1;
    e.flags = 0xEE;
    e.reserved = 0xFF;
    const auto* b = reinterpret_cast<const uint8_t*>(&e);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[3], 4);
    EXPECT_EQ(b[4], 5);
    EXPECT_EQ(b[7], 7);
    EXPECT_EQ(b[8], 8);
    EXPECT_EQ(b[13], 0xFF);
    EXPECT_EQ(b[14], 0xEE);
    EXPECT_EQ(b[15], 0xFF);

    // The id overlays data1, data2 and dur: 0xDD, 0xCC and 0xAABB. Setting it therefore destroys
    // any note and duration stored there.
    set_event_id(e, 0xAABBCCDD);  // bytes 5-8
    EXPECT_EQ(e.data1, 0xDD);
    // Copies dur into a temporary because the test macros take references, and a packed field at
    // an odd address can't be bound to one.
    EXPECT_EQ(uint16_t{e.dur}, 0xAABB);
    EXPECT_EQ(event_id(e), 0xAABBCCDDu);
    set_time_sig_measure(e, 0x1234);  // bytes 9-10
    EXPECT_EQ(e.ctype, 0x34);
    EXPECT_EQ(e.cval, 0x12);
    set_item_index(e, 0x5566);  // bytes 6-7
    EXPECT_EQ(e.data2, 0x66);
    EXPECT_EQ(e.dur & 0xFF, 0x55);
    // Byte 7 is shared: it is the high byte of the item index and also the chord bass, so one
    // event can't hold both.
    EXPECT_EQ(chord_bass(e), 0x55);
}

TEST(Event32, StatusClassesAndKinds) {
    struct Row {
        uint8_t status;
        uint8_t kind;
        bool channel;
        const char* name;
    };
    // For statuses with a channel the kind drops the low nibble, so 0x93 becomes 0x90; the others
    // keep the whole byte, so 0x74 stays distinct from 0x70. A status without a name prints as two
    // lower-case hex digits.
    const Row rows[] = {
        {0x93, 0x90, true, "Note On"},          {0x80, 0x80, true, "Note Off"},
        {0x55, 0x50, true, "Custom Controller"}, {0x5F, 0x50, true, "Custom Controller"},
        {0x6A, 0x60, true, "Bender Zone"},        {0x74, 0x74, false, "Band Style"},
        {0x70, 0x70, false, "Tempo"},             {0x7E, 0x7E, false, "MIDI Measure Item"},
        {0x7D, 0x7D, false, "Return To Track Mix"}, {0xAF, 0xA0, true, "Key Aftertouch"},
        {0xB2, 0xB0, true, "Controller"},         {0xC0, 0xC0, true, "Patch"},
        {0xD1, 0xD0, true, "Channel Aftertouch"}, {0xEF, 0xE0, true, "Pitch Bend"},
        {0xFC, 0xFC, false, "End Of Track"},      {0x7F, 0x7F, false, "0x7f"},
        {0xF0, 0xF0, false, "0xf0"},              {0x4F, 0x4F, false, "0x4f"},
        {0xFF, 0xFF, false, "0xff"},              {0x00, 0x00, false, "0x00"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.status);
        EXPECT_EQ(status_kind(r.status), r.kind);
        EXPECT_EQ(status_has_channel(r.status), r.channel);
        EXPECT_EQ(event_kind_name(r.status), r.name);
    }
    EXPECT_TRUE(is_note_status(0x8F));
    EXPECT_FALSE(is_note_status(0xA0));
    EXPECT_FALSE(is_note_on(nullptr));
    EXPECT_FALSE(event_has_channel(nullptr));
    // The black keys are the remainders 1, 3, 6, 8 and 10 after division by 12; 61 gives 1 and 126
    // gives 6.
    for (int n : {1, 3, 6, 8, 10, 61, 127 - 1}) EXPECT_TRUE(is_black_key(n)) << n;
    for (int n : {0, 2, 4, 5, 7, 9, 11, 60, 127}) EXPECT_FALSE(is_black_key(n)) << n;
}

// One record is reused throughout, so each constructor must overwrite what the previous one left
// in its own fields, while ctype and flags stay as set here.
TEST(Event32, ConstructorsKeepCompiledBytes) {
    EVENT32 e{};
    e.ctype = 9;
    e.flags = 0x20;
    make_pitch_bend(e, 3, 100, 8192 + 5);
    EXPECT_EQ(e.status, 0xE3);
    EXPECT_EQ(get_14bit_value(e), 8197);
    EXPECT_EQ(uint16_t{e.dur}, 1);
    EXPECT_EQ(e.ctype, 9);
    EXPECT_EQ(e.flags, 0x20);
    // Channel 17 is 0x11, whose low nibble 1 gives status 0x91.
    make_note_on(e, 17, 5, 60, 90, 200);  // channel keeps its low nibble
    EXPECT_EQ(e.status, 0x91);
    EXPECT_EQ(uint16_t{e.dur}, 200);
    make_patch(e, 0, 0, 12);
    // A patch has no second data byte, so the velocity 90 left by the note must be cleared.
    EXPECT_EQ(e.data2, 0);
    make_modulation(e, 2, 0, 64);
    EXPECT_EQ(e.status, 0xB2);
    EXPECT_EQ(e.data1, 1);
    make_end_of_track(e, 77);
    EXPECT_EQ(e.status, 0xFC);
    EXPECT_EQ(uint16_t{e.dur}, 1);
    EXPECT_EQ(e.data1 + e.data2, 0);
}

TEST(Event32, ValueHelpers) {
    // 120 + 12 is 132, above 127, so the result drops an octave to 120. Likewise 5 - 12 is -7 and
    // rises to 5.
    EXPECT_EQ(fold_note_into_range(120, 12), 120);
    EXPECT_EQ(fold_note_into_range(5, -12), 5);
    EXPECT_EQ(fold_note_into_range(60, 7), 67);
    // Only the pitch class is checked. In C++ -200 % 12 is -8, so adding 12 gives the expected 4.
    EXPECT_EQ(fold_note_into_range(0, -200) % 12, ((0 - 200) % 12 + 12) % 12);
    // Values above 127 count as 127, which makes 200 and 255 equal. Masking to seven bits would
    // give 72 and 127 instead.
    EXPECT_TRUE(same_7bit_value(200, 255));
    EXPECT_FALSE(same_7bit_value(200, 100));
    EXPECT_TRUE(same_7bit_value(5, 5));
    EXPECT_EQ(clamp_7bit(-3), 0);
    EXPECT_EQ(clamp_7bit(300), 127);
    EVENT32 a{}, b{};
    set_14bit_value(a, 100);
    set_14bit_value(b, 8192);
    EXPECT_EQ(compare_14bit_values(a, b), 100 - 8192);
    a.clocks = 1;
    b.clocks = 2;
    swap_event_records(&a, &b);
    EXPECT_EQ(a.clocks, 2u);
    EXPECT_EQ(get_14bit_value(a), 8192);
}

TEST(Event32, TimeConversion) {
    // Arguments are clocks, tempo and clocks per quarter note: 480 / 120 is four quarters of 500
    // ms each.
    EXPECT_EQ(clocks_to_ms(480, 120, 120), 2000u);
    EXPECT_EQ(ms_to_clocks(1000, 90, 120), 180u);
    EXPECT_EQ(clocks_to_ms(1, 300, 120), 1u);  // 1.67 truncated
    EXPECT_EQ(clocks_to_ms(480, 0, 120), 0u);   // no division by zero
}

TEST(Event32, NoteNames) {
    struct Row {
        int note;
        char flat;
        const char* text;
    };
    // The octave is the note divided by 12, so 127 is 10 * 12 + 7, "G10". A flat character of 0
    // picks the default spelling, and another character is printed after the letter, as in "B!5";
    // 66 stays "F#5" even with 'b'.
    const Row rows[] = {{0, 0, "C0"},   {127, 0, "G10"}, {63, 'b', "Eb5"}, {61, 0, "C#5"},
                        {63, 0, "Eb5"}, {70, 0, "Bb5"},  {70, '!', "B!5"}, {66, 'b', "F#5"}};
    for (const Row& r : rows) EXPECT_EQ(note_name(r.note, r.flat), r.text) << r.note;

    struct Parse {
        const char* text;
        int def;
        int result;
    };
    // A missing octave or a result above 127 returns the default: "A10" would be 129. An
    // accidental wraps inside the written octave, so "Cb4" is 4 * 12 + 11 = 59, not 47.
    const Parse parses[] = {
        {"c#4", 60, 49}, {"Bb", 60, 60},  {"64", 0, 64},   {"200", 60, 60},   {"G9", 60, 115},
        {"A10", 60, 60}, {"  E5", 0, 64}, {"Cb4", 0, 59},  {"BB4", 0, 58},    {"", 33, 33},
        {"--", 33, 33},  {"x", 33, 0},    {"-5", 0, 5},    {"C 4", 0, 48},    {"C99999999999", 7, 7},
    };
    for (const Parse& p : parses) EXPECT_EQ(parse_note_name(p.text, p.def), p.result) << p.text;
    // The default -1 is no valid note, so a failed parse can't pass as a match.
    for (int n = 0; n < 128; ++n) EXPECT_EQ(parse_note_name(note_name(n), -1), n) << n;
}

TEST(Event32, FindFirstAtOrAfter) {
    std::vector<EVENT32> v = {ev_at(0), ev_at(100), ev_at(100), ev_at(100), ev_at(300), eot(300)};
    // Of several events on the same clock the first is returned.
    EXPECT_EQ(find_first_at_or_after(100, v.data(), 6), &v[1]);
    EXPECT_EQ(find_first_at_or_after(101, v.data(), 6), &v[4]);
    // A time past the end yields the terminator, not null.
    EXPECT_EQ(find_first_at_or_after(5000, v.data(), 6), &v[5]);
    EXPECT_EQ(find_first_at_or_after(0, v.data(), 6), &v[0]);
    EXPECT_EQ(find_first_at_or_after(5, nullptr, 0), nullptr);

    EVENT32 lone = eot(0);
    EXPECT_EQ(find_first_at_or_after(0, &lone, 1), &lone);

    std::vector<EVENT32> low_end = {ev_at(0), ev_at(500), eot(10)};
    // Called for its side effect: a terminator earlier than the last event is raised to that
    // event's time, here from 10 to 500.
    find_first_at_or_after(1, low_end.data(), 3);
    EXPECT_EQ(low_end[2].clocks, 500u);
}

TEST(Event32, FindEventMatchesKindChannelAndData) {
    std::vector<EVENT32> v = {ev_at(0, 0x91, 60), ev_at(1, 0xB2, 7), ev_at(2, 0xB3, 10), ev_at(3, 0x72, 5),
                              ev_at(4, 0xB3, 7), eot(4)};
    // Channel 16 matches any channel, and data1 128 matches any data byte.
    EXPECT_EQ(find_event(v.data(), 0xB0, 16, 7), &v[1]);
    EXPECT_EQ(find_event(v.data(), 0xB0, 3, 7), &v[4]);
    EXPECT_EQ(find_event(v.data(), 0xB0, 3, 128), &v[2]);
    EXPECT_EQ(find_event(v.data(), 0x72, 3, 99), &v[3]);  // channel-less: data1 ignored
    EXPECT_EQ(find_event(v.data(), 0xE0, 16, 128), nullptr);
    EXPECT_EQ(find_event(nullptr, 0xB0, 16, 7), nullptr);
    EXPECT_EQ(find_event_backwards(&v[5], v.data(), 0xB0, 16, 7), &v[4]);
    // The backward search begins before the given event; v[4] itself matches but is skipped.
    EXPECT_EQ(find_event_backwards(&v[4], v.data(), 0xB0, 16, 7), &v[1]);
    EXPECT_EQ(find_event_backwards(&v[1], v.data(), 0xB0, 16, 7), nullptr);
}

// In MIDI, controllers 101 and 100 set to 0 select the bend range and controller 6 then sets it.
// The two selectors may come in either order, but all three must share the requested channel
// unless 16 is passed.
TEST(Event32, BendRangeRpn) {
    auto cc = [](uint8_t ch, uint8_t n, uint8_t val) {
        EVENT32 e{};
        make_controller(e, ch, 0, n, val);
        return e;
    };
    std::vector<EVENT32> ok = {cc(1, 101, 0), cc(1, 100, 0), cc(1, 6, 12), eot(0)};
    EXPECT_TRUE(is_bend_range_rpn(ok.data(), 1));
    EXPECT_TRUE(is_bend_range_rpn(ok.data(), 16));
    EXPECT_FALSE(is_bend_range_rpn(ok.data(), 2));
    std::vector<EVENT32> swapped = {cc(0, 100, 0), cc(0, 101, 0), cc(0, 6, 2), eot(0)};
    EXPECT_TRUE(is_bend_range_rpn(swapped.data(), 0));
    std::vector<EVENT32> other_param = {cc(0, 101, 0), cc(0, 100, 1), cc(0, 6, 2), eot(0)};
    EXPECT_FALSE(is_bend_range_rpn(other_param.data(), 0));
    std::vector<EVENT32> cut = {cc(0, 101, 0), cc(0, 100, 0), eot(0)};  // never reads past the end
    EXPECT_FALSE(is_bend_range_rpn(cut.data(), 0));
    std::vector<EVENT32> mixed = {cc(0, 101, 0), cc(1, 100, 0), cc(0, 6, 2), eot(0)};
    EXPECT_FALSE(is_bend_range_rpn(mixed.data(), 0));
    EXPECT_TRUE(is_bend_range_rpn(mixed.data(), 16));
}

TEST(Event32, MoveEvent) {
    // later: stops ahead of events on its own clock
    std::vector<EVENT32> v = {ev_at(0, 0x90, 1), ev_at(100, 0x90, 2), ev_at(200, 0x90, 3), ev_at(300, 0x90, 4),
                              eot(300)};
    // The count includes the terminator. The event passes the one at 100 and stops before the one
    // at 200, giving data1 values 2, 1, 3, 4.
    move_event(v.data(), 5, &v[0], 200);
    EXPECT_EQ(clocks_of(v), (std::vector<uint32_t>{100, 200, 200, 300, 300}));
    EXPECT_EQ(v[1].data1, 1);
    // earlier: stops behind events on its own clock; terminator = last + 1
    move_event(v.data(), 5, &v[3], 100);
    // The event at 300 was the last, so once it moves to 100 the terminator is pulled in from 300
    // to 200 + 1.
    EXPECT_EQ(clocks_of(v), (std::vector<uint32_t>{100, 100, 200, 200, 201}));
    EXPECT_EQ(v[1].data1, 4);
    // last real event later: terminator follows at new time + 1
    move_event(v.data(), 5, &v[3], 1000);
    EXPECT_EQ(v[3].clocks, 1000u);
    EXPECT_EQ(v[4].clocks, 1001u);
    // nothing for null, zero count or unchanged
    move_event(nullptr, 5, &v[0], 7);
    move_event(v.data(), 0, &v[0], 7);
    move_event(v.data(), 5, &v[0], v[0].clocks);
    EXPECT_EQ(v[0].clocks, 100u);
}

TEST(Event32, HasEventsOutside) {
    std::vector<EVENT32> v = {ev_at(100), ev_at(200), eot(200)};
    // The start is inclusive and the end exclusive: 201 still covers the event at 200, while an
    // end of 200 leaves it outside.
    EXPECT_FALSE(has_events_outside(v.data(), 100, 201));
    EXPECT_TRUE(has_events_outside(v.data(), 100, 200));
    EXPECT_TRUE(has_events_outside(v.data(), 101, 300));
    EXPECT_FALSE(has_events_outside(nullptr, 0, 1));
}
