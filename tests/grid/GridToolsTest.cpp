// The window-free parts of the grid tools: clipboard texts, CSV names, lines and writer, the
// export schedule, the title check and the print plan.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "grid/CSVExportFile.h"
#include "grid/CSVExportManager.h"
#include "grid/GridRowTexts.h"
#include "grid/GridTextCopy.h"
#include "grid/PrintReportPlan.h"
#include "grid/PrintSheetCount.h"
#include "grid/RowSteps.h"
#include "grid/TExportDataToCSV.h"
#include "grid/TitleValidation.h"
#include "guisupport/RecordingCanvas.h"
#include "support/LogRecorder.h"
#include "support/ScopedUmask.h"
#include "support/TestTempDir.h"
#include "toolkit/QtCanvas.h"
#include "toolkit/QtText.h"

namespace {

// A grid of texts, row 0 the titles, column 0 the row number (never copied).
struct Cells {
    std::vector<std::vector<std::string>> rows;
    int Cols() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
    int Rows() const { return static_cast<int>(rows.size()); }
    GridTextCopy::CellText Text() const {
        return [this](int col, int row) {
            return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
        };
    }
};

const Cells kGrid{{{"", "Id", "Name", "Amount"}, {"1", "1", "b;x", "10"}, {"2", "2", "a", "10"}}};

// The text of all cells as it should come out: titles, then the rows, over display columns 1 to 5.
std::string ExpectedAllCells(int rows, const GridTextCopy::CellText& text) {
    std::string expected;
    for (int row = 0; row < rows; ++row) {
        if (row) expected += '\n';
        for (int col = 1; col < 6; ++col) expected += (col > 1 ? "\t" : "") + text(col, row);
    }
    return expected;
}

}  // namespace

TEST(GridTextCopy, CopiesCellsRowsAndDistinctValuesWithoutTheRowNumberColumn) {
    EXPECT_EQ(GridTextCopy::AllCells(kGrid.Cols(), kGrid.Rows(), kGrid.Text()),
              "Id\tName\tAmount\n1\tb;x\t10\n2\ta\t10");
    // Without data rows: the title row alone, no line feed.
    EXPECT_EQ(GridTextCopy::AllCells(kGrid.Cols(), 1, kGrid.Text()), "Id\tName\tAmount");
    EXPECT_EQ(GridTextCopy::Row(kGrid.Cols(), 2, kGrid.Text()), "2\ta\t10");
    EXPECT_EQ(GridTextCopy::DistinctValues(2, kGrid.Rows(), kGrid.Text()), "a;b;x");
    EXPECT_EQ(GridTextCopy::DistinctValues(3, kGrid.Rows(), kGrid.Text()), "10");
    // Byte order: upper case before lower case.
    const Cells mixed{{{"", "T"}, {"1", "b"}, {"2", "B"}, {"3", "a"}, {"4", "b"}}};
    EXPECT_EQ(GridTextCopy::DistinctValues(1, mixed.Rows(), mixed.Text()), "B;a;b");
}

