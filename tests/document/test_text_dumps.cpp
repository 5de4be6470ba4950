/*
 * Pins down the text forms of a song: the framed blocks of its event lists, the indented list of
 * style ids, and the listings of plain and compiled events. Song tests share a fixture that gives
 * each a fresh CSong with its start entries, and helpers join or split the returned blocks for
 * comparison. Listing tests instead pass a bare event array that ends with EV_END_OF_TRACK. Where
 * output goes to the clipboard, a lambda takes the writer's place and the earlier writer is put
 * back at the end. The expected positions count 120 clocks to a beat and 480 to a 4/4 measure.
 */
#include "core/base/CRegistryKey.h"
#include "core/document/event_listings.h"
#include "core/document/song_text_dumps.h"
#include "core/model/event_list_diagnostics.h"
#include "core/model/chord_types.h"
#include "core/model/event32.h"
#include "core/model/utils.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string join(const std::vector<std::string>& blocks) {
    std::string out;
    for (const std::string& b : blocks) out += b;
    return out;
}

// Splits at CR LF and drops the line ends. A final line end adds no extra entry, but a blank line
// does: a text ending in two line ends gives a last entry of "", which is why several expected
// lists end that way.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The condition itself sets pos, and each step moves start past the two characters of the line
    // end.
    for (std::size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        out.push_back(text.substr(start, pos - start));
    // Keeps a last line that has no line end.
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

// The lines of one titled block of the song dump, without its frame.
std::vector<std::string> block_lines(const std::vector<std::string>& blocks, const std::string& title) {
    for (const std::string& block : blocks) {
        std::vector<std::string> lines = lines_of(block);
        if (lines.size() >= 3 && lines[1] == title) return {lines.begin() + 3, lines.end()};
    }
    // ASSERT and FAIL need a void function, so a missing title is recorded as a non-fatal failure
    // and the caller goes on with an empty list.
    ADD_FAILURE() << "no block " << title;
    return {};
}

const std::string D = "//" + std::string(62, '-');

EVENT32 make_event(uint32_t clocks, uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0, uint16_t dur = 0) {
    // Fields not passed in stay zero, among them the compiled type and the compile channel, which
    // the listings read.
    EVENT32 ev{};
    ev.clocks = clocks;
    ev.status = status;
    ev.data1 = data1;
    ev.data2 = data2;
    ev.dur = dur;
    return ev;
}

// googletest builds a new fixture for each test, so songs changed in one test do not reach
// another.
class SongDump : public ::testing::Test {
protected:
    // Supplies the entries at clock 0 that the default dump shows: tempo 120, 4/4 and key 0 0.
    void SetUp() override {
        song.m_tempo_list.set_start_tempo(120);
        song.m_time_sig_list.ensure_start_time_sig();
        song.m_key_sig_list.ensure_start_key_sig();
    }

    // The reference points into the song's band style container, so another call may leave it
    // dangling. Finish with one style before adding the next.
    BAND_STYLE& add_band_style(uint32_t id, const char* name) {
        EXPECT_EQ(song.add_band_styles(1), 0);
        BAND_STYLE& b = song.m_isr_song->band_styles.back();
        b.id = id;
        std::snprintf(b.name, sizeof b.name, "%s", name);
        // A fixed guid lets a test spell out the expected text.
        b.guid = GUID{0x12345678, 0x9abc, 0xdef0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}};
        return b;
    }
    CSong song;
};

