// The Load Grooves dialog as a user reaches it: the weights page's "Add New Grooves..."
// and the tree's Load Transitions, over folders of groove files the tests make and over
// the libraries the program ships.
#include "../common/test_support.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "gui/controls/CReportListCtrl.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/band_style_loads.h"
#include "core/styleeditor/load_grooves_rules.h"
#include "core/styleeditor/style_main_forms.h"
#include "gui/document/CLoadGroovesDlg.h"
#include "core/fileio/style_files.h"
#include "core/model/compiled_note_types.h"
#include "core/song/CSongTrack.h"
#include "style_editor_fixture.h"
#include "gui/styleeditor/CEditMusicianWeightsForm.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <filesystem>

namespace {

using gui_test::Answering;
namespace fs = std::filesystem;

// Fixture for the Load Grooves dialog. Before a test runs it saves small groove and transition
// files into a temporary root and points the program's style paths there. add_new then opens the
// weights page, presses the add button and hands the dialog to a callback that plays the user.
// Afterwards the test reads the musician through m(), along with the undo history and the
// settings. Folder names must match what the dialog preselects for the composer type, so a renamed
// folder breaks the selection checks.
class LoadGrooves : public StyleEditor {
protected:
    void SetUp() override {
        StyleEditor::SetUp();
        // The path ends in a slash because folder names are joined straight onto it: the folder
        // test expects `groove_style_path` + "Latin Drums/" as the dialog's path.
        g_settings_values.groove_style_path = (root / "Grooves").string() + "/";
        g_settings_values.trans_style_path = (root / "Transitions").string() + "/";
        // The source of the files: the second band's first musician, its riffs drum notes.
        MUSICIAN_STYLE& source = musician(1, 0);
        // Taken by reference, so the edits below change the song's own riff, and the files saved
        // from source.grooves[0] carry these events.
        RIFF& r = source.grooves[0].riffs[0];
        r.events.clear();
        ASSERT_EQ(r.events.append(3, 1), 0);
        // The two notes differ in their ctype on purpose. Forcing a drum note rewrites the
        // CNT_DRUM_SYSTEM one (38 becomes 36 for "Tight Kick") and leaves the CNT_RAW_MIDI_NOTE
        // one at 50, which the drummer test checks.
        r.events[0] = drum(0, 38, CNT_DRUM_SYSTEM);
        r.events[1] = drum(120, 50, CNT_RAW_MIDI_NOTE);
        // The riff needs its end-of-track event last and after both notes: they end at clocks 30
        // and 150, the riff at 480. Value initialization leaves the event's other fields at zero.
        r.events[2] = EVENT32{};
        r.events[2].clocks = 480;
        r.events[2].status = EV_END_OF_TRACK;
        // "Funk" and "Funk.swing" make one row, so these four files show as three. "Rock" has no
        // swing file, which gives the fallback to the plain one something to act on.
        write("Grooves/Drums - Beats", {"Funk", "Funk.swing", "Rock", "Shuffle"}, source.grooves[0]);
        // Written in reverse alphabetical order, so that the "Bossa", "Samba" expected later shows
        // the list sorts its rows.
        write("Grooves/Latin Drums", {"Samba", "Bossa"}, source.grooves[1]);
        write("Grooves/Rhythm Players", {"Strum", "Chop"}, source.grooves[1]);
        // The final `true` picks the transition writer; the groove writer is the default.
        write("Transitions/Rhythm Players", {"Fill A"}, source.transitions[0], true);
        // Notices that would interrupt; the test of the notice lets it through.
        g_settings_values.dont_show_load_grooves_feel_info = 1;
        g_settings_values.dont_show_load_grooves_force_riff_drum_notes = 1;
    }
    // Builds a note-on for MIDI channel 10 (0x99), the General MIDI percussion channel. data1 and
    // cval start out equal because forcing a drum note has to change both, and the drummer test
    // reads both.
    static EVENT32 drum(std::uint32_t clocks, std::uint8_t note, std::uint8_t ctype) {
        EVENT32 e{};
        e.clocks = clocks;
        e.status = 0x99;
        e.data1 = e.cval = note;
        e.data2 = 100;
        e.dur = 30;
        e.ctype = ctype;
        return e;
    }
    // Saves the same style once per title, so the files differ by title and not by music. A loaded
    // groove's name therefore tells which file it came from. A failed ASSERT here ends this helper
    // but not the test that called it.
    void write(const std::string& folder, const std::vector<std::string>& titles, VORBIN_STYLE& v,
               bool transition = false) {
        fs::create_directories(root / folder);
        for (const std::string& t : titles) {
            const std::string file = (root / folder / (t + ".vsty")).string();
            ASSERT_EQ(transition ? save_trans_style_file(song(), file, &v) : save_groove_style_file(song(), file, &v), 0);
        }
    }
    // Looked up afresh on each call. Loads add to the musician's lists, so tests call m() again
    // afterwards instead of keeping a reference to a groove.
    MUSICIAN_STYLE& m() { return player ? *player : musician(0, 0); }
    // Puts the first band style into the song at position 0. Sample needs this: while the band
    // style is placed nowhere, it answers with a warning and loads nothing.
    void place_band() { song().m_band_style_list.append_band_style(0, band(0).id); }
    // The musician's weights page with the tab clicked.
    CMusicianWeightsPage* open_page(bool transitions) {
        open_with_ctrl_3();
        click_node(m().id);
        // The tab is clicked only if the node did not already bring up the Grooves page, since the
        // editor can come back to the page used last.
        if (shown_page() != STYLE_PAGE::MUSICIAN_GROOVES) click_tab(MUSICIAN_PAGE_GROOVES);
        if (transitions) click_tab(MUSICIAN_PAGE_TRANSITIONS);
        // Null when another kind of page is showing; add_new stops on that before it looks for the
        // button.
        return dynamic_cast<CMusicianWeightsPage*>(view->page());
    }
    // "Add New ..." pressed on the page, the dialog answered by `answer`.
    void add_new(bool transitions, const std::function<int(CLoadGroovesDlg*)>& answer) {
        CMusicianWeightsPage* page = open_page(transitions);
        ASSERT_NE(page, nullptr);
        wxWindow* button = page->find_item(transitions ? TRANS_WEIGHTS_ADD_ID : GROOVE_WEIGHTS_ADD_ID);
        ASSERT_TRUE(button->IsEnabled());
        // Counted inside the callback, so the check for 1 after the click fails if the dialog did
        // not open and also if it opened twice.
        int runs = 0;
        wxTEST_DIALOG(click_at(button, wxPoint(10, button->GetSize().y / 2)),
                      Answering<CLoadGroovesDlg>([&](CLoadGroovesDlg* d) {
                          ++runs;
                          // The callback's result stands for the result of the dialog's modal run.
                          // Callbacks that click a button return GetReturnCode(), so the caller
                          // sees the code that button set.
                          return answer(d);
                      }));
        EXPECT_EQ(runs, 1);
        gui_test::pump_until_idle();
    }
    static std::vector<std::string> rows(CReportListCtrl* list) {
        std::vector<std::string> out;
        for (long r = 0; r < list->GetItemCount(); ++r) out.push_back(list->GetItemText(r).utf8_string());
        return out;
    }
    // Returns the texts of all selected rows, so comparing with a one-element vector also proves
    // that nothing else is selected.
    static std::vector<std::string> selected(CReportListCtrl* list) {
        std::vector<long> picked;
        list->get_selected_rows(picked);
        std::vector<std::string> out;
        for (long r : picked) out.push_back(list->GetItemText(r).utf8_string());
        return out;
    }
    // Rows chosen as a click (Ctrl+click for more) leaves them.
    static void choose(CReportListCtrl* list, const std::vector<std::string>& texts) {
        // Cleared first, so the texts passed in become the whole selection and do not add to rows
        // the dialog had picked itself. A text with no row ends the helper at the ASSERT, and the
        // caller goes on with whatever was selected by then.
        list->clear_selection();
        for (const std::string& t : texts) {
            const long r = list->find_row(t);
            ASSERT_GE(r, 0) << t;
            list->select_row(r);
            // The selection event is sent explicitly for every row, so the dialog's handlers run
            // as after a click: choosing a folder refills the item list, and choosing an item
            // enables the buttons.
            wxListEvent e(wxEVT_LIST_ITEM_SELECTED, list->GetId());
            e.SetEventObject(list);
            e.m_itemIndex = r;
            list->GetEventHandler()->ProcessEvent(e);
        }
    }
    // wxChoice::SetSelection sends no event of its own, so the command event must follow or the
    // dialog would not learn of the new choice.
    static void pick(CLoadGroovesDlg* d, int id, int row) {
        auto* c = d->item<wxChoice>(id);
        c->SetSelection(row);
        gui_test::send_command(c, wxEVT_CHOICE, row);
    }
    std::string status_text() { return g_main_frame->GetStatusBar()->GetStatusText(0).utf8_string(); }
    // The flags of all grooves in list order. Comparing two of these snapshots catches a changed
    // mute or solo flag, and also a groove added or left behind.
    std::vector<int> flags() {
        std::vector<int> out;
        for (const VORBIN_STYLE& v : m().grooves) out.push_back(v.flags);
        return out;
    }
    // The musician as a file, but for the ids of its grooves, transitions and riffs
    // (every style file load renews those throughout the store).
    std::string musician_bytes() {
        // Works on a copy, so that zeroing the ids below leaves the song's own grooves,
        // transitions and riffs with theirs.
        MUSICIAN_STYLE copy = m();
        for (auto* list : {&copy.grooves, &copy.transitions})
            for (VORBIN_STYLE& v : *list) {
                v.id = 0;
                for (RIFF& r : v.riffs) r.id = 0;
            }
        // Saved in the root itself, outside the Grooves and Transitions folders, so the file
        // cannot turn up in the dialog's lists while it is open.
        const std::string file = (root / "musician.msty").string();
        EXPECT_EQ(save_musician_style_file(song(), file, &copy), 0);
        return test::read_file(file);
    }

