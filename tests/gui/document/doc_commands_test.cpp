// The song document's transport, compose, selection and edit commands, run through
// the document the way the menus run them, with a view that records the hints.
#include "core/base/app_services.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/app/CMainApp.h"
#include "gui/base/command_ids.h"
#include "gui/base/shell_hooks.h"
#include "common/test_support.h"
#include "core/compose/compose_driver.h"
#include "core/document/CUndoManager.h"
#include "core/document/compose_command.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "core/fileio/midi_clipboard.h"
#include "gui_test_support.h"
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_midi.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Stands in for a window on the document: it draws nothing and keeps the number of each hint in
// order of arrival, so tests can ask what came last or whether anything came at all. Tests clear
// the list before a step they want to look at alone.
class HintView : public wxView {
public:
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView*, wxObject* hint) override { hints.push_back(CHintObject::number_of(hint)); }
    std::vector<int> hints;
};

// The state of one menu item as the document's update handlers leave it.
struct MenuState {
    // These values stand when no handler answers: wxWidgets leaves an item alone if its update
    // event is not filled in. An empty text therefore means that the handler set none.
    bool enabled = true;
    bool checked = false;
    wxString text;
};

MenuState menu_state(CVorbelDoc* doc, int command) {
    wxUpdateUIEvent event(menu_id(command));
    event.SetEventObject(doc);
    doc->ProcessEvent(event);
    MenuState state;
    // The GetSet calls tell whether a handler gave a value at all; without them an unanswered
    // event could not be told from one that answered false.
    if (event.GetSetEnabled()) state.enabled = event.GetEnabled();
    if (event.GetSetChecked()) state.checked = event.GetChecked();
    if (event.GetSetText()) state.text = event.GetText();
    return state;
}

// Sends the command straight to the document without asking for its menu state first. A disabled
// command still reaches its handler this way, which some tests use to check that the handler copes
// by itself.
void run(CVorbelDoc* doc, int command) {
    wxCommandEvent event(wxEVT_MENU, menu_id(command));
    doc->ProcessEvent(event);
}

// One note every 120 clocks of the range it is asked for.
COMPOSER_STATUS note_composer(const COMPOSE_PARAMETERS& p, int, int, CEventList& out) {
    // The range includes thru, so 480 to 959 gives notes at 480, 600, 720 and 840. The counter has
    // 64 bits because a 32-bit one could wrap near the top of the clock range and never pass thru.
    for (uint64_t c = p.from; c <= p.thru; c += 120) out.append_event(static_cast<uint32_t>(c), EV_NOTE_ON, 60, 100, 60);
    return COMPOSER_STATUS{1, 0, ""};
}

// Gives each test a new document with a recording view and puts back the global tables, settings
// and hooks afterwards. Message boxes are caught by the recorder and answered with Yes, so none
// waits for a user. Tests replace single hooks to play the part of a dialog.
struct DocCommands : ::testing::Test {
    test::BoxRecorder boxes{IDYES};
    CVorbelDoc* doc = nullptr;
    HintView* view = nullptr;
    STYLE_PATCH_TABLE saved_patches;
    COMPOSE_ENGINE saved_engine;
    SETTINGS_VALUES saved_settings;
    DOC_COMMAND_HOOKS saved_hooks;
    int keys = 0;

    void SetUp() override {
        saved_patches = g_style_patch_table;
        saved_engine = g_compose_engine;
        saved_settings = g_settings_values;
        saved_hooks = g_doc_command_hooks;
        // The held keys come from the fixture instead of the keyboard. The lambda keeps a pointer
        // to this fixture, so it must be gone from the global hooks before the fixture is
        // destroyed; TearDown sees to that.
        g_doc_command_hooks.compose_keys = [this] { return keys; };
        doc = wxDynamicCast(wxGetApp().doc_manager()->CreateDocument("", wxDOC_NEW), CVorbelDoc);
        ASSERT_NE(doc, nullptr);
        // The view belongs to the document once attached and is deleted with it, so the fixture
        // does not delete it.
        view = new HintView;
        view->SetDocument(doc);
        CSong& s = doc->song();
        s.m_time_sig_list.set_hold(false);
        s.m_time_sig_list.ensure_start_time_sig();   // 4/4, 480 clocks a measure
        s.m_tempo_list.ensure_default_tempo();
    }
    void TearDown() override {
        // A failed assertion in SetUp leaves doc null, and TearDown still runs then.
        if (doc) {
            // Clearing the modified flag keeps the close from asking whether to save.
            doc->Modify(false);
            wxGetApp().doc_manager()->CloseDocument(doc, true);
        }
        // The globals go back only after the close, so the document's own shutdown still runs with
        // the values the test used.
        g_style_patch_table = saved_patches;
        g_compose_engine = saved_engine;
        g_settings_values = saved_settings;
        g_doc_command_hooks = saved_hooks;
    }

