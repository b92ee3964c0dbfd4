// The test server at a million accounts with two users: the other user's answer (an account
// deletion) while one user's work runs, beside its floor, the same answer with no other session
// busy. The work: three bulk links of 100 ids each (Arg 0), or a historical query of every account
// over the history, about 1.7 GB of rows (Arg 1). Both users' messages wait to be read together
// (TestServer::HoldReading), then the server reads them at once; the figure is the server
// thread's CPU time from then until the other user's answer came (the machine is shared, so wall
// times are inflated: they are given beside it), and the ratio to its floor's.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testserver/ServerMessages.h"
#include "testserver/TestServer.h"

namespace {

using testserver::FrameMessage;
using testserver::TestServer;

constexpr std::size_t kServerAccounts = 1'000'000;

// A user's client on a raw socket, logged in as "part".
class FairnessBenchClient {
public:
    explicit FairnessBenchClient(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
        Send(std::string("\x50\x00\x00\x00", 4) + "TCL2" + "    part" + "MzCbMlAW" + "    " + "120000" +
             "     0" + "99" + "20" + "KBKRKFKABIKLERBPJYIUJZTYQRKXPHOHRAPUKONF" + "\x03   ");
        loggedIn_ = ReadMessage().compare(0, 2, "TK") == 0;
    }
    ~FairnessBenchClient() { ::close(fd_); }
    FairnessBenchClient(const FairnessBenchClient&) = delete;
    FairnessBenchClient& operator=(const FairnessBenchClient&) = delete;
    bool LoggedIn() const { return loggedIn_; }
    void Send(const std::string& bytes) {
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t count = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) return;
            sent += std::size_t(count);
        }
    }
    // The next message; empty when the connection ended first.
    std::string ReadMessage() {
        const std::string length = Read(4);
        if (length.size() != 4) return {};
        const std::size_t size = std::size_t(uint8_t(length[0])) | std::size_t(uint8_t(length[1])) << 8;
        const std::string rest = Read(((size + 8) & ~std::size_t(3)) - 4);
        return rest.size() < size ? std::string() : rest.substr(0, size);
    }
    // Waits until the server's end has acknowledged every byte sent.
    void WaitUntilTaken() {
        for (int unacknowledged = 1; ::ioctl(fd_, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0;)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

private:
    std::string Read(std::size_t count) {
        std::string bytes;
        while (bytes.size() < count) {
            char buffer[65536];
            const ssize_t got = ::recv(fd_, buffer, std::min(sizeof buffer, count - bytes.size()), 0);
            if (got <= 0) break;
            bytes.append(buffer, std::size_t(got));
        }
        return bytes;
    }
    int fd_ = -1;
    bool loggedIn_ = false;
};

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

// The other user's deletion, read with the busy user's work when there is one, until its answer.
AnswerTime OtherUsersAnswer(TestServer& server, FairnessBenchClient& other, FairnessBenchClient* busy,
                            const std::string& work) {
    server.HoldReading(true);
    if (busy) busy->Send(work);
    other.Send(kOtherUsersDeletion);
    if (busy) busy->WaitUntilTaken();
    other.WaitUntilTaken();
    const auto cpu = server.GetThreadCpuTime();
    const auto wall = std::chrono::steady_clock::now();
    server.HoldReading(false);
    while (other.ReadMessage().compare(0, 2, "KA") != 0) {
    }
    return {std::chrono::duration<double>(server.GetThreadCpuTime() - cpu).count(),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count()};
}

void BM_OtherUsersAnswerWhileOneWorks(benchmark::State& state) {
    const bool historical = state.range(0) == 1;
    TestServer& server = ServerAtAMillion();
    FairnessBenchClient other(server.GetPort());
    if (!other.LoggedIn()) return state.SkipWithError("the other user is not logged in");
    // Every account's rows over the history, every firm.
    const std::string work =
        historical ? FrameMessage(BenchHeader("HV", "00000001") + std::string(45, ' ')) : ThreeBulkLinks();
    AnswerTime busy, floor;
    for (auto _ : state) {
        auto working = std::make_unique<FairnessBenchClient>(server.GetPort());
        if (!working->LoggedIn()) return state.SkipWithError("the busy user is not logged in");
        const AnswerTime measured = OtherUsersAnswer(server, other, working.get(), work);
        busy.cpu += measured.cpu;
        busy.wall += measured.wall;
        state.PauseTiming();
        if (!historical) {
            for (int link = 0; link < 3; ++link) working->ReadMessage();
        }
        // A historical answer is left unread: its connection closes, and the server drops it before
        // the floor is measured.
        working.reset();
        while (server.GetOpenSessionCount() > 1) std::this_thread::sleep_for(std::chrono::microseconds(100));
        const AnswerTime alone = OtherUsersAnswer(server, other, nullptr, work);
        floor.cpu += alone.cpu;
        floor.wall += alone.wall;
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
