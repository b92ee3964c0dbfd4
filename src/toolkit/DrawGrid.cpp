/*
 * Paints a table's cells through one drawing routine and names them for a screen reader. To paint,
 * the view calls the delegate, which passes the cell's rectangle and a canvas to DrawCell. For a
 * name, Qt asks an item or hidden header for its data, and that asks the grid, which works out the
 * answer from the current texts and fixed counts. This needs an item in the cell, so inserted rows
 * and columns are filled with items as they arrive.
 */
#include "toolkit/DrawGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "toolkit/QtCanvas.h"
#include "toolkit/QtText.h"

namespace {

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(DrawGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QRect r = option.rect;
        // The right and bottom edges are one past the last pixel: a cell at left 10, 50 wide,
        // gives 60, where QRect::right() would give 59.
        CanvasRect rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        // Keeps one cell's pen, brush and font from carrying over into the next, as the view
        // paints them all with the same painter.
        painter->save();
        QtCanvas canvas(*painter);
        grid_->DrawCell(index.column(), index.row(), rect, canvas);
        painter->restore();
    }

private:
    DrawGrid* grid_;
};

// A cell's item: its text as set, and its name and description for a screen reader as the grid
// gives them when asked.
class DrawGridItem : public QTableWidgetItem {
public:
    explicit DrawGridItem(const DrawGrid* grid) : grid_(grid) {}
    QTableWidgetItem* clone() const override { return new DrawGridItem(*this); }
    QVariant data(int role) const override {
        // An item outside a table, such as the prototype, has row -1 and falls through to the base
        // class. The text role does too, so Cell can read text() from within CellText without
        // coming back here.
        if (role == Qt::AccessibleTextRole && row() >= 0) return ToQt(grid_->CellName(column(), row()));
        if (role == Qt::AccessibleDescriptionRole && row() >= 0)
            return ToQt(grid_->CellText(column(), row()));
        return QTableWidgetItem::data(role);
    }

private:
    const DrawGrid* grid_;
};

// The hidden header of a column or a row, named as the grid names its cells' column or row.
class DrawGridHeader : public QTableWidgetItem {
public:
    DrawGridHeader(const DrawGrid* grid, Qt::Orientation orientation, int section)
        : grid_(grid), orientation_(orientation), section_(section) {}
    QTableWidgetItem* clone() const override { return new DrawGridHeader(*this); }
    QVariant data(int role) const override {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return QTableWidgetItem::data(role);
        return ToQt(orientation_ == Qt::Horizontal ? grid_->ColumnName(section_) : grid_->RowName(section_));
    }

private:
    const DrawGrid* grid_;
    Qt::Orientation orientation_;
    // Stored at creation, since row() and column() find cells, not headers.
    int section_;
};

}  // namespace

DrawGrid::DrawGrid(QWidget* parent, const char* name) : QTableWidget(parent) {
    if (name) setObjectName(QString::fromLatin1(name));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The view does not own its delegate; the grid is its parent and deletes it.
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    // Must precede the connections' first use: FillItems and SetCell clone this prototype, which
    // the table owns.
    setItemPrototype(new DrawGridItem(this));
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { FillItems(); });
    connect(model(), &QAbstractItemModel::columnsInserted, this, [this] { FillItems(); });
}

// Fills gaps and leaves existing items alone, so texts already set survive when the grid grows.
void DrawGrid::FillItems() {
    for (int row = 0; row < rowCount(); ++row) {
        if (!verticalHeaderItem(row)) setVerticalHeaderItem(row, new DrawGridHeader(this, Qt::Vertical, row));
        for (int col = 0; col < columnCount(); ++col)
            if (!item(row, col)) setItem(row, col, itemPrototype()->clone());
    }
    for (int col = 0; col < columnCount(); ++col)
        if (!horizontalHeaderItem(col))
            setHorizontalHeaderItem(col, new DrawGridHeader(this, Qt::Horizontal, col));
}

std::string DrawGrid::Cell(int col, int row) const {
    const QTableWidgetItem* i = item(row, col);
    return i ? FromQt(i->text()) : std::string();
}

void DrawGrid::SetCell(int col, int row, const std::string& text) {
    QTableWidgetItem* i = item(row, col);
    if (!i) {
        i = itemPrototype()->clone();
        setItem(row, col, i);
    }
    i->setText(ToQt(text));
}

std::string DrawGrid::CellText(int col, int row) const {
    return onCellText ? onCellText(col, row) : Cell(col, row);
}

std::string DrawGrid::ColumnName(int col) const {
    // The heading comes from row 0 even when several rows are fixed. If it is empty, the number
    // counts from the first column that is not fixed: with two fixed columns, column index 3 is
    // "column 2".
    const std::string heading = fixedRows_ > 0 ? CellText(col, 0) : std::string();
    if (!heading.empty()) return heading;
    return col < fixedCols_ ? "row headings" : "column " + std::to_string(col - fixedCols_ + 1);
}

std::string DrawGrid::RowName(int row) const {
    const std::string heading = fixedCols_ > 0 ? CellText(0, row) : std::string();
    if (!heading.empty()) return heading;
    return row < fixedRows_ ? "headings" : "row " + std::to_string(row - fixedRows_ + 1);
}

std::string DrawGrid::CellName(int col, int row) const {
    return ColumnName(col) + ", " + RowName(row);
}

void DrawGrid::DrawCell(int col, int row, const CanvasRect& rect, Canvas& canvas) const {
    // The handler replaces the default painting entirely, background included, and is called for
    // fixed cells as well.
    if (onDrawCell) {
        onDrawCell(col, row, rect, canvas);
        return;
    }
    bool fixed = row < fixedRows_ || col < fixedCols_;
    canvas.SetBrushColor(fixed ? clBtnFace : clWindow);
    canvas.FillRect(rect);
    canvas.SetFontColor(clWindowText);
    canvas.TextRect(rect, rect.left + 2, rect.top + 2, Cell(col, row));
}

void DrawGrid::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab leaves the grid as Tab does, as for any control of a dialog that takes Tab itself.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((mods & Qt::ControlModifier) && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        // Shift+Tab may arrive as Backtab or as Tab with Shift, so either one means backwards.
        const bool back = event->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        focusNextPrevChild(!back);
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}
