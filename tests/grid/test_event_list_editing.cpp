// The event list editor's headless rules: column texts, typed, stepped and dragged
// values, type changes, time moves, composed insertions and the riff dialog's fields.
#include "core/grid/event_list_editing.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/model/CEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Parameters left out fall back to zero data bytes and a duration of 1. The ev{} initialisation
// zeroes the remaining fields, which the memcmp comparisons further down depend on: a field left
// unset would make equal events differ.
EVENT32 event(std::uint32_t clocks, std::uint8_t status, std::uint8_t d1 = 0, std::uint8_t d2 = 0,
              std::uint16_t dur = 1) {
    EVENT32 ev{};
    ev.clocks = clocks;
    ev.status = status;
    ev.data1 = d1;
    ev.data2 = d2;
    ev.dur = dur;
    return ev;
}

// Puts the event at index 0 of a fresh list and formats it with a default track and a new song's
// time signatures. The expected times therefore follow the default meter: clock 480 reads
// "2.1.000", so a measure is 480 clocks, and a duration of 130 reads "1.010", one beat of 120 plus
// 10.
std::string text_of(const EVENT32& ev, int column) {
    CEventList list;
    list.append(ev);
    CSong song;
    return event_cell_text(list, 0, column, EVENT_LIST_TRACK{}, song.m_time_sig_list);
}

// The list's events as (clocks, data1) pairs, the End Of Track as (clocks, 255).
std::vector<std::pair<std::uint32_t, int>> shape(const CEventList& list) {
    // The marker 255 lies outside the 0-127 range of MIDI data bytes, so the End Of Track can't be
    // mistaken for a note in a comparison.
    std::vector<std::pair<std::uint32_t, int>> out;
    for (std::uint32_t i = 0; i < list.count(); ++i)
        out.emplace_back(list[i].clocks, list[i].status == EV_END_OF_TRACK ? 255 : list[i].data1);
    return out;
}

}  // namespace