    test::TempDir root;
    MUSICIAN_STYLE* player = nullptr;   // the musician the pages open on; the first one when null
};

// Runs the whole path for a drummer: variants folded into rows, a feel chosen, a drum note forced,
// OK pressed. With Swing chosen, "Funk" loads Funk.swing, while "Rock" falls back to its plain
// file.
TEST_F(LoadGrooves, FeelVariantsShareARowAndADrummerLoadsThemForcedToOneNote) {
    m().composer_type = COMPOSER_DRUMS;
    // A value set just for this test, so that the weight of 60 found on the loaded groove must
    // come from this setting.
    g_settings_values.default_weight = 60;
    g_settings_values.dont_show_load_grooves_feel_info = 0;
    const std::size_t before = m().grooves.count();
    std::vector<std::string> notices;
    add_new(false, [&](CLoadGroovesDlg* d) {
        EXPECT_EQ(d->GetTitle(), "Load Grooves");
        EXPECT_EQ(selected(d->folder_list()), std::vector<std::string>{"Drums - Beats"});
        EXPECT_EQ(rows(d->folder_list()),
                  (std::vector<std::string>{"Drums - Beats", "Latin Drums", "Rhythm Players"}));
        EXPECT_EQ(rows(d->item_list()), (std::vector<std::string>{"Funk", "Rock", "Shuffle"}));
        // With no row chosen there is nothing to load or to sample, so both buttons start
        // disabled; the choice of two rows below enables OK.
        EXPECT_FALSE(d->find_item(IDOK)->IsEnabled());
        EXPECT_FALSE(d->find_item(LG_SAMPLE_ID)->IsEnabled());
        EXPECT_TRUE(d->find_item(LG_DRUM_NOTE_ID)->IsShown());
        choose(d->item_list(), {"Funk", "Rock"});
        EXPECT_TRUE(d->find_item(IDOK)->IsEnabled());
        // The feel notice comes once a run, with its box silencing it for good.
        wxTEST_DIALOG(
            {
                pick(d, LG_FEEL_ID, LOAD_FEEL_SWING);
                pick(d, LG_FEEL_ID, LOAD_FEEL_SWING_6_8);
                pick(d, LG_FEEL_ID, LOAD_FEEL_SWING);
            },
            Answering<CNeverShowAgainDlg>([&](CNeverShowAgainDlg* n) {
                // Each notice adds its caption, so the single entry expected later proves that
                // three feel choices brought up one notice.
                notices.push_back(n->m_caption_text);
                n->m_check_state = 1;
                return IDOK;
            }));
        // The row is found by its text, so the test does not depend on where "Tight Kick" stands
        // in the list. The index serves as the choice's row because the choice shows the items in
        // this same order.
        const auto& drums = forced_drum_note_items();
        const long tight = std::find(drums.begin(), drums.end(), "Tight Kick") - drums.begin();
        pick(d, LG_DRUM_NOTE_ID, int(tight));
        // Shown only for the picture and hidden again before OK is pressed, as the callback takes
        // the place of the dialog's normal modal run.
        d->Show();
        gui_test::keep_window_shot(d, "issue-61-load-grooves");
        d->Hide();
        d->item<CShadedButton>(IDOK)->click();
        return d->GetReturnCode();
    });
    EXPECT_EQ(notices, std::vector<std::string>{"Load Grooves"});
    EXPECT_EQ(g_settings_values.dont_show_load_grooves_feel_info, 1);
    // Two rows chosen give two grooves, appended after the existing ones, so `before` is the index
    // of the first new groove.
    ASSERT_EQ(m().grooves.count(), before + 2);
    EXPECT_STREQ(m().grooves[before].name, "Funk.swing");   // the swing file
    EXPECT_STREQ(m().grooves[before + 1].name, "Rock");     // no swing file: the plain one
    const EVENT32* e = m().grooves[before].riffs[0].events.data();
    EXPECT_EQ(e[0].data1, 36);   // "Tight Kick"
    EXPECT_EQ(e[0].cval, 36);
    EXPECT_EQ(e[1].data1, 50);   // not a compiled drum note
    EXPECT_EQ(m().grooves[before + 1].weight, 60);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Add Grooves");
    // Zero means that undo recording, if it was suspended during the load, has been resumed as
    // often as it was suspended.
    EXPECT_EQ(doc->get_undo_manager()->m_recording_suspended, 0);
}

// Seventeen grooves chosen, one of them an empty file: the sixteen others load, and the
// box names the empty one and says what is wrong with it.
TEST_F(LoadGrooves, AnEmptyFileAmongSeventeenIsNamedAndTheOthersLoad) {
    std::vector<std::string> titles;
    // Adding 100 gives every title three digits ("Groove 101" to "Groove 116"), so the titles are
    // already in string order. With plain numbers "Groove 10" would sort before "Groove 2", and
    // the comparison with the sorted names would fail.
    for (int i = 1; i <= 16; ++i) titles.push_back("Groove " + std::to_string(100 + i));
    write("Grooves/Many", titles, musician(1, 0).grooves[0]);
    test::write_file(root / "Grooves/Many/Empty.vsty", "");
    const std::size_t before = m().grooves.count();
    std::string told;
    add_new(false, [&](CLoadGroovesDlg* d) {
        choose(d->folder_list(), {"Many"});
        const std::vector<std::string> all = rows(d->item_list());
        EXPECT_EQ(all.size(), 17u);
        choose(d->item_list(), all);
        // The message box comes up while OK is being handled, so its answer is set up around the
        // click, inside the answer for the dialog itself.
        wxTEST_DIALOG(d->item<CShadedButton>(IDOK)->click(), Answering<wxMessageDialog>([&](wxMessageDialog* box) {
                          told = box->GetMessage().utf8_string();
                          return wxID_OK;
                      }));
        return d->GetReturnCode();
    });
    EXPECT_EQ(told, "Unable to load " + (root / "Grooves/Many/Empty.vsty").string() + ".\nThe file is empty.");
    ASSERT_EQ(m().grooves.count(), before + 16);
    std::vector<std::string> names;
    for (std::size_t i = before; i < m().grooves.count(); ++i) names.emplace_back(m().grooves[i].name);
    // Sorted before comparing, so the test checks which files were loaded and not the order they
    // were loaded in.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, titles);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Add Grooves");
}

// Samples are temporary. A second one takes the place of the first, existing grooves are muted
// while they play, and Cancel puts the grooves and their flags back. What stays is the punch range
// and the undo entry.
TEST_F(LoadGrooves, SamplesReplaceEachOtherAndCancelRestoresTheMusicianExactly) {
    m().composer_type = COMPOSER_RHYTHM;
    // One groove muted and one solo, so that restoring has to bring back two different values;
    // resetting all flags to one value would fail.
    m().grooves[0].flags = VORBIN_MUTED;
    m().grooves[1].flags = VORBIN_SOLO;
    gui_test::LoopbackOutputs outputs;
    std::string before;
    const std::vector<int> flags_before = flags();
    std::vector<std::string> names_after_samples;
    std::vector<int> flags_while_sampling;
    std::string first_status, status;
    add_new(false, [&](CLoadGroovesDlg* d) {
        // Taken once the dialog is up and before anything is sampled, so the comparison covers
        // what the dialog does and not what opening the page may have changed.
        before = musician_bytes();
        EXPECT_EQ(selected(d->folder_list()), std::vector<std::string>{"Rhythm Players"});
        EXPECT_TRUE(d->item<wxCheckBox>(LG_PUNCH_LOOP_ID)->GetValue());
        EXPECT_TRUE(d->item<wxCheckBox>(LG_MUTE_EXISTING_ID)->GetValue());
        EXPECT_FALSE(d->find_item(LG_DRUM_NOTE_ID)->IsShown());
        choose(d->item_list(), {"Strum"});
        {
            // Not placed in the song: a warning and nothing loaded.
            test::BoxRecorder boxes;
            d->item<CShadedButton>(LG_SAMPLE_ID)->click();
            gui_test::pump_until_idle();
            EXPECT_EQ(boxes.boxes.size(), 1u);
            for (const auto& box : boxes.boxes)
                EXPECT_EQ(box.text.rfind("The band style you are editing is not assigned \nto a measure", 0),
                          0u);
            EXPECT_EQ(m().grooves.count(), 2u);
        }
        // With the band style now in the song, the same button that just warned can compose.
        place_band();
        d->item<CShadedButton>(LG_SAMPLE_ID)->click();
        // The message is waited for, up to 5 seconds, because composing may finish some time after
        // the click returns.
        gui_test::pump_until([&] { return status_text().rfind("Composed", 0) == 0; }, 5000);
        first_status = status_text();
        // "Strum" is still loaded as a sample at this point. The names collected after the next
        // Sample hold the two original grooves and "Chop", which shows that "Strum" was taken out
        // first.
        choose(d->item_list(), {"Chop"});
        d->item<CShadedButton>(LG_SAMPLE_ID)->click();
        gui_test::pump_until_idle();
        for (const VORBIN_STYLE& v : m().grooves) names_after_samples.push_back(v.name);
        // Read before Stop and Cancel, while the sample is in place. Both old grooves are muted,
        // the solo one included, and the sample's own flags are 0.
        flags_while_sampling = flags();
        d->item<CShadedButton>(LG_STOP_ID)->click();
        d->item<CShadedButton>(IDCANCEL)->click();
        return d->GetReturnCode();
    });
    EXPECT_EQ(first_status.rfind("Composed", 0), 0u) << first_status;
    EXPECT_EQ(names_after_samples, (std::vector<std::string>{"Groove 1.1.1", "Groove 1.1.2", "Chop"}));
    EXPECT_EQ(flags_while_sampling, (std::vector<int>{VORBIN_MUTED, VORBIN_MUTED, 0}));
    EXPECT_EQ(flags(), flags_before);
    EXPECT_TRUE(musician_bytes() == before);   // byte for byte; a failure would print both files
    EXPECT_NE(song().m_punch_out, 0u);   // the punch range set around the band style stays
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Add Grooves");   // kept although cancelled
}

// Sampling a transition for a musician whose three percentages are all 0 fills in defaults of 100,
// 20 and 10, since it could not be heard otherwise. On leaving, the user is asked whether to keep
// them, and "No" brings back the zeros.
TEST_F(LoadGrooves, LoadTransitionsFromTheTreeGivesDefaultPercentagesAndAsksToKeepThem) {
    m().composer_type = COMPOSER_RHYTHM;
    m().trans_into_chords_pct = m().trans_into_riff_pct = m().trans_into_notes_pct = 0;
    place_band();
    gui_test::LoopbackOutputs outputs;
    open_with_ctrl_3();
    int runs = 0, questions = 0;
    std::vector<int> sampled;
    std::string question;
    auto keep_question = Answering<CNeverShowAgainDlg>([&](CNeverShowAgainDlg* n) {
        ++questions;
        // The caption and both button texts are joined into one string, so a single comparison
        // checks all three.
        question = n->m_caption_text + "|" + n->m_ok_text + "|" + n->m_cancel_text;
        return IDCANCEL;   // "No", the box unticked
    });
    wxTEST_DIALOG(
        {
            tree_menu(m().id, 32869);
            gui_test::pump_until([&] { return runs > 0; }, 5000);
        },
        Answering<CLoadGroovesDlg>([&](CLoadGroovesDlg* d) {
            ++runs;
            EXPECT_EQ(d->GetTitle(), "Load Transitions");
            EXPECT_EQ(gui_test::f1_help_context(d), 579);
            EXPECT_EQ(d->find_item(IDOK)->GetLabel(), "Load Transitions");
            EXPECT_EQ(selected(d->folder_list()), std::vector<std::string>{"Rhythm Players"});
            choose(d->item_list(), {"Fill A"});
            d->item<CShadedButton>(LG_SAMPLE_ID)->click();
            // Read straight after the click and before events are pumped, so the percentages must
            // have been set by the click itself.
            sampled = {m().trans_into_chords_pct, m().trans_into_riff_pct, m().trans_into_notes_pct};
            gui_test::pump_until_idle();
            d->item<CShadedButton>(IDCANCEL)->click();
            return d->GetReturnCode();
        }),
        keep_question);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(view->m_add_on_open, 0);
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_TRANSITIONS);
    EXPECT_EQ(sampled, (std::vector<int>{100, 20, 10}));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(question, "Keep Transition Percentages|Yes|No");
    // Percentages are not negative, so a sum of 0 means that all three went back to 0.
    EXPECT_EQ(m().trans_into_chords_pct + m().trans_into_riff_pct + m().trans_into_notes_pct, 0);
    EXPECT_EQ(m().transitions.count(), 1u);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Add Transitions");
}

