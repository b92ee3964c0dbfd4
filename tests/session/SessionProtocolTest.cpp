// The session level of the protocol against the loopback test server: login, the connection
// acknowledgment and the initial load, heartbeats, notices, logout and the reset of the session.
#include <gtest/gtest.h>

#include <QExposeEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "SessionFixture.h"
#include "brae/Brae_TC_UserConnection.h"
#include "core/VersionInfo.h"
#include "grid/TModifyPasswordForm.h"
#include "guisupport/HookedUi.h"
#include "guisupport/ModalResponder.h"
#include "guisupport/ScriptedUi.h"
#include "guisupport/WindowSystem.h"
#include "session/TStartupScreen.h"
#include "support/Watchdog.h"
#include "testserver/ServerMessages.h"
#include "toolkit/Edit.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/QtText.h"
#include "toolkit/QtUiHost.h"

using namespace std::chrono_literals;
using K = KVNEventManager;

namespace {

// The 20 subscribed message types as the user connection lists them.
const std::string kSubscribed = "KBKRKFKABIKLERBPJYIUJZTYQRKXPHOHRAPUKONF";

std::string Acknowledgment(const std::string& token, const std::string& seed, const std::string& days,
                           char changeRequired, char userType) {
    return "TK" + token + seed + days + changeRequired + userType;
}

std::string Heartbeat(const std::string& counter) {
    return "TH00000042" + counter + "101112";
}

}  // namespace

TEST(SessionProtocolTest, PasswordProofMatchesAnIndependentDigest) {
    // openssl md5 of the password, its last 8 bytes in Base64, the first 8 characters.
    const struct {
        const char* password;
        const char* proof;
    } cases[] = {{"secret", "jqt2kNKm"}, {"n3w!Pass", "k6sIJffv"}, {"", "6YAJmOz4"}};
    for (const auto& c : cases) EXPECT_EQ(K::ComputePasswordProof(c.password), c.proof) << c.password;
}

