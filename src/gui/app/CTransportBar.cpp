/*
 * Draws the transport strip and turns clicks on it into commands. The constructor loads the
 * pictures, makes the buttons, lights and text fields from the tables below and fills them through
 * update_all. From then on the update routines fetch readout texts for the song and change just
 * what differs. Clicks go to the main frame as menu events or straight to the song and its
 * document. The tempo is stepped through a shell hook, or typed in an edit over its field that
 * reports back by message. Idle time keeps the buttons enabled or disabled along with their
 * commands.
 */
#include "gui/app/CTransportBar.h"

#include "core/app/transport_readouts.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/base/engine_messages.h"
#include "gui/base/shell_hooks.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CBitmapTextCtrl.h"
#include "gui/controls/CBitmapToggleButton.h"
#include "gui/controls/CInPlaceEdit.h"
#include "gui/controls/CResourceException.h"
#include "gui/controls/drawing_helpers.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/sequencer_binding.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <wx/dcclient.h>
#include <wx/menu.h>

CTransportBar* g_transport_bar = nullptr;

namespace {

// One push button: x counts from the bar's left border and y from its top. right_click is the
// message for a right click, 0 in the rows that run a transport command.
struct BUTTON {
    const char* up;
    const char* down;
    int x, y;
    int command;             // a transport command, or a tempo step
    std::uint32_t right_click;
    const char* tip;
};
// These double as the step handed to step_tempo. Code below tells them from transport commands by
// testing for a value above 1, so a command numbered 1 or less would be taken for a tempo step.
constexpr int TEMPO_DOWN_1 = -1, TEMPO_UP_1 = 1;
constexpr BUTTON BUTTONS[] = {
    {"transport_rewind_full_up.bmp", "transport_rewind_full_down.bmp", 29, 33, cmd::REWIND, 0, "Rewind"},
    {"transport_rewind_up.bmp", "transport_rewind_down.bmp", 60, 33, cmd::REWIND_TO_STYLE_CHANGE, 0,
     "Rewind to previous band style"},
    {"transport_stop_up.bmp", "transport_stop_down.bmp", 95, 33, cmd::STOP, 0, "Stop playback"},
    {"transport_play_up.bmp", "transport_play_down.bmp", 126, 33, cmd::PLAY, 0, "Start playback from the Now Time"},
    {"transport_replay_up.bmp", "transport_replay_down.bmp", 157, 33, cmd::REWIND_AND_PLAY, 0, "Rewind and play"},
    {"transport_record_up.bmp", "transport_record_down.bmp", 202, 33, cmd::RECORD, 0, "Start recording"},
    {"transport_compose_up.bmp", "transport_compose_down.bmp", 233, 34, cmd::COMPOSE, 0, "Compose all eligible tracks"},
    {"transport_fast_forward_up.bmp", "transport_fast_forward_down.bmp", 268, 33, cmd::FAST_FORWARD_TO_STYLE_CHANGE, 0,
     "Fast forward to next band style"},
    {"transport_fast_forward_full_up.bmp", "transport_fast_forward_full_down.bmp", 299, 33, cmd::FAST_FORWARD, 0,
     "Fast forward"},
    {"transport_decrement_button_up.bmp", "transport_decrement_button_down.bmp", 638, 14, TEMPO_DOWN_1,
     WM_TRANSPORT_TEMPO_DOWN_10, "Decrement current tempo"},
    {"transport_increment_button_up.bmp", "transport_increment_button_down.bmp", 698, 14, TEMPO_UP_1,
     WM_TRANSPORT_TEMPO_UP_10, "Increment current tempo"},
};
// Each light stands 7 pixels right of its button's left edge: stop 95 and 102, play 126 and 133,
// record 202 and 209, compose 233 and 240.
constexpr int LIGHT_X[LIGHT_COUNT] = {102, 133, 209, 240};

struct FIELD {
    int x, y, cells;
    const char* tip;
};
// The row number is used as the TransportField value, both when the fields are made and when a
// click is traced back, so the rows must keep the order of that enumeration.
constexpr FIELD FIELDS[FIELD_COUNT] = {
    {34, 8, 10, "Current measure.beat.tick"},
    {136, 8, 10, "Elapsed time since the beginning of the song (minutes:seconds:ms)"},
    {283, 8, 5, "Current clock source (click to toggle, right click to edit)"},
    {384, 7, 10, "Song selection from time"},
    {486, 7, 10, "Song selection to time"},
    {384, 27, 10, "Punch in"},
    {486, 27, 10, "Punch out"},
    {384, 47, 10, "Loop from"},
    {486, 47, 10, "Loop to"},
    {666, 17, 3, "Current tempo (click to edit, right click for metronome settings)"},
    {643, 40, 13, "Current key signature"},
};
// Size of one character cell in pixels; ten cells side by side span 90, thirteen span 117.
constexpr int CELL_WIDTH = 9, CELL_HEIGHT = 11;

// The second press of a quick pair arrives as a double click. Counting it as a press lets fast
// clicking toggle a field each time.
bool is_left(int e) { return e == READOUT_LEFT_DOWN || e == READOUT_LEFT_DOUBLE_CLICK; }
bool is_right(int e) { return e == READOUT_RIGHT_DOWN || e == READOUT_RIGHT_DOUBLE_CLICK; }

CVorbelDoc* active_doc() { return wxGetApp().get_active_document(); }
void report_picture_failures(const std::vector<std::string>& failures) {
    if (failures.empty()) return;
    std::string text = "Unable to load one or more transport bitmaps.\n";
    // A button shows one file in several looks: each file is named once.
    std::vector<std::string> named;
    for (const std::string& failure : failures) {
        if (std::find(named.begin(), named.end(), failure) != named.end()) continue;
        named.push_back(failure);
        text += "\n" + failure;
    }
    warning_box(text);
}

// Null when no document is active; the update routines take that null and pass it on to the
// readout functions.
CSong* active_song() {
    CVorbelDoc* doc = active_doc();
    return doc ? doc->get_song() : nullptr;
}

}  // namespace

