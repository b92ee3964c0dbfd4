/*
 * Presents the day grid of a calendar widget as an accessible table whose cells are named by full
 * dates instead of bare day numbers. The factory recognises the grid; AccessibleCalendarDays then
 * makes a cell when its place is first asked for, registers it with Qt and keeps its id in cells_.
 * A cell holds just its view, row and column, and for its name goes back through its parent to
 * DateAt and DayName, which work from the month and the settings of the calendar. Lookups by
 * position share one numbering, given by Index and undone in child.
 */
#include "toolkit/AccessibleCalendarDays.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLocale>
#include <QPointer>
#include <QTableView>
#include <QWindow>

namespace {

// The grid's class is private to Qt, so it is known by its name and handled as the QTableView it
// derives from. The parent must be a QCalendarWidget, since the dates are worked out from it; null
// leaves the object to Qt's other factories.
QAccessibleInterface* CalendarDaysInterface(const QString& className, QObject* object) {
    if (className != QLatin1String("QCalendarView")) return nullptr;
    auto* view = qobject_cast<QTableView*>(object);
    return view && qobject_cast<QCalendarWidget*>(view->parentWidget()) ? new AccessibleCalendarDays(view)
                                                                        : nullptr;
}

// One place of the grid: a day (or a day's name, or a week's number) at a row and a column of the
// model, or a header (row or column -1), or the corner above the row headers.
class CalendarDayCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CalendarDayCell(QTableView* view, int row, int column) : view_(view), row_(row), column_(column) {}

    // Only the upper bounds are tested, because -1 stands for a header. A cell turns invalid when
    // its view is gone or the model has shrunk below its place.
    bool isValid() const override {
        return view_ && view_->model() && row_ < view_->model()->rowCount() &&
               column_ < view_->model()->columnCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

    // Only the name is answered. A day gives its long date in the view's locale. DateAt gives no
    // date for the row of day names or the column of week numbers: there DayName supplies the full
    // name of the day, and where that is empty too, as for a week number, the model's own text is
    // used.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return {};
        const AccessibleCalendarDays* days = Days();
        if (!days) return {};
        if (row_ < 0) return column_ < 0 ? QString() : days->DayName(column_);
        if (column_ < 0) return {};
        const QDate date = days->DateAt(row_, column_);
        if (date.isValid()) return view_->locale().toString(date, QLocale::LongFormat);
        // The row of day names, or a week's number.
        const QString name = days->DayName(column_);
        return name.isEmpty() ? view_->model()->index(row_, column_).data().toString() : name;
    }

    // In screen coordinates: visualRect answers relative to the viewport, so its origin on the
    // screen is added. Headers and the corner have no rectangle.
    QRect rect() const override {
        if (!isValid() || row_ < 0 || column_ < 0) return {};
        QRect r = view_->visualRect(view_->model()->index(row_, column_));
        if (r.isNull()) return {};
        return r.translated(view_->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override {
        if (row_ < 0) return column_ < 0 ? QAccessible::Pane : QAccessible::ColumnHeader;
        return column_ < 0 ? QAccessible::RowHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        // The headers are the grid's hidden ones: the names of the days show in its first row.
        if (row_ < 0 || column_ < 0) {
            s.invisible = true;
            return s;
        }
        const QModelIndex index = view_->model()->index(row_, column_);
        const QRect shown(view_->viewport()->mapToGlobal(QPoint(0, 0)), view_->viewport()->size());
        // Both rectangles are in screen coordinates, so a cell scrolled wholly out of the viewport
        // counts as invisible.
        s.invisible = !view_->isVisible() || !shown.intersects(rect());
        s.selected = view_->selectionModel() && view_->selectionModel()->isSelected(index);
        s.focused = view_->currentIndex() == index;
        const Qt::ItemFlags flags = index.flags();
        s.selectable = s.focusable = (flags & Qt::ItemIsSelectable) != 0;
        s.disabled = (flags & Qt::ItemIsEnabled) == 0;
        return s;
    }

    // The cast to the table cell base is needed before the pointer becomes void*: with two base
    // classes that base may lie at another address than the object itself.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                       : nullptr;
    }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        const AccessibleCalendarDays* days = Days();
        if (!days || row_ < 0 || column_ < 0) return {};
        return {days->child(column_ + 1)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        const AccessibleCalendarDays* days = Days();
        if (!days || row_ < 0 || column_ < 0) return {};
        // The row header stands first in its row of the numbering. With 7 columns, the header of
        // row 2 is child (2 + 1) * 8 = 24, which child turns back into row 2, column -1.
        return {days->child((row_ + 1) * (days->columnCount() + 1))};
    }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    int Row() const { return row_; }
    int Column() const { return column_; }

private:
    const AccessibleCalendarDays* Days() const {
        return dynamic_cast<const AccessibleCalendarDays*>(parent());
    }

    // Becomes null when the view is destroyed, so a cell that outlives it can tell and answers as
    // invalid.
    QPointer<QTableView> view_;
    int row_;
    int column_;
};

QCalendarWidget* CalendarOf(const QTableView* view) {
    return qobject_cast<QCalendarWidget*>(view->parentWidget());
}

}  // namespace

