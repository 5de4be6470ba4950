/*
 * Drives a song's windows with simulated mouse clicks and keys, and tells from the song or the
 * controls whether the keys arrived. Each kind of window is one table entry of functions: open it,
 * find the window and point to click, use it with keys, check its popup menu. The fixture builds a
 * song with one note and one progression style, opens every kind in table order and keeps the
 * views in that same order, so an index means the same in both lists. Tests then stack two of the
 * windows and click and type through the helpers here.
 */
#include "focus_support.h"

#include "core/app/help_contexts.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/view_window_commands.h"
#include "gui/compose/CSongProgressionStyleView.h"
#include "core/document/measure_chords.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "measures/new_song_sheet.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/styleeditor/CWizardStylePage.h"
#include "core/styles/progression_settings.h"
#include "gui/base/command_ids.h"
#include "gui/eventlist/CEventListEditView.h"
#include "gui/eventlist/CEventListGrid.h"
#include "gui/measures/CChordVoicingsView.h"
#include "gui/measures/chord_voicing_forms.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/measures/band_style_commands.h"
#include "gui/measures/measures_command_ids.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollView.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/aui/auibook.h>
#include <wx/eventfilter.h>
#include <wx/listbox.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <cctype>
#include <chrono>
#include <cstdlib>

namespace focus_test {

// Remembers the place and time of the last click in static variables shared by all windows and
// buttons, and waits when the next click would pair with it. Places are compared in screen
// coordinates, so two windows lying over one another count as the same place.
void click(wxWindow* window, const wxPoint& at, int button) {
    // Two clicks on one place within the double-click time are a double click.
    static wxPoint last_place;
    static auto last_time = std::chrono::steady_clock::time_point();
    const wxPoint place = window->ClientToScreen(at);
    // A click 250 ms after the last one and less than 8 pixels away in both directions pumps
    // events for 600 - 250 = 350 ms first. Pumping rather than sleeping keeps the program working
    // meanwhile.
    const auto since = std::chrono::steady_clock::now() - last_time;
    if (std::abs(place.x - last_place.x) < 8 && std::abs(place.y - last_place.y) < 8 && since < std::chrono::milliseconds(600))
        gui_test::pump_events(600 - int(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()));
    EXPECT_TRUE(gui_test::click_at(window, at, button)) << "the click reached no window";
    last_place = place;
    // Taken after the click has been delivered, so the time spent delivering it is not counted as
    // part of the gap to the next one.
    last_time = std::chrono::steady_clock::now();
}

// Columns are found by type and not by position, so a click still hits the right cell when the
// columns are ordered otherwise. The first match counts; -1 means the grid has no such column.
int grid_column(const CGridViewBase& grid, int type) {
    for (int c = 0; c < grid.column_count(); ++c)
        if (grid.columns()[std::size_t(c)].type == type) return c;
    return -1;
}

// The point is in the grid's own coordinates, as click() expects. The type must be one of the
// grid's columns, since the index found is passed on unchecked.
wxPoint cell_centre(const CGridViewBase& grid, int row, int type) {
    wxRect r;
    grid.get_cell_rect(r, row, grid_column(grid, type));
    return r.GetPosition() + wxPoint(r.width / 2, r.height / 2);
}

// Accepts null, as FindFocus() returns when no window has the keys, so a failure message can be
// built from it directly. The rectangle is in screen coordinates, for example: wxTextCtrl "text"
// at 10,20 300x24.
std::string describe(const wxWindow* w) {
    if (!w) return "no window";
    const wxRect r = w->GetScreenRect();
    return wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " \"" + w->GetName().utf8_string() + "\" at " +
           std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

// Keeps letters and digits and drops the rest without a substitute: "chord sheet" becomes
// "chordsheet". The cast is needed because isalnum is undefined for negative char values.
std::string alnum(const std::string& text) {
    std::string name;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

void key(int code, int modifiers) {
    gui_test::key(code, modifiers);
}

// The keys go 20 ms apart to whichever window has the keyboard focus; no window is named here, so
// the click before it decides who gets them.
void type(const std::string& text) { gui_test::type_keys(text, 20); }

namespace {

// The fixture inserts its progression style at this clock and the progression window is opened for
// the same clock, so both uses must keep the same value.
constexpr std::uint32_t PROGRESSION_CLOCK = 1920;

CMainApp& app() { return wxGetApp(); }

// Gives the first view of the wanted class among the document's views, or null. The entries use it
// where the call that opens a window does not hand them the view.
template <class VIEW>
VIEW* find_view(CVorbelDoc& doc) {
    for (wxView* v : doc.GetViewsVector())
        if (auto* found = dynamic_cast<VIEW*>(v)) return found;
    return nullptr;
}


// The first shown text field inside the window, depth first.
wxTextCtrl* first_text_field(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        // A hidden or disabled child is passed over with everything inside it, so fields on a page
        // that is not showing are never chosen.
        if (!child->IsShownOnScreen() || !child->IsEnabled()) continue;
        if (auto* text = dynamic_cast<wxTextCtrl*>(child)) return text;
        if (wxTextCtrl* inner = first_text_field(child)) return inner;
    }
    return nullptr;
}

// The song must have at least one track; the fixture's new song does, and SetUp puts its note
// there.
CSongTrack& first_track(wxView& view) {
    return *static_cast<CVorbelDoc*>(view.GetDocument())->song().m_tracks.get_at(0);
}

// Digits and Enter into the grid's cell that the click made current.
bool typed_number(int value) {
    // This only sends the keys. The callers then wait for the value to show up in the song or the
    // event list, which is the proof that the right window had them.
    type(std::to_string(value));
    key(WXK_RETURN);
    return true;
}

// ---- tracks ------------------------------------------------------------------------

CTracksGrid& tracks_grid(wxView& v) { return *static_cast<CTracksView&>(v).grid(); }

// The two last functions of an entry read an empty string in opposite ways: from the use by keys
// it means that nothing arrived, from the menu check it means that all is well. A null menu check
// marks a window without one to test.
const WINDOW_KIND TRACKS = {
    "tracks",
    [](CVorbelDoc& doc) { return doc.find_tracks_view(); },
    [](wxView& v) -> wxWindow* { return &tracks_grid(v); },
    [](wxView& v) { return cell_centre(tracks_grid(v), 0, TRACK_LEVEL); },
    [](wxView& v, int visit) -> std::string {
        // The level differs with the visit number, 43 on visit 3, so a level left from an earlier
        // visit cannot pass for the one just typed.
        const int level = 40 + visit;
        typed_number(level);
        if (!gui_test::pump_until([&] { return first_track(v).m_level == level; }, gui_test::scaled_ms(1000))) return {};
        return "\"" + std::to_string(level) + "\" Enter in track 1's Level cell: level " + std::to_string(level);
    },
    [](wxView& v) -> std::string {
        CTracksGrid& grid = tracks_grid(v);
        // The right click is made inside the callback, so that use_popup is already at work when
        // the menu opens and can record its items.
        const gui_test::SHOWN_MENU menu =
            gui_test::use_popup(&grid, [&] { click(&grid, cell_centre(grid, 0, TRACK_LEVEL), wxMOUSE_BTN_RIGHT); });
        if (!menu.shown) return "no menu";
        const gui_test::SHOWN_ITEM* event_list = menu.find(menu_id(cmd::VIEW_EVENT_LIST));
        if (!event_list || !event_list->enabled) return "Event List not enabled";
        return {};
    },
};

// ---- measures ----------------------------------------------------------------------

CMeasuresCanvas& sheet(wxView& v) { return *static_cast<CMeasuresView&>(v).canvas(); }

// Measures are counted from 0 here, so 5 is the sixth measure, the one the entry's report calls
// measure 6.
wxPoint measure_point(wxView& v) {
    return gui_test::measure_item_point(&sheet(v), 5, MEASURE_ITEM_KINDS::STAFF, 4);
}

const WINDOW_KIND MEASURES = {
    "chord sheet",
    [](CVorbelDoc& doc) { return open_song_view(&doc, app().m_measures_template); },
    [](wxView& v) -> wxWindow* { return &sheet(v); },
    measure_point,
    [](wxView& v, int visit) -> std::string {
        // Typed text and the name the song gives back are parallel lists and must stay in step.
        // Visit 5 takes index 5 % 4 = 1: "dm" is typed and "Dm" expected.
        static const char* const typed[] = {"em7", "dm", "g7", "am"};
        static const char* const stored[] = {"Em7", "Dm", "G7", "Am"};
        const int n = visit % 4;
        CMeasuresCanvas& canvas = sheet(v);
        CSong& song = static_cast<CVorbelDoc*>(v.GetDocument())->song();
        // Read before any key is sent, so the check looks where the typing began, wherever the
        // cursor stands after Enter.
        const std::uint32_t at = canvas.navigator().cursor();
        type(typed[n]);
        key(WXK_RETURN);
        const bool arrived = gui_test::pump_until([&] {
            // While the chord edit is still open the chord counts as missing, so the wait ends
            // only when the edit has closed and the song holds the chord.
            EVENT32* chord = canvas.chord_edit() ? nullptr : chord_exactly_at(song, at);
            return chord && chord_name_at_position(song, *chord) == stored[n];
        }, gui_test::scaled_ms(1500));
        if (!arrived) return {};
        return std::string("\"") + typed[n] + "\" Enter on measure 6: chord " + stored[n];
    },
    [](wxView& v) -> std::string {
        CMeasuresCanvas& canvas = sheet(v);
        const CSong& song = static_cast<CVorbelDoc*>(v.GetDocument())->song();
        const gui_test::SHOWN_MENU menu =
            gui_test::use_popup(&canvas, [&] { click(&canvas, measure_point(v), wxMOUSE_BTN_RIGHT); });
        if (!menu.shown) return "no menu";
        const gui_test::SHOWN_ITEM* load = menu.find(menu_id(cmd::LOAD_BAND_STYLE));
        const gui_test::SHOWN_ITEM* edit = menu.find(menu_id(mcmd::EDIT_CHORD));
        const gui_test::SHOWN_ITEM* snap = menu.find(menu_id(mcmd::SNAP));
        const gui_test::SHOWN_ITEM* bar = menu.find(menu_id(mcmd::VIEW_TOOL_BAR));
        if (!load || !load->enabled) return "Load Band Style not enabled";
        if (!edit || !edit->enabled) return "Edit Chord not enabled";
        // The check mark is compared with the song's own setting, so the test holds whether snap
        // is on or off.
        if (!snap || snap->checked != (song.m_measures_snap_active != 0)) return "Snap not as the sheet has it";
        if (!bar || !bar->checked) return "View Tool Bar not checked";
        return {};
    },
};

// ---- event list --------------------------------------------------------------------

CEventListGrid& event_grid(wxView& v) { return *static_cast<CEventListEditView&>(v).grid(); }

const WINDOW_KIND EVENT_LIST = {
    "event list",
    [](CVorbelDoc& doc) -> wxView* { return open_event_list_for_current_track(&doc); },
    [](wxView& v) -> wxWindow* { return &event_grid(v); },
    [](wxView& v) { return cell_centre(event_grid(v), 0, EVCOL_DATA2); },
    [](wxView& v, int visit) -> std::string {
        // The visit number makes the velocity new each time: 70 on visit 0, 72 on visit 2. The
        // fixture's note starts at 100.
        const int velocity = 70 + visit;
        key(WXK_HOME, wxMOD_CONTROL);   // the note's row, whatever row the editor followed the song to
        typed_number(velocity);
        const CEventList* list = event_grid(v).list();
        // The count is tested before the first event is read. The lambda runs again on each turn
        // of the wait, so it sees the list as it is at that moment.
        if (!list || !gui_test::pump_until([&] { return list->count() > 1 && (*list)[0].data2 == velocity; }, gui_test::scaled_ms(1000)))
            return {};
        return "Ctrl+Home, \"" + std::to_string(velocity) + "\" Enter in the note's velocity cell: velocity " +
               std::to_string(velocity);
    },
    [](wxView& v) -> std::string {
        CEventListGrid& grid = event_grid(v);
        const gui_test::SHOWN_MENU menu =
            gui_test::use_popup(&grid, [&] { click(&grid, cell_centre(grid, 0, EVCOL_TYPE), wxMOUSE_BTN_RIGHT); });
        if (!menu.shown) return "no menu";
        // Exactly one item of the whole menu must be checked; none or two give the message.
        int checked = 0;
        for (const gui_test::SHOWN_ITEM& item : menu.items) checked += item.checked ? 1 : 0;
        return checked == 1 ? std::string() : "the event's type is not the one checked";
    },
};

// ---- piano roll --------------------------------------------------------------------

CPianoRollWnd& piano(wxView& v) { return *static_cast<CPianoRollView&>(v).window(); }

// Right of the track's one note, in the edit area.
wxPoint empty_note_place(wxView& v) {
    // Worked out from the current size: in an area of 1000 by 500 the point is 700,100. A note
    // placed there by the fixture would turn the click into one on a note.
    const wxSize size = piano(v).edit_area()->GetClientSize();
    return {size.x * 7 / 10, size.y / 5};
}

const WINDOW_KIND PIANO_ROLL = {
    "piano roll",
    [](CVorbelDoc& doc) -> wxView* {
        // The opening call's result is not used, so the view is looked up among the document's
        // views; if the window did not open, the null makes SetUp fail with the window's name.
        open_current_track_view(&doc, app().m_piano_roll_template);
        return find_view<CPianoRollView>(doc);
    },
    [](wxView& v) -> wxWindow* { return piano(v).edit_area(); },
    empty_note_place,
    [](wxView& v, int visit) -> std::string {
        // The erase and edit tools leave the notes alone where nothing is.
        const bool erase = visit % 2 == 1;
        // Even visits choose the edit tool and odd visits the erase tool, so successive visits
        // switch tools and the wait sees a real change.
        type(erase ? "e" : "s");
        const int tool = erase ? PR_TOOL_ERASE : PR_TOOL_EDIT;
        if (!gui_test::pump_until([&] { return piano(v).model().m_tool == tool; }, gui_test::scaled_ms(1000))) return {};
        return erase ? "\"e\": the Erase Notes tool" : "\"s\": the Edit Notes tool";
    },
    [](wxView& v) -> std::string {
        wxWindow* area = piano(v).edit_area();
        const gui_test::SHOWN_MENU menu =
            gui_test::use_popup(area, [&] { click(area, empty_note_place(v), wxMOUSE_BTN_RIGHT); });
        if (!menu.shown) return "no menu";
        const bool erase = piano(v).model().m_tool == PR_TOOL_ERASE;
        // Only the item of the tool now in use is looked at; its label must match the text here
        // exactly, or the loop runs out and reports that there are no tool items.
        for (const gui_test::SHOWN_ITEM& item : menu.items)
            if (item.label == (erase ? "Erase Notes" : "Edit Notes")) return item.checked ? "" : "tool not checked";
        return "no tool items";
    },
};

// ---- style editor ------------------------------------------------------------------

wxTreeCtrl& tree(wxView& v) { return *static_cast<CSongTreeView&>(v).tree_ctrl(); }

// A new song's tree holds the song alone, without a menu of its own: F2 renames it.
const WINDOW_KIND STYLE_EDITOR = {
    "style editor",
    [](CVorbelDoc& doc) { return open_song_view(&doc, app().m_style_editor_template); },
    [](wxView& v) -> wxWindow* { return &tree(v); },
    [](wxView& v) { return wxPoint(10, tree(v).GetClientSize().y - 10); },   // below the items
    [](wxView& v, int) -> std::string {
        wxTreeCtrl& t = tree(v);
        if (!gui_test::key_to_window(WXK_F2)) return {};
        const bool editing = gui_test::pump_until([&] { return t.GetEditControl() != nullptr; }, gui_test::scaled_ms(1000));
        if (!editing) return {};
        // Read while the edit is open, for the report; the Escape that follows leaves the name as
        // it was.
        const std::string item = t.GetItemText(t.GetSelection()).utf8_string();
        key(WXK_ESCAPE);
        // Waits for the edit control to go, so that it does not take keys meant for the next step.
        gui_test::pump_until([&] { return t.GetEditControl() == nullptr; }, gui_test::scaled_ms(1000));
        return "F2 in the tree: \"" + item + "\" edited (Escape ends it)";
    },
    nullptr,
};

// ---- forms: progression style window, chord voicing editor, Style Builder ------------

wxTextCtrl* form_field(wxView& v) { return first_text_field(v.GetFrame()); }

const WINDOW_KIND PROGRESSION = {
    "progression style window",
    [](CVorbelDoc& doc) -> wxView* {
        g_doc_command_hooks.edit_progression_style(&doc, PROGRESSION_CLOCK);
        return find_view<CSongProgressionStyleView>(doc);
    },
    [](wxView& v) -> wxWindow* { return form_field(v); },
    [](wxView& v) { return wxPoint(5, form_field(v)->GetClientSize().y / 2); },
    [](wxView& v, int) -> std::string {
        wxTextCtrl* field = form_field(v);
        // The old text is kept for comparison, since any change proves that the keys came. The
        // name grows by one character with each visit, so no fixed text could be expected.
        const wxString before = field->GetValue();
        key(WXK_END);
        type("1");
        if (!gui_test::pump_until([&] { return field->GetValue() != before; }, gui_test::scaled_ms(1000))) return {};
        return "\"1\" typed at the end of the progression name: \"" + field->GetValue().utf8_string() + "\"";
    },
    nullptr,
};

// While it lives, F1 reaches no window (no help viewer opens); notes whether the key came
// to a window inside the one watched.
class HelpKey : public wxEventFilter {
public:
    // The filter sees the events of the whole program from here until the destructor removes it,
    // so an object of this class should live only as long as the key it waits for.
    explicit HelpKey(wxWindow* window) : m_window(window) { wxEvtHandler::AddFilter(this); }
    ~HelpKey() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        // The event type is tested first because the cast to a key event is valid only for those
        // two types. Everything but F1 goes on its normal way.
        if ((type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_DOWN) || static_cast<wxKeyEvent&>(event).GetKeyCode() != WXK_F1)
            return Event_Skip;
        // Climbs from the window that got the key to its parents, so a key sent to a control deep
        // inside the watched frame counts as well.
        for (auto* w = dynamic_cast<wxWindow*>(event.GetEventObject()); w; w = w->GetParent())
            if (w == m_window) m_arrived = true;
        return Event_Processed;
    }
    bool arrived() const { return m_arrived; }

private:
    wxWindow* m_window;
    bool m_arrived = false;
};

// F1 in a window whose place clicked holds no field: the help key comes to the window.
std::string help_asked(wxView& v, const std::string& name) {
    // Must be in place before the key is sent and stay until the wait is over; otherwise F1 would
    // reach the program and could open help.
    HelpKey help(v.GetFrame());
    key(WXK_F1);
    gui_test::pump_until([&] { return help.arrived(); }, gui_test::scaled_ms(1000));
    return help.arrived() ? "F1 came to the " + name : "";
}

CChordVoicingsView& voicings(wxView& v) { return static_cast<CChordVoicingsView&>(v); }
wxListBox& chord_types(wxView& v) { return *voicings(v).tables_form()->chord_type_list(); }

// The chord voicing editor: its list of chord types, scrolled into its pane as a user does.
const WINDOW_KIND CHORD_VOICINGS = {
    "chord voicing editor",
    [](CVorbelDoc& doc) { return open_song_view(&doc, app().m_chord_voicings_template); },
    [](wxView& v) -> wxWindow* { return &chord_types(v); },
    [](wxView& v) {
        wxListBox& list = chord_types(v);
        auto* form = voicings(v).tables_form();
        int unit_x = 1, unit_y = 1;
        form->GetScrollPixelsPerUnit(&unit_x, &unit_y);
        // The list's position moves as the form scrolls; converting it to the unscrolled position
        // gives the same result however far the form is scrolled already.
        const int top = form->CalcUnscrolledPosition(list.GetPosition()).y;
        // Scroll counts in units, not pixels: a list at 250 with units of 20 gives 12, that is 240
        // pixels, leaving it 10 below the top. A unit of 0 means no vertical scrolling and must
        // not be divided by.
        form->Scroll(0, unit_y > 0 ? top / unit_y : 0);
        // The scrolled form has to be on screen before the point is handed out, since the click
        // goes to whatever lies there.
        gui_test::display_caught_up();
        return wxPoint(list.GetClientSize().x / 2, 10);   // on the first chord type
    },
    [](wxView& v, int) -> std::string {
        wxListBox& list = chord_types(v);
        const int before = list.GetSelection();
        // Up works from any row but the first; the first row, or no selection (-1), takes Down.
        // Thus the selection can change on every visit if the list has at least two rows.
        key(before > 0 ? WXK_UP : WXK_DOWN);
        if (!gui_test::pump_until([&] { return list.GetSelection() != before && list.GetSelection() >= 0; }, gui_test::scaled_ms(1000)))
            return {};
        return std::string(before > 0 ? "Up" : "Down") + " in the list of chord types: \"" +
               list.GetString(unsigned(list.GetSelection())).utf8_string() + "\" chosen";
    },
    nullptr,
};

wxWindow* builder_page(wxView& v) {
    // Gives null when the view sits in another sort of frame, so callers that use the page
    // directly rely on the Style Builder's own frame.
    auto* frame = dynamic_cast<CWizardStyleChildFrame*>(v.GetFrame());
    return frame ? frame->page() : nullptr;
}

// Its first page holds picture buttons only, which take no keys.
const WINDOW_KIND STYLE_BUILDER = {
    "Style Builder",
    [](CVorbelDoc& doc) { return open_song_view(&doc, app().m_style_wizard_template); },
    builder_page,
    [](wxView& v) { return wxPoint(10, builder_page(v)->GetClientSize().y - 10); },
    [](wxView& v, int) { return help_asked(v, "Style Builder"); },
    nullptr,
};

}  // namespace

const std::vector<WINDOW_KIND>& window_kinds() {
    // Tracks must stay first and the chord sheet second: arrange_over_other and the test of edits
    // ended by a press pick them by index 0 and 1. The rest may be reordered, as the views follow
    // the table.
    static const std::vector<WINDOW_KIND> kinds = {TRACKS,     MEASURES,       STYLE_EDITOR, CHORD_VOICINGS,
                                                   EVENT_LIST, PIANO_ROLL,     PROGRESSION,  STYLE_BUILDER};
    return kinds;
}

void SongWindows::SetUp() {
    doc = app().new_empty_song();
    ASSERT_NE(doc, nullptr);
    gui_test::settle_song_windows(doc);
    CSong& song = doc->song();
    CSongTrack& track = *song.m_tracks.get_at(0);
    track.m_kind = TRACK_KIND_MIDI;
    track.m_port = 0;
    track.m_channel = 0;
    // Comes before the windows are opened, so that the event list has a note in its first row.
    // This is the event whose velocity the event list entry changes.
    track.m_event_list.append_event(0, EV_NOTE_ON, 60, 100, 60);
    CProgressionEventList& styles = song.m_progression_style_list;
    styles.items().ensure_start_item();
    // A copy is handed over, so the program's defaults for a new progression are not the object
    // passed by pointer.
    PROGRESSION_SETTINGS p = g_new_progression;
    styles.insert_style(PROGRESSION_CLOCK, &p, false);
    for (const WINDOW_KIND& kind : window_kinds()) {
        wxView* view = kind.open(*doc);
        ASSERT_NE(view, nullptr) << kind.name;
        // One view is added for each kind, in table order; view_of depends on that. A kind that
        // fails to open ends SetUp here, leaving the list shorter than the table.
        views.push_back(view);
        gui_test::pump_until_idle();
    }
    doc->Modify(false);
}

void SongWindows::TearDown() {
    if (!doc) return;
    // The tests have changed the song, and closing a modified document would ask whether to save
    // it; a dialog would hold up the run.
    doc->Modify(false);
    app().doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
}

void SongWindows::renew() {
    TearDown();
    // The old views went with the closed document, and SetUp appends to the list. Without this,
    // view_of would still return the dead ones at the front.
    views.clear();
    SetUp();
}

wxView* SongWindows::view_of(const WINDOW_KIND& kind) const {
    const std::vector<WINDOW_KIND>& kinds = window_kinds();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].name == kind.name) return views[i];
    return nullptr;
}

// Puts the kind at this index on top and active, with the tracks window as its neighbour, or the
// chord sheet when the kind is the tracks window itself. The neighbour comes back through the
// reference.
wxView* SongWindows::arrange_over_other(std::size_t kind, wxView*& beside) {
    const std::vector<WINDOW_KIND>& kinds = window_kinds();
    wxView* walked = view_of(kinds[kind]);
    beside = view_of(kind == 0 ? kinds[1] : kinds[0]);
    arrange(walked, beside);
    return walked;
}

void SongWindows::arrange(wxView* upper, wxView* lower) {
    const int height = g_main_frame->GetNotebook()->GetClientSize().y;
    stack_song_windows(upper, lower, height / 2);
    // The upper window is activated last, so it is the active one when the test begins.
    for (wxView* v : {lower, upper})
        if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame())) frame->Activate();
    gui_test::display_caught_up();
}

}  // namespace focus_test
