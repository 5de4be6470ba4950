/*
 * A one-line entry in a panel that holds a number, a note name, a time as measure, beat and tick,
 * or free text, with optional companion controls beside it. The value has no field of its own:
 * get_value parses the text, and set_value64 clamps a number, writes it as text and reads it back.
 * Keys reach on_key_down first and on_char after it; both turn stepping keys into step_with, which
 * hands times to step_time_field. The mode decides how text is parsed, which characters pass and
 * how steps work, while the companions are laid out in the order they were made.
 */
#include "gui/controls/CValueEdit.h"

#include "core/base/ini_text.h"
#include "core/base/settings_values.h"
#include "gui/controls/CDurationDropArrow.h"
#include "gui/controls/CIntervalDropArrow.h"
#include "gui/controls/CValueEditSpin.h"
#include "core/model/CTimeSigEventList.h"
#include "core/model/event32.h"

#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// The mode and the inclusive limits that set_value_type applies for one value type.
struct TYPE_RANGE {
    VALUE_EDIT_MODE mode;
    int min;
    int max;
};

// Indexed directly by the value type, so the rows must stay in the order of the VET_ constants,
// and a new type needs its row at the same position.
constexpr TYPE_RANGE TYPE_RANGES[] = {
    {VEM_NUMBER, -128, 127},     {VEM_NUMBER, 0, 255},        {VEM_NUMBER, 0, 127},
    {VEM_NUMBER, -32768, 32767}, {VEM_NUMBER, 0, 65535},      {VEM_NUMBER, INT_MIN, INT_MAX},
    {VEM_NUMBER, 0, INT_MAX},    {VEM_NOTE_NAME, 0, 127},     {VEM_NUMBER, 0, INT_MAX},
    {VEM_NUMBER, 0, 127},
};

int leading_int(const std::string& text) { return ini_text::parse_int(text); }

// Where the fields of a time text start and end; a separator with nothing after it
// starts no field. -1 for a missing field.
struct TIME_FIELDS {
    // The first field starts at 0 even in an empty text; the other two stay -1 until a separator
    // with text after it is met.
    int start[3] = {0, -1, -1};
    int end[3] = {-1, -1, -1};
};

// For "5:3:500" the starts are 0, 2, 4 and the ends 1, 3, 7. For "5:" only the first field exists,
// as 0 to 1. A third separator ends the tick field and the rest of the text is ignored.
TIME_FIELDS time_fields(const std::string& text) {
    TIME_FIELDS f;
    const int length = static_cast<int>(text.size());
    int field = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] != '.' && text[i] != ':') continue;
        f.end[field] = i;
        if (field == 2 || i + 1 >= length) break;
        f.start[++field] = i + 1;
    }
    // The last field has no separator behind it, so it runs to the end of the text.
    if (f.end[field] < 0) f.end[field] = length;
    return f;
}

// A caret just before a separator still belongs to the field on its left: in "5:3:500" caret 1
// gives field 0, carets 2 and 3 give field 1, and 4 onwards gives field 2.
int field_at(const TIME_FIELDS& f, long caret) {
    if (f.start[1] < 0 || caret < f.start[1]) return 0;
    if (f.start[2] < 0 || caret < f.start[2]) return 1;
    return 2;
}

bool key_held(wxKeyCode key) { return wxGetKeyState(key); }

}  // namespace

CValueEdit::CValueEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long text_style)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxBORDER_NONE),
      m_select_all_on_set(g_settings_values.super_edit_select_all_on_data_change != 0) {
    m_edit = new wxTextCtrl(this, id, wxString(), wxPoint(0, 0), GetClientSize(), text_style);
    m_edit->Bind(wxEVT_CHAR, &CValueEdit::on_char, this);
    m_edit->Bind(wxEVT_KEY_DOWN, &CValueEdit::on_key_down, this);
    m_edit->Bind(wxEVT_KEY_UP, &CValueEdit::on_key_up, this);
    m_edit->Bind(wxEVT_KILL_FOCUS, &CValueEdit::on_kill_focus, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { lay_out(); });
    // Runs after the entry is made, because the best size is asked of it.
    if (size != wxDefaultSize) SetInitialSize(size);
    lay_out();
}

