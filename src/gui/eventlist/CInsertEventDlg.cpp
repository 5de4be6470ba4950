/*
 * Lets the user compose one channel event, starting from a template the caller puts in m_event,
 * and leaves the result in the same field. The caller fills the public fields after construction,
 * and run loads them into the controls before showing the dialog. From then on the type selects
 * which fields are enabled, and the handlers keep data 1, the patch or controller list and the
 * bender value in step. OK passes through take_event, which turns the texts back into an event or
 * keeps the dialog open. While data 1 has the focus for a note, notes played on MIDI input are
 * written into it.
 */
#include "gui/eventlist/CInsertEventDlg.h"

#include "core/Sequencer32/engine_records.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/base/engine_messages.h"
#include "core/grid/event_list_editing.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/sequencer_binding.h"
#include "core/model/CTimeSigEventList.h"
#include "gui/base/window_placement.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Indexed by event type, as are TYPE_KINDS and the looks table in update_for_type; the three must
// keep the same order.
constexpr const char* TYPE_NAMES[CInsertEventDlg::TYPE_COUNT] = {"Note", "Patch Change", "Controller",
                                                                 "Pitch Bender", "Key Aftertouch",
                                                                 "Channel Aftertouch"};
// The status byte's high half for each type; take_event adds the channel in the low half, so a
// note on channel index 9 becomes 0x99.
constexpr std::uint8_t TYPE_KINDS[CInsertEventDlg::TYPE_COUNT] = {0x90, 0xC0, 0xB0, 0xE0, 0xA0, 0xD0};

// Starts at 1 because entry 0, the note, is also the answer for a kind that is not in the table.
int type_of_kind(std::uint8_t kind) {
    for (int i = 1; i < CInsertEventDlg::TYPE_COUNT; ++i)
        if (TYPE_KINDS[i] == kind) return i;
    return CInsertEventDlg::NOTE;
}

std::string text_of(const wxTextCtrl* edit) { return std::string(edit->GetValue().utf8_str()); }

// Accepts spaces around the number and one sign, but needs at least one digit: " +12 " passes,
// while "", "-" and "12a" fail.
bool is_integer(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    while (i < text.size() && text[i] == ' ') ++i;
    return i > digits && i == text.size();
}

// The patch or kit record's name and program.
const char* record_name(const MIDI_DEVICE& d, std::uint32_t i) {
    return d.kind == DEVICE_DRUM ? d.kits[i].name : d.patches[i].name;
}
int record_program(const MIDI_DEVICE& d, std::uint32_t i) {
    return d.kind == DEVICE_DRUM ? d.kits[i].program : d.patches[i].program;
}
// Other kinds of device are treated as having no patch names to offer.
bool named_device(const MIDI_DEVICE* d) { return d && (d->kind == DEVICE_INSTRUMENT || d->kind == DEVICE_DRUM); }

}  // namespace

