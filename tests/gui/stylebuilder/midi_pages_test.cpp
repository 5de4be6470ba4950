// The Style Builder's MIDI pages as a user goes through them: Select Measures, Select
// Tracks, Set Reference Chord and Create Style From MIDI Data, with the buttons clicked,
// the measures typed and the boxes and dialogs they bring answered.
#include "style_builder_fixture.h"

#include "core/base/CFilePath.h"
#include "core/base/settings_values.h"
#include "common/mido_files.h"
#include "common/waltz_fixture.h"
#include "common/test_support.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "core/stylebuilder/CWizardStyleData.h"
#include "gui/document/CMidiToStyleDlg.h"
#include "core/model/chord_types.h"
#include "core/song/CSongTrack.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/CWizardStyleBandStylePages.h"
#include "gui/styleeditor/CWizardStyle_Main.h"
#include "gui/styleeditor/CWizardStyle_LaunchMidiToStyleDialog.h"
#include "gui/styleeditor/CWizardStyle_SelectMeasures.h"
#include "gui/styleeditor/CWizardStyle_SelectTracks.h"
#include "gui/styleeditor/CWizardStyle_SetReferenceChord.h"
#include "gui/styleeditor/style_builder_midi_pages.h"
#include "styles/test_riff_compiler_fixture.h"
#include "gui/base/CHelpSystem.h"
#include "gui/base/window_placement.h"
#include "gui/measures/CMeasuresView.h"

#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <set>

namespace {

using gui_test::Answering;

constexpr uint32_t MEASURE = 480;   // 4/4

// Two measures of a drummer on channel 10, a bass and a guitar strumming D minor.
constexpr const char* BAND_TRACKS = R"(
beats = range(0, 8 * 120, 120)
track(9, None, [(b, 36 if b % 240 == 0 else 38, 40) for b in beats], 'Drums')
track(2, 34, [(b, 38, 110) for b in beats], 'Bass')
track(3, 25, [(b, n, 200) for b in range(0, 8 * 120, 240) for n in (62, 65, 69)], 'Guitar')
f.save(sys.argv[1])
)";

class MidiPages : public StyleBuilderTest {
protected:
    void SetUp() override {
        saved_settings = g_settings_values;
        g_settings_values.dont_show_midi_to_style_reference_chord = 1;
        g_settings_values.m2s_template_path = (dir.path() / "templates").string() + "/";
        std::filesystem::create_directories(dir.path() / "templates");
        StyleBuilderTest::SetUp();
    }
    void TearDown() override {
        StyleBuilderTest::TearDown();
        g_settings_values = saved_settings;
    }
    CSong& song() { return doc->song(); }
    static std::vector<CVorbelDoc*> open_songs() {
        std::vector<CVorbelDoc*> docs;
        wxGetApp().collect_open_documents(docs);
        return docs;
    }
    CWizardStyleData& data() { return frame->m_data; }

    // A MIDI track of the song with the events, named.
    CSongTrack& track(int index, const char* name, std::initializer_list<EVENT32> events) {
        CSongTrack& t = *song().m_tracks.get_at(index);
        t.m_kind = TRACK_KIND_MIDI;
        t.m_name = name;
        t.m_channel = static_cast<uint8_t>(index);
        for (const EVENT32& e : events) t.m_event_list.append(e);
        t.m_event_list.fix_end_of_track();
        return t;
    }
    void set_key(uint8_t tonic, uint8_t mode) {
        song().m_key_sig_list.free_events();
        EVENT32 ev{};
        ev.status = EV_KEY_SIG;
        ev.data1 = tonic;
        ev.data2 = mode;
        song().m_key_sig_list.insert_key_sig(ev);
    }

