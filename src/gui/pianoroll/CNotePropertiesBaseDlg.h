#pragma once
// The form both Note Properties dialogs share: time, note, velocity, duration and
// channel, then the riff compiler's data (compiled type, value and channel, octave and
// note offsets, four flags). The fields stand in a sizer grid; outside a riff the
// compiler's fields can be hidden and the dialog shrinks to the rest. While the Note
// field has the focus, a note played on a MIDI input is written into it.
#include "gui/controls/CTemplateDialog.h"
#include "core/platform/platform_post.h"

#include <cstdint>

class CColorComboBox;
class CEngineMessageEvent;
class CPianoRollWnd;
class CValueEdit;
class wxCheckBox;

inline constexpr int NP_TIME_ID = 5755;
inline constexpr int NP_NOTE_ID = 5749;
inline constexpr int NP_VELOCITY_ID = 5756;
inline constexpr int NP_DURATION_ID = 5746;
inline constexpr int NP_CHANNEL_ID = 5739;
inline constexpr int NP_TYPE_ID = 5742;
inline constexpr int NP_VALUE_ID = 5744;
inline constexpr int NP_COMPILED_CHANNEL_ID = 5740;
inline constexpr int NP_OCTAVE_ID = 5753;
inline constexpr int NP_NOTE_OFFSET_ID = 5750;
inline constexpr int NP_PLAY_SLASH_ID = 5754;
inline constexpr int NP_NO_TONIC_ID = 5748;
inline constexpr int NP_WRAP_ID = 5757;
inline constexpr int NP_NOFF_ABS_ID = 5751;
inline constexpr int NP_TYPE_LABEL_ID = 5743;
inline constexpr int NP_VALUE_LABEL_ID = 5745;
inline constexpr int NP_COMPILED_CHANNEL_LABEL_ID = 5741;
inline constexpr int NP_OCTAVE_LABEL_ID = 5759;
inline constexpr int NP_NOTE_OFFSET_LABEL_ID = 5752;
inline constexpr int NP_HINT_ID = 5747;
inline constexpr int NP_HELP_RIFF = 129;
inline constexpr int NP_HELP_TRACK = 532;

class CNotePropertiesBaseDlg : public CTemplateDialog {
public:
    // `multiple`: the caption and the three-state check boxes of the several-notes form.
    CNotePropertiesBaseDlg(wxWindow* parent, bool multiple);
    ~CNotePropertiesBaseDlg() override;

    // Set by the caller before run: a riff's piano roll, and the window.
    bool m_riff_host = false;
    CPianoRollWnd* m_wnd = nullptr;

    CValueEdit* edit(int id) const;
    CColorComboBox* combo(int id) const;
    wxCheckBox* check(int id) const;
    // The engine's note-on messages come here now.
    bool listening() const { return m_listening; }
    // A note from the MIDI input: the Note field shows its name.
    void on_midi_note_on(int note);
    // The compiled type chosen in the list; -1 for none.
    int chosen_type() const;
    // Refills the value list for the chosen type and selects `value`.
    void refill_value_list(int value);

protected:
    // Both forms: the fields' kinds and ranges, the type names, the grid and the
    // hiding of the compiler's fields; then `fill_fields`.
    void on_init() override;
    virtual void fill_fields() = 0;
    // The value row the list selects after a refill.
    virtual int current_value() const = 0;
    virtual void on_type_changed();

private:
    void lay_out_fields();
    void hide_style_data();
    void listen_for_notes(bool on);
    void on_engine_message(CEngineMessageEvent& event);

    bool m_multiple;
    plat::WindowHandle m_engine_window = 0;
    bool m_listening = false;
};
