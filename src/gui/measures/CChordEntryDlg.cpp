/*
 * Turns clicks on roots, the slash and chord types into a chord text and writes it into the song
 * at the chord cursor. Button clicks arrive in on_command, left presses on a list in on_list, and
 * right presses and releases in on_message. They edit m_texts and then call apply, which writes
 * the chord, tells the other views and hands the keyboard back to the sheet. In the other
 * direction, refresh_from_cursor loads m_texts from the chord under the cursor. m_view becomes
 * null once the window closes, so the methods test it before use.
 */
#include "gui/measures/CChordEntryDlg.h"

#include "gui/base/engine_messages.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CMultiColumnListBox.h"
#include "gui/controls/CRightClickButton.h"
#include "gui/controls/shared_dialogs.h"
#include "core/measures/CMeasuresNavigator.h"
#include "core/document/measure_chords.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/measures/CChordPreviewSettingsDlg.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/base/window_placement.h"

#include <wx/utils.h>

#include <iterator>

namespace {

using D = CChordEntryDlg;
constexpr int HELP_TOPIC = 195;
// In order from left to right: the index places the list in the template and also picks its
// entries in on_init.
constexpr int LIST_IDS[3] = {D::LEFT_LIST_ID, D::MIDDLE_LIST_ID, D::RIGHT_LIST_ID};

DIALOG_TEMPLATE chord_entry_template() {
    DIALOG_TEMPLATE t{"Enter/Edit Chords (Press right mouse button to preview chords)", 404, 172, {}, {}};
    // The labels stay empty here because they depend on the sharps setting; label_buttons fills
    // them in. The buttons start every 30 units, so the last one spans 334 to 361 and leaves room
    // for the slash button at 368.
    for (int i = 0; i < 12; ++i)
        t.items.push_back({D::ROOT_IDS[i], DLG_BUTTON, "", {4 + i * 30, 4, 27, 14}});
    t.items.push_back({D::SLASH_ID, DLG_BUTTON, "/", {368, 4, 32, 14}});
    t.items.push_back({D::SHARPS_ID, DLG_BUTTON, "Flats", {4, 22, 40, 14}});
    t.items.push_back({ID_STATIC, DLG_STATIC, "Current chord:", {54, 25, 52, 10}});
    t.items.push_back({D::CURRENT_CHORD_ID, DLG_STATIC, "", {108, 25, 120, 10}});
    for (int i = 0; i < 3; ++i) t.items.push_back({LIST_IDS[i], DLG_CUSTOM, "", {4 + i * 133, 40, 130, 108}});
    const std::pair<int, const char*> row[] = {{D::CLEAR_ID, "Clear"}, {D::COMPOSE_ID, "Comp"},  {D::STOP_ID, "Stop"},
                                               {D::SETTINGS_ID, "Settings"}, {HELP_BUTTON_ID, "Help"}, {IDOK, "&Close"}};
    for (std::size_t i = 0; i < std::size(row); ++i) {
        const DLG_RECT place{4 + static_cast<int>(i) * 67, 154, 62, 14};
        t.items.push_back(row[i].first == HELP_BUTTON_ID ? help_button(HELP_TOPIC, place)
                                                         : DIALOG_ITEM{row[i].first, DLG_BUTTON, row[i].second, place});
    }
    return t;
}

const DIALOG_TEMPLATE& entry_template() {
    // Built at the first call and then kept, so the reference stays valid for the rest of the run.
    static const DIALOG_TEMPLATE t = chord_entry_template();
    return t;
}

int root_of(int id) {
    // The ids are not in pitch order, so the position has to be searched for: 5122 gives 2. Any id
    // that is no root button gives -1, which callers use to tell the two apart.
    for (int i = 0; i < 12; ++i)
        if (D::ROOT_IDS[i] == id) return i;
    return -1;
}

}  // namespace

