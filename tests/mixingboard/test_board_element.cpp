// Mixing board elements: placement, clamping, links and the posted notifications; the
// element kinds, the board's hit tests and mouse, and the band style's strips.
#include "core/mixingboard/CBoardElement.h"
#include "core/mixingboard/CBoardElementGroup.h"
#include "core/mixingboard/CMixingBoard.h"
#include "core/mixingboard/band_style_mix.h"
#include "core/mixingboard/board_kinds.h"
#include "core/platform/platform_post.h"
#include "core/styles/style_records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One message caught by the fixture's poster. The tests read wp as the notification code and lp as
// the address of the element that posted it.
struct Posted {
    plat::WindowHandle wnd;
    std::uint32_t msg;
    plat::WParam wp;
    plat::LParam lp;
};

// A board that records what it would draw, the mouse capture and the repeat's timer.
struct CountingBoard : CMixingBoard {
    // Addresses in drawing order, so a test can tell which of two linked elements was drawn first.
    std::vector<const CBoardElement*> drawn;
    int captures = 0, releases = 0;
    // Holds the last time asked for; a later request overwrites it.
    std::uint32_t scheduled = 0;
    void draw_element(CBoardElement& e) override { drawn.push_back(&e); }
    void capture_mouse() override { ++captures; }
    void release_mouse() override { ++releases; }
    void schedule_repeat(std::uint32_t when) override { scheduled = when; }
};

class BoardElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures nothing, since the vector travels as the context pointer. That
        // pointer leads into this fixture, so TearDown has to take the poster out before the
        // fixture dies.
        plat::set_poster(
            [](void* ctx, plat::WindowHandle w, std::uint32_t m, plat::WParam wp, plat::LParam lp) {
                static_cast<std::vector<Posted>*>(ctx)->push_back({w, m, wp, lp});
                return true;
            },
            &posted);
        wnd = plat::register_window(this);
        // Elements post to this handle. Once it is unregistered a notice goes nowhere, which
        // NotificationConditions checks.
        board.m_notify_window = wnd;
    }
    void TearDown() override {
        plat::set_poster(nullptr, nullptr);
        plat::unregister_window(wnd);
    }
    // Adds an element without a rectangle. The group owns it; the returned pointer is for the test
    // to look through. The count is read before the element goes in, so m_index equals its place
    // in the group: 0 for the first, 1 for the second.
    CBoardElement* add(CBoardElementGroup* g, int kind, int min, int max, int notify = 1, int always = 0) {
        auto e = std::make_unique<CBoardElement>();
        e->m_kind = kind;
        e->m_min = min;
        e->m_max = max;
        e->m_notify = notify;
        e->m_notify_always = always;
        e->m_index = g->element_count();
        return g->add_element(std::move(e));
    }
    std::vector<Posted> posted;
    plat::WindowHandle wnd = 0;
    CountingBoard board;
};

}  // namespace

TEST_F(BoardElementTest, PlacementInGroupAndBoardCoordinates) {
    CBoardElementGroup* g = board.add_group(100, 20);
    auto plain = std::make_unique<CBoardElement>();
    plain->set_rect(5, 10, 30, 20);
    // Right and bottom are inclusive: 5 + 30 - 1 = 34 and 10 + 20 - 1 = 29.
    EXPECT_EQ(plain->m_rect, (RECT{5, 10, 34, 29}));
    CBoardElement* e = g->add_element(std::move(plain));
    EXPECT_EQ(e->m_board, &board);
    EXPECT_EQ(e->m_group, g);
    EXPECT_EQ(e->m_board_rect, (RECT{105, 30, 134, 49}));
    EXPECT_EQ(e->m_width, 30);
    EXPECT_EQ(e->m_height, 20);
    // The centre is the truncated midpoint of the inclusive corners, (105 + 134) / 2 = 119 and (30
    // + 49) / 2 = 39. Left plus half the width would give 120.
    EXPECT_EQ(e->m_center, (POINT{119, 39}));

    auto knob = std::make_unique<CBoardElement>();
    knob->m_kind = 1;
    knob->set_rect(0, 0, 11, 11);
    auto block = std::make_unique<BOARD_KNOB_BLOCK>();
    block->center_offset = POINT{2, -3};
    knob->set_kind_block(1, std::move(block));
    CBoardElement* k = g->add_element(std::move(knob));
    // A knob block's offset moves the centre: the square covers 100..110 by 20..30, so its
    // midpoint is (105, 25), and (2, -3) turns that into (107, 22).
    EXPECT_EQ(k->m_center, (POINT{107, 22}));
}

