// The user's input while the session's pump runs, against the test server: the server has accepted
// the login, and either the window system has not yet shown the startup screen, so the session
// waits for it (up to its limit) inside the pump, or the server holds back the end of the load.
// What the user does at the main window meanwhile (its close by the window manager, File, Exit
// typed ahead, any key) waits for the pump and acts after it, but for a close, which ends the load
// at once and the program with the session logged out. The window system is answered all along,
// and a box or dialog that the pump shows takes its own keys at once, and none typed before it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ClientTestSupport.h"
#include "KeyScript.h"
#include "MainFormFixture.h"
#include "grid/TModifyPasswordForm.h"
#include "guisupport/WindowSystem.h"
#include "session/TStartupScreen.h"
#include "support/TestWaits.h"
#include "support/Watchdog.h"
#include "toolkit/Edit.h"

using namespace std::chrono_literals;

namespace {

const char kQuestion[] =
    "You are about to modify your password.\n\nPress OK button to proceed with the modification.";
const char kChanged[] = "Password was successfully changed.";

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

// Runs `act` once, when an event of the type first reaches a receiver that `match` answers true for.
class OnFirst : public QObject {
public:
    OnFirst(QEvent::Type type, std::function<bool(QObject*)> match, std::function<void()> act)
        : type_(type), match_(std::move(match)), act_(std::move(act)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~OnFirst() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool Done() const { return done_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!done_ && event->type() == type_ && match_(watched)) {
            done_ = true;
            act_();
        }
        return false;
    }

private:
    QEvent::Type type_;
    std::function<bool(QObject*)> match_;
    std::function<void()> act_;
    bool done_ = false;
};

// What the window system or the server does from a thread of its own while the GUI thread is busy:
// `act` runs once `due` answers true (asked every few milliseconds), or at the latest once `limit`
// has passed, unless the test has ended first.
class Meanwhile {
public:
    Meanwhile(std::function<bool()> due, std::chrono::milliseconds limit, std::function<void()> act)
        : thread_([this, due = std::move(due), limit, act = std::move(act)] {
              const auto end = std::chrono::steady_clock::now() + limit;
              std::unique_lock<std::mutex> lock(mutex_);
              while (!stop_ && !due() && std::chrono::steady_clock::now() < end)
                  wake_.wait_for(lock, std::chrono::milliseconds(5));
              if (stop_) return;
              act();
              done_ = true;
          }) {}
    ~Meanwhile() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    bool Done() const { return done_; }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

// What the window system does, handed from another thread to the GUI thread's next pass: Qt makes
// its input devices in the thread that first queues input.
void OnTheGuiThread(std::function<void()> act) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(act), Qt::QueuedConnection);
}

// The end of the load that the server holds, let go only once the test's time for waits is nearly
// out, unless the test ended first: a program that does not answer while the load is held still
// ends its test, which tells it, and a starved machine's slow steps never meet it.
struct ReleaseLater : Meanwhile {
    static constexpr std::chrono::seconds kMargin{30};
    explicit ReleaseLater(testserver::TestServer& server)
        : Meanwhile([] { return false; }, TestWaitsLeft() - kMargin,
                    [&server] { server.HoldEndOfLoad(false); }) {}
    bool Released() const { return Done(); }
};

struct PumpInput : LoggedInForm {
    // The main window shown and active, to take the user's keys.
    void ShowActive() {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == form.get(); }));
    }
    // As the Login action: the session gets the process timer, then logs in.
    void LogIn(const std::string& user = "part") {
        form->Session().ProcessTimer = &form->ProcessTimer();
        form->Session().Login(user, "secret");
    }
    // The program's event loop from the login on, until it ends; its exit status.
    int RunProgram(const std::string& user = "part") {
        LogIn(user);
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
    // A supervisor whose password the server wants changed at the login.
    void AddUserWhoseChangeIsRequired() {
        server->AddUser("chg", testserver::ServerUser{"secret", "0123456789abcdef", 'S', 30, true});
    }
    // Whether the receiver is the startup screen (the session forgets it before hiding it at the end
    // of the load).
    static bool IsStartupScreen(QObject* watched) { return dynamic_cast<TStartupScreen*>(watched); }
    static bool IsBox(QObject* watched) { return qobject_cast<QMessageBox*>(watched) != nullptr; }
    // The platform window of the box up.
    static QWindow* WindowOfBox() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (IsBox(window) && window->isVisible()) return window->windowHandle();
        return nullptr;
    }
    static bool IsPasswordDialog(QObject* watched) { return dynamic_cast<TModifyPasswordForm*>(watched); }
};

