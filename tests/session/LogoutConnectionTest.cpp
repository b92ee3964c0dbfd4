// A logout ends its connection: its disconnection goes out on it and nothing follows there, and the
// connection ends at the server's acknowledgment, at its close, or, over a connection gone silent,
// at the client's bound. A login made before that end waits for it and opens the next connection
// with its user connection; the acknowledgment of the logout never refuses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "SessionFixture.h"
#include "testserver/ServerData.h"
#include "testserver/ServerMessages.h"

using namespace std::chrono_literals;

namespace {

const char kDisconnection[] = "TD    partTOK1";

// How the logout's connection ends, and when the next login is made.
enum class End { Acknowledged, ClosedByTheServer, Silent };
enum class LoginAt { AtOnce, Before30msPump, AfterTheDisconnection };

struct Case {
    const char* name;
    End end;
    LoginAt login;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class LogoutConnection : public SessionFixture {
protected:
    // The messages of each connection the server served, in the order the connections came.
    std::vector<std::vector<std::string>> Connections() const { return server->GetReceivedBySession(); }
    static std::size_t CountType(const std::vector<std::string>& messages, const std::string& type) {
        return std::size_t(std::count_if(messages.begin(), messages.end(), [&](const std::string& message) {
            return message.compare(0, 2, type) == 0;
        }));
    }
};

class LoginDuringTheLogout : public LogoutConnection, public ::testing::WithParamInterface<Case> {};

}  // namespace

// The logout's connection receives its disconnection last and no login after it; the login made
// before its end waits, Login off meanwhile, and once that connection ended, by whichever of its
// ends, opens the next connection with its user connection and loads, with no box.
TEST_P(LoginDuringTheLogout, WaitsForTheEndOfTheLogoutsConnection) {
    const Case& c = GetParam();
    // The server ends the logout's connection; over a silent connection its bound does, which passes
    // only once the test has taken its steps.
    session->LogoutTimeout = 60000;
    ASSERT_TRUE(LogInNow("part"));
    const bool held = c.end != End::Silent && c.login == LoginAt::AfterTheDisconnection;
    if (c.end == End::Silent) server->GoSilent();
    if (held) server->HoldDisconnection(true);

    session->Logout();
    switch (c.login) {
        case LoginAt::AtOnce:
            break;
        case LoginAt::Before30msPump:
            std::this_thread::sleep_for(30ms);
            break;
        case LoginAt::AfterTheDisconnection:
            ASSERT_TRUE(PumpUntil([&] { return !Received("TD").empty(); }));
            break;
    }
    EXPECT_TRUE(session->CanLogin());
    session->Login("psup", "secret");
    EXPECT_FALSE(session->CanLogin());
    EXPECT_TRUE(session->IsLoginInFlight());
    // The disconnection stays the last message for the logout's connection.
    EXPECT_EQ(Queued().back(), kDisconnection);
    if (held || c.end == End::Silent) {
        // Until the server or the bound ends it, the logout's connection lasts, and the login waits:
        // here for 200 ms as the session's clock tells them.
        PumpForSteadyClock(200ms);
        EXPECT_TRUE(session->IsConnected());
        EXPECT_EQ(Received("TC").size(), 1u);
        EXPECT_EQ(server->GetConnectionCount(), 1);
        EXPECT_FALSE(session->CanLogin());
    }
    if (held && c.end == End::Acknowledged) server->HoldDisconnection(false);
    if (c.end == End::ClosedByTheServer) server->DropConnections(false);
    // The bound passes now.
    if (c.end == End::Silent) session->LogoutDeadline = session->SteadyClock();

    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    EXPECT_EQ(session->UserName, "psup");
    EXPECT_TRUE(session->UserTypeA);
    const auto connections = Connections();
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[0].front().substr(0, 12), "TCL2    part");
    EXPECT_EQ(CountType(connections[0], "TC"), 1u);
    EXPECT_EQ(connections[0].back(), kDisconnection);
    EXPECT_EQ(CountType(connections[0], "TD"), 1u);
    EXPECT_EQ(connections[1].front().substr(0, 12), "TCL2    psup");
    EXPECT_EQ(CountType(connections[1], "TC"), 1u);
    session->CollectErrors();
    EXPECT_EQ(CountHolding(Log(), "The login waits for the end of the logout's connection"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, LoginDuringTheLogout,
    ::testing::Values(Case{"LoginAtOnce_Acknowledged", End::Acknowledged, LoginAt::AtOnce},
                      Case{"Login30msLaterBeforeThePump_Acknowledged", End::Acknowledged,
                           LoginAt::Before30msPump},
                      Case{"LoginAfterTheDisconnection_AcknowledgedLate", End::Acknowledged,
                           LoginAt::AfterTheDisconnection},
                      Case{"LoginAfterTheDisconnection_ClosedByTheServer", End::ClosedByTheServer,
                           LoginAt::AfterTheDisconnection},
                      Case{"LoginAtOnce_Silent", End::Silent, LoginAt::AtOnce},
                      Case{"LoginAfterTheDisconnection_Silent", End::Silent, LoginAt::AfterTheDisconnection}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Over a connection gone silent (no reset, no byte), the logout's connection is closed by the client
// once its bound passed, with a log line: the socket inactive, nothing left to send, and the server
// sees the connection close after the disconnection. No connection opens by itself; the next login
// opens a new one, login first.
TEST_F(LogoutConnection, ALogoutOverASilentConnectionEndsItWithinTheBound) {
    EXPECT_EQ(session->LogoutTimeout, 3000u);
    session->LogoutTimeout = 500;
    ASSERT_TRUE(LogInNow());
    server->GoSilent();
    // On the session's steady clock, which the bound is measured on: another clock may read a
    // hair less.
    const int64_t start = session->SteadyClock();
    session->Logout();
    ASSERT_TRUE(PumpUntil([&] { return session->ClientSocketEvent->GetActivity() == 0; }));
    EXPECT_GE(session->SteadyClock() - start, std::chrono::nanoseconds(500ms).count());
    EXPECT_FALSE(session->IsConnected());
    EXPECT_FALSE(session->IsLoggingOut());
    EXPECT_TRUE(NothingUnsent());
    EXPECT_TRUE(session->CanLogin());
    session->CollectErrors();
    EXPECT_EQ(CountHolding(Log(),
                           "[WARNING]The server did not end the logout's connection within 500 "
                           "milliseconds: the client closes it"),
              1u);
    ASSERT_TRUE(PumpUntil([&] { return server->GetOpenSessionCount() == 0; }));
    EXPECT_EQ(Connections().at(0).back(), kDisconnection);

    PumpForSteadyClock(300ms);
    EXPECT_EQ(server->GetConnectionCount(), 1);
    ASSERT_TRUE(LogInNow());
    const auto connections = Connections();
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[1].front().substr(0, 2), "TC");
}

// Until its end, the logout's connection brings nothing but the end: a heartbeat question and an
// account that the server sends after the disconnection, ahead of its acknowledgment, are dropped
// unread. The question is not answered (nor taken for a heartbeat), and the store the logout
// emptied stays empty.
TEST_F(LogoutConnection, OnlyTheAcknowledgmentIsReadFromTheLogoutsConnection) {
    session->LogoutTimeout = 60000;
    ASSERT_TRUE(LogInNow());
    ASSERT_FALSE(session->Accounts.Records.empty());
    server->HoldDisconnection(true);
    session->Logout();
    EXPECT_TRUE(session->Accounts.Records.empty());
    ASSERT_TRUE(PumpUntil([&] { return !Received("TD").empty(); }));

    // An account acknowledgment (KR, 417 bytes): account number at 49, AccountId at 352.
    std::string account = testserver::Header("KR", testserver::Digits(0, 8)) + std::string(393, ' ');
    account.replace(49, 6, "NW-101");
    account.replace(352, 4, "1001");
    server->SendRaw(testserver::MakeHeartbeatQuestion(900, "000009", "120000"));
    server->SendRaw(account);
    server->HoldDisconnection(false);
    ASSERT_TRUE(PumpUntil([&] { return !session->IsLoggingOut() && server->GetOpenSessionCount() == 0; }));

    EXPECT_EQ(Queued().back(), kDisconnection);
    EXPECT_EQ(session->LastHeartbeatTime, 0);
    const auto connections = Connections();
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(connections[0].back(), kDisconnection);
    EXPECT_TRUE(session->Accounts.Records.empty());
    EXPECT_TRUE(session->Accounts.ChangedKeys.empty());
}
