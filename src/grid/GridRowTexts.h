#pragma once
// The texts of a grid window's rows as its tools that read many rows take them (copy, CSV export,
// print table, column values, fitting a column's width), a row at a time: grid row 0 is the title
// row, rows 1 on the displayed rows, display columns count from 1. It reads them from one of two
// sources, which give the same texts byte for byte: the window's cell texts one at a time (a cell
// text function), or, for the data rows, the view's walk over its rows (InterfaceView::WalkRows),
// which finds each row once and reads its record once for all its cells, the cell text function
// giving the rest (the title row, rows the view does not hold). Holds references only: the source
// must outlive it. One thread.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/RowLine.h"

class InterfaceView;
class RowCells;

class GridRowTexts {
public:
    using CellText = std::function<std::string(int col, int row)>;

    // Every cell through text.
    explicit GridRowTexts(CellText text) : text_(std::move(text)) {}
    // The data rows from the view's walk, display column c showing what the view's column order
    // gives it (InterfaceView::ScreenField, the texts of InterfaceView::GetCellText); every other
    // cell through text.
    GridRowTexts(CellText text, const InterfaceView& view) : text_(std::move(text)), view_(&view) {}

    // One grid row during a walk.
    class Row {
    public:
        int Number() const { return number_; }
        // Appends the text of display column col.
        void Append(int col, std::string& out) const;
        // Appends the texts of display columns 1 to colCount - 1 (no more than the walk's),
        // separator between two of them and, when separatorAfterLast, after the last one too.
        void AppendCells(int colCount, char separator, bool separatorAfterLast, std::string& out) const;

    private:
        friend class GridRowTexts;
        Row(const CellText& text, int number, const RowCells* cells, const std::vector<int>& fields,
            const RowLine* line)
            : text_(text), number_(number), cells_(cells), fields_(fields), line_(line) {}

        const CellText& text_;
        int number_;
        const RowCells* cells_;           // the view's row; null when the texts come one by one
        const std::vector<int>& fields_;  // by display column: the view's field it shows
        const RowLine* line_;             // the view's writer of the walk's whole lines, if any
    };

    // Hands visit grid rows first to last (from first <= last up), in order, for display columns
    // 1 to colCount - 1.
    void ForEach(int first, int last, int colCount, const std::function<void(const Row&)>& visit) const;
    // Appends the lines of grid rows first to last (first <= last), each line display columns 1 to
    // colCount - 1 as Row::AppendCells gives them, lineEnd between two lines and, when
    // lineEndAfterLast, after the last one too: what ForEach and AppendCells give, faster.
    void AppendLines(int first, int last, int colCount, char separator, bool separatorAfterLast, char lineEnd,
                     bool lineEndAfterLast, std::string& out) const;

private:
    // What a pass over rows first to last reads: the view's field of each display column, the
    // rows it walks (first to last; none when last is below first) and its line writer, if any.
    struct Walk {
        std::vector<int> fields;
        int first = 0;
        int last = -1;
        std::unique_ptr<RowLine> line;
    };
    Walk Plan(int first, int last, int colCount) const;

    CellText text_;
    const InterfaceView* view_ = nullptr;
};
