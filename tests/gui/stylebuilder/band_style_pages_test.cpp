// The Style Builder's first page and band style pages as a user goes through them: the
// start requests other windows leave, Back, a new band style from scratch, editing and
// copying band styles, and the location that sets punch and loop.
#include "style_builder_fixture.h"

#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/controls/CReportListCtrl.h"
#include "gui/controls/CValueEdit.h"
#include "core/document/CUndoManager.h"
#include "core/fileio/style_files.h"
#include "gui/styleeditor/CWizardStyleBandStylePages.h"
#include "gui/styleeditor/CWizardStyle_Main.h"
#include "core/styles/style_item_defaults.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>

namespace {

using u32s = std::vector<uint32_t>;
// Clocks in one measure. Measure n, counted from 1, runs from (n - 1) * 480 to n * 480 - 1, so
// measure 3 is clocks 960 to 1439. The tests' punch and loop ends are such last clocks, hence the
// "- 1" in them.
constexpr uint32_t MEASURE = 480;   // 4/4

// Adds short ways to fill the song and read the controls of the page on show. The control getters
// look the page up anew at each call, since a click may have replaced it. They give null when the
// page has no such control of that type, and the tests use the result unchecked, so check
// page_code() first.
class BandStylePages : public StyleBuilderTest {
protected:
    CSong& song() { return doc->song(); }
    // Appends one band style, names it and returns its id, by which the tests refer to it from
    // then on. The new one is taken from the back of the list. The check is an EXPECT because a
    // gtest ASSERT cannot stand in a function that returns a value.
    uint32_t add_band_style(CSong& s, const char* name, int numerator = 4) {
        EXPECT_EQ(s.add_band_styles(1), 0);
        BAND_STYLE& b = s.m_isr_song->band_styles.back();
        set_style_text(b.name, name);
        b.time_sig_numerator = static_cast<uint8_t>(numerator);
        return b.id;
    }
    // Takes the measure as the user counts it, from 1: measure 5 becomes clock 4 * 480 = 1920.
    // Entries are appended, and the tests place them in rising order of measure. The end of the
    // track is put right after each one.
    void place(int measure, uint32_t id) {
        song().m_band_style_list.append_band_style(uint32_t(measure - 1) * MEASURE, id);
        song().m_band_style_list.fix_end_of_track();
    }
    uint16_t band_style_count() { return song().m_isr_song->band_style_count(); }
    std::string text(int id) { return page()->find_item(id)->GetLabel().utf8_string(); }
    wxChoice* choice(int id) { return dynamic_cast<wxChoice*>(page()->FindWindow(id)); }
    CValueEdit* value_edit(int id) { return dynamic_cast<CValueEdit*>(page()->FindWindow(id)); }
    CReportListCtrl* list() { return dynamic_cast<CReportListCtrl*>(page()->FindWindow(SB_BAND_STYLE_LIST_ID)); }
    // The list's first two columns as text, row by row: the band style's name, then its measures
    // on the edit page or its song's title on the copy page.
    std::vector<std::pair<std::string, std::string>> rows() {
        std::vector<std::pair<std::string, std::string>> out;
        for (long r = 0; r < list()->GetItemCount(); ++r)
            out.emplace_back(list()->GetItemText(r, 0).utf8_string(), list()->GetItemText(r, 1).utf8_string());
        return out;
    }
    // Selects the list's row as a click on it does.
    void select_row(long row) {
        list()->select_only(row);
        // The page hears of the selection through events, so they run before a test looks at the
        // buttons that depend on it.
        gui_test::pump_until_idle();
    }
    // A double click on the list's row once the list has laid out its rows (its row
    // rectangles are right only then); waits for the page it leads to.
    void double_click_row(long row) {
        // A child window of the list with some height is the sign that the layout is done. An
        // ASSERT that fails here leaves only this helper, not the test, so the caller still has to
        // check where it ended up.
        ASSERT_TRUE(gui_test::pump_until([&] {
            for (wxWindow* child : list()->GetChildren())
                if (child->GetSize().y > 0) return true;
            return false;
        }));
        gui_test::display_caught_up();
        wxRect r;
        ASSERT_TRUE(list()->GetItemRect(row, r));
        // Aims 20 pixels in from the row's left edge and half way down it, which is on the row
        // whatever its height.
        gui_test::pointer_to(list()->ClientToScreen(r.GetPosition() + wxPoint(20, r.height / 2)));
        gui_test::pump_events(500);   // apart from any click before
        // The page change is seen by the length of the history. A page that replaced another at
        // the same depth would not end the wait below.
        const size_t before = history().size();
        EXPECT_TRUE(gui_test::mouse_double_click()) << "the double click reached no window";
        ASSERT_TRUE(gui_test::pump_until([&] { return history().size() != before; }));
    }
    void close_wizard() {
        // Nothing is left to do when the window has gone already, so a test may call this at any
        // time.
        if (!frame) return;
        frame->close_without_asking(doc, false);
        ASSERT_TRUE(wait_closed());
    }
};

// Each case leaves a mix of the three requests, opens the Style Builder and checks which one won:
// the MIDI file goes before the band style, and the band style before create.
TEST_F(BandStylePages, StartRequestsActOnTheFirstSetInTheirOrder) {
    const uint32_t unplaced = add_band_style(song(), "Unplaced");
    const uint32_t placed = add_band_style(song(), "Placed");
    place(3, placed);
    // The requesters set the punch range to the band style's measures first.
    song().set_punch_range(2 * MEASURE, 3 * MEASURE - 1, true);
    // The three requests as they are set before the Style Builder opens, then the page history and
    // the two "started at" marks expected from them.
    struct Case {
        const char* what;
        int midi;
        uint32_t band_style;
        int create;
        u32s history;
        int started_at_create, started_at_location;
    };
    const Case cases[] = {
        {"create", 0, 0, 1, {SB_PAGE_CREATE_BAND_STYLE}, 1, 0},
        {"unplaced band style", 0, unplaced, 0, {SB_PAGE_LOCATION}, 0, 1},
        {"placed band style", 0, placed, 0, {SB_PAGE_ADD_MUSICIANS}, 0, 0},
        {"MIDI file before the others", 1, placed, 1, {SB_PAGE_SELECT_MEASURES}, 0, 0},
        {"band style before create", 0, unplaced, 1, {SB_PAGE_LOCATION}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three are set before open(), because the first page acts on them as it comes up.
        g_style_builder_midi_file_pending = c.midi;
        g_style_builder_band_style_id = c.band_style;
        g_style_builder_create_pending = c.create;
        open();
        EXPECT_EQ(history(), c.history);
        EXPECT_EQ(frame->m_started_at_create, c.started_at_create);
        EXPECT_EQ(frame->m_started_at_location, c.started_at_location);
        // The first request is used up; the others wait for the next Style Builder.
        EXPECT_EQ(g_style_builder_midi_file_pending, 0);
        // In the MIDI case the band style's id is still there afterwards. In the last case the id
        // is used up and becomes 0, while create, which comes after it, stays 1.
        EXPECT_EQ(g_style_builder_band_style_id, c.midi ? c.band_style : 0u);
        EXPECT_EQ(g_style_builder_create_pending, c.midi || c.band_style ? c.create : 0);
        if (c.history[0] == SB_PAGE_CREATE_BAND_STYLE || c.history[0] == SB_PAGE_LOCATION) {
            // Back is not there on the page a request started at, and going back does nothing.
            EXPECT_FALSE(button_usable(STYLE_BUILDER_BACK_ID));
            frame->go_back();
            EXPECT_EQ(history(), c.history);
            EXPECT_EQ(page_code(), static_cast<int>(c.history[0]));
        }
        // Only a band style that has a place brings its measure along: it is 2 counted from 0, and
        // the song's position moves to clock 960, the start of measure 3.
        if (c.band_style == placed && !c.midi) {
            EXPECT_EQ(frame->m_data.m_band_style_id, placed);
            EXPECT_EQ(frame->m_data.m_place_measure, 2);
            EXPECT_EQ(frame->m_data.m_create_mode, 0);
            EXPECT_EQ(song().get_current_clocks(), 2 * MEASURE);
        }
        close_wizard();
        // A request left over would steer the next case, or the next test, to the wrong page. The
        // MIDI request needs no reset, as it was used up in each case.
        g_style_builder_band_style_id = 0;
        g_style_builder_create_pending = 0;
    }
}

// Back onto the first page looks at the requests again. With none set the first page shows; with
// one set it leads on at once, as if the Style Builder had just been started by it.
TEST_F(BandStylePages, BackToTheFirstPageActsOnARequestSetMeanwhile) {
    open();
    ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
    EXPECT_EQ(history(), (u32s{SB_PAGE_MAIN, SB_PAGE_CREATE_BAND_STYLE}));
    ASSERT_TRUE(click(STYLE_BUILDER_BACK_ID));
    EXPECT_EQ(history(), u32s{SB_PAGE_MAIN});
    EXPECT_EQ(page_code(), SB_PAGE_MAIN);

    ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
    // Set only after the click on Create, so that nothing but the step Back can take it up.
    g_style_builder_create_pending = 1;   // a tool bar's request while the wizard is open
    ASSERT_TRUE(click(STYLE_BUILDER_BACK_ID));
    // The first page is no longer in the history: the create page is now where this Style Builder
    // started, as the mark below says too.
    EXPECT_EQ(history(), u32s{SB_PAGE_CREATE_BAND_STYLE});
    EXPECT_EQ(frame->m_started_at_create, 1);
    EXPECT_EQ(g_style_builder_create_pending, 0);
}

// The caption beside a picture is clicked as a user clicks it (a real mouse click): it
// leads where its picture leads, on the first page and the Create New Band Style page.
TEST_F(BandStylePages, ACaptionBesideAPictureDoesWhatThePictureDoes) {
    open();
    // Clicks the caption of the picture with this id. It is true only if the press reached a
    // window and the caption itself lay under the pointer, for a click that hit the picture would
    // lead to the same page and prove nothing.
    const auto click_caption = [&](int picture) {
        wxWindow* caption = page()->find_item(picture_caption_id(picture));
        if (!caption || !caption->IsShownOnScreen()) return false;
        const wxPoint at = caption->GetScreenPosition() + wxPoint(4, caption->GetSize().y / 2);
        gui_test::pointer_to(at);
        // The pointer is on the caption, not on its picture.
        wxWindow* under = wxFindWindowAtPoint(at);
        const bool reached = gui_test::mouse_button(wxMOUSE_BTN_LEFT, true);
        // The release is sent even if the press reached no window, so the button is not left held
        // for the next click. The click may have replaced the page, so the line below compares the
        // caption's pointer without using the window.
        gui_test::mouse_button(wxMOUSE_BTN_LEFT, false);
        return reached && under == caption;
    };
    // A real click goes to whatever window is on top at that point of the display, so the
    // program's window has to be in front first.
    wxGetTopLevelParent(frame)->Raise();
    gui_test::display_caught_up();
    ASSERT_TRUE(click_caption(SB_MAIN_CREATE_ID));
    EXPECT_EQ(history(), (u32s{SB_PAGE_MAIN, SB_PAGE_CREATE_BAND_STYLE}));
    ASSERT_TRUE(click_caption(SB_EMPTY_BAND_STYLE_ID));
    EXPECT_EQ(history(), (u32s{SB_PAGE_MAIN, SB_PAGE_CREATE_BAND_STYLE, SB_PAGE_FROM_SCRATCH}));
    ASSERT_TRUE(click(STYLE_BUILDER_BACK_ID));
    ASSERT_TRUE(click_caption(SB_FROM_MIDI_ID));
    EXPECT_EQ(page_code(), SB_PAGE_FROM_MIDI_FILE);
    ASSERT_TRUE(click_caption(SB_USE_SONG_TRACKS_ID));
    EXPECT_EQ(page_code(), SB_PAGE_SELECT_MEASURES);
}

TEST_F(BandStylePages, EditWithoutBandStylesOffersToCreateOne) {
    open();
    {
        // Answers No to the question. The block ends this recorder before the one that answers Yes
        // begins.
        test::BoxRecorder no(IDNO);
        ASSERT_TRUE(click(SB_MAIN_EDIT_ID));
        ASSERT_EQ(no.boxes.size(), 1u);
        // Only the first 39 characters, the length of the expected words, are compared; the rest
        // of the message is free to change.
        EXPECT_EQ(no.boxes[0].text.substr(0, 39), "This song does not have any band styles");
        EXPECT_EQ(page_code(), SB_PAGE_MAIN);
    }
    test::BoxRecorder yes(IDYES);
    ASSERT_TRUE(click(SB_MAIN_EDIT_ID));
    EXPECT_EQ(history(), (u32s{SB_PAGE_MAIN, SB_PAGE_CREATE_BAND_STYLE}));
}

// Follows one band style from its properties to its place in the song: the properties page only
// notes the values, and the location page makes the band style from them and sets punch and loop.
TEST_F(BandStylePages, FromScratchMakesANamedBandStyleWithTheLocationsSample) {
    open();
    frame->m_data.m_time_sig_numerator = 23;   // values the lists lack show "4"
    frame->m_data.m_time_sig_denominator = 7;
    ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
    ASSERT_TRUE(click(SB_EMPTY_BAND_STYLE_ID));
    ASSERT_EQ(page_code(), SB_PAGE_FROM_SCRATCH);
    EXPECT_EQ(choice(SB_NUMERATOR_ID)->GetStringSelection(), "4");
    EXPECT_EQ(choice(SB_DENOMINATOR_ID)->GetStringSelection(), "4");
    choice(SB_NUMERATOR_ID)->SetStringSelection("3");
    // wxChoice sends no event when its selection is set by code, so the one a user's choice would
    // cause is sent by hand.
    gui_test::send_command(choice(SB_NUMERATOR_ID), wxEVT_CHOICE, 2);
    // A name of blanks counts as none: the page falls back to "New Band Style", as checked after
    // Next.
    dynamic_cast<wxTextCtrl*>(page()->FindWindow(SB_NAME_ID))->SetValue("   ");
    dynamic_cast<wxCheckBox*>(page()->FindWindow(SB_ROCK_FEEL_ID))->SetValue(true);
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_LOCATION);
    EXPECT_EQ(frame->m_data.m_band_style_name, "New Band Style");
    EXPECT_EQ(band_style_count(), 0);   // made on the location page
    EXPECT_EQ(text(STYLE_BUILDER_NEXT_ID), "Create Band Style");
    EXPECT_EQ(value_edit(SB_LOOP_TO_ID)->get_value(), 8);

    // "thru" before the first measure composes and loops that one measure.
    value_edit(SB_PLACE_MEASURE_ID)->set_value(5);
    value_edit(SB_LOOP_FROM_ID)->set_value(5);
    value_edit(SB_LOOP_TO_ID)->set_value(3);
    // Taken just before the click that makes the band style, to show that the whole of it is one
    // undo step.
    const int undo_items = doc->get_undo_manager()->undo_count();
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    EXPECT_EQ(history(), (u32s{SB_PAGE_MAIN, SB_PAGE_CREATE_BAND_STYLE, SB_PAGE_FROM_SCRATCH, SB_PAGE_LOCATION,
                               SB_PAGE_ADD_MUSICIANS}));
    ASSERT_EQ(band_style_count(), 1);
    const BAND_STYLE& made = song().m_isr_song->band_styles[0];
    EXPECT_STREQ(made.name, "New Band Style");
    EXPECT_EQ(made.time_sig_numerator, 3);
    EXPECT_EQ(made.time_sig_denominator, 4);
    // With the Rock Feel box checked, the two lowest flag bits hold 1.
    EXPECT_EQ(made.flags & 3, 1);
    EXPECT_EQ(frame->m_data.m_band_style_id, made.id);
    // Measure 5 on the page is 4 in the data, which counts from 0. Punch and loop then end at 5 *
    // 480 - 1 = 2399, and punch begins at 1920: the single measure, though "thru" said 3.
    EXPECT_EQ(frame->m_data.m_place_measure, 4);
    EXPECT_EQ(song().m_punch_in, 4 * MEASURE);
    EXPECT_EQ(song().m_punch_out, 5 * MEASURE - 1);
    EXPECT_EQ(song().m_loop_to, 5 * MEASURE - 1);
    EXPECT_EQ(song().m_looping_disabled, 0u);
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), undo_items + 1);

    // Back to the location and on again: the same band style, no second one.
    frame->go_back();
    ASSERT_EQ(page_code(), SB_PAGE_LOCATION);
    // The button no longer says "Create Band Style", since the band style is there now and Next
    // only moves on.
    EXPECT_EQ(text(STYLE_BUILDER_NEXT_ID), "Next >>");
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    EXPECT_EQ(band_style_count(), 1);
}

