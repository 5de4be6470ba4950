/*
 * Runs the piano roll's main window: it creates the panes, scroll bars and zoom buttons, lays them
 * out, and turns scrolling, zooming and keys into changes of the shared model. A create_for method
 * attaches the model to a riff or a song track, then create_window builds the children and binds
 * the handlers; layout does nothing until m_created is set. Scrolling and zooming change the model
 * first and then bring the scroll bars and the panes concerned into line. Edits end in
 * announce_change, which stops playback, queues a message for the host and marks the document
 * modified.
 */
#include "gui/pianoroll/CPianoRollWnd.h"

#include "core/app/shell_state.h"
#include "gui/base/shell_services.h"
#include "gui/base/CResourceManager.h"
#include "gui/base/engine_messages.h"
#include "core/base/app_services.h"
#include "core/base/CRegistryKey.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/document/CVorbelDoc.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "core/song/song_engine.h"
#include "core/styles/CRiffCompiler.h"
#include "core/styles/style_records.h"
#include "gui/styles/CCompilerSetupDlg.h"
#include "core/pianoroll/piano_roll_notes.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollControllers.h"
#include "gui/pianoroll/CPianoRollKeys.h"
#include "gui/pianoroll/CPianoRollScale.h"
#include "gui/pianoroll/CPianoRollSplitter.h"
#include "gui/pianoroll/CPianoRollStatus.h"
#include "gui/pianoroll/CPianoRollToolbar.h"

#include <wx/accel.h>
#include <wx/dcbuffer.h>
#include <wx/scrolbar.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

constexpr unsigned SIZE_GRIP_BITMAP = 275;

// Ties a button's command id to its two bitmaps and to its rectangle in the model's layout.
struct ZOOM_BUTTON {
    int id;
    unsigned normal, pressed;
    PIANO_ROLL_PANE place;
};
// The position in this table is also the button's index in m_zoom. The ids of the two middle
// entries must lie between those of the first and the last, because create_window enables them as
// one range.
constexpr ZOOM_BUTTON ZOOM_BUTTONS[4] = {{ID_PR_H_ZOOM_IN, 286, 285, PR_H_ZOOM_IN},
                                         {ID_PR_H_ZOOM_OUT, 288, 287, PR_H_ZOOM_OUT},
                                         {ID_PR_V_ZOOM_IN, 303, 302, PR_V_ZOOM_IN},
                                         {ID_PR_V_ZOOM_OUT, 305, 304, PR_V_ZOOM_OUT}};

}  // namespace

// The buffered paint DC in on_paint needs this style. The toolkit then no longer erases the
// background, so on_paint has to fill the whole client area.
CPianoRollWnd::CPianoRollWnd() { SetBackgroundStyle(wxBG_STYLE_PAINT); }

CPianoRollWnd::~CPianoRollWnd() = default;

// ---- creation -------------------------------------------------------------------------

bool CPianoRollWnd::create_for_riff(wxWindow* parent, const wxRect& rect, CEventList* list, CSong* song,
                                    CVorbelDoc* doc, BAND_STYLE* band_style, MUSICIAN_STYLE* musician,
                                    VORBIN_STYLE* parent_style, RIFF* riff, wxWindow* owner) {
    // A second call reports success but leaves the first riff attached.
    if (m_created) return true;
    // The owner is required here because request_event_list_editor posts its message to it.
    if (!owner || !m_model.attach_riff(list, song, doc, band_style, musician, parent_style, riff)) return false;
    m_owner = owner;
    // A riff shown for the first time has no view of its own (the window stores one as it
    // lays out): it opens on its notes, not where the last piano roll was scrolled.
    const bool own_view = riff && riff->riff_bytes[0] < 128;
    // The riff's view mark is read above this call, because create_window ends in a layout that
    // stores the view state.
    if (!create_window(parent, rect, wxBORDER_SIMPLE | wxRESIZE_BORDER)) return false;
    // Needs the edit area's real height, which is known only after the layout.
    if (!own_view && m_model.bring_notes_into_view(m_edit_area->GetClientSize().y)) update_vscroll();
    return true;
}

bool CPianoRollWnd::create_for_track(wxWindow* parent, const wxRect& rect, CEventList* list, CVorbelDoc* doc) {
    // The document is tested first because the song is fetched from it.
    return doc && create_for_song_track(parent, rect, list, doc->get_song(), doc);
}

