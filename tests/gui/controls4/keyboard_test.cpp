// The keyboard strips driven by the real mouse: range clicks, toggling with a root,
// marks on the key bed, octave scrolling, the root spinner's ends, the root chord of
// C0, and a strummed chord reaching the loopback port 50 ms apart while the window
// keeps running its timers.
#include "gui/base/engine_messages.h"
#include "core/base/settings_values.h"
#include "controls3/controls3_support.h"
#include "keyboard_strips.h"
#include "core/midi/sequencer_binding.h"
#include "core/midi/style_patches.h"
#include "core/platform/platform_midi.h"
#include "core/song/song_engine.h"

#include <wx/panel.h>

#include <algorithm>
#include <cstdio>

using namespace keyboard_test;

namespace {

// What the strip's owner receives, in order; with `play` set it sounds each NRK_NOTE
// on port 0, channel 0.
struct OWNER_LOG {
    // One note message as the owner saw it. The defaulted comparison covers key and direction, so
    // a test can compare a whole log against a literal list, order included.
    struct NOTE {
        int key;
        bool on;
        friend bool operator==(const NOTE&, const NOTE&) = default;
    };
    std::vector<NOTE> notes;
    int range_changes = 0;
    std::vector<std::uint32_t> messages;
    std::vector<int> strip_ids;
    bool play = false;
    // Called last for each note message, after the note is logged and, with `play`, sounded; a
    // test can take its own measurement there.
    std::function<void()> on_note;
};

// The engine's first output open on the loopback port 0, its tap cleared.
class LoopbackOutput {
public:
    // The name must stand in the first output slot before the ports are opened, since the engine
    // opens its outputs by these names. The tap is cleared last, so messages sent while opening
    // don't count as the test's.
    LoopbackOutput() {
        MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
        std::string name;
        plat::midi_out_name(0, &name);
        std::snprintf(block->output_names[0], VLSEQ_PORT_NAME_SIZE, "%s", name.c_str());
        seq32_open_midi_output_ports();
        plat::loopback_tap_clear(0);
    }
    // Closes first and only then empties the name, which leaves the first output slot naming no
    // port for the tests that follow.
    ~LoopbackOutput() {
        seq32_close_midi_output_ports();
        seq32_get_midi_port_ptr()->output_names[0][0] = 0;
    }
    static std::vector<plat::TappedMessage> sent() { return plat::loopback_tap_read(0); }
};

class Keyboards : public controls3::ControlFrame {
protected:
    // Saves the settings before changing any. The bass preview is off by default here so that the
    // logs hold the strip's own keys; the one test that needs the bass turns it on itself.
    void SetUp() override {
        ControlFrame::SetUp();
        saved = g_settings_values;
        g_settings_values.chord_voicings_preview_play_bass_note = 0;
        owner = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(560, 360));
        // Unpacks the strip's message: wparam carries the strip id in its low word and the
        // notification code in its high word; for NRK_NOTE, lparam has the key in its high word
        // and a MIDI status in its low byte. Key 60 going down is 60 << 16 with 0x90 in the low
        // byte. The mask 0xF0 drops the channel.
        owner->Bind(EVT_ENGINE_MESSAGE, [this](CEngineMessageEvent& e) {
            log.messages.push_back(e.message());
            log.strip_ids.push_back(static_cast<int>(e.wparam() & 0xFFFF));
            const int code = static_cast<int>(e.wparam() >> 16);
            if (code == NRK_RANGE_CHANGED) ++log.range_changes;
            if (code != NRK_NOTE) return;
            log.notes.push_back({static_cast<int>(e.lparam() >> 16), (e.lparam() & 0xF0) == 0x90});
            if (log.play) play_keyboard_note(e.lparam(), 0, 0, 100);
            if (log.on_note) log.on_note();
        });
    }
    // The settings go back only after the base fixture is torn down. Without this, a test that
    // turns strumming off would change the strum test, which sets no strum value of its own.
    void TearDown() override {
        ControlFrame::TearDown();
        g_settings_values = saved;
    }

