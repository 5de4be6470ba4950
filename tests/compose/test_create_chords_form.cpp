/*
 * Moves settings between a CREATE_CHORDS_SETTINGS record and the texts, rows and flags a user
 * edits, and checks both directions. The form works on the caller's record: load() fills the
 * controls from it and store() writes them back, while select_all() changes it at once. Each test
 * starts with a new song that has two named tracks and one late note.
 */
#include "core/base/settings_values.h"
#include "core/compose/CCreateChordsForm.h"
#include "core/compose/create_chords_command.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"

#include <gtest/gtest.h>

namespace {

class CreateChordsFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_settings_values = SETTINGS_VALUES{};
        m_song.find_track_by_id(1)->m_name = "Piano";
        m_song.find_track_by_id(2)->m_name = "Bass";
        m_song.find_track_by_id(2)->m_event_list.append_event(1919, 0x90, 40, 100, 1);
    }
    CSong m_song;
};

TEST_F(CreateChordsFormTest, LoadsAndStoresTheSettings) {
    CREATE_CHORDS_SETTINGS settings;
    settings.from = 480;
    settings.thru = 959;
    settings.chord_track_ids = {1, 3};
    settings.root_method = 2;
    settings.bass_track_id = 2;
    settings.chord_low = 48;
    settings.bass_high = 59;
    CCreateChordsForm form(m_song, settings);
    EXPECT_EQ(form.m_track_rows[0], "1: Piano");
    EXPECT_EQ(form.m_track_rows[1], "2: Bass");
    form.load();
    // Clock 480 opens measure 2. Clock 959 is 479 further: three beats of 120 and 119 clocks,
    // hence 2.4.119.
    EXPECT_EQ(form.m_from_text, "2.1.000");
    EXPECT_EQ(form.m_thru_text, "2.4.119");
    EXPECT_TRUE(form.m_track_selected[0]);
    EXPECT_FALSE(form.m_track_selected[1]);
    EXPECT_TRUE(form.m_track_selected[2]);
    EXPECT_EQ(form.m_bass_row, 1);
    EXPECT_TRUE(form.bass_controls_visible());

    // The user edits: a new range, other tracks, no root method, a bad note name.
    form.m_from_text = "3.1.000";
    form.m_chord_low = "E3";
    form.m_chord_high = "--";
    form.m_track_selected.assign(form.m_track_selected.size(), false);
    form.m_track_selected[1] = true;
    form.m_root_method = -1;
    form.m_notes_required = 40;
    form.m_bass_row = -1;
    // Nothing is written until this call. Values out of range are pulled in, such as 40 required
    // notes to 12, but a start after the end is stored as it is.
    form.store();
    EXPECT_EQ(settings.from, 960u);
    EXPECT_EQ(settings.thru, 959u);
    EXPECT_EQ(settings.chord_low, 40);
    EXPECT_EQ(settings.chord_high, 127);  // unreadable: kept
    EXPECT_EQ(settings.bass_high, 59);
    EXPECT_EQ(settings.chord_track_ids, (std::vector<uint32_t>{2}));
    EXPECT_EQ(settings.root_method, 1);
    EXPECT_EQ(settings.notes_required, 12);
    EXPECT_EQ(settings.bass_track_id, 1u);  // no row: the first track
}

TEST_F(CreateChordsFormTest, AllAndRootMethod) {
    CREATE_CHORDS_SETTINGS settings;
    settings.from = 480;
    settings.thru = 600;
    settings.bass_track_id = 9999;  // gone: the combo shows the first track
    CCreateChordsForm form(m_song, settings);
    form.load();
    EXPECT_EQ(form.m_bass_row, 0);
    EXPECT_FALSE(form.bass_controls_visible());
    // Updates the record and the text together, so no store() is needed before the checks.
    form.select_all();
    EXPECT_EQ(settings.from, 0u);
    EXPECT_EQ(settings.thru, create_chords_last_clock(m_song));   // where the last notes end
    EXPECT_EQ(form.m_from_text, "1.1.000");
    form.set_root_method(2);
    EXPECT_TRUE(form.bass_controls_visible());
    EXPECT_EQ(settings.root_method, 2);
}

}  // namespace