CInsertEventDlg::CInsertEventDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Insert Event") {
    // Defaults for a caller that sets no template. The controls stay unfilled here, because the
    // caller's fields arrive after construction; prepare loads them.
    m_event.status = EV_NOTE_ON;
    m_event.data1 = 60;
    m_event.data2 = 90;
    m_event.dur = 120;
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    auto row = [&](wxStaticText* label, wxWindow* control) {
        grid->Add(label, wxSizerFlags().CentreVertical());
        grid->Add(control, wxSizerFlags().Expand());
    };
    m_type = new wxListBox(this, ID_TYPE, wxDefaultPosition, wxSize(-1, 110));
    for (const char* name : TYPE_NAMES) m_type->Append(name);
    m_time = new wxTextCtrl(this, ID_TIME);
    m_channel = new wxChoice(this, ID_CHANNEL);
    for (int c = 1; c <= 16; ++c) m_channel->Append(wxString::Format("%d", c));
    m_data1 = new wxTextCtrl(this, ID_DATA1);
    m_data2 = new wxTextCtrl(this, ID_DATA2);
    m_duration = new wxTextCtrl(this, ID_DURATION);
    m_data1_label = new wxStaticText(this, wxID_ANY, "Data 1:");
    m_data2_label = new wxStaticText(this, wxID_ANY, "Data 2:");
    m_duration_label = new wxStaticText(this, wxID_ANY, "Duration:");
    row(new wxStaticText(this, wxID_ANY, "Time:"), m_time);
    row(new wxStaticText(this, wxID_ANY, "Channel:"), m_channel);
    row(m_data1_label, m_data1);
    row(m_data2_label, m_data2);
    row(m_duration_label, m_duration);
    grid->AddGrowableCol(1);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "Event Type:"));
    left->Add(m_type, wxSizerFlags().Expand().Border(wxBOTTOM));
    left->Add(grid, wxSizerFlags().Expand());
    auto* right = new wxBoxSizer(wxVERTICAL);
    m_list_label = new wxStaticText(this, wxID_ANY, "Patch / Controller:");
    m_list = new wxListBox(this, ID_LIST, wxDefaultPosition, wxSize(200, 250));
    right->Add(m_list_label);
    right->Add(m_list, wxSizerFlags(1).Expand());
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(left, wxSizerFlags(1).Expand().Border(wxRIGHT));
    body->Add(right, wxSizerFlags(1).Expand());
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), wxSizerFlags().Border(wxRIGHT));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), wxSizerFlags().Border(wxRIGHT));
    buttons->Add(new wxButton(this, wxID_HELP, "Help"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, wxSizerFlags(1).Expand().Border());
    top->Add(buttons, wxSizerFlags().Right().Border());
    SetSizerAndFit(top);
    SetDefaultItem(FindWindow(wxID_OK));

    m_type->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { on_type_changed(); });
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { on_list_changed(); });
    m_data1->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { on_data1_changed(); });
    m_duration->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { on_duration_changed(); });
    // Played notes are wanted just while this field has the focus and the type is a note. Both
    // focus handlers skip the event so that the text control still does its own focus work.
    m_data1->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        listen_for_notes(m_type->GetSelection() == NOTE);
        e.Skip();
    });
    m_data1->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        listen_for_notes(false);
        e.Skip();
    });
    // The event is not skipped, so the toolkit's own OK handling does not close the dialog when
    // take_event refuses the input.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (take_event()) EndModal(wxID_OK);
    }, wxID_OK);
    bind_dialog_help(this, INSERT_EVENT_HELP_ID);
    m_engine_window = register_engine_window(this);
    Bind(EVT_ENGINE_MESSAGE, &CInsertEventDlg::on_engine_message, this);
}

// Stops the engine from sending to a window that is going away, also when the dialog was prepared
// but never run.
CInsertEventDlg::~CInsertEventDlg() { listen_for_notes(false); }

// The order matters: load_from_event selects the type and fills the texts that update_for_type
// then reads and converts.
void CInsertEventDlg::prepare() {
    load_from_event();
    update_for_type();
}

int CInsertEventDlg::run() {
    prepare();
    place_over_owner(this, GetParent());
    const int result = ShowModal();
    // The dialog object outlives its modal loop, so listening ends here and does not wait for the
    // destructor.
    listen_for_notes(false);
    return result;
}

// Hands the engine this dialog's window, or 0 to end the messages. Without the sequencer library
// loaded there is nothing to call.
void CInsertEventDlg::listen_for_notes(bool on) {
    if (sequencer_dll_loaded()) seq32_set_midi_in_note_on_hwnd(on ? m_engine_window : 0);
}

void CInsertEventDlg::on_engine_message(CEngineMessageEvent& event) {
    if (event.message() != WM_SEQ_MIDI_IN_NOTE_ON) {
        event.Skip();
        return;
    }
    on_note_played(int(event.wparam()));
}

void CInsertEventDlg::on_note_played(int note) {
    // Checked again on arrival, since the type can change between the request and the message.
    if (m_type->GetSelection() != NOTE) return;
    set_text(m_data1, note_name(clamp_7bit(note), 0));
}

// Writes a field without setting off the handlers that react to typing: ChangeValue sends no text
// event, and m_updating makes the handlers return early. The old flag is restored, not cleared, so
// a nested call does not end the protection of an outer one.
void CInsertEventDlg::set_text(wxTextCtrl* edit, const std::string& text) {
    const bool was = m_updating;
    m_updating = true;
    edit->ChangeValue(wxString::FromUTF8(text));
    m_updating = was;
}

// The field holds a note name or a plain number, depending on the type it was last filled for;
// default_value stands in when the text cannot be read.
int CInsertEventDlg::data1_number(int default_value) const { return parse_note_name(text_of(m_data1), default_value); }