void AccessibleCalendarDays::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(CalendarDaysInterface);
}

AccessibleCalendarDays::AccessibleCalendarDays(QTableView* view)
    : QAccessibleWidget(view, QAccessible::Table) {}

// The cells have no QObject whose end would remove them from Qt's registry, so they are deleted
// here by the ids kept at registration.
AccessibleCalendarDays::~AccessibleCalendarDays() {
    for (const auto& [index, id] : cells_) QAccessible::deleteAccessibleInterface(id);
}

QTableView* AccessibleCalendarDays::View() const {
    return static_cast<QTableView*>(widget());
}

void* AccessibleCalendarDays::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int AccessibleCalendarDays::rowCount() const {
    return View()->model() ? View()->model()->rowCount() : 0;
}

int AccessibleCalendarDays::columnCount() const {
    return View()->model() ? View()->model()->columnCount() : 0;
}

// Numbers the places row by row, with the column headers as row -1 and the row headers as column
// -1. With 7 columns each row takes 8 places: the corner is 0, the column headers are 1 to 7, the
// header of row 0 is 8 and its first cell is 9.
int AccessibleCalendarDays::Index(int row, int column) const {
    return (row + 1) * (columnCount() + 1) + column + 1;
}

int AccessibleCalendarDays::childCount() const {
    return (rowCount() + 1) * (columnCount() + 1);
}

// A place yields the same interface for as long as its id stays in cells_. The division undoes
// Index: with 7 columns, child 9 gives 9 / 8 - 1 = 0 and 9 % 8 - 1 = 0, the first cell of row 0.
QAccessibleInterface* AccessibleCalendarDays::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    if (const auto found = cells_.find(index); found != cells_.end())
        return QAccessible::accessibleInterface(found->second);
    const int width = columnCount() + 1;
    auto* cell = new CalendarDayCell(View(), index / width - 1, index % width - 1);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(cell);
    cells_.emplace(index, id);
    return cell;
}

int AccessibleCalendarDays::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const CalendarDayCell*>(child);
    return cell ? Index(cell->Row(), cell->Column()) : -1;
}

// Takes a point on the screen and finds only cells of the model, not headers or the corner.
QAccessibleInterface* AccessibleCalendarDays::childAt(int x, int y) const {
    const QModelIndex index = View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(Index(index.row(), index.column())) : nullptr;
}

// The current cell counts as focused only while the view itself has the keyboard focus.
QAccessibleInterface* AccessibleCalendarDays::focusChild() const {
    const QModelIndex current = View()->currentIndex();
    return View()->hasFocus() && current.isValid() ? child(Index(current.row(), current.column())) : nullptr;
}

