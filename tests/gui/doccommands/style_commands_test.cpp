// The Styles menu's document commands: drum fills of the current measure, the two
// composer switches, progression composer styles, unused band styles and the chord
// voicing refresh, run as the menus run them.
#include "doc_fixture.h"
#include "core/document/CUndoManager.h"
#include "core/styles/progression_settings.h"

#include <cstring>

namespace {

class StyleCommands : public SongDocTest {
protected:
    void SetUp() override {
        SongDocTest::SetUp();
        // A fixed limit of 20480 KB keeps the undo counts and names checked below independent of
        // the limit the run starts with.
        doc->get_undo_manager()->m_limit_kb = 20480;
        // Clears the modified mark left by the set-up, so a later IsModified reflects only the
        // commands of the test.
        doc->Modify(false);
    }
    CUndoManager& undo() { return *doc->get_undo_manager(); }
    // Asks the state of each drum fill item in turn and returns the first that is checked, or 0 if
    // none is.
    int checked_fill() {
        for (int c : {cmd::NO_DRUM_FILL, cmd::FULL_MEASURE_DRUM_FILL, cmd::HALF_MEASURE_DRUM_FILL,
                      cmd::WHOLE_NOTE_DRUM_FILL, cmd::HALF_NOTE_DRUM_FILL, cmd::QUARTER_NOTE_DRUM_FILL,
                      cmd::CUSTOM_LENGTH_DRUM_FILL})
            if (state(c).checked) return c;
        return 0;
    }
    CMeasureItemEventList& progressions() { return song().m_progression_style_list.items(); }
    const EVENT32& progression(uint32_t i) { return progressions()[i]; }
};

}  // namespace

TEST_F(StyleCommands, DrumFillOfTheCurrentMeasure) {
    // Measure 2 covers clocks 480 to 959. A position inside it, not on its start, shows that the
    // fill is stored at the start of the measure: 480, not 600.
    song().set_current_clocks_quiet(600);   // measure 2
    EXPECT_EQ(checked_fill(), cmd::NO_DRUM_FILL);

    run(cmd::HALF_NOTE_DRUM_FILL);
    const EVENT32* fill = song().get_drum_fill_at(600);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->clocks, 480u);
    EXPECT_EQ(fill->data1, DRUM_FILL_CLOCKS);
    // A quarter note is 120 clocks, so the half note fill is 240 long.
    EXPECT_EQ(song().get_drum_fill_length(fill, nullptr, false), 240u);
    EXPECT_EQ(undo().undo_name(), "Half Note Drum Fill");
    EXPECT_EQ(checked_fill(), cmd::HALF_NOTE_DRUM_FILL);
    EXPECT_EQ(state(cmd::CUSTOM_LENGTH_DRUM_FILL).text, "Custom Length Drum Fill...");

    // A custom length of a whole note is shown as the whole note item; another shows its length.
    std::vector<unsigned> answers = {480, 300, 0};
    // Takes the place of the length dialog and hands out the prepared answers in order: 480, 300,
    // then 0 for Cancel. The proposed length is checked on each call and stays 240 even when the
    // fill in place is 480 or 300 long.
    g_doc_command_hooks.enter_clocks = [&](unsigned initial, const std::string& title, const std::string& prompt,
                                           int) {
        EXPECT_EQ(initial, 240u);
        EXPECT_EQ(title, "Custom Length Drum Fill");
        EXPECT_EQ(prompt, "Enter drum fill length or click to choose:");
        const unsigned a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    run(cmd::CUSTOM_LENGTH_DRUM_FILL);
    EXPECT_EQ(checked_fill(), cmd::WHOLE_NOTE_DRUM_FILL);
    run(cmd::CUSTOM_LENGTH_DRUM_FILL);
    EXPECT_EQ(checked_fill(), cmd::CUSTOM_LENGTH_DRUM_FILL);
    EXPECT_EQ(state(cmd::CUSTOM_LENGTH_DRUM_FILL).text, "Custom Length Drum Fill (300 clocks)...");
    EXPECT_EQ(undo().undo_name(), "Custom Length Drum Fill");

    // Cancel leaves the song and the undo list.
    const int items = undo().undo_count();
    run(cmd::CUSTOM_LENGTH_DRUM_FILL);
    EXPECT_EQ(undo().undo_count(), items);
    // The fill must still have the 300 clocks of the last accepted answer.
    EXPECT_EQ(song().get_drum_fill_length(song().get_drum_fill_at(600), nullptr, false), 300u);

    run(cmd::FULL_MEASURE_DRUM_FILL);
    EXPECT_EQ(checked_fill(), cmd::FULL_MEASURE_DRUM_FILL);
    run(cmd::NO_DRUM_FILL);
    // No Drum Fill removes the item instead of storing one of length 0, so the lookup finds
    // nothing.
    EXPECT_EQ(song().get_drum_fill_at(600), nullptr);
    EXPECT_EQ(checked_fill(), cmd::NO_DRUM_FILL);
    EXPECT_EQ(undo().undo_name(), "No Drum Fill");
    EXPECT_EQ(state(cmd::CUSTOM_LENGTH_DRUM_FILL).enabled, true);
}