TEST_F(BoardElementTest, KindSlotsFollowTheBlockOrder) {
    // Kinds 2, 3 and 4 take slots 3, 1 and 2; from 5 to 14 the slot is the kind less one. Kind 0
    // has no slot.
    const int expected[15] = {-1, 0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    for (int kind = 0; kind <= 14; ++kind) EXPECT_EQ(board_kind_slot(kind), expected[kind]) << kind;
    EXPECT_EQ(board_kind_slot(15), -1);
}

TEST_F(BoardElementTest, ClampingByKind) {
    CBoardElementGroup* g = board.add_group(0, 0);
    // Kinds 1 and 2 clamp into min..max. Kind 3 pays no heed to its range and keeps a flag: 5
    // becomes 1 although the range is 0..0, and -4 becomes 0 although the range starts at 10.
    struct Case { int kind, min, max, set, stored; } cases[] = {
        {1, -1, 127, 200, 127}, {1, -1, 127, -50, -1}, {1, -1, 127, 64, 64},
        {3, 0, 0, 5, 1},        {3, 10, 20, -4, 0},    {2, 0, 16383, 9000, 9000},
    };
    for (const Case& c : cases) {
        CBoardElement* e = add(g, c.kind, c.min, c.max, 0);
        e->set_value(c.set, true, false);
        EXPECT_EQ(e->m_value, c.stored) << "kind " << c.kind << " set " << c.set;
    }
}

TEST_F(BoardElementTest, KnobAndDisplayLinkedBothWays) {
    CBoardElementGroup* g = board.add_group(0, 0);
    CBoardElement* knob = add(g, 1, -1, 127);
    CBoardElement* display = add(g, 5, -1, 127);
    knob->add_link(0, 1);
    display->add_link(0, 0);
    // A link code holds the element's index in the high word and the group's in the low word, so
    // group 0, element 1 is 0x00010000.
    EXPECT_EQ(knob->m_links[0], 0x00010000u);

    // The two elements link to each other, yet one change gives just two notices, so the link back
    // must not start another round. The knob posts before its link is followed and is drawn after
    // it.
    knob->set_value(200, true, true);
    EXPECT_EQ(knob->m_value, 127);
    EXPECT_EQ(display->m_value, 127);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].msg, WM_BOARD_ELEMENT);
    EXPECT_EQ(posted[0].wp, static_cast<plat::WParam>(BOARD_ELEMENT_VALUE_CHANGED));
    EXPECT_EQ(posted[0].lp, reinterpret_cast<plat::LParam>(knob));
    EXPECT_EQ(posted[1].lp, reinterpret_cast<plat::LParam>(display));
    // The linked display is redrawn even though the knob's own redraw came last.
    EXPECT_EQ(board.drawn, (std::vector<const CBoardElement*>{display, knob}));

    // Setting the value already held stops early: the counts stay where the first change left
    // them.
    knob->set_value(127, true, true);
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_EQ(board.drawn.size(), 2u);
}

TEST_F(BoardElementTest, LinksClampIntoTheFollowersRange) {
    CBoardElementGroup* g0 = board.add_group(0, 0);
    CBoardElementGroup* g1 = board.add_group(50, 0);
    CBoardElement* fader = add(g0, 2, 0, 127, 0);
    CBoardElement* narrow = add(g1, 5, 0, 10, 0);
    // The link crosses groups: the arguments are the group's index on the board, then the
    // element's index in that group.
    fader->add_link(1, 0);
    fader->set_value(90, false, false);
    EXPECT_EQ(narrow->m_value, 10);
}

