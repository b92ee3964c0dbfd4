// The first load of a program: login to loaded in a process of its own (FreshProcess), against a
// load of a million record messages replayed from memory by this process (LoadReplay), beside the
// fair floor of that load in a process of its own: the same bytes read from the same replay, each
// record copied once into a node of its store's size carved from memory fresh from the system.
// Each part then does its work again, as a process that did it before: the session a second time
// as a new session (its stores and tables take their memory from the system again) and a third
// time as a reconnection (they fill again the memory the load before took), the floor into new
// chunks.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FreshProcess.h"
#include "LoadReplay.h"
#include "SessionBenchSetup.h"
#include "store/BaseKey.h"
#include "store/KB_Position.h"
#include "store/KR_Account.h"

namespace {

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The CPU of every thread of the process, in seconds.
double ProcessCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The page faults the calling thread took.
double ThreadPageFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_minflt + usage.ru_majflt);
}

// The times the calling thread waited: gave up its core before its time was out (for the socket,
// a lock, the system's memory map).
double ThreadWaits() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_nvcsw);
}

// The bytes of a store's node for a record of type T: the record beside its key, as a store's pool
// carves them.
template <class T>
constexpr std::size_t StoreNodeBytes() {
    using Node = std::pair<const BaseKey, T>;
    constexpr std::size_t align = std::max(alignof(Node), alignof(void*));
    return (sizeof(Node) + align - 1) / align * align;
}

// The floor's copies: each message written once into a node of its store's size (a position's or
// an account's; another message takes its own length), nodes carved one after another from chunks
// of two megabytes mapped from the system as they are needed, with no advice, as memory comes to
// a program by default. A message longer than its node fills it with its first bytes; a shorter
// one is padded with blanks, so that every byte of a node is written once.
class FairCopies {
public:
    FairCopies() = default;
    FairCopies(const FairCopies&) = delete;
    FairCopies& operator=(const FairCopies&) = delete;
    ~FairCopies() {
        for (std::byte* chunk : chunks_) ::munmap(chunk, kChunkBytes);
    }

    void Copy(const char* message, std::size_t length) {
        std::size_t node = length;
        if (length >= 2 && message[0] == 'K' && message[1] == 'B') node = StoreNodeBytes<KB_Position>();
        if (length >= 2 && message[0] == 'K' && message[1] == 'R') node = StoreNodeBytes<KR_Account>();
        node = (node + 7) / 8 * 8;
        if (static_cast<std::size_t>(end_ - next_) < node) NewChunk();
        const std::size_t copied = std::min(length, node);
        std::memcpy(next_, message, copied);
        std::memset(next_ + copied, ' ', node - copied);
        next_ += node;
    }

private:
    static constexpr std::size_t kChunkBytes = std::size_t(2) << 20;

    void NewChunk() {
        void* chunk =
            ::mmap(nullptr, kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (chunk == MAP_FAILED) throw std::bad_alloc();
        chunks_.push_back(static_cast<std::byte*>(chunk));
        next_ = reinterpret_cast<char*>(chunk);
        end_ = next_ + kChunkBytes;
    }

    std::vector<std::byte*> chunks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
};

// The floor's work: connects to the replay on port, asks for the load and reads its bytes as
// LoadReplay::ReadPlain does, copying each message once (FairCopies); the number of bytes read.
std::size_t ReadAndCopyLoad(uint16_t port, std::size_t loadBytes) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) ::close(fd);
        return 0;
    }
    const std::string ask = testserver::FrameMessage("TF");
    if (::send(fd, ask.data(), ask.size(), MSG_NOSIGNAL) != ssize_t(ask.size())) {
        ::close(fd);
        return 0;
    }
    FairCopies copies;
    std::vector<char> buffer(std::size_t(1) << 20);
    std::size_t bytes = 0;
    std::size_t held = 0;
    while (bytes < loadBytes) {
        const ssize_t count = ::recv(fd, buffer.data() + held, buffer.size() - held, 0);
        if (count <= 0) break;
        bytes += std::size_t(count);
        held += std::size_t(count);
        const char* at = buffer.data();
        auto available = uint32_t(held);
        int32_t length = 0;
        uint32_t frameSize = 0;
        while (CutBraeFrame(at, available, length, frameSize) == BraeCut::Message) {
            copies.Copy(at + 4, std::size_t(length));
            at += frameSize;
            available -= frameSize;
        }
        std::memmove(buffer.data(), at, available);
        held = available;
    }
    ::close(fd);
    return bytes;
}

// The floor in a process of its own: the load read and copied, then again into new chunks.
int RunFloorPart(uint16_t port, std::size_t loadBytes) {
    for (const char* round : {"first", "again"}) {
        const double wall = WallSeconds();
        const double cpu = ThreadCpuSeconds();
        const double faults = ThreadPageFaults();
        if (ReadAndCopyLoad(port, loadBytes) != loadBytes) return 1;
        FreshProcess::Put(std::string(round) + "_cpu", ThreadCpuSeconds() - cpu);
        FreshProcess::Put(std::string(round) + "_wall", WallSeconds() - wall);
        FreshProcess::Put(std::string(round) + "_faults", ThreadPageFaults() - faults);
    }
    return 0;
}

