// The style tree's new, delete, load and save commands, Select Musician Type, Choose
// Musician Styles and MIDI into a riff, each fired from the tree's right-click menus or
// the tool bar's drop-downs.
#include "style_editor_fixture.h"

#include "../common/test_support.h"
#include "core/base/CAppSettings.h"
#include "core/base/data_folders.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "gui/controls/CShadedButton.h"
#include "core/document/CUndoManager.h"
#include "core/document/document_hints.h"
#include "gui/document/CLoadBandStyleOptionsDlg.h"
#include "gui/document/CLoadGroovesDlg.h"
#include "gui/document/CHintObject.h"
#include "core/fileio/midi_clipboard.h"
#include "core/fileio/style_files.h"
#include "fileio/test_style_files_fixture.h"
#include "core/model/event32.h"
#include "gui/styleeditor/CChooseMusicianStylesDlg.h"
#include "gui/styleeditor/CSelectMusicianTypeDlg.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

namespace {

using gui_test::Answering;
using gui_test::Choosers;
using SMT = CSelectMusicianTypeDlg;

// A window of the song counting the hints it is sent.
class HintCounter : public wxView {
public:
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView*, wxObject* hint) override { ++counts[CHintObject::number_of(hint)]; }
    // A hint that was never sent has no entry, and reading it through the index gives 0.
    std::map<int, int> counts;
};

// Turns a character array of a record into a string, so that a comparison looks at the text and
// not at addresses.
std::string text_of(const char* field) { return field; }

// A Standard MIDI File written by python3-mido from the body of a script that fills
// `mid` (a MidiFile); false when the module is missing.
bool write_midi_with_mido(const std::string& path, const std::string& body) {
    // The search for a Python with the mido module runs once and its result is kept for the later
    // calls. The candidates are tried in order, and an empty string means that none could import
    // the module.
    static const std::string python = [] {
        for (const char* candidate : {"/usr/bin/python3", "python3"})
            if (std::system((std::string(candidate) + " -c 'import mido' >/dev/null 2>&1").c_str()) == 0)
                return std::string(candidate);
        return std::string();
    }();
    if (python.empty()) return false;
    const std::string script = path + ".py";
    // The stream is a temporary object, so the script is written out and closed at the end of this
    // statement. The interpreter started below therefore reads a complete file.
    std::ofstream(script) << "import mido, sys\nmid = mido.MidiFile(type=1, ticks_per_beat=120)\n" << body
                          << "mid.save(sys.argv[1])\n";
    // The exit status is the whole answer: a script that fails makes this false, and the callers
    // then skip their test.
    return std::system((python + " '" + script + "' '" + path + "'").c_str()) == 0;
}

// Two tracks without a single message make a valid file in which there is nothing to import.
constexpr const char* EMPTY_TRACKS = "mid.tracks.append(mido.MidiTrack())\nmid.tracks.append(mido.MidiTrack())\n";
// mido counts channels from 0, so channel 9 is MIDI channel 10. Each of the four notes lasts 60
// ticks and is followed by a 60-tick gap, so they start at 0, 120, 240 and 360. Imported, they
// make 5 riff events: four notes and the end.
constexpr const char* DRUMS_ON_TEN =
    "mid.tracks.append(mido.MidiTrack())\nt = mido.MidiTrack()\nmid.tracks.append(t)\n"
    "for i in range(4):\n"
    "    t.append(mido.Message('note_on', channel=9, note=36 + i, velocity=100, time=0 if i == 0 else 60))\n"
    "    t.append(mido.Message('note_off', channel=9, note=36 + i, velocity=0, time=60))\n";
// 5000 events in one track, one tick apart, are more than a riff takes. The remainder by 128 keeps
// each value within the 0 to 127 that a MIDI data byte can hold.
constexpr const char* FIVE_THOUSAND_EVENTS =
    "t = mido.MidiTrack()\nmid.tracks.append(t)\n"
    "for i in range(5000):\n"
    "    t.append(mido.Message('control_change', channel=0, control=7, value=i % 128, time=1))\n";

std::string read_bytes(const std::string& path) { return test::read_file(path); }

// A point inside the list box's line, found by asking the list what lies where.
wxPoint line_point(wxListBox* list, int line) {
    // Goes down the list pixel by pixel at x = 20 until the list reports the wanted line. Four
    // pixels further down is inside the line rather than on its edge. A line that is not in view
    // gives the point (0, 0).
    for (int y = 1; y < list->GetClientSize().y; ++y)
        if (list->HitTest(wxPoint(20, y)) == line) return {20, y + 4};
    return {};
}

