// The musician pages of the style editor reached as a user does (the musician's node,
// then its tab): chords, note range, harmony and drum fills, their controls used with
// the mouse and keyboard, what they store, the song's modified mark and undo.
#include "gui/app/CMainApp.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/compose/compose_driver.h"
#include "gui/controls/CBitmapPanel.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CBitmapToggleButton.h"
#include "gui/controls/CChooseDlg.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CEnterTextDlg.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "core/document/CHarmonyPresets.h"
#include "core/document/CUndoManager.h"
#include "core/document/band_style_loads.h"
#include "core/styleeditor/musician_pages.h"
#include "document/style_store_builder.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/style_files.h"
#include "gui_test_support.h"
#include "style_editor_fixture.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/style_patches.h"
#include "core/model/event32.h"
#include "core/platform/platform_midi.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CEditMusicianStyleFormChords.h"
#include "gui/styleeditor/CEditMusicianStyleFormDrumFills.h"
#include "gui/styleeditor/CEditMusicianStyleFormHarmony.h"
#include "gui/styleeditor/CEditMusicianStyleFormNoteRange.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/measures/CVoicingKeyboard.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using gui_test::Answering;

// Indexes for musician(m). shape() has to build four musicians for these to be valid, and SetUp()
// gives each the composer type of its name.
enum { BASS, RHYTHM, HARMONY, DRUM_FILL };

// Base of the page tests. Its helpers work the page with real clicks and keys, then pump events
// before returning, so a test can look at the stored record straight after a call. Tests change
// records directly only to set up a case, normally before the page is shown.
class MusicianPages : public StyleEditorFixture {
protected:
    STYLE_STORE_SHAPE shape() const override { return {1, 4, 1, 1, 1}; }
    void SetUp() override {
        StyleEditorFixture::SetUp();
        // A fatal failure in the base SetUp() returns only from that function, so it has to be
        // asked for here before the song is touched.
        if (HasFatalFailure()) return;
        musician(BASS).composer_type = COMPOSER_BASS;
        musician(RHYTHM).composer_type = COMPOSER_RHYTHM;
        musician(HARMONY).composer_type = COMPOSER_HARMONY;
        musician(DRUM_FILL).composer_type = COMPOSER_DRUM_FILL;
        // The tables go in before a page is shown, so the chords page has them to list.
        ASSERT_EQ(song().add_voicing_table("Jazz Close"), 0);
        ASSERT_EQ(song().add_voicing_table("Spread"), 0);
        // Comes last, so that the additions above do not count as changes and a later IsModified()
        // tells of the page alone.
        doc->Modify(false);
    }

    BAND_STYLE& band() { return StyleEditorFixture::band(0); }
    // Finds the record anew at each call. Call it again rather than keeping the reference: adding
    // musicians can move the records, as the last drum fills test shows.
    MUSICIAN_STYLE& musician(int m) { return StyleEditorFixture::musician(0, m); }
    void click_middle(wxWindow* window, int button = wxMOUSE_BTN_LEFT) {
        const wxSize s = window->GetClientSize();
        click_at(window, wxPoint(s.x / 2, s.y / 2), button);
    }
    // The musician's node, then the page's tab; the page as the tree made it.
    template <class PAGE>
    PAGE* show(int m, int tab) {
        // The editor opens once per test; a second show() goes to another node in the same view.
        if (!view) open_with_ctrl_3();
        // The ASSERT macros need a function returning void, so a failure here is recorded and null
        // returned. That is why callers check the page with ASSERT_NE.
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        click_node(musician(m).id);
        click_tab(tab);
        PAGE* page = nullptr;
        // The page arrives some time after the click. Until then view->page() may be null or a
        // page of another type, and dynamic_cast gives null for both, so the pump goes on.
        EXPECT_TRUE(gui_test::pump_until([&] { return (page = dynamic_cast<PAGE*>(view->page())) != nullptr; }));
        gui_test::pump_until_idle();   // whatever the filling posted has arrived
        return page;
    }
    // A click on the slider, then its value typed into the slider's own edit.
    void type_into_slider(CPercentSlider* slider, const std::string& digits) {
        click_middle(slider);
        gui_test::type_keys(digits, 20);
        gui_test::key(WXK_RETURN);
        // The result is not checked here: a slider that stays in its edit shows up as a wrong
        // stored value in the caller's test.
        gui_test::pump_until([&] { return !slider->is_editing(); });
    }
    // Selecting all first makes the typed text replace the old value instead of adding to it. No
    // Return follows, so the page has to store while the text is being typed.
    void type_into_edit(CValueEdit* edit, const std::string& text) {
        click_middle(edit->text_ctrl());
        edit->text_ctrl()->SelectAll();
        gui_test::type_keys(text, 20);
        gui_test::pump_until_idle();
    }
    void choose_in(CColorComboBox* combo, int index) {
        // Setting the selection in code sends no event in wxWidgets, so the command a user's
        // choice would cause is sent by hand on the next line. Without it the page would never
        // hear of the choice.
        combo->SetSelection(index);
        gui_test::send_command(combo, wxEVT_COMBOBOX, index);
        gui_test::pump_until_idle();
    }
    // Tells page edits that leave no undo step (chords) from those that do (loading a harmony
    // preset).
    int undo_count() { return doc->get_undo_manager()->undo_count(); }
};

// ---- chords page ---------------------------------------------------------------------