// Here the location page has not made its band style yet. It takes a time selection from the song,
// but another window's change to the song closes the Style Builder.
TEST_F(BandStylePages, LocationWaitingForItsBandStyleClosesOnASongChange) {
    open();
    ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
    ASSERT_TRUE(click(SB_EMPTY_BAND_STYLE_ID));
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_LOCATION);
    {
        test::BoxRecorder boxes;
        ASSERT_TRUE(click(SB_GET_LOCATION_ID));   // no time selection
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text.substr(0, 32), "There are no selected measures. ");
    }
    // The measures view comes forward to select measures in; the wizard stays.
    for (wxView* v : doc->GetViewsVector())
        if (v->GetClassInfo() == wxGetApp().m_measures_template->GetViewClassInfo()) v->GetFrame()->Close(true);
    // The closed views have to be gone before the click, so that the one found below is a view the
    // button opened.
    gui_test::pump_until_idle();
    ASSERT_TRUE(click(SB_ACTIVATE_MEASURES_ID));
    wxView* measures = nullptr;
    ASSERT_TRUE(gui_test::pump_until([&] {
        for (wxView* v : doc->GetViewsVector())
            if (v->GetClassInfo() == wxGetApp().m_measures_template->GetViewClassInfo()) measures = v;
        return measures != nullptr;
    }));
    EXPECT_EQ(g_main_frame->GetActiveChild(), measures->GetFrame());
    ASSERT_EQ(find_style_builder(doc), frame);
    // The measures view took the front, so the Style Builder is made active again before its
    // button is used.
    frame->Activate();
    gui_test::pump_until_idle();
    // The selection's end is the first clock after it: 960 to 2880 covers measures 3 to 6, as 2880
    // is where measure 7 starts.
    song().set_selection(2 * MEASURE, 6 * MEASURE, false, nullptr);
    ASSERT_TRUE(click(SB_GET_LOCATION_ID));
    EXPECT_EQ(value_edit(SB_PLACE_MEASURE_ID)->get_value(), 3);
    EXPECT_EQ(value_edit(SB_LOOP_FROM_ID)->get_value(), 3);
    EXPECT_EQ(value_edit(SB_LOOP_TO_ID)->get_value(), 6);
    // The view's own notices do not count; another window's change does.
    page()->on_document_update(HINT_TIME_SELECTION_CHANGED);
    // The sender tells the two hints apart: from the wizard's own view the hint is ignored, and
    // with no sender it counts as someone else's change.
    doc->send_hint(HINT_SONG_CHANGED, frame->GetView());
    EXPECT_NE(find_style_builder(doc), nullptr);
    // Listens for a question while the window closes. None may come: this close does not ask.
    test::BoxRecorder boxes;
    doc->send_hint(HINT_SONG_CHANGED, nullptr);
    EXPECT_TRUE(wait_closed());
    EXPECT_TRUE(boxes.boxes.empty());
}

