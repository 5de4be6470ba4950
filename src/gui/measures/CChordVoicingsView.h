#pragma once
// The chord voicing editor (View > Chord Voicing Editor, Ctrl+4): a song window split
// in two, the voicing tables form on the left and, on the right, the voicing keyboards
// form or the chord-specific voicings form, switched by the tab strips at their tops.
#include "gui/base/CSongWindowView.h"

class CChordSpecificVoicingsForm;
class CChordVoicingTablesForm;
class CChordVoicingsForm;
class CEngineMessageEvent;
class CSong;
class CTemplateForm;
class CVorbelDoc;
class wxSplitterWindow;

inline constexpr int VOICING_PANE_KEYBOARDS = 0;
inline constexpr int VOICING_PANE_CHORD_SPECIFIC = 1;

class CChordVoicingsView : public CSongWindowView {
public:
    CChordVoicingsView() = default;

    std::string frame_title() const override;
    // The list of chord types (a table's choice box takes no keyboard focus under GTK).
    wxWindow* keyboard_window() const override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool delete_window) override;

    CVorbelDoc* doc() const;
    CChordVoicingTablesForm* tables_form() const { return m_tables; }
    // The right pane's form of its kind, null while the other is shown.
    CChordVoicingsForm* voicings_form() const;
    CChordSpecificVoicingsForm* chord_specific_form() const;
    int right_pane_kind() const { return m_kind; }
    wxSplitterWindow* splitter() const { return m_splitter; }

    // Replaces the right pane by the form of the kind and fills it; nothing when that
    // form is shown already.
    void switch_right_pane(int kind);
    // The right pane's show; false when the keyboards could not be made.
    bool show_bank(int table_index, int chord_type, int root);

protected:
    void create_content(wxWindow* frame) override;

private:
    CTemplateForm* make_right_pane(int kind);
    void on_frame_message(CEngineMessageEvent& event);
    void save_state();

    wxSplitterWindow* m_splitter = nullptr;
    CChordVoicingTablesForm* m_tables = nullptr;
    CTemplateForm* m_right = nullptr;
    int m_kind = VOICING_PANE_KEYBOARDS;

    wxDECLARE_DYNAMIC_CLASS(CChordVoicingsView);
};
