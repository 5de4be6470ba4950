// Painting the grid views into a memory bitmap, as their paint does: a grid of 256 rows x 21
// columns (its view of 1281 x 1000 pixels, and a picture of every cell), and the visible
// window of a fast grid over 100,000 rows. Each cell fills its background and, with the
// argument text:1, draws a short text in the cell font; text:0 measures the grid's own work.
// Needs a display:
//   tests/with-xvfb.sh build/bin/bench_grid_paint
#include "gui/grid/CGridPanel.h"
#include "gui/grid/CGridView.h"
#include "gui/grid/CGridViewFast.h"
#include "gui/grid/grid_drawing.h"
#include "wx_bench.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int ROW_HEIGHT = 16;
constexpr int COLUMN_WIDTH = 60;
constexpr int COLUMNS = 21;
constexpr int VIEW_WIDTH = COLUMNS * (COLUMN_WIDTH + 1);
bool g_text = true;

class TextCell : public CGridCell {
public:
    void draw_background(wxDC& dc, const wxRect& rect) override {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(rect);
    }
    void draw(wxDC& dc, const wxRect& rect) override {
        if (!g_text) return;
        owner()->select_cell_font(dc);
        draw_cell_text(dc, std::to_string(data_row()) + "." + std::to_string(m_column), rect.x + 2, rect.y);
        owner()->restore_cell_font(dc);
    }
};

void add_columns(CGridViewBase& grid) {
    grid.set_column_count(COLUMNS);
    for (int c = 0; c < COLUMNS; ++c) grid.set_column(c, COLUMN_WIDTH, "Column " + std::to_string(c));
}

void add_cells(CGridRow& row, CGridView* view, CGridViewFast* fast) {
    for (int c = 0; c < COLUMNS; ++c) {
        auto cell = std::make_unique<TextCell>();
        cell->m_owner_view = view;
        cell->m_owner_fast = fast;
        row.add_cell(std::move(cell), row.m_index, c);
    }
}

class FullGrid : public CGridView {
public:
    using CGridView::CGridView;
    int build_grid() override {
        CGridView::build_grid();
        create_cell_font();
        add_columns(*this);
        for (int r = 0; r < 256; ++r) add_cells(*append_row(ROW_HEIGHT), this, nullptr);
        return 1;
    }
};

class LongList : public CGridViewFast {
public:
    using CGridViewFast::CGridViewFast;
    int build_grid() override {
        CGridViewFast::build_grid();
        create_cell_font();
        add_columns(*this);
        set_row_count(100000);
        return 1;
    }
    void add_visible_rows(int count) override {
        for (int i = 0; i < count; ++i) add_cells(*append_row(row_height()), nullptr, this);
    }
};

bool start_wx() { return start_wx_for_bench("bench_grid_paint"); }

// A shown frame of the given client size holding the grid in its panel.
template <class Grid>
Grid* open_grid(wxFrame*& frame, const wxSize& client) {
    frame = new wxFrame(nullptr, wxID_ANY, "Grid paint");
    frame->SetClientSize(client);
    auto* panel = new CGridPanel(frame);
    auto* grid = new Grid(panel, wxID_ANY);
    panel->set_grid(grid);
    frame->Show();
    grid->initial_update();
    frame->Layout();
    wxTheApp->ProcessPendingEvents();
    return grid;
}

void paint(benchmark::State& state, CGridViewBase* grid, const wxSize& size) {
    g_text = state.range(0) != 0;
    wxBitmap bitmap(size, 24);
    for (auto _ : state) {
        wxMemoryDC dc(bitmap);
        grid->paint_to(dc, size);
        benchmark::DoNotOptimize(dc.GetPixel(1, 1, nullptr));
    }
}

// Opens the grid in a view of 1281 x 1000 pixels and paints a picture of `size` (the view's
// own when empty) with the current cell in view.
template <class Grid>
void bench_grid(benchmark::State& state, int top_row, int current_row, wxSize size) {
    if (!start_wx()) return state.SkipWithError("no display");
    wxFrame* frame = nullptr;
    auto* grid = open_grid<Grid>(frame, wxSize(VIEW_WIDTH, 1000));
    grid->set_first_row(top_row);
    grid->put_current_cell(current_row, 3);
    paint(state, grid, size.x > 0 ? size : grid->GetClientSize());
    state.counters["row_objects"] = grid->row_object_count();
    frame->Destroy();
}

void BM_Grid256x21View(benchmark::State& state) { bench_grid<FullGrid>(state, 0, 10, wxSize()); }
BENCHMARK(BM_Grid256x21View)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Grid256x21EveryCell(benchmark::State& state) {
    bench_grid<FullGrid>(state, 0, 100, wxSize(VIEW_WIDTH, 256 * (ROW_HEIGHT + 1)));
}
BENCHMARK(BM_Grid256x21EveryCell)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FastGridWindowOver100000Rows(benchmark::State& state) {
    bench_grid<LongList>(state, 50000, 50010, wxSize());
}
BENCHMARK(BM_FastGridWindowOver100000Rows)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
