#pragma once
// "Edit Drum Key Map": which device note plays each General MIDI drum piece of a
// style patch. Edits a working copy; OK writes it back.
#include "gui/controls/CTemplateDialog.h"
#include "core/midi/style_patch_editing.h"

#include <array>
#include <cstdint>

class wxListBox;

inline constexpr int KEY_MAP_NOTES_ID = 5347;
inline constexpr int KEY_MAP_PIECES_ID = 5348;
inline constexpr int KEY_MAP_RESET_ID = 5349;
inline constexpr int KEY_MAP_HELP_TOPIC = 48;

// The General MIDI percussion names, empty outside notes 27-87.
NOTE_NAMES general_midi_drum_note_names();

class CEditDrumKeyMapDlg : public CTemplateDialog {
public:
    explicit CEditDrumKeyMapDlg(wxWindow* parent);

    // Set before run: the record's 128-entry map and the names of the device's notes.
    std::uint8_t* m_key_map = nullptr;
    NOTE_NAMES m_note_names;

protected:
    void on_init() override;
    void on_ok() override;
    void on_command(int id) override;

private:
    wxListBox* piece_list() const;
    wxListBox* note_list() const;
    void on_piece_chosen();
    void on_note_chosen();
    void reset_to_general_midi();

    std::array<std::uint8_t, 128> m_work_map{};
    int m_current_piece = -1;
};
