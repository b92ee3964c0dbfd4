/*
 * Lays a report out on pages and draws it one sheet at a time. The constructor measures the
 * titles, fixes the row heights and the rows of a page, and makes a first column split.
 * MeasureRows then widens widest_ with the rows' texts, and Measured turns that into the widths
 * and column starts that DrawSheet uses. A report too wide for one page becomes several column
 * pages, numbered across before the next row page begins: sheet = row page * column pages + column
 * page. ReadRowPage holds the texts of one row page, shared by the sheets across it.
 */
#include "grid/PrintReportPlan.h"

#include <algorithm>

#include "grid/GridRowTexts.h"
#include "grid/RowSteps.h"
#include "toolkit/Canvas.h"

namespace {

// What separates the texts of a row's line while it is measured: a byte that texts do not hold.
constexpr char kMeasureSeparator = '\0';

}  // namespace

// Both counts are raised to at least 1, so columns_ cannot be negative. Report column c is grid
// column c + 1; grid column 0 is not printed.
PrintReportPlan::PrintReportPlan(const GridRowTexts& rows, int colCount, int rowCount, Canvas& canvas,
                                 int pageWidth, int pageHeight, int dpi)
    : rows_(rows),
      colCount_(std::max(colCount, 1)),
      rowCount_(std::max(rowCount, 1)),
      columns_(colCount_ - 1),
      dpi_(dpi),
      pageWidth_(pageWidth),
      pageHeight_(pageHeight) {
    titles_.resize(static_cast<std::size_t>(columns_));
    rows_.ForEach(0, 0, colCount_, [&](const GridRowTexts::Row& row) {
        for (int c = 0; c < columns_; ++c) row.Append(c + 1, titles_[static_cast<std::size_t>(c)]);
    });
    const std::string first = titles_.empty() ? std::string() : titles_.front();
    canvas.SetFont(Font(12, true));
    header_ = canvas.TextHeight(first) + 2 * kInset;

    canvas.SetFont(Font(10, true));
    titleRow_ = canvas.TextHeight(first) + 2 * kInset + kPenWidth;
    const AdvanceTable titleAdvances = canvas.Advances();
    widest_.resize(titles_.size());
    for (std::size_t c = 0; c < titles_.size(); ++c)
        widest_[c] = Width64(titles_[c].data(), titles_[c].size(), titleAdvances);
    const int recordTitle = Pixels(Width64("Record #", 8, titleAdvances));

    canvas.SetFont(Font(8, false));
    row_ = canvas.TextHeight(first) + 2 * kInset + kPenWidth;
    cellAdvances_ = canvas.Advances();
    widestLetter_ = *std::max_element(cellAdvances_.begin(), cellAdvances_.end());
    // The record column has to hold its bold title as well as the row numbers drawn in the smaller
    // font; the last number has the most digits.
    const std::string lastRecord = std::to_string(DataRows());
    recordWidth_ =
        std::max(recordTitle, Pixels(Width64(lastRecord.data(), lastRecord.size(), cellAdvances_))) +
        kColumnExtra;

    // Rows are added while the page's height holds them, and the first row of a page always.
    const int printableHeight = pageHeight - 2 * kMargin;
    // Must match the steps of y in DrawSheet: three heading lines that advance by four header_
    // heights (the last by two), then the title row.
    const int top = 4 * header_ + titleRow_;
    // With 4800 printable, a top of 400 and rows of 100, a page holds 44 rows. The minimum of 1
    // also keeps the divisions by rowsPerPage_ valid.
    rowsPerPage_ = row_ > 0 ? std::max(1, (printableHeight - top) / row_) : 1;
    // Rounds up: 100 rows at 44 a page give (100 + 43) / 44 = 3 pages. A report without rows still
    // gets one page.
    rowPages_ = std::max(1, (DataRows() + rowsPerPage_ - 1) / rowsPerPage_);
    // A provisional split from the titles alone, replaced by Measured.
    widths_ = Widths();
    columnStarts_ = SplitColumns(widths_);
}

bool PrintReportPlan::Measure(const GoOn& goOn) {
    const bool complete =
        columns_ == 0 || RowSteps::Run(
                             1, rowCount_ - 1, [&](int first, int last) { MeasureRows(first, last); }, goOn);
    // Done after a stop as well, so that the widths and the split agree with the rows measured so
    // far.
    Measured();
    return complete;
}