CTransportBar::CTransportBar(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS),
      m_left_border(g_settings_values.transport_left_border),
      m_right_border(g_settings_values.transport_right_border),
      m_show_clocks(g_settings_values.transport_show_clocks_instead_of_time != 0),
      m_show_selection_end(g_settings_values.transport_show_selection_to_instead_of_thru != 0) {
    // With this style wx does not erase the background itself, which avoids flicker but obliges
    // the paint handler to cover the whole area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    std::vector<std::string> failures;
    m_bitmaps_failed = !load_bitmaps(&failures);
    // The height follows the background picture, so this must come after load_bitmaps; 64 serves
    // when the picture did not load. The -1 leaves the width free.
    SetMinSize(wxSize(-1, m_background.IsOk() ? m_background.GetHeight() : 64));
    m_engine_window = register_engine_window(this);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        paint_background(dc);
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        // A new width moves the right end piece and the filler tiles, so the entire bar is
        // redrawn, not just the strip that was uncovered.
        Refresh();
        e.Skip();
    });
    // Mouse events do not travel up from child windows, so this answers right clicks on the bare
    // surface; buttons and fields report theirs by message.
    Bind(wxEVT_RIGHT_DOWN, &CTransportBar::on_context_menu, this);
    Bind(EVT_ENGINE_MESSAGE, &CTransportBar::on_message, this);
    Bind(wxEVT_BUTTON, &CTransportBar::on_button, this);
    Bind(wxEVT_IDLE, &CTransportBar::on_idle, this);
    // The children add to the list begun by load_bitmaps, so the user gets one box for all the
    // pictures. They come after it also because the fields use the LED font loaded there.
    create_children(failures);
    report_picture_failures(failures);
}

CTransportBar::~CTransportBar() {
    // If the pointer already refers to another bar, it is left alone.
    if (g_transport_bar == this) g_transport_bar = nullptr;
    m_tempo_edit.reset();
}

