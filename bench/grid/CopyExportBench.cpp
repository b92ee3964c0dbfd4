// Copy all to the clipboard and the CSV export of a positions window of a million rows (the 18
// columns a supervisor's window shows, sorted on the account), each beside its anchor in every
// repetition, the order of the steps turning from one repetition to the next:
// - the copy beside the same text built again from its lines into memory used again from one
//   repetition to the next, as the copy's own text is (goal: at most 2 times), both handed to the
//   clipboard as well; and the copy's text alone beside those lines alone (goal: at most 2 times).
//   The anchor of earlier runs, the lines joined into fresh memory, is still given beside it;
// - the CSV export, from the action to the file in place, beside a plain write of the same bytes
//   to a file of the same directory (goal: at most 5 times).
// Medians of the repetitions, on thread CPU for the copy and on process CPU for the export (its
// file is written by a thread of its own), each with its wall time; ratios are the window's figure
// over the anchor's; the page faults each step took, the medians of the repetitions. The first copy
// of a process, into memory the process never used, is a benchmark of its own, to be run alone in
// its process.
#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchWindows.h"
#include "benchsupport/InterleavedSteps.h"
#include "benchsupport/ScreenAskingPaints.h"
#include "core/ReusedMemory.h"
#include "fields/MTitleFormat.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/CSVExportFile.h"
#include "grid/GridRowTexts.h"
#include "grid/GridTextCopy.h"
#include "grid/TBaseGridForm.h"
#include "grid/TExportDataToCSV.h"
#include "grid/TitleManager.h"
#include "store/KB_Position.h"
#include "store/TInterfaceView.h"
#include "toolkit/Action.h"
#include "toolkit/PaintTimes.h"
#include "toolkit/QtText.h"
#include "toolkit/UiHost.h"