bool CPianoRollWnd::create_for_song_track(wxWindow* parent, const wxRect& rect, CEventList* list, CSong* song,
                                          CVorbelDoc* doc) {
    if (m_created) return true;
    if (!m_model.attach_track(list, song, doc)) return false;
    m_model.load_settings();
    return create_window(parent, rect, wxBORDER_NONE);
}

bool CPianoRollWnd::create_window(wxWindow* parent, const wxRect& rect, long style) {
    // wxWANTS_CHARS asks for keys such as the arrows, which the toolkit may otherwise keep for
    // moving between controls. wxCLIP_CHILDREN keeps this window's painting off its panes.
    if (!Create(parent, ID_PIANO_ROLL_WINDOW, rect.GetPosition(), rect.GetSize(),
                style | wxCLIP_CHILDREN | wxWANTS_CHARS, "Piano Roll"))
        return false;
    SetLabel("Piano Roll");
    if (!create_panes()) {
        Destroy();
        return false;
    }
    // The handlers are bound after the panes exist, since several of them, such as on_key_down,
    // use the panes without testing for null.
    Bind(wxEVT_SIZE, &CPianoRollWnd::on_size, this);
    Bind(wxEVT_PAINT, &CPianoRollWnd::on_paint, this);
    // Scroll events travel up from the child scroll bars, so one set of bindings serves both;
    // on_scroll tells them apart by the event's object.
    Bind(wxEVT_SCROLL_LINEUP, &CPianoRollWnd::on_scroll, this);
    Bind(wxEVT_SCROLL_LINEDOWN, &CPianoRollWnd::on_scroll, this);
    Bind(wxEVT_SCROLL_PAGEUP, &CPianoRollWnd::on_scroll, this);
    Bind(wxEVT_SCROLL_PAGEDOWN, &CPianoRollWnd::on_scroll, this);
    Bind(wxEVT_SCROLL_THUMBTRACK, &CPianoRollWnd::on_scroll, this);
    Bind(wxEVT_SCROLL_THUMBRELEASE, &CPianoRollWnd::on_scroll, this);
    Bind(wxEVT_MOUSEWHEEL, &CPianoRollWnd::on_wheel, this);
    Bind(wxEVT_KEY_DOWN, &CPianoRollWnd::on_key_down, this);
    Bind(wxEVT_CHAR, &CPianoRollWnd::on_char, this);
    Bind(wxEVT_KILL_FOCUS, &CPianoRollWnd::on_kill_focus, this);
    Bind(wxEVT_DESTROY, &CPianoRollWnd::on_destroy, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { h_zoom_in(); }, ID_PR_H_ZOOM_IN);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { h_zoom_out(); }, ID_PR_H_ZOOM_OUT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { v_zoom_in(); }, ID_PR_V_ZOOM_IN);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { v_zoom_out(); }, ID_PR_V_ZOOM_OUT);
    // Ctrl with keypad + or - zooms vertically here. The toolkit looks for accelerators from
    // the focused window up before the key reaches it, so the main window's tempo keys
    // would win without this nearer table.
    wxAcceleratorEntry zoom_keys[] = {
        {wxACCEL_CTRL, WXK_NUMPAD_ADD, ID_PR_V_ZOOM_IN},
        {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_NUMPAD_ADD, ID_PR_V_ZOOM_IN},
        {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, ID_PR_V_ZOOM_OUT},
        {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_NUMPAD_SUBTRACT, ID_PR_V_ZOOM_OUT},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(zoom_keys)), zoom_keys));
    // Accelerators arrive as menu events and not as button events, so the same two ids are bound a
    // second time.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { v_zoom_in(); }, ID_PR_V_ZOOM_IN);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { v_zoom_out(); }, ID_PR_V_ZOOM_OUT);
    // The zoom buttons always work; their ids must not reach the frame's command bridge,
    // which disables ids nobody answers.
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, ID_PR_H_ZOOM_IN, ID_PR_V_ZOOM_OUT);
    // Nor may the window's own id, or the bridge disables the window and every pane's mouse.
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, ID_PIANO_ROLL_WINDOW);
    // Must be set before layout_panes, which returns at once without it. Size events that come
    // during creation are ignored for the same reason.
    m_created = true;
    // Each new window starts at clock 0; this stands before the layout so that the scroll bar is
    // set from it.
    m_model.m_left_clock = 0;
    layout_panes();
    return true;
}