TEST_F(MusicianPages, ChordsPageStoresAtOnceAndOnlyItsEditsMarkTheSong) {
    // Both names are written before the page exists: one differs from its table in case only, the
    // other matches no table.
    std::strcpy(musician(RHYTHM).voicing_table, "jazz close");
    std::strcpy(musician(BASS).voicing_table, "Gone");
    auto* page = show<CEditMusicianStyleFormChords>(RHYTHM, MUSICIAN_PAGE_CHORDS);
    ASSERT_NE(page, nullptr);
    auto* tables = page->item<CColorComboBox>(CHORDS_VOICING_TABLE_ID);
    // A name in another case selects its table; showing stores and marks nothing.
    EXPECT_EQ(tables->get_selected_text(), "Jazz Close");
    EXPECT_STREQ(musician(RHYTHM).voicing_table, "jazz close");
    EXPECT_FALSE(doc->IsModified());
    // A new musician's scale weights and chord change notes.
    EXPECT_EQ(page->item<CPercentSlider>(5374)->get_value(), 20);
    EXPECT_EQ(page->item<CPercentSlider>(5365)->get_value(), 0);
    EXPECT_EQ(page->item<CPercentSlider>(CHORDS_CHANGE_NOTES_ID)->get_value(), 100);
    gui_test::keep_window_shot(view->GetFrame(), "issue-62-chords-page");

    // A scale weight slider stores without marking.
    type_into_slider(page->item<CPercentSlider>(5365), "35");
    EXPECT_EQ(musician(RHYTHM).scale_weights[0], 35);
    EXPECT_FALSE(doc->IsModified());

    // Entry 0 stands for no table and stores an empty name.
    choose_in(tables, 0);
    EXPECT_STREQ(musician(RHYTHM).voicing_table, "");
    EXPECT_TRUE(doc->IsModified());
    choose_in(tables, tables->FindString("Spread"));
    EXPECT_STREQ(musician(RHYTHM).voicing_table, "Spread");

    // Cleared so that the strum spacing edit has to set the mark itself; the table choices above
    // have already set it.
    doc->Modify(false);
    type_into_edit(page->item<CValueEdit>(CHORDS_STRUM_SPACING_ID), "70000");
    // Limited to the field, never its low 16 bits (4464).
    EXPECT_EQ(+musician(RHYTHM).strum_spacing, 65535);
    EXPECT_TRUE(doc->IsModified());
    type_into_edit(page->item<CValueEdit>(CHORDS_ABSOLUTE_DRIFT_ID), "300");
    // 300 stops at 127. Keeping just its low eight bits would have given 44.
    EXPECT_EQ(musician(RHYTHM).voicing_drift_absolute, 127);

    // A table name the song does not have stays until the user changes something.
    doc->Modify(false);
    page = show<CEditMusicianStyleFormChords>(BASS, MUSICIAN_PAGE_CHORDS);
    ASSERT_NE(page, nullptr);
    // An unknown name selects the same entry as no table at all, so the list cannot tell the two
    // apart; the stored name on the next line does.
    EXPECT_EQ(page->item<CColorComboBox>(CHORDS_VOICING_TABLE_ID)->GetSelection(), 0);
    EXPECT_STREQ(musician(BASS).voicing_table, "Gone");
    EXPECT_FALSE(doc->IsModified());
    // Covers the whole test: the slider, the table choices and the two edits all stored without an
    // undo step.
    EXPECT_EQ(undo_count(), 0);
}

// ---- note range page -----------------------------------------------------------------

