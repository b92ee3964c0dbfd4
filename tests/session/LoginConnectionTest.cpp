// The login against a server that is away, that never answers, that refuses it or that admits
// nothing before the login: an unanswered login ends in a box and is never sent later, one login
// at a time goes out and none on a live session, a refused login and a logout end their
// connection, and every new connection opens with the login, whatever the old one left behind.
#include <gtest/gtest.h>

#include <QPushButton>
#include <chrono>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "SessionFixture.h"
#include "SilentListener.h"
#include "brae/Brae_AD_AccountDelete.h"
#include "brae/Brae_PN_PositionEntry.h"
#include "brae/Brae_TC_UserConnection.h"
#include "grid/TModifyPasswordForm.h"
#include "testserver/ServerMessages.h"

using namespace std::chrono_literals;

namespace {

// The box of a login that a server took on a connection and never answered.
std::string UnansweredText(uint16_t port) {
    return "The server did not answer the login.\n\n127.0.0.1:" + std::to_string(port) +
           ": no answer within " + std::to_string(kProgramBoundSeconds) +
           " seconds\n\nPlease log in again later.";
}

const char kNotAcceptedText[] = "The server did not accept the login. Please log in again.";

// The session against a server that closes a connection on any message before its login, as the
// test server does, and that can be stopped and started again on the same port.
class StrictServer : public SessionFixture {
protected:
    // Nothing listens on the server's port until StartServerAgain.
    void StopServer() {
        port = server->GetPort();
        server->Stop();
    }
    void StartServerAgain() {
        testserver::TestServer::Options options;
        options.port = port;
        options.heartbeatInterval = HeartbeatInterval();
        server = std::make_unique<testserver::TestServer>(options);
        server->AddDemoUsers();
        ASSERT_TRUE(server->Start());
    }
    // The type of the first message of each connection the server served, in order.
    std::vector<std::string> FirstMessages() const {
        std::map<int, std::string> first;
        for (const testserver::Arrival& arrival : server->GetReceived())
            first.try_emplace(arrival.session, arrival.bytes.substr(0, 2));
        std::vector<std::string> types;
        for (const auto& [session, type] : first) types.push_back(type);
        return types;
    }
    static std::string HeartbeatQuestion(uint32_t number) {
        return testserver::MakeHeartbeatQuestion(number, "000009", "120000");
    }

    uint16_t port = 0;
};

}  // namespace

// With a server that takes the connection and never answers the login, the login ends once its
// time-out passed: the box, one line in the log, the socket inactive and nothing left to send. A
// server that comes up on the port later receives nothing; the user's next login reaches it.
TEST_F(StrictServer, ALoginTheServerNeverAnswersEndsInTheBoxAndIsNotSentLater) {
    StopServer();
    {
        SilentListener listener(port);
        ASSERT_TRUE(listener.IsListening());
        ui.ExpectBox("Server Connection", UnansweredText(port), BoxIcon::Error, BoxButtons::Ok, mrOk);
        session->Login("part", "secret");
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected() && NothingUnsent(); }));
        // No box while the time-out has not passed; the next pass after it shows it.
        EXPECT_EQ(ui.Pending(), 1u);
        MoveClock(std::chrono::seconds(kProgramBoundSeconds));
        ASSERT_TRUE(PumpUntil([&] { return ui.Pending() == 0; }));
        EXPECT_EQ(CountHolding(Log(), "[ERROR]The server did not answer the login within " +
                                          std::to_string(kProgramBoundSeconds) + " seconds"),
                  1u);
        EXPECT_FALSE(session->IsConnected());
        EXPECT_TRUE(NothingUnsent());
        EXPECT_EQ(session->LoginDeadline, 0);
        // The box once: the pump goes on without another, and the socket stays inactive.
        PumpUntil([] { return false; }, 300ms);
        EXPECT_EQ(session->ClientSocketEvent->GetActivity(), 0);
    }

    StartServerAgain();
    // Past the socket's spacing between connection attempts.
    PumpUntil([] { return false; }, 2500ms);
    EXPECT_EQ(server->GetConnectionCount(), 0);
    EXPECT_TRUE(server->GetReceived().empty());
    ASSERT_TRUE(LogInNow());
    EXPECT_EQ(Received("TC").size(), 1u);
}

