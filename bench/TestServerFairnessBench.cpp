// The test server at a million accounts with two users: the other user's answer (an account
// deletion) while one user's work runs, beside its floor, the same answer with no other session
// busy. The work: three bulk links of 100 ids each (Arg 0), or a historical query of every account
// over the history, about 1.7 GB of rows (Arg 1). Both users' messages wait to be read together
// (TestServer::HoldReading), then the server reads them at once; the figure is the server
// thread's CPU time from then until the other user's answer came (the machine is shared, so wall
// times are inflated: they are given beside it), and the ratio to its floor's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/RawBraeClient.h"
#include "testserver/ServerMessages.h"
#include "testserver/TestServer.h"

namespace {

using testserver::FrameMessage;
using testserver::TestServer;

constexpr std::size_t kServerAccounts = 1'000'000;

// How long a read of an answer may wait: one that has not come by then will not.
const RawBraeClient::Bound kAnswerBound = [] { return std::chrono::milliseconds(std::chrono::minutes(5)); };

// A server of a million generated accounts, each with a position, made once for the run.
TestServer& ServerAtAMillion() {
    static const std::unique_ptr<TestServer> server = [] {
        TestServer::Options options;
        options.generatedAccounts = kServerAccounts;
        options.heartbeatInterval = std::chrono::hours(1);
        auto made = std::make_unique<TestServer>(options);
        made->AddDemoUsers();
        made->Start();
        return made;
    }();
    return *server;
}

// A command's header: its type, 14 blanks, its sequence number.
std::string BenchHeader(const char* type, const std::string& sequence) {
    return type + std::string(14, ' ') + sequence;
}

// Three bulk links of 100 ids each, spread over the accounts.
std::string ThreeBulkLinks() {
    std::string frames;
    for (std::size_t link = 0; link < 3; ++link) {
        std::string message = BenchHeader("AL", testserver::Digits(link + 1, 8)) +
                              testserver::Left("GN-MASTER", 16) + "A" + "0100";
        for (std::size_t i = 0; i < 100; ++i)
            message +=
                testserver::Left(std::to_string(1001 + (link * 100 + i) * (kServerAccounts / 300)), 16);
        frames += FrameMessage(message);
    }
    return frames;
}

const std::string kOtherUsersDeletion =
    FrameMessage(BenchHeader("AD", "99999999") + testserver::Left("OTHER", 16) + std::string(16, ' '));

struct AnswerTime {
    double cpu = 0;   // the server thread's, seconds
    double wall = 0;  // seconds
};

// The other user's deletion, read with the busy user's work when there is one, until its answer;
// none when a message did not go or the answer did not come.
std::optional<AnswerTime> OtherUsersAnswer(TestServer& server, RawBraeClient& other, RawBraeClient* busy,
                                           const std::string& work) {
    server.HoldReading(true);
    const bool sent = (!busy || busy->Send(work)) && other.Send(kOtherUsersDeletion);
    if (busy) busy->WaitUntilTaken();
    other.WaitUntilTaken();
    const auto cpu = server.GetThreadCpuTime();
    const auto wall = std::chrono::steady_clock::now();
    server.HoldReading(false);
    if (!sent) return std::nullopt;
    for (std::string answer; (answer = other.ReadMessage()).compare(0, 2, "KA") != 0;)
        if (answer.empty()) return std::nullopt;
    return AnswerTime{std::chrono::duration<double>(server.GetThreadCpuTime() - cpu).count(),
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count()};
}

void BM_OtherUsersAnswerWhileOneWorks(benchmark::State& state) {
    const bool historical = state.range(0) == 1;
    TestServer& server = ServerAtAMillion();
    RawBraeClient other(server.GetPort(), kAnswerBound);
    if (!other.LogIn()) return state.SkipWithError("the other user is not logged in");
    // Every account's rows over the history, every firm.
    const std::string work =
        historical ? FrameMessage(BenchHeader("HV", "00000001") + std::string(45, ' ')) : ThreeBulkLinks();
    AnswerTime busy, floor;
    for (auto _ : state) {
        auto working = std::make_unique<RawBraeClient>(server.GetPort(), kAnswerBound);
        if (!working->LogIn()) return state.SkipWithError("the busy user is not logged in");
        const std::optional<AnswerTime> measured = OtherUsersAnswer(server, other, working.get(), work);
        if (!measured) return state.SkipWithError("the other user's answer did not come");
        busy.cpu += measured->cpu;
        busy.wall += measured->wall;
        state.PauseTiming();
        if (!historical) {
            for (int link = 0; link < 3; ++link) working->ReadMessage();
        }
        // A historical answer is left unread: its connection closes, and the server drops it before
        // the floor is measured.
        working.reset();
        while (server.GetOpenSessionCount() > 1) std::this_thread::sleep_for(std::chrono::microseconds(100));
        const std::optional<AnswerTime> alone = OtherUsersAnswer(server, other, nullptr, work);
        if (!alone) return state.SkipWithError("the other user's answer did not come alone");
        floor.cpu += alone->cpu;
        floor.wall += alone->wall;
        state.ResumeTiming();
    }
    const auto perIteration = [&](double seconds) {
        return benchmark::Counter(seconds * 1000, benchmark::Counter::kAvgIterations);
    };
    state.counters["otherCpuMs"] = perIteration(busy.cpu);
    state.counters["floorCpuMs"] = perIteration(floor.cpu);
    state.counters["ratio"] = floor.cpu > 0 ? busy.cpu / floor.cpu : 0.0;
    state.counters["otherWallMs"] = perIteration(busy.wall);
    state.counters["floorWallMs"] = perIteration(floor.wall);
}
BENCHMARK(BM_OtherUsersAnswerWhileOneWorks)
    ->ArgName("historical")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