// Leave the event loop when the main window closes.
struct CloseDuringThePumpFreshProcess : PumpInput {};

// A close while the server holds the end of the load, given as the window system gives it.
struct CloseDuringAHeldLoadFreshProcess : PumpInput, ::testing::WithParamInterface<bool> {
    void Close() {
        if (GetParam()) {
            QueueClose(form->windowHandle());
        } else {
            QueueKey(form->windowHandle(), Qt::Key_F, Qt::AltModifier);      // "&File"
            QueueKey(form->windowHandle(), Qt::Key_X, Qt::NoModifier, "x");  // "E&xit"
        }
    }
};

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

// The window system is answered while the load runs: a main window uncovered while the server
// holds the end of the load is painted then (from what the window last drew), not once the load
// has ended.
TEST_F(PumpInput, AnExposureWhileTheLoadIsHeldIsPaintedAtOnce) {
    Start("");
    ShowActive();
    server->HoldEndOfLoad(true);
    const ReleaseLater fallback(*server);
    QWindow* main = form->windowHandle();
    // Exposed once the pump is back in its loop after the startup screen's show: the component
    // notice that the acknowledgment queued has gone out.
    const Meanwhile exposed([&] { return CountArrived(*server, "TF") == 1; }, TestWaitsLeft(),
                            [main] { OnTheGuiThread([main] { QueueExpose(main); }); });
    bool painted = false, loadingWhenPainted = false, releasedWhenPainted = true;
    const OnFirst mainPainted(
        QEvent::Paint, [&](QObject* watched) { return exposed.Done() && watched == main; },
        [&] {
            painted = true;
            loadingWhenPainted = form->Session().Loading;
            releasedWhenPainted = fallback.Released();
            server->HoldEndOfLoad(false);
        });
    LogIn();
    ASSERT_TRUE(RunUntil([&] { return painted; }));
    EXPECT_TRUE(loadingWhenPainted);
    EXPECT_FALSE(releasedWhenPainted) << "painted only once the load had ended";
    EXPECT_TRUE(WaitReady());
}