// The sample starts at the band style's first place and stops before the next change in the band
// style list, whichever places it has later.
TEST_F(BandStylePages, EditingAPlacedBandStyleSamplesItUpToTheNextChange) {
    const uint32_t rock = add_band_style(song(), "Rock");
    const uint32_t waltz = add_band_style(song(), "Waltz");
    add_band_style(song(), "Spare");
    for (auto [measure, id] : {std::pair{1, rock}, {5, waltz}, {9, rock}, {17, rock}}) place(measure, id);
    // Looping starts switched off, so the check after Next shows that the page switches it on.
    song().m_looping_disabled = 1;
    open();
    ASSERT_TRUE(click(SB_MAIN_EDIT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_EDIT_EXISTING);
    EXPECT_EQ(text(STYLE_BUILDER_HEADER_ID), "Edit Existing Band Style");
    EXPECT_FALSE(button_usable(SB_LOAD_BAND_STYLE_ID));
    EXPECT_FALSE(button_usable(STYLE_BUILDER_NEXT_ID));   // nothing selected
    using R = std::pair<std::string, std::string>;
    EXPECT_EQ(rows(), (std::vector<R>{{"Rock", "1, 9, 17"}, {"Waltz", "5"}, {"Spare", "Not assigned"}}));
    select_row(0);
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    EXPECT_EQ(history(), (u32s{SB_PAGE_MAIN, SB_PAGE_EDIT_EXISTING, SB_PAGE_ADD_MUSICIANS}));
    const CWizardStyleData& d = frame->m_data;
    EXPECT_EQ(d.m_band_style_id, rock);
    EXPECT_EQ(d.m_place_measure, 0);
    EXPECT_EQ(d.m_loop_from_measure, 0);
    // Rock starts at measure 1 and Waltz takes over at 5, so the sample is measures 1 to 4, or 0
    // to 3 counted from 0. Its last clock is 4 * 480 - 1 = 1919.
    EXPECT_EQ(d.m_loop_to_measure, 3);
    EXPECT_EQ(song().m_punch_in, 0u);
    EXPECT_EQ(song().m_punch_out, 4 * MEASURE - 1);
    EXPECT_EQ(song().m_loop_from, 0u);
    EXPECT_EQ(song().m_loop_to, 4 * MEASURE - 1);
    EXPECT_EQ(song().m_looping_disabled, 0u);

    // A band style on no measure goes to the location page, by a double click too.
    frame->go_back();
    ASSERT_EQ(page_code(), SB_PAGE_EDIT_EXISTING);
    // Row 2 is "Spare", which is on no measure, so there is no place to sample and the user has to
    // give one.
    double_click_row(2);
    ASSERT_EQ(history(), (u32s{SB_PAGE_MAIN, SB_PAGE_EDIT_EXISTING, SB_PAGE_LOCATION}));
    EXPECT_EQ(frame->m_data.m_band_style_exists, 1);
    EXPECT_EQ(text(STYLE_BUILDER_NEXT_ID), "Next >>");
    EXPECT_EQ(value_edit(SB_LOOP_TO_ID)->get_value(), 8);
}

// The copy is made in this song as soon as Next leaves the list. Later pages find it by its id, so
// neither going back nor a band style added elsewhere makes them take another one.
TEST_F(BandStylePages, CopyOfAnotherSongsBandStyleIsNamedByIdAndMadeOnce) {
    CVorbelDoc* other = open_other_song();
    ASSERT_NE(other, nullptr);
    // The 3 differs from the helper's usual 4, so the properties page can show that the time
    // signature came along with the copy.
    add_band_style(other->song(), "Jazz", 3);
    add_band_style(song(), "Rock");
    bring_forward(doc);   // back to the first song's window
    ASSERT_EQ(wxGetApp().get_active_document(), doc);
    open();
    ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
    ASSERT_TRUE(click(SB_COPY_MUSICIANS_ID));
    ASSERT_EQ(page_code(), SB_PAGE_EDIT_EXISTING);
    EXPECT_EQ(text(STYLE_BUILDER_HEADER_ID), "Copy Musicians From Band Style");
    EXPECT_TRUE(button_usable(SB_LOAD_BAND_STYLE_ID));
    // The other song's row, by its name and its song.
    const std::string other_title = other->GetUserReadableName().utf8_string();
    // Finds the row by its contents at each call, because the list is looked at again after Back.
    // It gives -1 when the row is missing, which the check below catches before it is selected.
    auto jazz_row = [&] {
        const auto shown = rows();
        for (size_t r = 0; r < shown.size(); ++r)
            if (shown[r] == std::pair<std::string, std::string>{"Jazz", other_title}) return long(r);
        return -1L;
    };
    ASSERT_GE(jazz_row(), 0);
    select_row(jazz_row());
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_FROM_SCRATCH);
    ASSERT_EQ(band_style_count(), 2);
    // "Rock" is at index 0 and the copy was appended after it.
    const uint32_t copy_id = song().m_isr_song->band_styles[1].id;
    EXPECT_EQ(frame->m_data.m_band_style_id, copy_id);
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(page()->FindWindow(SB_NAME_ID))->GetValue(), "Jazz");
    EXPECT_EQ(choice(SB_NUMERATOR_ID)->GetStringSelection(), "3");

    // Back and Next again go on with the same copy.
    ASSERT_TRUE(click(STYLE_BUILDER_BACK_ID));
    select_row(jazz_row());
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    EXPECT_EQ(band_style_count(), 2);

    // The measures view appends a band style meanwhile: the copy is the one named.
    ASSERT_EQ(song().add_band_styles(1), 0);
    dynamic_cast<wxTextCtrl*>(page()->FindWindow(SB_NAME_ID))->SetValue("Jazz Trio");
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    EXPECT_EQ(page_code(), SB_PAGE_LOCATION);
    EXPECT_STREQ(song().find_band_style(copy_id)->name, "Jazz Trio");
    EXPECT_STREQ(song().m_isr_song->band_styles.back().name, "New Band Style");
}

