// The client grid window base: record actions and their enabling rules, registration with the
// session, workspace entries, the working directory and the import logs.
#include <QMenu>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ClientGridFixture.h"
#include "client/TWaitProgressForm.h"
#include "core/BaseIniFile.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/TExportDataToCSV.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/TestTempDir.h"
#include "toolkit/Action.h"
#include "toolkit/QtText.h"

// Each test opens windows through the fixture's Open or Track, which show them and let pending
// events run, and then reads the window, the session or the files they leave. Tests that need a
// working session log in first; registration, workspace and log-name tests run without a login.
// Session flags such as UserTypeM and Loading are set directly and picked up when an action's
// Update runs. The directory for import logs is read from the settings file, so a test rewrites
// that file before asking for it. Boxes must be announced to the scripted user interface before
// the call that raises them, and logged errors are gathered with CollectErrors before they are
// read.
class ClientGridWindowTest : public ClientGridFixture {};

// Checks the texts as the user meets them, then the order of the record items at the end of the
// popup menu.
TEST_F(ClientGridWindowTest, RecordActionsCarryTheirTextsAndFollowTheRecordItemsOfThePopupMenu) {
    ASSERT_TRUE(LogInNow());
    TKVNGrid& window = Open(ChildType::Accounts);
    struct Expected {
        Action* action;
        const char* name;
        const char* caption;
        const char* keys;
        const char* tip;
    };
    const Expected expected[] = {
        {window.NewRowAction, "NewRowAction", "&New...", "Ins",
         "Open the form to provide data for a new record"},
        {window.CopyAction, "CopyAction", "&Copy...", "Ctrl+C",
         "Create new business item as a copy of currently selected"},
        {window.DeleteAction, "DeleteAction", "&Delete...", "Ctrl+Del", "Delete currently selected row"},
        {window.DeleteAllDisplayedAction, "DeleteAllDisplayedAction", "Delete All Displa&yed...", "",
         "Delete All"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(FromQt(e.action->objectName()), e.name);
        EXPECT_EQ(e.action->Caption(), e.caption);
        // PortableText gives key names that don't depend on platform or language. An action
        // without a shortcut yields an empty text, which is what Delete All Displayed expects.
        EXPECT_EQ(FromQt(e.action->shortcut().toString(QKeySequence::PortableText)), e.keys);
        EXPECT_EQ(FromQt(e.action->toolTip()), e.tip);
    }
    EXPECT_EQ(FromQt(window.DeleteAllDisplayedAction->statusTip()),
              "Delete all displayed records in currently open data window");

    // The popup menu ends: New, Copy, Delete, -, Delete All Displayed, -, Import.
    std::vector<std::string> tail;
    // Separators are written as "-" so that the grouping is compared along with the order.
    for (QAction* a : window.PopupMenu()->actions())
        tail.push_back(a->isSeparator() ? "-" : FromQt(a->objectName()));
    ASSERT_GE(tail.size(), 7u);
    // Just the last seven entries count, whatever items the menu has before them: of ten, the
    // first three are dropped. The size check above keeps end() - 7 inside the vector.
    tail.erase(tail.begin(), tail.end() - 7);
    EXPECT_EQ(tail, (std::vector<std::string>{"NewRowAction", "CopyAction", "DeleteAction", "-",
                                              "DeleteAllDisplayedAction", "-", "ImportAction"}));
}

// Opens a fresh window for each pair of kind and user right and expects its five record actions
// and both record rules to agree.
TEST_F(ClientGridWindowTest, RecordActionsAreEnabledByKindRightsDataAndReadiness) {
    ASSERT_TRUE(LogInNow());
    struct Case {
        ChildType kind;
        bool supervisor;
        bool enabled;
    };
    // The supervisor flag matters for Positions, where it turns the actions off, and not for
    // Accounts. The history kinds are refused even with rows present, so their result comes from
    // the kind and not from missing data.
    const Case cases[] = {
        {ChildType::Accounts, false, true},
        {ChildType::Accounts, true, true},
        {ChildType::MasterAccounts, true, true},
        {ChildType::Positions, false, true},
        {ChildType::Positions, true, false},
        {ChildType::CommandHistory, false, false},
        {ChildType::HistoricalAccounts, false, false},
        {ChildType::HistoricalPositions, false, false},
        {ChildType::HistoricalSubmissions, false, false},
        {ChildType::HistoricalCommands, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SCOPED_TRACE(c.supervisor);
        // Set before the window opens, so that both its construction and the later updates see the
        // right being tested.
        session->UserTypeM = c.supervisor;
        TKVNGrid& window = Open(c.kind);
        // Selects the first data row; grid row numbers are one higher than data row numbers.
        window.Grid()->SetRow(1);
        const std::vector<Action*> actions = {window.NewRowAction, window.CopyAction, window.DeleteAction,
                                              window.DeleteAllDisplayedAction, window.EditRowAction};
        for (Action* action : actions) {
            // Enabled() is read just after Update(), which works the state out again from the
            // current session and row.
            action->Update();
            EXPECT_EQ(action->Enabled(), c.enabled) << FromQt(action->objectName());
        }
        EXPECT_EQ(window.IsRecordEditable(), c.enabled);
        EXPECT_EQ(window.IsRecordDeletable(), c.enabled);

        // Not ready (still loading): every record action is disabled.
        session->Loading = true;
        // The same window and row as before, so the loading flag alone accounts for the change.
        for (Action* action : actions) {
            action->Update();
            EXPECT_FALSE(action->Enabled()) << FromQt(action->objectName());
        }
        // The session is shared by all cases, so a flag left on would disable the actions of the
        // next one.
        session->Loading = false;
    }
    // Put back explicitly, so the checks on the empty window don't depend on which case stands
    // last in the table.
    session->UserTypeM = false;

    // Without rows, New and Edit Row follow the view alone; Copy, Delete and Delete All need data.
    TKVNGrid& empty = Open(ChildType::Accounts, 0);
    for (Action* action : {empty.NewRowAction, empty.EditRowAction}) {
        action->Update();
        EXPECT_TRUE(action->Enabled());
    }
    for (Action* action : {empty.CopyAction, empty.DeleteAction, empty.DeleteAllDisplayedAction}) {
        action->Update();
        EXPECT_FALSE(action->Enabled());
    }
}

// A window that counts what its record actions ask of it.
class RecordingGrid : public TKVNGrid {
public:
    using TKVNGrid::TKVNGrid;
    // Refuses data row 1 and leaves other rows to the base rule, so a test can tell that the
    // action asks this override.
    bool CanCopyRecord(int row) override { return row != 1 && TKVNGrid::CanCopyRecord(row); }
    // New and Copy both arrive here: New passes -1 for no source row, Copy passes the data row to
    // copy from.
    void NewRecord(int row) override { calls.push_back("New " + std::to_string(row)); }
    void DeleteRecord(int row) override { calls.push_back("Delete " + std::to_string(row)); }
    void DeleteAllDisplayed() override { calls.push_back("DeleteAll"); }
    // Kept in call order, so one comparison proves which operations ran, how often and with which
    // row.
    std::vector<std::string> calls;
};

// Runs the actions on a subclass to show that they reach the virtual methods a derived window
// overrides.
TEST_F(ClientGridWindowTest, RecordActionsRunTheVirtualOperationsWithTheDataRow) {
    ASSERT_TRUE(LogInNow());
    auto* view = new HistoryView;
    for (int i = 1; i <= 3; ++i) {
        CommandHistory entry;
        entry.SequenceNumber.SetValue(i);
        view->UpdateRow(&entry);
    }
    // Open would build a plain TKVNGrid, so the subclass is created here and handed to Track,
    // which also records it for TearDown.
    auto& window = Track(
        new RecordingGrid(&area, ChildType::Accounts, Config("Accounts1"), &titles, session.get(), view));
    // Grid row 3 is data row 2, the number expected in "New 2" and "Delete 2" below.
    window.Grid()->SetRow(3);
    EXPECT_TRUE(window.NewRowAction->Execute());
    EXPECT_TRUE(window.CopyAction->Execute());
    EXPECT_TRUE(window.DeleteAction->Execute());
    EXPECT_TRUE(window.DeleteAllDisplayedAction->Execute());
    EXPECT_EQ(window.calls, (std::vector<std::string>{"New -1", "New 2", "Delete 2", "DeleteAll"}));
    // The window's own rule refuses the copy of data row 1.
    window.Grid()->SetRow(2);
    // Grid row 2 is data row 1, which CanCopyRecord refuses; the update is needed for the action
    // to notice the new row.
    window.CopyAction->Update();
    EXPECT_FALSE(window.CopyAction->Enabled());
}

// No login is made: registering with the session depends on neither a connection nor user rights.
TEST_F(ClientGridWindowTest, AWindowRegistersAtOnceFlaggedNewAndLeavesWhenItCloses) {
    TKVNGrid& window = Open(ChildType::Positions);
    // Copied now, because the checks after the close must not go through the window.
    const uint32_t handle = window.Handle();
    // Held by reference: the same list must contain the handle here and lack it after the close,
    // so a copy would not do.
    const auto& registered = session->GetGridWindows();
    EXPECT_NE(std::find(registered.begin(), registered.end(), handle), registered.end());
    ASSERT_EQ(session->GridClients.count(handle), 1u);
    // Refers into the map entry that closing the window removes, so it must not be used past the
    // close. The count check above keeps at() from throwing.
    const GridClientData& client = session->GridClients.at(handle);
    EXPECT_EQ(client.Kind, ChildType::Positions);
    EXPECT_EQ(client.View, window.View());
    EXPECT_TRUE(client.IsNew);
    EXPECT_EQ(window.GetKind(), ChildType::Positions);

    // Columns the title manager lacks are hidden.
    const TitleVisibilityMap& visibility = window.View()->GetTitleVisibility();
    // ErrorCode is not among the fixture's titles, while the two columns below are. Reading with
    // at() also proves that a hidden column stays in the map with the value false.
    EXPECT_FALSE(visibility.at("ErrorCode"));
    EXPECT_TRUE(visibility.at("ErrorMessage"));
    EXPECT_TRUE(visibility.at("SequenceNumber"));

    window.SubWindow()->close();
    // Lets events posted by the close run before the registration is looked up.
    QApplication::processEvents();
    EXPECT_EQ(session->GridClients.count(handle), 0u);
    EXPECT_EQ(std::find(registered.begin(), registered.end(), handle), registered.end());
}

// Writes the entries through one ini object and reads them through another.
TEST_F(ClientGridWindowTest, WorkspaceEntriesNameTheKindAndTheApplication) {
    TKVNGrid& window = Open(ChildType::Accounts);
    const std::string path = dir.File("Workspace.ini");
    {
        // The block ends the writing object before the same path is opened again, so the values
        // come from the file and not from its memory.
        BaseIniFile file(path);
        window.WriteWindowEntry(file);
        window.WriteApplicationName(file);
    }
    BaseIniFile file(path);
    // The stored value stands for the kind: "0" for Accounts here, "7" for HistoricalCommands
    // below. The "?" default would show a missing entry.
    EXPECT_EQ(file.ReadString("DataWindow", window.GetChildSection(), "?"), "0");
    EXPECT_EQ(file.ReadString("Application", "Name", "?"), "Korvane.exe");
    TKVNGrid& history = Open(ChildType::HistoricalCommands);
    history.WriteWindowEntry(file);
    EXPECT_EQ(file.ReadString("DataWindow", history.GetChildSection(), "?"), "7");
}

// Without a working directory in the settings (no key, or an empty one), the user's default is
// made and used.
TEST_F(ClientGridWindowTest, AnUnsetWorkingDirectoryIsTheUsersDefault) {
    TKVNGrid& window = Open(ChildType::Accounts);
    // The trailing slash belongs to the expected result, as the default directory is returned with
    // one.
    const std::string work = settings.File("data/korvane/work/");
    for (const bool withKey : {true, false}) {
        SCOPED_TRACE(withKey ? "empty" : "no key");
        // Removed in each pass, so that the directory check proves this pass created it, not the
        // one before.
        std::filesystem::remove_all(settings.File("data"));
        WriteSettings("", withKey);
        EXPECT_EQ(window.GetWorkingDir(), work);
        EXPECT_TRUE(std::filesystem::is_directory(work));
        ASSERT_TRUE(window.MakeImportLogFileName("/data/positions.csv"));
        // rfind with position 0 matches at the start alone, making this a prefix test; the rest of
        // the name varies with the time.
        EXPECT_EQ(window.ImportLogFileName().rfind(work + "positions_", 0), 0u) << window.ImportLogFileName();
    }
}

TEST_F(ClientGridWindowTest, TheWorkingDirectoryIsReturnedAsReadOrRefused) {
    TKVNGrid& window = Open(ChildType::Accounts);
    WriteSettings(dir.Path());
    // The existing directory comes back exactly as written in the settings, with no slash added.
    EXPECT_EQ(window.GetWorkingDir(), dir.Path());
    EXPECT_FALSE(window.SettingsFilePath().empty());

    struct Case {
        std::string value;
        bool withKey;
        std::string shown;  // the directory as the box shows it
    };
    // Neither directory exists. The second shows how the UTF-8 setting reaches the box: the two
    // bytes C3 BC become the single byte FC, and the letter C5 81, which has no counterpart there,
    // becomes a question mark.
    const Case cases[] = {{dir.File("missing"), true, dir.File("missing")},
                          {dir.File("M\xC3\xBCller \xC5\x81"), true, dir.File("M\xFCller ?")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        WriteSettings(c.value, c.withKey);
        const std::string message = "The working directory: '" + c.shown + "' doesn't exists!";
        ui.ExpectBox("Setup Error", message, BoxIcon::Error, BoxButtons::Ok, mrOk);
        // Taken before the call, so that the size check proves a new entry was logged and back()
        // is not an older error.
        const std::size_t before = session->GetErrorDetails().size();
        EXPECT_EQ(window.GetWorkingDir(), "");
        session->CollectErrors();
        const auto& log = session->GetErrorDetails();
        ASSERT_GT(log.size(), before);
        EXPECT_EQ(log.back().GetLevel(), LOG_ERROR);
        EXPECT_NE(std::string(log.back().GetText()).find(message), std::string::npos);

        // No log name without a directory.
        ui.ExpectBox("Setup Error", message, BoxIcon::Error, BoxButtons::Ok, mrOk);
        // Asks for the directory anew, so the same box appears a second time and had to be
        // announced again.
        EXPECT_FALSE(window.MakeImportLogFileName("/data/positions.csv"));
        EXPECT_EQ(window.ImportLogFileName(), "");
    }
}

TEST_F(ClientGridWindowTest, ImportLogNamesJoinDirectoryBaseNameDateAndTime) {
    TKVNGrid& window = Open(ChildType::Positions);
    const std::string logs = dir.File("logs");
    std::filesystem::create_directories(logs);
    struct Case {
        std::string workingDir;
        std::string importFile;
        std::string prefix;
    };
    // A slash ending the directory is not doubled, and the import file's own directory is dropped.
    // Both extensions of a.csv.csv go, leaving "a_", and a name without a dot leaves nothing
    // before the underscore.
    const Case cases[] = {
        {logs, "/data/positions.csv", logs + "/positions_"},
        {logs + "/", "/data/positions.csv", logs + "/positions_"},
        {logs, "/data/a.csv.csv", logs + "/a_"},
        {logs, "/data/noext", logs + "/_"},
        {logs, "relative.txt", logs + "/relative_"},
    };
    // Eight digits, an underscore and six digits, as in 20210315_093000.log. A pattern is used
    // because the moment of the call is not known to the test.
    const QRegularExpression stamp(QStringLiteral("^\\d{8}_\\d{6}\\.log$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workingDir + " " + c.importFile);
        WriteSettings(c.workingDir);
        ASSERT_TRUE(window.MakeImportLogFileName(c.importFile));
        const std::string& name = window.ImportLogFileName();
        // Must stop the test on a mismatch: the next line cuts the name at the prefix length, and
        // substr throws when the name is shorter.
        ASSERT_EQ(name.compare(0, c.prefix.size(), c.prefix), 0) << name;
        EXPECT_TRUE(stamp.match(ToQt(name.substr(c.prefix.size()))).hasMatch()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(window.ImportLogFileName()));  // named, not written
}

// Fixes the line format: line number, type and message, each followed by a semicolon.
TEST_F(ClientGridWindowTest, ImportLogLinesAreWrittenOnlyToAFile) {
    const std::string path = dir.File("import.log");
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    TKVNGrid::WriteImportLogLine(file, "Position", 12, "Bad quantity");
    // Line number 0 means no line: the first field stays empty, though its semicolon is kept,
    // giving ";Account;Missing id;".
    TKVNGrid::WriteImportLogLine(file, "Account", 0, "Missing id");
    EXPECT_EQ(TKVNGrid::WriteGeneralErrorLine(file, "No rows", 3), 0);
    EXPECT_EQ(TKVNGrid::WriteGeneralErrorLine(file, "Empty file", 0), 0);
    // Closing flushes the buffered lines, which could otherwise be missing when the file is read
    // back.
    std::fclose(file);
    EXPECT_EQ(TestTempDir::Read(path),
              "12;Position;Bad quantity;\n"
              ";Account;Missing id;\n"
              "3;GeneralError;No rows;\n"
              ";GeneralError;Empty file;\n");
    // Without a file nothing is written, and nothing fails.
    TKVNGrid::WriteImportLogLine(nullptr, "Position", 1, "x");
    EXPECT_EQ(TKVNGrid::WriteGeneralErrorLine(nullptr, "x", 1), 0);
}

TEST_F(ClientGridWindowTest, TheGridToolsWorkUnchangedOnAClientWindow) {
    ASSERT_TRUE(LogInNow());
    TKVNGrid& window = Open(ChildType::Accounts, 2);
    // Row 2 holds the entry with sequence number 2, so the copied row must begin with "2" and a
    // tab.
    window.Grid()->SelectCell(1, 2);
    window.CopyRowAction->Execute();
    EXPECT_EQ(ui.clipboard.substr(0, 2), "2\t");
    window.ExportToCSVAction->Execute();
    // The export can still be running when Execute returns; without this wait the file might be
    // absent or incomplete below.
    TExportDataToCSV::JoinAll();
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().extension() == ".csv") files.push_back(entry.path().string());
    ASSERT_EQ(files.size(), 1u);
    const std::string csv = TestTempDir::Read(files[0]);
    // The columns are the seven titles the fixture's manager knows, in its order, and the last one
    // is followed by a semicolon too.
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "SequenceNumber;ExecutionTime;CommandAction;BusinessItem;CommandStatus;"
              "ErrorMessage;Description;");
    // One header line and two data rows, each ended by a line break.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);

    // No link registry and no column access manager: with two windows and data, the dynamic
    // filter and the column-value tools stay disabled.
    Open(ChildType::Accounts, 2);
    for (Action* action : {window.DynamicFilterAction, window.ModifyColumnsAction}) {
        action->Update();
        EXPECT_FALSE(action->Enabled()) << action->Caption();
    }
    EXPECT_EQ(window.GetDynamicLinkRegistry(), nullptr);
}

// A full disk (the device that answers every write with "no space"): the first lost line is
// logged once with the system's reason, and closing the log reports the failure with the reason of
// that first write, whatever was done since, so that the import fails.
TEST_F(ClientGridWindowTest, ImportLogOnAFullDiskReportsFailure) {
    // The device is not present on every platform, and without it the write failure can't be
    // produced this way.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    std::FILE* file = std::fopen("/dev/full", "w");
    ASSERT_NE(file, nullptr);
    std::setvbuf(file, nullptr, _IONBF, 0);  // each line reaches the device at once
    // All 300 writes fail, yet one message is expected, so the count below shows that repeats are
    // held back.
    for (int line = 1; line <= 300; ++line)
        TKVNGrid::WriteImportLogLine(file, "Position", line, "Bad quantity");
    // Clears the system's last error, so the reason reported on closing must have been kept from
    // the first failed write.
    errno = 0;
    EXPECT_FALSE(TKVNGrid::CloseImportLog(file, "/dev/full"));
    // The lines said from here on.
    const auto said = [&](const std::string& wanted) {
        session->CollectErrors();
        std::size_t count = 0;
        for (const auto& entry : session->GetErrorDetails())
            count += entry.GetLevel() == LOG_ERROR &&
                     std::string(entry.GetText()).find(wanted) != std::string::npos;
        return count;
    };
    EXPECT_EQ(said("Import log line not written"), 1u);
    EXPECT_EQ(said("Import log line not written (No space left on device): 1;Position;Bad quantity;"), 1u);
    EXPECT_EQ(
        said("Import log '/dev/full' not written completely (No space left on device): the import fails"),
        1u);

    // A log written whole closes as such.
    const std::string path = dir.File("import.log");
    std::FILE* good = std::fopen(path.c_str(), "w");
    TKVNGrid::WriteImportLogLine(good, "Position", 1, "Bad quantity");
    EXPECT_TRUE(TKVNGrid::CloseImportLog(good, path));

    // The execution report on a full disk is reported as not written.
    TWaitProgressForm form(nullptr, session.get());
    form.SetResultLogFileName("/dev/full");
    EXPECT_FALSE(form.AppendToResultLog({"1003;Unknown account;New position;"}));
    // The same form now points at the log closed above, so the report is added behind its import
    // line.
    form.SetResultLogFileName(path);
    EXPECT_TRUE(form.AppendToResultLog({"1003;Unknown account;New position;"}));
    // One that the disk takes only in part (a file-size limit stands in for a full disk) says why.
    {
        // Leaves room for 100 more bytes. One report text has 34 characters, so two fit and the
        // third, ending at 102, does not, far short of the 300 asked for. The block confines the
        // limit to this one call.
        const ScopedFileSizeLimit limit(TestTempDir::Read(path).size() + 100);
        EXPECT_FALSE(
            form.AppendToResultLog(std::vector<std::string>(300, "1003;Unknown account;New position;")));
    }
    // The path tells this failure from the earlier one on /dev/full, so exactly one match is
    // expected even though both were reported.
    EXPECT_EQ(said("Execution report not written to the log file '" + path + "': File too large"), 1u);
}