TEST_F(SongDump, DefaultSongGivesFramedBlocksAndHundredMeasures) {
    const std::vector<std::string> blocks = song_event_list_blocks(song);
    // The title block at index 0 is part of the 14.
    ASSERT_EQ(blocks.size(), 14u);
    EXPECT_EQ(blocks[0], D + "\r\n// Song Event Lists\r\n" + D + "\r\n\r\n");
    EXPECT_EQ(blocks[1], D + "\r\n// Tempos - CTempoEventList m_tempo_list\r\n" + D +
                             "\r\nClocks:      0  MBT:  1.1.000  Tempo: 120\r\n\r\n");
    // The measure length is beats times clocks per beat: 4 * 120 = 480. The empty last entry is
    // the blank line that closes the block.
    EXPECT_EQ(block_lines(blocks, "// Time Sigs - CTimeSigEventList m_time_sig_list"),
              (std::vector<std::string>{
                  "Clocks:      0  MBT:  1.1.000  Time sig: 4/4  Clocks per beat: 120  Msr num:   1  Msr Len:  480",
                  ""}));
    // "No " is padded to the width of "Yes", so the trailing space belongs to the expected text.
    EXPECT_EQ(block_lines(blocks, "// Key Sigs - CKeySigEventList m_key_sig_list")[0],
              "Clocks:      0  MBT:  1.1.000  Key sig: 0 0  Show flats:No ");

    const std::vector<std::string> measures = block_lines(blocks, "// Measure Clocks and Lengths");
    ASSERT_EQ(measures.size(), 100u);  // the block ends with the last line's own line end
    EXPECT_EQ(measures[0], "Measure   1: Clocks:      0  MBT:  1.1.000");
    // Measure 100 starts after 99 full measures: 99 * 480 = 47520.
    EXPECT_EQ(measures[99], "Measure 100: Clocks:  47520  MBT:100.1.000");
    // The last block ends in a single line end, without the blank line that closes the blocks
    // checked above.
    EXPECT_EQ(blocks.back().substr(blocks.back().size() - 5), "000\r\n");
}

TEST_F(SongDump, MeasureGridFollowsTimeSignatureChange) {
    // Clock 1920 is where measure 5 begins. From there a measure is 3 * 120 = 360 clocks long.
    ASSERT_NE(song.m_time_sig_list.append_time_sig(4 * 480, 3, 4), nullptr);
    const std::vector<std::string> blocks = song_event_list_blocks(song);
    const std::vector<std::string> sigs = block_lines(blocks, "// Time Sigs - CTimeSigEventList m_time_sig_list");
    EXPECT_EQ(sigs[1], "Clocks:   1920  MBT:  5.1.000  Time sig: 3/4  Clocks per beat: 120  Msr num:   5  Msr Len:  360");
    const std::vector<std::string> measures = block_lines(blocks, "// Measure Clocks and Lengths");
    // The grid holds the 4 measures before the change and 100 from it on, where the default song
    // has 100 in all.
    ASSERT_EQ(measures.size(), 104u);
    EXPECT_EQ(measures[3], "Measure   4: Clocks:   1440  MBT:  4.1.000");
    EXPECT_EQ(measures[4], "Measure   5: Clocks:   1920  MBT:  5.1.000");
    // The first step with the new length: 1920 + 360 = 2280.
    EXPECT_EQ(measures[5], "Measure   6: Clocks:   2280  MBT:  6.1.000");
    // 99 measures of 360 clocks after the change: 1920 + 35640 = 37560.
    EXPECT_EQ(measures[103], "Measure 104: Clocks:  37560  MBT:104.1.000");
}

