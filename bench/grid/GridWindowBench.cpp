// A grid window over a million rows: the data-changed refresh with 1,000 changed rows on a sorted,
// filtered view (goal: at most 10 ms), a repaint of a full-HD window's visible cells (goal: at
// most 16 ms) and opening a window on a million-row view (goal: at most 100 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fields/DescribeFields.h"
#include "fields/MIntX.h"
#include "fields/MRPString.h"
#include "fields/MTitleFormat.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/TBaseGridForm.h"
#include "grid/TitleManager.h"
#include "store/TInterfaceView.h"

namespace {

// Fills a view with random rows, puts a window on it whose reload rewrites some of them, and times
// the whole refresh, the view's part of it, forced repaints and the opening. The generators have
// fixed seeds, so runs repeat the same rows. Views are built outside the timed sections and each
// window's subwindow is deleted after use, while the MDI area and the titles are created once and
// shared by the benchmarks.
constexpr int kWindowRows = 1000000;
constexpr int kChanges = 1000;

struct Holding {
    MLong Id;
    MRPString<12, 32, MValAccept> Account;
    MLong Quantity;
    MLong Price;
    MRPString<8, 32, MValAccept> Symbol;
    // Fifteen more number columns, so that a full-HD window is full of cells.
    MLong Extra1, Extra2, Extra3, Extra4, Extra5, Extra6, Extra7, Extra8, Extra9, Extra10, Extra11, Extra12,
        Extra13, Extra14, Extra15;

