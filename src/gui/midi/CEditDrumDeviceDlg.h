/*
 * Plugs the kits of a drum device into the shared editor: its show_item and commit_item calls are
 * passed on to the kit methods, which in turn call the note methods. The kit index lives in the
 * base class, the note index here.
 */
#pragma once
// "Edit Drum Device": a drum device's name, bank select method and kits (name, bank,
// program), and the name and velocity offset of each of a kit's 128 notes.
#include "gui/midi/CDeviceEditDlg.h"

inline constexpr int EDIT_DRUM_ADD_ID = 5305;
inline constexpr int EDIT_DRUM_LSB_ID = 5306;
inline constexpr int EDIT_DRUM_MSB_ID = 5307;
inline constexpr int EDIT_DRUM_BANK_ID = 5308;
inline constexpr int EDIT_DRUM_METHOD_ID = 5309;
inline constexpr int EDIT_DRUM_DELETE_ID = 5310;
inline constexpr int EDIT_DRUM_NAME_ID = 5311;
inline constexpr int EDIT_DRUM_MOVE_DOWN_ID = 5312;
inline constexpr int EDIT_DRUM_MOVE_UP_ID = 5313;
inline constexpr int EDIT_DRUM_NEXT_NOTE_ID = 5314;
inline constexpr int EDIT_DRUM_NOTE_NAME_ID = 5315;
inline constexpr int EDIT_DRUM_NOTES_ID = 5316;
inline constexpr int EDIT_DRUM_KIT_NAME_ID = 5317;
inline constexpr int EDIT_DRUM_PROGRAM_ID = 5318;
inline constexpr int EDIT_DRUM_KITS_ID = 5319;
inline constexpr int EDIT_DRUM_PREV_NOTE_ID = 5320;
inline constexpr int EDIT_DRUM_RESET_NOTE_ID = 5321;
inline constexpr int EDIT_DRUM_KIT_LABEL_ID = 5322;
inline constexpr int EDIT_DRUM_VELOCITY_ID = 5323;

class CEditDrumDeviceDlg : public CDeviceEditDlg {
public:
    explicit CEditDrumDeviceDlg(wxWindow* parent);

    void show_kit();
    bool commit_kit();
    void show_note();
    bool commit_note();

protected:
    void on_init() override;
    // The base class calls this after each change of m_current, so the kit shown is always re-read
    // from the device.
    void show_item() override { show_kit(); }
    bool commit_item() override { return commit_kit(); }
    void on_editor_command(int id) override;

private:
    wxListBox* note_list() const;
    void on_note_chosen();
    void step_note(int delta);

    // Both the row in the note list and the index into the kit's note arrays, 0..127; show_kit
    // sets it anew for each kit.
    int m_current_note = 0;
};
