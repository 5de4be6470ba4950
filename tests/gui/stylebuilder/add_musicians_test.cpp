// The Style Builder's Add Musicians To Band Style page, reached as the tracks tool bar
// leaves it (a band style start request, then Styles > Style Builder...): musician
// folders of the test's own, adding with clicks and double clicks, the replace question
// with its never-show box, one drum-fill musician per band, a damaged file keeping the
// old musician, the folder memory, a sample composed and heard, "Finished" opening the
// style editor on the band style, and the placement question answered No and cancelled.
#include "style_builder_fixture.h"

#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/controls/CEnterNumberDlg.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "gui/controls/CReportListCtrl.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CLoadStyleDlg.h"
#include "gui/controls/CFileDialog_Ex.h"
#include "gui/midi/CChooseStylePatchDlg.h"
#include "core/document/band_style_loads.h"
#include "core/stylebuilder/style_builder_musicians.h"
#include "core/fileio/style_files.h"
#include "core/platform/platform_midi.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/CWizardStyleBandStylePages.h"
#include "gui/styleeditor/CWizardStyle_Main.h"
#include "gui/styleeditor/CWizardStyle_AddMusiciansToBandStyle.h"
#include "core/styles/style_item_defaults.h"
#include "gui/base/shell_services.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace add_musicians_ids;
using Page = CWizardStyle_AddMusiciansToBandStyle;
using Strings = std::vector<std::string>;