// The panes and scroll bars are children of this window, so the toolkit deletes them along with it
// and the pointers kept here own nothing.
bool CPianoRollWnd::create_panes() {
    m_edit_area = new CPianoRollEditArea(this);
    m_panes[PR_EDIT_AREA] = m_edit_area;
    m_panes[PR_CONTROLLERS] = new CPianoRollControllers(this);
    m_panes[PR_SPLITTER] = new CPianoRollSplitter(this);
    m_panes[PR_KEYS] = new CPianoRollKeys(this);
    m_panes[PR_CONTROLLER_LEGEND] = new CPianoRollControllerLegend(this);
    m_panes[PR_SCALE] = new CPianoRollScale(this);
    m_panes[PR_TOOLBAR] = new CPianoRollToolbar(this);
    m_panes[PR_STATUS] = new CPianoRollStatus(this);
    m_hscroll = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    m_vscroll = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    for (std::size_t i = 0; i < 4; ++i) {
        auto* button = new CBitmapPushButton;
        if (!button->create(this, wxRect(0, 0, 16, 16), ZOOM_BUTTONS[i].id, false)) {
            delete button;
            return false;
        }
        button->set_bitmaps(ZOOM_BUTTONS[i].normal, ZOOM_BUTTONS[i].pressed, 0, 0, 0);
        m_zoom[i] = button;
    }
    update_hscroll();
    update_vscroll();
    return true;
}

// The casts in these accessors hold as long as create_panes puts the matching type in each slot; a
// change there must be made here too.
CPianoRollControllers* CPianoRollWnd::controllers() const {
    return static_cast<CPianoRollControllers*>(m_panes[PR_CONTROLLERS]);
}
CPianoRollControllerLegend* CPianoRollWnd::legend() const {
    return static_cast<CPianoRollControllerLegend*>(m_panes[PR_CONTROLLER_LEGEND]);
}
CPianoRollSplitter* CPianoRollWnd::splitter() const { return static_cast<CPianoRollSplitter*>(m_panes[PR_SPLITTER]); }
CPianoRollKeys* CPianoRollWnd::keys() const { return static_cast<CPianoRollKeys*>(m_panes[PR_KEYS]); }
CPianoRollScale* CPianoRollWnd::scale() const { return static_cast<CPianoRollScale*>(m_panes[PR_SCALE]); }
CPianoRollToolbar* CPianoRollWnd::toolbar() const { return static_cast<CPianoRollToolbar*>(m_panes[PR_TOOLBAR]); }
CPianoRollStatus* CPianoRollWnd::status() const { return static_cast<CPianoRollStatus*>(m_panes[PR_STATUS]); }

// Gives null for an id that is not in the table.
CBitmapPushButton* CPianoRollWnd::zoom_button(int id) const {
    for (std::size_t i = 0; i < 4; ++i)
        if (ZOOM_BUTTONS[i].id == id) return m_zoom[i];
    return nullptr;
}

// ---- layout and painting --------------------------------------------------------------

void CPianoRollWnd::layout_panes() {
    if (!m_created) return;
    const wxSize size = GetClientSize();
    const auto rects = m_model.layout(size.x, size.y);
    auto place = [&](wxWindow* window, PIANO_ROLL_PANE which) {
        const PIANO_ROLL_RECT& r = rects[std::size_t(which)];
        // A small window can leave a pane with a negative size. It is raised to 0, as the toolkit
        // would read -1 as a request for a default size.
        if (window) window->SetSize(r.x, r.y, std::max(r.width, 0), std::max(r.height, 0));
    };
    // Relies on the pane values from PR_EDIT_AREA to PR_STATUS being consecutive, and on their
    // indexing both m_panes and the layout's rectangles.
    for (int i = PR_EDIT_AREA; i <= PR_STATUS; ++i) place(m_panes[std::size_t(i)], PIANO_ROLL_PANE(i));
    // A scroll bar given less than the toolkit's least length cannot be drawn (GTK
    // complains): hidden until the window has room for it again.
    auto place_bar = [&](wxScrollBar* bar, PIANO_ROLL_PANE which) {
        if (!bar) return;
        const PIANO_ROLL_RECT& r = rects[std::size_t(which)];
        const wxSize least = bar->GetBestSize();
        const bool room = bar->IsVertical() ? r.height >= least.y : r.width >= least.x;
        // Hiding comes before the resize and showing after it, so the bar is not visible while its
        // size is too small.
        if (!room) bar->Hide();
        place(bar, which);
        if (room) bar->Show();
    };
    place_bar(m_hscroll, PR_HSCROLL);
    place_bar(m_vscroll, PR_VSCROLL);
    for (std::size_t i = 0; i < 4; ++i) place(m_zoom[i], ZOOM_BUTTONS[i].place);
    // The bars are set after the panes have been placed, because update_vscroll reads the edit
    // area's new height.
    update_hscroll();
    update_vscroll();
    invalidate_all();
    save_settings(true);
}

