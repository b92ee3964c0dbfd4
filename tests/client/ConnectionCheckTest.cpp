#include <gtest/gtest.h>

#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ClientTestSupport.h"
#include "client/TMainForm.h"
#include "core/MGlobalTime.h"
#include "grid/TitleManager.h"
#include "guisupport/HookedUi.h"
#include "guisupport/ScriptedUi.h"
#include "support/PlainTestClock.h"
#include "support/ScopedEnvironment.h"
#include "support/TestWaits.h"
#include "testserver/TestServer.h"

using namespace std::chrono_literals;

namespace {

const char kLostText[] = "Lost connection. You will be logged out.";

// A main window whose session is connected to a test server, its timers stopped so that the test
// runs the ticks.
struct ConnectedForm : ::testing::Test {
    ConnectedForm() {
        testserver::TestServer::Options options;
        options.heartbeatInterval = 3600s;
        server = std::make_unique<testserver::TestServer>(options);
        server->AddDemoUsers();
        EXPECT_TRUE(server->Start());
        environment.WriteSettings(
            "[Config]\nHostNameList=127.0.0.1\nPortList=" + std::to_string(server->GetPort()) + "\n");
        form = std::make_unique<TMainForm>();
        // The login's bound lasts as long as the test's waits: it cannot end first.
        form->Session().LoginTimeout = kProgramBoundSeconds;
        form->Session().SetConnectionSpacing(kTestConnectionSpacing);
        form->ProcessTimer().SetEnabled(false);
        form->ProcessMessagesTimer().SetEnabled(false);
        form->Session().ClientSocketEvent->SetActive(true);
        EXPECT_TRUE(
            TickUntil([&] { return form->Session().IsConnected() && server->GetOpenSessionCount() == 1; }));
    }
    ~ConnectedForm() override {
        form.reset();
        server->Stop();
    }
    // The server drops the connection and takes no new one: the socket, which reconnects by itself
    // once its retry period allows, leaves the loss to the main window's connection check.
    void DropConnection() {
        server->RefuseConnections(true);
        server->DropConnections(false);
    }
    // Runs process timer ticks until done answers true or the wait ended; whether it did. Without a
    // wait, until the test's time for waits is out.
    bool TickUntil(const std::function<bool()>& done, std::chrono::milliseconds wait = TestWaitsLeft()) {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end || !form) return false;
            form->ProcessTimerTimer();
        }
        return true;
    }
    // The state the session has after a login with the user type letter's flags (the server's
    // acknowledgment also cleared the socket's has-connected flag, and took the connection as the
    // session's).
    void MarkReady(bool participant, bool supervisor) {
        KVNEventManager& session = form->Session();
        session.ClientSocketEvent->ClearHasConnected();
        session.LoadConnection = session.ClientSocketEvent->GetConnectionCount();
        session.LoggedIn = true;
        session.Loading = false;
        session.UserTypeP = participant;
        session.UserTypeM = supervisor;
    }

    ClientEnvironment environment;
    std::unique_ptr<testserver::TestServer> server;
    std::unique_ptr<TMainForm> form;
};

// The computer's clock set forward or back by a number of seconds, for the rest of one test: the
// framework clock (and so the session's) moves with it, as after a change by hand or by the time
// service. Put back afterwards.
class ComputerClockChange {
public:
    explicit ComputerClockChange(int64_t seconds) : environment_(std::make_unique<ScopedEnvironment>()) {
        environment_->Set("VARN_EXEC_MODE", "TEST");
        environment_->Set("VARN_DELTA_TIME_SECONDS", std::to_string(seconds).c_str());
        MGlobalTime::Instance().Init();
    }
    ~ComputerClockChange() {
        environment_.reset();
        MGlobalTime::Instance().Init();
    }
    ComputerClockChange(const ComputerClockChange&) = delete;
    ComputerClockChange& operator=(const ComputerClockChange&) = delete;

private:
    std::unique_ptr<ScopedEnvironment> environment_;
};

}  // namespace

// A live session whose server asks its heartbeats stays logged in when the computer's clock is set
// forward or back by hours: the silence since the last question has not grown by the step.
TEST_F(ConnectedForm, AChangeOfTheComputersClockLeavesALiveSessionLoggedIn) {
    form->Session().Login("part", "secret");
    ASSERT_TRUE(TickUntil([&] { return form->Session().IsReady(); }));
    ASSERT_NE(form->Session().LastHeartbeatTime, 0);
    ASSERT_EQ(form->Session().HeartbeatTimeout, 300u);
    ScriptedUi ui;  // expects no box
    for (const int64_t seconds : {2 * 3600, -2 * 3600}) {
        const ComputerClockChange change(seconds);
        for (int i = 0; i < 3; ++i) form->ProcessTimerTimer();
        EXPECT_TRUE(form->Session().LoggedIn) << seconds;
        EXPECT_FALSE(form->ReloadWorkspace()) << seconds;
    }
}