    CSong& song() { return doc->song(); }

    // The new song may come from a template with band styles: start without any.
    void remove_band_styles() {
        // Deletes from the front until none is left. The assertion inside the loop also ends it:
        // if a deletion failed, the count would not fall and the loop would not stop. The events
        // naming the styles are cleared as well, so none refers to a deleted one.
        CSong& s = song();
        while (s.m_isr_song->band_style_count() > 0) ASSERT_EQ(s.delete_band_style(0), 0);
        s.m_band_style_list.free_events();
    }

    // A piano style track played by the one musician of one band style from clock 0,
    // composed by a stand-in main composer.
    CSongTrack& add_band() {
        // Appends one record to the patch table by raising its count. The track below finds its
        // patch by name, so both spellings of "Grand Piano" have to agree.
        g_style_patch_table.allocate();
        STYLE_PATCH& patch = g_style_patch_table.records[g_style_patch_table.count++];
        std::strcpy(patch.name, "Grand Piano");
        patch.channels[0] = 1;
        g_compose_engine = COMPOSE_ENGINE{};
        g_compose_engine.main_composer = &note_composer;
        // Has to come before the new style is added, because the code below takes entry 0 to be
        // the new one.
        remove_band_styles();
        CSong& s = song();
        s.m_progression_composer_enabled = 0;
        s.m_drum_fills_enabled = 0;
        CSongTrack& piano = *s.m_tracks.get_at(0);
        piano.m_name = "Piano";
        piano.m_style_patch_name = "Grand Piano";
        piano.m_kind = TRACK_KIND_STYLE;
        EXPECT_EQ(s.add_band_styles(1), 0);
        // The pointer is taken after the style has been added, and the musician's after
        // add_musicians, since both arrays are filled by those calls.
        BAND_STYLE* band = &s.m_isr_song->band_styles[0];
        std::strcpy(band->name, "Band");
        EXPECT_EQ(s.add_musicians(band, 1, 0, -1), 0);
        MUSICIAN_STYLE& m = band->musicians[0];
        std::strcpy(m.name, "Pianist");
        m.composer_type = COMPOSER_MELODY;
        m.track_id = piano.m_id;
        m.track_mode = TRACK_MODE_COMPOSE;
        s.m_band_style_list.append_band_style(0, band->id);
        s.m_chord_list.append_event(0, EV_CHORD, 0, 0, 0);
        return piano;
    }
};

int note_count(const CEventList& list) {
    int n = 0;
    for (uint32_t i = 0; i < list.count(); ++i) n += is_note_on_status(list[i].status) ? 1 : 0;
    return n;
}

TEST_F(DocCommands, ComposeRecordsOneUndoItemComposesTheStyleTrackAndUndoRestores) {
    CSongTrack& piano = add_band();
    g_settings_values.composer_replay_after_compose = 0;
    // Both punch clocks are inside the range: 480 to 959 is the whole of measure 2. The undo name
    // shows the end as the first clock after it, 960, hence "to 3.1.000".
    song().m_punch_in = 480;
    song().m_punch_out = 959;
    EXPECT_TRUE(menu_state(doc, cmd::COMPOSE).enabled);
    EXPECT_TRUE(menu_state(doc, cmd::COMPOSE_DRUMS).enabled);

    run(doc, cmd::COMPOSE);   // F7, no keys held

    for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
    CUndoManager* undo = doc->get_undo_manager();
    ASSERT_EQ(undo->undo_count(), 1);
    EXPECT_EQ(undo->undo_name(), "Compose 2.1.000 to 3.1.000");
    EXPECT_EQ(menu_state(doc, cmd::EDIT_UNDO).text, "&Undo Compose 2.1.000 to 3.1.000\tCtrl+Z");
    EXPECT_EQ(note_count(piano.m_event_list), 4);   // 480 .. 959, one every 120
    EXPECT_FALSE(view->hints.empty());

    // The id is kept because undo may put other track objects in place; the track is looked up
    // again rather than reached through the old reference.
    const uint32_t id = piano.m_id;
    ASSERT_TRUE(doc->on_edit_undo());
    EXPECT_EQ(note_count(song().find_track_by_id(id)->m_event_list), 0);
    EXPECT_EQ(menu_state(doc, cmd::EDIT_UNDO).text, "&Undo\tCtrl+Z");
    EXPECT_FALSE(menu_state(doc, cmd::EDIT_UNDO).enabled);
    EXPECT_EQ(menu_state(doc, cmd::EDIT_REDO).text, "&Redo Compose 2.1.000 to 3.1.000\tCtrl+Y");
    // The history dialogs: enabled with their dialog and something to pick.
    g_doc_command_hooks.undo_history = nullptr;
    EXPECT_FALSE(menu_state(doc, cmd::REDO_HISTORY).enabled);
    // The hook is only there to exist, and its answer is not used. Redo History becomes available
    // since one item waits in the redo list, while Undo History stays disabled because the undo
    // list is empty.
    g_doc_command_hooks.undo_history = [](CVorbelDoc*, bool, int&) { return false; };
    EXPECT_TRUE(menu_state(doc, cmd::REDO_HISTORY).enabled);
    EXPECT_FALSE(menu_state(doc, cmd::UNDO_HISTORY).enabled);
}

