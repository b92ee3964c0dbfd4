// The pending-operations dialog against the test server: it waits until every command is answered,
// reports the result and appends the execution report to an import's log.
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "ClientGridFixture.h"
#include "ClientTestSupport.h"
#include "client/TPositionsGridForm.h"
#include "client/TWaitProgressForm.h"
#include "grid/BusinessObjectGrid.h"
#include "guisupport/ActiveWindow.h"
#include "guisupport/Keyboard.h"
#include "store/KB_Position.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"
#include "toolkit/ActionList.h"
#include "toolkit/Edit.h"
#include "toolkit/QtText.h"

namespace {

const std::string kReportHeading = "\n" + std::string(79, '=') + "\nExecution Report data ...\n\n";

}  // namespace

class PendingOperationsTest : public ClientGridFixture {
protected:
    void SetUp() override {
        ClientGridFixture::SetUp();
        ASSERT_TRUE(LogInNow());
    }

    // An import's log in a temporary working directory, holding its start block.
    std::string StartImportLog(TKVNGrid& window, const std::string& importFile = "/data/positions.csv") {
        WriteSettings(dir.Path());
        EXPECT_TRUE(window.MakeImportLogFileName(importFile));
        std::ofstream(window.ImportLogFileName()) << "Start of loading data ...\n\n";
        return window.ImportLogFileName();
    }
};

TEST_F(PendingOperationsTest, AnsweredCommandsShowSuccessInGreen) {
    TKVNGrid& window = Open(ChildType::Positions);
    SendPositionEntry("NW-100");
    SendPositionEntry("NW-101");
    const Shown shown = ShowDialog(window, false);
    EXPECT_EQ(shown.caption, "Pending Operations");
    EXPECT_FALSE(shown.titleBarClose);
    EXPECT_FALSE(shown.okBefore);
    EXPECT_FALSE(shown.closedBefore);
    EXPECT_EQ(shown.result, "Success.");
    EXPECT_NE(shown.style.find("green"), std::string::npos);
    EXPECT_TRUE(shown.bold);
    EXPECT_FALSE(shown.logShown);  // no import, no log
    EXPECT_TRUE(session->PendingCommands.empty());
}

