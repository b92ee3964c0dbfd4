// The program as a new user meets it: settings, working directory and log in the user's own
// folders, a login without a server that says what to fill in, the status bar's word on how to
// log in, settings that cannot be written said at the store and at the close, and the command
// line's settings file and servers with the log file of a run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ClientTestSupport.h"
#include "LoginKeys.h"
#include "MainFormFixture.h"
#include "ProgramRun.h"
#include "client/ClientProgram.h"
#include "client/ProgramOptions.h"
#include "client/TEncryptionKeyForm.h"
#include "client/TMainForm.h"
#include "client/TServerConnectionForm.h"
#include "core/BaseIniFile.h"
#include "core/IniFileLocation.h"
#include "core/MError.h"
#include "core/ProcessClock.h"
#include "core/Utf8.h"
#include "grid/TLoginForm.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ScriptedUi.h"
#include "support/ProcessStateGuard.h"
#include "support/TestWaits.h"
#include "toolkit/Action.h"
#include "toolkit/ActionList.h"
#include "toolkit/Edit.h"
#include "toolkit/StatusPanels.h"
#include "toolkit/Timer.h"

using namespace std::chrono_literals;

namespace {

const char kPressF9[] = "Press F9 to log in";

std::unique_ptr<TMainForm> FirstStartForm() {
    auto form = std::make_unique<TMainForm>();
    form->Session().LoginTimeout = kProgramBoundSeconds;  // cannot end before the test's waits
    form->Session().SetConnectionSpacing(kTestConnectionSpacing);
    form->ProcessTimer().SetEnabled(false);
    form->ProcessMessagesTimer().SetEnabled(false);
    return form;
}

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

std::size_t CountLogLines(KVNEventManager& session, int level, const std::string& part) {
    session.CollectErrors();
    std::size_t count = 0;
    for (const GUIErrorDetails& line : session.GetErrorDetails())
        count += line.GetLevel() == level && std::string(line.GetText()).find(part) != std::string::npos;
    return count;
}

void StoreKeyAtTheDialog(ScriptedUi& ui, const char* key) {
    ui.ExpectModal<TEncryptionKeyForm>([key](TEncryptionKeyForm& f) {
        Edit* edit = f.Control<Edit>("EncryptionKeyEdit");
        edit->setFocus();
        TypeText(edit, key);
        f.Control<QPushButton>("OkButton")->click();
    });
}

// The Server Connection dialog as a login without a server shows it: empty, its field focused and
// OK off; Escape gives it up.
void GiveUpTheServerDialog(ScriptedUi& ui) {
    ui.ExpectModal<TServerConnectionForm>([](TServerConnectionForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Server Connection"));
        Edit* edit = f.Control<Edit>("ServersEdit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(f.focusWidget(), edit);
        EXPECT_EQ(edit->Text(), "");
        EXPECT_FALSE(f.Control<QPushButton>("OkButton")->isEnabled());
        PlatformKey(f.windowHandle(), Qt::Key_Escape);
    });
}

}  // namespace

// Neither beside the executable nor through the registry stand-in: the settings are the user's
// own, in a folder for the user alone made at the start, and the key stored goes there; the
// working directory is the user's data folder's; nothing is written beside the executable.
TEST(FirstStart, TheSettingsAndTheWorkingDirectoryAreInTheUsersFolders) {
    ClientEnvironment environment;
    const auto form = FirstStartForm();
    EXPECT_EQ(form->SettingsFilePath(), environment.UserSettingsPath());
    EXPECT_EQ(ModeOf(environment.ConfigHome() + "/korvane"), 0700u);
    EXPECT_FALSE(std::filesystem::exists(environment.UserSettingsPath()));
    const std::string work = environment.DataHome() + "/korvane/work/";
    EXPECT_EQ(form->WorkingDirectory(), work);
    EXPECT_EQ(ModeOf(work), 0700u);

    ScriptedUi ui;
    StoreKeyAtTheDialog(ui, "ABCDEFGHIJKLMNOP");
    form->StoreEncryptionKeyAction->trigger();
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(TestTempDir::Read(environment.UserSettingsPath()),
              "[Config]\nEncryptionKey=ABCDEFGHIJKLMNOP\n\n");
    EXPECT_EQ(ModeOf(environment.UserSettingsPath()), 0600u);
    form->FormClose();
    EXPECT_TRUE(std::filesystem::is_empty(environment.File("bin")));

    // A working directory the settings name is theirs.
    environment.WriteSettings("[Config]\nWorkingDir=" + environment.File("mine") + "\n");
    EXPECT_EQ(FirstStartForm()->WorkingDirectory(), environment.File("mine"));
}

// F9 at a first start: the key, then the login, whose OK asks for the server; Escape there ends the
// login, and the communication log keeps its lines, none of them an error or a warning. The status bar said
// how to log in meanwhile, and says so again whenever no control's hint is up.
TEST(FirstStart, ALoginWithoutAServerAsksForOneAndCancelEndsTheLogin) {
    ClientEnvironment environment;
    const auto form = FirstStartForm();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
    EXPECT_EQ(form->StatusBar()->PanelText(0), kPressF9);
    EXPECT_EQ(form->StatusBar()->PanelText(1), "");
    QStatusTipEvent tip(QStringLiteral("Provide login information"));
    QCoreApplication::sendEvent(form.get(), &tip);
    EXPECT_EQ(form->StatusBar()->PanelText(0), "Provide login information");
    QStatusTipEvent none{QString()};
    QCoreApplication::sendEvent(form.get(), &none);
    EXPECT_EQ(form->StatusBar()->PanelText(0), kPressF9);

    ScriptedUi ui;
    ui.ExpectBox("Missing Encryption Key",
                 "Contact QZK to get your\xA0"
                 "encryption key.",
                 BoxIcon::Error, BoxButtons::Ok, mrOk);
    StoreKeyAtTheDialog(ui, "ABCDEFGHIJKLMNOP");
    ui.ExpectModal<TLoginForm>([](TLoginForm& f) { TypeLogin(f); });
    GiveUpTheServerDialog(ui);
    ActionList::UpdateAll();
    PlatformKey(form->windowHandle(), Qt::Key_F9);
    EXPECT_EQ(ui.Pending(), 0u);
    KVNEventManager& session = form->Session();
    // Once when the window was made, once when the login looked for the addresses in force.
    // A first start without servers and the user's own Cancel are no faults: nothing is said at
    // the error's or the warning's level.
    EXPECT_EQ(CountLogLines(session, LOG_INFO,
                            "The valid list of host names (HostNameList) and/or a list of its comm ports "
                            "(PortList) are not provided"),
              2u);
    EXPECT_EQ(CountLogLines(session, LOG_INFO, "No reporting server was given: the login is not sent"), 1u);
    for (const GUIErrorDetails& line : session.GetErrorDetails())
        EXPECT_GT(line.GetLevel(), LOG_WARNING) << line.GetText();
    EXPECT_TRUE(session.CanLogin());
    EXPECT_FALSE(session.HasServer());
    // The key typed is kept, in the user's own settings.
    EXPECT_EQ(BaseIniFile(environment.UserSettingsPath()).ReadString("Config", "EncryptionKey", ""),
              "ABCDEFGHIJKLMNOP");
}

// Without a server the session has no events to pump, yet what is logged meanwhile (the login
// refused for want of one) reaches the communication log, and so the log file, while the program
// runs, dated when it was logged rather than when the window opened.
TEST(FirstStart, WithoutAServerTheLinesReachTheLogAsTheyAreLogged) {
    ClientEnvironment environment;
    environment.WriteSettings("[Config]\nEncryptionKey=ABCDEFGHIJKLMNOP\n");
    const auto form = std::make_unique<TMainForm>();  // its timers running
    int ticks = 0;
    Timer& timer = form->ProcessTimer();
    timer.onTimer = [&ticks, tick = timer.onTimer] {
        ++ticks;
        tick();
    };
    // Two ticks: one of them pumps the session.
    const auto twoTicks = [&] {
        const int seen = ticks;
        return RunUntil([&] { return ticks >= seen + 2; });
    };
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
    KVNEventManager& session = form->Session();
    const auto stampOf = [&](const std::string& part) {
        for (const GUIErrorDetails& line : session.GetErrorDetails())
            if (const std::string text = line.GetText(); text.find(part) != std::string::npos)
                return text.substr(0, 23);
        return std::string();
    };
    const std::string notProvided = stampOf("[INFO]The valid list of host names (HostNameList)");
    ASSERT_FALSE(notProvided.empty());
    // The login comes a while after the start, after passes of the timer since.
    const int64_t start = ReadSystemClock();
    ASSERT_TRUE(RunUntil([&] { return ReadSystemClock() >= start + 20'000'000; }));
    ASSERT_TRUE(twoTicks());

    ScriptedUi ui;
    ui.ExpectModal<TLoginForm>([](TLoginForm& f) { TypeLogin(f); });
    GiveUpTheServerDialog(ui);
    ActionList::UpdateAll();
    PlatformKey(form->windowHandle(), Qt::Key_F9);
    EXPECT_EQ(ui.Pending(), 0u);
    ASSERT_TRUE(twoTicks());
    const std::string noServer = stampOf("[INFO]No reporting server was given: the login is not sent");
    ASSERT_FALSE(noServer.empty()) << "the line waits for the end of the program";
    EXPECT_GT(noServer, notProvided);
}

// The status bar's word on the login goes while a session is logged in and comes back after it.
TEST_F(LoggedInForm, TheStatusBarSaysHowToLogInOnlyWhileNoneIsLoggedIn) {
    Start("");
    EXPECT_EQ(form->StatusBar()->PanelText(0), kPressF9);
    ASSERT_TRUE(LogInAndWait());
    EXPECT_TRUE(RunUntil([&] { return form->StatusBar()->PanelText(0).empty(); }));
    form->Session().Logout();
    EXPECT_TRUE(RunUntil([&] { return form->StatusBar()->PanelText(0) == kPressF9; }));
}

// The user's settings folder cannot be made (a regular file stands in its way, which stops root
// too). Each value stored says so in its box, naming the file, the folder and the reason, and is
// used for the session; the close tries again and says which values are lost.
TEST(FirstStart, SettingsThatCannotBeWrittenAreSaidAtTheStoreAndAtTheClose) {
    ClientEnvironment environment;
    TestTempDir::Write(environment.File("blocked"), "");
    ScopedEnvironment blocked;
    blocked.Set("XDG_CONFIG_HOME", environment.File("blocked/config").c_str());
    const std::string file = environment.File("blocked/config/korvane/Korvane.ini");
    const std::string folderReason =
        "the settings folder cannot be made: " + environment.File("blocked") + " is not a directory";
    const std::string daily = environment.File("daily.wrk");
    TestTempDir::Write(daily, "[Application]\nName=Korvane.exe\n");
    const auto form = FirstStartForm();
    EXPECT_EQ(form->SettingsFilePath(), file);
    form->show();

    ScriptedUi ui;
    StoreKeyAtTheDialog(ui, "ABCDEFGHIJKLMNOP");
    ui.ExpectBox("Error - Saving Encryption Key",
                 "Unable to store the encryption key in the file " + file + ":\n" + folderReason +
                     "\n\nThe key is used for this session; its write is tried again when the program ends.",
                 BoxIcon::Error, BoxButtons::Ok, mrOk);
    form->StoreEncryptionKeyAction->trigger();
    EXPECT_EQ(form->EncryptionKey(), "ABCDEFGHIJKLMNOP");

    ui.ExpectOpenFile(daily);
    form->OpenWorkspaceActionExecute();
    ASSERT_EQ(form->Workspace().GetFileName(), daily);
    ui.ExpectBox("Error - Saving Default Workspace",
                 "Unable to store the default workspace in the file " + file + ":\n" + folderReason +
                     "\n\nThe workspace is the default for this session; its write is tried again when the "
                     "program ends.",
                 BoxIcon::Error, BoxButtons::Ok, mrOk);
    form->SaveWorkspaceAsDefaultActionExecute();
    EXPECT_EQ(ui.Pending(), 0u);
    // The next session start of the run opens it.
    form->Workspace().CloseWorkspace();
    form->Workspace().StartSession();
    EXPECT_EQ(form->Workspace().GetFileName(), daily);

    ui.ExpectBox("Error - Saving Settings",
                 "Unable to write the settings file " + file + ":\n" + folderReason +
                     "\n\nThese values stored during this session are lost:\nConfig/EncryptionKey\n"
                     "Config/DefaultWorkspace",
                 BoxIcon::Error, BoxButtons::Ok, mrOk);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(ui.Pending(), 0u);
}

// A first start says that it begins the user's settings file, at INFO: nothing expected is
// missing. A settings file the command line names and that is not there is said at ERROR.
TEST(FirstStart, ANewSettingsFileIsSaidAsNewNotAsAnError) {
    ClientEnvironment environment;
    {
        const auto form = FirstStartForm();
        KVNEventManager& session = form->Session();
        EXPECT_EQ(
            CountLogLines(session, LOG_INFO, "Settings file " + environment.UserSettingsPath() + " is new"),
            1u);
        EXPECT_EQ(CountLogLines(session, LOG_ERROR, "Unable to get the path of application IniFile"), 0u);
    }
    SetIniFileForRun(environment.File("site.ini"));
    const auto named = FirstStartForm();
    SetIniFileForRun("");
    EXPECT_EQ(CountLogLines(named->Session(), LOG_ERROR,
                            "Unable to get the path of application IniFile Korvane.ini"),
              1u);
    EXPECT_EQ(CountLogLines(named->Session(), LOG_INFO, " is new"), 0u);
}

// The user's settings file is no file that can be read: a named pipe, a device (itself or through
// a link), a directory, a file past the bound. The window comes up on the defaults, the reason is
// in the communication log once, and the first value stored says in its box that it cannot be
// kept, naming the file and why; the close lists it as lost. What stands at the path stays.
TEST(FirstStart, ASettingsFileThatIsNoFileStartsOnTheDefaultsAndSaysSo) {
    const std::string device = "it is not a regular file but a character device";
    const struct {
        const char* name;
        std::function<void(const std::string& path)> make;
        std::string reason;
        std::string writeReason;
    } cases[] = {
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "it is not a regular file but a named pipe", "it is not a regular file but a named pipe"},
        {"/dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         device, device},
        {"a link to /dev/full",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/full", path); }, device, device},
        {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); },
         "it is not a regular file but a directory", std::strerror(EISDIR)},
        {"larger than 16 MiB",
         [](const std::string& path) {
             TestTempDir::Write(path, "[Config]\nEncryptionKey=" + std::string(16 << 20, 'k') + "\n");
         },
         "it is larger than 16 MiB", "it is larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientEnvironment environment;
        const std::string file = environment.UserSettingsPath();
        std::filesystem::create_directories(environment.ConfigHome() + "/korvane");
        c.make(file);
        const auto kind = std::filesystem::symlink_status(file).type();
        const auto form = FirstStartForm();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        EXPECT_EQ(form->SettingsFilePath(), file);
        EXPECT_EQ(form->EncryptionKey(), "");
        EXPECT_EQ(
            CountLogLines(form->Session(), LOG_ERROR, "Unable to read the file " + file + ": " + c.reason),
            1u);

        ScriptedUi ui;
        StoreKeyAtTheDialog(ui, "ABCDEFGHIJKLMNOP");
        ui.ExpectBox(
              "Error - Saving Encryption Key",
              "Unable to store the encryption key in the file " + file + ":\n" + c.writeReason +
                  "\n\nThe key is used for this session; its write is tried again when the program ends.",
              BoxIcon::Error, BoxButtons::Ok, mrOk)
            .ExpectBox("Error - Saving Settings",
                       "Unable to write the settings file " + file + ":\n" + c.writeReason +
                           "\n\nThese values stored during this session are lost:\nConfig/EncryptionKey",
                       BoxIcon::Error, BoxButtons::Ok, mrOk);
        form->StoreEncryptionKeyAction->trigger();
        EXPECT_EQ(form->EncryptionKey(), "ABCDEFGHIJKLMNOP");
        EXPECT_TRUE(form->close());
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), kind);
    }
}

