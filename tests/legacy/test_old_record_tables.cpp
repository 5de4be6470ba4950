// The tables of the old band style and composer records, row by row against the
// published lists: style patch renames with their drum-fill flags, and the code maps.
#include "core/legacy/old_style_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

// The character goes through unsigned char because toupper is undefined for negative values other
// than EOF.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

TEST(OldRecordTables, StylePatchRenamesRowByRow) {
    // Stored name first, new name second. A match in wording between the old and new name is no
    // guide: "Synth Bass 1" becomes a slap bass.
    const std::vector<std::pair<std::string, std::string>> instruments = {
        {"Slap Bass 1", "Slap Bass (percussive)"},       {"Synth Bass 1", "Slap Bass (smooth)"},
        {"Synth Bass 2", "Synth Bass (smooth)"},         {"Acoustic Grand", "Acoustic Grand Piano"},
        {"Electric Piano", "Electric Piano (rhodes)"},   {"Chorused Electric Piano", "Electric Piano (chorused)"},
        {"Nylon String", "Acoustic Guitar (nylon)"},     {"Steel String", "Acoustic Guitar (steel)"},
        {"Clean Electric", "Electric Guitar (clean)"},   {"Jazz Electric", "Electric Guitar (jazz)"},
        {"String Ensemble", "Strings (fast attack)"},
    };
    // These names have no second column because they all turn into the same kit name.
    const std::vector<std::string> drums = {
        "Bell Tree", "Cabasa", "Castanets", "Chinese Cymbal", "Claves", "Closed Hi Hat", "Cowbell", "Hand Clap",
        "Hi Agogo", "Hi Bongo", "Hi Crash Cymbal", "Hi Floor Tom", "Hi Mid Tom", "Hi Q", "Hi Ride Cymbal",
        "Hi Timbale", "Hi Tom", "Hi Wood Block", "Jingle Bell", "Lo Agogo", "Lo Bongo", "Lo Conga",
        "Lo Crash Cymbal", "Lo Floor Tom", "Lo Mid Tom", "Lo Ride Cymbal", "Lo Timbale", "Lo Tom", "Lo Wood Block",
        "Long Guiro", "Long Whistle", "Loose Kick", "Loose Snare", "Maracas", "Metronome Bell", "Metronome Click",
        "Mute Cuica", "Mute Hi Conga", "Mute Triangle", "Muted Surdo", "Open Cuica", "Open Hi Conga", "Open Hi Hat",
        "Open Surdo", "Open Triangle", "Pedal Hi Hat", "Ride Bell", "Scratch Pull", "Scratch Push", "Shaker",
        "Short Guiro", "Short Whistle", "Side Stick", "Slap", "Splash Cymbal", "Square Click", "Sticks",
        "Tambourine", "Tight Kick", "Tight Snare", "Vibraslap",
    };
    // The part of the drum list whose flag is 1. It does not follow instrument families: Hi
    // Timbale is in it and Lo Timbale is not.
    const std::set<std::string> removed_from_fills = {
        "Chinese Cymbal", "Closed Hi Hat", "Cowbell", "Hi Crash Cymbal", "Hi Floor Tom", "Hi Mid Tom",
        "Hi Ride Cymbal", "Hi Timbale", "Hi Tom", "Lo Crash Cymbal", "Lo Floor Tom", "Lo Mid Tom",
        "Lo Ride Cymbal", "Lo Tom", "Loose Kick", "Loose Snare", "Open Hi Hat", "Pedal Hi Hat", "Ride Bell",
        "Side Stick", "Splash Cymbal", "Tight Kick", "Tight Snare",
    };
    // 11 instruments and 61 drums. This catches a row lost from the lists in this test, which the
    // loops below would pass over in silence.
    ASSERT_EQ(instruments.size() + drums.size(), 72u);
    for (const auto& [stored, renamed] : instruments) {
        for (const std::string& form : {stored, upper(stored)}) {   // compared without regard to case
            EXPECT_EQ(convert_old_style_patch_name(form), renamed) << form;
            EXPECT_EQ(old_style_patch_remove_from_fills(form), 0) << form;
        }
    }
    for (const std::string& stored : drums) {
        for (const std::string& form : {stored, upper(stored)}) {
            EXPECT_EQ(convert_old_style_patch_name(form), "Standard Drum Kit") << form;
            // The set is searched by the stored spelling, not by the form under test, because the
            // set compares letter case.
            EXPECT_EQ(old_style_patch_remove_from_fills(form), removed_from_fills.count(stored) ? 1 : 0) << form;
        }
    }
    // No row: the name unchanged, flag 0 (a near miss included).
    for (const std::string name : {"", "Fretless Bass", "Slap Bass 1 ", "Tight Snare 2", "Standard Drum Kit"}) {
        // "Slap Bass 1 " shows that a trailing blank is not trimmed. "Standard Drum Kit" shows
        // that a name already converted stays the same when it is converted again.
        EXPECT_EQ(convert_old_style_patch_name(name), name) << name;
        EXPECT_EQ(old_style_patch_remove_from_fills(name), 0) << name;
    }
}

TEST(OldRecordTables, CodeMapsOverEveryCode) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<uint8_t>(code);
        // 255 is the answer for a code without a composer type, so the gap from 8 to 56 and
        // everything past 57 must give it.
        uint8_t composer = 255;
        if (code <= 2) composer = 0;
        else if (code == 3) composer = 1;
        else if (code == 4) composer = 2;
        else if (code == 5) composer = 3;
        else if (code == 6 || code == 7) composer = 4;
        else if (code == 57) composer = 5;
        EXPECT_EQ(map_old_composer_type(c), composer) << code;

        // The three valid modes are rotated, not copied: 0 becomes 1, 1 becomes 2 and 2 becomes 0.
        const uint8_t mode = code == 0 ? 1 : code == 1 ? 2 : code == 2 ? 0 : 255;
        EXPECT_EQ(map_old_track_mode(c), mode) << code;

        // The starting value is also the expected result for codes past 21. Codes 1 to 11 count
        // quarters as code + 1, so 3 gives 4/4. Codes 12 to 21 count eighths as code - 9, so 12
        // gives 3/8 and 21 gives 12/8, with 60 clocks a beat.
        OLD_TIME_SIG want{4, 4, 120};
        if (code == 0) want = {2, 2, 240};
        else if (code <= 11) want = {static_cast<uint8_t>(code + 1), 4, 120};
        else if (code <= 21) want = {static_cast<uint8_t>(code - 9), 8, 60};
        const OLD_TIME_SIG got = time_sig_from_code(c);
        EXPECT_EQ(got.numerator, want.numerator) << code;
        EXPECT_EQ(got.denominator, want.denominator) << code;
        EXPECT_EQ(got.clocks_per_beat, want.clocks_per_beat) << code;
    }
    // The two rows the list singles out.
    EXPECT_EQ(time_sig_from_code(14).numerator, 5);
    EXPECT_EQ(time_sig_from_code(14).denominator, 8);
    // Code 30 lies past the last row and falls back to 4/4.
    EXPECT_EQ(time_sig_from_code(30).numerator, 4);
    EXPECT_EQ(time_sig_from_code(30).clocks_per_beat, 120);
}
