// What a firm's administrator decides for a desk, as its users meet it: the servers and the key
// that the administrator's file fixes, over whatever the user's own file holds; an administrator's
// file that no store of the program reaches, even through a link; the firm's support contact in
// the boxes that send the user to support; an administrator's file that cannot be read, said in
// place of the questions it would have spared the user; and the version information IT asks for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSysInfo>
#include <QtGlobal>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "LoginKeys.h"
#include "MainFormFixture.h"
#include "client/ProgramOptions.h"
#include "client/TEncryptionKeyForm.h"
#include "client/TMainForm.h"
#include "client/TServerConnectionForm.h"
#include "core/BaseIniFile.h"
#include "core/IniFileLocation.h"
#include "core/MError.h"
#include "grid/TAboutBox.h"
#include "grid/TLoginForm.h"
#include "guisupport/ActiveWindow.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ScriptedUi.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"
#include "testserver/TestServer.h"
#include "toolkit/Action.h"
#include "toolkit/ActionList.h"
#include "toolkit/Edit.h"
#include "toolkit/QtText.h"

namespace {

const char kDeskKey[] = "0123456789abcdef";

std::unique_ptr<testserver::TestServer> DeskServer() {
    auto server = std::make_unique<testserver::TestServer>(testserver::TestServer::Options{});
    server->AddDemoUsers();
    EXPECT_TRUE(server->Start());
    return server;
}

// The main window shown and active, as the program shows it.
std::unique_ptr<TMainForm> DeskWindow() {
    auto form = std::make_unique<TMainForm>();
    form->Session().LoginTimeout = kProgramBoundSeconds;  // cannot end before the test's waits
    form->Session().SetConnectionSpacing(kTestConnectionSpacing);
    form->show();
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(RunUntil([&] { return QApplication::activeWindow() == form.get(); }));
    return form;
}

// The user's own settings file, written before the program starts.
void WriteUsersFile(const ClientEnvironment& environment, const std::string& text) {
    std::filesystem::create_directories(environment.ConfigHome() + "/korvane");
    TestTempDir::Write(environment.UserSettingsPath(), text);
}

// The login dialog answered with a demo user's name and password, through the keys.
void TypeNameAndPassword(ScriptedUi& ui) {
    ui.ExpectModal<TLoginForm>([](TLoginForm& f) { TypeLogin(f); });
}

void PressF9(TMainForm& form) {
    ActionList::UpdateAll();
    QApplication::setActiveWindow(&form);
    PlatformKey(form.windowHandle(), Qt::Key_F9);
}

// File, Server Connection..., by its keys.
void OpenServerConnection(TMainForm& form) {
    ActionList::UpdateAll();
    QApplication::setActiveWindow(&form);
    PlatformKey(form.windowHandle(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(form.FileMenu->isVisible());
    PlatformKey(form.windowHandle(), Qt::Key_C, Qt::NoModifier, "c");
}

// The command line as main hands it over: its exit code, and what it printed on the error stream.
int HandleCommandLine(const std::vector<const char*>& arguments, std::string& err) {
    std::vector<const char*> argv{"korvane"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::ostringstream out, errors;
    const int code = ProgramOptions().Handle(int(argv.size()), argv.data(), out, errors);
    err = errors.str();
    return code;
}

std::size_t CountLines(KVNEventManager& session, const std::string& part) {
    session.CollectErrors();
    std::size_t count = 0;
    for (const GUIErrorDetails& line : session.GetErrorDetails())
        count += std::string(line.GetText()).find(part) != std::string::npos;
    return count;
}

}  // namespace

// The servers fixed by the administrator: the user's own file names another server, and the
// command line is refused in one line naming the administrator's file; the Server Connection
// dialog shows the fixed servers read-only and stores nothing; F9 logs in to the administrator's
// server. Neither file changes.
TEST(AdministratorValues, FixedServersAreShownRefusedAndLoggedInTo) {
    ClientEnvironment environment;
    const auto desk = DeskServer();
    const auto other = DeskServer();
    const std::string deskPort = std::to_string(desk->GetPort());
    const std::string admin = "[Config]\nHostNameList[$i]=127.0.0.1\nPortList[$i]=" + deskPort +
                              "\nEncryptionKey=" + kDeskKey + "\n";
    environment.WriteAdminSettings(admin);
    const std::string user =
        "[Config]\nHostNameList=127.0.0.1\nPortList=" + std::to_string(other->GetPort()) + "\n";
    WriteUsersFile(environment, user);

    std::string err;
    EXPECT_EQ(HandleCommandLine({"--server", "127.0.0.1:7001"}, err), ProgramOptions::kUsageExitCode);
    EXPECT_EQ(err, "korvane: the servers are set by the administrator in " + environment.AdminSettingsPath() +
                       "\n");
    EXPECT_EQ(HandleCommandLine({}, err), -1);  // without --server the program runs

    auto form = DeskWindow();
    ScriptedUi ui;
    ui.ExpectModal<TServerConnectionForm>([&](TServerConnectionForm& f) {
        Edit* edit = f.Control<Edit>("ServersEdit");
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(edit->Text(), "127.0.0.1:" + deskPort);
        const QString fixed = ToQt("Set by your administrator (" + environment.AdminSettingsPath() + ")");
        EXPECT_EQ(f.Control<QLabel>("FixedByLabel")->text(), fixed);
        EXPECT_TRUE(f.Control<QLabel>("FixedByLabel")->isVisible());
        EXPECT_EQ(edit->accessibleDescription(), fixed);
        EXPECT_FALSE(f.Control<QPushButton>("OkButton")->isVisible());
        EXPECT_EQ(f.Control<QPushButton>("CancelButton")->text(), QStringLiteral("&Close"));
        PlatformType(f.windowHandle(), "127.0.0.1:1");
        ActionList::UpdateAll();
        EXPECT_EQ(edit->Text(), "127.0.0.1:" + deskPort);
        EXPECT_FALSE(f.Control<QPushButton>("OkButton")->isVisible());
        EXPECT_EQ(f.Control<QPushButton>("CancelButton")->text(), QStringLiteral("&Close"));
        PlatformKey(f.windowHandle(), Qt::Key_Return);
    });
    OpenServerConnection(*form);
    EXPECT_EQ(ui.Pending(), 0u);

    TypeNameAndPassword(ui);
    PressF9(*form);
    EXPECT_TRUE(RunUntil([&] { return form->Session().IsReady(); }));
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(CountArrived(*desk, "TC"), 1u);
    EXPECT_EQ(CountArrived(*other, "TC"), 0u);
    form.reset();
    EXPECT_EQ(TestTempDir::Read(environment.AdminSettingsPath()), admin);
    EXPECT_EQ(TestTempDir::Read(environment.UserSettingsPath()), user);
    desk->Stop();
    other->Stop();
}

// Servers that the administrator fixes while the program runs take the place of those stored for
// the run from the Server Connection dialog: the next login reaches the administrator's.
TEST(AdministratorValues, ServersFixedMeanwhileOutrankThoseStoredForTheRun) {
    ClientEnvironment environment;
    const auto desk = DeskServer();
    const auto other = DeskServer();
    WriteUsersFile(environment, std::string("[Config]\nEncryptionKey=") + kDeskKey + "\n");
    auto form = DeskWindow();
    ScriptedUi ui;
    ui.ExpectModal<TServerConnectionForm>([&](TServerConnectionForm& f) {
        PlatformType(f.windowHandle(),
                     QString::fromStdString("127.0.0.1:" + std::to_string(other->GetPort())));
        PlatformKey(f.windowHandle(), Qt::Key_Return);
    });
    OpenServerConnection(*form);
    EXPECT_EQ(ui.Pending(), 0u);
    environment.WriteAdminSettings(
        "[Config]\nHostNameList[$i]=127.0.0.1\nPortList[$i]=" + std::to_string(desk->GetPort()) + "\n");
    TypeNameAndPassword(ui);
    PressF9(*form);
    EXPECT_TRUE(RunUntil([&] { return form->Session().IsReady(); }));
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(CountArrived(*desk, "TC"), 1u);
    EXPECT_EQ(CountArrived(*other, "TC"), 0u);
    form.reset();
    desk->Stop();
    other->Stop();
}

// The key fixed by the administrator: the user's own key is not the login's, F9 asks for no key,
// and Save Encryption Key is off.
TEST(AdministratorValues, AFixedKeyIsTheLoginsWithNoKeyBox) {
    ClientEnvironment environment;
    const auto desk = DeskServer();
    const std::string admin = std::string("[Config]\nEncryptionKey[$i]=") + kDeskKey + "\n";
    environment.WriteAdminSettings(admin);
    const std::string user = "[Config]\nEncryptionKey=ffffffffffffffff\nHostNameList=127.0.0.1\nPortList=" +
                             std::to_string(desk->GetPort()) + "\n";
    WriteUsersFile(environment, user);
    auto form = DeskWindow();
    EXPECT_EQ(form->EncryptionKey(), kDeskKey);
    EXPECT_EQ(form->KeyFixedBy(), environment.AdminSettingsPath());
    ActionList::UpdateAll();
    EXPECT_FALSE(form->StoreEncryptionKeyAction->Enabled());
    ScriptedUi ui;  // the login dialog, and no box
    TypeNameAndPassword(ui);
    PressF9(*form);
    // The demo server takes the password only as proven with the desk's key.
    EXPECT_TRUE(RunUntil([&] { return form->Session().IsReady(); }));
    EXPECT_EQ(ui.Pending(), 0u);
    form.reset();
    EXPECT_EQ(TestTempDir::Read(environment.UserSettingsPath()), user);
    desk->Stop();
}

// The user's settings file is a link to the administrator's, whose folder the user may write: a
// store through the program's dialogs is refused as for a read-only file, the value kept for the
// session, and neither the stores nor the close's write-back change a byte of the administrator's
// file (nor its inode, as a replacing write would).
TEST(AdministratorValues, NoStoreReachesTheAdministratorsFileThroughALink) {
    ClientEnvironment environment;
    const std::string admin = "; the desk's settings\n[Config]\nHostNameList=127.0.0.1\nPortList=7001\n";
    environment.WriteAdminSettings(admin);
    std::filesystem::create_directories(environment.ConfigHome() + "/korvane");
    std::filesystem::create_symlink(environment.AdminSettingsPath(), environment.UserSettingsPath());
    struct stat before {};
    ASSERT_EQ(::stat(environment.AdminSettingsPath().c_str(), &before), 0);
    const std::string readOnly = ":\nthe file is read-only: it is the administrator's settings file " +
                                 environment.AdminSettingsPath();
    auto form = DeskWindow();
    EXPECT_EQ(form->SettingsFilePath(), environment.UserSettingsPath());
    {
        ScriptedUi ui;
        ui.ExpectModal<TEncryptionKeyForm>([](TEncryptionKeyForm& f) {
              PlatformType(f.windowHandle(), "ABCDEFGHIJKLMNOP");
              PlatformKey(f.windowHandle(), Qt::Key_Return);
          })
            .ExpectBox("Error - Saving Encryption Key",
                       "Unable to store the encryption key in the file " + environment.UserSettingsPath() +
                           readOnly +
                           "\n\nThe key is used for this session; its write is tried again when the program "
                           "ends.",
                       BoxIcon::Error, BoxButtons::Ok, mrOk);
        ASSERT_TRUE(form->StoreEncryptionKeyAction->Enabled());
        form->StoreEncryptionKeyAction->trigger();
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_EQ(form->EncryptionKey(), "ABCDEFGHIJKLMNOP");
        EXPECT_EQ(TestTempDir::Read(environment.AdminSettingsPath()), admin);

        ui.ExpectModal<TServerConnectionForm>([](TServerConnectionForm& f) {
              Edit* edit = f.Control<Edit>("ServersEdit");
              EXPECT_FALSE(edit->isReadOnly());
              edit->selectAll();
              PlatformType(f.windowHandle(), "127.0.0.1:7002");
              PlatformKey(f.windowHandle(), Qt::Key_Return);
          })
            .ExpectBox("Error - Saving Server Addresses",
                       "Unable to store the server addresses in the file " + environment.UserSettingsPath() +
                           readOnly +
                           "\n\nThe addresses are used for this session; their write is tried again when the "
                           "program ends.",
                       BoxIcon::Error, BoxButtons::Ok, mrOk);
        OpenServerConnection(*form);
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_EQ(form->Session().ServerAddressesInForce().Text(), "127.0.0.1:7002");
        EXPECT_EQ(TestTempDir::Read(environment.AdminSettingsPath()), admin);

        // The close's write-back says what is lost; the window's place is not kept either.
        ui.ExpectBox("Error - Saving Settings",
                     "Unable to write the settings file " + environment.UserSettingsPath() + readOnly +
                         "\n\nThese values stored during this session are lost:\nConfig/EncryptionKey\n"
                         "Config/HostNameList\nConfig/PortList",
                     BoxIcon::Error, BoxButtons::Ok, mrOk);
        EXPECT_TRUE(form->close());
        EXPECT_EQ(ui.Pending(), 0u);
    }
    form.reset();
    EXPECT_EQ(TestTempDir::Read(environment.AdminSettingsPath()), admin);
    struct stat after {};
    ASSERT_EQ(::stat(environment.AdminSettingsPath().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(std::filesystem::is_symlink(environment.UserSettingsPath()));
}

// The firm's support contact, from the administrator's file or the user's own, names the firm's
// support in the key box; without it the box is as it always was.
TEST(AdministratorValues, TheSupportContactIsNamedInTheKeyBox) {
    const struct {
        const char* admin;
        const char* user;
        const char* text;
    } cases[] = {
        {"[Config]\nSupportContact=the IT desk, extension 4242\n", "",
         "Contact the IT desk, extension 4242, to get your\xA0"
         "encryption key."},
        {"[Config]\nSupportContact=the IT desk, extension 4242\n", "[Config]\nSupportContact=Jo Martin\n",
         "Contact Jo Martin to get your\xA0"
         "encryption key."},
        {"", "",
         "Contact QZK to get your\xA0"
         "encryption key."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ClientEnvironment environment;
        environment.WriteAdminSettings(c.admin);
        WriteUsersFile(environment, c.user);
        auto form = DeskWindow();
        ScriptedUi ui;
        ui.ExpectBox("Missing Encryption Key", c.text, BoxIcon::Error, BoxButtons::Ok, mrOk)
            .ExpectModal<TEncryptionKeyForm>(
                [](TEncryptionKeyForm& f) { PlatformKey(f.windowHandle(), Qt::Key_Escape); });
        PressF9(*form);
        EXPECT_EQ(ui.Pending(), 0u);
    }
}

// An administrator's file that is there but cannot be read (a directory, a named pipe, as for
// root too) is said in a box at the first login that needs what it would give, in place of the
// key box or, with the user's own key, of the Server Connection dialog, and that login ends; the
// log says it once. Once said, a later login asks as it would without the file. With the user's own
// key and servers no login needs it, and none says it.
TEST(AdministratorValues, AnUnreadableAdministratorsFileIsSaidOnceInABox) {
    const auto box = [](const std::string& file, const std::string& reason) {
        return "The administrator's settings file\n" + file + "\ncannot be read: " + reason +
               ".\n\nThe login needs what it gives this desk (the servers, the encryption key): ask your "
               "firm's administrator.";
    };
    const struct {
        const char* name;
        bool pipe;
        std::string user;
    } cases[] = {
        {"a directory, no settings of the user's", false, ""},
        {"a named pipe, the user's own key", true, std::string("[Config]\nEncryptionKey=") + kDeskKey + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientEnvironment environment;
        const std::string file = environment.AdminSettingsPath();
        std::filesystem::create_directories(environment.File("xdg/korvane"));
        if (c.pipe)
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        else
            std::filesystem::create_directory(file);
        const std::string reason =
            std::string("it is not a regular file but ") + (c.pipe ? "a named pipe" : "a directory");
        WriteUsersFile(environment, c.user);
        auto form = DeskWindow();
        {
            ScriptedUi ui;
            if (c.pipe) TypeNameAndPassword(ui);
            ui.ExpectBox("Administrator's Settings", box(file, reason), BoxIcon::Error, BoxButtons::Ok, mrOk);
            PressF9(*form);
            EXPECT_EQ(ui.Pending(), 0u);
        }
        EXPECT_TRUE(form->Session().CanLogin());
        EXPECT_EQ(CountLines(form->Session(),
                             "Unable to read the administrator's settings file " + file + ": " + reason),
                  1u);
        // Said: the next login asks for what is missing.
        ScriptedUi ui;
        if (c.pipe) {
            TypeNameAndPassword(ui);
            ui.ExpectModal<TServerConnectionForm>(
                [](TServerConnectionForm& f) { PlatformKey(f.windowHandle(), Qt::Key_Escape); });
        } else {
            ui.ExpectBox("Missing Encryption Key",
                         "Contact QZK to get your\xA0"
                         "encryption key.",
                         BoxIcon::Error, BoxButtons::Ok, mrOk)
                .ExpectModal<TEncryptionKeyForm>(
                    [](TEncryptionKeyForm& f) { PlatformKey(f.windowHandle(), Qt::Key_Escape); });
        }
        PressF9(*form);
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_EQ(CountLines(form->Session(), "Unable to read the administrator's settings file"), 1u);
    }

    // The user's own key and servers: the login needs nothing of the file.
    ClientEnvironment environment;
    const auto desk = DeskServer();
    std::filesystem::create_directories(environment.AdminSettingsPath());
    WriteUsersFile(environment, std::string("[Config]\nEncryptionKey=") + kDeskKey +
                                    "\nHostNameList=127.0.0.1\nPortList=" + std::to_string(desk->GetPort()) +
                                    "\n");
    auto form = DeskWindow();
    ScriptedUi ui;  // the login dialog, and no box
    TypeNameAndPassword(ui);
    PressF9(*form);
    EXPECT_TRUE(RunUntil([&] { return form->Session().IsReady(); }));
    EXPECT_EQ(ui.Pending(), 0u);
    form.reset();
    desk->Stop();
}

// What IT asks a user for: Help, About, then Copy Version Info by its key puts on the clipboard the
// version, Qt's, the platform, both settings files and the log file, a line each; the box stays up
// until its OK.
TEST(AdministratorValues, AboutCopiesTheVersionInfoThatSupportAsksFor) {
    ClientEnvironment environment;
    environment.WriteAdminSettings("[Config]\nSupportContact=the IT desk, extension 4242\n");
    WriteUsersFile(environment, "[Config]\nLoadTimeout=300\n");
    auto form = DeskWindow();
    ScriptedUi ui;
    ui.clipboard = "before";
    std::string copied;
    ui.ExpectModal<TAboutBox>([&](TAboutBox& box) {
        EXPECT_TRUE(WaitActive(&box));
        auto* copy = box.Control<QPushButton>("CopyVersionInfoButton");
        PlatformKey(box.windowHandle(), Qt::Key_C, Qt::AltModifier, "c");
        // The key shows the button pressed, as a click does, and lets it go with the copy.
        EXPECT_TRUE(copy->isDown());
        EXPECT_TRUE(RunUntil([&] { return !copy->isDown(); }));
        copied = ui.clipboard;
        EXPECT_TRUE(box.isVisible());
        PlatformKey(box.windowHandle(), Qt::Key_Return);
    });
    ActionList::UpdateAll();
    QApplication::setActiveWindow(form.get());
    PlatformKey(form->windowHandle(), Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(form->HelpMenu->isVisible());
    PlatformKey(form->windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(ui.Pending(), 0u);
    const std::string platform = "Platform: offscreen, " + FromQt(QSysInfo::prettyProductName()) + ", ";
    const std::string expected =
        "Korvane " KORVANE_VERSION "\nQt " + std::string(qVersion()) + "\n" + platform;
    EXPECT_EQ(copied.substr(0, expected.size()), expected);
    const std::string files = "\nSettings file: " + environment.UserSettingsPath() +
                              "\nAdministrator's settings: " + environment.AdminSettingsPath() +
                              "\nLog file: " + environment.StateHome() + "/korvane/korvane.log\n";
    ASSERT_GE(copied.size(), files.size());
    EXPECT_EQ(copied.substr(copied.size() - files.size()), files);
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 6) << copied;
    EXPECT_EQ(ui.clipboard, copied);
}

// The example administrator's file installed for IT: each key the program reads from [Config] is
// in it (set, fixed, or behind a comment mark), and, copied as it is to the administrator's place,
// it fixes the servers and the key over the user's own values and names the support contact.
TEST(AdministratorValues, TheExampleFileHoldsEveryKeyAndFixesTheServersAndTheKey) {
    const std::string example = TestTempDir::Read(KORVANE_EXAMPLE_SETTINGS);
    for (const char* key :
         {"HostNameList", "PortList", "EncryptionKey", "SupportContact", "DefaultWorkspace", "LoadTimeout",
          "InactivityInterval", "WorkingDir", "LoggingDir", "ApplicationTarget", "SystemLog"}) {
        SCOPED_TRACE(key);
        const std::string name(key);
        EXPECT_TRUE(example.find("\n" + name + "=") != std::string::npos ||
                    example.find("\n;" + name + "=") != std::string::npos ||
                    example.find("\n" + name + "[$i]=") != std::string::npos ||
                    example.find("\n;" + name + "[$i]=") != std::string::npos);
    }
    EXPECT_EQ(example.find('\r'), std::string::npos);

    ClientEnvironment environment;
    environment.WriteAdminSettings(example);
    WriteUsersFile(environment,
                   "[Config]\nHostNameList=127.0.0.1\nPortList=7002\nEncryptionKey=fedcba9876543210\n");
    const BaseIniFile settings(environment.UserSettingsPath(), LocateDefaultIniFiles("Korvane.ini"));
    EXPECT_EQ(settings.ReadString("Config", "HostNameList", ""),
              "reporting1.example.net,reporting2.example.net");
    EXPECT_EQ(settings.ReadString("Config", "PortList", ""), "7001,7001");
    EXPECT_EQ(settings.ReadString("Config", "EncryptionKey", ""), kDeskKey);
    EXPECT_EQ(settings.FixedBy("Config", "EncryptionKey"), environment.AdminSettingsPath());
    EXPECT_EQ(settings.ReadString("Config", "SupportContact", ""), "the IT desk, extension 4242");
    EXPECT_EQ(settings.ReadString("Config", "LoadTimeout", "(unset)"), "(unset)");
    EXPECT_EQ(ProgramOptions::ServersFixedBy(), environment.AdminSettingsPath());
}
