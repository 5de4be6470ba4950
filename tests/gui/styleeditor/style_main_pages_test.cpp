// The main pages of band styles, musicians and riffs and the riff's revoicing page,
// reached as a user does (a node clicked, a header-bar tab pressed), with the Effects
// and Set Riff Length dialogs they open.
#include "core/app/preferences.h"
#include "gui/app/preferences_command.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/document/CHintObject.h"
#include "gui/controls/CNoteLengthCombo.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/controls/CValueEdit.h"
#include "core/midi/style_patches.h"
#include "core/model/event_maker.h"
#include "core/song/CSongTrack.h"
#include "core/song/CTrackList.h"
#include "style_editor_fixture.h"
#include "gui/styleeditor/CBenderProfileDlg.h"
#include "gui/styleeditor/CEditBandStyleForm.h"
#include "gui/styleeditor/CEditMusicianForm.h"
#include "gui/styleeditor/CEditRiffForm.h"
#include "gui/styleeditor/CEditRiffRevoicingForm.h"
#include "gui/styleeditor/CSetRiffLengthDlg.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>

namespace {

// Every hint the document sends.
class HintRecorder : public wxView {
public:
    void OnDraw(wxDC*) override {}
    // wxDocument::UpdateAllViews calls this on each attached view, so the numbers pile up in
    // sending order. Nothing clears them: saw() answers for the whole time since the recorder was
    // attached, and a repeated hint is kept twice.
    void OnUpdate(wxView*, wxObject* hint) override { hints.push_back(CHintObject::number_of(hint)); }
    bool saw(int hint) const { return std::find(hints.begin(), hints.end(), hint) != hints.end(); }
    std::vector<int> hints;
};

// Shared steps for the page tests. A test first puts the store into the state it needs, then opens
// the editor with open_with_ctrl_3, fetches a page with page_of and works its controls through the
// helpers below. Results are checked mostly in the store itself and not only in the controls,
// since the pages write their changes straight into it.
class StyleMainPages : public StyleEditor {
protected:
    // SetDocument also adds the view to the document's list of views, which is how the hints reach
    // it. Attach it just before the step under test, so that hints from opening or selecting are
    // not counted.
    HintRecorder* record_hints() {
        auto* recorder = new HintRecorder;
        recorder->SetDocument(doc);
        return recorder;
    }
    // Selects the tree node and then the tab; a negative tab leaves the choice of tab to the
    // editor. A function that returns a value cannot use ASSERT_NE, so a wrong page type gives a
    // null pointer here and each caller has to assert on it before use.
    template <class PAGE>
    PAGE* page_of(std::uint32_t id, int tab) {
        click_node(id);
        if (tab >= 0) click_tab(tab);
        auto* page = dynamic_cast<PAGE*>(view->page());
        EXPECT_NE(page, nullptr);
        return page;
    }
    // A click in the middle of the control's left end (a check box's box).
    void click_box(CStylePage* page, int id) {
        wxWindow* w = page->find_item(id);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // own checks still run afterwards.
        ASSERT_TRUE(w && w->IsShown());
        const wxRect r = w->GetRect();
        // GetRect is in the page's coordinates, which is why the click goes to the page. A control
        // at x 10, y 20 that is 16 high is clicked at (16, 28). The same point also lies on a push
        // button, so click_for_dialog can share this.
        click_at(page, wxPoint(r.x + 6, r.y + r.height / 2));
    }
    // Keys typed at the end of the edit's text, which starts as `start`.
    void type_into(CStylePage* page, int id, const std::string& start, const std::string& keys) {
        // A number field wraps its text control in a CValueEdit, while a description is a bare
        // wxTextCtrl; either kind of id may be passed.
        wxTextCtrl* text = page->item<CValueEdit>(id) ? page->item<CValueEdit>(id)->text_ctrl() : page->item<wxTextCtrl>(id);
        ASSERT_NE(text, nullptr);
        // ChangeValue sends no text event, so `start` by itself is not stored. Only the typed keys
        // make the page store something.
        text->ChangeValue(wxString::FromUTF8(start));
        text->SetFocus();
        // Taking the focus may select the whole text, and the first key would then replace `start`
        // instead of extending it.
        text->SetInsertionPointEnd();
        gui_test::pump_until_idle();
        gui_test::type_keys(keys, 20);
        gui_test::pump_until_idle();
    }
    // A row chosen in a list, as the list reports the user's choice.
    void choose(CStylePage* page, int id, int row) {
        auto* combo = page->item<CColorComboBox>(id);
        ASSERT_NE(combo, nullptr);
        // SetSelection sends no event either, so the command event is sent by hand for the page to
        // react. Rows count from 0.
        combo->SetSelection(row);
        gui_test::send_command(combo, wxEVT_COMBOBOX, row);
        gui_test::pump_until_idle();
    }
    bool shown(CStylePage* page, int id) { return page->find_item(id)->IsShown(); }
    bool enabled(CStylePage* page, int id) { return page->find_item(id)->IsEnabled(); }
    void place(const BAND_STYLE& b) {
        EVENT32 ev{};
        ev.status = EV_BAND_STYLE;
        set_event_id(ev, b.id);
        song().m_band_style_list.insert(ev, true);
    }
    // A click on a page's push button whose modal dialog `answer` handles.
    template <class DLG>
    void click_for_dialog(CStylePage* page, int button, std::function<int(DLG*)> answer) {
        // The hook catches the modal dialog before it starts its own loop and passes it to
        // `answer`, whose return value becomes the result the page sees. An answer that presses OK
        // must therefore return IDOK too. The test fails if no such dialog opens.
        wxTEST_DIALOG(click_box(page, button), gui_test::Answering<DLG>(std::move(answer)));
    }
    // Handles the button event directly, without the mouse or the event queue. It works on a
    // dialog that is not on screen, and the effect can be checked on the very next line.
    static void press(wxDialog* dlg, int id) {
        wxWindow* button = dlg->FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
};

TEST_F(StyleMainPages, BandStylePageStoresEveryChangeAtOnce) {
    // No band style has this id, so the fill list falls back to "None". The denominator 1 is not
    // offered either and shows as "16". Both oddities stay in the store until the first change.
    band(0).fill_band_style_id = 999999;   // a band style deleted since
    band(0).time_sig_denominator = 1;
    band(0).flags = BAND_IS_ENDING;
    open_with_ctrl_3();
    auto* page = page_of<CEditBandStyleForm>(band(0).id, -1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shown_page(), STYLE_PAGE::BAND_STYLE_MAIN);
    // Opening marks nothing; the hidden controls hold the ending flag and "None".
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(shown(page, BAND_FORM_FILL_ID));
    EXPECT_FALSE(shown(page, BAND_FORM_IS_ENDING_ID));
    EXPECT_EQ(page->item<CColorComboBox>(BAND_FORM_FILL_ID)->get_selected_text(), "None");
    EXPECT_EQ(page->item<CColorComboBox>(BAND_FORM_DENOMINATOR_ID)->get_selected_text(), "16");

    // One tick writes the whole form back, including its hidden controls. That is why the lost
    // fill id becomes 0 and the denominator 1 becomes 16 in the same step, while the ending flag
    // must come through unharmed.
    click_box(page, BAND_FORM_CONVERT_MAJOR_ID);
    ASSERT_TRUE(gui_test::pump_until([&] { return (band(0).flags & BAND_MAJOR_TO_DOMINANT) != 0; }));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(band(0).fill_band_style_id, 0u);
    EXPECT_EQ(band(0).time_sig_denominator, 16);
    EXPECT_TRUE(band(0).flags & BAND_IS_ENDING);

    // Each keystroke stores the tempo, within 20..300.
    type_into(page, BAND_FORM_TEMPO_ID, "3", "5");
    EXPECT_EQ(band(0).tempo, 35);
    // The typed text reads 350, which is held to 300. In the next step a lone 5 is raised to 20,
    // so a half-typed tempo is stored as a legal one.
    type_into(page, BAND_FORM_TEMPO_ID, "35", "0");
    EXPECT_EQ(band(0).tempo, 300);
    type_into(page, BAND_FORM_TEMPO_ID, "", "5");
    EXPECT_EQ(band(0).tempo, 20);

    // Rows of the two lists and the measure length they must give. A quarter note is 120 clocks
    // and an eighth 60, so row 5 (6) over row 2 (8) is 6 * 60 = 360, 3/4 is 3 * 120 = 360, and 7/8
    // is 7 * 60 = 420.
    struct SIG {
        int numerator_row, denominator_row;
        unsigned clocks;
    };
    for (const SIG& s : {SIG{5, 2, 360}, SIG{2, 1, 360}, SIG{6, 2, 420}}) {
        choose(page, BAND_FORM_NUMERATOR_ID, s.numerator_row);
        choose(page, BAND_FORM_DENOMINATOR_ID, s.denominator_row);
        // Checked only after both choices, because in between the store holds a mixed signature:
        // going from 6/8 to 3/4 passes through 3/8.
        EXPECT_EQ(band(0).measure_clocks, s.clocks);
    }
    EXPECT_EQ(band(0).time_sig_numerator, 7);

    // "Use tempo:" ticked takes the focus to the tempo; cleared, it leaves it.
    page->item<wxTextCtrl>(BAND_FORM_DESCRIPTION_ID)->SetFocus();
    // The focus was parked in the description first, so finding it in the tempo afterwards proves
    // that the tick moved it.
    click_box(page, BAND_FORM_USE_TEMPO_ID);
    ASSERT_TRUE(gui_test::pump_until([&] { return band(0).use_tempo == 1; }));
    auto* tempo = page->item<CValueEdit>(BAND_FORM_TEMPO_ID)->text_ctrl();
    EXPECT_EQ(wxWindow::FindFocus(), tempo);
    long from = 0, to = 0;
    tempo->GetSelection(&from, &to);
    // The selection is as long as the text, so the next key typed replaces the old tempo.
    EXPECT_EQ(to - from, tempo->GetLastPosition());
    page->item<wxTextCtrl>(BAND_FORM_DESCRIPTION_ID)->SetFocus();
    click_box(page, BAND_FORM_USE_TEMPO_ID);
    ASSERT_TRUE(gui_test::pump_until([&] { return band(0).use_tempo == 0; }));
    EXPECT_NE(wxWindow::FindFocus(), tempo);
    type_into(page, BAND_FORM_DESCRIPTION_ID, "", "Slow");
    EXPECT_STREQ(band(0).description, "Slow");
    gui_test::keep_window_shot(view->GetFrame(), "issue-60-band-style-page");
}

TEST_F(StyleMainPages, DrumFillMusiciansShowTheirTrackAndHideWhatTheyLack) {
    musician(0, 0).composer_type = COMPOSER_DRUM_FILL;
    musician(0, 1).composer_type = COMPOSER_DRUM_FILL;
    // The index counts from 0, so this is the track the page calls 12. Kind and name are both set
    // before the editor opens, so that the page has a drum fill track to report.
    CSongTrack& fills = *song().m_tracks.get_at(11);
    fills.m_kind = TRACK_KIND_STYLE;
    fills.m_name = DRUM_FILL_TRACK_NAME;
    open_with_ctrl_3();
    auto* page = page_of<CEditMusicianForm>(musician(0, 0).id, MUSICIAN_PAGE_MAIN);
    ASSERT_NE(page, nullptr);
    auto text = [&](CStylePage* p) { return p->item<wxStaticText>(MUSICIAN_FORM_TRACK_TEXT_ID)->GetLabel().utf8_string(); };
    EXPECT_EQ(text(page), "Assigned to track 12: Drum Fills");
    // A drum fill musician has neither the melodic options nor the drum note and effects, but the
    // composer list must stay, as it is the way back to another type.
    for (int id : {MUSICIAN_FORM_ALIGN_ID, MUSICIAN_FORM_LEADINS_ID, MUSICIAN_FORM_NO_DRUM_FILLS_ID, MUSICIAN_FORM_RING_ID,
                   MUSICIAN_FORM_MAIN_MELODY_ID, MUSICIAN_FORM_WILDCARDS_ID, MUSICIAN_FORM_TRANSPOSE_ID,
                   MUSICIAN_FORM_SUB_PATTERN_ID, MUSICIAN_FORM_TRANSPOSE_LABEL_ID, MUSICIAN_FORM_SUB_PATTERN_LABEL_ID,
                   MUSICIAN_FORM_EFFECTS_ID, MUSICIAN_FORM_DRUM_NOTE_ID, MUSICIAN_FORM_DRUM_NOTE_LABEL_ID})
        EXPECT_FALSE(shown(page, id)) << id;
    EXPECT_TRUE(shown(page, MUSICIAN_FORM_COMPOSER_ID));

    // The second drum fill musician of the same band style: the track goes to the first one only,
    // and the text has to say why.
    page = page_of<CEditMusicianForm>(musician(0, 1).id, -1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text(page), "Not assigned to a track because only the 1st drum fill musician is used");
    // A bass of a band style on no measure.
    page = page_of<CEditMusicianForm>(musician(1, 0).id, -1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text(page), "Not assigned to a track because the band style is not assigned to a measure");
    EXPECT_TRUE(shown(page, MUSICIAN_FORM_WILDCARDS_ID));
    EXPECT_FALSE(shown(page, MUSICIAN_FORM_DRUM_NOTE_ID));
    // Three musicians were looked at and none edited, so showing a page must not store anything.
    EXPECT_FALSE(doc->IsModified());
    gui_test::keep_window_shot(view->GetFrame(), "issue-60-musician-page");
}

TEST_F(StyleMainPages, ComposerTypeChangesMakeThePageAnew) {
    MUSICIAN_STYLE& drums = musician(0, 0);
    drums.composer_type = COMPOSER_DRUMS;
    // Note 84 is listed as "Bell Tree". The number is checked again after the composer type
    // changes, when the page no longer shows a control for it.
    drums.force_drum_note = 84;
    // Neither value is what a drum fill musician ends up with, so the reset to track 0 and Compose
    // mode further down is visible.
    musician(0, 1).track_id = 5;
    musician(0, 1).track_mode = TRACK_MODE_KEEP;
    open_with_ctrl_3();
    auto* page = page_of<CEditMusicianForm>(drums.id, MUSICIAN_PAGE_MAIN);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->item<CColorComboBox>(MUSICIAN_FORM_DRUM_NOTE_ID)->get_selected_text(), "Bell Tree");
    EXPECT_FALSE(shown(page, MUSICIAN_FORM_WILDCARDS_ID));

