#include "core/styleeditor/transition_settings.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Each control shows a field of its own: storing a distinct value through every
// control and reading them back finds any two sharing a field.
TEST(TransitionSettings, EveryControlKeepsItsOwnField) {
    MUSICIAN_STYLE m{};
    std::uint8_t v = 1;
    for (const TRANS_SLIDER& s : transition_sliders()) m.*s.field = v++;
    v = 1;
    for (const TRANS_SLIDER& s : transition_sliders()) EXPECT_EQ(m.*s.field, v++) << s.label;
    std::uint32_t n = 1000;
    for (const TRANS_EDIT& e : transition_edits()) set_transition_edit_value(m, e, n++);
    n = 1000;
    for (const TRANS_EDIT& e : transition_edits())
        EXPECT_EQ(transition_edit_value(m, e), e.field ? n++ : (n++ & 0xFF)) << e.label;

    std::set<int> ids;
    int percent = 0;
    for (const TRANS_SLIDER& s : transition_sliders()) {
        ids.insert(s.id);
        percent += s.percent;
    }
    EXPECT_EQ(ids.size(), 16u);
    EXPECT_EQ(percent, 8);
}

}  // namespace
