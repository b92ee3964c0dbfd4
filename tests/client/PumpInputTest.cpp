// The user's input while the session's pump runs, against the test server: the server has accepted
// the login, and either the window system has not yet shown the startup screen, so the session
// waits for it (up to its limit) inside the pump, or the server holds back the end of the load.
// What the user does at the main window meanwhile (its close by the window manager, File, Exit
// typed ahead, any key) waits for the pump and acts after it, but for a close, which ends the load
// at once and the program with the session logged out. The window system is answered all along,
// and a box or dialog that the pump shows takes its own keys at once, and none typed before it.
// The keys kept act once the load is in, as if typed then at the data window the workspace opens
// with the load's rows: its shortcuts act, a dialog one of them opens takes the keys after it, and
// a box that shows by itself after the load takes none of them.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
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
#include "grid/TLoginForm.h"
#include "grid/TModifyPasswordForm.h"
#include "guisupport/AutomationTestClient.h"
#include "guisupport/ScriptedUi.h"
#include "guisupport/WindowSystem.h"
#include "session/TStartupScreen.h"
#include "support/TestWaits.h"
#include "support/Watchdog.h"
#include "toolkit/Action.h"
#include "toolkit/ActionList.h"
#include "toolkit/AutomationChannel.h"
#include "toolkit/Edit.h"
#include "toolkit/Timer.h"
#include "toolkit/UserInputHold.h"

using namespace std::chrono_literals;

namespace {

const char kQuestion[] =
    "You are about to modify your password.\n\nPress OK button to proceed with the modification.";
const char kChanged[] = "Password was successfully changed.";
const char kSavePrompt[] =
    "The configuration of currently open workspace has been changed.\nDo you want to save it?";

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

// Runs `act` once, when an event of the type first reaches a receiver that `match` answers true for
// (given the event too, when it asks for it).
class OnFirst : public QObject {
public:
    using Match = std::function<bool(QObject*, QEvent*)>;
    OnFirst(QEvent::Type type, Match match, std::function<void()> act)
        : type_(type), match_(std::move(match)), act_(std::move(act)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    OnFirst(QEvent::Type type, std::function<bool(QObject*)> match, std::function<void()> act)
        : OnFirst(
              type, [match = std::move(match)](QObject* watched, QEvent*) { return match(watched); },
              std::move(act)) {}
    ~OnFirst() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool Done() const { return done_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!done_ && event->type() == type_ && match_(watched, event)) {
            done_ = true;
            act_();
        }
        return false;
    }

private:
    QEvent::Type type_;
    Match match_;
    std::function<void()> act_;
    bool done_ = false;
};

// How many messages of a type the server received on its n-th connection (from 1).
std::size_t CountArrivedOn(const std::vector<testserver::Arrival>& received, int connection,
                           const std::string& type) {
    return std::size_t(
        std::count_if(received.begin(), received.end(), [&](const testserver::Arrival& arrival) {
            return arrival.session == connection && arrival.bytes.rfind(type, 0) == 0;
        }));
}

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
        return RunUntilTheEnd();
    }
    // The program's event loop until it ends; its exit status.
    static int RunUntilTheEnd() {
        // A pump waiting on a connection that is gone would never come back to the event loop.
        const Watchdog watchdog("The program did not leave its event loop");
        return QApplication::exec();
    }
    // The program closed as after any close: the session it logged in was logged out on its
    // connection, the last of `connections`, and no window is left.
    void ExpectLoggedOutAndGone(std::size_t connections = 1) {
        EXPECT_TRUE(form->IsClosing());
        EXPECT_TRUE(form->Session().IsClosing());
        EXPECT_EQ(form->Session().StartupScreen, nullptr);
        for (const QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(window->isVisible()) << window->metaObject()->className();
        ExpectLoggedOutOnTheLast(connections);
    }
    // The TD went once, last on the last of `connections`, which opened with its TC.
    void ExpectLoggedOutOnTheLast(std::size_t connections) {
        EXPECT_TRUE(RunUntil([&] { return CountArrived(*server, "TD") == 1; }));
        const std::vector<std::vector<std::string>> received = server->GetReceivedBySession();
        ASSERT_EQ(received.size(), connections);
        ASSERT_FALSE(received.back().empty());
        EXPECT_EQ(received.back().front().substr(0, 2), "TC");
        EXPECT_EQ(received.back().back().substr(0, 2), "TD");
    }
    // A supervisor whose password the server wants changed at the login.
    void AddUserWhoseChangeIsRequired() {
        server->AddUser("chg", testserver::ServerUser{"secret", "0123456789abcdef", 'S', 30, true});
    }
    // Whether the receiver is the startup screen (the session forgets it before hiding it at the end
    // of the load).
    static bool IsStartupScreen(QObject* watched) { return dynamic_cast<TStartupScreen*>(watched); }
    static bool IsBox(QObject* watched) { return qobject_cast<QMessageBox*>(watched) != nullptr; }
    // The platform window of the box (or other window of that class) up.
    template <class Window = QMessageBox>
    static QWindow* WindowOfBox() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<Window*>(window) && window->isVisible()) return window->windowHandle();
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