TEST_F(DocCommands, ComposeModeFollowsKeysAndCommand) {
    add_band();
    g_settings_values.composer_replay_after_compose = 0;
    // This setting makes Ctrl alone turn Compose into a compose of the current track. The table
    // checks that it changes neither the three keys held together nor the separate command for
    // selected tracks.
    g_settings_values.composer_ctrl_key_always_composes_only_current_track = 1;
    struct Case {
        int command;
        int keys;
        const char* name;
    };
    const Case cases[] = {
        {cmd::COMPOSE, COMPOSE_KEY_CTRL | COMPOSE_KEY_ALT | COMPOSE_KEY_SHIFT, "Compose 1.1.000"},
        {cmd::COMPOSE, COMPOSE_KEY_CTRL, "Compose Current Track 1.1.000"},
        {cmd::COMPOSE, COMPOSE_KEY_ALT | COMPOSE_KEY_SHIFT, "Compose Drum Fills 1.1.000"},
        // Ctrl+F7 is its own command: the setting does not turn it to the current track.
        {cmd::COMPOSE_SELECTED_TRACKS, COMPOSE_KEY_CTRL, "Compose Selected Tracks 1.1.000"},
        {cmd::COMPOSE_HARMONY, 0, "Compose Harmony 1.1.000"},
    };
    song().m_punch_in = 0;
    song().m_punch_out = 479;
    for (const Case& c : cases) {
        keys = c.keys;
        run(doc, c.command);
        // The items pile up over the loop, so each pass reads the newest name. The punch 0 to 479
        // is measure 1, which ends the name with 2.1.000.
        EXPECT_EQ(doc->get_undo_manager()->undo_name(), std::string(c.name) + " to 2.1.000");
    }
}

TEST_F(DocCommands, ComposeWithoutBandStylesIsDisabledAndReported) {
    remove_band_styles();
    EXPECT_FALSE(menu_state(doc, cmd::COMPOSE).enabled);
    EXPECT_FALSE(menu_state(doc, cmd::COMPOSE_PROGRESSION).enabled);
    g_settings_values.composer_replay_after_compose = 0;
    // The keyboard filter's F7 reaches the song without the menu's update.
    ASSERT_TRUE(g_shell_hooks.compose_song);
    // This route does not look at the menu state, so the command has to notice the lack of band
    // styles itself and say so.
    g_shell_hooks.compose_song(doc);
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().text, "There are no band styles to compose.");
}