TEST(SessionProtocolTest, LoadCounterIsTheBase62NumberAfterItsFirstCharacter) {
    const struct {
        const char* counter;
        int32_t value;
    } cases[] = {
        {"000001", 1},  {"0000Az", 10 * 62 + 61}, {"0zzzzz", 916132831},  // 62^5 - 1
        {"Z00010", 62},  // the first character does not count
        {"000 10", 62},  // a blank inside counts 0
        {"0-+!.a", 36},  // so does every other character
        {" 0001Z", 1},   // one leading blank: the first 4 after the first character
        {"  0012", 0},   // two: the 3 after the first, " 00"
        {"   zzz", 0},   // three or more leading blanks always give 0
        {"     7", 0},   // n - 1 = 0 characters
        {"      ", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(K::DecodeLoadCounter(c.counter), c.value) << c.counter;
}

// Without server addresses a login queues nothing and keeps nothing; the box that says so is
// ALoginWithoutAddressListsSaysThatNoServerIsConfigured's.
TEST(SessionProtocolTest, WithoutEventsLoginQueuesNothing) {
    SettingsDirectory settings;
    settings.Write("[Config]\nPortList=7001\n");
    K session;
    ScriptedUi ui;
    ui.ExpectBox(
        "Server Connection",
        "No reporting server is configured.\n\nEnter the server's host name and port in the settings "
        "file\n" +
            settings.File("Korvane.ini") +
            "\nunder [Config] as HostNameList and PortList (one port for each host, separated by "
            "commas), for example:\n\n[Config]\nHostNameList=reporting.example.net\nPortList=7001\n\n"
            "or start Korvane with --server HOST:PORT, which also keeps them there.",
        BoxIcon::Error, BoxButtons::Ok, mrOk);
    session.Login("part", "secret");
    EXPECT_EQ(session.UserName, "");
    EXPECT_EQ(session.Password, "");
    EXPECT_EQ(session.MessageQueue.GetCount(), 0u);
}

// The user connection is queued at once and leaves once the socket connects; the server checks
// the proof and accepts it.
TEST_F(SessionFixture, LoginQueuesTheUserConnectionThatLeavesOnceConnected) {
    session->HeartbeatTimeout = 7;
    EXPECT_EQ(session->ClientSocketEvent->GetActivity(), 0);
    session->Login("part", "secret");
    EXPECT_NE(session->ClientSocketEvent->GetActivity(), 0);
    ASSERT_EQ(Queued().size(), 1u);
    const std::string tc = Queued()[0];
    ASSERT_EQ(tc.size(), 80u);
    const std::string time = tc.substr(24, 6);
    for (char c : time) EXPECT_TRUE(c >= '0' && c <= '9') << time;
    // The proof over this very time is checked against literal digests where it is computed.
    EXPECT_EQ(tc, "TCL2    part" + Brae_TC_UserConnection::ComputePasswordDigest(time, "secret") + "    " +
                      time +
                      "     0"
                      "07"
                      "20" +
                      kSubscribed);
    ASSERT_TRUE(PumpUntil([&] { return session->LoggedIn && !session->Loading; }));
    ASSERT_FALSE(Received("TC").empty());
    EXPECT_EQ(Received("TC")[0], tc);
}

TEST_F(SessionFixture, UserNameAndHeartbeatTimeOutKeepToTheirFields) {
    const struct {
        const char* user;
        uint32_t timeout;
        const char* sent;  // bytes 4 to 11 and 36 to 37
    } cases[] = {
        {"abc", 300, "     abc99"},
        {"verylongname", 7, "verylong07"},
        {"abcdefgh", 4000000000u, "abcdefgh99"},
    };
    for (const auto& c : cases) {
        // A session of its own for each: one login at a time.
        session = std::make_unique<K>();
        session->HeartbeatTimeout = c.timeout;
        session->Login(c.user, "pw");
        const std::string tc = Queued().back();
        EXPECT_EQ(tc.substr(4, 8) + tc.substr(36, 2), c.sent) << c.user;
    }
}

TEST_F(SessionFixture, AWrongPasswordGetsTheServersNoticeAndItsDisconnection) {
    ui.ExpectBox("Connection Status", "Login refused: unknown user or wrong password", BoxIcon::Error,
                 BoxButtons::Ok, mrOk);
    session->Login("part", "wrong");
    ASSERT_TRUE(
        PumpUntil([&] { return ui.Pending() == 0 && session->ClientSocketEvent->GetActivity() == 0; }));
    EXPECT_FALSE(session->LoggedIn);
    EXPECT_TRUE(session->CanLogin());
}

// The connection drops after the login went out, before the server answered it: the login opens
// the next connection, within the deadline it had, and the user ends logged in.
TEST_F(SessionFixture, ALoginWhoseConnectionDropsUnansweredOpensTheNextConnection) {
    server->DropNextLogin();
    session->Login("part", "secret");
    const int64_t deadline = session->LoginDeadline;
    ASSERT_NE(deadline, 0);
    const auto unsent = [&] {
        return session->MessageQueue.GetCount() - session->MessageQueue.GetNextToSend();
    };
    // Between the connections the login waits to be sent again, still waiting for its answer:
    // Login stays off.
    EXPECT_TRUE(
        PumpUntil([&] { return Received("TC").size() == 1 && !session->IsConnected() && unsent() == 1; }));
    EXPECT_EQ(session->LoginDeadline, deadline);
    EXPECT_FALSE(session->CanLogin());

    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }))
        << "connected " << session->IsConnected() << ", Login possible " << session->CanLogin();
    EXPECT_EQ(server->GetConnectionCount(), 2);
    const std::vector<testserver::Arrival> arrivals = server->GetReceived();
    ASSERT_GE(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0].bytes.substr(0, 2), "TC");
    EXPECT_EQ(arrivals[1].bytes.substr(0, 2), "TC");
    EXPECT_NE(arrivals[1].session, arrivals[0].session);
    EXPECT_EQ(Received("TC").size(), 2u);
    EXPECT_EQ(session->LoginDeadline, 0);
    EXPECT_FALSE(session->CanLogin());
}