CChordEntryDlg::CChordEntryDlg(CMeasuresView* view)
    : CTemplateDialog(view->GetFrame(), entry_template()),
      m_view(view),
      m_show_sharps(g_settings_values.chord_entry_dlg_show_sharps != 0) {
    // The factories have to be in place before open() calls create(), so that the roots become
    // buttons that report right presses and the custom items become list boxes. The view must not
    // be null, since its frame is asked for above.
    for (int id : ROOT_IDS)
        set_item_factory(id, [](wxWindow* p, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) {
            return static_cast<wxWindow*>(new CRightClickButton(p, item.id, item.text, pos, size));
        });
    for (int id : LIST_IDS)
        set_item_factory(id, [](wxWindow* p, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) {
            return static_cast<wxWindow*>(new CMultiColumnListBox(p, item.id, pos, size));
        });
}

CChordEntryDlg::~CChordEntryDlg() {
    stop_preview();
    // m_view is still set only when the window goes away without close_window, for example
    // together with its parent. Otherwise the place is already stored.
    if (m_view) store_placement();
}

bool CChordEntryDlg::open() {
    if (!create()) return false;
    Bind(EVT_ENGINE_MESSAGE, &CChordEntryDlg::on_message, this);
    Bind(wxEVT_LISTBOX, &CChordEntryDlg::on_list, this);
    Show();
    return true;
}

// Where the user left it, else over its owner.
void CChordEntryDlg::place_window() {
    const WINDOWPLACEMENT& p = g_settings_values.chord_entry_dlg_window_placement;
    if (is_placement_empty(p)) place_over_owner(this, GetParent());
    else Move(p.rcNormalPosition.left, p.rcNormalPosition.top);
}

void CChordEntryDlg::close_window() {
    // A second close request while the window awaits deletion must not store or destroy again.
    if (IsBeingDeleted()) return;
    stop_preview();
    store_placement();
    // Destroy may delete the window only later, so events can still arrive. Without a view they
    // write nothing, and the destructor does not store the place a second time.
    m_view = nullptr;
    Destroy();
}

void CChordEntryDlg::store_placement() {
    const wxRect r = GetRect();
    WINDOWPLACEMENT& p = g_settings_values.chord_entry_dlg_window_placement;
    p.length = 44;
    p.showCmd = 1;
    // Right and bottom are edges, not sizes: a window at (100, 50) of 400 by 300 is kept as 100,
    // 50, 500, 350.
    p.rcNormalPosition = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}

CMultiColumnListBox* CChordEntryDlg::list(int id) const { return item<CMultiColumnListBox>(id); }

void CChordEntryDlg::on_init() {
    for (int id : ROOT_IDS) {
        auto* button = item<CRightClickButton>(id);
        // Right presses and releases come back to this window as the two messages set below, which
        // on_message handles.
        button->attach(this);
        button->m_right_down_message = WM_ROOT_RIGHT_DOWN;
        button->m_right_up_message = WM_ROOT_RIGHT_UP;
    }
    for (int i = 0; i < 3; ++i) {
        CMultiColumnListBox* l = list(LIST_IDS[i]);
        l->attach(this);
        l->m_right_down_message = WM_LIST_RIGHT_DOWN;
        l->m_right_up_message = WM_LIST_RIGHT_UP;
        l->fill(chord_entry_type_list(i), -1);
        l->set_column_width(l->GetClientSize().x / 3);
        // A left press chooses at once, with the button still down: the keys go back on release.
        l->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            // Skip lets the list handle the release itself, and CallAfter moves the focus only
            // once that is done.
            event.Skip();
            CallAfter([this] { focus_view(); });
        });
    }
    label_buttons();
    // Shows the chord already under the cursor without writing it.
    refresh_from_cursor(false);
}

void CChordEntryDlg::label_buttons() {
    for (int i = 0; i < 12; ++i) find_item(ROOT_IDS[i])->SetLabel(wxString::FromUTF8(chord_entry_root_name(i, m_show_sharps)));
    find_item(SHARPS_ID)->SetLabel(m_show_sharps ? "Sharps" : "Flats");
}