// The save prompt of a close, each time it shows: how the program stood then, and the answer given.
class SavePrompts : public QObject {
public:
    struct Shown {
        bool held = true;
        bool loading = true;
        bool startupScreenUp = true;
        bool loggedIn = true;
    };
    // Answers the prompts with the keys in turn; `afterFirst` runs once the first has been answered
    // and the close it was asked for has been settled.
    SavePrompts(KVNEventManager& session, std::vector<int> keys, std::function<void()> afterFirst = {})
        : session_(session), keys_(std::move(keys)), afterFirst_(std::move(afterFirst)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~SavePrompts() override { QCoreApplication::instance()->removeEventFilter(this); }
    const std::vector<Shown>& Prompts() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || FromQt(box->text()) != kSavePrompt) return false;
        if (event->type() == QEvent::Show && shown_.size() < keys_.size()) {
            shown_.push_back({UserInputHold::IsHeld(), session_.Loading, session_.StartupScreen != nullptr,
                              session_.LoggedIn});
            const int key = keys_[shown_.size() - 1];
            QueueKey(box->windowHandle(), key, Qt::NoModifier,
                     key == Qt::Key_Escape ? QString() : QString(QChar(key).toLower()));
        } else if (event->type() == QEvent::Hide && shown_.size() == 1 && afterFirst_) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::exchange(afterFirst_, {}),
                                      Qt::QueuedConnection);
        }
        return false;
    }

private:
    KVNEventManager& session_;
    std::vector<int> keys_;
    std::function<void()> afterFirst_;
    std::vector<Shown> shown_;
};

enum class Answer { Cancel, No, Yes };

struct PromptCase {
    const char* name;
    Answer answer;
};

void PrintTo(const PromptCase& c, std::ostream* out) {
    *out << c.name;
}

// A close during the load of a reconnection, the workspace modified.
struct CloseOfAModifiedWorkspace : PumpInput, ::testing::WithParamInterface<PromptCase> {};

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