// A server that takes the connection and the login, and then says nothing or sends half a frame and
// stops: once the login's time-out passed, the box names the server and says that it did not answer,
// rather than that it could not be reached. The client closes the connection, and the next login
// reaches a server that answers.
TEST_F(StrictServer, ALoginTakenAndNeverAnsweredNamesTheServerThatDidNotAnswer) {
    const std::string acknowledgment =
        testserver::FrameMessage(testserver::MakeConnectionAcknowledgment("TOK1", 1000, 30, false, 'P'));
    const struct {
        const char* name;
        std::string answer;
    } cases[] = {{"says nothing", ""}, {"half a frame", acknowledgment.substr(0, acknowledgment.size() / 2)}};
    StopServer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SilentListener listener(port);
        ASSERT_TRUE(listener.IsListening());
        ui.ExpectBox("Server Connection", UnansweredText(port), BoxIcon::Error, BoxButtons::Ok, mrOk);
        session->Login("part", "secret");
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected() && NothingUnsent(); }));
        EXPECT_EQ(listener.AcceptAndAnswer(88, c.answer).substr(4, 12), "TCL2    part");
        MoveClock(std::chrono::seconds(kProgramBoundSeconds));
        ASSERT_TRUE(PumpUntil([&] { return ui.Pending() == 0; }));
        EXPECT_FALSE(session->IsConnected());
        EXPECT_TRUE(listener.WaitForClientClose());
        EXPECT_TRUE(session->CanLogin());
    }
    StartServerAgain();
    ASSERT_TRUE(LogInNow());
}