class StyleFiles : public StyleEditorFixture {
protected:
    // Loads and saves change the global folders, so they are noted here before any test can touch
    // them. The last of the four patches differs from the second in case alone, which the bass
    // musician tests rely on.
    void SetUp() override {
        StyleEditorFixture::SetUp();
        saved_folders = {g_band_style_folder, g_musician_style_folder, g_groove_style_folder, g_riff_folder,
                         g_midi_folder};
        set_style_patches({"Acoustic Grand Piano", "Fingered Bass", "Standard Drum Kit", "FINGERED BASS"});
    }
    // The indexes follow the order of the list in SetUp, so a folder added there needs its line
    // here at the same place. The base class is torn down last, as it was set up first.
    void TearDown() override {
        g_band_style_folder = saved_folders[0];
        g_musician_style_folder = saved_folders[1];
        g_groove_style_folder = saved_folders[2];
        g_riff_folder = saved_folders[3];
        g_midi_folder = saved_folders[4];
        StyleEditorFixture::TearDown();
    }
    std::uint32_t root_id() { return style_node_id(*tree(), tree()->GetRootItem()); }
    // Ends in a slash because the tests append file names to it directly and compare it with the
    // remembered folders.
    std::string dir_path() { return dir.path().string() + "/"; }
    int undo_count() { return doc->get_undo_manager()->undo_count(); }
    // Looks the riff up anew on each call. After a delete or an undo it gives the record that is
    // now at this place, where a reference kept from before might no longer be good.
    RIFF& riff(int b = 0, int m = 0, int g = 0, int r = 0) {
        return musician(b, m).grooves[std::size_t(g)].riffs[std::size_t(r)];
    }
    // The Select Musician Type dialog answered by `act`, then OK pressed in it.
    static Answering<SMT> ok_after(std::function<void(SMT*)> act) {
        // The action is copied into the answer, which is used after this function has returned. OK
        // is pressed through the dialog's own button, so the dialog checks and stores its fields
        // and sets the return code passed on here.
        return Answering<SMT>([act](SMT* d) {
            act(d);
            d->item<CShadedButton>(IDOK)->click();
            return d->GetReturnCode();
        });
    }
    static std::string combo(SMT* d, int id) { return d->item<CColorComboBox>(id)->get_selected_text(); }

    test::TempDir dir;
    std::vector<std::string> saved_folders;
};

TEST_F(StyleFiles, NewItemsFromTheMenusAreAddedSelectedAndUndoneOneStepEach) {
    open_with_ctrl_3();
    tree_menu(root_id(), 32944);   // New Band Style
    ASSERT_EQ(song().m_isr_song->band_style_count(), 3);
    // The id is kept because the record is gone after the last undo, while the tree is still asked
    // for its node.
    const std::uint32_t new_band = band(2).id;
    EXPECT_EQ(view->selected_id(), new_band);
    EXPECT_EQ(shown_page(), STYLE_PAGE::BAND_STYLE_MAIN);

    // New Musician on a band style no measure uses: the defaults, and no track to assign.
    std::vector<std::string> shown;
    // Both start as true so that the false expected below must have been read from the dialog.
    bool assign_enabled = true, assign_ticked = true;
    wxTEST_DIALOG(tree_menu(new_band, 32777), ok_after([&](SMT* d) {
                      shown = {combo(d, SMT::ID_STYLE_PATCH), combo(d, SMT::ID_VOICING_TABLE),
                               combo(d, SMT::ID_COMPOSER_TYPE), combo(d, SMT::ID_MUSICIAN_TYPE)};
                      assign_enabled = d->item<wxCheckBox>(SMT::ID_AUTO_ASSIGN)->IsEnabled();
                      assign_ticked = d->item<wxCheckBox>(SMT::ID_AUTO_ASSIGN)->GetValue();
                      // Shown just for the picture. The fields have been read by then, so this has
                      // no part in the result.
                      d->Show();
                      gui_test::display_caught_up();
                      gui_test::keep_window_shot(d, "issue-58-select-musician-type");
                      d->Hide();
                  }));
    EXPECT_EQ(shown, (std::vector<std::string>{"Acoustic Grand Piano", "Use Default", "Rhythm", "Rhythm 1"}));
    EXPECT_FALSE(assign_enabled);
    EXPECT_FALSE(assign_ticked);
    ASSERT_EQ(band(2).musicians.count(), 1u);
    // The reference serves while grooves and transitions are added below this musician. After the
    // first undo the test goes through band(2) again instead of using it.
    MUSICIAN_STYLE& m = band(2).musicians[0];
    EXPECT_EQ(text_of(m.name), "Acoustic Grand Piano");
    EXPECT_EQ(m.composer_type, COMPOSER_RHYTHM);
    EXPECT_EQ(m.track_id, 0u);
    EXPECT_EQ(view->selected_id(), m.id);
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_GROOVES);

    // Each new item is added under the node whose menu was opened, so the order is parent before
    // child.
    tree_menu(m.id, 32870);   // New Groove
    ASSERT_EQ(m.grooves.count(), 1u);
    tree_menu(m.grooves[0].id, 32821);   // New Riff
    ASSERT_EQ(m.grooves[0].riffs.count(), 1u);
    EXPECT_EQ(view->selected_id(), m.grooves[0].riffs[0].id);
    tree_menu(m.id, 32871);   // New Transition
    ASSERT_EQ(m.transitions.count(), 1u);

    // Steps back in the reverse order: transition, riff, groove, musician, band style. Each check
    // finds just the latest item gone, which shows that every command made one step of its own.
    undo();
    EXPECT_EQ(band(2).musicians[0].transitions.count(), 0u);
    undo();
    EXPECT_EQ(band(2).musicians[0].grooves[0].riffs.count(), 0u);
    undo();
    EXPECT_EQ(band(2).musicians[0].grooves.count(), 0u);
    undo();
    EXPECT_EQ(band(2).musicians.count(), 0u);
    undo();
    EXPECT_EQ(song().m_isr_song->band_style_count(), 2);
    // An id that is no longer in the tree gives an invalid item. The tree may catch up after the
    // undo, so the check waits for it.
    EXPECT_TRUE(gui_test::pump_until([&] { return view->find_item_by_id(new_band) == wxTreeItemId(); }));
}