// Load Grooves and Load Transitions chosen from the musician's menu and cancelled with
// Escape: while the dialog is up the song is no more changed than before, and after it
// the history has nothing more.
TEST_F(LoadGrooves, OpenedAndCancelledTheDialogsMarkNothing) {
    m().composer_type = COMPOSER_RHYTHM;
    open_with_ctrl_3();
    const int undos = doc->get_undo_manager()->undo_count();
    // This test lets the dialogs really run modally, because Escape has to reach them as a key
    // press and close them the way it does for a user.
    gui_test::RealDialogs real;
    for (const int command : {32868, 32869}) {
        SCOPED_TRACE(command);
        // Set by the check that runs inside the dialog. The menu command may return before the
        // dialog is open, so the loop pumps events until this turns true.
        bool up = false;
        const std::string seen = gui_test::in_modal_dialog(
            [&] {
                tree_menu(m().id, command);
                gui_test::pump_until([&] { return up; }, 5000);
            },
            nullptr,
            [&](wxDialog*) {
                up = true;
                // Findings are gathered as text and compared with "" after the dialog has closed,
                // so a failure says which mark appeared. Escape is sent last, since the song must
                // be looked at while the dialog is still up.
                std::string marked;
                if (doc->IsModified()) marked += "the song changed; ";
                if (title().find('*') != std::string::npos) marked += "the window's title: " + title() + "; ";
                if (g_main_frame->GetTitle().Find('*') != wxNOT_FOUND)
                    marked += "the main title: " + g_main_frame->GetTitle().utf8_string();
                gui_test::key(WXK_ESCAPE);
                return marked;
            });
        EXPECT_EQ(seen, "");
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(title().find('*'), std::string::npos);
        EXPECT_EQ(doc->get_undo_manager()->undo_count(), undos);
    }
}

