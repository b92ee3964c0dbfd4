// The walk over a view's rows hands out each row's texts as the per-cell reads give them, byte for
// byte, on a view with a column of every kind whose rows are filtered and sorted and whose columns
// are reordered; it walks down or up, stops where its visit says, and visits nothing outside the
// rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "store/RowLine.h"
#include "store/TInterfaceView.h"
#include "support/EveryKindRecord.h"

namespace {

constexpr int kWalkedRecords = 80;

class RowWalk : public ::testing::Test {
protected:
    RowWalk() {
        for (int id = 1; id <= kWalkedRecords; ++id) {
            const EveryKindRecord record = MakeEveryKindRecord(id);
            view.UpdateRow(&record, BaseKey(0, id));
        }
        ColumnFilter venue;
        venue.ColumnName = "Venue";
        venue.Condition = 2;
        venue.Values = {"Main", "Dark"};
        view.Filter.push_back(venue);
        view.ApplyFilter();
        view.AddSortCriterion(view.FindField("Side"), true);
        view.AddSortCriterion(view.FindField("Count"), false);
        view.SortRows();
    }
    unsigned Rows(bool allRows) const {
        return static_cast<unsigned>((allRows ? view.GetAllRowCount() : view.GetDisplayedRowCount()) - 1);
    }
    int Fields() const { return view.GetColumnCount() - 1; }
    std::string CellText(int field, unsigned row, bool allRows) {
        unsigned length = 0;
        const char* text = allRows ? view.GetAllCellText(field, row, &length)
                                   : view.GetDisplayedCellText(field, row, &length);
        return std::string(text, length);
    }
    // The numbers of the rows visited.
    std::vector<unsigned> Walked(unsigned first, unsigned last, unsigned stopAt, unsigned* stopped) {
        std::vector<unsigned> numbers;
        *stopped = view.WalkRows(first, last, false, [&](const RowCells& row) {
            numbers.push_back(row.Number());
            return row.Number() != stopAt;
        });
        return numbers;
    }