    // Drums to Bass: the forced note stays, the drum sound list goes with the new page.
    choose(page, MUSICIAN_FORM_COMPOSER_ID, COMPOSER_BASS);
    // The change of type replaces the page object. The old pointer serves only for this
    // comparison; from here on the page has to be fetched again, or the checks would touch a page
    // that is gone.
    ASSERT_TRUE(gui_test::pump_until([&] { return view->page() != page; }));
    EXPECT_EQ(drums.composer_type, COMPOSER_BASS);
    EXPECT_EQ(drums.force_drum_note, 84);
    EXPECT_TRUE(doc->IsModified());
    page = dynamic_cast<CEditMusicianForm*>(view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(shown(page, MUSICIAN_FORM_DRUM_NOTE_ID));
    EXPECT_TRUE(shown(page, MUSICIAN_FORM_WILDCARDS_ID));

    // Bass to Drum Fill: no track, Compose mode, the tracks told, and the page of a
    // drum-fill musician.
    page = page_of<CEditMusicianForm>(musician(0, 1).id, -1);
    ASSERT_NE(page, nullptr);
    // Attached after the node click, so the content hint must come from the composer choice that
    // follows.
    HintRecorder* recorder = record_hints();
    choose(page, MUSICIAN_FORM_COMPOSER_ID, COMPOSER_DRUM_FILL);
    EXPECT_TRUE(recorder->saw(HINT_STYLE_CONTENT_CHANGED));
    ASSERT_TRUE(gui_test::pump_until([&] { return view->page() != page; }));
    EXPECT_EQ(musician(0, 1).track_id, 0u);
    EXPECT_EQ(musician(0, 1).track_mode, TRACK_MODE_COMPOSE);
    // The new page opens on the same tab as the one it replaces.
    EXPECT_EQ(shown_page(), STYLE_PAGE::MUSICIAN_MAIN);
    page = dynamic_cast<CEditMusicianForm*>(view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(shown(page, MUSICIAN_FORM_EFFECTS_ID));
}

TEST_F(StyleMainPages, APreferencesChangeShowsOnTheMusicianPage) {
    g_settings_values.style_editor_set_musician_name_when_selecting_style_patch = 1;
    open_with_ctrl_3();
    auto* page = page_of<CEditMusicianForm>(musician(0, 0).id, MUSICIAN_PAGE_MAIN);
    ASSERT_NE(page, nullptr);
    auto* box = page->item<wxCheckBox>(MUSICIAN_FORM_SET_NAME_ID);
    EXPECT_TRUE(box->GetValue());
    // Preferences closed with the setting off: the open page shows it at once.
    g_settings_values.style_editor_set_musician_name_when_selecting_style_patch = 0;
    // The box was built from the old value of the setting. This call is the route by which the
    // closed Preferences dialog reaches pages that are already open.
    apply_preferences_changes(PREFERENCES_CHANGES{});
    gui_test::pump_until_idle();
    EXPECT_FALSE(box->GetValue());
    // The setting belongs to the program and not to the song, so the song stays unmarked.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(StyleMainPages, MusicianStylePatchTransposeAndEffects) {
    // The patch table is global. The copy is put back once the patch part of the test is over.
    STYLE_PATCH_TABLE saved_patches = g_style_patch_table;
    g_style_patch_table.allocate();
    for (const char* name : {"Finger Bass", "Cowbell", "Banjo Roll"}) {
        STYLE_PATCH& p = g_style_patch_table.records[g_style_patch_table.count++];
        std::strcpy(p.name, name);
        // Cowbell gets the same type as Finger Bass, so only its name can be what keeps it out of
        // the list below.
        p.instrument_type = std::strcmp(name, "Banjo Roll") == 0 ? 11 : 3;
    }
    g_settings_values.style_editor_set_musician_name_when_selecting_style_patch = 1;
    MUSICIAN_STYLE& m = musician(0, 0);
    std::strcpy(m.style_patch, "Finger Bass");
    open_with_ctrl_3();
    auto* page = page_of<CEditMusicianForm>(m.id, MUSICIAN_PAGE_MAIN);
    ASSERT_NE(page, nullptr);
    auto* patches = page->item<CColorComboBox>(MUSICIAN_FORM_PATCH_ID);
    ASSERT_EQ(patches->GetCount(), 2u);   // no drum sound names
    EXPECT_EQ(patches->get_selected_text(), "Finger Bass");

    // With the setting on the musician and its node take the patch's name ...
    HintRecorder* recorder = record_hints();
    // With Cowbell left out, row 1 is Banjo Roll and row 0 Finger Bass: the rows follow the
    // table's order and not the alphabet.
    choose(page, MUSICIAN_FORM_PATCH_ID, 1);
    EXPECT_TRUE(recorder->saw(HINT_MUSICIAN_NAME_CHANGED));
    EXPECT_STREQ(m.style_patch, "Banjo Roll");
    EXPECT_STREQ(m.name, "Banjo Roll");
    const wxTreeItemId node = view->find_item_by_id(m.id);
    EXPECT_EQ(tree()->GetItemText(node), "Banjo Roll");
    EXPECT_EQ(tree()->GetItemImage(node), musician_image_index("Banjo Roll"));
    EXPECT_TRUE(doc->IsModified());
    // ... with it off only the picture follows the patch.
    click_box(page, MUSICIAN_FORM_SET_NAME_ID);
    ASSERT_TRUE(gui_test::pump_until(
        [] { return g_settings_values.style_editor_set_musician_name_when_selecting_style_patch == 0; }));
    // Back to the first patch. The name stays "Banjo Roll" from the earlier choice, so stored
    // patch and name now differ and the tree's picture must come from the patch.
    choose(page, MUSICIAN_FORM_PATCH_ID, 0);
    EXPECT_STREQ(m.style_patch, "Finger Bass");
    EXPECT_STREQ(m.name, "Banjo Roll");
    EXPECT_EQ(tree()->GetItemText(node), "Banjo Roll");
    EXPECT_EQ(tree()->GetItemImage(node), musician_image_index("Finger Bass"));
    g_style_patch_table = saved_patches;

    // Every keystroke stores what Transpose reads, within a signed byte.
    type_into(page, MUSICIAN_FORM_TRANSPOSE_ID, "", "20");
    EXPECT_EQ(m.transpose, 20);
    // 200 is held to 127. Merely cut to a signed byte it would read -56, and the -300 below would
    // become -44 instead of -128.
    type_into(page, MUSICIAN_FORM_TRANSPOSE_ID, "20", "0");
    EXPECT_EQ(m.transpose, 127);
    type_into(page, MUSICIAN_FORM_TRANSPOSE_ID, "", "-300");
    EXPECT_EQ(m.transpose, -128);

    // Effects: Compose writes the profile, Cancel puts it back byte for byte.
    gui_test::LoopbackOutputs outputs;
    // A known value in a field the later steps do not touch. The check after OK uses it to see
    // that the dialog carries it through unchanged.
    m.bender.linear_bend_duration_ms = 250;
    const BENDER_PROFILE before = m.bender;
    // The edits above have marked the song already, so the mark is cleared here to let the dialog
    // steps show their own effect.
    doc->Modify(false);
    click_for_dialog<CBenderProfileDlg>(page, MUSICIAN_FORM_EFFECTS_ID, [&](CBenderProfileDlg* dlg) {
        EXPECT_EQ(dlg->find_item(5032), nullptr);   // the fields nobody edits have no control
        dlg->item<CPercentSlider>(5026)->set_value(77, false);
        // Compose writes the dialog's values into the musician while the dialog is still open, so
        // 77 is visible here although the dialog is about to be cancelled.
        press(dlg, BENDER_COMPOSE_ID);
        EXPECT_EQ(m.bender.slide_into_held_pct, 77);
        return IDCANCEL;
    });
    EXPECT_EQ(std::memcmp(&m.bender, &before, sizeof before), 0);
    // (Composing marked the song; a cancelled dialog alone does not.)
    doc->Modify(false);
    // This time nothing is composed, so the 12 must not reach the musician and the cancelled
    // dialog must leave the song unmarked.
    click_for_dialog<CBenderProfileDlg>(page, MUSICIAN_FORM_EFFECTS_ID, [&](CBenderProfileDlg* dlg) {
        dlg->item<CPercentSlider>(5026)->set_value(12, false);
        return IDCANCEL;
    });
    EXPECT_EQ(std::memcmp(&m.bender, &before, sizeof before), 0);
    EXPECT_FALSE(doc->IsModified());
    // OK keeps the values (and those of the fields without a control) and marks the song.
    click_for_dialog<CBenderProfileDlg>(page, MUSICIAN_FORM_EFFECTS_ID, [&](CBenderProfileDlg* dlg) {
        EXPECT_EQ(gui_test::f1_help_context(dlg), BENDER_HELP_TOPIC);
        dlg->item<CPercentSlider>(5026)->set_value(40, false);
        // A typed 0 lies below the field's range and is stored as 1, as the vibrato depth check
        // below shows.
        dlg->item<CValueEdit>(5053)->text_ctrl()->SetValue("0");
        // The hook took the dialog before it appeared on screen, so it has to be shown for the
        // picture.
        dlg->Show();
        gui_test::display_caught_up();
        gui_test::keep_window_shot(dlg, "issue-60-effects-dialog");
        gui_test::keep_window_shot(dlg, "issue-102-effects-dialog");   // no empty band under Vibrato
        press(dlg, IDOK);
        return IDOK;
    });
    EXPECT_EQ(m.bender.slide_into_held_pct, 40);
    // The unary plus hands the check a promoted copy of the field, a plain number, instead of a
    // reference to the member itself.
    EXPECT_EQ(+m.bender.vibrato_depth, 1);
    EXPECT_EQ(+m.bender.linear_bend_duration_ms, 250u);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(StyleMainPages, BenderSlideRateFollowsTheSettings) {
    open_with_ctrl_3();
    MUSICIAN_STYLE& m = musician(0, 0);
    auto* page = page_of<CEditMusicianForm>(m.id, MUSICIAN_PAGE_MAIN);
    ASSERT_NE(page, nullptr);
    // The limit is set before each opening and the same 150 is entered both times: under a maximum
    // of 200 it is kept, under 100 it is cut to 100.
    for (auto [max, stored] : {std::pair{200, 150u}, {100, 100u}}) {
        g_settings_values.bender_profile_dlg_slide_rate_max = max;
        click_for_dialog<CBenderProfileDlg>(page, MUSICIAN_FORM_EFFECTS_ID, [&](CBenderProfileDlg* dlg) {
            dlg->item<CPercentSlider>(5045)->SetLabel("150");
            press(dlg, IDOK);
            return IDOK;
        });
        EXPECT_EQ(+m.bender.slide_rate_pct, stored) << max;
    }
}

TEST_F(StyleMainPages, RiffMainPageStoresAndRecompiles) {
    RIFF& groove_riff = musician(0, 0).grooves[0].riffs[0];
    groove_riff.start = 480;
    groove_riff.end = 960;
    // Something to compile: a note and the end.
    ASSERT_EQ(song().add_riff_events(&groove_riff, 2), 0);
    groove_riff.events[0] = make_event32(0, EV_NOTE_ON, 60, 100, 240);
    make_end_of_track(groove_riff.events[1], 480);
    groove_riff.compiler_setup.compile_kind = COMPILE_KIND_RAW;
    groove_riff.compiler_setup.compile_flags = CSF_COMPILE_NOTES;
    groove_riff.compiler_setup.pitch_in_motion_clocks = 10;
    open_with_ctrl_3();
    auto* page = page_of<CEditRiffForm>(groove_riff.id, -1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shown_page(), STYLE_PAGE::RIFF_MAIN);
    for (int id : {RIFF_FORM_TRANSITION_ALIGN_ID, RIFF_FORM_TRANSITION_LABEL_ID, RIFF_FORM_TRANSITION_NOTE_ID})
        EXPECT_FALSE(shown(page, id));
    // The musicians of the store are basses.
    EXPECT_FALSE(enabled(page, RIFF_FORM_LOWER_LIMIT_ID));
    EXPECT_FALSE(doc->IsModified());

    // A leadin longer than the start.
    type_into(page, RIFF_FORM_LEADIN_ID, "", "600");
    // The leadin cannot reach back past the beginning, so 600 is cut to the riff's start of 480
    // and leadin_start becomes 480 - 480 = 0. The edit keeps the 600 the user typed; only the
    // stored value is limited.
    EXPECT_EQ(groove_riff.leadin_length, 480u);
    EXPECT_EQ(groove_riff.leadin_start, 0u);
    EXPECT_EQ(page->item<CValueEdit>(RIFF_FORM_LEADIN_ID)->text_ctrl()->GetValue(), "600");
    EXPECT_TRUE(doc->IsModified());
    // 8 bits would keep 44 of 300; the edit's range keeps 24.
    type_into(page, RIFF_FORM_BENDER_RANGE_ID, "", "300");
    EXPECT_EQ(groove_riff.bender_range, 24);

    // The reference root: an uncompiled riff is only marked; the same root changes nothing.
    groove_riff.flags1 &= static_cast<std::uint8_t>(~RIFF_F1_COMPILED);
    // An uncompiled riff must not be compiled by a new root, so its number of events has to stay
    // as it is.
    const std::uint16_t events_before = groove_riff.event_count();
    choose(page, RIFF_FORM_ROOT_ID, 4);
    EXPECT_EQ(groove_riff.ref_root, 4);
    EXPECT_FALSE(groove_riff.flags1 & RIFF_F1_COMPILED);
    EXPECT_EQ(groove_riff.event_count(), events_before);
    EXPECT_TRUE(shown(page, RIFF_FORM_NOT_COMPILED_ID));
    groove_riff.flags1 |= RIFF_F1_COMPILED;
    // Root 4 is already stored, so choosing it again is no change and the flag set by hand just
    // above survives.
    choose(page, RIFF_FORM_ROOT_ID, 4);
    EXPECT_TRUE(groove_riff.flags1 & RIFF_F1_COMPILED);
    // ... a compiled riff compiles again at once.
    groove_riff.flags1 &= static_cast<std::uint8_t>(~RIFF_F1_NOT_SAVED);
    // 7 differs from the stored 4, so this one counts as a change. The flag is set again at the
    // end because the riff has been compiled anew, and the "not compiled" text stays hidden.
    choose(page, RIFF_FORM_ROOT_ID, 7);
    EXPECT_EQ(groove_riff.ref_root, 7);
    EXPECT_TRUE(groove_riff.flags1 & RIFF_F1_COMPILED);
    EXPECT_FALSE(shown(page, RIFF_FORM_NOT_COMPILED_ID));

    // Solo: the page's box sets the flag; a solo the tree set meanwhile survives other edits.
    click_box(page, RIFF_FORM_SOLO_ID);
    ASSERT_TRUE(gui_test::pump_until([&] { return (groove_riff.flags2 & RIFF_F2_SOLO) != 0; }));
    // Clears the flag behind the page's back, as the tree would, while the page's Solo box is
    // still ticked. The click on the blues box then stores the page, and that must not bring the
    // outdated solo back.
    groove_riff.flags2 &= static_cast<std::uint8_t>(~RIFF_F2_SOLO);
    click_box(page, RIFF_FORM_BLUES_ID);
    ASSERT_TRUE(gui_test::pump_until([&] { return (groove_riff.flags3 & RIFF_F3_BLUES) != 0; }));
    EXPECT_FALSE(groove_riff.flags2 & RIFF_F2_SOLO);
    gui_test::keep_window_shot(view->GetFrame(), "issue-60-riff-page");

    // A transition's riff shows its alignment.
    page = page_of<CEditRiffForm>(musician(0, 0).transitions[0].riffs[0].id, -1);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shown(page, RIFF_FORM_TRANSITION_ALIGN_ID));
    // The same control was hidden for the groove's riff above; here it is shown and its number
    // goes to the transition's riff.
    type_into(page, RIFF_FORM_TRANSITION_ALIGN_ID, "", "240");
    EXPECT_EQ(musician(0, 0).transitions[0].riffs[0].trans_alignment_clocks, 240u);
}

TEST_F(StyleMainPages, AnEmptiedNumberShowsTheMessageAndStoresTheRest) {
    open_with_ctrl_3();
    RIFF& r = musician(0, 0).grooves[0].riffs[0];
    r.start = 960;
    r.end = 1920;
    auto* page = page_of<CEditRiffForm>(r.id, -1);
    ASSERT_NE(page, nullptr);
    std::string shown_text;
    auto* start = page->item<CValueEdit>(RIFF_FORM_START_ID)->text_ctrl();
    // SetValue, unlike ChangeValue, sends a text event, so emptying the field makes the page try
    // to store it and the message appears inside this very call.
    wxTEST_DIALOG(start->SetValue(""), gui_test::Answering<wxMessageDialog>([&](wxMessageDialog* box) {
                      shown_text = box->GetMessage().utf8_string();
                      return wxID_OK;
                  }));
    EXPECT_EQ(shown_text, "Please enter a positive integer.");
    // The emptied start keeps its old value instead of turning into 0, and the end stays with it.
    EXPECT_EQ(r.start, 960u);
    EXPECT_EQ(r.end, 1920u);
}

TEST_F(StyleMainPages, SetRiffLengthTurnsMeasuresIntoClocks) {
    band(0).time_sig_numerator = 4;
    band(0).time_sig_denominator = 4;
    RIFF& r = musician(0, 0).grooves[0].riffs[0];
    r.start = 0;
    r.end = 960;
    open_with_ctrl_3();
    auto* page = page_of<CEditRiffForm>(r.id, -1);
    ASSERT_NE(page, nullptr);
    auto measures_of = [](CSetRiffLengthDlg* dlg) {
        return dlg->item<wxTextCtrl>(RIFF_LENGTH_MEASURES_ID)->GetValue().utf8_string();
    };
    // Cancel: nothing changes.
    click_for_dialog<CSetRiffLengthDlg>(page, RIFF_FORM_SET_LENGTH_ID, [&](CSetRiffLengthDlg* dlg) {
        // 960 clocks at 480 to a 4/4 measure are 2 measures, shown with three decimals.
        EXPECT_EQ(measures_of(dlg), "2.000");
        EXPECT_EQ(gui_test::f1_help_context(dlg), SET_RIFF_LENGTH_HELP_TOPIC);
        // Three measures would be 1440 clocks; after Cancel the end must still be 960.
        dlg->item<wxTextCtrl>(RIFF_LENGTH_MEASURES_ID)->SetValue("3");
        return IDCANCEL;
    });
    EXPECT_EQ(r.end, 960u);
    EXPECT_FALSE(doc->IsModified());

    // Empty text is refused; 2.5 measures of 4/4 are 1200 clocks, and the page is made anew.
    click_for_dialog<CSetRiffLengthDlg>(page, RIFF_FORM_SET_LENGTH_ID, [&](CSetRiffLengthDlg* dlg) {
        dlg->item<wxTextCtrl>(RIFF_LENGTH_MEASURES_ID)->SetValue("");
        std::string box_text;
        // A second hook inside the first: the message box opens while the length dialog is still
        // being answered, and the inner hook takes it.
        wxTEST_DIALOG(press(dlg, IDOK), gui_test::Answering<wxMessageDialog>([&](wxMessageDialog* box) {
                          box_text = box->GetMessage().utf8_string();
                          return wxID_OK;
                      }));
        EXPECT_EQ(box_text, "Please enter a positive integer.");
        // The refusal must not close the dialog. Caught by the hook it has not entered its modal
        // loop, so it need not be on screen at this point.
        EXPECT_TRUE(dlg->IsShown() || !dlg->IsModal());
        dlg->item<wxTextCtrl>(RIFF_LENGTH_MEASURES_ID)->SetValue("2.5");
        dlg->Show();
        gui_test::display_caught_up();
        gui_test::keep_window_shot(dlg, "issue-60-set-riff-length");
        press(dlg, IDOK);
        return IDOK;
    });
    EXPECT_EQ(r.end, 1200u);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(gui_test::pump_until([&] { return view->page() != page; }));
    page = dynamic_cast<CEditRiffForm*>(view->page());
    ASSERT_NE(page, nullptr);
    // The new page is built from the changed riff, so its length field reads 1200 without further
    // input.
    EXPECT_EQ(page->item<CValueEdit>(RIFF_FORM_LENGTH_ID)->text_ctrl()->GetValue(), "1200");

    // 6/8 and 12/8 chosen in the dialog; 1000 clocks read 2.083 and come back as 1000.
    struct CASE {
        // Rows count from 0: 5 and 11 are 6 and 12, over 8. One measure is then 6 * 60 = 360 or 12
        // * 60 = 720 clocks. A clocks value of 0 marks the case in which the dialog is confirmed
        // just as it opens, and its rows and text are not used.
        int numerator_row, denominator_row;
        const char* typed;
        unsigned clocks;
    };
    for (const CASE& c : {CASE{5, 2, "1", 360}, CASE{11, 2, "1", 720}, CASE{3, 1, "1000", 0}}) {
        // The riff starts at 0, so an end of 1000 is also its length.
        r.end = c.clocks ? r.end : 1000;
        click_for_dialog<CSetRiffLengthDlg>(page, RIFF_FORM_SET_LENGTH_ID, [&](CSetRiffLengthDlg* dlg) {
            if (c.clocks) {
                dlg->item<CColorComboBox>(RIFF_LENGTH_NUMERATOR_ID)->SetSelection(c.numerator_row);
                dlg->item<CColorComboBox>(RIFF_LENGTH_DENOMINATOR_ID)->SetSelection(c.denominator_row);
                dlg->item<wxTextCtrl>(RIFF_LENGTH_MEASURES_ID)->SetValue(c.typed);
            } else {
                // 1000 / 480 is 2.0833, so the dialog has gone back to the band style's 4/4 and
                // not kept the 12/8 of the case before. The shown 2.083 gives 2.083 * 480 =
                // 999.84, which must round to 1000 for the riff to keep its length.
                EXPECT_EQ(measures_of(dlg), "2.083");
            }
            press(dlg, IDOK);
            return IDOK;
        });
        EXPECT_EQ(r.end, c.clocks ? c.clocks : 1000u);
        // OK replaces the page even when the length comes out the same, so each round has to fetch
        // the new one before the next click.
        ASSERT_TRUE(gui_test::pump_until([&] { return view->page() != page; }));
        page = dynamic_cast<CEditRiffForm*>(view->page());
        ASSERT_NE(page, nullptr);
    }

    // A band style in 5/1 opens the dialog on "5" and "16".
    band(0).time_sig_numerator = 5;
    band(0).time_sig_denominator = 1;
    click_for_dialog<CSetRiffLengthDlg>(page, RIFF_FORM_SET_LENGTH_ID, [&](CSetRiffLengthDlg* dlg) {
        EXPECT_EQ(dlg->item<CColorComboBox>(RIFF_LENGTH_NUMERATOR_ID)->get_selected_text(), "5");
        // The list has no 1, and the dialog falls back to "16" just as the band style page does.
        EXPECT_EQ(dlg->item<CColorComboBox>(RIFF_LENGTH_DENOMINATOR_ID)->get_selected_text(), "16");
        return IDCANCEL;
    });
}

TEST_F(StyleMainPages, RevoicingPageLimitsAndEnabling) {
    RIFF& r = musician(0, 0).grooves[0].riffs[0];
    r.flags1 |= RIFF_F1_FULL_VOICING;
    // 120 clocks have a name in the list, a quarter note, while 100 have none and are shown as the
    // bare number. The two fields cover both ways of showing a length.
    r.added_duration = 120;
    r.added_strum_spacing = 100;
    open_with_ctrl_3();
    auto* page = page_of<CEditRiffRevoicingForm>(r.id, RIFF_PAGE_REVOICING);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shown_page(), STYLE_PAGE::RIFF_REVOICING);
    EXPECT_EQ(page->item<CNoteLengthCombo>(REVOICING_FORM_DURATION_ID)->GetValue(), "Quarter note");
    EXPECT_EQ(page->item<CNoteLengthCombo>(REVOICING_FORM_STRUM_ID)->GetValue(), "100");
    // A bass's riff: full voicing shown off and disabled, and cleared by the first change.
    EXPECT_FALSE(page->item<wxCheckBox>(REVOICING_FORM_FULL_VOICING_ID)->GetValue());
    EXPECT_FALSE(enabled(page, REVOICING_FORM_FULL_VOICING_ID));
    EXPECT_TRUE(enabled(page, REVOICING_FORM_MAX_NOTES_ID));
    EXPECT_FALSE(doc->IsModified());

    type_into(page, REVOICING_FORM_MAX_NOTES_ID, "", "128");
    // 128 is kept whole here, while the 200 typed into the velocity and expression fields below
    // comes down to 127, the highest value MIDI allows for them.
    EXPECT_EQ(r.revoice_max_notes, 128);
    // Nobody touched the full voicing box. The change of the count stored the whole page, and with
    // it the unticked state the page shows for a bass.
    EXPECT_FALSE(r.flags1 & RIFF_F1_FULL_VOICING);
    EXPECT_TRUE(doc->IsModified());
    for (int id : {REVOICING_FORM_VELOCITY_ID, REVOICING_FORM_START_EXPRESSION_ID, REVOICING_FORM_END_EXPRESSION_ID})
        type_into(page, id, "", "200");
    EXPECT_EQ(r.added_velocity, 127);
    EXPECT_EQ(r.start_expression, 127);
    EXPECT_EQ(r.end_expression, 127);

    // "Disable revoicing" takes the count and both voicing boxes away, and gives them back.
    click_box(page, REVOICING_FORM_NO_REVOICING_ID);
    ASSERT_TRUE(gui_test::pump_until([&] { return (r.flags1 & RIFF_F1_NO_REVOICING) != 0; }));
    for (int id : {REVOICING_FORM_MAX_NOTES_ID, REVOICING_FORM_MAX_NOTES_LABEL_ID, REVOICING_FORM_RINGING_ID,
                   REVOICING_FORM_FULL_VOICING_ID})
        EXPECT_FALSE(enabled(page, id)) << id;
    click_box(page, REVOICING_FORM_NO_REVOICING_ID);
    ASSERT_TRUE(gui_test::pump_until([&] { return (r.flags1 & RIFF_F1_NO_REVOICING) == 0; }));
    // Full voicing is left out of this check, since for a bass it stays disabled with or without
    // revoicing.
    EXPECT_TRUE(enabled(page, REVOICING_FORM_MAX_NOTES_ID));
    EXPECT_TRUE(enabled(page, REVOICING_FORM_RINGING_ID));

    // A note length chosen from the list.
    auto* duration = page->item<CNoteLengthCombo>(REVOICING_FORM_DURATION_ID);
    // Row 0 is the whole note, 4 * 120 = 480 clocks. As with the other lists, setting the row
    // sends no event, so the next line reports the choice.
    duration->SetSelection(0);
    gui_test::send_command(duration, wxEVT_COMBOBOX, 0);
    ASSERT_TRUE(gui_test::pump_until([&] { return r.added_duration == 480; }));
    gui_test::keep_window_shot(view->GetFrame(), "issue-60-revoicing-page");
}

TEST_F(StyleMainPages, FullVoicingOfARhythmRiffDisablesTheCount) {
    // The composer type decides whether full voicing is offered: disabled for the bass in the test
    // above, enabled for a rhythm musician. It has to be set before the page is built.
    musician(0, 0).composer_type = COMPOSER_RHYTHM;
    RIFF& r = musician(0, 0).grooves[0].riffs[0];
    // Starts with the flag off, so the single click below can only turn it on.
    r.flags1 &= static_cast<std::uint8_t>(~RIFF_F1_FULL_VOICING);
    open_with_ctrl_3();
    auto* page = page_of<CEditRiffRevoicingForm>(r.id, RIFF_PAGE_REVOICING);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(enabled(page, REVOICING_FORM_FULL_VOICING_ID));
    click_box(page, REVOICING_FORM_FULL_VOICING_ID);
    ASSERT_TRUE(gui_test::pump_until([&] { return (r.flags1 & RIFF_F1_FULL_VOICING) != 0; }));
    // Full voicing makes the note count and the ringing option meaningless, so they are disabled
    // as soon as the box is ticked, without reopening the page.
    EXPECT_FALSE(enabled(page, REVOICING_FORM_MAX_NOTES_ID));
    EXPECT_FALSE(enabled(page, REVOICING_FORM_MAX_NOTES_LABEL_ID));
    EXPECT_FALSE(enabled(page, REVOICING_FORM_RINGING_ID));
}

}  // namespace
