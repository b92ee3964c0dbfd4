#pragma once
// A session over a running loopback test server: the settings file names the server's port, a
// scripted user interface answers every box and dialog (an unexpected one fails the test), and the
// session's process timer pumps as the main window's does, disabled while it runs. The login's and
// the load's bounds last as long as the test's waits (a test of their end sets its own).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SessionTestSupport.h"
#include "core/MGlobalTime.h"
#include "core/ProcessClock.h"
#include "guisupport/ScriptedUi.h"
#include "session/KVNEventManager.h"
#include "store/CommandHistory.h"
#include "store/TInterfaceView.h"
#include "support/ScopedEnvironment.h"
#include "support/TestWaits.h"
#include "testserver/TestServer.h"
#include "toolkit/Timer.h"

// A grid window holding a real view with one row, on the message router.
struct GridWindow {
    GridWindow(KVNEventManager& session, std::vector<ReceivedWindowMessage>& log) : window("grid", log) {
        record.SequenceNumber.SetValue(7);
        view.UpdateRow(&record);
        session.GridClients[window.Handle()] = GridClientData{ChildType::CommandHistory, &view, false};
    }
    CommandHistory record;
    TInterfaceView<CommandHistory> view;
    RecordingWindow window;
};

class SessionFixture : public ::testing::Test {
protected:
    // The server's heartbeat interval once a load ended.
    virtual std::chrono::milliseconds HeartbeatInterval() const { return std::chrono::milliseconds(10000); }
    // Whether the server serves a connection that has not logged in as any other (for tests that
    // play the server's part on a bare connection).
    virtual bool Lax() const { return false; }

    void SetUp() override {
        testserver::TestServer::Options options;
        options.heartbeatInterval = HeartbeatInterval();
        options.lax = Lax();
        server = std::make_unique<testserver::TestServer>(options);
        server->AddDemoUsers();
        ASSERT_TRUE(server->Start());
        settings.Write("[Config]\nHostNameList=127.0.0.1\nPortList=" + std::to_string(server->GetPort()) +
                       "\n");
        session = std::make_unique<KVNEventManager>();
        startBounds = {session->LoginTimeout, session->LoadTimeout};
        session->LoginTimeout = kProgramBoundSeconds;
        session->LoadTimeout = kProgramBoundSeconds;
        // The session's steady clock, which its bounds are measured on, runs as the machine's,
        // moved on by what the test moved it (MoveClock, MoveSteadyClock).
        session->SteadyClock = [this] { return KVNEventManager::SteadyNanoseconds() + steadyShift.count(); };
        processTimer.SetInterval(25);
        processTimer.onTimer = [this] {
            processTimer.SetEnabled(false);
            session->ProcessEvents();
            processTimer.SetEnabled(true);
        };
        session->ProcessTimer = &processTimer;
    }
    void TearDown() override {
        processTimer.SetEnabled(false);
        session.reset();
        server->Stop();
        if (movedClock) {
            movedClock.reset();
            MGlobalTime::Instance().Init();
        }
    }

    // Moves time on for the session by that time, for a test of a bound's end: its steady clock,
    // on which its bounds are measured, and the computer's clock with it. The bound ends at the
    // next pass, however long the machine took to get there, and never before it.
    void MoveClock(std::chrono::seconds by) {
        MoveSteadyClock(by);
        ChangeComputerClock(by);
    }
    // The computer's clock set forward (or back) by that time, as by hand or by the time service:
    // the framework's test clock, and so the event clock and every date-time the session reads,
    // moves; its steady clock does not.
    void ChangeComputerClock(std::chrono::seconds by) {
        if (!movedClock) movedClock = std::make_unique<ScopedEnvironment>();
        clockShift += by;
        movedClock->Set("VARN_EXEC_MODE", "TEST");
        movedClock->Set("VARN_DELTA_TIME_SECONDS", std::to_string(clockShift.count()).c_str());
        MGlobalTime::Instance().Init();
        ResetCurrentTimeCache();
    }
    // The session's steady clock alone moved on by that time.
    void MoveSteadyClock(std::chrono::nanoseconds by) { steadyShift += by; }

