// The session's waits on the server (the login's answer, the initial load's end, the end of the
// logout's connection) when the computer's clock is set forward or back meanwhile, by hand or by
// the time service: a clock set forward ends none of them early, and a clock set back holds none
// past its bound, which passes on the steady clock as time does, the time the computer slept
// included.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <ostream>
#include <string>

#include "SessionFixture.h"
#include "guisupport/HookedUi.h"
#include "session/KVNEventManager.h"

using namespace std::chrono_literals;

namespace {

// What the session waits for from the server when the clock changes.
enum class ClockWait { LoginAnswer, LoadEnd, LogoutEnd };

struct ClockChangeCase {
    const char* name;
    ClockWait wait;
    std::chrono::seconds computerClock;  // how far the computer's clock is set: forward or back
    // Whether the server stays silent until the wait's bound has passed on the steady clock;
    // otherwise it goes on after the change, the steady clock not moved.
    bool silentPastTheBound;
};

void PrintTo(const ClockChangeCase& c, std::ostream* out) {
    *out << c.name;
}

const char kLogoutClosedLine[] = "did not end the logout's connection";

class ComputerClockChange : public SessionFixture, public ::testing::WithParamInterface<ClockChangeCase> {
protected:
    // The server holds back what ends the wait: its reading of the login, the load's end, the
    // logout's acknowledgment.
    void Hold(ClockWait wait, bool hold) {
        switch (wait) {
            case ClockWait::LoginAnswer:
                server->HoldReading(hold);
                break;
            case ClockWait::LoadEnd:
                server->HoldEndOfLoad(hold);
                break;
            case ClockWait::LogoutEnd:
                server->HoldDisconnection(hold);
                break;
        }
    }
    // The session's bound on the wait.
    std::chrono::nanoseconds Bound(ClockWait wait) const {
        switch (wait) {
            case ClockWait::LoginAnswer:
                return std::chrono::seconds(session->LoginTimeout);
            case ClockWait::LoadEnd:
                return std::chrono::seconds(session->LoadTimeout);
            case ClockWait::LogoutEnd:
                return std::chrono::milliseconds(session->LogoutTimeout);
        }
        return {};
    }
    // Passes of the pump, as the process timer makes them, each of which ends a bound passed.
    void Passes(int count) {
        for (int i = 0; i < count; ++i) {
            processTimer.SetEnabled(false);
            session->ProcessEvents();
        }
    }
};

}  // namespace