void press(wxWindow* dlg, int id) {
    wxWindow* button = dlg->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

fs::path shipped(const char* folder) {
    return fs::path(wxStandardPaths::Get().GetExecutablePath().utf8_string()).parent_path() / folder;
}

// Answers the replace question: OK replaces, Cancel is "Add But Don't Replace"; the
// never-show box ticked first when asked.
class ReplaceAnswer : public wxExpectModalBase<CNeverShowAgainDlg> {
public:
    ReplaceAnswer(int answer, bool tick) : m_answer(answer), m_tick(tick) {}
    mutable std::string title, cancel_text;

protected:
    int OnInvoked(CNeverShowAgainDlg* dlg) const override {
        title = dlg->GetTitle().utf8_string();
        cancel_text = dlg->m_cancel_button->GetLabel().utf8_string();
        if (m_tick) {
            dlg->m_check_box->SetValue(true);
            gui_test::send_command(dlg->m_check_box, wxEVT_CHECKBOX, 1);
        }
        return m_answer;
    }

private:
    int m_answer;
    bool m_tick;
};

class AddMusicians : public StyleBuilderTest {
protected:
    void SetUp() override {
        StyleBuilderTest::SetUp();
        if (HasFatalFailure()) return;
        g_settings_values.composer_replay_after_compose = 0;
        g_settings_values.style_builder_auto_compose_when_adding_musicians = 0;
        g_settings_values.style_builder_auto_select_latest_musician = 1;
        g_settings_values.dont_show_style_wizard_replace_selected_musicians = 0;
        g_musician_folder_selection.clear();
        root = folders.path() / "Musicians";
        write_musician_folders();
        g_settings_values.musician_style_path = root.string();
    }

    // An empty band style on measure 1, as the measures window's New Band Style makes it,
    // with the punch range on its first four measures.
    void make_band() {
        ASSERT_TRUE(add_new_band_style_at_measure(song(), 1));
        band_id = song().m_isr_song->band_styles.back().id;
        set_style_text(band().name, "Wizard Band");
        song().m_punch_in = 0;
        song().m_punch_out = song().m_time_sig_list.measure_to_clocks(4) - 1;
    }
    void TearDown() override {
        if (doc) song().stop_if_playing();
        StyleBuilderTest::TearDown();
        g_settings_values = saved;
    }

    // Bass, Drum Fills, Drums and Keys: the musicians of a shipped band style by their
    // composers, two drum-fill musicians, and a damaged file among the bass players.
    void write_musician_folders() {
        CSong shipped_song;
        ASSERT_EQ(load_band_style_file(shipped_song, (shipped("Band Styles") / "Pop 8ths.bsty").string()), 0);
        for (MUSICIAN_STYLE& m : shipped_song.m_isr_song->band_styles[0].musicians) {
            const char* folder = m.composer_type == COMPOSER_DRUMS  ? "Drums"
                                 : m.composer_type == COMPOSER_BASS ? "Bass"
                                                                    : "Keys";
            if (m.composer_type == COMPOSER_DRUM_FILL) continue;
            fs::create_directories(root / folder);
            ASSERT_EQ(save_musician_style_file(shipped_song, (root / folder / (std::string(m.name) + ".msty")).string(), &m),
                      0);
        }
        CSong fills;
        ASSERT_EQ(fills.add_band_styles(1), 0);
        BAND_STYLE& b = fills.m_isr_song->band_styles[0];
        fs::create_directories(root / "Drum Fills");
        for (const char* name : {"Fill One", "Fill Two"}) {
            ASSERT_EQ(fills.add_musicians(&b, 1, MUSICIAN_DRUMMER, -1), 0);
            set_style_text(b.musicians.back().name, name);
            b.musicians.back().composer_type = COMPOSER_DRUM_FILL;
            ASSERT_EQ(save_musician_style_file(fills, (root / "Drum Fills" / (std::string(name) + ".msty")).string(),
                                               &b.musicians.back()),
                      0);
        }
        test::write_file(root / "Bass" / "Damaged.msty", "this is no musician style");
        test::write_file(root / "readme.msty", "a file is no folder");
    }

    CSong& song() { return doc->song(); }
    BAND_STYLE& band() { return *song().find_band_style(band_id); }
    Strings band_musicians() {
        Strings names;
        if (BAND_STYLE* b = song().find_band_style(band_id))
            for (const MUSICIAN_STYLE& m : b->musicians) names.emplace_back(m.name);
        return names;
    }

    // The page reached through the band style start request the tracks tool bar leaves.
    void start() {
        if (!band_id) make_band();
        g_style_builder_band_style_id = band_id;
        open();
        ASSERT_TRUE(gui_test::pump_until([this] { return page_code() == SB_PAGE_ADD_MUSICIANS; }));
        ASSERT_TRUE(gui_test::show_drawn(frame));
    }
    Page* p() const { return page_as<Page>(); }

    static Strings rows(CReportListCtrl* list, int column = 0) {
        Strings out;
        for (long r = 0; r < list->GetItemCount(); ++r) out.push_back(list->GetItemText(r, column).utf8_string());
        return out;
    }
    static long selected(CReportListCtrl* list) { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

    // A click (or double click) on the row, where the display shows it; the events run
    // until it arrived and what it queued ran.
    void click_row(CReportListCtrl* list, long row, bool twice = false) {
        ASSERT_GE(row, 0);
        list->EnsureVisible(row);
        gui_test::display_caught_up();
        wxRect r;
        ASSERT_TRUE(list->GetItemRect(row, r, wxLIST_RECT_LABEL));
        // Past the double and triple click time of the click before, which may have
        // been on the same place.
        gui_test::pump_events(900);
        const wxPoint at(r.x + 4, r.y + r.height / 2);
        const bool reached = twice ? gui_test::double_click_at(list, at) : gui_test::click_at(list, at);
        EXPECT_TRUE(reached) << "the click reached no row";
    }
    void click_available(const std::string& title, bool twice = false) {
        const long row = p()->available_list()->find_row(title);
        ASSERT_GE(row, 0) << title;
        click_row(p()->available_list(), row, twice);
    }
    // Chooses the folder chooser's item as a user picks it from the drop-down.
    void choose_folder(const std::string& item) {
        wxChoice* chooser = p()->folder_chooser();
        const int index = chooser->FindString(wxString::FromUTF8(item), true);
        ASSERT_NE(index, wxNOT_FOUND) << item;
        chooser->SetSelection(index);
        gui_test::send_command(chooser, wxEVT_CHOICE, index);
        gui_test::pump_until_idle();
    }
    // The shipped style's bass player in the Bass folder (the damaged file is beside it).
    std::string bass_player() const {
        for (const std::string& r : rows(p()->available_list()))
            if (r != "Damaged") return r;
        return {};
    }
    std::string add_caption() const { return page()->button(ADD_MUSICIAN)->GetLabel().utf8_string(); }
    // C and F changing every beat over the first two measures.
    void add_chords() {
        for (int m = 0; m < 8; ++m) {
            EVENT32 chord{};
            chord.clocks = static_cast<uint32_t>(m) * 480;
            chord.status = EV_CHORD;
            chord.data1 = static_cast<uint8_t>(m % 2 ? 5 : 0);
            song().m_chord_list.insert(chord, true);
        }
    }
    // The note-ons the loopback outputs carried since the last read; their channels join `channels`.
    static int heard(std::set<int>* channels = nullptr) {
        int notes = 0;
        for (int port = 0; port < plat::LOOPBACK_PORTS; ++port)
            for (const plat::TappedMessage& m : plat::loopback_tap_read(port))
                if (m.msg && (m.msg & 0xF0) == 0x90 && ((m.msg >> 16) & 0x7F) > 0) {
                    ++notes;
                    if (channels) channels->insert(int(m.msg & 0x0F));
                }
        return notes;
    }

    SETTINGS_VALUES saved = g_settings_values;
    test::TempDir folders;
    fs::path root;
    uint32_t band_id = 0;
};

TEST_F(AddMusicians, PageListsTheBandAndTheFirstMusicianFolder) {
    make_band();
    set_style_text(band().name, "A Band Style With A Rather Long Name");
    start();
    auto* header = dynamic_cast<wxStaticText*>(page()->FindWindow(STYLE_BUILDER_HEADER_ID));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetLabel().utf8_string(), "Add Musicians to Band: A Band Style With A Rather Lon...");

    Strings items;
    for (const wxString& s : p()->folder_chooser()->GetStrings()) items.push_back(s.utf8_string());
    EXPECT_EQ(items, (Strings{">>> Click here to select more musicians", "Bass", "Drum Fills", "Drums", "Keys",
                              "- - - - - - - - - ", "Load Drum Style File...", "Select Other Folder..."}));
    EXPECT_EQ(p()->folder_chooser()->GetSelection(), 0);
    EXPECT_EQ(p()->current_folder(), root.string() + "/Bass/");
    EXPECT_EQ(dynamic_cast<wxStaticText*>(page()->FindWindow(FOLDER_LABEL))->GetLabel(), "Musicians in the 'Bass' folder:");
    EXPECT_NE(p()->available_list()->find_row("Damaged"), -1);
    EXPECT_EQ(p()->band_list()->GetItemCount(), 0);
    EXPECT_EQ(p()->band_list()->GetColumnCount(), 4);
    // Nothing selected, nothing in the band: only the folder and Finished work.
    EXPECT_FALSE(button_usable(ADD_MUSICIAN));
    EXPECT_FALSE(button_usable(REMOVE));
    EXPECT_FALSE(button_usable(COMPOSE_SAMPLE));
    EXPECT_TRUE(button_usable(FINISHED));
    EXPECT_FALSE(page()->button(CHOOSE_MORE)->IsShown());
    EXPECT_EQ(add_caption(), "<< Add New Musician");

    choose_folder("Keys");
    click_available(rows(p()->available_list()).front(), true);
    choose_folder("Drums");
    click_available(rows(p()->available_list()).front(), true);
    ASSERT_EQ(p()->band_list()->GetItemCount(), 2);
    gui_test::keep_window_shot(frame, "issue-65-add-musicians");
}

TEST_F(AddMusicians, ReplaceQuestionAddButDontReplaceAndNeverShowAgain) {
    start();
    const std::string first = bass_player();
    click_available(first);
    EXPECT_TRUE(button_usable(ADD_MUSICIAN));
    ASSERT_TRUE(click(ADD_MUSICIAN));
    ASSERT_EQ(band_musicians().size(), 1u);
    // The newest musician is selected: the next add offers to replace it.
    EXPECT_EQ(selected(p()->band_list()), 0);
    EXPECT_EQ(rows(p()->band_list(), 3), Strings{first});
    EXPECT_TRUE(button_usable(REMOVE));

    choose_folder("Keys");
    // Choosing a folder clears the band's selection.
    EXPECT_EQ(selected(p()->band_list()), -1);
    const std::string keys = rows(p()->available_list()).front();
    click_row(p()->band_list(), 0);
    click_available(keys);
    EXPECT_EQ(add_caption(), "<< Replace Selected Musician");
    ReplaceAnswer keep(wxID_CANCEL, false);
    wxTEST_DIALOG(ASSERT_TRUE(click(ADD_MUSICIAN)), keep);
    EXPECT_EQ(keep.title, "Replace Selected Musician?");
    EXPECT_EQ(keep.cancel_text, "Add But Don't Replace");
    EXPECT_EQ(band_musicians().size(), 2u);

    // Ticked but answered "Add But Don't Replace": this add keeps, every later one replaces.
    click_row(p()->band_list(), 0);
    click_available(keys);
    ReplaceAnswer tick(wxID_CANCEL, true);
    wxTEST_DIALOG(ASSERT_TRUE(click(ADD_MUSICIAN)), tick);
    EXPECT_EQ(band_musicians().size(), 3u);
    EXPECT_EQ(g_settings_values.dont_show_style_wizard_replace_selected_musicians, 1);
    const Strings before = band_musicians();
    click_row(p()->band_list(), 0);
    click_available(keys);
    ASSERT_TRUE(click(ADD_MUSICIAN));   // no question: a stray dialog would fail the test
    const Strings after = band_musicians();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(rows(p()->band_list(), 1), after);

    // Remove takes the selected musician; the song's undo takes the page's edits back.
    click_row(p()->band_list(), 0);
    ASSERT_TRUE(click(REMOVE));
    EXPECT_EQ(band_musicians(), (Strings{after[1], after[2]}));
    EXPECT_EQ(p()->band_list()->GetItemCount(), 2);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Remove Musician");
    ASSERT_TRUE(doc->on_edit_undo());
    gui_test::pump_until_idle();
    EXPECT_EQ(band_musicians(), after);
    EXPECT_EQ(rows(p()->band_list(), 1), after);
}

TEST_F(AddMusicians, OneDrumFillPerBandAndADamagedFileKeepsTheOldMusician) {
    start();
    choose_folder("Drum Fills");
    click_available("Fill One", true);
    // The newest musician is selected, so the second one replaces it when the user says so.
    ReplaceAnswer replace(wxID_OK, false);
    wxTEST_DIALOG(click_available("Fill Two", true), replace);
    EXPECT_EQ(band_musicians(), Strings{"Fill Two"});
    EXPECT_EQ(rows(p()->band_list(), 2), Strings{"Drum Fills"});

    choose_folder("Bass");
    const std::string bass = bass_player();
    click_available(bass);
    ASSERT_TRUE(click(ADD_MUSICIAN));
    ASSERT_EQ(band_musicians().size(), 2u);

    // Replacing the bass player by a damaged file: the box names the file and says what
    // is wrong with it, and the bass player stays.
    g_settings_values.dont_show_style_wizard_replace_selected_musicians = 1;
    const int undo_items = doc->get_undo_manager()->undo_count();
    click_row(p()->band_list(), 1);
    click_available("Damaged");
    std::string told;
    wxTEST_DIALOG(ASSERT_TRUE(click(ADD_MUSICIAN)), gui_test::Answering<wxMessageDialog>([&](wxMessageDialog* box) {
                      told = box->GetMessage().utf8_string();
                      return wxID_OK;
                  }));
    EXPECT_EQ(told, "Unable to load " + (root / "Bass" / "Damaged.msty").string() +
                        ".\nIt is not a VORBEL file of this kind, or it is damaged.");
    EXPECT_EQ(band_musicians().size(), 2u);
    EXPECT_EQ(rows(p()->band_list(), 3), (Strings{"Fill Two", bass}));
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), undo_items);
}

