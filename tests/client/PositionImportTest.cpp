// The position import against the session of a real login: the row checks and their log lines on
// real files, the commands in order, and the log file the positions window writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "ClientGridFixture.h"
#include "ClientTestSupport.h"
#include "client/PositionImporter.h"
#include "client/TPositionsGridForm.h"
#include "core/MException.h"
#include "grid/BusinessObjectGrid.h"
#include "guisupport/ActiveWindow.h"
#include "guisupport/Keyboard.h"
#include "store/KB_Position.h"
#include "support/TestTempDir.h"
#include "toolkit/Action.h"
#include "toolkit/ActionList.h"

namespace {

using PositionView = TInterfaceView<KB_Position>;

}  // namespace

class PositionImportTest : public ClientGridFixture {
protected:
    void SetUp() override {
        ClientGridFixture::SetUp();
        ASSERT_TRUE(LogInNow("part"));
    }
    // Loads and sends a fixture file as the window does, into a log in the temporary directory.
    bool Import(const std::string& name, std::string& log, int32_t& sent) {
        return ImportFile(DataFile(name), log, sent);
    }
    // The same for the file at importFile.
    bool ImportFile(const std::string& importFile, std::string& log, int32_t& sent) {
        const std::string path = dir.File("import.log");
        std::FILE* file = std::fopen(path.c_str(), "w");
        TCommandCSVData<PositionImport> data;
        bool result = false;
        sent = 0;
        if (PositionImporter::Load(data, importFile, file)) {
            PositionImporter importer(*session);
            result = importer.SendRecords(data, file);
            sent = importer.Sent();
            data.WriteImportSummary(file, sent, true);
        }
        std::fclose(file);
        log = TestTempDir::Read(path);
        return result;
    }
    std::vector<std::string> QueuedTypes(std::size_t from) {
        std::vector<std::string> types;
        const std::vector<std::string> queued = Queued();
        for (std::size_t i = from; i < queued.size(); ++i) types.push_back(queued[i].substr(0, 2));
        return types;
    }
    TPositionsGridForm& OpenPositions() {
        return Track(new TPositionsGridForm(&area, Config("Positions" + std::to_string(windows.size() + 1)),
                                            &titles, session.get(), new PositionView));
    }
};

TEST_F(PositionImportTest, EveryRefusedRowIsLoggedWithItsLineAndReasonAndTheGoodOnesAreSent) {
    const std::size_t before = Queued().size();
    std::string log;
    int32_t sent = 0;
    EXPECT_FALSE(Import("positions.csv", log, sent));
    EXPECT_EQ(sent, 4);
    EXPECT_EQ(log, TestTempDir::Read(DataFile("positions.log")));

    // The rows sent, between the start and end delimiters.
    const std::vector<std::string> queued = Queued();
    ASSERT_EQ(QueuedTypes(before), (std::vector<std::string>{"IU", "PN", "PN", "PN", "PN", "IU"}));
    const std::string& start = queued[before];
    const std::string& end = queued.back();
    EXPECT_EQ(start.size(), 29u);
    EXPECT_EQ(start.substr(24, 5), "  USP");
    EXPECT_EQ(end.substr(24, 5), "  UZP");
    const std::string& first = queued[before + 1];
    ASSERT_EQ(first.size(), 71u);
    EXPECT_EQ(first.substr(24, 8), "20261201");
    EXPECT_EQ(first.substr(33, 16), "NW-100          ");
    EXPECT_EQ(first.substr(49, 6), "OPABC1");
    EXPECT_EQ(first.substr(55, 16), "0000001000000000");
    // The class-symbol rows find the put and, with its strike written otherwise, the call.
    EXPECT_EQ(queued[before + 2].substr(49, 6), "OPABP1");
    EXPECT_EQ(queued[before + 4].substr(49, 6), "OPABC1");
    EXPECT_EQ(queued[before + 4].substr(55, 16), "0000000000000003");
    // Delimiters are not pending; the entries are.
    EXPECT_EQ(session->PendingCommands.size(), 4u);
}

TEST_F(PositionImportTest, FilesWithoutAGoodRowSendNothing) {
    for (const char* name : {"header_only.csv", "empty.csv"}) {
        SCOPED_TRACE(name);
        const std::size_t before = Queued().size();
        std::string log;
        int32_t sent = 0;
        EXPECT_FALSE(Import(name, log, sent));
        EXPECT_EQ(Queued().size(), before);  // no delimiter either
        EXPECT_EQ(log,
                  "Start of loading data ...\n\n\n\nStart of processing loaded data ...\n\n"
                  "\n\nImport summary ...\n\n"
                  "Numbers of lines processed: 0\n"
                  "Number of lines imported: 0\n"
                  "Number of syntax errors: 0\n"
                  "Number of business errors: 0\n");
    }
}

