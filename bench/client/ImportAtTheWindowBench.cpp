// The imports at their windows as a user starts them (the import action's file dialog answered
// with a file of N rows, every row good): a day's positions file at the positions window and an
// accounts file at the accounts window, each from the action to the pending-operations dialog that
// follows it. For each: its time ("ms"), the longest stretch without a painted frame
// ("longest_unpainted_frame_ms", PaintTimes, while a screen asks for paints), when the
// progress first showed, the longest time between two showings of it ("longest_unpainted_ms")
// and the time from its last showing to the end ("after_progress_ms": the import data freed, the
// log closed), and the process's resident memory before it and at its most ("rss_extra_mb", the
// peak over the start). Goal: no wait over 0.5 s without the progress or a
// painted frame. The rows go into the session's queue; no server reads them here.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ClientBenchSetup.h"
#include "benchsupport/BenchUiHost.h"
#include "benchsupport/ScreenAskingPaints.h"
#include "client/TAccountsGridForm.h"
#include "client/TCommandHistoryGridForm.h"
#include "client/TPositionsGridForm.h"
#include "grid/TitleManager.h"
#include "session/KVNEventManager.h"
#include "store/CommandHistory.h"
#include "store/KB_Position.h"
#include "store/KR_Account.h"
#include "store/TInterfaceView.h"
#include "toolkit/Form.h"
#include "toolkit/PaintTimes.h"
#include "toolkit/UiHost.h"

namespace {

double ImportWallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double StatusMb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0;
}

// Starts the peak resident memory afresh.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// No one at the screen: the file dialog answers with the file, every box with OK, a form (the
// pending-operations dialog) is left at once; every showing of a progress is noted.
class ImportHost : public BenchUiHost {
public:
    void ProcessMessages() override { QApplication::processEvents(); }
    bool ShowProgress(QWidget*, const std::string&, const std::string&, int, int, bool) override {
        ProcessMessages();
        shown.push_back(ImportWallMs());
        mostMb = std::max(mostMb, StatusMb("VmRSS"));
        return true;
    }

    std::string file;
    std::vector<double> shown;
    double mostMb = 0;

protected:
    bool ShowOpenFile(QWidget*, const FileDialogSpec&, std::string& path) override {
        path = file;
        return true;
    }
};

// 10,000 instrument definitions "SYM<n>" of class "CLS<n / 4>", and 10,000 accounts "ACC<n>".
constexpr int kInstruments = 10000;
constexpr int kAccounts = 10000;

void WriteAccounts(const std::string& file, int rows) {
    std::ofstream out(file);
    out << "AffiliatedCie;AccountNumber;AccountType;AccountOwnerType;OwnerId;HedgeSpec;Name;Address;City;"
           "State;ZipPostalCode;Phone;Fax;Email;CountryCode\n";
    for (int i = 0; i < rows; ++i)
        out << "Affiliate;IM-" << i << ";Client;CanadianBank;OWN" << i
            << ";Hedger;Name;1 Road;Town;ST;12345;555-0100;;mail@example.com;CA\n";
}

