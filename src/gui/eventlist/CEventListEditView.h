#pragma once
// The event list editor: the events of one list in a song's child frame, made through
// the event list document template. The opener puts the list and its track's output
// into g_event_list_open; the new view takes them (and clears the record) while it
// builds its frame, so each opening hands over exactly one list.
#include "gui/base/CSongWindowView.h"
#include "gui/eventlist/CEventListGrid.h"

class CSong;
class CVorbelDoc;

extern EVENT_LIST_OPEN_PARAMS g_event_list_open;

class CEventListEditView : public CSongWindowView {
public:
    CEventListEditView() = default;
    ~CEventListEditView() override;

    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool delete_window) override;
    std::string frame_title() const override;
    wxWindow* keyboard_window() const override;
    const CEventList* shown_event_list() const override { return list(); }

    CVorbelDoc* doc() const;
    CSong* song() const;
    CEventListGrid* grid() const { return m_grid; }
    CEventList* list() const { return m_grid ? m_grid->list() : nullptr; }

protected:
    void create_content(wxWindow* frame) override;

private:
    void bind_commands();
    void restore_placement();
    void save_placement();
    bool follow_track();

    CEventListGrid* m_grid = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CEventListEditView);
};

// The editor of the list in the document: an open one is brought to the front (restored
// when minimised), else a new one is made through the template. Null when it cannot be.
CEventListEditView* open_event_list_editor(CVorbelDoc& doc, const EVENT_LIST_OPEN_PARAMS& params);
// View > Event List: the editor of the song's current track (of its tracks window).
CEventListEditView* open_event_list_for_current_track(CVorbelDoc* doc);
bool can_open_event_list(CVorbelDoc* doc);