    // From the first page: "Create a New Band Style", "Start with MIDI file", "Use
    // existing tracks and measures".
    void reach_select_measures() {
        open();
        ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
        ASSERT_TRUE(click(SB_FROM_MIDI_ID));
        ASSERT_TRUE(click(SB_USE_SONG_TRACKS_ID));
        ASSERT_EQ(page_code(), SB_PAGE_SELECT_MEASURES);
        EXPECT_TRUE(button_usable(STYLE_BUILDER_BACK_ID));
    }
    // "Create a New Band Style", "Start with MIDI file", "Use MIDI File" and the file
    // chosen: this song's Style Builder closes without asking and the file opens as a new
    // song, whose own Style Builder (then the fixture's) starts at Select Measures.
    void open_midi_file_in_style_builder(const std::string& midi) {
        open();
        ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
        ASSERT_TRUE(click(SB_FROM_MIDI_ID));
        const FileDialogHook saved = set_file_dialog_hook([&](const FILE_DIALOG_REQUEST& request, std::string& chosen) {
            EXPECT_EQ(request.default_extension, "mid");
            chosen = midi;
            return true;
        });
        ASSERT_TRUE(click(SB_USE_MIDI_FILE_ID));
        set_file_dialog_hook(saved);
        ASSERT_TRUE(wait_closed());
        CVorbelDoc* played = nullptr;
        ASSERT_TRUE(gui_test::pump_until([&] {
            for (CVorbelDoc* d : open_songs())
                if (d != doc && find_style_builder(d)) played = d;
            return played != nullptr;
        }, 10000));
        EXPECT_EQ(played->GetFilename(), wxString::FromUTF8(midi));
        extra_docs.push_back(doc);   // the fixture's empty song
        doc = played;
        frame = find_style_builder(played);
        ASSERT_TRUE(gui_test::pump_until([this] { return page_code() == SB_PAGE_SELECT_MEASURES; }, 5000));
    }
    CValueEdit* edit(int id) const { return page()->item<CValueEdit>(id); }
    // Types the number into the edit as a user does: the edit focused, its text selected.
    void type_into(int id, const std::string& text) {
        wxTextCtrl* entry = edit(id)->text_ctrl();
        entry->SetFocus();
        ASSERT_TRUE(gui_test::pump_until([entry] { return wxWindow::FindFocus() == entry; }, 3000));
        entry->SelectAll();
        gui_test::type_keys(text, 40);
        ASSERT_TRUE(gui_test::pump_until([entry, text] { return entry->GetValue() == text; }, 3000)) << entry->GetValue();
    }
    // A click at the window's point (client coordinates).
    static void click_at(wxWindow* window, wxPoint at) {
        EXPECT_TRUE(gui_test::click_at(window, at)) << "the click reached no window";
    }
    wxCheckListBox* track_list() const { return page_as<CWizardStyle_SelectTracks>()->track_list(); }
    std::vector<unsigned> checked_rows() const {
        std::vector<unsigned> rows;
        wxCheckListBox* list = track_list();
        for (unsigned r = 0; r < list->GetCount(); ++r)
            if (list->IsChecked(r)) rows.push_back(r);
        return rows;
    }
    // A drop list's item chosen as a user's choice arrives.
    void choose(int id, int index) {
        wxChoice* list = page()->item<wxChoice>(id);
        list->SetSelection(index);
        gui_test::send_command(list, wxEVT_CHOICE, index);
    }
    std::string chosen(int id) const { return page()->item<wxChoice>(id)->GetStringSelection().ToStdString(); }
    // The node the song's style editor shows once everything queued has run; 0 when the
    // song has no style editor.
    static uint32_t style_editor_selection(CVorbelDoc* d) {
        CSongTreeView* tree = nullptr;
        gui_test::pump_until([&] {
            for (wxView* v : d->GetViewsVector())
                if ((tree = dynamic_cast<CSongTreeView*>(v))) return tree->rebuild_count() > 0;
            return false;
        }, 5000);
        if (!tree) return 0;
        gui_test::display_caught_up();
        return tree->selected_id();
    }
    void screenshot(const char* name) {
        gui_test::show_drawn(frame);
        gui_test::keep_window_shot(frame, std::string("issue-65-") + name);
    }

    test::TempDir dir;
    SETTINGS_VALUES saved_settings;
};

}  // namespace

// A song without chords takes the reference chord from its key at the first riff
// measure: D Dorian gives D minor, E Mixolydian E major; the page shows them chosen.
TEST_F(MidiPages, ReferenceChordFromTheKeyWithoutChords) {
    track(0, "Piano", {rc::note(0, 60, 100)});
    struct Case {
        uint8_t tonic, mode;
        const char* root;
        const char* type;
    };
    for (const Case& c : {Case{2, 1, "D", "minor"}, Case{4, 4, "E", "major"}}) {
        set_key(c.tonic, c.mode);
        reach_select_measures();
        ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
        ASSERT_EQ(page_code(), SB_PAGE_SELECT_TRACKS);
        ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
        ASSERT_EQ(page_code(), SB_PAGE_REFERENCE_CHORD);
        EXPECT_EQ(chosen(SB_REF_ROOT_ID), c.root);
        EXPECT_EQ(chosen(SB_REF_TYPE_ID), c.type);
        frame->close_without_asking(doc, false);
        ASSERT_TRUE(wait_closed());
    }
}