// Pitch bend shows a signed value made from both data bytes: data1 0 and data2 64 give 64 * 128 +
// 0 - 8192 = 0.
TEST(EventListCells, TextsByKind) {
    struct Case {
        EVENT32 ev;
        int column;
        const char* text;
    } cases[] = {
        {event(0, 0x53, 7), EVCOL_DATA1, "Level % (7) 0-127"},
        {event(0, EV_RETURN_TO_TRACK_MIX, 85), EVCOL_DATA1, "Pitch Bend Range (85)"},
        {event(0, EV_RETURN_TO_TRACK_MIX, 91), EVCOL_DATA1, "Reverb (91)"},
        {event(0, 0xB0, 3), EVCOL_DATA1, "3"},
        {event(0, 0xB0, 7), EVCOL_DATA1, "Volume (7)"},
        {event(0, 0x92, 60), EVCOL_DATA1, "C5"},
        {event(0, 0x92, 60, 90, 130), EVCOL_DURATION, "1.010 (130)"},
        {event(0, 0xE0, 0, 64), EVCOL_DURATION, "0"},
        {event(0, EV_STYLE_LEVEL_OFFSET, 0, 0, std::uint16_t(-10)), EVCOL_DURATION, "Level offset: -10"},
        {event(0, 0x9F, 60), EVCOL_CHANNEL, "16"},
        {event(0, EV_TEMPO, 60), EVCOL_CHANNEL, ""},
        {event(0, 0x90, 60), EVCOL_TYPE, "Note On"},
        {event(480, 0x90, 60), EVCOL_TIME, "2.1.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(text_of(c.ev, c.column), c.text) << c.text;
    EVENT32 zone = event(0, EV_BENDER_ZONE);
    // The zone type sits in the high nibble of cchn, so 0x90 means type 9. The menu has only 7
    // entries, hence the fallback text.
    zone.cchn = 0x90;
    EXPECT_EQ(text_of(zone, EVCOL_BENDER_ZONE_TYPE), "Unknown");
    EXPECT_EQ(bender_zone_menu_count(), 7);
}

TEST(EventListCells, TypedValuesAreClampedIntoTheirField) {
    struct Case {
        EVENT32 ev;
        int column;
        const char* typed;
        EVENT32 expected;
    } cases[] = {
        {event(0, 0x93, 60), EVCOL_CHANNEL, "17", event(0, 0x9F, 60)},
        {event(0, 0x93, 60), EVCOL_CHANNEL, "0", event(0, 0x90, 60)},
        {event(0, 0x90, 60), EVCOL_DATA1, "D#4", event(0, 0x90, 51)},
        {event(0, 0x90, 60), EVCOL_DATA1, "??", event(0, 0x90, 60)},
        {event(0, 0xB0, 60), EVCOL_DATA1, "x", event(0, 0xB0, 0)},
        {event(0, 0xB0, 60), EVCOL_DATA2, "300", event(0, 0xB0, 60, 127)},
        {event(0, 0xE0, 5, 5), EVCOL_DURATION, "-9000", event(0, 0xE0, 0, 0)},
        {event(0, 0xE0, 5, 5), EVCOL_DURATION, "1000", event(0, 0xE0, 104, 71)},
        {event(0, EV_STYLE_LEVEL_OFFSET), EVCOL_DURATION, "300", event(0, EV_STYLE_LEVEL_OFFSET, 0, 0, 127)},
        {event(0, 0x90, 60, 90, 5), EVCOL_DURATION, "70000", event(0, 0x90, 60, 90, 65535)},
    };
    for (const Case& c : cases) {
        EVENT32 ev = c.ev;
        event_cell_take_text(ev, c.column, c.typed);
        // Comparing the whole record also catches an edit that disturbs a field other than the one
        // typed into.
        EXPECT_EQ(std::memcmp(&ev, &c.expected, sizeof ev), 0) << c.typed;
    }
    EVENT32 note = event(0, 0x90, 60, 90);
    EXPECT_EQ(event_cell_edit_text(note, EVCOL_DATA1), "C5");
    EXPECT_EQ(event_cell_edit_text(note, EVCOL_CHANNEL), "1");
}

TEST(EventListCells, StepsStopAtTheRangeAndDragsAtTheEndChangeNothing) {
    EVENT32 ev = event(0, 0x90, 60, 127);
    event_cell_step(ev, EVCOL_DATA2, 10);
    EXPECT_EQ(ev.data2, 127);
    // The return value tells whether the drag changed anything: data2 is already at 127, so one
    // more up is refused, while one down is accepted.
    EXPECT_FALSE(event_cell_drag(ev, EVCOL_DATA2, 1));
    EXPECT_TRUE(event_cell_drag(ev, EVCOL_DATA2, -1));
    EXPECT_EQ(ev.data2, 126);
    ev.noff = -120;
    event_cell_step(ev, EVCOL_NOTE_OFFSET, -10);
    // -120 - 10 would be -130, so the step stops at the lower limit of -127.
    EXPECT_EQ(ev.noff, -127);
}

TEST(EventListCells, TypeChangesKeepTheChannelAndOtherFields) {
    EVENT32 ev = event(10, 0x94, 60, 90, 120);
    EXPECT_TRUE(change_event_kind(ev, EV_CONTROLLER));
    // Only the high nibble changes with the kind; the low nibble 4, the channel, is carried over
    // from 0x94.
    EXPECT_EQ(ev.status, 0xB4);
    EXPECT_FALSE(change_event_kind(ev, EV_CONTROLLER));
    EXPECT_TRUE(change_event_kind(ev, EV_STYLE_LEVEL_OFFSET));
    // This status is a whole byte without a channel nibble, so channel 4 is lost here and the
    // change back to a note below starts from channel nibble 0.
    EXPECT_EQ(ev.status, 0x7A);
    EXPECT_EQ(ev.data1, 60);
    EXPECT_EQ(uint16_t(ev.dur), 120);
    EXPECT_TRUE(change_event_kind(ev, EV_NOTE_ON));
    EXPECT_EQ(ev.status, 0x90);   // no channel to keep
    const auto& track = event_type_menu_kinds(false);
    const auto& riff = event_type_menu_kinds(true);
    EXPECT_EQ(std::count(track.begin(), track.end(), EV_BENDER_ZONE), 0);
    EXPECT_EQ(std::count(riff.begin(), riff.end(), EV_BENDER_ZONE), 1);
}

TEST(EventListTimeMove, MovesKeepArrayOrderAmongEqualTimesAndTheEndOfTrackLast) {
    CEventList list;
    for (int i = 0; i < 4; ++i) list.append(event(std::uint32_t(i) * 100, 0x90, std::uint8_t(i)));
    bool moved = false;
    // Later: lands before the two events already at 200.
    list.insert(event(200, 0x90, 9), true);
    // Inserting with true puts the new event behind the one already at 200, so 9 follows 2. The
    // End Of Track shares the last event's time, 300.
    ASSERT_EQ(shape(list), (std::vector<std::pair<std::uint32_t, int>>{
                               {0, 0}, {100, 1}, {200, 2}, {200, 9}, {300, 3}, {300, 255}}));
    // The result is the event's index after the move. Taking event 0 out shifts the one at 100
    // down to index 0, so the moved event lands at index 1, ahead of both events at 200.
    EXPECT_EQ(move_event_to_time(list, 0, 200, moved), 1u);
    EXPECT_TRUE(moved);
    EXPECT_EQ(shape(list), (std::vector<std::pair<std::uint32_t, int>>{
                               {100, 1}, {200, 0}, {200, 2}, {200, 9}, {300, 3}, {300, 255}}));
    // Earlier: lands after the events already at 100.
    EXPECT_EQ(move_event_to_time(list, 4, 100, moved), 1u);
    // The event at 300 was the last one, so once it has gone to 100 the End Of Track falls back to
    // 200, the time of the new last event.
    EXPECT_EQ(shape(list), (std::vector<std::pair<std::uint32_t, int>>{
                               {100, 1}, {100, 3}, {200, 0}, {200, 2}, {200, 9}, {200, 255}}));
    // Between the same neighbours: no move.
    EXPECT_EQ(move_event_to_time(list, 1, 150, moved), 1u);
    EXPECT_FALSE(moved);
    // The last event moved later takes the End Of Track with it.
    EXPECT_EQ(move_event_to_time(list, 4, 5000, moved), 4u);
    // The index stays 4 but moved is true, unlike the call before, which also returned its own
    // index. An unchanged index alone therefore doesn't mean that nothing happened.
    EXPECT_TRUE(moved);
    EXPECT_EQ(list[5].status, EV_END_OF_TRACK);
    EXPECT_EQ(list[5].clocks, 5000u);
    // The first event moved past the end.
    EXPECT_EQ(move_event_to_time(list, 0, 9000, moved), 4u);
    EXPECT_EQ(list[4].data1, 1);
    EXPECT_EQ(list[5].status, EV_END_OF_TRACK);
    EXPECT_EQ(list[5].clocks, 9000u);
}

TEST(EventListInsert, EmptyListGivesTheDefaultNote) {
    CEventList list;
    const EVENT32 t = insert_template(list, 0);
    // The cast binds the temporary to a const reference so that its address can be taken; the
    // temporary lives until the end of the full expression, long enough for memcmp.
    EXPECT_EQ(std::memcmp(&t, &(const EVENT32&)event(0, 0x90, 60, 90, 120), sizeof t), 0);
    EXPECT_EQ(insert_composed_event(list, t, nullptr, 0), 0u);
    // One insertion into an empty list yields two entries, because the End Of Track comes with it.
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(list[0].data1, 60);
    EXPECT_EQ(list[1].status, EV_END_OF_TRACK);
}

TEST(EventListInsert, PatchFromADeviceBringsItsBankSelectsBeforeTheEventsThere) {
    MIDI_DEVICE device;
    device.kind = DEVICE_INSTRUMENT;
    device.bank_select_method = BANK_SELECT_NORMAL;
    DEVICE_PATCH patch{};
    std::strcpy(patch.name, "Strings");
    // 0x0181 is 385 = 3 * 128 + 1, so controller 0 must carry 3 and controller 32 must carry 1.
    patch.bank = 0x0181;
    patch.program = 48;
    device.patches.push_back(patch);
    CEventList list;
    list.append(event(0, 0x90, 1));
    list.append(event(480, 0x92, 2));
    const std::uint32_t at = insert_composed_event(list, event(480, 0xC2, 0), &device, 0);
    ASSERT_EQ(list.count(), 6u);
    // The returned index is that of the program change itself, behind its two bank selects at 1
    // and 2. The program number 48 comes from the patch, not from the composed event's data1 of 0.
    EXPECT_EQ(at, 3u);
    const EVENT32 expected[] = {event(480, 0xB2, 0, 3), event(480, 0xB2, 32, 1), event(480, 0xC2, 48, 0),
                                event(480, 0x92, 2)};
    // Index 0 holds the note at clock 0, so the expected events start at index 1.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list[std::uint32_t(i) + 1].status, expected[i].status) << i;
        EXPECT_EQ(list[std::uint32_t(i) + 1].data1, expected[i].data1) << i;
        EXPECT_EQ(list[std::uint32_t(i) + 1].data2, expected[i].data2) << i;
    }
}

TEST(EventListInsert, ProgramNamesFollowTheBankSelectsBeforeThem) {
    // The device tables are shared state outside this test, so they are emptied first; otherwise
    // the device added below might not be at index 0.
    free_device_tables();
    MIDI_DEVICE device;
    device.kind = DEVICE_INSTRUMENT;
    std::strcpy(device.name, "Synth");
    DEVICE_PATCH a{}, b{};
    std::strcpy(a.name, "Piano");
    a.bank = 0;
    a.program = 0;
    std::strcpy(b.name, "Organ");
    b.bank = 0x0181;
    b.program = 0;
    device.patches = {a, b};
    ASSERT_TRUE(append_device(device));
    // Ties channel nibble 2, the one used by the 0xC2 events below, to the device just appended.
    set_port_channel_device(0, 2, 0);
    CEventList list;
    list.append(event(0, 0xB2, 0, 3));
    list.append(event(0, 0xB2, 32, 1));
    list.append(event(0, 0xC2, 0));
    list.append(event(10, 0xC2, 0));
    EVENT_LIST_TRACK track;
    track.bank = 0;
    EXPECT_EQ(format_program_name(list, 2, track, true), "Organ (0)");
    // The same bank selects stand earlier in the list, but another program change comes between,
    // and the name is taken from the track's bank 0. The last argument decides whether the number
    // follows the name.
    EXPECT_EQ(format_program_name(list, 3, track, false), "Piano");
    free_device_tables();
    // With the tables emptied there is no patch list to look in, so only the program number is
    // left.
    EXPECT_EQ(format_program_name(list, 2, track, true), "0");
}

TEST(EventListDialogFields, StatusNamesAndHexStatus) {
    EXPECT_EQ(event_status_name(0x91), "NoteOn:2");
    EXPECT_EQ(event_status_name(0x7A), "StyleLevelOffset");
    EXPECT_EQ(event_status_name(0x45), "45");
    EVENT32 ev = event(0, 0x90, 60, 100);
    set_event_field(ev, EVF_FIELD_STATUS, " 91zz");
    // Status text is read as hexadecimal: the leading space is skipped and reading stops at the
    // first z.
    EXPECT_EQ(ev.status, 0x91);
    set_event_field(ev, EVF_FIELD_DATA2, "300");   // the low bits stay
    // 300 is 0x12C, so 0x2C = 44 remains. The list's cell editing clamps the same text to 127
    // instead.
    EXPECT_EQ(ev.data2, 300 % 256);
    set_event_field(ev, EVF_FIELD_BZTYPE, "3");
    set_event_field(ev, EVF_FIELD_CCHN, "18");
    // The two fields share one byte: type 3 fills the high nibble, and 18 = 0x12 leaves its low
    // nibble 2, without disturbing the type.
    EXPECT_EQ(ev.cchn, 0x32);
    const auto row = event_row_texts(ev);
    ASSERT_EQ(row.size(), 16u);
    EXPECT_EQ(row[1], "NoteOn:2");
    EXPECT_EQ(row[8], "3");
}

TEST(EventListCopyRange, SelectionElseTheMeasureAtThePosition) {
    CSong song;
    CEventList list;
    list.append(event(0, 0x90, 60));
    song.m_select_from = 480;
    song.m_select_to = 960;
    EVENT_LIST_COPY_RANGE r = event_list_copy_range(song, list);
    EXPECT_EQ(r.from, 480u);
    // The song's selection end is exclusive and thru is inclusive, hence 960 - 1.
    EXPECT_EQ(r.thru, 959u);
    EXPECT_FALSE(r.selected_events);
    song.m_select_from = song.m_select_to = 0;
    song.set_current_clocks_quiet(500);
    list[0].flags |= EVF_SELECTED;
    r = event_list_copy_range(song, list);
    // With an empty selection the range is the measure around clock 500, which runs from 480 to
    // 959. The flagged event at clock 0 lies outside it and is still reported in selected_events.
    EXPECT_EQ(r.from, 480u);
    EXPECT_EQ(r.thru, 959u);
    EXPECT_TRUE(r.selected_events);
}