void CPianoRollWnd::on_size(wxSizeEvent& event) {
    layout_panes();
    event.Skip();
}

void CPianoRollWnd::on_paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (wxBitmap* grip = g_resource_manager.get_bitmap(SIZE_GRIP_BITMAP)) {
        // Drawn 32 pixels in from the bottom right corner: in a client area of 800 by 600 it
        // starts at 768, 568.
        dc.DrawBitmap(*grip, size.x - 32, size.y - 32);
        // Each bitmap taken from the resource manager is handed back after use.
        g_resource_manager.release_bitmap(grip);
    }
}

void CPianoRollWnd::invalidate_all() {
    Refresh(false);
    for (int i = PR_EDIT_AREA; i < PR_STATUS; ++i)
        if (m_panes[std::size_t(i)]) m_panes[std::size_t(i)]->Refresh(false);
    if (m_hscroll) m_hscroll->Refresh(false);
    if (m_vscroll) m_vscroll->Refresh(false);
    for (CBitmapPushButton* b : m_zoom)
        if (b) b->Refresh(false);
}

// Enough after an edit of notes or a horizontal move. A vertical move also concerns the keys,
// which scroll_v refreshes itself.
void CPianoRollWnd::invalidate_note_views() {
    for (PIANO_ROLL_PANE p : {PR_EDIT_AREA, PR_CONTROLLERS, PR_SCALE})
        if (m_panes[std::size_t(p)]) m_panes[std::size_t(p)]->Refresh(false);
}

// The outer size goes to the settings each time; the riff's view state is stored on request, and
// on_destroy does not ask for it.
void CPianoRollWnd::save_settings(bool refresh_riff) {
    const wxSize outer = GetSize();
    m_model.save_settings(outer.x, outer.y);
    if (refresh_riff) m_model.store_riff_view_state();
}

void CPianoRollWnd::on_destroy(wxWindowDestroyEvent& event) {
    // Destroy events of child windows travel up to this handler as well, so the object is compared
    // to save just once, for this window.
    if (event.GetEventObject() == this) save_settings(false);
    event.Skip();
}

// ---- scrolling ------------------------------------------------------------------------

int CPianoRollWnd::edit_rows() const {
    const int height = m_edit_area ? m_edit_area->GetClientSize().y : 0;
    // Counts whole rows: a height of 205 with rows of 10 gives 20. The lower bound of 1 guards the
    // division, and without an edit area the result is 0.
    return height / std::max(m_model.m_row_height, 1);
}

void CPianoRollWnd::update_hscroll() {
    if (!m_hscroll) return;
    const int max = m_model.hscroll_max();
    // The highest position a bar can reach is its range less its thumb. With a thumb of 1 and a
    // range of max + 1 that is max itself: for max 40 the range is 41 and the last position 40.
    // The clamp needs max to be at least 0.
    m_hscroll->SetScrollbar(std::clamp(m_model.hscroll_pos(), 0, max), 1, max + 1, 4, true);
}

void CPianoRollWnd::update_vscroll() {
    if (!m_vscroll || !m_edit_area) return;
    const int height = m_edit_area->GetClientSize().y;
    // A new height can make the model move its top note, so this must run before the position is
    // read below.
    if (m_model.fit_top_note(height)) m_edit_area->Refresh(false);
    const int max = m_model.vscroll_max(height);
    m_vscroll->SetScrollbar(std::clamp(m_model.vscroll_pos(), 0, max), 1, max + 1, 8, true);
    m_model.store_riff_view_state();
}

void CPianoRollWnd::scroll_h(PIANO_ROLL_SCROLL step, int thumb) {
    // When the model did not move, nothing is repainted.
    if (!m_model.scroll_h(step, thumb)) return;
    // GTK cannot move pixels reliably under child windows: the three time panes repaint.
    if (step != PR_THUMB) update_hscroll();
    invalidate_note_views();
    // Paints at once instead of waiting for the event loop, so the panes keep up with a dragged
    // thumb.
    for (PIANO_ROLL_PANE p : {PR_EDIT_AREA, PR_CONTROLLERS, PR_SCALE}) m_panes[std::size_t(p)]->Update();
}

void CPianoRollWnd::scroll_v(PIANO_ROLL_SCROLL step, bool ctrl, int thumb) {
    // The model gets the number of visible rows along with the step. Unlike the horizontal case,
    // the panes are repainted whether or not it moved.
    m_model.scroll_v(step, edit_rows(), ctrl, thumb);
    update_vscroll();
    for (PIANO_ROLL_PANE p : {PR_EDIT_AREA, PR_KEYS}) {
        m_panes[std::size_t(p)]->Refresh(false);
        m_panes[std::size_t(p)]->Update();
    }
}

