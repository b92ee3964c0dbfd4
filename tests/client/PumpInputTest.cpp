// The user's input while the session's pump runs, against the test server: the server has accepted
// the login, and either the window system has not yet shown the startup screen, so the session
// waits for it (up to its limit) inside the pump, or the server holds back the end of the load.
// What the user does at the main window meanwhile (its close by the window manager, File, Exit
// typed ahead, any key) waits for the pump and acts after it, but for a close, which ends the load
// at once and the program with the session logged out. The window system is answered all along,
// and a box or dialog that the pump shows takes its own keys at once, and none typed before it.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ClientTestSupport.h"
#include "KeyScript.h"
#include "MainFormFixture.h"
#include "OpenDataWindows.h"
#include "grid/TModifyPasswordForm.h"
#include "guisupport/AutomationTestClient.h"
#include "guisupport/ScriptedUi.h"
#include "guisupport/WindowSystem.h"
#include "session/TStartupScreen.h"
#include "support/Watchdog.h"
#include "toolkit/AutomationChannel.h"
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

// The end of the load that the server holds, let go after a while unless the test ended first: a
// program that does not answer while the load is held still ends its test, which tells it.
struct ReleaseLater : Meanwhile {
    ReleaseLater(testserver::TestServer& server, std::chrono::seconds after)
        : Meanwhile([] { return false; }, after, [&server] { server.HoldEndOfLoad(false); }) {}
    bool Released() const { return Done(); }
};

