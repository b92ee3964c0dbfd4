// SIGTERM, SIGHUP and SIGINT handed to the event loop: nothing runs in the handler itself, each signal
// comes to the receiver by name on the GUI thread, and the process goes on; once the object is gone
// the signals are handled as they were before it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <csignal>
#include <string>
#include <vector>

#include "support/TestWaits.h"
#include "toolkit/TerminationSignals.h"

TEST(TerminationSignals, EachSignalComesToTheEventLoopByName) {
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