void CPianoRollWnd::on_scroll(wxScrollEvent& event) {
    const bool horizontal = event.GetEventObject() == m_hscroll;
    const wxEventType type = event.GetEventType();
    // Dragging and releasing the thumb both keep this value; for them the event's position is what
    // counts.
    PIANO_ROLL_SCROLL step = PR_THUMB;
    if (type == wxEVT_SCROLL_LINEUP) step = PR_LINE_BACK;
    else if (type == wxEVT_SCROLL_LINEDOWN) step = PR_LINE_FORWARD;
    else if (type == wxEVT_SCROLL_PAGEUP) step = PR_PAGE_BACK;
    else if (type == wxEVT_SCROLL_PAGEDOWN) step = PR_PAGE_FORWARD;
    if (horizontal) {
        scroll_h(step, event.GetPosition());
        // scroll_h leaves the bar alone during a thumb step, so its position is set here. scroll_v
        // needs no such line because it resets its bar on each step.
        if (step == PR_THUMB) m_hscroll->SetThumbPosition(event.GetPosition());
    } else {
        scroll_v(step, false, event.GetPosition());
    }
}

void CPianoRollWnd::on_wheel(wxMouseEvent& event) {
    const int delta = event.GetWheelRotation();
    // 120 is one notch of a standard wheel. Smaller turns and sideways wheels are passed on, and a
    // larger turn such as 240 still makes a single step.
    if (std::abs(delta) < 120 || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
        event.Skip();
        return;
    }
    const bool toward = delta < 0, ctrl = event.ControlDown(), shift = event.ShiftDown();
    // Ctrl with Shift must be tested before Ctrl alone, which would otherwise catch it.
    if (ctrl && shift) toward ? v_zoom_in() : v_zoom_out();
    else if (ctrl) toward ? h_zoom_in() : h_zoom_out();
    else if (shift) scroll_h(toward ? PR_LINE_FORWARD : PR_LINE_BACK);
    else scroll_v(toward ? PR_LINE_FORWARD : PR_LINE_BACK);
}

void CPianoRollWnd::set_play_position(std::uint32_t clock) {
    // Nothing happens outside a track view. During a mouse operation the position is ignored too,
    // so the page cannot turn under a drag.
    if (!m_model.m_track_view || !m_model.m_doc || m_mouse_operation || !m_edit_area) return;
    const int width = m_edit_area->GetClientSize().x;
    // Read before follow_play_position runs, since the old cursor's strip has to be repainted as
    // well.
    const std::uint32_t old = m_model.m_play_position;
    if (m_model.follow_play_position(clock, width)) {
        invalidate_note_views();
        update_hscroll();   // only a page turn moves the scroll bar
    } else {
        // The two strips the cursor leaves and enters.
        const int bar = std::max(m_model.m_play_bar_width, 1) + 2;
        const int height = m_edit_area->GetClientSize().y;
        // Each strip begins one pixel before the cursor and is two wider than it: a cursor 1 wide
        // at x 50 repaints 49 to 51. A clock before the left edge is not on screen and is passed
        // over.
        for (std::uint32_t c : {old, clock})
            if (c >= m_model.m_left_clock) m_edit_area->RefreshRect(wxRect(m_model.x_of(c) - 1, 0, bar, height), false);
    }
}

// ---- zoom -----------------------------------------------------------------------------

void CPianoRollWnd::h_zoom_in() {
    if (m_model.h_zoom_in()) {
        invalidate_note_views();
        // Takes the keyboard back from the zoom button that was clicked, so the window's keys go
        // on working.
        SetFocus();
    }
    m_model.store_riff_view_state();
}

void CPianoRollWnd::h_zoom_out() {
    if (m_model.h_zoom_out()) {
        invalidate_note_views();
        SetFocus();
    }
    m_model.store_riff_view_state();
}

// The row height changes here, so the keys are repainted too and the vertical bar gets a new range
// and position.
void CPianoRollWnd::v_zoom_in() {
    if (m_model.v_zoom_in()) {
        for (PIANO_ROLL_PANE p : {PR_EDIT_AREA, PR_SCALE, PR_KEYS}) m_panes[std::size_t(p)]->Refresh(false);
        update_vscroll();
        SetFocus();
    }
    m_model.store_riff_view_state();
}