// With chords the chord in force at the first riff measure is taken; typed measures
// count, and "thru" below the first measure is raised to it.
TEST_F(MidiPages, ChordAtTheFirstRiffMeasureAndThruRaised) {
    track(0, "Piano", {rc::note(4 * MEASURE, 60, 100)});
    set_key(2, 1);   // not used: the song has chords
    EVENT32 chord{};
    ASSERT_EQ(parse_chord_name("Bbmaj7", &chord), 1);
    chord.clocks = 3 * MEASURE;
    chord.status = EV_CHORD;
    song().m_chord_list.insert(chord, true);
    reach_select_measures();
    type_into(SB_RIFF_FIRST_MEASURE_ID, "5");
    type_into(SB_RIFF_THRU_MEASURE_ID, "3");
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    EXPECT_EQ(data().m_riff_from_measure, 4);
    EXPECT_EQ(data().m_riff_to_measure, 4);
    ASSERT_EQ(page_code(), SB_PAGE_SELECT_TRACKS);
    // The ticks were taken over measures 1 thru 2; Select All takes them over 5 again.
    EXPECT_TRUE(checked_rows().empty());
    ASSERT_TRUE(click(SB_SELECT_ALL_ID));
    EXPECT_EQ(checked_rows(), std::vector<unsigned>{0});
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    EXPECT_EQ(chosen(SB_REF_ROOT_ID), "A# / Bb");
    EXPECT_EQ(page()->item<wxChoice>(SB_REF_TYPE_ID)->GetSelection(), chord.data2);

    // Back shows the raised range again.
    ASSERT_TRUE(click(STYLE_BUILDER_BACK_ID));
    ASSERT_TRUE(click(STYLE_BUILDER_BACK_ID));
    ASSERT_EQ(page_code(), SB_PAGE_SELECT_MEASURES);
    EXPECT_EQ(edit(SB_RIFF_FIRST_MEASURE_ID)->get_value(), 5);
    EXPECT_EQ(edit(SB_RIFF_THRU_MEASURE_ID)->get_value(), 5);
}

// "Get Location From Selected Measures" reads the song's selection, and says how to
// make one when there is none.
TEST_F(MidiPages, SelectMeasuresButtons) {
    reach_select_measures();
    {
        test::BoxRecorder boxes;
        ASSERT_TRUE(click(SB_RIFF_GET_LOCATION_ID));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, SB_NO_SELECTED_MEASURES_TEXT);
    }
    song().set_selection(6 * MEASURE + 20, 9 * MEASURE, false, nullptr);
    ASSERT_TRUE(click(SB_RIFF_GET_LOCATION_ID));
    EXPECT_EQ(edit(SB_RIFF_FIRST_MEASURE_ID)->get_value(), 7);
    EXPECT_EQ(edit(SB_RIFF_THRU_MEASURE_ID)->get_value(), 9);

    // The other two buttons: the help topic, and the song's chord sheet brought forward
    // with the Style Builder left open.
    ASSERT_TRUE(click(SB_TELL_ME_MORE_ID));
    EXPECT_EQ(g_help_system.last_context(), 569);
    g_help_system.close_all();
    ASSERT_TRUE(click(SB_RIFF_ACTIVATE_MEASURES_ID));
    EXPECT_TRUE(gui_test::pump_until([this] {
        auto* view = dynamic_cast<CMeasuresView*>(doc->GetDocumentManager()->GetCurrentView());
        return view && view->GetDocument() == doc;
    }, 3000));
    EXPECT_EQ(find_style_builder(doc), frame);
}