    TInterfaceView<EveryKindRecord> view;
};

TEST_F(RowWalk, TheRowsTextsAreTheCellTextsOfEveryField) {
    ASSERT_EQ(Fields(), 17);  // the nested part gives two columns
    for (const bool allRows : {false, true}) {
        SCOPED_TRACE(allRows ? "all rows" : "displayed rows");
        const unsigned rows = Rows(allRows);
        ASSERT_GT(rows, 20u);
        std::vector<unsigned> numbers;
        std::vector<std::set<std::string>> texts(static_cast<std::size_t>(Fields()));
        view.WalkRows(1, rows, allRows, [&](const RowCells& row) {
            numbers.push_back(row.Number());
            for (int field = 0; field < Fields(); ++field) {
                const std::string expected = CellText(field, row.Number(), allRows);
                std::string appended = "before|";
                row.Append(field, appended);
                EXPECT_EQ(appended, "before|" + expected)
                    << view.GetTitleList()[static_cast<std::size_t>(field)];
                EXPECT_EQ(std::string(row.Text(field)), expected);
                texts[static_cast<std::size_t>(field)].insert(expected);
            }
            return true;
        });
        ASSERT_EQ(numbers.size(), rows);
        for (unsigned i = 0; i < rows; ++i) EXPECT_EQ(numbers[i], i + 1);
        // Every column shows more than one text, so that equal texts prove something.
        for (int field = 0; field < Fields(); ++field)
            EXPECT_GT(texts[static_cast<std::size_t>(field)].size(), 1u)
                << view.GetTitleList()[static_cast<std::size_t>(field)];
    }
}

// A row's line: its texts joined by the separator (and ended by it), the same whether the line
// fits the walk's own buffer or is far longer, with fields in any order, repeated, the row number,
// and fields the record lacks among them.
TEST_F(RowWalk, ALineOfFieldsIsTheirTextsJoined) {
    std::vector<int> fields;
    for (int field = Fields() - 1; field >= -2; --field) fields.push_back(field);
    fields.push_back(Fields() + 3);
    std::vector<int> repeated;
    for (int copy = 0; copy < 3; ++copy) repeated.insert(repeated.end(), fields.begin(), fields.end());
    std::vector<int> many;
    for (int copy = 0; copy < 200; ++copy) many.insert(many.end(), fields.begin(), fields.end());
    view.WalkRows(1, Rows(false), false, [&](const RowCells& row) {
        for (const std::vector<int>* list : {&fields, &repeated, &many}) {
            std::string joined;
            for (const int field : *list) {
                std::string text;
                row.Append(field, text);
                joined += text + "\t";
            }
            std::string line = "<";
            row.AppendFields(*list, '\t', true, line);
            EXPECT_EQ(line, "<" + joined);
            line = "<";
            row.AppendFields(*list, '\t', false, line);
            EXPECT_EQ(line, "<" + joined.substr(0, joined.size() - 1));
            if (list == &many) {
                EXPECT_GT(joined.size(), 10000u);  // beyond the walk's line buffer
            }
        }
        std::string none = "<";
        row.AppendFields({}, ';', true, none);
        EXPECT_EQ(none, "<");
        return true;
    });
}

// The view's line writer writes a row's line as the row's fields give it, byte for byte: every
// field in the record's order (the nested part's too), some left out, in another order with the
// row number, repeats and fields the record lacks, with and without the separator after the last
// text; a line longer than the room given is refused, as is a row of another view.
TEST_F(RowWalk, TheViewsLineWriterWritesTheLinesOfTheRowsFields) {
    std::vector<int> own;
    for (int field = 0; field < Fields(); ++field) own.push_back(field);
    std::vector<int> some;
    for (int field = 1; field < Fields(); field += 3) some.push_back(field);
    std::vector<int> mixed{5, RowCells::kRowNumber, 0, 16, 5, RowCells::kNoText, Fields() + 3, 2};
    std::vector<int> everyOtherBackwards;
    for (int field = Fields() - 1; field >= 0; field -= 2) everyOtherBackwards.push_back(field);
    for (const std::vector<int>* fields : {&own, &some, &mixed, &everyOtherBackwards}) {
        const std::unique_ptr<RowLine> line = view.NewRowLine(*fields);
        ASSERT_NE(line, nullptr);
        view.WalkRows(1, Rows(false), false, [&](const RowCells& row) {
            for (const bool separatorAfterLast : {true, false}) {
                std::string expected;
                row.AppendFields(*fields, ';', separatorAfterLast, expected);
                char text[4096];
                const int length = line->Write(row, ';', separatorAfterLast, text, sizeof text);
                EXPECT_EQ(std::string(text, static_cast<std::size_t>(std::max(length, 0))), expected);
                const int exact = static_cast<int>(expected.size());
                EXPECT_EQ(line->Write(row, ';', separatorAfterLast, text, exact), exact);
                if (exact > 0) {
                    EXPECT_EQ(line->Write(row, ';', separatorAfterLast, text, exact - 1), -1);
                }
            }
            return true;
        });
    }
    TInterfaceView<EveryKindRecord> other;
    const EveryKindRecord record = MakeEveryKindRecord(1);
    other.UpdateRow(&record, BaseKey(0, 1));
    const std::unique_ptr<RowLine> line = view.NewRowLine(own);
    other.WalkRows(1, 1, true, [&](const RowCells& row) {
        char text[4096];
        EXPECT_EQ(line->Write(row, ';', true, text, sizeof text), -1);
        return true;
    });
}

TEST_F(RowWalk, AScreenColumnsFieldGivesTheGridCellTextsOfReorderedColumns) {
    view.MoveColumn(3, 12);
    view.MoveColumn(16, 1);
    view.MoveColumn(0, 5);  // the row-number column among the fields
    const unsigned rows = Rows(false);
    view.WalkRows(rows, 1, false, [&](const RowCells& row) {
        for (int column = -1; column <= view.GetColumnCount(); ++column) {
            unsigned length = 0;
            const char* text = view.GetCellText(column, row.Number(), &length);
            std::string appended;
            row.Append(view.ScreenField(column), appended);
            EXPECT_EQ(appended, std::string(text, length)) << "screen column " << column;
            EXPECT_EQ(std::string(row.Text(view.ScreenField(column))), appended);
        }
        return true;
    });
    EXPECT_EQ(view.ScreenField(5), RowCells::kRowNumber);
    EXPECT_EQ(view.ScreenField(-1), RowCells::kNoText);
    EXPECT_EQ(view.ScreenField(view.GetColumnCount()), RowCells::kNoText);
}

// Finding a text down or up a screen column, and the values a column offers its filter, agree
// with reading every cell: the walk gives them on every kind of column, the row-number column
// and the columns reordered.
TEST_F(RowWalk, FindingAndColumnValuesAgreeWithTheCellTexts) {
    view.MoveColumn(2, 14);
    view.MoveColumn(0, 7);
    const unsigned rows = Rows(false);
    const auto screenText = [&](int column, unsigned row) {
        unsigned length = 0;
        const char* text = view.GetCellText(column, row, &length);
        return std::string(text, length);
    };
    const auto firstRow = [&](int column, unsigned first, unsigned last, const std::string& wanted) {
        for (unsigned row = first;; first <= last ? ++row : --row) {
            if (screenText(column, row) == wanted) return static_cast<int>(row);
            if (row == last) return -1;
        }
    };
    const std::vector<std::pair<unsigned, unsigned>> ranges = {{1, rows},     {rows, 1},     {3, rows - 2},
                                                               {rows - 2, 3}, {0, rows + 1}, {rows + 1, 0}};
    for (int column = -1; column <= view.GetColumnCount(); ++column) {
        std::set<std::string> wanted{"", "not in any cell"};
        for (const unsigned row : {1u, rows / 2, rows}) wanted.insert(screenText(column, row));
        for (const std::string& text : wanted) {
            for (const auto& [first, last] : ranges) {
                EXPECT_EQ(
                    view.FindCellText(column, first, last, [&](std::string_view t) { return t == text; }),
                    firstRow(column, first, last, text))
                    << "column " << column << " rows " << first << " to " << last << " '" << text << "'";
            }
        }
    }
    // Every row's text, filtered out or not, and the equals condition's values (Venue's filter).
    for (int field = 0; field < Fields(); ++field) {
        const std::string& name = view.GetTitleList()[static_cast<std::size_t>(field)];
        const int kind = view.GetColumnKind(field);
        if (kind == MInterface::kEnumeration || kind == MInterface::kSet) continue;  // their names
        std::set<std::string> expected;
        for (unsigned row = 1; row <= Rows(true); ++row) expected.insert(CellText(field, row, true));
        for (const ColumnFilter& filter : view.Filter)
            if (filter.Condition == 2 && filter.ColumnName == name)
                expected.insert(filter.Values.begin(), filter.Values.end());
        view.CacheColumnValues(name);
        ASSERT_FALSE(view.WorkFilter.empty());
        EXPECT_EQ(view.WorkFilter.back().Values, StringVector(expected.begin(), expected.end())) << name;
    }
}

TEST_F(RowWalk, WalksDownOrUpAndStopsWhereTheVisitSays) {
    unsigned stopped = 99;
    EXPECT_EQ(Walked(5, 2, 0, &stopped), (std::vector<unsigned>{5, 4, 3, 2}));
    EXPECT_EQ(stopped, 0u);
    EXPECT_EQ(Walked(2, 9, 6, &stopped), (std::vector<unsigned>{2, 3, 4, 5, 6}));
    EXPECT_EQ(stopped, 6u);
    EXPECT_EQ(Walked(9, 2, 6, &stopped), (std::vector<unsigned>{9, 8, 7, 6}));
    EXPECT_EQ(stopped, 6u);
    EXPECT_EQ(Walked(4, 4, 0, &stopped), (std::vector<unsigned>{4}));
    const unsigned rows = Rows(false);
    EXPECT_EQ(Walked(rows, rows, rows, &stopped), (std::vector<unsigned>{rows}));
    EXPECT_EQ(stopped, rows);
}

TEST_F(RowWalk, NothingIsVisitedOutsideTheRows) {
    const unsigned rows = Rows(false);
    for (const auto& [first, last] : std::vector<std::pair<unsigned, unsigned>>{
             {0, 3}, {3, 0}, {1, rows + 1}, {rows + 1, 1}, {rows + 1, rows + 1}}) {
        unsigned stopped = 99;
        EXPECT_TRUE(Walked(first, last, 0, &stopped).empty()) << first << " to " << last;
        EXPECT_EQ(stopped, 0u);
    }
    view.ClearRows();
    unsigned stopped = 99;
    EXPECT_TRUE(Walked(1, 1, 0, &stopped).empty());
    EXPECT_EQ(view.WalkRows(1, 1, true, [](const RowCells&) { return false; }), 0u);
}

TEST_F(RowWalk, TheRowNumberAndFieldsTheRecordLacks) {
    view.WalkRows(3, 3, false, [&](const RowCells& row) {
        std::string text = "<";
        row.Append(RowCells::kRowNumber, text);
        row.Append(RowCells::kNoText, text);
        row.Append(Fields(), text);
        row.Append(-7, text);
        text += ">";
        EXPECT_EQ(text, "<3>");
        EXPECT_EQ(row.Text(RowCells::kRowNumber), "3");
        EXPECT_EQ(row.Text(Fields()), "");
        EXPECT_EQ(row.Text(RowCells::kNoText), "");
        return true;
    });
}

}  // namespace