TEST_F(MusicianPages, NoteRangeKeyboardsStoreBothRangesAndPlayTheirKeys) {
    auto* page = show<CEditMusicianStyleFormNoteRange>(BASS, MUSICIAN_PAGE_RANGE);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->vorbin_keyboard(), nullptr);
    ASSERT_NE(page->voicing_keyboard(), nullptr);
    EXPECT_EQ(page->vorbin_keyboard()->keys().get_first_key(), 12);
    EXPECT_EQ(page->voicing_keyboard()->keys().get_first_key(), 12);
    EXPECT_EQ(page->vorbin_keyboard()->keys().lowest_selected(), 28);
    EXPECT_EQ(page->vorbin_keyboard()->keys().highest_selected(), 48);
    EXPECT_FALSE(doc->IsModified());
    gui_test::keep_window_shot(view->GetFrame(), "issue-62-note-range-page");

    // Lets the test read back through the tap what is sent to port 0 while the two keyboards are
    // pressed.
    gui_test::LoopbackOutputs outputs;
    g_settings_values.style_editor_musician_note_range_port = 0;
    // Channel 15 is the low digit of the statuses 0x9F and 0x8F expected below.
    g_settings_values.style_editor_musician_note_range_channel = 15;
    // Reads the whole tap on each call and does not empty it, so the same messages can be counted
    // while waiting and compared afterwards. For the same reason the tap is cleared before the
    // second click.
    auto tapped = [] {
        std::vector<std::uint32_t> out;
        for (const plat::TappedMessage& m : plat::loopback_tap_read(0)) out.push_back(m.msg);
        return out;
    };
    // A press on the lowest C shown (note 12, below the range) moves the range's low end.
    CNoteRangeKeyboard& keys = page->vorbin_keyboard()->keys();
    musician(BASS).style_patch[0] = 0;
    // Kept to show that a press on the Vorbin keyboard leaves the voicing range alone.
    const std::uint8_t voicing_low = musician(BASS).voicing_note_low;
    click_at(&keys, wxPoint(5, 50));
    // Waits for two messages, the note on and its note off, since the second may come later than
    // the click.
    ASSERT_TRUE(gui_test::pump_until([&] { return tapped().size() >= 2; }));
    EXPECT_EQ(musician(BASS).groove_note_low, 12);
    EXPECT_EQ(musician(BASS).groove_note_high, 48);
    EXPECT_EQ(musician(BASS).voicing_note_low, voicing_low);
    EXPECT_TRUE(doc->IsModified());
    // No style patch: on the settings' port and channel, with nothing before.
    EXPECT_EQ(tapped(), (std::vector<std::uint32_t>{0x9F | 12 << 8 | 90 << 16, 0x8F | 12 << 8 | 90 << 16}));

    // A style patch with a free channel: its patch and level go first, on its channel.
    if (!g_style_patch_table.has_array()) g_style_patch_table.allocate();
    // Takes the first unused record and counts it in one step, which needs the table's array to
    // exist already.
    STYLE_PATCH& patch = g_style_patch_table.records[g_style_patch_table.count++];
    patch = make_default_style_patch("Audition Organ");
    patch.port = 0;
    // Channel 3 is left as the single one switched on, so the channel the audition picks is known.
    std::memset(patch.channels, 0, sizeof patch.channels);
    patch.channels[3] = 1;
    // Bank 261 splits into 2 for controller 0 and 5 for controller 32, two different values, so
    // swapped halves would be noticed.
    patch.bank = 2 * 128 + 5;
    patch.program = 17;
    std::strcpy(musician(BASS).style_patch, "Audition Organ");
    g_settings_values.style_editor_musician_note_range_level = 99;
    // Port 0, channel 3 is played by a device that selects banks with controllers 0 and 32.
    ASSERT_FALSE(g_devices.empty());
    // Copies the global map and the bank method when it is constructed and puts them back when the
    // test ends, also when an ASSERT leaves early. It has to be declared before the lines that
    // change them.
    struct DEVICE_KEPT {
        PORT_CHANNEL_MAP map = g_port_channel_map;
        std::uint8_t method = g_devices[0].bank_select_method;
        ~DEVICE_KEPT() {
            g_port_channel_map = map;
            g_devices[0].bank_select_method = method;
        }
    } kept;
    g_devices[0].bank_select_method = BANK_SELECT_NORMAL;
    // Gives port 0, channel 3 to device 0, the one whose bank method was just set.
    set_port_channel_device(0, 3, 0);
    // The expected list holds bank, patch and level messages, so all three kinds are switched on
    // instead of relying on the settings as they happen to be.
    g_settings_values.tracks_send_midi_bank_changes = 1;
    g_settings_values.tracks_send_midi_patch_changes = 1;
    g_settings_values.tracks_send_midi_level_changes = 1;
    // Drops the two messages of the first click, so the count of ten belongs to the second alone.
    plat::loopback_tap_clear(0);
    // On these keyboards an octave is 82 pixels wide and x = 5 falls on the first key, so 5 + 82
    // is 12 + 12 = 24.
    click_at(&page->voicing_keyboard()->keys(), wxPoint(5 + 82, 50));   // note 24
    ASSERT_TRUE(gui_test::pump_until([&] { return tapped().size() >= 10; }));
    // Each message is packed as the status byte, the first data byte from bit 8 and the second
    // from bit 16. So 0xB3 | 7 << 8 | 99 << 16 is controller 7 set to 99 on channel 3.
    const std::vector<std::uint32_t> set_up{0xB3 | 0 << 8 | 2 << 16, 0xB3 | 32 << 8 | 5 << 16, 0xC3 | 17 << 8,
                                            0xB3 | 7 << 8 | 99 << 16};
    std::vector<std::uint32_t> expected = set_up;
    expected.push_back(0x93 | 24 << 8 | 90 << 16);
    // The four set-up messages go out again before the note off, which makes ten: four and the
    // note on, then four and the note off.
    expected.insert(expected.end(), set_up.begin(), set_up.end());
    expected.push_back(0x83 | 24 << 8 | 90 << 16);
    EXPECT_EQ(tapped(), expected);
    EXPECT_EQ(musician(BASS).voicing_note_low, 24);
    EXPECT_EQ(musician(BASS).voicing_note_high, 72);
}

// With low 60 and high 50, the high end is raised to the low one for display and the keyboard
// shows the single key 60. The record keeps 50 until a change on the page writes back what is
// shown.
TEST_F(MusicianPages, NoteRangeShowsAReversedRangeClampedAndStoresItAtTheFirstChange) {
    musician(RHYTHM).groove_note_low = 60;
    musician(RHYTHM).groove_note_high = 50;
    auto* page = show<CEditMusicianStyleFormNoteRange>(RHYTHM, MUSICIAN_PAGE_RANGE);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->vorbin_keyboard()->keys().get_first_key(), 36);
    EXPECT_EQ(page->vorbin_keyboard()->keys().lowest_selected(), 60);
    EXPECT_EQ(page->vorbin_keyboard()->keys().highest_selected(), 60);
    EXPECT_EQ(musician(RHYTHM).groove_note_high, 50);   // showing stores nothing
    // A press on the voicing keyboard stores the Vorbin range too.
    click_at(&page->voicing_keyboard()->keys(), wxPoint(5 + 82 * 3, 50));   // note 72
    // The click itself concerns the voicing range. That groove_note_high turns from 50 to 60 shows
    // that one press writes both keyboards' ranges.
    ASSERT_TRUE(gui_test::pump_until([&] { return musician(RHYTHM).groove_note_high == 60; }));
    EXPECT_EQ(musician(RHYTHM).groove_note_low, 60);
}

// ---- harmony page --------------------------------------------------------------------