TEST_F(AddMusicians, StylePatchByDoubleClickAndDrumStyleFromTheMeasuresWindow) {
    g_settings_values.drum_style_path = shipped("Drum Styles").string();
    const std::string last_drum_folder = g_last_drum_style_folder;
    g_last_drum_style_folder.clear();
    start();
    const std::string bass = bass_player();
    click_available(bass);
    ASSERT_TRUE(click(ADD_MUSICIAN));
    ASSERT_EQ(band_musicians(), Strings{band().musicians[0].name});

    // A double click on the musician changes its style patch.
    const std::string old_patch = band().musicians[0].style_patch;
    std::string chosen;
    wxTEST_DIALOG(click_row(p()->band_list(), 0, true), gui_test::Answering<CChooseStylePatchDlg>([&](CChooseStylePatchDlg* d) {
                      auto* list = dynamic_cast<wxListBox*>(d->find_item(CHOOSE_STYLE_PATCH_LIST_ID));
                      for (unsigned i = 0; list && i < list->GetCount(); ++i)
                          if (list->GetString(i).utf8_string() != old_patch) {
                              list->SetSelection(static_cast<int>(i));
                              chosen = list->GetString(i).utf8_string();
                              break;
                          }
                      press(d, IDOK);
                      return d->GetReturnCode();
                  }));
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(std::string(band().musicians[0].style_patch), chosen);
    EXPECT_EQ(rows(p()->band_list()), Strings{chosen});
    EXPECT_EQ(selected(p()->band_list()), 0);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Change Style Patch");

    // A drum style through the measures window's dialog joins its drummers to the band.
    std::string offered;
    wxTEST_DIALOG(choose_folder("Load Drum Style File..."), gui_test::Answering<CLoadStyleDlg>([&](CLoadStyleDlg* d) {
                      offered = d->GetTitle().utf8_string();
                      d->name_edit()->ChangeValue("Medium Swing.dsty");
                      press(d, FILE_OK_BUTTON_ID);
                      return IDOK;
                  }));
    EXPECT_FALSE(offered.empty());
    EXPECT_GT(band_musicians().size(), 1u);
    EXPECT_EQ(rows(p()->band_list(), 1), band_musicians());
    EXPECT_EQ(p()->folder_chooser()->GetSelection(), 0);

    // Without a measures window the item only says so.
    wxView* measures = doc->find_view(SONG_VIEW_KIND::measures);
    ASSERT_NE(measures, nullptr);
    measures->GetFrame()->Close(true);
    ASSERT_TRUE(gui_test::pump_until([&] { return doc->find_view(SONG_VIEW_KIND::measures) == nullptr; }));
    test::BoxRecorder boxes;
    choose_folder("Load Drum Style File...");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The Measures View must be open for this item to work.");
    g_last_drum_style_folder = last_drum_folder;
}

