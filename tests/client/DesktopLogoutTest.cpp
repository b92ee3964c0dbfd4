// The desktop's logout as an X session manager runs it: before the logout the program asks what its
// close would ask (the modified workspace's box), in the turn the manager gives it, and the user's
// Cancel there cancels the logout, the program going on as it was; at the session's end it closes
// asking nothing (the user disconnection (TD) sent, the settings written, the log's end line),
// whether it asked before or the manager let it ask nothing. A session manager of the test's own
// (libSM's side of the manager) runs the logouts; the program runs in this test program again, on
// the xcb platform at a display of its own (Xvfb), registered with that manager, its boxes answered
// through the script.
#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>
#include <X11/SM/SMlib.h>
// libICE's names for int and its truth values, which the headers below and the sources compiled
// after this one in a unity batch use for names of their own.
#undef Bool
#undef Status
#undef True
#undef False
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "LoginKeys.h"
#include "MainFormFixture.h"
#include "ProgramRun.h"
#include "client/ClientProgram.h"
#include "client/TMainForm.h"
#include "grid/TLoginForm.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ScriptedUi.h"
#include "support/ProcessStateGuard.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"
#include "testserver/TestServer.h"
#include "toolkit/ActionList.h"

// libICE's switch of a transport off for its listeners, as desktop session managers use it: the
// test's manager takes no connection from the network.
extern "C" int _IceTransNoListen(const char* protocol);

using namespace std::chrono_literals;

namespace {

// The case the program runs again for: the answer its box gets ("yes" or "cancel"); and the file it
// writes once the user has changed the workspace, for the manager to begin the logout.
constexpr const char* kLogoutAnswer = "KORVANE_TEST_LOGOUT_ANSWER";
constexpr const char* kLogoutReady = "KORVANE_TEST_LOGOUT_READY";

constexpr const char* kWorkspaceQuestion =
    "The configuration of currently open workspace has been changed.\nDo you want to save it?";

// A desktop's session manager for one client at a time, in the test's event loop: it listens where
// SESSION_MANAGER says (libICE's sockets, in its own folder of the temporary directory, as the
// display's are in theirs), lets in only clients that know its cookie (written to the file that
// ICEAUTHORITY names), and records what its client says and what it asks of it, in order.
class LogoutSessionManager {
public:
    explicit LogoutSessionManager(const std::string& authorityFile) {
        IceSetIOErrorHandler([](IceConn) {});
        IceSetErrorHandler([](IceConn, int, int, unsigned long, int, int, IcePointer) {});
        char error[256] = "";
        _IceTransNoListen("tcp");
        if (!SmsInitialize("korvane-test", "1.0", &LogoutSessionManager::NewClient, this, nullptr,
                           sizeof error, error) ||
            !IceListenForConnections(&listenCount_, &listeners_, sizeof error, error)) {
            error_ = error;
            return;
        }
        char* generated = IceGenerateMagicCookie(16);
        const std::string cookie(generated, 16);
        std::free(generated);
        std::FILE* file = std::fopen(authorityFile.c_str(), "w");
        std::vector<IceAuthDataEntry> entries;
        for (int i = 0; i < listenCount_; ++i) {
            char* network = IceGetListenConnectionString(listeners_[i]);
            networks_.emplace_back(network);
            std::free(network);
            IceSetHostBasedAuthProc(listeners_[i], nullptr);
            auto* notifier =
                new QSocketNotifier(IceGetListenConnectionNumber(listeners_[i]), QSocketNotifier::Read);
            QObject::connect(notifier, &QSocketNotifier::activated, [this, i] { Accept(listeners_[i]); });
            notifiers_.emplace_back(notifier);
        }
        for (const std::string& network : networks_) {
            for (const char* protocol : {"ICE", "XSMP"}) {
                IceAuthFileEntry entry{};
                entry.protocol_name = const_cast<char*>(protocol);
                entry.network_id = const_cast<char*>(network.c_str());
                entry.auth_name = const_cast<char*>("MIT-MAGIC-COOKIE-1");
                entry.auth_data_length = static_cast<unsigned short>(cookie.size());
                entry.auth_data = const_cast<char*>(cookie.data());
                if (file) IceWriteAuthFileEntry(file, &entry);
                entries.push_back({entry.protocol_name, entry.network_id, entry.auth_name,
                                   entry.auth_data_length, entry.auth_data});
            }
        }
        if (file) std::fclose(file);
        IceSetPaAuthData(int(entries.size()), entries.data());
        char* list = IceComposeNetworkIdList(listenCount_, listeners_);
        address_ = list;
        std::free(list);
    }
    ~LogoutSessionManager() {
        Drop();
        notifiers_.clear();
        if (listeners_) IceFreeListenObjs(listenCount_, listeners_);
    }
    LogoutSessionManager(const LogoutSessionManager&) = delete;
    LogoutSessionManager& operator=(const LogoutSessionManager&) = delete;