// Returns false if at least one picture failed, but still tries all four so that each failure gets
// its own entry. The file names are read from the settings on each call, so a reload picks up
// changed names.
bool CTransportBar::load_bitmaps(std::vector<std::string>* failures) {
    const SETTINGS_VALUES& s = g_settings_values;
    bool ok = true;
    const std::pair<wxBitmap*, const std::string*> pictures[] = {
        {&m_background, &s.transport_background_bmp_fn},
        {&m_blank_metal, &s.transport_background_blank_metal_bmp_fn},
        {&m_right_end, &s.transport_background_right_end_bmp_fn},
        {&m_led_font, &s.transport_led_font_bmp_fn}};
    for (const auto& [bitmap, name] : pictures) {
        std::string why;
        if (load_bitmap_file(*bitmap, *name, nullptr, nullptr, true, &why)) continue;
        ok = false;
        if (failures) failures->push_back(why);
    }
    return ok;
}

// The children are made with the bar as parent, and wx deletes them with it; the arrays hold plain
// pointers that own nothing.
void CTransportBar::create_children(std::vector<std::string>& picture_failures) {
    bool ok = true;
    // Ids of our own beside the transport commands': the frame's menu update would
    // disable any other window whose id lies in the commands' range.
    for (std::size_t i = 0; i < std::size(BUTTONS); ++i) {
        const BUTTON& b = BUTTONS[i];
        auto* button = new CBitmapPushButton;
        button->load_bitmaps(b.up, b.down, b.up, nullptr, true, 0, &picture_failures);
        // A command button carries its menu id, which lets on_idle ask for the command's state
        // under the button's own id. The steps -1 and 1 are no commands and get fresh ids.
        const int id = b.command > 1 ? menu_id(b.command) : wxWindow::NewControlId();
        button->create(this, wxRect(m_left_border + b.x, b.y, 1, 1), id, true);
        button->m_right_click_message = b.right_click;
        button->SetToolTip(b.tip);
        m_buttons[i] = button;
    }
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        auto* light = new CBitmapToggleButton;
        light->load_bitmaps("transport_red_light_off.bmp", "transport_red_light_on.bmp", true, &picture_failures);
        light->create(this, wxRect(m_left_border + LIGHT_X[i], 23, 1, 1), wxWindow::NewControlId(), true);
        light->m_locked = 1;
        m_lights[std::size_t(i)] = light;
    }
    for (int f = 0; f < FIELD_COUNT; ++f) {
        BITMAP_TEXT_PARAMS p;
        p.parent = this;
        p.x = FIELDS[f].x;
        p.y = FIELDS[f].y;
        // on_message finds the clicked field by this id, so no two fields may share one.
        p.id = wxWindow::NewControlId();
        p.notify_message = WM_TRANSPORT_FIELD_CLICKED;
        p.cells = FIELDS[f].cells;
        p.font = &m_led_font;
        p.cell_width = CELL_WIDTH;
        p.cell_height = CELL_HEIGHT;
        auto* field = new CBitmapTextCtrl;
        if (!field->create(p, "")) ok = false;
        field->SetToolTip(FIELDS[f].tip);
        m_fields[std::size_t(f)] = field;
    }
    // A field that fails does not end the loop; one box speaks for however many failed.
    if (!ok) warning_box("Unable to create transport child controls");
    update_all();
}

// ---- painting ----------------------------------------------------------------------

