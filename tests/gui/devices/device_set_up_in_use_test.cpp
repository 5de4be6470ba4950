// The device dialogs' results as the rest of the program meets them: a song composed
// after the automatic General MIDI set-up plays every track with its patch, and the
// tables the dialogs changed reach their files at exit and read back equal, while a
// failed write leaves the old files.
#include "gui/app/CMainApp.h"
#include "gui/base/command_ids.h"
#include "device_dialogs_fixture.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/device_tables.h"
#include "core/midi/device_text.h"
#include "core/midi/style_patch_editing.h"
#include "core/midi/style_patch_lookups.h"
#include "gui/midi/CAddDeviceDlg.h"
#include "gui/midi/CConfigureDevicesDlg.h"
#include "gui/midi/CConfigureStylePatchesDlg.h"
#include "gui/midi/CEditInstrumentDeviceDlg.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"

#include <gmock/gmock.h>
#include "tracks/tracks_support.h"
#include "transport/first_song.h"


#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace devices_test;
namespace fs = std::filesystem;

// "Normal" from File New, composed from the menu, with looping off.
CVorbelDoc* composed_normal_song() {
    CVorbelDoc* doc = open_normal_song();
    if (doc) compose_from_menu(doc);
    return doc;
}

void close_unsaved(CVorbelDoc* doc) {
    doc->song().stop_if_playing();
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
}

Answering<CAddDeviceDlg> add_answer(const char* name) {
    return Answering<CAddDeviceDlg>([name](CAddDeviceDlg* dlg) {
        auto* list = dlg->item<wxListBox>(ADD_DEVICE_LIST_ID);
        list->SetSelection(list->FindString(wxString::FromUTF8(name), true));
        press(dlg, IDOK);
        return dlg->GetReturnCode();
    });
}

std::string name_of(const STYLE_PATCH& record) {
    return std::string(devtext::field_text(record.name, STYLE_PATCH_NAME_SIZE));
}

// The devices folder cannot be written to while it lives: its mode takes away write
// access, and a test run as root gives up its rights for that time.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& folder) : m_folder(folder), m_root(::geteuid() == 0) {
        ::chmod(m_folder.c_str(), 0555);
        if (m_root) {
            EXPECT_EQ(::seteuid(65534), 0);
        }
    }
    ~ReadOnlyFolder() {
        if (m_root) {
            EXPECT_EQ(::seteuid(0), 0);
        }
        ::chmod(m_folder.c_str(), 0700);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    fs::path m_folder;
    bool m_root;
};

class DeviceSetUpInUse : public DeviceDialogs {
protected:
    void copy_shipped(std::initializer_list<const char*> names) {
        for (const char* name : names)
            fs::copy_file(fs::path(VORBEL_TEST_DATA) / ".." / ".." / "resources" / "Application Data" / "Devices" /
                              name,
                          dir / name, fs::copy_options::overwrite_existing);
    }
    // The three tables as their writers put them into files.
    std::vector<std::string> tables() {
        return {format_devices_file(), port_channel_map_to_bytes(g_port_channel_map),
                format_style_patch_table(g_style_patch_table, nullptr)};
    }
    std::vector<std::string> files() {
        return {test::read_file(dir / "devices.ini"), test::read_file(dir / "portchan.bin"),
                test::read_file(dir / "stypatch.ini")};
    }
};

}  // namespace

// Add Device of General MIDI on an empty set-up, then a new song composed and played:
// every track plays on port 1 with the program of its style patch, sent as a program
// change on its channel at play start, the drums on channel 10.
TEST_F(DeviceSetUpInUse, ASongComposedAfterTheGeneralMidiSetUpPlaysEachTrackWithItsPatch) {
    copy_shipped({"master.ini", "General MIDI.spn"});
    answers = {IDYES};
    const Answering<CAddDeviceDlg> add_gm = add_answer("General MIDI");
    run_dialog<CConfigureDevicesDlg>(
        cmd::CONFIGURE_MIDI_DEVICES, [](CConfigureDevicesDlg* dlg) { press(dlg, CONFIGURE_DEVICES_ADD_ID); }, IDOK,
        {&add_gm});
    ASSERT_EQ(g_device_count, 2u);
    ASSERT_GT(g_style_patch_table.count, 0u);

    tracks_test::LoopbackOutputs outputs(2);
    CVorbelDoc* doc = composed_normal_song();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->get_undo_manager()->undo_count(), 1);
    CSong& song = doc->song();
    // Play start sends the settings of the first track on each channel.
    std::set<std::pair<int, int>> expected;   // (channel, program)
    std::set<int> channels;
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        CSongTrack& t = *song.m_tracks.get_at(i);
        if (t.is_blank() || t.m_style_patch_name.empty()) continue;
        SCOPED_TRACE(t.m_name);
        EXPECT_EQ(t.m_port, 0);
        ASSERT_LE(t.m_channel, 15);
        const bool first = channels.insert(t.m_channel).second;
        if (t.m_patch > 127) continue;   // the drum fills play the drums' patch
        const STYLE_PATCH* patch = find_style_patch(t.m_style_patch_name, g_style_patch_table, 0);
        ASSERT_NE(patch, nullptr) << t.m_style_patch_name;
        EXPECT_EQ(t.m_patch, patch->program);
        if (first) expected.emplace(t.m_channel, t.m_patch);
    }
    ASSERT_GE(expected.size(), 3u);
    EXPECT_EQ(channels.count(9), 1u) << "the drums on channel 10";

    tracks_test::LoopbackOutputs::clear();
    song.play(false);
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 4; }, 3000));
    std::set<std::pair<int, int>> heard;
    gui_test::pump_until([&] {
        for (std::uint32_t m : tracks_test::LoopbackOutputs::sent(0))
            if ((m & 0xF0) == 0xC0) heard.emplace(int(m & 0x0F), int((m >> 8) & 0x7F));
        return std::includes(heard.begin(), heard.end(), expected.begin(), expected.end());
    }, 5000);
    for (const auto& [channel, program] : expected)
        EXPECT_TRUE(heard.count({channel, program})) << "no program " << program << " on channel " << channel + 1;
    EXPECT_TRUE(tracks_test::LoopbackOutputs::sent(1).empty()) << "nothing is assigned to port 2";
    close_unsaved(doc);
}

