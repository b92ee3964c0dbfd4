// Sending commands: position entries numbered, recorded as pending and in the command history,
// and queued, as a position import sends them, in a session logged in to the loopback server. The
// session is not pumped while it sends, so the queue keeps them.
#include <benchmark/benchmark.h>

#include <memory>

#include "SessionBenchSetup.h"
#include "brae/Brae_PN_PositionEntry.h"
#include "session/KVNEventManager.h"

namespace {

void BM_SendPositionEntries(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Brae_PN_PositionEntry entry;
    entry.ReportDate.SetText("20210315", 8);
    entry.Group.SetText("OP");
    entry.Instrument.SetText("ABC1");
    entry.AccountNumber.SetText("GN-12345");
    entry.LongQuantity.SetValue(10);
    for (auto _ : state) {
        state.PauseTiming();
        auto setup = std::make_unique<SessionBenchSetup>();
        setup->LogInToLoaded();
        KVNEventManager& session = *setup->session;
        session.SequenceCounter = 1000;
        state.ResumeTiming();
        int sent = 0;
        for (int i = 0; i < count; ++i)
            sent += session.SendCommand(
                entry, {EnumActionType::Add, EnumBusinessItemType::Position, "Import position", false});
        state.PauseTiming();
        benchmark::DoNotOptimize(session.MessageQueue.GetCount());
        setup.reset();
        if (sent != count) {
            state.SkipWithError("the session refused commands");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SendPositionEntries)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