void CTransportBar::paint_background(wxDC& dc) {
    // The flag is cleared before loading, so a request leads to one attempt, even if that fails,
    // and not to a new one at each paint.
    if (m_reload_bitmaps) {
        m_reload_bitmaps = false;
        std::vector<std::string> failures;
        m_bitmaps_failed = !load_bitmaps(&failures);
        // Told once the paint is over: a box must not run inside it.
        if (!failures.empty()) CallAfter([failures] { report_picture_failures(failures); });
    }
    const wxSize size = GetClientSize();
    // Black stays visible wherever no picture reaches, and is all that shows when the pictures
    // failed.
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    // -1 means that no right end piece is drawn. It is set before the early return so that no
    // earlier position survives.
    m_right_end_x = -1;
    if (m_bitmaps_failed || !m_background.IsOk()) return;
    const int right = size.x - m_left_border;
    dc.DrawBitmap(m_background, m_left_border, 0);
    const int bg_width = m_background.GetWidth();
    // A tile width of 0 would keep the loop from ending. With a background 800 wide, right at 1000
    // and tiles of 64, columns start at 800, 864, 928 and 992; the last one runs past the limit.
    if (right >= bg_width && m_blank_metal.IsOk() && m_blank_metal.GetWidth() > 0)
        for (int x = bg_width; x < right; x += m_blank_metal.GetWidth())
            for (int y = 0; y < size.y; y += m_blank_metal.GetHeight()) dc.DrawBitmap(m_blank_metal, x, y);
    if (m_right_end.IsOk()) {
        // Drawn after the tiles so that it lies on top of them; a negative position means it is
        // left out.
        m_right_end_x = right_end_x(size.x, m_left_border, m_right_border, m_right_end.GetWidth());
        if (m_right_end_x >= 0) dc.DrawBitmap(m_right_end, m_right_end_x, 0);
    }
}

// ---- refresh routines ----------------------------------------------------------------

void CTransportBar::set_field(TransportField f, const std::string& text) {
    // Comparing first spares a redraw when the text is unchanged, as it often is while a song
    // plays. A field not yet made is passed over.
    if (CBitmapTextCtrl* field = m_fields[std::size_t(f)]; field && field->get_text() != text) field->set_text(text, true);
}

void CTransportBar::set_light(TransportLight l, bool on) {
    CBitmapToggleButton* light = m_lights[std::size_t(l)];
    // m_on is a number, so it is reduced to true or false before the comparison; any non-zero
    // value counts as lit.
    if (!light || (light->m_on != 0) == on) return;
    light->m_on = on ? 1 : 0;
    light->Refresh();
}

std::string CTransportBar::field_text(TransportField f) const {
    return m_fields[std::size_t(f)] ? m_fields[std::size_t(f)]->get_text() : std::string();
}

bool CTransportBar::light_on(TransportLight l) const { return m_lights[std::size_t(l)] && m_lights[std::size_t(l)]->m_on; }

// Also works without a document, since the song is then null throughout. The 0 and -1 arguments
// are passed because there is no tempo or key here that the caller wants shown instead.
void CTransportBar::update_all() {
    CSong* song = active_song();
    update_transport_buttons(song);
    update_position(song);
    update_clock_source(song);
    update_selection(song);
    update_punch(song);
    update_loop(song);
    update_tempo(song, 0);
    update_key_signature(song, -1, -1, -1);
}

// At most one light is lit, and none without a song. Composing outranks the play state: with state
// 5 and m_busy set, compose is lit and record is dark. Any state other than 4 or 5 counts as
// stopped.
void CTransportBar::update_transport_buttons(CSong* song) {
    int state = 0;
    bool composing = false;
    if (song) {
        composing = song->m_busy != 0;
        state = song->get_play_state();
    }
    set_light(LIGHT_STOP, song && !composing && state != 4 && state != 5);
    set_light(LIGHT_PLAY, song && !composing && state == 4);
    set_light(LIGHT_RECORD, song && !composing && state == 5);
    set_light(LIGHT_COMPOSE, song && composing);
    // The lights show at once, also while a composer holds the thread.
    for (CBitmapToggleButton* light : m_lights)
        if (light) light->Update();
}

void CTransportBar::update_position(CSong* song) {
    // The SMPTE time is the last one that on_message stored. Storing it redraws nothing, so it
    // appears at the next call of this routine.
    set_field(FIELD_TIME, readout_time(song, m_show_clocks, m_smpte_time));
    set_field(FIELD_POSITION, readout_position(song));
}