TEST_F(DocCommands, TransportCommandsMoveTheSongAndTellTheViews) {
    CSong& s = song();
    // A measure is 480 clocks, so clock 1000 lies between 960 and 1440. Forward goes to 1440; back
    // from there, already on a measure line, goes a full measure to 960.
    s.set_current_clocks_quiet(1000);   // in measure 3
    run(doc, cmd::FAST_FORWARD_TO_NEXT_MEASURE);
    EXPECT_EQ(s.get_current_clocks(), 1440u);
    run(doc, cmd::REWIND_TO_PREVIOUS_MEASURE);
    EXPECT_EQ(s.get_current_clocks(), 960u);
    run(doc, cmd::REWIND);
    EXPECT_EQ(s.get_current_clocks(), 0u);
    run(doc, cmd::REWIND_TO_PREVIOUS_MEASURE);   // already at the start: stays
    EXPECT_EQ(s.get_current_clocks(), 0u);
    s.m_looping_disabled = 1;
    s.m_tracks.get_at(0)->m_kind = TRACK_KIND_MIDI;
    // Gives the song a known event past clock 1000, so that its end cannot be mistaken for the
    // start.
    s.m_tracks.get_at(0)->m_event_list.append_event(1000, EV_NOTE_ON, 60, 100, 60);
    run(doc, cmd::FAST_FORWARD);   // the end of the song, rounded to its measure
    EXPECT_EQ(s.get_current_clocks(), s.get_end_clocks(true));
    EXPECT_GT(s.get_current_clocks(), 1000u);
    run(doc, cmd::REWIND);
    ASSERT_FALSE(view->hints.empty());
    EXPECT_EQ(view->hints.back(), HINT_CURRENT_CLOCKS);

    // The flag is stored the other way round from the menu: the item is checked when looping is
    // not disabled. Working from the value found keeps the test independent of the song's default.
    const bool was_off = s.m_looping_disabled != 0;
    EXPECT_EQ(menu_state(doc, cmd::ENABLE_LOOPING).checked, !was_off);
    view->hints.clear();
    run(doc, cmd::ENABLE_LOOPING);
    EXPECT_EQ(s.m_looping_disabled != 0, !was_off);
    EXPECT_EQ(menu_state(doc, cmd::ENABLE_LOOPING).checked, was_off);
    // Searches the whole list, as the toggle may send other hints before or after this one.
    EXPECT_NE(std::find(view->hints.begin(), view->hints.end(), HINT_LOOP_CHANGED), view->hints.end());

    // Go To parses the typed measure.beat.tick.
    std::string offered;
    // The text goes both ways: it comes in as the current position, 1.1.000 after the rewind, and
    // goes out as typed. Measure 3 starts at 960 and a beat is 120 clocks, so 3.2.000 means 1080.
    g_doc_command_hooks.enter_text = [&](const std::string& title, const std::string&, int max, int, std::string& t) {
        offered = t;
        EXPECT_EQ(title, "Go To Measure.Beat.Tick");
        EXPECT_EQ(max, 32);
        t = "3.2.000";
        return true;
    };
    run(doc, cmd::GO_TO);
    EXPECT_EQ(offered, "1.1.000");
    EXPECT_EQ(s.get_current_clocks(), 960u + 120u);
}

// The song plays from its tracks window: Play and Record start the engine on it over an
// open output, with the window as the engine's notification target.
TEST_F(DocCommands, PlayAndRecordStartFromTheTracksView) {
    ASSERT_NE(doc->find_tracks_view(), nullptr);
    std::string out;
    ASSERT_TRUE(plat::midi_out_name(0, &out));
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    ASSERT_NE(block, nullptr);
    // The port name is written into the block before the ports are opened, so that the opening
    // finds a real output. The copy is cut to the size of the field.
    std::snprintf(block->output_names[0], VLSEQ_PORT_NAME_SIZE, "%s", out.c_str());
    seq32_open_midi_output_ports();
    CSong& s = song();
    CSongTrack& t = *s.m_tracks.get_at(0);
    t.m_kind = TRACK_KIND_MIDI;
    t.m_channel = 0;
    // Clock 4800 is ten measures in, so the song is still running when the test looks at the
    // engine state.
    t.m_event_list.append_event(4800, EV_NOTE_ON, 60, 100, 60);   // a song that lasts
    s.m_looping_disabled = 1;
    s.rewind_and_play();   // the hold waits for Play
    EXPECT_EQ(s.m_hold_position_sync, 1);
    for (int command : {cmd::PLAY, cmd::RECORD}) {
        run(doc, command);
        // The engine does not start or stop within the call, so the test handles events until its
        // state changes. The wait for 0 after the stop also keeps Record from starting on an
        // engine that is still busy with Play.
        EXPECT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() != 0; })) << command;
        EXPECT_TRUE(s.is_this_song_playing()) << command;
        EXPECT_EQ(s.m_hold_position_sync, 0);
        s.stop_sequencer();
        EXPECT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; })) << command;
    }
    for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
    seq32_close_midi_output_ports();
}