    const std::string& Error() const { return error_; }
    // SESSION_MANAGER's value.
    const std::string& Address() const { return address_; }
    bool Registered() const { return client_ != nullptr && registered_; }
    bool Connected() const { return connection_ != nullptr; }

    // A logout's save phase, the manager letting the client ask the user (interact) or not.
    void SaveYourself(bool interact) {
        events.push_back(std::string("> SaveYourself, ") + (interact ? "interact any" : "interact none"));
        SmsSaveYourself(client_, SmSaveBoth, /*shutdown*/ 1,
                        interact ? SmInteractStyleAny : SmInteractStyleNone,
                        /*fast*/ 0);
    }
    void Die() {
        events.push_back("> Die");
        SmsDie(client_);
    }
    void ShutdownCancelled() {
        events.push_back("> ShutdownCancelled");
        SmsShutdownCancelled(client_);
    }

    // What the client said ("InteractRequest", ...) and what it was asked ("> Die", ...), in order.
    std::vector<std::string> events;
    // The last RestartStyleHint the client set (-1: none).
    int restartHint = -1;

private:
    void Accept(IceListenObj listener) {
        IceAcceptStatus status;
        IceConn connection = IceAcceptConnection(listener, &status);
        if (!connection || status != IceAcceptSuccess) return;
        connection_ = connection;
        connectionNotifier_ =
            std::make_unique<QSocketNotifier>(IceConnectionNumber(connection), QSocketNotifier::Read);
        QObject::connect(connectionNotifier_.get(), &QSocketNotifier::activated, [this] { Read(); });
    }
    void Read() {
        if (!connection_) return;
        const IceProcessMessagesStatus status = IceProcessMessages(connection_, nullptr, nullptr);
        if (status == IceProcessMessagesIOError) {
            events.push_back("connection lost");
            Drop();
        } else if (status == IceProcessMessagesConnectionClosed) {
            // Closed and freed by the library.
            connection_ = nullptr;
            Drop();
        }
    }
    void Drop() {
        if (connectionNotifier_) {
            connectionNotifier_->setEnabled(false);
            connectionNotifier_.release()->deleteLater();
        }
        if (client_) SmsCleanUp(client_);
        client_ = nullptr;
        if (connection_) {
            IceSetShutdownNegotiation(connection_, 0);
            IceCloseConnection(connection_);
        }
        connection_ = nullptr;
    }

    static int NewClient(SmsConn client, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks,
                         char** /*failure*/) {
        auto* self = static_cast<LogoutSessionManager*>(data);
        self->client_ = client;
        self->registered_ = false;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
                SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
                SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
                SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
        callbacks->register_client = {[](SmsConn connection, SmPointer manager, char* previous) -> int {
                                          auto* that = static_cast<LogoutSessionManager*>(manager);
                                          std::free(previous);
                                          char* id = SmsGenerateClientID(connection);
                                          const int replied = SmsRegisterClientReply(connection, id);
                                          std::free(id);
                                          that->registered_ = replied != 0;
                                          return replied;
                                      },
                                      self};
        callbacks->interact_request = {
            [](SmsConn connection, SmPointer manager, int) {
                static_cast<LogoutSessionManager*>(manager)->events.push_back("InteractRequest");
                static_cast<LogoutSessionManager*>(manager)->events.push_back("> Interact");
                SmsInteract(connection);
            },
            self};
        callbacks->interact_done = {[](SmsConn, SmPointer manager, int cancel) {
                                        static_cast<LogoutSessionManager*>(manager)->events.push_back(
                                            cancel ? "InteractDone, cancel" : "InteractDone");
                                    },
                                    self};
        callbacks->save_yourself_request = {[](SmsConn, SmPointer, int, int, int, int, int) {}, self};
        callbacks->save_yourself_phase2_request = {[](SmsConn, SmPointer) {}, self};
        callbacks->save_yourself_done = {
            [](SmsConn, SmPointer manager, int success) {
                static_cast<LogoutSessionManager*>(manager)->events.push_back(
                    success ? "SaveYourselfDone, success" : "SaveYourselfDone, failure");
            },
            self};
        callbacks->close_connection = {[](SmsConn, SmPointer manager, int count, char** reasons) {
                                           SmFreeReasons(count, reasons);
                                           auto* that = static_cast<LogoutSessionManager*>(manager);
                                           that->events.push_back("CloseConnection");
                                           that->Drop();
                                       },
                                       self};
        callbacks->set_properties = {
            [](SmsConn, SmPointer manager, int count, SmProp** properties) {
                auto* that = static_cast<LogoutSessionManager*>(manager);
                for (int i = 0; i < count; ++i) {
                    const SmProp& property = *properties[i];
                    // A CARD8, its first byte.
                    if (std::string(property.name) == SmRestartStyleHint && property.num_vals > 0 &&
                        property.vals[0].length > 0)
                        that->restartHint = static_cast<const unsigned char*>(property.vals[0].value)[0];
                    SmFreeProperty(properties[i]);
                }
                std::free(properties);
            },
            self};
        callbacks->delete_properties = {[](SmsConn, SmPointer, int count, char** names) {
                                            for (int i = 0; i < count; ++i) std::free(names[i]);
                                            std::free(names);
                                        },
                                        self};
        callbacks->get_properties = {
            [](SmsConn connection, SmPointer) { SmsReturnProperties(connection, 0, nullptr); }, self};
        return 1;
    }