TEST_F(StyleFiles, ToolBarMusiciansStartAtTheirPresetsAndADrumFillKeepsItsName) {
    // Placing the band style in the song is what lets the dialog offer to assign a track. The
    // unplaced band style of the test before had that box disabled.
    song().m_band_style_list.append_band_style(0, band(0).id);
    song().m_band_style_list.fix_end_of_track();
    g_style_patch_table.records[3].channels[1] = 1;   // a channel for the track made at once
    open_with_ctrl_3();
    click_node(musician(0, 1).grooves[0].id);   // the tool bar works on the band style above

    std::vector<std::string> shown;
    bool assign = false;
    wxTEST_DIALOG(tool_menu(STB_NEW, stcmd::NEW_DRUM_FILL_MUSICIAN), ok_after([&](SMT* d) {
                      shown = {combo(d, SMT::ID_STYLE_PATCH), combo(d, SMT::ID_COMPOSER_TYPE),
                               combo(d, SMT::ID_MUSICIAN_TYPE)};
                      assign = d->item<wxCheckBox>(SMT::ID_AUTO_ASSIGN)->IsEnabled();
                      // Unticked so that the drum fill musician is added without a track. The name
                      // typed next must not survive: the result is called "Drum Fills" whatever
                      // was entered.
                      d->item<wxCheckBox>(SMT::ID_AUTO_ASSIGN)->SetValue(false);
                      d->item<wxTextCtrl>(SMT::ID_NAME)->SetValue("Typed");
                  }));
    EXPECT_EQ(shown, (std::vector<std::string>{"Standard Drum Kit", "Drum Fills", "Drummer"}));
    EXPECT_TRUE(assign);   // a placed band style
    ASSERT_EQ(band(0).musicians.count(), 4u);
    EXPECT_EQ(text_of(band(0).musicians[3].name), "Drum Fills");
    EXPECT_EQ(band(0).musicians[3].composer_type, COMPOSER_DRUM_FILL);
    EXPECT_EQ(band(0).musicians[3].track_mode, TRACK_MODE_COMPOSE);

    // Two patches differing in case: the later is offered. Assigned at once, with its own undo step.
    const int before = undo_count();
    int patch = -1;
    wxTEST_DIALOG(tool_menu(STB_NEW, stcmd::NEW_BASS_MUSICIAN), ok_after([&](SMT* d) {
                      patch = d->item<CColorComboBox>(SMT::ID_STYLE_PATCH)->GetSelection();
                      shown = {combo(d, SMT::ID_COMPOSER_TYPE), combo(d, SMT::ID_MUSICIAN_TYPE)};
                  }));
    // The patches at 1 and 3 match when case is ignored, and the later one is offered. The
    // musician then takes its name in capitals from that patch.
    EXPECT_EQ(patch, 3);
    EXPECT_EQ(shown, (std::vector<std::string>{"Bass", "Bass"}));
    ASSERT_EQ(band(0).musicians.count(), 5u);
    EXPECT_EQ(text_of(band(0).musicians[4].name), "FINGERED BASS");
    EXPECT_NE(song().find_track_by_id(band(0).musicians[4].track_id), nullptr);
    // One step for the new musician and one for the track assigned to it, so undoing once takes
    // back the track alone.
    EXPECT_EQ(undo_count(), before + 2);
}

TEST_F(StyleFiles, DeletingAPlacedBandStyleRemovesItsChangesAndTellsTheViewsTwice) {
    // The first band style has one place and the second has two, at 1920 and 3840. Deleting the
    // second must take both its places along and leave one change in the list.
    song().m_band_style_list.append_band_style(0, band(0).id);
    song().m_band_style_list.append_band_style(1920, band(1).id);
    song().m_band_style_list.append_band_style(3840, band(1).id);
    song().m_band_style_list.fix_end_of_track();
    open_with_ctrl_3();
    auto* counter = new HintCounter;
    // Attached to the document, the counter receives the same hints as the real windows. It is
    // attached just before the delete so that opening the editor does not add to its counts.
    counter->SetDocument(doc);
    const std::uint32_t gone = band(1).id;
    tree_menu(gone, 32775);
    EXPECT_EQ(counter->counts[HINT_STYLE_MARKS_CHANGED], 2);
    EXPECT_EQ(counter->counts[HINT_STYLE_CONTENT_CHANGED], 1);
    // Detached before it is deleted, so the document keeps no pointer to a view that no longer
    // exists.
    doc->RemoveView(counter);
    counter->SetDocument(nullptr);
    delete counter;
    ASSERT_EQ(song().m_isr_song->band_style_count(), 1);
    int changes = 0;
    // The list holds other events too, such as the end of track, so just the entries with the band
    // style status are counted.
    for (std::uint32_t i = 0; i < song().m_band_style_list.count(); ++i)
        changes += song().m_band_style_list[i].status == EV_BAND_STYLE;
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view->selected_id(), band(0).id);   // no next sibling: the previous one
    undo();
    ASSERT_EQ(song().m_isr_song->band_style_count(), 2);
    // The undo brings the band style back with its old id, so whatever refers to it by id still
    // finds it.
    EXPECT_EQ(band(1).id, gone);

    // The tool bar's Delete Current names and deletes the selected riff; the next riff is selected.
    const std::uint32_t next = riff(0, 0, 0, 1).id;
    click_node(riff().id);
    // The riff to be selected next had its id noted first, because after the delete the second
    // riff moves to index 0 and riff() means that one.
    const gui_test::SHOWN_MENU shown = tool_menu(STB_DELETE, stcmd::DELETE_CURRENT);
    ASSERT_NE(shown.find(menu_id(stcmd::DELETE_CURRENT)), nullptr);
    EXPECT_EQ(shown.find(menu_id(stcmd::DELETE_CURRENT))->label, "Delete Current Riff");
    ASSERT_EQ(musician(0, 0).grooves[0].riffs.count(), 1u);
    EXPECT_EQ(view->selected_id(), next);
    EXPECT_EQ(view->find_item_by_id(riff().id), view->tree_ctrl()->GetSelection());
}

