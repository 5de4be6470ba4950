// The style editor's decisions without a window: pages and their correction, header
// bars, help topics, titles, node pictures and the tool bar's enable rules.
#include "core/styleeditor/style_editor_rules.h"
#include "core/styleeditor/style_toolbar_rules.h"
#include "document/style_store_builder.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Two band styles with three musicians each; every musician has one groove and two transitions,
// with one riff in each. The page memory starts fresh for each test, but choosing a page may
// change it, so the order of calls within a test matters.
class StyleEditorRules : public ::testing::Test {
protected:
    void SetUp() override {
        song.m_time_sig_list.ensure_start_time_sig();
        ASSERT_TRUE(fill_style_store(song, {2, 3, 1, 2, 1}));
    }
    // The result of the search is ignored on purpose: for an id that no item has, such as 0xDEAD,
    // the path stays without an item, and the tests use that as an empty selection.
    STYLE_ITEM_PATH path_of(std::uint32_t id) {
        STYLE_ITEM_PATH p{};
        int level = 0, transition = 0;
        song.find_style_item_by_id(id, &level, &transition, nullptr, &p);
        return p;
    }
    BAND_STYLE& band(int i) { return song.m_isr_song->band_styles[static_cast<std::size_t>(i)]; }
    MUSICIAN_STYLE& musician(int b, int m) { return band(b).musicians[static_cast<std::size_t>(m)]; }
    STYLE_ITEM_PATH song_path() { return path_of(song.m_song_id); }
    int help(const STYLE_ITEM_PATH& p) { return style_editor_help_context(&p); }
    // Passes false, which puts the document's name first. The other order is tested by calling the
    // function directly.
    std::string title(const char* doc, const STYLE_ITEM_PATH& p) { return style_editor_title(doc, false, &p, pages); }

    CSong song;
    STYLE_TREE_PAGES pages;
};