// The session in a process of its own: its first login to loaded, then one of a new session, then
// a reconnection's. Each with the session thread's CPU, its part in the kernel, its page faults and
// waits, the CPU of every thread of the process (the thread that faults the stores' chunks in among
// them) and the wall time.
int RunLoadPart(uint16_t port, std::size_t messages) {
    int argc = 1;
    char name[] = "korvane_session_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    SessionBenchSetup setup(port);
    const auto measure = [&](const std::string& login) {
        const double wall = WallSeconds();
        const double cpu = ThreadCpuSeconds();
        const double system = ThreadSystemSeconds();
        const double process = ProcessCpuSeconds();
        const double faults = ThreadPageFaults();
        const double waits = ThreadWaits();
        setup.LogInToLoaded();
        FreshProcess::Put(login + "_wall", WallSeconds() - wall);
        FreshProcess::Put(login + "_cpu", ThreadCpuSeconds() - cpu);
        FreshProcess::Put(login + "_system", ThreadSystemSeconds() - system);
        FreshProcess::Put(login + "_process_cpu", ProcessCpuSeconds() - process);
        FreshProcess::Put(login + "_faults", ThreadPageFaults() - faults);
        FreshProcess::Put(login + "_waits", ThreadWaits() - waits);
        return setup.session->Positions.Records.size() == messages / 2;
    };
    if (!measure("first")) return 1;
    setup.LogOut();
    setup.session = std::make_unique<KVNEventManager>();
    ::malloc_trim(0);
    if (!measure("new_session")) return 1;
    setup.LogOut();
    if (!measure("reconnection")) return 1;
    setup.LogOut();
    return 0;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Login to loaded in a new process against the generated data set of N messages, half accounts
// and half positions, beside the fair floor in a new process; each iteration runs both, the one
// first that ran second before. Reports medians over the iterations: the first load's session
// thread CPU and the floor's, their ratio, the session's part in the kernel, its process's CPU and
// the wall times; the same ratio for a new session and for a reconnection in that process, beside
// the floor done again.
void BM_LoginToLoadedInFreshProcess(benchmark::State& state) {
    const auto messages = static_cast<std::size_t>(state.range(0));
    testserver::TestServer::Options options = SessionBenchSetup::HourlyHeartbeats();
    options.generatedAccounts = messages / 2;
    const LoadReplay replay(options);
    if (!replay.IsListening()) {
        state.SkipWithError("no loopback listener");
        return;
    }
    const std::string port = std::to_string(replay.GetPort());
    const std::vector<std::string> floorPart{FreshProcess::kPartArgument, "floor", port,
                                             std::to_string(replay.GetLoad().size())};
    const std::vector<std::string> loadPart{FreshProcess::kPartArgument, "load", port,
                                            std::to_string(messages)};
    std::map<std::string, std::vector<double>> figures;
    bool floorFirst = true;
    for (auto _ : state) {
        FreshProcess::Result floor, load;
        if (floorFirst) floor = FreshProcess::Run(floorPart);
        load = FreshProcess::Run(loadPart);
        if (!floorFirst) floor = FreshProcess::Run(floorPart);
        floorFirst = !floorFirst;
        if (!floor.ended || !load.ended) {
            state.SkipWithError("a part failed");
            return;
        }
        auto& f = floor.figures;
        auto& l = load.figures;
        figures["cpu"].push_back(l["first_cpu"]);
        figures["floorCpu"].push_back(f["first_cpu"]);
        figures["ratio"].push_back(l["first_cpu"] / f["first_cpu"]);
        figures["system"].push_back(l["first_system"]);
        figures["processCpu"].push_back(l["first_process_cpu"]);
        figures["wall"].push_back(l["first_wall"]);
        figures["floorWall"].push_back(f["first_wall"]);
        figures["faults"].push_back(l["first_faults"]);
        figures["floorFaults"].push_back(f["first_faults"]);
        figures["waits"].push_back(l["first_waits"]);
        figures["newSessionCpu"].push_back(l["new_session_cpu"]);
        figures["newSessionWall"].push_back(l["new_session_wall"]);
        figures["reconnectionCpu"].push_back(l["reconnection_cpu"]);
        figures["floorAgainCpu"].push_back(f["again_cpu"]);
        figures["newSessionRatio"].push_back(l["new_session_cpu"] / f["again_cpu"]);
        figures["reconnectionRatio"].push_back(l["reconnection_cpu"] / f["again_cpu"]);
    }
    for (const auto& [name, values] : figures) state.counters[name] = Median(values);
    state.SetItemsProcessed(static_cast<int64_t>(messages * state.iterations()));
}
BENCHMARK(BM_LoginToLoadedInFreshProcess)
    ->Arg(1000000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int FreshProcess::RunPart(int argc, char** argv) {
    if (argc != 5) return 2;
    const std::string part = argv[2];
    const auto port = static_cast<uint16_t>(std::stoul(argv[3]));
    const auto count = static_cast<std::size_t>(std::stoull(argv[4]));
    if (part == "floor") return RunFloorPart(port, count);
    if (part == "load") return RunLoadPart(port, count);
    return 2;
}