TEST_F(BoardElementTest, FindLinkedRejectsCodesOutsideTheBoard) {
    CBoardElementGroup* g = board.add_group(0, 0);
    CBoardElement* a = add(g, 1, 0, 127);
    CBoardElement* b = add(g, 1, 0, 127);
    EXPECT_EQ(a->find_linked(board_link_code(0, 1)), b);
    EXPECT_EQ(a->find_linked(board_link_code(1, 0)), nullptr);   // group past the count
    EXPECT_EQ(a->find_linked(board_link_code(0, 2)), nullptr);   // element past the count
    // Group 0 exists here; it is the element index 0xFFFF that is out of range.
    EXPECT_EQ(a->find_linked(0xFFFF0000u), nullptr);
    CBoardElement loose;
    EXPECT_EQ(loose.find_linked(board_link_code(0, 0)), nullptr);

    // A link to a group that does not exist can be added. It is passed over when followed, so the
    // element still takes its own value.
    a->add_link(7, 0);
    a->set_value(30, true, false);
    EXPECT_EQ(a->m_value, 30);
    EXPECT_EQ(b->m_value, 0);
}

TEST_F(BoardElementTest, ElementOutsideAGroupIgnoresSetValue) {
    CBoardElement loose;
    loose.m_max = 127;
    loose.m_notify = 1;
    // The range, the notify flag and both arguments would allow this change; having no group alone
    // stops it, before the value is stored.
    loose.set_value(50, true, true);
    EXPECT_EQ(loose.m_value, 0);
    EXPECT_TRUE(posted.empty());
}

TEST_F(BoardElementTest, NotificationConditions) {
    CBoardElementGroup* g = board.add_group(0, 0);
    // A notice needs notify to be set, and besides that either always or the caller's flag. The
    // last case shows that always and the flag together do not make up for notify being 0.
    struct Case { int notify, always; bool flag; bool posts; } cases[] = {
        {1, 0, false, false}, {1, 0, true, true}, {1, 1, false, true}, {0, 1, true, false},
    };
    // Starts at 1 and grows because new elements hold 0, and setting a value already held would
    // neither post nor draw.
    int value = 1;
    for (const Case& c : cases) {
        CBoardElement* e = add(g, 1, 0, 127, c.notify, c.always);
        posted.clear();
        board.drawn.clear();
        e->set_value(value++, c.flag, true);
        EXPECT_EQ(posted.size(), c.posts ? 1u : 0u) << c.notify << c.always << c.flag;
        EXPECT_EQ(board.drawn.size(), 1u);
    }

    CBoardElement* e = add(g, 13, 0, 1, 1, 0);
    posted.clear();
    e->notify_clicked(true);
    e->notify_entry_chosen(true);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].wp, static_cast<plat::WParam>(BOARD_ELEMENT_CLICKED));
    EXPECT_EQ(posted[1].wp, static_cast<plat::WParam>(BOARD_ELEMENT_ENTRY_CHOSEN));

    plat::unregister_window(wnd);   // the owner's window is gone
    // The recording poster is still installed, so an empty list means that the missing window
    // stopped the notice.
    posted.clear();
    e->notify_changed(true);
    EXPECT_TRUE(posted.empty());
}

namespace {

class BoardKinds : public BoardElementTest {
protected:
    // One musician's strip at index 0 of the board (and more when asked).
    void build(int count = 1) {
        for (int i = 0; i < count; ++i) {
            MUSICIAN_STYLE m{};
            std::snprintf(m.name, sizeof m.name, "Player %d", i + 1);
            // A byte above 127 shows as -1 on the knob, so the chorus row starts at the bottom of
            // its range.
            m.chorus = 200;
            m.reverb = 40;
            m.pan = 64;
            m.level_offset_2 = 0;
            m.style_level_offset = 0;
            build_mix_strip(board, i, m, LOGFONT{}, 0);
        }
    }
    // The MIX_ ids serve as positions in the strip's group, so elements must be added in the order
    // of the ids.
    CBoardElement& el(int index, int strip = 0) { return *board.get_group(strip)->get_element(index); }
    // A point two pixels in from the top left corner, enough to hit the element. On a spinner it
    // lies in the upper half, so a press there steps up.
    POINT middle(const CBoardElement& e) { return POINT{e.m_board_rect.left + 2, e.m_board_rect.top + 2}; }
    // Counts notices of whatever code whose lParam is this element; the comparison adds 0 or 1.
    int count_from(const CBoardElement* e) const {
        int n = 0;
        for (const Posted& p : posted) n += p.lp == reinterpret_cast<plat::LParam>(e);
        return n;
    }

};

}  // namespace

