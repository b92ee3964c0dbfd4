// The long work at a positions window at real size (FourWindows: a million positions a window).
// A print: the print dialog's time after the print action, the first page's time after the
// dialog's OK (to the job's first new page, on an A4 PDF printer at its own resolution), and the
// process's resident memory before the print, at its most while it prints its first kSheets sheets
// (cancelled then), and after it. Goals: the dialog within 0.1 s, the first page within 0.2 s,
// under 50 MB more while it prints, and after it within 10 % of before. Thread CPU time, the wall
// clock beside it. Each step a user may wait for: how long it took, when its progress first
// showed and the longest time the windows went unpainted (between two showings, or from the start
// or to the end without one). Goal: no wait over 0.5 s without the progress.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FourWindows.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/TExportDataToCSV.h"
#include "store/InterfaceView.h"
#include "toolkit/Action.h"
#include "toolkit/UiHost.h"

namespace {

constexpr int kSheets = 200;

double PrintThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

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

double PrintMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// No one at the screen: the print dialog notes when it came and is given up; the progress window
// notes the memory, and is cancelled once kSheets sheets are printed.
class PrintHost : public UiHost {
public:
    int MessageBox(QWidget*, const std::string&, const std::string&, BoxIcon, BoxButtons) override {
        return mrOk;
    }
    int RunModal(Form&) override { return mrCancel; }
    bool ChooseFont(QWidget*, FontSpec&) override { return false; }
    bool ChooseColor(QWidget*, ColorValue&) override { return false; }
    bool PrintSetup(QWidget*, QPrinter*) override {
        dialogCpu = PrintThreadMs();
        dialogWall = PrintWallMs();
        return false;
    }
    bool InputQuery(QWidget*, const std::string&, const std::string&, std::string&) override { return false; }
    std::string ClipboardText() override { return {}; }
    void SetClipboardText(std::string) override {}
    void BeginBusy() override {}
    void EndBusy() override {}
    void ProcessMessages() override { QApplication::processEvents(); }
    bool ShowProgress(QWidget*, const std::string&, const std::string& text, int done, int, bool) override {
        ProcessMessages();
        mostMb = std::max(mostMb, ResidentMb());
        return text.find("about") != std::string::npos || done < kSheets;
    }
    void AlertSound(const std::string&) override {}

protected:
    bool ShowOpenFile(QWidget*, const FileDialogSpec&, std::string&) override { return false; }
    bool ShowSaveFile(QWidget*, const FileDialogSpec&, std::string&) override { return false; }

public:
    double dialogCpu = 0, dialogWall = 0;
    double mostMb = 0;
};

// A PDF printer that notes when its first sheet is done: the job's first new page.
class FirstPagePrinter : public QPrinter {
public:
    FirstPagePrinter() : QPrinter(QPrinter::HighResolution) {}
    bool newPage() override {
        if (firstCpu == 0) {
            firstCpu = PrintThreadMs();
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
        const double actionCpu = PrintThreadMs(), actionWall = PrintWallMs();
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
            const double okCpu = PrintThreadMs(), okWall = PrintWallMs();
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
    state.counters["dialog_ms"] = PrintMedian(dialogCpu);
    state.counters["dialog_wall_ms"] = PrintMedian(dialogWall);
    state.counters["dialog_goal_ms"] = 100;
    state.counters["first_page_ms"] = PrintMedian(firstCpu);
    state.counters["first_page_wall_ms"] = PrintMedian(firstWall);
    state.counters["first_page_goal_ms"] = 200;
    state.counters["rss_before_mb"] = PrintMedian(before);
    state.counters["rss_extra_mb"] = PrintMedian(most) - PrintMedian(before);
    state.counters["rss_extra_goal_mb"] = 50;
    state.counters["rss_after_ratio"] = PrintMedian(after) / PrintMedian(before);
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

void BM_WaitsAtThePositionsWindow(benchmark::State& state) {
    fourwindows::FourWindows& setup = fourwindows::Shared();
    WaitHost host;
    host.pdf = (std::filesystem::temp_directory_path() / "korvane-waits.pdf").string();
    UiHost* previous = SetUi(&host);
    const auto window = [&setup]() -> TBaseGridForm& { return *setup.Windows().front(); };
    const auto select = [&](const char* column) {
        window().Grid()->SelectCell(window().View()->FindColumn(column), 1);
    };
    const struct {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"quick_sort",
         [&] {
             select("Instrument");
             window().SetQuickSortDescActionExecute();
         }},
        {"quick_filter",
         [&] {
             select("Group");
             window().SetQuickFilterActionExecute();
         }},
        {"filter_removed",
         [&] {
             select("Group");
             window().RemoveColumnFilterActionExecute();
         }},
        {"copy_all", [&] { window().ExportActionExecute(); }},
        {"csv_export",
         [&] {
             window().ExportToCSV();
             TExportDataToCSV::JoinAll();
         }},
        {"copy_column_values",
         [&] {
             select("AccountNumber");
             window().CopyColumnValuesActionExecute();
         }},
        {"print",
         [&] {
             select("AccountNumber");
             window().PrintActionExecute();
         }},
        {"workspace_reopened",
         [&] {
             setup.CloseWorkspace();
             setup.OpenWorkspace();
         }},
    };
    for (auto _ : state) {
        for (const auto& step : steps) {
            host.shown.clear();
            const double start = PrintWallMs();
            step.run();
            const double end = PrintWallMs();
            double gap = 0, at = start;
            for (const double shown : host.shown) {
                gap = std::max(gap, shown - at);
                at = shown;
            }
            gap = std::max(gap, end - at);
            const std::string name = step.name;
            state.counters[name + "_ms"] = end - start;
            state.counters[name + "_first_progress_ms"] = host.shown.empty() ? 0 : host.shown.front() - start;
            state.counters[name + "_longest_unpainted_ms"] = gap;
        }
    }
    std::filesystem::remove(host.pdf);
    for (const auto& entry : std::filesystem::directory_iterator(window().ExportDirectory()))
        if (entry.path().extension() == ".csv" &&
            entry.path().filename().string().rfind("Positions 0_", 0) == 0)
            std::filesystem::remove(entry.path());
    SetUi(previous);
    state.counters["goal_ms"] = 500;
}
BENCHMARK(BM_WaitsAtThePositionsWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
