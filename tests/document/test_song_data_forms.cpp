// The rules of the Copy, Paste and Event Filter dialogs on their records, without a
// window: one-track rule, enabling, presets, what the clipboard offers per paste mode.
#include "core/document/CCopySongDataForm.h"
#include "core/document/CPasteSongDataForm.h"
#include "core/document/event_filter_presets.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Exercises the copy form, the paste form and the event filter presets straight on their settings
// records, with no window. A copy test writes fields, calls choose_preset and apply_rules, then
// reads back the fields that survived or asks enables() what may be used. A paste test fills a
// small clipboard song plus the copy record describing it, builds the form over both and calls
// update_enables, which returns the enable flags and also rewrites ticks in the settings. Most
// tests keep one form through several steps, so a later check depends on the fields left by the
// earlier ones.
int controllers_on(const EVENT_FILTER& f) {
    int n = 0;
    for (uint8_t c : f.controllers) n += c ? 1 : 0;
    return n;
}

// The inclusion fields that are set, by short name.
std::vector<std::string> included(const SONG_COPY_SETTINGS& s) {
    const std::pair<const char*, int32_t> fields[] = {
        {"properties", s.copy_all_track_properties}, {"mix", s.copy_only_track_mix},
        {"band", s.include_band_styles},             {"chords", s.include_chords},
        {"comments", s.include_comments},            {"keys", s.include_key_sigs},
        {"reserved", s.include_controller_context},  {"parts", s.include_part_names},
        {"progression", s.include_progression_styles}, {"tempo", s.include_tempo},
        {"times", s.include_time_sigs},              {"events", s.include_track_events},
        {"fills", s.include_drum_fills},             {"filter", s.use_event_filter},
    };
    std::vector<std::string> on;
    // The result follows the order of the table above, not the order in which fields were set, so
    // expected lists must be written in that same order.
    for (const auto& [name, value] : fields)
        if (value) on.emplace_back(name);
    return on;
}

}  // namespace

TEST(EventFilterPresets, EachReplacesTheWholeFilterAndThePromptNothing) {
    const std::vector<std::string> texts = event_filter_preset_texts();
    // With 22 texts the valid rows are 0 to 21, which makes 22, used further down, the first row
    // out of range.
    ASSERT_EQ(texts.size(), 22u);
    EXPECT_EQ(texts[0], "--- Click to select preset ---");
    EXPECT_EQ(texts[8], "Include band and patch change events");
    EXPECT_EQ(texts[21], "Include all after touch events");

    EVENT_FILTER f{};
    ASSERT_TRUE(apply_event_filter_preset(f, FILTER_PRESET_ALL_BUT_NOTES));
    // The unary plus turns the field into a plain int, so a failure prints a number instead of a
    // character and the macro binds to a temporary rather than to the field. 0xFE means each bit
    // but the lowest is set.
    EXPECT_EQ(+f.kinds, 0xFE) << "custom controllers and bender zones included";
    EXPECT_EQ(+f.program_kinds_lo, 0xFF);
    EXPECT_EQ(+f.program_kinds_hi, 0x7F);
    EXPECT_EQ(controllers_on(f), 128);
    // Both refused calls must leave the record untouched, so the whole of it is compared with this
    // copy rather than a few chosen fields.
    const EVENT_FILTER before = f;
    EXPECT_FALSE(apply_event_filter_preset(f, FILTER_PRESET_PROMPT));
    EXPECT_FALSE(apply_event_filter_preset(f, 22));
    EXPECT_EQ(std::memcmp(&f, &before, sizeof f), 0);
    // The filter is still full from the first preset, so the zeros checked below show that a
    // preset clears what it does not include instead of adding to it.
    ASSERT_TRUE(apply_event_filter_preset(f, FILTER_PRESET_ONLY_NOTES));
    EXPECT_EQ(+f.kinds, EF_NOTES);
    EXPECT_EQ(+f.program_kinds_lo | f.program_kinds_hi, 0);
    EXPECT_EQ(controllers_on(f), 0);

    ASSERT_TRUE(apply_event_filter_preset(f, 17));   // all mix and effects controllers
    EXPECT_EQ(+f.kinds, EF_PATCH | EF_CONTROLLERS);
    for (int c : {0, 1, 7, 10, 32, 91, 93}) EXPECT_EQ(+f.controllers[c], 1) << c;
    // The loop above proves that the seven listed controllers are on; a total of seven proves that
    // no other one is.
    EXPECT_EQ(controllers_on(f), 7);
}

