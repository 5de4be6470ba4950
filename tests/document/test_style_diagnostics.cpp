/*
 * Checks the report on riff events whose compiled type has no entry in the table or whose system
 * drum value is out of range. Each test builds a small style tree in a CSong through build_store,
 * then reads the report from report_lines, from a log file or through the trace hook. The batch
 * tests first save such trees to disk, then follow a chain from batch file to list file to style
 * file, and look into the log written beside each list. Message boxes go to a BoxRecorder, which
 * supplies the answer to the question and keeps the texts.
 */
#include "core/document/CStyleDiagnostics.h"

#include "core/base/message_boxes.h"
#include "common/test_support.h"
#include "core/fileio/style_files.h"
#include "core/model/compiled_note_types.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The separator holds its own line end, so expected texts can be glued together around it.
const std::string S =
    "=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\n";

// Pitch, velocity and duration are fixed filler. The status is a raw byte, so callers can also
// make a controller (0xB0) or a note-off (0x80).
EVENT32 note(uint8_t status, uint8_t ctype, uint8_t cval) {
    EVENT32 ev{};
    ev.status = status;
    ev.data1 = 60;
    ev.data2 = 100;
    ev.dur = 10;
    ev.ctype = ctype;
    ev.cval = cval;
    return ev;
}

// One band style "Band" with musician "Mus", groove "Gr" and transition "Tr", one riff
// "R" each holding the given events, closed by an End Of Track.
void build_store(CSong& song, const std::vector<EVENT32>& groove_events, const std::vector<EVENT32>& trans_events) {
    // ASSERT macros return from the enclosing function, so this helper must stay void. A failure
    // here ends build_store but not the test that called it.
    ASSERT_EQ(song.add_band_styles(1), 0);
    // This reference and the ones taken below stay usable because nothing more is added to a
    // container once a reference into it is held.
    BAND_STYLE& band = song.m_isr_song->band_styles[0];
    std::strcpy(band.name, "Band");
    ASSERT_EQ(song.add_musicians(&band, 1, 0, -1), 0);
    MUSICIAN_STYLE& mus = band.musicians[0];
    std::strcpy(mus.name, "Mus");
    ASSERT_EQ(song.add_grooves(&mus, 1), 0);
    ASSERT_EQ(song.add_transitions(&mus, 1), 0);
    // Index 0 is the groove and index 1 the transition, in step with the events array, so one loop
    // fills both.
    VORBIN_STYLE* vorbins[2] = {&mus.grooves[0], &mus.transitions[0]};
    const std::vector<EVENT32>* events[2] = {&groove_events, &trans_events};
    for (int i = 0; i < 2; ++i) {
        std::strcpy(vorbins[i]->name, i == 0 ? "Gr" : "Tr");
        ASSERT_EQ(song.add_riffs(vorbins[i], 1), 0);
        RIFF& riff = vorbins[i]->riffs[0];
        std::strcpy(riff.name, "R");
        // Starting from an empty list keeps event numbers equal to positions in the given vector:
        // the third groove event is reported as event #: 2.
        riff.events.clear();
        for (const EVENT32& ev : *events[i]) ASSERT_EQ(riff.events.insert(riff.events.count(), ev, 1), 0);
        // The end marker is added for an empty vector too, so such a riff holds exactly one event.
        EVENT32 eot{};
        eot.status = EV_END_OF_TRACK;
        ASSERT_EQ(riff.events.insert(riff.events.count(), eot, 1), 0);
    }
}

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l;
    return out;
}

// A code of the table with both names, other than the system drum.
uint8_t known_type() { return CNT_CHORD_FIXUP; }

}  // namespace

TEST(StyleDiagnostics, EmptyAndCleanStoresGiveTheCleanReport) {
    // Both zero counts are printed even when there is nothing to report, so an empty song and a
    // song with only valid events give the same text.
    const std::string clean = S + "No event compiled types are being filtered.\n" + S + "\n" + S +
                              "0 riffs events with unknown compiled types were found\n"
                              "0 riffs events with invalid sys drum note compiled value\n" +
                              S;
    CSong empty;
    EXPECT_EQ(join(CStyleDiagnostics::report_lines(*empty.m_isr_song, {}, nullptr, nullptr)), clean);

    CSong song;
    // 27 passes in a groove, while the next test has 26 reported. The transition's 5 shows that
    // this lower limit is not applied there.
    build_store(song, {note(0x90, known_type(), 0), note(0x90, CNT_DRUM_SYSTEM, 27)},
                {note(0x90, CNT_DRUM_SYSTEM, 5)});
    test::TempDir dir;
    const std::string log = (dir / "clean.log").string();
    CStyleDiagnostics diag;
    EXPECT_EQ(diag.CheckForUnknownCompiledType(*song.m_isr_song, {}, log), 0);
    EXPECT_EQ(test::read_file(log), clean);

    // Without a log path the report goes to the trace.
    std::string traced;
    // The hook writes into a local string by reference, so the earlier hooks must be back in place
    // before the test ends. The checks in between use EXPECT, which lets a failing run still reach
    // that line.
    const StyleDiagnosticsHooks previous =
        set_style_diagnostics_hooks({[&](const std::string& text) { traced += text; }});
    EXPECT_EQ(diag.CheckForUnknownCompiledType(*song.m_isr_song, {}, ""), 0);
    set_style_diagnostics_hooks(previous);
    EXPECT_EQ(traced, clean);
}