// The entry is a child window, which wxWidgets destroys with the panel, so nothing is deleted
// here.
CValueEdit::~CValueEdit() = default;

// The template item's style goes to the inner text entry, not to the panel around it.
CTemplateDialog::ItemFactory CValueEdit::item_factory() {
    return [](wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) -> wxWindow* {
        return new CValueEdit(parent, item.id, pos, size, item.style);
    };
}

// --- configuration ---------------------------------------------------------------

void CValueEdit::set_value_type(int type, bool show_spin, bool on_left, int width) {
    // An unknown type leaves the mode, range and companions as they were; the check also keeps the
    // table index below in bounds.
    if (type < VET_CHAR || type > VET_INTERVAL) return;
    // The places are set before any companion is made, since create_companion reads them at that
    // moment; one that already exists keeps its side and width. A width of 0 or less keeps the
    // current one.
    for (COMPANION_PLACE& place : m_places) {
        place.on_left = on_left;
        if (width > 0) place.width = width;
    }
    const TYPE_RANGE& r = TYPE_RANGES[type];
    set_mode(r.mode, r.min, r.max);
    // A large step on a note is an octave: 60 goes to 72.
    if (type == VET_NOTE) m_large_step = 12;
    if (!show_spin) return;
    // The spin is made first and so takes the outer edge; a drop arrow made after it sits between
    // the spin and the text.
    create_companion(VEC_SPIN);
    if (type == VET_DURATION) create_companion(VEC_DURATION_ARROW);
    if (type == VET_INTERVAL) create_companion(VEC_INTERVAL_ARROW);
}

// The list does the conversions between text and clocks. With a null list a time reads as 0 and
// any step resets the field to 0.
void CValueEdit::set_time_mode(CTimeSigEventList* list, bool show_spin, bool on_left, int width) {
    m_mode = VEM_TIME;
    m_min = m_max = NO_RANGE;
    m_time_sig_list_ref = list;
    // The large step depends on the field with the caret: 8 measures, 1 beat or 60 ticks. A small
    // step is 1 in each of them.
    m_measure_step = 8;
    m_beat_step = 1;
    m_tick_step = 60;
    for (COMPANION_PLACE& place : m_places) {
        place.on_left = on_left;
        if (width > 0) place.width = width;
    }
    if (show_spin) create_companion(VEC_SPIN);
}

// A maximum below the minimum is raised to it, so 10 and 5 give the range 10 to 10. Modes other
// than these three drop the range.
void CValueEdit::set_mode(VALUE_EDIT_MODE mode, int min, int max) {
    m_mode = mode;
    if (mode == VEM_NUMBER || mode == VEM_NOTE_NAME || mode == VEM_TIME) {
        m_min = min;
        m_max = std::max(min, max);
    } else {
        m_min = m_max = NO_RANGE;
    }
}

// Unlike set_mode, limits in the wrong order remove the range altogether. The text is not touched:
// a value now outside the range is clamped when it is next read.
void CValueEdit::set_range(int min, int max) {
    if (min > max) min = max = NO_RANGE;
    m_min = min;
    m_max = max;
}

// Takes 64 bits so that a sum past the int limits can be cut back instead of wrapping. Without a
// range the limits are those of int.
int CValueEdit::clamp(std::int64_t value) const {
    const std::int64_t lo = has_range() ? m_min : INT_MIN;
    const std::int64_t hi = has_range() ? m_max : INT_MAX;
    return static_cast<int>(std::clamp(value, lo, hi));
}

// --- reading and writing -----------------------------------------------------------

int CValueEdit::get_value() const {
    const std::string text = m_edit->GetValue().utf8_string();
    switch (m_mode) {
        case VEM_NOTE_NAME:
            // The mask keeps the low byte, so the result is not negative before it is clamped: -1
            // would become 255, and then 127 in a range of 0 to 127.
            return clamp(parse_note_name(text, clamp_7bit(leading_int(text))) & 0xFF);
        case VEM_TIME:
            return clamp(m_time_sig_list_ref ? m_time_sig_list_ref->text_to_clocks(text) : 0);
        default:
            return clamp(leading_int(text));
    }
}

