/*
 * Checks how a set of socket handles is watched through select and how a waiter built on it
 * chooses between a poll that returns at once and a blocking wait. The set tests use loopback
 * connections, where one written byte makes a socket ready, and follow the pass counter. The
 * waiter tests note each choice as a letter and follow the idle count, which decides when polling
 * gives way to waiting.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include "LoopbackServer.h"
#include "net/MEventSocketSelect.h"
#include "net/MSocket.h"
#include "support/LogRecorder.h"
#include "support/TestWaits.h"

namespace {

using Clock = std::chrono::steady_clock;

// The times the calling thread gave up its core of its own accord: a sleep or a wait that blocks
// counts, a call that returns without blocking does not, however busy the machine is.
long VoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// A waiter that notes each of its waits: 'P' for a poll, 'W' for a wait of its time.
class RecordingWaiter : public MEventSocketSelect {
public:
    using MEventSocketSelect::MEventSocketSelect;
    int32_t WaitReady() override {
        waits += 'W';
        return MEventSocketSelect::WaitReady();
    }
    int32_t PollReady() override {
        waits += 'P';
        return MEventSocketSelect::PollReady();
    }
    std::string waits;
};

// The poll-again flag is static and shared by all waiters. Clearing it on entry stops a leftover
// from turning the first wait into a poll; clearing it on exit works even when an ASSERT returns
// early.
class PollAgainGuard {
public:
    PollAgainGuard() { MEventSocketSelect::SetPollAgain(false); }
    ~PollAgainGuard() { MEventSocketSelect::SetPollAgain(false); }
};

TEST(MSocketSet, AddRemoveKeepCountAndHighestHandle) {
    MSocketSet set(nullptr, 1);
    set.Add(7);
    set.Add(7);
    set.Add(3);
    set.Add(12);
    EXPECT_EQ(set.GetCount(), 3);
    EXPECT_EQ(set.GetHighestHandle(), 12);
    set.Remove(12);
    EXPECT_EQ(set.GetHighestHandle(), 7);
    set.Remove(5);
    EXPECT_EQ(set.GetCount(), 2);
    set.Remove(7);
    EXPECT_EQ(set.GetHighestHandle(), 3);
    EXPECT_EQ(set.GetHandle(0), 3);
    // Handle 3 is still in the set, so kMaxHandles - 1 of these fit, from 100 to 100 + kMaxHandles
    // - 2, and the rest are ignored. The loop fills the set only while kMaxHandles is at most 101.
    for (int h = 100; h < 200; ++h) set.Add(h);
    EXPECT_EQ(set.GetCount(), MSocketSet::kMaxHandles);
    EXPECT_EQ(set.GetHighestHandle(), 100 + MSocketSet::kMaxHandles - 2);
}

TEST(MSocketSet, WithoutWatchedSocketsItSleepsTheWaitAndLeavesThePassCounter) {
    MSocketSet set(nullptr, 1);
    const MSelectWait none;
    const MSelectWait millisecond{0, 1000};
    MSocketSet::Select(&set, nullptr, &none);  // its code paged in
    // No wait: back without blocking. A wait: asleep for it.
    const long switches = VoluntarySwitches();
    // Kept in a variable so that no test macro runs between the two switch counts, where it might
    // block itself.
    const int32_t quick = MSocketSet::Select(&set, nullptr, &none);
    EXPECT_EQ(VoluntarySwitches(), switches);
    EXPECT_EQ(quick, 0);
    const auto start = Clock::now();
    EXPECT_EQ(MSocketSet::Select(&set, nullptr, &millisecond), 0);
    EXPECT_GE(Clock::now() - start, std::chrono::microseconds(900));
    EXPECT_EQ(set.GetPassCounter(), 0u);
}

TEST(MSocketSet, AReadySocketIsReportedOncePerPass) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.peer.IsConnected());
    MSocketSet set(nullptr, 1);
    set.Add(pair.client);
    const MSelectWait wait{0, 1000};
    EXPECT_EQ(MSocketSet::Select(&set, nullptr, &wait), 0);
    EXPECT_FALSE(set.IsReady(pair.client));
    ASSERT_TRUE(pair.peer.Write("x"));
    const MSelectWait longer{2, 0};
    EXPECT_EQ(MSocketSet::Select(&set, nullptr, &longer), 1);
    EXPECT_TRUE(set.IsReady(pair.client));
    EXPECT_EQ(set.GetPassCounter(), 2u);
}

TEST(MSocketSet, TakeReadyAnswersOncePerSelectPass) {
    LoopbackServer peer;
    MIpHost host("127.0.0.1");
    MSocketAddress remote;
    remote.InitFromHostService(MIpService(peer.GetService().c_str()), MSocketAddress::kTcp, &host);
    MSocket socket;
    ASSERT_TRUE(socket.Connect(&remote, nullptr));
    ASSERT_TRUE(peer.Accept());
    MSocketSet set(nullptr, 1);
    EXPECT_TRUE(set.AddSocket(&socket));
    ASSERT_TRUE(peer.Write("x"));
    const MSelectWait wait{2, 0};
    // Holds the pass last taken; ~0u is no pass number here, so the first TakeReady can succeed.
    // The byte is never read, so the next Select reports the socket again, and that new pass makes
    // TakeReady true once more.
    uint32_t generation = ~0u;
    ASSERT_EQ(MSocketSet::Select(&set, nullptr, &wait), 1);
    EXPECT_TRUE(set.TakeReady(&socket, generation));
    EXPECT_FALSE(set.TakeReady(&socket, generation));  // this pass's report was taken
    ASSERT_EQ(MSocketSet::Select(&set, nullptr, &wait), 1);
    EXPECT_TRUE(set.TakeReady(&socket, generation));
    socket.Close();
    EXPECT_FALSE(set.IsSocketReady(&socket));
}

TEST(MSocketSet, AFailingWaitIsLogged) {
    MSocketSet set(nullptr, 1);
    const int closed = dup(0);
    close(closed);
    // A number just closed makes select fail at once. Nothing may open a descriptor before the
    // Select below, as it could be given this same number.
    set.Add(closed);
    LogRecorder log;
    const MSelectWait none;
    EXPECT_EQ(MSocketSet::Select(&set, nullptr, &none), -1);
    EXPECT_TRUE(log.Has(2, "Cannot select with sockets 10009 - Bad file descriptor"));
}

// The event loop's waiter (a wait of a millisecond, no idle polls first).
TEST(MEventSocketSelect, PollAgainMakesOneWaitAPollAndIsCleared) {
    PollAgainGuard guard;
    LoopbackPair pair;
    RecordingWaiter waiter(nullptr, false, 0, 1000);
    waiter.GetInputSet()->Add(pair.client);

    MEventSocketSelect::SetPollAgain(true);
    EXPECT_FALSE(waiter.Wait());
    EXPECT_FALSE(MEventSocketSelect::IsPollAgain());
    EXPECT_FALSE(waiter.Wait());
    EXPECT_EQ(waiter.waits, "PW");
    EXPECT_EQ(waiter.GetIdlePasses(), 2);
    ASSERT_TRUE(pair.peer.Write("x"));
    // The byte may arrive after a one-millisecond wait has ended, so waits repeat until one
    // reports it or the time runs out.
    for (const auto end = TestWaitsEnd(); !waiter.Wait() && Clock::now() < end;) {
    }
    EXPECT_EQ(waiter.GetIdlePasses(), 0);
}

TEST(MEventSocketSelect, IdlePassesStopAtTheirMaximumAndTheWaiterStillWaits) {
    PollAgainGuard guard;
    RecordingWaiter waiter(nullptr, false, 0, 1000);
    // One more idle pass would overflow the int32_t, so the count has to stay put.
    waiter.SetIdlePasses(std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(waiter.Wait());
    EXPECT_EQ(waiter.GetIdlePasses(), std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(waiter.Wait());
    EXPECT_EQ(waiter.waits, "WW");
    EXPECT_EQ(waiter.GetInputSet()->GetPassCounter(), 0u);
}

// With two idle polls allowed, the passes at idle counts 0 and 1 poll and the one at 2 waits,
// giving "PPW". The second constructor argument, true, turns all three waits into polls.
TEST(MEventSocketSelect, IdlePollsBeforeBlockingAndNeverBlock) {
    PollAgainGuard guard;
    RecordingWaiter polling(nullptr, false, 2, 1000);
    RecordingWaiter never(nullptr, true, 0, 1000);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(polling.Wait());
        EXPECT_FALSE(never.Wait());
    }
    EXPECT_EQ(polling.waits, "PPW");
    EXPECT_EQ(never.waits, "PPP");
    EXPECT_EQ(polling.GetIdlePasses(), 3);
}

}  // namespace
