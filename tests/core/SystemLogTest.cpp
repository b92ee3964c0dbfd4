#include <gtest/gtest.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/SystemLog.h"
#include "support/TestWaits.h"

namespace {

// What a system log standing in for syslog took, on which thread; it may hold the first line until
// released, as a system log that does not read its socket does.
struct TakenLines {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<int, std::string>> lines;
    bool holding = false;
    bool held = false;  // the first line is held in the sink
    std::thread::id sender;
    bool onTheSendersThread = false;

    SystemLog::Sink Sink() {
        return [this](int severity, const std::string& line) {
            std::unique_lock lock(mutex);
            if (std::this_thread::get_id() == sender) onTheSendersThread = true;
            lines.emplace_back(severity, line);
            // Never held on the sender's thread: that is the fault, said at once.
            if (lines.size() == 1 && holding && !onTheSendersThread) {
                held = true;
                changed.notify_all();
                changed.wait(lock, [this] { return !holding; });
            }
        };
    }
};

TEST(SystemLog, HandsOnEveryLineInOrderOnAThreadOfItsOwn) {
    const auto taken = std::make_shared<TakenLines>();
    taken->sender = std::this_thread::get_id();
    {
        SystemLog log(taken->Sink());
        log.Send(3, "[ERROR]first");
        log.Send(4, "[WARNING]second, M\xC3\xBCller");
        log.Send(2, "[CRITICAL]third");
    }  // what waits is handed on before it is gone
    const std::lock_guard lock(taken->mutex);
    EXPECT_FALSE(taken->onTheSendersThread);
    EXPECT_EQ(taken->lines,
              (std::vector<std::pair<int, std::string>>{
                  {3, "[ERROR]first"}, {4, "[WARNING]second, M\xC3\xBCller"}, {2, "[CRITICAL]third"}}));
}

// A system log that takes nothing (syslog blocked on its socket) never holds the sender: the lines
// wait up to the bound, the rest are dropped, and once the system log takes lines again it gets
// those that waited and then the count of those dropped.
TEST(SystemLog, ASystemLogThatTakesNothingNeverHoldsTheSender) {
    const auto taken = std::make_shared<TakenLines>();
    taken->sender = std::this_thread::get_id();
    taken->holding = true;
    constexpr std::size_t kMax = SystemLog::kMaxWaiting;
    {
        SystemLog log(taken->Sink());
        log.Send(3, "held");
        {
            std::unique_lock lock(taken->mutex);
            ASSERT_TRUE(taken->changed.wait_until(lock, TestWaitsEnd(),
                                                  [&] { return taken->held || taken->onTheSendersThread; }));
            ASSERT_FALSE(taken->onTheSendersThread);
        }
        for (std::size_t n = 0; n < kMax + 100; ++n) log.Send(4, "line " + std::to_string(n));
        {
            const std::lock_guard lock(taken->mutex);
            EXPECT_EQ(taken->lines.size(), 1u);
            taken->holding = false;
        }
        taken->changed.notify_all();
    }
    const std::lock_guard lock(taken->mutex);
    EXPECT_FALSE(taken->onTheSendersThread);
    ASSERT_EQ(taken->lines.size(), kMax + 2);
    EXPECT_EQ(taken->lines[0], std::make_pair(3, std::string("held")));
    EXPECT_EQ(taken->lines[1], std::make_pair(4, std::string("line 0")));
    EXPECT_EQ(taken->lines[kMax], std::make_pair(4, "line " + std::to_string(kMax - 1)));
    EXPECT_EQ(taken->lines[kMax + 1],
              std::make_pair(4, std::string("[WARNING]100 lines of the log were not sent to the system log, "
                                            "which did not take them in time")));
}

// A system log made without a sink sends to the default one, where one is set (as the GUI tests'
// main sets one that keeps the machine's system log out of them).
TEST(SystemLog, WithoutASinkSendsToTheDefaultOne) {
    const auto taken = std::make_shared<TakenLines>();
    SystemLog::SetDefaultSink(taken->Sink());
    struct DefaultSinkRemoval {
        ~DefaultSinkRemoval() { SystemLog::SetDefaultSink({}); }
    } const removal;
    { SystemLog(SystemLog::Sink()).Send(3, "[ERROR]to the default"); }
    const std::lock_guard lock(taken->mutex);
    EXPECT_EQ(taken->lines, (std::vector<std::pair<int, std::string>>{{3, "[ERROR]to the default"}}));
}

}  // namespace
