// Songs to Standard MIDI Files and back, and the files checked by other tools.
#include "test_midi_file_fixture.h"

#include "core/base/error_codes.h"
#include "core/fileio/CMidiExportSettingsForm.h"
#include "core/fileio/CMidiFileImport.h"
#include "core/fileio/midi_song_export.h"
#include "core/fileio/midi_song_import.h"
#include "core/midi/midi_devices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <tuple>

using namespace midi_test;

namespace {

// Exports a small song of two tracks as format 0 and format 1 files and checks the result from
// several sides: the listed file events, a second song imported from the bytes, and the midicsv
// and mido tools. The fixture builds the song and the export settings before each test, and the
// tests then change what they need. The helpers reduce an event list, an imported song or a tool's
// output to plain values that can be compared. Tests that need a missing tool are skipped, or
// leave out that one check.
struct Note {
    uint32_t clock;
    int status, note, velocity, dur;
    bool operator==(const Note&) const = default;
};

// Stops at the end-of-track entry, so lists compare by their contents. A length is kept for
// note-ons and set to 0 for other events, where a difference in that field is not a difference in
// the music.
std::vector<Note> channel_events(const CEventList& list) {
    std::vector<Note> out;
    for (uint32_t i = 0; i < list.count() && list[i].status != EV_END_OF_TRACK; ++i) {
        const EVENT32& e = list[i];
        out.push_back({e.clocks, e.status, e.data1, e.data2, is_note_on_status(e.status) ? e.dur : 0});
    }
    return out;
}

class MidiSongFileTest : public MidiFileTest {
protected:
    void SetUp() override {
        // Has to run first: it saves the global settings, and saving them after the next line
        // would make the changed trim permanent for later tests.
        MidiFileTest::SetUp();
        // With no trim, note lengths in the file equal those in the song.
        g_settings_values.midi_file_export_duration_trim = 0;
        CSongTrack& piano = *song_.m_tracks.get_at(0);
        piano.m_kind = TRACK_KIND_MIDI;
        piano.m_name = "Piano";
        piano.m_channel = 0;
        piano.m_patch = 5;
        piano.m_level = 100;
        piano.m_pan = 30;
        // The events are placed around the range from 1920 to 3840 that later tests select: some
        // before it, a note on its first clock, a note on its last clock that runs past the end,
        // and one beyond it. Six of the nine are notes, and the bass adds two more.
        for (const EVENT32& e : {ev(0, 0x90, 60, 100, 120), ev(120, 0x90, 64, 90, 240), ev(240, 0xB0, 1, 50),
                                 ev(480, 0x90, 67, 80, 30), ev(960, 0xE0, 0, 80), ev(1920, 0x90, 72, 70, 480),
                                 ev(3000, 0xB0, 64, 127), ev(3839, 0x90, 48, 60, 10), ev(4000, 0x90, 50, 60, 10)})
            piano.m_event_list.append(e);
        CSongTrack& bass = *song_.m_tracks.get_at(1);
        bass.m_kind = TRACK_KIND_MIDI;
        bass.m_name = "Bass";
        bass.m_channel = 2;
        bass.m_port = 1;
        for (const EVENT32& e : {ev(0, 0x92, 36, 110, 480), ev(480, 0x92, 43, 100, 480), ev(1920, 0xD2, 40)})
            bass.m_event_list.append(e);

        // Emptied first, so that the list holds exactly the tempos appended here; the signature
        // lists below are treated the same way.
        song_.m_tempo_list.free_events();
        song_.m_tempo_list.append(ev(0, EV_TEMPO, 0, 0, 120));
        song_.m_tempo_list.append(ev(1920, EV_TEMPO, 0, 0, 90));
        song_.m_time_sig_list.free_events();
        song_.m_time_sig_list.append_time_sig(0, 4, 4);
        // Eight measures of 4/4 at 480 clocks each end at 3840, so the change falls on a bar line.
        song_.m_time_sig_list.append_time_sig(3840, 6, 8);
        song_.m_key_sig_list.free_events();
        song_.m_key_sig_list.append(ev(0, EV_KEY_SIG, 2, 0));
        song_.m_key_sig_list.append(ev(1920, EV_KEY_SIG, 9, 5));
        settings_ = all_on();
    }
    // The chosen format stays in settings_ after the call. A failed export is reported without
    // stopping the test, and what was written so far is returned.
    std::string export_bytes(int format) {
        settings_.format = static_cast<uint8_t>(format);
        std::string out;
        EXPECT_EQ(export_midi_bytes(song_, settings_, out), 1) << g_error_text;
        return out;
    }
    // The song exported in the format as "<stem><format>.mid" in the test folder.
    std::string export_file(const std::string& stem, int format, std::filesystem::path& path) {
        // The path is handed back to the caller, who gives it to the outside tools, while the
        // return value is the content of the same file.
        path = dir_ / (stem + std::to_string(format) + ".mid");
        settings_.format = static_cast<uint8_t>(format);
        EXPECT_EQ(export_midi_file(song_, path.string(), settings_), 1);
        return test::read_file(path);
    }
    CSong song_;
    MIDI_EXPORT_SETTINGS settings_{};
};

TEST_F(MidiSongFileTest, ExportImportRoundTripsAtDivision120) {
    // Programs are written only while a device table exists.
    MIDI_DEVICE device;
    device.kind = DEVICE_INSTRUMENT;
    ASSERT_TRUE(append_device(device));
    for (int format : {0, 1}) {
        const std::string bytes = export_bytes(format);
        // The file uses the song's own resolution, so times come back without rounding.
        EXPECT_EQ(list_smf(bytes).division, 120);
        CSong back;
        ASSERT_EQ(import_midi_bytes(back, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr), 0)
            << g_error_text;
        // Format 0 splits by channel; both give the two tracks in order.
        for (int i : {0, 1}) {
            // Channel 0 comes before channel 2, so the split of a format 0 file gives the same
            // order as the separate chunks of format 1.
            const CSongTrack& a = *song_.m_tracks.get_at(i);
            const CSongTrack& b = *back.m_tracks.get_at(i);
            EXPECT_EQ(channel_events(b.m_event_list), channel_events(a.m_event_list)) << "format " << format;
            EXPECT_EQ(b.m_channel, a.m_channel);
        }
        EXPECT_EQ(back.m_tracks.get_at(0)->m_patch, 5);
        EXPECT_EQ(back.m_tracks.get_at(0)->m_level, 100);
        EXPECT_EQ(back.m_tracks.get_at(0)->m_pan, 30);
        // Format 0 has one chunk for both tracks, and the import names the split tracks after
        // their channels, so the name returns in format 1 alone.
        if (format == 1) {
            EXPECT_EQ(back.m_tracks.get_at(0)->m_name, "Piano");
        }
        EXPECT_EQ(channel_events(back.m_tempo_list), channel_events(song_.m_tempo_list));
        // Two signatures and the end-of-track entry.
        ASSERT_GE(back.m_time_sig_list.count(), 3u);
        EXPECT_EQ(back.m_time_sig_list[1].clocks, 3840u);
        EXPECT_EQ(back.m_time_sig_list[1].data1, 6);
        EXPECT_EQ(back.m_time_sig_list[1].data2, 8);
        ASSERT_GE(back.m_key_sig_list.count(), 3u);
        EXPECT_EQ(back.m_key_sig_list[1].clocks, 1920u);
        EXPECT_EQ(back.m_key_sig_list[1].data1, 9);
        EXPECT_EQ(back.m_key_sig_list[1].data2, 5);
    }
    // The device table is global; left in place, it would change what later tests export.
    free_device_tables();
}

TEST_F(MidiSongFileTest, ExportLeavesTheSongsEventsAsTheyWereCountInIncluded) {
    // Takes the raw memory of the list, so a change to any field of an event shows.
    const auto bytes_of = [](const CEventList& l) {
        return std::string(reinterpret_cast<const char*>(l.events()), l.count() * sizeof(EVENT32));
    };
    const std::string piano = bytes_of(song_.m_tracks.get_at(0)->m_event_list);
    const std::string bass = bytes_of(song_.m_tracks.get_at(1)->m_event_list);
    // A count-in moves the music later in the file. That shift must be made on the way out and not
    // in the song, or a second export would move it again.
    settings_.lead_in_count = 2;
    for (int format : {0, 1}) {
        const std::string first = export_bytes(format);
        EXPECT_EQ(export_bytes(format), first) << "format " << format << ": a second export differs";
        EXPECT_EQ(bytes_of(song_.m_tracks.get_at(0)->m_event_list), piano) << "format " << format;
        EXPECT_EQ(bytes_of(song_.m_tracks.get_at(1)->m_event_list), bass) << "format " << format;
    }
}

// The range's end cuts a note there: it ends with the range, the one struck on the
// range's last tick keeping that tick.
TEST_F(MidiSongFileTest, TimeSelectionExportsItsRangeFromTickZero) {
    song_.set_selection(1920, 3840, false, nullptr);
    settings_.measure_choice = 1;
    for (int format : {0, 1}) {
        const Smf smf = list_smf(export_bytes(format));
        std::vector<std::tuple<int, uint32_t, uint32_t>> piano_notes;   // key, note-on, note-off
        // The argument doubles as the piano's chunk number: format 0 keeps everything in chunk 0,
        // while format 1 puts the tempo map there and the piano in chunk 1. The bass plays on
        // channel 2, so the status test leaves it out.
        for (const auto& e : smf.of_track(format))
            if (e.bytes[0] == 0x90) {
                // A note-off tick of 0 marks a note as still open. That works because no note in
                // the range can end at tick 0.
                piano_notes.emplace_back(e.bytes[1], e.tick, 0);
            } else if (e.bytes[0] == 0x80) {
                for (auto& [key, on, off] : piano_notes)
                    if (key == e.bytes[1] && !off) off = e.tick;
            }
        // Key 72 starts on the first clock of the range and keeps its 480 ticks. Key 48 is struck
        // at 3839, tick 1919, and would last until 1929 but is cut at 1920. The note at 4000 lies
        // outside and is absent.
        EXPECT_EQ(piano_notes, (std::vector<std::tuple<int, uint32_t, uint32_t>>{{72, 0, 480}, {48, 1919, 1920}}))
            << "format " << format;
    }
}

TEST_F(MidiSongFileTest, SelectionExportStartsWithTheChasedControllers) {
    CSongTrack& piano = *song_.m_tracks.get_at(0);
    // Both controllers lie before the range, so they can reach the file only by being chased.
    piano.m_event_list.insert(ev(100, 0xB0, 10, 20), true);
    piano.m_event_list.insert(ev(200, 0xB0, 11, 90), true);
    song_.set_selection(1920, 3840, false, nullptr);
    settings_.measure_choice = 1;
    // The chase needs both switches: the context has to be available, and its use has to be asked
    // for.
    settings_.context_unavailable = 0;
    settings_.use_controller_context = 1;
    std::vector<std::vector<uint8_t>> start;
    for (const auto& e : list_smf(export_bytes(1)).of_track(1))
        if (e.tick == 0 && e.bytes[0] == 0xB0) start.push_back(e.bytes);
    // Level 100 is the track's own setting. Pan 20 comes from the event at 100 and overrides the
    // track's 30, while controllers 11 and 1 hold their last values before 1920. Controller 64 is
    // at 3000, inside the range, so it is not part of the start.
    EXPECT_EQ(start, (std::vector<std::vector<uint8_t>>{B({0xB0, 7, 100}), B({0xB0, 10, 20}), B({0xB0, 11, 90}),
                                                         B({0xB0, 1, 50})}));
    // Without the chase the track's own pan starts the range.
    settings_.use_controller_context = 0;
    const auto plain = list_smf(export_bytes(1)).of_track(1);
    // Two other events precede the level in this chunk. Pan is now 30, because the event that
    // changed it to 20 lies before the range and is not looked at.
    EXPECT_EQ(plain[2].bytes, B({0xB0, 7, 100}));
    EXPECT_EQ(plain[3].bytes, B({0xB0, 10, 30}));
}

TEST_F(MidiSongFileTest, TrackChoiceAndPortSetting) {
    // Every track muted: nothing audible to export.
    song_.m_tracks.get_at(0)->m_mute = 1;
    song_.m_tracks.get_at(1)->m_mute = 1;
    std::string out;
    // Having nothing to export returns 0 and tells the user in a message box, which the recorder
    // collects instead of showing.
    EXPECT_EQ(export_midi_bytes(song_, settings_, out), 0);
    ASSERT_FALSE(boxes_.boxes.empty());
    EXPECT_EQ(boxes_.boxes.back().text, "No track data to export.");
    // The selected ones are taken whatever their mute.
    settings_.track_choice = 1;
    // This track is still muted from above, so its export shows that the selection overrides the
    // mute.
    song_.m_tracks.get_at(1)->m_selected = 1;
    g_settings_values.midi_file_export_track_port = 0;
    const Smf smf = list_smf(export_bytes(1));
    // The tempo map and the selected bass.
    EXPECT_EQ(smf.tracks, 2);
    for (const auto& e : smf.events) EXPECT_FALSE(e.bytes[0] == 0xFF && e.bytes[1] == 0x21);
    song_.m_tracks.get_at(1)->m_selected = 0;
    EXPECT_EQ(export_midi_bytes(song_, settings_, out), 0);
    EXPECT_EQ(boxes_.boxes.back().text, "There were selected no tracks to export.");
}

TEST_F(MidiSongFileTest, SongTransposeAppliesToInstrumentTracks) {
    song_.m_song_transpose = 2;
    song_.m_tracks.get_at(0)->m_transpose = -1;
    // Chunk 1 is the piano. Its first note is 60, and the two transpositions add up: 60 + 2 - 1 =
    // 61.
    const auto events = list_smf(export_bytes(1)).of_track(1);
    for (const auto& e : events)
        if ((e.bytes[0] & 0xF0) == 0x90) {
            EXPECT_EQ(e.bytes[1], 61);
            break;
        }
}

TEST_F(MidiSongFileTest, SettingsFormShowsTheSongAndWritesTheRecordBack) {
    MIDI_EXPORT_SETTINGS record{};
    init_song_export_settings(record);
    record.track_choice = 1;  // a stale choice is not shown
    song_.m_playback_lead_in = 2;
    {
        // A form works in steps: load() fills its fields from the record, the song and the global
        // settings, the user changes them, and save() writes them back.
        CMidiExportSettingsForm form(record, &song_);
        form.load();
        EXPECT_EQ(form.lead_in_count, 2);
        // No track is selected in the song, so the form falls back to the first choice, and save()
        // below stores that 0 over the stale 1.
        EXPECT_EQ(form.tracks_selection, 0);
        EXPECT_EQ(form.tracks_items[1], "0 Selected Track(s) (ignores track mute and solo)");
        EXPECT_EQ(form.measures_items[1], "Export selected measures (no current selection)");
        EXPECT_FALSE(form.use_controller_context_enabled);
        form.format_selection = 0;
        form.duration_trim = 7;
        form.save();
        EXPECT_EQ(record.format, 0);
        EXPECT_EQ(record.track_choice, 0);
        // The trim goes to the global settings and not to the record.
        EXPECT_EQ(g_settings_values.midi_file_export_duration_trim, 7);
    }
    song_.set_selection(1920, 3840, false, nullptr);
    song_.m_tracks.get_at(1)->m_selected = 1;
    record.context_unavailable = 0;
    record.use_controller_context = 1;
    CMidiExportSettingsForm form(record, &song_);
    form.load();
    // The record still holds 0 from the save above, so this choice follows from the song having a
    // selected track.
    EXPECT_EQ(form.tracks_selection, 1);
    EXPECT_EQ(form.measures_selection, 1);
    EXPECT_TRUE(form.use_controller_context_enabled);
    EXPECT_TRUE(form.use_controller_context);
    form.measures_selection = 0;
    // Changing the field does not update the rest of the form by itself; this handler works out
    // again whether the controller context can be used. With the whole song chosen there is
    // nothing before the start to chase.
    form.on_measures_changed();
    EXPECT_FALSE(form.use_controller_context_enabled);
    EXPECT_EQ(record.measure_choice, 0);
    // A riff export has no song: its lists are disabled.
    CMidiExportSettingsForm riff(record, nullptr);
    riff.load();
    EXPECT_FALSE(riff.lists_enabled);
    EXPECT_EQ(riff.tracks_items[1], "Selected Tracks");
}

// ---- other tools ------------------------------------------------------------------------

std::string run(const std::string& command) {
    std::string out;
    // The exit status is dropped, and a command that cannot be started gives an empty text, so
    // callers judge by the output.
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

bool have_command(const std::string& name) { return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0; }

TEST_F(MidiSongFileTest, MidicsvReadsBothFormats) {
    if (!have_command("midicsv")) GTEST_SKIP() << "midicsv is not installed (Debian package midicsv)";
    for (int format : {0, 1}) {
        const auto path = dir_ / ("song" + std::to_string(format) + ".mid");
        settings_.format = static_cast<uint8_t>(format);
        ASSERT_EQ(export_midi_file(song_, path.string(), settings_), 1) << g_error_text;
        // Error output is joined to the listing, so the search for Error below sees complaints as
        // well. The quotes keep a path with spaces in one piece.
        const std::string csv = run("midicsv '" + path.string() + "' 2>&1");
        std::istringstream lines(csv);
        std::string line;
        int note_ons = 0, tempos = 0, time_sigs = 0, keys = 0;
        bool header_ok = false;
        while (std::getline(lines, line)) {
            // Format 1 has three chunks, the tempo map and two tracks; format 0 has one.
            if (line.find("Header, " + std::to_string(format) + ", " + std::to_string(format ? 3 : 1) + ", 120") !=
                std::string::npos)
                header_ok = true;
            // Velocity 0 is a note-off, so lines ending in a zero are not counted. Only the end of
            // the line matters, since a zero can also stand earlier as the channel, and the first
            // test covers lines that end in a carriage return.
            if (line.find("Note_on_c") != std::string::npos && line.find(", 0\r") == std::string::npos &&
                line.rfind(", 0") != line.size() - 3)
                ++note_ons;
            if (line.find("Tempo") != std::string::npos) ++tempos;
            if (line.find("Time_signature") != std::string::npos) ++time_sigs;
            if (line.find("Key_signature") != std::string::npos) ++keys;
            EXPECT_EQ(line.find("Error"), std::string::npos) << line;
        }
        EXPECT_TRUE(header_ok) << csv.substr(0, 200);
        EXPECT_EQ(note_ons, 8) << csv;
        EXPECT_EQ(tempos, 2);
        EXPECT_EQ(time_sigs, 2);
        EXPECT_EQ(keys, 2);
        // 60000000 / 90 is 666666.67, written without the fraction. In the time signature below,
        // the 8 appears as 3, its power of two, and A minor has 0 sharps or flats.
        EXPECT_NE(csv.find("1920, Tempo, 666666"), std::string::npos) << "90 bpm at clock 1920";
        EXPECT_NE(csv.find("3840, Time_signature, 6, 3, 12, 8"), std::string::npos);
        EXPECT_NE(csv.find("1920, Key_signature, 0, \"minor\""), std::string::npos);
    }
}

TEST_F(MidiSongFileTest, MidoReadsBothFormats) {
    // Debian's module lives beside the system interpreter, which another python3 on
    // the PATH may hide.
    std::string python;
    for (const char* candidate : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(candidate) + " -c 'import mido' >/dev/null 2>&1").c_str()) == 0) {
            python = candidate;
            break;
        }
    if (python.empty()) GTEST_SKIP() << "python3-mido is not installed; midicsv covers the check";
    for (int format : {0, 1}) {
        const auto path = dir_ / ("mido" + std::to_string(format) + ".mid");
        settings_.format = static_cast<uint8_t>(format);
        ASSERT_EQ(export_midi_file(song_, path.string(), settings_), 1);
        // Iterating over the file merges its chunks, so the count of 8 covers both tracks in
        // either format.
        const std::string out = run(python + " -c \"import mido,sys; m=mido.MidiFile(sys.argv[1]); "
                                    "print(m.type, m.ticks_per_beat, sum(1 for x in m if x.type=='note_on' and "
                                    "x.velocity>0))\" '" + path.string() + "'");
        EXPECT_EQ(out, std::to_string(format) + " 120 8\n");
    }
}

