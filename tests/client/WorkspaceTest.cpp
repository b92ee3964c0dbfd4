// The client's workspace on the real main window without a server: the data windows opened from
// the menu and from files, the columns left out by the user's rights, workspace and
// window-configuration files written and read back (against the expected files in data/), the
// templates, and the default workspace of a session start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QScrollBar>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "OpenDataWindows.h"
#include "client/HistoricalGridKind.h"
#include "client/KVNWorkspaceManager.h"
#include "client/TKVNGrid.h"
#include "client/TMainForm.h"
#include "core/BaseIniFile.h"
#include "core/MError.h"
#include "grid/TemplateManager.h"
#include "grid/TitleManager.h"
#include "guisupport/HookedUi.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ModalResponder.h"
#include "guisupport/ScriptedUi.h"
#include "store/InterfaceView.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"
#include "toolkit/QtText.h"
#include "toolkit/QtUiHost.h"

namespace {

using Texts = std::vector<std::string>;

// The expected file with every "@SECTION@" replaced by the section name a save made.
std::string Expected(const std::string& name, const std::string& section = "") {
    std::string text = TestTempDir::Read(DataFile(name));
    for (std::size_t at = text.find("@SECTION@"); at != std::string::npos; at = text.find("@SECTION@", at))
        text.replace(at, 9, section);
    return text;
}

// The main window on settings of the test's own, its timers stopped, a session started for a
// participant who is no supervisor (no server: the session is never ready, so the actions are
// run through their handlers).
struct WorkspaceForm : ::testing::Test {
    void SetUp() override { Start("EncryptionKey=0123456789abcdef\n"); }
    void Start(const std::string& settings) {
        form.reset();
        environment.WriteSettings("[Config]\n" + settings);
        form = std::make_unique<TMainForm>();
        form->Session().LoginTimeout = kProgramBoundSeconds;  // cannot end before the test's waits
        form->Session().SetConnectionSpacing(kTestConnectionSpacing);
        form->ProcessTimer().SetEnabled(false);
        form->ProcessMessagesTimer().SetEnabled(false);
        form->resize(1000, 700);
        form->show();
        StartSession(true, false);
    }
    void TearDown() override { form.reset(); }

    KVNWorkspaceManager& Workspace() { return form->Workspace(); }
    void StartSession(bool participant, bool supervisor) {
        Workspace().Participant = participant;
        Workspace().Supervisor = supervisor;
        Workspace().StartSession();
    }
    std::vector<TKVNGrid*> Windows() { return OpenDataWindows(*form); }
    Texts Titles() { return OpenDataWindowTitles(*form); }
    // Frame geometry fixed, so that the saved positions are known.
    void Place(TKVNGrid* window, int left, int top) {
        window->SubWindow()->showNormal();
        window->SubWindow()->setGeometry(left, top, 400, 250);
    }
    std::string Caption() const { return form->windowTitle().toStdString(); }

    ClientEnvironment environment;
    std::unique_ptr<TMainForm> form;
    ScriptedUi ui;
};

}  // namespace

// From the menu: numbered titles from the counter that accounts, positions and command history
// share (the command history's without a blank), fixed titles for the historical kinds, the
// template flag set, a section of its own each; with no workspace open the file name is empty and
// nothing is marked modified. A historical window counts as open until it closes.
TEST_F(WorkspaceForm, DataWindowsOpenedFromTheMenu) {
    form->AccountsActionExecute();
    form->CommandHistoryActionExecute();
    form->PositionsActionExecute();
    form->HistoricalAccountActionExecute();
    form->HistoricalCommandActionExecute();
    EXPECT_EQ(Titles(), (Texts{"Accounts 1", "CommandHistory2", "Positions 3", "Historical Accounts",
                               "Historical Commands History"}));
    EXPECT_EQ(form->WindowCounter(), 3);
    const Texts templates{"AccountTemplate", "CommandHistoryTemplate", "PositionTemplate",
                          "HistoricalAccountTemplate", "HistoricalCommandTemplate"};
    std::set<std::string> sections;
    const std::vector<TKVNGrid*> windows = Windows();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        TKVNGrid* window = windows[i];
        SCOPED_TRACE(window->WindowTitle());
        EXPECT_TRUE(window->UseTemplate());
        EXPECT_EQ(window->GetConfigFileName(), "");
        EXPECT_EQ(window->TemplateSection(), templates[i]);
        EXPECT_EQ(window->Titles(), Workspace().GetTitleManager(window->GetKind()));
        EXPECT_FALSE(window->GetChildSection().empty());
        sections.insert(window->GetChildSection());
    }
    EXPECT_EQ(sections.size(), windows.size());
    EXPECT_FALSE(Workspace().IsModified());
    EXPECT_EQ(Caption(), "Korvane - Workspace: Not defined");

    const std::size_t slot = HistoricalGridKind::Of(ChildType::HistoricalAccounts)->Slot;
    EXPECT_EQ(form->Session().OpenHistoricalWindows[slot], 1);
    windows[3]->SubWindow()->close();
    EXPECT_EQ(form->Session().OpenHistoricalWindows[slot], 0);
    // Kind 3 and numbers that are no kind open nothing and still count as done.
    EXPECT_TRUE(form->OpenDataWindow("", "x", false, ChildType::MasterAccounts));
    EXPECT_TRUE(form->OpenDataWindow("", "y", false, ChildType(12)));
    EXPECT_EQ(Windows().size(), 4u);
}