void CTransportBar::update_clock_source(CSong* song) { set_field(FIELD_CLOCK_SOURCE, readout_clock_source(song)); }

void CTransportBar::update_selection(CSong* song) {
    std::string from, to;
    readout_selection(song, m_show_selection_end, from, to);
    set_field(FIELD_SELECT_FROM, from);
    set_field(FIELD_SELECT_TO, to);
}

void CTransportBar::update_punch(CSong* song) {
    std::string in, out;
    readout_punch(song, in, out);
    set_field(FIELD_PUNCH_IN, in);
    set_field(FIELD_PUNCH_OUT, out);
}

void CTransportBar::update_loop(CSong* song) {
    std::string from, to;
    readout_loop(song, from, to);
    set_field(FIELD_LOOP_FROM, from);
    set_field(FIELD_LOOP_TO, to);
}

void CTransportBar::update_tempo(CSong* song, int tempo) { set_field(FIELD_TEMPO, readout_tempo(song, tempo)); }

void CTransportBar::update_key_signature(CSong* song, int tonic, int mode, int flat) {
    set_field(FIELD_KEY, readout_key(song, tonic, mode, flat));
}

// ---- tempo ---------------------------------------------------------------------------

namespace {

// The tempo event at the song position becomes `tempo`: the engine hears it while it
// plays, the views refresh; no undo item.
void set_tempo_at_position(CVorbelDoc& doc, EVENT32& event, int tempo) {
    // The event must be an element of this song's own tempo list, because its index is worked out
    // from its address.
    CSong& song = *doc.get_song();
    // The field holds 16 bits, so a tempo above 65535 would be cut to its low bits.
    event.dur = static_cast<std::uint16_t>(tempo);
    // The distance from the start of the list is the index: the third event gives 2.
    const auto index = static_cast<std::uint32_t>(&event - song.m_tempo_list.events());
    if (sequencer_dll_loaded()) seq32_refresh_isr_tempo(index, static_cast<std::uint16_t>(tempo));
    doc.set_modified(true);
    doc.send_hint(HINT_TEMPO_CHANGED);
}

EVENT32* tempo_event_at_position(CSong& song) {
    // An empty list first gets its default tempo, so that the search has an event to find. The
    // result points into the list and should be used before the list changes.
    if (song.m_tempo_list.count() == 0) song.m_tempo_list.ensure_default_tempo();
    return song.m_tempo_list.tempo_event_at(song.get_current_clocks());
}

}  // namespace

// The tempo keys' own step (the shell's), so that both take one way.
void CTransportBar::step_tempo(int delta) {
    // Without the hook or an active document the step is dropped silently.
    if (g_shell_hooks.change_tempo && active_doc()) g_shell_hooks.change_tempo(delta);
}

void CTransportBar::open_tempo_edit() {
    // An edit that is still open is discarded with its text, so there is at most one at a time.
    m_tempo_edit.reset();
    CSong* song = active_song();
    if (!song) return;
    const SETTINGS_VALUES& s = g_settings_values;
    auto edit = std::make_unique<CInPlaceEdit>();
    edit->m_text = std::to_string(song->m_tempo_list.tempo_at(song->get_current_clocks()));
    edit->m_filter = IN_PLACE_FILTER_NUMBER;
    edit->m_font_face = s.transport_tempo_edit_font_facename;
    edit->m_font_size = s.transport_tempo_edit_font_size_times_10;
    edit->m_notify_message = WM_TRANSPORT_TEMPO_EDITED;
    // The edit covers the tempo field, shifted 2 pixels up and left, and is made taller if the
    // setting asks for it: a field 11 high with a setting of 20 gives 20. A smaller setting does
    // not shrink it.
    wxRect rect = m_fields[FIELD_TEMPO]->GetRect();
    rect.height = std::max(rect.height, s.transport_tempo_edit_window_height);
    rect.Offset(-2, -2);
    try {
        edit->create(this, rect, wxID_ANY);
    } catch (const CResourceException&) {
        // The local pointer deletes the edit that could not be created, and m_tempo_edit stays
        // empty.
        return;
    }
    m_tempo_edit = std::move(edit);
}

