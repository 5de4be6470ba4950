/*
 * Gives each test a freshly built song and a compose engine whose composers and hooks lead to
 * recorders. SetUp clears the globals first, then installs the hooks, then lays out the tracks
 * before the musicians, because musicians are bound to tracks by id. The hooks and the fake
 * composer capture nothing, so they share state with the test through g_rec, g_song_under_test and
 * the static knobs at the end of the class. TearDown removes the hooks before it destroys the
 * song.
 */
#pragma once
// A small song for the compose driver tests: a piano and a drum style track played by
// the musicians of one band style (plus a drum-fill musician), hooks that record undo
// items, hints and transport updates, and a stand-in main composer that writes one
// note every 60 clocks of the range it is given (note = 30 + clock / 60) and records
// what it was asked.
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "core/compose/compose_driver.h"
#include "core/midi/style_patches.h"
#include "model/event_list_checks.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "core/song/song_undo_hook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ctest {

// What one call to fake_composer was given, taken at the moment of the call. The ids are copied
// out of the musician list, while drum_map is just the pointer; chord_count is 0 both for an empty
// list and for none.
struct ComposerCall {
    uint32_t from, thru;
    std::vector<uint32_t> musician_ids;
    int riffs, transitions;
    const uint8_t* drum_map;
    bool busy;
    uint32_t chord_count;
};

struct Recorded {
    // The undo hook pushes to this and the next two vectors together, so equal indexes describe
    // the same undo item.
    std::vector<int> undo_types;
    std::vector<std::string> undo_names;
    // Event count of track A while the hook runs, which shows whether the undo item was taken
    // before or after the track changed.
    std::vector<uint32_t> track_a_events_at_undo;
    std::vector<int> hints;
    int transport_updates = 0;
    std::vector<ComposerCall> calls;
    std::vector<std::vector<std::string>> harmony_tracks;
    int progression_calls = 0;
};
inline Recorded g_rec;

// fake_composer is static and reads m_busy through this pointer, so it must be set whenever the
// fake can run.
inline CSong* g_song_under_test = nullptr;

class ComposeFixture : public ::testing::Test {
protected:
    enum { TRACK_A = 0, TRACK_B = 1, TRACK_C = 2, TRACK_D = 3 };

    void SetUp() override {
        g_settings_values = SETTINGS_VALUES{};
        g_rec = Recorded{};
        // Must come before the composers are assigned below, or it would wipe them.
        g_compose_engine = COMPOSE_ENGINE{};
        g_style_patch_table.allocate();
        add_style_patch("Grand Piano", 0, {0, 1, 2, 3, 4, 5});
        add_style_patch("Standard Drum Kit", 1, {9});

        song = std::make_unique<CSong>();
        g_song_under_test = song.get();
        // The hooks installed here ignore their CVorbelDoc argument, so the song's own address is
        // enough to make m_document non-null.
        song->m_document = reinterpret_cast<CVorbelDoc*>(song.get());
        g_song_add_undo_item = [](CUndoManager*, CSong* s, int type, const char* name) {
            g_rec.undo_types.push_back(type);
            g_rec.undo_names.push_back(name);
            g_rec.track_a_events_at_undo.push_back(s->m_tracks.get_at(TRACK_A)->m_event_list.count());
        };
        g_song_document_hooks = SONG_DOCUMENT_HOOKS{};
        g_song_document_hooks.update_all_views = [](CVorbelDoc*, void*, int hint, void*) {
            g_rec.hints.push_back(hint);
        };
        g_song_document_hooks.current_track_index = [](CVorbelDoc*) { return current_index; };
        g_song_playback_hooks = SONG_PLAYBACK_HOOKS{};
        g_song_playback_hooks.update_transport_buttons = [](CSong&) { ++g_rec.transport_updates; };
        g_compose_engine.main_composer = &fake_composer;
        g_compose_engine.harmony_composer = [](const COMPOSE_PARAMETERS&, std::vector<CSongTrack*>& tracks) {
            std::vector<std::string> names;
            for (CSongTrack* t : tracks) names.push_back(t->m_name);
            g_rec.harmony_tracks.push_back(names);
            // Read at call time, so a test can still choose the outcome after SetUp has run.
            return COMPOSER_STATUS{harmony_result, harmony_code, ""};
        };
        g_compose_engine.progression_composer = [](CSong&, uint32_t, uint32_t, int, int, CChordEventList&) {
            ++g_rec.progression_calls;
            return COMPOSER_STATUS{0, 0, ""};
        };
        // Statics outlive a test; without these resets a failure chosen by one test would leak
        // into the next.
        current_index = -1;
        harmony_result = 1;
        harmony_code = 0;
        fake_fails = false;
        fake_riff_clock = -1;

        make_style_track(TRACK_A, "Piano", "Grand Piano", 0);
        make_style_track(TRACK_B, "Drums", "Standard Drum Kit", 9);
        song->add_band_styles(1);
        band = &song->m_isr_song->band_styles[0];
        std::strcpy(band->name, "Band");
        song->add_musicians(band, 3, 0, -1);
        // Taken only after the three musicians exist, since adding musicians may move the array
        // and leave earlier pointers dangling.
        piano = &band->musicians[0];
        drums = &band->musicians[1];
        filler = &band->musicians[2];
        set_musician(*piano, "Pianist", COMPOSER_MELODY, track(TRACK_A).m_id, TRACK_MODE_COMPOSE);
        set_musician(*drums, "Drummer", COMPOSER_DRUMS, track(TRACK_B).m_id, TRACK_MODE_COMPOSE);
        set_musician(*filler, "Filler", COMPOSER_DRUM_FILL, 0, TRACK_MODE_COMPOSE);
        song->m_band_style_list.append_band_style(0, band->id);
    }