// Without a home and its configuration folder there is no settings file: a value stored says in
// its box that none can be kept and why, and is used for the session.
TEST(FirstStart, WithoutAHomeAValueStoredSaysThatNoSettingsFileCanBeKept) {
    ClientEnvironment environment;
    ScopedEnvironment homeless;
    homeless.Set("HOME", nullptr);
    homeless.Set("XDG_CONFIG_HOME", nullptr);
    const auto form = FirstStartForm();
    EXPECT_EQ(form->SettingsFilePath(), "");
    form->show();
    const std::string reason = "neither HOME nor XDG_CONFIG_HOME is set, so no settings file can be kept";
    ScriptedUi ui;
    StoreKeyAtTheDialog(ui, "ABCDEFGHIJKLMNOP");
    ui.ExpectBox("Error - Saving Encryption Key",
                 "Unable to store the encryption key in the file (none):\n" + reason +
                     "\n\nThe key is used for this session; its write is tried again when the program ends.",
                 BoxIcon::Error, BoxButtons::Ok, mrOk)
        .ExpectBox("Error - Saving Server Addresses",
                   "Unable to store the server addresses in the file (none):\n" + reason +
                       "\n\nThe addresses are used for this session; their write is tried again when the "
                       "program ends.",
                   BoxIcon::Error, BoxButtons::Ok, mrOk)
        .ExpectBox("Error - Saving Settings",
                   "Unable to write the settings file (none):\n" + reason +
                       "\n\nThese values stored during this session are lost:\nConfig/EncryptionKey\n"
                       "Config/HostNameList\nConfig/PortList",
                   BoxIcon::Error, BoxButtons::Ok, mrOk);
    form->StoreEncryptionKeyAction->trigger();
    EXPECT_EQ(form->EncryptionKey(), "ABCDEFGHIJKLMNOP");
    form->StoreServerAddresses("127.0.0.1", "7001");
    form->FormClose();
    EXPECT_EQ(ui.Pending(), 0u);
}

