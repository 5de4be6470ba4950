// Chords played on a MIDI keyboard into the sheet's chord edit: the engine's MIDI-in
// registration of the active view, its note and pitch-wheel messages, the tap timer, the
// recognized chords as the edit's suggestions, and the cursor steps that reopen the edit.
#include "core/Sequencer32/engine_records.h"
#include "gui/base/engine_messages.h"
#include "gui/controls/CSuggestionEdit.h"
#include "gui/controls/window_messages.h"
#include "core/measures/CMidiChordEntry.h"
#include "core/document/measure_chords.h"
#include "core/midi/sequencer_binding.h"
#include "gui/measures/CMeasuresCanvas.h"

#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

// The window the engine's MIDI-in notes and pitch wheel go to (0: none). A sheet clears
// the registration only while it is its own, whatever order two views change activation in.
plat::WindowHandle g_midi_input_owner = 0;

void register_midi_input(plat::WindowHandle handle) {
    g_midi_input_owner = handle;
    if (!sequencer_dll_loaded()) return;
    seq32_set_midi_in_note_on_hwnd(handle);
    seq32_set_midi_in_note_off_hwnd(handle);
    seq32_set_midi_in_pitch_wheel_hwnd(handle);
}

constexpr int CHORD_ENTRY_TIMER = 102;

}  // namespace

struct CMeasuresCanvas::MidiChordInput : CMidiChordEntry::Host {
    explicit MidiChordInput(CMeasuresCanvas& owner)
        : canvas(owner), timer(&owner, CHORD_ENTRY_TIMER), handle(register_engine_window(&owner)) {
        entry.recognizer().m_owner = handle;
        entry.recognizer().m_message = WM_CHORD_RECOGNIZED;
    }
    ~MidiChordInput() override {
        timer.Stop();
        if (g_midi_input_owner == handle) register_midi_input(0);
    }

    CSuggestionEdit* open_edit() const {
        CSuggestionEdit* edit = canvas.m_chord_edit.get();
        return edit && edit->is_open() ? edit : nullptr;
    }
    bool edit_open() const override { return open_edit() != nullptr; }
    void start_timer(int ms) override { timer.StartOnce(ms); }
    void stop_timer() override { timer.Stop(); }
    void select_next_suggestion() override {
        if (CSuggestionEdit* edit = open_edit()) edit->m_list.select_next();
    }
    void select_previous_suggestion() override {
        if (CSuggestionEdit* edit = open_edit()) edit->m_list.select_previous();
    }
    void step(bool backward, bool by_measure) override { canvas.step_chord_entry(backward, by_measure); }

    CMeasuresCanvas& canvas;
    CMidiChordEntry entry{*this};
    wxTimer timer;
    plat::WindowHandle handle;
};

void CMeasuresCanvas::MidiChordInputDeleter::operator()(MidiChordInput* input) const { delete input; }

CMeasuresCanvas::MidiChordInput& CMeasuresCanvas::midi_input() {
    if (!m_midi) {
        m_midi.reset(new MidiChordInput(*this));
        Bind(EVT_ENGINE_MESSAGE, &CMeasuresCanvas::on_midi_chord_message, this);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_midi->entry.timer_fired(); }, CHORD_ENTRY_TIMER);
    }
    return *m_midi;
}

CMidiChordEntry& CMeasuresCanvas::midi_chord_entry() { return midi_input().entry; }

void CMeasuresCanvas::set_midi_chord_input(bool active) {
    MidiChordInput& input = midi_input();
    if (active) {
        register_midi_input(input.handle);
        return;
    }
    if (g_midi_input_owner == input.handle) register_midi_input(0);
    input.entry.deactivate();
}

void CMeasuresCanvas::midi_chord_edit_changed(bool opened) {
    if (opened) {
        CChordRecognizer& recognizer = midi_chord_entry().recognizer();
        const EVENT32* key_sig = m_song ? key_sig_at_position(*m_song) : nullptr;
        recognizer.m_key = key_sig ? key_sig->data1 : 0;
        recognizer.m_mode = key_sig ? key_sig->data2 : 0;
    } else if (m_midi) {
        m_midi->entry.recognizer().m_candidates.remove_all();
    }
}

void CMeasuresCanvas::on_midi_chord_message(CEngineMessageEvent& event) {
    CMidiChordEntry& entry = midi_chord_entry();
    const int value = static_cast<int>(event.wparam());
    switch (event.message()) {
    case WM_SEQ_MIDI_IN_NOTE_ON: entry.note_on(value); break;
    case WM_SEQ_MIDI_IN_NOTE_OFF: entry.note_off(value, wxGetKeyState(WXK_SHIFT), wxGetKeyState(WXK_CONTROL)); break;
    case WM_SEQ_MIDI_IN_PITCH_WHEEL: entry.pitch_wheel(value); break;
    case WM_CHORD_RECOGNIZED: on_chord_recognized(); break;
    case WM_CHORD_ENTRY_STEP:
        if (!m_song) break;
        update_client_rect();
        m_nav.key(event.wparam() ? CMeasuresNavigator::KEY_LEFT : CMeasuresNavigator::KEY_RIGHT, event.lparam() != 0,
                  false);
        after_move();
        break;
    default: event.Skip(); break;
    }
}

void CMeasuresCanvas::on_chord_recognized() {
    CSuggestionEdit* edit = m_midi ? m_midi->open_edit() : nullptr;
    if (!edit || !m_song) return;
    edit->m_list.set_items(CMidiChordEntry::suggestion_names(m_midi->entry.recognizer(), key_sig_at_position(*m_song)));
    edit->m_list.select_first();
}

// The edit closes as a change of focus closes it (keeping what it holds); the cursor
// step and the Enter that opens the edit again follow it in the sheet's queue.
void CMeasuresCanvas::step_chord_entry(bool backward, bool by_measure) {
    if (!m_chord_edit) return;
    m_chord_edit->end_edit();
    post_window_message(this, WM_CHORD_ENTRY_STEP, backward ? 1 : 0, by_measure ? 1 : 0);
    CallAfter([this] { enter_key(); });
}