// The columns each kind leaves out for each kind of user; the title managers lack them and every
// window of the kind hides them.
TEST_F(WorkspaceForm, ColumnsLeftOutByTheUsersRights) {
    const Texts header{"MsgType", "UserTime", "TraderID", "UserSequenceID", "Filler1"};
    const Texts accountRights{"AccountId", "MasterAccountId", "ApprovedParticipantId", "InternalAccountType",
                              "Flags"};
    const Texts positionRights{"AccountId", "MasterAccountId", "ApprovedParticipantId"};
    const auto join = [](Texts a, const Texts& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        ChildType kind;
        bool participant, supervisor;
        Texts leftOut;
        bool allColumns = true;  // every name left out is a column of the kind
    } cases[] = {
        {ChildType::Accounts, true, false, join(accountRights, {"FirmUnitMember"})},
        {ChildType::Accounts, false, false, accountRights},
        {ChildType::Accounts, true, true, {}},
        {ChildType::HistoricalAccounts, true, false, join(accountRights, {"FirmUnitMember"})},
        {ChildType::Positions, false, true, header},
        {ChildType::Positions, false, false, join(header, positionRights)},
        {ChildType::Positions, true, false, join(join(header, positionRights), {"FirmUnitMember"})},
        // The historical positions have no message header.
        {ChildType::HistoricalPositions, true, false, join(join(header, positionRights), {"FirmUnitMember"}),
         false},
        {ChildType::HistoricalCommands, true, false, {"FirmUnitMember"}},
        {ChildType::HistoricalCommands, false, false, {}},
        {ChildType::CommandHistory, true, false, {}},
        {ChildType::HistoricalSubmissions, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + (c.participant ? " participant" : "") +
                     (c.supervisor ? " supervisor" : ""));
        EXPECT_EQ(KVNWorkspaceManager::ColumnsLeftOut(c.kind, c.participant, c.supervisor), c.leftOut);
        StartSession(c.participant, c.supervisor);
        ASSERT_TRUE(form->OpenDataWindow("", "Window", false, c.kind));
        TKVNGrid* window = Windows().back();
        const TitleMap& titles = Workspace().GetTitleManager(c.kind)->GetTitleMap();
        const TitleVisibilityMap& visibility = window->View()->GetTitleVisibility();
        for (const std::string& name : window->View()->GetTitleList()) {
            const bool leftOut = std::find(c.leftOut.begin(), c.leftOut.end(), name) != c.leftOut.end();
            EXPECT_EQ(titles.count(name), leftOut ? 0u : 1u) << name;
            EXPECT_EQ(visibility.at(name), !leftOut) << name;
        }
        if (c.allColumns) {
            for (const std::string& name : c.leftOut)
                EXPECT_EQ(visibility.count(name), 1u) << name << " is no column";
        }
        delete window->SubWindow();
    }
}