TEST_F(DocCommands, RuntimeTransposeShowsItsDirectionInTheMenu) {
    // Captured by reference, so changing it later changes what the same hook types in.
    int answer = -3;
    g_doc_command_hooks.enter_number = [&](const std::string& title, const std::string&, int lo, int hi, int,
                                           int& v) {
        EXPECT_EQ(title, "Set Runtime Song Transpose");
        EXPECT_EQ(lo, -127);
        EXPECT_EQ(hi, 127);
        v = answer;
        return true;
    };
    run(doc, cmd::RUNTIME_SONG_TRANSPOSE);
    EXPECT_EQ(song().m_song_transpose, -3);
    EXPECT_TRUE(doc->IsModified());
    // The transpose is a song setting rather than an edit of its events: it marks the document as
    // modified but records nothing to undo.
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), 0);
    MenuState state = menu_state(doc, cmd::RUNTIME_SONG_TRANSPOSE);
    // The sign becomes a word and the number is shown without it: -3 reads "down 3". Zero has no
    // direction, so the addition and the check mark both go away.
    EXPECT_EQ(state.text, "Runtim&e Song Transpose... (down 3 half steps)");
    EXPECT_TRUE(state.checked);
    answer = 5;
    run(doc, cmd::RUNTIME_SONG_TRANSPOSE);
    EXPECT_EQ(menu_state(doc, cmd::RUNTIME_SONG_TRANSPOSE).text, "Runtim&e Song Transpose... (up 5 half steps)");
    answer = 0;
    run(doc, cmd::RUNTIME_SONG_TRANSPOSE);
    state = menu_state(doc, cmd::RUNTIME_SONG_TRANSPOSE);
    EXPECT_EQ(state.text, "Runtim&e Song Transpose...");
    EXPECT_FALSE(state.checked);
}

TEST_F(DocCommands, SelectionCommandsChangeTracksAndTimeWithTheirHints) {
    CSong& s = song();
    s.m_tracks.get_at(0)->m_kind = TRACK_KIND_MIDI;
    s.m_tracks.get_at(1)->m_kind = TRACK_KIND_MIDI;
    // MIDI channels count from 0 here, so 9 is the usual percussion channel 10.
    s.m_tracks.get_at(1)->m_channel = 9;   // a drum track
    s.m_punch_in = 480;
    s.m_punch_out = 959;

    run(doc, cmd::SELECT_ALL_TRACKS);
    EXPECT_EQ(s.count_selected_tracks(), s.m_tracks.get_size());
    EXPECT_EQ(view->hints.back(), HINT_TRACK_SELECTION_CHANGED);
    run(doc, cmd::SELECT_DRUM_TRACKS);   // replaces the selection
    int drums = 0;
    for (int i = 0; i < s.m_tracks.get_size(); ++i) {
        const CSongTrack* t = s.m_tracks.get_at(i);
        // Checks every track both ways: drum tracks are selected, and the others have lost the
        // selection that Select All gave them.
        EXPECT_EQ(t->m_selected != 0, t->is_drum_track()) << i;
        drums += t->is_drum_track() ? 1 : 0;
    }
    EXPECT_EQ(s.count_selected_tracks(), drums);
    run(doc, cmd::SELECT_MIDI_TRACKS);
    EXPECT_EQ(s.count_selected_tracks(), 2);

    view->hints.clear();
    run(doc, cmd::SELECT_PUNCH_AREA);
    EXPECT_EQ(s.get_select_from(), 480u);
    // A selection ends on the first clock after it, while the punch ends on its last clock, so 959
    // becomes 960.
    EXPECT_EQ(s.get_select_to(), 960u);   // the punch's last clock included
    EXPECT_EQ(view->hints.back(), HINT_TIME_SELECTION_CHANGED);
    run(doc, cmd::UNSELECT_ALL_MEASURES);   // keeps the tracks
    EXPECT_FALSE(s.has_selection());
    EXPECT_EQ(s.count_selected_tracks(), 2);
    run(doc, cmd::SELECT_ALL);
    EXPECT_TRUE(s.has_selection());
    EXPECT_EQ(s.get_select_from(), 0u);
    EXPECT_EQ(s.count_selected_tracks(), s.m_tracks.get_size());
    run(doc, cmd::SELECT_NONE);   // clears both
    EXPECT_FALSE(s.has_selection());
    EXPECT_EQ(s.count_selected_tracks(), 0);
    // Nothing is selected any more at this point, yet the hint is still sent.
    run(doc, cmd::UNSELECT_ALL_TRACKS);
    EXPECT_EQ(view->hints.back(), HINT_TRACK_SELECTION_CHANGED);
}