void CPianoRollWnd::v_zoom_out() {
    if (m_model.v_zoom_out()) {
        for (PIANO_ROLL_PANE p : {PR_EDIT_AREA, PR_SCALE, PR_KEYS}) m_panes[std::size_t(p)]->Refresh(false);
        update_vscroll();
        SetFocus();
    }
    m_model.store_riff_view_state();
}

void CPianoRollWnd::h_zoom_full(bool in) {
    // Sets the level one short of the end, so the ordinary zoom step still has a change to make
    // and does the repainting and focus. With 10 levels, zooming in sets 1 before the step and
    // zooming out sets 8.
    m_model.set_h_level(in ? 1 : CPianoRollModel::H_LEVELS - 2);
    in ? h_zoom_in() : h_zoom_out();
    save_settings(true);
}

void CPianoRollWnd::v_zoom_full(bool in) {
    m_model.set_v_level(in ? 1 : CPianoRollModel::V_LEVELS - 2);
    in ? v_zoom_in() : v_zoom_out();
}

// ---- editing services -----------------------------------------------------------------

void CPianoRollWnd::notify_changed(int code) {
    // The riff is compared with what it held before this edit (the host copies it back
    // after the message): a change of more than the selection marks leaves it not compiled.
    if (m_model.riff_mode() && m_model.m_list)
        if (RIFF* riff = m_model.riff())
            note_riff_events_edit(*riff, m_model.m_list->events(), m_model.m_list->count());
    announce_change(code);
}

// compile_riff calls this directly and so bypasses the riff comparison in notify_changed. For a
// song track, a kind that is still unset becomes MIDI.
void CPianoRollWnd::announce_change(int code) {
    app_stop_playback();
    if (!m_model.riff_mode() && m_model.m_song)
        if (CSongTrack* track = m_model.m_song->find_track_by_event_list(m_model.m_list))
            track->set_kind_if_unset(TRACK_KIND_MIDI);
    // The event is queued, so the host handles it after the edit has returned, and the queue takes
    // ownership of the new object. Without a target or a message number nothing is sent.
    if (m_notify_message && m_notify_target)
        wxQueueEvent(m_notify_target, new CEngineMessageEvent(0, m_notify_message, plat::WParam(code), 0));
    set_modified();
}

void CPianoRollWnd::set_modified() {
    if (m_model.m_doc) m_model.m_doc->set_modified(true);
}

void CPianoRollWnd::send_midi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    if (m_model.riff_mode()) piano_roll_prepare_riff_audition(m_model);
    std::uint8_t port = 0;
    EVENT32 message{};
    // Sends nothing unless the helper accepts the note and fills in the port and the message.
    if (piano_roll_audition_message(m_model, status, data1, data2, port, message))
        song_engine_send_msg(port, message.status, message.data1, message.data2);
}

void CPianoRollWnd::nudge(PIANO_ROLL_NUDGE kind, int delta) {
    // False means that nothing changed; returning here keeps playback running and the document
    // unmodified.
    if (!piano_roll_nudge(m_model, kind, delta)) return;
    invalidate_note_views();
    notify_changed(1);
}

void CPianoRollWnd::delete_events() {
    if (!piano_roll_delete(m_model)) {
        // The bell sounds when nothing was deleted although the list has two or more events; a
        // shorter list stays silent.
        if (m_model.m_list && m_model.m_list->count() >= 2) wxBell();
        return;
    }
    invalidate_note_views();
    notify_changed(2);
}

// A riff keeps its solo as one bit of flags2, and setting or clearing it leaves the other bits as
// they were. For a song track the model's copy changes only if the song accepts the new state.
void CPianoRollWnd::set_solo(bool on) {
    if (m_model.riff_mode()) {
        RIFF* riff = m_model.riff();
        if (!riff) return;
        if (on) riff->flags2 |= RIFF_F2_SOLO;
        else riff->flags2 &= std::uint8_t(~RIFF_F2_SOLO);
        m_model.m_solo = on;
    } else if (m_model.m_song && m_model.m_song->set_track_solo(m_model.m_list, on ? 1 : 0)) {
        m_model.m_solo = on;
    }
}