TEST_F(BoardKinds, KnobAnglesGiveTheValues) {
    build();
    CBoardElement& knob = el(MIX_CHORUS_KNOB);   // -1..127, pivot at the centre
    const POINT c = knob_pivot(knob);
    EXPECT_EQ(c.x, 8 + 21 / 2);
    EXPECT_EQ(c.y, 6 + 22 / 2);
    // The turn is the screen angle plus 240, modulo 360, over a sweep of 300. Straight up gives
    // 270 + 240 - 360 = 150, half of the 128 steps, so -1 + 64 = 63. Turns from 300 to 360 are the
    // gap, split at 330 between the right and the left end.
    struct Case { int dx, dy, value; } cases[] = {
        {0, -10, 63},    // straight up
        {1, 10, 127},    // just right of the gap at the bottom
        {-1, 10, -1},    // just left of it
        {0, 10, -1},     // exactly below: 90 + 240 = 330, in the gap, to the left end
        {-10, 0, 24},    // left: 180 + 240 - 360 = 60 of 300, 24.6 truncated
        {10, 0, 101},    // right: 240 of 300
    };
    for (const Case& k : cases) EXPECT_EQ(knob_value_at(knob, c.x + k.dx, c.y + k.dy), k.value) << k.dx << "," << k.dy;
    // The distance from the pivot does not count, just the direction: 5 pixels up is still half
    // the sweep, which for -127..127 is 0.
    EXPECT_EQ(knob_value_at(el(MIX_VELOCITY_KNOB), knob_pivot(el(MIX_VELOCITY_KNOB)).x,
                            knob_pivot(el(MIX_VELOCITY_KNOB)).y - 5), 0);

    // The pointer: up at the middle, none for an empty range.
    knob.m_value = 63;
    POINT end{};
    // This is the angle map run backwards: 63 is 64 of 128 steps, hence 150 degrees of the sweep,
    // with the end 10 pixels from the pivot.
    ASSERT_TRUE(knob_pointer_end(knob, end));
    EXPECT_EQ(end.x, c.x);
    EXPECT_EQ(end.y, c.y - 10);
    // With min equal to max there is no range to place the value in, so no end point is given.
    knob.m_min = knob.m_max = 5;
    EXPECT_FALSE(knob_pointer_end(knob, end));
}

TEST_F(BoardKinds, FaderThumbAndValueMapBothWays) {
    build();
    CBoardElement& fader = el(MIX_LEVEL_FADER);   // 172 high, thumb 44, -127..127
    // The thumb's travel is 172 - 44 = 128 pixels for 254 values, with the highest value at the
    // top: 0 lies at 127 * 128 / 254 = 64. The rectangle is relative to the fader, not to the
    // board.
    for (auto [value, top] : {std::pair{127, 0}, {-127, 128}, {0, 64}, {300, 0}}) {
        fader.m_value = value;
        const RECT r = fader_thumb_rect(fader);
        EXPECT_EQ(r.top, top) << value;
        EXPECT_EQ(r.bottom, top + 43);
        EXPECT_EQ(r.left, 12);
        EXPECT_EQ(r.right, 35);
    }
    EXPECT_EQ(fader.m_value, 127);   // clamped and kept
    const int top = fader.m_board_rect.top;
    // Here y is a board coordinate and names the thumb's grab line, 21 pixels below its top.
    // Taking off 21 gives the same tops 0, 64 and 128 as above.
    EXPECT_EQ(fader_value_at(fader, top + 21), 127);
    EXPECT_EQ(fader_value_at(fader, top + 64 + 21), 0);
    EXPECT_EQ(fader_value_at(fader, top + 128 + 21), -127);
}