// A login whose every server address fails ends at once, not at its time-out: the box names each
// address with the system's reason (its host alone for a host without an address, which is never
// connected to), the log says so in one line, the socket stops and nothing is left to send. The
// next login tries again.
TEST_F(StrictServer, ALoginWhoseEveryAddressFailsEndsAtOnceWithTheReasons) {
    StopServer();
    const std::string closed = "127.0.0.1:" + std::to_string(port);
    const std::string unknown = "no-such-host.invalid: Name or service not known";
    const std::string longHost(300, 'h');
    const struct {
        const char* name;
        std::string hosts;
        std::string ports;
        std::vector<std::string> reasons;
    } cases[] = {
        {"a closed port", "127.0.0.1", std::to_string(port), {closed + ": Connection refused"}},
        {"an unknown host", "no-such-host.invalid", "7001", {unknown}},
        {"both, in turn",
         "127.0.0.1,no-such-host.invalid",
         std::to_string(port) + ",7001",
         {closed + ": Connection refused", unknown}},
        {"a host name too long",
         longHost,
         "7001",
         {std::string(60, 'h') + "...: not looked up: a host name longer than 253 characters"}},
        {"a first address without a port",
         "127.0.0.1",
         "none",
         {"127.0.0.1: 'none' is no port from 1 to 65535"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.Write("[Config]\nHostNameList=" + c.hosts + "\nPortList=" + c.ports + "\n");
        std::string text = "The server could not be reached.\n";
        std::string line = "[ERROR]No server could be reached: the login is given up (";
        for (std::size_t i = 0; i < c.reasons.size(); ++i) {
            text += "\n" + c.reasons[i];
            line += (i ? "; " : "") + c.reasons[i];
        }
        ui.ExpectBox("Server Connection", text + "\n\nPlease log in again later.", BoxIcon::Error,
                     BoxButtons::Ok, mrOk);
        const std::size_t lines = CountHolding(Log(), line + ")");
        session->Login("part", "secret");
        ASSERT_TRUE(PumpUntil([&] { return ui.Pending() == 0; }));
        session->CollectErrors();
        EXPECT_EQ(CountHolding(Log(), line + ")"), lines + 1);
        EXPECT_EQ(session->LoginDeadline, 0);
        EXPECT_TRUE(NothingUnsent());
        EXPECT_EQ(session->ClientSocketEvent->GetActivity(), 0);
        EXPECT_TRUE(session->CanLogin());
    }
    EXPECT_EQ(CountHolding(Log(), "did not answer the login"), 0u);
}

// A server on the IPv6 loopback address, named as written in the settings, with or without the
// brackets of the command line's form: the login goes through, and the log names the server as
// the command line writes it.
TEST_F(StrictServer, ALoginReachesAServerOnIpv6) {
    testserver::TestServer::Options options;
    options.ipv6 = true;
    testserver::TestServer ipv6Server(options);
    ipv6Server.AddDemoUsers();
    if (!ipv6Server.Start()) GTEST_SKIP() << "this machine has no IPv6 loopback address";
    const std::string port6 = std::to_string(ipv6Server.GetPort());
    for (const char* host : {"::1", "[::1]"}) {
        SCOPED_TRACE(host);
        settings.Write("[Config]\nHostNameList=" + std::string(host) + "\nPortList=" + port6 + "\n");
        session->Login("part", "secret");
        ASSERT_TRUE(PumpUntil([&] { return session->LoggedIn && !session->Loading; }));
        session->CollectErrors();
        EXPECT_EQ(CountHolding(Log(), "User part logged in on [::1]:" + port6), 1u + (host[0] == '['))
            << testing::PrintToString(Log());
        session->Logout();
        ASSERT_TRUE(PumpUntil([&] { return !session->IsLoggingOut(); }));
    }
    EXPECT_EQ(ipv6Server.GetConnectionCount(), 2);
}

// The server's answers to a login that refuse it end the wait for its acknowledgment: the user
// sees one box, the server's notice (in the log too), or, when the server gave none, the session's. The
// time-out box comes only while a deadline is set; once, pumping past the login's time-out shows that none
// follows the notice.
TEST_F(StrictServer, AnAnswerThatRefusesTheLoginEndsTheWaitForIt) {
    StopServer();
    const std::string refusal = "Login refused: unknown user or wrong password";
    const std::string notice = testserver::MakeTechnicalError(refusal);
    const std::string disconnection = testserver::MakeDisconnection();
    const struct {
        const char* name;
        std::vector<std::string> answer;
        uint32_t timeout;
        const char* caption;
        std::string text;
        bool pumpPastTheTimeOut;
    } cases[] = {
        {"TE then TL", {notice, disconnection}, 1, "Connection Status", refusal, false},
        {"TE alone", {notice}, 1, "Connection Status", refusal, true},
        {"TL alone", {disconnection}, 1, "Server Connection", kNotAcceptedText, false},
        {"TL alone, no time-out", {disconnection}, 0, "Server Connection", kNotAcceptedText, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session->LoginTimeout = c.timeout;
        session->Login("part", "secret");
        ASSERT_NE(session->LoginDeadline, 0);
        ui.ExpectBox(c.caption, c.text, BoxIcon::Error, BoxButtons::Ok, mrOk);
        for (const std::string& message : c.answer)
            session->Dispatch(message.data(), int32_t(message.size()));
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_EQ(session->LoginDeadline, 0);
        if (c.pumpPastTheTimeOut) {
            // Past the time-out of 1 second: a box now would be one the scripted user does not expect.
            PumpUntil([] { return false; }, 1500ms);
            EXPECT_EQ(session->LoginDeadline, 0);
        }
    }
    session->CollectErrors();
    EXPECT_EQ(CountHolding(Log(), "did not answer the login"), 0u);
    // The log tells the refusal in the server's words, for support.
    EXPECT_EQ(CountHolding(Log(), "[WARNING]Login of user part refused by the server: " + refusal), 2u);
}

// A second login while the first one's user connection went out and waits for the server's
// answer is not sent, and Login is off meanwhile: the server would answer both on the one
// connection, and the initial load would run twice. Once the wait ended, Login is on again.
TEST_F(StrictServer, ASecondLoginWhileTheFirstWaitsForItsAnswerIsNotSent) {
    StopServer();
    SilentListener listener(port);
    ASSERT_TRUE(listener.IsListening());
    EXPECT_TRUE(session->CanLogin());
    session->Login("part", "secret");
    ASSERT_TRUE(PumpUntil([&] { return session->IsConnected() && NothingUnsent(); }));
    EXPECT_FALSE(session->CanLogin());
    const uint32_t queued = session->MessageQueue.GetCount();
    session->Login("psup", "secret");
    EXPECT_EQ(session->MessageQueue.GetCount(), queued);
    EXPECT_EQ(session->UserName, "part");
    session->CollectErrors();
    EXPECT_EQ(CountHolding(Log(), "[ERROR]A login waits for the server's answer: the new login is not sent"),
              1u);
    // One user connection of 80 bytes, framed, went out; the queue holds nothing after it.
    const std::string sent = listener.AcceptAndRead(88);
    EXPECT_EQ(sent.size(), 88u);
    EXPECT_EQ(sent.substr(4, 12), "TCL2    part");

    // The first login's time-out passes unanswered, on the connection the socket opened again after
    // the listener closed the first.
    ui.ExpectBox("Server Connection", UnansweredText(port), BoxIcon::Error, BoxButtons::Ok, mrOk);
    MoveClock(std::chrono::seconds(kProgramBoundSeconds));
    ASSERT_TRUE(PumpUntil([&] { return ui.Pending() == 0; }));
    EXPECT_TRUE(session->CanLogin());
}

// Two logins before the pump runs: Login is off from the first on, though its user connection has
// not gone out; the second is refused with a log line and the first keeps its credentials. One
// user connection, the first's, reaches the server, and one initial load follows.
TEST_F(StrictServer, TwoLoginsBeforeThePumpRunsGiveOneUserConnection) {
    EXPECT_TRUE(session->CanLogin());
    session->Login("part", "secret");
    EXPECT_FALSE(session->CanLogin());
    session->Login("psup", "secret");
    EXPECT_EQ(session->UserName, "part");
    ASSERT_EQ(session->MessageQueue.GetCount() - session->MessageQueue.GetNextToSend(), 1u);
    EXPECT_EQ(Queued().back().substr(0, 12), "TCL2    part");
    session->CollectErrors();
    EXPECT_EQ(CountHolding(Log(), "[ERROR]A login waits for the server's answer: the new login is not sent"),
              1u);

    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    PumpUntil([] { return false; }, 300ms);
    ASSERT_EQ(Received("TC").size(), 1u);
    EXPECT_EQ(Received("TC")[0].substr(0, 12), "TCL2    part");
    EXPECT_EQ(Received("TF").size(), 1u);
    EXPECT_TRUE(session->UserTypeP);
    EXPECT_FALSE(session->CanLogin());
}

// A login that waits for its server keeps its credentials: a second login meanwhile is refused,
// and the server receives the first, here mistyped and refused. It waits on a connection that a
// listener took and never answered, which then goes, and reaches the server that came up on the
// port meanwhile. Once it is answered, Login is possible again and the next login goes out.
TEST_F(StrictServer, ALoginWaitingForTheServerKeepsItsCredentials) {
    StopServer();
    auto listener = std::make_unique<SilentListener>(port);
    ASSERT_TRUE(listener->IsListening());
    session->Login("part", "mistyped");
    ASSERT_TRUE(PumpUntil([&] { return session->IsConnected() && NothingUnsent(); }));
    const std::string first = Queued().back();
    const uint32_t queued = session->MessageQueue.GetCount();
    session->Login("part", "secret");
    EXPECT_EQ(session->Password, "mistyped");
    EXPECT_EQ(session->MessageQueue.GetCount(), queued);

    ui.ExpectBox("Connection Status", "Login refused: unknown user or wrong password", BoxIcon::Error,
                 BoxButtons::Ok, mrOk);
    // The server is up before the connection the listener took goes: the login's next attempt
    // finds it.
    listener.reset();
    StartServerAgain();
    ASSERT_TRUE(PumpUntil([&] { return ui.Pending() == 0 && !session->IsConnected(); }));
    // The one login the server received is the first, made again for the new connection: its
    // user and fields, and the proof of its password for the time it was made at (bytes 24 to 29).
    const std::vector<std::string> logins = Received("TC");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].substr(0, 12), first.substr(0, 12));
    EXPECT_EQ(logins[0].substr(12, 8),
              Brae_TC_UserConnection::ComputePasswordDigest(logins[0].substr(24, 6), "mistyped"));
    EXPECT_EQ(logins[0].substr(20, 4), first.substr(20, 4));
    EXPECT_EQ(logins[0].substr(30), first.substr(30));
    EXPECT_TRUE(session->CanLogin());
    ASSERT_TRUE(LogInNow());
    EXPECT_EQ(Received("TC").size(), 2u);
}

// No login goes out on a live session, once its acknowledgment came: logged in and loaded, or
// with a password change that the server required and the user cancelled. The login is refused
// with a log line; no second acknowledgment, load or component notice follows.
TEST_F(StrictServer, NoLoginGoesOutAfterTheAcknowledgment) {
    server->AddUser("chg", testserver::ServerUser{"secret", "0123456789abcdef", 'P', 30, true});
    for (const bool changeRequired : {false, true}) {
        SCOPED_TRACE(changeRequired ? "a required password change cancelled" : "logged in and loaded");
        if (changeRequired) {
            ui.ExpectModal<TModifyPasswordForm>(
                [](TModifyPasswordForm& form) { form.Control<QPushButton>("CancelButton")->click(); });
            session->Login("chg", "secret");
            ASSERT_TRUE(PumpUntil([&] { return ui.Pending() == 0 && !session->Loading; }));
            ASSERT_TRUE(session->PasswordChangeRequired);
        } else {
            ASSERT_TRUE(LogInNow());
        }
        const std::size_t logins = Received("TC").size();
        const std::size_t notices = Received("TF").size();
        const std::size_t lines =
            CountHolding(Log(), "[ERROR]A session is logged in: the new login is not sent");
        const uint32_t queued = session->MessageQueue.GetCount();
        EXPECT_FALSE(session->CanLogin());
        session->Login("psup", "secret");
        EXPECT_EQ(session->MessageQueue.GetCount(), queued);
        EXPECT_EQ(session->LoginDeadline, 0);
        EXPECT_NE(session->UserName, "psup");
        session->CollectErrors();
        EXPECT_EQ(CountHolding(Log(), "[ERROR]A session is logged in: the new login is not sent"), lines + 1);
        PumpUntil([] { return false; }, 300ms);
        EXPECT_EQ(Received("TC").size(), logins);
        EXPECT_EQ(Received("TF").size(), notices);

        session->Logout();
        ASSERT_TRUE(PumpUntil([&] { return session->ClientSocketEvent->GetActivity() == 0; }));
    }
}

// A server that refuses the login with a technical error notice and keeps the connection open: one
// box, and the attempt ends as a disconnection ends it, the connection closed by the client and
// its socket inactive. No connection opens by itself; the next login opens its own, login first.
TEST_F(StrictServer, ALoginRefusedByANoticeEndsItsConnection) {
    StopServer();
    const std::string refusal = "Login refused: unknown user or wrong password";
    {
        SilentListener listener(port);
        ASSERT_TRUE(listener.IsListening());
        session->Login("part", "secret");
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected() && NothingUnsent(); }));
        ui.ExpectBox("Connection Status", refusal, BoxIcon::Error, BoxButtons::Ok, mrOk);
        const std::string sent =
            listener.AcceptAndAnswer(88, testserver::FrameMessage(testserver::MakeTechnicalError(refusal)));
        EXPECT_EQ(sent.substr(4, 12), "TCL2    part");
        ASSERT_TRUE(PumpUntil([&] { return ui.Pending() == 0; }));
        EXPECT_FALSE(session->IsConnected());
        EXPECT_TRUE(PumpUntil([&] { return session->ClientSocketEvent->GetActivity() == 0; }));
        EXPECT_TRUE(NothingUnsent());
        EXPECT_EQ(session->LoginDeadline, 0);
        EXPECT_TRUE(session->CanLogin());
        EXPECT_TRUE(listener.WaitForClientClose());
    }

    StartServerAgain();
    // Past the socket's spacing between connection attempts.
    PumpUntil([] { return false; }, 2500ms);
    EXPECT_EQ(server->GetConnectionCount(), 0);
    ASSERT_TRUE(LogInNow());
    EXPECT_EQ(FirstMessages(), std::vector<std::string>{"TC"});
}