void CPianoRollWnd::compile_riff(bool quick) {
    RIFF* riff = m_model.riff();
    if (!riff || !m_model.m_list) return;
    if (riff->events.empty()) {
        warning_box("There are no events to compile.");
        return;
    }
    // A quick compile goes straight ahead with the riff's stored setup. Otherwise the dialog comes
    // first, and any result but 1 abandons the compile.
    if (!quick && edit_compiler_setup(riff->compiler_setup) != 1) return;
    CEventList work;
    // The compiler works on a copy, so an error leaves the window's list as it was; the result is
    // copied back on success.
    work.assign(m_model.m_list->events());
    CRiffCompiler compiler;
    if (const int error = compiler.compile_event_list(*riff, riff->compiler_setup, work)) {
        report_error(error);
    } else {
        m_model.m_list->assign(work.events());
        announce_change(2);   // compiled: no edit of its meaning
    }
    // These two steps run after a failed compile as well, so the document then counts as modified
    // even though its list is unchanged.
    invalidate_all();
    set_modified();
}

void CPianoRollWnd::set_status_text(const std::string& text) {
    shell_services().show_pane_text(text);
}

void CPianoRollWnd::request_event_list_editor(bool ctrl_down) {
    // One request with Ctrl held switches the editor on and writes that to the profile, after
    // which requests without Ctrl work too.
    if (ctrl_down) {
        g_allow_riff_event_list_editor = 1;
        write_profile_int("Special", "Allow Riff Event List Editor", 1);
    }
    if (g_allow_riff_event_list_editor && m_model.riff_mode() && m_owner)
        wxQueueEvent(m_owner, new CEngineMessageEvent(0, WM_OPEN_RIFF_EVENT_LIST, 0, 0));
}

void CPianoRollWnd::set_tool(int tool) {
    // Choosing the current tool again does nothing, not even a cursor refresh.
    if (tool == m_model.m_tool) return;
    toolbar()->select_tool(tool);
    refresh_cursor();
}

// A tool can change from the keyboard while the pointer rests, and then no mouse event would
// update the cursor. The pane under the pointer is therefore found and updated here.
void CPianoRollWnd::refresh_cursor() {
    if (!m_edit_area) return;
    const wxPoint at = wxGetMousePosition();
    if (wxFindWindowAtPoint(at) == m_edit_area) m_edit_area->set_tool_cursor();
    if (CPianoRollControllers* lane = controllers(); lane && wxFindWindowAtPoint(at) == lane)
        lane->pointer_moved(lane->ScreenToClient(at));
}

// ---- keyboard -------------------------------------------------------------------------

namespace {

// The first selected note, and the rectangle round all of them in the Edit Area's
// coordinates (empty: none is selected).
const EVENT32* selected_notes(const CPianoRollModel& model, wxRect& around) {
    around = wxRect();
    const EVENT32* first = nullptr;
    for (std::uint32_t i = 0; model.m_list && i < model.m_list->count(); ++i) {
        const EVENT32& ev = (*model.m_list)[i];
        // Other selected events, such as controllers, have no place among the note rectangles and
        // are left out.
        if (!(ev.flags & EVF_SELECTED) || !is_note_on_status(ev.status)) continue;
        const RECT r = piano_roll_note_rect(model, &ev, true);
        // Width and height are at least 1, because an empty rectangle would count for nothing in
        // the union and in the overlap test of show_key_place.
        const wxRect note(r.left, r.top, std::max(1, int(r.right - r.left)), std::max(1, int(r.bottom - r.top)));
        // The result encloses all the notes: x 10, y 20, 30 by 8 joined with x 60, y 40, 10 by 8
        // gives x 10, y 20, 60 by 28.
        around = first ? around.Union(note) : note;
        if (!first) first = &ev;
    }
    return first;
}

}  // namespace

wxRect CPianoRollWnd::key_place() const {
    wxRect around;
    if (!m_edit_area || !selected_notes(m_model, around)) return {};
    // Moves the rectangle from the edit area's coordinates to this window's. It may still lie
    // outside the visible part, which show_key_place deals with by scrolling.
    around.Offset(m_edit_area->GetPosition());
    return around;
}

void CPianoRollWnd::show_key_place() {
    wxRect around;
    const EVENT32* first = m_edit_area ? selected_notes(m_model, around) : nullptr;
    // Any overlap with the visible area is enough to leave the view as it is.
    if (!first || around.Intersects(wxRect(m_edit_area->GetClientSize()))) return;
    // None of them shows: the first one's measure at the left edge, its pitch in the middle.
    m_model.scroll_h(PR_THUMB, m_model.m_measures.measure_at(first->clocks));
    // Vertical positions count down from pitch 127 at the top. For pitch 60 with 20 rows showing,
    // the top row is 70 and the position 57; for pitch 125 the sum of 135 is cut to 127, which
    // gives position 0.
    m_model.scroll_v(PR_THUMB, edit_rows(), false, 127 - std::min(127, first->data1 + edit_rows() / 2));
    // The model was scrolled directly in both directions, so the bars and panes are brought up to
    // date once, here.
    update_hscroll();
    update_vscroll();
    invalidate_note_views();
    if (CPianoRollPane* keys = m_panes[std::size_t(PR_KEYS)]) keys->Refresh(false);
}

