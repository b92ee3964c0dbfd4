// What a user waits for at real size: four positions windows on a million positions each (see
// FourWindows.h), each figure beside its anchor in the same run, medians of interleaved
// repetitions on thread CPU (the wall clock beside it). A figure is a benchmark that hands
// interleaved::Run its steps: the windows' first, then each anchor's.
#include <benchmark/benchmark.h>

#include <QListWidget>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "FourWindows.h"
#include "benchsupport/InterleavedSteps.h"
#include "core/ReusedMemory.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/FilterEditor.h"
#include "store/InterfaceView.h"
#include "toolkit/CheckListBox.h"

namespace {

using fourwindows::FourWindows;
using fourwindows::kWindows;

constexpr int kRounds = 5;
constexpr int kQuickRounds = 21;  // for figures of a few milliseconds

int MiddleRow() {
    return fourwindows::Positions() / 2;
}

std::string CellText(InterfaceView& view, int field, int row) {
    unsigned length = 0;
    const char* text = view.GetDisplayedCellText(field, static_cast<unsigned>(row), &length);
    return std::string(text, length);
}

// The rounds of a figure lie some ten seconds apart at a million rows (the plain model's anchor
// alone takes four), as long as kept working memory waits unused before it is given back: while a
// figure runs it is kept longer, so that a step's page faults are those of the step repeated.
class KeptWhileMeasured {
public:
    KeptWhileMeasured() : idle_(ReusedMemory::IdleTime()) {
        ReusedMemory::SetIdleTime(std::chrono::hours(1));
    }
    ~KeptWhileMeasured() { ReusedMemory::SetIdleTime(idle_); }
    KeptWhileMeasured(const KeptWhileMeasured&) = delete;
    KeptWhileMeasured& operator=(const KeptWhileMeasured&) = delete;

private:
    ReusedMemory::Clock::duration idle_;
};

// The window's sort as the workspace gives it: on the account alone.
void SortOnAccount(TBaseGridForm& window) {
    window.SortCriteria = {SortSelectionData("AccountNumber", true)};
    std::vector<SortSelectionData> criteria = window.SortCriteria;
    window.View()->SetSortCriteria(criteria);
    window.SortActive = true;
    window.SortRows();
}

// A quick sort on Instrument in the first window, sorted on the account before it: the criteria
// become (account, instrument). Anchors: std::sort of the same keys (the two columns' texts side
// by side, ties broken by the row's place), and the proxy sorting on Instrument.
void BM_FourWindowsQuickSortOnInstrument(benchmark::State& state) {
    const KeptWhileMeasured kept;
    FourWindows& setup = fourwindows::Shared();
    TBaseGridForm* window = setup.Windows().front();
    InterfaceView& view = *window->View();
    const int account = view.FindField("AccountNumber");
    const int instrument = view.FindField("Instrument");
    std::vector<std::pair<std::string, int>> keys;
    std::vector<std::pair<std::string, int>> sorted;
    for (int row = 1; row <= fourwindows::Positions(); ++row) {
        std::string key = CellText(view, account, row);
        key.resize(16, ' ');
        keys.emplace_back(key + CellText(view, instrument, row), row);
    }
    interleaved::Run(state,
                     {{"korvane",
                       [&] {
                           SortOnAccount(*window);
                           window->Grid()->SelectCell(view.FindColumn("Instrument"), MiddleRow());
                       },
                       [&] {
                           window->SetQuickSortAscActionExecute();
                           QApplication::processEvents();
                       }},
                      {"sort", [&] { sorted = keys; }, [&] { std::sort(sorted.begin(), sorted.end()); }},
                      {"proxy", [&] { setup.plainWindows.front()->proxy->sort(setup.accountColumn); },
                       [&] {
                           setup.plainWindows.front()->proxy->sort(setup.instrumentColumn);
                           QApplication::processEvents();
                       }}});
    SortOnAccount(*window);
    setup.plainWindows.front()->proxy->sort(setup.accountColumn);
}
BENCHMARK(BM_FourWindowsQuickSortOnInstrument)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

// A greater-or-equal quick filter on the long quantity of the middle row, set and switched off
// again in the first window (half the rows shown in between). Anchor: the proxy keeping the rows
// whose long quantity is at least the same value, and all of them again.
void BM_FourWindowsQuickFilterOnAndOff(benchmark::State& state) {
    const KeptWhileMeasured kept;
    FourWindows& setup = fourwindows::Shared();
    TBaseGridForm* window = setup.Windows().front();
    InterfaceView& view = *window->View();
    const int quantity = view.FindField("LongQuantity");
    const qlonglong minimum = std::stoll(CellText(view, quantity, MiddleRow()));
    fourwindows::MinimumProxy& proxy = *setup.plainWindows.front()->proxy;
    interleaved::Run(
        state, {{"korvane", [&] { window->Grid()->SelectCell(view.FindColumn("LongQuantity"), MiddleRow()); },
                 [&] {
                     window->SetGreaterQuickFilterActionExecute();
                     QApplication::processEvents();
                     window->SetGreaterQuickFilterActionExecute();
                     QApplication::processEvents();
                 }},
                {"proxy", nullptr, [&] {
                     proxy.SetMinimum(setup.quantityColumn, minimum);
                     QApplication::processEvents();
                     proxy.SetMinimum(setup.quantityColumn, std::nullopt);
                     QApplication::processEvents();
                 }}});
}
BENCHMARK(BM_FourWindowsQuickFilterOnAndOff)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

// The 100,000 account numbers of the first window offered in the filter dialog's check list: the
// column's values collected, those of the conditions kept, and shown in the sorted check list.
// Anchor: every row's text of the column taken from the model, sorted, made unique and shown in a
// QListWidget.
void BM_FourWindowsColumnValuesIntoCheckList(benchmark::State& state) {
    const KeptWhileMeasured kept;
    FourWindows& setup = fourwindows::Shared();
    InterfaceView& view = *setup.Windows().front()->View();
    CheckListBox list(nullptr, "ValueCheckListBox", true);
    list.show();
    QListWidget plainList;
    plainList.show();
    interleaved::Run(
        state, {{"korvane", nullptr,
                 [&] {
                     view.ClearColumnValueCache();
                     view.CacheColumnValues("AccountNumber");
                     const StringVector& values = view.WorkFilter.back().Values;
                     FilterEditor editor(view);
                     editor.DropMissingValues("AccountNumber", values);
                     list.Clear();
                     list.AddItems(values);
                     QApplication::processEvents();
                 }},
                {"list", nullptr, [&] {
                     QStringList texts;
                     const int rows = setup.model->rowCount(QModelIndex());
                     texts.reserve(rows);
                     for (int row = 0; row < rows; ++row)
                         texts.push_back(
                             setup.model->data(setup.model->index(row, setup.accountColumn), Qt::DisplayRole)
                                 .toString());
                     std::sort(texts.begin(), texts.end());
                     texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
                     plainList.clear();
                     plainList.addItems(texts);
                     QApplication::processEvents();
                 }}});
    state.counters["values"] = double(list.Count());
    view.ClearColumnValueCache();
}
BENCHMARK(BM_FourWindowsColumnValuesIntoCheckList)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

// 1,000 positions spread over the store changed (their long quantity), then the session's refresh
// brings them into the four windows, which sort them into place. Each round changes other
// positions than the rounds before, as a day's changes come. Anchor: the same rows changed in the
// model, and dataChanged told for each through the four proxies.
void BM_FourWindowsRefreshOfThousandChanges(benchmark::State& state) {
    constexpr int kChanges = 1000;
    FourWindows& setup = fourwindows::Shared();
    KVNEventManager& session = setup.form.Session();
    const int spread = fourwindows::Positions() / kChanges;
    const auto changed = [spread](int i, int round) { return i * spread + round % spread; };
    int round = 0;
    int plainRound = 0;
    interleaved::Run(
        state,
        {{"korvane",
          [&] {
              ++round;
              for (int i = 0; i < kChanges; ++i) {
                  const BaseKey key(changed(i, round) + 1, 20261201);
                  KB_Position position = *session.Positions.Find(key);
                  position.LongQuantity.SetValue((round + i) % 1000);
                  session.Positions.Store(position, key, false);
              }
          },
          [&] {
              session.RefreshGrids();
              QApplication::processEvents();
          }},
         {"proxies",
          [&] {
              ++plainRound;
              for (int i = 0; i < kChanges; ++i)
                  setup.model->Row(changed(i, plainRound)).LongQuantity.SetValue((plainRound + i) % 1000);
          },
          [&] {
              for (int i = 0; i < kChanges; ++i) setup.model->Changed(changed(i, plainRound));
              QApplication::processEvents();
          }}});
}
BENCHMARK(BM_FourWindowsRefreshOfThousandChanges)->Unit(benchmark::kMillisecond)->Iterations(kQuickRounds);

// The workspace closed (untimed) and opened again: its four windows made, filled by the session's
// refresh and sorted on the account. Anchor: four new table views over new proxies sorted on the
// account.
void BM_FourWindowsWorkspaceReopened(benchmark::State& state) {
    const KeptWhileMeasured kept;
    FourWindows& setup = fourwindows::Shared();
    interleaved::Run(state,
                     {{"korvane", [&] { setup.CloseWorkspace(); }, [&] { setup.OpenWorkspace(); }},
                      {"proxies", [&] { setup.ClosePlainWindows(); }, [&] { setup.OpenPlainWindows(); }}});
    state.counters["windows"] = double(setup.Windows().size());
}
BENCHMARK(BM_FourWindowsWorkspaceReopened)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

// The heap per displayed row: the four windows' at their first opening (and at a reopening),
// beside the anchor's four proxies and views; the store's heap per position and the anchor model's
// per row are given too.
void BM_FourWindowsMemoryPerDisplayedRow(benchmark::State& state) {
    FourWindows& setup = fourwindows::Shared();
    const double positions = fourwindows::Positions();
    const double displayed = double(kWindows) * positions;
    double reopened = 0;
    for (auto _ : state) {
        setup.CloseWorkspace();
        const std::size_t before = fourwindows::HeapInUse();
        setup.OpenWorkspace();
        reopened = double(fourwindows::HeapInUse() - before) / displayed;
    }
    const double korvane = double(setup.windowBytes) / displayed;
    const double proxies = double(setup.plainWindowBytes) / displayed;
    state.counters["korvane_bytes"] = korvane;
    state.counters["korvane_reopened_bytes"] = reopened;
    state.counters["proxies_bytes"] = proxies;
    state.counters["proxies_ratio"] = proxies > 0 ? korvane / proxies : 0;
    state.counters["store_bytes_per_position"] = double(setup.storeBytes) / positions;
    state.counters["model_bytes_per_row"] = double(setup.modelBytes) / positions;
}
BENCHMARK(BM_FourWindowsMemoryPerDisplayedRow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