TEST_F(BoardKinds, DisplayTexts) {
    BOARD_DIGITS_BLOCK wide;
    wide.field_width = 3;
    wide.wide_negative = 1;
    BOARD_DIGITS_BLOCK pan;
    pan.field_width = 3;
    pan.pan = pan.off = 1;
    const std::string grave(1, char(96));
    // With wide_negative, a number below -99 does not fit beside a minus sign in three cells, so
    // character 96 replaces the sign and the hundred: -127 ends in 27. Pan counts from 64: 0 is 64
    // to the left, 65 is 1 to the right.
    struct Case { const BOARD_DIGITS_BLOCK* b; int value; std::string text; } cases[] = {
        {&wide, -5, " -5"}, {&wide, -99, "-99"}, {&wide, -100, grave + "00"}, {&wide, -127, grave + "27"},
        {&wide, 127, "127"}, {&wide, 0, "  0"}, {&pan, -1, "OFF"}, {&pan, 0, "L64"}, {&pan, 63, "L01"},
        {&pan, 64, "CTR"}, {&pan, 65, "R01"}, {&pan, 127, "R63"},
    };
    for (const Case& c : cases) EXPECT_EQ(digits_text(*c.b, c.value), c.text) << c.value;
    // Glyphs of the strip: blank .. grave, lower case as upper, braces to tilde from 0.
    EXPECT_EQ(digit_glyph_index(' '), 0);
    // From blank to character 96 the index is the code less 32: 48 - 32 = 16 and 96 - 32 = 64. The
    // closing brace is the third from the opening one, hence 2, and a code past the tilde falls
    // back to the blank.
    EXPECT_EQ(digit_glyph_index('0'), 16);
    EXPECT_EQ(digit_glyph_index('r'), digit_glyph_index('R'));
    EXPECT_EQ(digit_glyph_index(char(96)), 64);
    EXPECT_EQ(digit_glyph_index('}'), 2);
    EXPECT_EQ(digit_glyph_index('\x7f'), 0);
}

TEST_F(BoardKinds, DisplayCutsOrPadsToItsWidth) {
    build();
    CBoardElement& d = el(MIX_CHORUS_DIGITS);   // 27 wide: three cells of 9
    d.m_value = -1;
    EXPECT_EQ(digit_glyphs(d), (std::vector<int>{'O' - 32, 'F' - 32, 'F' - 32}));
    // Narrower than its text: the last whole character ends it, without padding.
    d.m_board_rect.right = d.m_board_rect.left + 21;
    // The rectangle is now 22 wide: two cells take 18, and the 4 pixels left over cannot hold a
    // third.
    EXPECT_EQ(digit_glyphs(d), (std::vector<int>{'O' - 32, 'F' - 32}));
    // Wider: blanks up to the right edge.
    d.m_board_rect.right = d.m_board_rect.left + 47;
    // 48 pixels hold five cells of 9, three for the text and two blanks.
    EXPECT_EQ(digit_glyphs(d), (std::vector<int>{'O' - 32, 'F' - 32, 'F' - 32, 0, 0}));
}

TEST_F(BoardKinds, HitTestsLeaveOutTheLastColumnAndRow) {
    build(2);
    const CBoardElement& knob = el(MIX_CHORUS_KNOB, 1);
    const RECT r = knob.m_board_rect;
    EXPECT_EQ(r.left, 76 + 8);
    EXPECT_EQ(board.element_at(POINT{r.left, r.top}), &knob);
    EXPECT_EQ(board.element_at(POINT{r.right - 1, r.bottom - 1}), &knob);
    EXPECT_EQ(board.element_at(POINT{r.right, r.top + 3}), nullptr);
    EXPECT_EQ(board.element_at(POINT{r.left + 3, r.bottom}), nullptr);
    // Strips are 76 wide, so the first covers 0..75 and the next starts at 76. As the last column
    // is left out, x = 75 belongs to neither strip and 74 is the last hit.
    EXPECT_EQ(board.group_at(POINT{74, 10}), board.get_group(0));
    EXPECT_EQ(board.group_at(POINT{75, 10}), nullptr);
    EXPECT_EQ(board.group_at(POINT{151, 10}), nullptr);   // the second strip's last column
    EXPECT_EQ(board.group_at(POINT{10, 439}), nullptr);
}

TEST_F(BoardKinds, PressesOutsideElementsAndWithTheOtherButtonHeld) {
    build();
    board.left_down(POINT{3, 3}, 0);   // in the strip, on no element
    EXPECT_TRUE(board.m_left_down);
    // The mouse is captured even though no element was hit, so the release still arrives and
    // clears the button state.
    EXPECT_EQ(board.captures, 1);
    EXPECT_EQ(board.m_captured, nullptr);
    const POINT knob = middle(el(MIX_PAN_KNOB));
    board.right_down(knob, 0);          // ignored while the left is held
    EXPECT_FALSE(board.m_right_down);
    board.left_up(POINT{3, 3});
    EXPECT_EQ(board.releases, 1);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(el(MIX_PAN_KNOB).m_value, 64);

    // The right button steps by ten and the point is in the upper half: 64 + 10 = 74. The spinner
    // links to the display, and the display passes the value on to the knob.
    board.right_down(middle(el(MIX_PAN_SPINNER)), 0);
    board.left_down(knob, 0);           // ignored while the right is held
    // The release of a button whose press was ignored must not end the press still held.
    board.left_up(knob);
    EXPECT_TRUE(board.m_right_down);
    EXPECT_EQ(el(MIX_PAN_KNOB).m_value, 74);   // only the right press's ten
    board.right_up(knob);
    EXPECT_FALSE(board.m_right_down);
    EXPECT_EQ(board.captures, board.releases);
}