void BM_ImportAtTheWindow(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const bool positions = state.range(1) == 0;
    benchsetup::ServerSettings settings(benchsetup::QuietServer());
    {
        std::ofstream ini(settings.directory + "/Korvane.ini", std::ios::app);
        ini << "WorkingDir=" << settings.directory << "\n";
    }
    KVNEventManager session;
    benchsetup::LogIn(session, *settings.server, "part");
    if (positions) benchsetup::FillReferenceData(session, kInstruments, kAccounts);
    ImportHost host;
    host.file = settings.directory + (positions ? "/positions.csv" : "/accounts.csv");
    if (positions)
        benchsetup::WritePositionsFile(host.file, rows, kInstruments, kAccounts);
    else
        WriteAccounts(host.file, rows);
    UiHost* previous = SetUi(&host);
    QMdiArea area;
    area.resize(1280, 800);
    area.show();
    TitleManager titles({"AccountNumber", "ReportDate"}, "Titles");
    BaseGridConfig config;
    config.SettingsFileName = settings.directory + "/Windows.ini";
    config.WorkingDirectory = settings.directory;
    config.WindowSection = positions ? "Positions1" : "Accounts1";
    config.TitlesSection = "Titles";
    config.WindowTitle = config.WindowSection;
    TKVNGrid* window =
        positions ? static_cast<TKVNGrid*>(new TPositionsGridForm(&area, config, &titles, &session,
                                                                  new TInterfaceView<KB_Position>))
                  : static_cast<TKVNGrid*>(new TAccountsGridForm(&area, ChildType::Accounts, config, &titles,
                                                                 &session, new TInterfaceView<KR_Account>));
    window->Show();
    ScreenAskingPaints screen;
    PaintTimes paints;
    QApplication::processEvents();
    const auto ms = [](PaintTimes::Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    std::vector<double> times, frames, gaps, firsts, extras, befores, tails;
    for (auto _ : state) {
        session.MessageQueue.Clear();
        session.PendingCommands.clear();
        QApplication::processEvents();
        host.shown.clear();
        paints.Clear();
        const double before = StatusMb("VmRSS");
        ResetPeak();
        host.mostMb = 0;
        const auto startAt = PaintTimes::Clock::now();
        const double start = ImportWallMs();
        window->ImportFromDialog();
        const double end = ImportWallMs();
        const auto endAt = PaintTimes::Clock::now();
        if (window->ImportCounter != rows) state.SkipWithError("rows not sent");
        double gap = 0, at = start;
        for (const double shown : host.shown) {
            gap = std::max(gap, shown - at);
            at = shown;
        }
        gap = std::max(gap, end - at);
        tails.push_back(end - at);
        times.push_back(end - start);
        frames.push_back(ms(paints.LongestStretch(startAt, endAt)));
        gaps.push_back(gap);
        firsts.push_back(host.shown.empty() ? 0 : host.shown.front() - start);
        befores.push_back(before);
        extras.push_back(std::max(StatusMb("VmHWM"), host.mostMb) - before);
    }
    delete window->SubWindow();
    SetUi(previous);
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    };
    state.counters["ms"] = median(times);
    state.counters["longest_unpainted_frame_ms"] = median(frames);
    state.counters["longest_unpainted_ms"] = median(gaps);
    state.counters["first_progress_ms"] = median(firsts);
    state.counters["after_progress_ms"] = median(tails);
    state.counters["rss_before_mb"] = median(befores);
    state.counters["rss_extra_mb"] = median(extras);
    state.counters["goal_ms"] = 500;
}
// Rows, then 0 for positions and 1 for accounts.
BENCHMARK(BM_ImportAtTheWindow)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The server's answers after a day's positions file of N rows (the demo's instrument and account,
// every row accepted), at a positions window beside a command-history window: the import, then the
// main window's timer as it runs while the pending-operations dialog is up, each tick either the
// session's pump or the windows' refresh, the windows painted between two ticks, until every
// command is answered. Reported: the time to the last answer ("answers_ms"), the longest single
// pump ("longest_pump_ms") and refresh ("longest_refresh_ms"), and the longest stretch without a
// painted frame over them ("longest_unpainted_frame_ms").
void BM_AnswersAfterTheImport(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    benchsetup::ServerSettings settings(benchsetup::QuietServer());
    {
        std::ofstream ini(settings.directory + "/Korvane.ini", std::ios::app);
        ini << "WorkingDir=" << settings.directory << "\n";
    }
    KVNEventManager session;
    benchsetup::LogIn(session, *settings.server, "part");
    ImportHost host;
    host.file = settings.directory + "/positions.csv";
    {
        std::ofstream out(host.file);
        out << "ReportDate;AccountNumber;ExternalSymbol;ClassSymbol;ExpirationDate;CallPutCode;StrikePrice;"
               "LongQuantity;ShortQuantity\n";
        for (int row = 0; row < rows; ++row)
            out << "20261201;NW-100;ABC 20301220 C 125.00;;;;;" << row % 100 + 1 << ";0\n";
    }
    UiHost* previous = SetUi(&host);
    QMdiArea area;
    area.resize(1280, 800);
    area.show();
    TitleManager titles({"AccountNumber", "ReportDate", "SequenceNumber", "CommandStatus", "Description"},
                        "Titles");
    BaseGridConfig config;
    config.SettingsFileName = settings.directory + "/Windows.ini";
    config.WorkingDirectory = settings.directory;
    config.WindowSection = "Positions1";
    config.TitlesSection = "Titles";
    config.WindowTitle = config.WindowSection;
    auto* window = new TPositionsGridForm(&area, config, &titles, &session, new TInterfaceView<KB_Position>);
    window->Show();
    config.WindowSection = config.WindowTitle = "CommandHistory1";
    auto* history =
        new TCommandHistoryGridForm(&area, config, &titles, &session, new TInterfaceView<CommandHistory>);
    history->Show();
    session.RefreshGrids();
    ScreenAskingPaints screen;
    PaintTimes paints;
    QApplication::processEvents();
    const auto ms = [](PaintTimes::Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    for (auto _ : state) {
        window->ImportFromDialog();
        if (window->ImportCounter != rows) state.SkipWithError("rows not sent");
        paints.Clear();
        const auto startAt = PaintTimes::Clock::now();
        double longestPump = 0, longestRefresh = 0;
        const double start = ImportWallMs();
        bool pump = true;
        while (!session.PendingCommands.empty()) {
            if (ImportWallMs() - start > 600000) {
                state.SkipWithError("answers missing");
                break;
            }
            const double at = ImportWallMs();
            if (pump)
                session.ProcessEvents();
            else
                session.RefreshGrids();
            (pump ? longestPump : longestRefresh) =
                std::max(pump ? longestPump : longestRefresh, ImportWallMs() - at);
            pump = !pump;
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        session.RefreshGrids();
        QApplication::processEvents();
        const auto endAt = PaintTimes::Clock::now();
        state.counters["answers_ms"] = ImportWallMs() - start;
        state.counters["longest_pump_ms"] = longestPump;
        state.counters["longest_refresh_ms"] = longestRefresh;
        state.counters["longest_unpainted_frame_ms"] = ms(paints.LongestStretch(startAt, endAt));
        state.counters["history_rows"] = history->View()->GetDisplayedRowCount();
    }
    delete history->SubWindow();
    delete window->SubWindow();
    SetUi(previous);
    state.counters["goal_ms"] = 500;
}
BENCHMARK(BM_AnswersAfterTheImport)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
