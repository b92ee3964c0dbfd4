// The window's tools that read many rows (copy all, copy row, copy column values, CSV export, print
// table, fitting a column's width) read each data row from the view at once, and what they make
// is the same, byte for byte, as when they read every cell through GetCellText: on a window with a
// column of every kind, hidden and reordered columns, and filtered and sorted rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "grid/BusinessObjectGrid.h"
#include "grid/GridRowTexts.h"
#include "grid/PrintReportPlan.h"
#include "grid/TBaseGridForm.h"
#include "grid/TExportDataToCSV.h"
#include "grid/TitleManager.h"
#include "guisupport/RecordingCanvas.h"
#include "guisupport/ScriptedUi.h"
#include "store/TInterfaceView.h"
#include "support/EveryKindRecord.h"
#include "support/TestTempDir.h"
#include "toolkit/Action.h"

namespace {

constexpr int kEveryKindRows = 150;

// Reads its texts from the view a row at a time, or, told so, through GetCellText cell by cell;
// counts the cells GetCellText is asked for.
class RowTextsWindow : public TBaseGridForm {
public:
    using TBaseGridForm::TBaseGridForm;
    bool CellTextsFromView() override { return fromView; }
    std::string GetCellText(int col, int row) override {
        ++cellTexts;
        return TBaseGridForm::GetCellText(col, row);
    }
    // Every sheet of the window's report, as a recording canvas draws it.
    std::vector<std::string> Report() {
        const GridRowTexts rows = RowTexts();
        RecordingCanvas canvas;
        PrintReportPlan plan(rows, Grid()->ColCount(), Grid()->RowCount(), canvas, 7016, 4960, 600);
        EXPECT_TRUE(plan.Measure());
        for (int sheet = 0; sheet < plan.Sheets(); ++sheet) plan.DrawSheet(canvas, sheet, "K - L", "Unknown");
        return canvas.calls;
    }
    bool fromView = true;
    long cellTexts = 0;
};

class GridRowTextsTest : public ::testing::Test {
protected:
    GridRowTextsTest() {
        area.resize(1000, 700);
        area.show();
        view = new TInterfaceView<EveryKindRecord>;
        for (int id = 1; id <= kEveryKindRows; ++id) {
            const EveryKindRecord record = MakeEveryKindRecord(id);
            view->UpdateRow(&record, BaseKey(0, id));
        }
        MTitleFormat format;
        EveryKindRecord::DescribeClass(format);
        titles = std::make_unique<TitleManager>(format.GetTitles(), "EveryKindTitles");
        BaseGridConfig config;
        config.SettingsFileName = dir.File("Korvane.ini");
        config.WorkingDirectory = dir.Path();
        config.WindowSection = "EveryKind1";
        config.WindowTitle = "Every kind";
        window = new RowTextsWindow(&area, nullptr, config, titles.get(), view);
        window->Show();
        ColumnFilter side;
        side.ColumnName = "Side";
        side.Condition = 2;
        side.Values = {"Buy", "Sell"};
        view->Filter.push_back(side);
        window->SortCriteria = {SortSelectionData("Venue", false), SortSelectionData("Price", true)};
        view->SetSortCriteria(window->SortCriteria);
        window->SortActive = true;
        window->ApplyFilters();
        // Columns moved, two hidden, and the row-number column among the fields.
        view->MoveColumn(4, 11);
        view->MoveColumn(15, 2);
        TitleVisibilityMap& visibility = view->GetTitleVisibility();
        visibility["Note"] = false;
        visibility["Leg.Code"] = false;
        window->ApplyColumnVisibility(visibility);
        window->RefreshGrid();
        QApplication::processEvents();
    }
    ~GridRowTextsTest() override {
        TExportDataToCSV::JoinAll();
        if (window) delete window->SubWindow();
    }

    BusinessObjectGrid& Grid() { return *window->Grid(); }
    // What each tool makes, read one way.
    struct Made {
        std::string all;
        std::string csv;
        std::vector<std::string> report;
        std::vector<std::string> rows;
        std::vector<std::string> columnValues;
        std::vector<int> widths;
        long cellTexts = 0;
    };
    Made Make(bool fromView) {
        window->fromView = fromView;
        window->cellTexts = 0;
        Made made;
        window->ExportAction->Execute();
        made.all = ui.clipboard;
        made.cellTexts = window->cellTexts;
        window->ExportToCSV();
        TExportDataToCSV::JoinAll();
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            if (entry.path().extension() != ".csv") continue;
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            made.csv = bytes.str();
            std::filesystem::remove(entry.path());
        }
        made.report = window->Report();
        for (const int row : {1, 7, Grid().RowCount() - 1}) {
            Grid().SelectCell(1, row);
            window->CopyRowAction->Execute();
            made.rows.push_back(ui.clipboard);
        }
        for (int col = 0; col < Grid().ColCount(); ++col) {
            Grid().SelectCell(col, 1);
            window->CopyColumnValuesAction->Execute();
            made.columnValues.push_back(ui.clipboard);
            window->FitColumnWidth(col);
            made.widths.push_back(Grid().ColWidth(col));
        }
        return made;
    }

    ScriptedUi ui;
    TestTempDir dir;
    QMdiArea area;
    std::unique_ptr<TitleManager> titles;
    TInterfaceView<EveryKindRecord>* view = nullptr;
    QPointer<RowTextsWindow> window;
};

