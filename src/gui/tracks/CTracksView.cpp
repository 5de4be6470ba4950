#include "gui/tracks/CTracksView.h"

#include "core/app/help_contexts.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "gui/base/modal_boxes.h"
#include "gui/base/stand_in_views.h"
#include "gui/base/shell_services.h"
#include "core/base/settings_values.h"
#include "gui/controls/unasked_boxes.h"
#include "core/stylebuilder/CWizardStyleData.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"
#include "core/song/song_engine.h"
#include "gui/grid/CGridPanel.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/tracks_frame.h"
#include "gui/tracks/tracks_view_commands.h"
#include "gui/tracks/tracks_view_engine.h"
#include "core/base/message_boxes.h"
#include "core/base/win_types.h"
#include "gui/base/command_ids.h"

#include <wx/sizer.h>
#include <wx/weakref.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(CTracksView, CSongWindowView);

bool g_tracks_welcome_shown = false;

namespace {

constexpr const char* WELCOME_TEXT =
    "Welcome to VORBEL!\n\nTo start making music we highly recommend going through the tutorials first as they are "
    "the quickest and easiest way to start making music in VORBEL. To open the tutorials, select 'Tutorials' from the "
    "Help menu.\n\nAlso, if your MIDI hardware is not General MIDI compatible you will need to configure your devices "
    "as described in the 'Configuration' topic in the help file. To open the help file select 'Help Topics' from the "
    "Help menu.";

CTracksView* tracks_view_of(CVorbelDoc* doc) { return doc ? dynamic_cast<CTracksView*>(doc->find_tracks_view()) : nullptr; }

}  // namespace

void install_tracks_view_hooks() {
    g_song_document_hooks.tracks_view_window = [](CVorbelDoc* doc) -> plat::WindowHandle {
        CTracksView* view = tracks_view_of(doc);
        return view ? view->engine_window() : 0;
    };
    g_song_document_hooks.current_track_index = [](CVorbelDoc* doc) {
        CTracksView* view = tracks_view_of(doc);
        return view && view->grid() ? view->grid()->current_row() : -1;
    };
    install_tracks_view_engine_hooks();
}

// The frame and its grid are destroyed after the view: the grid must not reach back.
CTracksView::~CTracksView() {
    if (m_grid) m_grid->forget_view();
}

wxWindow* CTracksView::keyboard_window() const { return m_grid; }

std::string CTracksView::frame_title() const { return song_frame_title(*this, VIEW_TITLE_KIND::tracks); }

CVorbelDoc* CTracksView::doc() const { return dynamic_cast<CVorbelDoc*>(GetDocument()); }

CSong* CTracksView::song() const {
    CVorbelDoc* d = doc();
    return d ? d->get_song() : nullptr;
}

void CTracksView::create_content(wxWindow* frame) {
    auto* panel = new CGridPanel(frame);
    m_grid = new CTracksGrid(panel, this, song());
    panel->set_grid(m_grid);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    frame->SetSizer(sizer);
    answer_help_key(frame, HELP_CONTEXT_TRACKS);
    try {
        m_grid->apply_layout();
    } catch (const std::exception&) {
        warning_box("Unable to create track layout.");   // the grid goes on with the columns it has
    }
    m_grid->initial_update();
    m_grid->set_midi_thru_to_current_track();
    bind_tracks_view_commands(*this);
    install_tracks_frame(frame);
    bind_tracks_view_engine(*this, frame);
    // The song is read after its first window is made: the windows it asks for open
    // once the reading is done. The first run counts as it was when the window opened.
    const bool first_run = g_settings_values.first_time_run != 0;
    CallAfter([this, first_run] { open_windows_of_the_song(first_run); });
    // A MIDI file the Style Builder opened: its Style Builder starts on this song (the
    // first page takes the request), after the song's own windows and their tiling,
    // which waits for the main window's place: the Builder opens last, in front.
    if (g_style_builder_midi_file_pending)
        CallAfter([] {
            shell_services().when_main_window_placed([] {
                if (wxWindow* main = shell_services().main_frame())
                    wxQueueEvent(main, new wxCommandEvent(wxEVT_MENU, menu_id(cmd::STYLE_BUILDER)));
            });
        });
    if (!g_tracks_welcome_shown && !g_settings_values.dont_show_welcome_message) {
        g_tracks_welcome_shown = true;
        CallAfter(&CTracksView::show_welcome);
    }
}