    // Creates the strip as a child of the owner, deliberately smaller than its artwork, then lets
    // it grow. The wait for the display matters because the tests aim the real mouse at screen
    // coordinates. EXPECT is used since ASSERT needs a function returning void.
    CVoicingKeyboard* make_strip(const VOICING_KEYBOARD_CONFIG& config, int id, int y) {
        auto* strip = new CVoicingKeyboard;
        EXPECT_TRUE(strip->create(id, owner, config, wxRect(10, y, 100, 50)));
        strip->fit_to_background();
        gui_test::display_caught_up();
        return strip;
    }
    // The middle of a key's visible part on the screen.
    static wxPoint key_point(CVoicingKeyboard* strip, int key) {
        CNoteRangeKeyboard& keys = strip->keys();
        const RECT& r = keys.m_geometry.keys[key % 12];
        // The geometry holds one octave of key rectangles, repeated every octave_width pixels.
        // With first key 36, key 64 uses rectangle 4, shifted by (64 - 36) / 12 = 2 octaves. This
        // holds only while the first key is a multiple of 12 and the key is not below it.
        const int x = (key - keys.get_first_key()) / 12 * keys.m_geometry.octave_width + (r.left + r.right) / 2;
        // White keys are aimed at lower down, where the black keys no longer cover them.
        return screen(&keys, x, is_black_key(key) ? 20 : 50);
    }
    void click_key(CVoicingKeyboard* strip, int key, bool control = false) {
        move_to(key_point(strip, key));
        if (control) hold_control(true);
        press();
        release();
        if (control) hold_control(false);
    }
    void hold_control(bool down) {
        if (down) sim.KeyDown(WXK_CONTROL);
        else sim.KeyUp(WXK_CONTROL);
        // Simulated keys arrive asynchronously; without this wait the click could be handled
        // before the toolkit sees Control change.
        gui_test::pump_until([down] { return wxGetKeyState(WXK_CONTROL) == down; });
    }
    static std::vector<int> marked_keys(CVoicingKeyboard* strip) {
        std::vector<int> keys;
        for (int k = 0; k < KEYBOARD_NOTES; ++k)
            if (strip->keys().marks()[k]) keys.push_back(k);
        return keys;
    }
    // The non-green pixels of the mark picture lie at the key's mark position.
    static bool shows_mark(CNoteRangeKeyboard& keys, int key, unsigned mark_id) {
        const wxImage bed = controls3::drawn(keys);
        const wxImage mark = controls3::resource_picture(mark_id);
        const POINT at = key_bed_mark_position(keys.m_geometry, keys.get_first_key(), key);
        for (int y = 0; y < mark.GetHeight(); ++y)
            for (int x = 0; x < mark.GetWidth(); ++x) {
                const wxColour c = controls3::pixel(mark, x, y);
                // Pure green in the mark picture stands for transparent and is skipped; every
                // other pixel has to match the drawn bed exactly.
                if (c != wxColour(0, 255, 0) && controls3::pixel(bed, at.x + x, at.y + y) != c) return false;
            }
        return true;
    }

    SETTINGS_VALUES saved;
    wxPanel* owner = nullptr;
    OWNER_LOG log;
};

using Note = OWNER_LOG::NOTE;

