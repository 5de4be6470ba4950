/*
 * Declares one page class that serves both grooves and transitions, told apart by a constructor
 * flag, and two thin classes that fix that flag. The base class drives the page and calls the
 * overrides for its faders, targets and commands. The controls beside the faders are filled and
 * stored by the class itself.
 */
#pragma once
// A musician's groove weights and transition weights pages: one fader per groove
// (transition), the weight, delete and column commands of the weight pages, and on
// the groove page the wildcard percentages and, for drums, the forced drum note.
#include "gui/controls/CPercentSlider.h"
#include "gui/styleeditor/CWeightFaderPage.h"

#include <cstdint>

inline constexpr int GROOVE_WEIGHTS_ADD_ID = 5350;
inline constexpr int TRANS_WEIGHTS_ADD_ID = 5351;
inline constexpr int GROOVE_WEIGHTS_DELETE_ID = 5367;
inline constexpr int TRANS_WEIGHTS_DELETE_ID = 5368;
inline constexpr int MUSICIAN_WEIGHTS_BUTTON_ID = 5385;
inline constexpr int MUSICIAN_WEIGHTS_COLUMNS_MAX_ID = 5427;
inline constexpr int MUSICIAN_WEIGHTS_COLUMNS_MIN_ID = 5428;
inline constexpr int GROOVE_WEIGHTS_FADER_AREA_ID = 5373;
inline constexpr int TRANS_WEIGHTS_FADER_AREA_ID = 5421;
// The transition template uses the numbers of the cascade, direction and roll up ids for its own
// sliders, so a change here does not carry over to that page.
inline constexpr int GROOVE_WEIGHTS_CASCADE_ID = 5360;
inline constexpr int GROOVE_WEIGHTS_DIRECTION_ID = 5361;
inline constexpr int GROOVE_WEIGHTS_ROLL_UP_ID = 5402;
inline constexpr int GROOVE_WEIGHTS_DRUM_NOTE_ID = 5370;
inline constexpr int GROOVE_WEIGHTS_DRUM_NOTE_LABEL_ID = 5371;

class CMusicianWeightsPage : public CWeightFaderPage {
public:
    CMusicianWeightsPage(wxWindow* parent, CSongTreeView* tree, bool transitions);

protected:
    void on_initial_update() override;
    std::vector<FADER_ITEM> fader_items() const override;
    std::vector<WEIGHT_TARGET> targets() override;
    int rebuild_pool() override;
    void solo_alone(int index) override;
    int child_of(int index) const override;
    bool record_weight_undo(const std::string& name) override;
    int delete_marked(const std::vector<std::uint8_t>& marks) override;
    void on_add() override;
    // The columns are stored by the time this is called; what remains is to mark the song.
    void on_columns_stored() override { set_document_modified(); }

private:
    void store_controls();
    void fill_transition_settings();

    // Set by the constructor and not changed afterwards; the overrides choose between the
    // musician's grooves and transitions by it.
    bool m_transitions;
};

class CEditMusicianStyleFormGrooveWeights : public CMusicianWeightsPage {
public:
    CEditMusicianStyleFormGrooveWeights(wxWindow* parent, CSongTreeView* tree) : CMusicianWeightsPage(parent, tree, false) {}
};

class CEditMusicianStyleFormTransWeights : public CMusicianWeightsPage {
public:
    CEditMusicianStyleFormTransWeights(wxWindow* parent, CSongTreeView* tree) : CMusicianWeightsPage(parent, tree, true) {}
};
