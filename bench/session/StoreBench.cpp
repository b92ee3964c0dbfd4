// The session's data store: the initial load ingested from its frames (cut, dispatched, stored),
// a bulk link over a million positions, the memory a stored position takes, and the refresh of
// grid windows (a new window refilled with a million positions, or with accounts whose ids are
// given or blank; a refresh of a thousand changed keys with the windows' own handling left out:
// their handles reach no window). The ingests give their thread's CPU beside that of their floor,
// a copy of the same frames made in the same iteration, and the ratio of the two, so that the
// figures of a busy machine stay comparable; the ingests of one record kind also beside a fair
// floor, each message written into a node of its store's size, and the positions' ingest beside
// the floor of what each received position requires (PositionsFloor). The frame cut and dispatch
// of a load's messages is measured beside a plain walk of the same frames.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "brae/BraeGroupInstrumentDefinition.h"
#include "brae/BraeParticipantDefinition.h"
#include "core/IniFileLocation.h"
#include "net/BraeFrame.h"
#include "session/FixedKeyTable.h"
#include "session/KVNEventManager.h"
#include "session/PositionIdIndex.h"
#include "store/HugePageAllocator.h"
#include "store/RecordNode.h"
#include "store/TInterfaceView.h"
#include "testserver/ServerMessages.h"