TEST_F(BoardKinds, KnobDragPostsEveryStepAndOnceMoreAtTheRelease) {
    build();
    CBoardElement& knob = el(MIX_REVERB_KNOB);
    CBoardElement& display = el(MIX_REVERB_DIGITS);
    const POINT c = knob_pivot(knob);
    board.left_down(POINT{c.x, c.y - 8}, 0);   // straight up: 63
    EXPECT_EQ(knob.m_value, 63);
    EXPECT_EQ(display.m_value, 63);
    // The drag state is 2 while a knob is held, 1 for a fader's thumb and 0 when nothing is
    // dragged.
    EXPECT_EQ(board.m_drag_state, 2);
    // A second press at the same point (a double click) changes nothing more.
    board.left_down(POINT{c.x, c.y - 8}, 0);
    // No release came in between; the value stays 63, so the second press adds no notice.
    EXPECT_EQ(count_from(&knob), 1);
    board.mouse_move(POINT{c.x + 8, c.y});     // right: 101
    EXPECT_EQ(display.m_value, 101);
    board.left_up(POINT{c.x + 8, c.y});
    EXPECT_EQ(board.m_drag_state, 0);
    // The press, the move (posts while dragging) and the release; the display never posts.
    EXPECT_EQ(count_from(&knob), 3);
    EXPECT_EQ(count_from(&display), 0);
    board.mouse_move(POINT{c.x, c.y - 8});     // no button: nothing
    EXPECT_EQ(knob.m_value, 101);
}

TEST_F(BoardKinds, FaderJumpsDragsAndComesBackWhenLeftSideways) {
    build();
    CBoardElement& fader = el(MIX_LEVEL_FADER);
    const RECT r = fader.m_board_rect;
    // A press on the thumb (value 0: top at 64) changes nothing and a release without
    // a move posts nothing.
    const POINT on_thumb{r.left + 20, r.top + 64 + 5};
    // The thumb's top is at 64 and its grab line at 85; this press is at 69, so the drag has to
    // carry the 16 pixels between them, or the thumb would jump on the first move.
    board.left_down(on_thumb, 0);
    EXPECT_EQ(board.m_drag_state, 1);
    board.left_up(on_thumb);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(fader.m_value, 0);
    // At 1 the thumb's place rounds to 2 read back: a move that stays where the thumb was
    // pressed (a held press) changes nothing either.
    fader.set_value(1, false, true);
    // The call above passes false, but the fader has always set and posts all the same; the list
    // is emptied to count from here.
    posted.clear();
    const POINT held{r.left + 20, r.top + fader_thumb_rect(fader).top + 5};
    board.left_down(held, 0);
    board.mouse_move(held);
    EXPECT_EQ(fader.m_value, 1);
    board.left_up(held);
    EXPECT_TRUE(posted.empty());
    fader.set_value(0, false, true);
    posted.clear();

    // Grabbed on the thumb, 16 pixels above its grab line, dragged to the top.
    board.left_down(on_thumb, 0);
    // The pointer is 30 pixels above the fader; with the 16 pixels added the grab line is still
    // above the top, so the value clamps to 127.
    board.mouse_move(POINT{r.left + 20, r.top - 30});
    EXPECT_EQ(fader.m_value, 127);
    board.mouse_move(POINT{r.right + 1, r.top + 100});   // off to the side: as before
    // Leaving sideways restores the value held when the press began, here 0, and the linked
    // display goes back with it.
    EXPECT_EQ(fader.m_value, 0);
    EXPECT_EQ(el(MIX_LEVEL_DIGITS).m_value, 0);
    board.mouse_move(POINT{r.right, r.bottom + 50});     // the right column is on the fader
    EXPECT_EQ(fader.m_value, -127);
    board.left_up(POINT{r.right, r.bottom + 50});
    EXPECT_EQ(posted.back().lp, reinterpret_cast<plat::LParam>(&fader));
    // Three moves changed the value (127, 0, -127) and the release posts once more. The press on
    // the thumb posted nothing.
    EXPECT_EQ(count_from(&fader), 4);

    // A press on the track jumps the grab line to the pointer.
    board.left_down(POINT{r.left + 2, r.top + 21}, 0);
    // At -127 the thumb covers 128..171, so y = 21 lies on the bare track.
    EXPECT_EQ(fader.m_value, 127);
    board.left_up(POINT{r.left + 2, r.top + 21});
}