    void TearDown() override {
        g_song_add_undo_item = nullptr;
        g_song_document_hooks = SONG_DOCUMENT_HOOKS{};
        g_song_playback_hooks = SONG_PLAYBACK_HOOKS{};
        g_compose_engine = COMPOSE_ENGINE{};
        g_style_patch_table.release();
        g_settings_values = SETTINGS_VALUES{};
        g_song_under_test = nullptr;
        song.reset();
    }

    static void add_style_patch(const char* name, uint32_t is_drum, std::vector<int> channels) {
        STYLE_PATCH& p = g_style_patch_table.records[g_style_patch_table.count++];
        p = STYLE_PATCH{};
        std::strncpy(p.name, name, sizeof p.name - 1);
        p.is_drum = is_drum;
        for (int c : channels) p.channels[c] = 1;
    }

    CSongTrack& track(int index) { return *song->m_tracks.get_at(index); }

    CSongTrack& make_style_track(int index, const char* name, const char* patch, uint8_t channel) {
        CSongTrack& t = track(index);
        t.m_name = name;
        t.m_style_patch_name = patch;
        t.m_kind = TRACK_KIND_STYLE;
        t.m_channel = channel;
        t.m_composer_type = 0;
        t.m_musician_type = 0;
        return t;
    }

    static void set_musician(MUSICIAN_STYLE& m, const char* name, uint8_t composer_type, uint32_t track_id,
                             uint8_t mode) {
        std::strcpy(m.name, name);
        m.composer_type = composer_type;
        m.track_id = track_id;
        m.track_mode = mode;
    }

    static void add_notes(CSongTrack& t, std::vector<uint32_t> clocks, uint8_t note = 60, int channel = 0) {
        for (uint32_t c : clocks) t.m_event_list.insert(evtest::note(c, note, static_cast<uint8_t>(channel)), true);
    }

    static std::vector<uint32_t> note_clocks(const CEventList& list) {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < list.count(); ++i)
            if (is_note_on_status(list[i].status)) out.push_back(list[i].clocks);
        return out;
    }

    // One note every 60 clocks of the range; with fake_riff_clock >= 0 also an EV_RIFF
    // event there.
    static COMPOSER_STATUS fake_composer(const COMPOSE_PARAMETERS& p, int riffs, int transitions, CEventList& out) {
        ComposerCall call{p.from, p.thru, {}, riffs, transitions, p.drum_note_map, g_song_under_test->m_busy != 0,
                          p.chord_list ? p.chord_list->count() : 0};
        if (p.musician_list)
            for (uint32_t i = 0; i < p.musician_list->count(); ++i)
                if ((*p.musician_list)[i].status == EV_MUSICIAN_STYLE)
                    call.musician_ids.push_back(event_id((*p.musician_list)[i]));
        // Recorded before the failure branch, so a failing call still counts; that branch leaves
        // out untouched.
        g_rec.calls.push_back(call);
        if (fake_fails) return COMPOSER_STATUS{0, 7, "boom"};
        // The range includes thru: 480 to 600 gives notes 38, 39 and 40. The number wraps after 90
        // steps, so clock 5400 gives 30 again and it stays within 30 to 119. The 64-bit counter
        // lets the loop end even when thru is near the 32-bit maximum.
        for (uint64_t c = p.from; c <= p.thru; c += 60)
            out.append(evtest::note(static_cast<uint32_t>(c), static_cast<uint8_t>(30 + c / 60 % 90)));
        if (fake_riff_clock >= 0) {
            EVENT32 r{};
            r.clocks = static_cast<uint32_t>(fake_riff_clock);
            r.status = EV_RIFF;
            out.insert(r, false);
        }
        return COMPOSER_STATUS{1, 0, ""};
    }

    std::unique_ptr<CSong> song;
    // Points into arrays owned by song, as do the three musician pointers, so none may be used
    // after TearDown.
    BAND_STYLE* band = nullptr;
    MUSICIAN_STYLE* piano = nullptr;
    MUSICIAN_STYLE* drums = nullptr;
    MUSICIAN_STYLE* filler = nullptr;

    static inline int current_index = -1;
    static inline int harmony_result = 1;
    static inline uint16_t harmony_code = 0;
    static inline bool fake_fails = false;
    static inline int fake_riff_clock = -1;
};

}  // namespace ctest