// Tells whether a key acts on the selected notes. Delete counts with any modifier and Alt rules
// out the rest. With Ctrl just X and C count, so Ctrl+V gives false although V alone, a velocity
// key in on_char, gives true. Key codes here are capitals whatever the Shift state.
bool CPianoRollWnd::acts_at_place(const wxKeyEvent& key) const {
    const int code = key.GetKeyCode();
    if (code == WXK_DELETE || code == WXK_NUMPAD_DELETE) return true;
    if (key.AltDown()) return false;
    if (key.ControlDown()) return code == 'X' || code == 'C';
    return code == 'C' || code == 'V' || code == 'K' || code == 'L' || code == 'R' || code == 'T';
}

void CPianoRollWnd::on_key_down(wxKeyEvent& event) {
    const bool ctrl = event.ControlDown();
    // Null for a riff, which makes Home and End do nothing there.
    CSong* song = m_model.riff_mode() ? nullptr : m_model.m_song;
    if (event.GetKeyCode() == WXK_ESCAPE) {
        // Escape ends a drag in whichever pane holds it; the edit area's own operation is ended in
        // the switch below.
        controllers()->cancel_drag();
        keys()->cancel_drag();
        splitter()->cancel_drag();
    }
    switch (event.GetKeyCode()) {
        case WXK_ESCAPE: m_edit_area->end_operation(); break;
        case WXK_PAGEUP: scroll_v(PR_PAGE_BACK, ctrl); break;
        case WXK_PAGEDOWN: scroll_v(PR_PAGE_FORWARD, ctrl); break;
        case WXK_HOME:
            if (song) song->set_current_clocks(0);
            break;
        case WXK_END:
            if (song) song->set_current_clocks(song->get_end_clocks(true));
            break;
        case WXK_LEFT: scroll_h(ctrl ? PR_PAGE_BACK : PR_LINE_BACK); break;
        case WXK_RIGHT: scroll_h(ctrl ? PR_PAGE_FORWARD : PR_LINE_FORWARD); break;
        case WXK_UP: scroll_v(PR_LINE_BACK); break;
        case WXK_DOWN: scroll_v(PR_LINE_FORWARD); break;
        case WXK_DELETE: delete_events(); break;
        case WXK_NUMPAD_ADD: ctrl ? v_zoom_in() : h_zoom_in(); break;
        case WXK_NUMPAD_SUBTRACT: ctrl ? v_zoom_out() : h_zoom_out(); break;
        // Skipping is what lets the toolkit go on to produce the character event, so without it
        // the letter keys would not reach on_char.
        default: event.Skip(); break;
    }
}

void CPianoRollWnd::on_char(wxKeyEvent& event) {
    const int c = event.GetUnicodeKey() != WXK_NONE ? int(event.GetUnicodeKey()) : event.GetKeyCode();
    // A capital letter, from Shift or Caps Lock, moves by 5 and a small one by 1: c lowers
    // velocities by 1, C by 5. The tool keys ignore the difference.
    const int step = c >= 'A' && c <= 'Z' ? 5 : 1;
    switch (c) {
        case 'S': case 's': set_tool(PR_TOOL_EDIT); break;
        case 'D': case 'd': case 'P': case 'p': set_tool(PR_TOOL_DRAW); break;
        case 'E': case 'e': set_tool(PR_TOOL_ERASE); break;
        case 'B': case 'b': set_tool(PR_TOOL_SCRUB); break;
        case 'C': case 'c': nudge(PR_NUDGE_VELOCITIES, -step); break;
        case 'V': case 'v': nudge(PR_NUDGE_VELOCITIES, step); break;
        case 'K': case 'k': nudge(PR_NUDGE_DURATIONS, -step); break;
        case 'L': case 'l': nudge(PR_NUDGE_DURATIONS, step); break;
        case 'R': case 'r': nudge(PR_NUDGE_TIMES, -step); break;
        case 'T': case 't': nudge(PR_NUDGE_TIMES, step); break;
        default: event.Skip(); break;
    }
}

void CPianoRollWnd::on_kill_focus(wxFocusEvent& event) {
    // The text sits in a pane of the shell and not in this window, so it is cleared when the focus
    // leaves.
    set_status_text({});
    event.Skip();
}