// An empty workspace holds the application name alone. A saved workspace holds the changed
// titles, every kind's template that has lines (a kind without a window too, a value holding "="
// whole), the application name, one DataWindow line per window (number = kind) and one section
// per window; the windows are configured from it from then on. Closed, its windows are asked to
// close, the titles are reset and the templates emptied; loaded again, it gives the same file.
TEST_F(WorkspaceForm, WorkspaceFilesAreWrittenAndReadBack) {
    const std::string empty = environment.File("empty.wrk");
    ui.ExpectSaveFile(empty);
    form->SaveWorkspaceAsActionExecute();
    EXPECT_EQ(TestTempDir::Read(empty), Expected("workspace-empty.wrk"));
    EXPECT_EQ(Caption(), "Korvane - Workspace: empty");

    const std::string templates = environment.File("templates.wrk");
    TestTempDir::Write(templates,
                       "[PositionTemplate]\nSort=Quantity(0);\nFilter=Price(a=b);\nFilterCount=1\n"
                       "[Application]\nName=Korvane.exe\n");
    Workspace().LoadTemplates(templates);
    form->CommandHistoryActionExecute();
    form->AccountsActionExecute();
    EXPECT_TRUE(Workspace().IsModified());
    std::vector<TKVNGrid*> windows = Windows();
    Place(windows[0], 10, 20);
    Place(windows[1], 30, 40);
    windows[1]->SetWindowTitle("My accounts");
    TitleManager& history = *Workspace().GetTitleManager(ChildType::CommandHistory);
    TitleMap titles = history.GetTitleMap();
    titles["Description"].Title = "What";
    history.SetTitleMap(titles);

    const std::string daily = environment.File("daily.wrk");
    ui.ExpectSaveFile(daily);
    form->SaveWorkspaceAsActionExecute();
    EXPECT_EQ(TestTempDir::Read(daily), Expected("workspace-saved.wrk"));
    EXPECT_EQ(Caption(), "Korvane - Workspace: daily");
    EXPECT_FALSE(Workspace().IsModified());
    for (TKVNGrid* window : windows) EXPECT_EQ(window->GetConfigFileName(), daily);

    Workspace().CloseWorkspace();
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(Workspace().IsUnnamed());
    EXPECT_EQ(history.GetUserTitle("Description"), "Description");
    EXPECT_TRUE(Workspace().GetTemplateManager(ChildType::Positions)->GetLines().empty());

    Workspace().LoadWorkspace(daily);
    // Numbered from the counter, then titled as saved.
    EXPECT_EQ(Titles(), (Texts{"CommandHistory1", "My accounts"}));
    EXPECT_EQ(form->WindowCounter(), 4);
    EXPECT_EQ(history.GetUserTitle("Description"), "What");
    EXPECT_EQ(Workspace().GetTemplateManager(ChildType::Positions)->GetLines(),
              (Texts{"Sort=Quantity(0);", "Filter=Price(a=b);", "FilterCount=1"}));
    for (TKVNGrid* window : Windows()) EXPECT_FALSE(window->UseTemplate());
    // Loading it again brings its windows forward instead of opening them twice.
    Workspace().LoadWorkspace(daily);
    EXPECT_EQ(Titles(), (Texts{"CommandHistory1", "My accounts"}));
    EXPECT_EQ(form->WindowCounter(), 4);

    windows = Windows();
    Place(windows[0], 10, 20);
    Place(windows[1], 30, 40);
    ASSERT_TRUE(Workspace().SaveTo(environment.File("again.wrk")));
    EXPECT_EQ(TestTempDir::Read(environment.File("again.wrk")), Expected("workspace-saved.wrk"));
}