TEST_F(BandStylePages, MidiSourceFromTheSongGoesToItsMeasures) {
    open();
    ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
    ASSERT_TRUE(click(SB_FROM_MIDI_ID));
    ASSERT_EQ(page_code(), SB_PAGE_FROM_MIDI_FILE);
    EXPECT_EQ(frame->m_data.m_create_mode, 1);
    // Clocks 1440 to 2400, the end not included, are measures 4 and 5. The data counts from 0 and
    // so holds 3 and 4.
    song().set_selection(3 * MEASURE, 5 * MEASURE, false, nullptr);
    ASSERT_TRUE(click(SB_USE_SONG_TRACKS_ID));
    EXPECT_EQ(history(), (u32s{SB_PAGE_MAIN, SB_PAGE_CREATE_BAND_STYLE, SB_PAGE_FROM_MIDI_FILE,
                               SB_PAGE_SELECT_MEASURES}));
    EXPECT_EQ(frame->m_data.m_riff_from_measure, 3);
    EXPECT_EQ(frame->m_data.m_riff_to_measure, 4);
}

}  // namespace

namespace {

// Each page shown as the user reaches it: its header, in the large font, fits the page;
// with VORBEL_SCREENSHOT_DIR set a picture of each is kept.
TEST_F(BandStylePages, EveryPageFitsItsHeaderAndIsPictured) {
    // With no band style in the song, Edit would bring up a question instead of the last page
    // pictured here.
    add_band_style(song(), "Rock");
    open();
    // Checks and pictures the page on show. An ASSERT that fails in here leaves only this
    // function, and the test goes on to the next page.
    auto shoot = [&](const char* name) {
        SCOPED_TRACE(name);
        ASSERT_NE(page(), nullptr);
        ASSERT_TRUE(gui_test::show_drawn(page()));
        auto* header = dynamic_cast<wxStaticText*>(page()->FindWindow(STYLE_BUILDER_HEADER_ID));
        ASSERT_NE(header, nullptr);
        // The first check is that the header is tall enough for its font. The second measures the
        // width the text needs against the page's designed width.
        EXPECT_GE(header->GetSize().y, header->GetBestSize().y);
        EXPECT_LE(header->GetBestSize().x, page()->template_size().x);
        gui_test::keep_window_shot(frame, std::string("issue-65-") + name);
    };
    shoot("main");
    ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
    shoot("create-band-style");
    ASSERT_TRUE(click(SB_FROM_MIDI_ID));
    shoot("midi-source");
    frame->go_back();
    ASSERT_TRUE(click(SB_EMPTY_BAND_STYLE_ID));
    shoot("band-style-properties");
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    shoot("band-style-location");
    // Returns straight to the first page: the history is set by hand to match, so the steps that
    // follow start from there as in a new Style Builder.
    frame->m_page_history = {SB_PAGE_MAIN};
    frame->show_page(SB_PAGE_MAIN);
    ASSERT_TRUE(click(SB_MAIN_EDIT_ID));
    shoot("edit-existing-band-style");
}

}  // namespace

