// The progression style form's rules without a window: time signature texts, the
// name's length, preset file names, and the record of the item at a clock.
#include "core/document/progression_style_form.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

// Covers the rules of the progression style form that need no window, by calling its functions
// directly on texts, a settings record or a song. The first three tests turn typed text into a
// number, a stored name and a file path. The last two work on records: one writes through the
// slider table's member pointers, the other looks up a style item by its clock.
TEST(ProgressionForm, TimeSignatureTextsOfZeroOrNothingStoreFour) {
    const std::pair<const char*, int> cases[] = {{"0", 4}, {"", 4}, {"x", 4}, {"3", 3}, {"19", 19}, {"16", 16}};
    for (const auto& [text, value] : cases) EXPECT_EQ(time_sig_text_value(text), value) << text;
}

TEST(ProgressionForm, NamesAreCutTo63BytesAtACharacterBoundary) {
    PROGRESSION_SETTINGS p{};
    std::string name(62, 'a');
    name += "\xC3\xA9xyz";   // é takes bytes 62 and 63
    // The limit of 63 bytes would keep 62 letters and half of the two-byte character, so the whole
    // character goes and 62 bytes stay.
    set_progression_name(p, name);
    EXPECT_STREQ(p.name, std::string(62, 'a').c_str());
    set_progression_name(p, "Ballad");
    EXPECT_STREQ(p.name, "Ballad");
}

TEST(ProgressionForm, PresetNamesBecomeOneSafeFileInTheFolder) {
    EXPECT_EQ(progression_preset_path("/p/", "  Smooth  "), "/p/Smooth.prog");
    EXPECT_EQ(progression_preset_path("/p", "Smooth"), "/p/Smooth.prog");
    const std::string escaped = progression_preset_path("/p/", "../../etc/x");
    EXPECT_EQ(escaped.rfind("/p/", 0), 0u);
    EXPECT_EQ(escaped.find('/', 3), std::string::npos);
    EXPECT_EQ(escaped.find(".."), std::string::npos);
}

TEST(ProgressionForm, EverySliderEditsItsOwnField) {
    std::set<int> ids;
    PROGRESSION_SETTINGS p{};
    for (const PROGRESSION_SLIDER& s : progression_sliders()) {
        ids.insert(s.id);
        p.*s.field = 1;
    }
    EXPECT_EQ(ids.size(), progression_sliders().size());
    int set = 0;
    // With each edited field at 1, the bytes add up to the number of sliders; two sliders sharing
    // a field would make the sum one short.
    for (std::size_t i = 0; i < sizeof p; ++i) set += reinterpret_cast<const uint8_t*>(&p)[i];
    EXPECT_EQ(set, static_cast<int>(progression_sliders().size()));
}

TEST(ProgressionForm, TheRecordIsThatOfTheItemExactlyAtTheClock) {
    CSong song;
    CProgressionEventList& styles = song.m_progression_style_list;
    styles.items().ensure_start_item();
    PROGRESSION_SETTINGS p = g_new_progression;
    p.jazz_weight = 33;
    styles.insert_style(960, &p, false);
    ASSERT_NE(progression_settings_at(song, 960), nullptr);
    EXPECT_EQ(progression_settings_at(song, 960)->jazz_weight, 33);
    // The start item comes before 900, but a lookup needs an item that begins exactly there.
    EXPECT_EQ(progression_settings_at(song, 900), nullptr);
    EXPECT_EQ(progression_item_time_text(song, 960).rfind("Time: ", 0), 0u);
    EXPECT_NE(progression_item_time_text(song, 960).find(" to end"), std::string::npos);
}