void PrintReportPlan::MeasureRows(int first, int last) {
    const std::size_t columns = static_cast<std::size_t>(columns_);
    if (columns == 0 || first > last) return;
    // The line and the widths stay from part to part: their memory is used again.
    std::string& line = measureLine_;
    std::string& text = measureText_;
    std::vector<int64_t>& rowWidths = measureWidths_;
    rowWidths.resize(columns);
    // A row's line is written whole and its texts' widths summed in one pass over its bytes; a
    // line that does not part into the columns' texts (a text holding the separator) is measured
    // text by text.
    const auto measureRow = [&](const GridRowTexts::Row& row) {
        line.clear();
        row.AppendCells(colCount_, kMeasureSeparator, false, line);
        std::size_t c = 0;
        int64_t width = 0;
        for (const char letter : line) {
            if (letter != kMeasureSeparator) {
                // The cast keeps bytes above 127 from becoming negative indexes where char is
                // signed.
                width += cellAdvances_[static_cast<unsigned char>(letter)];
            } else {
                // Extra separators inside a text may push c past the last column; the check keeps
                // the write within rowWidths while c goes on counting.
                if (c < columns) rowWidths[c] = width;
                ++c;
                width = 0;
            }
        }
        // No separator follows the last text, so three columns show two separators and c ends at
        // 2. The widths reach widest_ only after this check, so a line parted wrongly leaves no
        // trace there.
        if (c + 1 == columns) {
            rowWidths[c] = width;
            for (c = 0; c < columns; ++c) widest_[c] = std::max(widest_[c], rowWidths[c]);
            return;
        }
        for (c = 0; c < columns; ++c) {
            text.clear();
            row.Append(static_cast<int>(c) + 1, text);
            MeasureText(c, text.data(), text.size());
        }
    };
    rows_.ForEach(first, last, colCount_, measureRow);
}

void PrintReportPlan::Measured() {
    widths_ = Widths();
    columnStarts_ = SplitColumns(widths_);
}

int PrintReportPlan::EstimatedSheets() const {
    // Splits the widths known now without storing them, so it can be asked between two calls of
    // MeasureRows.
    return static_cast<int>(SplitColumns(Widths()).size()) * rowPages_;
}

std::vector<int> PrintReportPlan::Widths() const {
    std::vector<int> widths(widest_.size());
    for (std::size_t c = 0; c < widest_.size(); ++c) widths[c] = Pixels(widest_[c]) + kColumnExtra;
    return widths;
}

std::vector<int> PrintReportPlan::SplitColumns(const std::vector<int>& widths) const {
    const int printableWidth = pageWidth_ - 2 * kMargin;
    std::vector<int> starts{0};
    int x = recordWidth_;
    for (int c = 0; c < columns_; ++c) {
        x += widths[static_cast<std::size_t>(c)];
        // The second condition lets a column wider than the page stand alone instead of leaving an
        // empty page before it. With 1000 printable, a record column of 100 and widths 400, 400
        // and 300, x runs 500, 900, 1200: column 2 starts a new page and the starts are {0, 2}.
        if (x > printableWidth && c > starts.back()) {
            starts.push_back(c);
            x = widths[static_cast<std::size_t>(c)] + recordWidth_;
        }
    }
    return starts;
}

int PrintReportPlan::RowPageEnd(int page) const {
    return page + 1 < rowPages_ ? RowPageStart(page + 1) : rowCount_;
}

int PrintReportPlan::RowPageSheet(int row) const {
    // Data rows count from 1: at 44 rows a page, row 44 is on page 0 and row 45 on page 1. The
    // clamp puts the title row on the first page and a row past the end on the last.
    const int page = std::clamp((row - 1) / rowsPerPage_, 0, rowPages_ - 1);
    return page * ColumnPages();
}

int PrintReportPlan::SheetOf(int row, int col) const {
    // Finds the first start beyond the column; the page before it holds the column. With starts
    // {0, 2}, grid column 2 is on column page 0 and grid column 3 on page 1. Grid column 0 would
    // give -1, hence the max.
    const auto after = std::upper_bound(columnStarts_.begin(), columnStarts_.end(), col - 1);
    const int columnPage = std::max(static_cast<int>(after - columnStarts_.begin()) - 1, 0);
    return RowPageSheet(row) + columnPage;
}

