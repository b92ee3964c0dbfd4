// A day of logins at one main window, as a user at the keyboard makes them: F9 and the
// credentials, the default workspace's windows of every kind opened by the load, then Ctrl+F9, or a
// lost connection whose box is answered by Return. What one such round leaves behind in the
// session's and the workspace's registries, the next rounds leave as well: nothing of a session
// that ended is kept for good. Real modal loops, keys through the platform's key path, the
// loopback test server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "ClientTestSupport.h"
#include "KeyScript.h"
#include "MainFormFixture.h"
#include "OpenDataWindows.h"
#include "TopWindow.h"
#include "client/KVNWorkspaceManager.h"
#include "client/TMainForm.h"
#include "grid/TLoginForm.h"
#include "session/KVNEventManager.h"
#include "support/TestTempDir.h"
#include "toolkit/ActionList.h"
#include "toolkit/DialogInput.h"

namespace {

// What the session and the workspace hold between two sessions.
struct Held {
    std::size_t titleManagers = 0;  // those kept for windows built with them
    std::size_t gridWindows = 0;
    std::size_t gridClients = 0;
    std::size_t dataWindows = 0;
    std::array<int32_t, 4> historicalWindows{};  // open by kind, as the session counts them

    bool operator==(const Held&) const = default;
};

void PrintTo(const Held& held, std::ostream* out) {
    *out << "title managers " << held.titleManagers << ", grid windows " << held.gridWindows
         << ", grid clients " << held.gridClients << ", data windows " << held.dataWindows
         << ", historical windows " << held.historicalWindows[0] << ' ' << held.historicalWindows[1] << ' '
         << held.historicalWindows[2] << ' ' << held.historicalWindows[3];
}

struct LoginCycles : LoggedInForm {
    void SetUp() override {
        const std::string workspace = environment.File("daily.wrk");
        TestTempDir::Write(
            workspace, "[Application]\nName=Korvane.exe\n[DataWindow]\n0=0\n1=1\n2=2\n3=4\n4=5\n5=6\n6=7\n");
        Start("DefaultWorkspace=" + workspace + "\n");
        QObject::connect(&windowSystem, &QTimer::timeout, [this] { Settle(); });
        windowSystem.start(10);
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == form.get(); }));
    }
    QWidget* Top() { return TopWindow(form.get()); }
    bool Settled() { return TopWindowHasTheKeyboard(form.get()); }
    void Settle() {
        if (form && form->isVisible()) ActivateTopWindow(form.get());
    }
    bool AtTheMainWindow() { return NothingModal() && Settled(); }
    static void Run(KeyScript& script) {
        ASSERT_TRUE(RunUntil([&] { return script.Done() && NothingModal(); }));
        ASSERT_EQ(script.Failed(), "") << "left waiting";
    }
    // F9 and the credentials; the session loaded and the workspace's three windows open.
    void LogIn() {
        server->RefuseConnections(false);
        form->Session().ProcessTimer = &form->ProcessTimer();
        KeyScript script;
        script.Add(
            "the main window", [&] { return AtTheMainWindow() && form->Session().CanLogin(); },
            [] {
                ActionList::UpdateAll();  // the idle pass before the user's key
                Key(Qt::Key_F9);
            });
        script.Add(
            "the login dialog", [] { return RunningForm<TLoginForm>(); }, [] { TypeLogin("part"); });
        Run(script);
        ASSERT_TRUE(RunUntil([&] {
            return form->Session().IsReady() && !form->ReloadWorkspace() &&
                   OpenDataWindows(*form).size() == 7;
        }));
    }
    // Ctrl+F9: the session and its windows close.
    void LogOut() {
        KeyScript script;
        script.Add(
            "the main window", [&] { return AtTheMainWindow(); },
            [] {
                ActionList::UpdateAll();
                Key(Qt::Key_F9, Qt::ControlModifier);
            });
        Run(script);
        ASSERT_TRUE(
            RunUntil([&] { return !form->Session().IsConnected() && OpenDataWindows(*form).empty(); }));
    }
    // The server goes; the box is answered by Return, and the windows stay open.
    void LoseConnection() {
        KeyScript script;
        DropConnection();
        script.Add(
            "the lost connection's box", [] { return BoxWith(kLostConnection); },
            [] { Key(Qt::Key_Return); });
        Run(script);
        ASSERT_TRUE(RunUntil([&] { return !form->Session().LoggedIn && AtTheMainWindow(); }));
    }
    // One round of the day: a session logged out, then one whose connection is lost.
    void Round() {
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_NO_FATAL_FAILURE(LogOut());
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_NO_FATAL_FAILURE(LoseConnection());
    }
    Held Now() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // windows closed go
        KVNEventManager& session = form->Session();
        return {form->Workspace().RetiredTitleManagers(), session.GetGridWindows().size(),
                session.GridClients.size(), OpenDataWindows(*form).size(), session.OpenHistoricalWindows};
    }

    QTimer windowSystem;
};

}  // namespace

TEST_F(LoginCycles, EachRoundOfTheDayLeavesWhatTheFirstLeft) {
    ASSERT_NO_FATAL_FAILURE(Round());
    ASSERT_NO_FATAL_FAILURE(Round());
    const Held afterTwo = Now();
    EXPECT_EQ(afterTwo.dataWindows, 7u);  // kept through the lost connection
    ASSERT_NO_FATAL_FAILURE(Round());
    ASSERT_NO_FATAL_FAILURE(Round());
    EXPECT_EQ(Now(), afterTwo);
}