QAccessibleInterface* AccessibleCalendarDays::cellAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
    return child(Index(row, column));
}

int AccessibleCalendarDays::selectedCellCount() const {
    return View()->selectionModel() ? int(View()->selectionModel()->selectedIndexes().size()) : 0;
}

QList<QAccessibleInterface*> AccessibleCalendarDays::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    if (!View()->selectionModel()) return cells;
    for (const QModelIndex& index : View()->selectionModel()->selectedIndexes())
        cells.append(child(Index(index.row(), index.column())));
    return cells;
}

QString AccessibleCalendarDays::columnDescription(int column) const {
    return DayName(column);
}

QString AccessibleCalendarDays::rowDescription(int) const {
    return {};
}

QString AccessibleCalendarDays::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
            return View()->accessibleName().isEmpty() ? QStringLiteral("Days") : View()->accessibleName();
        case QAccessible::Description:
            // The month the grid shows.
            if (const QCalendarWidget* calendar = CalendarOf(View()))
                return View()->locale().standaloneMonthName(calendar->monthShown()) + u' ' +
                       QString::number(calendar->yearShown());
            return {};
        default:
            return QAccessibleWidget::text(t);
    }
}

void AccessibleCalendarDays::modelChange(QAccessibleTableModelChangeEvent* event) {
    // The cells are places of the grid, read afresh each time: only a change of the grid's size
    // moves them.
    if (event->modelChangeType() == QAccessibleTableModelChangeEvent::DataChanged) return;
    // The numbering depends on the column count, so kept cells would answer for wrong places: when
    // 7 columns become 8, child 9 changes from the first cell of row 0 to the header of that row.
    // Clearing the map makes child build them anew.
    for (const auto& [index, id] : cells_) QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
}

// Week numbers, when shown, take column 0, which then has no day name and moves the days one
// column on. Qt counts Monday as 1 and Sunday as 7: with weeks starting on Sunday and no week
// numbers, column 0 gives (7 - 1 + 0) % 7 + 1 = 7, and column 1 gives 7 % 7 + 1 = 1, Monday.
QString AccessibleCalendarDays::DayName(int column) const {
    const QCalendarWidget* calendar = CalendarOf(View());
    if (!calendar) return {};
    const int first = calendar->verticalHeaderFormat() == QCalendarWidget::ISOWeekNumbers ? 1 : 0;
    if (column < first) return {};
    const int day = (int(calendar->firstDayOfWeek()) - 1 + column - first) % 7 + 1;
    return View()->locale().dayName(day, QLocale::LongFormat);
}

// Gives an invalid date for the row of day names, the week numbers and a cell whose text is not a
// number from 1 up; text relies on this to tell days from the rest.
QDate AccessibleCalendarDays::DateAt(int row, int column) const {
    const QCalendarWidget* calendar = CalendarOf(View());
    if (!calendar || !View()->model()) return {};
    const int firstRow = calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
    const int firstColumn = calendar->verticalHeaderFormat() == QCalendarWidget::ISOWeekNumbers ? 1 : 0;
    if (row < firstRow || column < firstColumn) return {};
    bool number = false;
    const int day = View()->model()->index(row, column).data().toInt(&number);
    if (!number || day < 1) return {};
    // Six weeks show: the days of the month before fill the first ones, the days of the month
    // after the last ones.
    const QDate first(calendar->yearShown(), calendar->monthShown(), 1);
    const int week = row - firstRow;
    QDate month = first;
    // The model gives only the day's number, so the week decides its month. The month's own days
    // reach at most 14 in the first two weeks, so a 30 in week 0 belongs to the month before. From
    // week 4 on its own days are past 15, so a 3 in week 5 belongs to the month after. addMonths
    // also carries the year over, from January back to December.
    if (week <= 1 && day > 20)
        month = first.addMonths(-1);
    else if (week >= 4 && day < 15)
        month = first.addMonths(1);
    return QDate(month.year(), month.month(), day);
}