// Unticking every track and pressing Next warns and stays; a ticked track whose only
// event in range is a controller passes, and MIDI To Style then makes no musician.
TEST_F(MidiPages, TicksDecideWhetherTheTrackPagePasses) {
    track(0, "Piano", {rc::note(0, 60, 100)});
    track(1, "Volume", {rc::controller(10, 7, 90)});
    reach_select_measures();
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_SELECT_TRACKS);
    EXPECT_EQ(checked_rows(), (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(track_list()->GetString(1), "2. Volume");

    ASSERT_TRUE(click(SB_SELECT_NONE_ID));
    EXPECT_TRUE(checked_rows().empty());
    // Rows 1-3 selected with the keyboard, then Space on one ticks all three.
    track_list()->SetFocus();
    track_list()->SetSelection(0);
    gui_test::pump_until([this] { return wxWindow::FindFocus() == track_list(); });
    gui_test::key(WXK_DOWN, wxMOD_SHIFT);
    gui_test::key(WXK_DOWN, wxMOD_SHIFT);
    gui_test::key(WXK_SPACE);
    ASSERT_TRUE(gui_test::pump_until([this] { return checked_rows() == std::vector<unsigned>{0, 1, 2}; }, 3000));
    ASSERT_TRUE(click(SB_SELECT_NONE_ID));
    {
        test::BoxRecorder boxes;
        ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].kind, BoxKind::warning);
        EXPECT_EQ(boxes.boxes[0].text, SB_NO_MIDI_EVENTS_TEXT);
    }
    EXPECT_EQ(page_code(), SB_PAGE_SELECT_TRACKS);

    // Select All ticks what has events again; the piano is unticked by hand (Space on its row).
    ASSERT_TRUE(click(SB_SELECT_ALL_ID));
    EXPECT_EQ(checked_rows(), (std::vector<unsigned>{0, 1}));
    track_list()->SetFocus();
    track_list()->SetSelection(0);
    gui_test::pump_until([this] { return wxWindow::FindFocus() == track_list(); });
    gui_test::key(WXK_SPACE);
    ASSERT_TRUE(gui_test::pump_until([this] { return checked_rows() == std::vector<unsigned>{1}; }, 3000));
    // Back keeps the ticks for the next visit.
    ASSERT_TRUE(click(STYLE_BUILDER_BACK_ID));
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_SELECT_TRACKS);
    EXPECT_EQ(checked_rows(), std::vector<unsigned>{1});

    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_REFERENCE_CHORD);
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_LAUNCH_MIDI_TO_STYLE);
    const int band_styles = song().m_isr_song->band_style_count();
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_TRUE(wait_closed());
    ASSERT_EQ(song().m_isr_song->band_style_count(), band_styles + 1);
    EXPECT_EQ(song().m_isr_song->band_styles[static_cast<std::size_t>(band_styles)].musician_count(), 0);
    // The song keeps the selection the page handed over.
    EXPECT_EQ(song().get_select_from(), 0u);
    EXPECT_EQ(song().get_select_to(), 2 * MEASURE);
    EXPECT_FALSE(song().m_tracks.get_at(0)->m_selected);
    EXPECT_TRUE(song().m_tracks.get_at(1)->m_selected);
}

