#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TradeRecord.h"
#include "fields/MTitleFormat.h"
#include "store/AccountImport.h"
#include "store/CommandHistory.h"
#include "store/HistoricalAccountData.h"
#include "store/HistoricalCommandData.h"
#include "store/HistoricalPositionData.h"
#include "store/HistoricalSubmissionData.h"
#include "store/KB_Position.h"
#include "store/KR_Account.h"
#include "store/PositionImport.h"
#include "store/TInterfaceView.h"
#include "support/LogRecorder.h"
#include "support/ScopedUmask.h"
#include "support/TestTempDir.h"

namespace {

// Runs a test inside a fresh temporary directory and goes back afterwards.
class InTempDir : public ::testing::Test {
protected:
    InTempDir() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.Path()); }
    ~InTempDir() override { std::filesystem::current_path(previous_); }

    TestTempDir dir_;
    std::filesystem::path previous_;
};

using DumpData = InTempDir;

TEST_F(DumpData, WritesTheTitlesAndEveryRowInArrivalOrder) {
    TInterfaceView<Trade> view;
    view.DumpData();
    EXPECT_EQ(TestTempDir::Read(dir_.File("Trades.dump")), "Id;Name;Amount;Price;\n");

    const Trade second(2, "b x", 20, 5);
    const Trade first(1, "a", -10);
    view.UpdateRow(&second);
    view.UpdateRow(&first);
    view.Filter.push_back(ColumnFilter());  // no row displayed: the dump writes all rows anyway
    view.ApplyFilter();
    view.DumpData();
    EXPECT_EQ(TestTempDir::Read(dir_.File("Trades.dump")),
              "Id;Name;Amount;Price;\n2;b x;20;5;\n1;a;-10;0;\n");
}

// A dump that cannot be put in place says why.
TEST_F(DumpData, WritesNothingWhenTheFileCannotBeOpened) {
    std::filesystem::create_directory(dir_.File("Trades.dump"));
    TInterfaceView<Trade> view;
    LogRecorder log;
    view.DumpData();
    EXPECT_TRUE(std::filesystem::is_directory(dir_.File("Trades.dump")));
    EXPECT_TRUE(
        log.Has(3, "Dump file 'Trades.dump' not written (Is a directory): the previous dump is kept"));
}

// A dump that cannot be written whole (a file-size limit stands in for a full disk, in a child
// process) says why and leaves the previous dump as it was, and no temporary file behind.
TEST_F(DumpData, AFailedDumpKeepsThePreviousOne) {
    TInterfaceView<Trade> view;
    const Trade first(1, "a", -10);
    view.UpdateRow(&first);
    view.DumpData();
    const std::string previous = TestTempDir::Read(dir_.File("Trades.dump"));
    for (int i = 2; i < 2000; ++i) {
        const Trade more(i, "a longer name to fill the file", i);
        view.UpdateRow(&more);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        LogRecorder log;
        view.DumpData();
        std::_Exit(
            log.Has(3, "Dump file 'Trades.dump' not written (File too large): the previous dump is kept")
                ? 0
                : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(TestTempDir::Read(dir_.File("Trades.dump")), previous);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("Trades.dump.tmp")));
    // Nor a temporary of another name: the dump is all the directory holds.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_EQ(entry.path().filename(), "Trades.dump");
}

