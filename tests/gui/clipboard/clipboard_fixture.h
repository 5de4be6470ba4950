#pragma once
// What the clipboard dialog tests share: working the controls of a table dialog as a
// user does (the control's new state, then its event), reading them back, and a song
// in 4/4 with named tracks of notes.
#include "common/test_support.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CTemplateDialog.h"
#include "gui/controls/CValueEdit.h"
#include "gui_test_support.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <string>

namespace clipboard_test {

using gui_test::Answering;

inline void press(CTemplateDialog* dlg, int id) { dlg->item<CShadedButton>(id)->click(); }

inline void tick(CTemplateDialog* dlg, int id, bool on) {
    auto* box = dlg->item<wxCheckBox>(id);
    box->SetValue(on);
    gui_test::send_command(box, wxEVT_CHECKBOX, on);
}

inline void choose(CTemplateDialog* dlg, int id, int row) {
    auto* combo = dlg->item<CColorComboBox>(id);
    combo->SetSelection(row);
    gui_test::send_command(combo, wxEVT_COMBOBOX, row);
}

inline void type(CTemplateDialog* dlg, int id, const char* text) {
    dlg->item<CValueEdit>(id)->text_ctrl()->ChangeValue(text);
}

inline std::string text_of(CTemplateDialog* dlg, int id) {
    return dlg->item<CValueEdit>(id)->text_ctrl()->GetValue().utf8_string();
}

inline bool ticked(CTemplateDialog* dlg, int id) { return dlg->item<wxCheckBox>(id)->GetValue(); }
inline bool usable(CTemplateDialog* dlg, int id) { return dlg->find_item(id)->IsEnabled(); }
inline bool shown(CTemplateDialog* dlg, int id) { return dlg->find_item(id)->IsShown(); }

inline int selection(CTemplateDialog* dlg, int id) { return dlg->item<CColorComboBox>(id)->GetSelection(); }

// 4/4, one note of key 60 + n every 480 clocks for four measures on tracks 0 .. count - 1,
// named "T0", "T1" ...
inline void fill_song(CSong& song, int count, int kind = 1 /* MIDI */) {
    song.m_time_sig_list.set_hold(false);
    song.m_time_sig_list.ensure_start_time_sig();
    for (int i = 0; i < count; ++i) {
        CSongTrack& t = *song.m_tracks.get_at(i);
        t.m_kind = static_cast<uint8_t>(kind);
        t.m_name = "T" + std::to_string(i);
        t.m_channel = static_cast<uint8_t>(i % 16);
        for (uint32_t n = 0; n < 8; ++n) t.m_event_list.append_event(n * 480, EV_NOTE_ON, uint8_t(60 + n), 100, 120);
    }
}

}  // namespace clipboard_test
