#include <gtest/gtest.h>

#include <algorithm>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "core/MError.h"
#include "fields/MGUIPublishError.h"
#include "support/ProcessStateGuard.h"
#include "support/TimeTestSupport.h"

namespace {

TEST(MGUIPublishError, LinesCarryTheFrozenTimeAndTheLevelName) {
    ScopedTimeZone tz(kZoneNewYork);
    ScopedNow now(LocalCount(2021, 3, 4, 14, 10, 0));
    struct Case {
        int level;
        const char* line;
    };
    const Case cases[] = {
        {0, "2021/03/04 14:10:00.000 - []message"},         {1, "2021/03/04 14:10:00.000 - []message"},
        {2, "2021/03/04 14:10:00.000 - [CRITICAL]message"}, {3, "2021/03/04 14:10:00.000 - [ERROR]message"},
        {4, "2021/03/04 14:10:00.000 - [WARNING]message"},  {5, "2021/03/04 14:10:00.000 - []message"},
        {6, "2021/03/04 14:10:00.000 - [INFO]message"},     {7, "2021/03/04 14:10:00.000 - []message"},
    };
    MGUIPublishError publisher;
    for (const Case& c : cases) publisher.Publish(c.level, "message");
    publisher.Publish(3, nullptr);
    GUIErrorDetailsVector errors;
    publisher.TakeErrors(errors);
    ASSERT_EQ(errors.size(), 9u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(errors.At(i).GetLevel(), cases[i].level);
        EXPECT_STREQ(errors.At(i).GetText(), cases[i].line);
    }
    EXPECT_STREQ(errors.At(8).GetText(), "2021/03/04 14:10:00.000 - [ERROR]");
}

TEST(MGUIPublishError, TakeErrorsAppendsAndEmpties) {
    MGUIPublishError publisher;
    publisher.Publish(3, "first");
    publisher.Publish(4, "second");
    GUIErrorDetailsVector errors;
    errors.emplace_back(6, "kept");
    publisher.TakeErrors(errors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_STREQ(errors.At(0).GetText(), "kept");
    EXPECT_EQ(std::string(errors.At(1).GetText()).substr(23), " - [ERROR]first");
    EXPECT_EQ(std::string(errors.At(2).GetText()).substr(23), " - [WARNING]second");
    publisher.TakeErrors(errors);
    EXPECT_EQ(errors.size(), 3u);
    publisher.Publish(6, "third");
    GUIErrorDetailsVector more;
    publisher.TakeErrors(more);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(std::string(more.At(0).GetText()).substr(23), " - [INFO]third");
    EXPECT_THROW(more.At(1), std::out_of_range);
}

// As the GUI event manager does: installed as the receiver of the log call, it collects every
// logged message (masked text, no prefix) until it is destroyed.
TEST(MGUIPublishError, InstalledAsTheReceiverOfTheLogCall) {
    ProcessStateGuard logState;
    ScopedTimeZone tz(kZoneUtc);
    ScopedNow now(LocalCount(2021, 3, 4, 5, 6, 7, 89));
    MErrorInit init("KELP", "Korvane", "", "", "h");  // sets up the masking of the log call
    GUIErrorDetailsVector errors;
    {
        MGUIPublishError publisher;
        ASSERT_EQ(RegisterErrorPublisher(&publisher), nullptr);
        MGUIPublishError second;
        EXPECT_EQ(RegisterErrorPublisher(&second), &publisher);
        MLOG(LOG_ERROR, "disk %s", "full");
        MLOG(LOG_NOTICE, "tab\there");
        publisher.TakeErrors(errors);
        GUIErrorDetailsVector none;
        second.TakeErrors(none);
        EXPECT_TRUE(none.empty());
    }
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors.At(0).GetLevel(), LOG_ERROR);
    EXPECT_STREQ(errors.At(0).GetText(), "2021/03/04 05:06:07.089 - [ERROR]disk full");
    EXPECT_STREQ(errors.At(1).GetText(), "2021/03/04 05:06:07.089 - []tab.here");
    // Destroyed, it is no longer the receiver: the next one installs.
    MGUIPublishError next;
    EXPECT_EQ(RegisterErrorPublisher(&next), nullptr);
}

// The CSV export logs from its own thread: the message is kept in order and dated when the GUI
// thread takes it, not by reading the clock on the export thread.
TEST(MGUIPublishError, MessagesFromAnotherThreadAreDatedWhenTaken) {
    ScopedTimeZone tz(kZoneUtc);
    ScopedNow now(LocalCount(2022, 1, 2, 3, 4, 5, 600));
    MGUIPublishError publisher;
    publisher.Publish(6, "before");
    std::thread([&] {
        for (int i = 0; i < 100; ++i) publisher.Publish(3, "export failed");
    }).join();
    publisher.Publish(4, "after");
    GUIErrorDetailsVector errors;
    publisher.TakeErrors(errors);
    ASSERT_EQ(errors.size(), 102u);
    EXPECT_STREQ(errors.At(0).GetText(), "2022/01/02 03:04:05.600 - [INFO]before");
    EXPECT_STREQ(errors.At(1).GetText(), "2022/01/02 03:04:05.600 - [ERROR]export failed");
    EXPECT_STREQ(errors.At(100).GetText(), "2022/01/02 03:04:05.600 - [ERROR]export failed");
    EXPECT_STREQ(errors.At(101).GetText(), "2022/01/02 03:04:05.600 - [WARNING]after");
}

// The communication log is bounded however much is logged: the list keeps the latest kMaxLines,
// whether the lines come in many takes or wait long untaken (from the GUI thread and another),
// and each line keeps its own text and date. Lines waiting untaken are bounded as they come, not
// only when they are taken: never more than twice the list's lines wait.
TEST(MGUIPublishError, TheListKeepsTheLatestLinesAndSoDoLinesWaitingLongUntaken) {
    ScopedTimeZone tz(kZoneUtc);
    ScopedNow now(LocalCount(2022, 1, 2, 3, 4, 5, 600));
    constexpr std::size_t kMax = MGUIPublishError::kMaxLines;
    const auto text = [](const GUIErrorDetails& entry) { return std::string(entry.GetText()).substr(23); };
    MGUIPublishError publisher;
    GUIErrorDetailsVector log;
    log.emplace_back(6, "oldest");
    for (std::size_t i = 0; i < kMax; ++i) {
        publisher.Publish(3, ("line " + std::to_string(i)).c_str());
        if (i % 1000 == 999) publisher.TakeErrors(log);
    }
    ASSERT_EQ(log.size(), kMax);
    EXPECT_EQ(text(log.front()), " - [ERROR]line 0");
    EXPECT_EQ(text(log.back()), " - [ERROR]line " + std::to_string(kMax - 1));

    // Five times as many wait untaken, every other thousand from another thread (dated when taken).
    std::size_t mostWaiting = 0;
    const auto publish = [&publisher, &mostWaiting](std::size_t first) {
        for (std::size_t i = first; i < first + 1000; ++i) {
            publisher.Publish((i / 1000) % 2 ? 4 : 3, ("later " + std::to_string(i)).c_str());
            mostWaiting = std::max(mostWaiting, publisher.Waiting());
        }
    };
    for (std::size_t first = 0; first < 5 * kMax; first += 1000) {
        if ((first / 1000) % 2)
            std::thread(publish, first).join();
        else
            publish(first);
    }
    EXPECT_LE(mostWaiting, 2 * kMax);
    publisher.TakeErrors(log);
    ASSERT_EQ(log.size(), kMax);
    for (std::size_t i : {std::size_t(0), kMax - 1001, kMax - 1000, kMax - 1}) {
        const std::size_t number = 4 * kMax + i;
        SCOPED_TRACE(number);
        const std::string level = (number / 1000) % 2 ? "WARNING" : "ERROR";
        EXPECT_EQ(std::string(log.At(i).GetText()),
                  "2022/01/02 03:04:05.600 - [" + level + "]later " + std::to_string(number));
    }
    GUIErrorDetailsVector none;
    publisher.TakeErrors(none);
    EXPECT_TRUE(none.empty());
}

// A stress loop for the sanitizers: receivers are installed and destroyed one after another while
// another thread of the process logs, as the event manager's receiver goes while a test server in
// the same process still logs. A line under way is delivered whole before the receiver goes, and
// nothing touches a receiver once it is gone: the sanitizers would report the use after free.
TEST(MGUIPublishError, UnderTheSanitizersAReceiverDestroyedWhileAnotherThreadLogsIsUntouchedOnceGone) {
    ProcessStateGuard logState;
    // Stopped and joined as the test ends, a failed assertion too.
    const std::jthread logger([](const std::stop_token& stop) {
        while (!stop.stop_requested()) MLOG(LOG_ERROR, "a line from another thread");
    });
    for (int i = 0; i < 2000; ++i) {
        MGUIPublishError publisher;
        ASSERT_EQ(RegisterErrorPublisher(&publisher), nullptr);
        std::this_thread::yield();
    }
}

// The log's copy (the program's log file) gets every line taken with its level, in order, the
// lines kept in the list beyond its bound included; it may log itself, and what it logs comes at
// the next take.
TEST(MGUIPublishError, TheCopyGetsEveryTakenLineAndMayLogItself) {
    ProcessStateGuard logState;
    MGUIPublishError publisher;
    ASSERT_EQ(RegisterErrorPublisher(&publisher), nullptr);
    std::vector<std::string> copied;
    std::vector<int> levels;
    // Gone with the test, a failed assertion too.
    struct LineCopyRemoval {
        ~LineCopyRemoval() { MGUIPublishError::SetLineCopy({}); }
    } const removal;
    MGUIPublishError::SetLineCopy([&copied, &levels](int level, const char* line) {
        copied.emplace_back(line);
        levels.push_back(level);
        if (copied.size() == 1) MLOG(LOG_ERROR, "said by the copy");
    });
    GUIErrorDetailsVector log;
    log.emplace_back(6, "taken before");
    MLOG(LOG_WARNING, "first");
    MLOG(LOG_INFO, "second");
    publisher.TakeErrors(log);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].substr(23), " - [WARNING]first");
    EXPECT_EQ(copied[1].substr(23), " - [INFO]second");
    publisher.TakeErrors(log);
    ASSERT_EQ(copied.size(), 3u);
    EXPECT_EQ(copied[2].substr(23), " - [ERROR]said by the copy");
    EXPECT_EQ(levels, (std::vector<int>{LOG_WARNING, LOG_INFO, LOG_ERROR}));
    ASSERT_EQ(log.size(), 4u);
    MGUIPublishError::SetLineCopy({});
    MLOG(LOG_INFO, "not copied");
    publisher.TakeErrors(log);
    EXPECT_EQ(copied.size(), 3u);
    EXPECT_EQ(log.size(), 5u);
}

