#pragma once
// "Undo History" / "Redo History": the items of one undo list, newest first, by the
// names they were recorded under. OK hands back the picked index: everything from the
// newest item down to it is applied in one run. A right click shows the undo memory
// figures when the developer switch "Show Undo Stats" is set.
#include "gui/controls/CTemplateDialog.h"
#include "core/document/CUndoManager.h"

#include <string>

class CSong;

inline constexpr int UNDO_HISTORY_LIST_ID = 6144;

class CUndoHistoryDlg : public CTemplateDialog {
public:
    CUndoHistoryDlg(wxWindow* parent, const UndoList& list, CSong& song, const std::string& caption);

    // -1 until OK.
    int selected_index() const { return m_selected; }
    void show_statistics();

protected:
    void on_init() override;
    void on_ok() override;

private:
    const UndoList& m_list;
    CSong& m_song;
    std::string m_caption;
    int m_selected = -1;
};

// The figures of the statistics box.
std::string undo_statistics_text(const CUndoManager& undo, const CSong& song);

// Runs the dialog on the song's undo (or redo) list; true on OK with the picked index.
bool run_undo_history_dialog(CSong& song, bool redo, int& picked);