TEST_F(Keyboards, RangeClicksMoveTheNearerEnd) {
    CVoicingKeyboard* strip = make_strip(range_config(), 5555, 10);
    EXPECT_EQ(strip->GetSize(), wxSize(460, 102));   // grown to its background
    EXPECT_EQ(strip->keys().GetName(), "Keys");
    click_key(strip, 60);   // nothing marked: a new one-key range
    EXPECT_EQ(marked_keys(strip), std::vector<int>{60});
    // Each row starts from the range the previous one left. From 60..64, key 61 is 1 from the low
    // end and 3 from the high end, so the low end moves. From 61..63, key 62 is 1 from both, and
    // the high end moves.
    const struct {
        int key, low, high;
    } clicks[] = {{64, 60, 64}, {61, 61, 64}, {63, 61, 63}, {62, 61, 62}, {48, 48, 62}};   // 62: equally far
    for (const auto& c : clicks) {
        click_key(strip, c.key);
        EXPECT_EQ(strip->keys().lowest_selected(), c.low) << c.key;
        EXPECT_EQ(strip->keys().highest_selected(), c.high) << c.key;
    }
    // The first click plus the five in the table make six changes. The owner gets them as events,
    // so the log is read only after waiting.
    ASSERT_TRUE(gui_test::pump_until([this] { return log.range_changes == 6; }));
    EXPECT_EQ(log.notes.front(), (Note{60, true}));
    EXPECT_EQ(log.notes.back(), (Note{48, false}));
    EXPECT_TRUE(std::all_of(log.messages.begin(), log.messages.end(),
                            [](std::uint32_t m) { return m == WM_NOTE_RANGE_KEYBOARD_2; }));
    EXPECT_TRUE(std::all_of(log.strip_ids.begin(), log.strip_ids.end(), [](int id) { return id == 5555; }));
    EXPECT_TRUE(shows_mark(strip->keys(), 48, 176));
    // Key 61 lies inside 48..62, not at an end: the whole range is marked. Key 64 dropped out when
    // the high end moved down.
    EXPECT_TRUE(shows_mark(strip->keys(), 61, 176));
    EXPECT_FALSE(shows_mark(strip->keys(), 64, 176));

    // The range label names both ends in the bitmap font: "    C4-D5".
    const wxImage drawn = controls3::drawn(*strip);
    const wxImage font = controls3::resource_picture(135);
    // Cells are 9 pixels wide from x 175, and the font picture is a single row of 9 by 11 glyphs.
    // The '5' is character 8 of the label, the 'C' character 4. Key 48 reads C4 because 48 / 12 =
    // 4, and key 62 reads D5 because 62 / 12 = 5.
    EXPECT_TRUE(controls3::same_block(drawn, 175 + 8 * 9, 22, font, label_font_glyph('5') * 9, 0, 9, 11));
    EXPECT_TRUE(controls3::same_block(drawn, 175 + 4 * 9, 22, font, label_font_glyph('C') * 9, 0, 9, 11));
}

TEST_F(Keyboards, DragSoundsEachKeyOnceAndExtendsTheRange) {
    CVoicingKeyboard* strip = make_strip(range_config(), 5555, 10);
    strip->keys().select_range(50, 55);
    move_to(key_point(strip, 57));
    press();
    // The button stays down from 57 on. Each key entered ends the previous note before its own
    // starts, and 58, passed over between two positions, doesn't sound. Only the high end moves,
    // as all three keys lie above 55.
    move_to(key_point(strip, 59));
    move_to(key_point(strip, 60));
    release();
    gui_test::pump_until_idle();
    EXPECT_EQ(strip->keys().lowest_selected(), 50);
    EXPECT_EQ(strip->keys().highest_selected(), 60);
    EXPECT_EQ(log.notes, (std::vector<Note>{{57, true}, {57, false}, {59, true}, {59, false}, {60, true},
                                            {60, false}}));
}

TEST_F(Keyboards, OctaveAreaScrollsWithinTheLimits) {
    CVoicingKeyboard* strip = make_strip(range_config(), 5555, 10);
    CNoteRangeKeyboard& keys = strip->keys();
    // The first key is kept within 0..120; 120 is the last C in the MIDI range 0..127.
    keys.set_first_key(127);
    EXPECT_EQ(keys.get_first_key(), 120);
    keys.set_first_key(-7);
    EXPECT_EQ(keys.get_first_key(), 0);

    keys.set_first_key(108);
    const wxPoint up = screen(strip, 320, 27), down = screen(strip, 360, 27);
    click_at(up);
    EXPECT_EQ(keys.get_first_key(), 120);
    click_at(up);
    EXPECT_EQ(keys.get_first_key(), 120);
    // With first key 12 the mark on 36 sits two octaves from the left edge; after scrolling to 0
    // it sits three. Marks belong to key numbers, so scrolling must redraw them elsewhere.
    keys.set_first_key(12);
    keys.mark(36);
    EXPECT_TRUE(shows_mark(keys, 36, 176));
    click_at(down);
    EXPECT_EQ(keys.get_first_key(), 0);
    EXPECT_TRUE(shows_mark(keys, 36, 176));   // one octave further right now
    click_at(down);
    EXPECT_EQ(keys.get_first_key(), 0);
    EXPECT_TRUE(log.notes.empty());
}

