// SIGTERM, SIGHUP and SIGINT handed to the event loop: nothing runs in the handler itself, each signal
// comes to the receiver by name on the GUI thread, and the process goes on; once the object is gone
// the signals are handled as they were before it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <array>
#include <csignal>
#include <cstddef>
#include <string>
#include <vector>

#include "support/TestWaits.h"
#include "toolkit/TerminationSignals.h"

namespace {

// The signals at their defaults while it lives, as a program started from the desktop has them,
// whatever the test program was started with (a shell's background job has SIGINT ignored).
class DefaultTerminationSignals {
public:
    DefaultTerminationSignals() {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &byDefault, &before_[i]);
    }
    ~DefaultTerminationSignals() {
        for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &before_[i], nullptr);
    }
    DefaultTerminationSignals(const DefaultTerminationSignals&) = delete;
    DefaultTerminationSignals& operator=(const DefaultTerminationSignals&) = delete;

private:
    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};
    std::array<struct sigaction, kSignals.size()> before_{};
};

}  // namespace

TEST(TerminationSignals, EachSignalComesToTheEventLoopByName) {
    const DefaultTerminationSignals defaults;
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
    std::vector<std::string> names;
    {
        const TerminationSignals termination([&names](const std::string& name) { names.push_back(name); });
        ASSERT_TRUE(termination.IsInstalled());
        for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGTERM}) ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(names.empty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return names.size() == 4; }, int(TestWaitsLeft().count())));
        EXPECT_EQ(names, (std::vector<std::string>{"SIGTERM", "SIGHUP", "SIGINT", "SIGTERM"}));
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// A signal that the program was started with ignored stays ignored: SIGHUP under nohup (the
// terminal may close), SIGINT in a job that a shell started in the background (Ctrl+C is meant for
// the job in the foreground). Another signal still comes.
TEST(TerminationSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    const DefaultTerminationSignals defaults;
    for (const int ignored : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(ignored);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction before {};
        ASSERT_EQ(::sigaction(ignored, &ignore, &before), 0);
        std::vector<std::string> names;
        {
            const TerminationSignals termination(
                [&names](const std::string& name) { names.push_back(name); });
            ASSERT_TRUE(termination.IsInstalled());
            ASSERT_EQ(::raise(ignored), 0);
            ASSERT_EQ(::raise(SIGTERM), 0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !names.empty(); }, int(TestWaitsLeft().count())));
            EXPECT_EQ(names, std::vector<std::string>{"SIGTERM"});
        }
        struct sigaction after {};
        ASSERT_EQ(::sigaction(ignored, &before, &after), 0);
        EXPECT_EQ(after.sa_handler, SIG_IGN);
    }
}