FontSpec PrintReportPlan::Font(int points, bool bold) const {
    FontSpec font;
    font.name = "Arial";
    // Adding 36, half of 72, rounds to the nearest pixel: 8 points at 600 dpi are 4836 / 72 = 67.
    font.height = -((points * dpi_ + 36) / 72);
    font.bold = bold;
    font.color = clBlack;
    return font;
}

int64_t PrintReportPlan::Width64(const char* text, std::size_t length, const AdvanceTable& advances) {
    int64_t width = 0;
    for (std::size_t i = 0; i < length; ++i) width += advances[static_cast<unsigned char>(text[i])];
    return width;
}

void PrintReportPlan::ReadRowPage(int page) {
    if (pageRead_ == page) return;
    const int first = RowPageStart(page);
    const int end = RowPageEnd(page);
    const std::size_t columns = static_cast<std::size_t>(columns_);
    // The strings stay from page to page: their memory is used again.
    pageTexts_.resize(std::max(pageTexts_.size(), static_cast<std::size_t>(end - first) * columns));
    if (end > first) {
        rows_.ForEach(first, end - 1, colCount_, [&](const GridRowTexts::Row& row) {
            // Texts lie row after row, placed by the row's own number: with first 45 and 5
            // columns, row 47 starts at 10. DrawSheet computes the same position.
            const std::size_t at = static_cast<std::size_t>(row.Number() - first) * columns;
            for (std::size_t c = 0; c < columns; ++c) {
                std::string& text = pageTexts_[at + c];
                text.clear();
                row.Append(static_cast<int>(c) + 1, text);
            }
        });
    }
    pageRead_ = page;
}

void PrintReportPlan::DrawSheet(Canvas& canvas, int sheet, const std::string& heading,
                                const std::string& generated) {
    const int across = ColumnPages();
    // With 3 column pages, sheet 7 is row page 2, column page 1.
    const int rowPage = sheet / across;
    const int columnPage = sheet % across;
    const int firstColumn = columnStarts_[static_cast<std::size_t>(columnPage)];
    const int endColumn =
        columnPage + 1 < across ? columnStarts_[static_cast<std::size_t>(columnPage) + 1] : columns_;
    const int firstRow = RowPageStart(rowPage);
    const int endRow = RowPageEnd(rowPage);
    ReadRowPage(rowPage);
    const int printableWidth = pageWidth_ - 2 * kMargin;
    const int x0 = kMargin + kInset;
    int y = kMargin + kInset;

    canvas.SetFont(Font(12, true));
    canvas.TextOut(x0, y, heading);
    y += header_;
    canvas.TextOut(x0, y, "Report generated by " + generated);
    y += header_;
    canvas.TextOut(x0, y, "Page " + std::to_string(sheet + 1) + " of " + std::to_string(Sheets()));
    y += 2 * header_;

    // Called after y has moved on to the next row, so the line falls just above that row's text.
    const auto rule = [&] { canvas.Line({x0, y - kInset}, {x0 + printableWidth, y - kInset}); };
    canvas.SetFont(Font(10, true));
    canvas.TextOut(x0, y, "Record #");
    int x = x0 + recordWidth_ + kInset;
    for (int c = firstColumn; c < endColumn; ++c) {
        canvas.TextOut(x, y, titles_[static_cast<std::size_t>(c)]);
        x += widths_[static_cast<std::size_t>(c)] + kInset;
    }
    y += titleRow_;
    rule();

    canvas.SetFont(Font(8, false));
    const std::size_t columns = static_cast<std::size_t>(columns_);
    for (int r = firstRow; r < endRow; ++r) {
        const std::size_t at = static_cast<std::size_t>(r - firstRow) * columns;
        canvas.TextOut(x0, y, std::to_string(r));
        x = x0 + recordWidth_ + kInset;
        for (int c = firstColumn; c < endColumn; ++c) {
            canvas.TextOut(x, y, pageTexts_[at + static_cast<std::size_t>(c)]);
            x += widths_[static_cast<std::size_t>(c)] + kInset;
        }
        y += row_;
        rule();
    }
}
