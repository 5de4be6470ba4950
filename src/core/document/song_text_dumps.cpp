/*
 * Turns a song's event lists and its band style tree into plain text for diagnosis and puts that
 * text on the clipboard. Two builders return the text as a vector of blocks, and two thin dump
 * functions join the blocks and hand them to the clipboard writer. The event blocks share one
 * frame and one position prefix, and a small describe function supplies the rest of the line.
 * Positions are computed from the song's own time signature list, so that list has to be in order
 * for the printed measures to make sense. Building the event blocks can add missing start events
 * to the song.
 */
#include "core/document/song_text_dumps.h"
#include "core/base/printf_text.h"

#include "core/model/chord_types.h"
#include "core/model/event_list_diagnostics.h"
#include "core/model/utils.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// D and N are joined into the other pieces of text. Lines end in CR LF, and the frame starts with
// // like the titles.
const std::string D = "//" + std::string(62, '-') + "\r\n";
const std::string N = "\r\n";

// A fixed-size name field that may lack its terminator.
template <std::size_t Size>
std::string field(const char (&name)[Size]) {
    // The length is bounded by the array, so a name that fills its field to the last byte is not
    // read past its end.
    return std::string(name, strnlen(name, Size));
}

std::string title_block(const char* title) { return D + title + N + D; }

// The conversion counts measures and beats from 0, so one is added to both for print while ticks
// stay as they are: clock 0 reads 1.1.000.
std::string prefix(CTimeSigEventList& time_sigs, uint32_t clocks) {
    int measure = 0, beat = 0, tick = 0;
    time_sigs.clocks_to_mbt(clocks, measure, &beat, &tick, false);
    return printf_text("Clocks: %6i  MBT:%3i.%i.%03i", static_cast<int>(clocks), measure + 1, beat + 1, tick);
}

// One block: the frame, one line per event up to the End Of Track, an empty line.
template <typename Describe>
std::string list_block(CSong& song, const char* title, const CEventList& list, uint32_t first, Describe describe) {
    // The loop ends at the End Of Track or at the end of the list, whichever comes first, so a
    // list without the marker is printed whole. An empty list still gives its frame and the blank
    // line. Starting at `first` lets a caller skip leading events.
    std::string out = title_block(title);
    for (uint32_t i = first; i < list.count() && !is_end_of_track(&list[i]); ++i)
        out += prefix(song.m_time_sig_list, list[i].clocks) + describe(list[i]) + N;
    return out + N;
}

// The blank after No makes both words three characters wide, which keeps the columns level.
const char* yes_no(bool on) { return on ? "Yes" : "No "; }

// 6/8 gives 6 * 480 / 8 = 360. A denominator of 0 gives 0 rather than a division by zero.
uint32_t ts_length(const EVENT32& ts) { return ts.data2 ? ts.data1 * 480u / ts.data2 : 0; }

// Lays out measures by adding up lengths and prints the list's own conversion of the same clock
// beside them, so a disagreement between the two shows at once. With 4/4 at 0 and 3/4 at 960 the
// lines read 0, 480, 960, 1320.
std::string measure_clock_block(CSong& song) {
    CTimeSigEventList& sigs = song.m_time_sig_list;
    // Holds pointers into the signature list, which must not change while the block is built.
    std::vector<const EVENT32*> list;
    for (uint32_t i = 0; i < sigs.count() && !is_end_of_track(&sigs[i]); ++i)
        if (sigs[i].status == EV_TIME_SIG) list.push_back(&sigs[i]);
    std::string out = title_block("// Measure Clocks and Lengths");
    // Runs 100 lines on from the last signature's zero-based measure number: one in measure 2
    // gives 102 lines. Without signatures it prints 100 measures of 480 clocks.
    const int count = (list.empty() ? 0 : time_sig_measure(*list.back())) + 100;
    uint32_t clock = 0;
    uint32_t length = list.empty() ? 480 : ts_length(*list[0]);
    std::size_t next = 1;
    for (int i = 1; i <= count; ++i) {
        int measure = 0, beat = 0, tick = 0;
        sigs.clocks_to_mbt(clock, measure, &beat, &tick, false);
        out += printf_text("Measure %3i: Clocks: %6i  MBT:%3i.%i.%03i", i, static_cast<int>(clock), measure + 1,
                           beat + 1, tick) +
               N;
        clock += length;
        // The new length applies from the measure that reaches the signature's clock. At most one
        // signature is taken per measure, and the list's first was already used for the starting
        // length.
        if (next < list.size() && clock >= list[next]->clocks) length = ts_length(*list[next++]);
    }
    return out;
}