TEST_F(StyleFiles, LoadGroovesAndTransitionsLeaveHarmonyAndDrumFillMusiciansAlone) {
    musician(0, 1).composer_type = COMPOSER_HARMONY;
    musician(0, 2).composer_type = COMPOSER_DRUM_FILL;
    open_with_ctrl_3();
    // Load and New of grooves and transitions, greyed alike in the tree and the tool bar.
    const gui_test::SHOWN_MENU harmony = tree_menu(musician(0, 1).id, 0);
    for (int id : {32868, 32869, 32870, 32871}) EXPECT_FALSE(harmony.find(menu_id(id))->enabled) << id;
    const gui_test::SHOWN_MENU fills = tree_menu(musician(0, 2).id, 0);
    for (int id : {32868, 32870}) EXPECT_TRUE(fills.find(menu_id(id))->enabled) << id;
    for (int id : {32869, 32871}) EXPECT_FALSE(fills.find(menu_id(id))->enabled) << id;
    // The tool bar works on the selection, which the right click above left on the drum fill
    // musician. It must agree with that musician's tree menu: grooves allowed, transitions not.
    const gui_test::SHOWN_MENU create = tool_menu(STB_NEW, 0);
    EXPECT_TRUE(create.find(menu_id(stcmd::NEW_GROOVE))->enabled);
    EXPECT_FALSE(create.find(menu_id(stcmd::NEW_TRANSITION))->enabled);
    const gui_test::SHOWN_MENU tool = tool_menu(STB_LOAD, 0);
    EXPECT_TRUE(tool.find(menu_id(stcmd::LOAD_GROOVES))->enabled);
    EXPECT_FALSE(tool.find(menu_id(stcmd::LOAD_TRANSITIONS))->enabled);
    // No request to load waits for a page to open, so looking at the menus has not started
    // anything.
    EXPECT_EQ(view->m_add_on_open, 0);

    // Load Transitions on a bass musician: the transition weights page shows and takes
    // the request to load, opening its load dialog once.
    int opened = 0;
    // The load dialog opens from the page that the command brings up, maybe after the command has
    // returned. The waiting is therefore done inside the guarded block, where the dialog is still
    // answered.
    wxTEST_DIALOG(
        {
            tree_menu(musician(0, 0).id, 32869);
            gui_test::pump_until([&] { return opened > 0; });
        },
        gui_test::Answering<CLoadGroovesDlg>([&opened](CLoadGroovesDlg*) {
            ++opened;
            return int(IDCANCEL);
        }));
    // Running until idle would bring out a second dialog if the request had not been cleared when
    // it was taken.
    gui_test::pump_until_idle();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_TRANSITIONS);
    EXPECT_EQ(view->m_add_on_open, 0);
}

TEST_F(StyleFiles, SavedItemsLoadIntoAnotherSongWithFreshIdsOneUndoStepEach) {
    open_with_ctrl_3();
    Choosers choose;
    // A folder that none of the files is in shows two things: the dialog starts from the
    // remembered folder, and a finished save replaces it.
    g_band_style_folder = g_musician_style_folder = g_riff_folder = "/nowhere/";
    choose.file = dir_path() + "b.bsty";
    tree_menu(band(1).id, 32779);   // Save Band Style
    choose.file = dir_path() + "m.msty";
    tree_menu(musician(0, 2).id, 32872);
    choose.file = dir_path() + "r.riff";
    // The solo flag is set on the riff before saving. The saving song must keep it, while the copy
    // loaded into the other song must come without it.
    riff(0, 0, 0, 1).flags2 |= RIFF_F2_SOLO;
    tree_menu(riff(0, 0, 0, 1).id, 32920);
    ASSERT_EQ(choose.files_offered.size(), 3u);
    EXPECT_EQ(choose.files_offered[0].file_name, "Band 2.bsty");
    EXPECT_EQ(choose.files_offered[0].initial_folder, "/nowhere/");
    EXPECT_EQ(choose.files_offered[1].file_name, "Musician 1.3.msty");
    EXPECT_EQ(choose.files_offered[2].filter, "Riffs (*.riff)|*.riff||");
    EXPECT_EQ(g_band_style_folder, dir_path());
    EXPECT_EQ(g_riff_folder, dir_path());
    EXPECT_TRUE(riff(0, 0, 0, 1).flags2 & RIFF_F2_SOLO);
    EXPECT_EQ(undo_count(), 0);   // saving changes nothing

    // Into the other song: each load selects what it brought.
    other = wxGetApp().new_empty_song();
    ASSERT_NE(other, nullptr);
    // Gives the other song one band style, one musician, one groove and one riff, so every kind of
    // file has a parent to load into and each count goes from 1 to 2.
    ASSERT_TRUE(fill_style_store(other->song(), {1, 1, 1, 0, 1}));
    gui_test::pump_until_idle();
    open_with_ctrl_3(other);
    CSong& to = other->song();
    const int undo_before = other->get_undo_manager()->undo_count();
    {
        // No to the question after a load leaves the item unassigned, so each load is one undo
        // step and the three loads make three.
        test::BoxRecorder boxes(IDNO);
        choose.file = dir_path() + "b.bsty";
        tree_menu(style_node_id(*tree(), tree()->GetRootItem()), 32943);
        ASSERT_EQ(to.m_isr_song->band_style_count(), 2);
        EXPECT_EQ(text_of(to.m_isr_song->band_styles[1].name), "Band 2");
        EXPECT_EQ(view->selected_id(), to.m_isr_song->band_styles[1].id);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].kind, BoxKind::question);

        choose.file = dir_path() + "m.msty";
        tree_menu(to.m_isr_song->band_styles[0].id, 32776);
        ASSERT_EQ(to.m_isr_song->band_styles[0].musicians.count(), 2u);
        const MUSICIAN_STYLE& loaded = to.m_isr_song->band_styles[0].musicians[1];
        EXPECT_EQ(text_of(loaded.name), "Musician 1.3");
        EXPECT_EQ(loaded.track_id, 0u);
        EXPECT_EQ(view->selected_id(), loaded.id);
        ASSERT_EQ(boxes.boxes.size(), 2u);   // the band style is not placed: that question
        EXPECT_NE(boxes.boxes[1].text.find("not currently assigned to a measure"), std::string::npos);

        choose.file = dir_path() + "r.riff";
        // The reference is taken after the band style was loaded, since growing the list of band
        // styles could move its records.
        VORBIN_STYLE& groove = to.m_isr_song->band_styles[0].musicians[0].grooves[0];
        tree_menu(groove.id, 32820);
        ASSERT_EQ(groove.riffs.count(), 2u);
        EXPECT_EQ(view->selected_id(), groove.riffs[1].id);
        EXPECT_FALSE(groove.riffs[1].flags2 & RIFF_F2_SOLO);
    }
    // The ids come from another song and may clash with those already here, so the loaded items
    // must have been given new ones.
    EXPECT_TRUE(test::ids_unique(*to.m_isr_song));
    EXPECT_EQ(choose.files_offered[3].filter_index, 2);   // band and drum styles
    EXPECT_EQ(choose.files_offered[3].initial_folder, dir_path());
    ASSERT_EQ(other->get_undo_manager()->undo_count(), undo_before + 3);
    for (int i = 0; i < 3; ++i) undo();
    // Three undo steps bring back the single band style, musician and riff that the song started
    // with.
    EXPECT_EQ(to.m_isr_song->band_style_count(), 1);
    EXPECT_EQ(to.m_isr_song->band_styles[0].musicians.count(), 1u);
    EXPECT_EQ(to.m_isr_song->band_styles[0].musicians[0].grooves[0].riffs.count(), 1u);
}