TEST_F(PositionImportTest, TheWindowReportsAMissingWorkingDirectoryAnUncreatableLogAndAnUnreadableFile) {
    TPositionsGridForm& window = OpenPositions();
    const std::size_t before = Queued().size();
    auto logs = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().extension() == ".log") names.push_back(entry.path().string());
        return names;
    };

    // No working directory: the box, and no log.
    const std::string missing = dir.File("missing");
    WriteSettings(missing);
    ui.ExpectBox("Setup Error", "The working directory: '" + missing + "' doesn't exists!", BoxIcon::Error,
                 BoxButtons::Ok, mrOk);
    EXPECT_FALSE(window.ImportData(DataFile("positions.csv")));
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_TRUE(logs().empty());

    // A log that cannot be created (its name is too long for the file system): an error entry.
    WriteSettings(dir.Path());
    const std::size_t entries = session->GetErrorDetails().size();
    EXPECT_FALSE(window.ImportData(dir.File(std::string(250, 'p') + ".csv")));
    session->CollectErrors();
    const auto& errors = session->GetErrorDetails();
    ASSERT_GT(errors.size(), entries);
    EXPECT_EQ(errors.back().GetLevel(), LOG_ERROR);
    EXPECT_NE(std::string(errors.back().GetText())
                  .find("Unable to create log file: '" + window.ImportLogFileName() + "'"),
              std::string::npos);
    // The system's reason is said with it, else the user learns only that the log is missing.
    const auto said = std::find_if(
        errors.begin() + static_cast<std::ptrdiff_t>(entries), errors.end(), [&](const auto& entry) {
            return std::string(entry.GetText())
                       .find("Import log '" + window.ImportLogFileName() +
                             "' cannot be written: File name too long") != std::string::npos;
        });
    EXPECT_NE(said, errors.end());
    EXPECT_TRUE(logs().empty());

    // An unreadable file: the reader's text and the failure line, no summary.
    EXPECT_FALSE(window.ImportData(dir.File("absent.csv")));
    const std::string log = TestTempDir::Read(window.ImportLogFileName());
    EXPECT_EQ(log.rfind("Start of loading data ...\n\n", 0), 0u) << log;
    const std::string failure = "Failure of loading data ...\n\n";
    ASSERT_GE(log.size(), failure.size());
    EXPECT_EQ(log.substr(log.size() - failure.size()), failure);
    EXPECT_GT(log.size(), std::string("Start of loading data ...\n\n").size() + failure.size());
    EXPECT_EQ(log.find("Import summary"), std::string::npos);
    EXPECT_EQ(Queued().size(), before);
}

TEST_F(PositionImportTest, AFileWithoutAGoodRowGivesTheWarningThroughTheWindow) {
    WriteSettings(dir.Path());
    TPositionsGridForm& window = OpenPositions();
    const std::size_t before = Queued().size();
    ui.ExpectBox("No Position imported",
                 "WARNING: The submission of an import positions data file with 0 record will be considered "
                 "a failure to submit.",
                 BoxIcon::Warning, BoxButtons::Ok, mrOk);
    EXPECT_FALSE(window.ImportData(DataFile("header_only.csv")));
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(window.ImportCounter, 0);
    EXPECT_EQ(Queued().size(), before);
    EXPECT_NE(TestTempDir::Read(window.ImportLogFileName()).find("Numbers of lines processed: 0\n"),
              std::string::npos);
}