TEST_F(GridRowTextsTest, TheToolsMakeWhatTheCellTextsMakeReadingEachRowOnce) {
    // The window as set up: some rows filtered out, two columns hidden.
    ASSERT_GT(Grid().RowCount(), 20);
    ASSERT_LT(Grid().RowCount() - 1, kEveryKindRows);
    ASSERT_EQ(Grid().ColCount(), view->GetColumnCount() - 2);
    const Made cells = Make(false);
    const Made rows = Make(true);
    EXPECT_EQ(rows.all, cells.all);
    EXPECT_EQ(rows.csv, cells.csv);
    EXPECT_EQ(rows.report, cells.report);
    EXPECT_EQ(rows.rows, cells.rows);
    EXPECT_EQ(rows.columnValues, cells.columnValues);
    EXPECT_EQ(rows.widths, cells.widths);
    // Cell by cell, each row's texts come through GetCellText; from the view, the title row's only
    // (measured for the text's room, then copied).
    const long cols = Grid().ColCount() - 1;
    EXPECT_GE(cells.cellTexts, Grid().RowCount() * cols);
    EXPECT_EQ(rows.cellTexts, 2 * cols);
    // What the copy holds: the title row (with the row number's column among the fields) and
    // every displayed row, the hidden columns left out.
    const std::string firstLine = rows.all.substr(0, rows.all.find('\n'));
    EXPECT_EQ(firstLine.find("Note"), std::string::npos);
    EXPECT_NE(firstLine.find("Flags"), std::string::npos);
    EXPECT_EQ(static_cast<int>(std::count(rows.all.begin(), rows.all.end(), '\n')), Grid().RowCount() - 1);
}

// The automation's going to a row by a column's value selects the first data row whose cell text
// is the value, as reading every cell finds it, on every column kind of the window.
TEST_F(GridRowTextsTest, GoingToARowByValueFindsTheRowTheCellTextsShow) {
    window->fromView = false;
    const int rows = Grid().RowCount();
    ASSERT_GT(rows, 20);
    int checked = 0;
    for (int col = 1; col < Grid().ColCount(); ++col) {
        const int field = view->ScreenField(col);
        if (field < 0) continue;  // the row-number column has no field name
        const std::string name = view->GetTitleList()[static_cast<std::size_t>(field)];
        for (const int source : {1, rows / 2, rows - 1}) {
            const std::string value = window->GetCellText(col, source);
            int expected = 1;
            while (window->GetCellText(col, expected) != value) ++expected;
            Grid().SelectCell(1, source == 1 ? rows - 1 : 1);
            window->GotoRow(name, value);
            EXPECT_EQ(Grid().Row(), expected) << name << " '" << value << "'";
            ++checked;
        }
    }
    EXPECT_GE(checked, 3 * 14);
}

// Grid rows beyond the view's displayed rows are read cell by cell, as GetCellText gives them.
TEST(GridRowTexts, RowsTheViewDoesNotHoldComeFromTheCellTexts) {
    TInterfaceView<EveryKindRecord> view;
    for (int id = 1; id <= 3; ++id) {
        const EveryKindRecord record = MakeEveryKindRecord(id);
        view.UpdateRow(&record, BaseKey(0, id));
    }
    const auto text = [](int col, int row) {
        return "(" + std::to_string(col) + "," + std::to_string(row) + ")";
    };
    std::vector<std::string> lines;
    GridRowTexts(text, view).ForEach(0, 5, 3, [&](const GridRowTexts::Row& row) {
        std::string line = std::to_string(row.Number()) + ":";
        row.Append(0, line);
        row.Append(2, line);
        lines.push_back(line);
    });
    unsigned length = 0;
    const std::string name = view.GetCellText(2, 2, &length);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "0:(0,0)(2,0)");
    EXPECT_EQ(lines[2], "2:(0,2)" + name.substr(0, length));
    EXPECT_EQ(lines[4], "4:(0,4)(2,4)");
    EXPECT_EQ(lines[5], "5:(0,5)(2,5)");
}

// The lines of a walk, each written whole from its record, with rows among them whose line is too
// long for that and comes text by text: every line in its place, each once, with its separators and
// line ends, whether the text is empty or not when the lines are appended to it.
TEST(GridRowTexts, LinesTooLongToWriteWholeTakeTheirPlaceAmongTheOthers) {
    TInterfaceView<EveryKindRecord> view;
    const std::string longNote(3000, 'n');
    for (int id = 1; id <= 5; ++id) {
        EveryKindRecord record;
        record.Id.SetValue(id);
        record.Name.SetText(id % 2 ? "odd" : "");
        record.Note.SetText(id == 2 || id == 5 ? longNote.c_str() : "note");
        view.UpdateRow(&record, BaseKey(0, id));
    }
    const auto text = [](int col, int row) {
        return "(" + std::to_string(col) + "," + std::to_string(row) + ")";
    };
    const GridRowTexts rows(text, view);
    // Display columns 1 to 3: Id, Name and Note; row 0 and row 6 are not the view's.
    struct Case {
        int first, last;
        char separator;
        bool separatorAfterLast, lineEndAfterLast;
        std::string before, expected;
    };
    const Case cases[] = {
        {1, 5, '\t', false, false, "",
         "1\todd\tnote\n2\t\t" + longNote + "\n3\todd\tnote\n4\t\tnote\n5\todd\t" + longNote},
        {0, 6, ';', true, true, "kept|",
         "kept|(1,0);(2,0);(3,0);\n1;odd;note;\n2;;" + longNote + ";\n3;odd;note;\n4;;note;\n5;odd;" +
             longNote + ";\n(1,6);(2,6);(3,6);\n"},
        {2, 2, ';', false, false, "x", "x2;;" + longNote},
        {4, 5, ';', false, true, "", "4;;note\n5;odd;" + longNote + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " to " + std::to_string(c.last));
        std::string out = c.before;
        rows.AppendLines(c.first, c.last, 4, c.separator, c.separatorAfterLast, '\n', c.lineEndAfterLast,
                         out);
        EXPECT_EQ(out, c.expected);
    }
}

}  // namespace