class HarmonyPage : public MusicianPages {
protected:
    // Points the global presets at a folder of the test's own and fills in two, "Thirds" and
    // "Sparse". The folder is set before anything is written, so a save from the page cannot reach
    // the presets used otherwise.
    void SetUp() override {
        MusicianPages::SetUp();
        // The process id keeps test programs running side by side out of each other's folder.
        presets_dir = std::filesystem::temp_directory_path() / ("harmony-presets-" + std::to_string(getpid()));
        std::filesystem::create_directories(presets_dir);
        g_harmony_presets.clear();
        g_harmony_presets.set_folder(presets_dir.string());
        HARMONY_COMPOSER_SETTINGS thirds = new_harmony_settings();
        // Voice 1 gets weight 80 on the first interval row, and that row gets interval 5, which
        // the page lists as "3rd Scale Tone Up".
        thirds.voice_on[0] = 1;
        thirds.row_weights[0][0] = 80;
        thirds.row_intervals[0] = 5;
        // This and the two lines below change the presets in memory only; the preset file does not
        // exist until the page saves, as the overwriting test checks.
        g_harmony_presets.write_preset("Thirds", thirds);
        // A preset with just two keys, unlike "Thirds", which is written from a full set of
        // settings.
        g_harmony_presets.set_int("Sparse", "low_note", 40);
        g_harmony_presets.set_int("Sparse", "voice_1_enabled", 0);
    }
    // g_harmony_presets is global and outlives the fixture, so it goes back to its earlier folder
    // and is loaded again from there. The order matters: load() reads from the folder set last.
    void TearDown() override {
        MusicianPages::TearDown();
        std::filesystem::remove_all(presets_dir);
        g_harmony_presets.set_folder(saved_folder);
        g_harmony_presets.load();
    }
    CEditMusicianStyleFormHarmony* show_harmony() {
        return show<CEditMusicianStyleFormHarmony>(HARMONY, MUSICIAN_PAGE_HARMONY);
    }
    HARMONY_COMPOSER_SETTINGS& harmony() { return musician(HARMONY).harmony; }
    // The button's menu, with `choose` chosen.
    gui_test::SHOWN_MENU source_menu(CEditMusicianStyleFormHarmony* page, int choose) {
        return gui_test::use_popup(page, [&] { click_middle(page->find_item(HARMONY_SOURCE_ID)); }, choose);
    }
    // Answers the chooser by selecting the row with exactly this text and pressing OK. `title` is
    // filled while the dialog is up, so the string it points to has to live until then.
    static Answering<CChooseDlg> choose_row(const std::string& text, std::string* title = nullptr) {
        return Answering<CChooseDlg>([text, title](CChooseDlg* dlg) {
            if (title) *title = dlg->GetTitle().utf8_string();
            dlg->item<wxListBox>(CHOOSE_LIST_ID)->SetStringSelection(wxString::FromUTF8(text));
            // The button is clicked rather than the dialog ended from here, so the dialog's own
            // handling of OK runs and decides the return code.
            dlg->item<CShadedButton>(IDOK)->click();
            return dlg->GetReturnCode();
        });
    }
    // Null text means the user presses Cancel.
    static Answering<CEnterTextDlg> typed_name(const char* text) {
        return Answering<CEnterTextDlg>([text](CEnterTextDlg* dlg) {
            if (!text) {
                dlg->item<CShadedButton>(IDCANCEL)->click();
                return dlg->GetReturnCode();
            }
            // ChangeValue sets the text without a text event, so the dialog has to read the name
            // when OK is pressed.
            dlg->item<CValueEdit>(ENTER_TEXT_EDIT_ID)->text_ctrl()->ChangeValue(wxString::FromUTF8(text));
            dlg->item<CShadedButton>(IDOK)->click();
            return dlg->GetReturnCode();
        });
    }
    // Keeps the box's message in `told`, held by reference, and returns `answer` as the button
    // pressed.
    static Answering<wxMessageDialog> box(std::string& told, int answer) {
        return Answering<wxMessageDialog>([&told, answer](wxMessageDialog* b) {
            told = b->GetMessage().utf8_string();
            return answer;
        });
    }

    std::filesystem::path presets_dir;
    // Set when the fixture is constructed, before SetUp() moves the presets elsewhere. Cutting
    // path() at its last slash leaves the folder, which is what set_folder() takes.
    std::string saved_folder = g_harmony_presets.path().substr(0, g_harmony_presets.path().rfind('/'));
};

TEST_F(HarmonyPage, PresetsApplyWithUndoAndKeepWhatTheHarmonyFollows) {
    // The first two settings say what the harmony follows and must outlast a preset. The drum note
    // is given a value other than 0, so its reset can be seen.
    harmony().source_track_id = song().m_tracks.get_at(4)->m_id;
    harmony().copy_all_events = 1;
    harmony().force_drum_note = 38;
    auto* page = show_harmony();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(doc->IsModified());
    // The box is the reverse of the stored field: copy_all_events = 1 shows as not ticked.
    EXPECT_FALSE(page->item<wxCheckBox>(HARMONY_NOTES_ONLY_ID)->GetValue());
    auto* presets = page->item<CColorComboBox>(HARMONY_PRESETS_ID);
    // The prompt and the two presets of SetUp().
    ASSERT_EQ(presets->GetCount(), 3u);
    EXPECT_EQ(presets->GetString(0), "--- Click to load harmony presets ---");

    // A copy of the whole record, so the comparison after choosing the prompt would show a change
    // to any field.
    const HARMONY_COMPOSER_SETTINGS before = harmony();
    choose_in(presets, 0);
    EXPECT_EQ(std::memcmp(&harmony(), &before, sizeof before), 0);
    EXPECT_EQ(undo_count(), 0);
    EXPECT_FALSE(doc->IsModified());

    choose_in(presets, presets->FindString("Thirds"));
    // Loading a preset is a single undo step, however many settings it changes.
    EXPECT_EQ(undo_count(), 1);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Load Harmony Preset");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(harmony().row_weights[0][0], 80);
    EXPECT_EQ(harmony().row_intervals[0], 5);
    // Unary plus hands the macro a copy of the value instead of a reference to the record's field.
    EXPECT_EQ(+harmony().source_track_id, song().m_tracks.get_at(4)->m_id);
    EXPECT_EQ(harmony().copy_all_events, 1);
    // Unlike the source track and copy_all_events, the forced drum note does not survive: 38 has
    // gone back to 0.
    EXPECT_EQ(harmony().force_drum_note, 0);
    // The controls show the preset, and the list goes back to its prompt.
    EXPECT_EQ(page->item<CPercentSlider>(HARMONY_WEIGHT_FIRST_IDS[0])->get_value(), 80);
    EXPECT_EQ(page->item<CColorComboBox>(HARMONY_INTERVAL_FIRST_ID)->get_selected_text(), "3rd Scale Tone Up");
    EXPECT_EQ(presets->GetSelection(), 0);
    EXPECT_EQ(page->find_item(HARMONY_DRUM_NOTE_ID)->GetLabel(), "Click here to force all output to a drum note");
    EXPECT_EQ(page->last_preset_name(), "Thirds");
    gui_test::keep_window_shot(view->GetFrame(), "issue-62-harmony-page");
}

