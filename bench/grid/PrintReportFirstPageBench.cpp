// A report's first page over a million positions-like rows, beside its floor: every row's texts
// walked once, each text's width summed from the font's advances (what sizing the columns takes),
// then the first sheet's rows formatted. Beside it, a print of sheets 1 to 2 alone, and the count
// of the report's sheets that its print dialog makes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BenchWindows.h"
#include "fields/DescribeFields.h"
#include "fields/MIntX.h"
#include "fields/MRPString.h"
#include "fields/MTitleFormat.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/GridRowTexts.h"
#include "grid/PrintReportPlan.h"
#include "grid/PrintSheetCount.h"
#include "grid/TBaseGridForm.h"
#include "grid/TitleManager.h"
#include "store/TInterfaceView.h"
#include "toolkit/QtCanvas.h"
#include "toolkit/UiHost.h"

namespace {

struct ReportedPosition {
    MLong PositionId;
    MRPString<12, 32, MValAccept> Account;
    MLong ReportDate;
    MRPString<4, 32, MValAccept> Participant;
    MRPString<8, 32, MValAccept> FirmUnit;
    MRPString<20, 32, MValAccept> ClassSymbol;
    MRPString<20, 32, MValAccept> ExternalSymbol;
    MRPString<1, 32, MValAccept> CallPut;
    MLong StrikePrice;
    MLong ExpirationDate;
    MLong LongQuantity, ShortQuantity, LongExercised, ShortExercised, LongAssigned, ShortAssigned;
    MRPString<3, 32, MValAccept> Currency;
    MRPString<1, 32, MValAccept> Status;
    MRPString<12, 32, MValAccept> User;