int CValueEdit::set_value(int value) { return set_value64(value); }

int CValueEdit::set_value64(std::int64_t value) {
    const int v = clamp(value);
    switch (m_mode) {
        case VEM_TIME: {
            // Always written, never selected: leaving the field shows the full form.
            const std::uint32_t clock = static_cast<std::uint32_t>(std::max(v, 0));
            const std::string text = m_time_sig_list_ref ? m_time_sig_list_ref->clocks_to_text(clock)
                                                         : std::to_string(clock);
            m_edit->SetValue(wxString::FromUTF8(text));
            break;
        }
        case VEM_NOTE_NAME:
            write_text(wxString::FromUTF8(note_name(v, 0)), m_select_all_on_set);
            break;
        default:
            write_text(wxString::Format("%i", v), m_select_all_on_set);
            break;
    }
    // Read back from the text, so the caller gets what the field now says rather than what was
    // asked for.
    return get_value();
}

void CValueEdit::write_text(const wxString& text, bool select_all) {
    // An unchanged text is not written again, so the owner sees no change.
    if (!m_edit->GetValue().IsSameAs(text, false)) m_edit->SetValue(text);
    // Only the field with the keys shows a selection (GTK keeps the caret in view itself).
    if (select_all && wxWindow::FindFocus() == m_edit) m_edit->SelectAll();
}

wxString CValueEdit::GetLabel() const { return m_edit->GetValue(); }

// ChangeValue sends no text event, unlike the SetValue used by set_value64, so the owner is not
// told of a text set this way. The text is neither clamped nor checked against the mode.
void CValueEdit::SetLabel(const wxString& text) { m_edit->ChangeValue(text); }

void CValueEdit::focus_entry() { m_edit->SetFocus(); }

// --- stepping ------------------------------------------------------------------------

int CValueEdit::step(bool large, bool down) { return step_with(large, down, key_held(WXK_CONTROL)); }

// The Control state is a parameter because on_key_down passes the one recorded in its event, while
// step asks for the keyboard's present state.
int CValueEdit::step_with(bool large, bool down, bool control_held) {
    if (m_mode == VEM_TIME) {
        if (m_edit->GetValue().empty()) {
            set_value(0);
            m_edit->SelectAll();
            return 0;
        }
        long from = 0, to = 0;
        m_edit->GetSelection(&from, &to);
        // The end of the selection picks the field. step_time_field selects the field it changed,
        // and that end still lies in the same field, so repeated steps stay there.
        const int field = field_at(time_fields(m_edit->GetValue().utf8_string()), to);
        const int large_steps[3] = {m_measure_step, m_beat_step, m_tick_step};
        const int count = large ? large_steps[field] : 1;
        return step_time_field(down ? -count : count);
    }
    std::int64_t amount = m_small_step;
    // With halving on and Control held, a large step of 12 becomes 6.
    if (large) amount = (m_control_halves_large_step && control_held) ? m_large_step / 2 : m_large_step;
    // Summed in 64 bits: a step at either end of the int range stays there.
    return set_value64(static_cast<std::int64_t>(get_value()) + (down ? -amount : amount));
}