void CTransportBar::on_tempo_edit_done(bool cancelled) {
    // The text is copied before the reset, which destroys the edit that holds it.
    const std::string text = m_tempo_edit ? m_tempo_edit->m_text : std::string();
    m_tempo_edit.reset();
    CVorbelDoc* doc = active_doc();
    // The document may have been closed while the edit was open; the typed tempo is then dropped
    // and the fields are refreshed.
    if (!doc) {
        update_all();
        return;
    }
    if (!cancelled)
        if (EVENT32* event = tempo_event_at_position(*doc->get_song()))
            set_tempo_at_position(*doc, *event, typed_tempo(text));
    // Reached after a cancel too, so the field shows the song's tempo either way.
    update_tempo(doc->get_song(), 0);
}

// ---- clicks --------------------------------------------------------------------------

void CTransportBar::run_document_command(int command) {
    // ProcessEvent runs the handler at once, so the command has been handled when this returns.
    // Without a main frame nothing happens.
    if (!g_main_frame) return;
    wxCommandEvent event(wxEVT_MENU, menu_id(command));
    event.SetEventObject(this);
    g_main_frame->GetEventHandler()->ProcessEvent(event);
}

void CTransportBar::field_click(TransportField f, int e) {
    CVorbelDoc* doc = active_doc();
    if (!doc) {
        update_all();
        return;
    }
    CSong& song = *doc->get_song();
    switch (f) {
        case FIELD_CLOCK_SOURCE:
            // Other mouse events must leave before the next line, or they would stop the playback.
            if (!is_left(e) && !is_right(e)) return;
            song.stop_if_playing();
            if (is_right(e)) {
                run_document_command(cmd::CLOCK_SOURCE);
                return;
            }
            // 0 becomes 1, and any other source goes back to 0.
            song.m_sync_settings.clock_source = song.m_sync_settings.clock_source == 0 ? 1 : 0;
            doc->set_modified(true);
            update_clock_source(&song);
            return;
        case FIELD_KEY:
            if (is_left(e) || is_right(e)) run_document_command(cmd::CHANGE_KEY_SIGNATURE);
            return;
        case FIELD_LOOP_FROM:
        case FIELD_LOOP_TO:
            if (is_left(e)) {
                song.toggle_looping(true);
                update_loop(&song);
            } else if (is_right(e)) {
                run_document_command(cmd::PUNCH_LOOP_RECORDING_SETTINGS);
            }
            return;
        case FIELD_POSITION:
            // Double clicks are left out here, so the second press of a pair does not ask for the
            // command again.
            if (e == READOUT_LEFT_DOWN) run_document_command(cmd::GO_TO);
            return;
        case FIELD_PUNCH_IN:
        case FIELD_PUNCH_OUT:
            if (is_left(e) || is_right(e)) run_document_command(cmd::PUNCH_LOOP_RECORDING_SETTINGS);
            return;
        case FIELD_SELECT_FROM:
        case FIELD_SELECT_TO:
            if (e == READOUT_LEFT_DOWN || e == READOUT_RIGHT_DOWN) {
                // The field's rectangle is in the bar's coordinates, which is what PopupMenu
                // expects, so the menu opens at the field's lower right corner.
                const wxRect r = m_fields[std::size_t(f)]->GetRect();
                popup_copy_of_menu("Select", r.GetBottomRight());
            }
            return;
        case FIELD_TEMPO:
            // Opened once the press is over, so that the edit keeps the focus it takes.
            if (is_left(e)) CallAfter([this] { open_tempo_edit(); });
            else if (is_right(e)) run_document_command(cmd::METRONOME_SETTINGS);
            return;
        default: return;
    }
}

