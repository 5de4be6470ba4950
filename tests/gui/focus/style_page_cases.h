#pragma once
// The style editor's page kinds as a user reaches them: the node clicked in the tree and
// the page's tab in its header bar, on a store with a harmony and a drum fill musician.
#include "styleeditor/style_editor_fixture.h"

#include <string>

struct PAGE_CASE {
    const char* name;
    STYLE_PAGE page;
    int tab;                   // -1: the node's only page
    bool transition = false;   // the page of a transition rather than a groove
};

inline const PAGE_CASE STYLE_PAGE_CASES[] = {
    {"Song", STYLE_PAGE::SONG, -1},
    {"BandStyleMain", STYLE_PAGE::BAND_STYLE_MAIN, BAND_STYLE_PAGE_MAIN},
    {"BandStyleMix", STYLE_PAGE::BAND_STYLE_MIX, BAND_STYLE_PAGE_MIX},
    {"BandStyleProgression", STYLE_PAGE::BAND_STYLE_PROGRESSION, BAND_STYLE_PAGE_PROGRESSION},
    {"MusicianMain", STYLE_PAGE::MUSICIAN_MAIN, MUSICIAN_PAGE_MAIN},
    {"MusicianRange", STYLE_PAGE::MUSICIAN_RANGE, MUSICIAN_PAGE_RANGE},
    {"MusicianChords", STYLE_PAGE::MUSICIAN_CHORDS, MUSICIAN_PAGE_CHORDS},
    {"MusicianHarmony", STYLE_PAGE::MUSICIAN_HARMONY, MUSICIAN_PAGE_HARMONY},
    {"MusicianDrumFills", STYLE_PAGE::MUSICIAN_DRUM_FILLS, MUSICIAN_PAGE_DRUM_FILLS},
    {"MusicianGrooves", STYLE_PAGE::MUSICIAN_GROOVES, MUSICIAN_PAGE_GROOVES},
    {"MusicianTransitions", STYLE_PAGE::MUSICIAN_TRANSITIONS, MUSICIAN_PAGE_TRANSITIONS},
    {"Groove", STYLE_PAGE::VORBIN, -1},
    {"Transition", STYLE_PAGE::VORBIN, -1, true},
    {"RiffMain", STYLE_PAGE::RIFF_MAIN, RIFF_PAGE_MAIN},
    {"RiffPianoRoll", STYLE_PAGE::RIFF_PIANO_ROLL, RIFF_PAGE_PIANO_ROLL},
    {"RiffRevoicing", STYLE_PAGE::RIFF_REVOICING, RIFF_PAGE_REVOICING},
};

inline std::string page_case_name(const ::testing::TestParamInfo<PAGE_CASE>& info) { return info.param.name; }

class StylePagesFixture : public StyleEditorFixture {
protected:
    void SetUp() override {
        StyleEditorFixture::SetUp();
        musician(0, 1).composer_type = COMPOSER_HARMONY;
        musician(0, 2).composer_type = COMPOSER_DRUM_FILL;
    }

    std::uint32_t node_of(const PAGE_CASE& c) {
        if (c.transition) return musician(0, 0).transitions[0].id;
        switch (c.page) {
        case STYLE_PAGE::SONG: return song().m_song_id;
        case STYLE_PAGE::BAND_STYLE_MAIN:
        case STYLE_PAGE::BAND_STYLE_MIX:
        case STYLE_PAGE::BAND_STYLE_PROGRESSION: return band(0).id;
        case STYLE_PAGE::VORBIN: return musician(0, 0).grooves[0].id;
        case STYLE_PAGE::MUSICIAN_HARMONY: return musician(0, 1).id;
        case STYLE_PAGE::MUSICIAN_DRUM_FILLS: return musician(0, 2).id;
        case STYLE_PAGE::RIFF_MAIN:
        case STYLE_PAGE::RIFF_PIANO_ROLL:
        case STYLE_PAGE::RIFF_REVOICING: return musician(0, 0).grooves[0].riffs[0].id;
        default: return musician(0, 0).id;
        }
    }

    // The node clicked in the tree and the page's tab in its header bar.
    void show(const PAGE_CASE& c) {
        // A click on the selected node would start renaming it.
        if (view->selected_id() != node_of(c)) click_node(node_of(c));
        if (c.tab >= 0 && shown_page() != c.page) click_tab(c.tab);
        ASSERT_TRUE(gui_test::pump_until([&] { return shown_page() == c.page && view->page()->initialised(); }));
        gui_test::pump_events(50);
    }
};