TEST(StyleDiagnostics, ReportsUnknownTypesAndInvalidSystemDrums) {
    CSong song;
    // Event 0 controller (never checked), 1 note-off with an unknown type, 2 system drum
    // below range with a known type, 3 a note with an unknown type; the transition's
    // low system drum value is not a finding, its unknown type is.
    EVENT32 ctrl = note(0xB0, 0x03, 0);
    build_store(song, {ctrl, note(0x80, 0x03, 0), note(0x90, CNT_DRUM_SYSTEM, 26), note(0x99, 0xEE, 0)},
                {note(0x90, CNT_DRUM_SYSTEM, 5), note(0x90, 0x04, 1)});
    // Starting at -1 shows up a counter that was never written, which a start at 0 could hide.
    int unknown = -1, invalid = -1;
    const std::string text = join(CStyleDiagnostics::report_lines(*song.m_isr_song, {}, &unknown, &invalid));
    // The three are the note-off with type 3, the note with 0xEE and the transition's 0x04. The
    // invalid one is the value 26.
    EXPECT_EQ(unknown, 3);
    EXPECT_EQ(invalid, 1);
    // The search is exact: this line has no space after the arrow, the system drum line below has
    // one.
    EXPECT_NE(text.find("{B : Band} {M : Mus} {G : Gr} {R : R}\n    ===>Unknown Compiled Type (groove): 3   "
                        "Name: {Unknown}  Short Name: {Unknown}\n\n\n"),
              std::string::npos);
    EXPECT_NE(text.find("{B : Band} {M : Mus} {G : Gr} {R : R}\n    ===> Invalid sys drum note compiled value: 26"
                        "   event #: 2\n\n\n"),
              std::string::npos);
    // Types are printed in decimal, so 0xEE appears as 238.
    EXPECT_NE(text.find("Unknown Compiled Type (groove): 238"), std::string::npos);
    EXPECT_NE(text.find("{B : Band} {M : Mus} {T : Tr} {R : R}\n    ===>Unknown Compiled Type (trans): 4"),
              std::string::npos);
    EXPECT_NE(text.find("3 riffs events with unknown compiled types were found\n"
                        "1 riffs events with invalid sys drum note compiled value\n"),
              std::string::npos);

    // Filtering 64 suppresses the invalid system drum finding too.
    const std::string filtered =
        join(CStyleDiagnostics::report_lines(*song.m_isr_song, {64, 3}, &unknown, &invalid));
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix test. The filtered types appear in the order given, not sorted.
    EXPECT_EQ(filtered.rfind(S + "These event compiled types are being filtered:\n     64, 3, \n" + S + "\n", 0), 0u);
    // Filtering type 3 drops the note-off; 238 and the transition's 4 remain.
    EXPECT_EQ(unknown, 2);
    EXPECT_EQ(invalid, 0);
}

