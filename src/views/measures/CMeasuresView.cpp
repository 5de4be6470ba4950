/*
 * Builds the chord sheet's window and passes news between the sheet and the document.
 * create_content() makes the optional tool bar and the canvas, and sets callbacks that carry the
 * canvas's position text to the read-out and its edits to the document. In the other direction,
 * OnUpdate() turns document hints into calls on the canvas. The window's placement is read from
 * the global settings on opening and written back to them on closing.
 */
#include "views/measures/CMeasuresView.h"

#include "app/ui/command_ids.h"
#include "app/ui/stand_in_views.h"
#include "base/message_boxes.h"
#include "base/settings_values.h"
#include "document/ui/CHintObject.h"
#include "document/ui/CVorbelDoc.h"
#include "song/CSong.h"
#include "views/measures/CChordPositionReadout.h"
#include "views/measures/CMeasuresToolBar.h"
#include "views/measures/band_style_commands.h"
#include "views/measures/CMeasuresCanvas.h"
#include "views/measures/measure_drawing.h"

#include <wx/panel.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(CMeasuresView, CSongWindowView);

// Clears the open mark on the song, if the document still leads to one.
CMeasuresView::~CMeasuresView() {
    if (CSong* s = song()) s->m_measures_view_open = 0;
}

std::string CMeasuresView::frame_title() const { return song_frame_title(*this, VIEW_TITLE_KIND::measures); }

// Null when the view has no document or one of another class, so callers test the result before
// use.
CVorbelDoc* CMeasuresView::doc() const { return dynamic_cast<CVorbelDoc*>(GetDocument()); }

CSong* CMeasuresView::song() const {
    CVorbelDoc* d = doc();
    return d ? d->get_song() : nullptr;
}

// The frame's placement is kept in the settings; the MDI applies what it allows.
bool CMeasuresView::OnCreate(wxDocument* document, long flags) {
    if (!CSongWindowView::OnCreate(document, flags)) return false;
    const auto& v = g_settings_values;
    // Reached only when the base class has opened the view, so there is something to place.
    if (CVorbelDoc* d = doc())
        d->restore_view_placement(this, v.measures_view_window_placement, v.measures_view_is_minimized != 0,
                                  v.measures_view_is_maximized != 0);
    return true;
}

bool CMeasuresView::OnClose(bool delete_window) {
    // The placement is read before the base class closes the view, while the frame still exists.
    // Without a frame the settings keep their former values.
    if (CVorbelDoc* d = doc(); d && GetFrame()) {
        bool iconic = false, maximized = false;
        d->get_view_placement(this, g_settings_values.measures_view_window_placement, iconic, maximized);
        g_settings_values.measures_view_is_minimized = iconic ? 1 : 0;
        g_settings_values.measures_view_is_maximized = maximized ? 1 : 0;
    }
    return CSongWindowView::OnClose(delete_window);
}

void CMeasuresView::create_content(wxWindow* frame) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // With the tool bar switched off, m_readout stays null, which is why the position callback
    // below tests it.
    if (g_settings_values.measures_view_show_toolbar) {
        m_toolbar = new CMeasuresToolBar;
        if (m_toolbar->create(frame, this)) {
            m_readout = m_toolbar->readout();
            sizer->Add(m_toolbar, wxSizerFlags().Expand());
        } else {
            warning_box("Unable to create measures tool bar");
            m_toolbar->Destroy();
            m_toolbar = nullptr;
        }
    }
    m_canvas = new CMeasuresCanvas(frame, song(), static_cast<wxView*>(this));
    sizer->Add(m_canvas, wxSizerFlags(1).Expand());
    frame->SetSizer(sizer);
    // The callbacks are set before initial_update(), so that whatever it reports already has a
    // receiver.
    m_canvas->on_position_text = [this](const std::string& text) {
        if (m_readout) m_readout->set_text(text);
    };
    m_canvas->on_modified = [this] {
        if (CVorbelDoc* d = doc()) d->set_modified(true);
    };
    m_canvas->on_insert_measures = [this] {
        wxCommandEvent insert(wxEVT_MENU, menu_id(cmd::INSERT_MEASURES));
        if (CVorbelDoc* d = doc()) d->ProcessEvent(insert);
    };
    bind_band_style_commands(*this, frame);
    m_canvas->initial_update();
    m_canvas->SetFocus();
}

void CMeasuresView::OnUpdate(wxView*, wxObject* hint_object) {
    if (!m_canvas || !song()) return;
    const DOCUMENT_HINT* payload = CHintObject::payload_of(hint_object);
    switch (CHintObject::number_of(hint_object)) {
    case HINT_NONE:
        // An update without a hint object means that anything may have changed; a hint object
        // numbered HINT_NONE does nothing.
        if (!hint_object) m_canvas->on_song_changed();
        break;
    case HINT_RANGE_EDITED:
    case HINT_TRACK_EVENTS_CHANGED:
    case HINT_TRACKS_DELETED:
    case HINT_TRACKS_CHANGED:
    case HINT_SONG_CHANGED:
    case HINT_CHORDS_CHANGED:
    case HINT_BAND_STYLE_EVENTS_CHANGED:
    case HINT_BAND_STYLES_CHANGED:
    case HINT_PROGRESSION_STYLES_CHANGED:
    case HINT_DRUM_FILLS_CHANGED:
    case HINT_TEMPO_CHANGED:
    case HINT_KEY_SIGS_CHANGED:
    case HINT_TIME_SIGS_CHANGED: m_canvas->on_song_changed(); break;
    case HINT_STYLE_MARKS_CHANGED:
    case HINT_TIME_SELECTION_CHANGED:
    case HINT_LOOP_CHANGED:
    case HINT_PUNCH_CHANGED:
    case HINT_PREFERENCES_CHANGED: m_canvas->redraw(); break;
    case HINT_CURRENT_CLOCKS:
        // Without a payload the position is asked of the song.
        m_canvas->on_current_clocks(payload ? payload->clocks : song()->get_current_clocks());
        break;
    case HINT_PLAYBACK_STOPPED: m_canvas->on_playback_stopped(); break;
    default: break;
    }
}