int CValueEdit::step_time_field(int count) {
    const std::string text = m_edit->GetValue().utf8_string();
    const TIME_FIELDS f = time_fields(text);
    // Measures and beats are shown from 1 but counted from 0 by the list; ticks are the same in
    // both. A missing beat or tick stays -1 here and counts as 0 when the clocks are worked out.
    int measure = leading_int(text) - 1;
    int beat = f.start[1] >= 2 ? leading_int(text.substr(f.start[1])) - 1 : -1;
    int tick = f.start[2] >= 4 ? leading_int(text.substr(f.start[2])) : -1;
    // A first number of 0 or less names no measure, so the field starts over at 0.
    if (measure < 0 || !m_time_sig_list_ref) {
        set_value(0);
        m_edit->SelectAll();
        return 0;
    }
    CTimeSigEventList& map = *m_time_sig_list_ref;
    long from = 0, to = 0;
    m_edit->GetSelection(&from, &to);
    const int field = field_at(f, to);
    if (field == 0) {
        // The beat and tick are kept, and the measure stops at the first one: from measure 3 a
        // step of -8 gives measure 1.
        measure = std::max(0, measure + count);
    } else if (field == 1) {
        beat += count;
        if (beat < 0) {
            // Back into the last beat of the measure before.
            beat = 0;
            // One clock before this measure starts lies in the last beat of the one before. The
            // null tick argument keeps the typed tick: in 4/4, 5:1:100 stepped down becomes
            // 4:4:100. With no earlier clock the result is the very start.
            const std::int64_t clock = static_cast<std::int64_t>(map.measure_to_clocks(measure)) - 1;
            if (clock < 0) tick = 0;
            else map.clocks_to_mbt(static_cast<std::uint32_t>(clock), measure, &beat, nullptr, false);
        }
    } else {
        // Ticks are stepped on the whole clock value, so they carry into the beat and measure in
        // both directions, stopping at 0.
        const std::int64_t clock = std::max<std::int64_t>(0, static_cast<std::int64_t>(get_value()) + count);
        map.clocks_to_mbt(static_cast<std::uint32_t>(std::min<std::int64_t>(clock, UINT32_MAX)), measure, &beat,
                          &tick, false);
    }
    const int value = set_value64(map.mbt_to_clocks(std::max(measure, 0), std::max(beat, 0), std::max(tick, 0)));
    // The changed field is selected in the new text.
    const TIME_FIELDS n = time_fields(m_edit->GetValue().utf8_string());
    // The positions are taken from the new text, since its fields may have changed width, as when
    // measure 9 becomes 10.
    const long last = m_edit->GetLastPosition();
    if (field == 0) m_edit->SetSelection(0, n.end[0]);
    else if (n.start[field] >= 0) m_edit->SetSelection(n.start[field], field == 2 ? last : n.end[1]);
    return std::max(value, 0);
}

// --- typing --------------------------------------------------------------------------

bool CValueEdit::char_passes(int key) const {
    switch (m_mode) {
        case VEM_NUMBER:
            // A minus sign passes when there is no range or the minimum is negative; a range of 0
            // to 127 drops it.
            return (key >= '0' && key <= '9') || (key == '-' && (!has_range() || m_min < 0));
        case VEM_NOTE_NAME:
            return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'G') || (key >= 'a' && key <= 'g') ||
                   key == '#';
        case VEM_TIME:
            return (key >= '0' && key <= '9') || key == '.' || key == ':';
        default:
            return true;
    }
}

// Skipping the event lets the entry type the character; returning without it swallows the key.
void CValueEdit::on_char(wxKeyEvent& event) {
    const int key = event.GetUnicodeKey();
    if (m_locked) {
        if (key == WXK_TAB) event.Skip();   // the dialog still moves on
        return;
    }
    // Keys without a character (arrows, Home, Delete ...) are the entry's own.
    if (key == WXK_NONE || key == WXK_TAB || key == WXK_RETURN || key == WXK_ESCAPE || m_mode == VEM_TEXT) {
        event.Skip();
        return;
    }
    if (key == WXK_BACK) {
        // Backspace together with a modifier is dropped.
        if (!event.HasAnyModifiers()) event.Skip();
        return;
    }
    // Ctrl or Alt with a letter types nothing: it is the window's key (Ctrl+W, a menu).
    if (key < ' ' || (event.GetModifiers() & (wxMOD_CONTROL | wxMOD_ALT))) {
        event.Skip();
        return;
    }
    // The brackets step by the small amount and the braces by the large one. Text mode has
    // returned above, so there they are typed as usual.
    switch (key) {
        case ']': step(false, false); return;
        case '[': step(false, true); return;
        case '}': step(true, false); return;
        case '{': step(true, true); return;
        default: break;
    }
    if (char_passes(key)) event.Skip();
}

