#pragma once
// The harmony page of a harmony musician: five voices, each choosing among eight
// interval rows by weight with its own velocity offset, transpose, time shift, cut
// duration and skip; the scales and note range of the harmony; what it follows (another
// musician, a track or nothing); whether only notes are taken; a drum note all output
// is forced to; and the named presets of "Harmony Presets.ini". Every change is stored
// at once and, but for the voice switches, marks the song modified; only applying a
// preset records an undo step.
#include "gui/styleeditor/musician_page.h"

#include <string>

class CEngineMessageEvent;

class CEditMusicianStyleFormHarmony : public CMusicianPage {
public:
    CEditMusicianStyleFormHarmony(wxWindow* parent, CSongTreeView* tree);

    void fill_controls();
    void enable_voice(int voice);
    // The preset list's item chosen, as its selection change does.
    void apply_preset(int item);
    void store_preset();
    void choose_drum_note();
    void open_source_menu();
    // The clear menu at the pointer, as a right press on the page opens it.
    void open_clear_menu();
    const std::string& last_preset_name() const { return m_last_preset_name; }

protected:
    void on_initial_update() override;

private:
    void on_message(CEngineMessageEvent& event);
    void on_edit_changed(int id);
    void mark_modified();

    std::string m_last_preset_name;
    bool m_filling = false;
};