// The acknowledgment keeps the token, seeds the counter, sets the flags, sends the component
// notice and starts the load behind the startup screen, which the end of the load frees.
TEST_F(BareConnection, AcknowledgmentStartsTheLoadBehindTheStartupScreen) {
    VersionInfo::InstallVersionBlock({"", "1.2.3.4", "", std::string(70, 'K')});
    QWidget main;
    main.setGeometry(100, 100, 800, 600);
    const uint32_t mainHandle = MessageRouter::Register(&main, [](uint32_t, int32_t, int32_t) { return 0; });
    MessageRouter::SetMainWindow(mainHandle);
    struct Restore {
        uint32_t handle;
        ~Restore() {
            VersionInfo::RestoreVersionBlock();
            MessageRouter::SetMainWindow(0);
            MessageRouter::Unregister(handle);
        }
    } restore{mainHandle};
    HookedUi hooked;
    QPointer<TStartupScreen> screen;
    bool loading = false, loggedIn = true;
    hooked.onProcessMessages = [&] {
        screen = session->StartupScreen;
        loading = session->Loading;
        loggedIn = session->LoggedIn;
        ASSERT_NE(session->StartupScreen, nullptr);
        TStartupScreen& s = *session->StartupScreen;
        EXPECT_TRUE(s.isVisible());
        // No caption, and nothing the window manager may minimise, maximise or close: the window
        // system is told of a splash screen, which it neither decorates nor lets the user minimise
        // or close. A tool window it may decorate with every button, whatever the hints say, and
        // give the application's name for an empty title.
        EXPECT_TRUE(s.windowTitle().isEmpty());
        EXPECT_TRUE(s.windowHandle()->title().isEmpty());
        EXPECT_EQ(s.windowHandle()->type(), Qt::SplashScreen);
        for (const Qt::WindowFlags flags : {s.windowFlags(), s.windowHandle()->flags()}) {
            EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_FALSE(flags &
                         (Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint));
        }
        EXPECT_EQ(s.size(), QSize(367, 75));
        // Centred, within the rounding of the two halves.
        EXPECT_LE((s.geometry().center() - main.geometry().center()).manhattanLength(), 4);
        EXPECT_EQ(FromQt(s.Control<QLabel>("MsgStaticText")->text()),
                  "Please wait! Application is processing all messages ...");
        EXPECT_EQ(FromQt(s.Control<QLabel>("ProgressStaticText")->text()), "Progress");
        EXPECT_EQ(s.Control<QLabel>("MsgStaticText")->geometry(), QRect(29, 18, 310, 19));
    };
    // The change that the acknowledgment requires comes at the end of the load: cancelled here.
    hooked.ExpectModal<TModifyPasswordForm>(
        [](TModifyPasswordForm& form) { form.Control<QPushButton>("CancelButton")->click(); });
    ConnectNow();
    server->SendRaw(Acknowledgment("AB12", "00001234", "0042", 'Y', 'S'));
    server->SendRaw(Heartbeat("000005"));
    server->SendRaw(Heartbeat("000005"));
    ASSERT_TRUE(PumpUntil([&] { return !Received("TF").empty(); }));

    EXPECT_TRUE(loading);
    EXPECT_FALSE(loggedIn);
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(session->StartupScreen, nullptr);
    EXPECT_FALSE(session->Loading);
    EXPECT_EQ(session->DisconnectToken, "AB12");
    EXPECT_EQ(session->SequenceCounter, 1235u);
    EXPECT_EQ(session->DaysToPasswordExpiry, "0042");
    EXPECT_TRUE(session->PasswordChangeRequired);
    EXPECT_EQ(session->LastLoadCounter, 5);
    EXPECT_EQ(Received("TF")[0], "TF" + std::string(14, ' ') + "00001235" + std::string(64, 'K') + "1.2.3.4" +
                                     std::string(9, ' '));
    EXPECT_EQ(Received("TF")[0].size(), 104u);
}

// The window system shows the startup screen a while after the show (a round trip to the display
// server and its window manager), and Qt paints a window only once it is exposed. Here its first
// exposure comes 50 ms late: the screen, both its texts, is painted all the same before the load's
// first record is handled, though the pump then holds the GUI until the load ends.
TEST_F(BareConnection, TheStartupScreenIsPaintedBeforeTheLoadGoesOn) {
    class LateExposure : public QObject {
    public:
        explicit LateExposure(K& session) : session_(session) {}
        // The instruments stored when each text was first painted (-1: never).
        int messageAt = -1;
        int progressAt = -1;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            TStartupScreen* screen = session_.StartupScreen;
            if (!screen) return false;
            QWindow* window = screen->windowHandle();
            if (event->type() == QEvent::Expose && watched == window && !held_) {
                held_ = true;
                QTimer::singleShot(50ms, window, [window] {
                    QExposeEvent late(QRegion(QRect(QPoint(), window->size())));
                    QCoreApplication::sendEvent(window, &late);
                });
                return true;
            }
            if (event->type() == QEvent::Paint) {
                const int stored = int(session_.Instruments.size());
                if (watched == screen->Control<QLabel>("MsgStaticText") && messageAt < 0) messageAt = stored;
                if (watched == screen->Control<QLabel>("ProgressStaticText") && progressAt < 0)
                    progressAt = stored;
            }
            return false;
        }

    private:
        K& session_;
        bool held_ = false;
    } exposure(*session);
    QCoreApplication::instance()->installEventFilter(&exposure);
    ConnectNow();
    server->SendRaw(Acknowledgment("AB12", "00001234", "0042", 'N', 'S'));
    server->SendRaw(testserver::MakeBulk(
        "BI", {testserver::MakeInstrument("01", "FDAX", ' ', "", "20261218", "FDAX", "DAX Future")}));
    server->SendRaw(Heartbeat("000005"));
    server->SendRaw(Heartbeat("000005"));
    ASSERT_TRUE(PumpUntil([&] { return session->LoggedIn && !session->Loading; }));
    QCoreApplication::instance()->removeEventFilter(&exposure);
    EXPECT_EQ(session->Instruments.size(), 1u);
    EXPECT_EQ(session->StartupScreen, nullptr);
    EXPECT_EQ(exposure.messageAt, 0);
    EXPECT_EQ(exposure.progressAt, 0);
}