// A server that falls silent is found lost once the heartbeat time-out has passed, although the
// computer's clock was set back meanwhile and shows an earlier time than the last question's.
TEST_F(ConnectedForm, ASilentServerIsLostAfterTheTimeOutThoughTheComputersClockWasSetBack) {
    constexpr int64_t second = 1'000'000'000;
    int64_t steady = 1'000'000 * second;
    form->Session().SteadyClock = [&] { return steady; };
    form->Session().Login("part", "secret");
    ASSERT_TRUE(TickUntil([&] { return form->Session().IsReady(); }));
    ASSERT_EQ(form->Session().LastHeartbeatTime, steady);
    const ComputerClockChange change(-2 * 3600);
    steady += 300 * second;  // the time-out itself: still live
    form->ProcessTimerTimer();
    EXPECT_TRUE(form->Session().LoggedIn);
    HookedUi ui;
    bool boxShown = false;
    ui.inBox = [&](const std::string&) { boxShown = true; };
    ui.ExpectBox("Server Connection", kLostText, BoxIcon::Error, BoxButtons::Ok, mrOk);
    steady += second;
    form->ProcessTimerTimer();
    EXPECT_TRUE(boxShown);
    EXPECT_FALSE(form->Session().LoggedIn);
    EXPECT_TRUE(form->ReloadWorkspace());
}

// The check follows every tick, the pump's turn too: the load ends inside a pump turn, and the
// workspace starts right after it.
TEST_F(ConnectedForm, WorkspaceIsStartedOnceAtTheFirstTickOfAReadySession) {
    form->ProcessTimerTimer();
    EXPECT_EQ(form->Workspace().GetTitleManager(ChildType::Accounts), nullptr);
    MarkReady(true, false);
    EXPECT_TRUE(form->ReloadWorkspace());
    form->ProcessTimerTimer();
    // Built for a participant who is no supervisor.
    const TitleManager* accounts = form->Workspace().GetTitleManager(ChildType::Accounts);
    ASSERT_NE(accounts, nullptr);
    EXPECT_EQ(accounts->GetTitleMap().count("FirmUnitMember"), 0u);
    EXPECT_EQ(accounts->GetTitleMap().count("AccountId"), 0u);
    EXPECT_FALSE(form->ReloadWorkspace());
    EXPECT_EQ(form->windowTitle().toStdString(), "Korvane - Workspace: Not defined");
    for (int i = 0; i < 4; ++i) form->ProcessTimerTimer();
    EXPECT_EQ(form->Workspace().GetTitleManager(ChildType::Accounts), accounts);
    EXPECT_EQ(form->Workspace().RetiredTitleManagers(), 0u);
}

TEST_F(ConnectedForm, WorkspaceGetsTheSupervisorsRights) {
    MarkReady(false, true);
    form->ProcessTimerTimer();
    const TitleManager* accounts = form->Workspace().GetTitleManager(ChildType::Accounts);
    ASSERT_NE(accounts, nullptr);
    EXPECT_NE(accounts->GetTitleMap().count("FirmUnitMember"), 0u);
    EXPECT_NE(accounts->GetTitleMap().count("AccountId"), 0u);
}

TEST_F(ConnectedForm, DroppedConnectionShowsTheBoxWithTheTimerStoppedAndSetsTheReloadFlag) {
    MarkReady(true, false);
    form->ProcessTimerTimer();
    form->ProcessTimerTimer();
    ASSERT_FALSE(form->ReloadWorkspace());
    HookedUi ui;
    bool boxShown = false;
    bool timerEnabledInBox = true;
    ui.inBox = [&](const std::string&) {
        boxShown = true;
        timerEnabledInBox = form->ProcessTimer().Enabled();
    };
    ui.ExpectBox("Server Connection", kLostText, BoxIcon::Error, BoxButtons::Ok, mrOk);
    DropConnection();
    ASSERT_TRUE(TickUntil([&] { return boxShown; }));
    EXPECT_FALSE(timerEnabledInBox);
    EXPECT_TRUE(form->ReloadWorkspace());
    EXPECT_TRUE(form->ProcessTimer().Enabled());
}