// The boxes that send the user to the log come once it is written whole and closed: the warning
// and then the pending-operations dialog of an import that sent nothing.
TEST_F(PositionImportTest, TheLogIsWholeWhileTheBoxesThatNameItAreUp) {
    WriteSettings(dir.Path());
    TPositionsGridForm& window = OpenPositions();
    const std::string file = dir.File("refused.csv");
    TestTempDir::Write(file, std::string(kPositionFileHeader) + "20261201;NW-100;NOPE;;;;;1;0\n");
    const std::string lines =
        "2;GeneralError;The instrument cannot be found;\n"
        "\n\nImport summary ...\n\n"
        "Numbers of lines processed: 1\n"
        "Number of lines imported: 0\n"
        "Number of syntax errors: 0\n"
        "Number of business errors: 1\n";
    std::string atWarning;
    std::string atDialog;
    ui.ExpectOpenFile(file);
    ui.ExpectBox(PositionImporter::kNoRowCaption, PositionImporter::kNoRowMessage, BoxIcon::Warning,
                 BoxButtons::Ok, mrOk)
        .WhileUp([&] { atWarning = TestTempDir::Read(window.ImportLogFileName()); });
    ClientGridFixture::Shown shown;
    ExpectPendingOperations(shown, window, [&] { atDialog = TestTempDir::Read(window.ImportLogFileName()); });
    window.ImportAction->trigger();
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(shown.result, "Failure.");
    for (const std::string* seen : {&atWarning, &atDialog}) {
        const std::size_t at = seen->find(lines);
        ASSERT_NE(at, std::string::npos) << *seen;
        EXPECT_EQ(at + lines.size(), seen->size());
    }
}

// An import that could not start, its working directory gone, has no log: its dialog sends the
// user to no file and says no first error, where it named the log of the window's earlier import
// and that import's first error as this one's.
TEST_F(PositionImportTest, AnImportWithoutAWorkingDirectoryShowsNoEarlierImportsLog) {
    const std::string working = dir.File("work");
    std::filesystem::create_directories(working);
    WriteSettings(working);
    TPositionsGridForm& window = OpenPositions();
    const std::string file = dir.File("refused.csv");
    TestTempDir::Write(file, std::string(kPositionFileHeader) + "20261201;NW-100;NOPE;;;;;1;0\n");
    const auto typeImport = [&] {
        ActionList::UpdateAll();  // the idle pass before the user's key
        Activate(&area);
        window.Grid()->setFocus();
        PlatformKey(area.windowHandle(), Qt::Key_I, Qt::ControlModifier, "i");
        EXPECT_EQ(ui.Pending(), 0u);
    };
    ui.ExpectOpenFile(file);
    ui.ExpectBox(PositionImporter::kNoRowCaption, PositionImporter::kNoRowMessage, BoxIcon::Warning,
                 BoxButtons::Ok, mrOk);
    ClientGridFixture::Shown first;
    ExpectPendingOperations(first, window);
    typeImport();
    ASSERT_EQ(first.firstError, "Line 2: The instrument cannot be found");
    const std::string earlier = window.ImportLogFileName();
    const std::string earlierText = TestTempDir::Read(earlier);

    const std::string missing = dir.File("missing");
    WriteSettings(missing);
    ui.ExpectOpenFile(file);
    ui.ExpectBox("Setup Error", "The working directory: '" + missing + "' doesn't exists!", BoxIcon::Error,
                 BoxButtons::Ok, mrOk);
    ClientGridFixture::Shown second;
    ExpectPendingOperations(second, window);
    typeImport();
    EXPECT_EQ(second.result, "Failure.");
    EXPECT_FALSE(second.logShown);
    EXPECT_EQ(second.logEdit, "");
    EXPECT_EQ(second.firstError, "");
    EXPECT_EQ(TestTempDir::Read(earlier), earlierText);
}

// An import that fails says why in its box: the first error of its log, with the line of the
// file it names, or the reason the file could not be read at all (a named pipe), and the log's
// whole path, which a deep working directory makes longer than a line: wrapped, never cut.
TEST_F(PositionImportTest, AFailedImportsBoxSaysItsFirstErrorAndTheLogsWholePath) {
    const std::string deep = dir.File(std::string(70, 'w') + "/" + std::string(70, 'v'));
    std::filesystem::create_directories(deep);
    WriteSettings(deep);
    TPositionsGridForm& window = OpenPositions();
    const std::string rows = dir.File("dates.csv");
    TestTempDir::Write(rows,
                       std::string(kPositionFileHeader) +
                           "20261201;NW-100;;ABC;2026XX01;Call;110;1;0\n20261201;NW-100;NOPE;;;;;1;0\n");
    const std::string pipe = dir.File("pipe.csv");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string file;
        std::string error;
    } cases[] = {
        {"a refused row", rows, "Line 2: Expiration Date contains an invalid date value"},
        {"a named pipe", pipe,
         "Unable to open the Data File: " + pipe + ": it is not a regular file but a named pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.ExpectOpenFile(c.file);
        if (c.file == rows)
            ui.ExpectBox(PositionImporter::kNoRowCaption, PositionImporter::kNoRowMessage, BoxIcon::Warning,
                         BoxButtons::Ok, mrOk);
        ClientGridFixture::Shown shown;
        ExpectPendingOperations(shown, window);
        window.ImportAction->trigger();
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_EQ(shown.result, "Failure.");
        EXPECT_EQ(shown.firstError, c.error);
        EXPECT_TRUE(shown.logShown);
        EXPECT_EQ(shown.logEdit, window.ImportLogFileName());
        EXPECT_EQ(shown.logEdit.rfind(deep, 0), 0u);
        EXPECT_GT(shown.logLines, 1);
        EXPECT_TRUE(shown.wholeTexts);
    }
}

