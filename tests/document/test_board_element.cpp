// Mixing board elements: placement, clamping, links and the posted notifications.
#include "document/CBoardElement.h"
#include "document/CBoardElementGroup.h"
#include "document/CMixingBoard.h"
#include "platform/platform_post.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One message as it was handed to the poster, kept in posting order.
struct Posted {
    plat::WindowHandle wnd;
    std::uint32_t msg;
    plat::WParam wp;
    plat::LParam lp;
};

// Records redraws in place of drawing, so that the tests can compare their order as well as their
// number.
struct CountingBoard : CMixingBoard {
    std::vector<const CBoardElement*> drawn;
    void draw_element(CBoardElement& e) override { drawn.push_back(&e); }
};

class BoardElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The poster is a plain function with a context pointer, so the lambda captures nothing
        // and reaches the posted list through ctx. TearDown takes the poster away before the
        // fixture, and the list with it, is destroyed.
        plat::set_poster(
            [](void* ctx, plat::WindowHandle w, std::uint32_t m, plat::WParam wp, plat::LParam lp) {
                static_cast<std::vector<Posted>*>(ctx)->push_back({w, m, wp, lp});
                return true;
            },
            &posted);
        wnd = plat::register_window(this);
        // Elements notify through their board, so without this handle no message would reach the
        // list.
        board.m_notify_window = wnd;
    }
    void TearDown() override {
        plat::set_poster(nullptr, nullptr);
        plat::unregister_window(wnd);
    }
    // Builds an element and hands its ownership to the group. The returned pointer stays usable
    // for as long as the group keeps the element.
    CBoardElement* add(CBoardElementGroup* g, int kind, int min, int max, int notify = 1, int always = 0) {
        auto e = std::make_unique<CBoardElement>();
        e->m_kind = kind;
        e->m_min = min;
        e->m_max = max;
        e->m_notify = notify;
        e->m_notify_always = always;
        // The index is the count before the element is added, which is its position in the group
        // and the number that links use for it.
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
    // The group's origin (100, 20) is added to each corner, while m_rect stays in group
    // coordinates.
    EXPECT_EQ(e->m_board_rect, (RECT{105, 30, 134, 49}));
    EXPECT_EQ(e->m_width, 30);
    EXPECT_EQ(e->m_height, 20);
    // The centre is rounded down: (105 + 134) / 2 gives 119 and (30 + 49) / 2 gives 39.
    EXPECT_EQ(e->m_center, (POINT{119, 39}));

    auto knob = std::make_unique<CBoardElement>();
    knob->m_kind = 1;
    knob->set_rect(0, 0, 11, 11);
    auto block = std::make_unique<BOARD_KNOB_BLOCK>();
    block->center_offset = POINT{2, -3};
    knob->set_kind_block(1, std::move(block));
    CBoardElement* k = g->add_element(std::move(knob));
    // The knob covers 100 to 110 by 20 to 30, so its middle is (105, 25). The block's offset (2,
    // -3) moves the centre to (107, 22).
    EXPECT_EQ(k->m_center, (POINT{107, 22}));
}

TEST_F(BoardElementTest, KindSlotsFollowTheBlockOrder) {
    // Slots are not simply kind - 1: kind 2 has slot 3, while kinds 3 and 4 have slots 1 and 2.
    // Kind 0 and kinds past 14 have no slot and give -1.
    const int expected[15] = {-1, 0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    for (int kind = 0; kind <= 14; ++kind) EXPECT_EQ(board_kind_slot(kind), expected[kind]) << kind;
    EXPECT_EQ(board_kind_slot(15), -1);
}

TEST_F(BoardElementTest, ClampingByKind) {
    CBoardElementGroup* g = board.add_group(0, 0);
    // Kind 3 is held to 0 or 1 whatever its own range says: 5 becomes 1 with the range 0 to 0, and
    // -4 becomes 0 with the range 10 to 20. The other kinds here clamp to min and max.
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
    // The two links form a circle, so a change must stop by itself once both elements hold the
    // value.
    knob->add_link(0, 1);
    display->add_link(0, 0);
    // The link code holds the element in its high word and the group in its low word.
    EXPECT_EQ(knob->m_links[0], 0x00010000u);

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

    // Setting the value already held neither posts nor redraws, so both counts stay at 2. The same
    // rule ends the circle of links.
    knob->set_value(127, true, true);
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_EQ(board.drawn.size(), 2u);
}

TEST_F(BoardElementTest, LinksClampIntoTheFollowersRange) {
    CBoardElementGroup* g0 = board.add_group(0, 0);
    CBoardElementGroup* g1 = board.add_group(50, 0);
    CBoardElement* fader = add(g0, 2, 0, 127, 0);
    CBoardElement* narrow = add(g1, 5, 0, 10, 0);
    fader->add_link(1, 0);
    fader->set_value(90, false, false);
    // The follower applies its own range to the value it is given, so 90 arrives as 10.
    EXPECT_EQ(narrow->m_value, 10);
}

TEST_F(BoardElementTest, FindLinkedRejectsCodesOutsideTheBoard) {
    CBoardElementGroup* g = board.add_group(0, 0);
    CBoardElement* a = add(g, 1, 0, 127);
    CBoardElement* b = add(g, 1, 0, 127);
    EXPECT_EQ(a->find_linked(board_link_code(0, 1)), b);
    EXPECT_EQ(a->find_linked(board_link_code(1, 0)), nullptr);   // group past the count
    EXPECT_EQ(a->find_linked(board_link_code(0, 2)), nullptr);   // element past the count
    // This code asks for element 0xFFFF of group 0, a group that does exist, so the element number
    // has to be checked too.
    EXPECT_EQ(a->find_linked(0xFFFF0000u), nullptr);
    CBoardElement loose;
    EXPECT_EQ(loose.find_linked(board_link_code(0, 0)), nullptr);

    // A link to a group that does not exist is passed over, and the element still takes its own
    // value.
    a->add_link(7, 0);
    a->set_value(30, true, false);
    EXPECT_EQ(a->m_value, 30);
    EXPECT_EQ(b->m_value, 0);
}

TEST_F(BoardElementTest, ElementOutsideAGroupIgnoresSetValue) {
    CBoardElement loose;
    // With a range up to 127, clamping cannot be what keeps the value at 0. Only the missing group
    // can.
    loose.m_max = 127;
    loose.m_notify = 1;
    loose.set_value(50, true, true);
    EXPECT_EQ(loose.m_value, 0);
    EXPECT_TRUE(posted.empty());
}

TEST_F(BoardElementTest, NotificationConditions) {
    CBoardElementGroup* g = board.add_group(0, 0);
    // m_notify at 0 silences an element even when m_notify_always is set. With m_notify at 1, a
    // message needs either the caller's flag or m_notify_always. The redraw happens in all four
    // cases.
    struct Case { int notify, always; bool flag; bool posts; } cases[] = {
        {1, 0, false, false}, {1, 0, true, true}, {1, 1, false, true}, {0, 1, true, false},
    };
    // Starts at 1 because a new element holds 0, and setting 0 would be no change and post
    // nothing.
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

    // TearDown unregisters this handle a second time, so unregistering a handle that is already
    // gone has to stay harmless.
    plat::unregister_window(wnd);   // the owner's window is gone
    posted.clear();
    e->notify_changed(true);
    EXPECT_TRUE(posted.empty());
}