void CInsertEventDlg::load_from_event() {
    const int type = type_of_kind(status_kind(m_event.status));
    m_type->SetSelection(type);
    set_text(m_time, m_time_sig_list ? m_time_sig_list->clocks_to_text(m_event.clocks) : std::to_string(m_event.clocks));
    // The low half of the status is the channel from 0, which is also the choice's index: 0x93
    // selects entry 3, shown as 4.
    m_channel->SetSelection(m_event.status & 0x0F);
    set_text(m_data1, type == NOTE ? note_name(m_event.data1, 0) : std::to_string(m_event.data1));
    set_text(m_data2, std::to_string(m_event.data2));
    // This field serves two purposes: the duration, or for a pitch bender the combined bend value.
    set_text(m_duration, type == BENDER ? std::to_string(bender_value_of(m_event)) : std::to_string(m_event.dur));
}

const MIDI_DEVICE* CInsertEventDlg::track_device() const {
    const MIDI_DEVICE* d = m_has_channel ? get_port_channel_device(m_track_port, m_track_channel) : nullptr;
    return named_device(d) ? d : nullptr;
}

// Without a track channel the list is the plain numbers 0 to 127, so row and program are the same.
// With one, it shows the device's own records, whose position need not equal their program, and it
// stays empty when no named device is found.
void CInsertEventDlg::fill_patch_list(int program) {
    m_list->Clear();
    if (!m_has_channel) {
        for (int i = 0; i < 128; ++i) m_list->Append(wxString::Format("%i", i));
        m_list->SetSelection(std::clamp(program, 0, 127));
        return;
    }
    const MIDI_DEVICE* d = track_device();
    if (!d) return;
    int selection = wxNOT_FOUND;
    for (std::uint32_t i = 0; i < d->item_count(); ++i) {
        m_list->Append(wxString::FromUTF8(record_name(*d, i)));
        // Several records may have the same program; the first match is kept.
        if (selection == wxNOT_FOUND && record_program(*d, i) == program) selection = int(i);
    }
    m_list->SetSelection(selection);
}

// Adapts labels, enabled fields and list to the selected type, and converts the data 1 text
// between note name and number. Runs at the start and after each change of type.
void CInsertEventDlg::update_for_type() {
    const int type = m_type->GetSelection();
    struct Look {
        const char* data1;
        const char* data2;
        const char* duration;
        bool data1_on, data2_on, duration_on, list_on;
    };
    static const Look looks[TYPE_COUNT] = {
        {"Note (data1):", "Velocity (data2):", "Duration:", true, true, true, false},
        {"Patch (data1):", "n/a (data2):", "n/a:", true, false, false, true},
        {"Controller (data1):", "Value (data2):", "n/a:", true, true, false, true},
        {"Pitch bend LSB (data1):", "Pitch bend MSB (data2):", "Bender value:", false, false, true, false},
        {"Note (data1):", "Pressure (data2):", "n/a:", true, true, false, false},
        {"Pressure (data1):", "n/a (data2):", "n/a:", true, false, false, false},
    };
    // Used when no type is selected, which the list box reports as a negative index.
    static const Look none{"data1:", "data2:", "duration:", true, true, true, false};
    const Look& look = type >= 0 && type < TYPE_COUNT ? looks[type] : none;
    m_data1_label->SetLabel(look.data1);
    m_data2_label->SetLabel(look.data2);
    m_duration_label->SetLabel(look.duration);
    m_data1->Enable(look.data1_on);
    m_data2->Enable(look.data2_on);
    m_duration->Enable(look.duration_on);
    m_list->Enable(look.list_on);
    m_list_label->Enable(look.list_on);
    m_list->Clear();
    if (type == NOTE) {
        // The field may still hold a number from another type, so it is read and written back as a
        // name; unreadable text gives the template's value.
        set_text(m_data1, note_name(data1_number(m_event.data1), 0));
    } else if (type >= 0) {
        const int d1 = data1_number(type == BENDER ? 0 : 60);
        set_text(m_data1, std::to_string(d1));
        // Joins the two 7-bit halves around a centre of 8192: data 2 of 64 with data 1 of 0 gives
        // 0, 0 and 0 give -8192, and 127 and 127 give 8191. Switching from the default note, 60
        // and 90, shows 90 * 128 + 60 - 8192 = 3388.
        if (type == BENDER) set_text(m_duration, std::to_string(leading_int(text_of(m_data2)) * 128 + d1 - 8192));
        // The list was cleared above, so its selection has to be found again from the number just
        // written.
        if (type == PATCH) fill_patch_list(data1_number(m_event.data1));
        if (type == CONTROLLER) {
            for (int i = 0; i < 128; ++i) m_list->Append(wxString::Format("%i. %s", i, g_controller_plain_names[i]));
            m_list->SetSelection(std::clamp(leading_int(text_of(m_data1)), 0, 127));
        }
    }
    // The labels now have other widths, so the sizers must place everything again.
    Layout();
    Refresh();
}