void put_on_clipboard(const std::vector<std::string>& blocks) {
    // With nothing to write, the clipboard keeps what it holds.
    if (blocks.empty()) return;
    std::string text;
    for (const std::string& block : blocks) text += block;
    // The writer lives behind the model's hook; borrow it for the one call.
    ClipboardTextWriter writer = set_clipboard_text_writer(nullptr);
    // The writer goes back before it is called, so the hook is in place again while the text is
    // being written. Without a writer the text is dropped.
    set_clipboard_text_writer(writer);
    if (writer) writer(text);
}

}  // namespace

// Returns a heading, one block per list, the band style ids and the measure table, in that order.
// The order is the layout of the final text, since the blocks are later joined as they come.
std::vector<std::string> song_event_list_blocks(CSong& song) {
    std::vector<std::string> blocks;
    blocks.push_back(D + "// Song Event Lists" + N + D + N);

    // These calls work on the song itself, not on a copy: a list without a start event gains one,
    // so a dump can leave the song with more events than before. They come first because the
    // blocks below convert clocks with the signature list. The tempo, chord and band style lists
    // are printed as they are.
    song.m_time_sig_list.ensure_start_time_sig();
    song.m_key_sig_list.ensure_start_key_sig();
    for (CMeasureItemEventList* items :
         {&song.m_comments_list.items(), &song.m_part_name_list.items(), &song.m_measure_line_breaks_list,
          &song.m_measures_per_line_list, &song.m_progression_style_list.items(), &song.m_drum_fill_list})
        items->ensure_start_item();

    blocks.push_back(list_block(song, "// Tempos - CTempoEventList m_tempo_list", song.m_tempo_list, 0,
                                [](const EVENT32& ev) { return printf_text("  Tempo: %i", ev.dur); }));
    blocks.push_back(list_block(
        song, "// Time Sigs - CTimeSigEventList m_time_sig_list", song.m_time_sig_list, 0, [](const EVENT32& ev) {
            // The measure number is stored from 0 and printed from 1; the length is worked out
            // again from the two numbers of the signature.
            return printf_text("  Time sig: %i/%i  Clocks per beat: %3i  Msr num: %3i  Msr Len: %4i", ev.data1,
                               ev.data2, ev.dur, time_sig_measure(ev) + 1, static_cast<int>(ts_length(ev)));
        }));
    blocks.push_back(list_block(
        song, "// Key Sigs - CKeySigEventList m_key_sig_list", song.m_key_sig_list, 0, [](const EVENT32& ev) {
            return printf_text("  Key sig: %i %i  Show flats:%s", ev.data1, ev.data2, yes_no(ev.flags & KEY_SIG_FLATS));
        }));
    blocks.push_back(list_block(song, "// Comments - CTextEventList m_comments_list", song.m_comments_list.items(), 0,
                                [&](const EVENT32& ev) {
                                    // The event does not carry the words itself; the text list
                                    // that owns it looks them up, which is why the lambda needs
                                    // the song.
                                    return "  Comments: " + song.m_comments_list.get_event_text(ev);
                                }));
    blocks.push_back(list_block(song, "// Part Names - CTextEventList m_part_name_list", song.m_part_name_list.items(),
                                0, [&](const EVENT32& ev) {
                                    return "  Part name: " + song.m_part_name_list.get_event_text(ev);
                                }));
    blocks.push_back(list_block(song, "// Line Breaks - CMeasureItemEventList m_measure_line_breaks_list",
                                song.m_measure_line_breaks_list, 0,
                                [](const EVENT32& ev) { return printf_text("  LINE_BREAK (%i)", ev.data1); }));
    blocks.push_back(list_block(song, "// Measure Per Line - CMeasureItemEventList m_measures_per_line_list",
                                song.m_measures_per_line_list, 0,
                                [](const EVENT32& ev) { return printf_text("  Msrs per line: %i", ev.data2); }));

    const CCompEventList& bands = song.m_band_style_list;
    // Skips whatever stands before the first band style change. When there is none the index stops
    // at the End Of Track or the list's end, and the block is just its frame.
    uint32_t first_band = 0;
    while (first_band < bands.count() && !is_end_of_track(&bands[first_band]) &&
           bands[first_band].status != EV_BAND_STYLE)
        ++first_band;
    blocks.push_back(list_block(song, "// Band Style Changes - CCompEventList m_band_style_list", bands, first_band,
                                [&](const EVENT32& ev) {
                                    const uint32_t id = event_id(ev);
                                    // A change refers to its style by id, and the song may have no
                                    // style with that id. The line then says so in place of name
                                    // and GUID, which makes a dangling reference visible in the
                                    // dump.
                                    const BAND_STYLE* b = song.find_band_style(id);
                                    const std::string name = b ? field(b->name) : "**** no band style match found";
                                    const std::string guid =
                                        b ? guid_to_string(b->guid) : " couldn't get guid, no band style found";
                                    return printf_text("  Style: %s  id:%i %s", name.c_str(), static_cast<int>(id),
                                                       guid.c_str());
                                }));
    blocks.push_back(list_block(song, "// Chords - CChordEventList m_chord_list", song.m_chord_list, 0,
                                [](const EVENT32& ev) {
                                    EVENT32 chord = ev;  // naming may repair a copy, never the song
                                    const std::string name = format_chord_name(&chord, nullptr);
                                    // The four low flag bits are, in order, root sharp, root flat,
                                    // bass sharp and bass flat; flags of 0x05 print Yes for both
                                    // sharps.
                                    return printf_text(
                                        "  Chord: %s  Root force sharp:%s  flat:%s  Bass force sharp:%s  flat:%s",
                                        name.c_str(), yes_no(ev.flags & 0x01), yes_no(ev.flags & 0x02),
                                        yes_no(ev.flags & 0x04), yes_no(ev.flags & 0x08));
                                }));
    blocks.push_back(list_block(
        song, "// Progression styles - CProgressionEventList m_progression_style_list",
        song.m_progression_style_list.items(), 0, [&](const EVENT32& ev) {
            const PROGRESSION_RECORD* record = song.m_progression_style_list.record_of(ev);
            // The name is read from the first bytes of the raw record, so the settings struct and
            // the record must stay the same size; changing one alone stops the build here.
            static_assert(sizeof(PROGRESSION_SETTINGS) == PROGRESSION_RECORD_SIZE);
            std::string name = "**** no progression style record";
            if (record) {
                const char* text = reinterpret_cast<const char*>(record->data());
                // The name may fill its field without a terminator, so the search for its end is
                // bounded.
                name.assign(text, strnlen(text, PROGRESSION_NAME_SIZE));
            }
            return "  Prog style: " + name;
        }));
    blocks.push_back(list_block(
        song, "// Drum Fills - CMeasureItemEventList m_drum_fill_list", song.m_drum_fill_list, 0,
        [](const EVENT32& ev) { return printf_text("  Fill type: %i Fill length: %3i", ev.data1, ev.data2); }));

    std::string ids = title_block("// Band style ids & guids");
    // Walks the song's style store rather than the change list, so a style that no change uses is
    // listed too. The store must exist, as it is used without a test.
    const ISR_SONG& store = *song.m_isr_song;
    for (uint16_t i = 0; i < store.band_style_count(); ++i) {
        // As an example of the fourth group, bytes a0 and 01 give (0xa0 << 8) | 0x01, printed as
        // a001.
        const BAND_STYLE& b = store.lpband_styles()[i];
        // The fourth group is the first two bytes of the GUID's last eight, as its
        // text form shows them.
        ids += printf_text("Name: %s  id:%i  guid:%x-%x-%x-%x", field(b.name).c_str(), static_cast<int>(b.id),
                           b.guid.Data1, b.guid.Data2, b.guid.Data3, (b.guid.Data4[0] << 8) | b.guid.Data4[1]) +
               N;
    }
    blocks.push_back(ids + N);
    blocks.push_back(measure_clock_block(song));
    return blocks;
}