TEST_F(SongDump, MapsAndBandStyles) {
    add_band_style(700, "Rock");
    song.m_key_sig_list[0].flags = KEY_SIG_FLATS;
    song.m_key_sig_list[0].data1 = 5;
    // 610 is 130 clocks into measure 2, which is one beat and 10 clocks, hence 2.2.010.
    song.m_comments_list.append_text(480 + 130, "Intro");
    song.m_part_name_list.append_text(960, "Verse");
    song.m_measure_line_breaks_list.append(make_event(1440, EV_MEASURE_ITEM, 2));
    song.m_band_style_list.append_musician_style(0, 55);  // before the first band style: not listed
    // No band style has the id 999, since 700 is the sole one added. The dump must still list the
    // change, with a message in place of name and guid.
    song.m_band_style_list.append_band_style(0, 999);
    song.m_band_style_list.append_band_style(960, 700);
    EVENT32 chord{};
    ASSERT_EQ(parse_chord_name("Am7", &chord), 1);
    // Set after parsing, so nothing the parser writes to the event can replace the position or the
    // flags.
    chord.clocks = 480;
    // One flag for the root and the opposite one for the bass, so that a mix-up of the two pairs
    // shows in the text.
    chord.flags = CHORD_ROOT_FLAT | CHORD_BASS_SHARP;
    song.m_chord_list.append(chord);
    PROGRESSION_SETTINGS prog = default_progression_settings();
    std::snprintf(prog.name, sizeof prog.name, "%s", "Ballad");
    song.m_progression_style_list.add_style(0, &prog, false);
    song.m_drum_fill_list.append(make_event(1920, EV_MEASURE_ITEM, 3, 12));

    const std::vector<std::string> blocks = song_event_list_blocks(song);
    EXPECT_EQ(block_lines(blocks, "// Key Sigs - CKeySigEventList m_key_sig_list")[0],
              "Clocks:      0  MBT:  1.1.000  Key sig: 5 0  Show flats:Yes");
    EXPECT_EQ(block_lines(blocks, "// Comments - CTextEventList m_comments_list")[0],
              "Clocks:    610  MBT:  2.2.010  Comments: Intro");
    EXPECT_EQ(block_lines(blocks, "// Part Names - CTextEventList m_part_name_list")[0],
              "Clocks:    960  MBT:  3.1.000  Part name: Verse");
    EXPECT_EQ(block_lines(blocks, "// Line Breaks - CMeasureItemEventList m_measure_line_breaks_list")[0],
              "Clocks:   1440  MBT:  4.1.000  LINE_BREAK (2)");
    const std::vector<std::string> bands =
        block_lines(blocks, "// Band Style Changes - CCompEventList m_band_style_list");
    EXPECT_EQ(bands[0], "Clocks:      0  MBT:  1.1.000  Style: **** no band style match found  id:999  couldn't get "
                        "guid, no band style found");
    // Two band style changes and the closing blank line; the musician style entry adds nothing.
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[1], "Clocks:    960  MBT:  3.1.000  Style: Rock  id:700 " +
                            guid_to_string(song.m_isr_song->band_styles[0].guid));
    EXPECT_EQ(block_lines(blocks, "// Chords - CChordEventList m_chord_list")[0],
              "Clocks:    480  MBT:  2.1.000  Chord: Am7  Root force sharp:No   flat:Yes  Bass force sharp:Yes  "
              "flat:No ");
    EXPECT_EQ(block_lines(blocks, "// Progression styles - CProgressionEventList m_progression_style_list")[0],
              "Clocks:      0  MBT:  1.1.000  Prog style: Ballad");
    EXPECT_EQ(block_lines(blocks, "// Drum Fills - CMeasureItemEventList m_drum_fill_list")[0],
              "Clocks:   1920  MBT:  5.1.000  Fill type: 3 Fill length:  12");
    // In this block the guid text stops after 123, although the last eight bytes of the fixture's
    // guid begin 01 23 45.
    EXPECT_EQ(block_lines(blocks, "// Band style ids & guids"),
              (std::vector<std::string>{"Name: Rock  id:700  guid:12345678-9abc-def0-123", ""}));
}

TEST_F(SongDump, StyleIds) {
    BAND_STYLE& b = add_band_style(10, "Pop");
    ASSERT_EQ(song.add_musicians(&b, 1, MUSICIAN_BASS, -1), 0);
    MUSICIAN_STYLE& m = b.musicians[0];
    m.id = 11;
    // The harm id in the musician's line comes from this field and not from the musician's own id.
    m.harmony.source_musician_id = 4;
    std::snprintf(m.name, sizeof m.name, "Bass");
    ASSERT_EQ(song.add_grooves(&m, 1), 0);
    ASSERT_EQ(song.add_transitions(&m, 1), 0);
    // Ids 10 to 15 follow the order of the listing, each riff right after its owner, so a swapped
    // level or order is noticed. Grooves, transitions and riffs keep the names they were created
    // with, which the expected text relies on.
    m.grooves[0].id = 12;
    m.transitions[0].id = 14;
    ASSERT_EQ(song.add_riffs(&m.grooves[0], 1), 0);
    ASSERT_EQ(song.add_riffs(&m.transitions[0], 1), 0);
    m.grooves[0].riffs[0].id = 13;
    m.transitions[0].riffs[0].id = 15;
    add_band_style(20, "Jazz");  // may move the band styles: b is not used after this

    const std::string guid = guid_to_string(song.m_isr_song->band_styles[0].guid);
    // A null band style pointer asks for the whole song.
    std::vector<std::string> all = style_id_blocks(song, nullptr, true, true, true, true);
    // Each line is a block of its own, and the indent grows by two spaces per level. Indexes start
    // again at 0 under each parent.
    EXPECT_EQ(all, (std::vector<std::string>{
                       D + "\r\n// Style Ids\r\n" + D + "\r\n\r\n",
                       "Band Style[0] id 10 " + guid + ": Pop\r\n",
                       "  mus[0] id 11  harm id 4: Bass\r\n",
                       "    groove[0] id 12: New Groove\r\n",
                       "      riff[0] id 13: New Riff\r\n",
                       "    trans[0] id 14: New Transition\r\n",
                       "      riff[0] id 15: New Riff\r\n",
                       "Band Style[1] id 20 " + guid + ": Jazz\r\n",
                   }));
    // One band style is listed as index 0; without musicians nothing under it shows.
    EXPECT_EQ(join(style_id_blocks(song, &song.m_isr_song->band_styles[1], false, true, true, true)),
              D + "\r\n// Style Ids\r\n" + D + "\r\n\r\nBand Style[0] id 20 " + guid + ": Jazz\r\n");
    // The five are the title, two band styles, the musician and one line below it; the riffs are
    // switched off.
    EXPECT_EQ(style_id_blocks(song, nullptr, true, false, true, false).size(), 5u);
}