// The text of all cells comes out whole and holds little more memory than its bytes, whether the
// data rows are longer than the titles, vary in length or are empty; a longest row that the
// sample misses only costs growth.
TEST(GridTextCopy, TheTextOfAllCellsIsWholeAndHoldsLittleMoreThanItsBytes) {
    struct Case {
        const char* name;
        int rows;
        std::string (*cell)(int col, int row);
    };
    const Case cases[] = {
        {"titles only", 1, [](int col, int) { return "Title" + std::to_string(col); }},
        {"one data row", 2, [](int, int row) { return std::string(row ? 40 : 2, 'x'); }},
        {"data much longer than titles", 3000,
         [](int, int row) { return row ? std::string(30, 'd') : std::string("T"); }},
        {"lengths that vary", 3000,
         [](int col, int row) { return row ? std::to_string(row * 7919 + col) : std::string("Title"); }},
        {"empty cells", 500, [](int, int row) { return row ? std::string() : std::string("T"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridTextCopy::CellText text = [&c](int col, int row) { return c.cell(col, row); };
        const std::string all = GridTextCopy::AllCells(6, c.rows, text);
        EXPECT_EQ(all, ExpectedAllCells(c.rows, text));
        EXPECT_LE(all.capacity(), all.size() + all.size() / 4 + 64);
    }
    const GridTextCopy::CellText rare = [](int, int row) { return std::string(row == 999 ? 5000 : 3, 'r'); };
    EXPECT_EQ(GridTextCopy::AllCells(3, 1000, rare).size(), 999u * 7 + 10001 + 999);
}

// One long cell among a thousand short rows, wherever it stands (in a sampled row or not): the
// text is whole, and what it holds stays within a small multiple of its bytes rather than every
// row reserved at the long row's length.
TEST(GridTextCopy, OneLongCellDoesNotInflateTheTextOfAllCells) {
    struct Case {
        int longRow;
        std::size_t length;
    };
    for (const Case& c : {Case{1, 2000}, Case{16, 2000}, Case{500, 2000}, Case{999, 2000}, Case{1, 100000},
                          Case{500, 100000}}) {
        SCOPED_TRACE("row " + std::to_string(c.longRow) + ", " + std::to_string(c.length) + " bytes");
        const GridTextCopy::CellText text = [&c](int col, int row) {
            if (row == 0) return "Col" + std::to_string(col);
            return std::string(row == c.longRow && col == 3 ? c.length : 3, 'a');
        };
        const std::string all = GridTextCopy::AllCells(6, 1000, text);
        EXPECT_EQ(all, ExpectedAllCells(1000, text));
        EXPECT_EQ(all.size(), 24u + 999 * 20 + c.length - 3);
        EXPECT_LE(all.capacity(), 2 * all.size());
        // Short of the text's own growth, the reservation alone is smaller still.
        EXPECT_LE(GridTextCopy::AllCellsCapacity(6, 1000, text), all.size() + all.size() / 4);
    }
}

TEST(CSVExportFile, NamesTheFileFromDirectoryTitleAndStamp) {
    const std::set<char> invalid = {'\\', '/', ':', '*', '?', '"', '<', '>', '|'};
    struct Case {
        std::string title, expected;
    };
    for (const Case& c :
         {Case{"Accounts 1", "/x/Accounts 1_20210203140509.csv"}, Case{"a/b", "/x/a_b_20210203140509.csv"},
          Case{"What?", "/x/What__20210203140509.csv"},
          Case{"\\:*?\"<>|", "/x/_________20210203140509.csv"}}) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(CSVExportFile::FileName("/x/", c.title, invalid, "20210203140509"), c.expected);
    }
    TestTempDir dir;
    EXPECT_EQ(CSVExportFile::Directory(dir.Path(), "/exe"), dir.Path() + "/");
    EXPECT_EQ(CSVExportFile::Directory(dir.Path() + "/", "/exe"), dir.Path() + "/");
    EXPECT_EQ(CSVExportFile::Directory(dir.Path() + "\\", "/exe"), "/exe/");  // no such directory here
    EXPECT_EQ(CSVExportFile::Directory(dir.File("missing"), "/exe"), "/exe/");
    EXPECT_EQ(CSVExportFile::Directory("", "/exe/"), "/exe/");
}

TEST(CSVExportFile, WritesEveryFieldFollowedBySemicolonAndLinesEndingInLineFeeds) {
    EXPECT_EQ(CSVExportFile::Lines(kGrid.Cols(), kGrid.Rows(), kGrid.Text()),
              "Id;Name;Amount;\n1;b;x;10;\n2;a;10;\n");
    EXPECT_EQ(CSVExportFile::Lines(kGrid.Cols(), 1, kGrid.Text()), "Id;Name;Amount;\n");
}

TEST(TExportDataToCSV, WritesTheFileWholeOnItsThreadAndReplacesAnOlderOne) {
    TestTempDir dir;
    const std::string name = dir.File("Lots_20210203140509.csv");
    TestTempDir::Write(name, "old contents that are longer than the new ones\n");
    for (const char* text : {"A;\n1;\n", "B;\n2;\n"}) {
        auto writer = std::make_unique<TExportDataToCSV>(name);
        writer->AddLine(text);
        TExportDataToCSV::Start(std::move(writer));
    }
    TExportDataToCSV::JoinAll();
    const std::string bytes = TestTempDir::Read(name);
    EXPECT_TRUE(bytes == "A;\n1;\n" || bytes == "B;\n2;\n") << bytes;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(TExportDataToCSV, AFileThatCannotBeWrittenIsLoggedWithItsNameAndLeavesNothing) {
    TestTempDir dir;
    LogRecorder log;
    ASSERT_TRUE(log.installed);
    // A directory in the file's place: the rename fails, even for root.
    const std::string name = dir.File("Lots_20210203140509.csv");
    std::filesystem::create_directory(name);
    TExportDataToCSV writer(name);
    writer.AddLine("A;\n");
    EXPECT_FALSE(writer.Execute());
    EXPECT_TRUE(log.Has(3, name));
    EXPECT_TRUE(std::filesystem::is_directory(name));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    // A directory that does not exist: nothing can be created.
    TExportDataToCSV missing(dir.File("none/x.csv"));
    EXPECT_FALSE(missing.Execute());
    EXPECT_TRUE(log.Has(3, dir.File("none/x.csv")));
}

// Names up to the system's limit: the temporary name beside the file keeps within it too.
TEST(TExportDataToCSV, ANameAsLongAsTheSystemAllowsIsWritten) {
    TestTempDir dir;
    for (const std::size_t length : {248u, 249u, 252u, 255u}) {
        const std::string name = dir.File(std::string(length - 4, 'n') + ".csv");
        SCOPED_TRACE(length);
        TExportDataToCSV writer(name);
        writer.AddLine("A;\n");
        EXPECT_TRUE(writer.Execute());
        EXPECT_EQ(TestTempDir::Read(name), "A;\n");
        std::filesystem::remove(name);
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    }
}

// The file gets the permissions any file the user makes gets: 0666 less the umask.
TEST(TExportDataToCSV, TheFileIsMadeWithTheUsersUmask) {
    TestTempDir dir;
    const std::string name = dir.File("Lots_20210203140509.csv");
    const struct {
        mode_t umask;
        mode_t mode;
    } cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {002, 0664}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.umask);
        const mode_t saved = ::umask(c.umask);
        TExportDataToCSV writer(name);
        writer.AddLine("A;\n");
        const bool written = writer.Execute();
        ::umask(saved);
        ASSERT_TRUE(written);
        struct stat status {};
        ASSERT_EQ(::stat(name.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.mode);
        std::filesystem::remove(name);
    }
}

// A file the export replaces keeps the permissions it had, whatever the umask: one the user made
// private (it lists the firm's positions) is not opened to every user of the machine by the next
// export over it, nor is one shared with a group closed to it.
TEST(TExportDataToCSV, AFileReplacedKeepsItsPermissions) {
    TestTempDir dir;
    const std::string name = dir.File("Lots_20210203140509.csv");
    const ScopedUmask mask(022);
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0660), mode_t(0604)}) {
        SCOPED_TRACE(mode);
        TestTempDir::Write(name, "old;\n");
        ASSERT_EQ(::chmod(name.c_str(), mode), 0);
        TExportDataToCSV writer(name);
        writer.AddLine("A;\n");
        EXPECT_TRUE(writer.Execute());
        EXPECT_EQ(TestTempDir::Read(name), "A;\n");
        struct stat status {};
        ASSERT_EQ(::stat(name.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
        std::filesystem::remove(name);
    }
}

TEST(CSVExportManager, MovesThroughTheDayAndStopsAfterItsLastTime) {
    std::string now = "20210203103000";
    CSVExportManager manager([&] { return now; });
    const std::set<std::string> schedule = {"090000", "120000", "150000"};
    manager.ScheduleNext(schedule);
    EXPECT_EQ(manager.NextTime(), "120000");
    now = "20210203115959";
    EXPECT_FALSE(manager.IsExportDue());
    now = "20210203120005";
    EXPECT_TRUE(manager.IsExportDue());
    manager.Advance();
    EXPECT_EQ(manager.NextTime(), "150000");
    now = "20210203150000";
    EXPECT_TRUE(manager.IsExportDue());
    manager.Advance();
    EXPECT_EQ(manager.NextTime(), "");
    // Nothing follows the day's last time, not even on the next day, until ScheduleNext.
    now = "20210204093000";
    EXPECT_FALSE(manager.IsExportDue());
    manager.ScheduleNext(schedule);
    EXPECT_EQ(manager.NextTime(), "120000");
    EXPECT_EQ(manager.Date(), "20210204");

    now = "20210203160000";
    manager.ScheduleNext(schedule);
    EXPECT_EQ(manager.NextTime(), "");
    EXPECT_FALSE(manager.IsExportDue());
}

TEST(CSVExportManager, NoticesANewDayOnlyAfterAnExport) {
    std::string now = "20210203083000";
    CSVExportManager manager([&] { return now; });
    const std::set<std::string> schedule = {"090000", "120000"};
    manager.ScheduleNext(schedule);
    // The next day at 09:30: the export of 09:00 is due and runs; Advance then sees the new day
    // and schedules from now.
    now = "20210204093000";
    EXPECT_TRUE(manager.IsExportDue());
    manager.Advance();
    EXPECT_EQ(manager.Date(), "20210204");
    EXPECT_EQ(manager.NextTime(), "120000");
}

TEST(CSVExportManager, ExportsOnceForTheTimesThatPassedWhileTheComputerSlept) {
    std::string now = "20210203090030";
    CSVExportManager manager([&] { return now; });
    const std::vector<std::string> series = CSVExportManager::Series("090000", "110000", 60, true, true);
    const std::set<std::string> schedule(series.begin(), series.end());
    manager.ScheduleNext(schedule);
    EXPECT_EQ(manager.NextTime(), "090100");
    // The lid closed at 09:00:30 and opened an hour later: the one export that runs now stands for
    // the sixty times passed, and the next is the first time still to come.
    now = "20210203100030";
    ASSERT_TRUE(manager.IsExportDue());
    manager.Advance();
    EXPECT_EQ(manager.NextTime(), "100100");
    EXPECT_FALSE(manager.IsExportDue());
    now = "20210203100100";
    EXPECT_TRUE(manager.IsExportDue());
    manager.Advance();
    EXPECT_EQ(manager.NextTime(), "100200");
}

TEST(CSVExportManager, BuildsSeriesWithinTheDay) {
    struct Case {
        std::string start, end;
        int step;
        bool startIncluded, endIncluded;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"080000", "090000", 900, false, false, {"081500", "083000", "084500"}},
        {"080000", "090000", 900, true, true, {"080000", "081500", "083000", "084500", "090000"}},
        {"223000", "234500", 3600, false, false, {"233000"}},
        {"235950", "235959", 120, false, true, {"235959"}},
        {"100000", "100010", 3, true, false, {"100000", "100003", "100006", "100009"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + " " + c.end);
        EXPECT_EQ(CSVExportManager::Series(c.start, c.end, c.step, c.startIncluded, c.endIncluded),
                  c.expected);
    }
}

TEST(TitleValidation, NamesTheFirstEmptyOrDuplicateTitleInKeyOrder) {
    const auto map = [](std::vector<std::pair<std::string, std::string>> entries) {
        TitleMap titles;
        for (auto& [name, title] : entries) titles[name].Title = title;
        return titles;
    };
    EXPECT_FALSE(TitleValidation::Validate(map({{"Id", "Id"}, {"Name", "name"}, {"name", "Name"}})));
    auto failure = TitleValidation::Validate(map({{"Amount", "x"}, {"Id", ""}, {"Name", "x"}}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->column, 1);
    EXPECT_EQ(failure->caption, "Amount - User Title Validation");
    EXPECT_EQ(failure->text, "The title you have provided is already defined for: Name");
    failure = TitleValidation::Validate(map({{"Amount", "a"}, {"Id", ""}, {"Name", "x"}}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->column, 2);
    EXPECT_EQ(failure->caption, "Id - User Title Validation");
    EXPECT_EQ(failure->text, "The title you have provided cannot be empty.");
}

namespace {

// A report's texts as a table: row 0 the titles, then the data rows.
using ReportTable = std::vector<std::vector<std::string>>;

// The report of a table, its texts read through the rows' cell texts, measured.
struct TableReport {
    TableReport(const ReportTable& table, Canvas& canvas, int pageWidth, int pageHeight, int dpi)
        : rows([&table](int col, int row) {
              return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(col - 1)];
          }),
          plan(rows, static_cast<int>(table.front().size()) + 1, static_cast<int>(table.size()), canvas,
               pageWidth, pageHeight, dpi) {
        EXPECT_TRUE(plan.Measure());
    }
    GridRowTexts rows;
    PrintReportPlan plan;
};

// Titles Alpha, Beta, Gamma (widths 65, 58, 65 on the recording canvas) and `rows` rows.
ReportTable PrintTable(int rows, std::vector<std::string> titles = {"Alpha", "Beta", "Gamma"}) {
    ReportTable table{titles};
    for (int r = 1; r <= rows; ++r) table.push_back(std::vector<std::string>(titles.size(), "v"));
    return table;
}

// The first row of each row page.
std::vector<int> PlanRowStarts(const PrintReportPlan& plan) {
    std::vector<int> starts;
    for (int page = 0; page < plan.RowPages(); ++page) starts.push_back(plan.RowPageStart(page));
    return starts;
}

}  // namespace

// The recording canvas measures 7 pixels a character and 13 a line: a header line is 43 high, the
// title row and every data row 44, the record column 86 wide; a page keeps 50 free on each side,
// and its rows start 216 below the printable top.
TEST(PrintReportPlan, SplitsColumnsAcrossAndRowsDownAndNeverLeavesABlankSheet) {
    const std::string wide(60, 'W');  // 450 wide
    struct Case {
        const char* name;
        ReportTable table;
        int width, height;
        std::vector<int> columnStarts, rowStarts;
    };
    const Case cases[] = {
        {"all on one sheet", PrintTable(3), 2000, 2000, {0}, {1}},
        {"seven rows a sheet", PrintTable(10), 2000, 100 + 216 + 7 * 44, {0}, {1, 8}},
        {"two columns a sheet", PrintTable(2), 100 + 86 + 65 + 58, 2000, {0, 2}, {1}},
        {"a column wider than the page stands alone",
         PrintTable(1, {"A", wide, "B"}),
         100 + 200,
         2000,
         {0, 1, 2},
         {1}},
        {"a first column wider than the page", PrintTable(1, {wide, "B"}), 100 + 200, 2000, {0, 1}, {1}},
        {"rows taller than the page", PrintTable(3), 2000, 100 + 100, {0}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        const TableReport report(c.table, canvas, c.width, c.height, 600);
        const PrintReportPlan& plan = report.plan;
        EXPECT_EQ(plan.ColumnStarts(), c.columnStarts);
        EXPECT_EQ(PlanRowStarts(plan), c.rowStarts);
        EXPECT_EQ(plan.Sheets(), static_cast<int>(c.columnStarts.size() * c.rowStarts.size()));
    }
}

TEST(PrintReportPlan, DrawsTheHeaderTitlesRecordNumbersAndRules) {
    const ReportTable table{{"Name", "Amount"}, {"N1", "10"}};
    RecordingCanvas canvas;
    TableReport report(table, canvas, 1000, 1000, 600);
    PrintReportPlan& plan = report.plan;
    canvas.calls.clear();
    plan.DrawSheet(canvas, 0, "Korvane - Lots", "Unknown on 2021.02.03 14:05:09");
    const std::string black = " colour " + std::to_string(clBlack.Value());
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{
                                "text 65,65 \"Korvane - Lots\"" + black,
                                "text 65,108 \"Report generated by Unknown on 2021.02.03 14:05:09\"" + black,
                                "text 65,151 \"Page 1 of 1\"" + black,
                                "text 65,237 \"Record #\"" + black,
                                "text 166,237 \"Name\"" + black,
                                "text 239,237 \"Amount\"" + black,
                                "line 65,266 965,266",
                                "text 65,281 \"1\"" + black,
                                "text 166,281 \"N1\"" + black,
                                "text 239,281 \"10\"" + black,
                                "line 65,310 965,310",
                            }));
    EXPECT_EQ(plan.Font(10, true).height, -83);
    EXPECT_TRUE(plan.Font(10, true).bold);
    EXPECT_FALSE(plan.Font(8, false).bold);
}

TEST(PrintReportPlan, RunsAcrossTheColumnPagesOfTheFirstRowsFirst) {
    // Two column pages ({Alpha, Beta}, {Gamma}) and two row pages (rows 1-7, 8-10).
    const ReportTable table = PrintTable(10);
    RecordingCanvas canvas;
    TableReport report(table, canvas, 100 + 86 + 65 + 58, 100 + 216 + 7 * 44, 600);
    PrintReportPlan& plan = report.plan;
    ASSERT_EQ(plan.Sheets(), 4);
    struct Sheet {
        std::string page, firstTitle, firstRecord;
    };
    const Sheet expected[] = {{"Page 1 of 4", "Alpha", "1"},
                              {"Page 2 of 4", "Gamma", "1"},
                              {"Page 3 of 4", "Alpha", "8"},
                              {"Page 4 of 4", "Gamma", "8"}};
    for (int sheet = 0; sheet < 4; ++sheet) {
        SCOPED_TRACE(sheet);
        canvas.calls.clear();
        plan.DrawSheet(canvas, sheet, "K - L", "Unknown on x");
        const auto text = [&](std::size_t i) {
            const std::string& call = canvas.calls.at(i);
            const auto open = call.find('"');
            return call.substr(open + 1, call.rfind('"') - open - 1);
        };
        EXPECT_EQ(text(2), expected[sheet].page);
        EXPECT_EQ(text(4), expected[sheet].firstTitle);
        const std::size_t titles = sheet % 2 == 0 ? 2 : 1;
        EXPECT_EQ(text(4 + titles + 1), expected[sheet].firstRecord);  // after the rule
        const int rows = sheet < 2 ? 7 : 3;
        EXPECT_EQ(canvas.calls.size(), 4 + titles + 1 + static_cast<std::size_t>(rows) * (titles + 2));
    }
}

// The rows are measured a part at a time: between two parts the plan asks whether to go on, with
// the rows measured so far, and stopped it is the estimate of the rows measured. A text that holds
// the byte parting a row's texts while they are measured is measured whole.
TEST(PrintReportPlan, MeasuresAPartOfTheRowsAtATimeAndStopsWhenAsked) {
    const int rows = 2 * RowSteps::kRows + 10;
    ReportTable table = PrintTable(rows);
    // The widest texts lie in the last part: 20 and 28 characters, 170 and 226 wide.
    table.back() = {std::string(20, 'x'), std::string("ab\0cdefghijklmnopqrstuvwxyz", 28), "y"};
    RecordingCanvas canvas;
    const GridRowTexts texts([&table](int col, int row) {
        return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(col - 1)];
    });
    // The titles fit one page across; the widest texts need three.
    PrintReportPlan plan(texts, 4, rows + 1, canvas, 100 + 86 + 65 + 58 + 65, 2000, 600);
    const int down = plan.RowPages();
    EXPECT_EQ(down, (rows + 37) / 38);
    EXPECT_EQ(plan.EstimatedSheets(), down);

    std::vector<int> asked;
    EXPECT_FALSE(plan.Measure([&](int measured) {
        asked.push_back(measured);
        return asked.size() < 2;
    }));
    EXPECT_EQ(asked, (std::vector<int>{RowSteps::kRows, 2 * RowSteps::kRows}));
    EXPECT_EQ(plan.ColumnWidths(), (std::vector<int>{65, 58, 65}));
    EXPECT_EQ(plan.EstimatedSheets(), down);

    asked.clear();
    EXPECT_TRUE(plan.Measure([&](int measured) {
        asked.push_back(measured);
        return true;
    }));
    EXPECT_EQ(asked, (std::vector<int>{RowSteps::kRows, 2 * RowSteps::kRows}));
    EXPECT_EQ(plan.ColumnWidths(), (std::vector<int>{170, 226, 65}));
    EXPECT_EQ(plan.ColumnStarts(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(plan.Sheets(), 3 * down);
    EXPECT_EQ(plan.EstimatedSheets(), plan.Sheets());
}

// A sheet reads its rows when it is drawn, once for the sheets across, and nothing else of them.
TEST(PrintReportPlan, ASheetReadsItsOwnRowsWhenItIsDrawn) {
    const ReportTable table = PrintTable(10);
    std::vector<int> read;
    const GridRowTexts texts([&](int col, int row) {
        if (col == 1) read.push_back(row);
        return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(col - 1)];
    });
    RecordingCanvas canvas;
    // Two column pages, rows 1-7 and 8-10.
    PrintReportPlan plan(texts, 4, 11, canvas, 100 + 86 + 65 + 58, 100 + 216 + 7 * 44, 600);
    EXPECT_EQ(read, (std::vector<int>{0}));
    ASSERT_TRUE(plan.Measure());
    read.clear();
    plan.DrawSheet(canvas, 0, "K - L", "Unknown on x");
    EXPECT_EQ(read, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    plan.DrawSheet(canvas, 1, "K - L", "Unknown on x");
    plan.DrawSheet(canvas, 2, "K - L", "Unknown on x");
    EXPECT_EQ(read, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

namespace {

// The report planned as a plan of every sheet made first: each text measured on the canvas, the
// row pages found row by row.
struct WholeReportPlan {
    std::vector<int> widths;
    int recordWidth = 0;
    std::vector<int> columnStarts{0};
    std::vector<int> rowStarts{1};

    WholeReportPlan(const ReportTable& table, Canvas& canvas, const PrintReportPlan& fonts, int pageWidth,
                    int pageHeight) {
        const std::string first = table.front().front();
        const int inset = PrintReportPlan::kInset, extra = PrintReportPlan::kColumnExtra;
        canvas.SetFont(fonts.Font(12, true));
        const int header = canvas.TextHeight(first) + 2 * inset;
        canvas.SetFont(fonts.Font(10, true));
        const int titleRow = canvas.TextHeight(first) + 2 * inset + 1;
        for (const std::string& title : table.front()) widths.push_back(canvas.TextWidth(title) + extra);
        recordWidth = canvas.TextWidth("Record #") + extra;
        canvas.SetFont(fonts.Font(8, false));
        const int row = canvas.TextHeight(first) + 2 * inset + 1;
        for (std::size_t r = 1; r < table.size(); ++r)
            for (std::size_t c = 0; c < widths.size(); ++c)
                widths[c] = std::max(widths[c], canvas.TextWidth(table[r][c]) + extra);
        recordWidth = std::max(recordWidth, canvas.TextWidth(std::to_string(table.size() - 1)) + extra);

        const int width = pageWidth - 2 * PrintReportPlan::kMargin;
        const int height = pageHeight - 2 * PrintReportPlan::kMargin;
        int x = recordWidth;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            x += widths[c];
            if (x > width && static_cast<int>(c) > columnStarts.back()) {
                columnStarts.push_back(static_cast<int>(c));
                x = widths[c] + recordWidth;
            }
        }
        int y = 4 * header + titleRow;
        for (std::size_t r = 1; r < table.size(); ++r) {
            y += row;
            if (y > height && static_cast<int>(r) > rowStarts.back()) {
                rowStarts.push_back(static_cast<int>(r));
                y = 4 * header + titleRow + row;
            }
        }
    }
    int Sheets() const { return static_cast<int>(columnStarts.size() * rowStarts.size()); }
};

// The texts a sheet drew at x, in order.
std::vector<std::string> SheetTextsAt(const RecordingCanvas& canvas, int x) {
    std::vector<std::string> texts;
    const std::string prefix = "text " + std::to_string(x) + ",";
    for (const std::string& call : canvas.calls)
        if (call.rfind(prefix, 0) == 0) {
            const auto open = call.find('"');
            texts.push_back(call.substr(open + 1, call.rfind('"') - open - 1));
        }
    return texts;
}

}  // namespace

// Planned as its sheets are drawn, the report on a PDF printer at its own resolution has the column
// widths, the breaks across and down and the sheets of the plan of every sheet made first, on a
// table of columns of mixed widths whose widest texts lie in any row.
TEST(PrintReportPlan, PlannedAsItsSheetsAreDrawnItIsThePlanOfEverySheetMadeFirst) {
    const std::string letters = "WMmi1l.0 Ag\xE9\x80-";
    ReportTable table{
        {"Account", "Id", "Name", "Symbol", "W", "Quantity", "Price", "Note", "Date", "Firm", "i", "Extra"}};
    std::mt19937 random(3);
    for (int r = 1; r <= 300; ++r) {
        std::vector<std::string>& cells = table.emplace_back();
        for (std::size_t c = 0; c < table.front().size(); ++c) {
            std::string text(1 + random() % (4 + 8 * (c % 5)), ' ');
            for (char& letter : text) letter = letters[random() % letters.size()];
            cells.push_back(text);
        }
    }
    TestTempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.File("plan.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter(&printer);
    QtCanvas canvas(painter, QtCanvas::TextLayout::ByAdvances);
    TableReport report(table, canvas, printer.width(), printer.height(), printer.resolution());
    PrintReportPlan& plan = report.plan;
    const WholeReportPlan whole(table, canvas, plan, printer.width(), printer.height());
    painter.end();
    ASSERT_GT(whole.columnStarts.size(), 1u);
    ASSERT_GT(whole.rowStarts.size(), 2u);

    EXPECT_EQ(plan.ColumnWidths(), whole.widths);
    EXPECT_EQ(plan.RecordWidth(), whole.recordWidth);
    EXPECT_EQ(plan.ColumnStarts(), whole.columnStarts);
    EXPECT_EQ(plan.RowPages(), static_cast<int>(whole.rowStarts.size()));
    ASSERT_EQ(plan.Sheets(), whole.Sheets());
    const int across = static_cast<int>(whole.columnStarts.size());
    for (const int sheet : {0, plan.Sheets() - 1}) {
        SCOPED_TRACE(sheet);
        RecordingCanvas drawn;
        plan.DrawSheet(drawn, sheet, "K - L", "Unknown on x");
        const int x0 = PrintReportPlan::kMargin + PrintReportPlan::kInset;
        // The header block, "Record #", then the rows' numbers.
        const std::vector<std::string> left = SheetTextsAt(drawn, x0);
        ASSERT_GE(left.size(), 4u);
        EXPECT_EQ(left[2], "Page " + std::to_string(sheet + 1) + " of " + std::to_string(whole.Sheets()));
        const std::size_t rowPage = static_cast<std::size_t>(sheet / across);
        const int firstRow = whole.rowStarts[rowPage];
        const int endRow = rowPage + 1 < whole.rowStarts.size() ? whole.rowStarts[rowPage + 1]
                                                                : static_cast<int>(table.size());
        std::vector<std::string> numbers;
        for (int r = firstRow; r < endRow; ++r) numbers.push_back(std::to_string(r));
        EXPECT_EQ(std::vector<std::string>(left.begin() + 4, left.end()), numbers);
        // Each column of the page at the place its width and those before it give, its title first.
        const std::size_t columnPage = static_cast<std::size_t>(sheet % across);
        const int firstColumn = whole.columnStarts[columnPage];
        const int endColumn = columnPage + 1 < whole.columnStarts.size()
                                  ? whole.columnStarts[columnPage + 1]
                                  : static_cast<int>(whole.widths.size());
        int x = x0 + whole.recordWidth + PrintReportPlan::kInset;
        for (int c = firstColumn; c < endColumn; ++c) {
            const std::vector<std::string> column = SheetTextsAt(drawn, x);
            ASSERT_EQ(column.size(), numbers.size() + 1) << "column " << c;
            EXPECT_EQ(column.front(), table.front()[static_cast<std::size_t>(c)]);
            EXPECT_EQ(column.back(),
                      table[static_cast<std::size_t>(endRow - 1)][static_cast<std::size_t>(c)]);
            x += whole.widths[static_cast<std::size_t>(c)] + PrintReportPlan::kInset;
        }
    }
}

// The sheet that prints a cell: its row's row page, its column's column page; the title row
// prints on the first row page, a column past the last on the last column page.
TEST(PrintReportPlan, NamesTheSheetOfACellAndTheFirstSheetOfARow) {
    // Two column pages ({Alpha, Beta}, {Gamma}) and two row pages (rows 1-7, 8-10).
    const ReportTable table = PrintTable(10);
    RecordingCanvas canvas;
    TableReport report(table, canvas, 100 + 86 + 65 + 58, 100 + 216 + 7 * 44, 600);
    const PrintReportPlan& plan = report.plan;
    ASSERT_EQ(plan.Sheets(), 4);
    const struct {
        int row, col, sheet, rowSheet;
    } cases[] = {{1, 1, 0, 0},  {7, 2, 0, 0}, {1, 3, 1, 0}, {8, 1, 2, 2},
                 {10, 3, 3, 2}, {0, 2, 0, 0}, {9, 99, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        EXPECT_EQ(plan.SheetOf(c.row, c.col), c.sheet);
        EXPECT_EQ(plan.RowPageSheet(c.row), c.rowSheet);
    }
}

namespace {

// The shape of a table's window: its columns and rows, as PrintGridReport takes them.
PrintSheetCount::Shape TableShape(const ReportTable& table, int rows) {
    return {static_cast<int>(table.front().size()) + 1, rows + 1, rows};
}

}  // namespace

// The count of a report's sheets, a part of the rows at each asking: "about" the estimate of the
// rows measured until the count is whole, then the sheets the report measured at once has. A
// change of the window's rows meanwhile starts it over; the window's going ends it uncounted.
TEST(PrintSheetCount, CountsAPartAtATimeTheSheetsOfTheReportMeasuredAtOnce) {
    const int rows = 2 * RowSteps::kRows + 10;
    ReportTable table = PrintTable(rows + 5);
    // The widest texts lie in the third part: three column pages where the titles need one.
    table[static_cast<std::size_t>(rows)] = {std::string(20, 'x'), std::string(28, 'z'), "y"};
    RecordingCanvas canvas;
    const GridRowTexts texts([&table](int col, int row) {
        return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(col - 1)];
    });
    const int width = 100 + 86 + 65 + 58 + 65;
    PrintReportPlan whole(texts, 4, rows + 1, canvas, width, 2000, 600);
    ASSERT_TRUE(whole.Measure());
    const int down = whole.RowPages();
    ASSERT_EQ(whole.Sheets(), 3 * down);

    std::optional<PrintSheetCount::Shape> shape = TableShape(table, rows);
    PrintSheetCount count(texts, canvas, width, 2000, 600, [&] { return shape; }, {});
    EXPECT_EQ(count.Text(), "");
    std::vector<std::string> said;
    while (count.CountMore()) said.push_back(count.Text());
    EXPECT_EQ(said, (std::vector<std::string>{"about " + std::to_string(down) + " pages",
                                              "about " + std::to_string(down) + " pages"}));
    EXPECT_TRUE(count.Counted());
    EXPECT_EQ(count.Sheets(), whole.Sheets());
    EXPECT_EQ(count.Text(), std::to_string(3 * down) + " pages");

    // The rows changed after the first part: counted again, without the wide row now.
    PrintSheetCount again(texts, canvas, width, 2000, 600, [&] { return shape; }, {});
    shape = TableShape(table, rows);
    EXPECT_TRUE(again.CountMore());
    shape = TableShape(table, rows - 1);
    while (again.CountMore()) {
    }
    EXPECT_TRUE(again.Counted());
    EXPECT_EQ(again.Sheets(), (rows - 1 + 37) / 38);

    // The window went: no more is read, and there is no count.
    PrintSheetCount gone(texts, canvas, width, 2000, 600, [&] { return shape; }, {});
    EXPECT_TRUE(gone.CountMore());
    shape.reset();
    EXPECT_FALSE(gone.CountMore());
    EXPECT_FALSE(gone.Counted());
    EXPECT_FALSE(gone.CountMore());

    EXPECT_EQ(PrintSheetCount::Thousands(54056), "54,056");
    EXPECT_EQ(PrintSheetCount::Thousands(1234567), "1,234,567");
    EXPECT_EQ(PrintSheetCount::Thousands(999), "999");
    EXPECT_EQ(PrintSheetCount::Thousands(-1000), "-1,000");
}

// Counted on a canvas over an image at the printer's resolution (the print dialog has no painter
// on the printer), the report has the sheets it has drawn on the printer: the fonts' advances are
// the same at the same resolution.
TEST(PrintSheetCount, OnAnImageAtThePrintersResolutionItCountsThePrintersSheets) {
    const std::string letters = "WMmi1l.0 Ag\xE9\x80-";
    ReportTable table{{"Account", "Id", "Name", "Symbol", "W", "Quantity", "Price", "Note", "Date", "Firm"}};
    std::mt19937 random(5);
    for (int r = 1; r <= 400; ++r) {
        std::vector<std::string>& cells = table.emplace_back();
        for (std::size_t c = 0; c < table.front().size(); ++c) {
            std::string text(1 + random() % (4 + 9 * (c % 5)), ' ');
            for (char& letter : text) letter = letters[random() % letters.size()];
            cells.push_back(text);
        }
    }
    TestTempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.File("count.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    const int dpi = printer.resolution();
    int printed = 0;
    {
        QPainter painter(&printer);
        QtCanvas canvas(painter, QtCanvas::TextLayout::ByAdvances);
        TableReport report(table, canvas, printer.width(), printer.height(), dpi);
        printed = report.plan.Sheets();
        painter.end();
    }
    ASSERT_GT(printed, 2);
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    QPainter painter(&image);
    QtCanvas canvas(painter, QtCanvas::TextLayout::ByAdvances);
    const GridRowTexts texts([&table](int col, int row) {
        return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(col - 1)];
    });
    const int rows = static_cast<int>(table.size()) - 1;
    PrintSheetCount count(texts, canvas, printer.width(), printer.height(), dpi,
                          [&] { return std::optional(TableShape(table, rows)); });
    while (count.CountMore()) {
    }
    EXPECT_EQ(count.Sheets(), printed);
}