TEST(StyleDiagnostics, UnwritableLogWarnsAndStillCounts) {
    CSong song;
    build_store(song, {note(0x90, 0xEE, 0)}, {});
    test::BoxRecorder boxes;
    CStyleDiagnostics diag;
    // The folder does not exist, so the log cannot be opened, yet the one finding is still
    // returned.
    EXPECT_EQ(diag.CheckForUnknownCompiledType(*song.m_isr_song, {}, "/nonexistent-folder/x.log"), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Unable to open/create /nonexistent-folder/x.log");
}

TEST(StyleDiagnostics, BandStyleBatchReportsEachListAndBadFiles) {
    test::TempDir dir;
    // Two band style files: one with a finding, one clean.
    for (int i = 0; i < 2; ++i) {
        // A fresh song in each pass keeps the first file's finding out of the second file.
        CSong song;
        build_store(song, {note(0x90, i == 0 ? 0xEE : known_type(), 0)}, {});
        ASSERT_EQ(save_band_style_file(song, (dir / ("s" + std::to_string(i) + ".bsty")).string(),
                                       &song.m_isr_song->band_styles[0]),
                  0);
    }
    // The padding must be trimmed and the blank line skipped: an attempt to load either as it
    // stands would add a box to the count checked below.
    test::write_file(dir / "a.txt", "  " + (dir / "s0.bsty").string() + "  \n\n");
    test::write_file(dir / "b.txt", (dir / "s1.bsty").string() + "\n" + (dir / "missing.bsty").string() + "\n");
    // The batch file names lists, not styles; each list then names the style files.
    test::write_file(dir / "batch.txt", (dir / "a.txt").string() + "\n\n" + (dir / "b.txt").string() + "\n");

    test::BoxRecorder boxes(IDYES);
    CStyleDiagnostics diag;
    diag.CheckBandStylesForUnknownCompiledTypes((dir / "batch.txt").string(), {});

    // The log's name is the list's full path with .log appended, so each list gets its own.
    const std::string a = test::read_file(dir / "a.txt.log");
    const std::string b = test::read_file(dir / "b.txt.log");
    EXPECT_NE(a.find("Unknown Compiled Type (groove): 238"), std::string::npos);
    EXPECT_NE(a.find("1 riffs events with unknown compiled types were found"), std::string::npos);
    // The list's second report holds only its own file, and the missing one is reported.
    EXPECT_NE(b.find("0 riffs events with unknown compiled types were found"), std::string::npos);
    ASSERT_EQ(boxes.boxes.size(), 2u);  // the question, then the failed load
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::question);
}

TEST(StyleDiagnostics, BatchEndsAtAnUnreadableListOrWhenDeclined) {
    test::TempDir dir;
    test::write_file(dir / "batch.txt", (dir / "nolist.txt").string() + "\n");
    CStyleDiagnostics diag;
    {
        test::BoxRecorder boxes(IDNO);
        diag.CheckGrooveFilesForUnknownCompiledTypes((dir / "batch.txt").string(), {});
        // Answering no leaves just the question: the unreadable list is not even tried.
        EXPECT_EQ(boxes.boxes.size(), 1u);
    }
    {
        test::BoxRecorder boxes(IDYES);
        diag.CheckMusicianFilesForUnknownCompiledTypes((dir / "batch.txt").string(), {});
        ASSERT_EQ(boxes.boxes.size(), 2u);
        EXPECT_EQ(boxes.boxes[1].text, (dir / "nolist.txt").string() + "\nThe file could not be located.");
        // A list that cannot be read leaves no log behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "nolist.txt.log"));
    }
}

// Groove and musician batches load into a band style (and musician) of their own; a
// file that fails leaves what the list loaded before it in the report.
TEST(StyleDiagnostics, GrooveAndMusicianBatchesReportEachFile) {
    for (bool grooves : {true, false}) {
        SCOPED_TRACE(grooves ? "grooves" : "musicians");
        test::TempDir dir;
        const std::string ext = grooves ? ".gsty" : ".msty";
        for (int i = 0; i < 2; ++i) {
            CSong song;
            // Two different unknown types, 238 and 237, show which of the files reached the
            // report.
            build_store(song, {note(0x90, i == 0 ? 0xEE : 0xED, 0)}, {});
            MUSICIAN_STYLE& mus = song.m_isr_song->band_styles[0].musicians[0];
            const std::string path = (dir / ("s" + std::to_string(i) + ext)).string();
            ASSERT_EQ(grooves ? save_groove_style_file(song, path, &mus.grooves[0])
                              : save_musician_style_file(song, path, &mus),
                      0);
        }
        // The bad entry sits between two good ones, so the test covers both what was loaded before
        // the failure and what follows it.
        test::write_file(dir / "list.txt", (dir / ("s0" + ext)).string() + "\n" + (dir / "bad").string() + "\n" +
                                               (dir / ("s1" + ext)).string() + "\n");
        test::write_file(dir / "batch.txt", (dir / "list.txt").string() + "\n");

        test::BoxRecorder boxes(IDYES);
        CStyleDiagnostics diag;
        if (grooves)
            diag.CheckGrooveFilesForUnknownCompiledTypes((dir / "batch.txt").string(), {});
        else
            diag.CheckMusicianFilesForUnknownCompiledTypes((dir / "batch.txt").string(), {});

        const std::string log = test::read_file(dir / "list.txt.log");
        EXPECT_NE(log.find("Unknown Compiled Type (groove): 238"), std::string::npos);
        EXPECT_NE(log.find("Unknown Compiled Type (groove): 237"), std::string::npos);
        // A total of 2 means both files were counted in one report for the list.
        EXPECT_NE(log.find("2 riffs events with unknown compiled types were found"), std::string::npos);
        EXPECT_EQ(boxes.boxes.size(), 2u);  // the question, then the failed load
    }
}
