// One step of the popup spin arrows on an edit's number or note name.
#include "core/model/spin_steps.h"

#include <gtest/gtest.h>

namespace {

SPIN_FIELD field(int mode, int min, int max) {
    SPIN_FIELD f;
    f.mode = mode;
    f.min = min;
    f.max = max;
    return f;
}

TEST(SpinSteps, NumbersStayInTheirRange) {
    // The step is added to the number as typed and the sum is then held between 0 and 100: -7 + 10
    // gives 3, where limiting the text first would give 10. Reading stops at the first character
    // that does not fit, and text without a number counts as 0.
    const SPIN_FIELD percent = field(SPIN_MODE_NUMBER, 0, 100);
    const struct {
        const char* text;
        int step;
        const char* result;
    } cases[] = {
        {"0", -1, "0"},       {"98", 5, "100"},    {"50", 5, "55"},   {"", 1, "1"},   {"abc", 5, "5"},
        {"  -7x", 10, "3"},   {"-40", -1, "0"},    {"99999999999999999999999", -5, "100"},
        {"7 apples", 1, "8"},
    };
    for (const auto& c : cases) {
        std::string out;
        ASSERT_TRUE(spin_step_text(percent, c.text, c.step, out));
        EXPECT_EQ(out, c.result) << '"' << c.text << "\" " << c.step;
    }
    // Only the first 64 characters are read.
    std::string out;
    // The 64 spaces use up the part that is read, so the 12 behind them is ignored and the result
    // is 0 + 1, not 13.
    ASSERT_TRUE(spin_step_text(field(SPIN_MODE_NUMBER, -32767, 32767), std::string(64, ' ') + "12", 1, out));
    EXPECT_EQ(out, "1");
}

TEST(SpinSteps, NoteNamesFromC5AndOtherModesLeaveTheText) {
    // C5 is note 60, so the typed number 60 plus 2 gives D5. Unreadable text starts from C5, and
    // G10, note 127, cannot go higher.
    const SPIN_FIELD notes = field(SPIN_MODE_NOTE, 0, 127);
    const struct {
        const char* text;
        int step;
        const char* result;
    } cases[] = {
        {"C5", 1, "C#5"}, {"C5", -12, "C4"}, {"Eb3", 1, "E3"}, {"???", 1, "C#5"},
        {"G10", 12, "G10"}, {"C0", -1, "C0"}, {"60", 2, "D5"},
    };
    for (const auto& c : cases) {
        std::string out;
        ASSERT_TRUE(spin_step_text(notes, c.text, c.step, out));
        EXPECT_EQ(out, c.result) << '"' << c.text << "\" " << c.step;
    }
    std::string out = "unchanged";
    EXPECT_FALSE(spin_step_text(field(1, 0, 10), "5", 1, out));
    EXPECT_EQ(out, "unchanged");
}

}  // namespace