TEST_F(AddMusicians, EachFolderRemembersItsMusicianAndTheNextPageStartsAtTheFirstFolder) {
    start();
    choose_folder("Keys");
    const Strings keys = rows(p()->available_list());
    ASSERT_GE(keys.size(), 1u);
    click_available(keys.back());
    choose_folder("Drums");
    EXPECT_EQ(p()->current_folder(), root.string() + "/Drums/");
    EXPECT_EQ(dynamic_cast<wxStaticText*>(page()->FindWindow(FOLDER_LABEL))->GetLabel(), "Musicians in the 'Drums' folder:");
    EXPECT_EQ(selected(p()->available_list()), -1);
    choose_folder("Keys");
    ASSERT_GE(selected(p()->available_list()), 0);
    EXPECT_EQ(p()->available_list()->GetItemText(selected(p()->available_list())).utf8_string(), keys.back());
    // The chooser shows its prompt again after every choice.
    EXPECT_EQ(p()->folder_chooser()->GetSelection(), 0);

    // "Select Other Folder..." with the folder browser answered.
    {
        gui_test::Choosers choosers;
        choosers.folder = (root / "Drum Fills").string();
        choose_folder("Select Other Folder...");
        EXPECT_EQ(choosers.folder_titles, Strings{"Select Musician Folder"});
    }
    EXPECT_EQ(p()->current_folder(), root.string() + "/Drum Fills/");
    EXPECT_EQ(rows(p()->available_list()), (Strings{"Fill One", "Fill Two"}));

    // A new Style Builder starts again at the first folder.
    frame->close_without_asking(doc, false);
    ASSERT_TRUE(wait_closed());
    start();
    EXPECT_EQ(p()->current_folder(), root.string() + "/Bass/");
}