// A logout ends its connection. Asked for after the connection went and before the loss was acted
// on, it sends nothing; asked for on a live connection that the server then closes without its
// acknowledgment, it sends its disconnection. Either way the socket stays inactive: no connection
// opens by itself, and the next login's opens with the login.
TEST_F(StrictServer, ALogoutLeavesNoConnectionUntilTheNextLogin) {
    ASSERT_TRUE(LogInNow());
    {
        SCOPED_TRACE("the connection lost before the logout");
        StopServer();
        ASSERT_TRUE(PumpUntil([&] { return !session->IsConnected(); }));
        ASSERT_TRUE(session->LoggedIn);
        session->Logout();
        EXPECT_TRUE(NothingUnsent());
        EXPECT_EQ(session->ClientSocketEvent->GetActivity(), 0);
        StartServerAgain();
        // Past the socket's spacing between connection attempts.
        PumpUntil([] { return false; }, 2500ms);
        EXPECT_EQ(server->GetConnectionCount(), 0);
        ASSERT_TRUE(LogInNow());
        EXPECT_EQ(FirstMessages(), std::vector<std::string>{"TC"});
    }
    {
        SCOPED_TRACE("the server closes the connection after the logout without its acknowledgment");
        // Closed by the server before the client read anything of it: the logout still sees a live
        // connection.
        server->DropConnections(false);
        const auto end = TestWaitsEnd();
        while (server->GetOpenSessionCount() != 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(5ms);
        ASSERT_EQ(server->GetOpenSessionCount(), 0);
        session->Logout();
        EXPECT_EQ(Queued().back(), "TD    partTOK1");
        PumpUntil([] { return false; }, 2500ms);
        EXPECT_FALSE(session->IsConnected());
        EXPECT_EQ(session->ClientSocketEvent->GetActivity(), 0);
        EXPECT_EQ(server->GetConnectionCount(), 1);
        ASSERT_TRUE(LogInNow());
        EXPECT_EQ(FirstMessages(), (std::vector<std::string>{"TC", "TC"}));
    }
}

// The server's disconnection is handled before the pump hands out the record of the connection's
// end: a heartbeat answered and a login made in between are both queued after the connection went.
// The login drops the answer queued before it, survives the record of the end, and opens the next
// connection.
TEST_F(StrictServer, ALoginMadeBeforeTheDisconnectionRecordOpensTheNextConnection) {
    ASSERT_TRUE(LogInNow());
    const std::string disconnection = "TL" + std::string(22, ' ');
    session->Dispatch(disconnection.data(), int32_t(disconnection.size()));
    ASSERT_FALSE(session->IsConnected());
    const std::string question = HeartbeatQuestion(900);
    session->Dispatch(question.data(), int32_t(question.size()));
    session->Login("part", "secret");
    const std::string login = Queued().back();
    ASSERT_EQ(session->MessageQueue.GetCount() - session->MessageQueue.GetNextToSend(), 1u);

    ASSERT_TRUE(PumpUntil([&] { return Received("TF").size() == 2 && session->IsReady(); }));
    EXPECT_EQ(server->GetConnectionCount(), 2);
    EXPECT_EQ(FirstMessages(), (std::vector<std::string>{"TC", "TC"}));
    EXPECT_EQ(Received("TC").back(), login);
    for (const std::string& answer : Received("TI")) EXPECT_NE(answer.substr(2, 8), "00000900");
}

// A connection that goes down takes what it left unsent: two commands queued and not yet pumped
// are gone once the socket disconnects, so that no later connection opens with them.
TEST_F(StrictServer, ADisconnectedSocketLeavesNothingToSend) {
    ASSERT_TRUE(LogInNow());
    ASSERT_TRUE(NothingUnsent());
    for (const char* account : {"NW-100", "NW-101"}) {
        Brae_AD_AccountDelete message;
        message.AccountNumber.SetText(account);
        ASSERT_TRUE(session->SendCommand(
            message, {EnumActionType::Delete, EnumBusinessItemType::Account, "Delete", false}));
    }
    ASSERT_EQ(session->MessageQueue.GetCount() - session->MessageQueue.GetNextToSend(), 2u);
    session->ClientSocketEvent->Disconnect();
    EXPECT_FALSE(session->IsConnected());
    EXPECT_EQ(session->MessageQueue.GetNextToSend(), session->MessageQueue.GetCount());
}

namespace {

// The two ways a session ends without the user: the connection is lost (and the main window
// resets the session), or the server sends its disconnection.
enum class WayOut { LostConnection, ServersDisconnection };

class OutOfTheSession : public StrictServer, public ::testing::WithParamInterface<WayOut> {
protected:
    // A position entry as the position screen confirms it; whether the session took it.
    bool ConfirmPosition() {
        Brae_PN_PositionEntry entry;
        entry.ReportDate.SetText(testserver::TestServer::ReportableDates(std::time(nullptr))[0].c_str(), 8);
        entry.AccountNumber.SetText("NW-101");
        entry.Group.SetText("OP");
        entry.Instrument.SetText("ABC1");
        entry.LongQuantity.SetText("00000003", 8);
        return session->SendCommand(
            entry, {EnumActionType::Add, EnumBusinessItemType::Position, "New position", false});
    }
};

}  // namespace

// Out of a session, a record confirmed is refused and nothing of it waits to be sent or for an
// answer; the socket stays stopped, so a server that comes back sees no connection; the user's
// login opens the next one, with the login first, and a record confirmed then is answered.
TEST_P(OutOfTheSession, NothingLeavesTheClientUntilTheNextLogin) {
    ASSERT_TRUE(LogInNow());
    if (GetParam() == WayOut::LostConnection) {
        StopServer();
        ASSERT_TRUE(PumpUntil([&] { return !session->IsConnected(); }));
        session->EndLostConnection();
    } else {
        server->SendDisconnection();
        ASSERT_TRUE(PumpUntil([&] { return !session->IsConnected(); }));
        StopServer();
    }
    ASSERT_FALSE(session->LoggedIn);
    EXPECT_FALSE(ConfirmPosition());
    EXPECT_TRUE(NothingUnsent());
    session->CollectErrors();
    EXPECT_EQ(
        CountHolding(Log(), "[ERROR]Command not sent, no session is logged in and loaded: PN (Add Position)"),
        1u);

    StartServerAgain();
    // Past the socket's spacing between connection attempts.
    PumpUntil([] { return false; }, 2500ms);
    EXPECT_EQ(server->GetConnectionCount(), 0);

    ASSERT_TRUE(LogInNow());
    EXPECT_TRUE(ConfirmPosition());
    ASSERT_TRUE(PumpUntil([&] { return session->PendingCommands.empty(); }));
    EXPECT_EQ(Received("PN").size(), 1u);
    EXPECT_EQ(FirstMessages(), std::vector<std::string>{"TC"});
    EXPECT_EQ(server->GetOpenSessionCount(), 1);
    EXPECT_TRUE(session->IsReady());
}

INSTANTIATE_TEST_SUITE_P(WaysOut, OutOfTheSession,
                         ::testing::Values(WayOut::LostConnection, WayOut::ServersDisconnection),
                         [](const ::testing::TestParamInfo<WayOut>& info) {
                             return info.param == WayOut::LostConnection ? "LostConnection"
                                                                         : "ServersDisconnection";
                         });

namespace {

enum class Fault { LostDuringHeartbeats, BadFrameInTheLoad, LoadTimeout };

class ConnectionFault : public StrictServer, public ::testing::WithParamInterface<Fault> {};

}  // namespace

// Answers to messages read on a connection that has gone (heartbeat responses) never go out on
// the next one: each relogin opens its connection with the login, which the server admits, and
// the session logs in again; by itself when it was logged in or loading, as the user does after
// the load's time-out.
TEST_P(ConnectionFault, ARelogInOpensItsConnectionWithTheLogin) {
    switch (GetParam()) {
        case Fault::LostDuringHeartbeats: {
            ASSERT_TRUE(LogInNow());
            server->StopHeartbeats(true);
            // Heartbeat questions read together with the end of the connection: the answers to the
            // later ones are made once the connection is gone.
            for (uint32_t number = 100; number < 105; ++number) server->SendRaw(HeartbeatQuestion(number));
            server->DropConnections(false);
            const auto end = TestWaitsEnd();
            while (server->GetOpenSessionCount() != 0 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(5ms);
            ASSERT_EQ(server->GetOpenSessionCount(), 0);
            server->StopHeartbeats(false);
            break;
        }
        case Fault::BadFrameInTheLoad: {
            server->HoldEndOfLoad(true);
            // Once the load is under way, a heartbeat question and, in the same piece, a frame
            // whose length no frame may have.
            std::thread fault([this] {
                if (server->WaitForReceived(2, TestWaitsLeft()))
                    server->SendBytes(testserver::FrameMessage(HeartbeatQuestion(100)) +
                                      std::string("\x00\x00\x01\x00", 4));
            });
            session->Login("part", "secret");
            const bool lost = PumpUntil([&] { return !Received("TF").empty() && !session->IsConnected(); });
            fault.join();
            ASSERT_TRUE(lost);
            EXPECT_EQ(Received("TF").size(), 1u);
            server->HoldEndOfLoad(false);
            break;
        }
        case Fault::LoadTimeout:
            session->LoadTimeout = 1;
            server->HoldEndOfLoad(true);
            ui.ExpectBox("Server Connection", "The initial load did not end. You will be logged out.",
                         BoxIcon::Error, BoxButtons::Ok, mrOk);
            session->Login("part", "secret");
            ASSERT_TRUE(PumpUntil([&] { return ui.Pending() == 0; }));
            server->HoldEndOfLoad(false);
            session->LoadTimeout = kProgramBoundSeconds;
            session->Login("part", "secret");
            break;
    }
    // The second component notice answers the second acknowledgment; that load then ends.
    ASSERT_TRUE(PumpUntil([&] { return Received("TF").size() == 2 && session->IsReady(); }))
        << "connections " << server->GetConnectionCount();
    EXPECT_EQ(server->GetConnectionCount(), 2);
    EXPECT_EQ(FirstMessages(), (std::vector<std::string>{"TC", "TC"}));
    EXPECT_EQ(server->GetOpenSessionCount(), 1);
    EXPECT_FALSE(session->Accounts.Records.empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, ConnectionFault,
                         ::testing::Values(Fault::LostDuringHeartbeats, Fault::BadFrameInTheLoad,
                                           Fault::LoadTimeout),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             switch (info.param) {
                                 case Fault::LostDuringHeartbeats:
                                     return "LostDuringHeartbeats";
                                 case Fault::BadFrameInTheLoad:
                                     return "BadFrameInTheLoad";
                                 case Fault::LoadTimeout:
                                     return "LoadTimeout";
                             }
                             return "";
                         });