TEST_F(BoardKinds, SpinnerStepsByHalfAndButtonAndRepeatsOnTime) {
    build();
    CBoardElement& spinner = el(MIX_VELOCITY_SPINNER);   // 17 high: middle line at top + 8
    CBoardElement& display = el(MIX_VELOCITY_DIGITS);
    const int x = spinner.m_board_rect.left + 2;
    // The middle line itself counts as the upper half.
    const int middle_line = spinner.m_board_rect.top + 8;
    EXPECT_EQ(spinner_step(spinner, false, middle_line), 1);
    EXPECT_EQ(spinner_step(spinner, false, middle_line + 1), -1);
    EXPECT_EQ(spinner_step(spinner, true, middle_line + 1), -10);

    board.left_down(POINT{x, middle_line}, 1000);
    EXPECT_EQ(display.m_value, 1);
    // The first repeat waits 300 after the press and the later ones follow 50 apart.
    EXPECT_EQ(board.scheduled, 1300u);
    std::vector<std::uint32_t> steps;
    int last = display.m_value;
    // The loop polls every 10 from the press on, so calls ahead of 1300 also check that nothing
    // steps early. One step from the press and four repeats make 5.
    for (std::uint32_t now = 1000; now <= 1460; now += 10) {
        board.repeat_due(now);
        if (display.m_value != last) steps.push_back(now);
        last = display.m_value;
    }
    EXPECT_EQ(steps, (std::vector<std::uint32_t>{1300, 1350, 1400, 1450}));
    EXPECT_EQ(el(MIX_VELOCITY_KNOB).m_value, 5);
    board.left_up(POINT{x, middle_line});
    EXPECT_FALSE(board.repeating());
    // After the release a late timer call must do nothing, though its time is long past.
    board.repeat_due(2000);
    EXPECT_EQ(display.m_value, 5);

    // Right clicks below the middle: ten down each, floored at -127 without a notice.
    for (int i = 0; i < 14; ++i) {
        board.right_down(POINT{x, middle_line + 1}, 0);
        board.right_up(POINT{x, middle_line + 1});
    }
    // Thirteen clicks take 5 down to -125; the fourteenth would reach -135 and stops at -127.
    EXPECT_EQ(display.m_value, -127);
    posted.clear();
    board.right_down(POINT{x, middle_line + 1}, 0);
    board.right_up(POINT{x, middle_line + 1});
    EXPECT_TRUE(posted.empty());
}