TEST(CopyForm, PresetsSetTheirFieldsAndTheOneTrackRuleRunsAfter) {
    struct Case {
        int row;
        int32_t choice;
        std::vector<std::string> fields;
        int keep_times;
    };
    // Row 2 appears twice to show the track choice at work: over all tracks it gives twelve of the
    // fourteen fields, and for one track the same row is cut down to the track events.
    const Case cases[] = {
        {2, TRACK_CHOICE_ALL,
         {"properties", "band", "chords", "comments", "keys", "reserved", "parts", "progression", "tempo", "times",
          "events", "fills"},
         0},
        {2, TRACK_CHOICE_ONE, {"events"}, 0},   // "Everything" for one track
        {1, TRACK_CHOICE_ALL, {}, 1},
        {5, TRACK_CHOICE_SELECTED, {"properties", "reserved", "events"}, 1},
        {16, TRACK_CHOICE_ALL, {"chords", "comments", "parts"}, 1},
        {25, TRACK_CHOICE_SELECTED_EVENTS, {}, 1},
    };
    for (const Case& c : cases) {
        CCopySongDataForm form;
        form.settings.from = 480;
        form.settings.thru = 959;
        form.settings.track_scope = c.choice;
        form.settings.track_index = 3;
        // Mix and the event filter are ticked beforehand although no expected list contains them,
        // so each case also shows that old ticks are removed.
        form.settings.copy_only_track_mix = 1;
        form.settings.use_event_filter = 1;
        // The preset comes first and the rules second, as the rules narrow what the preset ticked
        // according to the track choice. In the second case that leaves only "events".
        form.choose_preset(c.row);
        form.apply_rules();
        EXPECT_EQ(included(form.settings), c.fields) << "row " << c.row << " choice " << c.choice;
        EXPECT_EQ(+form.settings.keep_times, c.keep_times) << "row " << c.row;
        EXPECT_EQ(+form.settings.from, 480) << "the range typed so far stays";
        EXPECT_EQ(+form.settings.thru, 959);
        EXPECT_EQ(+form.settings.track_scope, c.choice);
        EXPECT_EQ(+form.settings.is_set, 1);
    }
}

TEST(CopyForm, FilterPresetsAndThePromptRow) {
    CCopySongDataForm form;
    // Starts from a full filter so that the three rows below can be told apart: row 12 keeps all
    // 128 controllers, row 11 replaces them with two, and row 22 leaves none.
    apply_event_filter_preset(form.settings.event_filter, FILTER_PRESET_ALL_EVENTS);
    form.choose_preset(12);   // "Chords": the filter stays
    EXPECT_EQ(controllers_on(form.settings.event_filter), 128);
    form.choose_preset(11);   // "All bank and patch changes"
    EXPECT_EQ(included(form.settings), (std::vector<std::string>{"events", "filter"}));
    EXPECT_EQ(+form.settings.event_filter.kinds, 0x22);
    EXPECT_EQ(controllers_on(form.settings.event_filter), 2);
    EXPECT_EQ(+form.settings.event_filter.controllers[32], 1);
    form.choose_preset(22);   // "Progression composer changes": the filter is cleared
    EXPECT_EQ(+form.settings.event_filter.kinds, 0);
    EXPECT_EQ(controllers_on(form.settings.event_filter), 0);

    const SONG_COPY_SETTINGS before = form.settings;
    // The prompt row and the first row past the end are both ignored: the whole record, event
    // filter included, must stay as it was.
    form.choose_preset(CCopySongDataForm::PRESET_PROMPT);
    form.choose_preset(CCopySongDataForm::PRESET_COUNT);
    EXPECT_EQ(std::memcmp(&form.settings, &before, sizeof before), 0);
    EXPECT_EQ(CCopySongDataForm::preset_texts().size(), 26u);
}

