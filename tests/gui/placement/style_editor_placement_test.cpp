// Every dialog, file dialog, message box and help viewer of the style editor, each the
// first time in this run, opens centred over the main window and wholly on the screen:
// those of each kind of node's menu in the style tree, of the tool bar's drop-down menus,
// of the musician page's Effects button, and the help of F1 in the tree; so does the help
// viewer over each of them that has a Help button.
#include "styleeditor/style_editor_fixture.h"

#include "core/styleeditor/style_toolbar_rules.h"
#include "gui/styleeditor/CEditMusicianForm.h"
#include "placement_check.h"

#include <set>

using namespace placement_test;

namespace {

// The commands that open the Style Builder, a window in the main window's tabs (its own
// walk opens it): the tree's "Add Musicians in Style Builder..." and the tool bar's.
const std::set<int> OPENS_THE_BUILDER = {33130, stcmd::LOAD_IN_STYLE_BUILDER, stcmd::NEW_WITH_STYLE_BUILDER};

enum NODE { SONG, BAND, MUSICIAN, GROOVE, TRANSITION, GROOVE_RIFF, TRANSITION_RIFF };
struct NODE_ROW {
    const char* name;
    NODE node;
};
const NODE_ROW NODES[] = {{"Song", SONG},           {"BandStyle", BAND},   {"Musician", MUSICIAN},
                          {"Groove", GROOVE},       {"Transition", TRANSITION}, {"GrooveRiff", GROOVE_RIFF},
                          {"TransitionRiff", TRANSITION_RIFF}};

bool opens_something(const std::string& label) { return wxString::FromUTF8(label).EndsWith("..."); }

class StyleEditorPlacement : public StyleEditorFixture {
protected:
    std::uint32_t node_id(NODE node) {
        MUSICIAN_STYLE& m = musician(0, 0);
        switch (node) {
            case SONG: return style_node_id(*tree(), tree()->GetRootItem());
            case BAND: return band(0).id;
            case MUSICIAN: return m.id;
            case GROOVE: return m.grooves[0].id;
            case TRANSITION: return m.transitions[0].id;
            case GROOVE_RIFF: return m.grooves[0].riffs[0].id;
            case TRANSITION_RIFF: return m.transitions[0].riffs[0].id;
        }
        return 0;
    }
    // Makes the node current with a click; a click on the current node would start
    // renaming it, and the rename box would take the right click and the keys that follow.
    void choose_node(NODE node) {
        if (view->selected_id() != node_id(node)) click_node(node_id(node));
    }
};

class StyleTreeMenuPlacement : public StyleEditorPlacement, public ::testing::WithParamInterface<NODE_ROW> {};

}  // namespace

TEST_P(StyleTreeMenuPlacement, EveryDialogOfTheNodesMenu) {
    gui_test::RealDialogs real;
    open_with_ctrl_3();
    const std::uint32_t id = node_id(GetParam().node);
    choose_node(GetParam().node);
    const std::string name = std::string("Style tree, ") + GetParam().name;
    WALK walk;
    for (const gui_test::SHOWN_ITEM& item : tree_menu(id, 0).items) {
        const int command = command_id(item.id);
        if (!item.enabled || !opens_something(item.label) || OPENS_THE_BUILDER.count(command)) continue;
        open_and_check(walk, name + " > " + item.label, [&] { tree_menu(id, command); }, g_main_frame);
    }
    walk.report(name);
    EXPECT_GT(walk.windows, 0);
}

INSTANTIATE_TEST_SUITE_P(Node, StyleTreeMenuPlacement, ::testing::ValuesIn(NODES),
                         [](const ::testing::TestParamInfo<NODE_ROW>& info) { return std::string(info.param.name); });

// The tool bar's drop-down menus with a groove's riff selected (every kind of item it
// has is current), each item that opens something; the new musicians of the Create menu
// ask for their type.
TEST_F(StyleEditorPlacement, EveryDialogOfTheToolBarsMenus) {
    gui_test::RealDialogs real;
    open_with_ctrl_3();
    choose_node(GROOVE_RIFF);
    WALK walk;
    const std::pair<int, const char*> buttons[] = {
        {STB_NEW, "Create"}, {STB_LOAD, "Load"}, {STB_SAVE, "Save"}, {STB_ASSIGN, "Assign"}};
    for (const auto& [button, menu] : buttons)
        for (const gui_test::SHOWN_ITEM& item : tool_menu(button, 0).items) {
            const int command = command_id(item.id);
            const bool new_musician = item.label.rfind("New ", 0) == 0 && wxString::FromUTF8(item.label).EndsWith("Musician");
            if (!item.enabled || !(opens_something(item.label) || new_musician) || OPENS_THE_BUILDER.count(command))
                continue;
            // A dialog cancelled may leave another node current: the riff is chosen again.
            open_and_check(walk, std::string("Style tool bar, ") + menu + " > " + item.label, [&, button = button] {
                choose_node(GROOVE_RIFF);
                tool_menu(button, command);
            }, g_main_frame);
        }
    walk.report("style editor's tool bar");
    EXPECT_GT(walk.windows, 10);
}

// The musician page's Effects button, and F1 in the style tree: the style editor's help.
TEST_F(StyleEditorPlacement, TheEffectsDialogAndTheStyleEditorsHelp) {
    gui_test::RealDialogs real;
    open_with_ctrl_3();
    choose_node(MUSICIAN);
    click_tab(MUSICIAN_PAGE_MAIN);
    auto* form = dynamic_cast<CEditMusicianForm*>(view->page());
    wxWindow* effects = form ? form->find_item(MUSICIAN_FORM_EFFECTS_ID) : nullptr;
    ASSERT_TRUE(effects && effects->IsShownOnScreen());
    WALK walk;
    open_and_check(walk, "Musician page > Effects", [&] {
        click_at(effects, wxPoint(effects->GetSize().x / 2, effects->GetSize().y / 2));
    }, g_main_frame);
    open_and_check(walk, "Style tree > F1", [&] {
        click_node(node_id(MUSICIAN));
        wxUIActionSimulator().Char(WXK_F1);
    }, g_main_frame);
    walk.report("style editor's pages");
    EXPECT_EQ(walk.windows, 3);   // Effects, its help, and the help of F1
}