// The session shut down inside a handler of the pump, as the main window's close does: here
// inside the acknowledgment's, while it lets the GUI draw the startup screen. The pump returns at
// once, instead of waiting for input on the events that went with the session.
TEST_F(BareConnection, AShutdownInsideAHandlerEndsThePump) {
    HookedUi hooked;
    hooked.onProcessMessages = [&] {
        if (session->IsClosing()) return;
        session->Logout();
        session->ShutDown();
    };
    ConnectNow();
    server->SendRaw(Acknowledgment("AB12", "00001234", "0042", 'N', 'P'));
    {
        const Watchdog watchdog("The pump did not return after the session shut down");
        ASSERT_TRUE(PumpUntil([&] { return session->IsClosing(); }));
        session->ProcessEvents();
    }
    EXPECT_EQ(session->StartupScreen, nullptr);
    EXPECT_FALSE(session->IsConnected());
    EXPECT_FALSE(session->LoggedIn);
}

// The password change that the acknowledgment requires comes up at the end of the load; the
// user cancels.
TEST_F(BareConnection, ARequiredPasswordChangeOpensTheDialogAtTheEndOfTheLoad) {
    ConnectNow();
    server->SendRaw(Acknowledgment("AB12", "00000010", "0000", 'Y', 'A'));
    bool timerEnabled = false;
    ui.ExpectModal<TModifyPasswordForm>([&](TModifyPasswordForm& form) {
        timerEnabled = processTimer.Enabled();
        form.Control<QPushButton>("CancelButton")->click();
    });
    server->SendRaw(Heartbeat("     0"));
    ASSERT_TRUE(PumpUntil([&] { return ui.Pending() == 0 && !session->Loading; }));
    EXPECT_TRUE(timerEnabled);
    EXPECT_FALSE(session->LoggedIn);
    EXPECT_FALSE(session->UserTypeA || session->UserTypeS);
    EXPECT_TRUE(session->PasswordChangeRequired);
    EXPECT_FALSE(session->CanLogin());
}

TEST_F(BareConnection, EachUserTypeLetterSetsItsOwnFlagOnly) {
    ConnectNow();
    const struct {
        char letter;
        bool m, s, a, p;
    } cases[] = {{'M', true, false, false, false},  {'S', false, true, false, false},
                 {'A', false, false, true, false},  {'P', false, false, false, true},
                 {' ', false, false, false, false}, {'m', false, false, false, false}};
    std::size_t notices = 0;
    for (const auto& c : cases) {
        server->SendRaw(Acknowledgment("TOK1", "00000100", "0030", 'N', c.letter));
        server->SendRaw(Heartbeat("     0"));  // decodes to the stored 0: the load ends at once
        ++notices;
        ASSERT_TRUE(PumpUntil([&] { return Received("TF").size() == notices && !session->Loading; }));
        EXPECT_EQ(std::vector<bool>(
                      {session->UserTypeM, session->UserTypeS, session->UserTypeA, session->UserTypeP}),
                  std::vector<bool>({c.m, c.s, c.a, c.p}))
            << c.letter;
        EXPECT_TRUE(session->LoggedIn);
        EXPECT_FALSE(session->PasswordChangeRequired);
    }
}

// Notices during the load show whether it still runs: the load ends at the first heartbeat
// whose counter repeats the value stored before it.
TEST_F(BareConnection, LoadEndsAtTheFirstCounterThatRepeatsTheStoredValue) {
    const struct {
        const char* name;
        int32_t stored;
        std::vector<std::string> counters;
        std::size_t ending;  // index of the heartbeat that ends the load
    } cases[] = {
        {"changes then repeats", 0, {"000001", "000002", "000002"}, 2},
        {"first decodes to the stored 0", 0, {"     7", "000003"}, 0},
        {"first repeats the stored value", 5, {"000005", "000006"}, 0},
        {"first character not counted", 0, {"000001", "Z00001"}, 1},
    };
    ConnectNow();
    HookedUi hooked;
    std::vector<bool> loading;
    hooked.inBox = [&](const std::string&) { loading.push_back(session->Loading); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loading.clear();
        session->LastLoadCounter = c.stored;
        const std::size_t answered = Received("TI").size();
        server->SendRaw(Acknowledgment("TOK1", "00000100", "0030", 'N', 'P'));
        std::vector<bool> expected;
        for (std::size_t i = 0; i < c.counters.size(); ++i) {
            server->SendRaw(Heartbeat(c.counters[i]));
            server->SendTechnicalError("probe");
            hooked.ExpectBox("Connection Status", "probe", BoxIcon::Error, BoxButtons::Ok, mrOk);
            expected.push_back(i < c.ending);
        }
        ASSERT_TRUE(PumpUntil([&] { return hooked.Pending() == 0; }));
        EXPECT_EQ(loading, expected);
        ASSERT_TRUE(PumpUntil([&] { return Received("TI").size() == answered + c.counters.size(); }));
    }
}