TEST_F(SongDump, GoesToClipboardWriter) {
    std::string got;
    // The lambda keeps a reference to a local string, so the earlier writer has to return before
    // the test ends.
    ClipboardTextWriter previous = set_clipboard_text_writer([&](const std::string& text) {
        got = text;
        return true;
    });
    dump_style_ids(song, nullptr, true, true, true, true);
    EXPECT_EQ(got, join(style_id_blocks(song, nullptr, true, true, true, true)));
    dump_event_lists(song);
    // The writer assigns instead of appending, so got now holds the second dump alone.
    EXPECT_EQ(got, join(song_event_list_blocks(song)));
    set_clipboard_text_writer(previous);
}

// ---- event listings ----

EVENT32 compiled(uint32_t clocks, uint8_t status, uint8_t data1, uint8_t ctype, uint8_t cval, uint8_t cchn,
                 uint8_t octoff = 0, int8_t noff = 0, uint16_t dur = 0, uint8_t flags = 0) {
    // data2 is fixed at 100, which the hex midi column shows as 64.
    EVENT32 ev = make_event(clocks, status, data1, 100, dur);
    ev.ctype = ctype;
    ev.cval = cval;
    ev.cchn = cchn;
    ev.octoff = octoff;
    ev.noff = noff;
    ev.flags = flags;
    return ev;
}

const std::string kDashLine = std::string(94, '-');

TEST(EventListing, CompiledZonesAndBlankLines) {
    // The low half of cchn is the compile channel, printed one higher, so 0x01 lists as 02. The
    // high half is the zone kind, and 0xF yields the pitch range line. The lowest bender there is
    // noff * 128 + octoff = 2 * 128 + 0 = 256, and the range is taken from dur.
    std::vector<EVENT32> events = {
        compiled(0, 0x90, 60, 0, 0, 0x00, 0, 0, 120),
        compiled(120, 0x90, 62, 0, 0, 0x00, 0, 0, 120),
        compiled(240, 0xE0, 0, 0, 0, 0xF0, 0, 2, 12),  // zone pitch range: lowest bender 256
        compiled(600, 0x90, 64, 0x70, 0, 0x01, 24, 2, 60, EVF_WRAP),
        compiled(720, 0x90, 65, 0x70, 0, 0x01, 24, -2, 60, EVF_NOFF_ABS),
        make_event(960, EV_END_OF_TRACK),
    };
    std::string text;
    // The mask has one bit per compile channel, bit 0 for channel 0; 0xFFFF lets all sixteen
    // through.
    format_compiled_events(text, events.data(), 0xFFFF);
    EXPECT_EQ(lines_of(text), (std::vector<std::string>{
                                  "clocks     cc  midi msg  event",
                                  kDashLine,
                                  "01:01:000  01  90-3c-64  **nop**  note=60  dur=120",
                                  "01:02:000  01  90-3e-64  **nop**  note=62  dur=120",
                                  "01:03:000  01  e0-00-64  zone pitch range  lowest bender=256  pitch range=12",
                                  "",
                                  "02:02:000  02  90-40-64  note  chord based fixup  tonic [2]  offabs=0  dur=60  wrap=1",
                                  "02:03:000  02  90-41-64  note  chord based fixup  tonic-2 [2]  offabs=1  dur=60  wrap=0",
                                  "",
                              }));
    // Channel 1 alone, then the whole listing leads the full dump.
    std::string ch1;
    format_compiled_events(ch1, events.data(), 1u << 1);
    // Heading, rule, the two notes of that channel and a closing blank line.
    EXPECT_EQ(lines_of(ch1).size(), 5u);
    // The channel argument counts from 0, unlike the printed column.
    EXPECT_TRUE(uses_compile_channel(events.data(), 1));
    EXPECT_FALSE(uses_compile_channel(events.data(), 2));
    // The full dump is the listing of all channels followed by one listing for each channel in
    // use, in rising order. The lambda builds the channel 0 part on the spot. Channel 2 has no
    // events and adds nothing, not even a heading.
    EXPECT_EQ(compiled_events_listing(events.data()), text + [&] {
        std::string ch0;
        format_compiled_events(ch0, events.data(), 1u);
        return ch0;
    }() + ch1);
}

