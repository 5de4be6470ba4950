#pragma once
// "Compiler Setup": how the riff compiler turns a riff's notes and pitch bends into
// compiled events, with named presets in the compiler folder. The window shows the
// state of CCompilerSetupForm, whose rules move the block into the controls and back.
#include "gui/controls/CTemplateDialog.h"
#include "core/styles/CCompilerSetupForm.h"

// Controls of the dialog.
inline constexpr int CS_KIND_COMBO_ID = 5154;
inline constexpr int CS_BEND_MODE_COMBO_ID = 5150;
inline constexpr int CS_COMPILE_NOTES_ID = 5152;
inline constexpr int CS_COMPILE_BENDS_ID = 5151;
inline constexpr int CS_ABSOLUTE_OFFSETS_ID = 5155;
inline constexpr int CS_MINOR_7_FOR_6_ID = 5156;
inline constexpr int CS_MINOR_MAJOR_6_ID = 5157;
inline constexpr int CS_SLASH_BASS_ID = 5153;
inline constexpr int CS_ONE_VOICING_ID = 5167;
inline constexpr int CS_CHROMATIC_BENDS_ID = 5158;
inline constexpr int CS_NOTE_GLITCH_ID = 5159;
inline constexpr int CS_BEND_SPIKE_ID = 5160;
inline constexpr int CS_BEND_GLITCH_ID = 5161;
inline constexpr int CS_PITCH_HOLDING_ID = 5162;
inline constexpr int CS_PITCH_IN_MOTION_ID = 5163;
inline constexpr int CS_SLOPE_THRESHOLD_ID = 5164;
inline constexpr int CS_PRESETS_COMBO_ID = 5165;
inline constexpr int CS_SAVE_PRESET_ID = 5166;
inline constexpr int COMPILER_SETUP_HELP_ID = 139;

class CCompilerSetupDlg : public CTemplateDialog {
public:
    CCompilerSetupDlg(wxWindow* parent, const COMPILER_SETUP& setup);

    // The edited block after IDOK (bit 0x40 of compile_flags clear).
    const COMPILER_SETUP& result() const { return m_result; }
    CCompilerSetupForm& form() { return m_form; }

    // The controls from the form, and back.
    void show_form();
    void read_form();
    // Each group's controls usable only while its check box is on.
    void apply_group_rules();
    void choose_preset(int index);
    void save_preset();

protected:
    void on_init() override;
    void on_ok() override;
    void on_command(int id) override;

private:
    void fill_presets_combo();

    CCompilerSetupForm m_form;
    COMPILER_SETUP m_result{};
};

// Runs the dialog on a copy of the block; after OK the copy comes back. 1 after OK, 0 after Cancel.
int edit_compiler_setup(COMPILER_SETUP& setup);