TEST_F(StyleCommands, ComposerSwitchesMarkTheSongModifiedWithoutUndo) {
    song().m_drum_fills_enabled = 1;
    song().m_progression_composer_enabled = 1;
    // The two items read their switches in opposite ways: the first is checked while its switch is
    // 0, the second while its switch is 1. Running each command flips its switch, so both end at 0
    // with opposite check marks.
    EXPECT_FALSE(state(cmd::DISABLE_DRUM_FILL_COMPOSER).checked);
    EXPECT_TRUE(state(cmd::ENABLE_PROGRESSION_COMPOSER).checked);
    run(cmd::DISABLE_DRUM_FILL_COMPOSER);
    run(cmd::ENABLE_PROGRESSION_COMPOSER);
    EXPECT_EQ(song().m_drum_fills_enabled, 0u);
    EXPECT_EQ(song().m_progression_composer_enabled, 0u);
    EXPECT_TRUE(state(cmd::DISABLE_DRUM_FILL_COMPOSER).checked);
    EXPECT_FALSE(state(cmd::ENABLE_PROGRESSION_COMPOSER).checked);
    EXPECT_EQ(undo().undo_count(), 0);
    EXPECT_TRUE(doc->IsModified()) << "a changed song must not close without the save question";
}

TEST_F(StyleCommands, ProgressionModesOnlyTheStartItem) {
    song().m_progression_style_list.remove_all();
    EXPECT_FALSE(state(cmd::SET_ALL_PROGRESSIONS_TO_KEEP).enabled) << "an empty list has nothing to set";
    song().m_progression_style_list.add_style(0, &g_new_progression, false);
    ASSERT_EQ(progressions().count(), 2u);   // the start item and End Of Track
    EXPECT_TRUE(state(cmd::SET_ALL_PROGRESSIONS_TO_KEEP).enabled);
    EXPECT_TRUE(state(cmd::SET_PROGRESSION_TO_COMPOSE).checked);
    run(cmd::SET_ALL_PROGRESSIONS_TO_KEEP);
    // Bit 0 of flags holds the mode: 1 is keep, 0 is compose.
    EXPECT_EQ(progression(0).flags & 1, 1);
    // Setting all items must leave the closing End Of Track event in place.
    EXPECT_EQ(progression(1).status, EV_END_OF_TRACK);
    EXPECT_EQ(undo().undo_name(), "Set All Progression Composers to Keep");
    EXPECT_TRUE(state(cmd::SET_PROGRESSION_TO_KEEP).checked);

    // The single commands act on the style in effect at the current position, here the start item.
    run(cmd::SET_PROGRESSION_TO_COMPOSE);
    EXPECT_EQ(progression(0).flags & 1, 0);
    EXPECT_EQ(undo().undo_name(), "Set Progression Composer to Compose");
    run(cmd::SET_PROGRESSION_TO_KEEP);
    EXPECT_EQ(progression(0).flags & 1, 1);
}