void CChordEntryDlg::update_label() {
    if (wxWindow* label = find_item(CURRENT_CHORD_ID)) label->SetLabel(wxString::FromUTF8(m_texts.chord_text()));
}

// Not while a button is held: moving the focus to the sheet's window would take the
// press from the control that reports its release. Only from this window: a cursor
// that another window moved (the song position) leaves the keys where they are. The
// toolkit brings the sheet's top-level window forward with the keys; this window stays
// in front of it.
void CChordEntryDlg::focus_view() {
    const wxMouseState mouse = wxGetMouseState();
    if (mouse.LeftIsDown() || mouse.RightIsDown()) return;
    CMeasuresCanvas* canvas = m_view ? m_view->canvas() : nullptr;
    wxWindow* focus = wxWindow::FindFocus();
    // With no focus window at all the keys still go to the sheet; only a focus in another
    // top-level window stops this.
    if (!canvas || focus == canvas || (focus && wxGetTopLevelParent(focus) != this)) return;
    canvas->SetFocus();
    raise_keeping_keyboard(this);
}

void CChordEntryDlg::refresh_from_cursor(bool undo) {
    CSong* song = m_view ? m_view->song() : nullptr;
    CMeasuresCanvas* canvas = m_view ? m_view->canvas() : nullptr;
    // While apply runs, its redraws and messages to the views may lead back here; reloading then
    // would replace the texts being written.
    if (!song || !canvas || m_applying) return;
    m_texts.slash = false;
    // During playback the window only blanks its texts. It must not reach apply, which would stop
    // the song. With an empty type there is nothing to blank.
    if (song->get_play_state() != 0) {
        if (m_texts.type.empty()) return;
        m_texts = CHORD_ENTRY_TEXTS{};
        update_label();
        return;
    }
    // Only a chord exactly at the cursor counts; without one the texts become empty.
    const EVENT32* chord = chord_exactly_at(*song, canvas->navigator().cursor());
    m_texts = chord ? chord_entry_texts(*chord, m_show_sharps) : CHORD_ENTRY_TEXTS{};
    apply(undo);   // shows the texts
}

void CChordEntryDlg::apply(bool undo) {
    CSong* song = m_view ? m_view->song() : nullptr;
    CMeasuresCanvas* canvas = m_view ? m_view->canvas() : nullptr;
    if (!song || !canvas) return;
    // Set before the song is stopped and held until the focus has moved, so that a refresh caused
    // by any of these steps is ignored.
    m_applying = true;
    song->stop_if_playing();
    if (undo) {
        CVorbelDoc* doc = m_view->doc();
        // Without a document the chord is still written, but with no undo manager and no modified
        // mark.
        write_chord_entry(*song, doc ? doc->get_undo_manager() : nullptr, canvas->navigator().cursor(),
                          m_texts.chord_text());
        if (doc) doc->set_modified(true);
        tell_song_views(*song, static_cast<wxView*>(m_view), HINT_CHORDS_CHANGED);
        canvas->redraw();
        // Painted again only if the cursor had to be brought into view.
        if (canvas->navigator().ensure_cursor_visible()) canvas->redraw();
    }
    update_label();
    focus_view();
    m_applying = false;
}

void CChordEntryDlg::press_root(int pitch_class) {
    // Takes the index from root_of, 0 to 11; the sharps setting is passed along for the spelling
    // of the root.
    press_chord_entry_root(m_texts, pitch_class, m_show_sharps);
    apply(true);
}

void CChordEntryDlg::choose_type(CMultiColumnListBox* l, int index) {
    // Guards against a sender that is no list and against an index outside the entries, such as -1
    // for no selection.
    if (!l || index < 0 || index >= l->count()) return;
    // The text is taken before the selection is cleared. No entry stays marked, so the lists act
    // like rows of buttons.
    m_texts.type = l->text(index);
    l->set_selection(-1);
    apply(true);
}