// A file of another program, or one with a window entry that is not an optional '+' and digits,
// gives the warning box and opens nothing; kind 3 opens nothing and is not reported; the
// application name is compared without regard to case. The box shows the file's name as the
// letters it has (one beyond Windows-1252 as '?').
TEST_F(WorkspaceForm, LoadingChecksTheApplicationAndTheEntries) {
    const std::string file = environment.File("in.wrk");
    const std::string foreign = "The file: " + file + "\nis not a valid configuration file of  application.";
    const struct {
        const char* text;
        std::string box;  // none when empty
        Texts titles;
    } cases[] = {
        {"[Application]\nName=Other.exe\n[DataWindow]\n0=2\n", foreign, {}},
        {"[DataWindow]\n0=2\n", foreign, {}},
        {"[Application]\nName=Korvane.exe\n[DataWindow]\n0=2\n1=+-3\n", foreign, {}},
        {"[Application]\nName=Korvane.exe\n[DataWindow]\n0=-3\n", foreign, {}},
        {"[Application]\nName=Korvane.exe\n[DataWindow]\n0=+\n", foreign, {}},
        {"[Application]\nName=Korvane.exe\n[DataWindow]\n0=++2\n", foreign, {}},
        {"[Application]\nName=Korvane.exe\n[DataWindow]\n0=2\n1=two\n", foreign, {}},
        {"[Application]\nName=Korvane.exe\n[DataWindow]\n0= 4\n", foreign, {}},
        {"[Application]\nName=Korvane.exe\n[DataWindow]\n0=4 \n", foreign, {}},
        {"[Application]\nName=Korvane.exe\n[DataWindow]\n0=2.5\n", foreign, {}},
        {"[Application]\nName=Korvane.exe\n[DataWindow]\n0=2\n1=\n", foreign, {}},
        {"[Application]\nName=Korvane.exe\n[DataWindow]\n0=99999999999\n", foreign, {}},
        {"[APPLICATION]\nname=korvane.EXE\n[DataWindow]\n1=2\n3=+7\n4=0099\n",
         "",
         {"CommandHistory1", "Historical Commands History"}},
        {"[Application]\nName=Korvane.exe\n[DataWindow]\n0=3\n", "", {}},
        {"[Application]\nName=Korvane.exe\n", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TestTempDir::Write(file, c.text);
        form->WindowCounter() = 0;
        if (!c.box.empty())
            ui.ExpectBox("Loading  configuration file", c.box, BoxIcon::Warning, BoxButtons::Ok, mrOk);
        EXPECT_EQ(Workspace().LoadFile(file), c.box.empty());
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_EQ(Titles(), c.titles);
        for (TKVNGrid* window : Windows()) delete window->SubWindow();
    }
    const std::string named = environment.File("M\xC3\xBCller \xC5\x81.wrk");
    TestTempDir::Write(named, "[Application]\nName=Other.exe\n");
    ui.ExpectBox("Loading  configuration file",
                 "The file: " + environment.File("M\xFCller ?.wrk") +
                     "\nis not a valid configuration file of  application.",
                 BoxIcon::Warning, BoxButtons::Ok, mrOk);
    EXPECT_FALSE(Workspace().LoadFile(named));
}

// A workspace or window configuration the user opens that is no file to read (a named pipe nobody
// writes, a device, a directory, a file past the bound) is refused at once with a box that names
// it and says why; nothing opens and the workspace stays unnamed.
TEST_F(WorkspaceForm, AFileThatIsNoFileToReadIsRefusedWithItsReason) {
    const struct {
        const char* name;
        std::function<void(const std::string& path)> make;
        std::string reason;
    } cases[] = {
        {"pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "it is not a regular file but a named pipe"},
        {"zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "it is not a regular file but a character device"},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         "it is not a regular file but a directory"},
        {"large",
         [](const std::string& path) {
             TestTempDir::Write(path,
                                "[Application]\nName=Korvane.exe\n;" + std::string(16 << 20, ' ') + "\n");
         },
         "it is larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        for (const bool workspace : {true, false}) {
            const std::string file = environment.File(std::string(c.name) + (workspace ? ".wrk" : ".cfg"));
            SCOPED_TRACE(file);
            c.make(file);
            ui.ExpectOpenFile(file).ExpectBox("Loading  configuration file",
                                              "The file: " + file + "\ncannot be read: " + c.reason + ".",
                                              BoxIcon::Warning, BoxButtons::Ok, mrOk);
            if (workspace)
                form->OpenWorkspaceActionExecute();
            else
                form->OpenWindowActionExecute();
            EXPECT_EQ(ui.Pending(), 0u);
            EXPECT_TRUE(Windows().empty());
            EXPECT_TRUE(Workspace().IsUnnamed());
        }
    }
}

// The active window saved as a configuration file: the application name, one DataWindow line
// under a new section name, and that section. Opened again, the file's window joins the open
// workspace, which is then modified.
TEST_F(WorkspaceForm, TheActiveWindowIsSavedAsAConfigurationFileAndOpenedFromIt) {
    form->CommandHistoryActionExecute();
    TKVNGrid* window = Windows().back();
    Place(window, 10, 20);
    window->SortCriteria = {{"SequenceNumber", false}};
    const std::string cfg = environment.File("history.cfg");
    ui.ExpectSaveFile(cfg);
    form->SaveWindowAsActionExecute();
    Texts sections;
    BaseIniFile(cfg).ReadSection("DataWindow", sections);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_NE(sections[0], window->GetChildSection());
    EXPECT_EQ(TestTempDir::Read(cfg), Expected("window.cfg", sections[0]));

    ui.ExpectSaveFile(environment.File("daily.wrk"));
    form->SaveWorkspaceAsActionExecute();
    ASSERT_FALSE(Workspace().IsModified());
    ui.ExpectOpenFile(cfg);
    form->OpenWindowActionExecute();
    ASSERT_EQ(Windows().size(), 2u);
    TKVNGrid* opened = Windows().back();
    EXPECT_EQ(opened->GetChildSection(), sections[0]);
    EXPECT_EQ(opened->GetConfigFileName(), cfg);
    EXPECT_FALSE(opened->UseTemplate());
    EXPECT_EQ(opened->WindowTitle(), "CommandHistory1");
    EXPECT_EQ(form->WindowCounter(), 2);
    ASSERT_EQ(opened->SortCriteria.size(), 1u);
    EXPECT_EQ(opened->SortCriteria[0].Column, "SequenceNumber");
    EXPECT_TRUE(Workspace().IsModified());
}

// Saving the active window as template writes its kind's section into the open workspace file,
// keeps the keys of that section the window does not write, and reloads the kind's template from
// the file; a new window from the menu then takes its configuration from the template.
TEST_F(WorkspaceForm, TheActiveWindowBecomesItsKindsTemplate) {
    const std::string daily = environment.File("daily.wrk");
    TestTempDir::Write(daily,
                       "[CommandHistoryTemplate]\nKept=old key\nSort=Description(1);\n"
                       "[Application]\nName=Korvane.exe\n");
    form->CommandHistoryActionExecute();
    TKVNGrid* window = Windows().back();
    window->SortCriteria = {{"SequenceNumber", false}};
    form->SaveWindowAsTemplateActionExecute();  // no workspace open: nothing
    EXPECT_EQ(TestTempDir::Read(daily).find("SequenceNumber"), std::string::npos);

    ui.ExpectOpenFile(daily);
    form->OpenWorkspaceActionExecute();
    ASSERT_EQ(Workspace().GetFileName(), daily);
    EXPECT_EQ(Workspace().GetTemplateManager(ChildType::CommandHistory)->GetLines(),
              (Texts{"Kept=old key", "Sort=Description(1);"}));
    form->CommandHistoryActionExecute();
    window = Windows().back();
    ASSERT_EQ(window->SortCriteria.size(), 1u);
    EXPECT_EQ(window->SortCriteria[0].Column, "Description");
    window->SortCriteria = {{"SequenceNumber", false}};
    form->SaveWindowAsTemplateActionExecute();
    Texts lines;
    BaseIniFile(daily).ReadSectionValues("CommandHistoryTemplate", lines);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Kept=old key");
    EXPECT_EQ(lines[1], "Sort=SequenceNumber(0);");
    EXPECT_EQ(Workspace().GetTemplateManager(ChildType::CommandHistory)->GetLines(), lines);
    Workspace().CloseWorkspace();
    EXPECT_TRUE(Workspace().GetTemplateManager(ChildType::CommandHistory)->GetLines().empty());
}

// Workspace files with names as long as the system allows: the template goes into the file, whose
// other lines stay as they were, and the save leaves no temporary beside it.
TEST_F(WorkspaceForm, ATemplateIsSavedIntoAWorkspaceWhoseNameIsAsLongAsTheSystemAllows) {
    const std::string directory = environment.File("long");
    std::filesystem::create_directory(directory);
    form->CommandHistoryActionExecute();
    TKVNGrid* window = Windows().back();
    window->SortCriteria = {{"SequenceNumber", false}};
    for (std::size_t length = 230; length <= 255; ++length) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'w') + ".wrk";
        const std::string file = directory + "/" + name;
        TestTempDir::Write(file, "[Application]\r\nName=Korvane.exe\r\n");
        Workspace().LoadWorkspace(file);
        ASSERT_EQ(Workspace().GetFileName(), file);
        form->SaveWindowAsTemplateActionExecute();
        const std::string saved = TestTempDir::Read(file);
        EXPECT_EQ(saved.rfind("[Application]\r\nName=Korvane.exe\r\n\n[CommandHistoryTemplate]\n", 0), 0u)
            << saved;
        Texts lines;
        BaseIniFile(file).ReadSectionValues("CommandHistoryTemplate", lines);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Sort=SequenceNumber(0);"), lines.end());
        EXPECT_EQ(Workspace().GetTemplateManager(ChildType::CommandHistory)->GetLines(), lines);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1);
        std::filesystem::remove(file);
    }
    EXPECT_EQ(ui.Pending(), 0u);
}