// The whole road from the first page: an empty band style named and in 3/4, placed on
// the location page, two musicians added with a sample composed and heard each time,
// then "Finished".
TEST_F(AddMusicians, FromScratchASampleIsHeardAndFinishedOpensTheStyleEditorOnIt) {
    gui_test::LoopbackOutputs outputs;
    g_settings_values.composer_replay_after_compose = 1;
    add_chords();
    open();
    ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
    ASSERT_TRUE(click(SB_EMPTY_BAND_STYLE_ID));
    ASSERT_EQ(page_code(), SB_PAGE_FROM_SCRATCH);
    auto* name = dynamic_cast<wxTextCtrl*>(page()->FindWindow(SB_NAME_ID));
    ASSERT_NE(name, nullptr);
    name->SetValue("Scratch Band");
    auto* numerator = dynamic_cast<wxChoice*>(page()->FindWindow(SB_NUMERATOR_ID));
    ASSERT_NE(numerator, nullptr);
    numerator->SetStringSelection("3");
    gui_test::send_command(numerator, wxEVT_CHOICE, numerator->GetSelection());
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_LOCATION);
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_ADD_MUSICIANS);
    band_id = frame->m_data.m_band_style_id;
    ASSERT_NE(song().find_band_style(band_id), nullptr);
    EXPECT_EQ(band().time_sig_numerator, 3);
    EXPECT_EQ(dynamic_cast<wxStaticText*>(page()->FindWindow(STYLE_BUILDER_HEADER_ID))->GetLabel(),
              "Add Musicians to Band: Scratch Band");

    auto* box = dynamic_cast<wxCheckBox*>(page()->FindWindow(AUTO_COMPOSE));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->GetValue());
    // Ticking the box composes with every add from now on.
    box->SetValue(true);
    gui_test::send_command(box, wxEVT_CHECKBOX, 1);
    EXPECT_EQ(g_settings_values.style_builder_auto_compose_when_adding_musicians, 1);

    choose_folder("Drums");
    click_available(rows(p()->available_list()).front(), true);
    choose_folder("Bass");
    click_available(bass_player(), true);
    ASSERT_EQ(band_musicians().size(), 2u);
    ASSERT_TRUE(gui_test::pump_until(
        [&] { return doc->get_undo_manager()->undo_name().rfind("Compose", 0) == 0; }, 5000));
    // The musicians play style tracks named after them.
    int named = 0;
    for (const MUSICIAN_STYLE& m : band().musicians)
        if (const CSongTrack* t = song().find_track_by_id(m.track_id)) named += t->m_name == m.name;
    EXPECT_EQ(named, 2);

    int notes = 0;
    EXPECT_TRUE(gui_test::pump_until([&] { return (notes += heard()) > 4; }, 8000)) << "nothing heard";
    ASSERT_TRUE(click(STOP));
    EXPECT_FALSE(song().is_this_song_playing());

    // "Compose a Sample" by its button, then "Finished".
    const int undo_items = doc->get_undo_manager()->undo_count();
    ASSERT_TRUE(click(COMPOSE_SAMPLE));
    ASSERT_TRUE(gui_test::pump_until([&] { return doc->get_undo_manager()->undo_count() >= undo_items + 2; }, 5000));
    song().stop_if_playing();
    ASSERT_TRUE(click(FINISHED));
    ASSERT_TRUE(wait_closed());
    CSongTreeView* tree = nullptr;
    ASSERT_TRUE(gui_test::pump_until([&] {
        for (wxView* v : doc->GetViewsVector())
            if ((tree = dynamic_cast<CSongTreeView*>(v))) return tree->selected_id() == band_id;
        return false;
    }, 5000));
}

