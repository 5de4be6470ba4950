#pragma once
// A seeded random walk of real mouse and key events over the first song of a fresh
// start and its windows. Two weightings: the key walk (presses anywhere, the wheel, menus
// by mouse and by letters, Tab, letters, digits, Delete, arrows, Ctrl+X/C/V/Z) and the
// long session (clicks with keys after them, drags, undo and redo runs, dialogs opened
// with F1 pressed in them, the window keys, saves, short plays), over the composed song
// with the style editor forward. Each action is printed before it is done, so that the
// output of a run that fails or dies ends with the list that led there; the same seed
// on a fresh start makes the same choices.
#include <memory>

namespace random_walk {

enum class WEIGHTING { KEYS, SESSION };

struct SETTINGS {
    WEIGHTING weighting = WEIGHTING::KEYS;
    unsigned seed = 1;
    int actions = 100;
};

// The walk's settings from the environment its runner gives it (VORBEL_WALK=keys or
// session, VORBEL_WALK_SEED, VORBEL_WALK_ACTIONS); false when it gives none.
bool settings_from_environment(SETTINGS& settings);

class Walk {
public:
    explicit Walk(const SETTINGS& settings);
    ~Walk();
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // The song and its windows as the weighting starts from them.
    void set_up();
    // The next `count` actions (fewer at the walk's end), then a responsiveness probe.
    void run(int count);
    // The program alive and answering at the end, and the table of what the walk used.
    void finish();
    int done() const;

private:
    struct IMPL;
    std::unique_ptr<IMPL> m;
};

}  // namespace random_walk