// The command line's servers go into the settings file at once; a file that cannot take them
// says so, and the session uses them all the same.
TEST(FirstStart, TheCommandLinesServersAreKeptInTheSettings) {
    ClientEnvironment environment;
    {
        const auto form = FirstStartForm();
        form->StoreServerAddresses("127.0.0.1,127.0.0.2", "7001,7002");
        const BaseIniFile written(environment.UserSettingsPath());
        EXPECT_EQ(written.ReadString("Config", "HostNameList", ""), "127.0.0.1,127.0.0.2");
        EXPECT_EQ(written.ReadString("Config", "PortList", ""), "7001,7002");
    }
    TestTempDir::Write(environment.File("blocked"), "");
    ScopedEnvironment blocked;
    blocked.Set("XDG_CONFIG_HOME", environment.File("blocked").c_str());
    const std::string file = environment.File("blocked/korvane/Korvane.ini");
    const std::string folderReason =
        "the settings folder cannot be made: " + environment.File("blocked") + " is not a directory";
    EventManager::SetServerListsForRun("127.0.0.1", "7001");
    const auto form = FirstStartForm();
    EventManager::SetServerListsForRun("", "");
    EXPECT_TRUE(form->Session().HasServer());
    ScriptedUi ui;
    ui.ExpectBox("Error - Saving Server Addresses",
                 "Unable to store the server addresses in the file " + file + ":\n" + folderReason +
                     "\n\nThe addresses are used for this session; their write is tried again when the "
                     "program ends.",
                 BoxIcon::Error, BoxButtons::Ok, mrOk)
        .ExpectBox("Error - Saving Settings",
                   "Unable to write the settings file " + file + ":\n" + folderReason +
                       "\n\nThese values stored during this session are lost:\nConfig/HostNameList\n"
                       "Config/PortList",
                   BoxIcon::Error, BoxButtons::Ok, mrOk);
    form->StoreServerAddresses("127.0.0.1", "7001");
    form->FormClose();
    EXPECT_EQ(ui.Pending(), 0u);
}