// Yes to the question after a load assigns what came: the band style to the current
// measure, a musician of a placed band style to a track, or else its band style.
TEST_F(StyleFiles, YesAfterALoadAssignsTheBandStyleOrTheMusician) {
    // The files are written by calling the file functions directly, so the undo count and the
    // remembered folders start untouched by menu commands.
    ASSERT_EQ(save_band_style_file(song(), dir_path() + "b.bsty", &band(1)), 0);
    ASSERT_EQ(save_musician_style_file(song(), dir_path() + "m.msty", &musician(1, 0)), 0);
    // Channels for the tracks the assignments make.
    for (std::size_t i = 0; i < g_style_patch_table.count; ++i)
        for (int c = 1; c < 9; ++c) g_style_patch_table.records[i].channels[c] = 1;
    ASSERT_FALSE(song().is_band_style_used(&band(0)));
    open_with_ctrl_3();
    Choosers choose;
    auto options_ok = Answering<CLoadBandStyleOptionsDlg>([](CLoadBandStyleOptionsDlg*) { return IDOK; });
    const int before = undo_count();
    {
        test::BoxRecorder boxes(IDYES);
        choose.file = dir_path() + "b.bsty";
        // Yes places the band style, and that opens an options dialog which has to be accepted.
        // The musician load below, on a band style already placed, asks for no such dialog.
        wxTEST_DIALOG(tree_menu(root_id(), 32943), options_ok);
        ASSERT_EQ(boxes.boxes.size(), 1u);
    }
    ASSERT_EQ(song().m_isr_song->band_style_count(), 3);
    EXPECT_TRUE(song().is_band_style_used(&band(2)));
    EXPECT_EQ(undo_count(), before + 2);   // the load, then the assignment

    {
        test::BoxRecorder boxes(IDYES);
        choose.file = dir_path() + "m.msty";
        tree_menu(band(2).id, 32776);
        ASSERT_EQ(boxes.boxes.size(), 1u);
    }
    EXPECT_NE(band(2).musicians.back().track_id, 0u);
    // Two more steps, the load and the track it was assigned to, make four since the start.
    EXPECT_EQ(undo_count(), before + 4);

    {
        test::BoxRecorder boxes(IDYES);
        choose.file = dir_path() + "m.msty";
        // The band style here is not placed, so Yes places the band style itself instead of giving
        // the musician a track. That again goes through the options dialog.
        wxTEST_DIALOG(tree_menu(band(0).id, 32776), options_ok);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].text.find("not currently assigned to a measure"), std::string::npos);
    }
    EXPECT_TRUE(song().is_band_style_used(&band(0)));
    EXPECT_EQ(undo_count(), before + 6);
}