TEST_F(SessionFixture, EachHeartbeatIsAnsweredWithItsOwnBytesAndStamped) {
    ASSERT_TRUE(LogInNow());
    const int32_t counter = session->LastLoadCounter;
    // The answers to the load's three questions first.
    ASSERT_TRUE(PumpUntil([&] { return Received("TI").size() == 3; }));
    const std::size_t before = Received("TI").size();
    const int64_t start = session->SteadyClock();
    // A whole question, then short ones: only what they hold is echoed, the rest keeps the
    // response's defaults.
    server->SendRaw("THABCDEFGH zZ9 -12:3:4");
    server->SendRaw("TH0000004200");
    server->SendRaw("TH000");
    ASSERT_TRUE(PumpUntil([&] { return Received("TI").size() == before + 3; }));
    const std::vector<std::string> received = Received("TI");
    const std::vector<std::string> answers(received.begin() + std::ptrdiff_t(before), received.end());
    EXPECT_EQ(answers,
              (std::vector<std::string>{"TIABCDEFGH zZ9 -12:3:4", "TI00000042" + std::string(12, ' '),
                                        "TI00000000" + std::string(12, ' ')}));
    EXPECT_GE(session->LastHeartbeatTime, start);
    // Outside the load nothing else changes.
    EXPECT_EQ(session->LastLoadCounter, counter);
    EXPECT_TRUE(session->IsReady());
    EXPECT_EQ(session->StartupScreen, nullptr);
}

TEST_F(SessionFixture, TechnicalErrorShowsTheServersTextWithTheTimerEnabled) {
    ASSERT_TRUE(LogInNow());
    HookedUi hooked;
    bool timerEnabled = false;
    hooked.inBox = [&](const std::string&) { timerEnabled = processTimer.Enabled(); };
    hooked.ExpectBox("Connection Status", "  maintenance at noon", BoxIcon::Error, BoxButtons::Ok, mrOk);
    server->SendTechnicalError("  maintenance at noon   ");
    ASSERT_TRUE(PumpUntil([&] { return hooked.Pending() == 0; }));
    EXPECT_TRUE(timerEnabled);
    EXPECT_TRUE(session->IsReady());
}

// A disconnection or a reset in the middle of the load, or of a pending password change, ends
// both: the pump returns and Login is possible again.
TEST_F(BareConnection, DisconnectionDuringTheLoadEndsItAndThePendingPasswordChange) {
    ConnectNow();
    server->SendRaw(Acknowledgment("TOK1", "00000100", "0030", 'Y', 'P'));
    server->SendDisconnection();
    ASSERT_TRUE(PumpUntil([&] { return session->DisconnectToken == "TOK1" && !session->IsConnected(); }));
    EXPECT_FALSE(session->Loading);
    EXPECT_FALSE(session->PasswordChangeRequired);
    EXPECT_EQ(session->StartupScreen, nullptr);
    EXPECT_TRUE(session->CanLogin());
}

TEST_F(BareConnection, ResetDuringTheLoadEndsItAndThePumpReturns) {
    ConnectNow();
    HookedUi hooked;
    hooked.inBox = [&](const std::string&) { session->ResetSession(); };
    hooked.ExpectBox("Connection Status", "probe", BoxIcon::Error, BoxButtons::Ok, mrOk);
    server->SendRaw(Acknowledgment("TOK1", "00000100", "0030", 'Y', 'P'));
    server->SendTechnicalError("probe");
    ASSERT_TRUE(PumpUntil([&] { return hooked.Pending() == 0; }));
    EXPECT_FALSE(session->Loading);
    EXPECT_FALSE(session->PasswordChangeRequired);
    EXPECT_EQ(session->StartupScreen, nullptr);
    EXPECT_TRUE(session->IsConnected());
    EXPECT_TRUE(session->CanLogin());
}

