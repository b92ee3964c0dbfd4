// The session's login against the loopback reporting server: from Login to the end of an
// initial load of a million record messages with a heartbeat question every 10,000, the same
// against a data set of distinct records, served by the test server or replayed from memory beside
// a plain reader of the same bytes, and the answer to one heartbeat question. Offscreen, for the
// startup screen.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "FreshProcess.h"
#include "LoadReplay.h"
#include "SessionBenchSetup.h"

namespace {

std::atomic<std::size_t> allocations{0};

// A server whose initial load is that many records with a heartbeat question every 10,000.
testserver::TestServer::Options LoadOptions(std::size_t records) {
    testserver::TestServer::Options options = SessionBenchSetup::HourlyHeartbeats();
    options.loadRecords = records;
    options.loadHeartbeatEvery = 10000;
    return options;
}

// The CPU seconds per iteration of the session's thread (and its part in the kernel) and of the
// floor's reader, and the ratio of the two.
void ReportCpu(benchmark::State& state, double sessionCpu, double sessionSystem, double floorCpu) {
    state.counters["sessionCpu"] = benchmark::Counter(sessionCpu, benchmark::Counter::kAvgIterations);
    state.counters["sessionSystem"] = benchmark::Counter(sessionSystem, benchmark::Counter::kAvgIterations);
    state.counters["floorCpu"] = benchmark::Counter(floorCpu, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = floorCpu > 0 ? sessionCpu / floorCpu : 0.0;
}

// Login to Loading false, the connection included. Between iterations the session logs out, the
// server closes the connection, and the 2 seconds between two connection attempts pass, so that
// the next login connects at once.
void BM_LoginToLoaded(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    SessionBenchSetup setup(LoadOptions(records));
    for (auto _ : state) {
        setup.LogInToLoaded();
        state.PauseTiming();
        setup.LogOut();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(records * state.iterations()));
}
BENCHMARK(BM_LoginToLoaded)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The logins to loaded of a benchmark against `setup`'s server, a new session each time when
// `newSession` says so (else one logged in and out before, warm), with the floor read from `replay`
// between two logins; reports the session thread's CPU beside the floor's.
void MeasureLogins(benchmark::State& state, SessionBenchSetup& setup, const LoadReplay& replay,
                   std::size_t messages, bool newSession) {
    if (!newSession) {
        setup.LogInToLoaded();
        setup.LogOut();
    }
    double sessionCpu = 0;
    double sessionSystem = 0;
    double floorCpu = 0;
    for (auto _ : state) {
        if (newSession) {
            state.PauseTiming();
            setup.session = std::make_unique<KVNEventManager>();
            // What the capture and earlier sessions gave back to the heap goes back to the system,
            // as at the start of the program.
            ::malloc_trim(0);
            state.ResumeTiming();
        }
        const double start = ThreadCpuSeconds();
        const double startSystem = ThreadSystemSeconds();
        setup.LogInToLoaded();
        sessionCpu += ThreadCpuSeconds() - start;
        sessionSystem += ThreadSystemSeconds() - startSystem;
        state.PauseTiming();
        const bool loaded = setup.session->Positions.Records.size() == messages / 2;
        setup.LogOut();
        floorCpu += replay.ReadPlain().cpuSeconds;
        if (!loaded) {
            state.SkipWithError("positions missing");
            break;
        }
        state.ResumeTiming();
    }
    ReportCpu(state, sessionCpu, sessionSystem, floorCpu);
    state.SetItemsProcessed(static_cast<int64_t>(messages * state.iterations()));
}

// Login to loaded against the test server's generated data set of N messages, half accounts and
// half positions, every one distinct and stored. Second argument 0: logins after a first one, as
// after a reconnection (the stores fill again the memory the first load took); 1: the first login
// of a new session, whose stores take their memory from the system as they fill (what the heap
// holds free is given back to the system before it). Beside the time, the CPU of the session's
// thread per login with its part in the kernel (the socket's reads, the first touch of new memory),
// the CPU of a plain reader of the same load's bytes over a loopback connection (the floor, read
// between two logins) and their ratio.
void BM_LoginToLoadedDistinct(benchmark::State& state) {
    const auto messages = static_cast<std::size_t>(state.range(0));
    const bool newSession = state.range(1) != 0;
    testserver::TestServer::Options options = SessionBenchSetup::HourlyHeartbeats();
    options.generatedAccounts = messages / 2;
    const LoadReplay replay(options);
    SessionBenchSetup setup(options);
    MeasureLogins(state, setup, replay, messages, newSession);
}
BENCHMARK(BM_LoginToLoadedDistinct)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Once, as the first load of a program; repetitions give the median.
BENCHMARK(BM_LoginToLoadedDistinct)
    ->Args({1000000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same login to loaded against the load's bytes captured once and replayed from memory by a
// thread that only plays the server's part of the exchange: no test server runs in the process.
// The floor reads the same bytes from the same replay between two logins. Arguments as above.
void BM_LoginToLoadedReplay(benchmark::State& state) {
    const auto messages = static_cast<std::size_t>(state.range(0));
    const bool newSession = state.range(1) != 0;
    testserver::TestServer::Options options = SessionBenchSetup::HourlyHeartbeats();
    options.generatedAccounts = messages / 2;
    const LoadReplay replay(options);
    if (!replay.IsListening()) {
        state.SkipWithError("no loopback listener");
        return;
    }
    SessionBenchSetup setup(replay.GetPort());
    MeasureLogins(state, setup, replay, messages, newSession);
}
BENCHMARK(BM_LoginToLoadedReplay)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoginToLoadedReplay)
    ->Args({1000000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor alone: the same load's bytes, as the server sends them, replayed over a loopback
// connection into a reader that only counts their frames.
void BM_LoginToLoadedDistinctFloor(benchmark::State& state) {
    const auto messages = static_cast<std::size_t>(state.range(0));
    testserver::TestServer::Options options = SessionBenchSetup::HourlyHeartbeats();
    options.generatedAccounts = messages / 2;
    const LoadReplay replay(options);
    if (!replay.IsListening()) {
        state.SkipWithError("no loopback listener");
        return;
    }
    double readerCpu = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        const LoadReplay::PlainRead read = replay.ReadPlain();
        if (read.bytes != replay.GetLoad().size()) state.SkipWithError("load cut short");
        readerCpu += read.cpuSeconds;
        frames = read.frames;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["readerCpu"] = benchmark::Counter(readerCpu, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(static_cast<int64_t>(messages * state.iterations()));
}
BENCHMARK(BM_LoginToLoadedDistinctFloor)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One heartbeat question answered outside the load: the kept response refilled and queued, the
// time stamped. Reports the allocations per answer.
void BM_AnswerHeartbeat(benchmark::State& state) {
    SessionBenchSetup setup;
    KVNEventManager& session = *setup.session;
    const char question[] = "TH00000042000123101112";
    const std::size_t before = allocations.load();
    for (auto _ : state) session.OnHeartbeatQuestion(question, 22);
    state.counters["allocations"] =
        benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AnswerHeartbeat)->Iterations(100000);

}  // namespace

// Counts the program's allocations for the heartbeat benchmark.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (FreshProcess::IsPart(argc, argv)) return FreshProcess::RunPart(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