    // Pumps, as the process timer would, until done answers true or the wait ended; whether it did.
    // Without a wait, until the test's time for waits is out (TestWaits.h); a stop of the test's
    // waits ends it too.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds wait = TestWaitsLeft()) {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end || TestWaitsStopped()) return false;
            processTimer.SetEnabled(false);
            session->ProcessEvents();
        }
        return true;
    }
    // Pumps until the session's steady clock, which its own bounds are measured on, has passed
    // `time` since the call: the last pass saw that time pass, and handled what came meanwhile
    // and the bounds due by then. For a check that something does not happen within a time.
    void PumpForSteadyClock(std::chrono::milliseconds time) {
        const int64_t end =
            session->SteadyClock() + std::chrono::duration_cast<std::chrono::nanoseconds>(time).count();
        ASSERT_TRUE(PumpUntil([&] { return session->SteadyClock() >= end; }));
    }
    void ConnectNow() {
        server->RefuseConnections(false);
        session->ClientSocketEvent->SetActive(true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected() && server->GetOpenSessionCount() == 1; }));
    }
    // The connection drops under a logged-in session and stays down until the next login
    // (LogInNow, ConnectNow): the socket, which reconnects by itself once its retry period allows,
    // finds the server refusing, and the session stands as the main window finds it before its
    // connection check.
    void DropConnection() {
        server->RefuseConnections(true);
        server->DropConnections(false);
        ASSERT_TRUE(PumpUntil([&] { return !session->IsConnected(); }));
    }
    // The connection drops under a logged-in session, and the main window, having seen it, ends
    // the session as it does after its lost-connection box.
    void LoseConnection() {
        DropConnection();
        session->EndLostConnection();
    }
    // Logs in and pumps until the initial load ended; whether it did.
    bool LogInNow(const std::string& user = "part", const std::string& password = "secret") {
        server->RefuseConnections(false);
        session->Login(user, password);
        return PumpUntil([&] { return session->LoggedIn && !session->Loading; });
    }

    static std::vector<std::string> Texts(const GUIErrorDetailsVector& log, std::size_t from = 0) {
        std::vector<std::string> texts;
        for (std::size_t i = from; i < log.size(); ++i) texts.push_back(log[i].GetText());
        return texts;
    }
    static std::size_t CountHolding(const std::vector<std::string>& texts, const std::string& part) {
        std::size_t count = 0;
        for (const std::string& text : texts) count += text.find(part) != std::string::npos;
        return count;
    }
    std::vector<std::string> Log() const { return Texts(session->GetErrorDetails()); }
    // The messages of one type the server received, in order.
    std::vector<std::string> Received(const std::string& type) const {
        std::vector<std::string> messages;
        for (const testserver::Arrival& arrival : server->GetReceived())
            if (arrival.bytes.compare(0, 2, type) == 0) messages.push_back(arrival.bytes);
        return messages;
    }
    // Nothing of the session waits to be sent to the server, nor any command for its answer.
    ::testing::AssertionResult NothingUnsent() const {
        const uint32_t unsent = session->MessageQueue.GetCount() - session->MessageQueue.GetNextToSend();
        if (unsent == 0 && session->PendingCommands.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << unsent << " message(s) unsent, "
                                             << session->PendingCommands.size() << " command(s) pending";
    }
    // The messages queued for the server, in order.
    std::vector<std::string> Queued() {
        std::vector<std::string> messages;
        for (uint32_t i = 0; i < session->MessageQueue.GetCount(); ++i) {
            int length = 0;
            const char* data = session->MessageQueue.GetMessage(&length, i);
            messages.emplace_back(data, std::size_t(length));
        }
        return messages;
    }

    // The session's own login and load bounds, in seconds, before the test's were set.
    std::pair<uint32_t, uint32_t> startBounds;
    std::unique_ptr<ScopedEnvironment> movedClock;
    std::chrono::seconds clockShift{0};
    std::chrono::nanoseconds steadyShift{0};
    ScriptedUi ui;
    SettingsDirectory settings;
    std::unique_ptr<testserver::TestServer> server;
    std::unique_ptr<KVNEventManager> session;
    Timer processTimer;
};

// The session on a bare connection to a lax server, for tests that send the server's messages
// themselves (an acknowledgment, a load) without a login.
class BareConnection : public SessionFixture {
protected:
    bool Lax() const override { return true; }
};