// Ticking "Check here to show the MIDI To Style dialog" opens it with one part per
// ticked track, each with the reference chord chosen on the page before.
TEST_F(MidiPages, DialogShowsThePartsWithTheChosenReferenceChord) {
    track(0, "Piano", {rc::note(0, 60, 100)});
    track(2, "Bass", {rc::note(MEASURE, 40, 100)});
    reach_select_measures();
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_REFERENCE_CHORD);
    choose(SB_REF_ROOT_ID, 0);   // C major: given, not taken for "none"
    choose(SB_REF_TYPE_ID, 0);
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    wxCheckBox* show = page()->item<wxCheckBox>(SB_SHOW_MIDI_TO_STYLE_ID);
    EXPECT_FALSE(show->GetValue());
    click_at(show, wxPoint(8, show->GetSize().y / 2));
    ASSERT_TRUE(gui_test::pump_until([show] { return show->GetValue(); }, 3000));
    std::vector<std::pair<int, int>> chords;
    wxTEST_DIALOG(click(STYLE_BUILDER_NEXT_ID),
                  Answering<CMidiToStyleDlg>([&](CMidiToStyleDlg* dlg) {
                      for (int i = 0; i < dlg->m_parts->count(); ++i)
                          chords.emplace_back((*dlg->m_parts)[i]->m_reference_root, (*dlg->m_parts)[i]->m_chord_type);
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(chords, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));
    ASSERT_TRUE(wait_closed());   // closed whatever MIDI To Style did
}

// A ".mid" another program wrote, opened as a new song for the Style Builder: Select
// Measures comes first with Back disabled and measures 1 thru 2 over every track with
// events there; going on through the pages makes a band style with a musician per
// track, each with a compiled riff, and the style editor opens on it.
TEST_F(MidiPages, MidiFileThroughThePagesToABandStyle) {
    ASSERT_TRUE(std::filesystem::exists(g_compiler_folder + "Drum part.csp"));
    const std::string midi = (dir.path() / "City Blues.mid").string();
    ASSERT_TRUE(test::write_midi_with_mido(midi, BAND_TRACKS));

    ASSERT_NO_FATAL_FAILURE(open_midi_file_in_style_builder(midi));
    CVorbelDoc* played = doc;
    EXPECT_EQ(g_style_builder_midi_file_pending, 0);
    EXPECT_EQ(history(), std::vector<uint32_t>{SB_PAGE_SELECT_MEASURES});
    EXPECT_FALSE(button_usable(STYLE_BUILDER_BACK_ID));
    EXPECT_EQ(edit(SB_RIFF_FIRST_MEASURE_ID)->get_value(), 1);
    EXPECT_EQ(edit(SB_RIFF_THRU_MEASURE_ID)->get_value(), 2);
    screenshot("select-measures");

    // What was typed is kept on coming back: the new song's selection is read only once.
    type_into(SB_RIFF_THRU_MEASURE_ID, "1");
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_TRUE(click(STYLE_BUILDER_BACK_ID));
    ASSERT_EQ(page_code(), SB_PAGE_SELECT_MEASURES);
    EXPECT_FALSE(button_usable(STYLE_BUILDER_BACK_ID));
    EXPECT_EQ(edit(SB_RIFF_THRU_MEASURE_ID)->get_value(), 1);
    type_into(SB_RIFF_THRU_MEASURE_ID, "2");

    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_SELECT_TRACKS);
    const std::vector<unsigned> rows = checked_rows();
    ASSERT_EQ(rows.size(), 3u);
    std::set<std::string> names;
    for (unsigned r : rows) names.insert(track_list()->GetString(r).AfterFirst(' ').ToStdString());
    EXPECT_EQ(names, (std::set<std::string>{"Drums", "Bass", "Guitar"}));
    screenshot("select-tracks");

    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_REFERENCE_CHORD);
    // D minor is what the guitar plays.
    choose(SB_REF_ROOT_ID, 2);
    choose(SB_REF_TYPE_ID, 1);
    screenshot("set-reference-chord");

    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_LAUNCH_MIDI_TO_STYLE);
    screenshot("create-style-from-midi-data");
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_TRUE(wait_closed());

    CSong& made_in = played->song();
    ASSERT_EQ(made_in.m_isr_song->band_style_count(), 1);
    const BAND_STYLE& made = made_in.m_isr_song->band_styles[0];
    EXPECT_STREQ(made.name, "City Blues") << "named after the file chosen";
    ASSERT_EQ(made.musician_count(), 3);
    for (const MUSICIAN_STYLE& m : made.musicians) {
        ASSERT_EQ(m.groove_count(), 1) << m.name;
        ASSERT_EQ(m.grooves[0].riff_count(), 1) << m.name;
        const RIFF& riff = m.grooves[0].riffs[0];
        EXPECT_NE(riff.flags1 & RIFF_F1_COMPILED, 0) << m.name;
        EXPECT_EQ(riff.end, 2 * MEASURE) << m.name;
    }
    // The style editor opens on it.
    EXPECT_EQ(style_editor_selection(played), made.id);
}

// A 3/4 ".mid" chosen with "Use MIDI File" and taken through the pages as they come:
// the band style made is in 3/4, each riff the two 3/4 measures of Select Measures.
TEST_F(MidiPages, ThreeFourMidiFileGivesAThreeFourBandStyle) {
    const std::string midi = (dir.path() / "waltz.mid").string();
    std::filesystem::copy_file(waltz::MIDI, midi);
    ASSERT_NO_FATAL_FAILURE(open_midi_file_in_style_builder(midi));
    EXPECT_EQ(edit(SB_RIFF_FIRST_MEASURE_ID)->get_value(), 1);
    EXPECT_EQ(edit(SB_RIFF_THRU_MEASURE_ID)->get_value(), 2);
    for (const int next : {SB_PAGE_SELECT_TRACKS, SB_PAGE_REFERENCE_CHORD, SB_PAGE_LAUNCH_MIDI_TO_STYLE}) {
        ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
        ASSERT_EQ(page_code(), next);
    }
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_TRUE(wait_closed());
    ASSERT_EQ(doc->song().m_isr_song->band_style_count(), 1);
    waltz::expect_made_from_two_bars(doc->song().m_isr_song->band_styles[0]);
}

