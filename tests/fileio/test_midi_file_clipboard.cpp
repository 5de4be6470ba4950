// Standard MIDI Files on the system clipboard, and riffs exported as MIDI files.
#include "test_midi_file_fixture.h"

#include "core/base/error_codes.h"
#include "core/fileio/midi_clipboard.h"
#include "core/fileio/midi_song_export.h"
#include "core/fileio/riff_export_command.h"
#include "core/base/CFilePath.h"
#include "core/base/data_folders.h"
#include "core/fileio/song_data_edit.h"

#include <cstring>
#include <filesystem>
#include <map>

using namespace midi_test;

namespace {

// A clipboard of named formats standing in for the system's.
class FakeClipboard {
public:
    // The three hooks capture this, so the object has to stay at one address while they are
    // installed. The tests hold it as a fixture member or a local and do not copy it.
    FakeClipboard() {
        SMF_CLIPBOARD_HOOKS hooks;
        hooks.has_format = [this] {
            // Each name is tested in turn instead of being looked up as a key, so an entry spelled
            // in another case than SMF_CLIPBOARD_FORMAT still counts.
            for (const auto& [name, bytes] : formats)
                if (is_smf_clipboard_format_name(name)) return true;
            return false;
        };
        hooks.read = [this](std::string& out) {
            // The first matching name in map order supplies the bytes. With no match, out stays as
            // the caller passed it.
            for (const auto& [name, bytes] : formats)
                if (is_smf_clipboard_format_name(name)) {
                    out = bytes;
                    return true;
                }
            return false;
        };
        hooks.write = [this](const std::string& bytes) {
            // Clearing first makes a copy replace everything that was there, so the tests can
            // expect exactly one format after an export.
            formats.clear();
            formats[SMF_CLIPBOARD_FORMAT] = bytes;
            return true;
        };
        previous_ = set_smf_clipboard_hooks(std::move(hooks));
    }
    // The hooks point into this object, so they must be gone before it is; the ones that were
    // installed earlier come back.
    ~FakeClipboard() { set_smf_clipboard_hooks(std::move(previous_)); }
    std::map<std::string, std::string> formats;

private:
    SMF_CLIPBOARD_HOOKS previous_;
};

// The clipboard member installs its hooks when the fixture is constructed. GoogleTest builds a new
// fixture for each test, so one test's formats do not reach the next.
class MidiClipboardTest : public MidiFileTest {
protected:
    FakeClipboard clipboard_;
};

TEST_F(MidiClipboardTest, SongCopiedToTheClipboardPastesIntoAnotherSong) {
    CSong source;
    CSongTrack& t = *source.m_tracks.get_at(0);
    t.m_kind = TRACK_KIND_MIDI;
    t.m_name = "Lead";
    t.m_channel = 5;
    t.m_event_list.append(ev(0, 0x95, 60, 100, 120));
    t.m_event_list.append(ev(480, 0x95, 62, 100, 120));
    ASSERT_EQ(export_song_to_clipboard(source, all_on()), 0) << g_error_text;
    ASSERT_EQ(clipboard_.formats.size(), 1u);
    EXPECT_EQ(clipboard_.formats.begin()->second.substr(0, 4), "MThd");

    CSong target;
    // A note on a second track shows whether the paste touches more than the track it fills.
    target.m_tracks.get_at(1)->m_kind = TRACK_KIND_MIDI;
    target.m_tracks.get_at(1)->m_event_list.append(ev(0, 0x91, 40, 100, 10));
    ASSERT_EQ(paste_midi_file_from_clipboard(target), 0) << g_error_text;
    const CSongTrack& pasted = *target.m_tracks.get_at(0);
    EXPECT_EQ(pasted.m_name, "Lead");
    EXPECT_EQ(pasted.m_channel, 5);
    // Two notes plus the end event that closes the list.
    ASSERT_EQ(pasted.m_event_list.count(), 3u);
    EXPECT_EQ(pasted.m_event_list[1].clocks, 480u);
    // The plus makes a temporary value of dur, so the macro does not bind a reference to the field
    // itself.
    EXPECT_EQ(+pasted.m_event_list[1].dur, 120u);
    EXPECT_EQ(target.m_tracks.get_at(1)->m_event_list.count(), 2u) << "the mirror paste leaves other tracks";
    EXPECT_EQ(target.m_tracks.get_size(), SONG_TRACK_COUNT);
}

TEST_F(MidiClipboardTest, RestruckNotesKeepTheirLength) {
    CSong source;
    CSongTrack& t = *source.m_tracks.get_at(0);
    t.m_kind = TRACK_KIND_MIDI;
    // Each note starts at the clock where the one before it ends: 0-60, 60-120, 120-180. A
    // note-off written after the note-on of the same tick would cut the new note, and the total
    // would fall below 180.
    for (uint32_t c : {0u, 60u, 120u}) t.m_event_list.append(ev(c, 0x90, 64, 100, 60));
    ASSERT_EQ(export_song_to_clipboard(source, all_on()), 0) << g_error_text;
    EXPECT_EQ(sounding_ticks(list_smf(clipboard_.formats.begin()->second), 64), 180u);
}

TEST_F(MidiClipboardTest, FormatNamesAreComparedWithoutCase) {
    CSong source;
    source.m_tracks.get_at(0)->m_kind = TRACK_KIND_MIDI;
    source.m_tracks.get_at(0)->m_event_list.append(ev(0, 0x90, 60, 100, 120));
    std::string bytes;
    // This call returns 1 for success, unlike the clipboard calls, which return 0.
    ASSERT_EQ(export_midi_bytes(source, all_on(), bytes), 1);
    // Stored straight into the map because the write hook would use the standard spelling of the
    // name.
    clipboard_.formats["standard midi file"] = bytes;
    EXPECT_TRUE(find_smf_clipboard_format());
    CSong target;
    EXPECT_EQ(paste_midi_file_from_clipboard(target), 0);
    EXPECT_EQ(target.m_tracks.get_at(0)->m_event_list.count(), 2u);
}

TEST_F(MidiClipboardTest, MissingOrUnusableClipboardData) {
    CSong target;
    clipboard_.formats["Text"] = "hello";
    EXPECT_EQ(paste_midi_file_from_clipboard(target), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "There is no Standard MIDI File on the clipboard");
    // The format now exists but holds no bytes, which gives a different message from a missing
    // format. The Text entry is still in the map, since only the write hook clears it.
    clipboard_.formats[SMF_CLIPBOARD_FORMAT] = "";
    EXPECT_EQ(paste_midi_file_from_clipboard(target), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "No MIDI file found on the clipboard.");
    clipboard_.formats[SMF_CLIPBOARD_FORMAT] = "MThd\0\0\0\6";
    EXPECT_EQ(paste_midi_file_from_clipboard(target), ERR_USE_ERROR_STRING);
    EXPECT_TRUE(target.m_tracks.get_at(0)->is_blank());
}

TEST_F(MidiClipboardTest, CancelledPasteDialogLeavesTheSong) {
    SONG_DATA_DIALOG_HOOKS hooks;
    // The hook answers 2 in place of the user, which the paste takes as Cancel.
    hooks.paste_dialog = [](CSong&, CCopyBuffer&, SONG_PASTE_SETTINGS&, bool, const char*) { return 2; };
    SONG_DATA_DIALOG_HOOKS previous = set_song_data_dialog_hooks(hooks);
    CSong source;
    source.m_tracks.get_at(0)->m_kind = TRACK_KIND_MIDI;
    source.m_tracks.get_at(0)->m_event_list.append(ev(0, 0x90, 60, 100, 120));
    ASSERT_EQ(export_song_to_clipboard(source, all_on()), 0);
    CSong target;
    // Cancel also returns 0, so the code alone does not tell whether anything was pasted; the
    // blank track does.
    EXPECT_EQ(paste_midi_file_from_clipboard(target), 0);
    EXPECT_TRUE(target.m_tracks.get_at(0)->is_blank());
    // The dialog hooks are global and would otherwise stay in force for later tests.
    set_song_data_dialog_hooks(previous);
}

// ---- riffs ------------------------------------------------------------------------------

class RiffExportTest : public MidiFileTest {
protected:
    void SetUp() override {
        MidiFileTest::SetUp();
        band_.tempo = 120;
        band_.time_sig_numerator = 3;
        band_.time_sig_denominator = 4;
        musician_.channel = 4;
        musician_.patch = 10;
        musician_.bank = 0xFFFF;
        musician_.pan = 20;
        musician_.reverb = 255;
        musician_.chorus = 255;
        // A value of 255 in one place leaves the setting to the other: pan comes from the musician
        // (20), reverb from the mix settings (40). Chorus is 255 in both, so no chorus controller
        // is written.
        musician_.mix_settings.pan = 255;
        musician_.mix_settings.reverb = 40;
        musician_.mix_settings.chorus = 255;
        std::strcpy(riff_.name, "Fill: A/B");
        // Key 9 with mode 5 is exported as the key signature bytes 0 and 1, which stand for no
        // sharps or flats, minor.
        song_.m_isr_song->legacy_settings.key = 9;
        song_.m_isr_song->legacy_settings.mode = 5;
    }
    // Grows the array by one element, then overwrites that new last element with the event.
    void add(const EVENT32& e) {
        riff_.events.append(1, 0);
        riff_.events.back() = e;
    }
    // Appends the end event itself, so a test calls this once, after its last add. The empty path
    // together with the out string makes the export deliver bytes instead of a file.
    Smf export_riff() {
        add(ev(0xFFFFFFFF, EV_END_OF_TRACK));
        std::string out;
        EXPECT_EQ(export_riff_midi(song_, &riff_, &musician_, &band_, all_on(), "", &out), 0) << g_error_text;
        return list_smf(out);
    }
    CSong song_;
    BAND_STYLE band_{};
    MUSICIAN_STYLE musician_{};
    RIFF riff_{};
};

TEST_F(RiffExportTest, MusicianChannelMixAndBandStyleMeta) {
    add(ev(0, 0x90, 60, 100, 60));
    const Smf smf = export_riff();
    const auto meta = smf.of_track(0);
    // Listed meta events leave out their length byte. The tempo is 0x07A120 = 500,000 microseconds
    // a quarter note, which is 60,000,000 / 120.
    EXPECT_EQ(meta[0].bytes, B({0xFF, 0x51, 0x07, 0xA1, 0x20}));
    // The denominator is stored as a power of two, so 3/4 becomes 3 and 2.
    EXPECT_EQ(meta[1].bytes, B({0xFF, 0x58, 3, 2, 24, 8}));
    EXPECT_EQ(meta[2].bytes, B({0xFF, 0x59, 0, 1}));
    std::vector<std::vector<uint8_t>> events;
    for (const auto& e : smf.of_track(1)) events.push_back(e.bytes);
    EXPECT_EQ(events[0], (std::vector<uint8_t>{0xFF, 0x03, 'F', 'i', 'l', 'l', ':', ' ', 'A', '/', 'B'}));
    EXPECT_EQ(events[1], B({0xB4, 7, 90}));
    EXPECT_EQ(events[2], B({0xB4, 10, 20})) << "the musician's own pan";
    EXPECT_EQ(events[3], B({0xB4, 91, 40})) << "the mix page's reverb";
    // The riff's only channel is 0, and its note moves to the musician's channel 4: 0x90 becomes
    // 0x94.
    EXPECT_EQ(events[4], B({0x94, 60, 100}));
}

// With notes on two channels the musician's channel 4 is not applied. Moving them would give 0x94
// twice and mix both parts on one channel.
TEST_F(RiffExportTest, SeveralChannelsAreKept) {
    add(ev(0, 0x90, 60, 100, 60));
    add(ev(0, 0x99, 36, 100, 60));
    const auto events = export_riff().of_track(1);
    std::vector<int> statuses;
    for (const auto& e : events)
        if ((e.bytes[0] & 0xF0) == 0x90) statuses.push_back(e.bytes[0]);
    EXPECT_EQ(statuses, (std::vector<int>{0x90, 0x99}));
}

TEST_F(RiffExportTest, RestruckNotesKeepTheirLength) {
    for (uint32_t c : {0u, 30u, 60u}) add(ev(c, 0x99, 42, 100, 30));
    EXPECT_EQ(sounding_ticks(export_riff(), 42), 90u);
}

TEST_F(RiffExportTest, MissingRiffAndFailedWrite) {
    EXPECT_EQ(export_riff_midi(song_, nullptr, &musician_, &band_, all_on(), "", nullptr), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "There are no riff events to export.");
    add(ev(0, 0x90, 60, 100, 60));
    // The tests that call the export directly have to add the end event themselves, as export_riff
    // is not there to do it.
    add(ev(0xFFFFFFFF, EV_END_OF_TRACK));
    // The folder does not exist, so opening the file fails. The file name has the colon, slash and
    // similar characters of the riff name turned into underscores.
    const auto path = dir_ / "no folder" / riff_export_file_name(riff_);
    EXPECT_EQ(path.filename().string(), "Fill_ A_B.mid");
    EXPECT_EQ(export_riff_midi(song_, &riff_, &musician_, &band_, all_on(), path.string(), nullptr),
              ERR_USE_ERROR_STRING);
    EXPECT_FALSE(std::filesystem::exists(path));
    const auto good = dir_ / "riff.mid";
    EXPECT_EQ(export_riff_midi(song_, &riff_, &musician_, &band_, all_on(), good.string(), nullptr), 0);
    EXPECT_EQ(list_smf(test::read_file(good)).tracks, 2);
}

TEST_F(RiffExportTest, CommandCancelsWritesWithExtensionAndCopiesToTheClipboard) {
    FakeClipboard clipboard;
    add(ev(0, 0x90, 60, 100, 60));
    add(ev(0xFFFFFFFF, EV_END_OF_TRACK));
    const std::string saved_folder = g_riff_folder;
    g_riff_folder = dir_.path().string() + "/";
    bool settings_ok = false;
    int dialogs = 0;
    // Both hooks capture locals by reference, so they must be taken out again before this test
    // returns.
    const RiffExportSettingsFn previous = set_riff_export_settings_hook([&](MIDI_EXPORT_SETTINGS& s) {
        ++dialogs;
        EXPECT_EQ(&s, &g_riff_export_settings);
        return settings_ok;
    });
    std::string answer;   // empty: the save dialog is cancelled
    std::vector<FILE_DIALOG_REQUEST> requests;
    const FileDialogHook previous_dialog = set_file_dialog_hook([&](const FILE_DIALOG_REQUEST& r, std::string& chosen) {
        requests.push_back(r);
        chosen = answer;
        return !answer.empty();
    });

    // The first argument selects the target: 0 is a file, 1 the clipboard. The settings come
    // before the save dialog, so cancelling them leaves requests empty.
    EXPECT_EQ(song_.export_riff_as_midi(0, &riff_, &musician_, &band_), 0) << "Cancel in the settings";
    EXPECT_TRUE(requests.empty());
    settings_ok = true;
    EXPECT_EQ(song_.export_riff_as_midi(0, &riff_, &musician_, &band_), 0) << "Cancel in the save dialog";
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].initial_folder, g_riff_folder);
    EXPECT_EQ(requests[0].file_name, "Fill_ A_B.mid");
    EXPECT_EQ(requests[0].filter, "MIDI Files (*.mid)|*.mid||");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Fill_ A_B.mid"));

    // The chosen path has no extension; the export adds .mid.
    answer = (dir_ / "typed").string();
    EXPECT_EQ(song_.export_riff_as_midi(0, &riff_, &musician_, &band_), 0) << g_error_text;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "typed.mid"));

    // Two clipboard exports: the second file is what the clipboard holds.
    EXPECT_EQ(song_.export_riff_as_midi(1, &riff_, &musician_, &band_), 0);
    const std::string first = clipboard.formats[SMF_CLIPBOARD_FORMAT];
    // add puts the note behind the end event, giving note, end, note until the swap below restores
    // the order.
    add(ev(120, 0x90, 64, 100, 60));
    std::swap(riff_.events.back(), riff_.events[riff_.events.count() - 2]);   // End Of Track stays last
    EXPECT_EQ(song_.export_riff_as_midi(1, &riff_, &musician_, &band_), 0);
    EXPECT_NE(clipboard.formats[SMF_CLIPBOARD_FORMAT], first);
    EXPECT_EQ(clipboard.formats.size(), 1u);
    // The settings are asked for on every export, cancelled or not: two cancelled, one to a file
    // and two to the clipboard.
    EXPECT_EQ(dialogs, 5);

    set_file_dialog_hook(previous_dialog);
    set_riff_export_settings_hook(previous);
    g_riff_folder = saved_folder;
}

}  // namespace
