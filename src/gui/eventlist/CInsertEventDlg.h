#pragma once
// "Insert Event": composes one new event (note, patch change, controller, pitch bend,
// key or channel aftertouch) from a template event. A patch change on a track with a
// fixed channel is chosen from the patch names of the track's device and reported, so
// that the editor adds the device's bank selects. While the data 1 field of a note has
// the focus, a note played on a MIDI input writes its name there.
#include "core/model/event32.h"
#include "core/platform/platform_post.h"

#include <wx/dialog.h>

#include <cstdint>

class CTimeSigEventList;
class CEngineMessageEvent;
class wxChoice;
class wxListBox;
class wxStaticText;
class wxTextCtrl;
struct MIDI_DEVICE;

inline constexpr int INSERT_EVENT_HELP_ID = 530;

class CInsertEventDlg : public wxDialog {
public:
    static constexpr int ID_TYPE = 5492, ID_TIME = 5493, ID_CHANNEL = 5483, ID_DATA1 = 5486, ID_DATA2 = 5488,
                         ID_DURATION = 5490, ID_LIST = 5484;
    enum Type : int { NOTE, PATCH, CONTROLLER, BENDER, KEY_AFTERTOUCH, CHANNEL_AFTERTOUCH, TYPE_COUNT };

    explicit CInsertEventDlg(wxWindow* parent);
    ~CInsertEventDlg() override;
    // wxID_OK with the result in m_event (and m_patch_chosen), or wxID_CANCEL.
    int run();
    // The controls from the template (run does this before it shows the dialog).
    void prepare();

    // In: the song's time signatures, the template and the track.
    CTimeSigEventList* m_time_sig_list = nullptr;
    EVENT32 m_event{};
    int m_track_channel = -1;
    int m_track_port = 0;
    int m_has_channel = 0;
    // Out, after OK.
    int m_patch_chosen = 0;
    const MIDI_DEVICE* m_device = nullptr;
    std::uint32_t m_patch_index = 0;

    wxListBox* m_type = nullptr;
    wxTextCtrl* m_time = nullptr;
    wxChoice* m_channel = nullptr;
    wxTextCtrl* m_data1 = nullptr;
    wxTextCtrl* m_data2 = nullptr;
    wxTextCtrl* m_duration = nullptr;
    wxListBox* m_list = nullptr;
    wxStaticText* m_data1_label = nullptr;
    wxStaticText* m_data2_label = nullptr;
    wxStaticText* m_duration_label = nullptr;
    wxStaticText* m_list_label = nullptr;

    // The steps behind the controls' events.
    void on_type_changed();
    void on_list_changed();
    void on_data1_changed();
    void on_duration_changed();
    void on_note_played(int note);
    // OK: false (the dialog stays) without a type or with a data 2 that is no integer.
    bool take_event();

private:
    void load_from_event();
    void update_for_type();
    void fill_patch_list(int program);
    const MIDI_DEVICE* track_device() const;
    int data1_number(int default_value) const;
    void set_text(wxTextCtrl* edit, const std::string& text);
    void listen_for_notes(bool on);
    void on_engine_message(CEngineMessageEvent& event);

    plat::WindowHandle m_engine_window = 0;
    bool m_updating = false;
};