namespace {

using testserver::Digits;
using testserver::Left;

constexpr int kInstruments = 10000;
constexpr int kParticipants = 1000;
constexpr int kAccounts = 100000;
constexpr int kPositionsPerAccount = 10;

std::string Put(std::string message, std::size_t offset, const std::string& text) {
    return message.replace(offset, text.size(), text);
}

// prefix followed by text (appended, not by operator+, on which g++ 12 at -O3 warns wrongly).
std::string Cat(const char* prefix, const std::string& text) {
    std::string result(prefix);
    result.append(text);
    return result;
}

std::string AccountId(int account) {
    return std::to_string(1000000 + account);
}

std::string InstrumentCode(int instrument) {
    return Digits(static_cast<uint64_t>(instrument), 4);
}

// KR: account number at 49, participant id at 347, AccountId at 352, internal type at 368,
// flags at 385.
std::string AccountMessage(int account) {
    std::string message(417, ' ');
    message = Put(message, 0, "KR");
    message = Put(message, 49, Cat("ACC", Digits(static_cast<uint64_t>(account), 7)));
    message = Put(message, 347, Cat("P", Digits(static_cast<uint64_t>(account % kParticipants), 3)));
    message = Put(message, 352, AccountId(account));
    message = Put(message, 368, "C");
    return Put(message, 385, std::string(32, 'N'));
}

// KB: report date at 24, account number at 33, group at 49, instrument at 51, quantities at 55
// and 63, AccountId at 88, participant id at 104.
std::string PositionMessage(int account, int instrument) {
    std::string message(122, ' ');
    message = Put(message, 0, "KB");
    message = Put(message, 24, "20261209");
    message = Put(message, 33, Cat("ACC", Digits(static_cast<uint64_t>(account), 7)));
    message = Put(message, 49, Cat("O1", InstrumentCode(instrument)));
    message = Put(message, 55, "0000001000000000");
    message = Put(message, 88, AccountId(account));
    return Put(message, 104, Cat("P", Digits(static_cast<uint64_t>(account % kParticipants), 3)));
}

// The instrument of the account's j-th position: ten distinct ones per account.
int PositionInstrument(int account, int j) {
    return (account * 7 + j * 1009) % kInstruments;
}

// The load as the server streams it: instruments (800 to a message), participants, dates,
// accounts, then each account's positions.
std::vector<std::string> LoadMessages(int accounts) {
    std::vector<std::string> messages;
    std::vector<std::string> elements;
    for (int i = 0; i < kInstruments; ++i) {
        elements.push_back(testserver::MakeInstrument("O1", InstrumentCode(i), 'C', "0000100.00", "20271217",
                                                      Cat("CLASS", std::to_string(i)),
                                                      Cat("SYM", std::to_string(i))));
        if (elements.size() == 800 || i + 1 == kInstruments) {
            messages.push_back(testserver::MakeBulk("BI", elements));
            elements.clear();
        }
    }
    for (int i = 0; i < kParticipants; ++i) {
        elements.push_back(testserver::MakeParticipant(
            Cat("Participant ", std::to_string(i)), Cat("P", Digits(static_cast<uint64_t>(i), 3)),
            Cat("FUM", Digits(static_cast<uint64_t>(i), 5)), 'P', Cat("FIRM", std::to_string(i % 10))));
    }
    messages.push_back(testserver::MakeBulk("BP", elements));
    messages.push_back(testserver::MakeBulk("NF", {"20261209", "20261210"}));
    for (int a = 0; a < accounts; ++a) messages.push_back(AccountMessage(a));
    for (int a = 0; a < accounts; ++a) {
        for (int j = 0; j < kPositionsPerAccount; ++j)
            messages.push_back(PositionMessage(a, PositionInstrument(a, j)));
    }
    return messages;
}

// The frames of the messages, one after another, as they arrive on the socket.
std::string Frames(const std::vector<std::string>& messages) {
    std::string bytes;
    for (const std::string& message : messages) {
        const std::size_t at = bytes.size();
        bytes.resize(at + BraeFrameSize(static_cast<uint32_t>(message.size())));
        LayBraeFrame(bytes.data() + at, message.data(), static_cast<uint32_t>(message.size()));
    }
    return bytes;
}

// The CPU time this thread has used, in seconds.
double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The thread CPU of an ingest and of its floor, summed over the iterations; reported per iteration
// and as the ingest's multiple of the floor.
struct CpuBesideFloor {
    double ingest = 0;
    double floor = 0;
    double fairFloor = 0;   // the fair floor's, where one is taken
    double partsFloor = 0;  // the floor of what each record requires, where one is taken
    // Runs f, its thread CPU added to ingest or floor.
    template <class F>
    auto Ingest(F&& f) {
        return Timed(ingest, f);
    }
    template <class F>
    auto Floor(F&& f) {
        return Timed(floor, f);
    }
    template <class F>
    auto FairFloor(F&& f) {
        return Timed(fairFloor, f);
    }
    template <class F>
    auto PartsFloor(F&& f) {
        return Timed(partsFloor, f);
    }
    void Report(benchmark::State& state) const {
        const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["thread_cpu_ms"] = ingest * 1e3 / iterations;
        state.counters["floor_cpu_ms"] = floor * 1e3 / iterations;
        state.counters["times_floor"] = floor > 0 ? ingest / floor : 0;
        if (fairFloor > 0) {
            state.counters["fair_floor_cpu_ms"] = fairFloor * 1e3 / iterations;
            state.counters["times_fair_floor"] = ingest / fairFloor;
        }
        if (partsFloor > 0) {
            state.counters["parts_floor_cpu_ms"] = partsFloor * 1e3 / iterations;
            state.counters["times_parts_floor"] = ingest / partsFloor;
            state.counters["goal_times_parts_floor"] = 1.0;
        }
    }

private:
    template <class F>
    static auto Timed(double& sum, F& f) {
        const double start = ThreadCpuSeconds();
        auto result = f();
        sum += ThreadCpuSeconds() - start;
        return result;
    }
};

// A session without a server (no settings file: no events), fed by hand.
struct StoreSetup {
    StoreSetup() {
        char pattern[] = "/tmp/korvane-bench-XXXXXX";
        directory = ::mkdtemp(pattern);
        SetExecutableDirectory(directory + "/");
        session = std::make_unique<KVNEventManager>();
    }
    ~StoreSetup() {
        session.reset();
        SetExecutableDirectory("");
        std::filesystem::remove_all(directory);
    }
    // Cuts every frame and dispatches its message, the next one read ahead as the pump does; the
    // number of messages.
    std::size_t Ingest(const std::string& frames) {
        const char* bytes = frames.data();
        auto available = static_cast<uint32_t>(frames.size());
        int32_t length = 0;
        uint32_t frameSize = 0;
        const char* message = nullptr;
        int32_t messageLength = 0;
        std::size_t count = 0;
        for (;;) {
            const bool cut = CutBraeFrame(bytes, available, length, frameSize) == BraeCut::Message;
            if (message) {
                if (cut) session->ReadAhead(bytes + 4, length);
                session->Dispatch(message, messageLength);
                ++count;
            }
            if (!cut) return count;
            message = bytes + 4;
            messageLength = length;
            bytes += frameSize;
            available -= frameSize;
        }
    }
    void Load(int accounts) {
        session->Loading = true;
        Ingest(Frames(LoadMessages(accounts)));
        session->Loading = false;
    }
    std::string directory;
    std::unique_ptr<KVNEventManager> session;
};

// The floor of the ingest: the same frames walked and each message copied into large chunks,
// into fresh memory (chunks allocated as they fill) or into chunks allocated once and reused.
std::size_t CopyFrames(const std::string& frames, std::vector<std::unique_ptr<char[]>>& chunks, bool fresh) {
    constexpr std::size_t kChunk = std::size_t(1) << 24;
    std::size_t count = 0, chunk = 0, used = 0;
    const char* bytes = frames.data();
    auto available = static_cast<uint32_t>(frames.size());
    int32_t length = 0;
    uint32_t frameSize = 0;
    if (fresh) chunks.clear();
    while (CutBraeFrame(bytes, available, length, frameSize) == BraeCut::Message) {
        const auto size = static_cast<std::size_t>(length);
        if (chunks.empty() || used + size > kChunk) {
            if (!chunks.empty()) ++chunk;
            if (chunk == chunks.size()) chunks.push_back(std::make_unique_for_overwrite<char[]>(kChunk));
            used = 0;
        }
        std::memcpy(chunks[chunk].get() + used, bytes + 4, size);
        used += size;
        bytes += frameSize;
        available -= frameSize;
        ++count;
    }
    benchmark::DoNotOptimize(chunks.data());
    return count;
}

// The fair floor of a store's ingest: the same frames walked and each message written once into a
// node of nodeBytes (the store's node: the record beside its key and its count of shares), carved
// one after another from chunks allocated once and reused, as a store fills again the memory its
// reset gave back. A message shorter than its node is padded with blanks, a longer one cut, so that
// every byte of a node is written once.
std::size_t CopyIntoNodes(const std::string& frames, std::vector<std::unique_ptr<char[]>>& chunks,
                          std::size_t nodeBytes) {
    constexpr std::size_t kChunk = std::size_t(1) << 24;
    const std::size_t node = (nodeBytes + 7) / 8 * 8;
    std::size_t count = 0, chunk = 0, used = 0;
    const char* bytes = frames.data();
    auto available = static_cast<uint32_t>(frames.size());
    int32_t length = 0;
    uint32_t frameSize = 0;
    while (CutBraeFrame(bytes, available, length, frameSize) == BraeCut::Message) {
        if (chunks.empty() || used + node > kChunk) {
            if (!chunks.empty()) ++chunk;
            if (chunk == chunks.size()) chunks.push_back(std::make_unique_for_overwrite<char[]>(kChunk));
            used = 0;
        }
        char* to = chunks[chunk].get() + used;
        const std::size_t copied = std::min(static_cast<std::size_t>(length), node);
        std::memcpy(to, bytes + 4, copied);
        std::memset(to + copied, ' ', node - copied);
        used += node;
        bytes += frameSize;
        available -= frameSize;
        ++count;
    }
    benchmark::DoNotOptimize(chunks.data());
    return count;
}

// The whole initial load, from its frames to the stores: messages per second on one core. The
// first run of the process stores into memory the system has not yet given it (every page is
// faulted in as it is first touched); the second measures the load into memory that a reset has
// freed, as after a reconnection. Each run's floor copies the frames into fresh chunks, or into
// chunks it reuses.
void BM_InitialLoadIngestIntoFreshMemory(benchmark::State& state) {
    StoreSetup setup;
    const std::string frames = Frames(LoadMessages(kAccounts));
    std::vector<std::unique_ptr<char[]>> chunks;
    CpuBesideFloor cpu;
    std::size_t messages = 0;
    for (auto _ : state) {
        setup.session->Loading = true;
        messages += cpu.Ingest([&] { return setup.Ingest(frames); });
        setup.session->Loading = false;
        state.PauseTiming();
        cpu.Floor([&] { return CopyFrames(frames, chunks, true); });
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(messages));
    cpu.Report(state);
}
BENCHMARK(BM_InitialLoadIngestIntoFreshMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InitialLoadIngest(benchmark::State& state) {
    StoreSetup setup;
    const std::string frames = Frames(LoadMessages(kAccounts));
    setup.Ingest(frames);
    setup.session->ClearAll();
    std::vector<std::unique_ptr<char[]>> chunks;
    CopyFrames(frames, chunks, true);
    CpuBesideFloor cpu;
    std::size_t messages = 0;
    for (auto _ : state) {
        setup.session->Loading = true;
        messages += cpu.Ingest([&] { return setup.Ingest(frames); });
        state.PauseTiming();
        setup.session->Loading = false;
        cpu.Floor([&] { return CopyFrames(frames, chunks, false); });
        setup.session->ClearAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(messages));
    cpu.Report(state);
}
BENCHMARK(BM_InitialLoadIngest)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor into chunks allocated once and reused.
void IngestFloor(benchmark::State& state, const std::string& frames) {
    std::vector<std::unique_ptr<char[]>> chunks;
    CopyFrames(frames, chunks, true);
    std::size_t messages = 0;
    for (auto _ : state) messages += CopyFrames(frames, chunks, false);
    state.SetItemsProcessed(static_cast<int64_t>(messages));
}

void BM_InitialLoadIngestFloorFreshMemory(benchmark::State& state) {
    const std::string frames = Frames(LoadMessages(kAccounts));
    std::vector<std::unique_ptr<char[]>> chunks;
    std::size_t messages = 0;
    for (auto _ : state) messages += CopyFrames(frames, chunks, true);
    state.SetItemsProcessed(static_cast<int64_t>(messages));
}
BENCHMARK(BM_InitialLoadIngestFloorFreshMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InitialLoadIngestFloor(benchmark::State& state) {
    IngestFloor(state, Frames(LoadMessages(kAccounts)));
}
BENCHMARK(BM_InitialLoadIngestFloor)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stores' part of the load by record kind, each beside its floor (the same frames walked and
// copied into chunks): the accounts' frames alone, after the reference data, and the positions'
// frames alone, after the reference data and the accounts. Each run loads into the memory that
// ClearAll gave back; the positions once more into memory the process has not touched before.
struct KindFrames {
    KindFrames() {
        head = Frames(LoadMessages(0));
        std::vector<std::string> messages;
        for (int a = 0; a < kAccounts; ++a) messages.push_back(AccountMessage(a));
        accounts = Frames(messages);
        messages.clear();
        for (int a = 0; a < kAccounts; ++a) {
            for (int j = 0; j < kPositionsPerAccount; ++j)
                messages.push_back(PositionMessage(a, PositionInstrument(a, j)));
        }
        positions = Frames(messages);
    }
    std::string head, accounts, positions;
};

const KindFrames& TheKindFrames() {
    static const KindFrames frames;
    return frames;
}

// The floor of the positions' ingest: what each received position requires, done plainly with the
// session's own kinds of tables. Each frame is cut and its message read; its instrument (group and
// instrument, as received) is looked up and its definition's fields read; its position id is found
// or handed out in a position id index for its account part (the account id's number) and
// instrument; its firm unit is looked up by its participant id; and its record is written once
// into a node of the store's node size (the key, the message, the definition's fields, the firm
// unit, blanks for the rest), carved one after another from chunks used again, its key and node
// appended to the keys in order, as a load's new ids come. The instrument and participant tables
// are those the load's reference messages give.
class PositionsFloor {
public:
    PositionsFloor() {
        for (int i = 0; i < kInstruments; ++i) {
            const std::string element =
                testserver::MakeInstrument("O1", InstrumentCode(i), 'C', "0000100.00", "20271217",
                                           Cat("CLASS", std::to_string(i)), Cat("SYM", std::to_string(i)));
            BraeGroupInstrumentDefinition definition;
            std::memcpy(&definition, element.data(), sizeof definition);
            definitions_.push_back(definition);
            FixedTextKey<6> key;
            std::memcpy(key.data(), element.data(), key.size());
            instruments_.Insert(key, i + 1);
        }
        for (int i = 0; i < kParticipants; ++i) {
            const std::string element = testserver::MakeParticipant(
                Cat("Participant ", std::to_string(i)), Cat("P", Digits(static_cast<uint64_t>(i), 3)),
                Cat("FUM", Digits(static_cast<uint64_t>(i), 5)), 'P', Cat("FIRM", std::to_string(i % 10)));
            BraeParticipantDefinition participant;
            std::memcpy(&participant, element.data(), sizeof participant);
            participants_.push_back(participant);
            FixedTextKey<4> key;
            std::memcpy(key.data(), participant.ApprovedParticipantId.GetData(), key.size());
            participantIds_.Insert(key, i + 1);
        }
    }

    // Stores every position of the frames; the number of positions.
    std::size_t Ingest(const std::string& frames) {
        ids_.Clear();
        keys_.clear();
        chunk_ = 0;
        used_ = 0;
        std::size_t count = 0;
        const char* bytes = frames.data();
        auto available = static_cast<uint32_t>(frames.size());
        int32_t length = 0;
        uint32_t frameSize = 0;
        while (CutBraeFrame(bytes, available, length, frameSize) == BraeCut::Message) {
            Store(bytes + 4, static_cast<std::size_t>(length));
            bytes += frameSize;
            available -= frameSize;
            ++count;
        }
        benchmark::DoNotOptimize(keys_.data());
        return count;
    }

private:
    static constexpr std::size_t kChunk = std::size_t(1) << 24;
    static constexpr std::size_t kNode = (sizeof(RecordNode<KB_Position>) + 7) / 8 * 8;
    // The fields of a position acknowledgment: report date, group and instrument, account id,
    // participant id.
    static constexpr std::size_t kDate = 24, kInstrument = 49, kAccountId = 88, kParticipant = 104;
    static constexpr std::size_t kMessage = 122;
    // The definition's fields a position holds: those after its group and instrument.
    static constexpr std::size_t kDefinitionFields = sizeof(BraeGroupInstrumentDefinition) - 6;

    static int32_t Number(const char* text, std::size_t width) {
        int32_t value = 0;
        for (std::size_t i = 0; i < width && text[i] >= '0' && text[i] <= '9'; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    }

    void Store(const char* message, std::size_t length) {
        if (length < kMessage) return;
        FixedTextKey<6> instrument;
        std::memcpy(instrument.data(), message + kInstrument, instrument.size());
        const int32_t place = instruments_.Find(instrument);
        const BraeGroupInstrumentDefinition* definition =
            place != 0 ? &definitions_[static_cast<std::size_t>(place - 1)] : nullptr;
        const int32_t id = ids_.Insert(Number(message + kAccountId, 16), instrument).first;
        FixedTextKey<4> participantId;
        std::memcpy(participantId.data(), message + kParticipant, participantId.size());
        const int32_t participant = participantIds_.Find(participantId);
        const BaseKey key(id, Number(message + kDate, 8));

        char* node = NextNode();
        std::memcpy(node, &key, sizeof key);
        char* at = node + sizeof key;
        std::memcpy(at, message, kMessage);
        at += kMessage;
        if (definition) {
            std::memcpy(at, reinterpret_cast<const char*>(definition) + 6, kDefinitionFields);
        } else {
            std::memset(at, ' ', kDefinitionFields);
        }
        at += kDefinitionFields;
        if (participant != 0) {
            std::memcpy(at, participants_[static_cast<std::size_t>(participant - 1)].FirmUnitMember.GetData(),
                        8);
        } else {
            std::memset(at, ' ', 8);
        }
        at += 8;
        std::memset(at, ' ', static_cast<std::size_t>(node + kNode - at));
        keys_.push_back({key, node});
    }

    char* NextNode() {
        if (chunks_.empty() || used_ + kNode > kChunk) {
            if (!chunks_.empty() && used_ > 0) ++chunk_;
            if (chunk_ == chunks_.size()) chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunk));
            used_ = 0;
        }
        char* node = chunks_[chunk_].get() + used_;
        used_ += kNode;
        return node;
    }

    std::vector<BraeGroupInstrumentDefinition> definitions_;
    FixedKeyTable<6> instruments_;
    std::vector<BraeParticipantDefinition> participants_;
    FixedKeyTable<4> participantIds_;
    PositionIdIndex ids_;
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t chunk_ = 0;
    std::size_t used_ = 0;
    std::vector<std::pair<BaseKey, char*>> keys_;
};

// Ingests the accounts' or the positions' frames into the store as ClearAll left it, the frames of
// the kinds before them ingested untimed each time; the floor copies the same frames into chunks
// it reuses, and the fair floor writes each message into a node of its store's size (CopyIntoNodes);
// the positions' ingest is also beside the floor of what each position requires (PositionsFloor,
// goal: at most 1.0 times).
void IngestKind(benchmark::State& state, StoreSetup& setup, bool positions) {
    const KindFrames& frames = TheKindFrames();
    const std::string& timed = positions ? frames.positions : frames.accounts;
    const std::size_t nodeBytes =
        positions ? sizeof(RecordNode<KB_Position>) : sizeof(RecordNode<KR_Account>);
    std::vector<std::unique_ptr<char[]>> chunks, nodeChunks;
    CopyFrames(timed, chunks, true);
    CopyIntoNodes(timed, nodeChunks, nodeBytes);
    std::unique_ptr<PositionsFloor> partsFloor;
    if (positions) {
        partsFloor = std::make_unique<PositionsFloor>();
        partsFloor->Ingest(timed);
    }
    CpuBesideFloor cpu;
    std::size_t messages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cpu.Floor([&] { return CopyFrames(timed, chunks, false); });
        cpu.FairFloor([&] { return CopyIntoNodes(timed, nodeChunks, nodeBytes); });
        if (partsFloor) cpu.PartsFloor([&] { return partsFloor->Ingest(timed); });
        setup.session->ClearAll();
        setup.session->Loading = true;
        setup.Ingest(frames.head);
        if (positions) setup.Ingest(frames.accounts);
        state.ResumeTiming();
        messages += cpu.Ingest([&] { return setup.Ingest(timed); });
    }
    setup.session->Loading = false;
    state.SetItemsProcessed(static_cast<int64_t>(messages));
    cpu.Report(state);
}

void BM_AccountIngest(benchmark::State& state) {
    StoreSetup setup;
    setup.Ingest(TheKindFrames().head);
    setup.Ingest(TheKindFrames().accounts);
    IngestKind(state, setup, false);
}
BENCHMARK(BM_AccountIngest)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AccountIngestFloor(benchmark::State& state) {
    IngestFloor(state, TheKindFrames().accounts);
}
BENCHMARK(BM_AccountIngestFloor)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PositionIngest(benchmark::State& state) {
    StoreSetup setup;
    setup.Load(kAccounts);
    IngestKind(state, setup, true);
}
BENCHMARK(BM_PositionIngest)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PositionIngestFloor(benchmark::State& state) {
    IngestFloor(state, TheKindFrames().positions);
}
BENCHMARK(BM_PositionIngestFloor)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor copies the frames into fresh chunks.
void BM_PositionIngestIntoFreshMemory(benchmark::State& state) {
    std::vector<std::unique_ptr<StoreSetup>> setups;
    std::vector<std::unique_ptr<char[]>> chunks;
    CpuBesideFloor cpu;
    std::size_t messages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StoreSetup& setup = *setups.emplace_back(std::make_unique<StoreSetup>());
        setup.session->Loading = true;
        setup.Ingest(TheKindFrames().head);
        setup.Ingest(TheKindFrames().accounts);
        cpu.Floor([&] { return CopyFrames(TheKindFrames().positions, chunks, true); });
        state.ResumeTiming();
        messages += cpu.Ingest([&] { return setup.Ingest(TheKindFrames().positions); });
    }
    state.SetItemsProcessed(static_cast<int64_t>(messages));
    cpu.Report(state);
}
BENCHMARK(BM_PositionIngestIntoFreshMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PositionIngestFloorFreshMemory(benchmark::State& state) {
    std::vector<std::unique_ptr<char[]>> chunks;
    std::size_t messages = 0;
    for (auto _ : state) messages += CopyFrames(TheKindFrames().positions, chunks, true);
    state.SetItemsProcessed(static_cast<int64_t>(messages));
}
BENCHMARK(BM_PositionIngestFloorFreshMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame cut and dispatch of a load's messages, apart from what their handlers do: the
// positions' frames, each message given a type the session takes no action on during a load (a
// broadcast delimiter), cut, read ahead and dispatched as the pump does; beside a plain walk of the
// same frames, each cut and its type's two bytes read. Thread CPU of each, in every iteration, and
// the ratio of the two (goal: at most 2 times).
void BM_FrameCutAndDispatch(benchmark::State& state) {
    StoreSetup setup;
    std::string frames = TheKindFrames().positions;
    {
        const char* bytes = frames.data();
        auto available = static_cast<uint32_t>(frames.size());
        int32_t length = 0;
        uint32_t frameSize = 0;
        for (std::size_t at = 0; CutBraeFrame(bytes, available, length, frameSize) == BraeCut::Message;) {
            frames[at + 4] = 'I';
            frames[at + 5] = 'U';
            bytes += frameSize;
            available -= frameSize;
            at += frameSize;
        }
    }
    const auto walk = [&frames] {
        const char* bytes = frames.data();
        auto available = static_cast<uint32_t>(frames.size());
        int32_t length = 0;
        uint32_t frameSize = 0;
        std::size_t count = 0;
        unsigned types = 0;
        while (CutBraeFrame(bytes, available, length, frameSize) == BraeCut::Message) {
            types += static_cast<unsigned char>(bytes[4]) ^ static_cast<unsigned char>(bytes[5]);
            bytes += frameSize;
            available -= frameSize;
            ++count;
        }
        benchmark::DoNotOptimize(types);
        return count;
    };
    setup.session->Loading = true;
    CpuBesideFloor cpu;
    std::size_t messages = 0;
    for (auto _ : state) {
        messages += cpu.Ingest([&] { return setup.Ingest(frames); });
        cpu.Floor(walk);
    }
    setup.session->Loading = false;
    state.SetItemsProcessed(static_cast<int64_t>(messages));
    cpu.Report(state);
    const double perMessage = double(std::max<std::size_t>(messages, 1));
    state.counters["ns_a_message"] = cpu.ingest * 1e9 / perMessage;
    state.counters["walk_ns_a_message"] = cpu.floor * 1e9 / perMessage;
    state.counters["goal_times_floor"] = 2.0;
}
BENCHMARK(BM_FrameCutAndDispatch)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

// The heap in use: the arena's allocated bytes, the blocks mapped on their own and the stores'
// chunks and large lookup tables mapped from the system.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + huge_pages::MappedBytes();
}

// The heap a stored position takes, with its share of the session's lookup tables.
void BM_MemoryPerStoredPosition(benchmark::State& state) {
    StoreSetup setup;
    double perPosition = 0;
    for (auto _ : state) {
        setup.session->ClearAll();
        setup.session->Loading = true;
        // Accounts and reference data first, then the positions alone.
        std::vector<std::string> head = LoadMessages(0);
        setup.Ingest(Frames(head));
        for (int a = 0; a < kAccounts; ++a) setup.session->Dispatch(AccountMessage(a).data(), 417);
        const std::size_t before = HeapInUse();
        for (int a = 0; a < kAccounts; ++a) {
            for (int j = 0; j < kPositionsPerAccount; ++j) {
                const std::string message = PositionMessage(a, PositionInstrument(a, j));
                setup.session->Dispatch(message.data(), 122);
            }
        }
        const std::size_t after = HeapInUse();
        setup.session->Loading = false;
        perPosition = double(after - before) / double(setup.session->Positions.Records.size());
    }
    state.counters["bytes_per_position"] = perPosition;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_bytes_per_position"] =
        double(usage.ru_maxrss) * 1024.0 / double(setup.session->Positions.Records.size());
    state.counters["record_bytes"] = sizeof(KB_Position);
}
BENCHMARK(BM_MemoryPerStoredPosition)->Iterations(1)->Unit(benchmark::kMillisecond);

// A bulk link of 100 account ids over a million stored positions (ten per account), linking and
// unlinking in turn.
void BM_BulkLinkOverMillionPositions(benchmark::State& state) {
    StoreSetup setup;
    setup.Load(kAccounts);
    std::string link[2];
    for (int k = 0; k < 2; ++k) {
        link[k] = Left("KL", 24) + Left("9999999", 16) + (k == 0 ? "A" : "D") + "0100";
        for (int i = 0; i < 100; ++i) link[k] += Left(AccountId(i * 997 % kAccounts), 16);
    }
    std::size_t turn = 0;
    for (auto _ : state) {
        const std::string& message = link[turn++ % 2];
        setup.session->Dispatch(message.data(), static_cast<int32_t>(message.size()));
        state.PauseTiming();
        setup.session->ClearChangeLists();
        state.ResumeTiming();
    }
    state.counters["positions_changed_per_link"] = 100.0 * kPositionsPerAccount;
}
BENCHMARK(BM_BulkLinkOverMillionPositions)->Unit(benchmark::kMicrosecond);

// Refills a new window of the kind with the store's rows at each refresh, the window made and
// dropped untimed; every one of the rows must be in it.
template <class T>
void RefillNewWindows(benchmark::State& state, StoreSetup& setup, ChildType kind, int rows) {
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<TInterfaceView<T>>();
        setup.session->SetGridClient(0x7FFF0001, view.get(), kind);
        state.ResumeTiming();
        setup.session->RefreshGrids();
        state.PauseTiming();
        const bool whole = view->GetAllRowCount() == rows + 1;
        setup.session->UnregisterGridClient(0x7FFF0001);
        view.reset();
        if (!whole) {
            state.SkipWithError("rows missing");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// A new position window refilled with a million positions at the refresh.
void BM_RefreshRefillsNewWindow(benchmark::State& state) {
    StoreSetup setup;
    setup.Load(kAccounts);
    RefillNewWindows<KB_Position>(state, setup, ChildType::Positions, kAccounts * kPositionsPerAccount);
}
BENCHMARK(BM_RefreshRefillsNewWindow)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new accounts window refilled with 20,000 accounts whose ids are all given (0) or all blank
// (1), an account with a blank id being keyed by its number's place in the session's list: the
// one refill beside the other.
void BM_RefreshRefillsNewAccountsWindow(benchmark::State& state) {
    constexpr int kRefilled = 20000;
    StoreSetup setup;
    setup.session->Loading = true;
    setup.Ingest(TheKindFrames().head);
    std::vector<std::string> messages;
    for (int a = 0; a < kRefilled; ++a) {
        std::string message = AccountMessage(a);
        if (state.range(0) != 0) message = Put(message, 352, std::string(16, ' '));
        messages.push_back(message);
    }
    setup.Ingest(Frames(messages));
    setup.session->Loading = false;
    RefillNewWindows<KR_Account>(state, setup, ChildType::Accounts, kRefilled);
}
BENCHMARK(BM_RefreshRefillsNewAccountsWindow)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A refresh with 1,000 changed keys spread over the kinds, eight windows registered (one per
// kind) that reach no window: the session's own part of the refresh.
void BM_RefreshOfThousandChangedKeys(benchmark::State& state) {
    StoreSetup setup;
    setup.Load(1000);
    for (uint32_t kind = 0; kind < 8; ++kind) {
        setup.session->RegisterGridClient(0x7FFF0000 + kind);
        setup.session->GridClients[0x7FFF0000 + kind].Kind = static_cast<ChildType>(kind);
    }
    std::vector<BaseKey> accounts, positions;
    for (const auto& entry : setup.session->Accounts.Records) accounts.push_back(entry.first);
    for (const auto& entry : setup.session->Positions.Records) positions.push_back(entry.first);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 500; ++i) {
            setup.session->Accounts.ChangedKeys.push_back(accounts[std::size_t(i) % accounts.size()]);
            setup.session->Positions.ChangedKeys.push_back(positions[std::size_t(i) * 7 % positions.size()]);
        }
        state.ResumeTiming();
        setup.session->RefreshGrids();
    }
}
BENCHMARK(BM_RefreshOfThousandChangedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
