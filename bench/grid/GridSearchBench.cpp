// A grid window over a million rows: finding down a column with no match (goal: at most 50 ms) and
// fitting a column on a title double-click (goal: at most 200 ms), for a column of distinct
// numbers and one of repeated names.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <string>

#include "BenchWindows.h"
#include "fields/DescribeFields.h"
#include "fields/MIntX.h"
#include "fields/MRPString.h"
#include "fields/MTitleFormat.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/TBaseGridForm.h"
#include "grid/TitleManager.h"
#include "store/TInterfaceView.h"
#include "toolkit/FindDialog.h"
#include "toolkit/UiHost.h"

namespace {

// Fills a view with generated entries, opens one grid window on it and drives that window's own
// search and title double-click handlers in timed loops. The MDI area and the titles are function
// statics shared by both benchmarks, while each benchmark opens its own window and deletes its
// subwindow at the end. The search also swaps in a UI host that answers and counts message boxes,
// which lets it check afterwards that nothing matched.
constexpr int kSearchRows = 1000000;

struct Entry {
    MLong Id;
    MRPString<16, 32, MValAccept> Name;
    MLong Amount;

    BaseKey GetKey() const { return BaseKey(0, Id.GetValue()); }
    static const char* GetDisplayName() { return "Entries"; }
    static constexpr auto Fields() {
        return MFields(MField("Id", &Entry::Id), MField("Name", &Entry::Name),
                       MField("Amount", &Entry::Amount));
    }
    static void DescribeClass(MStaticFormat& format) { DescribeFieldTypes<Entry>(format); }
    void FormatObject(MObjectFormat& format) { DescribeFields(*this, format); }
};

using EntryView = TInterfaceView<Entry>;

// Answers every box at once, so that the not-found box does not wait for anyone.
class SilentUi : public BenchUiHost {
public:
    // Installs itself and keeps the host it replaced, which the destructor puts back. Instances
    // must therefore end in the reverse order of their creation, and a copy would restore the old
    // host a second time.
    SilentUi() : previous_(SetUi(this)) {}
    ~SilentUi() override { SetUi(previous_); }
    SilentUi(const SilentUi&) = delete;
    SilentUi& operator=(const SilentUi&) = delete;
    int MessageBox(QWidget*, const std::string&, const std::string&, BoxIcon, BoxButtons) override {
        ++boxes;
        return mrOk;
    }
    int boxes = 0;

private:
    UiHost* previous_;
};

TitleManager& EntryTitles() {
    static TitleManager titles = BenchTitlesOf<Entry>("EntryTitles");
    return titles;
}

QMdiArea& SearchArea() {
    // The area is never deleted: statics are destroyed after main has ended the QApplication, too
    // late to destroy a widget.
    static QMdiArea* area = NewShownBenchArea(1280, 800);
    return *area;
}

TBaseGridForm* OpenSearchWindow() {
    auto* view = new EntryView;
    for (int id = 1; id <= kSearchRows; ++id) {
        Entry e;
        e.Id.SetValue(id);
        // The remainder gives 997 names, Account 0 to Account 996, so the search text with 9999
        // occurs in none of them.
        e.Name.SetText(("Account " + std::to_string(id % 997)).c_str());
        // The product needs 64 bits: the last id gives 7,919,000,000, beyond a 32-bit int. The
        // remainder, 0 to 99,999, fits again.
        e.Amount.SetValue(static_cast<int32_t>((int64_t{id} * 7919) % 100000));
        view->UpdateRow(&e);
    }
    BaseGridConfig config;
    config.WindowSection = "Entries1";
    config.WindowTitle = "Entries";
    auto* window = new TBaseGridForm(&SearchArea(), nullptr, config, &EntryTitles(), view);
    window->Show();
    QApplication::processEvents();
    return window;
}

void BM_FindDownWithoutMatch(benchmark::State& state) {
    TBaseGridForm* window = OpenSearchWindow();
    window->Grid()->SelectCell(window->View()->FindColumn("Name"), 1);
    FindDialog& find = *window->GetFindDialog();
    find.SetFindText("account 9999");  // case folded, never present
    find.SetDown(true);
    SilentUi ui;
    for (auto _ : state) {
        window->SearchActionExecute();  // a new search from the first row
        window->FindDialogFind();
    }
    // One not-found box is expected per pass, so any other count turns the result into an error
    // instead of a misleading time.
    if (ui.boxes != static_cast<int>(state.iterations())) state.SkipWithError("a row matched");
    find.CloseDialog();
    delete window->SubWindow();
}
BENCHMARK(BM_FindDownWithoutMatch)->Unit(benchmark::kMillisecond);

void BM_FitColumnOnTitleDoubleClick(benchmark::State& state) {
    TBaseGridForm* window = OpenSearchWindow();
    const int col = window->View()->FindColumn(state.range(0) == 0 ? "Id" : "Name");
    // Row 0 holds the titles; the point is taken once, so the lookup stays out of the timing.
    const QPoint title = window->Grid()->CellCentre(col, 0);
    for (auto _ : state) {
        window->BusinessObjectGridDblClick(title.x(), title.y());
        benchmark::DoNotOptimize(window->Grid()->ColWidth(col));
    }
    delete window->SubWindow();
}
BENCHMARK(BM_FitColumnOnTitleDoubleClick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