TEST_F(PendingOperationsTest, TheDialogsOwnTimerReportsWhileTheSessionPumpsInItsModalLoop) {
    TKVNGrid& window = Open(ChildType::Positions);
    SendPositionEntry("NW-100");
    ui.ExpectModal<TWaitProgressForm>([&](TWaitProgressForm& form) {
        EXPECT_EQ(form.ProcessTimer->Interval(), 1000);
        processTimer.SetEnabled(true);
        // The real event loop: the session's process timer and the dialog's own timer.
        const auto end = TestWaitsEnd();
        while (!form.IsFinished() && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(form.IsFinished());
        processTimer.SetEnabled(false);
        EXPECT_EQ(FromQt(form.ItemLabel->text()), "Success.");
        form.mpOkButton->click();
    });
    window.ShowPendingOperations(false);
}

// The log's path is shown as the file system names it, letters beyond Windows-1252 too.
TEST_F(PendingOperationsTest, AnErrorNoticeShowsFailureAndReportsTheCommandInTheImportLog) {
    TKVNGrid& window = Open(ChildType::Positions);
    const std::string log = StartImportLog(window, "/data/Positionen \xC3\xBC\xC5\x81.csv");
    ASSERT_NE(log.find("/Positionen \xC3\xBC\xC5\x81_"), std::string::npos);
    server->AnswerSequenceWithError("00001003", "Unknown account");
    SendPositionEntry("NW-100");
    SendPositionEntry("ACC-2");
    const Shown shown = ShowDialog(window, false);
    EXPECT_EQ(shown.result, "Failure.");
    EXPECT_NE(shown.style.find("red"), std::string::npos);
    EXPECT_TRUE(shown.logShown);
    EXPECT_EQ(shown.logEdit, log);
    EXPECT_EQ(shown.firstError, "Command 1003: Unknown account");
    EXPECT_TRUE(shown.wholeTexts);
    EXPECT_EQ(TestTempDir::Read(log), "Start of loading data ...\n\n" + kReportHeading +
                                          "1003;Unknown account;New position - 20210315 - AB - ACC-2;\n");
    EXPECT_TRUE(session->ErrorLines.empty());  // emptied at the close
}

TEST_F(PendingOperationsTest, AConnectionDropFailsThePendingCommandsIntoTheLog) {
    TKVNGrid& window = Open(ChildType::Positions);
    const std::string log = StartImportLog(window);
    server->LeaveUnanswered("PN");
    SendPositionEntry("ACC-1");
    SendPositionEntry("ACC-2");
    const Shown shown = ShowDialog(window, false, [&] {
        ASSERT_TRUE(server->WaitForReceived(3, TestWaitsLeft()));
        DropConnection();
    });
    EXPECT_EQ(shown.result, "Connection Failure.");
    EXPECT_NE(shown.style.find("red"), std::string::npos);
    EXPECT_EQ(shown.firstError.rfind("Command ", 0), 0u) << shown.firstError;
    EXPECT_NE(shown.firstError.find(": Failure with the connection to the server"), std::string::npos)
        << shown.firstError;
    EXPECT_TRUE(session->PendingCommands.empty());
    const std::string text = TestTempDir::Read(log);
    ASSERT_NE(text.find(kReportHeading), std::string::npos) << text;
    const std::string report = text.substr(text.find(kReportHeading) + kReportHeading.size());
    std::size_t lines = 0;
    for (std::size_t at = 0;
         (at = report.find("Failure with the connection to the server;", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 2u) << report;
    EXPECT_EQ(report.back(), '\n');
}

// What the server answered before the connection dropped keeps its result: every command was
// answered, then the connection went before the dialog's next tick. An accepted command reports
// success; a refused one, its failure and its line, and no failure of the connection.
TEST_F(PendingOperationsTest, AnswersThatCameBeforeTheConnectionDroppedKeepTheirResult) {
    TKVNGrid& window = Open(ChildType::Positions);
    const struct {
        const char* name;
        bool refused;
        const char* result;
        const char* color;
    } cases[] = {{"accepted", false, "Success.", "green"}, {"refused", true, "Failure.", "red"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!session->IsConnected()) {
            session->EndLostConnection();
            ASSERT_TRUE(LogInNow());
        }
        const std::string log = StartImportLog(window);
        if (c.refused) server->AnswerWithError("PN", "Unknown account");
        SendPositionEntry("NW-100");
        const Shown shown = ShowDialog(window, false, [&] {
            ASSERT_TRUE(AllAnswered());
            DropConnection();
        });
        EXPECT_EQ(shown.result, c.result);
        EXPECT_NE(shown.style.find(c.color), std::string::npos);
        const std::string text = TestTempDir::Read(log);
        EXPECT_EQ(text.find("Failure with the connection to the server;"), std::string::npos) << text;
        EXPECT_EQ(text.find("Unknown account") != std::string::npos, c.refused) << text;
    }
}

TEST_F(PendingOperationsTest, ProblemsOfTheImportShowFailureThoughEveryCommandSucceeded) {
    TKVNGrid& window = Open(ChildType::Accounts);
    SendPositionEntry("ACC-1");
    EXPECT_EQ(ShowDialog(window, true).result, "Failure.");
    // The import's failure report goes through the same dialog.
    ui.ExpectModal<TWaitProgressForm>([&](TWaitProgressForm& form) {
        EXPECT_TRUE(PumpUntil([&] {
            form.ProcessWaitTimer();
            return form.IsFinished();
        }));
        EXPECT_EQ(FromQt(form.ItemLabel->text()), "Failure.");
        form.mpOkButton->click();
    });
    window.ShowImportFailed();
    ui.ExpectModal<TWaitProgressForm>([&](TWaitProgressForm& form) {
        EXPECT_TRUE(PumpUntil([&] {
            form.ProcessWaitTimer();
            return form.IsFinished();
        }));
        EXPECT_EQ(FromQt(form.ItemLabel->text()), "Success.");
        form.mpOkButton->click();
    });
    window.ShowImportSucceeded();
}

// A position import typed at its window (Ctrl+I): the server refuses the first row and never
// answers the second, then falls silent, and the main window, its heartbeat bound passed, ends the
// session after its lost-connection box, before the dialog's next tick. The log names the refused
// row with the server's reason beside the unanswered one: the refusal came before the connection
// went, and the reset does not take it away.
TEST_F(PendingOperationsTest, ARefusalAnsweredBeforeALostConnectionStaysInTheImportsReport) {
    WriteSettings(dir.Path());
    auto& window = Track(new TPositionsGridForm(&area, Config("Positions"), &titles, session.get(),
                                                new TInterfaceView<KB_Position>));
    const std::string file = dir.File("positions.csv");
    TestTempDir::Write(file, std::string(kPositionFileHeader) +
                                 "20261201;NW-100;ABC 20301220 C 125.00;;;;;10;0\n"
                                 "20261201;NW-101;ABC 20301220 C 125.00;;;;;0;5\n");
    // The start delimiter takes the first number, the rows the next two.
    const uint32_t start = session->SequenceCounter + 1;
    server->AnswerSequenceWithError(Sequence(start + 1), "Unknown account");
    server->LeaveSequenceUnanswered(Sequence(start + 2));
    ui.ExpectOpenFile(file);
    Shown shown;
    ExpectPendingOperations(shown, window, [&] {
        ASSERT_TRUE(PumpUntil([&] { return session->CommandFailed && Received("PN").size() == 2; }));
        server->GoSilent();
        session->EndLostConnection();
    });
    ActionList::UpdateAll();  // the idle pass before the user's key
    Activate(&area);
    window.Grid()->setFocus();
    PlatformKey(area.windowHandle(), Qt::Key_I, Qt::ControlModifier, "i");
    EXPECT_EQ(ui.Pending(), 0u);
    const std::vector<std::string> entries = Received("PN");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].substr(16, 8), Sequence(start + 1));
    EXPECT_EQ(entries[0].substr(33, 6), "NW-100");
    EXPECT_EQ(entries[1].substr(33, 6), "NW-101");
    EXPECT_EQ(shown.result, "Connection Failure.");
    EXPECT_EQ(shown.firstError, "Command " + std::to_string(start + 1) + ": Unknown account");
    const std::string log = TestTempDir::Read(window.ImportLogFileName());
    const std::string report =
        kReportHeading + std::to_string(start + 1) +
        ";Unknown account;Position Import  - 20261201 - ABC1 - NW-100;\n" + std::to_string(start + 2) +
        ";Failure with the connection to the server;Position Import  - 20261201 - ABC1 - NW-101;\n";
    ASSERT_GE(log.size(), report.size()) << log;
    EXPECT_EQ(log.substr(log.size() - report.size()), report) << log;
}

TEST_F(PendingOperationsTest, AResetWhileCommandsArePendingEndsInFailureWithTheirLines) {
    TKVNGrid& window = Open(ChildType::Positions);
    const std::string log = StartImportLog(window);
    server->LeaveUnanswered("PN");
    SendPositionEntry("ACC-1");
    SendPositionEntry("ACC-2");
    const Shown shown = ShowDialog(window, false, [&] { session->ResetSession(); });
    EXPECT_EQ(shown.result, "Failure.");
    const std::string text = TestTempDir::Read(log);
    ASSERT_NE(text.find(kReportHeading), std::string::npos) << text;
    std::size_t lines = 0;
    for (std::size_t at = 0;
         (at = text.find("Failure with the connection to the server;", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 2u) << text;
}

// The lost-connection box answered before the dialog's tick: the reset already failed the
// commands, and their lines still reach the log.
TEST_F(PendingOperationsTest, AResetBeforeTheTickOfALostConnectionKeepsTheLines) {
    TKVNGrid& window = Open(ChildType::Positions);
    const std::string log = StartImportLog(window);
    server->LeaveUnanswered("PN");
    SendPositionEntry("ACC-1");
    SendPositionEntry("ACC-2");
    const Shown shown = ShowDialog(window, false, [&] {
        ASSERT_TRUE(server->WaitForReceived(3, TestWaitsLeft()));
        DropConnection();
        session->ResetSession();
    });
    EXPECT_EQ(shown.result, "Connection Failure.");
    const std::string text = TestTempDir::Read(log);
    std::size_t lines = 0;
    for (std::size_t at = 0;
         (at = text.find("Failure with the connection to the server;", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 2u) << text;
}

// Commands left unanswered at a logout are not those of a later import: its log stays free of
// their lines.
TEST_F(PendingOperationsTest, FailureLinesOfALogoutStayOutOfALaterImportsLog) {
    TKVNGrid& window = Open(ChildType::Positions);
    server->LeaveUnanswered("PN");
    SendPositionEntry("ACC-1");
    ASSERT_TRUE(server->WaitForReceived(3, TestWaitsLeft()));
    session->Logout();
    ASSERT_FALSE(session->ErrorLines.empty());
    ASSERT_TRUE(PumpUntil([&] { return !session->IsConnected(); }));
    session->ClientSocketEvent->SetActive(true);
    ASSERT_TRUE(LogInNow());
    const std::string log = StartImportLog(window);
    const Shown shown = ShowDialog(window, true);
    EXPECT_EQ(shown.result, "Failure.");
    EXPECT_EQ(TestTempDir::Read(log), "Start of loading data ...\n\n");
}

TEST_F(PendingOperationsTest, ALogThatCannotBeOpenedIsLoggedAndTheResultStillShows) {
    TWaitProgressForm form(nullptr, session.get());
    form.SetResultLogFileName(dir.File("no/such/dir/import.log"));
    form.AppendToResultLog({"line"});
    session->CollectErrors();
    const auto& log = session->GetErrorDetails();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().GetLevel(), LOG_ERROR);
    EXPECT_NE(std::string(log.back().GetText())
                  .find("log file does not exist: '" + dir.File("no/such/dir/import.log") + "'"),
              std::string::npos);

    // An empty list writes nothing, not even the heading.
    const std::string path = dir.File("kept.log");
    std::ofstream(path) << "start\n";
    form.SetResultLogFileName(path);
    form.AppendToResultLog({});
    EXPECT_EQ(TestTempDir::Read(path), "start\n");
    form.AppendToResultLog({"a", "b"});
    EXPECT_EQ(TestTempDir::Read(path), "start\n" + kReportHeading + "a\nb\n");
}