// Two runs of the dialog. The first checks the size limits and the layout, then chooses a folder
// and a row, moves the window and cancels; the second must open with the same folder, row and
// place, so cancelling still saves them.
TEST_F(LoadGrooves, TheFolderAndRowAreRememberedAndTheWindowKeepsItsLimits) {
    m().composer_type = COMPOSER_DRUMS;
    g_settings_values.style_editor_load_grooves_dlg_left = -400;   // partly off the desktop
    g_settings_values.style_editor_load_grooves_dlg_top = 10;
    g_settings_values.style_editor_load_grooves_dlg_right = 400;
    g_settings_values.style_editor_load_grooves_dlg_bottom = 500;
    wxRect first_rect;
    add_new(false, [&](CLoadGroovesDlg* d) {
        first_rect = d->GetRect();
        EXPECT_EQ(gui_test::f1_help_context(d), 578);
        // Asks for 200 by 100, under the limits, and expects the dialog to hold to its minimum
        // width and height.
        d->SetSize(200, 100);
        EXPECT_GE(d->GetSize().x, LOAD_GROOVES_MIN_WIDTH);
        EXPECT_GE(d->GetSize().y, LOAD_GROOVES_MIN_HEIGHT);
        // Measures from the Help button's lower right corner to that of the client area. The same
        // gap before and after growing to 900 by 600 means the button moved along with the corner.
        auto corner_gap = [d] {
            const wxRect help = d->find_item(HELP_BUTTON_ID)->GetRect();
            return d->GetClientSize() - wxSize(help.GetRight(), help.GetBottom());
        };
        const wxSize gap = corner_gap();
        d->SetSize(900, 600);
        // The item list takes the growth; the buttons keep to the corner.
        const wxRect list = d->item_list()->GetRect();
        EXPECT_EQ(corner_gap(), gap);
        EXPECT_GT(list.width, 400);
        EXPECT_LT(list.GetBottom(), d->find_item(LG_PREVIEW_GROUP_ID)->GetRect().GetTop());
        choose(d->folder_list(), {"Latin Drums"});
        EXPECT_EQ(d->folder_path(), g_settings_values.groove_style_path + "Latin Drums/");
        EXPECT_EQ(rows(d->item_list()), (std::vector<std::string>{"Bossa", "Samba"}));
        choose(d->item_list(), {"Samba"});
        // Position and size go in, but the settings hold edges: left 120 and width 700 give the
        // right edge 820 expected below.
        d->SetSize(120, 140, 700, 480);
        d->item<CShadedButton>(IDCANCEL)->click();
        return d->GetReturnCode();
    });
    EXPECT_NE(first_rect.GetLeft(), -400);
    EXPECT_EQ(g_settings_values.style_editor_load_grooves_dlg_left, 120);
    EXPECT_EQ(g_settings_values.style_editor_load_grooves_dlg_right, 820);

    std::vector<std::string> folder, row;
    wxRect placed;
    // Opened again and dismissed at once: it reads what the dialog set up by itself, so nothing
    // may be chosen here before the values are taken.
    add_new(false, [&](CLoadGroovesDlg* d) {
        folder = selected(d->folder_list());
        row = selected(d->item_list());
        placed = d->GetRect();
        return IDCANCEL;
    });
    EXPECT_EQ(folder, std::vector<std::string>{"Latin Drums"});
    EXPECT_EQ(row, std::vector<std::string>{"Samba"});
    EXPECT_EQ(placed.GetLeft(), 120);
    EXPECT_EQ(placed.GetWidth(), 700);
}

