// The long work at a positions window at real size (FourWindows: a million positions a window).
// A print: the print dialog's time after the print action, the first page's time after the
// dialog's OK (to the job's first new page, on an A4 PDF printer at its own resolution), and the
// process's resident memory before the print, at its most while it prints its first kSheets sheets
// (cancelled then), and after it. Goals: the dialog within 0.1 s, the first page within 0.2 s,
// under 50 MB more while it prints, and after it within 10 % of before. Thread CPU time, the wall
// clock beside it. Each step a user may wait for, to its result where the user looks for it: how
// long it took, when its progress first showed, the longest time the windows went unpainted
// (between two showings, or from the start or to the end without one; and by the frames painted,
// over the whole step and after its progress went). Goal: no wait over 0.5 s without the progress
// or a painted frame.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSize>
#include <QPrinter>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FourWindows.h"
#include "benchsupport/BenchUiHost.h"
#include "benchsupport/InterleavedSteps.h"
#include "benchsupport/ScreenAskingPaints.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/TExportDataToCSV.h"
#include "store/InterfaceView.h"
#include "toolkit/Action.h"
#include "toolkit/FindDialog.h"
#include "toolkit/PaintTimes.h"
#include "toolkit/UiHost.h"

namespace {

constexpr int kSheets = 200;

double PrintWallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The process's resident memory, in MB.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// No one at the screen: the print dialog notes when it came and is given up; the progress window
// notes the memory, and is cancelled once kSheets sheets are printed.
class PrintHost : public BenchUiHost {
public:
    bool PrintSetup(QWidget*, QPrinter*) override {
        dialogCpu = interleaved::ClockMs(CLOCK_THREAD_CPUTIME_ID);
        dialogWall = PrintWallMs();
        return false;
    }
    void ProcessMessages() override { QApplication::processEvents(); }
    bool ShowProgress(QWidget*, const std::string&, const std::string& text, int done, int, bool) override {
        ProcessMessages();
        mostMb = std::max(mostMb, ResidentMb());
        return text.find("about") != std::string::npos || done < kSheets;
    }

