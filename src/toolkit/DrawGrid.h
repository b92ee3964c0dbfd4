#pragma once
// String and draw grid: ColCount x RowCount cells, of which the first FixedRows rows and
// FixedCols columns are the fixed (title) cells; each cell may hold a text. With an owner-draw
// handler every cell is painted by it (column, row, rectangle, canvas); otherwise cells show
// their text, fixed cells on the button face. Columns may be moved and sized by the user.
// A grid of a dialog: the arrow keys move within it, Tab and Shift+Tab (and Ctrl+Tab and
// Ctrl+Shift+Tab) leave it for the dialog's next or previous control. A screen reader hears each
// cell named by its column and its row ("Price, row 2"): the text its column shows in the fixed
// row, else "column N", and the text its row shows in the fixed column, else "row N" (counted from
// the first row that is not fixed; the fixed rows are "headings"), with the text the cell shows as
// its description; owner-drawn cells tell it through onCellText. The grid's hidden headers are
// named the same way.
#include <QTableWidget>
#include <functional>
#include <string>

#include "toolkit/Canvas.h"

class DrawGrid : public QTableWidget {
public:
    explicit DrawGrid(QWidget* parent = nullptr, const char* name = nullptr);

    void SetColCount(int count) { setColumnCount(count); }
    int ColCount() const { return columnCount(); }
    void SetRowCount(int count) { setRowCount(count); }
    int RowCount() const { return rowCount(); }
    void SetFixedRows(int rows) { fixedRows_ = rows; }
    int FixedRows() const { return fixedRows_; }
    void SetFixedCols(int cols) { fixedCols_ = cols; }
    int FixedCols() const { return fixedCols_; }

    std::string Cell(int col, int row) const;
    void SetCell(int col, int row, const std::string& text);
    int Col() const { return currentColumn(); }
    int Row() const { return currentRow(); }
    // Draws one cell into the canvas as the grid would.
    void DrawCell(int col, int row, const CanvasRect& rect, Canvas& canvas) const;
    // What the cell shows, as a screen reader hears it: onCellText's, else the cell's own text.
    std::string CellText(int col, int row) const;
    // The names of a column, of a row, and of a cell (its column's and its row's) for a screen reader.
    std::string ColumnName(int col) const;
    std::string RowName(int row) const;
    std::string CellName(int col, int row) const;

    std::function<void(int col, int row, const CanvasRect& rect, Canvas& canvas)> onDrawCell;
    std::function<std::string(int col, int row)> onCellText;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Every cell holds an item, which answers a screen reader for it.
    void FillItems();

    int fixedRows_ = 1;
    int fixedCols_ = 1;
};