// A key that is not skipped here produces no character event, so on_char does not see it.
void CValueEdit::on_key_down(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (m_locked) {
        if (key == WXK_TAB) event.Skip();
        return;
    }
    if (event.GetModifiers() == wxMOD_CONTROL) {
        if (key == 'A') {
            m_edit->SelectAll();
            return;
        }
        // The clipboard keys arrive as control characters, which the typed modes drop.
        if ((key == 'C' || key == 'V' || key == 'X' || key == 'Z') && m_mode != VEM_TEXT) return;
    }
    if (m_mode == VEM_TEXT) {
        event.Skip();
        return;
    }
    // Shift and Control both ask for the large step; Control may then halve it in step_with.
    const bool large = event.ShiftDown() || event.ControlDown();
    switch (key) {
        case WXK_UP:
        case WXK_NUMPAD_UP:
        case WXK_NUMPAD_ADD:
            step_with(large, false, event.ControlDown());
            return;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
        // The keypad's minus steps down, so a negative number is typed with the main minus key.
        case WXK_NUMPAD_SUBTRACT:
            step_with(large, true, event.ControlDown());
            return;
        case WXK_SHIFT:
        case WXK_CONTROL:
            tell_spin_modifiers();
            break;
        default:
            break;
    }
    event.Skip();
}

// Reports the release of Shift or Control, as on_key_down reports the press, so the spin hears of
// both changes.
void CValueEdit::on_key_up(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (m_mode != VEM_TEXT && !m_locked && (key == WXK_SHIFT || key == WXK_CONTROL))
        tell_spin_modifiers();
    event.Skip();
}

void CValueEdit::tell_spin_modifiers() {
    if (m_spin) m_spin->on_modifier_key();
}

void CValueEdit::on_kill_focus(wxFocusEvent& event) {
    // Skipped first because the native entry needs the focus event for its own work.
    event.Skip();
    // A loosely typed time (5, 5.3, 5:3:500) is shown in its full form.
    if (m_mode == VEM_TIME && m_time_sig_list_ref) set_value(get_value());
}

// --- companions ------------------------------------------------------------------------

int CValueEdit::create_companion(int kind) {
    if (kind < VEC_SPIN || kind > VEC_INTERVAL_ARROW) return 0;
    const COMPANION_PLACE& place = m_places[kind];
    CValueEditCompanion* made = nullptr;
    switch (kind) {
        case VEC_SPIN:
            if (m_spin) return 1;
            made = m_spin = new CValueEditSpin(this, VALUE_EDIT_SPIN_ID, place.on_left, place.width);
            break;
        case VEC_DURATION_ARROW:
            if (m_duration_arrow) return 1;
            made = m_duration_arrow = new CDurationDropArrow(this, DURATION_ARROW_ID, place.on_left, place.width);
            break;
        default:
            if (m_interval_arrow) return 1;
            made = m_interval_arrow = new CIntervalDropArrow(this, INTERVAL_ARROW_ID, place.on_left, place.width);
            break;
    }
    m_companions.push_back(made);
    lay_out();
    made->Refresh();
    return 1;
}

// Companions take their widths from the edges inwards in creation order, and the text gets the
// rest. With 100 pixels and two of 16 on the right, they stand at 84 and 68 and the text is 68
// wide.
void CValueEdit::lay_out() {
    if (!m_edit) return;
    const wxSize client = GetClientSize();
    int left = 0;
    int right = client.x;
    for (CValueEditCompanion* companion : m_companions) {
        if (companion->m_on_left) {
            companion->SetSize(left, 0, companion->m_width, client.y);
            left += companion->m_width;
        } else {
            right -= companion->m_width;
            companion->SetSize(right, 0, companion->m_width, client.y);
        }
    }
    // At least 1 pixel, because wxWidgets reads a width of -1 as a request for a default size.
    m_edit->SetSize(left, 0, std::max(right - left, 1), client.y);
}

// The height is the entry's own; the companions add only width.
wxSize CValueEdit::DoGetBestSize() const {
    wxSize best = m_edit->GetBestSize();
    for (const CValueEditCompanion* companion : m_companions) best.x += companion->m_width;
    return best;
}

void CValueEdit::enable(bool on) {
    Enable(on);
    for (CValueEditCompanion* companion : m_companions) companion->Refresh();
}

void CValueEdit::show(bool on) {
    Show(on);
    for (CValueEditCompanion* companion : m_companions) companion->Refresh();
    Refresh();
}