// How long a key sounds in the file as mido plays it (the chunks merged, then the
// messages in order: the key sounds from each note-on to its next message); empty when
// python3-mido is missing.
std::string heard_by_mido(const std::filesystem::path& path, int key) {
    if (std::system("/usr/bin/python3 -c 'import mido' >/dev/null 2>&1") != 0) return "";
    // The script needs real line breaks for its blocks, which the double quotes of the shell
    // preserve. Message times are ticks since the previous message, so they are added up as the
    // script goes.
    return run("/usr/bin/python3 -c \"import mido,sys\n"
               "now=0; on=None; total=0\n"
               "for m in mido.merge_tracks(mido.MidiFile(sys.argv[1]).tracks):\n"
               "  now+=m.time\n"
               "  if m.type in ('note_on','note_off') and m.note==" + std::to_string(key) + ":\n"
               "    total+=0 if on is None else now-on\n"
               "    on=now if m.type=='note_on' and m.velocity>0 else None\n"
               "print(total)\" '" + path.string() + "'");
}

// The lengths of the key's notes as our importer reads the file back.
std::vector<int> imported_lengths(const std::string& bytes, int key) {
    CSong back;
    EXPECT_EQ(import_midi_bytes(back, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr), 0);
    std::vector<int> lengths;
    // The songs passed here fill at most two tracks, well within the four looked at.
    for (uint32_t t = 0; t < 4; ++t)
        for (const Note& n : channel_events(back.m_tracks.get_at(t)->m_event_list))
            if (n.note == key) lengths.push_back(n.dur);
    // Sorted, so the expected list does not depend on which track holds which note.
    std::sort(lengths.begin(), lengths.end());
    return lengths;
}