TEST(CopyForm, EnablingFollowsTheChoiceTheHoleAndTheTrackEvents) {
    CCopySongDataForm form;
    // A reference into the form, so each write through it is seen by the next apply_rules or
    // enables call without handing the settings back.
    SONG_COPY_SETTINGS& s = form.settings;
    s.track_scope = TRACK_CHOICE_SELECTED_EVENTS;
    s.include_chords = s.adjust_loop = s.include_track_events = s.use_event_filter = 1;
    form.apply_rules();
    COPY_DIALOG_ENABLES e = form.enables();
    EXPECT_FALSE(e.from_thru);
    EXPECT_FALSE(e.delete_hole);
    EXPECT_FALSE(e.song_lists);
    EXPECT_FALSE(e.track_properties);
    // For selected events the rules change the record itself, not just the enable flags:
    // keep_times is forced to 1, and the chords and loop adjustment ticked above are cleared.
    EXPECT_EQ(+s.keep_times, 1);
    EXPECT_EQ(+s.include_chords | s.adjust_loop, 0);
    EXPECT_EQ(+s.use_event_filter, 1) << "track events and the filter are left alone";

    s.track_scope = TRACK_CHOICE_ALL;
    // The rules left this at 1 in the previous step, and adjusting is only enabled while it is 0,
    // so it is reset before the wider track choice is tried.
    s.keep_times = 0;
    form.apply_rules();
    e = form.enables();
    EXPECT_TRUE(e.from_thru && e.delete_hole && e.song_lists && e.adjust && e.edit_filter);
    s.keep_times = 1;   // "Delete hole" unticked
    // Calling enables() again without apply_rules is enough here, because it works from the
    // settings as they stand. The earlier result in e is a copy and does not follow.
    EXPECT_FALSE(form.enables().adjust);
    s.keep_times = 0;
    s.track_scope = TRACK_CHOICE_MIDI;
    EXPECT_FALSE(form.enables().adjust) << "only over all tracks";

    // The filter depends on track events: once they are unticked, apply_rules clears
    // use_event_filter, and neither the filter tick nor its edit button stays enabled.
    s.include_track_events = 0;
    form.apply_rules();
    EXPECT_EQ(+s.use_event_filter, 0);
    EXPECT_FALSE(form.enables().use_filter);
    EXPECT_FALSE(form.enables().edit_filter);

    // Properties and mix exclude each other, with the last one ticked winning. Unticking
    // properties does not bring mix back, so both may end up off.
    form.set_track_properties(true);
    form.set_track_mix(true);
    EXPECT_EQ(+s.copy_all_track_properties, 0);
    form.set_track_properties(true);
    EXPECT_EQ(+s.copy_only_track_mix, 0);
    form.set_track_properties(false);
    EXPECT_EQ(+s.copy_all_track_properties | s.copy_only_track_mix, 0);

    for (int mode : {SONG_DATA_COPY, SONG_DATA_CUT, SONG_DATA_DELETE}) {
        form.mode = mode;
        // The two groups are hidden in different modes, so Cut is the one mode that shows both:
        // Copy lacks hole and adjust, Delete lacks the track properties.
        EXPECT_EQ(form.shows_hole_and_adjust(), mode != SONG_DATA_COPY);
        EXPECT_EQ(form.shows_track_properties(), mode != SONG_DATA_DELETE);
    }
    EXPECT_STREQ(CCopySongDataForm::caption(SONG_DATA_CUT), "Cut");
}

namespace {

// A clipboard song as a copy leaves it, and the paste form over it.
struct PasteForm : ::testing::Test {
    CSong copied;
    SONG_COPY_SETTINGS copy{};

    // A part needs its flag in the copy record as well as data in the song, so the helper supplies
    // a real note along with the two flags.
    void add_track_events() {
        copied.m_tracks.get_at(2)->m_kind = TRACK_KIND_MIDI;
        copied.m_tracks.get_at(2)->m_event_list.append_event(0, EV_NOTE_ON, 60, 100, 60);
        copy.include_track_events = copy.copy_all_track_properties = 1;
    }
    void add_chords_and_keys() {
        copied.m_chord_list.append_event(0, EV_CHORD, 0, 1, 0);
        copied.m_key_sig_list.append_event(0, EV_KEY_SIG, 0, 0, 0);
        copy.include_chords = copy.include_key_sigs = 1;
    }
    // The parts that are ticked and enabled, in part order.
    static std::vector<int> ticked(CPasteSongDataForm& form, const PASTE_DIALOG_ENABLES& e) {
        std::vector<int> out;
        // The walk assumes that part numbers run without gaps from 0 to PASTE_PART_PART_NAMES; a
        // part numbered after that one would not be looked at.
        for (int p = 0; p <= PASTE_PART_PART_NAMES; ++p)
            if (CPasteSongDataForm::field(form.settings, PASTE_PART(p)) && e.part[p]) out.push_back(p);
        return out;
    }
};

}  // namespace

TEST_F(PasteForm, AChordsOnlyCopyOffersOnlyChordsAndNoDestination) {
    copy.include_chords = copy.include_tempo = 1;   // the copied range held no tempo change
    // Emptying the list leaves only the include_tempo flag, which must not be enough for the form
    // to offer tempo.
    copied.m_tempo_list.free_events();
    copied.m_chord_list.append_event(0, EV_CHORD, 0, 1, 0);
    CPasteSongDataForm form(copy, copied, false);
    form.settings.paste_mode = PASTE_OVERWRITE;
    // Ticks for parts this clipboard cannot supply. update_enables has to clear the tempo tick in
    // the record, not merely disable it.
    form.settings.paste_tempo = form.settings.paste_track_events = 1;
    const PASTE_DIALOG_ENABLES e = form.update_enables();
    EXPECT_EQ(ticked(form, e), std::vector<int>{PASTE_PART_CHORDS});
    EXPECT_EQ(+form.settings.paste_tempo, 0);
    EXPECT_FALSE(e.destination);
    EXPECT_FALSE(e.start_track) << "mirror";
}

