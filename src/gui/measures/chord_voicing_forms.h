#pragma once
// The three forms of the chord voicing editor: on the left the voicing tables form that
// chooses the table and chord type and manages the tables; on the right either the
// voicing keyboards form (the table's note range and one keyboard per voicing of the
// chosen bank) or the chord-specific voicings form (a voicing per chord root). The
// right pane is refilled only through show, which the tables form calls on every
// change of its selection; every edit goes straight into the song's style store and
// marks the song modified (no undo).
#include "gui/controls/CTemplateForm.h"
#include "core/song/chord_voicing_preview.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CChordVoicingsView;
class CEngineMessageEvent;
class CSegmentedBitmapCtrl;
class CSong;
class CVoicingKeyboard;
class CVorbelDoc;
struct ISR_SONG;
struct VOICING_BANK;
struct VOICING_TABLE;
class wxChoice;
class wxListBox;

// The light text colour of the forms.
inline constexpr COLORREF VOICING_FORM_TEXT_COLOUR = RGB(0xF4, 0xFF, 0xCC);

enum VOICING_TABLES_FORM_ID : int {
    ID_VOICING_TABLE_LIST = 5278,
    ID_CHORD_TYPE_LIST = 5269,
    ID_NEW_VOICING = 5275,
    ID_DELETE_VOICING = 5271,
    ID_NEW_VOICING_TABLE = 5267,
    ID_COPY_VOICING_TABLE = 5270,
    ID_RENAME_VOICING_TABLE = 5276,
    ID_DELETE_VOICING_TABLE = 5272,
    ID_IMPORT_VOICING_TABLE = 5274,
    ID_EXPORT_VOICING_TABLE = 5273,
    ID_PREVIEW_ROOT = 5277,
    ID_PREVIEW_STYLE_PATCH = 5268,
    ID_PREVIEW_BASS_NOTE = 6212,
    ID_PREVIEW_STRUM = 5775,
    ID_CHORD_SPECIFIC_FIRST = 5232,   // C; B is 5243
    ID_CHORD_SPECIFIC_HEADER = 5143,
    ID_VOICINGS_HEADER = 5144,
    ID_RANGE_KEYBOARD = 5555,
    ID_FIRST_VOICING_KEYBOARD = 100,
};

// The editor's two keyboard strips: the table's note range, and one voicing (its
// preview note is the root value) auditioned within low..high.
struct VOICING_KEYBOARD_CONFIG;
VOICING_KEYBOARD_CONFIG range_keyboard_config();
VOICING_KEYBOARD_CONFIG voicing_keyboard_config(std::function<std::uint8_t*()> root_value, int low, int high);

// The tables form and both right-pane forms reach the song through the editor's view.
class CVoicingFormBase : public CTemplateForm {
public:
    CVoicingFormBase(wxWindow* parent, CChordVoicingsView* view, const DIALOG_TEMPLATE& form_template);
    CVorbelDoc* doc() const;
    ISR_SONG* store() const;
    void set_modified() const;

protected:
    CChordVoicingsView* m_view;
};

class CChordVoicingTablesForm : public CVoicingFormBase {
public:
    CChordVoicingTablesForm(wxWindow* parent, CChordVoicingsView* view);

    // Lists, choices and check boxes from the song and settings; table 0 selected.
    void refill();
    // After HINT_SONG_CHANGED or a refresh of the tables: the same selection where it exists.
    void update_from_song();
    // Shows the selected bank in the right pane (when the selection is valid).
    void selection_changed();
    int selected_table() const;
    int selected_chord_type() const;

    // The buttons' commands (also run by tests).
    void on_new_voicing();
    void on_delete_voicing();
    void on_new_table();
    void on_copy_table();
    void on_rename_table();
    void on_delete_table();
    void on_import_table();
    void on_export_table();
    // The C initialiser of the selected table to the clipboard.
    void dump_table();

    wxChoice* table_list() const;
    wxListBox* chord_type_list() const;

protected:
    // The chord type list, which takes the keys when the editor opens, lies below a short
    // pane's edge: the form opens from its top all the same (the table's choice and its
    // buttons in view); later focus scrolls as usual.
    bool ShouldScrollToChildOnFocus(wxWindow* child) override;

private:
    bool valid_selection() const;
    VOICING_BANK* selected_bank() const;
    void table_selection_changed();
    void fit_chord_type_list();
    // Asks for a table name until it is accepted; false on Cancel.
    bool ask_table_name(std::string& name, const char* title, const char* prompt) const;
    void tables_changed();
    // The table just appended listed and selected.
    void added_table_shown();
    void on_button(wxCommandEvent& event);
    void on_right_down(wxMouseEvent& event);

    int m_root = 0;
    bool m_list_focused_once = false;
};

class CChordVoicingsForm : public CVoicingFormBase {
public:
    CChordVoicingsForm(wxWindow* parent, CChordVoicingsView* view);
    ~CChordVoicingsForm() override;

    // The table's range and a keyboard per voicing of the bank; false when the
    // keyboards could not be made.
    bool show(int table_index, int chord_type, int root);

    CVoicingKeyboard* range_keyboard() const { return m_range_keyboard; }
    const std::vector<CVoicingKeyboard*>& voicing_keyboards() const { return m_keyboards; }
    CSegmentedBitmapCtrl* header() const { return m_header; }

private:
    void destroy_keyboards();
    VOICING_BANK* shown_bank() const;
    void on_message(CEngineMessageEvent& event);
    void keys_changed(int index);
    void range_changed(int code, std::intptr_t lparam);
    void preview(std::intptr_t lparam);

    CSegmentedBitmapCtrl* m_header = nullptr;
    CVoicingKeyboard* m_range_keyboard = nullptr;
    std::vector<CVoicingKeyboard*> m_keyboards;
    std::vector<std::uint16_t> m_base_keys;
    int m_first_id = -1;
    int m_last_id = -1;
    int m_table_index = -1;
    int m_chord_type = -1;
    int m_root = 0;
    std::uint8_t m_bass_root = 0;
    CHORD_VOICING_PREVIEW m_preview;
};

class CChordSpecificVoicingsForm : public CVoicingFormBase {
public:
    CChordSpecificVoicingsForm(wxWindow* parent, CChordVoicingsView* view);

    void show(int table_index, int chord_type);
    wxChoice* root_list(int root) const;
    CSegmentedBitmapCtrl* header() const { return m_header; }

private:
    void on_choice(wxCommandEvent& event);

    CSegmentedBitmapCtrl* m_header = nullptr;
    int m_table_index = -1;
    int m_chord_type = -1;
};