TEST_F(Keyboards, ToggleMarksTheRootWithControl) {
    // This byte is the value behind the root label and its spinner. The root mark checked below is
    // a separate value, `m_root` of the key bed.
    std::uint8_t root = 60;
    CVoicingKeyboard* strip = make_strip(voicing_config(&root), 100, 10);
    CNoteRangeKeyboard& keys = strip->keys();
    click_key(strip, 48);
    click_key(strip, 52);
    click_key(strip, 55, true);   // Control: the root
    EXPECT_EQ(marked_keys(strip), (std::vector<int>{48, 52, 55}));
    EXPECT_EQ(keys.m_root, 55);
    EXPECT_TRUE(shows_mark(keys, 55, 177));
    EXPECT_TRUE(shows_mark(keys, 52, 176));
    click_key(strip, 55);   // unmarking the root: the lowest marked key takes it
    EXPECT_EQ(keys.m_root, 48);
    EXPECT_TRUE(shows_mark(keys, 48, 177));
    // Four clicks give four range changes and, with a note on and a note off each, eight notes.
    // Unmarking a key sounds it too.
    ASSERT_TRUE(gui_test::pump_until([this] { return log.range_changes == 4; }));
    EXPECT_EQ(log.notes.size(), 8u);

    // Without root marks Control only toggles.
    CVoicingKeyboard* range = make_strip(range_config(), 5555, 130);
    // The mode is changed by hand so that the strip toggles but keeps a configuration without root
    // marks; `m_root` then stays at -1, meaning no root.
    range->keys().m_mode = NRK_MODE_TOGGLE;
    click_key(range, 50, true);
    EXPECT_EQ(marked_keys(range), std::vector<int>{50});
    EXPECT_EQ(range->keys().m_root, -1);
}

TEST_F(Keyboards, OptionAreaFlipsTheOwnersByte) {
    std::uint8_t root = 60, disabled = 0;
    CVoicingKeyboard* strip = make_strip(voicing_config(&root), 100, 10);
    // The strip flips the byte through this pointer, so the test sees the change in its own
    // variable.
    strip->m_option_value = [&disabled] { return &disabled; };
    // The option picture is drawn at y 21 to 34, and y 5 is above it; the click counts because x
    // 140 lies within the picture's columns.
    click_at(screen(strip, 140, 5));   // only the columns count
    EXPECT_EQ(disabled, 1);
    EXPECT_TRUE(controls3::same_block(controls3::drawn(*strip), 130, 21, controls3::resource_picture(110), 0, 0, 26, 14));
    click_at(screen(strip, 140, 27));
    EXPECT_EQ(disabled, 0);
}