// A menu of the menu bar cannot show in two places: the popup is a copy of its items.
void CTransportBar::popup_copy_of_menu(const wxString& title, const wxPoint& at) {
    wxMenuBar* bar = g_main_frame ? g_main_frame->GetMenuBar() : nullptr;
    const int index = bar ? bar->FindMenu(title) : wxNOT_FOUND;
    if (index == wxNOT_FOUND) return;
    // The menu may live on the stack because PopupMenu returns after it has closed. Items keep
    // their ids, so a choice raises the same command as in the menu bar; submenus are left out.
    wxMenu copy;
    for (wxMenuItem* item : bar->GetMenu(std::size_t(index))->GetMenuItems()) {
        if (item->IsSeparator()) copy.AppendSeparator();
        else if (!item->IsSubMenu()) copy.Append(item->GetId(), item->GetItemLabel(), item->GetHelp(), item->GetKind());
    }
    PopupMenu(&copy, at);
}

bool CTransportBar::has_context_menu() const {
    // Asks for any open document, not for an active one; without a document manager the answer is
    // no.
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    return manager && !manager->GetDocumentsVector().empty();
}

void CTransportBar::on_context_menu(wxMouseEvent& event) {
    if (has_context_menu()) popup_copy_of_menu("Transport", event.GetPosition());
}

void CTransportBar::on_button(wxCommandEvent& event) {
    for (std::size_t i = 0; i < std::size(BUTTONS); ++i) {
        // Buttons are told apart by id, and an event from any other control is passed on after the
        // loop.
        if (!m_buttons[i] || m_buttons[i]->GetId() != event.GetId()) continue;
        if (BUTTONS[i].command == TEMPO_UP_1 || BUTTONS[i].command == TEMPO_DOWN_1)
            step_tempo(BUTTONS[i].command);
        else
            run_document_command(BUTTONS[i].command);
        return;
    }
    event.Skip();
}

void CTransportBar::on_message(CEngineMessageEvent& event) {
    switch (event.message()) {
        case WM_TRANSPORT_FIELD_CLICKED:
            // wparam carries the id of the field and lparam the kind of click; an id that matches
            // no field has no effect.
            for (int f = 0; f < FIELD_COUNT; ++f)
                if (m_fields[std::size_t(f)] && m_fields[std::size_t(f)]->GetId() == int(event.wparam()))
                    field_click(TransportField(f), int(event.lparam()));
            break;
        // A right click on the tempo buttons steps by ten, where a left click steps by one.
        case WM_TRANSPORT_TEMPO_UP_10: step_tempo(10); break;
        case WM_TRANSPORT_TEMPO_DOWN_10: step_tempo(-10); break;
        case WM_TRANSPORT_TEMPO_EDITED: on_tempo_edit_done(event.wparam() == 1); break;
        case WM_SEQ_DISPLAY_SMPTE_TIME:
            // The time is stored before the sequencer's pending mark is cleared.
            m_smpte_time = static_cast<std::uint32_t>(event.lparam());
            if (sequencer_dll_loaded()) seq32_clear_mtc_message_pending();
            break;
        default: event.Skip(); break;
    }
}

// The buttons follow their commands' enable state, as menu items do.
void CTransportBar::on_idle(wxIdleEvent& event) {
    // Called first so that wx goes on with its own idle work on each way out of this handler.
    event.Skip();
    if (!g_main_frame) return;
    for (std::size_t i = 0; i < std::size(BUTTONS); ++i) {
        CBitmapPushButton* button = m_buttons[i];
        if (!button) continue;
        // This is the final answer for the two tempo buttons, which have no menu command to ask.
        bool enabled = active_doc() != nullptr;
        if (BUTTONS[i].command > 1) {
            // The frame is asked just as it is for a menu item. If no handler sets an enabled
            // state, GetSetEnabled is false and the button stays enabled.
            wxUpdateUIEvent update(button->GetId());
            update.SetEventObject(button);
            g_main_frame->GetEventHandler()->ProcessEvent(update);
            enabled = !update.GetSetEnabled() || update.GetEnabled();
        }
        // Idle events come often, so a button is touched just when its state really changes.
        if (enabled != (button->state() != BBS_DISABLED)) button->enable(enabled);
    }
}