TEST_F(StyleFiles, CancelledDialogsKeepTheNameAndFolderAFailedLoadOnlyTheFolder) {
    open_with_ctrl_3();
    Choosers choose;
    g_musician_style_folder = dir_path();
    test::write_file(dir.path() / "broken.msty", "not a musician style");
    // A musician loaded once, so there is a remembered name.
    ASSERT_EQ(save_musician_style_file(song(), dir_path() + "first.msty", &musician(1, 0)), 0);
    {
        test::BoxRecorder boxes(IDNO);
        choose.file = dir_path() + "first.msty";
        tree_menu(band(0).id, 32776);
    }
    const std::size_t musicians = band(0).musicians.count();
    choose.file.clear();   // Cancel
    tree_menu(band(0).id, 32776);
    choose.file = dir_path() + "broken.msty";
    // Differs from the folder the broken file is in, so the last check can tell whether a failed
    // load changed the remembered folder.
    g_musician_style_folder = "/start/";
    {
        test::BoxRecorder boxes;
        tree_menu(band(0).id, 32776);
        EXPECT_EQ(boxes.boxes.size(), 1u);   // the load's error
        // The menu was opened on a band style, yet after the failed load the song node is the
        // selected one.
        EXPECT_EQ(view->selected_id(), root_id());
    }
    choose.file.clear();
    tree_menu(band(0).id, 32776);   // cancelled again, to see what it starts with
    // What a dialog starts with shows the effect of the one before it. The four are the good load,
    // the cancelled one, the broken file and a last cancel, so entry 2 tells about the first
    // cancel and entry 3 about the failure.
    ASSERT_EQ(choose.files_offered.size(), 4u);
    EXPECT_EQ(choose.files_offered[1].initial_selection, "first.msty");   // after the cancel: unchanged
    EXPECT_EQ(choose.files_offered[2].initial_selection, "first.msty");
    EXPECT_EQ(choose.files_offered[3].initial_selection, "broken.msty");   // confirmed, failed: the name
    EXPECT_EQ(choose.files_offered[3].initial_folder, "/start/");          // but not the folder
    EXPECT_EQ(band(0).musicians.count(), musicians);
}

TEST_F(StyleFiles, ABandStyleFileOfSeveralBandStylesSelectsTheLast) {
    song().m_band_style_list.append_band_style(0, band(0).id);
    song().m_band_style_list.append_band_style(1920, band(1).id);
    song().m_band_style_list.fix_end_of_track();
    // A song style file holds the band styles its arrangement streams name.
    ASSERT_EQ(song().add_meta_event_streams(1), 0);
    META_EVENT_STREAM& stream = song().m_isr_song->meta_event_streams[0];
    ASSERT_EQ(song().add_meta_events(&stream, 2), 0);
    // One event for each of the two band styles. Placing them in the list alone is not enough, as
    // the save goes by the ids named in the stream.
    for (int i = 0; i < 2; ++i) {
        stream.meta_events[std::size_t(i)].kind = 3;
        stream.meta_events[std::size_t(i)].band_style_id = band(i).id;
    }
    {
        test::BoxRecorder no_user_patch(IDYES);
        ASSERT_EQ(save_song_style_file(song(), dir_path() + "two.sty"), 0);
    }
    other = wxGetApp().new_empty_song();
    ASSERT_NE(other, nullptr);
    gui_test::pump_until_idle();
    open_with_ctrl_3(other);
    Choosers choose;
    choose.file = dir_path() + "two.sty";
    test::BoxRecorder boxes(IDNO);
    tree_menu(style_node_id(*tree(), tree()->GetRootItem()), 32943);
    ISR_SONG& store = *other->song().m_isr_song;
    // The second song began empty, so its two band styles both came from the file, in the file's
    // order, and the second is the last one loaded.
    ASSERT_EQ(store.band_style_count(), 2);
    EXPECT_EQ(view->selected_id(), store.band_styles[1].id);
    EXPECT_EQ(text_of(store.band_styles[1].name), "Band 2");
}

TEST_F(StyleFiles, ChooseMusicianStylesSavesTheCtrlClickedMusiciansInBandStyleOrder) {
    open_with_ctrl_3();
    Choosers choose;
    choose.file = dir_path() + "two.msty";
    std::vector<std::string> lines;
    int warnings = 0;
    {
        test::BoxRecorder boxes;
        using CHOOSE = CChooseMusicianStylesDlg;
        wxTEST_DIALOG(tree_menu(musician(0, 0).id, 32873), Answering<CHOOSE>([&](CHOOSE* d) {
                          auto* list = d->item<wxListBox>(CChooseMusicianStylesDlg::ID_LIST);
                          for (unsigned i = 0; i < list->GetCount(); ++i)
                              lines.push_back(list->GetString(i).utf8_string());
                          // OK with nothing picked gives the warning and leaves the dialog open,
                          // so the same dialog can go on to the real choice. The number of boxes
                          // is noted at once to tie the warning to this press.
                          d->item<CShadedButton>(IDOK)->click();   // nothing picked: it stays
                          warnings = int(boxes.boxes.size());
                          // Real mouse clicks follow, so the dialog must be on the screen, in
                          // front and painted before the lines can be located.
                          d->Move(30, 30);
                          d->Show();
                          d->Raise();
                          gui_test::display_caught_up();
                          // Ctrl-clicks on the third line, then the second.
                          for (int line : {2, 1})
                              EXPECT_TRUE(gui_test::click_at(list, line_point(list, line), wxMOUSE_BTN_LEFT,
                                                             wxMOD_CONTROL));
                          gui_test::keep_window_shot(d, "issue-58-choose-musician-styles");
                          d->item<CShadedButton>(IDOK)->click();
                          d->Hide();
                          return d->GetReturnCode();
                      }));
        // Still one box in total: the second OK, with two lines picked, went through without a
        // warning.
        EXPECT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "You have no musician styles selected.");
    }
    EXPECT_EQ(warnings, 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Musician 1.2 - " + text_of(musician(0, 1).style_patch));
    ASSERT_EQ(choose.files_offered.size(), 1u);
    EXPECT_EQ(choose.files_offered[0].file_name, "*.msty");

    // A bare song reads the file back without a window. It needs a band style first, since
    // musicians are loaded into one.
    CSong reader;
    ASSERT_EQ(reader.add_band_styles(1), 0);
    ASSERT_EQ(load_musician_style_file(reader, dir_path() + "two.msty", &reader.m_isr_song->band_styles[0], false), 0);
    const BAND_STYLE& read = reader.m_isr_song->band_styles[0];
    ASSERT_EQ(read.musicians.count(), 2u);
    // The lines were clicked from the bottom up, yet the file has Musician 1.2 before 1.3, so the
    // order comes from the band style and not from the clicks.
    EXPECT_EQ(text_of(read.musicians[0].name), "Musician 1.2");
    EXPECT_EQ(text_of(read.musicians[1].name), "Musician 1.3");
}

