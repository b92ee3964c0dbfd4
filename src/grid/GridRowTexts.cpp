/*
 * Produces the texts of a span of grid rows in three stretches: the rows before the view's walk,
 * the walked rows and the rows after it. Plan works out the walked stretch and looks up each
 * display column's field once; ForEach and AppendLines then run the stretches in ascending order.
 * A Row carries the sources it has, and its methods fall back from the whole-line writer to the
 * fields and then to the cell text function.
 */
#include "grid/GridRowTexts.h"

#include <algorithm>
#include <memory>
#include <span>

#include "store/InterfaceView.h"
#include "store/RowCells.h"
#include "store/RowLine.h"

namespace {

// The room of a line that the view's line writer writes to the stack.
constexpr int kRowLineRoom = 2048;

// Appends the row's line as the line writer writes it; false when it cannot.
bool AppendLine(const RowLine& line, const RowCells& cells, char separator, bool separatorAfterLast,
                std::string& out) {
    char text[kRowLineRoom];
    const int length = line.Write(cells, separator, separatorAfterLast, text, kRowLineRoom);
    // Nothing has been added to out at this point, so the caller can still write the row another
    // way.
    if (length < 0) return false;
    // A long text of many lines is written to memory that is far from the cache: its memory a
    // few lines ahead is asked for now, while this line is copied.
    if (out.capacity() - out.size() > static_cast<std::size_t>(kRowLineRoom))
        __builtin_prefetch(out.data() + out.size() + kRowLineRoom, 1);
    out.append(text, static_cast<std::size_t>(length));
    return true;
}

}  // namespace

void GridRowTexts::Row::Append(int col, std::string& out) const {
    // Column 0 has no field and a column past the walk's has none recorded, so both take their
    // text from the cell text function.
    if (cells_ && col > 0 && static_cast<std::size_t>(col) < fields_.size()) {
        cells_->Append(fields_[static_cast<std::size_t>(col)], out);
    } else {
        out += text_(col, number_);
    }
}

void GridRowTexts::Row::AppendCells(int colCount, char separator, bool separatorAfterLast,
                                    std::string& out) const {
    // The line writer covers all the walk's columns, so it serves only a colCount equal to
    // fields_.size(); when it fails, the ways below write the row.
    if (cells_ && line_ && static_cast<std::size_t>(colCount) == fields_.size() &&
        AppendLine(*line_, *cells_, separator, separatorAfterLast, out))
        return;
    // Slot 0 is skipped: colCount 4 passes the three fields 1 to 3.
    if (cells_ && colCount > 1 && static_cast<std::size_t>(colCount) <= fields_.size()) {
        cells_->AppendFields(std::span(fields_).subspan(1, static_cast<std::size_t>(colCount - 1)), separator,
                             separatorAfterLast, out);
        return;
    }
    for (int col = 1; col < colCount; ++col) {
        if (col > 1) out += separator;
        Append(col, out);
    }
    if (separatorAfterLast && colCount > 1) out += separator;
}

GridRowTexts::Walk GridRowTexts::Plan(int first, int last, int colCount) const {
    // The rows the view walks: its displayed rows within first to last; the others come cell by cell.
    Walk walk;
    // This walk is empty and starts past last, so without a view the callers' first loop takes all
    // the rows.
    walk.first = last + 1;
    walk.last = last;
    if (view_) {
        // Rows 0 to 9 with a displayed row count of 8 give a walk of 1 to 7, leaving row 0 before
        // it and rows 8 and 9 after it. Row 0 alone gives 1 to 0, an empty walk.
        walk.first = std::max(first, 1);
        walk.last = std::min(last, view_->GetDisplayedRowCount() - 1);
        walk.fields.assign(static_cast<std::size_t>(std::max(colCount, 1)), RowCells::kNoText);
        for (int col = 1; col < colCount; ++col)
            walk.fields[static_cast<std::size_t>(col)] = view_->ScreenField(col);
        if (colCount > 1 && walk.first <= walk.last)
            walk.line = view_->NewRowLine(std::span(walk.fields).subspan(1));
    }
    return walk;
}

void GridRowTexts::ForEach(int first, int last, int colCount,
                           const std::function<void(const Row&)>& visit) const {
    const Walk walk = Plan(first, last, colCount);
    int row = first;
    for (; row <= last && row < walk.first; ++row) visit(Row(text_, row, nullptr, walk.fields, nullptr));
    if (walk.first <= walk.last) {
        view_->WalkRows(
            static_cast<unsigned>(walk.first), static_cast<unsigned>(walk.last), false,
            [&](const RowCells& cells) {
                visit(Row(text_, static_cast<int>(cells.Number()), &cells, walk.fields, walk.line.get()));
                return true;
            });
        row = walk.last + 1;
    }
    for (; row <= last; ++row) visit(Row(text_, row, nullptr, walk.fields, nullptr));
}

void GridRowTexts::AppendLines(int first, int last, int colCount, char separator, bool separatorAfterLast,
                               char lineEnd, bool lineEndAfterLast, std::string& out) const {
    const Walk walk = Plan(first, last, colCount);
    const auto append = [&](const Row& row) {
        // Comparing with first puts a line end before each row but the first, whichever loop the
        // row comes from.
        if (row.Number() > first) out += lineEnd;
        row.AppendCells(colCount, separator, separatorAfterLast, out);
    };
    int row = first;
    for (; row <= last && row < walk.first; ++row) append(Row(text_, row, nullptr, walk.fields, nullptr));
    if (walk.first <= walk.last) {
        view_->WalkRows(
            static_cast<unsigned>(walk.first), static_cast<unsigned>(walk.last), false,
            [&](const RowCells& cells) {
                if (walk.line && static_cast<int>(cells.Number()) > first) {
                    out += lineEnd;
                    if (AppendLine(*walk.line, cells, separator, separatorAfterLast, out)) return true;
                    // The line end is taken back because append adds it again.
                    out.pop_back();
                }
                append(Row(text_, static_cast<int>(cells.Number()), &cells, walk.fields, walk.line.get()));
                return true;
            });
        row = walk.last + 1;
    }
    for (; row <= last; ++row) append(Row(text_, row, nullptr, walk.fields, nullptr));
    if (lineEndAfterLast && first <= last) out += lineEnd;
}
