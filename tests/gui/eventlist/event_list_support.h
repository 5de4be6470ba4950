#pragma once
// What the event list editor tests share: a song whose first track is current in its
// tracks window, the editor opened on it through View > Event List, and real input on
// the editor's grid.
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CEventList;
class CEventListEditView;
class CEventListGrid;
class CGridCell;
class CSong;
class CSongTrack;
class CVorbelDoc;
class wxTextCtrl;
struct EVENT32;

namespace eventlist_test {

EVENT32 event(std::uint32_t clocks, std::uint8_t status, std::uint8_t d1 = 60, std::uint8_t d2 = 100,
              std::uint16_t dur = 60);

class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CSong& song();
    CSongTrack& track(int row = 0);
    CEventList& list() const;
    // Runs View > Event List (as the menu does), when it is enabled; the editor shown.
    CEventListEditView* run_view_event_list();
    void open_editor();
    // The editor's views of the song.
    int editor_count() const;

    void go_to(int row, int type);
    int column_of(int type) const;
    CGridCell* cell(int row, int type) const;
    void type(const std::string& text);
    void key(int key_code, bool ctrl = false);
    wxTextCtrl* open_edit() const;
    void press(int row, int type, bool ctrl = false, bool shift = false, bool right = false);
    // (clocks, status, data1) of every event, the End Of Track included.
    std::vector<std::vector<int>> shape() const;

    CVorbelDoc* doc = nullptr;
    CEventListEditView* view = nullptr;
    CEventListGrid* grid = nullptr;
};

}  // namespace eventlist_test