class MidiIntoRiff : public StyleFiles {
protected:
    // Gives the first riff a known content of one note and an end at 480, and marks it as
    // compiled. An import that succeeds must replace the events and clear that mark, and a refused
    // one must leave the events alone.
    void SetUp() override {
        StyleFiles::SetUp();
        g_settings_values.dont_show_import_midi_into_riff = 0;
        RIFF& r = riff();
        ASSERT_EQ(song().add_riff_events(&r, 2), 0);
        make_note_on(r.events[0], 0, 0, 60, 100, 10);
        make_end_of_track(r.events[1], 480);
        r.flags1 |= RIFF_F1_COMPILED;
        // Copied after the events are complete, as this is what riff_unchanged compares with.
        original = std::vector<EVENT32>(r.events.begin(), r.events.end());
    }
    // The counts are compared first, so the byte comparison cannot run past the shorter list. It
    // looks at the events alone and says nothing about the riff's flags.
    bool riff_unchanged() {
        RIFF& r = riff();
        return r.events.count() == original.size() &&
               std::memcmp(r.events.data(), original.data(), original.size() * sizeof(EVENT32)) == 0;
    }
    std::vector<EVENT32> original;
};

// The items of a menu seen, for a failure's message.
std::string menu_text(const gui_test::SHOWN_MENU& menu) {
    std::string text;
    for (const gui_test::SHOWN_ITEM& item : menu.items) text += " \"" + item.label + "\"";
    return text;
}

TEST_F(MidiIntoRiff, AFileWithoutDataIsReportedAndTheNoticeStaysSilencedAfterARestart) {
    const std::string empty = dir_path() + "empty.mid";
    if (!write_midi_with_mido(empty, EMPTY_TRACKS)) GTEST_SKIP() << "python3-mido is not installed";
    open_with_ctrl_3();
    Choosers choose;
    choose.file = empty;
    std::string caption;
    {
        test::BoxRecorder boxes;
        wxTEST_DIALOG(tree_menu(riff().id, 32917), Answering<CNeverShowAgainDlg>([&](CNeverShowAgainDlg* box) {
                          caption = box->m_caption_text;
                          EXPECT_FALSE(box->m_show_cancel);
                          box->m_check_box->SetValue(true);
                          // Setting the box from code sends no event, so the click's command is
                          // sent by hand for the notice to learn of the tick.
                          gui_test::send_command(box->m_check_box, wxEVT_CHECKBOX, 1);
                          return wxID_OK;
                      }));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Unable to find any MIDI data.");
    }
    EXPECT_EQ(caption, "Import MIDI File Into Riff");
    EXPECT_TRUE(riff_unchanged());
    // The folder is remembered although the file held nothing to import, unlike the musician file
    // that failed to load above.
    EXPECT_EQ(g_midi_folder, dir_path());

    // The setting is kept in the settings file and read back at the next start.
    CAppSettings settings;
    settings.bind_keys();
    ASSERT_TRUE(settings.save(dir_path() + "Settings.ini"));
    // Cleared in memory so that the 1 found after loading can have come from the settings file and
    // nowhere else.
    g_settings_values.dont_show_import_midi_into_riff = 0;
    settings.load(dir_path() + "Settings.ini");
    EXPECT_EQ(g_settings_values.dont_show_import_midi_into_riff, 1);

    // No notice now; a cancelled dialog changes nothing, not even the remembered name.
    choose.file.clear();
    tree_menu(riff().id, 32917);
    // Cancelled twice on purpose: the third dialog shows that the cancel before it left the
    // remembered name in place.
    tree_menu(riff().id, 32917);
    ASSERT_EQ(choose.files_offered.size(), 3u);
    EXPECT_EQ(choose.files_offered[2].initial_selection, "empty.mid");
    EXPECT_EQ(choose.files_offered[2].filter, "MIDI Files (*.mid)|*.mid||");
    EXPECT_TRUE(riff_unchanged());
    EXPECT_EQ(undo_count(), 0);
}