TEST_F(DocCommands, TransposeSongByZeroStillRecordsAndRebuilds) {
    // Accepts the offered 0 without touching it, which is OK in the dialog with no change made.
    g_doc_command_hooks.enter_number = [](const std::string& title, const std::string&, int, int, int, int& v) {
        EXPECT_EQ(title, "Transpose Song");
        EXPECT_EQ(v, 0);
        return true;
    };
    view->hints.clear();
    run(doc, cmd::TRANSPOSE_SONG);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Transpose Song");
    ASSERT_FALSE(view->hints.empty());
    EXPECT_EQ(view->hints.back(), HINT_SONG_CHANGED);

    // Cancel does nothing.
    g_doc_command_hooks.enter_number = [](const std::string&, const std::string&, int, int, int, int&) {
        return false;
    };
    run(doc, cmd::TRANSPOSE_SONG);
    // The one item is from the first run; a cancelled dialog must return before anything is
    // recorded.
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), 1);
}

TEST_F(DocCommands, DialogCommandsStartFromTheSongAndKeepTheirValues) {
    CSong& s = song();
    EXPECT_FALSE(menu_state(doc, cmd::DELETE_TEMPO_CHANGES).enabled);   // one tempo only
    EXPECT_FALSE(menu_state(doc, cmd::WINDOW_NEW).enabled);

    std::vector<TEMPO_CHANGES_KEPT> seen;
    // Notes the values it is offered and then overwrites them as a user would. The second run must
    // therefore be offered 100 and 140, which shows that the answers are kept between calls. The
    // range arrives with its last clock included, so the selection 480 to 960 comes as 480 to 959.
    g_doc_command_hooks.insert_tempo_changes = [&](CVorbelDoc*, const CLOCK_RANGE& r, TEMPO_CHANGES_KEPT& v) {
        EXPECT_EQ(r.from, 480u);
        EXPECT_EQ(r.thru, 959u);
        seen.push_back(v);
        v = {100, 140, 4};
        return true;
    };
    s.set_selection(480, 960, false, nullptr);
    run(doc, cmd::INSERT_TEMPO_CHANGES);
    run(doc, cmd::INSERT_TEMPO_CHANGES);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].start_tempo, 120);
    EXPECT_EQ(seen[0].step, 1);
    EXPECT_EQ(seen[1].start_tempo, 100);
    EXPECT_EQ(seen[1].end_tempo, 140);

    std::vector<int> range_edits;
    // One hook serves several range commands and tells them apart by the command number it is
    // given.
    g_doc_command_hooks.range_edit = [&](CVorbelDoc*, int command) { range_edits.push_back(command); };
    for (int c : {cmd::VELOCITY_SCALE, cmd::QUANTIZE, cmd::CONTROLLER_FILL}) run(doc, c);
    EXPECT_EQ(range_edits, (std::vector<int>{cmd::VELOCITY_SCALE, cmd::QUANTIZE, cmd::CONTROLLER_FILL}));

    // Without their dialogs the commands are disabled and do nothing.
    g_doc_command_hooks = DOC_COMMAND_HOOKS{};
    for (int c : {cmd::GO_TO, cmd::PUNCH_LOOP_RECORDING_SETTINGS, cmd::CHANGE_KEY_SIGNATURE, cmd::INSERT_MEASURES,
                  cmd::UNDO_HISTORY}) {
        EXPECT_FALSE(menu_state(doc, c).enabled) << c;
        // Runs the disabled command all the same: its handler must cope with an empty hook, since
        // calling an empty std::function throws.
        run(doc, c);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace

namespace {

TEST_F(DocCommands, PasteMidiFileIsEnabledByTheClipboardFormatAndReportsErrors) {
    bool offered = false;
    SMF_CLIPBOARD_HOOKS clip;
    clip.has_format = [&] { return offered; };
    // The read itself succeeds, so the error must come from examining the bytes and not from the
    // clipboard.
    clip.read = [](std::string& bytes) {
        bytes = "not a MIDI file";
        return true;
    };
    const SMF_CLIPBOARD_HOOKS previous = set_smf_clipboard_hooks(clip);
    EXPECT_FALSE(menu_state(doc, cmd::PASTE_MIDI_FILE).enabled);
    offered = true;
    EXPECT_TRUE(menu_state(doc, cmd::PASTE_MIDI_FILE).enabled);
    run(doc, cmd::PASTE_MIDI_FILE);
    // These hooks are not among those that TearDown restores, and has_format refers to a local
    // variable, so they are put back before the test returns.
    set_smf_clipboard_hooks(previous);
    EXPECT_EQ(boxes.boxes.size(), 1u);   // the bad data is reported, nothing pasted
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), 0);
}

