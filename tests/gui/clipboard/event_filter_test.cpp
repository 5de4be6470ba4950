// The Event Filter dialog on the caller's filter: the check boxes and the controller
// list, the presets, and Cancel.
#include "clipboard_fixture.h"
#include "gui/document/CEventFilterDlg.h"

#include <wx/listbox.h>

#include <cstring>

using namespace clipboard_test;

namespace {

// The selected rows as a vector, which compares directly with an expected list. Row and controller
// number are the same, and a disabled list still reports its selection.
std::vector<int> selected_rows(CEventFilterDlg* d) {
    wxArrayInt rows;
    d->item<wxListBox>(EF_CONTROLLER_LIST_ID)->GetSelections(rows);
    return std::vector<int>(rows.begin(), rows.end());
}

}  // namespace

TEST(EventFilterDialog, UncheckingControllersKeepsTheirFlags) {
    EVENT_FILTER filter{};
    // The bender zones bit and the program kinds have no box in the dialog. They are set here to
    // show that OK carries over what the user cannot see.
    filter.kinds = EF_NOTES | EF_CONTROLLERS | EF_BENDER_ZONES;
    filter.program_kinds_lo = 0x05;
    filter.controllers[7] = filter.controllers[10] = 1;
    bool ok = false;
    wxTEST_DIALOG(ok = edit_event_filter(filter, nullptr), Answering<CEventFilterDlg>([](CEventFilterDlg* d) {
                      EXPECT_EQ(d->GetTitle(), "Event Filter");
                      auto* list = d->item<wxListBox>(EF_CONTROLLER_LIST_ID);
                      EXPECT_EQ(list->GetCount(), 128u);
                      EXPECT_EQ(list->GetString(7), "7. Volume");
                      EXPECT_TRUE(ticked(d, EF_NOTES_ID));
                      EXPECT_FALSE(ticked(d, EF_PATCH_ID));
                      // The extra parentheses keep the comma inside the braces from splitting the
                      // macro's arguments.
                      EXPECT_EQ(selected_rows(d), (std::vector<int>{7, 10}));
                      // Unticking clears only the kind's bit. The list is disabled but keeps its
                      // rows, so ticking the box again would find the same choice.
                      tick(d, EF_CONTROLLERS_ID, false);
                      EXPECT_FALSE(list->IsEnabled());
                      EXPECT_EQ(selected_rows(d), (std::vector<int>{7, 10}));
                      tick(d, EF_PITCH_WHEEL_ID, true);
                      press(d, IDOK);
                      return d->GetReturnCode();
                  }));
    EXPECT_TRUE(ok);
    // Of the three starting bits, controllers went with its tick, pitch bend came with its own,
    // and notes and bender zones stayed.
    EXPECT_EQ(filter.kinds, EF_NOTES | EF_PITCH_BEND | EF_BENDER_ZONES) << "bits without a box stay";
    EXPECT_EQ(filter.program_kinds_lo, 0x05);
    EXPECT_EQ(filter.controllers[7] + filter.controllers[10], 2);
}

TEST(EventFilterDialog, PresetsReplaceTheFilterAndCancelLeavesTheCallers) {
    EVENT_FILTER filter{};
    filter.kinds = EF_PATCH;
    const EVENT_FILTER before = filter;
    wxTEST_DIALOG(edit_event_filter(filter, nullptr), Answering<CEventFilterDlg>([](CEventFilterDlg* d) {
                      // The answer runs in place of the modal loop, and a window must be shown to
                      // take the focus.
                      d->Show();   // for the keyboard focus
                      auto* presets = d->item<CColorComboBox>(EF_PRESETS_ID);
                      auto focus_on_notes = [d] {
                          // Focus may arrive only with later events, so this waits for it and
                          // returns whether it came.
                          return gui_test::pump_until([d] { return wxWindow::FindFocus() == d->find_item(EF_NOTES_ID); });
                      };
                      EXPECT_EQ(presets->GetCount(), 22u);
                      EXPECT_EQ(presets->GetSelection(), 0);
                      choose(d, EF_PRESETS_ID, 4);   // everything except notes
                      EXPECT_EQ(d->m_filter.kinds, 0xFE);
                      EXPECT_EQ(d->m_filter.program_kinds_hi, 0x7F);
                      EXPECT_FALSE(ticked(d, EF_NOTES_ID));
                      EXPECT_TRUE(ticked(d, EF_CONTROLLERS_ID));
                      EXPECT_EQ(selected_rows(d).size(), 128u);
                      EXPECT_EQ(presets->GetSelection(), 0) << "back to its first item";
                      EXPECT_TRUE(focus_on_notes());

                      choose(d, EF_PRESETS_ID, 3);   // only notes clears what no box shows
                      EXPECT_EQ(d->m_filter.kinds, EF_NOTES);
                      // A preset replaces the whole filter, so the program kinds go as well, while
                      // working the boxes leaves them alone.
                      EXPECT_EQ(d->m_filter.program_kinds_lo | d->m_filter.program_kinds_hi, 0);
                      EXPECT_TRUE(selected_rows(d).empty());
                      EXPECT_FALSE(d->find_item(EF_CONTROLLER_LIST_ID)->IsEnabled());

                      // A tick and a focus that differ from what the last preset left, so a preset
                      // applied again by mistake would show. The tick is not in m_filter yet: its
                      // kinds still read only notes below, while the box stays ticked. The focus
                      // goes back to the notes box even for the header item.
                      tick(d, EF_KEY_AFTERTOUCH_ID, true);
                      d->find_item(EF_PATCH_ID)->SetFocus();
                      EXPECT_TRUE(gui_test::pump_until([d] { return wxWindow::FindFocus() == d->find_item(EF_PATCH_ID); }));
                      choose(d, EF_PRESETS_ID, 0);   // the header item changes nothing
                      EXPECT_EQ(d->m_filter.kinds, EF_NOTES);
                      EXPECT_TRUE(ticked(d, EF_KEY_AFTERTOUCH_ID));
                      EXPECT_TRUE(focus_on_notes());
                      d->Hide();
                      return IDCANCEL;
                  }));
    // The presets changed the dialog's own m_filter; after Cancel the caller's filter must match
    // its copy byte for byte.
    EXPECT_EQ(std::memcmp(&filter, &before, sizeof filter), 0);
}
