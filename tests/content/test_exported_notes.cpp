// No export writes a note of zero length: every shipped band style composed over every
// progression of the content report (and every template song, which ends with its band
// style's ending), exported as File > Export MIDI File does by default, of the selected
// measures: the whole song and each stretch that ends with a fill (a fill's crash lies on
// its measure's last tick, so a range that ends there cuts it), in both formats.
#include "content_fixture.h"

#include "common/smf_listing.h"
#include "content_report/content_report.h"
#include "core/fileio/midi_export_settings.h"
#include "core/fileio/midi_song_export.h"
#include "core/fileio/song_files.h"

#include <map>

namespace content_test {
namespace {

// Notes whose note-off comes at their note-on's tick, as a player reads the file (the
// chunks merged by tick); with where the first one lies.
int zero_length_notes(const std::string& bytes, std::string& first) {
    smf::Smf file = smf::list_smf(bytes);
    std::stable_sort(file.events.begin(), file.events.end(),
                     [](const smf::SmfEvent& a, const smf::SmfEvent& b) { return a.tick < b.tick; });
    std::map<int, uint32_t> sounding;   // channel and key -> tick of its note-on
    int zero = 0;
    for (const smf::SmfEvent& e : file.events) {
        if (e.bytes[0] >= 0xF0) continue;
        const int kind = e.bytes[0] & 0xF0, key = (e.bytes[0] & 0x0F) << 7 | e.bytes[1];
        if (kind == 0x90 && e.bytes[2] != 0) {
            sounding[key] = e.tick;
        } else if (kind == 0x80 || kind == 0x90) {
            const auto on = sounding.find(key);
            if (on == sounding.end()) continue;
            if (on->second == e.tick && zero++ == 0)
                first = "key " + std::to_string(e.bytes[1]) + " channel " + std::to_string(e.bytes[0] & 0x0F) +
                        " at tick " + std::to_string(e.tick);
            sounding.erase(on);
        }
    }
    return zero;
}

// The song exported of the measures from its start to `to` (exclusive), as the export
// dialog offers it by default with that selection.
void expect_whole_notes(CSong& song, uint32_t to, const std::string& what) {
    song.set_selection(0, to, false, nullptr);
    MIDI_EXPORT_SETTINGS settings{};
    init_song_export_settings(settings);
    settings.measure_choice = 1;
    for (int format : {0, 1}) {
        settings.format = static_cast<uint8_t>(format);
        std::string bytes, first;
        ASSERT_EQ(export_midi_bytes(song, settings, bytes), 1);
        EXPECT_EQ(zero_length_notes(bytes, first), 0)
            << what << ", measures to clock " << to << ", format " << format << ": first " << first;
    }
}

// The whole song and each stretch from its start through a measure with a fill.
void expect_whole_notes_in_every_range(CSong& song, const std::string& what) {
    const uint32_t end = song.m_punch_out + 1;
    expect_whole_notes(song, end, what);
    for (uint32_t i = 0; i < song.m_drum_fill_list.count(); ++i) {
        const EVENT32& fill = song.m_drum_fill_list[i];
        if (fill.status != EV_MEASURE_ITEM) continue;
        const uint32_t next = song.m_time_sig_list.measure_start_at(fill.clocks) +
                              song.m_time_sig_list.measure_to_clocks(1);
        if (next < end) expect_whole_notes(song, next, what);
    }
}

TEST(ExportedNotes, NoNoteOfZeroLengthOverEveryStyleAndProgression) {
    load_shipped_tables();
    for (const fs::path& file : content_files("Band Styles", ".bsty"))
        for (const content_report::PROGRESSION& p : content_report::progressions()) {
            content_report::COMPOSED_SONG song = content_report::compose_band_style(file.string(), p, 1);
            expect_whole_notes_in_every_range(*song.song, file.stem().string() + " over " + p.name);
        }
}

TEST(ExportedNotes, NoNoteOfZeroLengthInTheTemplateSongs) {
    load_shipped_tables();
    for (const fs::path& file : content_files("Templates", ".cmt")) {
        CSong song;
        ASSERT_EQ(load_song_from_path(song, file.string()), 0);
        test::BoxRecorder boxes;
        plat::srand(1);
        song.compose(COMPOSE_ALL_TRACKS, song.m_punch_in, song.m_punch_out, song.m_punch_in, song.m_punch_out,
                     "Compose");
        expect_whole_notes_in_every_range(song, file.stem().string());
    }
}

}  // namespace
}  // namespace content_test