bool CTracksView::OnCreate(wxDocument* document, long flags) {
    if (!CSongWindowView::OnCreate(document, flags)) return false;
    const auto& v = g_settings_values;
    if (CVorbelDoc* d = doc(); d && !is_placement_empty(v.tracks_view_window_placement))
        d->restore_view_placement(this, v.tracks_view_window_placement, v.tracks_view_is_minimized != 0,
                                  v.tracks_view_is_maximized != 0);
    m_initialised = true;
    return true;
}

void CTracksView::open_windows_of_the_song(bool first_run) {
    m_song_windows_opened = true;
    CVorbelDoc* d = doc();
    CSong* s = song();
    wxAuiMDIParentFrame* main = shell_services().main_frame();
    if (!d || !s || !main) return;
    // The cells show the tracks just read: the columns at their built-in widths are
    // measured again.
    if (m_grid->fit_default_widths()) m_grid->refresh();
    CShellServices& shell = shell_services();
    // With no stored placement, or one that shared the window area (the tracks window was
    // tiled when its song closed), the song's windows are tiled; the first run does it below.
    const WINDOWPLACEMENT& placement = g_settings_values.tracks_view_window_placement;
    if (!first_run && (is_placement_empty(placement) || (placement.flags & WPF_SHARED_AREA)))
        shell.queue_tile_without_asking();
    if (s->m_style_editor_open) {
        wxCommandEvent open(wxEVT_MENU, menu_id(cmd::VIEW_STYLE_EDITOR));
        main->ProcessWindowEvent(open);
    }
    if (g_settings_values.always_open_measures_view || s->m_measures_view_open || s->m_converted_from_old_format)
        shell.open_song_view(d, shell.view_template(SONG_VIEW_KIND::measures));
    if (s->m_show_info_on_open)
        wxQueueEvent(main, new wxCommandEvent(wxEVT_MENU, menu_id(cmd::SONG_INFORMATION)));
    if (first_run) {
        main->Maximize(true);
        shell.queue_tile_without_asking();
    }
}

void CTracksView::show_welcome() {
    // Over the main window once the desktop has placed it, after start-up's own boxes
    // (not on top of them); a window closed meanwhile shows none.
    wxWeakRef<CTracksView> self(this);
    shell_services().when_main_window_placed([self] {
        show_when_no_dialog_is_open([self] {
            // The tests and a user who silenced it meanwhile see nothing.
            if (!self || g_settings_values.dont_show_welcome_message) return;
            CNeverShowAgainDlg dialog(self->GetFrame());
            dialog.m_check_state = 1;
            dialog.show("Welcome to VORBEL!", WELCOME_TEXT, false);
            // A box ended by a log-out was not answered: its ticked box is no choice.
            if (!modal_box_ended_by_close(&dialog)) g_settings_values.dont_show_welcome_message = dialog.m_check_state;
        });
    });
}

bool CTracksView::OnClose(bool delete_window) {
    if (CVorbelDoc* d = doc(); d && m_initialised && GetFrame()) {
        bool iconic = false, maximized = false;
        d->get_view_placement(this, g_settings_values.tracks_view_window_placement, iconic, maximized);
        g_settings_values.tracks_view_is_minimized = iconic ? 1 : 0;
        g_settings_values.tracks_view_is_maximized = maximized ? 1 : 0;
    }
    // The engine must not go on playing into a window that is gone.
    CSong* s = song();
    const bool playing = s && s->get_play_state() != 0;
    if (!CSongWindowView::OnClose(delete_window)) return false;
    if (playing) s->stop_sequencer();
    return true;
}