    std::string error_;
    std::string address_;
    int listenCount_ = 0;
    IceListenObj* listeners_ = nullptr;
    std::vector<std::string> networks_;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
    IceConn connection_ = nullptr;
    std::unique_ptr<QSocketNotifier> connectionNotifier_;
    SmsConn client_ = nullptr;
    bool registered_ = false;
};

bool IsStartOf(const std::vector<std::string>& events, const std::vector<std::string>& expected) {
    return events.size() <= expected.size() && std::equal(events.begin(), events.end(), expected.begin());
}

// The program's side: logged in by the user's keys, a window opened by its key (the workspace
// changed), then run on until the session's end closes it.
TEST(DesktopLogoutAtADisplay, AsksBeforeTheLogoutAndClosesAtTheSessionsEnd) {
    const std::string answer = qEnvironmentVariable(kLogoutAnswer).toStdString();
    if (answer.empty())
        GTEST_SKIP() << "run at a display and a session manager of its own by DesktopLogoutFreshProcess";
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
    ProcessStateGuard state;
    ClientEnvironment environment;
    testserver::TestServer server;
    server.AddDemoUsers();
    ASSERT_TRUE(server.Start());
    const std::string daily = environment.File("daily.wrk");
    const std::string dailyText = "[Application]\nName=Korvane.exe\n[DataWindow]\n0=2\n";
    TestTempDir::Write(daily, dailyText);
    environment.WriteSettings(
        "[Config]\nHostNameList=127.0.0.1\nPortList=" + std::to_string(server.GetPort()) +
        "\nEncryptionKey=0123456789abcdef\nDefaultWorkspace=" + daily + "\n");
    const bool saves = answer == "yes";
    TMainForm* shown = nullptr;
    std::size_t disconnectionsWhileAsked = 0;
    bool shownWhileAsked = false;
    ScriptedUi ui;
    ui.ExpectModal<TLoginForm>([](TLoginForm& login) { TypeLogin(login); })
        .ExpectBox("Saving Workspace Data", kWorkspaceQuestion, BoxIcon::Question, BoxButtons::YesNoCancel,
                   saves ? mrYes : mrCancel)
        .WhileUp([&] {
            disconnectionsWhileAsked = CountArrived(server, "TD");
            shownWhileAsked = shown && shown->isVisible();
        });
    // A fault ends the run at once, rather than the manager's steps that cannot come after it.
    QTimer failed;
    failed.callOnTimeout([] {
        if (::testing::Test::HasFailure()) QCoreApplication::exit(1);
    });
    failed.start(20);
    int exitCode = -1;
    {
        ClientProgram program;
        exitCode = RunProgramAtItsWindow(program, 0ms, [&](TMainForm& form) {
            shown = &form;
            form.Session().LoginTimeout = kProgramBoundSeconds;
            QApplication::setActiveWindow(&form);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
            ActionList::UpdateAll();  // the idle pass before the user's key
            PlatformKey(form.windowHandle(), Qt::Key_F9);
            ASSERT_TRUE(RunUntil([&] { return form.Session().IsReady() && !form.ReloadWorkspace(); }));
            ActionList::UpdateAll();
            PlatformKey(form.windowHandle(), Qt::Key_F7);
            ASSERT_TRUE(RunUntil([&] { return form.Workspace().IsModified(); }));
            TestTempDir::Write(qEnvironmentVariable(kLogoutReady).toStdString(), "ready\n");
        });
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(ui.Pending(), 0u);
    // Asked while the program ran, logged in.
    EXPECT_TRUE(shownWhileAsked);
    EXPECT_EQ(disconnectionsWhileAsked, 0u);
    // Closed at the session's end as a close does.
    EXPECT_EQ(CountArrived(server, "TD"), 1u);
    const std::string log = TestTempDir::Read(ClientProgram::LogFileName());
    EXPECT_NE(log.find("[INFO]The desktop session ends: the program closes\n"), std::string::npos) << log;
    EXPECT_TRUE(LastLine(log).ends_with(" ended")) << LastLine(log);
    EXPECT_NE(environment.ReadSettings().find("[MainWindow]"), std::string::npos)
        << environment.ReadSettings();
    // Yes saved the workspace before the logout; after a Cancel the changes stayed unsaved and were
    // not asked about again at the end, where no one waits for an answer.
    const std::string unsaved =
        "The changes of the workspace are not saved: the program ends for the desktop "
        "session's end";
    if (saves) {
        EXPECT_NE(TestTempDir::Read(daily), dailyText);
        EXPECT_EQ(log.find(unsaved), std::string::npos) << log;
    } else {
        EXPECT_EQ(TestTempDir::Read(daily), dailyText);
        EXPECT_NE(log.find(unsaved), std::string::npos) << log;
    }
}

// Runs each logout at a manager and a display of the test's own, the program side above in this
// test program again. A Cancel at the box cancels the logout (the manager tells the program so);
// the next logout lets the program ask nothing, and its end closes it all the same.
TEST(DesktopLogoutFreshProcess, TheLogoutAsksAsTheCloseDoesAndTheEndAsksNothing) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "needs Xvfb";
    QProcess display;
    display.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    std::string number;
    while (number.find('\n') == std::string::npos && display.waitForReadyRead(int(TestWaitsLeft().count())))
        number += display.readAllStandardOutput().toStdString();
    ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb gave no display";
    number.erase(number.find('\n'));

    TestTempDir dir;
    const std::string authority = dir.File("ICEauthority");
    LogoutSessionManager manager(authority);
    ASSERT_EQ(manager.Error(), "");

    struct Case {
        std::string answer;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"yes",
         {"> SaveYourself, interact any", "InteractRequest", "> Interact", "InteractDone",
          "SaveYourselfDone, success", "> Die", "CloseConnection"}},
        {"cancel",
         {"> SaveYourself, interact any", "InteractRequest", "> Interact", "InteractDone, cancel",
          "SaveYourselfDone, failure", "> ShutdownCancelled", "> SaveYourself, interact none",
          "SaveYourselfDone, success", "> Die", "CloseConnection"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.answer);
        manager.events.clear();
        manager.restartHint = -1;
        const std::string ready = dir.File("ready-" + test.answer);
        QProcess again;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(":" + number));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("SESSION_MANAGER", QString::fromStdString(manager.Address()));
        environment.insert("ICEAUTHORITY", QString::fromStdString(authority));
        environment.insert(kLogoutAnswer, QString::fromStdString(test.answer));
        environment.insert(kLogoutReady, QString::fromStdString(ready));
        // The xcb platform's D-Bus library keeps an allocation past the program's end.
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        again.setProcessEnvironment(environment);
        again.setProcessChannelMode(QProcess::MergedChannels);
        again.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=DesktopLogoutAtADisplay.AsksBeforeTheLogoutAndClosesAtTheSessionsEnd"});
        const auto ended = [&] { return again.state() == QProcess::NotRunning; };
        // The logouts, each once the last has ended, as the client answers them.
        const bool readied =
            RunUntil([&] { return ended() || (manager.Registered() && std::filesystem::exists(ready)); });
        if (readied && !ended()) {
            manager.SaveYourself(true);
            for (int logouts = 1;; ++logouts) {
                const bool done = RunUntil([&] {
                    return ended() || !IsStartOf(manager.events, test.expected) ||
                           manager.events.back().starts_with("SaveYourselfDone");
                });
                if (!done || ended() || !IsStartOf(manager.events, test.expected)) break;
                if (manager.events.back() == "SaveYourselfDone, success") {
                    manager.Die();
                    break;
                }
                if (logouts == 2) break;
                // As a manager whose client cancelled the logout; then a logout that lets no one ask.
                manager.ShutdownCancelled();
                manager.SaveYourself(false);
            }
            RunUntil([&] {
                return !IsStartOf(manager.events, test.expected) || (ended() && !manager.Connected());
            });
        }
        if (!ended()) again.kill();
        again.waitForFinished(int(TestWaitsLeft().count()));
        // Its connection gone with it, before the next case.
        RunUntil([&] { return !manager.Connected(); });
        const std::string output = again.readAll().toStdString();
        ASSERT_TRUE(readied) << output;
        EXPECT_EQ(manager.events, test.expected) << output;
        // Not started again at the next login.
        EXPECT_EQ(manager.restartHint, SmRestartNever);
        EXPECT_EQ(again.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(again.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }
    display.terminate();
    display.waitForFinished(int(TestWaitsLeft().count()));
}

}  // namespace
