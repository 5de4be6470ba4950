#include "app/ui/stand_in_views.h"

#include "base/settings_values.h"
#include "document/ui/CVorbelDoc.h"
#include "document/view_opening_values.h"
#include "song/CSong.h"

wxIMPLEMENT_ABSTRACT_CLASS(CStandInView, CSongWindowView);
wxIMPLEMENT_DYNAMIC_CLASS(CStyleEditorStandInView, CStandInView);
wxIMPLEMENT_ABSTRACT_CLASS(CTrackStandInView, CStandInView);
wxIMPLEMENT_DYNAMIC_CLASS(CPianoRollStandInView, CTrackStandInView);

std::string song_frame_title(const wxView& view, VIEW_TITLE_KIND kind, int track_number,
                             const std::string& track_name) {
    const wxDocument* doc = view.GetDocument();
    const std::string title = doc ? doc->GetUserReadableName().utf8_string() : std::string();
    return format_view_title(kind, title, g_settings_values.use_alternate_title_bar_format != 0, track_number,
                             track_name);
}

std::string CStandInView::frame_title() const { return song_frame_title(*this, kind()); }

bool CTrackStandInView::OnCreate(wxDocument* doc, long flags) {
    // The opening code passes the event list through a global, so it is copied into the view here.
    m_event_list = g_track_view_opening.event_list;   // before the frame shows its title
    return CStandInView::OnCreate(doc, flags);
}

std::string CTrackStandInView::frame_title() const {
    auto* doc = dynamic_cast<CVorbelDoc*>(GetDocument());
    const CSong* song = doc ? doc->get_song() : nullptr;
    // The track is looked up at each call, so a new name or position shows in the next title.
    const CSongTrack* track = song && m_event_list ? song->find_track_by_event_list(m_event_list) : nullptr;
    if (!track) return song_frame_title(*this, kind());
    return song_frame_title(*this, kind(), song->index_of_event_list_track(m_event_list) + 1, track->m_name);
}