namespace {

constexpr int kCopyAccounts = 100000;
constexpr int kCopyPositionsPerAccount = 10;
constexpr int kCopyRows = kCopyAccounts * kCopyPositionsPerAccount;

// The n-th position: account n / 10 with its ids, one of 1,000 instruments with its definition.
KB_Position CopyBenchPosition(int n) {
    const int account = n / kCopyPositionsPerAccount;
    const int instrument = (n * 7 + account) % 1000;
    KB_Position p;
    p.Key = BaseKey(n + 1, 20261201);
    p.ReportDate.SetText("20261201", 8);
    p.AccountNumber.SetText(("NW-" + std::to_string(100000 + account)).c_str());
    p.Group.SetText("OP");
    p.Instrument.SetText(("I" + std::to_string(instrument)).c_str());
    p.LongQuantity.SetValue(n % 1000);
    p.ShortQuantity.SetValue(n % 7);
    p.ResponseStatus.Set(n % 3 ? EnumBraeKTSStatus::EntrySucessfullyCreated
                               : EnumBraeKTSStatus::EntryIsUpdated);
    p.MasterAccountId.SetText(std::to_string(900000 + account / 50).c_str());
    p.AccountId.SetText(std::to_string(account + 1).c_str());
    p.ApprovedParticipantId.SetText("NWT1");
    p.SubmissionDate.SetText("20261201", 8);
    p.SubmissionTime.SetText(n % 2 ? "103015" : "151744", 6);
    p.CallPutCode.Set(instrument % 2 ? EnumBraeInstrumentCallPutCode::Put
                                     : EnumBraeInstrumentCallPutCode::Call);
    p.StrikePrice.SetText(std::to_string(100 + instrument % 40).c_str());
    p.ExpirationDate.SetText("20301220", 8);
    p.ClassSymbol.SetText(("CLS" + std::to_string(instrument / 4)).c_str());
    p.ExternalSymbol.SetText(("SYM" + std::to_string(instrument)).c_str());
    p.FirmUnitMember.SetText("NORTHWND");
    return p;
}

TitleManager& CopyBenchTitles() {
    static TitleManager titles = BenchTitlesOf<KB_Position>("PositionTitles");
    return titles;
}

QMdiArea& CopyBenchArea() {
    static QMdiArea* area = NewShownBenchArea(1280, 800);
    return *area;
}

const std::string& CopyBenchDirectory() {
    static const std::string dir = NewBenchDirectory("korvane-copy-bench");
    return dir;
}

// The positions window, made once per process.
TBaseGridForm& CopyBenchWindow() {
    static TBaseGridForm* window = [] {
        auto* view = new TInterfaceView<KB_Position>;
        for (int n = 0; n < kCopyRows; ++n) {
            const KB_Position position = CopyBenchPosition(n);
            view->UpdateRow(&position);
        }
        BaseGridConfig config;
        config.WindowSection = "Positions1";
        config.WindowTitle = "Positions";
        config.WorkingDirectory = CopyBenchDirectory();
        auto* w = new TBaseGridForm(&CopyBenchArea(), nullptr, config, &CopyBenchTitles(), view);
        w->SortCriteria = {SortSelectionData("AccountNumber", true)};
        w->View()->SetSortCriteria(w->SortCriteria);
        w->SortActive = true;
        // The columns a positions window leaves out: the message header's and the filler.
        TitleVisibilityMap& visibility = w->View()->GetTitleVisibility();
        for (const char* name : {"MsgType", "UserTime", "TraderID", "UserSequenceID", "Filler1"})
            visibility[name] = false;
        w->ApplyColumnVisibility(visibility);
        w->Show();
        w->RefreshGrid();
        QApplication::processEvents();
        return w;
    }();
    return *window;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text, start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

// The clipboard copy of the whole window: to the platform's clipboard ("copy"), and its text alone
// ("text", the copy's text built and its memory kept for the next, as the copy does it), beside
// the same text joined again from its lines: into memory in use already ("lines_reused", the
// copying of the bytes alone) and handed to the clipboard the way the copy hands its own
// ("lines_reused_clipboard"). Goals: copy at most 2 times lines_reused_clipboard, text at most
// 2 times lines_reused. The anchors of earlier runs are given too: the text joined into fresh
// memory ("lines"; "lines_reserved" into a text reserved at its size first) and handed to the
// clipboard ("lines_clipboard").
void BM_CopyAllBesideItsLines(benchmark::State& state) {
    TBaseGridForm& window = CopyBenchWindow();
    BenchUiHost keeping;  // keeps the clipboard's text
    UiHost* platform = SetUi(&keeping);
    window.ExportActionExecute();
    SetUi(platform);
    const std::vector<std::string> lines = SplitLines(keeping.text);
    state.counters["rows"] = static_cast<double>(lines.size() - 1);
    state.counters["columns"] = window.Grid()->ColCount() - 1;
    state.counters["characters"] = static_cast<double>(keeping.text.size());
    const std::size_t characters = keeping.text.size();
    keeping.text = std::string();
    const GridRowTexts rows([](int, int) { return std::string(); }, *window.View());
    std::string reused(characters, ' ');  // memory already in use: the copying alone
    const auto joinReused = [&] {
        reused.clear();
        for (const std::string& line : lines) {
            if (!reused.empty()) reused += '\n';
            reused += line;
        }
        benchmark::DoNotOptimize(reused);
    };
    // Built again as a plain program builds it: the text growing as it is appended to, or
    // reserved at its size first.
    const auto again = [&lines](std::size_t reserved) {
        std::string text;
        text.reserve(reserved);
        for (const std::string& line : lines) {
            if (!text.empty()) text += '\n';
            text += line;
        }
        return text;
    };
    interleaved::Run(state,
                     {{"copy", nullptr, [&] { window.ExportActionExecute(); }},
                      {"text", nullptr,
                       [&] {
                           std::string text = GridTextCopy::AllCells(window.Grid()->ColCount(),
                                                                     window.Grid()->RowCount(), rows);
                           benchmark::DoNotOptimize(text);
                           ReusedMemory::KeepText(std::move(text));
                       }},
                      {"lines_reused", nullptr, joinReused},
                      {"lines_reused_clipboard", nullptr,
                       [&] {
                           joinReused();
                           Ui().SetClipboardText(reused);
                       }},
                      {"lines", nullptr, [&] { benchmark::DoNotOptimize(again(0)); }},
                      {"lines_reserved", nullptr, [&] { benchmark::DoNotOptimize(again(characters)); }},
                      {"lines_clipboard", nullptr, [&] { Ui().SetClipboardText(again(0)); }}},
                     interleaved::Measured::Thread, interleaved::Ratios::FirstPerAnchor);
    const double linesReused = state.counters["lines_reused_ms"];
    state.counters["text_per_lines_reused"] = linesReused > 0 ? state.counters["text_ms"] / linesReused : 0;
    state.counters["goal_ratio"] = 2;
}
BENCHMARK(BM_CopyAllBesideItsLines)->Unit(benchmark::kMillisecond)->Iterations(9);

// The CSV export of the whole window, from the action to its file in place ("export"), beside a
// plain write of the same bytes into a file of the same directory ("write"). Goal: at most 5 times.
// Also the export's lines alone, made on this thread into a text in use already ("lines"): what
// the export spends beside its file.
void BM_CSVExportBesideAPlainWrite(benchmark::State& state) {
    TBaseGridForm& window = CopyBenchWindow();
    const std::filesystem::path directory = CopyBenchDirectory();
    const auto clear = [&directory] {
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            std::filesystem::remove(entry.path());
    };
    clear();
    window.ExportToCSV();
    TExportDataToCSV::JoinAll();
    std::string bytes;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        bytes.resize(static_cast<std::size_t>(std::filesystem::file_size(entry.path())));
        std::FILE* file = std::fopen(entry.path().c_str(), "rb");
        if (!file || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            state.SkipWithError("export not read");
        if (file) std::fclose(file);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    const std::string plain = (directory / "plain.csv").string();
    const GridRowTexts rows([](int, int) { return std::string(); }, *window.View());
    std::string lines;
    interleaved::Run(state,
                     {{"export", clear,
                       [&] {
                           window.ExportToCSV();
                           TExportDataToCSV::JoinAll();
                       }},
                      {"write", clear,
                       [&] {
                           std::FILE* file = std::fopen(plain.c_str(), "wb");
                           if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
                               state.SkipWithError("plain write failed");
                           if (file) std::fclose(file);
                       }},
                      {"lines", nullptr,
                       [&] {
                           lines.clear();
                           CSVExportFile::AppendLines(lines, window.Grid()->ColCount(),
                                                      window.Grid()->RowCount(), rows);
                           benchmark::DoNotOptimize(lines);
                       }}},
                     interleaved::Measured::Process, interleaved::Ratios::FirstPerAnchor);
    clear();
    state.counters["goal_ratio"] = 5;
}
BENCHMARK(BM_CSVExportBesideAPlainWrite)->Unit(benchmark::kMillisecond)->Iterations(9);

// The first copy of a process, to the platform's clipboard: run alone in a process of its own
// (--benchmark_filter=BM_CopyAllFirstInProcess), it copies into memory the process never used.
void BM_CopyAllFirstInProcess(benchmark::State& state) {
    TBaseGridForm& window = CopyBenchWindow();
    for (auto _ : state) {
        const double cpuStart = interleaved::ClockMs(CLOCK_THREAD_CPUTIME_ID);
        const double wallStart = interleaved::ClockMs(CLOCK_MONOTONIC);
        window.ExportActionExecute();
        state.counters["copy_wall_ms"] = interleaved::ClockMs(CLOCK_MONOTONIC) - wallStart;
        state.counters["copy_ms"] = interleaved::ClockMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    }
}
BENCHMARK(BM_CopyAllFirstInProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

// Another program reading the clipboard's text (xclip, as a paste or a clipboard manager reads
// it) into a file, the program's event loop serving its requests meanwhile; the bytes it got,
// -1 when it failed or did not end within two minutes.
qint64 ReadByAnotherProgram(const QString& file) {
    QProcess reader;
    reader.setStandardOutputFile(file);
    QEventLoop loop;
    QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&reader, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    reader.start("xclip", {"-o", "-selection", "clipboard", "-t", "UTF8_STRING"});
    loop.exec();
    if (reader.state() != QProcess::NotRunning || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0) {
        reader.kill();
        reader.waitForFinished();
        return -1;
    }
    return static_cast<qint64>(std::filesystem::file_size(file.toStdString()));
}

// Copy all of the positions window at a display (the platform's clipboard is X's selection, as
// at the users' screens; the offscreen platform's keeps the data in the process, which no other
// program reads, so this runs only on xcb: scripts/bench runs it under Xvfb), from the action
// to another program holding the whole text ("copy"), beside the same text handed to the same
// clipboard by a plain program, until the same reader holds it: as a QString's text
// ("plain_text", QClipboard::setText, the common way) and as its UTF-8 bytes already in hand
// ("plain_bytes", the least a program can do). Goal: copy at most 1.5 times plain_text. Thread
// CPU of the program's thread (the reader and the X server are other processes), the wall time
// beside it; and the longest stretch without a painted frame from the action to the reader's
// end, the screen asking for paints throughout (PaintTimes). Goal: at most 500 ms.
void BM_CopyAllUntilAnotherProgramHoldsIt(benchmark::State& state) {
    if (QGuiApplication::platformName() != "xcb") {
        state.SkipWithError("needs the xcb platform at a display (run under Xvfb)");
        return;
    }
    if (QStandardPaths::findExecutable("xclip").isEmpty()) {
        state.SkipWithError("needs xclip, the other program that reads the clipboard");
        return;
    }
    TBaseGridForm& window = CopyBenchWindow();
    const QString file = QString::fromStdString(CopyBenchDirectory() + "/read.txt");
    ScreenAskingPaints screen;
    QApplication::processEvents();
    // The text as the clipboard gives it, made once.
    std::string expected;
    {
        BenchUiHost keeping;
        UiHost* platform = SetUi(&keeping);
        window.ExportActionExecute();
        SetUi(platform);
        QByteArray utf8;
        Utf8Into(keeping.text, utf8);
        expected = utf8.toStdString();
    }
    state.counters["bytes"] = static_cast<double>(expected.size());
    PaintTimes paints;
    std::vector<double> longest[3];
    const auto read = [&](int step, const std::function<void()>& handOver) {
        return [&, step, handOver] {
            paints.Clear();
            const auto start = PaintTimes::Clock::now();
            handOver();
            const qint64 got = ReadByAnotherProgram(file);
            longest[step].push_back(std::chrono::duration<double, std::milli>(
                                        paints.LongestStretch(start, PaintTimes::Clock::now()))
                                        .count());
            if (got != static_cast<qint64>(expected.size()))
                state.SkipWithError("the reader did not get the text");
        };
    };
    interleaved::Run(
        state,
        {{"copy", nullptr, read(0, [&] { window.ExportAction->Execute(); })},
         {"plain_text", nullptr,
          read(1,
               [&] {
                   QGuiApplication::clipboard()->setText(
                       QString::fromUtf8(expected.data(), static_cast<qsizetype>(expected.size())));
               })},
         {"plain_bytes", nullptr,
          read(2,
               [&] {
                   auto* data = new QMimeData;
                   data->setData("text/plain",
                                 QByteArray(expected.data(), static_cast<qsizetype>(expected.size())));
                   QGuiApplication::clipboard()->setMimeData(data);
               })}},
        interleaved::Measured::Thread, interleaved::Ratios::FirstPerAnchor);
    const char* names[] = {"copy", "plain_text", "plain_bytes"};
    for (int i = 0; i < 3; ++i)
        state.counters[std::string(names[i]) + "_longest_unpainted_ms"] = interleaved::Median(longest[i]);
    state.counters["goal_ratio"] = 1.5;
    state.counters["goal_unpainted_ms"] = 500;
    std::filesystem::remove(file.toStdString());
}
BENCHMARK(BM_CopyAllUntilAnotherProgramHoldsIt)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