// Damaged files through every load of the style editor: the tool bar's Load Band Style,
// Load Musician and Load Riff, and Load Grooves' dialog. Each refusal names the file and
// says what is wrong in words; nothing is recorded and the song keeps its mark.
TEST_F(LoadGrooves, DamagedFilesAreRefusedInWordsThroughEveryLoadAndChangeNothing) {
    // Kept under Grooves so that the dialog lists it as the folder "Damaged"; the other loads get
    // the same files by full path from the file chooser.
    const fs::path damaged = root / "Grooves" / "Damaged";
    fs::create_directories(damaged);
    // The sound files from which the damaged ones are made. They lie in the root, outside the
    // damaged folder, and are read into memory before the cases begin.
    const std::string band_file = (root / "good.bsty").string(), musician_file = (root / "good.msty").string(),
                      riff_file = (root / "good.riff").string(), groove_file = (root / "good.vsty").string();
    ASSERT_EQ(save_band_style_file(song(), band_file, &band(1)), 0);
    ASSERT_EQ(save_musician_style_file(song(), musician_file, &musician(1, 0)), 0);
    ASSERT_EQ(save_riff_file(song(), riff_file, &musician(1, 0).grooves[0].riffs[0]), 0);
    ASSERT_EQ(save_groove_style_file(song(), groove_file, &musician(1, 0).grooves[0]), 0);
    const std::string empty = "The file is empty.", cut = "The file ends too soon: it was cut short or is damaged.",
                      foreign = "It is not a VORBEL file of this kind, or it is damaged.";
    struct Kind {
        const char* extension;
        std::string good;
        int command;   // on the tool bar's Load button
        // A function and not a stored id, because loading a style file renews ids throughout the
        // store; the id is looked up just before the node is clicked.
        std::function<std::uint32_t()> select;
        std::vector<std::pair<std::string, std::string>> extra;   // file bytes, what is wrong
    };
    // One entry for each load command. The band style entry has an extra case, a sound musician
    // file under the band style extension, which is refused with a message of its own.
    const std::vector<Kind> kinds = {
        {"bsty", test::read_file(band_file), stcmd::LOAD_BAND_STYLE, [&] { return band(0).id; },
         {{test::read_file(musician_file), "No band styles were loaded."}}},
        {"msty", test::read_file(musician_file), stcmd::LOAD_MUSICIAN, [&] { return band(0).id; }, {}},
        {"riff", test::read_file(riff_file), stcmd::LOAD_RIFF, [&] { return musician(0, 0).grooves[0].id; }, {}},
        {"vsty", test::read_file(groove_file), stcmd::LOAD_GROOVES, [&] { return musician(0, 0).id; }, {}},
    };
    open_with_ctrl_3();
    gui_test::Choosers files;
    for (const Kind& kind : kinds) {
        std::string bad_check = kind.good;
        // XOR with a nonzero value always changes the byte, so this copy differs from the good
        // file in its first byte alone and keeps its full length.
        bad_check[0] = char(bad_check[0] ^ 0x5A);
        // The cases common to all kinds, with the words each must bring: an empty file, the first
        // half of a good one, plain text, and the copy with the changed first byte.
        std::vector<std::pair<std::string, std::string>> cases = {{"", empty},
                                                                  {kind.good.substr(0, kind.good.size() / 2), cut},
                                                                  {"This is no style.\n", foreign},
                                                                  {bad_check, foreign}};
        cases.insert(cases.end(), kind.extra.begin(), kind.extra.end());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const std::string title = "Damaged " + std::to_string(i + 1);
            const std::string file = (damaged / (title + "." + kind.extension)).string();
            SCOPED_TRACE(file);
            test::write_file(file, cases[i].first);
            // The undo count and the list sizes are taken anew for each case, before the node is
            // selected, so a change is pinned to the file that caused it.
            const int undo_before = doc->get_undo_manager()->undo_count();
            const std::size_t bands = song().m_isr_song->band_styles.count(),
                              musicians = band(0).musicians.count(), grooves = musician(0, 0).grooves.count(),
                              riffs = musician(0, 0).grooves[0].riffs.count();
            click_node(kind.select());
            // Must be set before the menu command, which is when the file chooser asks for its
            // answer.
            files.file = file;
            std::string told;
            Answering<wxMessageDialog> box([&](wxMessageDialog* b) {
                told = b->GetMessage().utf8_string();
                return wxID_OK;
            });
            // Grooves are loaded through the dialog, so folder and title are chosen there and the
            // message box appears inside its OK. The other kinds go from the file chooser straight
            // to the message box.
            if (kind.command == stcmd::LOAD_GROOVES) {
                wxTEST_DIALOG(
                    {
                        tool_menu(STB_LOAD, kind.command);
                        gui_test::pump_until([&] { return !told.empty(); }, 5000);
                    },
                    Answering<CLoadGroovesDlg>([&](CLoadGroovesDlg* d) {
                        choose(d->folder_list(), {"Damaged"});
                        choose(d->item_list(), {title});
                        wxTEST_DIALOG(d->item<CShadedButton>(IDOK)->click(), box);
                        return d->GetReturnCode();
                    }));
            } else {
                wxTEST_DIALOG(tool_menu(STB_LOAD, kind.command), box);
            }
            gui_test::pump_until_idle();
            // The message has two parts, the full path on the first line and the reason in words
            // on the second.
            EXPECT_EQ(told, "Unable to load " + file + ".\n" + cases[i].second);
            EXPECT_EQ(doc->get_undo_manager()->undo_count(), undo_before);
            EXPECT_FALSE(doc->IsModified());
            EXPECT_EQ(song().m_isr_song->band_styles.count(), bands);
            EXPECT_EQ(band(0).musicians.count(), musicians);
            EXPECT_EQ(musician(0, 0).grooves.count(), grooves);
            EXPECT_EQ(musician(0, 0).grooves[0].riffs.count(), riffs);
        }
    }
}