// A run with --config and --server: the file named is the settings file, the servers are in it
// afterwards; the log file begins with the version, the settings file and the platform, holds
// the lines of the communication log and ends with the run.
TEST(FirstStartFreshProcess, ARunKeepsItsLogAndTheCommandLinesSettings) {
    ProcessStateGuard state;
    ClientEnvironment environment;
    environment.WriteAdminSettings("[Config]\nLoadTimeout=300\n");
    const std::string file = environment.File("site.ini");
    ProgramOptions options;
    ASSERT_EQ(options.Parse({"--config", file, "--server", "127.0.0.1:7001"}), ProgramOptions::Outcome::Run);
    ScriptedUi ui;  // no box at all
    bool looked = false;
    {
        ClientProgram program("host1");
        EXPECT_EQ(RunProgramAtItsWindow(
                      program, 50ms,
                      [&](TMainForm& form) {
                          EXPECT_EQ(form.SettingsFilePath(), file);
                          EXPECT_TRUE(form.Session().HasServer());
                          MLOG(LOG_WARNING, "a line of the run");
                          looked = true;
                          form.close();
                      },
                      &options),
                  0);
    }
    EXPECT_TRUE(looked);
    const BaseIniFile settings(file);
    EXPECT_EQ(settings.ReadString("Config", "HostNameList", ""), "127.0.0.1");
    EXPECT_EQ(settings.ReadString("Config", "PortList", ""), "7001");
    EXPECT_FALSE(std::filesystem::exists(environment.UserSettingsPath()));

    const std::string logName = environment.StateHome() + "/korvane/korvane.log";
    EXPECT_EQ(ClientProgram::LogFileName(), logName);
    EXPECT_EQ(ModeOf(logName), 0600u);
    std::vector<std::string> lines;
    std::istringstream text(TestTempDir::Read(logName));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line.substr(std::min<std::size_t>(23, line.size())));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(
        lines.front().rfind(" - [INFO]Korvane " KORVANE_VERSION " started on host host1; settings file " +
                                file + "; administrator's settings " + environment.AdminSettingsPath() +
                                "; platform offscreen, ",
                            0),
        0u)
        << lines.front();
    EXPECT_EQ(lines.back(), " - [INFO]Korvane " KORVANE_VERSION " ended");
    const auto holds = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(holds(" - [ERROR]Unable to get the path of application IniFile Korvane.ini"));
    EXPECT_TRUE(holds(" - [INFO]Time Zone setting : "));
    EXPECT_TRUE(holds(" - [WARNING]a line of the run"));
}