// A row with a column left out would read its quantities from the columns before them: 100 long
// and 50 short would go out as 50 long. It is refused as a line the file cannot hold, and only the
// whole row after it is sent.
TEST_F(PositionImportTest, ARowWithAColumnLeftOutIsNotSentWithItsQuantitiesMoved) {
    const std::string path = dir.File("short.csv");
    TestTempDir::Write(path, std::string(kPositionFileHeader) +
                                 "20261201;NW-100;ABC 20301220 C 125.00;;;;100;50\n"
                                 "20261201;NW-101;ABC 20301220 C 125.00;;;;;100;50\n");
    const std::size_t before = Queued().size();
    std::string log;
    int32_t sent = 0;
    ImportFile(path, log, sent);
    EXPECT_EQ(log,
              "Start of loading data ...\n\n2;ImportError;Invalid data file format;\n"
              "\n\nStart of processing loaded data ...\n\n"
              "\n\nImport summary ...\n\n"
              "Numbers of lines processed: 2\n"
              "Number of lines imported: 1\n"
              "Number of syntax errors: 1\n"
              "Number of business errors: 0\n");
    ASSERT_EQ(QueuedTypes(before), (std::vector<std::string>{"IU", "PN", "IU"}));
    const std::string entry = Queued()[before + 1];
    EXPECT_EQ(entry.substr(33, 16), "NW-101          ");
    EXPECT_EQ(entry.substr(55, 16), "0000010000000050");
}

// A line that could not be read was not sent: the import fails although every row read went out,
// as it fails for a row refused by its checks.
TEST_F(PositionImportTest, ALineThatCouldNotBeReadFailsTheImport) {
    const std::string path = dir.File("unread.csv");
    TestTempDir::Write(path, std::string(kPositionFileHeader) +
                                 "20261201;NW-100;ABC 20301220 C 125.00;;;;;123456789;0\n"
                                 "20261201;NW-101;ABC 20301220 C 125.00;;;;;100;50\n");
    const std::size_t before = Queued().size();
    std::string log;
    int32_t sent = 0;
    EXPECT_FALSE(ImportFile(path, log, sent));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(QueuedTypes(before), (std::vector<std::string>{"IU", "PN", "IU"}));
}

TEST_F(PositionImportTest, AFieldTextWithAForbiddenCharacterOrRefusedByItsTypeIsNamed) {
    const std::size_t before = Queued().size();
    std::string log;
    int32_t sent = 0;
    EXPECT_FALSE(Import("positions_field_texts.csv", log, sent));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(log, TestTempDir::Read(DataFile("positions_field_texts.log")));
    ASSERT_EQ(QueuedTypes(before), (std::vector<std::string>{"IU", "PN", "IU"}));
    // The strike written "110.0" finds the put of strike 110.00.
    EXPECT_EQ(Queued()[before + 1].substr(49, 6), "OPABP1");
}