TEST(StyleEditorPages, MusicianPageIsCorrectedToWhatItsComposerOffers) {
    struct CASE {
        int type, wanted, shown;
    };
    // Page 0 stays for a harmony musician, and pages it lacks become 3. The drum fill, drum and
    // bass musicians fall back to 5, the grooves. Page 9 for a melody musician comes back
    // unchanged: the correction deals with pages a composer lacks and doesn't check the range, so
    // callers must cope with odd numbers.
    const CASE cases[] = {
        {COMPOSER_HARMONY, 0, 0}, {COMPOSER_HARMONY, 3, 3},    {COMPOSER_HARMONY, 2, 3},    {COMPOSER_HARMONY, 5, 3},
        {COMPOSER_DRUM_FILL, 4, 4}, {COMPOSER_DRUM_FILL, 5, 5}, {COMPOSER_DRUM_FILL, 6, 5}, {COMPOSER_DRUM_FILL, 2, 5},
        {COMPOSER_DRUMS, 6, 6},   {COMPOSER_DRUMS, 1, 5},      {COMPOSER_DRUMS, 3, 5},      {COMPOSER_BASS, 4, 5},
        {COMPOSER_BASS, 3, 5},    {COMPOSER_RHYTHM, 2, 2},     {COMPOSER_MELODY, 9, 9},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(correct_musician_page(c.type, c.wanted), c.shown) << c.type << " " << c.wanted;
}

TEST_F(StyleEditorRules, AMusicianShowsThePreviousMusiciansPageCorrectedOrItsOwnWithControl) {
    MUSICIAN_STYLE& fill = musician(0, 0);
    MUSICIAN_STYLE& bass = musician(0, 1);
    MUSICIAN_STYLE& harmony = musician(0, 2);
    fill.composer_type = COMPOSER_DRUM_FILL;
    harmony.composer_type = COMPOSER_HARMONY;
    EXPECT_EQ(pages.musician, MUSICIAN_PAGE_GROOVES);   // the first musician shows its grooves
    pages.musician = MUSICIAN_PAGE_DRUM_FILLS;
    // Without Control the remembered page of the musician kind decides, not the musician's own.
    // Drum fills exist for this composer, so no correction is made.
    EXPECT_EQ(choose_style_page(path_of(fill.id), false, pages), STYLE_PAGE::MUSICIAN_DRUM_FILLS);
    // Drum fills are no page of an instrument musician: grooves instead.
    EXPECT_EQ(choose_style_page(path_of(bass.id), false, pages), STYLE_PAGE::MUSICIAN_GROOVES);
    pages.musician = MUSICIAN_PAGE_CHORDS;
    // Showing a page also stores it as the musician's own last page. The check with Control at the
    // end relies on this call.
    EXPECT_EQ(choose_style_page(path_of(bass.id), false, pages), STYLE_PAGE::MUSICIAN_CHORDS);
    EXPECT_EQ(choose_style_page(path_of(harmony.id), false, pages), STYLE_PAGE::MUSICIAN_HARMONY);
    // The correction is written back: chords became harmony, and the next musician chosen without
    // Control starts from harmony.
    EXPECT_EQ(pages.musician, MUSICIAN_PAGE_HARMONY);
    // With Control the musician's own last page: the bass showed chords.
    EXPECT_EQ(choose_style_page(path_of(bass.id), true, pages), STYLE_PAGE::MUSICIAN_CHORDS);
}

TEST_F(StyleEditorRules, ADrumRiffShowsItsMainPageButTheRevoicingPageStaysRemembered) {
    MUSICIAN_STYLE& drums = musician(1, 0);
    drums.composer_type = COMPOSER_DRUMS;
    drums.musician_type = MUSICIAN_DRUMMER;
    const RIFF& drum_riff = drums.grooves[0].riffs[0];
    const RIFF& bass_riff = musician(1, 1).grooves[0].riffs[0];
    // Revoicing is no page for drums. The fallback to the main page must not overwrite the
    // remembered one, or stepping over a drum riff would lose the user's choice for the next
    // instrument riff.
    pages.riff = RIFF_PAGE_REVOICING;
    EXPECT_EQ(choose_style_page(path_of(drum_riff.id), false, pages), STYLE_PAGE::RIFF_MAIN);
    EXPECT_EQ(pages.riff, RIFF_PAGE_REVOICING);
    EXPECT_EQ(choose_style_page(path_of(bass_riff.id), false, pages), STYLE_PAGE::RIFF_REVOICING);
    const HEADER_BAR_STATE bar = header_bar_state(STYLE_PAGE::RIFF_MAIN, &drums);
    EXPECT_EQ(bar.kind, HEADER_BAR_KIND::RIFF);
    // The tab that the page choice avoids is disabled as well, so the user can't click into it.
    EXPECT_EQ(bar.disabled, std::vector<int>{RIFF_PAGE_REVOICING});
}

TEST_F(StyleEditorRules, SongBandStyleAndVorbinPagesAndNoItem) {
    // There is no band style page 7. Choosing a band style turns it into the main page and stores
    // 0 in the memory.
    pages.band_style = 7;
    EXPECT_EQ(choose_style_page(song_path(), false, pages), STYLE_PAGE::SONG);
    EXPECT_EQ(choose_style_page(path_of(band(0).id), false, pages), STYLE_PAGE::BAND_STYLE_MAIN);
    EXPECT_EQ(pages.band_style, 0);
    // With Control the band style's own stored page counts, just as for musicians.
    band(1).editor_page = BAND_STYLE_PAGE_MIX;
    EXPECT_EQ(choose_style_page(path_of(band(1).id), true, pages), STYLE_PAGE::BAND_STYLE_MIX);
    band(1).editor_page = BAND_STYLE_PAGE_PROGRESSION;
    EXPECT_EQ(choose_style_page(path_of(band(1).id), true, pages), STYLE_PAGE::BAND_STYLE_PROGRESSION);
    EXPECT_EQ(header_bar_state(STYLE_PAGE::BAND_STYLE_PROGRESSION, nullptr).selected, BAND_STYLE_PAGE_PROGRESSION);
    // Grooves and transitions share one page, so the path of a transition leads to the same page
    // kind.
    EXPECT_EQ(choose_style_page(path_of(musician(0, 0).transitions[1].id), false, pages), STYLE_PAGE::VORBIN);
    EXPECT_EQ(choose_style_page(path_of(0xDEAD), false, pages), STYLE_PAGE::BLANK);
}

TEST_F(StyleEditorRules, AChosenTabBecomesTheKindsAndTheItemsPage) {
    const VORBIN_STYLE& transition = musician(0, 1).transitions[0];
    // The chosen tab goes to two places: the memory of the kind, which the next musician follows,
    // and the musician itself, which Control brings back.
    EXPECT_TRUE(store_chosen_page(path_of(musician(0, 1).id), MUSICIAN_PAGE_TRANSITIONS, pages));
    EXPECT_EQ(pages.musician, MUSICIAN_PAGE_TRANSITIONS);
    EXPECT_EQ(musician(0, 1).editor_page, MUSICIAN_PAGE_TRANSITIONS);
    // A transition has a single page, yet storing its tab still succeeds. Only a path without an
    // item is refused.
    EXPECT_TRUE(store_chosen_page(path_of(transition.id), 0, pages));
    EXPECT_FALSE(store_chosen_page(path_of(0xDEAD), 1, pages));
}

TEST(StyleEditorHeaderBars, DisabledTabsPerMusicianKind) {
    MUSICIAN_STYLE m{};
    struct CASE {
        int type;
        HEADER_BAR_KIND kind;
        std::vector<int> disabled;
    };
    // The disabled tabs are the pages that the page correction turns away. Harmony, for example,
    // leaves 0 and 3 enabled, the same two that it accepts unchanged. Change both rules together,
    // or a tab could be clicked and then jump elsewhere.
    const CASE cases[] = {{COMPOSER_DRUM_FILL, HEADER_BAR_KIND::DRUM_FILL_MUSICIAN, {1, 2, 3, 6}},
                          {COMPOSER_HARMONY, HEADER_BAR_KIND::MUSICIAN, {1, 2, 4, 5, 6}},
                          {COMPOSER_DRUMS, HEADER_BAR_KIND::MUSICIAN, {1, 2, 3, 4}},
                          {COMPOSER_RHYTHM, HEADER_BAR_KIND::MUSICIAN, {3, 4}}};
    for (const CASE& c : cases) {
        m.composer_type = static_cast<std::uint8_t>(c.type);
        // The bar kind depends on the musician and not just on the page: a drum fill musician gets
        // a bar of its own for the same grooves page.
        const HEADER_BAR_STATE s = header_bar_state(STYLE_PAGE::MUSICIAN_GROOVES, &m);
        EXPECT_EQ(s.kind, c.kind) << c.type;
        EXPECT_EQ(s.disabled, c.disabled) << c.type;
        EXPECT_EQ(s.selected, MUSICIAN_PAGE_GROOVES);
    }
    // The song page has no tabs, so none is selected.
    EXPECT_EQ(header_bar_state(STYLE_PAGE::SONG, nullptr).selected, -1);
    EXPECT_EQ(header_bar_state(STYLE_PAGE::BAND_STYLE_MIX, nullptr).selected, 1);
}

TEST_F(StyleEditorRules, HelpTopicsFollowTheSelection) {
    EXPECT_EQ(style_editor_help_context(nullptr), 34);
    EXPECT_EQ(help(song_path()), 463);
    EXPECT_EQ(help(path_of(band(0).id)), 464);
    // Help reads the page stored in the musician, not the remembered page of the kind, so the
    // tests set it there.
    musician(0, 0).editor_page = MUSICIAN_PAGE_TRANSITIONS;
    EXPECT_EQ(help(path_of(musician(0, 0).id)), 473);
    musician(0, 0).editor_page = MUSICIAN_PAGE_DRUM_FILLS;
    EXPECT_EQ(help(path_of(musician(0, 0).id)), 474);
    // A stored page with no topic of its own gives topic 468 instead of failing.
    musician(0, 0).editor_page = 9;
    EXPECT_EQ(help(path_of(musician(0, 0).id)), 468);
    EXPECT_EQ(help(path_of(musician(0, 0).grooves[0].id)), 466);
    EXPECT_EQ(help(path_of(musician(0, 0).grooves[0].riffs[0].id)), 467);
    // A path without an item gives the same topic as no path at all.
    EXPECT_EQ(help(path_of(0xDEAD)), 34);
}

TEST_F(StyleEditorRules, TitleNamesTheKindAndPage) {
    // The title takes its page name from the memory of the kind, where the help topic above reads
    // the musician.
    pages.musician = MUSICIAN_PAGE_GROOVES;
    EXPECT_EQ(title("Song", path_of(musician(0, 0).id)),
              "Song - Style Editor (Ctrl+3) - Musician - Grooves");
    EXPECT_EQ(style_editor_title("Song", true, nullptr, pages), "Style Editor - Song (Ctrl+3)");
    // The song item adds neither kind nor page.
    EXPECT_EQ(title("Song", song_path()), "Song - Style Editor (Ctrl+3)");
    pages.riff = RIFF_PAGE_PIANO_ROLL;
    // A riff is named after its parent, so one under a transition reads "Transition Riff".
    EXPECT_EQ(title("S", path_of(musician(0, 0).transitions[0].riffs[0].id)),
              "S - Style Editor (Ctrl+3) - Transition Riff - Piano Roll");
    // Page 5 is not a band style page: the title then stops after the kind, without a trailing
    // dash or an empty page name.
    pages.band_style = 5;
    EXPECT_EQ(title("S", path_of(band(0).id)), "S - Style Editor (Ctrl+3) - Band");
    EXPECT_EQ(title("S", path_of(musician(0, 0).grooves[0].id)),
              "S - Style Editor (Ctrl+3) - Groove");
}

TEST(StyleTreePictures, InstrumentTypesAndMissingPatches) {
    EXPECT_EQ(instrument_type_picture(11), 8);    // Banjo
    EXPECT_EQ(instrument_type_picture(1), 10);    // Drum
    EXPECT_EQ(instrument_type_picture(14), 17);   // Strings
    // Types 0 and 15 have no picture of their own and fall back to the plain musician.
    EXPECT_EQ(instrument_type_picture(0), STYLE_PICTURE_MUSICIAN);
    EXPECT_EQ(instrument_type_picture(15), STYLE_PICTURE_MUSICIAN);
    // The patch table is global and shared with other tests, so it is saved here and put back
    // below. Keep the checks in between as EXPECT: a failed ASSERT would return early and leave
    // the one-patch table in place.
    STYLE_PATCH_TABLE saved = g_style_patch_table;
    g_style_patch_table.allocate();
    g_style_patch_table.count = 1;
    std::strcpy(g_style_patch_table.records[0].name, "Five String");
    g_style_patch_table.records[0].instrument_type = 11;
    // The picture is found in two steps, from patch name to instrument type 11 and from there to
    // picture 8. An unknown patch name gives the musician picture.
    EXPECT_EQ(musician_image_index("Five String"), 8);
    EXPECT_EQ(musician_image_index("Nowhere"), STYLE_PICTURE_MUSICIAN);
    g_style_patch_table = saved;
    BAND_STYLE b{};
    EXPECT_EQ(band_style_image_index(b), STYLE_PICTURE_BAND_STYLE);
    // A fill length above 0 is what marks a band style as a fill.
    b.fill_length = 1;
    EXPECT_EQ(band_style_image_index(b), STYLE_PICTURE_FILL_BAND_STYLE);
}

// ---- tool bar

std::vector<int> enabled_buttons(CSong& song, const STYLE_ITEM_PATH& path, const STYLE_TREE_FACTS& facts) {
    // The ids come out in the order of the button table, so expected lists must be written in that
    // order.
    std::vector<int> on;
    for (const STYLE_TOOL_BUTTON_INFO& b : style_tool_buttons())
        if (style_tool_button_enabled(b.id, song, path, facts)) on.push_back(b.id);
    return on;
}

TEST_F(StyleEditorRules, ToolBarOnTheSongItem) {
    STYLE_TREE_FACTS facts;
    facts.item_count = 20;
    facts.can_paste = true;
    // Commands that need a band style or musician, such as saving or assigning, are off for the
    // song, while playback, new, load and paste work.
    EXPECT_EQ(enabled_buttons(song, song_path(), facts),
              (std::vector<int>{STB_NEW, STB_LOAD, STB_DELETE, STB_EXPAND, STB_PASTE, STB_COMPOSE, STB_REWIND, STB_STOP,
                                STB_PLAY, STB_REWIND_AND_PLAY, STB_FAST_FORWARD}));
    // With one item in the tree there is nothing to expand.
    facts.item_count = 1;
    EXPECT_FALSE(style_tool_button_enabled(STB_EXPAND, song, song_path(), facts));
    // The Delete button stays enabled for its menu although the song itself can't be deleted, so
    // the entry for the current item is disabled and names no kind.
    const STYLE_TOOL_MENU_STATE del = style_tool_menu_state(stcmd::DELETE_CURRENT, song, song_path(), facts);
    EXPECT_FALSE(del.enabled);
    EXPECT_EQ(del.text, "Delete");
}

TEST_F(StyleEditorRules, ToolBarOnAnUnplacedAndAPlacedBandStyle) {
    STYLE_TREE_FACTS facts;
    facts.item_count = 20;
    facts.can_copy = facts.can_cut = true;
    const STYLE_ITEM_PATH unplaced = path_of(band(0).id);
    // These act on the item itself and need no place in the song.
    for (int id : {STB_ASSIGN, STB_SAVE, STB_STYLE_BUILDER, STB_PARENT, STB_CUT, STB_COPY})
        EXPECT_TRUE(style_tool_button_enabled(id, song, unplaced, facts)) << id;
    // These are refused until the band style is placed in the song's band style list.
    for (int id : {STB_PUNCH_LOOP, STB_GO_TO_MEASURE, STB_GO_TO_TRACK, STB_COMPILE})
        EXPECT_FALSE(style_tool_button_enabled(id, song, unplaced, facts)) << id;
    song.m_band_style_list.append_band_style(480, band(1).id);
    EXPECT_TRUE(style_tool_button_enabled(STB_GO_TO_MEASURE, song, path_of(band(1).id), facts));
    // A musician counts as placed through its band style: band style 1 was added to the list, and
    // its first musician can now be looped.
    EXPECT_TRUE(style_tool_button_enabled(STB_PUNCH_LOOP, song, path_of(musician(1, 0).id), facts));
    // While a label is edited Copy is off even though can_copy is set, so that the shortcut can
    // belong to the text being edited.
    facts.label_editing = true;
    EXPECT_FALSE(style_tool_button_enabled(STB_COPY, song, unplaced, facts));
}

TEST_F(StyleEditorRules, MenuTextsAndItemRules) {
    STYLE_TREE_FACTS facts;
    struct CASE {
        std::uint32_t id;
        const char* delete_text;
        const char* riffs_text;
    };
    const MUSICIAN_STYLE& m = musician(0, 0);
    // The delete text names the selected kind. The riffs text asks whether the selection is in a
    // transition: a band style or musician is in none and gets the groove wording, and a riff
    // follows its parent.
    const CASE cases[] = {{band(0).id, "Delete Current Band Style", "Delete Groove Riffs..."},
                          {m.id, "Delete Current Musician", "Delete Groove Riffs..."},
                          {m.grooves[0].id, "Delete Current Groove", "Delete Groove Riffs..."},
                          {m.transitions[0].id, "Delete Current Transition", "Delete Transition Riffs..."},
                          {m.transitions[0].riffs[0].id, "Delete Current Riff", "Delete Transition Riffs..."}};
    for (const CASE& c : cases) {
        const STYLE_ITEM_PATH p = path_of(c.id);
        const STYLE_TOOL_MENU_STATE del = style_tool_menu_state(stcmd::DELETE_CURRENT, song, p, facts);
        EXPECT_TRUE(del.enabled);
        EXPECT_EQ(del.text, c.delete_text);
        EXPECT_EQ(style_tool_menu_state(stcmd::DELETE_RIFFS, song, p, facts).text, c.riffs_text);
    }
    // Delete Riffs only on the groove or transition itself; grooves only on the musician.
    EXPECT_TRUE(style_tool_menu_state(stcmd::DELETE_RIFFS, song, path_of(m.grooves[0].id), facts).enabled);
    EXPECT_FALSE(style_tool_menu_state(stcmd::DELETE_RIFFS, song, path_of(m.grooves[0].riffs[0].id), facts).enabled);
    EXPECT_TRUE(style_tool_menu_state(stcmd::DELETE_GROOVES, song, path_of(m.id), facts).enabled);
    EXPECT_FALSE(style_tool_menu_state(stcmd::DELETE_GROOVES, song, path_of(m.grooves[0].id), facts).enabled);
    // A harmony musician has no grooves or transitions to load.
    musician(0, 1).composer_type = COMPOSER_HARMONY;
    EXPECT_FALSE(style_tool_menu_state(stcmd::LOAD_GROOVES, song, path_of(musician(0, 1).id), facts).enabled);
    musician(0, 1).composer_type = COMPOSER_DRUM_FILL;
    // A drum fill musician takes grooves but no transitions, so the two load commands need
    // separate rules.
    EXPECT_TRUE(style_tool_menu_state(stcmd::LOAD_GROOVES, song, path_of(musician(0, 1).id), facts).enabled);
    EXPECT_FALSE(style_tool_menu_state(stcmd::LOAD_TRANSITIONS, song, path_of(musician(0, 1).id), facts).enabled);
}

TEST(StyleToolBarMenus, EveryDropDownButtonHasItsMenu) {
    int drop_downs = 0, commands = 0;
    for (const STYLE_TOOL_BUTTON_INFO& b : style_tool_buttons()) {
        const auto items = style_tool_menu(b.id);
        // A button that fires on press opens a menu, and no other button has one. Go to Measure is
        // the exception: it fires on press but has no menu items in this table.
        EXPECT_EQ(!items.empty(), b.fires_on_press && b.id != STB_GO_TO_MEASURE) << b.id;
        drop_downs += !items.empty();
        // Entries with command 0 carry no action and are left out of the count.
        for (const STYLE_TOOL_MENU_ITEM& i : items) commands += i.command != 0;
    }
    // The totals guard the tables against lost entries. Adding a button, a menu or a command means
    // changing the matching number here.
    EXPECT_EQ(style_tool_buttons().size(), 21u);
    EXPECT_EQ(drop_downs, 8);
    EXPECT_EQ(commands, 48);
}

}  // namespace