void CInsertEventDlg::on_type_changed() { update_for_type(); }

// Copies the chosen row into data 1. For a device's list the record's program is written, since
// the row is just its position; in the plain lists the row is the value itself.
void CInsertEventDlg::on_list_changed() {
    const int type = m_type->GetSelection(), selection = m_list->GetSelection();
    if (selection == wxNOT_FOUND) return;
    if (type == PATCH && m_has_channel) {
        const MIDI_DEVICE* d = track_device();
        if (d && std::uint32_t(selection) < d->item_count()) set_text(m_data1, std::to_string(record_program(*d, std::uint32_t(selection))));
    } else if (type == PATCH || type == CONTROLLER) {
        set_text(m_data1, std::to_string(selection));
    }
}

// The reverse of on_list_changed, run while the user types. It cannot bounce back, because
// selecting a row from code sends no list box event, and the typed text is left untouched.
void CInsertEventDlg::on_data1_changed() {
    if (m_updating) return;
    const int type = m_type->GetSelection();
    const int number = leading_int(text_of(m_data1));
    if (type == PATCH && m_has_channel) {
        const MIDI_DEVICE* d = track_device();
        if (!d) return;
        for (std::uint32_t i = 0; i < d->item_count(); ++i)
            if (record_program(*d, i) == number) {
                m_list->SetSelection(int(i));
                return;
            }
    } else if (type == PATCH || type == CONTROLLER) {
        m_list->SetSelection(std::clamp(number, 0, 127));
    }
}

// The two data fields are disabled for a bender but must follow its value, because take_event
// builds the event from them and does not read the bender value itself.
void CInsertEventDlg::on_duration_changed() {
    if (m_updating || m_type->GetSelection() != BENDER) return;
    std::uint8_t d1 = 0, d2 = 0;
    bender_value_to_data(leading_int(text_of(m_duration)), d1, d2);
    set_text(m_data1, std::to_string(d1));
    set_text(m_data2, std::to_string(d2));
}

// Returns false, with m_event unchanged, when no type is selected or data 2 is not a whole number.
// Data 2 is checked for each type, even where its field is disabled.
bool CInsertEventDlg::take_event() {
    // Cleared first, so a choice from an earlier attempt cannot survive a refused one.
    m_patch_chosen = 0;
    const int type = m_type->GetSelection();
    if (type < 0 || type >= TYPE_COUNT) return false;
    const std::string data2 = text_of(m_data2);
    if (!is_integer(data2)) {
        wxMessageBox("Please enter an integer.", "Insert Event", wxOK | wxICON_EXCLAMATION, this);
        m_data2->SetFocus();
        return false;
    }
    const int template_data1 = m_event.data1;
    EVENT32 ev{};
    ev.clocks = m_time_sig_list ? m_time_sig_list->text_to_clocks(text_of(m_time)) : std::uint32_t(leading_int(text_of(m_time)));
    // With no channel selected the index is -1, which would set all the status bits; the maximum
    // turns it into the first channel.
    ev.status = std::uint8_t(TYPE_KINDS[type] | std::max(m_channel->GetSelection(), 0));
    ev.data2 = std::uint8_t(clamp_7bit(leading_int(data2)));
    if (type == NOTE) {
        ev.data1 = std::uint8_t(clamp_7bit(data1_number(template_data1)));
        const int duration = leading_int(text_of(m_duration));
        // The test follows the narrowing to 16 bits, so 65536, which narrows to 0, is stored as 1
        // just like a typed 0; a note never gets a zero duration.
        ev.dur = std::uint16_t(duration) == 0 ? 1 : std::uint16_t(duration);
    } else {
        ev.data1 = std::uint8_t(clamp_7bit(leading_int(text_of(m_data1))));
        ev.dur = 1;
    }
    m_event = ev;
    const int selection = m_list->GetSelection();
    if (type == PATCH && m_has_channel && selection != wxNOT_FOUND) {
        const MIDI_DEVICE* d = track_device();
        if (d && std::uint32_t(selection) < d->item_count()) {
            // The record's index goes back with its device because the program number in the event
            // cannot tell apart records that share it.
            m_patch_chosen = 1;
            m_device = d;
            m_patch_index = std::uint32_t(selection);
        }
    }
    return true;
}