TEST_F(Keyboards, SpinnerKeepsTheRootInRange) {
    g_settings_values.chord_voicings_preview_strum_notes = 0;
    std::uint8_t root = 127;
    CVoicingKeyboard* strip = make_strip(voicing_config(&root), 100, 10);
    // With a single marked key each spin sounds one note, the root itself, which makes the end of
    // the log easy to predict.
    strip->keys().select_range(60, 60);
    const wxPoint upper = screen(strip, 408, 16), lower = screen(strip, 408, 40);
    click_at(upper);
    EXPECT_EQ(root, 127);
    // The left button steps by a semitone, the right by an octave. At 127 and at 0 a step outwards
    // leaves the root where it is, with no wrapping round.
    click_at(upper, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(root, 127);
    root = 0;
    click_at(lower);
    EXPECT_EQ(root, 0);
    click_at(lower, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(root, 0);
    // The byte is rewritten behind the strip's back, and the next click works from the new value:
    // 60 - 12 = 48, then 48 + 1 = 49.
    root = 60;
    click_at(lower, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(root, 48);
    click_at(upper);
    EXPECT_EQ(root, 49);
    gui_test::pump_until_idle();
    // Every spin sounded the root while held: key 49 last.
    ASSERT_GE(log.notes.size(), 2u);
    EXPECT_EQ(log.notes[log.notes.size() - 2], (Note{49, true}));
    EXPECT_EQ(log.notes.back(), (Note{49, false}));
    // The label shows "C#4" in its four cells.
    const wxImage drawn = controls3::drawn(*strip);
    const wxImage font = controls3::resource_picture(135);
    // The three characters are set to the right of the four cells, leaving cell 0 blank: C at x
    // 373, # at x 382. Key 49 is 4 * 12 + 1, hence C#4.
    EXPECT_TRUE(controls3::same_block(drawn, 364 + 1 * 9, 22, font, label_font_glyph('C') * 9, 0, 9, 11));
    EXPECT_TRUE(controls3::same_block(drawn, 364 + 2 * 9, 22, font, label_font_glyph('#') * 9, 0, 9, 11));
}

TEST_F(Keyboards, RootC0SoundsItsChordWhileHeld) {
    // Zero is a real root here, not a mark for "none". The marked keys 60, 64, 67 are moved so
    // that the lowest falls on it, giving 0, 4, 7.
    std::uint8_t root = 0;
    CVoicingKeyboard* strip = make_strip(voicing_config(&root), 100, 10);
    for (int k : {60, 64, 67}) strip->keys().mark(k);
    move_to(screen(strip, 370, 27));   // on the root label
    press();
    ASSERT_TRUE(gui_test::pump_until([this] { return log.notes.size() == 3; }));
    EXPECT_EQ(log.notes, (std::vector<Note>{{0, true}, {4, true}, {7, true}}));
    release();
    ASSERT_TRUE(gui_test::pump_until([this] { return log.notes.size() == 6; }));
    // Only the direction of the last three is checked; the order in which the keys are let go is
    // left open.
    EXPECT_EQ(std::count_if(log.notes.begin() + 3, log.notes.end(), [](const Note& n) { return !n.on; }), 3);
}

TEST_F(Keyboards, StrummedChordArrivesFiftyMsApartWhileTimersRun) {
    LoopbackOutput output;
    log.play = true;
    std::uint8_t root = 60;
    CVoicingKeyboard* strip = make_strip(voicing_config(&root), 100, 10);
    for (int k : {60, 64, 67, 71}) strip->keys().mark(k);

    int ticks = 0;
    std::vector<int> ticks_at_note;
    gui_test::Later ticker([&ticks] { ++ticks; });
    ticker.Start(5);
    // Records how far the ticker had got when each note message reached the owner; entries 0 to 3
    // belong to the four notes starting.
    log.on_note = [&] { ticks_at_note.push_back(ticks); };

    move_to(screen(strip, 247, 27));
    press();
    // The button is held until the last note has started, so the release can't cut the strum
    // short.
    ASSERT_TRUE(gui_test::pump_until([this] { return log.notes.size() == 4; }, 3000));
    release();
    ASSERT_TRUE(gui_test::pump_until([this] { return log.notes.size() == 8; }, 3000));
    ticker.Stop();

    // Moved up an octave so that the top lies just under the audition's high note 84.
    EXPECT_EQ(std::vector<Note>(log.notes.begin(), log.notes.begin() + 4),
              (std::vector<Note>{{72, true}, {76, true}, {79, true}, {83, true}}));
    // A strum that slept between notes would block the event loop, and both counts would be equal.
    EXPECT_GT(ticks_at_note[3], ticks_at_note[0]);   // the timer fired during the strum
    std::vector<plat::TappedMessage> ons;
    for (const plat::TappedMessage& m : LoopbackOutput::sent())
        if ((m.msg & 0xF0) == 0x90) ons.push_back(m);
    ASSERT_EQ(ons.size(), 4u);
    // The port's own time stamps are compared, with 5 ms of slack below the nominal 50. There is
    // no upper bound, since a busy machine may deliver late.
    for (std::size_t i = 1; i < ons.size(); ++i)
        EXPECT_GE(ons[i].time_ns - ons[i - 1].time_ns, 45'000'000) << i;
    EXPECT_EQ((ons[3].msg >> 8) & 0x7F, 83u);
    EXPECT_FALSE(strip->is_playing());
}

TEST_F(Keyboards, PlayAreaSoundsTheBassWithItsPatch) {
    g_settings_values.chord_voicings_preview_play_bass_note = 1;
    g_settings_values.chord_voicings_preview_strum_notes = 0;
    // No record has this name, so the strip has to fall back to the one bass patch set up below.
    g_settings_values.chord_voicings_preview_bass_style_patch = "No Such Bass";
    const STYLE_PATCH_TABLE saved_table = g_style_patch_table;
    g_style_patch_table.allocate();
    STYLE_PATCH& bass = g_style_patch_table.records[0];
    std::snprintf(bass.name, sizeof bass.name, "Fingered Bass");
    bass.port = 1;
    // One past the largest 14-bit bank number, as 128 below is one past the largest controller
    // value. The expected list accordingly holds no bank select and no controllers, just the
    // program change before the note.
    bass.bank = 16384;
    bass.program = 33;
    bass.level = 128;
    bass.pan = bass.reverb = bass.chorus = 128;
    bass.velocity = 5;
    g_style_patch_table.count = 1;

    // Static so that the tap's lambda can reach it without a capture; hence the explicit clear
    // before use.
    static std::vector<std::array<int, 4>> sent;
    sent.clear();
    const SONG_ENGINE_TAP saved_tap = g_song_engine_tap;
    g_song_engine_tap.midi_msg = [](uint8_t port, const EVENT32& ev) {
        sent.push_back({port, ev.status, ev.data1, ev.data2});
    };
    std::uint8_t root = 60;
    CVoicingKeyboard* strip = make_strip(voicing_config(&root), 100, 10);
    // The target range spans exactly twelve keys, so each note has one place in it: 48 - 12 = 36.
    strip->m_bass_note = 48;   // folded into 26..37: 36
    strip->keys().select_range(60, 60);
    click_at(screen(strip, 247, 27));
    gui_test::pump_until([] { return sent.size() >= 3; });
    g_song_engine_tap = saved_tap;
    g_style_patch_table = saved_table;

    const std::vector<std::array<int, 4>> expected = {
        {1, 0xCF, 33, 0}, {1, 0x9F, 36, 80}, {1, 0x8F, 36, 80}};   // velocity 5 - 15 + 90
    EXPECT_EQ(sent, expected);
    // The owner hears only key 60 going on and off. The bass goes straight to the engine and
    // doesn't pass through the owner's messages.
    EXPECT_EQ(log.notes.size(), 2u);
}

TEST_F(Keyboards, AttachTakesTheItemOnce) {
    // Stands in for a dialog item: `attach` finds it by id, and the strip takes over its id and
    // position.
    auto* item = new wxWindow(owner, 5425, wxPoint(10, 150), wxSize(40, 40));
    (void)item;
    CVoicingKeyboard strip;
    ASSERT_EQ(strip.attach(5425, owner, range_config()), &strip);
    EXPECT_EQ(strip.GetId(), 5425);
    EXPECT_EQ(strip.GetPosition(), wxPoint(10, 150));
    EXPECT_EQ(strip.attach(5425, owner, range_config()), &strip);   // already attached: nothing
    CVoicingKeyboard other;
    // No child has this id, so there is nothing to take over and null comes back.
    EXPECT_EQ(other.attach(9999, owner, range_config()), nullptr);
    VOICING_KEYBOARD_CONFIG no_keys = range_config();
    // An empty key rectangle leaves no room for the key bed, and `create` reports failure.
    no_keys.keys_rect = RECT{};
    CVoicingKeyboard bare;
    EXPECT_FALSE(bare.create(7, owner, no_keys, wxRect(0, 0, 50, 50)));
}

}  // namespace
