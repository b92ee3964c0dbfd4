// The user's input while the session's pump runs, against the test server: the server has accepted
// the login, and the window system has not yet shown the startup screen, so the session waits for
// it (up to its limit) inside the pump. What the user does at the main window meanwhile (its close
// by the window manager, File, Exit typed ahead, any key) waits for the pump, acts after it, and a
// close ends the program with the session logged out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ClientTestSupport.h"
#include "MainFormFixture.h"
#include "guisupport/WindowSystem.h"
#include "session/TStartupScreen.h"
#include "support/Watchdog.h"

using namespace std::chrono_literals;

namespace {

// A window system that has not shown the startup screen yet: every exposure of it is held back,
// so the session waits for its paint. At the first one held, `whileHeld` runs: the user acts
// meanwhile.
class HeldStartupExposure : public QObject {
public:
    HeldStartupExposure(KVNEventManager& session, std::function<void()> whileHeld)
        : session_(session), whileHeld_(std::move(whileHeld)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~HeldStartupExposure() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool Held() const { return held_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const TStartupScreen* screen = session_.StartupScreen;
        if (!screen || event->type() != QEvent::Expose || watched != screen->windowHandle()) return false;
        if (!held_) {
            held_ = true;
            whileHeld_();
        }
        return true;
    }

private:
    KVNEventManager& session_;
    std::function<void()> whileHeld_;
    bool held_ = false;
};

struct PumpInput : LoggedInForm {
    // The main window shown and active, to take the user's keys.
    void ShowActive() {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
    }
    // As the Login action: the session gets the process timer, then logs in.
    void LogIn() {
        form->Session().ProcessTimer = &form->ProcessTimer();
        form->Session().Login("part", "secret");
    }
    // The program's event loop from the login on, until it ends; its exit status.
    int RunProgram() {
        LogIn();
        // A pump waiting on a connection that is gone would never come back to the event loop.
        const Watchdog watchdog("The program did not leave its event loop");
        return QApplication::exec();
    }
    // The program closed as after any close: the session it logged in was logged out on its
    // connection, and no window is left.
    void ExpectLoggedOutAndGone() {
        EXPECT_TRUE(form->IsClosing());
        EXPECT_TRUE(form->Session().IsClosing());
        EXPECT_EQ(form->Session().StartupScreen, nullptr);
        for (const QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(window->isVisible()) << window->metaObject()->className();
        ASSERT_TRUE(RunUntil([&] { return CountArrived(*server, "TD") == 1; }));
        const std::vector<std::vector<std::string>> connections = server->GetReceivedBySession();
        ASSERT_EQ(connections.size(), 1u);
        ASSERT_FALSE(connections[0].empty());
        EXPECT_EQ(connections[0].front().substr(0, 2), "TC");
        EXPECT_EQ(connections[0].back().substr(0, 2), "TD");
    }
};

// Leave the event loop when the main window closes.
struct CloseDuringThePumpFreshProcess : PumpInput {};

}  // namespace

TEST_F(CloseDuringThePumpFreshProcess, AWindowManagersCloseEndsTheProgramWithTheSessionLoggedOut) {
    Start("");
    ShowActive();
    const HeldStartupExposure held(form->Session(), [&] { QueueClose(form->windowHandle()); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(held.Held());
    ExpectLoggedOutAndGone();
}

TEST_F(CloseDuringThePumpFreshProcess, FileExitTypedAheadEndsTheProgramWithTheSessionLoggedOut) {
    Start("");
    ShowActive();
    const HeldStartupExposure held(form->Session(), [&] {
        QueueKey(form->windowHandle(), Qt::Key_F, Qt::AltModifier);      // "&File"
        QueueKey(form->windowHandle(), Qt::Key_X, Qt::NoModifier, "x");  // "E&xit"
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(held.Held());
    ExpectLoggedOutAndGone();
}

// A key typed ahead reaches the main window once the load is in and the startup screen gone, and
// opens its menu then; the menu takes the next key, Escape.
TEST_F(PumpInput, AKeyTypedDuringTheWaitReachesTheMainWindowAfterThePump) {
    Start("");
    ShowActive();
    // The state of the session when the key first reaches the main window: as a shortcut looked up
    // in its active window, or as a key for its focused control.
    struct Arrival : QObject {
        explicit Arrival(TMainForm& form) : form_(form) {
            QCoreApplication::instance()->installEventFilter(this);
        }
        ~Arrival() override { QCoreApplication::instance()->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (at || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
                return false;
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (watched != form_.windowHandle() && (!widget || widget->window() != &form_)) return false;
            at = true;
            loading = form_.Session().Loading;
            startupScreenUp = form_.Session().StartupScreen != nullptr;
            return false;
        }
        TMainForm& form_;
        bool at = false;
        bool loading = false;
        bool startupScreenUp = false;
    } arrived(*form);
    const HeldStartupExposure held(form->Session(), [&] {
        QueueKey(form->windowHandle(), Qt::Key_B, Qt::AltModifier);  // "&Business Item"
    });
    LogIn();
    ASSERT_TRUE(RunUntil([&] { return arrived.at; }));
    EXPECT_TRUE(held.Held());
    EXPECT_FALSE(arrived.loading);
    EXPECT_FALSE(arrived.startupScreenUp);
    ASSERT_TRUE(RunUntil([&] { return form->BusinessItemMenu->isVisible(); }));
    QueueKey(form->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(RunUntil([&] { return !form->BusinessItemMenu->isVisible(); }));
}