// A chord edit on the sheet ends before the window writes: the press that brought the
// focus here ended it, and its end message may still wait behind this click.
void CChordEntryDlg::settle_chord_edit() {
    if (CMeasuresCanvas* canvas = m_view ? m_view->canvas() : nullptr) canvas->settle_chord_edit();
}

void CChordEntryDlg::on_list(wxCommandEvent& event) {
    settle_chord_edit();
    choose_type(dynamic_cast<CMultiColumnListBox*>(event.GetEventObject()), event.GetInt());
}

void CChordEntryDlg::start_preview() {
    CMeasuresCanvas* canvas = m_view ? m_view->canvas() : nullptr;
    if (!canvas) return;
    // Callers write the chord first and then start the preview. The state of the Ctrl key is
    // passed on, and the result decides whether stop_preview has anything to end.
    m_preview_playing = canvas->preview_chord(wxGetKeyState(WXK_CONTROL));
}

void CChordEntryDlg::stop_preview() {
    // Release, closing and the destructor all call this, so it does nothing unless a preview was
    // started here. The stop call is static and works even after m_view is cleared.
    if (!m_preview_playing) return;
    m_preview_playing = false;
    CMeasuresCanvas::stop_chord_preview();
}

void CChordEntryDlg::on_message(CEngineMessageEvent& event) {
    // lparam carries the control that was pressed and, for a list, wparam carries the entry's
    // index.
    auto* control = reinterpret_cast<wxWindow*>(event.lparam());
    if (event.message() == WM_ROOT_RIGHT_DOWN || event.message() == WM_LIST_RIGHT_DOWN) settle_chord_edit();
    switch (event.message()) {
    case WM_ROOT_RIGHT_DOWN:
        if (control && root_of(control->GetId()) >= 0) {
            press_root(root_of(control->GetId()));
            start_preview();
        }
        break;
    case WM_LIST_RIGHT_DOWN: {
        auto* l = dynamic_cast<CMultiColumnListBox*>(control);
        const int index = static_cast<int>(event.wparam());
        if (!l || index < 0 || index >= l->count()) break;
        l->set_selection(index);
        choose_type(l, index);
        start_preview();
        break;
    }
    case WM_ROOT_RIGHT_UP:
    case WM_LIST_RIGHT_UP:
        // A release ends the preview whichever control sent it, and by then focus_view may move
        // the keys.
        stop_preview();
        focus_view();
        break;
    default: event.Skip(); break;
    }
}

void CChordEntryDlg::on_command(int id) {
    settle_chord_edit();
    if (const int root = root_of(id); root >= 0) {
        press_root(root);
        return;
    }
    CSong* song = m_view ? m_view->song() : nullptr;
    switch (id) {
    case SLASH_ID:
        // The toggle's result serves as the undo flag: the chord is written only when it returns
        // true, otherwise just the label is updated.
        apply(toggle_chord_entry_slash(m_texts));
        break;
    case SHARPS_ID:
        // The choice is kept in the settings and the buttons are relabelled; m_texts is left as it
        // is here, and nothing is written to the song.
        m_show_sharps = !m_show_sharps;
        g_settings_values.chord_entry_dlg_show_sharps = m_show_sharps ? 1 : 0;
        label_buttons();
        focus_view();
        break;
    case CLEAR_ID:
        m_texts = CHORD_ENTRY_TEXTS{};
        apply(true);
        break;
    case COMPOSE_ID:
        if (CVorbelDoc* doc = m_view ? m_view->doc() : nullptr) doc->on_compose();
        focus_view();
        break;
    case STOP_ID:
        if (song) song->stop_if_playing();
        focus_view();
        break;
    case SETTINGS_ID: run_chord_preview_settings(this); break;
    default: break;
    }
}

void CChordEntryDlg::on_ok() { close_window(); }

// The same as on_ok: each click has already written its chord, so closing this way takes nothing
// back.
void CChordEntryDlg::on_cancel() { close_window(); }

REGISTER_DIALOG_TEMPLATE(entry_template())