// What Configure MIDI Devices, Edit Instrument Device and Configure Style Patches keep
// after OK stays in memory; exit writes the three files, which read back to the same
// tables and bytes. A write into a folder that cannot be written leaves the old files.
TEST_F(DeviceSetUpInUse, TablesKeptByOkReachTheirFilesAtExitAndAFailedWriteKeepsTheOldFiles) {
    have({"Synth A", "Kit B"});
    const auto edit = editor_answer<CEditInstrumentDeviceDlg>(
        [](CEditInstrumentDeviceDlg* dlg) { field(dlg, EDIT_INSTRUMENT_PATCH_NAME_ID)->SetValue("Grand"); }, IDOK);
    run_dialog<CConfigureDevicesDlg>(
        cmd::CONFIGURE_MIDI_DEVICES,
        [](CConfigureDevicesDlg* dlg) {
            auto* ports = dlg->item<wxListBox>(CONFIGURE_DEVICES_PORT_LIST_ID);
            ports->DeselectAll();
            for (int row = 16; row < 32; ++row) ports->SetSelection(row);   // port 2
            dlg->item<wxListBox>(CONFIGURE_DEVICES_DEVICE_LIST_ID)->SetSelection(1);
            press(dlg, CONFIGURE_DEVICES_ASSIGN_ID);
            dlg->item<wxListBox>(CONFIGURE_DEVICES_DEVICE_LIST_ID)->SetSelection(0);
            press(dlg, CONFIGURE_DEVICES_EDIT_ID);
        },
        IDOK, {&edit});
    append_style_patch(g_style_patch_table, "Bass");
    run_dialog<CConfigureStylePatchesDlg>(
        cmd::CONFIGURE_STYLE_PATCHES,
        [](CConfigureStylePatchesDlg* dlg) {
            choose_row(dlg->item<wxListBox>(STYLE_PATCHES_LIST_ID), 0);
            field(dlg, STYLE_PATCHES_LEVEL_ID)->SetValue("77");
        },
        IDOK);
    ASSERT_STREQ(g_devices[0].patches[0].name, "Grand");
    ASSERT_EQ(g_port_channel_map.ports[1].device_indexes[0], 1);
    ASSERT_EQ(g_style_patch_table.records[0].level, 77);
    for (const char* name : {"devices.ini", "portchan.bin", "stypatch.ini"})
        EXPECT_FALSE(fs::exists(dir / name)) << name << " is written at exit, not at OK";

    // Exit writes what OK kept; reading adds the built-in drum kit to the style patches,
    // and from then on read, write and read again are equal.
    const std::vector<std::string> kept = tables();
    EXPECT_TRUE(save_device_tables());
    EXPECT_TRUE(files() == kept);
    load_device_tables();
    const std::vector<std::string> read = tables();
    EXPECT_EQ(read[0], kept[0]);
    EXPECT_TRUE(read[1] == kept[1]) << "the port/channel map";
    ASSERT_EQ(g_style_patch_table.count, 2u);
    EXPECT_EQ(name_of(g_style_patch_table.records[0]), "Bass");
    EXPECT_EQ(g_style_patch_table.records[0].level, 77);
    EXPECT_EQ(name_of(g_style_patch_table.records[1]), "Standard Drum Kit");
    EXPECT_TRUE(save_device_tables());
    const std::vector<std::string> written = files();
    EXPECT_TRUE(written == read);
    load_device_tables();
    EXPECT_TRUE(tables() == read);
    EXPECT_TRUE(boxes.empty());

    // Changed again, and the folder cannot be written: three warnings, the old files.
    std::snprintf(g_devices[0].patches[0].name, PATCH_NAME_SIZE, "%s", "Upright");
    set_port_channel_device(2, 0, 1);
    g_style_patch_table.records[0].level = 20;
    bool saved = true;
    {
        ReadOnlyFolder read_only(dir.path());
        saved = save_device_tables();
    }
    EXPECT_FALSE(saved);
    // Each names its file and the cause.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_THAT(boxes[0], ::testing::StartsWith("Could not save device settings to " + g_devices_file_path + ".\n"));
    EXPECT_THAT(boxes[1], ::testing::StartsWith("Could not save style patch settings to "));
    EXPECT_THAT(boxes[2], ::testing::StartsWith("Could not save the port / channel mapping to "));
    for (const std::string& box : boxes) EXPECT_THAT(box, ::testing::HasSubstr("The file could not be accessed."));
    EXPECT_TRUE(files() == written);
}