// While the session waits on a server that holds back, the computer's clock changes by hours. Set
// forward, it ends no wait: after a few passes of the pump the server goes on, and the login is
// answered and loads, or the logout's connection ends at the server's acknowledgment. Set back, it
// holds no dead wait once its bound has passed on the steady clock: the next passes end it, the
// login with its box, the logout's connection closed by the client.
TEST_P(ComputerClockChange, EndsAWaitOnTheServerAtItsBoundAndNeverBefore) {
    const ClockChangeCase& c = GetParam();
    HookedUi hooked;  // no box but the one of a login that ends at its bound
    int passes = 0;   // of the load's pump for the window system, since the load began
    const auto change = [&] {
        ChangeComputerClock(c.computerClock);
        if (c.silentPastTheBound) MoveSteadyClock(Bound(c.wait));
    };
    if (c.wait == ClockWait::LogoutEnd) {
        ASSERT_TRUE(LogInNow());
    }
    Hold(c.wait, true);
    switch (c.wait) {
        case ClockWait::LoginAnswer:
            session->Login("part", "secret");
            ASSERT_TRUE(PumpUntil([&] { return session->IsConnected() && NothingUnsent(); }));
            if (c.silentPastTheBound)
                hooked.ExpectBox(
                    "Server Connection",
                    "The server did not answer the login.\n\n127.0.0.1:" + std::to_string(server->GetPort()) +
                        ": no answer within " + std::to_string(session->LoginTimeout) +
                        " seconds\n\nPlease log in again later.",
                    BoxIcon::Error, BoxButtons::Ok, mrOk);
            change();
            Passes(3);
            break;
        case ClockWait::LoadEnd:
            // The load holds the pump: the clock changes, and the server goes on, at its passes
            // for the window system.
            hooked.onProcessMessages = [&] {
                if (!session->Loading || !session->IsLoadConnectionUp()) return;
                if (++passes == 1) change();
                if (passes == 4 && !c.silentPastTheBound) Hold(c.wait, false);
            };
            session->Login("part", "secret");
            ASSERT_TRUE(PumpUntil([&] { return passes >= 4; }));
            break;
        case ClockWait::LogoutEnd:
            session->Logout();
            ASSERT_TRUE(PumpUntil([&] { return !Received("TD").empty(); }));
            change();
            Passes(3);
            break;
    }
    session->CollectErrors();
    if (c.silentPastTheBound) {
        EXPECT_EQ(hooked.Pending(), 0u);
        EXPECT_FALSE(session->IsConnected());
        EXPECT_FALSE(session->IsLoginInFlight());
        EXPECT_FALSE(session->IsLoggingOut());
        EXPECT_EQ(CountHolding(Log(), kLogoutClosedLine), c.wait == ClockWait::LogoutEnd ? 1u : 0u);
        return;
    }
    // Nothing ended meanwhile: the server goes on now (the load's went on at its passes), and
    // ends the wait as it does with the clock left alone.
    if (c.wait != ClockWait::LoadEnd) {
        EXPECT_TRUE(c.wait == ClockWait::LogoutEnd ? session->IsLoggingOut() : session->IsLoginInFlight());
        Hold(c.wait, false);
    }
    if (c.wait == ClockWait::LogoutEnd) {
        ASSERT_TRUE(PumpUntil([&] { return !session->IsLoggingOut(); }));
    } else {
        ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
        EXPECT_FALSE(session->Accounts.Records.empty());
        EXPECT_EQ(server->GetConnectionCount(), 1);
    }
    session->CollectErrors();
    for (const char* line : {kLogoutClosedLine, "did not answer the login", "The initial load did not end"})
        EXPECT_EQ(CountHolding(Log(), line), 0u) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ComputerClockChange,
    ::testing::Values(ClockChangeCase{"LoginAnswer_ClockSetForward", ClockWait::LoginAnswer, 2h, false},
                      ClockChangeCase{"LoadEnd_ClockSetForward", ClockWait::LoadEnd, 2h, false},
                      ClockChangeCase{"LogoutEnd_ClockSetForward", ClockWait::LogoutEnd, 2h, false},
                      ClockChangeCase{"LoginAnswer_ClockSetBack", ClockWait::LoginAnswer, -2h, true},
                      ClockChangeCase{"LogoutEnd_ClockSetBack", ClockWait::LogoutEnd, -2h, true}),
    [](const ::testing::TestParamInfo<ClockChangeCase>& info) { return std::string(info.param.name); });

// While the initial load holds the pump, it lets the window system in at its passes (its exposures
// painted, a box's keys, the main window's close) as often when the computer's clock is set back by
// hours meanwhile: the passes go on, and the load ends as the server ends it.
TEST_F(SessionFixture, TheLoadGoesOnLettingTheWindowSystemInWhenTheClockIsSetBack) {
    // A steady clock that moves a millisecond at each reading: the passes, due every so much of it,
    // come after so many readings however fast the machine reads, and the load's time-out of 2
    // seconds (its box, which the test does not expect) after 2,000.
    const auto steady = std::make_shared<int64_t>(int64_t{1'000'000} * 1'000'000'000);
    session->SteadyClock = [steady] { return *steady += 1'000'000; };
    session->LoadTimeout = 2;
    server->HoldEndOfLoad(true);
    HookedUi hooked;  // no box
    int passes = 0;
    hooked.onProcessMessages = [&] {
        if (!session->Loading) return;
        if (++passes == 1) ChangeComputerClock(-2h);
        if (passes == 4) server->HoldEndOfLoad(false);
    };
    ASSERT_TRUE(LogInNow());
    EXPECT_GE(passes, 4);
    EXPECT_FALSE(session->Accounts.Records.empty());
}

// The session's clock goes on while the computer sleeps (the lid closed for an hour), as the
// boot clock does, where the monotonic clock stops: a server silent since before the sleep is
// past the heartbeat time-out at the first tick after it, and a login or load that waited across
// it past its bound.
TEST(SessionClock, CountsTheTimeTheComputerSlept) {
    const auto boot = [] {
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    };
    const int64_t before = boot();
    const int64_t session = KVNEventManager::SteadyNanoseconds();
    const int64_t after = boot();
    EXPECT_LE(before, session);
    EXPECT_LE(session, after);
}