TEST_F(HarmonyPage, SourceMenuChoosesAMusicianOrATrackButNeverItsOwn) {
    // The chooser counts from one, so index 2, the musician's own track, is listed as "Track 3"
    // and index 5 as "Track 6 - Lead".
    musician(HARMONY).track_id = song().m_tracks.get_at(2)->m_id;
    song().m_tracks.get_at(5)->m_name = "Lead";
    auto* page = show_harmony();
    ASSERT_NE(page, nullptr);
    std::string title;

    // Itself as source musician leaves none.
    gui_test::SHOWN_MENU menu;
    // HARMONY is index 2, so "Musician 3" is the musician being edited. The row can be chosen, but
    // the stored source is 0 and not its own id.
    wxTEST_DIALOG(menu = source_menu(page, HARMONY_MENU_MUSICIAN), choose_row("Musician 3 - Musician 1.3", &title));
    EXPECT_EQ(title, "Select Source Musician");
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[1].label, "Harmonize other musician...");
    EXPECT_EQ(+harmony().source_musician_id, 0u);
    // The song is marked although the source was none before and is none after.
    EXPECT_TRUE(doc->IsModified());

    wxTEST_DIALOG(source_menu(page, HARMONY_MENU_MUSICIAN), choose_row("Musician 2 - Musician 1.2"));
    EXPECT_EQ(+harmony().source_musician_id, +musician(RHYTHM).id);
    // A track clears the musician; the musician's own track leaves none.
    wxTEST_DIALOG(menu = source_menu(page, HARMONY_MENU_TRACK), choose_row("Track 6 - Lead", &title));
    // `menu` holds the labels as they were when the menu opened, before the track was chosen, so
    // it still names musician 2.
    EXPECT_EQ(menu.items[1].label, "Harmonize musician 2 - Musician 1.2");
    EXPECT_TRUE(menu.items[1].checked);
    EXPECT_EQ(title, "Select Source Track");
    EXPECT_EQ(+harmony().source_track_id, song().m_tracks.get_at(5)->m_id);
    EXPECT_EQ(+harmony().source_musician_id, 0u);
    // Choosing 0 picks no command; the menu is opened just to read its labels and check marks.
    menu = source_menu(page, 0);
    EXPECT_EQ(menu.items[2].label, "Harmonize track 6 - Lead");
    EXPECT_TRUE(menu.items[2].checked);
    // The track has no name, so its row ends after the dash, and the trailing space is part of the
    // text to match. Track 6 was the source until here, so the 0 below is a real change.
    wxTEST_DIALOG(source_menu(page, HARMONY_MENU_TRACK), choose_row("Track 3 - "));
    EXPECT_EQ(+harmony().source_track_id, 0u);

    // At most one of the two sources is set at a time: the track chosen next clears this musician,
    // and the last menu command then clears the track.
    wxTEST_DIALOG(source_menu(page, HARMONY_MENU_MUSICIAN), choose_row("Musician 2 - Musician 1.2"));
    wxTEST_DIALOG(source_menu(page, HARMONY_MENU_TRACK), choose_row("Track 6 - Lead"));
    EXPECT_EQ(+harmony().source_musician_id, 0u);
    source_menu(page, HARMONY_MENU_NONE);
    EXPECT_EQ(+harmony().source_track_id, 0u);
}