TEST(EventListing, CompiledStyleMarkers) {
    EVENT32 band = make_event(0, EV_BAND_STYLE);
    set_event_id(band, 7);
    EVENT32 riff = make_event(480, EV_RIFF);
    set_event_id(riff, 9);
    EVENT32 zone = compiled(500, 0x90, 60, 0, 0, 0x70);  // zone kinds 7-14 print nothing
    std::vector<EVENT32> events = {band, riff, make_event(490, EV_LEADIN_START), zone,
                                   make_event(600, EV_END_OF_TRACK)};
    std::string text;
    format_compiled_events(text, events.data(), 0);  // markers carry no channel: always listed
    // Blank lines count in this comparison: one follows the band style and two separate the riff
    // from the leadin.
    EXPECT_EQ(lines_of(text), (std::vector<std::string>{
                                  "clocks     cc  midi msg  event",
                                  kDashLine,
                                  "01:01:000  --  74-07-00  ----- band style -----  id=7",
                                  "",
                                  "02:01:000  --  78-09-00  ----- riff -----  id=9",
                                  "",
                                  "",
                                  "02:01:010  --  79-00-00  ----- leadin start -----",
                                  "",
                              }));
}

TEST(EventListing, CompiledTypeTexts) {
    struct Case {
        EVENT32 ev;
        const char* text;
    };
    // For bender types, octoff and noff hold the two 7-bit halves of the pitch, low half first,
    // with 8192 as the centre. 0x20 gives 32 * 128 - 8192 = -4096, 0x50 gives 2048 and 0x40 gives
    // 0. For chord based notes octoff counts semitones, so 36 prints as octave [3]. A cval of 10
    // is b7, while 12 lies past the twelve semitones and prints as an invalid note.
    const Case cases[] = {
        {compiled(0, 0xE0, 0, 0, 0, 0, 0x00, 0x20), "**nop**  bender  cv_pitch=-4096  cv_data1=00  cv_data2=20"},
        {compiled(0, 0xB0, 7, 1, 0, 0, 0x00, 0x50, 40, 1),
         "bender relative  cv_pitch=2048  cv_data1=00  cv_data2=50  zone%=40  <anchor>"},
        {compiled(0, 0xB0, 7, 2, 0, 0, 0x00, 0x40), "bender absolute  cv_pitch=0  cv_data1=00  cv_data2=40"},
        {compiled(0, 0xB0, 11, 4, 0, 0), "expression  100"},
        {compiled(0, 0xB0, 1, 7, 0, 0), "unknown type"},
        {compiled(0, 0x90, 60, 0x61, 3, 0, 0, -5, 90, EVF_NOFF_ABS | EVF_WRAP),
         "chord voice (split)  cval=3  offset=-5  offabs=1  dur=90  wrap=1"},
        {compiled(0, 0x90, 60, 0xB2, 1, 0x50, 0, 0, 0xFFF6),
         "wildcard groove (pentatonic)  cval=1  offset=0  offabs=0  signed bender=-10  wrap=0"},
        {compiled(0, 0x90, 60, 0x71, 10, 0, 36, 0, 30), "chord based abs  b7 [3]  offabs=0  dur=30  wrap=0"},
        {compiled(0, 0x90, 60, 0x71, 12, 0, 36, 0, 30), "chord based abs  invalid note  offabs=0  dur=30  wrap=0"},
        {compiled(0, 0x90, 60, 0x70, 4, 0, 12, 1, 30), "chord based fixup  5th+1 [1]  offabs=0  dur=30  wrap=0"},
        {compiled(0, 0x90, 60, 0x95, 0, 0x60, 0, 0, 5), "3rd or 9th or 4th  3/9/4+0 [0]  offabs=0  signed bender=+5  wrap=0"},
    };
    // In the two note cases with a zone kind in cchn (0x50 and 0x60), dur is printed as a signed
    // bender in place of a duration: 0xFFF6 reads as -10, and 5 gets an explicit plus sign.
    for (const Case& c : cases) EXPECT_EQ(describe_compiled_type(c.ev), c.text);
}

