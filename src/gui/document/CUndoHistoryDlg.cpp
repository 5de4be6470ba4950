/*
 * Lists the names in the undo or the redo list and reports which row the user picked; undoing or
 * redoing up to it is left to the caller. run_undo_history_dialog selects the list and a caption,
 * and the caption in turn selects the help topic. A right click can also show the memory use of
 * the undo data, which undo_statistics_text works out from the song and both lists.
 */
#include "gui/document/CUndoHistoryDlg.h"

#include "core/base/CRegistryKey.h"
#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"
#include "core/song/CSong.h"

#include <wx/listbox.h>

#include <cinttypes>
#include <cstdio>

namespace {

const DIALOG_TEMPLATE UNDO_HISTORY_TEMPLATE = {
    "Undo/Redo History", 220, 180,
    {
        {UNDO_HISTORY_LIST_ID, DLG_LIST_BOX, "", {6, 6, 208, 140}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 154, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 154, 65, 20}},
        help_button(HELP_FROM_CALLER, {140, 154, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

constexpr int UNDO_HELP_ID = 261;
constexpr int REDO_HELP_ID = 262;

}  // namespace

CUndoHistoryDlg::CUndoHistoryDlg(wxWindow* parent, const UndoList& list, CSong& song, const std::string& caption)
    : CTemplateDialog(parent, UNDO_HISTORY_TEMPLATE), m_list(list), m_song(song), m_caption(caption) {}

void CUndoHistoryDlg::on_init() {
    auto* box = item<wxListBox>(UNDO_HISTORY_LIST_ID);
    box->Clear();
    // A null entry still gets a row, so that row numbers stay equal to positions in the list.
    for (const auto& entry : m_list)
        box->Append(entry ? wxString::FromUTF8(entry->name) : wxString("*** Unkown undo item. ***"));
    m_selected = 0;
    if (!m_list.empty()) box->SetSelection(0);
    SetTitle(wxString::FromUTF8(m_caption));
    // The caption is the only sign of which list is shown: "Redo History" contains "Redo" and gets
    // 262, while "Undo History" gets 261. Changing the captions affects the help topic.
    set_help_context(m_caption.find("Redo") != std::string::npos ? REDO_HELP_ID : UNDO_HELP_ID);
    // Mouse events do not travel from a child control to its parent, so this answers clicks on the
    // dialog's own surface and not on the list.
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) { show_statistics(); });
}

void CUndoHistoryDlg::on_ok() {
    m_selected = item<wxListBox>(UNDO_HISTORY_LIST_ID)->GetSelection();
    end_dialog(IDOK);
}

void CUndoHistoryDlg::show_statistics() {
    // Shown only when the setting is switched on; it reads as 0 when absent.
    if (read_profile_int("Special", "Show Undo Stats", 0) == 0 || !m_song.m_undo_manager) return;
    if (m_song.m_undo_manager->m_limit_kb == 0) info_box("Undo is disabled, will show stats anyway.");
    info_box(undo_statistics_text(*m_song.m_undo_manager, m_song));
}

std::string undo_statistics_text(const CUndoManager& undo, const CSong& song) {
    // Unsigned 32-bit figures, kilobytes by a shift, as the figures were always shown.
    const auto u32 = [](std::uint64_t v) { return static_cast<std::uint32_t>(v); };
    const std::uint32_t limit = u32(static_cast<std::uint64_t>(static_cast<std::uint32_t>(undo.m_limit_kb)) * 1024);
    const std::uint32_t song_bytes = u32(CUndoManager::song_size_bytes(song, UNDO_SONG));
    const ISR_SONG* store = song.m_isr_song;
    // A song without a band style store counts as 0 bytes.
    const std::uint32_t band =
        store ? u32(CUndoManager::band_styles_size_bytes(store->band_styles.data(), store->band_styles.count())) : 0;
    const std::uint32_t undo_bytes = u32(CUndoManager::list_size_bytes(undo.m_undo_list));
    const std::uint32_t redo_bytes = u32(CUndoManager::list_size_bytes(undo.m_redo_list));
    const std::uint32_t total = undo_bytes + redo_bytes;
    // Without a limit there is nothing to divide by: the share shows as 0.
    const std::uint32_t percent = limit ? u32(static_cast<std::uint64_t>(total) * 100 / limit) : 0;
    char text[512];
    // The shift by 10 rounds down, so 1535 bytes show as 1K.
    std::snprintf(text, sizeof text,
                  "Limit: %u (%uK)\nSong Tracks & Events: %u (%uK)\nAll Band Styles: %u (%uK)\nUndo: %u (%uK)\n"
                  "Redo: %u (%uK)\nTotal: %u (%uK) %u%%",
                  limit, limit >> 10, song_bytes, song_bytes >> 10, band, band >> 10, undo_bytes, undo_bytes >> 10,
                  redo_bytes, redo_bytes >> 10, total, total >> 10, percent);
    return text;
}

bool run_undo_history_dialog(CSong& song, bool redo, int& picked) {
    CUndoManager* undo = song.m_undo_manager;
    // A missing undo manager, an empty list and Cancel all return false and leave picked as it
    // was.
    if (!undo) return false;
    const UndoList& list = redo ? undo->m_redo_list : undo->m_undo_list;
    if (list.empty()) return false;
    CUndoHistoryDlg dlg(question_owner(), list, song, redo ? "Redo History" : "Undo History");
    if (dlg.run() != IDOK) return false;
    picked = dlg.selected_index();
    return true;
}

REGISTER_DIALOG_TEMPLATE(UNDO_HISTORY_TEMPLATE)
