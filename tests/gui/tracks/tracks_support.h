#pragma once
// What the tracks view tests share: a song in its tracks window, real input on the grid,
// the engine's outputs on the loopback ports, and the screen's picture of a window.
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

class CGridCell;
class CSong;
class CSongTrack;
class CTracksGrid;
class CTracksView;
class CVorbelDoc;
class wxTextCtrl;

namespace tracks_test {

CTracksView* tracks_view(CVorbelDoc* doc);

// The engine's first `count` outputs open on the loopback ports (closed at the end),
// their taps cleared.
class LoopbackOutputs {
public:
    explicit LoopbackOutputs(int count = 2);
    ~LoopbackOutputs();
    LoopbackOutputs(const LoopbackOutputs&) = delete;
    LoopbackOutputs& operator=(const LoopbackOutputs&) = delete;
    // The short messages sent on an output since the last clear.
    static std::vector<std::uint32_t> sent(int port);
    static void clear();

private:
    int m_count;
};

// A new empty song in its tracks window, made active; closed unsaved at the end.
class TracksWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CSong& song();
    CSongTrack& track(int row);
    // A MIDI track at the row on a port and channel, with one note.
    CSongTrack& midi_track(int row, int port, int channel);
    // Makes the cell current as a click would, without input.
    void go_to(int row, int type);
    int column_of(int type) const;
    CGridCell* cell(int row, int type) const;
    // A typed character and a key press, as the toolkit delivers them to the grid.
    void type(const std::string& text);
    void key(int key_code);
    wxTextCtrl* open_edit() const;
    // A press on a cell with modifier keys (left or right button).
    void press(int row, int type, bool ctrl = false, bool shift = false, bool alt = false, bool right = false);

    CVorbelDoc* doc = nullptr;
    CTracksView* view = nullptr;
    CTracksGrid* grid = nullptr;
    // Set by fixtures about the windows that commands open: the song starts with its
    // tracks window alone, as with the setting that opens the chord sheet switched off.
    bool tracks_window_alone = false;

private:
    int m_saved_always_open = 1;
};

// The screen's picture of a window, saved as "<name>.png" in $VORBEL_SCREENSHOT_DIR.
void keep_screenshot(wxWindow* window, const std::string& name);

}  // namespace tracks_test
