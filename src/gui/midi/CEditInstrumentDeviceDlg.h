/*
 * Declares the control ids of the instrument device dialog and its class, which adapts patch
 * editing to the item hooks of CDeviceEditDlg. The overrides show_item and commit_item only
 * forward to show_patch and commit_patch, so a call made through the base and a direct call from
 * outside run the same code. Control commands arrive in on_editor_command.
 */
#pragma once
// "Edit Instrument Device": an instrument device's name, bank select method and
// patches (name, bank, program, velocity offset, transpose).
#include "gui/midi/CDeviceEditDlg.h"

inline constexpr int EDIT_INSTRUMENT_ADD_ID = 5324;
inline constexpr int EDIT_INSTRUMENT_LSB_ID = 5325;
inline constexpr int EDIT_INSTRUMENT_MSB_ID = 5326;
inline constexpr int EDIT_INSTRUMENT_BANK_ID = 5327;
inline constexpr int EDIT_INSTRUMENT_METHOD_ID = 5328;
inline constexpr int EDIT_INSTRUMENT_DELETE_ID = 5329;
inline constexpr int EDIT_INSTRUMENT_NAME_ID = 5330;
inline constexpr int EDIT_INSTRUMENT_MOVE_DOWN_ID = 5331;
inline constexpr int EDIT_INSTRUMENT_MOVE_UP_ID = 5332;
inline constexpr int EDIT_INSTRUMENT_NEXT_ID = 5333;
inline constexpr int EDIT_INSTRUMENT_PATCH_NAME_ID = 5334;
inline constexpr int EDIT_INSTRUMENT_PROGRAM_ID = 5335;
inline constexpr int EDIT_INSTRUMENT_PATCHES_ID = 5336;
inline constexpr int EDIT_INSTRUMENT_PREV_ID = 5337;
inline constexpr int EDIT_INSTRUMENT_RESET_ID = 5338;
inline constexpr int EDIT_INSTRUMENT_TRANSPOSE_ID = 5339;
inline constexpr int EDIT_INSTRUMENT_VELOCITY_ID = 5340;

class CEditInstrumentDeviceDlg : public CDeviceEditDlg {
public:
    explicit CEditInstrumentDeviceDlg(wxWindow* parent);

    void show_patch();
    bool commit_patch();

protected:
    void on_init() override;
    // Keep this a plain forward: work added here would be skipped by callers that use the public
    // show_patch directly.
    void show_item() override { show_patch(); }
    bool commit_item() override { return commit_patch(); }
    void on_editor_command(int id) override;

private:
    void step_patch(int delta);
};
