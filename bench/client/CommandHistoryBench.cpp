// The command-history window over a real session, offscreen: a refresh that brings status changes
// into a large window, and position entries sent to the loopback server, answered and shown as
// Done, with the pump and the refresh called directly.
#include <benchmark/benchmark.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

#include "ClientBenchSetup.h"
#include "brae/Brae_PN_PositionEntry.h"
#include "client/TCommandHistoryGridForm.h"
#include "grid/TitleManager.h"
#include "session/KVNEventManager.h"
#include "store/CommandHistory.h"
#include "store/TInterfaceView.h"

namespace {

// HistoryWindowSetup puts a history window over a session, and RefreshGrids brings the session's
// stored entries into that window. The refresh benchmark never logs in: it stores entries
// directly, so no server traffic mixes with the figure. The other logs in, sends commands and
// pumps events until none is pending, then refreshes once. Both end by comparing the window's rows
// with the number of entries expected.
struct HistoryWindowSetup {
    HistoryWindowSetup() : settings(benchsetup::QuietServer()) {
        session = std::make_unique<KVNEventManager>();
        BaseGridConfig config;
        config.SettingsFileName = settings.directory + "/Windows.ini";
        config.WorkingDirectory = settings.directory;
        config.WindowSection = "CommandHistory1";
        config.TitlesSection = "Titles";
        config.WindowTitle = "CommandHistory1";
        window = new TCommandHistoryGridForm(&area, config, &titles, session.get(),
                                             new TInterfaceView<CommandHistory>);
    }
    ~HistoryWindowSetup() {
        // The window goes first, as it holds pointers to the session and the titles; the session
        // follows while the server in settings still runs.
        delete window->SubWindow();
        session.reset();
    }
    void LogIn() { benchsetup::LogIn(*session, *settings.server); }
    // One displayed row is not an entry: 100,000 entries make a count of 100,001.
    int Rows() const { return window->View()->GetDisplayedRowCount() - 1; }

    benchsetup::ServerSettings settings;
    std::unique_ptr<KVNEventManager> session;
    QMdiArea area;
    TitleManager titles{{"SequenceNumber", "ExecutionTime", "CommandAction", "BusinessItem", "CommandStatus",
                         "ErrorCode", "ErrorMessage", "Description"},
                        "Titles"};
    TCommandHistoryGridForm* window = nullptr;
};

// A window over 100,000 entries; each refresh brings 1,000 status changes.
void BM_HistoryRefreshWithStatusChanges(benchmark::State& state) {
    HistoryWindowSetup setup;
    KVNEventManager& session = *setup.session;
    constexpr int kEntries = 100000;
    constexpr int kChanges = 1000;
    for (int i = 1; i <= kEntries; ++i) {
        CommandHistory entry;
        entry.Init(i, EnumActionType::Add, EnumBusinessItemType::Position);
        entry.CommandStatus.Set(EnumActionStatusType::Sent);
        session.CommandHistories.Store(entry, false);
    }
    // Brings in all 100,000 entries untimed, so the loop's refreshes start from a full window.
    session.RefreshGrids();
    int next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kChanges; ++i) {
            // The entry is copied, altered and stored again under its own number. The lookup is
            // dereferenced at once, so next must stay within the numbers 1 to 100,000 stored
            // above.
            CommandHistory entry = *session.CommandHistories.Find(BaseKey(0, next));
            entry.CommandStatus.Set(EnumActionStatusType::Done);
            session.CommandHistories.Store(entry, false);
            // Wraps without reaching 0: 99,999 gives 100,000, and 100,000 gives 1.
            next = next % kEntries + 1;
        }
        state.ResumeTiming();
        session.RefreshGrids();
    }
    if (setup.Rows() != kEntries) state.SkipWithError("the window does not show every entry");
}
BENCHMARK(BM_HistoryRefreshWithStatusChanges)->Unit(benchmark::kMillisecond);

// 10,000 position entries sent, answered by the server and shown as Done.
void BM_PositionEntriesShownDone(benchmark::State& state) {
    constexpr int kCommands = 10000;
    Brae_PN_PositionEntry entry;
    entry.ReportDate.SetText("20210315", 8);
    entry.Group.SetText("OP");
    entry.Instrument.SetText("ABC1");
    entry.AccountNumber.SetText("NW-100");  // an account the server holds
    entry.LongQuantity.SetValue(10);
    for (auto _ : state) {
        state.PauseTiming();
        // A new session and window for each iteration, so the history starts empty and the row
        // count can be compared with one batch of commands.
        auto setup = std::make_unique<HistoryWindowSetup>();
        setup->LogIn();
        KVNEventManager& session = *setup->session;
        state.ResumeTiming();
        int sent = 0;
        for (int i = 0; i < kCommands; ++i)
            sent += session.SendCommand(
                entry, {EnumActionType::Add, EnumBusinessItemType::Position, "Import position", false});
        while (!session.PendingCommands.empty()) session.ProcessEvents();
        // By now no command is pending, so a single refresh takes in the whole batch.
        session.RefreshGrids();
        state.PauseTiming();
        // Taken before the reset below, which destroys the window that Rows reads.
        const bool shown = sent == kCommands && setup->Rows() == kCommands;
        setup.reset();
        if (!shown) {
            state.SkipWithError("the window does not show every command");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCommands);
}
// Wall time is used because the server answers on its own thread, whose work this thread's CPU
// time would miss.
BENCHMARK(BM_PositionEntriesShownDone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