// The dump goes to the current directory, which may be one that others write too: its temporary
// file has a name of its own, so that a link planted at a name known ahead is never followed and
// the file it leads to is never written.
TEST_F(DumpData, ALinkAtANameKnownAheadIsNotFollowed) {
    const std::string kept = dir_.File("Korvane.ini");
    TestTempDir::Write(kept, "[Config]\nEncryptionKey=0123456789abcdef\n");
    std::filesystem::create_symlink(kept, dir_.File("Trades.dump.tmp"));
    TInterfaceView<Trade> view;
    const Trade first(1, "a", -10);
    view.UpdateRow(&first);
    view.DumpData();
    EXPECT_EQ(TestTempDir::Read(kept), "[Config]\nEncryptionKey=0123456789abcdef\n");
    EXPECT_EQ(TestTempDir::Read(dir_.File("Trades.dump")), "Id;Name;Amount;Price;\n1;a;-10;0;\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("Trades.dump.tmp")));
}

// The dump's own name is as well known ahead: a link at it that another user put in the current
// directory (neither the user's nor the directory owner's) is not followed, as the system follows
// none such in a directory that all may write; the file it leads to stays as it was, and the line
// says why. Only the superuser can give a link to another user.
TEST_F(DumpData, ALinkOfAnotherUserAtTheDumpsNameIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link to another user";
    const std::string kept = dir_.File("Korvane.ini");
    TestTempDir::Write(kept, "[Config]\nEncryptionKey=0123456789abcdef\n");
    const std::string dump = dir_.File("Trades.dump");
    std::filesystem::create_symlink(kept, dump);
    ASSERT_EQ(::lchown(dump.c_str(), 65534, 65534), 0);
    TInterfaceView<Trade> view;
    const Trade first(1, "a", -10);
    view.UpdateRow(&first);
    LogRecorder log;
    view.DumpData();
    EXPECT_EQ(TestTempDir::Read(kept), "[Config]\nEncryptionKey=0123456789abcdef\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dump));
    EXPECT_TRUE(
        log.Has(3, "Dump file 'Trades.dump' not written (Permission denied): the previous dump is kept"));
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_TRUE(entry.path().filename() == "Trades.dump" || entry.path().filename() == "Korvane.ini")
            << entry.path();
}

// A dump over a file the user made read-only leaves it as it was and says why; over a link the
// link stays and the file it leads to is written.
TEST_F(DumpData, ADumpLeavesAReadOnlyFileAndWritesThroughALink) {
    namespace fs = std::filesystem;
    TInterfaceView<Trade> view;
    const Trade first(1, "a", -10);
    view.UpdateRow(&first);
    const std::string dump = dir_.File("Trades.dump");
    const std::string target = dir_.File("kept/Trades.dump");
    fs::create_directory(dir_.File("kept"));
    TestTempDir::Write(dump, "earlier\n");
    ASSERT_EQ(::chmod(dump.c_str(), 0444), 0);
    {
        LogRecorder log;
        view.DumpData();
        EXPECT_TRUE(log.Has(
            3, "Dump file 'Trades.dump' not written (the file is read-only): the previous dump is kept"));
    }
    EXPECT_EQ(TestTempDir::Read(dump), "earlier\n");
    EXPECT_EQ(fs::status(dump).permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::remove(dump);
    TestTempDir::Write(target, "earlier\n");
    fs::create_symlink("kept/Trades.dump", dump);
    view.DumpData();
    EXPECT_TRUE(fs::is_symlink(dump));
    EXPECT_EQ(TestTempDir::Read(target), "Id;Name;Amount;Price;\n1;a;-10;0;\n");
    for (const std::string& folder : {dir_.Path(), dir_.File("kept")})
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_TRUE(entry.path().filename() == "Trades.dump" || entry.path().filename() == "kept")
                << entry.path();
}

// A dump that replaces another keeps the permissions the earlier one had, whatever the umask: a
// dump of the firm's accounts that the user made private stays private. A new dump is made as any
// file the user makes, 0666 less the umask.
TEST_F(DumpData, ADumpReplacedKeepsItsPermissions) {
    const std::string file = dir_.File("Trades.dump");
    TInterfaceView<Trade> view;
    const Trade first(1, "a", -10);
    view.UpdateRow(&first);
    const ScopedUmask mask(022);
    view.DumpData();
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0660)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        view.DumpData();
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
    }
    EXPECT_EQ(TestTempDir::Read(file), "Id;Name;Amount;Price;\n1;a;-10;0;\n");
}

template <class T>
void ExpectView(const char* dumpFile) {
    SCOPED_TRACE(dumpFile);
    TInterfaceView<T> view;
    MTitleFormat titles;
    T::DescribeClass(titles);
    ASSERT_FALSE(titles.GetTitles().empty());
    EXPECT_EQ(view.GetTitleList(), titles.GetTitles());
    EXPECT_EQ(view.GetColumnCount(), static_cast<int>(titles.GetTitles().size()) + 1);
    EXPECT_EQ(view.DumpFileName, dumpFile);
    const T record;
    view.UpdateRow(&record);
    EXPECT_EQ(view.GetAllRowCount(), 2);
    view.DumpData();
    EXPECT_TRUE(std::filesystem::exists(dumpFile));
}

using ClientViews = InTempDir;

TEST_F(ClientViews, EveryViewTakesItsTitlesAndDumpFileFromItsRecordType) {
    ExpectView<KR_Account>("STrdInstrument.dump");
    ExpectView<KB_Position>("STrdInstrument.dump");
    ExpectView<CommandHistory>("CommandHistory.dump");
    ExpectView<HistoricalAccountData>("Historical Accounts.dump");
    ExpectView<HistoricalPositionData>("Historical Positions.dump");
    ExpectView<HistoricalSubmissionData>("Historical Submissions Outcome.dump");
    ExpectView<HistoricalCommandData>("Historical Commands History.dump");
    ExpectView<AccountImport>("TrdTraderImport.dump");
    ExpectView<PositionImport>("TrdTraderImport.dump");
}

TEST(ImportView, HoldsOneRowWithTheLastRecord) {
    TInterfaceView<PositionImport> view;
    PositionImport first;
    PositionImport second;
    first.ClassSymbol.SetText("FIRST");
    second.ClassSymbol.SetText("SECOND");
    view.UpdateRow(&first);
    view.UpdateRow(&second);
    EXPECT_EQ(view.GetAllRowCount(), 2);
    EXPECT_EQ(view.GetRowData(0, true)->ClassSymbol.ToString(), "SECOND");
}

}  // namespace