    BaseKey GetKey() const { return BaseKey(0, PositionId.GetValue()); }
    static const char* GetDisplayName() { return "ReportedPositions"; }
    static constexpr auto Fields() {
        using P = ReportedPosition;
        return MFields(MField("PositionId", &P::PositionId), MField("Account", &P::Account),
                       MField("ReportDate", &P::ReportDate), MField("Participant", &P::Participant),
                       MField("FirmUnit", &P::FirmUnit), MField("ClassSymbol", &P::ClassSymbol),
                       MField("ExternalSymbol", &P::ExternalSymbol), MField("CallPut", &P::CallPut),
                       MField("StrikePrice", &P::StrikePrice), MField("ExpirationDate", &P::ExpirationDate),
                       MField("LongQuantity", &P::LongQuantity), MField("ShortQuantity", &P::ShortQuantity),
                       MField("LongExercised", &P::LongExercised),
                       MField("ShortExercised", &P::ShortExercised), MField("LongAssigned", &P::LongAssigned),
                       MField("ShortAssigned", &P::ShortAssigned), MField("Currency", &P::Currency),
                       MField("Status", &P::Status), MField("User", &P::User));
    }
    static void DescribeClass(MStaticFormat& format) { DescribeFieldTypes<ReportedPosition>(format); }
    void FormatObject(MObjectFormat& format) { DescribeFields(*this, format); }
};

TInterfaceView<ReportedPosition>* MakeReportedPositions(int rows) {
    auto* view = new TInterfaceView<ReportedPosition>;
    std::mt19937 random(11);
    for (int id = 1; id <= rows; ++id) {
        ReportedPosition p;
        p.PositionId.SetValue(id);
        p.Account.SetText(("NW-" + std::to_string(random() % 100000)).c_str());
        p.ReportDate.SetValue(20240101 + static_cast<int32_t>(random() % 28));
        p.Participant.SetText("NWT1");
        p.FirmUnit.SetText(random() % 2 ? "NORTHWND" : "HARBOUR");
        p.ClassSymbol.SetText(("CLS" + std::to_string(random() % 400)).c_str());
        p.ExternalSymbol.SetText(("X" + std::to_string(random() % 40000)).c_str());
        p.CallPut.SetText(random() % 2 ? "C" : "P");
        p.StrikePrice.SetValue(static_cast<int32_t>(random() % 100000));
        p.ExpirationDate.SetValue(20240101 + static_cast<int32_t>(random() % 3000));
        for (MLong* q : {&p.LongQuantity, &p.ShortQuantity, &p.LongExercised, &p.ShortExercised,
                         &p.LongAssigned, &p.ShortAssigned})
            q->SetValue(static_cast<int32_t>(random() % 10000));
        p.Currency.SetText("USD");
        p.Status.SetText("A");
        p.User.SetText("part");
        view->UpdateRow(&p);
    }
    return view;
}

TitleManager& ReportedPositionTitles() {
    static TitleManager titles = BenchTitlesOf<ReportedPosition>("ReportedPositionTitles");
    return titles;
}

QMdiArea& ReportArea() {
    static QMdiArea* area = NewShownBenchArea(1280, 800);
    return *area;
}

// Thread CPU time: the machine is shared.
double ReportThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double ReportMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A host that cancels the report at its progress window's first showing once two sheets are
// drawn (the rows measured): the report's first sheets and nothing after them. The second sheet's
// start marks the first one done, however soon the window shows on a busy machine.
class FirstPageHost : public BenchUiHost {
public:
    bool PrintSetup(QWidget*, QPrinter*) override { return true; }
    bool ShowProgress(QWidget*, const std::string&, const std::string& text, int done, int total,
                      bool) override {
        if (text.find("about") != std::string::npos || done < 2) return true;
        firstShown = done;
        sheets = total;
        return false;
    }
    int firstShown = 0;
    int sheets = 0;
};

// A PDF printer that notes, on thread CPU time, when its first sheet is done: the job's first
// new page.
class FirstSheetPrinter : public QPrinter {
public:
    FirstSheetPrinter() : QPrinter(QPrinter::HighResolution) {}
    bool newPage() override {
        if (firstSheetMs == 0) firstSheetMs = ReportThreadMs();
        return QPrinter::newPage();
    }
    double firstSheetMs = 0;
};

TBaseGridForm* OpenReportedPositions(int rows) {
    BaseGridConfig config;
    config.WindowSection = "ReportedPositions1";
    config.WindowTitle = "Positions";
    auto* window = new TBaseGridForm(&ReportArea(), nullptr, config, &ReportedPositionTitles(),
                                     MakeReportedPositions(rows));
    window->Show();
    QApplication::processEvents();
    return window;
}

// The data rows of a report's first sheet (the plan's first row page on the printer, as the report
// lays out its sheets: the row pages follow from the number of rows alone) and the advances of its
// cells' font.
struct FirstSheet {
    int rows = 0;
    std::array<int32_t, 256> advances{};
};

FirstSheet FirstSheetOf(TBaseGridForm& window, const GridRowTexts& rows, QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter(&printer);
    QtCanvas canvas(painter, QtCanvas::TextLayout::ByAdvances);
    const PrintReportPlan plan(rows, window.Grid()->ColCount(), window.Grid()->RowCount(), canvas,
                               printer.width(), printer.height(), printer.resolution());
    FirstSheet first;
    first.rows = plan.RowPageEnd(0) - plan.RowPageStart(0);
    canvas.SetFont(plan.Font(8, false));
    first.advances = canvas.Advances();
    painter.end();
    return first;
}

// The floor of the first page: every data row's texts walked once through the view's walk, each
// row's cells written into one line used again (tabs between them) and each text's width summed
// from the advances as its bytes pass, the widest kept for its column; then the first sheet's rows
// (the title row and its data rows) formatted, each cell's text into a table of the page kept
// from one run to the next.
int64_t MeasureRowsThenFormatFirstSheet(const GridRowTexts& rows, int cols, int rowCount,
                                        const FirstSheet& first,
                                        std::vector<std::vector<std::string>>& page) {
    std::vector<int64_t> widest(static_cast<std::size_t>(cols - 1));
    std::string line;
    rows.ForEach(1, rowCount - 1, cols, [&](const GridRowTexts::Row& row) {
        line.clear();
        row.AppendCells(cols, '\t', true, line);
        std::size_t column = 0;
        int64_t width = 0;
        for (const char letter : line) {
            if (letter != '\t') {
                width += first.advances[static_cast<unsigned char>(letter)];
                continue;
            }
            if (column < widest.size()) widest[column] = std::max(widest[column], width);
            ++column;
            width = 0;
        }
    });
    page.resize(static_cast<std::size_t>(first.rows) + 1);
    int64_t bytes = 0;
    rows.ForEach(0, first.rows, cols, [&](const GridRowTexts::Row& row) {
        std::vector<std::string>& cells = page[static_cast<std::size_t>(row.Number())];
        cells.resize(static_cast<std::size_t>(cols - 1));
        for (int col = 1; col < cols; ++col) {
            std::string& text = cells[static_cast<std::size_t>(col - 1)];
            text.clear();
            row.Append(col, text);
            bytes += static_cast<int64_t>(text.size());
        }
    });
    for (const int64_t width : widest) bytes += width;
    return bytes;
}

// An A4 PDF printer at its own resolution writing file.
void SetUpPdf(QPrinter& printer, const std::string& file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    printer.setPageSize(QPageSize(QPageSize::A4));
}

// A report's first page of a window of 1,000,000 positions-like rows of 19 columns, on an A4 PDF
// printer at its own resolution, from the print (the rows measured through the view's walk) to
// the first sheet done (the job's first new page), beside its floor (MeasureRowsThenFormatFirstSheet,
// goal: at most 1.5 times), interleaved, on thread CPU time. Beside them, a print of sheets 1 to 2
// alone (the print dialog's page range), from the print to its file closed (goal: at most 5 times
// the first page), and the count of the report's sheets that the print dialog makes while it is
// up, on a canvas of an image at the printer's resolution (it must count the sheets printed).
void BM_ReportFirstPage(benchmark::State& state) {
    TBaseGridForm* window = OpenReportedPositions(1000000);
    const std::string pdf =
        (std::filesystem::temp_directory_path() / "korvane-report-first-page.pdf").string();
    const int cols = window->Grid()->ColCount();
    const int rowCount = window->Grid()->RowCount();
    const GridRowTexts rows([window](int col, int row) { return window->GetCellText(col, row); },
                            *window->View());
    FirstSheet first;
    {
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdf(printer, pdf);
        first = FirstSheetOf(*window, rows, printer);
    }
    std::vector<std::vector<std::string>> page;
    FirstPageHost host;
    UiHost* previous = SetUi(&host);
    std::vector<double> floors, reports, ratios, ranges, counts;
    int rangeSheets = 0, counted = 0;
    for (auto _ : state) {
        const double start = ReportThreadMs();
        benchmark::DoNotOptimize(MeasureRowsThenFormatFirstSheet(rows, cols, rowCount, first, page));
        const double measured = ReportThreadMs();
        FirstSheetPrinter printer;
        SetUpPdf(printer, pdf);
        const int printed = window->PrintGrid(printer);
        const double end = printer.firstSheetMs;
        if (printed < 2 || host.firstShown < 1 || end == 0) state.SkipWithError("no first page");
        floors.push_back(measured - start);
        reports.push_back(end - measured);
        ratios.push_back(reports.back() / floors.back());
        state.SetIterationTime((end - measured) / 1e3);

        // Sheets 1 to 2, the file closed.
        {
            QPrinter two(QPrinter::HighResolution);
            SetUpPdf(two, pdf);
            two.setPrintRange(QPrinter::PageRange);
            two.setFromTo(1, 2);
            const double rangeStart = ReportThreadMs();
            rangeSheets = window->PrintGrid(two);
            ranges.push_back(ReportThreadMs() - rangeStart);
        }
        // The dialog's count.
        {
            QPrinter dialogs(QPrinter::HighResolution);
            SetUpPdf(dialogs, pdf);
            dialogs.setPageOrientation(QPageLayout::Landscape);
            const int dpi = dialogs.resolution();
            QImage image(1, 1, QImage::Format_RGB32);
            image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
            image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
            QPainter painter(&image);
            QtCanvas canvas(painter, QtCanvas::TextLayout::ByAdvances);
            const PrintSheetCount::Shape shape{cols, rowCount, rowCount - 1};
            PrintSheetCount count(rows, canvas, dialogs.width(), dialogs.height(), dpi,
                                  [shape] { return std::optional(shape); });
            const double countStart = ReportThreadMs();
            while (count.CountMore()) {
            }
            counts.push_back(ReportThreadMs() - countStart);
            counted = count.Sheets();
        }
    }
    SetUi(previous);
    if (rangeSheets != 2) state.SkipWithError("the print of sheets 1 to 2 did not print two");
    if (counted != host.sheets) state.SkipWithError("the dialog's count is not the report's sheets");
    state.counters["floor_ms"] = ReportMedian(floors);
    state.counters["first_page_ms"] = ReportMedian(reports);
    state.counters["ratio"] = ReportMedian(ratios);
    state.counters["goal_ratio"] = 1.5;
    state.counters["sheets_1_to_2_ms"] = ReportMedian(ranges);
    state.counters["sheets_1_to_2_per_first_page"] = ReportMedian(ranges) / ReportMedian(reports);
    state.counters["sheets_1_to_2_goal_ratio"] = 5;
    state.counters["dialog_count_ms"] = ReportMedian(counts);
    state.counters["sheet_rows"] = first.rows;
    state.counters["sheets"] = host.sheets;
    delete window->SubWindow();
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_ReportFirstPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Where the first page's time goes, on thread CPU: the plan made and its rows measured through
// the view's walk, the first sheet drawn (its rows read) and the job ended.
void BM_ReportFirstPageParts(benchmark::State& state) {
    TBaseGridForm* window = OpenReportedPositions(1000000);
    const std::string pdf = (std::filesystem::temp_directory_path() / "korvane-report-parts.pdf").string();
    const GridRowTexts rows([window](int col, int row) { return window->GetCellText(col, row); },
                            *window->View());
    std::vector<double> plans, sheets;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        QPainter painter(&printer);
        QtCanvas canvas(painter, QtCanvas::TextLayout::ByAdvances);
        const double begun = ReportThreadMs();
        PrintReportPlan plan(rows, window->Grid()->ColCount(), window->Grid()->RowCount(), canvas,
                             printer.width(), printer.height(), printer.resolution());
        plan.Measure();
        const double planned = ReportThreadMs();
        plan.DrawSheet(canvas, 0, "Korvane - Positions", "Unknown on 2024.01.02 03:04:05");
        painter.end();
        const double drawn = ReportThreadMs();
        plans.push_back(planned - begun);
        sheets.push_back(drawn - planned);
        state.counters["sheets"] = plan.Sheets();
        state.counters["rows_a_sheet"] = plan.RowPageEnd(0) - plan.RowPageStart(0);
    }
    state.counters["plan_ms"] = ReportMedian(plans);
    state.counters["sheet_ms"] = ReportMedian(sheets);
    delete window->SubWindow();
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_ReportFirstPageParts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