// A close while the load is held ends the load at once, and the program with the session logged out
// on its connection: long before the load would have ended.
TEST_P(CloseDuringAHeldLoadFreshProcess, EndsTheLoadAndTheProgramAtOnce) {
    Start("");
    ShowActive();
    server->HoldEndOfLoad(true);
    const ReleaseLater fallback(*server);
    const OnFirst startupPainted(QEvent::Paint, IsStartupScreen, [&] { Close(); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(startupPainted.Done());
    EXPECT_FALSE(fallback.Released()) << "the program ended only once the load had ended";
    ExpectLoggedOutAndGone();
}

INSTANTIATE_TEST_SUITE_P(Closes, CloseDuringAHeldLoadFreshProcess, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WindowManager" : "FileExitTyped";
                         });

// A close given just before the pump shows the required change's dialog is not taken by the dialog:
// it is carried out once the dialog is cancelled.
TEST_F(CloseDuringThePumpFreshProcess, ACloseBeforeTheRequiredChangesDialogIsCarriedOutAfterIt) {
    Start("");
    AddUserWhoseChangeIsRequired();
    ShowActive();
    // The load has ended; the dialog comes next.
    const OnFirst loadEnded(QEvent::Hide, IsStartupScreen, [&] { QueueClose(form->windowHandle()); });
    const OnFirst dialogShown(QEvent::Show, IsPasswordDialog, [&] {
        QueueKey(QApplication::focusWindow() ? QApplication::focusWindow() : form->windowHandle(),
                 Qt::Key_Escape);
    });
    EXPECT_EQ(RunProgram("chg"), 0);
    EXPECT_TRUE(loadEnded.Done());
    EXPECT_TRUE(dialogShown.Done());
    ExpectLoggedOutAndGone();
}

// A close given just before the pump shows a server's notice in a box, while the load is held, is
// not taken by the box: it is carried out once the box is answered, the load still held.
TEST_F(CloseDuringThePumpFreshProcess, ACloseBeforeANoticesBoxIsCarriedOutOnceItIsAnswered) {
    Start("");
    ShowActive();
    server->HoldEndOfLoad(true);
    const ReleaseLater fallback(*server);
    const OnFirst startupPainted(QEvent::Paint, IsStartupScreen,
                                 [&] { server->SendTechnicalError("Maintenance at noon"); });
    // The startup screen steps aside for the box.
    const OnFirst boxComing(QEvent::Hide, IsStartupScreen, [&] { QueueClose(form->windowHandle()); });
    const OnFirst boxShown(QEvent::Show, IsBox, [&] { QueueKey(WindowOfBox(), Qt::Key_Return); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(boxComing.Done());
    EXPECT_TRUE(boxShown.Done());
    EXPECT_FALSE(fallback.Released()) << "the program ended only once the load had ended";
    ExpectLoggedOutAndGone();
}

// A box that the pump shows while the load is held stands clear of the startup screen, which steps
// aside, and takes its keys at once; once it is answered the screen is back and the load goes on
// to its end.
TEST_F(PumpInput, ABoxShownDuringTheLoadTakesItsKeysAtOnce) {
    Start("");
    ShowActive();
    server->HoldEndOfLoad(true);
    const ReleaseLater fallback(*server);
    KVNEventManager& session = form->Session();
    bool screenAside = false, answered = false, loadingAtAnswer = false, releasedAtAnswer = true;
    bool screenBackWhileLoading = false;
    const OnFirst startupPainted(QEvent::Paint, IsStartupScreen,
                                 [&] { server->SendTechnicalError("Maintenance at noon"); });
    // The user reads the box a moment, then presses Return.
    std::atomic<QWindow*> box = nullptr;
    std::chrono::steady_clock::time_point shownAt;
    const Meanwhile typed([&] { return box && std::chrono::steady_clock::now() > shownAt + 500ms; },
                          TestWaitsLeft(),
                          [&] {
                              OnTheGuiThread([&] {
                                  if (box) QueueKey(box, Qt::Key_Return);
                              });
                          });
    const OnFirst boxShown(QEvent::Show, IsBox, [&] {
        screenAside = session.StartupScreen && !session.StartupScreen->isVisible();
        shownAt = std::chrono::steady_clock::now();
        box = WindowOfBox();
    });
    const OnFirst boxAnswered(QEvent::Hide, IsBox, [&] {
        answered = true;
        loadingAtAnswer = session.Loading;
        releasedAtAnswer = fallback.Released();
    });
    const OnFirst screenBack(
        QEvent::Show, [&](QObject* watched) { return answered && IsStartupScreen(watched); },
        [&] {
            screenBackWhileLoading = session.Loading;
            server->HoldEndOfLoad(false);
        });
    LogIn();
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    EXPECT_TRUE(screenAside);
    EXPECT_TRUE(loadingAtAnswer);
    EXPECT_FALSE(releasedAtAnswer) << "the box took its key only once the load had ended";
    ASSERT_TRUE(RunUntil([&] { return screenBack.Done(); }));
    EXPECT_TRUE(screenBackWhileLoading);
    EXPECT_TRUE(WaitReady());
    EXPECT_EQ(session.StartupScreen, nullptr);
}

// Keys typed at the main window while the pump holds them never reach the required change's
// dialog that the pump shows after them: it comes up empty and stays. What is typed into it then
// all lands, and its OK makes the change.
TEST_F(PumpInput, KeysTypedBeforeThePumpShowsADialogAreNotTypedIntoIt) {
    Start("");
    AddUserWhoseChangeIsRequired();
    ShowActive();
    const HeldStartupExposure held(form->Session(), [&] {
        QueueKey(form->windowHandle(), Qt::Key_Z, Qt::NoModifier, "z");
        QueueKey(form->windowHandle(), Qt::Key_Z, Qt::NoModifier, "z");
        QueueKey(form->windowHandle(), Qt::Key_Escape);
    });
    std::string typedAhead = "?";
    KeyScript script;
    script.Add(
        "the required change's dialog", [] { return RunningForm<TModifyPasswordForm>(); },
        [&] {
            TModifyPasswordForm* dialog = RunningForm<TModifyPasswordForm>();
            typedAhead = dialog->Control<Edit>("OldPasswordEdit")->Text() +
                         dialog->Control<Edit>("NewPasswordEdit")->Text() +
                         dialog->Control<Edit>("ConfirmPasswordEdit")->Text();
            TypePasswords("secret", "newpass1");
            Key(Qt::Key_K, Qt::AltModifier);
        });
    script.Add(
        "the question", [] { return BoxWith(kQuestion); }, [] { Key(Qt::Key_Return); });
    script.Add(
        "the change acknowledged", [] { return BoxWith(kChanged); }, [] { Key(Qt::Key_Return); });
    LogIn("chg");
    ASSERT_TRUE(RunUntil([&] { return script.Done() && NothingModal(); }));
    EXPECT_EQ(script.Failed(), "");
    EXPECT_TRUE(held.Held());
    EXPECT_EQ(typedAhead, "");
    EXPECT_EQ(CountArrived(*server, "TR"), 1u);
    EXPECT_EQ(form->Session().Password, "newpass1");
    EXPECT_TRUE(form->Session().IsReady());
}