TEST_F(StyleCommands, AddAtAMeasureThatStartsOneReplacesIt) {
    // Differs from the default only in its name, which is enough for the byte comparison below to
    // tell a replaced record from one left alone.
    PROGRESSION_SETTINGS old = g_new_progression;
    set_progression_name(old, "Old");
    song().m_progression_style_list.remove_all();
    song().m_progression_style_list.add_style(0, &g_new_progression, false);
    song().m_progression_style_list.insert_style(960, &old, true);
    // Counts the start item, the one at 960 and End Of Track. The later checks are relative to
    // this number.
    const uint32_t count = progressions().count();
    g_doc_command_hooks.add_progression_style = nullptr;
    EXPECT_FALSE(state(cmd::ADD_PROGRESSION_STYLE).enabled) << "without its dialog";

    std::vector<uint32_t> edited;
    g_doc_command_hooks.add_progression_style = [](CVorbelDoc*, std::string& position, std::string& preset) {
        // 3.2.000 is clock 2 * 480 + 120 = 1080, which goes back to 960, where a style already
        // starts. The empty preset name selects the default settings.
        position = "3.2.000";   // inside measure 3: moved to its start
        preset.clear();
        return true;
    };
    // Stores the clock of every style the command opens for editing, so the test can see that
    // adding leads straight to the editor at the new item.
    g_doc_command_hooks.edit_progression_style = [&](CVorbelDoc*, uint32_t clock) { edited.push_back(clock); };
    run(cmd::ADD_PROGRESSION_STYLE);
    ASSERT_EQ(progressions().count(), count) << "no second item at the measure";
    const EVENT32& item = progression(1);
    EXPECT_EQ(item.clocks, 960u);
    EXPECT_EQ(item.flags & 1, 0) << "set to compose";
    const PROGRESSION_RECORD* record = song().m_progression_style_list.record_of(item);
    ASSERT_NE(record, nullptr);
    // Compares the whole record, so anything left of the old style, even its name, fails the test.
    EXPECT_EQ(std::memcmp(record->data(), &g_new_progression, sizeof g_new_progression), 0);
    EXPECT_EQ(song().get_current_clocks(), 960u);
    EXPECT_EQ(edited, std::vector<uint32_t>{960});
    EXPECT_EQ(undo().undo_name(), "Add Progression Composer Style");

    // Elsewhere a new item is added.
    g_doc_command_hooks.add_progression_style = [](CVorbelDoc*, std::string& position, std::string&) {
        // A bare measure number means its first clock: 4 * 480 = 1920. No style starts there, so
        // the count grows by one.
        position = "5";
        return true;
    };
    run(cmd::ADD_PROGRESSION_STYLE);
    EXPECT_EQ(progressions().count(), count + 1);
    EXPECT_EQ(progression(2).clocks, 1920u);

    // A preset file that cannot be read is reported and changes nothing.
    test::TempDir dir;
    test::write_file(dir / "Broken.prog", "not a preset");
    // The hook accepts with a file that exists but holds no preset, so the failure comes from
    // reading it. One message appears, and neither the styles nor the undo list may change.
    g_doc_command_hooks.add_progression_style = [&dir](CVorbelDoc*, std::string& position, std::string& preset) {
        position = "7";
        preset = (dir / "Broken.prog").string();
        return true;
    };
    const int items = undo().undo_count();
    {
        test::BoxRecorder boxes;
        run(cmd::ADD_PROGRESSION_STYLE);
        EXPECT_EQ(boxes.boxes.size(), 1u);
    }
    EXPECT_EQ(progressions().count(), count + 1);
    EXPECT_EQ(undo().undo_count(), items);

    // Delete asks about the item in effect at the position.
    song().set_current_clocks_quiet(2000);
    // Clock 2000 is 5.1.080, inside measure 5. The style in effect there starts at 1920, so the
    // question must name 5.1.000 and not the position itself.
    test::BoxRecorder yes(IDYES);
    run(cmd::DELETE_PROGRESSION_STYLE);
    ASSERT_FALSE(yes.boxes.empty());
    EXPECT_EQ(yes.boxes.back().text, "Delete the current progression composer style at 5.1.000?");
    // Takes away the style added at measure 5, which brings the count back to its first value.
    EXPECT_EQ(progressions().count(), count);
    EXPECT_EQ(undo().undo_name(), "Delete Progression Composer Style");
}

TEST_F(StyleCommands, RemoveUnusedBandStylesAndRefreshChordVoicingsAsk) {
    CSong& s = song();
    while (s.m_isr_song->band_style_count() > 0) ASSERT_EQ(s.delete_band_style(0), 0);
    s.m_band_style_list.free_events();
    EXPECT_FALSE(state(cmd::REMOVE_UNUSED_BAND_STYLES).enabled);
    ASSERT_EQ(s.add_band_styles(2), 0);
    // Only the second of the two styles is used by the song, which leaves the first as the one to
    // remove.
    s.m_band_style_list.append_band_style(0, s.m_isr_song->band_styles[1].id);
    EXPECT_TRUE(state(cmd::REMOVE_UNUSED_BAND_STYLES).enabled);
    {
        // Answers No to the question, after which both styles must still be there.
        test::BoxRecorder no(IDNO);
        run(cmd::REMOVE_UNUSED_BAND_STYLES);
        ASSERT_EQ(no.boxes.size(), 1u);
        EXPECT_EQ(no.boxes[0].text, "This will remove all unused band styles from your song.\n\nContinue?");
        EXPECT_EQ(no.boxes[0].default_button, IDYES);
        EXPECT_EQ(s.m_isr_song->band_style_count(), 2);
    }
    {
        test::BoxRecorder yes(IDYES);
        run(cmd::REMOVE_UNUSED_BAND_STYLES);
        EXPECT_EQ(s.m_isr_song->band_style_count(), 1);
        EXPECT_EQ(undo().undo_name(), "Remove Unused Band Styles");
        // Undo must bring back the removed style itself, not only the list of where styles are
        // used.
        undo().undo();
        EXPECT_EQ(s.m_isr_song->band_style_count(), 2);
    }
    // Answered No, so the test checks only the wording and the default button, which is No here
    // but Yes for removing styles.
    test::BoxRecorder no(IDNO);
    run(cmd::REFRESH_CHORD_VOICINGS);
    ASSERT_EQ(no.boxes.size(), 1u);
    EXPECT_EQ(no.boxes[0].text, "Refresh all chord voicing tables from disk?");
    EXPECT_EQ(no.boxes[0].default_button, IDNO);
}