// A close during the retries of a login whose load was cut, the server gone behind a link that
// still takes connections (and closes each): given with no box up, it ends the retries and the
// program, though an earlier close, given while the lost connection's box was up, was dropped, as a
// window that a box blocks drops it, and left nothing behind.
TEST_F(CloseDuringThePumpFreshProcess, ACloseDuringTheRetriesOfALoginEndsTheProgram) {
    Start("");
    ASSERT_TRUE(LogInAndWait());
    ShowActive();
    const OnFirst lostBox(QEvent::Show, IsBox, [&] {
        QueueClose(form->windowHandle());
        QueueKey(WindowOfBox(), Qt::Key_Return);
    });
    DropConnection();
    ASSERT_TRUE(RunUntil([&] { return lostBox.Done() && NothingModal() && !form->Session().LoggedIn; }));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(UserInputHold::IsCloseRequested());

    // Logged in again. In the middle of the load, once the connection is past the socket's spacing
    // between attempts, the server goes; the session retries the login at each spacing, within a
    // login's bound that the test's steps do not reach.
    form->Session().LoginTimeout = 120;
    server->RefuseConnections(false);
    server->HoldEndOfLoad(true);
    const Meanwhile gone(
        [&] {
            const std::vector<testserver::Arrival> received = server->GetReceived();
            const auto login = std::find_if(
                received.begin(), received.end(),
                [](const testserver::Arrival& a) { return a.session == 2 && a.bytes.rfind("TC", 0) == 0; });
            return CountArrivedOn(received, 2, "TF") == 1 &&
                   std::chrono::steady_clock::now() > login->at + kPastTheConnectionSpacing;
        },
        TestWaitsLeft(),
        [&] {
            server->DropLogins(true);
            server->DropConnections(false);
        });
    // Two logins more went out, each on a connection of its own, when the user closes the window.
    const Meanwhile closed(
        [&] { return server->GetConnectionCount() >= 4 && CountArrived(*server, "TC") >= 4; },
        TestWaitsLeft(), [&] { OnTheGuiThread([&] { QueueClose(form->windowHandle()); }); });
    // Past the login's bound, its box: answered, then closed again, so that the test ends.
    bool boundPassed = false;
    const OnFirst unreached(
        QEvent::Show, [&](QObject* watched) { return closed.Done() && IsBox(watched); },
        [&] {
            boundPassed = true;
            QueueKey(WindowOfBox(), Qt::Key_Return);
            QueueClose(form->windowHandle());
        });
    LogIn();
    EXPECT_EQ(RunUntilTheEnd(), 0);
    EXPECT_TRUE(closed.Done());
    EXPECT_FALSE(boundPassed) << "the close was lost: the retries went on until the login's bound";
    EXPECT_TRUE(form->IsClosing());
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

// A close given in the middle of a held load, well after the startup screen's first paint, is taken
// by a GUI pass of the pump: the window system is answered then (an exposure of the main window is
// painted while the load is still held), and the close ends the load and the program.
TEST_P(CloseDuringAHeldLoadFreshProcess, GivenWhileThePumpAnswersTheWindowSystemEndsTheProgram) {
    Start("");
    ShowActive();
    server->HoldEndOfLoad(true);
    const ReleaseLater fallback(*server);
    QWindow* main = form->windowHandle();
    // Once the pump is back in its loop after the startup screen's show and paint: the component
    // notice that the acknowledgment queued has gone out.
    const Meanwhile exposed([&] { return CountArrived(*server, "TF") == 1; }, TestWaitsLeft(),
                            [main] { OnTheGuiThread([main] { QueueExpose(main); }); });
    bool loadingWhenPainted = false, releasedWhenPainted = true;
    const OnFirst mainPainted(
        QEvent::Paint, [&](QObject* watched) { return exposed.Done() && watched == main; },
        [&] {
            loadingWhenPainted = form->Session().Loading;
            releasedWhenPainted = fallback.Released();
            Close();
        });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(mainPainted.Done());
    EXPECT_TRUE(loadingWhenPainted);
    EXPECT_FALSE(releasedWhenPainted) << "painted only once the load had ended";
    EXPECT_FALSE(fallback.Released()) << "the program ended only once the load had ended";
    ExpectLoggedOutAndGone();
}

// A close during the load of a reconnection: the server closes the first connection in the middle of
// its load, and the session connects again at once and logs in on the second connection by itself.
// A close once that login was acknowledged ends the load and the program, the session logged out on
// the second connection: its TD goes last there, and the program ends only once the server has
// answered it (a connection closed under a load still coming in is reset, which a server writing
// the load may meet before it reads the TD).
TEST_P(CloseDuringAHeldLoadFreshProcess, OfAReconnectionSendsTheTDOnTheNewConnection) {
    Start("");
    ShowActive();
    // The logout's bound does not pass while the server holds its answer.
    form->Session().LogoutTimeout = 3'600'000;
    server->HoldEndOfLoad(true);
    server->HoldDisconnection(true);
    const ReleaseLater fallback(*server);
    // Past the socket's spacing between connection attempts, so that it connects again at once.
    const Meanwhile dropped(
        [&] {
            const std::vector<testserver::Arrival> received = server->GetReceived();
            return CountArrivedOn(received, 1, "TF") == 1 &&
                   std::chrono::steady_clock::now() > received.front().at + kPastTheConnectionSpacing;
        },
        TestWaitsLeft(), [&] { server->DropConnections(false); });
    // The second login's acknowledgment read: its component notice has gone out.
    const Meanwhile closed([&] { return CountArrivedOn(server->GetReceived(), 2, "TF") == 1; },
                           TestWaitsLeft(), [&] { OnTheGuiThread([&] { Close(); }); });
    // The server answers the TD a while after it came.
    std::atomic<bool> ended = false, endedBeforeTheAnswer = false;
    const Meanwhile answered([&] { return CountArrivedOn(server->GetReceived(), 2, "TD") == 1; },
                             TestWaitsLeft(),
                             [&] {
                                 std::this_thread::sleep_for(300ms);
                                 endedBeforeTheAnswer = ended.load();
                                 server->HoldDisconnection(false);
                             });
    EXPECT_EQ(RunProgram(), 0);
    ended = true;
    EXPECT_TRUE(closed.Done());
    EXPECT_FALSE(fallback.Released()) << "the program ended only once the load had ended";
    ExpectLoggedOutAndGone(2);
    EXPECT_EQ(CountArrivedOn(server->GetReceived(), 1, "TD"), 0u);
    ASSERT_TRUE(RunUntil([&] { return answered.Done(); }));
    EXPECT_FALSE(endedBeforeTheAnswer) << "the program ended before the server had answered its TD";
}

INSTANTIATE_TEST_SUITE_P(Closes, CloseDuringAHeldLoadFreshProcess, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WindowManager" : "FileExitTyped";
                         });