TEST_F(SessionFixture, LogoutSendsTheDisconnectionAndResetsTheSession) {
    ASSERT_TRUE(LogInNow("jsup"));
    std::vector<ReceivedWindowMessage> messages;
    GridWindow first(*session, messages);
    GridWindow second(*session, messages);
    session->FirmNames = {"NORTHWND", "HARBOUR"};
    session->QuerySlots[1].RowCounter = 3;
    const uint32_t sequence = session->SequenceCounter;
    ASSERT_NE(session->LastHeartbeatTime, 0);
    ASSERT_GT(first.view.GetAllRowCount(), 1);

    session->Logout();
    EXPECT_EQ(Queued().back(), "TD    jsupTOK1");
    EXPECT_EQ(session->LastLoadCounter, 0);
    EXPECT_EQ(session->LastHeartbeatTime, 0);
    EXPECT_NE(session->ClientSocketEvent->GetActivity(), 0);
    EXPECT_EQ(messages, (std::vector<ReceivedWindowMessage>{{first.window.Handle(), 0x8001},
                                                            {second.window.Handle(), 0x8001}}));
    for (const GridWindow* grid : {&first, &second}) {
        EXPECT_EQ(grid->view.GetAllRowCount(), 1);  // the title row only
        EXPECT_TRUE(session->GridClients[grid->window.Handle()].IsNew);
    }
    EXPECT_TRUE(session->FirmNames.empty());
    EXPECT_FALSE(session->Loading || session->LoggedIn);
    EXPECT_FALSE(session->UserTypeM || session->UserTypeS || session->UserTypeA || session->UserTypeP);
    EXPECT_EQ(session->SequenceCounter, sequence);
    EXPECT_EQ(session->QuerySlots[1].RowCounter, -1);  // a query cut short goes idle
    ASSERT_TRUE(PumpUntil([&] { return !Received("TD").empty(); }));
    EXPECT_EQ(Received("TD")[0], "TD    jsupTOK1");
    session->GridClients.clear();
}

TEST_F(SessionFixture, ResetKeepsTheHeartbeatStateAndTheConnection) {
    ASSERT_TRUE(LogInNow());
    const int32_t counter = session->LastLoadCounter;
    const int64_t stamp = session->LastHeartbeatTime;
    ASSERT_NE(counter, 0);
    session->ResetSession();
    EXPECT_EQ(session->LastLoadCounter, counter);
    EXPECT_EQ(session->LastHeartbeatTime, stamp);
    EXPECT_TRUE(session->IsConnected());
    EXPECT_FALSE(session->LoggedIn);
    EXPECT_TRUE(session->CanLogin());
}

namespace {

const char kAboutToModify[] =
    "You are about to modify your password.\n\nPress OK button to proceed with the modification.";

// Types the three passwords into the modify-password dialog and presses OK.
std::function<void(TModifyPasswordForm&)> TypePasswords(const std::string& oldPassword,
                                                        const std::string& newPassword) {
    return [=](TModifyPasswordForm& form) {
        form.Control<Edit>("OldPasswordEdit")->SetText(oldPassword);
        form.Control<Edit>("NewPasswordEdit")->SetText(newPassword);
        form.Control<Edit>("ConfirmPasswordEdit")->SetText(newPassword);
        form.Control<QPushButton>("OKButton")->click();
    };
}

}  // namespace

// The dialog takes the user name and the proof of the current password; the reset goes out
// encrypted, the server decrypts it and acknowledges, and the new password is in force there.
TEST_F(SessionFixture, PasswordChangeGoesThroughTheServer) {
    ASSERT_TRUE(LogInNow("part"));
    session->EncryptionKey = "0123456789abcdef";
    ui.ExpectModal<TModifyPasswordForm>([](TModifyPasswordForm& form) {
          auto* user = form.Control<Edit>("UserNameEdit");
          EXPECT_EQ(user->Text(), "part");
          EXPECT_FALSE(user->isEnabled());
          EXPECT_EQ(form.Control<Edit>("OldPasswordEdit")->maxLength(), 8);
          TypePasswords("secret", "n3w!Pass")(form);
      })
        .ExpectBox(TModifyPasswordForm::kCaption, kAboutToModify, BoxIcon::Information, BoxButtons::OkCancel,
                   mrOk);
    EXPECT_TRUE(session->ChangePassword());
    // Sequence 1000 from the server, 1001 for the component notice; each password encrypted
    // apart with openssl (AES-128-ECB under the key, PKCS #7, Base64).
    EXPECT_EQ(Queued().back(), "TR" + std::string(14, ' ') + "00001002" + "    part" +
                                   "iNo+4RE7nEnpk338CYGhcw==" + "VtjJfsYT1AQWQ7mWcSTvsg==");
    EXPECT_EQ(session->PasswordResetSequence, 1002u);
    EXPECT_EQ(session->SequenceCounter, 1002u);
    EXPECT_EQ(session->NewPassword, "n3w!Pass");
    EXPECT_EQ(session->Password, "secret");

    ui.ExpectBox("Password Change", "Password was successfully changed.", BoxIcon::Information,
                 BoxButtons::Ok, mrOk);
    ASSERT_TRUE(PumpUntil([&] { return ui.Pending() == 0; }));
    EXPECT_EQ(session->Password, "n3w!Pass");
    EXPECT_FALSE(session->PasswordChangeRequired);
    EXPECT_TRUE(session->LoggedIn);

    session->Logout();
    ASSERT_TRUE(PumpUntil([&] { return session->ClientSocketEvent->GetActivity() == 0; }));
    EXPECT_TRUE(LogInNow("part", "n3w!Pass"));
}