TEST(EventListing, PlainEvents) {
    // The plain listing prints the channel half of the status as it is, so 0xE3 shows as 03 and
    // 0x91 as 01, whereas the compiled listing adds one.
    EVENT32 bend = make_event(0, 0xE3, 0x00, 0x20);
    // The offset travels in the unsigned dur field, so a negative value is cast on the way in and
    // must be read back as signed.
    EVENT32 level = make_event(480, EV_STYLE_LEVEL_OFFSET, 0, 0, static_cast<uint16_t>(-12));
    EVENT32 riff = make_event(490, EV_RIFF);
    // The id is spread over the two data bytes, low byte first: 4242 is 0x1092, which lists as
    // 92-10.
    set_event_id(riff, 4242);
    EVENT32 hidden = make_event(500, 0xB5, 7, 90);
    // The mask below has only bit 0 set and is matched against cchn, not against the channel in
    // the status byte. This event is therefore left out, while the 0x91 note with cchn 0 stays.
    hidden.cchn = 3;
    std::vector<EVENT32> events = {
        make_event(0, 0x91, 60, 100, 240), bend, level, riff, make_event(600, EV_RETURN_TO_TRACK_MIX, 85),
        make_event(700, EV_RETURN_TO_TRACK_MIX, 1), hidden, make_event(800, 0xF0), make_event(900, EV_END_OF_TRACK)};
    std::string text;
    format_events(text, events.data(), 1u);
    // Codes without a known meaning still get a line: the value 1 for a return to track mix, and
    // the status 0xF0. Events that carry no channel show -- in the ch column.
    EXPECT_EQ(lines_of(text), (std::vector<std::string>{
                                  "clocks     ch  midi msg  event",
                                  kDashLine,
                                  "01:01:000  01  91-3c-64  note=" + note_name(60) + "  dur=240",
                                  "01:01:000  03  e3-00-20  bender  pitch=-4096  data1=00  data2=20",
                                  "02:01:000  --  7a-00-00  style level offset  -12",
                                  "02:01:010  --  78-92-10  riff=4242",
                                  "02:02:000  --  7d-55-00  return to track pitch bend range",
                                  "02:02:100  --  7d-01-00  return to track mix unknown type",
                                  "02:03:080  --  f0-00-00  unknown event",
                                  "",
                              }));
}

TEST(EventListing, ClipboardOnlyWithDebugOutputExactlyOne) {
    std::vector<EVENT32> events = {make_event(0, 0x90, 60, 100, 10), make_event(10, EV_END_OF_TRACK)};
    int calls = 0;
    std::string got;
    ClipboardTextWriter previous = set_clipboard_text_writer([&](const std::string& text) {
        ++calls;
        got = text;
        return true;
    });
    // Trying 2 as well as 0 shows that the setting must equal 1; being nonzero is not enough.
    for (const char* value : {"0", "2"}) {
        ASSERT_TRUE(write_profile_string("Special", "Enable Debug Output", value));
        dump_events_to_clipboard(events.data());
        dump_compiled_events_to_clipboard(events.data());
    }
    // Four dump calls were made by now, and none may have reached the writer.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(write_profile_string("Special", "Enable Debug Output", "1"));
    dump_events_to_clipboard(events.data());
    EXPECT_EQ(got, events_listing(events.data()));
    dump_compiled_events_to_clipboard(events.data());
    EXPECT_EQ(got, compiled_events_listing(events.data()));
    // One write for each of the two dumps, each handing over its listing as a single text.
    EXPECT_EQ(calls, 2);
    set_clipboard_text_writer(previous);
}

}  // namespace