// A connection that drops part-way through the initial load and cannot be made again: the load
// ends, the lost-connection box shows and the session resets with the socket stopped, so that no
// connection opens without a login; the user's next login connects anew. (The login goes out on
// the connection already open; the server takes no other until that next login, so that the
// socket cannot reconnect first however long the load took.)
TEST_F(ConnectedForm, AConnectionLostDuringTheLoadShowsTheBoxAndTheUserLogsInAgain) {
    HookedUi ui;
    bool boxShown = false;
    ui.inBox = [&](const std::string&) { boxShown = true; };
    ui.ExpectBox("Server Connection", kLostText, BoxIcon::Error, BoxButtons::Ok, mrOk);
    server->DropDuringLoad(3);
    server->RefuseConnections(true);
    form->Session().Login("part", "secret");
    ASSERT_TRUE(TickUntil([&] { return boxShown; }));
    server->RefuseConnections(false);
    EXPECT_FALSE(form->Session().LoggedIn);
    EXPECT_FALSE(form->Session().Loading);
    EXPECT_EQ(form->Session().ClientSocketEvent->GetActivity(), 0);
    EXPECT_EQ(form->Session().MessageQueue.GetNextToSend(), form->Session().MessageQueue.GetCount());
    form->Session().Login("part", "secret");
    ASSERT_TRUE(TickUntil([&] { return form->Session().IsReady(); }));
    EXPECT_EQ(server->GetConnectionCount(), 2);
}

TEST_F(ConnectedForm, NothingIsCheckedBeforeLogin) {
    ScriptedUi ui;  // expects no box
    DropConnection();
    ASSERT_TRUE(TickUntil([&] { return !form->Session().IsConnected(); }));
    for (int i = 0; i < 4; ++i) form->ProcessTimerTimer();
}

// While a password change is pending the session is connected but not logged in; a lost
// connection must be noticed all the same.
TEST_F(ConnectedForm, LostConnectionIsNoticedWhileAPasswordChangeIsPending) {
    form->Session().PasswordChangeRequired = true;
    HookedUi ui;
    bool boxShown = false;
    ui.inBox = [&](const std::string&) { boxShown = true; };
    ui.ExpectBox("Server Connection", kLostText, BoxIcon::Error, BoxButtons::Ok, mrOk);
    DropConnection();
    ASSERT_TRUE(TickUntil([&] { return boxShown; }));
    EXPECT_TRUE(form->ReloadWorkspace());
}

// Timers keep running inside modal loops: the window may be gone when the box returns.
TEST_F(ConnectedForm, WindowFreedWhileTheBoxIsUpIsNotTouchedAfterwards) {
    MarkReady(true, false);
    HookedUi ui;
    QPointer<TMainForm> watched = form.get();
    ui.inBox = [&](const std::string&) { form.reset(); };
    ui.ExpectBox("Server Connection", kLostText, BoxIcon::Error, BoxButtons::Ok, mrOk);
    DropConnection();
    TMainForm* raw = form.get();
    const auto end = TestWaitsEnd();
    while (watched && std::chrono::steady_clock::now() < end) raw->ProcessTimerTimer();
    EXPECT_TRUE(watched.isNull());
}

// What waits in the outgoing queue of a logged-in session when the window closes leaves before
// the session shuts down.
TEST_F(ConnectedForm, ClosingFlushesTheOutgoingQueueBeforeTheSessionShutsDown) {
    MarkReady(true, false);
    const std::string disconnection = "TD    partTOK1";
    form->Session().MessageQueue.AddString(disconnection);
    form->FormClose();
    EXPECT_TRUE(form->Session().IsClosing());
    ASSERT_TRUE(server->WaitForReceived(1, TestWaitsLeft()));
    bool arrived = false;
    for (const testserver::Arrival& arrival : server->GetReceived())
        arrived |= arrival.bytes == disconnection;
    EXPECT_TRUE(arrived);
}

// A close does not wait for a server that is gone: what it cannot send stays unsent, and the
// window closes (a close that waited for it would hang here until the test's watchdog).
TEST_F(ConnectedForm, ClosingDoesNotWaitForAServerThatIsGone) {
    server->Stop();  // nothing reads: the queue cannot empty when the connection is gone
    form->Session().MessageQueue.AddString(std::string(1000, 'K'));
    form->FormClose();
    EXPECT_TRUE(form->Session().IsClosing());
    EXPECT_FALSE(form->Session().IsConnected());
}