TEST_F(HarmonyPage, ClearMenuSwitchesAndTheForcedDrumNote) {
    // All voices get a weight, so clearing one can be seen to leave another alone.
    for (int v = 0; v < HARMONY_VOICES; ++v) {
        harmony().voice_on[v] = 1;
        harmony().row_weights[v][0] = 60;
    }
    // 70 and 30 differ from the values that clearing restores, 20 and 0, so the resets below are
    // visible.
    harmony().major_scale_weight = 70;
    harmony().low_note = 30;
    auto* page = show_harmony();
    ASSERT_NE(page, nullptr);

    // A right press on the page, away from its controls.
    const wxPoint empty = page->ConvertDialogToPixels(wxPoint(300, 40));
    // Opens the page's own menu, chooses `command` and returns the menu as it was shown.
    auto clear = [&](int command) {
        return gui_test::use_popup(page, [&] { click_at(page, empty, wxMOUSE_BTN_RIGHT); }, command);
    };
    // Commands count voices from zero and labels from one: first + 1 is "Clear Voice 2 Weights"
    // and empties row_weights[1].
    const gui_test::SHOWN_MENU menu = clear(HARMONY_CLEAR_VOICE_FIRST + 1);
    ASSERT_EQ(menu.items.size(), 12u);
    EXPECT_EQ(menu.items[0].label, "Clear Voice 1 Weights");
    EXPECT_EQ(menu.items[11].label, "Clear All Voices");
    EXPECT_EQ(harmony().row_weights[1][0], 0);
    EXPECT_EQ(harmony().row_weights[0][0], 60);
    EXPECT_EQ(harmony().major_scale_weight, 70);
    EXPECT_EQ(page->item<CPercentSlider>(HARMONY_WEIGHT_FIRST_IDS[1])->get_value(), 0);
    EXPECT_TRUE(doc->IsModified());
    // Clearing all voices reaches further than the single commands: the scale weight and the note
    // limits return to their defaults as well.
    clear(HARMONY_CLEAR_ALL_VOICES);
    EXPECT_EQ(harmony().row_weights[0][0], 0);
    EXPECT_EQ(harmony().major_scale_weight, 20);
    EXPECT_EQ(harmony().low_note, 0);
    EXPECT_EQ(harmony().high_note, 127);
    EXPECT_EQ(page->item<CValueEdit>(HARMONY_HIGH_NOTE_ID)->get_value(), 127);

    // A voice switched off disables its thirteen controls and leaves the mark alone.
    doc->Modify(false);
    // Written into the record without refilling the page, so the page's own edit does not show the
    // 5. It stays 5 after the click because the switch stores its own field and not the whole
    // page.
    harmony().transpose[2] = 5;
    click_middle(page->find_item(HARMONY_SWITCH_IDS[2]));
    // One click gives 0, so clearing all voices before had left the voice switched on.
    EXPECT_EQ(harmony().voice_on[2], 0);
    EXPECT_EQ(harmony().transpose[2], 5);
    for (int id : harmony_voice_controls(2)) EXPECT_FALSE(page->find_item(id)->IsEnabled()) << id;
    for (int id : harmony_voice_controls(1)) EXPECT_TRUE(page->find_item(id)->IsEnabled()) << id;
    EXPECT_FALSE(doc->IsModified());

    // The forced drum note through its chooser.
    wxWindow* drum = page->find_item(HARMONY_DRUM_NOTE_ID);
    std::string title;
    wxTEST_DIALOG(click_middle(drum), choose_row("Bell Tree", &title));
    EXPECT_EQ(title, "Select Drum Note");
    EXPECT_EQ(harmony().force_drum_note, 84);
    EXPECT_EQ(drum->GetLabel(), "Force all output to Bell Tree");
    EXPECT_TRUE(doc->IsModified());
    // A note the label has no name for is shown by its number. The field is set directly, so
    // fill_controls() is needed for the button to show it.
    harmony().force_drum_note = 100;
    page->fill_controls();
    EXPECT_EQ(drum->GetLabel(), "Force all output to note number 100");
    wxTEST_DIALOG(click_middle(drum), choose_row("-- Do not force a drum note"));
    EXPECT_EQ(harmony().force_drum_note, 0);

    // The edits store what they show, clamped to their range.
    type_into_edit(page->item<CValueEdit>(HARMONY_TRANSPOSE_FIRST_ID), "-200");
    // -200 stops at the lowest value of a signed byte; its low eight bits alone would have read as
    // 56.
    EXPECT_EQ(harmony().transpose[0], -128);
    // Taking the tick away turns copy_all_events on, since the box and the field are opposites.
    click_middle(page->find_item(HARMONY_NOTES_ONLY_ID));
    EXPECT_EQ(harmony().copy_all_events, 1);
}

TEST_F(HarmonyPage, StoredPresetsAskBeforeOverwritingAndSurviveARestart) {
    // The values are picked to catch a sloppy file format: a weight that is not first in its row,
    // a negative number, one too large for a byte, and the eighth interval.
    harmony().voice_on[0] = 1;
    harmony().row_weights[0][3] = 55;
    harmony().transpose[0] = -7;
    harmony().time_shift[1] = -300;
    harmony().row_intervals[7] = 36;
    harmony().high_note = 96;
    auto* page = show_harmony();
    ASSERT_NE(page, nullptr);
    wxWindow* save = page->find_item(HARMONY_SAVE_ID);
    std::string told, told_again;

    // A name the file would cut is refused, a blank one too; Cancel stores nothing.
    wxTEST_DIALOG(click_middle(save), typed_name("a]b"), box(told, wxID_OK), typed_name("   "),
                  box(told_again, wxID_OK), typed_name(nullptr));
    // One click on Save led through five dialogs in turn: name, box, name, box, name. Each refusal
    // returns to the name, and Cancel ends it.
    EXPECT_EQ(told, BAD_PRESET_NAME_TEXT);
    EXPECT_EQ(told_again, "Blank preset names are not allowed.");
    EXPECT_FALSE(std::filesystem::exists(g_harmony_presets.path()));

    // "thirds" is "Thirds": No asks again, Yes overwrites under the first spelling.
    wxTEST_DIALOG(click_middle(save), typed_name("thirds"), box(told, wxID_NO), typed_name("thirds"),
                  box(told_again, wxID_YES));
    // The question quotes the name as typed, "thirds", while the stored preset keeps its spelling
    // "Thirds".
    EXPECT_EQ(told, "The preset named [thirds] already exists. Overwrite?");
    EXPECT_EQ(page->last_preset_name(), "thirds");
    ASSERT_TRUE(std::filesystem::exists(g_harmony_presets.path()));
    // Saving a preset writes to the preset file and is no change to the song.
    EXPECT_FALSE(doc->IsModified());
    // Still the prompt and two presets; the other spelling did not become a third.
    EXPECT_EQ(page->item<CColorComboBox>(HARMONY_PRESETS_ID)->GetCount(), 3u);

    // Read back as a program that starts anew reads it, and by Python's configparser.
    CHarmonyPresets restarted;
    // A separate object is used because the global one holds the same values in memory; what this
    // one returns can come only from the file.
    restarted.set_folder(presets_dir.string());
    restarted.load();
    // Starts from the defaults, so a value missing from the file would not match the one expected.
    HARMONY_COMPOSER_SETTINGS read = new_harmony_settings();
    ASSERT_TRUE(apply_harmony_preset(restarted, "Thirds", read));
    EXPECT_EQ(read.row_weights[0][3], 55);
    EXPECT_EQ(read.transpose[0], -7);
    EXPECT_EQ(+read.time_shift[1], -300);
    EXPECT_EQ(read.high_note, 96);
    const std::filesystem::path out = presets_dir / "python.txt";
    const std::filesystem::path script = presets_dir / "read.py";
    // The temporary stream closes at the end of the statement, so the script is completely written
    // before Python is started. With interpolation off, percent signs in the file would have no
    // special meaning.
    std::ofstream(script) << "import configparser, sys\n"
                             "c = configparser.ConfigParser(interpolation=None)\n"
                             "c.read(sys.argv[1])\n"
                             "s = c['Thirds']\n"
                             "print(s['voice_1_interval_weights'].strip(), s['voice_1_transpose'], "
                             "s['voice_2_time_shift'], s['high_note'], s['interval_types'].split()[7], "
                             "sorted(c.sections()))\n";
    const std::string command =
        "python3 '" + script.string() + "' '" + g_harmony_presets.path() + "' > '" + out.string() + "'";
    // Needs python3 on the path; any failure of the script gives a nonzero status and stops the
    // test here.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    // In order: the eight weights of voice 1, its transpose, the time shift of voice 2, the high
    // note, the eighth interval type and the section names. A second section "thirds" would show
    // in the list.
    EXPECT_EQ(line, "0 0 0 55 0 0 0 0 -7 -300 96 36 ['Sparse', 'Thirds']");
}