    double dialogCpu = 0, dialogWall = 0;
    double mostMb = 0;
};

// A PDF printer that notes when its first sheet is done: the job's first new page.
class FirstPagePrinter : public QPrinter {
public:
    FirstPagePrinter() : QPrinter(QPrinter::HighResolution) {}
    bool newPage() override {
        if (firstCpu == 0) {
            firstCpu = interleaved::ClockMs(CLOCK_THREAD_CPUTIME_ID);
            firstWall = PrintWallMs();
        }
        return QPrinter::newPage();
    }
    double firstCpu = 0, firstWall = 0;
};

void BM_PrintAtThePositionsWindow(benchmark::State& state) {
    fourwindows::FourWindows& setup = fourwindows::Shared();
    TBaseGridForm& window = *setup.Windows().front();
    window.Grid()->SelectCell(1, 1);
    window.Actions().UpdateActions();
    const std::string pdf =
        (std::filesystem::temp_directory_path() / "korvane-print-at-the-window.pdf").string();
    PrintHost host;
    UiHost* previous = SetUi(&host);
    std::vector<double> dialogCpu, dialogWall, firstCpu, firstWall, before, most, after;
    for (auto _ : state) {
        // The print action to its dialog.
        const double actionCpu = interleaved::ClockMs(CLOCK_THREAD_CPUTIME_ID), actionWall = PrintWallMs();
        if (!window.PrintAction->Execute()) state.SkipWithError("the print action is off");
        dialogCpu.push_back(host.dialogCpu - actionCpu);
        dialogWall.push_back(host.dialogWall - actionWall);

        // The dialog's OK to the first page, and the memory of a print of kSheets sheets.
        before.push_back(ResidentMb());
        host.mostMb = 0;
        {
            FirstPagePrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            printer.setPageSize(QPageSize(QPageSize::A4));
            const double okCpu = interleaved::ClockMs(CLOCK_THREAD_CPUTIME_ID), okWall = PrintWallMs();
            const int printed = window.PrintGrid(printer);
            if (printed < kSheets || printer.firstCpu == 0) state.SkipWithError("the print stopped early");
            firstCpu.push_back(printer.firstCpu - okCpu);
            firstWall.push_back(printer.firstWall - okWall);
        }
        QApplication::processEvents();
        most.push_back(host.mostMb);
        after.push_back(ResidentMb());
        if (std::filesystem::exists(pdf)) state.SkipWithError("the cancelled print left its file");
    }
    SetUi(previous);
    state.counters["dialog_ms"] = interleaved::Median(dialogCpu);
    state.counters["dialog_wall_ms"] = interleaved::Median(dialogWall);
    state.counters["dialog_goal_ms"] = 100;
    state.counters["first_page_ms"] = interleaved::Median(firstCpu);
    state.counters["first_page_wall_ms"] = interleaved::Median(firstWall);
    state.counters["first_page_goal_ms"] = 200;
    state.counters["rss_before_mb"] = interleaved::Median(before);
    state.counters["rss_extra_mb"] = interleaved::Median(most) - interleaved::Median(before);
    state.counters["rss_extra_goal_mb"] = 50;
    state.counters["rss_after_ratio"] = interleaved::Median(after) / interleaved::Median(before);
    state.counters["rss_after_goal_ratio"] = 1.1;
}
BENCHMARK(BM_PrintAtThePositionsWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// No one at the screen: every showing of the progress is noted on the wall clock; the print's
// dialog is OK on a PDF file, and its progress cancelled after the first sheets.
class WaitHost : public PrintHost {
public:
    bool PrintSetup(QWidget*, QPrinter* printer) override {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(pdf));
        printer->setPageSize(QPageSize(QPageSize::A4));
        return true;
    }
    bool ShowProgress(QWidget*, const std::string&, const std::string& text, int done, int, bool) override {
        ProcessMessages();
        shown.push_back(PrintWallMs());
        return text.rfind("Page ", 0) != 0 || text.find("about") != std::string::npos || done < 2;
    }
    std::string pdf;
    std::vector<double> shown;
};

// The wall times (PrintWallMs's) of the paints of the grid windows' views, a window's that opens
// meanwhile included.
class GridPaints : public QObject {
public:
    GridPaints() { QCoreApplication::instance()->installEventFilter(this); }
    ~GridPaints() override { QCoreApplication::instance()->removeEventFilter(this); }
    GridPaints(const GridPaints&) = delete;
    GridPaints& operator=(const GridPaints&) = delete;
    void Clear() { times_.clear(); }
    // The last paint from `from` on; 0 when none came.
    double LastFrom(double from) const { return times_.empty() || times_.back() < from ? 0 : times_.back(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->parent() &&
            dynamic_cast<BusinessObjectGrid*>(watched->parent()))
            times_.push_back(PrintWallMs());
        return false;
    }

private:
    std::vector<double> times_;
};

// Runs the event loop until ready answers true (at most a minute), then for settle ms more, so that
// the paints the step asked for have come; false when ready never answered true.
bool PumpUntil(const std::function<bool()>& ready, double settle) {
    const double until = PrintWallMs() + 60000;
    while (!ready()) {
        if (PrintWallMs() > until) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double settled = PrintWallMs() + settle;
    while (PrintWallMs() < settled) QApplication::processEvents(QEventLoop::AllEvents, 5);
    return true;
}

// The steps a user starts at a positions window, each from its start (the action) to its result
// where the user looks for it: the view drawn anew after a sort, a filter, a find or a workspace's
// reopening, the CSV file in place after an export, the clipboard's text after a copy, the PDF
// closed after a print; the event loop runs after the step's own return until the result is
// there, with a screen that asks for paints meanwhile. For each: its time to the result
// ("<step>_ms"), when its progress first showed, the longest time without a showing of the progress
// up to its return ("<step>_longest_unpainted_ms"), the longest stretch without a painted frame
// from its start to its result ("<step>_longest_unpainted_frame_ms", PaintTimes) and that of the
// stretch after its return, when its progress has gone ("<step>_after_progress_unpainted_ms").
void BM_WaitsAtThePositionsWindow(benchmark::State& state) {
    fourwindows::FourWindows& setup = fourwindows::Shared();
    WaitHost host;
    host.pdf = (std::filesystem::temp_directory_path() / "korvane-waits.pdf").string();
    UiHost* previous = SetUi(&host);
    const auto window = [&setup]() -> TBaseGridForm& { return *setup.Windows().front(); };
    const auto select = [&](const char* column) {
        window().Grid()->SelectCell(window().View()->FindColumn(column), 1);
    };
    const auto exported = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(window().ExportDirectory()))
            if (entry.path().extension() == ".csv" &&
                entry.path().filename().string().rfind("Positions 0_", 0) == 0)
                return true;
        return false;
    };
    const auto removeExported = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(window().ExportDirectory()))
            if (entry.path().extension() == ".csv" &&
                entry.path().filename().string().rfind("Positions 0_", 0) == 0)
                std::filesystem::remove(entry.path());
    };
    // The result of a step that draws the view anew: a grid window's view painted last, once the
    // event loop has run a while after the step (a step may draw it before its return).
    GridPaints drawn;
    const auto viewDrawn = [] { return true; };
    const auto returned = [] { return true; };
    constexpr double kSettleMs = 300;
    const struct {
        const char* name;
        std::function<void()> run;
        std::function<bool()> result;
        bool view = false;  // its result is the view drawn anew
    } steps[] = {
        {"quick_sort",
         [&] {
             select("Instrument");
             window().SetQuickSortDescActionExecute();
         },
         viewDrawn, true},
        {"quick_filter",
         [&] {
             select("Group");
             window().SetQuickFilterActionExecute();
         },
         viewDrawn, true},
        {"filter_removed",
         [&] {
             select("Group");
             window().RemoveColumnFilterActionExecute();
         },
         viewDrawn, true},
        {"find",
         [&] {
             const int column = window().View()->FindColumn("AccountNumber");
             const std::string last = window().GetCellText(column, window().Grid()->RowCount() - 1);
             window().Grid()->SelectCell(column, 1);
             window().SearchActionExecute();
             window().GetFindDialog()->SetFindText(last);
             window().GetFindDialog()->SetDown(true);
             window().FindDialogFind();
             window().GetFindDialog()->CloseDialog();
         },
         viewDrawn, true},
        {"copy_all", [&] { window().ExportActionExecute(); }, returned},
        {"csv_export", [&] { window().ExportToCSV(); }, exported},
        {"copy_column_values",
         [&] {
             select("AccountNumber");
             window().CopyColumnValuesActionExecute();
         },
         returned},
        {"print",
         [&] {
             select("AccountNumber");
             window().PrintActionExecute();
         },
         returned},
        {"workspace_reopened",
         [&] {
             setup.CloseWorkspace();
             setup.OpenWorkspace();
         },
         viewDrawn, true},
    };
    ScreenAskingPaints screen;
    PaintTimes paints;
    QApplication::processEvents();
    const auto ms = [](PaintTimes::Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    for (auto _ : state) {
        for (const auto& step : steps) {
            removeExported();
            // The window the steps work at is the one on top, whose view the user sees.
            setup.form.MdiArea()->setActiveSubWindow(window().SubWindow());
            QApplication::processEvents();
            host.shown.clear();
            paints.Clear();
            drawn.Clear();
            const auto startAt = PaintTimes::Clock::now();
            const double start = PrintWallMs();
            step.run();
            const auto endAt = PaintTimes::Clock::now();
            const double end = PrintWallMs();
            double result = 0;
            const bool came = PumpUntil(
                [&] {
                    if (!step.result()) return false;
                    result = PrintWallMs();
                    return true;
                },
                step.view ? kSettleMs : 0);
            if (!came) state.SkipWithError((std::string(step.name) + ": no result").c_str());
            if (step.view && (result = drawn.LastFrom(start)) == 0)
                state.SkipWithError((std::string(step.name) + ": the view was not drawn").c_str());
            // PrintWallMs is the steady clock's, as PaintTimes's.
            const auto resultAt =
                PaintTimes::Clock::time_point(std::chrono::duration_cast<PaintTimes::Clock::duration>(
                    std::chrono::duration<double, std::milli>(result)));
            double gap = 0, at = start;
            for (const double shown : host.shown) {
                gap = std::max(gap, shown - at);
                at = shown;
            }
            gap = std::max(gap, end - at);
            const std::string name = step.name;
            state.counters[name + "_ms"] = result - start;
            state.counters[name + "_first_progress_ms"] = host.shown.empty() ? 0 : host.shown.front() - start;
            state.counters[name + "_longest_unpainted_ms"] = gap;
            state.counters[name + "_longest_unpainted_frame_ms"] =
                ms(paints.LongestStretch(startAt, resultAt));
            state.counters[name + "_after_progress_unpainted_ms"] =
                ms(paints.LongestStretch(endAt, resultAt));
        }
    }
    std::filesystem::remove(host.pdf);
    removeExported();
    SetUi(previous);
    state.counters["goal_ms"] = 500;
}
BENCHMARK(BM_WaitsAtThePositionsWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