TEST_F(BoardKinds, StripsReadTheMusiciansAndNoticesWriteThemBack) {
    BAND_STYLE band{};
    ASSERT_EQ(band.musicians.append(3, 1), 0);
    // A reference into the band style, so what a notice writes back shows through m.
    MUSICIAN_STYLE& m = band.musicians[2];
    std::strcpy(m.name, "Bass");
    m.chorus = 200;
    m.reverb = 127;
    m.pan = 0;
    m.level_offset_2 = static_cast<std::int16_t>(0x0185);   // low byte -123
    m.style_level_offset = -20;
    for (int i = 0; i < 3; ++i) build_mix_strip(board, i, band.musicians[std::size_t(i)], LOGFONT{}, 0);
    ASSERT_EQ(board.group_count(), 3);
    const CBoardElementGroup& g = *board.get_group(2);
    // The third strip starts at 2 * 76 = 152, and its inclusive right edge is 152 + 75.
    EXPECT_EQ(g.rect().left, 152);
    EXPECT_EQ(g.rect().right, 227);
    EXPECT_EQ(g.rect().bottom, 439);
    ASSERT_EQ(g.element_count(), 16);
    // In each row the knob or fader does the posting, while the display and spinner keep notify at
    // 0; a change that runs along the links then reaches the owner as one notice rather than
    // several.
    struct Case { int index, id, kind, value, min, max, notify, always; } cases[] = {
        {0, MIX_CHORUS_KNOB, BOARD_KIND_KNOB, -1, -1, 127, 1, 1},
        {1, MIX_CHORUS_DIGITS, BOARD_KIND_DIGITS, -1, -1, 127, 0, 0},
        {3, MIX_REVERB_KNOB, BOARD_KIND_KNOB, 127, -1, 127, 1, 1},
        {6, MIX_VELOCITY_KNOB, BOARD_KIND_KNOB, -123, -127, 127, 1, 1},
        {9, MIX_PAN_KNOB, BOARD_KIND_KNOB, 0, -1, 127, 1, 1},
        {12, MIX_LEVEL_FADER, BOARD_KIND_FADER, -20, -127, 127, 1, 1},
        {14, MIX_LEVEL_SPINNER, BOARD_KIND_SPINNER, 0, 0, 1, 0, 0},
        {15, MIX_NAME_LABEL, BOARD_KIND_LABEL, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        const CBoardElement& e = *g.get_element(c.index);
        EXPECT_EQ(e.m_index, c.id);
        EXPECT_EQ(e.m_kind, c.kind) << c.id;
        EXPECT_EQ(e.m_value, c.value) << c.id;
        EXPECT_EQ(e.m_min, c.min) << c.id;
        EXPECT_EQ(e.m_max, c.max) << c.id;
        EXPECT_EQ(e.m_notify, c.notify) << c.id;
        EXPECT_EQ(e.m_notify_always, c.always) << c.id;
    }
    EXPECT_EQ(g.get_element(15)->m_label, "Bass");
    EXPECT_TRUE(g.get_element(15)->m_links.empty());
    // Each knob and its display link both ways; a spinner to its display.
    EXPECT_EQ(g.get_element(9)->find_linked(g.get_element(9)->m_links[0]), g.get_element(10));
    EXPECT_EQ(g.get_element(10)->find_linked(g.get_element(10)->m_links[0]), g.get_element(9));
    EXPECT_EQ(g.get_element(14)->find_linked(g.get_element(14)->m_links[0]), g.get_element(13));
    EXPECT_TRUE(board_block<BOARD_DIGITS_BLOCK>(*g.get_element(10), BOARD_KIND_DIGITS)->pan);

    CBoardElement& chorus = *g.get_element(0);
    // Written straight to the field, which passes by links and posting: the notice is applied by
    // hand and reads the value from the element.
    chorus.m_value = 40;
    EXPECT_EQ(apply_mix_notice(band, &chorus), MIX_NOTICE::STORED);
    EXPECT_EQ(m.chorus, 40);
    chorus.m_value = -1;
    apply_mix_notice(band, &chorus);
    // The knob's -1 is stored as the byte 255, which is above 127 and so reads back as -1.
    EXPECT_EQ(m.chorus, 255);
    g.get_element(6)->m_value = -127;
    apply_mix_notice(band, g.get_element(6));
    // The whole 16-bit field is replaced, so the old high byte 0x01 is gone.
    EXPECT_EQ(m.level_offset_2, -127);
    g.get_element(12)->m_value = 90;
    apply_mix_notice(band, g.get_element(12));
    EXPECT_EQ(m.style_level_offset, 90);
    // A notice of the value the musician has (a release where the press was) is no change.
    EXPECT_EQ(apply_mix_notice(band, g.get_element(12)), MIX_NOTICE::IGNORED);
    EXPECT_EQ(apply_mix_notice(band, g.get_element(15)), MIX_NOTICE::NAME_CLICKED);
    EXPECT_EQ(apply_mix_notice(band, g.get_element(1)), MIX_NOTICE::IGNORED);
    EXPECT_EQ(apply_mix_notice(band, nullptr), MIX_NOTICE::IGNORED);
    // A strip past the musicians the band style has now.
    band.musicians.append(0, 1);
    BAND_STYLE fewer{};
    fewer.musicians.append(2, 1);
    // The chorus knob belongs to strip 2 and this band style has musicians 0 and 1, so there is no
    // record to write.
    EXPECT_EQ(apply_mix_notice(fewer, &chorus), MIX_NOTICE::IGNORED);
}