// A template that cannot be written into the workspace file gives the failed workspace save's box
// and a log line with the system's reason. Reported as failed, it is given up: the cause gone while
// the box is up, the template is not written behind the user's back when the box closes, nor by the
// next save of the workspace.
TEST_F(WorkspaceForm, AFailedTemplateSaveIsShownAndLoggedWithItsCause) {
    const std::string daily = environment.File("daily.wrk");
    const std::string content = "[Application]\nName=Korvane.exe\n";
    TestTempDir::Write(daily, content);
    ui.ExpectOpenFile(daily);
    form->OpenWorkspaceActionExecute();
    ASSERT_EQ(Workspace().GetFileName(), daily);
    form->CommandHistoryActionExecute();
    std::filesystem::remove(daily);
    std::filesystem::create_directory(daily);  // nothing can replace it, not even for root
    HookedUi hooked;
    hooked.inBox = [&](const std::string&) {
        std::filesystem::remove(daily);
        TestTempDir::Write(daily, content);
    };
    hooked.ExpectBox("Error - Saving Workspace", "Unable to overwrite the workspace file!\n", BoxIcon::Error,
                     BoxButtons::Ok, mrOk);
    form->SaveWindowAsTemplateActionExecute();
    EXPECT_EQ(hooked.Pending(), 0u);
    EXPECT_EQ(TestTempDir::Read(daily), content);
    // The action logs the cause as it shows the box.
    form->Session().CollectErrors();
    const std::string line =
        "Unable to save the window template into " + daily + ": " + std::strerror(EISDIR);
    const auto& errors = form->Session().GetErrorDetails();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const auto& entry) {
        return entry.GetLevel() == LOG_ERROR && std::string(entry.GetText()).find(line) != std::string::npos;
    })) << GetLastLogLine(3);

    ASSERT_TRUE(Workspace().IsModified());
    form->SaveWorkspaceActionExecute();
    EXPECT_FALSE(Workspace().IsModified());
    EXPECT_FALSE(BaseIniFile(daily).SectionExists("CommandHistoryTemplate")) << TestTempDir::Read(daily);
}