    BaseKey GetKey() const { return BaseKey(0, Id.GetValue()); }
    static const char* GetDisplayName() { return "Holdings"; }
    static constexpr auto Fields() {
        return MFields(MField("Id", &Holding::Id), MField("Account", &Holding::Account),
                       MField("Quantity", &Holding::Quantity), MField("Price", &Holding::Price),
                       MField("Symbol", &Holding::Symbol), MField("Extra1", &Holding::Extra1),
                       MField("Extra2", &Holding::Extra2), MField("Extra3", &Holding::Extra3),
                       MField("Extra4", &Holding::Extra4), MField("Extra5", &Holding::Extra5),
                       MField("Extra6", &Holding::Extra6), MField("Extra7", &Holding::Extra7),
                       MField("Extra8", &Holding::Extra8), MField("Extra9", &Holding::Extra9),
                       MField("Extra10", &Holding::Extra10), MField("Extra11", &Holding::Extra11),
                       MField("Extra12", &Holding::Extra12), MField("Extra13", &Holding::Extra13),
                       MField("Extra14", &Holding::Extra14), MField("Extra15", &Holding::Extra15));
    }
    static void DescribeClass(MStaticFormat& format) { DescribeFieldTypes<Holding>(format); }
    void FormatObject(MObjectFormat& format) { DescribeFields(*this, format); }
};

using HoldingView = TInterfaceView<Holding>;

// Takes the generator by reference, so each call moves it on by 19 draws and the next holding
// differs. Adding, removing or reordering a draw changes all the data that follows, and with it
// the comparison with earlier timings.
Holding Make(int id, std::mt19937& random) {
    Holding h;
    h.Id.SetValue(id);
    h.Account.SetText(("ACC" + std::to_string(random() % 5000)).c_str());
    h.Quantity.SetValue(static_cast<int32_t>(random() % 1000));
    h.Price.SetValue(static_cast<int32_t>(random() % 100000));
    h.Symbol.SetText(("S" + std::to_string(random() % 300)).c_str());
    for (MLong* extra :
         {&h.Extra1, &h.Extra2, &h.Extra3, &h.Extra4, &h.Extra5, &h.Extra6, &h.Extra7, &h.Extra8, &h.Extra9,
          &h.Extra10, &h.Extra11, &h.Extra12, &h.Extra13, &h.Extra14, &h.Extra15})
        extra->SetValue(static_cast<int32_t>(random() % 100000));
    return h;
}

// A view of a million holdings, sorted by account and filtered to quantities of 10 and more.
HoldingView* MakeHoldingView(bool shaped) {
    auto* view = new HoldingView;
    std::mt19937 random(7);
    for (int id = 1; id <= kWindowRows; ++id) {
        const Holding h = Make(id, random);
        view->UpdateRow(&h);
    }
    // Quantities run from 0 to 999, so the filter leaves out about one row in a hundred. No sort
    // criteria are set here; the callers that ask for a shaped view set them themselves.
    if (shaped) {
        ColumnFilter filter;
        filter.ColumnName = "Quantity";
        filter.Condition = 3;
        filter.Value = "10";
        view->GetFilter().push_back(filter);
        view->ApplyFilter();
    }
    return view;
}

BaseGridConfig Config() {
    BaseGridConfig config;
    config.WindowSection = "Holdings1";
    config.WindowTitle = "Holdings";
    return config;
}

TitleManager& HoldingTitles() {
    static TitleManager titles = [] {
        MTitleFormat format;
        Holding::DescribeClass(format);
        return TitleManager(format.GetTitles(), "HoldingTitles");
    }();
    return titles;
}

// A window whose ReloadData brings the next 1,000 changed holdings.
class Window : public TBaseGridForm {
public:
    // The base receives the view too, but View() hands it back as a plain InterfaceView, so the
    // typed pointer is kept for the updates in ReloadData.
    Window(QMdiArea* area, HoldingView* view)
        : TBaseGridForm(area, nullptr, Config(), &HoldingTitles(), view), view_(view) {}
    void ReloadData() override {
        for (int i = 0; i < kChanges; ++i) {
            // The draw gives ids 1 to 1,000,000, the same ids the view was filled with, so a
            // change hits an existing key and does not bring a new one. An id can be drawn twice,
            // so slightly fewer than 1,000 distinct rows may change.
            const Holding h = Make(static_cast<int>(random_() % kWindowRows) + 1, random_);
            view_->UpdateRow(&h);
        }
    }

private:
    HoldingView* view_;
    // The seed differs from the one used for the fill, so the changes do not replay the values
    // already in the view.
    std::mt19937 random_{11};
};

QMdiArea& Area() {
    // Created on first use, when the QApplication exists, and never deleted, because static
    // destruction comes after the application has gone.
    static QMdiArea* area = [] {
        auto* a = new QMdiArea;
        a->resize(1920, 1080);
        a->show();
        return a;
    }();
    return *area;
}

void BM_HandleDataChanged(benchmark::State& state) {
    auto* window = new Window(&Area(), MakeHoldingView(true));
    window->SortCriteria = {SortSelectionData("Account", true)};
    // The criteria go to the view as well as to the window, and before RefreshGrid, so the first
    // timed pass starts from a grid already set up for sorting.
    window->View()->SetSortCriteria(window->SortCriteria);
    window->SortActive = true;
    window->GridOptions().SetGridSelection(0);
    window->Show();
    window->RefreshGrid();
    // The row count is read after the refresh, so the middle is that of the filtered rows. The
    // cursor then stands deep in the data and not at an end.
    window->Grid()->SetRow(window->Grid()->RowCount() / 2);
    QApplication::processEvents();
    for (auto _ : state) {
        window->HandleDataChanged(0);
        benchmark::DoNotOptimize(window->Grid()->RowCount());
    }
    delete window->SubWindow();
}
BENCHMARK(BM_HandleDataChanged)->Unit(benchmark::kMillisecond);

// The view's share of the refresh above: the same changes, the re-sort and the row lookup,
// without the window.
void BM_ViewShareOfDataChanged(benchmark::State& state) {
    auto* window = new Window(&Area(), MakeHoldingView(true));
    InterfaceView* view = window->View();
    std::vector<SortSelectionData> criteria = {SortSelectionData("Account", true)};
    view->SetSortCriteria(criteria);
    view->SortRows();
    // The key is taken once the rows are sorted. A position would not do, since the changed
    // accounts move rows at each re-sort; the key still names the same holding.
    const BaseKey key = view->GetDisplayedKey(view->GetDisplayedRowCount() / 2);
    for (auto _ : state) {
        // Called directly on a window that is never shown, so no painting enters the time.
        window->ReloadData();
        view->SortRows();
        int index = 0;
        benchmark::DoNotOptimize(view->FindDisplayedRow(key, &index));
    }
    delete window->SubWindow();
}
BENCHMARK(BM_ViewShareOfDataChanged)->Unit(benchmark::kMillisecond);

void BM_RepaintFullHd(benchmark::State& state) {
    auto* window = new Window(&Area(), MakeHoldingView(false));
    window->Show();
    window->SubWindow()->showMaximized();
    // Lets the maximized size and the first paint settle before the loop, so that the passes
    // measure repaints alone.
    QApplication::processEvents();
    BusinessObjectGrid* grid = window->Grid();
    grid->SelectCell(2, 20);
    for (auto _ : state) {
        // repaint() paints at once, whereas update() would only queue a request that Qt may merge
        // with others. The cells and the two headers have separate viewports, so each needs its
        // own call.
        grid->viewport()->repaint();
        grid->horizontalHeader()->viewport()->repaint();
        grid->verticalHeader()->viewport()->repaint();
    }
    delete window->SubWindow();
}
BENCHMARK(BM_RepaintFullHd)->Unit(benchmark::kMillisecond);

void BM_OpenMillionRows(benchmark::State& state) {
    for (auto _ : state) {
        // Filling the view and deleting the window are kept off the clock; constructing, showing
        // and the first round of events are on it.
        state.PauseTiming();
        HoldingView* view = MakeHoldingView(false);
        state.ResumeTiming();
        auto* window = new Window(&Area(), view);
        window->Show();
        QApplication::processEvents();
        state.PauseTiming();
        delete window->SubWindow();
        state.ResumeTiming();
    }
}
// The count is fixed because the untimed fill of a million rows is repeated in each pass, and the
// library's own choice could ask for many more of them.
BENCHMARK(BM_OpenMillionRows)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