// ---- harmony composed ----------------------------------------------------------------

TEST_F(HarmonyPage, AHarmonyConfiguredOnThePageFollowsItsSourceTrack) {
    CSongTrack& lead = *song().m_tracks.get_at(0);
    lead.m_name = "Lead";
    lead.m_kind = TRACK_KIND_MIDI;
    lead.m_channel = 0;
    // One note per bar, struck on each of its four beats. All four belong to C major.
    const std::uint8_t melody[] = {60, 64, 67, 72};
    for (int bar = 0; bar < 4; ++bar)
        for (int beat = 0; beat < 4; ++beat) {
            // A beat is 480 ticks and a bar 1920, so bar 2, beat 3, both counted from zero, starts
            // at 3840 + 1440 = 5280.
            EVENT32 on{};
            make_note_on(on, 0, std::uint32_t(bar * 1920 + beat * 480), melody[bar], 100, 240);
            lead.m_event_list.insert(on, true);
        }
    CSongTrack& harmony_track = *song().m_tracks.get_at(1);
    harmony_track.m_name = "Harmony";
    harmony_track.m_kind = TRACK_KIND_STYLE;
    harmony_track.m_channel = 1;
    // The musician writes to this track and reads from the other; its own track would not be
    // accepted as the source.
    musician(HARMONY).track_id = harmony_track.m_id;
    musician(HARMONY).track_mode = TRACK_MODE_COMPOSE;
    // The style and the chord both start at time 0, so all four bars to be composed have them.
    song().m_band_style_list.append_band_style(0, band().id);
    song().m_chord_list.append_event(0, EV_CHORD, 0, 0, 0);

    auto* page = show_harmony();
    ASSERT_NE(page, nullptr);
    // Voice 1 an octave up, voice 2 an octave down, over the major scale.
    click_middle(page->find_item(HARMONY_SWITCH_IDS[0]));
    click_middle(page->find_item(HARMONY_SWITCH_IDS[1]));
    // The second index of row_weights picks a row of row_intervals. Voice 1 puts its weight on row
    // 0 and voice 2 on row 1, so each has one interval to draw from.
    type_into_slider(page->item<CPercentSlider>(HARMONY_WEIGHT_FIRST_IDS[0] + 0), "100");
    type_into_slider(page->item<CPercentSlider>(HARMONY_WEIGHT_FIRST_IDS[1] + 1), "100");
    type_into_slider(page->item<CPercentSlider>(HARMONY_MAJOR_SCALE_ID), "100");
    // Choice 1 in row 0 is the octave up for voice 1, and choice 2 in row 1 the octave down for
    // voice 2.
    choose_in(page->item<CColorComboBox>(HARMONY_INTERVAL_FIRST_ID + 0), 1);
    choose_in(page->item<CColorComboBox>(HARMONY_INTERVAL_FIRST_ID + 1), 2);
    wxTEST_DIALOG(source_menu(page, HARMONY_MENU_TRACK), choose_row("Track 1 - Lead"));
    // Checked before composing, so that a setting the page failed to store is not mistaken for a
    // fault in the composing.
    ASSERT_EQ(+harmony().source_track_id, lead.m_id);
    ASSERT_EQ(harmony().row_weights[0][0], 100);
    ASSERT_EQ(harmony().row_intervals[1], 2);

    // The ranges include their last tick: 4 * 1920 - 1 = 7679 is the end of the fourth bar.
    song().compose(COMPOSE_HARMONY, 0, 4 * 1920 - 1, 0, 4 * 1920 - 1, "Compose");
    std::vector<int> composed;
    const CEventList& out = harmony_track.m_event_list;
    // In MIDI a note on with velocity 0 is a note off, so those are left out and just the sounding
    // notes are collected.
    for (std::uint32_t i = 0; i < out.count(); ++i)
        if ((out[i].status & 0xF0) == 0x90 && out[i].data2) composed.push_back(out[i].data1);
    std::vector<int> expected;
    for (std::uint8_t n : melody)
        for (int beat = 0; beat < 4; ++beat) {
            // Each melody note gives two: 60 becomes 48 and 72. Sixteen melody notes make 32.
            expected.push_back(n - 12);
            expected.push_back(n + 12);
        }
    // Sorting both lists compares which pitches were composed and how often, not their times or
    // order.
    std::sort(composed.begin(), composed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(composed, expected);
}

// ---- drum fills page -----------------------------------------------------------------

TEST_F(MusicianPages, DrumFillsPageStoresEverySettingAndMarksTheSong) {
    // A special value instead of a note number; it is shown as a text of its own in the list.
    musician(DRUM_FILL).drum_fill.snare_note = DRUM_NOTE_FROM_STYLE_PATCH;
    auto* page = show<CEditMusicianStyleFormDrumFills>(DRUM_FILL, MUSICIAN_PAGE_DRUM_FILLS);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(doc->IsModified());
    auto* snare = page->item<CColorComboBox>(6211);
    EXPECT_EQ(snare->get_selected_text(), "Use style patch drum notes");
    // One entry comes before note 0, so a note's position is its number plus one: entry 21 is note
    // 20. The stored value is the note, as the choice of 38 below shows.
    EXPECT_EQ(snare->GetString(21), "Note 20");
    EXPECT_EQ(snare->GetString(37), "Note 36. Bass Drum 1");
    gui_test::keep_window_shot(view->GetFrame(), "issue-62-drum-fills-page");
    choose_in(snare, snare->FindString("Note 38. Acoustic Snare"));
    EXPECT_EQ(musician(DRUM_FILL).drum_fill.snare_note, 38);
    EXPECT_TRUE(doc->IsModified());

    // Each row gives a slider's id, the text typed, the field's offset and the byte expected. A
    // single byte is read at the offset, so a wider field cannot be listed here. The two velocity
    // rows try both limits: 150 becomes 127 and 0 becomes 1.
    const struct {
        int id;
        const char* typed;
        std::size_t offset;
        int stored;
    } sliders[] = {
        {5741, "150", offsetof(DRUM_FILL_COMPOSER_SETTINGS, crash_velocity), 127},
        {5741, "0", offsetof(DRUM_FILL_COMPOSER_SETTINGS, crash_velocity), 1},
        {5734, "45", offsetof(DRUM_FILL_COMPOSER_SETTINGS, snare_hang_pct), 45},
        {5740, "12", offsetof(DRUM_FILL_COMPOSER_SETTINGS, china_weight), 12},
    };
    for (const auto& c : sliders) {
        // Cleared in every round, so each slider has to mark the song by itself.
        doc->Modify(false);
        type_into_slider(page->item<CPercentSlider>(c.id), c.typed);
        EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&musician(DRUM_FILL).drum_fill)[c.offset], c.stored) << c.id;
        EXPECT_TRUE(doc->IsModified()) << c.id;
    }
    click_middle(page->find_item(DRUM_FILL_DISABLED_ID));
    EXPECT_EQ(musician(DRUM_FILL).drum_fill.disabled, 1);
}