// A session start names the default workspace; one that no longer exists is forgotten in the
// settings file, with nothing else touched. "Save Workspace As Default" is in the file when the
// action returns and survives the main window's own write-back at a normal close.
TEST_F(WorkspaceForm, TheDefaultWorkspaceOfASessionStart) {
    const std::string daily = environment.File("daily.wrk");
    TestTempDir::Write(daily, "[Application]\nName=Korvane.exe\n");
    Start("EncryptionKey=0123456789abcdef\nDefaultWorkspace=" + daily + "\n");
    EXPECT_EQ(Workspace().GetFileName(), daily);

    const std::string settings =
        "[Config]\nEncryptionKey=0123456789abcdef\nDefaultWorkspace=" + environment.File("gone.wrk") +
        "\nWorkingDir=/tmp\n\n[Other]\nKey=Value\n\n";
    environment.WriteSettings(settings);
    StartSession(true, false);
    EXPECT_TRUE(Workspace().IsUnnamed());
    EXPECT_EQ(environment.ReadSettings(),
              "[Config]\nEncryptionKey=0123456789abcdef\nDefaultWorkspace=\n"
              "WorkingDir=/tmp\n\n[Other]\nKey=Value\n\n");

    ui.ExpectOpenFile(daily);
    form->OpenWorkspaceActionExecute();
    form->SaveWorkspaceAsDefaultActionExecute();
    EXPECT_EQ(environment.ReadSettings(), "[Config]\nEncryptionKey=0123456789abcdef\nDefaultWorkspace=" +
                                              daily + "\nWorkingDir=/tmp\n\n[Other]\nKey=Value\n\n");
    form->SetEncryptionKey("fedcba9876543210");
    form->SettingsFile()->WriteString("Config", "EncryptionKey", "fedcba9876543210");
    EXPECT_TRUE(form->close());
    const BaseIniFile written(environment.SettingsPath());
    EXPECT_EQ(written.ReadString("Config", "DefaultWorkspace", ""), daily);
    EXPECT_EQ(written.ReadString("Config", "EncryptionKey", ""), "fedcba9876543210");
}

// A default workspace that cannot be looked at when the session starts (here a link that leads back
// to itself, as a home on a server that does not answer or a folder closed to the user) is not
// taken for one that is gone: the settings keep its name.
TEST_F(WorkspaceForm, ADefaultWorkspaceThatCannotBeLookedAtIsKept) {
    const std::string loop = environment.File("loop.wrk");
    std::filesystem::create_symlink(loop, loop);
    const std::string settings = "EncryptionKey=0123456789abcdef\nDefaultWorkspace=" + loop + "\n";
    Start(settings);
    EXPECT_EQ(Workspace().GetFileName(), loop);
    EXPECT_EQ(environment.ReadSettings(), "[Config]\n" + settings);
}

// The file dialogs of a run: the first opens in the settings' working directory; each later one
// where the file last chosen lies, whichever dialog it is (workspace, window configuration,
// import), a cancelled one moving nothing.
TEST_F(WorkspaceForm, FileDialogsOpenWhereTheLastOneWasLeft) {
    const std::string work = environment.File("work");
    const std::string daily = environment.File("daily");
    std::filesystem::create_directory(work);
    std::filesystem::create_directory(daily);
    Start("EncryptionKey=0123456789abcdef\nWorkingDir=" + work + "\n");
    form->CommandHistoryActionExecute();
    ui.ExpectSaveFile(daily + "/monday.wrk").ExpectOpenFile(std::nullopt).ExpectOpenFile(std::nullopt);
    form->SaveWorkspaceAsActionExecute();
    form->OpenWindowActionExecute();
    Windows().back()->ImportFromDialog();
    ASSERT_EQ(ui.fileDialogs.size(), 3u);
    EXPECT_EQ(ui.fileDialogs[0].initialDir, work);
    EXPECT_EQ(ui.fileDialogs[1].title, "Load Configuration");
    EXPECT_EQ(ui.fileDialogs[1].initialDir, daily);
    EXPECT_EQ(ui.fileDialogs[2].title, "Import Data");
    EXPECT_EQ(ui.fileDialogs[2].initialDir, daily);

    // A new run starts again in the working directory.
    Start("EncryptionKey=0123456789abcdef\nWorkingDir=" + work + "\n");
    ui.ExpectOpenFile(std::nullopt);
    form->OpenWorkspaceActionExecute();
    EXPECT_EQ(ui.fileDialogs.back().initialDir, work);
}