// The shipped libraries, as start-up seeded them into the data root, loaded into the
// musicians of a shipped band style, which play on tracks of their own.
class ShippedGrooves : public LoadGrooves {
protected:
    // The base set-up must run first: it points the paths at the temporary folders, and the saved
    // values put here afterwards lead back to the shipped libraries.
    void SetUp() override {
        LoadGrooves::SetUp();
        g_settings_values.groove_style_path = saved_settings.groove_style_path;
        g_settings_values.trans_style_path = saved_settings.trans_style_path;
        LOAD_STYLE_OPTIONS options;
        // The melody case below needs a melody player among the musicians this band style brings
        // in.
        options.enable_melody = 1;
        ASSERT_EQ(load_band_style_into_song(song(), g_settings_values.band_style_path + "Rock Straight.bsty", 0,
                                            options, nullptr),
                  1);
        // Kept as an id and not as a pointer, so choose_player finds the band style afresh even if
        // the list has changed since.
        shipped_band = song().m_isr_song->band_styles.back().id;
        // The drum fill player needs a fill in the song to compose, otherwise its sample would
        // leave no notes to count.
        song().set_drum_fill(song().m_time_sig_list.measure_to_clocks(3), DRUM_FILL_FULL_MEASURE, 0);
        g_settings_values.composer_replay_after_compose = 0;
    }
    // The band's musician of the composer type becomes the one the pages open on.
    void choose_player(int composer) {
        // Reset first, so that a composer type missing from the band ends in the ASSERT and does
        // not leave the previous case's player in place.
        player = nullptr;
        for (MUSICIAN_STYLE& p : song().find_band_style(shipped_band)->musicians)
            if (p.composer_type == composer) player = &p;
        ASSERT_NE(player, nullptr);
    }
    // The track the player composes onto (drum fills share the song's one).
    CSongTrack* player_track() {
        return m().composer_type == COMPOSER_DRUM_FILL ? song().m_tracks.find_drum_fill_track(false)
                                                       : song().find_track_by_id(m().track_id);
    }
    // Counts the note-on events on the player's track. A track that does not exist yet counts as
    // 0, so the function can be polled while composing is still under way.
    int notes_on_track() {
        const CSongTrack* t = player_track();
        int n = 0;
        for (uint32_t i = 0; t && i < t->m_event_list.count(); ++i) n += is_note_on_status(t->m_event_list[i].status);
        return n;
    }
    uint32_t shipped_band = 0;
};

