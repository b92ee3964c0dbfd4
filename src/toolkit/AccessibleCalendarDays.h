#pragma once
// The day grid of a month calendar as a screen reader hears it: a table named "Days" whose column
// headers are the names of the days of the week ("Monday", in the calendar's locale) and whose
// cells are named by their dates ("Friday, 14 June 2024"), so that a user walking the days with
// the arrow keys hears the date and its weekday rather than a bare number under a header "1". The
// class library's own interface names the hidden headers by their numbers. The cells keep the
// library's numbering (a row of column headers, then each row with its row header in front), which
// the grid's own focus news use. Installed once for the day grid of every calendar of the program,
// the date pickers' drop-down calendars included.
#include <QAccessibleWidget>
#include <QDate>
#include <map>

class QTableView;

class AccessibleCalendarDays : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    static void Install();

    explicit AccessibleCalendarDays(QTableView* view);
    ~AccessibleCalendarDays() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    QTableView* View() const;
    // The date of a cell of the grid's model (row and column as the model has them); invalid for the
    // row of day names and the column of week numbers.
    QDate DateAt(int row, int column) const;
    // The long name of the weekday of a column; empty for the column of week numbers.
    QString DayName(int column) const;

private:
    // The child index of a place: row and column -1 are the headers.
    int Index(int row, int column) const;

    mutable std::map<int, QAccessible::Id> cells_;
};