// Styles > MIDI To Style with its dialog's OK: the style editor shows the new band style,
// whether it opens for it or was open already.
TEST_F(MidiPages, MidiToStyleShowsTheNewBandStyleInTheStyleEditor) {
    track(0, "Piano", {rc::note(0, 60, 100), rc::note(MEASURE, 64, 100)});
    for (const bool editor_open : {false, true}) {
        SCOPED_TRACE(editor_open ? "style editor open" : "style editor closed");
        bring_forward(doc);
        song().set_selection(0, 2 * MEASURE, false, nullptr);
        ASSERT_TRUE(gui_test::menu_bar_item(menu_id(cmd::MIDI_TO_STYLE)).enabled);
        wxCommandEvent run(wxEVT_MENU, menu_id(cmd::MIDI_TO_STYLE));
        wxTEST_DIALOG(g_main_frame->ProcessWindowEvent(run), Answering<CMidiToStyleDlg>([](CMidiToStyleDlg* dlg) {
                          dlg->item<CShadedButton>(IDOK)->click();
                          return dlg->GetReturnCode();
                      }));
        const int count = song().m_isr_song->band_style_count();
        ASSERT_EQ(count, editor_open ? 2 : 1);
        EXPECT_EQ(style_editor_selection(doc), song().m_isr_song->band_styles[std::size_t(count - 1)].id);
    }
}

namespace {

// Advanced >> clicked with the mouse in the shown dialog low on the screen: the taller
// dialog stays on the screen, its buttons where a user reaches them.
TEST_F(MidiPages, AdvancedKeepsTheMidiToStyleDialogOnTheScreen) {
    track(0, "Piano", {rc::note(0, 60, 100), rc::note(MEASURE, 64, 100)});
    bring_forward(doc);
    song().set_selection(0, 2 * MEASURE, false, nullptr);
    gui_test::RealDialogs real;
    wxRect area, simple, advanced;
    bool seen = false;
    const auto shown = [] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<CMidiToStyleDlg*>(w); d && d->IsShown()) return d;
        return static_cast<CMidiToStyleDlg*>(nullptr);
    };
    gui_test::WhenReady act([&] { return shown() != nullptr; }, [&] {
        CMidiToStyleDlg* dlg = shown();
        seen = true;
        area = wxDisplay(dlg).GetClientArea();
        gui_test::pump_until([dlg] { return dlg->IsActive(); }, 3000);
        // Low on the screen, as on a short one or where the user dragged it.
        const PLACE_RECT frame = frame_rect(dlg);
        EXPECT_TRUE(gui_test::move_window(dlg, wxPoint(frame.x, area.GetBottom() - frame.height - 20)));
        simple = dlg->GetScreenRect();
        wxWindow* button = dlg->find_item(M2S_ADVANCED_ID);
        click_at(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
        gui_test::pump_until([dlg] { return dlg->find_item(M2S_PARTS_ID)->IsShown(); }, 3000);
        // Where the window manager put it, taller.
        gui_test::pump_until([&] { return dlg->GetScreenRect().height > simple.height && area.Contains(dlg->GetScreenRect()); }, 3000);
        advanced = dlg->GetScreenRect();
        dlg->EndModal(wxID_CANCEL);
    });
    wxCommandEvent run(wxEVT_MENU, menu_id(cmd::MIDI_TO_STYLE));
    g_main_frame->ProcessWindowEvent(run);
    ASSERT_TRUE(seen);
    EXPECT_GT(advanced.height, simple.height);
    EXPECT_TRUE(area.Contains(advanced)) << "dialog " << advanced.x << "," << advanced.y << " " << advanced.width << "x"
                                         << advanced.height << " on " << area.width << "x" << area.height;
}

}  // namespace
