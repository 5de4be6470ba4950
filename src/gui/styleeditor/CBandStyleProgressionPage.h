#pragma once
// The band style's progression tab: the band style's header bar over the progression
// style form bound to the band style's progression style.
#include "gui/styleeditor/style_pages.h"

class CEditBandStyleFormProgression;

class CBandStyleProgressionPage : public CStylePage {
public:
    CBandStyleProgressionPage(wxWindow* parent, CSongTreeView* tree);

    CEditBandStyleFormProgression* form() const { return m_form; }

protected:
    void on_initial_update() override;

private:
    CEditBandStyleFormProgression* m_form = nullptr;
};