// For each composer type the dialog must preselect that type's folder, a swing sample must write
// notes on the player's own track, and OK must then add a single groove.
TEST_F(ShippedGrooves, EachComposerFindsItsFolderWithTheFeelsFoldedAndASampleComposesOnItsTrack) {
    struct Case {
        int composer;
        const char* folder;
        const char* row;
    };
    const Case cases[] = {
        {COMPOSER_DRUMS, "Drums - Beats", "-- Rock Kick Snare 8ths"},
        {COMPOSER_BASS, "Bass Players", "-- Bass Funk 16ths"},
        {COMPOSER_RHYTHM, "Rhythm Players", "-- Piano Eighth Pulse"},
        {COMPOSER_MELODY, "Melody Players", "-- Sax Eighth Lines"},
        {COMPOSER_DRUM_FILL, "Drums - Fills", "-- Snare Roll 16ths"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        choose_player(c.composer);
        const std::size_t before = m().grooves.count();
        std::vector<std::string> files;
        // stem() drops the last extension only, so "X.swing.vsty" is kept as "X.swing" and the
        // feel can still be told from the name.
        for (const auto& e : fs::directory_iterator(fs::path(g_settings_values.groove_style_path) / c.folder))
            files.push_back(e.path().stem().string());
        std::vector<std::string> shown;
        // Starts at -1, so the check for more than 0 also fails if the callback did not get as far
        // as counting.
        int sampled = -1;
        add_new(false, [&](CLoadGroovesDlg* d) {
            EXPECT_EQ(selected(d->folder_list()), std::vector<std::string>{c.folder});
            shown = rows(d->item_list());
            choose(d->item_list(), {c.row});
            pick(d, LG_FEEL_ID, LOAD_FEEL_SWING);
            // Whatever an earlier sample composed there goes first.
            if (CSongTrack* t = player_track()) t->m_event_list.remove_range(0, UINT32_MAX - 1, true);
            d->item<CShadedButton>(LG_SAMPLE_ID)->click();
            gui_test::pump_until([&] { return notes_on_track() > 0; }, 5000);
            sampled = notes_on_track();
            // Pressed with the sample still loaded. The count of one more groove below shows that
            // the sample does not stay beside the loaded one.
            d->item<CShadedButton>(IDOK)->click();
            return d->GetReturnCode();
        });
        // Every file is a row or a feel of one; the rows are plain titles.
        EXPECT_GE(shown.size(), 6u);
        // Fewer rows than files means that at least some feel variants were folded into the row of
        // their plain title.
        EXPECT_LT(shown.size(), files.size());
        for (const std::string& file : files) {
            // Cuts the name at ".swing", so "X.swing" and "X.swing.6-8" would both give "X".
            // Without that text find returns npos, and substr keeps the whole name.
            const std::string plain = file.substr(0, file.find(".swing"));
            EXPECT_NE(std::find(shown.begin(), shown.end(), plain), shown.end()) << file;
        }
        for (const std::string& row : shown) EXPECT_EQ(row.find(".swing"), std::string::npos) << row;
        EXPECT_GT(sampled, 0);
        ASSERT_EQ(m().grooves.count(), before + 1);
        EXPECT_EQ(std::string(m().grooves[before].name), std::string(c.row) + ".swing");
    }
}

}  // namespace