// A key struck again where its last note ends (drums, pads) keeps every note whole in the
// file: as our importer reads it back and as mido plays it.
TEST_F(MidiSongFileTest, RestruckNotesKeepTheirLengthForOtherReaders) {
    CEventList& notes = song_.m_tracks.get_at(1)->m_event_list;
    notes.free_events();
    // Three notes back to back, 0 to 360. With a note-off written after the note-on of the same
    // tick, the second and third notes would be cut at once and only 120 ticks would sound.
    for (uint32_t c : {0u, 120u, 240u}) notes.append(ev(c, 0x92, 38, 100, 120));
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        std::filesystem::path path;
        const std::string bytes = export_file("restruck", format, path);
        EXPECT_EQ(sounding_ticks(list_smf(bytes), 38), 360u);
        EXPECT_EQ(imported_lengths(bytes, 38), (std::vector<int>{120, 120, 120}));
        const std::string heard = heard_by_mido(path, 38);
        if (!heard.empty()) {
            EXPECT_EQ(heard, "360\n");
        }
    }
}

// Two tracks on one channel (a drummer and its fills), taking turns on one key: each
// strikes it where the other's note ends. Format 1 keeps them in two chunks, so the
// note-off goes a tick early there and every note sounds, to mido as to our importer.
TEST_F(MidiSongFileTest, TwoTracksOfOneChannelTakingTurnsOnAKeyKeepEveryNote) {
    CSongTrack& fills = *song_.m_tracks.get_at(0);
    fills.m_channel = 2;
    fills.m_event_list.free_events();
    // The fill lasts from 120 to 240, between drum notes at 0 to 120 and 240 to 360, so the key
    // passes from one track to the other twice.
    fills.m_event_list.append(ev(120, 0x92, 38, 100, 120));
    CEventList& drums = song_.m_tracks.get_at(1)->m_event_list;
    drums.free_events();
    for (uint32_t c : {0u, 240u}) drums.append(ev(c, 0x92, 38, 100, 120));
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        std::filesystem::path path;
        const std::string bytes = export_file("turns", format, path);
        // In format 1 the first drum note ends at 119 and the fill at 239, both one tick short,
        // and the last note has no successor and stays whole: 119 + 119 + 120 = 358. In format 0
        // one chunk can put the note-off before the note-on, so nothing is shortened.
        const std::vector<int> whole{120, 120, 120}, a_tick_short{119, 119, 120};
        EXPECT_EQ(imported_lengths(bytes, 38), format == 0 ? whole : a_tick_short);
        const std::string heard = heard_by_mido(path, 38);
        if (!heard.empty()) {
            EXPECT_EQ(heard, format == 0 ? "360\n" : "358\n");
        }
    }
}

