#pragma once
// "Song Information": the song's title, subtitle, instructions, author, copyright and
// comments, and whether the dialog opens with the song. OK marks the song modified only
// when something changed; no undo item.
#include "gui/controls/CTemplateDialog.h"

class CVorbelDoc;

inline constexpr int SONG_INFO_AUTHOR_ID = 6078;
inline constexpr int SONG_INFO_SHOW_ON_OPEN_ID = 6079;
inline constexpr int SONG_INFO_COMMENTS_ID = 6080;
inline constexpr int SONG_INFO_COPYRIGHT_ID = 6081;
inline constexpr int SONG_INFO_INSTRUCTIONS_ID = 6082;
inline constexpr int SONG_INFO_SUBTITLE_ID = 6083;
inline constexpr int SONG_INFO_TITLE_ID = 6084;

class CSongInfoDlg : public CTemplateDialog {
public:
    CSongInfoDlg(wxWindow* parent, CVorbelDoc& doc);

protected:
    void on_init() override;
    void on_ok() override;

private:
    CVorbelDoc& m_doc;
};

void run_song_info_dialog(CVorbelDoc& doc);
