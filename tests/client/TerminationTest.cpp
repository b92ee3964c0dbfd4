// A SIGTERM, SIGHUP or SIGINT (the desktop session's logout, a shutdown, Ctrl+C in a terminal) closes
// the program as a close does: the session's user disconnection (TD) reaches the server when a user is
// logged in, the settings are written, and the log ends with the run's end line. In the test's own
// process, logged in by the user's keys; and the built program, under the offscreen platform, as the
// desktop ends it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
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

extern char** environ;

using namespace std::chrono_literals;

// The signal while a user is logged in: the TD on the wire before the program ends, the place of
// the main window written into the settings, the signal and the end in the log.
TEST(TerminationFreshProcess, ASigtermLogsOutWritesTheSettingsAndEndsTheLog) {
    ProcessStateGuard state;
    ClientEnvironment environment;
    testserver::TestServer server;
    server.AddDemoUsers();
    ASSERT_TRUE(server.Start());
    environment.WriteSettings("[Config]\nHostNameList=127.0.0.1\nPortList=" +
                              std::to_string(server.GetPort()) + "\nEncryptionKey=0123456789abcdef\n");
    ScriptedUi ui;
    ui.ExpectModal<TLoginForm>([](TLoginForm& login) { TypeLogin(login); });
    bool ready = false;
    int exitCode = -1;
    {
        ClientProgram program;
        exitCode = RunProgramAtItsWindow(program, 0ms, [&](TMainForm& form) {
            QApplication::setActiveWindow(&form);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
            ActionList::UpdateAll();  // the idle pass before the user's key
            PlatformKey(form.windowHandle(), Qt::Key_F9);
            ready = RunUntil([&] { return form.Session().IsReady() && !form.ReloadWorkspace(); });
            ::kill(::getpid(), SIGTERM);
        });
    }
    EXPECT_EQ(ui.Pending(), 0u);
    ASSERT_TRUE(ready);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(CountArrived(server, "TD"), 1u);
    const std::string log = TestTempDir::Read(ClientProgram::LogFileName());
    EXPECT_NE(log.find("[INFO]SIGTERM received: the program closes\n"), std::string::npos) << log;
    EXPECT_TRUE(LastLine(log).ends_with(" ended")) << LastLine(log);
    EXPECT_NE(environment.ReadSettings().find("[MainWindow]"), std::string::npos)
        << environment.ReadSettings();
}

// The built program as the desktop or a terminal ends it, by each signal: it ends by itself with 0,
// its log's last line is the run's end, and the settings hold what the close writes (the window's
// place).
TEST(Termination, TheProgramEndsAsAfterACloseOnEachSignal) {
    testserver::TestServer server;
    server.AddDemoUsers();
    ASSERT_TRUE(server.Start());
    // A desktop's logout or shutdown, a terminal that closes, Ctrl+C typed in it.
    const std::pair<int, std::string> endings[] = {
        {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
    for (const auto& [signal, name] : endings) {
        SCOPED_TRACE(name);
        TestTempDir dir;
        std::vector<std::string> variables = {"HOME=" + dir.File("home"),
                                              "XDG_CONFIG_HOME=" + dir.File("config"),
                                              "XDG_CONFIG_DIRS=" + dir.File("etc"),
                                              "XDG_DATA_HOME=" + dir.File("data"),
                                              "XDG_STATE_HOME=" + dir.File("state"),
                                              "XDG_RUNTIME_DIR=" + dir.Path(),
                                              "QT_QPA_PLATFORM=offscreen"};
        for (char** entry = environ; *entry; ++entry) {
            const std::string variable = *entry;
            const std::string key = variable.substr(0, variable.find('='));
            if (key == "HOME" || key.starts_with("XDG_") || key == "QT_QPA_PLATFORM" || key == "DISPLAY" ||
                key == "WAYLAND_DISPLAY")
                continue;
            variables.push_back(variable);
        }
        std::vector<char*> environment;
        for (std::string& variable : variables) environment.push_back(variable.data());
        environment.push_back(nullptr);
        std::string program = KORVANE_PROGRAM;
        std::string servers = "--server=127.0.0.1:" + std::to_string(server.GetPort());
        std::vector<char*> arguments = {program.data(), servers.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = dir.File("out");
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        // The signals at their defaults, as the desktop starts the program, whatever this test
        // program was started with (a shell's background job has SIGINT ignored).
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t byDefault;
        sigemptyset(&byDefault);
        for (const auto& ending : endings) sigaddset(&byDefault, ending.first);
        posix_spawnattr_setsigdefault(&attributes, &byDefault);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t child = 0;
        ASSERT_EQ(
            posix_spawn(&child, program.c_str(), &actions, &attributes, arguments.data(), environment.data()),
            0);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);

        // Once its start line is in the log, the main window is up, and the signal goes.
        const std::string log = dir.File("state/korvane/korvane.log");
        const auto started = [&] {
            return std::filesystem::exists(log) && TestTempDir::Read(log).find('\n') != std::string::npos;
        };
        int status = 0;
        pid_t ended = 0;
        for (const auto end = TestWaitsEnd(); !started() && std::chrono::steady_clock::now() < end;) {
            if ((ended = ::waitpid(child, &status, WNOHANG)) == child) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_EQ(ended, 0) << "the program ended before its window: " << TestTempDir::Read(out);
        ASSERT_TRUE(started()) << TestTempDir::Read(out);
        ASSERT_EQ(::kill(child, signal), 0);
        for (const auto end = TestWaitsEnd(); ended == 0 && std::chrono::steady_clock::now() < end;) {
            ended = ::waitpid(child, &status, WNOHANG);
            if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "the program did not end: " << TestTempDir::Read(out);
        }
        ASSERT_TRUE(WIFEXITED(status))
            << "ended by signal " << WTERMSIG(status) << ": " << TestTempDir::Read(out);
        EXPECT_EQ(WEXITSTATUS(status), 0) << TestTempDir::Read(out);
        const std::string text = TestTempDir::Read(log);
        EXPECT_NE(text.find("[INFO]" + name + " received: the program closes\n"), std::string::npos) << text;
        EXPECT_TRUE(LastLine(text).ends_with(" ended")) << LastLine(text);
        const std::string settings = TestTempDir::Read(dir.File("config/korvane/Korvane.ini"));
        EXPECT_NE(settings.find("[MainWindow]"), std::string::npos) << settings;
    }
}
