// A large import typed at its window (Ctrl+I) as a firm's end-of-day file makes it: the reading, the
// row checks and the sends of every row take seconds, over which the program's progress window
// shows and the windows stay painted. The import cannot stop halfway (the rows sent stay sent), so
// its progress has no Cancel and neither Escape nor its close box stops it: every row reaches the
// server once, in the file's order between the two delimiters, and the pending-operations dialog
// follows with the server's answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ClientGridFixture.h"
#include "ClientTestSupport.h"
#include "client/TAccountsGridForm.h"
#include "client/TPositionsGridForm.h"
#include "grid/BusinessObjectGrid.h"
#include "guisupport/ActiveWindow.h"
#include "guisupport/Keyboard.h"
#include "guisupport/WindowSystem.h"
#include "store/AccountImport.h"
#include "store/KB_Position.h"
#include "store/KR_Account.h"
#include "store/PositionImport.h"
#include "store/TCommandCSVData.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"
#include "toolkit/ActionList.h"

namespace {

// Import data whose reading is slow: each line read takes kSlowLine, so that a file of a few
// thousand lines takes as long as a day's file of a few hundred thousand at real size.
template <class T>
class SlowImportData : public TCommandCSVData<T> {
public:
    static constexpr std::chrono::microseconds kSlowLine{100};
    void ReadRecord() override {
        const auto until = std::chrono::steady_clock::now() + kSlowLine;
        while (std::chrono::steady_clock::now() < until) {
        }
        TCommandCSVData<T>::ReadRecord();
    }
};

class SlowAccountsWindow : public TAccountsGridForm {
public:
    SlowAccountsWindow(QMdiArea* owner, const BaseGridConfig& config, TitleManager* titles,
                       KVNEventManager* session)
        : TAccountsGridForm(owner, ChildType::Accounts, config, titles, session,
                            new TInterfaceView<KR_Account>) {}
    bool ImportData(const std::string& fileName) override {
        SlowImportData<AccountImport> data;
        return RunAccountImport(fileName, data);
    }
};

class SlowPositionsWindow : public TPositionsGridForm {
public:
    SlowPositionsWindow(QMdiArea* owner, const BaseGridConfig& config, TitleManager* titles,
                        KVNEventManager* session)
        : TPositionsGridForm(owner, config, titles, session, new TInterfaceView<KB_Position>) {}
    bool ImportData(const std::string& fileName) override {
        SlowImportData<PositionImport> data;
        return RunPositionImport(fileName, data);
    }
};

// Counts the paints of a widget.
class ImportPaints : public QObject {
public:
    explicit ImportPaints(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

class ImportProgressTest : public ClientGridFixture {
protected:
    void SetUp() override {
        ClientGridFixture::SetUp();
        ASSERT_TRUE(LogInNow("part"));
        WriteSettings(dir.Path());
    }
};

TEST_F(ImportProgressTest, ALargeImportShowsItsProgressWithoutACancelAndSendsEveryRowOnce) {
    // At least three ticks of the work (one every 4,096 rows, WorkTick) while the lines are read,
    // each 0.4 s after the one before.
    constexpr int kRows = 12500;
    const struct {
        const char* name;
        std::string header;
        std::function<std::string(int)> row;
        const char* entry;  // the message type of a row
        std::function<TKVNGrid&()> open;
    } cases[] = {
        {"accounts", kAccountFileHeader,
         [](int i) {
             return "Affiliate;IMP-" + std::to_string(i) + ";Client;CanadianBank;OWN" + std::to_string(i) +
                    ";Hedger;Name;1 Road;Town;ST;12345;;;;CA\n";
         },
         "AN",
         [this]() -> TKVNGrid& {
             return Track(new SlowAccountsWindow(&area, Config("Accounts"), &titles, session.get()));
         }},
        {"positions", kPositionFileHeader,
         [](int i) {
             return "20261201;NW-100;ABC 20301220 C 125.00;;;;;" + std::to_string(i % 100 + 1) + ";0\n";
         },
         "PN",
         [this]() -> TKVNGrid& {
             return Track(new SlowPositionsWindow(&area, Config("Positions"), &titles, session.get()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File(std::string(c.name) + ".csv");
        std::string text = c.header;
        for (int i = 1; i <= kRows; ++i) text += c.row(i);
        TestTempDir::Write(file, text);
        TKVNGrid& window = c.open();
        ImportPaints painted(window.Grid()->viewport());
        const std::size_t received = server->GetReceived().size();
        const uint32_t first = session->SequenceCounter + 1;

        ui.realProgressWindow = true;
        ui.progress.clear();
        int paintsAtFirst = -1;
        bool paintedMeanwhile = false;
        bool cancelButton = false;
        ui.cancelProgress = [&](const ScriptedUi::ProgressShown&) {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!progress) return true;
            if (paintsAtFirst < 0) {
                paintsAtFirst = painted.paints;
                window.Grid()->viewport()->update();
                cancelButton = progress->findChild<QPushButton*>() != nullptr;
                // Neither Escape nor the close box stops it.
                QueueKey(progress->windowHandle(), Qt::Key_Escape);
                QueueClose(progress->windowHandle());
            } else if (!paintedMeanwhile) {
                paintedMeanwhile = painted.paints > paintsAtFirst;
            }
            return true;
        };
        ui.ExpectOpenFile(file);
        ClientGridFixture::Shown shown;
        ExpectPendingOperations(shown, window);
        ActionList::UpdateAll();  // the idle pass before the user's key
        Activate(&area);
        window.Grid()->setFocus();
        PlatformKey(area.windowHandle(), Qt::Key_I, Qt::ControlModifier, "i");
        ui.cancelProgress = nullptr;
        EXPECT_EQ(ui.Pending(), 0u);

        ASSERT_GE(ui.progress.size(), 2u);
        EXPECT_EQ(ui.progress.front().caption, "Importing");
        EXPECT_EQ(ui.progress.front().text, "Importing " + std::string(c.name) + ".csv");
        EXPECT_FALSE(ui.progress.front().cancellable);
        EXPECT_FALSE(cancelButton);
        EXPECT_TRUE(paintedMeanwhile);
        EXPECT_FALSE(ui.progressUp);

        // Every row went once, in the file's order, between the start and the end delimiters, and
        // every one was answered.
        EXPECT_EQ(window.ImportCounter, kRows);
        EXPECT_EQ(shown.result, "Success.");
        const std::vector<testserver::Arrival> arrivals = server->GetReceived();
        std::vector<std::string> sent;
        for (std::size_t i = received; i < arrivals.size(); ++i)
            if (arrivals[i].bytes.compare(0, 2, "IU") == 0 || arrivals[i].bytes.compare(0, 2, c.entry) == 0)
                sent.push_back(arrivals[i].bytes.substr(0, 2) + arrivals[i].bytes.substr(16, 8));
        std::vector<std::string> expected;
        for (uint32_t i = 0; i < kRows + 2; ++i)
            expected.push_back((i == 0 || i == kRows + 1 ? "IU" : c.entry) + Sequence(first + i));
        EXPECT_TRUE(sent == expected) << sent.size() << " messages";
        EXPECT_NE(TestTempDir::Read(window.ImportLogFileName())
                      .find("Number of lines imported: " + std::to_string(kRows) + "\n"),
                  std::string::npos);
    }
}

// The connection drops while the rows are read: the import runs to its end all the same (no row is
// sent before it), and the pending-operations dialog that follows says so: every row it sent
// failed with the connection, each named once in the log's execution report.
TEST_F(ImportProgressTest, AConnectionLostDuringTheImportFailsEveryRowOnceInItsLog) {
    constexpr int kRows = 12500;
    const std::string file = dir.File("positions.csv");
    std::string text = kPositionFileHeader;
    for (int i = 1; i <= kRows; ++i)
        text += "20261201;NW-100;ABC 20301220 C 125.00;;;;;" + std::to_string(i) + ";0\n";
    TestTempDir::Write(file, text);
    TKVNGrid& window = Track(new SlowPositionsWindow(&area, Config("Positions"), &titles, session.get()));
    const uint32_t first = session->SequenceCounter + 1;
    bool dropped = false;
    ui.cancelProgress = [&](const ScriptedUi::ProgressShown&) {
        if (!dropped) {
            dropped = true;
            server->RefuseConnections(true);
            server->DropConnections(false);
        }
        return true;
    };
    ui.ExpectOpenFile(file);
    ClientGridFixture::Shown shown;
    ExpectPendingOperations(shown, window);
    ActionList::UpdateAll();
    Activate(&area);
    window.Grid()->setFocus();
    PlatformKey(area.windowHandle(), Qt::Key_I, Qt::ControlModifier, "i");
    ui.cancelProgress = nullptr;
    EXPECT_EQ(ui.Pending(), 0u);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(window.ImportCounter, kRows);
    EXPECT_EQ(shown.result, "Connection Failure.");
    EXPECT_TRUE(session->PendingCommands.empty());
    const std::string log = TestTempDir::Read(window.ImportLogFileName());
    const std::size_t report = log.find("Execution Report data ...");
    ASSERT_NE(report, std::string::npos);
    std::vector<std::string> failed;
    for (std::size_t at = log.find('\n', report); at != std::string::npos && at + 1 < log.size();
         at = log.find('\n', at + 1)) {
        const std::string line = log.substr(at + 1, log.find('\n', at + 1) - at - 1);
        if (!line.empty()) failed.push_back(line);
    }
    ASSERT_EQ(failed.size(), std::size_t(kRows));
    for (int i = 0; i < kRows; i += 2500)
        EXPECT_EQ(
            failed[std::size_t(i)].rfind(std::to_string(first + 1 + uint32_t(i)) +
                                             ";Failure with the connection to the server;Position Import  - ",
                                         0),
            0u)
            << failed[std::size_t(i)];
}
