// The grid window's copy and export tools over a million rows of ten columns, and the print plan.
// Goals: CSV export at least 1,000,000 rows a second from the action to the file closed; Export to
// Clipboard of 1,000,000 rows at most 2 s; Copy Column Values over 1,000,000 rows at most 300 ms;
// the print plan of 100,000 rows at most 2 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <filesystem>
#include <random>
#include <string>

#include "BenchWindows.h"
#include "fields/DescribeFields.h"
#include "fields/MIntX.h"
#include "fields/MRPString.h"
#include "fields/MTitleFormat.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/GridRowTexts.h"
#include "grid/PrintReportPlan.h"
#include "grid/TBaseGridForm.h"
#include "grid/TExportDataToCSV.h"
#include "grid/TitleManager.h"
#include "store/TInterfaceView.h"
#include "toolkit/QtCanvas.h"
#include "toolkit/QtText.h"
#include "toolkit/UiHost.h"

namespace {

struct Trade {
    MLong Id;
    MRPString<12, 32, MValAccept> Account;
    MLong Quantity;
    MLong Price;
    MRPString<8, 32, MValAccept> Symbol;
    MLong Extra1, Extra2, Extra3, Extra4, Extra5;

    BaseKey GetKey() const { return BaseKey(0, Id.GetValue()); }
    static const char* GetDisplayName() { return "Trades"; }
    static constexpr auto Fields() {
        return MFields(MField("Id", &Trade::Id), MField("Account", &Trade::Account),
                       MField("Quantity", &Trade::Quantity), MField("Price", &Trade::Price),
                       MField("Symbol", &Trade::Symbol), MField("Extra1", &Trade::Extra1),
                       MField("Extra2", &Trade::Extra2), MField("Extra3", &Trade::Extra3),
                       MField("Extra4", &Trade::Extra4), MField("Extra5", &Trade::Extra5));
    }
    static void DescribeClass(MStaticFormat& format) { DescribeFieldTypes<Trade>(format); }
    void FormatObject(MObjectFormat& format) { DescribeFields(*this, format); }
};

using TradeView = TInterfaceView<Trade>;

TradeView* MakeTradeView(int rows) {
    auto* view = new TradeView;
    std::mt19937 random(7);
    for (int id = 1; id <= rows; ++id) {
        Trade t;
        t.Id.SetValue(id);
        t.Account.SetText(("ACC" + std::to_string(random() % 5000)).c_str());
        t.Quantity.SetValue(static_cast<int32_t>(random() % 1000));
        t.Price.SetValue(static_cast<int32_t>(random() % 100000));
        t.Symbol.SetText(("S" + std::to_string(random() % 300)).c_str());
        for (MLong* extra : {&t.Extra1, &t.Extra2, &t.Extra3, &t.Extra4, &t.Extra5})
            extra->SetValue(static_cast<int32_t>(random() % 100000));
        view->UpdateRow(&t);
    }
    return view;
}

TitleManager& Titles() {
    static TitleManager titles = BenchTitlesOf<Trade>("TradeTitles");
    return titles;
}

QMdiArea& ToolsArea() {
    static QMdiArea* area = NewShownBenchArea(1200, 800);
    return *area;
}

const std::string& ExportDirectory() {
    static const std::string dir = NewBenchDirectory("korvane-bench");
    return dir;
}

TBaseGridForm* OpenToolsWindow(int rows) {
    BaseGridConfig config;
    config.WindowSection = "Trades1";
    config.WindowTitle = "Trades";
    config.WorkingDirectory = ExportDirectory();
    auto* window = new TBaseGridForm(&ToolsArea(), nullptr, config, &Titles(), MakeTradeView(rows));
    window->Show();
    QApplication::processEvents();
    return window;
}

void BM_ExportToCSV(benchmark::State& state) {
    TBaseGridForm* window = OpenToolsWindow(1000000);
    for (auto _ : state) {
        window->ExportToCSV();
        TExportDataToCSV::JoinAll();
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
    delete window->SubWindow();
    std::filesystem::remove_all(ExportDirectory());
}
BENCHMARK(BM_ExportToCSV)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Export to Clipboard from the action to the (offscreen) platform clipboard holding the text:
// building the text, converting it to UTF-16 and handing it over (goal: at most 2 s).
void BM_ExportToClipboard(benchmark::State& state) {
    TBaseGridForm* window = OpenToolsWindow(1000000);
    for (auto _ : state) window->ExportActionExecute();
    state.SetItemsProcessed(state.iterations() * 1000000);
    state.counters["goal_ms"] = 2000;
    delete window->SubWindow();
}
BENCHMARK(BM_ExportToClipboard)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the above: reading the same 10,000,000 cells' texts from the window, and nothing else.
void BM_ExportToClipboardFloorReadCells(benchmark::State& state) {
    TBaseGridForm* window = OpenToolsWindow(1000000);
    const int cols = window->Grid()->ColCount();
    const int rows = window->Grid()->RowCount();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (int row = 0; row < rows; ++row)
            for (int col = 1; col < cols; ++col) bytes += window->GetCellText(col, row).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
    delete window->SubWindow();
}
BENCHMARK(BM_ExportToClipboardFloorReadCells)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the text handed to a host that keeps it: building the text and moving it through
// the seam, without the conversion of 70 MB into UTF-16.
void BM_ExportToClipboardTextOnly(benchmark::State& state) {
    TBaseGridForm* window = OpenToolsWindow(1000000);
    BenchUiHost host;
    UiHost* previous = SetUi(&host);
    for (auto _ : state) window->ExportActionExecute();
    SetUi(previous);
    state.SetItemsProcessed(state.iterations() * 1000000);
    delete window->SubWindow();
}
BENCHMARK(BM_ExportToClipboardTextOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The conversion alone: a text the size of the export's (about 70 MB) into a Qt string.
void BM_ExportToClipboardConversion(benchmark::State& state) {
    TBaseGridForm* window = OpenToolsWindow(1000000);
    BenchUiHost host;
    UiHost* previous = SetUi(&host);
    window->ExportActionExecute();
    SetUi(previous);
    delete window->SubWindow();
    for (auto _ : state) benchmark::DoNotOptimize(ToQt(host.text));
    state.counters["bytes"] = static_cast<double>(host.text.size());
}
BENCHMARK(BM_ExportToClipboardConversion)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyColumnValues(benchmark::State& state) {
    TBaseGridForm* window = OpenToolsWindow(1000000);
    window->Grid()->SelectCell(2, 1);  // Account: 5,000 distinct texts
    for (auto _ : state) window->CopyColumnValuesActionExecute();
    delete window->SubWindow();
}
BENCHMARK(BM_CopyColumnValues)->Unit(benchmark::kMillisecond);

void BM_PrintPlan100kRows(benchmark::State& state) {
    TBaseGridForm* window = OpenToolsWindow(100000);
    // The window's rows as its print reads them: through the view's walk.
    const GridRowTexts rows([window](int col, int row) { return window->GetCellText(col, row); },
                            *window->View());
    // A 600 dpi landscape A4 page on an image.
    QImage image(100, 100, QImage::Format_RGB32);
    image.setDotsPerMeterX(23622);
    image.setDotsPerMeterY(23622);
    for (auto _ : state) {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        PrintReportPlan plan(rows, window->Grid()->ColCount(), window->Grid()->RowCount(), canvas, 7016, 4960,
                             600);
        plan.Measure();
        benchmark::DoNotOptimize(plan.Sheets());
    }
    delete window->SubWindow();
}
BENCHMARK(BM_PrintPlan100kRows)->Unit(benchmark::kMillisecond);

}  // namespace