// A zero byte inside a field is refused as any other forbidden character, with the line's error:
// neither what follows it nor the byte itself reaches the server. A quantity is read digit by digit
// (a zero byte counting as a zero digit), so it is checked whenever it is not left empty.
TEST_F(PositionImportTest, AFieldHoldingAZeroByteIsRefusedWithItsLine) {
    using namespace std::string_literals;
    const struct {
        std::string row;
        std::string reason;
    } cases[] = {
        {"20261201;NW-100;ABC 20301220 C 125.00;;;;;5\0=;0"s, "Long Quantity contains an invalid character"},
        {"20261201;NW-100;ABC 20301220 C 125.00;;;;;5;\0="s, "Short Quantity contains an invalid character"},
        {"20261201;NW-100;ABC 20301220 C 125.00;;;;;\0\xE9;4"s,
         "Long Quantity contains an invalid character"},
        {"20261201;NW-100;ABC 20301220 C 125.00\0=;;;;;1;0"s,
         "External Symbol contains an invalid character"},
        {"20261201;NW-100;;ABC\0=;20301220;C;125;1;0"s, "Class Symbol contains an invalid character"},
        {"20261201;NW-100;;ABC;20301220;C\0;125;1;0"s, "Call Put Code contains an invalid character"},
        {"20261201;NW-100;;ABC;20301220;C;125\0;1;0"s, "Strike Price contains an invalid character"},
        {"20261201;NW-100\0;ABC 20301220 C 125.00;;;;;1;0"s, "Account Number contains an invalid character"},
    };
    std::string file = kPositionFileHeader;
    std::string expected = "\n";  // the processing heading's end
    int32_t line = 1;
    for (const auto& c : cases) {
        file += c.row + "\n";
        expected += std::to_string(++line) + ";GeneralError;" + c.reason + ";\n";
    }
    file += "20261201;NW-100;ABC 20301220 C 125.00;;;;;1;0\n";
    const std::string path = dir.File("zero.csv");
    TestTempDir::Write(path, file);

    const std::size_t before = Queued().size();
    std::FILE* log = std::fopen(dir.File("zero.log").c_str(), "w");
    ASSERT_NE(log, nullptr);
    TCommandCSVData<PositionImport> data;
    ASSERT_TRUE(PositionImporter::Load(data, path, log));
    PositionImporter importer(*session);
    EXPECT_FALSE(importer.SendRecords(data, log));
    std::fclose(log);
    EXPECT_EQ(importer.Sent(), 1);
    const std::string text = TestTempDir::Read(dir.File("zero.log"));
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    ASSERT_EQ(QueuedTypes(before), (std::vector<std::string>{"IU", "PN", "IU"}));
    EXPECT_EQ(Queued()[before + 1].find('\0'), std::string::npos);
}

namespace {

// A positions window whose row checks fail with the given call before they check anything.
class FailingPositionsWindow : public TPositionsGridForm {
public:
    FailingPositionsWindow(QMdiArea* owner, const BaseGridConfig& config, TitleManager* titles,
                           KVNEventManager* session, std::function<void()> fail)
        : TPositionsGridForm(owner, config, titles, session, new PositionView), fail_(std::move(fail)) {}
    bool ValidateImportRecord(CommandCSVData&, std::FILE*, const std::string&) override {
        fail_();
        return true;
    }

private:
    std::function<void()> fail_;
};

}  // namespace

// A standard exception and the framework's own alike, raised while the rows are checked: the
// failure line and the summary in the log, which is closed; the import failed and sent nothing;
// from the import action, the failure's dialog and no warning of an empty file.
TEST_F(PositionImportTest, AnExceptionWhileTheRowsAreCheckedIsLoggedWithTheSummaryAndFailsTheImport) {
    WriteSettings(dir.Path());
    const std::string expected =
        "Start of loading data ...\n\n\n\nStart of processing loaded data ...\n\n"
        ";GeneralError;import failed;\n"
        "\n\nImport summary ...\n\n"
        "Numbers of lines processed: 15\n"
        "Number of lines imported: 0\n"
        "Number of syntax errors: 0\n"
        "Number of business errors: 15\n";
    const struct {
        const char* name;
        std::function<void()> fail;
    } cases[] = {
        {"standard", [] { throw std::runtime_error("instrument table lost"); }},
        {"framework", [] { ThrowMException(2, "Array index %d outside of the %d elements in use", 3, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& window = Track(new FailingPositionsWindow(&area, Config(std::string("Failing") + c.name),
                                                        &titles, session.get(), c.fail));
        const std::size_t before = Queued().size();
        const std::ptrdiff_t descriptors = OpenDescriptorCount();
        EXPECT_FALSE(window.ImportData(DataFile("positions.csv")));
        EXPECT_EQ(OpenDescriptorCount(), descriptors);  // the log is closed
        EXPECT_EQ(window.ImportCounter, 0);
        EXPECT_EQ(TestTempDir::Read(window.ImportLogFileName()), expected);

        ui.ExpectOpenFile(DataFile("positions.csv"));
        ClientGridFixture::Shown shown;
        std::string whileUp;  // the log as the user finds it while the dialog names it
        ExpectPendingOperations(shown, window,
                                [&] { whileUp = TestTempDir::Read(window.ImportLogFileName()); });
        window.ImportAction->trigger();
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_EQ(shown.result, "Failure.");
        EXPECT_EQ(shown.logEdit, window.ImportLogFileName());
        EXPECT_EQ(whileUp, expected);
        EXPECT_EQ(Queued().size(), before);
    }
}
