#include "grid/GridRowTexts.h"

#include <algorithm>
#include <span>

#include "store/InterfaceView.h"
#include "store/RowCells.h"

void GridRowTexts::Row::Append(int col, std::string& out) const {
    if (cells_ && col > 0 && static_cast<std::size_t>(col) < fields_.size()) {
        cells_->Append(fields_[static_cast<std::size_t>(col)], out);
    } else {
        out += text_(col, number_);
    }
}

void GridRowTexts::Row::AppendCells(int colCount, char separator, bool separatorAfterLast,
                                    std::string& out) const {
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

void GridRowTexts::ForEach(int first, int last, int colCount,
                           const std::function<void(const Row&)>& visit) const {
    // The rows the view walks: its displayed rows within first to last; the others come cell by cell.
    std::vector<int> fields;
    int walkFirst = last + 1;
    int walkLast = last;
    if (view_) {
        walkFirst = std::max(first, 1);
        walkLast = std::min(last, view_->GetDisplayedRowCount() - 1);
        fields.assign(static_cast<std::size_t>(std::max(colCount, 1)), RowCells::kNoText);
        for (int col = 1; col < colCount; ++col)
            fields[static_cast<std::size_t>(col)] = view_->ScreenField(col);
    }
    int row = first;
    for (; row <= last && row < walkFirst; ++row) visit(Row(text_, row, nullptr, fields));
    if (walkFirst <= walkLast) {
        view_->WalkRows(static_cast<unsigned>(walkFirst), static_cast<unsigned>(walkLast), false,
                        [&](const RowCells& cells) {
                            visit(Row(text_, static_cast<int>(cells.Number()), &cells, fields));
                            return true;
                        });
        row = walkLast + 1;
    }
    for (; row <= last; ++row) visit(Row(text_, row, nullptr, fields));
}