void dump_event_lists(CSong& song) { put_on_clipboard(song_event_list_blocks(song)); }

// Lists one style, or the whole store when band_style is null, one line per block with deeper
// levels indented further. The switches nest: without musicians no grooves, transitions or riffs
// appear, and riffs need their groove or transition to be listed.
std::vector<std::string> style_id_blocks(CSong& song, const BAND_STYLE* band_style, bool musicians, bool grooves,
                                         bool transitions, bool riffs) {
    std::vector<std::string> blocks;
    blocks.push_back(D + "// Style Ids" + N + D + N);
    // Serves grooves and transitions alike, since both are VORBIN_STYLE records with their own
    // riffs. It must be called right after its parent's line, because the place in the output is
    // what ties a riff to its parent.
    auto riff_lines = [&](const VORBIN_STYLE& v) {
        if (!riffs) return;
        for (uint16_t r = 0; r < v.riff_count(); ++r) {
            const RIFF& riff = v.lpriffs()[r];
            blocks.push_back(
                printf_text("      riff[%i] id %i: %s", r, static_cast<int>(riff.id), field(riff.name).c_str()) + N);
        }
    };
    // The bracketed index is the position in the store, except for a style passed in by the
    // caller, which is shown as 0 wherever it lies. The id is what identifies it.
    auto band_lines = [&](int index, const BAND_STYLE& b) {
        blocks.push_back(printf_text("Band Style[%i] id %i %s: %s", index, static_cast<int>(b.id),
                                     guid_to_string(b.guid).c_str(), field(b.name).c_str()) +
                         N);
        if (!musicians) return;
        for (uint16_t j = 0; j < b.musician_count(); ++j) {
            const MUSICIAN_STYLE& m = b.lpmusicians()[j];
            // The harmony id is the id of another musician, the source this one's harmony refers
            // to, and can be matched against the ids in these lines.
            blocks.push_back(printf_text("  mus[%i] id %i  harm id %i: %s", j, static_cast<int>(m.id),
                                         static_cast<int>(m.harmony.source_musician_id), field(m.name).c_str()) +
                             N);
            if (grooves)
                for (uint16_t k = 0; k < m.groove_count(); ++k) {
                    const VORBIN_STYLE& g = m.lpgrooves()[k];
                    blocks.push_back(
                        printf_text("    groove[%i] id %i: %s", k, static_cast<int>(g.id), field(g.name).c_str()) + N);
                    riff_lines(g);
                }
            if (transitions)
                for (uint16_t k = 0; k < m.transition_count(); ++k) {
                    const VORBIN_STYLE& t = m.lptransitions()[k];
                    blocks.push_back(
                        printf_text("    trans[%i] id %i: %s", k, static_cast<int>(t.id), field(t.name).c_str()) + N);
                    riff_lines(t);
                }
        }
    };
    // A given style is used directly and the song's store is not touched, so it need not belong to
    // this song.
    if (band_style) {
        band_lines(0, *band_style);
    } else {
        const ISR_SONG& store = *song.m_isr_song;
        for (uint16_t i = 0; i < store.band_style_count(); ++i) band_lines(i, store.lpband_styles()[i]);
    }
    return blocks;
}

void dump_style_ids(CSong& song, const BAND_STYLE* band_style, bool musicians, bool grooves, bool transitions,
                    bool riffs) {
    put_on_clipboard(style_id_blocks(song, band_style, musicians, grooves, transitions, riffs));
}