TEST_F(SessionFixture, ARefusedPasswordResetShowsTheServersTextAndTheDialogAgain) {
    ASSERT_TRUE(LogInNow("part"));
    session->EncryptionKey = "0123456789abcdef";
    session->Password = "other";  // not the server's: the server refuses the reset
    HookedUi hooked;
    bool timerEnabled = false;
    hooked.inBox = [&](const std::string& text) {
        if (text.rfind("Password reset", 0) == 0) timerEnabled = processTimer.Enabled();
    };
    hooked.ExpectModal<TModifyPasswordForm>(TypePasswords("other", "n3w!Pass"))
        .ExpectBox(TModifyPasswordForm::kCaption, kAboutToModify, BoxIcon::Information, BoxButtons::OkCancel,
                   mrOk);
    EXPECT_TRUE(session->ChangePassword());
    processTimer.SetEnabled(false);
    hooked
        .ExpectBox("Password Reset", "Password reset refused: the current password is wrong", BoxIcon::Error,
                   BoxButtons::Ok, mrOk)
        .ExpectModal<TModifyPasswordForm>(
            [](TModifyPasswordForm& form) { form.Control<QPushButton>("CancelButton")->click(); });
    ASSERT_TRUE(PumpUntil([&] { return hooked.Pending() == 0; }));
    EXPECT_TRUE(timerEnabled);
    EXPECT_EQ(session->Password, "other");
    EXPECT_EQ(Received("TR").size(), 1u);
}

// A password change whose session ends while its dialog is up (the connection lost), before OK
// or while the confirmation is up, sends nothing: the box says so over the dialog, which stays
// open with what was typed until the user cancels, and no reset waits for an answer.
TEST_F(SessionFixture, APasswordChangeWhoseSessionEndedMeanwhileIsNotSent) {
    const std::string refused =
        "Not sent: Password Reset\n\nYou are not logged in to the server. Please log in again.";
    for (const bool duringConfirmation : {false, true}) {
        SCOPED_TRACE(duringConfirmation);
        ASSERT_TRUE(LogInNow("part"));
        session->EncryptionKey = "0123456789abcdef";
        HookedUi hooked;
        hooked.ExpectModal<TModifyPasswordForm>([&](TModifyPasswordForm& form) {
            if (!duringConfirmation) LoseConnection();
            TypePasswords("secret", "n3w!Pass")(form);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.Control<Edit>("OldPasswordEdit")->Text(), "secret");
            EXPECT_EQ(form.Control<Edit>("NewPasswordEdit")->Text(), "n3w!Pass");
            EXPECT_EQ(form.Control<Edit>("ConfirmPasswordEdit")->Text(), "n3w!Pass");
            form.Control<QPushButton>("CancelButton")->click();
        });
        if (duringConfirmation) {
            hooked.inBox = [&](const std::string& text) {
                if (text == kAboutToModify) LoseConnection();
            };
            hooked.ExpectBox(TModifyPasswordForm::kCaption, kAboutToModify, BoxIcon::Information,
                             BoxButtons::OkCancel, mrOk);
        }
        hooked.ExpectBox("Server Connection", refused, BoxIcon::Error, BoxButtons::Ok, mrOk);
        const uint32_t sequence = session->SequenceCounter;
        EXPECT_FALSE(session->ChangePassword());
        EXPECT_EQ(hooked.Pending(), 0u);
        EXPECT_TRUE(NothingUnsent());
        EXPECT_EQ(session->PasswordResetSequence, 0u);
        EXPECT_EQ(session->SequenceCounter, sequence);
        EXPECT_TRUE(Received("TR").empty());
    }
}

TEST_F(SessionFixture, CancelledPasswordChangeSendsNothing) {
    ASSERT_TRUE(LogInNow("part"));
    const std::size_t queued = Queued().size();
    ui.ExpectModal<TModifyPasswordForm>(
        [](TModifyPasswordForm& form) { form.Control<QPushButton>("CancelButton")->click(); });
    EXPECT_FALSE(session->ChangePassword());
    EXPECT_EQ(Queued().size(), queued);
    EXPECT_EQ(session->PasswordResetSequence, 0u);
    EXPECT_EQ(session->Password, "secret");
}

