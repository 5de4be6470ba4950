/*
 * Puts a piano roll window on the page of the selected riff and keeps the two in step. The roll
 * edits m_events, a list owned by the page, and reports through engine messages that on_message
 * sends to copy_back or open_event_list. The riff is changed by copy_back or by the event list
 * dialog, and when the page no longer matches the riff the tree is asked to show its selection
 * again. m_piano_roll stays null until the window has been created in full, and the other methods
 * test it before they use it.
 */
#include "gui/styleeditor/CEditRiffFormPianoRoll.h"

#include "core/app/shell_state.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CBitmapPanel.h"
#include "core/document/CUndoManager.h"
#include "core/document/document_hints.h"
#include "core/grid/event_list_editing.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/style_patch_lookups.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/style_tree_menus.h"
#include "gui/base/CResourceManager.h"
#include "gui/base/engine_messages.h"
#include "gui/eventlist/CEventListDlg.h"
#include "gui/pianoroll/CPianoRollKeys.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <wx/weakref.h>

#include <algorithm>

namespace {

// The header bar is the sole template item; the piano roll is created in code once the riff is
// known.
const DIALOG_TEMPLATE RIFF_PIANO_ROLL_TEMPLATE = {
    "", 242, 97, {{STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Riff / proll", {0, 0, 75, 16}}}, {}, FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR};
REGISTER_DIALOG_TEMPLATE(RIFF_PIANO_ROLL_TEMPLATE);

}  // namespace

// The handlers are bound before there is a piano roll, so an early size event finds m_piano_roll
// null and place_piano_roll returns at once.
CEditRiffFormPianoRoll::CEditRiffFormPianoRoll(wxWindow* parent, CSongTreeView* tree)
    : CStylePage(parent, tree, RIFF_PIANO_ROLL_TEMPLATE, STYLE_PAGE::RIFF_PIANO_ROLL) {
    Bind(EVT_ENGINE_MESSAGE, &CEditRiffFormPianoRoll::on_message, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        place_piano_roll();
        e.Skip();
    });
}

// The window goes with the page as its child; the working list outlives it.
CEditRiffFormPianoRoll::~CEditRiffFormPianoRoll() {
    // Destroyed here because members go before the base class does: left to the base class, the
    // child window would still exist after m_events, which it points to, had gone.
    if (m_piano_roll) m_piano_roll->Destroy();
    m_piano_roll = nullptr;
}

void CEditRiffFormPianoRoll::place_piano_roll() {
    if (!m_piano_roll || !header_bar()) return;
    // GetBottom is the last row inside the bar, so adding 2 leaves one row free: a bar at 0 with
    // height 30 has its bottom at 29 and the roll starts at 31.
    const int top = header_bar()->GetRect().GetBottom() + 2;
    const wxSize size = GetClientSize();
    // Both sizes are held at 1 or more, since a page lower than the bar gives a negative height:
    // 20 - 31 = -11 becomes 1.
    m_piano_roll->SetSize(0, top, std::max(1, size.x), std::max(1, size.y - top));
}

void CEditRiffFormPianoRoll::on_initial_update() {
    const STYLE_ITEM_PATH& p = path();
    CVorbelDoc* doc = document();
    if (!doc || p.level != STYLE_LEVEL_RIFF || !p.lpriff) return;
    // The page shows the piano roll alone: no scrolling of its own.
    SetVirtualSize(1, 1);
    // The model is prepared before the window is created. The solo state is set after both loads,
    // so the riff's own flag decides it whatever they left there.
    auto* roll = new CPianoRollWnd;
    CPianoRollModel& model = roll->model();
    model.load_settings();
    model.restore_riff_view_state(p.lpriff);
    model.m_solo = (p.lpriff->flags2 & RIFF_F2_SOLO) ? 1 : 0;
    if (const STYLE_PATCH* patch = find_style_patch(p.lpmusician->style_patch, g_style_patch_table, 0);
        patch && patch->is_drum)
        roll->set_drum_mode(1);
    const int top = header_bar() ? header_bar()->GetRect().GetBottom() + 2 : 0;
    const wxSize size = GetClientSize();
    // A first size only; place_piano_roll below widens it to the full client area. Without a
    // header bar that call does nothing and this rectangle stays.
    const wxRect rect(0, top, std::max(1, size.x - 2), std::max(1, size.y - top - 2));
    wxWeakRef<CPianoRollWnd> made(roll);   // a window that failed half-way destroyed itself
    if (!roll->create_for_riff(this, rect, &m_events, song(), doc, p.lpband_style, p.lpmusician, p.lpvorbin_style,
                               p.lpriff, this)) {
        if (made) delete roll;
        warning_box("Unable to create piano roll.");
        return;
    }
    // Kept only after creation has succeeded, so messages or size events that arrive during it
    // find no roll to work on.
    m_piano_roll = roll;
    roll->set_notification(this, WM_RIFF_PIANO_ROLL_CHANGED);
    // The tree's own commands, so the piano roll's menu agrees with the tree's. They run
    // once the menu has closed: the tree shows the riff's page again, and this window
    // goes with the old page.
    CSongTreeView* view = tree();
    auto command = [](bool from_clipboard) {
        return from_clipboard ? tree_cmd::PASTE_MIDI_INTO_RIFF : tree_cmd::IMPORT_MIDI_INTO_RIFF;
    };
    roll->set_midi_import(
        {[view, command](bool from_clipboard) { return view && style_tree_command_enabled(*view, command(from_clipboard)); },
         [view, command](bool from_clipboard) {
             // Queued on the tree control and not on this page, because calls still pending for a
             // window are dropped when it is destroyed, and this page may be replaced first.
             if (wxTreeCtrl* t = view ? view->tree_ctrl() : nullptr)
                 t->CallAfter([view, id = command(from_clipboard)] { run_style_tree_command(*view, id); });
         }});
    if (CPianoRollKeys* keys = roll->keys()) keys->update_key_name_device();
    place_piano_roll();
}

void CEditRiffFormPianoRoll::on_message(CEngineMessageEvent& event) {
    if (event.message() == WM_RIFF_PIANO_ROLL_CHANGED) copy_back();
    else if (event.message() == WM_OPEN_RIFF_EVENT_LIST) open_event_list();
    else event.Skip();
}

// Writes the working list into the riff after an edit. Zero from replace_riff_events means the
// riff took the events; any other value is an error code to report.
void CEditRiffFormPianoRoll::copy_back() {
    CSong* s = song();
    RIFF* riff = path().lpriff;
    if (!s || !riff || !m_piano_roll) return;
    if (const int code = replace_riff_events(*s, *riff, m_events)) {
        // The riff cannot hold the edit: it keeps its events, and the window takes
        // them back with the undo step that edit recorded.
        report_error(code);
        if (CVorbelDoc* doc = document(); doc && doc->get_undo_manager())
            doc->get_undo_manager()->discard_last_undo_item();
        // Comes last, after the undo step is gone, since showing the selection again replaces what
        // this page displays.
        if (tree()) tree()->on_sel_changed();
    }
}

// The dialog gets the riff itself and not m_events, so after OK the working list is out of date
// and the tree has to show the riff afresh. A riff without events opens nothing.
void CEditRiffFormPianoRoll::open_event_list() {
    CVorbelDoc* doc = document();
    RIFF* riff = path().lpriff;
    if (!g_allow_riff_event_list_editor || !doc || !riff || riff->events.count() == 0) return;
    if (run_riff_event_list_dialog(this, *doc, *riff) == wxID_OK && tree()) tree()->on_sel_changed();
}

// Hints other than a device change are ignored. The names are updated first, so that the repaint
// asked for by Refresh draws the new ones.
void CEditRiffFormPianoRoll::on_document_update(int hint) {
    if (hint != HINT_DEVICES_CHANGED || !m_piano_roll) return;
    if (CPianoRollKeys* keys = m_piano_roll->keys()) {
        keys->update_key_name_device();
        keys->Refresh();
    }
}
