// The style editor's tree over a store of 20 band styles x 8 musicians x 6 grooves (and
// no transitions) x 10 riffs: BM_StyleTreeRebuild builds every node again (10,781 nodes,
// frozen as the window does), BM_StyleTreeArrowing moves the selection down through 100
// nodes as the Down key does, each scrolled into view and its page made as the window
// does. Needs a display:
//   tests/with-xvfb.sh build/bin/bench_style_tree_rebuild
#include "gui/app/CMainApp.h"
#include "core/styleeditor/style_editor_rules.h"
#include "document/style_store_builder.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/style_pages.h"
#include "gui/styleeditor/style_tree_build.h"
#include "gui/styleeditor/style_tree_pictures.h"
#include "wx_bench.h"

#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/splitter.h>

// The pages reach the application through wxGetApp only on paths the benchmark never takes.
wxIMPLEMENT_APP_NO_MAIN(CMainApp);

namespace {

struct TREE_BENCH {
    CSong song;
    wxFrame* frame = nullptr;
    wxSplitterWindow* splitter = nullptr;
    wxTreeCtrl* tree = nullptr;
    STYLE_NODE_MAP nodes;
};

TREE_BENCH* bench_tree() {
    static TREE_BENCH* made = [] {
        auto* b = new TREE_BENCH;
        b->song.m_time_sig_list.ensure_start_time_sig();
        if (!fill_style_store(b->song, {20, 8, 6, 0, 10})) return static_cast<TREE_BENCH*>(nullptr);
        b->frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(900, 700));
        b->splitter = new wxSplitterWindow(b->frame);
        b->tree = new wxTreeCtrl(b->splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
        b->tree->AssignImageList(make_style_tree_images());
        b->frame->Show();
        return b;
    }();
    return made;
}

// The node Down reaches from `item`: its first child when it is expanded, else the next
// sibling of it or of the nearest parent that has one. (The toolkit's GetNextVisible asks
// for nodes inside the tree's window, and stops on an assertion at a node scrolled out.)
wxTreeItemId next_shown(const wxTreeCtrl& tree, wxTreeItemId item) {
    wxTreeItemIdValue cookie;
    if (tree.IsExpanded(item))
        if (const wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk()) return child;
    for (; item.IsOk(); item = tree.GetItemParent(item))
        if (const wxTreeItemId next = tree.GetNextSibling(item); next.IsOk()) return next;
    return {};
}

void BM_StyleTreeRebuild(benchmark::State& state) {
    if (!start_wx_for_bench("bench_style_tree_rebuild") || !bench_tree()) {
        state.SkipWithError("no display");
        return;
    }
    TREE_BENCH& b = *bench_tree();
    for (auto _ : state) {
        b.tree->Freeze();
        const wxTreeItemId root = build_style_tree(*b.tree, b.song, b.nodes);
        b.tree->Expand(root);
        b.tree->Thaw();
        benchmark::DoNotOptimize(root);
    }
    state.counters["nodes"] = static_cast<double>(b.tree->GetCount());
}
BENCHMARK(BM_StyleTreeRebuild)->Unit(benchmark::kMillisecond);

void BM_StyleTreeArrowing(benchmark::State& state) {
    if (!start_wx_for_bench("bench_style_tree_rebuild") || !bench_tree()) {
        state.SkipWithError("no display");
        return;
    }
    TREE_BENCH& b = *bench_tree();
    b.tree->Freeze();
    const wxTreeItemId root = build_style_tree(*b.tree, b.song, b.nodes);
    b.tree->ExpandAll();
    b.tree->Thaw();
    STYLE_TREE_PAGES pages;
    wxWindow* page = nullptr;
    for (auto _ : state) {
        wxTreeItemId item = root;
        for (int step = 0; step < 100 && item.IsOk(); ++step) {
            b.tree->SelectItem(item);
            b.tree->EnsureVisible(item);
            STYLE_ITEM_PATH path{};
            int level = 0, transition = 0;
            b.song.find_style_item_by_id(style_node_id(*b.tree, item), &level, &transition, nullptr, &path);
            CStylePage* next = make_style_page(choose_style_page(path, false, pages), b.splitter, nullptr);
            next->initial_update();
            if (page) page->Destroy();
            page = next;
            item = next_shown(*b.tree, item);
        }
    }
    if (page) page->Destroy();
}
BENCHMARK(BM_StyleTreeArrowing)->Unit(benchmark::kMillisecond);

}  // namespace