// No reset is pending while its number is 0: an error notice that names 0 is not its answer.
TEST_F(SessionFixture, ErrorNoticesAnswerAPasswordResetOnlyByItsNumber) {
    ASSERT_TRUE(LogInNow("part"));
    server->SendRaw(testserver::MakeErrorNotice("00000000", "not a reset answer"));
    session->PasswordResetSequence = 1002;
    server->SendRaw(testserver::MakeErrorNotice("00001003", "another command's answer"));
    server->SendRaw(testserver::MakeErrorNotice("00000000", "not a reset answer"));
    server->SendRaw("KO");  // logged once handled
    ASSERT_TRUE(PumpUntil([&] { return CountHolding(Log(), "Received KO message") == 1; }));
}

class FastHeartbeats : public SessionFixture {
protected:
    std::chrono::milliseconds HeartbeatInterval() const override { return 50ms; }
};

// The box's modal loop runs the process timer, which the notice enabled: the server's
// heartbeats are answered while the box is up.
TEST_F(FastHeartbeats, HeartbeatsAreAnsweredWhileANoticeIsUp) {
    ASSERT_TRUE(LogInNow());
    std::optional<std::size_t> before;
    std::size_t inBox = 0;
    HookedUi hooked;
    hooked.ExpectBox("Connection Status", "maintenance at noon", BoxIcon::Error, BoxButtons::Ok, mrOk)
        .PumpUntil([&] {
            if (!before) before = Received("TI").size();
            inBox = Received("TI").size() - *before;
            return inBox >= 5;
        });
    server->SendTechnicalError("maintenance at noon");
    ASSERT_TRUE(PumpUntil([&] { return hooked.Pending() == 0; }));
    EXPECT_GE(inBox, 5u);
    EXPECT_TRUE(session->IsReady());
}

TEST(StartupScreenTest, ShowingSetsTheMessageAndCentresOnTheScreenWithoutAMainWindow) {
    TStartupScreen screen;
    auto* message = screen.Control<QLabel>("MsgStaticText");
    message->setText("stale");
    screen.ShowCentredOn(nullptr);
    EXPECT_EQ(FromQt(message->text()), TStartupScreen::kMessage);
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(screen.Control<QLabel>("ProgressStaticText")->geometry(), QRect(29, 38, 310, 19));
    EXPECT_EQ(screen.Control<QLabel>("MsgStaticText")->font().family(), "Arial");
    EXPECT_TRUE(screen.Control<QLabel>("MsgStaticText")->font().bold());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((screen.geometry().center() - available.center()).manhattanLength(), 4);
}

// A screen waiting for its first paint that steps aside for a box shown meanwhile is not painted
// while it is hidden: the wait ends with its hide, and the screen comes back once the box is gone.
TEST(StartupScreenTest, TheWaitForItsPaintEndsWhenTheScreenStepsAside) {
    TStartupScreen screen;
    // The window system has not shown the screen yet: its exposures are held back.
    class HeldExposures : public QObject {
    public:
        explicit HeldExposures(QWindow* window) : window_(window) {}
        bool held = true;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            return held && watched == window_ && event->type() == QEvent::Expose;
        }

    private:
        QWindow* window_;
    } exposures(screen.windowHandle());
    QCoreApplication::instance()->installEventFilter(&exposures);
    screen.ShowCentredOn(nullptr);
    // Still waiting a while after the box has gone: the window system shows the screen, so that
    // the wait ends.
    bool stillWaiting = false;
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, [&] {
        stillWaiting = true;
        exposures.held = false;
        QueueExpose(screen.windowHandle());
    });
    bool hiddenInBox = false;
    QTimer::singleShot(0, [&] {
        QtUiHost host;
        const ModalResponder responder([&](QWidget* modal) {
            hiddenInBox = !screen.isVisible();
            QueueKey(modal->windowHandle(), Qt::Key_Return);
        });
        host.MessageBox(nullptr, "Notice", "Status", BoxIcon::Error, BoxButtons::Ok);
        later.start(2s);
    });
    EXPECT_FALSE(screen.WaitUntilPainted(std::chrono::hours(1)));
    later.stop();
    QCoreApplication::instance()->removeEventFilter(&exposures);
    EXPECT_TRUE(hiddenInBox);
    EXPECT_FALSE(stillWaiting) << "the wait went on for a screen that had stepped aside";
    EXPECT_TRUE(screen.isVisible());
}
