#pragma once
// The progression style form bound to the progression style of the band style selected
// in the style tree: what Compose Progression Only composes from where the song has no
// progression style of its own. Like the band style's other pages it records no undo
// item; a change marks the song modified.
#include "gui/compose/CProgressionStyleEditorForm.h"

class CSongTreeView;

class CEditBandStyleFormProgression : public CProgressionStyleEditorForm {
public:
    CEditBandStyleFormProgression(wxWindow* parent, CSongTreeView* tree);

    void bind_settings() override;
    // Binds, sets up and loads the controls, takes the template's size; changes are
    // stored from then on.
    void initial_update();

protected:
    CVorbelDoc* document() const override;

private:
    CSongTreeView* m_tree;
};