// The page stays open while its musician moves in memory and is then removed. A pointer kept by
// the page would be stale in both cases; finding the musician by id reaches the new place, or
// finds nothing to write to.
TEST_F(MusicianPages, DrumFillsPageWritesIntoTheMusicianAsItIsNowOrNowhere) {
    auto* page = show<CEditMusicianStyleFormDrumFills>(DRUM_FILL, MUSICIAN_PAGE_DRUM_FILLS);
    ASSERT_NE(page, nullptr);
    const std::uint32_t id = musician(DRUM_FILL).id;
    // Musicians added elsewhere move the record to a new place, with its id.
    const MUSICIAN_STYLE* was = &musician(DRUM_FILL);
    // A single addition may fit in without moving anything, so musicians are added until the
    // address differs, at most 32 times. `was` is only compared, never read through, and the
    // checks after the loop confirm that the move happened.
    for (int added = 0; added < 32 && &musician(DRUM_FILL) == was; ++added)
        ASSERT_EQ(song().add_musicians(&band(), 1, MUSICIAN_BASS, -1), 0);
    ASSERT_NE(&musician(DRUM_FILL), was);
    ASSERT_EQ(+musician(DRUM_FILL).id, id);
    type_into_slider(page->item<CPercentSlider>(5734), "66");
    EXPECT_EQ(musician(DRUM_FILL).drum_fill.snare_hang_pct, 66);

    // A drum style loaded elsewhere replaces the drummers by new ones: the page shows
    // nothing and writes nowhere.
    CSong other;
    ASSERT_TRUE(fill_style_store(other, {1, 1, 1, 1, 1}));
    // The style saved to the file needs a drummer of its own to take the place of the one shown.
    other.m_isr_song->band_styles[0].musicians[0].composer_type = COMPOSER_DRUM_FILL;
    const std::string drum_style =
        (std::filesystem::temp_directory_path() / ("drums-" + std::to_string(getpid()) + ".dsty")).string();
    ASSERT_EQ(save_drum_style_file(other, drum_style, &other.m_isr_song->band_styles[0]), 0);
    // Loaded from the tracks window: the style editor behind it keeps its page until
    // it comes forward again.
    g_settings_values.style_editor_refresh_only_when_necessary = 1;
    // Brings the tracks window to the front, which puts the style editor in the background before
    // the load.
    static_cast<wxAuiMDIChildFrame*>(find_view<CTracksView>()->GetFrame())->Activate();
    gui_test::display_caught_up();
    ASSERT_EQ(load_drum_style_into_band_style(song(), drum_style, &band(), true, nullptr), 1);
    gui_test::pump_until_idle();
    // If the editor had already built another page, the slider below would not test one whose
    // musician is gone.
    ASSERT_EQ(view->page(), page);
    int level = 0, is_transition = 0;
    EXPECT_EQ(song().find_style_item_by_id(id, &level, &is_transition), nullptr);
    // One value per musician, so a write landing in any of them, the new drummer included, would
    // show in the comparison.
    std::vector<std::uint8_t> before;
    for (const MUSICIAN_STYLE& m : band().musicians) before.push_back(m.drum_fill.tom_hang_pct);
    // The slider moved as a drag moves it (a click would bring the editor forward).
    page->item<CPercentSlider>(5736)->set_value(77, true);
    gui_test::pump_until_idle();
    // The change finds no musician under the page's id, and the page hides its controls instead of
    // storing 77.
    EXPECT_FALSE(page->item<CPercentSlider>(5736)->IsShown());
    std::vector<std::uint8_t> after;
    for (const MUSICIAN_STYLE& m : band().musicians) after.push_back(m.drum_fill.tom_hang_pct);
    EXPECT_EQ(after, before);
    std::filesystem::remove(drum_style);
}

}  // namespace