TEST_F(PasteForm, TheModeDecidesTheTicksAndSwitchingBackRestoresThem) {
    add_track_events();
    add_chords_and_keys();
    CPasteSongDataForm form(copy, copied, false);
    form.settings.destination = PASTE_SEQUENTIAL;
    form.settings.paste_mode = PASTE_OVERWRITE;
    const std::vector<int> offered = {PASTE_PART_PROPERTIES, PASTE_PART_EVENTS, PASTE_PART_KEY_SIGS, PASTE_PART_CHORDS};
    PASTE_DIALOG_ENABLES e = form.update_enables();
    EXPECT_EQ(ticked(form, e), offered);
    EXPECT_TRUE(e.destination && e.start_track);

    // The untick does not outlive the mode changes: chords are off while sliding tracks, ticked
    // again for the plain slide, and part of the full offer again in overwrite mode.
    form.settings.paste_chords = 0;   // the user unticks, then changes the mode
    form.settings.paste_mode = PASTE_SLIDE_TRACKS;
    e = form.update_enables();
    EXPECT_EQ(ticked(form, e), (std::vector<int>{PASTE_PART_PROPERTIES, PASTE_PART_EVENTS}));
    for (int p : {PASTE_PART_CHORDS, PASTE_PART_KEY_SIGS, PASTE_PART_TEMPO, PASTE_PART_LINKED}) EXPECT_FALSE(e.part[p]) << p;

    form.settings.paste_mode = PASTE_SLIDE;   // key signatures never slide
    e = form.update_enables();
    EXPECT_EQ(ticked(form, e), (std::vector<int>{PASTE_PART_PROPERTIES, PASTE_PART_EVENTS, PASTE_PART_CHORDS}));
    EXPECT_EQ(+form.settings.paste_key_sigs, 0);

    form.settings.paste_mode = PASTE_OVERWRITE;
    // The argument is evaluated before ticked runs, so the form's settings are already updated
    // when ticked reads them through its reference.
    EXPECT_EQ(ticked(form, form.update_enables()), offered);
}

TEST_F(PasteForm, LinkedFollowsBandStylesAndFixedRepetitionsStayAtOne) {
    copied.m_band_style_list.append_band_style(0, 5);
    copy.include_band_styles = 1;
    // The last argument fixes the repetitions: the 7 set below is put back to 1 by before_show,
    // and the control stays disabled.
    CPasteSongDataForm form(copy, copied, true);
    form.settings.repetitions = 7;
    form.settings.paste_band_styles_linked = 0;
    form.before_show();
    EXPECT_EQ(+form.settings.repetitions, 1);
    PASTE_DIALOG_ENABLES e = form.update_enables();
    EXPECT_FALSE(e.repetitions);
    EXPECT_TRUE(e.part[PASTE_PART_LINKED]);
    EXPECT_EQ(+form.settings.paste_band_styles_linked, 0) << "its tick is the user's in overwrite mode";
    form.settings.paste_mode = PASTE_SLIDE;
    e = form.update_enables();
    EXPECT_EQ(+form.settings.paste_band_styles_linked, 1);
    // linked_enabled() answers from the current settings, so unticking band styles takes effect
    // without another update_enables.
    form.settings.paste_band_styles = 0;
    EXPECT_FALSE(form.linked_enabled());
}

TEST_F(PasteForm, OkNamesTheFirstFaultOnly) {
    CPasteSongDataForm form(copy, copied, false);
    struct Case {
        int destination, mode, repetitions;
        const char* text;
    };
    // The faults overlap on purpose. The first case breaks all three rules, the second two and the
    // third one, so each text shows which check comes first.
    for (const Case& c : {Case{-1, -1, 0, "You must choose a valid destination mode."},
                          Case{0, -1, 0, "You must choose a valid paste mode."},
                          Case{2, 3, 0, "You must choose at least one repetition."}, Case{1, 0, 1, ""}}) {
        form.settings.destination = c.destination;
        form.settings.paste_mode = c.mode;
        form.settings.repetitions = c.repetitions;
        // Ticked anew for each case, because after_read clears it whether the input is accepted or
        // refused.
        form.settings.paste_measure_line_breaks = 1;
        EXPECT_EQ(form.after_read(true), *c.text == 0);
        // The same form serves all cases, so the empty text expected last also shows that an
        // accepted read removes the previous message.
        EXPECT_EQ(form.error_text, c.text);
        EXPECT_EQ(+form.settings.paste_measure_line_breaks, 0);
    }
    EXPECT_EQ(CPasteSongDataForm::start_track_texts(copied).size(), 256u);
    EXPECT_EQ(CPasteSongDataForm::start_track_texts(copied)[0], "1. ");
}