namespace {

TEST_F(BandStylePages, LoadedBandStyleIsSelectedAndRecordedForUndo) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "style_builder_load";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "Bossa.bsty").string();
    {
        // A song of its own, used only to write the file; it is gone before the load, so "Bossa"
        // can come from nowhere but the file.
        CSong source;
        ASSERT_EQ(source.add_band_styles(1), 0);
        set_style_text(source.m_isr_song->band_styles[0].name, "Bossa");
        ASSERT_EQ(save_band_style_file(source, file, &source.m_isr_song->band_styles[0]), 0);
    }
    CVorbelDoc* other = open_other_song();   // listed after this song
    ASSERT_NE(other, nullptr);
    add_band_style(other->song(), "Other");
    bring_forward(doc);
    open();
    ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
    ASSERT_TRUE(click(SB_COPY_MUSICIANS_ID));
    gui_test::Choosers choosers;
    // Stands in for the user's choice in the file dialog, and records what each dialog was opened
    // with.
    choosers.file = file;
    const int undo_items = doc->get_undo_manager()->undo_count();
    ASSERT_TRUE(click(SB_LOAD_BAND_STYLE_ID));
    ASSERT_EQ(choosers.files_offered.size(), 1u);
    EXPECT_EQ(choosers.files_offered[0].initial_folder, g_settings_values.band_style_path);
    EXPECT_EQ(choosers.files_offered[0].filter_index, 2);
    ASSERT_EQ(band_style_count(), 1);
    EXPECT_STREQ(song().m_isr_song->band_styles[0].name, "Bossa");
    // This song's new row is selected, though the other song's rows come after it.
    ASSERT_EQ(list()->GetSelectedItemCount(), 1);
    // The search starts before the first row, and the count just checked makes sure that there is
    // a row to find.
    const long selected = list()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    EXPECT_EQ(list()->GetItemText(selected, 0), "Bossa");
    EXPECT_EQ(list()->GetItemText(selected, 1), doc->GetUserReadableName());
    EXPECT_TRUE(button_usable(STYLE_BUILDER_NEXT_ID));
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), undo_items + 1);
    // The next load starts in the folder of this one.
    choosers.file = {};
    ASSERT_TRUE(click(SB_LOAD_BAND_STYLE_ID));
    // The list of dialogs goes on from the first load, so this one is at index 1.
    ASSERT_EQ(choosers.files_offered.size(), 2u);
    EXPECT_EQ(choosers.files_offered[1].initial_folder, folder.string());
    std::filesystem::remove_all(folder);
}

}  // namespace
