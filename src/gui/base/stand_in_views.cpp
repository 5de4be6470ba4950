#include "gui/base/stand_in_views.h"

#include "core/base/settings_values.h"

wxIMPLEMENT_ABSTRACT_CLASS(CStandInView, CSongWindowView);

std::string song_frame_title(const wxView& view, VIEW_TITLE_KIND kind, int track_number,
                             const std::string& track_name) {
    const wxDocument* doc = view.GetDocument();
    // A view without a document gets an empty title.
    const std::string title = doc ? doc->GetUserReadableName().utf8_string() : std::string();
    return format_view_title(kind, title, g_settings_values.use_alternate_title_bar_format != 0, track_number,
                             track_name);
}

std::string CStandInView::frame_title() const { return song_frame_title(*this, kind()); }