// A workspace whose name has letters beyond ASCII ("\u00FC" and "\u20AC" of Windows-1252, "\u0141"
// beyond it), in a working directory named alike, through the program's own file dialogs: the
// first dialog opens in that directory, the file is written under the name's UTF-8 bytes, opened
// again from the dialog with its windows, listed as the workspace in the caption (the letter that
// Windows-1252 lacks as '?', as every text shows it), and kept as the default workspace that the
// next session start finds.
TEST_F(WorkspaceForm, AWorkspaceNamedBeyondAsciiThroughTheRealFileDialogs) {
    const std::string folder = environment.File("Ordner \xC3\xBC");
    const std::string name = "M\xC3\xBCller \xE2\x82\xAC\xC5\x81.wrk";
    const std::string file = folder + "/" + name;
    std::filesystem::create_directory(folder);
    Start("EncryptionKey=0123456789abcdef\nWorkingDir=" + folder + "\n");
    QtUiHost host;
    struct Installed {
        UiHost* before;
        ~Installed() { SetUi(before); }
    } installed{SetUi(&host)};
    std::vector<std::string> dialogs, boxes;
    QPointer<QFileDialog> lastDialog;
    ModalResponder responder([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes.push_back(box->text().toStdString());
            box->reject();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Back after a box of its own, the dialog did not take the name: cancelled, so that the
        // test fails instead of waiting for a user.
        if (dialog == lastDialog) {
            dialog->reject();
            return;
        }
        lastDialog = dialog;
        dialogs.push_back(dialog->windowTitle().toStdString() + " in " +
                          dialog->directory().absolutePath().toStdString());
        dialog->selectFile(QString::fromUtf8(file));
        // Accepted from the dialog's own loop, so that a box it shows is answered as well.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    const std::string caption = "Korvane - Workspace: M\xC3\xBCller \xE2\x82\xAC?";

    form->CommandHistoryActionExecute();
    form->SaveWorkspaceAsActionExecute();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{name});
    EXPECT_EQ(Workspace().GetFileName(), file);
    EXPECT_EQ(Caption(), caption);

    Workspace().CloseWorkspace();
    ASSERT_TRUE(Windows().empty());
    form->OpenWorkspaceActionExecute();
    EXPECT_EQ(Workspace().GetFileName(), file);
    EXPECT_EQ(Titles(), Texts{"CommandHistory1"});
    for (TKVNGrid* window : Windows()) EXPECT_EQ(window->GetConfigFileName(), file);
    EXPECT_EQ(Caption(), caption);

    form->SaveWorkspaceAsDefaultActionExecute();
    EXPECT_EQ(BaseIniFile(environment.SettingsPath()).ReadString("Config", "DefaultWorkspace", ""), file);
    Workspace().CloseWorkspace();
    StartSession(true, false);
    EXPECT_EQ(Workspace().GetFileName(), file);
    EXPECT_EQ(BaseIniFile(environment.SettingsPath()).ReadString("Config", "DefaultWorkspace", ""), file);

    EXPECT_EQ(dialogs,
              (std::vector<std::string>{"Save Workspace As in " + folder, "Open Workspace in " + folder}));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// An old workspace that earlier runs named in Windows-1252, in a working directory named so too,
// beside the UTF-8 twins of both (another folder and another file that show the same letters): the
// session start keeps it as the workspace, and Save Workspace As through the program's own file
// dialog is given no path that would come back as the twin. The dialog opens in the nearest folder
// that comes back as itself and proposes nothing; cancelled, the workspace's name, the default and
// the files stay as they were.
TEST_F(WorkspaceForm, SaveWorkspaceAsGivesTheDialogNoOldNameThatWouldComeBackAsAnother) {
    const std::string work = environment.File("work");
    const std::string old = work + "/Ordner \xFC";
    const std::string twin = work + "/Ordner \xC3\xBC";
    const std::string file = old + "/M\xFCller.wrk";
    const std::string content = "[Application]\nName=Korvane.exe\n";
    for (const std::string& folder : {old, twin}) std::filesystem::create_directories(folder);
    TestTempDir::Write(file, content);
    Start("EncryptionKey=0123456789abcdef\nWorkingDir=" + old + "\nDefaultWorkspace=" + file + "\n");
    ASSERT_EQ(Workspace().GetFileName(), file);
    const std::string settings = environment.ReadSettings();
    QtUiHost host;
    struct Installed {
        UiHost* before;
        ~Installed() { SetUi(before); }
    } installed{SetUi(&host)};
    Texts dialogs;
    ModalResponder responder([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        const auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        dialogs.push_back(dialog->windowTitle().toStdString() + " in " +
                          PathFromQt(dialog->directory().absolutePath()) + " proposing '" +
                          PathFromQt(edit->text()) + "'");
        dialog->reject();
    });

    form->CommandHistoryActionExecute();
    form->SaveWorkspaceAsActionExecute();
    EXPECT_EQ(dialogs, Texts{"Save Workspace As in " + work + " proposing ''"});
    EXPECT_EQ(Workspace().GetFileName(), file);
    EXPECT_EQ(environment.ReadSettings(), settings);
    EXPECT_EQ(TestTempDir::Read(file), content);
    EXPECT_TRUE(std::filesystem::is_empty(twin));
}

// The settings file holds a value on one line: a workspace whose name holds a line break is
// refused as the default with a box, and the default stays as it was; other characters that the
// file's syntax uses are stored and found again at the next session start.
TEST_F(WorkspaceForm, AWorkspaceNameWithALineBreakIsRefusedAsTheDefault) {
    const std::string daily = environment.File("daily.wrk");
    TestTempDir::Write(daily, "[Application]\nName=Korvane.exe\n");
    Start("EncryptionKey=0123456789abcdef\nDefaultWorkspace=" + daily + "\n");
    const std::string settings = environment.ReadSettings();
    const struct {
        std::string name;
        bool stored;
    } cases[] = {
        {"day\nly.wrk", false}, {"day\rly.wrk", false},   {"day\r\nly.wrk", false},
        {"blank .wrk", true},   {"a=b;[c] #d.wrk", true}, {" lead.wrk", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = environment.File(c.name);
        TestTempDir::Write(file, "[Application]\nName=Korvane.exe\n");
        ui.ExpectOpenFile(file);
        form->OpenWorkspaceActionExecute();
        ASSERT_EQ(Workspace().GetFileName(), file);
        if (!c.stored) {
            ui.ExpectBox(
                "Error - Saving Default Workspace",
                "The name of the workspace file holds a line break:\nit cannot be saved as the default "
                "workspace.",
                BoxIcon::Error, BoxButtons::Ok, mrOk);
        }
        form->SaveWorkspaceAsDefaultActionExecute();
        EXPECT_EQ(ui.Pending(), 0u);
        StartSession(true, false);
        EXPECT_EQ(Workspace().GetFileName(), c.stored ? file : daily);
        if (!c.stored) {
            EXPECT_EQ(environment.ReadSettings(), settings);
        }
        environment.WriteSettings(settings);
        Workspace().CloseWorkspace();
    }
}

// A workspace saved on a larger desk (a window at 1500,900, past a 1000x700 main window's area)
// opens on this one with that window where it was kept, and the area's scroll bars reach it: the
// user scrolls to it, as on any desk, rather than losing it beyond the area's edges.
TEST_F(WorkspaceForm, AWindowKeptPastTheAreaOfASmallerDeskIsReachedByScrolling) {
    form->CommandHistoryActionExecute();
    Place(Windows()[0], 1500, 900);
    const std::string file = environment.File("larger desk.wrk");
    ui.ExpectSaveFile(file);
    form->SaveWorkspaceAsActionExecute();
    Workspace().CloseWorkspace();
    ASSERT_TRUE(Windows().empty());

    Workspace().LoadWorkspace(file);
    ASSERT_EQ(Windows().size(), 1u);
    QMdiSubWindow* frame = Windows()[0]->SubWindow();
    QMdiArea* area = frame->mdiArea();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->geometry(), QRect(1500, 900, 400, 250));
    const QRect shown = area->viewport()->rect();
    ASSERT_FALSE(shown.intersects(frame->geometry()));
    // The scroll bars, each dragged to its end.
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        EXPECT_TRUE(bar->isVisible());
        bar->setValue(bar->maximum());
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.contains(frame->geometry())) << frame->x() << "," << frame->y();
}

// The Window menu's tiles and cascade arrange the windows within the whole area, scrolled back to
// its origin, whether or not the user had scrolled to a window kept past its edges: the window
// then lies within the area and the scroll bars go, leaving no strip of the area uncovered.
TEST_F(WorkspaceForm, TheTilesAndTheCascadeArrangeWithinTheWholeAreaAndTheScrollBarsGo) {
    form->CommandHistoryActionExecute();
    Place(Windows()[0], 1500, 900);
    const std::string file = environment.File("larger desk.wrk");
    ui.ExpectSaveFile(file);
    form->SaveWorkspaceAsActionExecute();
    const struct {
        const char* name;
        Qt::Key key;
        QString text;
    } arrangements[] = {{"Tile Horizontally", Qt::Key_H, "h"},
                        {"Tile Vertically", Qt::Key_V, "v"},
                        {"Cascade", Qt::Key_C, "c"}};
    for (const bool scrolled : {false, true}) {
        for (const auto& arrangement : arrangements) {
            SCOPED_TRACE(std::string(arrangement.name) + (scrolled ? ", scrolled to the window" : ""));
            Workspace().CloseWorkspace();
            Workspace().LoadWorkspace(file);
            ASSERT_EQ(Windows().size(), 1u);
            QMdiSubWindow* frame = Windows()[0]->SubWindow();
            QMdiArea* area = frame->mdiArea();
            QCoreApplication::processEvents();
            const QSize whole = area->maximumViewportSize();
            ASSERT_TRUE(area->horizontalScrollBar()->isVisible());
            if (scrolled)
                for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
                    bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
            // The Window menu by its mnemonic, then the arrangement by its own.
            QApplication::setActiveWindow(form.get());
            PlatformKey(form->windowHandle(), Qt::Key_W, Qt::AltModifier);
            ASSERT_TRUE(form->WindowMenu->isVisible());
            PlatformKey(form->windowHandle(), arrangement.key, Qt::NoModifier, arrangement.text);
            QCoreApplication::processEvents();
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(area->verticalScrollBar()->isVisible());
            EXPECT_EQ(area->viewport()->size(), whole);
            // One window: each arrangement gives it the whole area.
            EXPECT_EQ(frame->geometry(), QRect(QPoint(0, 0), whole));
        }
    }
    Workspace().CloseWorkspace();
}