TEST_F(AddMusicians, PlacementRefusedAndCancelledKeepsTheWizardAndTheSong) {
    start();
    // Another band style comes to measure 1 meanwhile; the empty band style cannot compose.
    ASSERT_EQ(song().add_band_styles(1), 0);
    const uint32_t other = song().m_isr_song->band_styles.back().id;
    for (uint32_t i = 0; i < song().m_band_style_list.count(); ++i)
        if (song().m_band_style_list[i].status == EV_BAND_STYLE) set_event_id(song().m_band_style_list[i], other);
    EXPECT_FALSE(button_usable(COMPOSE_SAMPLE));
    const int undo_items = doc->get_undo_manager()->undo_count();

    test::BoxRecorder no(IDNO);
    std::string asked_title;
    wxTEST_DIALOG(ASSERT_TRUE(click(FINISHED)), gui_test::Answering<CEnterNumberDlg>([&](CEnterNumberDlg* d) {
                      asked_title = d->GetTitle().utf8_string();
                      return IDCANCEL;
                  }));
    ASSERT_EQ(no.boxes.size(), 1u);
    EXPECT_EQ(no.boxes[0].text,
              "Another band style already exists at measure 1. Do you want the Style Builder to replace that style "
              "with the new one?");
    EXPECT_EQ(asked_title, "Enter Measure Number");
    gui_test::pump_until_idle();   // a close the answer queued
    EXPECT_EQ(find_style_builder(doc), frame);
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), undo_items);
    EXPECT_EQ(event_id(*song().m_band_style_list.find_current(0, EV_BAND_STYLE)), other);

    // The band style deleted elsewhere: the page closes the wizard without a question.
    song().delete_band_style(song().find_band_style_index(band_id));
    doc->send_hint(HINT_BAND_STYLES_CHANGED);
    EXPECT_TRUE(wait_closed());
}