// The log file is UTF-8 whatever the program holds its texts in, and keeps every character: the
// start line and the line of the new settings file name it in a home whose name has "\u00FC",
// "\u00E9" and "\u20AC"; a line the program logs with them keeps them, its control bytes alone
// masked, while the communication log shows them masked as the screens have them.
TEST(FirstStartFreshProcess, TheLogFileIsUtf8AndKeepsEveryCharacter) {
    ProcessStateGuard state;
    ClientEnvironment environment;
    const std::string home = environment.File("J\xC3\xBCrgen caf\xC3\xA9 \xE2\x82\xAC");
    ScopedEnvironment umlaut;
    umlaut.Set("XDG_CONFIG_HOME", (home + "/config").c_str());
    umlaut.Set("XDG_STATE_HOME", (home + "/state").c_str());
    std::size_t shown = 0;
    {
        ClientProgram program("host1");
        EXPECT_EQ(RunProgramAtItsWindow(
                      program, 50ms,
                      [&](TMainForm& form) {
                          MLOG(LOG_WARNING, "M\xFCller, caf\xE9, 5 \x80\ttab");  // as the program holds them
                          shown = CountLogLines(form.Session(), LOG_WARNING, "M.ller, caf., 5 ..tab");
                          form.close();
                      }),
                  0);
    }
    EXPECT_EQ(shown, 1u);
    const std::string log = TestTempDir::Read(home + "/state/korvane/korvane.log");
    EXPECT_TRUE(IsUtf8(log));
    std::istringstream lines(log);
    std::string first;
    std::getline(lines, first);
    EXPECT_NE(first.find("; settings file " + home +
                         "/config/korvane/Korvane.ini; administrator's settings none; platform "),
              std::string::npos)
        << first;
    EXPECT_NE(log.find(" - [WARNING]M\xC3\xBCller, caf\xC3\xA9, 5 \xE2\x82\xAC.tab\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find(" - [INFO]Settings file " + home + "/config/korvane/Korvane.ini is new\n"),
              std::string::npos)
        << log;
}

// The lines a run of the program gave its system log (a sink in place of syslog(3)), with their
// severities, beside lines of each level that the run logged; the settings file beside the program
// holds settings.
std::vector<std::pair<int, std::string>> SystemLogOfARun(const std::string& settings) {
    ProcessStateGuard state;
    ClientEnvironment environment;
    if (!settings.empty()) environment.WriteSettings(settings);
    struct Taken {
        std::mutex mutex;
        std::vector<std::pair<int, std::string>> lines;
    };
    // Shared with the system log's thread.
    const auto taken = std::make_shared<Taken>();
    {
        ClientProgram program("host1");
        program.SetSystemLogSink([taken](int severity, const std::string& line) {
            const std::lock_guard lock(taken->mutex);
            taken->lines.emplace_back(severity, line);
        });
        EXPECT_EQ(RunProgramAtItsWindow(program, 50ms,
                                        [](TMainForm& form) {
                                            MLOG(LOG_INFO, "an ordinary line");
                                            MLOG(LOG_WARNING, "a warning for M\xFCller");
                                            MLOG(LOG_ERROR, "an error");
                                            MLOG(LOG_NOTICE, "a notice");
                                            form.close();
                                        }),
                  0);
    }
    const std::lock_guard lock(taken->mutex);
    return taken->lines;
}

// Every warning and error of the log also goes to the system's log, for IT to collect: in UTF-8,
// without the date (the system log dates its lines), at its own severity; no other line does.
TEST(FirstStartFreshProcess, WarningsAndErrorsAlsoGoToTheSystemLog) {
    const std::vector<std::pair<int, std::string>> lines = SystemLogOfARun("");
    std::vector<std::pair<int, std::string>> ours;
    for (const auto& line : lines) {
        EXPECT_LE(line.first, LOG_WARNING) << line.second;
        if (line.second.find("a warning for") != std::string::npos ||
            line.second.find("an error") != std::string::npos ||
            line.second.find("an ordinary line") != std::string::npos ||
            line.second.find("a notice") != std::string::npos)
            ours.push_back(line);
    }
    EXPECT_EQ(ours,
              (std::vector<std::pair<int, std::string>>{{LOG_WARNING, "[WARNING]a warning for M\xC3\xBCller"},
                                                        {LOG_ERROR, "[ERROR]an error"}}));
}

// [Config] SystemLog=0 keeps the system log out of it.
TEST(FirstStartFreshProcess, SystemLogOffSendsNothingToTheSystemLog) {
    EXPECT_EQ(SystemLogOfARun("[Config]\nSystemLog=0\n"), (std::vector<std::pair<int, std::string>>{}));
}

// A log that cannot be written changes nothing for the user but one line in the communication
// log, however many lines come after it.
TEST(FirstStartFreshProcess, ALogThatCannotBeWrittenIsSaidOnce) {
    ProcessStateGuard state;
    ClientEnvironment environment;
    TestTempDir::Write(environment.File("blocked"), "");
    ScopedEnvironment blocked;
    blocked.Set("XDG_STATE_HOME", environment.File("blocked").c_str());
    std::size_t said = 0;
    {
        ClientProgram program("");
        EXPECT_EQ(RunProgramAtItsWindow(program, 50ms,
                                        [&](TMainForm& form) {
                                            KVNEventManager& session = form.Session();
                                            for (int i = 0; i < 20; ++i) {
                                                MLOG(LOG_INFO, "line %d", i);
                                                session.CollectErrors();
                                            }
                                            said = CountLogLines(
                                                session, LOG_ERROR,
                                                "The log file cannot be written (" +
                                                    environment.File("blocked") +
                                                    " is not a directory): its lines are kept here only");
                                            form.close();
                                        }),
                  0);
    }
    EXPECT_EQ(said, 1u);
}