TEST_F(MidiIntoRiff, ATrackTooLongForARiffIsRefusedFromAFileAndFromTheClipboard) {
    const std::string big = dir_path() + "big.mid", drums = dir_path() + "drums.mid";
    if (!write_midi_with_mido(big, FIVE_THOUSAND_EVENTS) || !write_midi_with_mido(drums, DRUMS_ON_TEN))
        GTEST_SKIP() << "python3-mido is not installed";
    g_settings_values.dont_show_import_midi_into_riff = 1;
    open_with_ctrl_3();
    Choosers choose;
    choose.file = big;
    {
        test::BoxRecorder boxes;
        tree_menu(riff().id, 32917);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, error_code_text(ERR_MAX_EVENTS_EXCEEDED));
    }
    EXPECT_TRUE(riff_unchanged());
    // A refused import leaves no undo step, so the next undo would not be an empty one.
    EXPECT_EQ(undo_count(), 0);

    // The same from the clipboard, through the tool bar's Paste menu.
    ASSERT_EQ(copy_smf_to_clipboard(read_bytes(big)), 0);
    // A click on the selected node would start renaming it, and the rename box would take
    // the next right click.
    if (view->selected_id() != riff().id) click_node(riff().id);
    {
        test::BoxRecorder boxes;
        const gui_test::SHOWN_MENU shown = tool_menu(STB_PASTE, stcmd::PASTE_MIDI_INTO_RIFF);
        const gui_test::SHOWN_ITEM* paste = shown.find(menu_id(stcmd::PASTE_MIDI_INTO_RIFF));
        ASSERT_NE(paste, nullptr) << "the Paste menu was " << (shown.shown ? "seen without it: " : "not seen") << menu_text(shown);
        ASSERT_TRUE(paste->enabled);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, error_code_text(ERR_MAX_EVENTS_EXCEEDED));
    }
    EXPECT_TRUE(riff_unchanged());

    // Drums all on channel 10 are stored without the channel, and the riff needs compiling.
    ASSERT_EQ(copy_smf_to_clipboard(read_bytes(drums)), 0);
    const gui_test::SHOWN_MENU shown = tree_menu(riff().id, 32918);
    const gui_test::SHOWN_ITEM* paste = shown.find(menu_id(32918));
    ASSERT_NE(paste, nullptr) << "the riff's menu was " << (shown.shown ? "seen without it: " : "not seen") << menu_text(shown);
    ASSERT_TRUE(paste->enabled);
    ASSERT_EQ(riff().events.count(), 5u);
    // The lower half of the status byte is the channel. The file's channel 9 would give 0x99, so
    // 0x90 shows that the channel was taken out.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(riff().events[std::size_t(i)].status, 0x90);
    EXPECT_FALSE(riff().flags1 & RIFF_F1_COMPILED);
    EXPECT_EQ(undo_count(), 1);
    undo();
    EXPECT_TRUE(riff_unchanged());
}

TEST_F(StyleFiles, ABandStyleBuiltFromNothingLoadsIntoASecondSong) {
    const std::string drums = dir_path() + "drums.mid";
    if (!write_midi_with_mido(drums, DRUMS_ON_TEN)) GTEST_SKIP() << "python3-mido is not installed";
    g_settings_values.dont_show_import_midi_into_riff = 1;
    other = wxGetApp().new_empty_song();
    ASSERT_NE(other, nullptr);
    gui_test::pump_until_idle();
    open_with_ctrl_3(other);
    CSong& built = other->song();
    ASSERT_EQ(built.m_isr_song->band_style_count(), 0);

    // Every new item becomes the selected one, and the tool bar works on the selection. That is
    // how the musician, groove, riff and import below each land inside the item made just before.
    tool_menu(STB_NEW, stcmd::NEW_BAND_STYLE);
    ASSERT_EQ(built.m_isr_song->band_style_count(), 1);
    // The dialog's own choices are accepted unchanged, so the musician gets the later of the two
    // bass patches, the one in capitals.
    wxTEST_DIALOG(tool_menu(STB_NEW, stcmd::NEW_BASS_MUSICIAN), ok_after([](SMT*) {}));
    BAND_STYLE& b = built.m_isr_song->band_styles[0];
    ASSERT_EQ(b.musicians.count(), 1u);
    EXPECT_EQ(text_of(b.musicians[0].name), "FINGERED BASS");
    tool_menu(STB_NEW, stcmd::NEW_GROOVE);
    ASSERT_EQ(b.musicians[0].grooves.count(), 1u);
    tool_menu(STB_NEW, stcmd::NEW_RIFF);
    ASSERT_EQ(b.musicians[0].grooves[0].riffs.count(), 1u);
    RIFF& r = b.musicians[0].grooves[0].riffs[0];
    Choosers choose;
    choose.file = drums;
    tool_menu(STB_LOAD, stcmd::IMPORT_MIDI_INTO_RIFF);
    ASSERT_EQ(r.events.count(), 5u);
    // The riff commands of the tree compile it as this does.
    ASSERT_EQ(built.compile_riff(&r), 0);
    EXPECT_TRUE(r.flags1 & RIFF_F1_COMPILED);
    // The name is set directly in the record. The save dialog then offers it as the file name,
    // "Built.bsty".
    set_style_text(b.name, "Built");
    choose.file = dir_path() + "built.bsty";
    tool_menu(STB_SAVE, stcmd::SAVE_BAND_STYLE);
    ASSERT_EQ(choose.files_offered.back().file_name, "Built.bsty");

    // Opens the editor on the fixture's first song, so the commands from here on work there and no
    // longer on the song just built.
    open_with_ctrl_3();
    choose.file = dir_path() + "built.bsty";
    {
        test::BoxRecorder boxes(IDNO);
        tool_menu(STB_LOAD, stcmd::LOAD_BAND_STYLE);
    }
    // The two band styles of the fixture and the one loaded.
    ASSERT_EQ(song().m_isr_song->band_style_count(), 3);
    const BAND_STYLE& loaded = band(2);
    EXPECT_EQ(text_of(loaded.name), "Built");
    ASSERT_EQ(loaded.musicians.count(), 1u);
    ASSERT_EQ(loaded.musicians[0].grooves.count(), 1u);
    ASSERT_EQ(loaded.musicians[0].grooves[0].riffs.count(), 1u);
    // The four drum notes and the end came through the whole way: from the MIDI file into a riff,
    // out to the band style file and into this song.
    EXPECT_EQ(loaded.musicians[0].grooves[0].riffs[0].events.count(), 5u);
    EXPECT_EQ(view->selected_id(), loaded.id);
    EXPECT_TRUE(test::ids_unique(*song().m_isr_song));
}

}  // namespace
