#pragma once
// The riff's piano roll tab: the piano roll window over a working copy of the riff's
// events, written back into the riff after every edit; the raw event list dialog on
// the piano roll's request (while that editor is allowed); the key names follow
// device and style patch changes.
#include "core/model/CEventList.h"
#include "gui/styleeditor/style_pages.h"

class CEngineMessageEvent;
class CPianoRollWnd;

class CEditRiffFormPianoRoll : public CStylePage {
public:
    CEditRiffFormPianoRoll(wxWindow* parent, CSongTreeView* tree);
    ~CEditRiffFormPianoRoll() override;

    CPianoRollWnd* piano_roll() const { return m_piano_roll; }
    CEventList& working_events() { return m_events; }
    void on_document_update(int hint) override;

protected:
    void on_initial_update() override;

private:
    void on_message(CEngineMessageEvent& event);
    void copy_back();
    void open_event_list();
    void place_piano_roll();

    CEventList m_events;
    CPianoRollWnd* m_piano_roll = nullptr;
};