// The musician library the program ships, as start-up seeded it into the data root.
class ShippedMusicians : public AddMusicians {
protected:
    void SetUp() override {
        AddMusicians::SetUp();
        g_settings_values.musician_style_path = saved.musician_style_path;
    }
};

TEST_F(ShippedMusicians, EveryFolderIsOfferedAndADrummerBassAndPianoAreHeardOnTheirTracks) {
    gui_test::LoopbackOutputs outputs;
    g_settings_values.composer_replay_after_compose = 1;
    add_chords();
    start();
    Strings offered;
    for (const wxString& item : p()->folder_chooser()->GetStrings()) offered.push_back(item.utf8_string());
    Strings folders;
    for (const auto& e : fs::directory_iterator(shipped("Musicians")))
        if (e.is_directory()) folders.push_back(e.path().filename().string());
    std::sort(folders.begin(), folders.end());
    ASSERT_GE(folders.size(), 7u);
    ASSERT_GE(offered.size(), folders.size() + 1);
    EXPECT_EQ(Strings(offered.begin() + 1, offered.begin() + 1 + std::ptrdiff_t(folders.size())), folders);

    for (const auto& [folder, name] : {std::pair{"Drums", "Rock Drummer"}, std::pair{"Bass", "Rock Bass"},
                                       std::pair{"Rhythm Piano", "Pop Piano"}}) {
        choose_folder(folder);
        click_available(name, true);
    }
    ASSERT_EQ(band_musicians(), (Strings{"Rock Drummer", "Rock Bass", "Pop Piano"}));
    heard();   // what the adds sent is not the sample
    ASSERT_TRUE(click(COMPOSE_SAMPLE));
    // Each musician composed onto a track of its own, which plays on its own channel.
    std::set<int> expected, channels;
    for (const MUSICIAN_STYLE& m : band().musicians) {
        const CSongTrack* t = song().find_track_by_id(m.track_id);
        ASSERT_NE(t, nullptr) << m.name;
        int notes = 0;
        for (uint32_t i = 0; i < t->m_event_list.count(); ++i) notes += is_note_on_status(t->m_event_list[i].status);
        EXPECT_GT(notes, 4) << m.name;
        expected.insert(t->m_channel);
    }
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_TRUE(gui_test::pump_until([&] {
        heard(&channels);
        return std::includes(channels.begin(), channels.end(), expected.begin(), expected.end());
    }, 8000));
    song().stop_if_playing();
}

}  // namespace