// The list shows a line as the screens do, every byte outside 32-126 masked; the copy (the log
// file) keeps every printable character of the code page, its control bytes alone masked: the
// five bytes the code page leaves undefined count as control bytes.
TEST(MGUIPublishError, TheCopyKeepsEveryPrintableCharacterAndTheListMasksAsTheScreens) {
    ProcessStateGuard logState;
    ScopedTimeZone tz(kZoneUtc);
    ScopedNow now(LocalCount(2021, 3, 4, 5, 6, 7, 89));
    MErrorInit init("KELP", "Korvane", "", "", "h");
    MGUIPublishError publisher;
    ASSERT_EQ(RegisterErrorPublisher(&publisher), nullptr);
    std::vector<std::string> copied;
    struct LineCopyRemoval {
        ~LineCopyRemoval() { MGUIPublishError::SetLineCopy({}); }
    } const removal;
    MGUIPublishError::SetLineCopy([&copied](int, const char* line) { copied.emplace_back(line); });
    MLOG(LOG_INFO, "Login of user j\xFCrgen, /home/j\xFCrgen/caf\xE9 5 \x80\xA0\xFF;%s",
         "tab\there bell\a cr\r del\x7F undefined \x81\x8D\x8F\x90\x9D.");
    MLOG(LOG_WARNING, "plain");
    GUIErrorDetailsVector log;
    publisher.TakeErrors(log);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_STREQ(log.At(0).GetText(),
                 "2021/03/04 05:06:07.089 - [INFO]Login of user j.rgen, /home/j.rgen/caf. 5 ...;"
                 "tab.here bell. cr. del. undefined ......");
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(
        copied[0],
        "2021/03/04 05:06:07.089 - [INFO]Login of user j\xFCrgen, /home/j\xFCrgen/caf\xE9 5 \x80\xA0\xFF;"
        "tab.here bell. cr. del. undefined ......");
    EXPECT_EQ(copied[1], "2021/03/04 05:06:07.089 - [WARNING]plain");
}

}  // namespace