// Another track's strike of another key at the note's end, or of the key elsewhere in a
// long song, leaves the note whole: only the same key at the same tick moves a note-off.
TEST_F(MidiSongFileTest, OnlyTheSameKeyStruckAtTheSameTickShortensANote) {
    CSongTrack& fills = *song_.m_tracks.get_at(0);
    fills.m_channel = 2;
    fills.m_event_list.free_events();
    fills.m_event_list.append(ev(120, 0x92, 46, 100, 60));      // same low bits as 38
    fills.m_event_list.append(ev(121, 0x92, 38, 100, 60));      // one tick late
    fills.m_event_list.append(ev(4000000, 0x92, 38, 100, 60));  // a long song: wide buckets
    CEventList& drums = song_.m_tracks.get_at(1)->m_event_list;
    drums.free_events();
    for (uint32_t c : {0u, 240u}) drums.append(ev(c, 0x92, 38, 100, 120));
    std::filesystem::path path;
    // Format 1 alone is tried, since there the tracks lie in separate chunks and a note-off may
    // have to move.
    const std::string bytes = export_file("elsewhere", 1, path);
    // The two 60s are the fills on key 38 and the two 120s are the drum notes, none of them a tick
    // short; the fill on key 46 is filtered out.
    EXPECT_EQ(imported_lengths(bytes, 38), (std::vector<int>{60, 60, 120, 120}));
}

}  // namespace
