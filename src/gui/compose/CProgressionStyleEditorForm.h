#pragma once
// The progression style form: a progression style record's name, chord rhythm
// weights, start and ending, pattern families, colourings, syncopation, swing and its
// own key and time signature, with ".prog" presets loaded, saved and browsed. The
// form binds no record itself; its subclasses bind a song's item or a band style's.
// A change is stored only after the first update has finished, and a slider's report
// of the value the record already holds stores nothing, so showing a record never
// marks the song modified.
#include "gui/controls/CTemplateForm.h"

#include <string>

class CEngineMessageEvent;
class CVorbelDoc;
struct PROGRESSION_SETTINGS;
class wxChoice;

inline constexpr std::uint32_t WM_PROGRESSION_SLIDER_CHANGED = 4945;

enum PROGRESSION_FORM_ID : int {
    ID_PROGRESSION_NAME = 6005,
    ID_PROGRESSION_SWING = 6015,
    ID_PROGRESSION_OWN_KEY = 6014,
    ID_PROGRESSION_TS_NUMERATOR = 6013,
    ID_PROGRESSION_TS_DENOMINATOR = 6012,
    ID_PROGRESSION_KEY = 5998,
    ID_PROGRESSION_MODE = 5997,
    ID_PROGRESSION_PRESETS = 6007,
    ID_PROGRESSION_SAVE_PRESET = 6008,
    ID_PROGRESSION_EXPLORE = 5994,
    ID_PROGRESSION_DELETE = 5987,
    ID_PROGRESSION_KEEP = 5992,
    ID_PROGRESSION_TIME = 5993,
};

class CProgressionStyleEditorForm : public CTemplateForm {
public:
    explicit CProgressionStyleEditorForm(wxWindow* parent);

    // Finds the record again: every change begins with it, as an undo or a load may have
    // replaced the record since the form last used it.
    virtual void bind_settings() {}
    virtual void before_change() {}
    virtual void after_change() {}
    virtual void init_controls();
    virtual void load_controls();
    // Reads the name, switches and lists into the record.
    void store_controls();

    void on_load_preset();
    void on_save_preset();
    void on_explore_presets();
    void fill_preset_combo();

    PROGRESSION_SETTINGS* settings() const { return m_settings; }
    bool initialised() const { return m_initialised; }

protected:
    // Records an undo item of the bound list before a preset replaces the record
    // (the song form; the record is bound again afterwards).
    virtual void record_undo(const char* name) { (void)name; }
    // The song the form marks modified; null for none.
    virtual CVorbelDoc* document() const { return nullptr; }
    void set_document_modified() const;

    PROGRESSION_SETTINGS* m_settings = nullptr;
    bool m_initialised = false;

private:
    void on_message(CEngineMessageEvent& event);
    void enable_key_lists(bool on);
    static void select_text(wxChoice* list, const std::string& text);
};