TEST_F(DocCommands, UndoHistoryAppliesDownToThePickedItem) {
    g_doc_command_hooks.enter_number = [](const std::string&, const std::string&, int, int, int, int& v) {
        v = 2;
        return true;
    };
    run(doc, cmd::TRANSPOSE_SONG);
    run(doc, cmd::TRANSPOSE_SONG);
    CUndoManager* undo = doc->get_undo_manager();
    ASSERT_EQ(undo->undo_count(), 2);

    std::vector<bool> asked;
    // Row 0 is the newest item, so 1 picks the older of the two and asks for both to be undone.
    int pick = 1;
    bool ok = false;
    g_doc_command_hooks.undo_history = [&](CVorbelDoc*, bool redo, int& picked) {
        asked.push_back(redo);
        picked = pick;
        return ok;
    };
    // The hook fills in a row even when it answers false, so this also shows that the row is
    // ignored on Cancel.
    run(doc, cmd::UNDO_HISTORY);   // Cancel: nothing applied
    EXPECT_EQ(undo->undo_count(), 2);
    ok = true;
    view->hints.clear();
    run(doc, cmd::UNDO_HISTORY);
    EXPECT_EQ(undo->undo_count(), 0);
    EXPECT_EQ(undo->redo_count(), 2);
    // Two items are undone but the views hear of it once, after the whole run, instead of
    // rebuilding for each item.
    EXPECT_EQ(view->hints, std::vector<int>{HINT_SONG_CHANGED});
    pick = 0;
    run(doc, cmd::REDO_HISTORY);
    EXPECT_EQ(undo->undo_count(), 1);
    EXPECT_EQ(asked, (std::vector<bool>{false, false, true}));
    // An empty list opens nothing.
    run(doc, cmd::UNDO_HISTORY);
    // The run before this one took the last item and was the fourth call of the hook. This one
    // finds an empty list and must not reach it, so the count stays at 4.
    run(doc, cmd::UNDO_HISTORY);
    EXPECT_EQ(asked.size(), 4u);
}

}  // namespace

namespace {

// A riff item undone while the style editor shows that riff reloads only its page;
// without such a page every view rebuilds.
TEST_F(DocCommands, UndoingARiffEditRefreshesTheRiffPageInsteadOfTheViews) {
    add_band();
    CSong& s = song();
    MUSICIAN_STYLE* musician = &s.m_isr_song->band_styles[0].musicians[0];
    // The groove must exist before a riff can be added to it. The riff reference is taken after
    // both calls and stays in use, so nothing may be added to these arrays later on.
    ASSERT_EQ(s.add_grooves(musician, 1), 0);
    ASSERT_EQ(s.add_riffs(&musician->grooves[0], 1), 0);
    RIFF& riff = musician->grooves[0].riffs[0];
    ASSERT_EQ(riff.events.append(1, 1), 0);
    // The record is cleared before it is turned into the end of track at clock 480, so no field is
    // left with an undefined value.
    riff.events[0] = EVENT32{};
    make_end_of_track(riff.events[0], 480);
    CUndoManager* undo = doc->get_undo_manager();
    int refreshed = 0;
    bool shown = true;
    // The return value says whether a page showing the riff was refreshed. On false the document
    // has to fall back to telling the views.
    g_doc_command_hooks.refresh_riff_view = [&](CVorbelDoc*) {
        ++refreshed;
        return shown;
    };
    for (const bool page : {true, false}) {
        shown = page;
        ASSERT_EQ(undo->add_riff_item("Edit Riff", &riff), 1);
        view->hints.clear();
        ASSERT_TRUE(doc->on_edit_undo());
        // With the page shown, the undo sends no hint at all; without it, at least one goes out.
        EXPECT_EQ(view->hints.empty(), page);
    }
    // The hook is asked in both passes, so the document finds out about the page from its answer.
    EXPECT_EQ(refreshed, 2);
}

}  // namespace
