#pragma once
// The windows of a song whose own views are not built yet: each document template gets
// a view class of its own, so the views of a song can be told apart by their template,
// and a finished view later takes its template's place without touching the openers.
// A stand-in shows the window's title.
#include "gui/base/CSongWindowView.h"
#include "core/document/view_titles.h"

class CStandInView : public CSongWindowView {
public:
    std::string frame_title() const override;

protected:
    virtual VIEW_TITLE_KIND kind() const = 0;

    wxDECLARE_ABSTRACT_CLASS(CStandInView);
};

// The document title of the song's windows and the title setting in force.
std::string song_frame_title(const wxView& view, VIEW_TITLE_KIND kind, int track_number = 0,
                             const std::string& track_name = {});
