#pragma once
// The piano roll of one song track in a child frame of its song: the window fills
// the frame, the document's hints and the edit commands reach it, the song position
// moves its play cursor, and its change messages go on to the other views.
#include "gui/base/CSongWindowView.h"

class CEngineMessageEvent;
class CPianoRollWnd;
class CSong;
class CVorbelDoc;

class CPianoRollView : public CSongWindowView {
public:
    CPianoRollView() = default;

    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool delete_window) override;
    std::string frame_title() const override;
    wxWindow* keyboard_window() const override;
    const CEventList* shown_event_list() const override { return m_list; }

    CVorbelDoc* doc() const;
    CSong* song() const;
    CPianoRollWnd* window() const { return m_window; }
    CEventList* list() const { return m_list; }

    void copy_or_cut(bool cut);
    void paste();

protected:
    void create_content(wxWindow* frame) override;

private:
    void bind_commands();
    void on_changed(int code);
    void on_frame_message(CEngineMessageEvent& event);
    void close_frame();
    bool follow_track();

    CPianoRollWnd* m_window = nullptr;
    CEventList* m_list = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CPianoRollView);
};