// A close during the load of a reconnection, with the workspace modified: the close ends the load and
// logs the session out on the new connection, and the save prompt comes after the pump (not in one
// of its passes, the load still held). Cancel keeps the program, logged out with Login on, and the
// next login reloads the windows; No ends it without saving; Yes saves the workspace and ends it.
TEST_P(CloseOfAModifiedWorkspace, AsksAfterThePumpAndDoesWhatItsAnswerSays) {
    const Answer answer = GetParam().answer;
    const std::string daily = environment.File("daily.wrk");
    const std::string saved = "[Application]\nName=Korvane.exe\n[DataWindow]\n0=0\n";
    TestTempDir::Write(daily, saved);
    Start("DefaultWorkspace=" + daily + "\n");
    ASSERT_TRUE(LogInAndWait());
    ShowActive();
    // A second accounts window, opened from the Business Item menu by keys.
    PlatformKey(form->windowHandle(), Qt::Key_B, Qt::AltModifier);
    ASSERT_TRUE(RunUntil([&] { return form->BusinessItemMenu->isVisible(); }));
    PlatformKey(form->BusinessItemMenu->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(RunUntil([&] { return OpenDataWindows(*form).size() == 2; }));
    ASSERT_TRUE(form->Workspace().IsModified());

    // The connection drops once it is past the socket's spacing between connection attempts: the
    // session connects again at once and logs in by itself, and its load is held.
    server->HoldEndOfLoad(true);
    const ReleaseLater fallback(*server);
    const auto connected = server->GetReceived().front().at;
    RunUntil([&] { return std::chrono::steady_clock::now() > connected + kPastTheConnectionSpacing; });
    server->DropConnections(false);
    const Meanwhile closed([&] { return CountArrivedOn(server->GetReceived(), 2, "TF") == 1; },
                           TestWaitsLeft(),
                           [&] { OnTheGuiThread([&] { QueueClose(form->windowHandle()); }); });
    bool refusedVisible = false, refusedLoggedIn = true, refusedReload = false, refusedLoginOn = false;
    const SavePrompts prompts(form->Session(),
                              answer == Answer::Cancel
                                  ? std::vector<int>{Qt::Key_Escape, Qt::Key_N}
                                  : std::vector<int>{answer == Answer::No ? Qt::Key_N : Qt::Key_Y},
                              [&] {
                                  // Cancel: the program stays, logged out; the user closes it again and does
                                  // not save.
                                  refusedVisible = form->isVisible();
                                  refusedLoggedIn = form->Session().LoggedIn;
                                  refusedReload = form->ReloadWorkspace();
                                  ActionList::UpdateAll();
                                  refusedLoginOn = form->LoginAction->Enabled();
                                  QueueClose(form->windowHandle());
                              });
    EXPECT_EQ(RunUntilTheEnd(), 0);
    EXPECT_TRUE(closed.Done());
    ASSERT_EQ(prompts.Prompts().size(), answer == Answer::Cancel ? 2u : 1u);
    const SavePrompts::Shown& first = prompts.Prompts().front();
    EXPECT_FALSE(first.held) << "the close was carried out in a pass of the pump";
    EXPECT_FALSE(first.loading);
    EXPECT_FALSE(first.startupScreenUp);
    EXPECT_FALSE(first.loggedIn);
    if (answer == Answer::Cancel) {
        EXPECT_TRUE(refusedVisible);
        EXPECT_FALSE(refusedLoggedIn);
        EXPECT_TRUE(refusedReload);
        EXPECT_TRUE(refusedLoginOn);
    }
    EXPECT_FALSE(fallback.Released()) << "the load ended before the close did";
    ExpectLoggedOutAndGone(2);
    const std::string file = TestTempDir::Read(daily);
    if (answer == Answer::Yes)
        EXPECT_NE(file.find("[DataWindow]\n0=0\n1=0\n"), std::string::npos) << file;
    else
        EXPECT_EQ(file, saved);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseOfAModifiedWorkspace,
                         ::testing::Values(PromptCase{"Cancel", Answer::Cancel}, PromptCase{"No", Answer::No},
                                           PromptCase{"Yes", Answer::Yes}),
                         [](const ::testing::TestParamInfo<PromptCase>& info) {
                             return std::string(info.param.name);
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
// to its end. The server holds the load until the screen is back: should the program miss a step
// (the box's key not taken, the screen not back), the load is let go a number of passes after the
// step was due, however slow the machine, and the user gives up on a box that did not take the key
// (its close), so that the test ends then and tells which.
TEST_F(PumpInput, ABoxShownDuringTheLoadTakesItsKeysAtOnce) {
    Start("");
    ShowActive();
    server->HoldEndOfLoad(true);
    KVNEventManager& session = form->Session();
    bool screenAside = false, answered = false, loadingAtAnswer = false, releasedAtAnswer = true;
    bool screenBackWhileLoading = false, released = false;
    const auto release = [&] {
        if (!std::exchange(released, true)) server->HoldEndOfLoad(false);
    };
    // Only a box that never shows lets the load go by the clock, once the test's time for waits is
    // nearly out.
    std::atomic<bool> boxShowed = false;
    const Meanwhile noBox([] { return false; }, TestWaitsLeft() - ReleaseLater::kMargin,
                          [&] {
                              if (!boxShowed) server->HoldEndOfLoad(false);
                          });
    const OnFirst startupPainted(QEvent::Paint, IsStartupScreen,
                                 [&] { server->SendTechnicalError("Maintenance at noon"); });
    // The user reads the box a moment, then presses Return.
    constexpr int kPassesForAStep = 100;
    int passes = 0, keyGivenAt = -1, answeredAt = -1;
    std::atomic<QWindow*> box = nullptr;
    std::chrono::steady_clock::time_point shownAt;
    const Meanwhile typed([&] { return box && std::chrono::steady_clock::now() > shownAt + 500ms; },
                          TestWaitsLeft(),
                          [&] {
                              OnTheGuiThread([&] {
                                  if (!box) return;
                                  QueueKey(box, Qt::Key_Return);
                                  keyGivenAt = passes;
                              });
                          });
    const OnFirst boxShown(QEvent::Show, IsBox, [&] {
        screenAside = session.StartupScreen && !session.StartupScreen->isVisible();
        shownAt = std::chrono::steady_clock::now();
        box = WindowOfBox();
        boxShowed = true;
    });
    const OnFirst boxAnswered(QEvent::Hide, IsBox, [&] {
        answered = true;
        answeredAt = passes;
        loadingAtAnswer = session.Loading;
        releasedAtAnswer = released;
    });
    const OnFirst screenBack(
        QEvent::Show, [&](QObject* watched) { return answered && IsStartupScreen(watched); },
        [&] {
            screenBackWhileLoading = session.Loading;
            release();
        });
    const QMetaObject::Connection counting =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] {
            ++passes;
            const int due = answered ? (screenBack.Done() ? -1 : answeredAt) : keyGivenAt;
            if (due < 0 || passes <= due + kPassesForAStep || released) return;
            release();
            if (!answered)
                OnTheGuiThread([] {
                    if (QWindow* up = WindowOfBox()) up->close();
                });
        });
    const auto stopCounting = qScopeGuard([&] { QObject::disconnect(counting); });
    LogIn();
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    EXPECT_TRUE(screenAside);
    EXPECT_TRUE(loadingAtAnswer);
    EXPECT_FALSE(releasedAtAnswer) << "the box did not take its key while the load was held";
    ASSERT_TRUE(RunUntil([&] { return screenBack.Done() || !session.Loading; }));
    EXPECT_TRUE(screenBack.Done()) << "the startup screen did not come back after the box";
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
    const ReleaseLater fallback(*server);
    server->RefuseConnections(false);
    // Sent once the pump is in the load's loop (the reconnection's component notice has gone out);
    // a few of its passes later the load is let go.
    std::unique_ptr<AutomationSocket> during;
    std::atomic<int> passes = 0, sentAt = -1;
    const Meanwhile asked([&] { return CountArrived(*server, "TF") == 2; }, TestWaitsLeft(),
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

namespace {

// One key as the keyboard gives it.
struct Typed {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char* text = "";
};

// Keys typed at the main window while the server holds the end of the load, its default workspace
// opening an accounts window once the load is in.
struct KeysTypedDuringTheLoad : PumpInput {
    void SetUp() override {
        const std::string workspace = environment.File("daily.wrk");
        TestTempDir::Write(workspace, "[Application]\nName=Korvane.exe\n[DataWindow]\n0=0\n");
        Start("DefaultWorkspace=" + workspace + "\n");
        ShowActive();
    }
    // The keys, typed once the startup screen is painted; the load let go after them.
    void TypeDuringTheLoad(std::vector<Typed> keys) {
        server->HoldEndOfLoad(true);
        typed_ = std::make_unique<OnFirst>(QEvent::Paint, IsStartupScreen, [this, keys = std::move(keys)] {
            for (const Typed& t : keys) QueueKey(form->windowHandle(), t.key, t.modifiers, t.text);
            server->HoldEndOfLoad(false);
        });
    }
    // A key the user types at the main window once the session is ready: once it has reached a
    // control of the window, every key typed before it has gone where it was going. The keys kept
    // are handed on one per pass of the event loop: a key that has not arrived after
    // kPassesForTheKeys passes, however slow the machine, will not.
    static constexpr int kPassesForTheKeys = 500;
    void TypeLast() {
        ASSERT_TRUE(WaitReady());
        bool arrived = false;
        const OnFirst last(
            QEvent::KeyPress,
            [&](QObject* watched, QEvent* event) {
                const auto* widget = qobject_cast<QWidget*>(watched);
                return widget && widget->window() == form.get() &&
                       static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift;
            },
            [&] { arrived = true; });
        QueueKey(form->windowHandle(), Qt::Key_Shift);
        int passes = 0;
        RunUntil([&] { return arrived || ++passes > kPassesForTheKeys; });
        ASSERT_TRUE(arrived) << "the key typed last did not reach the main window";
    }
    TKVNGrid* Accounts() {
        const std::vector<TKVNGrid*> windows = OpenDataWindows(*form);
        return windows.size() == 1 ? windows[0] : nullptr;
    }

private:
    std::unique_ptr<OnFirst> typed_;
};

// The user, finding the title dialog up, gives up (Escape) only after whatever was typed before; a
// dialog still up a good many passes of the event loop after that Escape (the program took neither
// it nor the keys before it) is closed, so that the test ends then and tells, however slow the
// machine.
class EscapeAtTheTitleDialog : public QObject {
public:
    static constexpr int kPassesForTheKey = 200;

    EscapeAtTheTitleDialog() {
        QCoreApplication::instance()->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                [this] { ++passes_; });
        // The user looks now and then: the loop passes while the program waits for nothing else.
        connect(&look_, &QTimer::timeout, this, [this] {
            if (escapedAt_ < 0 || passes_ < escapedAt_ + kPassesForTheKey) return;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (qobject_cast<QInputDialog*>(window) && window->isVisible()) window->close();
        });
        look_.start(10);
    }
    ~EscapeAtTheTitleDialog() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (escapedAt_ < 0 && event->type() == QEvent::Show && qobject_cast<QInputDialog*>(watched)) {
            QueueKey(PumpInput::WindowOfBox<QInputDialog>(), Qt::Key_Escape);
            escapedAt_ = passes_;
        }
        return false;
    }

private:
    QTimer look_;
    long passes_ = 0;
    long escapedAt_ = -1;
};

struct ShortcutCase {
    const char* name;
    std::vector<Typed> keys;
    std::string clipboard;  // what the clipboard then holds, in part
    std::string title;      // the accounts window's title then
};

void PrintTo(const ShortcutCase& c, std::ostream* out) {
    *out << c.name;
}

struct DataWindowShortcuts : KeysTypedDuringTheLoad, ::testing::WithParamInterface<ShortcutCase> {};

// Ctrl+Alt+W, then the title "Ti" and Return for the title dialog it opens.
const std::vector<Typed> kRetitle = {{Qt::Key_W, Qt::ControlModifier | Qt::AltModifier},
                                     {Qt::Key_T, Qt::ShiftModifier, "T"},
                                     {Qt::Key_I, Qt::NoModifier, "i"},
                                     {Qt::Key_Return}};

const ShortcutCase kShortcutCases[] = {
    {"CtrlInsCopiesTheRows", {{Qt::Key_Insert, Qt::ControlModifier}}, "\tNW-100\t", "Accounts 1"},
    {"CtrlAltWRetitlesWithTheKeysAfterIt", kRetitle, "untouched", "Ti"},
};

}  // namespace

// The keys act at the accounts window's grid as if typed there once its rows are in: Ctrl+Ins
// copies them, and the title dialog that Ctrl+Alt+W opens takes the keys typed after it. The user,
// finding that dialog up, gives up (Escape) only after whatever was typed before.
TEST_P(DataWindowShortcuts, ActAtTheDataWindowOnceTheLoadIsIn) {
    const ShortcutCase& c = GetParam();
    QGuiApplication::clipboard()->setText("untouched");
    TypeDuringTheLoad(c.keys);
    const EscapeAtTheTitleDialog titleDialog;
    LogIn();
    TypeLast();
    TKVNGrid* accounts = Accounts();
    ASSERT_TRUE(accounts);
    EXPECT_NE(FromQt(QGuiApplication::clipboard()->text()).find(c.clipboard), std::string::npos);
    EXPECT_EQ(accounts->WindowTitle(), c.title);
}

INSTANTIATE_TEST_SUITE_P(Keys, DataWindowShortcuts, ::testing::ValuesIn(kShortcutCases),
                         [](const ::testing::TestParamInfo<ShortcutCase>& info) {
                             return std::string(info.param.name);
                         });

// Keys typed while the workspace's window opens and takes the load's rows, once the pump has
// returned: the title dialog that Ctrl+Alt+W opens takes the keys typed after it, as a dialog on a
// desktop with type-ahead does.
TEST_F(KeysTypedDuringTheLoad, ADialogOpenedWhileTheWindowsTakeTheLoadTakesTheKeysAfterIt) {
    const OnFirst accountsShown(
        QEvent::Show, [](QObject* watched) { return dynamic_cast<TKVNGrid*>(watched) != nullptr; },
        [&] {
            for (const Typed& t : kRetitle) QueueKey(form->windowHandle(), t.key, t.modifiers, t.text);
        });
    const EscapeAtTheTitleDialog titleDialog;
    LogIn();
    TypeLast();
    TKVNGrid* accounts = Accounts();
    ASSERT_TRUE(accounts);
    EXPECT_TRUE(accountsShown.Done());
    EXPECT_EQ(accounts->WindowTitle(), "Ti");
}

// A box that shows by itself right after the load (the workspace's, its file not one of the
// program's) takes none of the keys typed during the load: the Return typed then does not answer
// it, and the user's own Return does.
TEST_F(KeysTypedDuringTheLoad, ABoxThatShowsAfterTheLoadTakesNoneOfThem) {
    TestTempDir::Write(environment.File("daily.wrk"), "[Application]\nName=Other.exe\n");
    TypeDuringTheLoad({{Qt::Key_Return}});
    // The user reads the box, and presses Shift, then Return.
    bool upAtTheUsersKey = false;
    const OnFirst boxShown(QEvent::Show, IsBox, [&] { QueueKey(WindowOfBox(), Qt::Key_Shift); });
    const OnFirst usersKey(
        QEvent::KeyPress,
        [](QObject* watched, QEvent* event) {
            return watched->isWidgetType() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift;
        },
        [&] {
            upAtTheUsersKey = WindowOfBox() != nullptr;
            if (upAtTheUsersKey) QueueKey(WindowOfBox(), Qt::Key_Return);
        });
    LogIn();
    ASSERT_TRUE(RunUntil([&] { return usersKey.Done() && NothingModal(); }));
    EXPECT_TRUE(upAtTheUsersKey);
    EXPECT_TRUE(WaitReady());
}

// The main window's menus while no user is logged in, before the first login and after a logout, as
// while logged in: File, opened by its mnemonic or by a click on its title, stays open while the
// main window's timer ticks, and its Login runs, the login dialog typed into as a user does.
TEST_F(PumpInput, TheFileMenuStaysOpenWhileLoggedOutAndItsLoginRuns) {
    Start("");
    ShowActive();
    int ticks = 0;
    Timer& timer = form->ProcessTimer();
    timer.onTimer = [&ticks, tick = timer.onTimer] {
        ++ticks;
        tick();
    };
    for (const bool afterALogout : {false, true}) {
        SCOPED_TRACE(afterALogout ? "after a logout, File clicked" : "before the first login, Alt+F");
        if (afterALogout) {
            ActionList::UpdateAll();  // the idle pass before the user's key
            PlatformKey(form->windowHandle(), Qt::Key_F9, Qt::ControlModifier);
            ASSERT_TRUE(RunUntil([&] { return !form->Session().LoggedIn && form->ReloadWorkspace(); }));
            const QMenuBar* bar = form->menuBar();
            const QRect title = bar->actionGeometry(form->FileMenu->menuAction());
            QueueClick(form->windowHandle(), QPointF(bar->mapTo(form.get(), title.center())));
        } else {
            QueueKey(form->windowHandle(), Qt::Key_F, Qt::AltModifier);
        }
        ASSERT_TRUE(RunUntil([&] { return form->FileMenu->isVisible(); }));
        const int openedAt = ticks;
        ASSERT_TRUE(RunUntil([&] { return ticks >= openedAt + 4 || !form->FileMenu->isVisible(); }));
        ASSERT_TRUE(form->FileMenu->isVisible()) << "File closed as the main window's timer ticked";
        KeyScript script;
        script.Add(
            "the login dialog", [] { return RunningForm<TLoginForm>(); },
            [] {
                Type("part");
                Key(Qt::Key_Tab);
                Type("secret");
                Key(Qt::Key_Return);
            });
        QueueKey(form->FileMenu->windowHandle(), Qt::Key_L, Qt::NoModifier, "l");  // "&Login..."
        ASSERT_TRUE(RunUntil([&] { return script.Done() && NothingModal(); }));
        EXPECT_EQ(script.Failed(), "");
        ASSERT_TRUE(WaitReady());
        EXPECT_EQ(form->Session().UserName, "part");
    }
}