void CTracksView::OnUpdate(wxView*, wxObject* hint_object) {
    CVorbelDoc* d = doc();
    CSong* s = song();
    if (!d || !s || !m_grid) return;
    const int hint = CHintObject::number_of(hint_object);
    const DOCUMENT_HINT* payload = CHintObject::payload_of(hint_object);
    shell_services().transport_follow_hint(*d, hint, payload, uint32_t(std::max(0, m_last_position)));
    switch (hint) {
        case HINT_NONE:
            // Also the title's update: only a song read from its file (new tracks, its
            // own layout) changes the grid.
            if (hint_object || !m_grid->shows_other_song()) break;
            m_grid->relayout(false);
            s->m_tracks.send_settings_once_per_port_channel();
            m_grid->set_midi_thru_to_current_track();
            break;
        case HINT_TRACK_EVENTS_CHANGED:
            if (!payload || !payload->has_object) {
                m_grid->refresh();
                break;
            }
            for (int i = 0; i < s->m_tracks.get_size(); ++i)
                if (payload->concerns(&s->m_tracks.get_at(i)->m_event_list)) {
                    m_grid->refresh();
                    return;
                }
            d->set_modified(true);
            break;
        case HINT_TRACKS_CHANGED:
        case HINT_SONG_CHANGED: on_tracks_changed(); break;
        case HINT_STYLE_CONTENT_CHANGED:
        case HINT_TRACK_SELECTION_CHANGED:
        case HINT_BAND_STYLE_EVENTS_CHANGED: m_grid->refresh(); break;
        case HINT_CURRENT_CLOCKS: {
            const int position = payload ? int(payload->clocks) : 0;
            if (m_last_position < 0 ||
                s->get_band_style_at(uint32_t(position)) != s->get_band_style_at(uint32_t(m_last_position)))
                m_grid->refresh();
            m_last_position = position;
            break;
        }
        case HINT_TRACK_SOLO_CHANGED:
        case HINT_TRACK_MUTE_CHANGED:
            d->set_modified(true);
            m_grid->refresh();
            break;
        case HINT_TRACK_PATCH_CHANGED:
        case HINT_TRACK_CHANNEL_CHANGED:
        case HINT_TRACK_BANK_CHANGED: on_patches_changed(hint_object); break;
        case HINT_DEVICES_CHANGED:
            m_grid->refresh();
            s->m_tracks.send_settings_once_per_port_channel();
            break;
        case HINT_TIME_SELECTION_CHANGED:
            m_grid->refresh();
            loop_the_selection();
            break;
        case HINT_LOOP_CHANGED:
        case HINT_PUNCH_CHANGED:
        case HINT_TEMPO_CHANGED:
        case HINT_KEY_SIGS_CHANGED:
        case HINT_PLAYBACK_SETTINGS_CHANGED: d->set_modified(true); break;
        case HINT_PREFERENCES_CHANGED: on_preferences_changed(payload); break;
        default: break;
    }
}

// The flags are the i32s from the payload's one item: 0 the colours, 1 the Tracks page.
void CTracksView::on_preferences_changed(const DOCUMENT_HINT* payload) {
    if (!payload || payload->items.empty() || !payload->items[0]) return;
    const auto* flags = static_cast<const std::int32_t*>(payload->items[0]);
    if (flags[0]) m_grid->read_look();
    if (flags[1]) renew_track_leds();
    m_grid->refresh();
}

void CTracksView::renew_track_leds() {
    song_engine_setup_notification(SONG_NOTIFY_TRACK_LED_EVENT, 0, 0);
    if (!g_settings_values.disable_track_leds)
        song_engine_setup_notification(SONG_NOTIFY_TRACK_LED_EVENT, engine_window(),
                                       std::uint16_t(WM_SEQ_TRACK_LED_EVENT));
}

void CTracksView::on_tracks_changed() {
    CSong* s = song();
    m_grid->bind_cells_to_tracks();
    m_grid->refresh();
    const int state = song_engine_isr_state();
    if (state != 4 && state != 5) s->m_tracks.send_settings_once_per_port_channel();
    m_grid->set_midi_thru_to_current_track();
    doc()->update_view_titles();
}

void CTracksView::on_patches_changed(const wxObject* hint_object) {
    doc()->set_modified(true);
    const DOCUMENT_HINT* payload = CHintObject::payload_of(hint_object);
    if (song()->get_play_state() == 0 && payload)
        for (const void* item : payload->items) static_cast<const CSongTrack*>(item)->send_settings();
    m_grid->refresh();
}

// While the setting is on, a time selection is the loop; clearing it brings back the
// loop that was in force before.
void CTracksView::loop_the_selection() {
    if (!g_settings_values.sequencer_loop_selection) return;
    CSong& s = *song();
    if (s.has_selection()) {
        if (!s.m_loop_on_selection) {
            s.m_saved_looping_disabled = s.m_looping_disabled;
            s.m_saved_loop_from = s.m_loop_from;
            s.m_saved_loop_to = s.m_loop_to;
        }
        s.m_looping_disabled = 0;
        s.set_loop_range(s.m_select_from, s.m_select_to - 1, true, true);
        s.m_loop_on_selection = 1;
    } else if (s.m_loop_on_selection) {
        s.m_looping_disabled = s.m_saved_looping_disabled;
        s.set_loop_range(s.m_saved_loop_from, s.m_saved_loop_to, true, true);
        s.m_loop_on_selection = 0;
    }
}