struct PumpInput : LoggedInForm {
    // The main window shown and active, to take the user's keys.
    void ShowActive() {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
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

// An automation client that may send from a thread of its own: a local socket of the system's.
class AutomationSocket {
public:
    explicit AutomationSocket(const std::string& path)
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        connected = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~AutomationSocket() { ::close(fd_); }
    AutomationSocket(const AutomationSocket&) = delete;
    AutomationSocket& operator=(const AutomationSocket&) = delete;

    void Send(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // The bytes that have come and are not read yet.
    std::size_t Waiting() const {
        int count = 0;
        return ::ioctl(fd_, FIONREAD, &count) == 0 ? std::size_t(count) : 0;
    }
    // The next answer whole (its count and text), once the event loop has brought it; "" when it did
    // not come within the test's time for waits.
    std::string Answer() {
        if (!RunUntil([&] { return Waiting() >= 8; })) return "";
        std::string answer = Read(8);
        const std::size_t count = std::size_t(uint8_t(answer[4])) | std::size_t(uint8_t(answer[5])) << 8 |
                                  std::size_t(uint8_t(answer[6])) << 16 |
                                  std::size_t(uint8_t(answer[7])) << 24;
        if (!RunUntil([&] { return Waiting() >= count; })) return "";
        return answer + Read(count);
    }

    bool connected = false;

private:
    std::string Read(std::size_t count) {
        std::string bytes(count, '\0');
        const ssize_t got = ::recv(fd_, bytes.data(), count, 0);
        bytes.resize(got > 0 ? std::size_t(got) : 0);
        return bytes;
    }

    int fd_;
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
    const ReleaseLater fallback(*server, 120s);
    QWindow* main = form->windowHandle();
    // Exposed once the pump is back in its loop after the startup screen's show: the component
    // notice that the acknowledgment queued has gone out.
    const Meanwhile exposed([&] { return CountArrived(*server, "TF") == 1; }, 200s,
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
    const ReleaseLater fallback(*server, 120s);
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
    const ReleaseLater fallback(*server, 120s);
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
    const ReleaseLater fallback(*server, 120s);
    KVNEventManager& session = form->Session();
    bool screenAside = false, answered = false, loadingAtAnswer = false, releasedAtAnswer = true;
    bool screenBackWhileLoading = false;
    const OnFirst startupPainted(QEvent::Paint, IsStartupScreen,
                                 [&] { server->SendTechnicalError("Maintenance at noon"); });
    // The user reads the box a moment, then presses Return.
    std::atomic<QWindow*> box = nullptr;
    std::chrono::steady_clock::time_point shownAt;
    const Meanwhile typed([&] { return box && std::chrono::steady_clock::now() > shownAt + 500ms; }, 200s,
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

// An outside program's requests while the server holds the end of a reconnection's load, to the
// accounts window kept open through the loss: the connection open since before the load and one
// made during it are served only once the load has ended, in the order sent, none lost, and their
// answers are those of the loaded window.
TEST_F(PumpInput, AutomationRequestsDuringAHeldLoadAreAnsweredAfterIt) {
    const std::string workspace = environment.File("daily.wrk");
    TestTempDir::Write(
        workspace, "[Application]\nName=Korvane.exe\n[DataWindow]\n0=0\n[0]\nWindowTitle=Firm accounts\n");
    Start("DefaultWorkspace=" + workspace + "\n");
    ShowActive();
    ASSERT_TRUE(LogInAndWait());
    ASSERT_EQ(OpenDataWindows(*form).size(), 1u);
    TKVNGrid* accounts = OpenDataWindows(*form).front();
    ASSERT_TRUE(RunUntil([&] { return accounts->HasData(); }));
    // The column names, then the account number of each row; the answers to the cells in the order
    // of their texts, as the view orders its rows as it likes.
    const int rows = accounts->Grid()->RowCount() - 1;
    std::string questions = AutomationTestClient::Request(0x804B, 0, 0, "Firm accounts");
    for (int row = 1; row <= rows; ++row)
        questions +=
            AutomationTestClient::Request(0x804C, 0, AutomationTestClient::Cell(2, row), "Firm accounts");
    const auto answers = [rows](AutomationSocket& client) {
        std::vector<std::string> got;
        for (int i = 0; i <= rows; ++i) got.push_back(client.Answer());
        std::sort(got.begin() + 1, got.end());
        return got;
    };
    AutomationSocket before(form->Automation().Path());
    ASSERT_TRUE(before.connected);
    before.Send(questions);
    const std::vector<std::string> loaded = answers(before);
    const std::string empty("\x01\0\0\0\x02\0\0\0\0\0", 10);
    ASSERT_EQ(std::count(loaded.begin(), loaded.end(), empty), 0) << "a cell is empty";

    ScriptedUi ui;
    ui.ExpectBox("Server Connection", "Lost connection. You will be logged out.", BoxIcon::Error,
                 BoxButtons::Ok, mrOk);
    DropConnection();
    ASSERT_TRUE(RunUntil([&] { return ui.Pending() == 0 && !form->Session().IsConnected(); }));
    server->HoldEndOfLoad(true);
    const ReleaseLater fallback(*server, 120s);
    server->RefuseConnections(false);
    // Sent once the pump is in the load's loop (the reconnection's component notice has gone out);
    // a few of its passes later the load is let go.
    std::unique_ptr<AutomationSocket> during;
    std::atomic<int> passes = 0, sentAt = -1;
    const Meanwhile asked([&] { return CountArrived(*server, "TF") == 2; }, 200s,
                          [&] {
                              during = std::make_unique<AutomationSocket>(form->Automation().Path());
                              during->Send(questions);
                              before.Send(questions);
                              sentAt = passes.load();
                          });
    std::size_t answeredWhileHeld = 0;
    bool loadingAtRelease = false, released = false;
    const QMetaObject::Connection counting =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] {
            ++passes;
            // Each pass after the one running when they were sent takes them, unless they wait.
            if (released || sentAt < 0 || passes < sentAt + 4) return;
            released = true;
            answeredWhileHeld = before.Waiting() + during->Waiting();
            loadingAtRelease = form->Session().Loading;
            server->HoldEndOfLoad(false);
        });
    LogIn();
    ASSERT_TRUE(RunUntil([&] { return released; }));
    QObject::disconnect(counting);
    EXPECT_TRUE(during->connected);
    EXPECT_EQ(answeredWhileHeld, 0u) << "answered while the load was held";
    EXPECT_TRUE(loadingAtRelease);
    EXPECT_FALSE(fallback.Released()) << "the load ended before the test let it go";
    EXPECT_EQ(answers(*during), loaded);
    EXPECT_EQ(answers(before), loaded);
    EXPECT_TRUE(form->Session().IsReady());
}
