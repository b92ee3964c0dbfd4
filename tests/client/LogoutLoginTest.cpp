// Logout and a login typed right after it at the main window, by keys: Ctrl+F9, then F9 and the
// credentials, while the logout's connection has not ended. The login waits for that end, however
// it comes (the server's acknowledgment, at once or late, its close, or the client's bound over a
// connection gone silent), and logs in on the next connection with no box; nothing follows the
// disconnection on the logout's connection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "LoginKeys.h"
#include "MainFormFixture.h"
#include "grid/TLoginForm.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ScriptedUi.h"
#include "toolkit/Action.h"
#include "toolkit/ActionList.h"

using namespace std::chrono_literals;

namespace {

// How the logout's connection ends.
enum class End { Acknowledged, AcknowledgedLate, ClosedByTheServer, Silent };

struct LogoutLoginCase {
    const char* name;
    End end;
};

void PrintTo(const LogoutLoginCase& c, std::ostream* out) {
    *out << c.name;
}

struct LogoutThenLogin : LoggedInForm, ::testing::WithParamInterface<LogoutLoginCase> {
    // The main window shown and active, to take keys.
    QWindow* ShowActive() {
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
        return form->windowHandle();
    }
    // The messages of each connection the server served, in the order the connections came.
    std::vector<std::vector<std::string>> Connections() const { return server->GetReceivedBySession(); }
    static std::size_t CountType(const std::vector<std::string>& messages, const std::string& type) {
        return std::size_t(std::count_if(messages.begin(), messages.end(), [&](const std::string& message) {
            return message.compare(0, 2, type) == 0;
        }));
    }
};

}  // namespace

TEST_P(LogoutThenLogin, TheLoginWaitsForTheLogoutsConnectionAndLogsInOnTheNext) {
    const LogoutLoginCase& c = GetParam();
    Start("");
    ASSERT_TRUE(LogInAndWait("part"));
    KVNEventManager& session = form->Session();
    const bool held = c.end == End::AcknowledgedLate || c.end == End::ClosedByTheServer;
    // The server ends the logout's connection; over a silent connection its bound does, which passes
    // only once the user has logged in.
    session.LogoutTimeout = 60000;
    QWindow* main = ShowActive();
    if (held) server->HoldDisconnection(true);
    if (c.end == End::Silent) server->GoSilent();
    ScriptedUi ui;  // no box but the login dialog

    ActionList::UpdateAll();  // the idle pass before the user's key
    PlatformKey(main, Qt::Key_F9, Qt::ControlModifier);
    ASSERT_FALSE(session.LoggedIn);
    // At once the user types ahead; otherwise the disconnection reached the server first.
    if (c.end != End::Acknowledged) {
        ASSERT_TRUE(RunUntil([&] { return CountArrived(*server, "TD") == 1; }));
    }
    ActionList::UpdateAll();
    ui.ExpectModal<TLoginForm>([](TLoginForm& login) { TypeLogin(login, "psup"); });
    PlatformKey(main, Qt::Key_F9);
    ASSERT_EQ(ui.Pending(), 0u);
    EXPECT_TRUE(session.IsLoginInFlight());
    ActionList::UpdateAll();
    EXPECT_FALSE(form->LoginAction->Enabled());
    if (held || c.end == End::Silent) {
        // Until the server or the bound ends it, the logout's connection lasts, and the login waits.
        RunFor(200ms);
        EXPECT_TRUE(session.IsConnected());
        EXPECT_EQ(server->GetConnectionCount(), 1);
        EXPECT_EQ(CountArrived(*server, "TC"), 1u);
    }
    if (c.end == End::AcknowledgedLate) server->HoldDisconnection(false);
    if (c.end == End::ClosedByTheServer) server->DropConnections(false);
    // The bound passes now.
    if (c.end == End::Silent) session.LogoutDeadline = session.SteadyClock();

    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(session.UserName, "psup");
    const auto connections = Connections();
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(CountType(connections[0], "TC"), 1u);
    EXPECT_EQ(connections[0].back(), "TD    partTOK1");
    EXPECT_EQ(connections[1].front().substr(0, 12), "TCL2    psup");
    EXPECT_EQ(CountType(connections[1], "TC"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ends, LogoutThenLogin,
                         ::testing::Values(LogoutLoginCase{"AcknowledgedAtOnce", End::Acknowledged},
                                           LogoutLoginCase{"AcknowledgedLate", End::AcknowledgedLate},
                                           LogoutLoginCase{"ClosedByTheServer", End::ClosedByTheServer},
                                           LogoutLoginCase{"OverAConnectionGoneSilent", End::Silent}),
                         [](const ::testing::TestParamInfo<LogoutLoginCase>& info) {
                             return std::string(info.param.name);
                         });
