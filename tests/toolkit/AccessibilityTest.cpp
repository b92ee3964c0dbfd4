// What a screen reader finds through the accessibility interfaces: a combo box named by what it is
// for and valued by its choice, a popup menu in the tree under the application while it is open, an
// error label as an alert told as it shows, a calendar's parts by their purpose and its days by
// their dates under the names of the weekdays, and a dialog's grid's cells by column and row.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>
#include <string>
#include <vector>

#include "guisupport/ActiveWindow.h"
#include "guisupport/Announcements.h"
#include "guisupport/Keyboard.h"
#include "toolkit/AlertLabel.h"
#include "toolkit/ComboBox.h"
#include "toolkit/DrawGrid.h"
#include "toolkit/MonthCalendar.h"

namespace {

std::string Said(QAccessibleInterface* reader, QAccessible::Text text = QAccessible::Name) {
    return reader ? reader->text(text).toStdString() : std::string("(none)");
}

std::string Said(QObject* object, QAccessible::Text text = QAccessible::Name) {
    return Said(QAccessible::queryAccessibleInterface(object), text);
}

// The top-level children of the application, by role and name.
std::vector<std::string> Application() {
    std::vector<std::string> children;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        EXPECT_EQ(root->indexOfChild(child), i);
        children.push_back(std::to_string(int(child->role())) + " " + Said(child));
    }
    return children;
}

// A combo box is named by its label, or by the name the program gives it, never by its choice;
// that is its value: the chosen item, or what is typed in a box that takes typed text. Its list
// (and its edit) are its children, its action opens the list.
TEST(Accessibility, AComboBoxIsNamedByItsPurposeAndValuedByItsChoice) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Call Put &Code"), &window);
    auto* callPut = new ComboBox(&window, "CallPut");
    label->setBuddy(callPut);
    callPut->AddItems({"None", "Call", "Put"});
    callPut->SetItemIndex(1);
    auto* named = new ComboBox(&window, "Named");
    named->setAccessibleName(QStringLiteral("Operator"));
    named->AddItems({"<", ">"});
    named->SetItemIndex(0);
    auto* typed = new ComboBox(&window, "Typed", ComboBox::Style::DropDown);
    typed->setAccessibleName(QStringLiteral("Host"));
    typed->AddItems({"alpha", "beta"});
    typed->SetText("gamma");
    for (QWidget* w : std::vector<QWidget*>{label, callPut, named, typed}) layout->addWidget(w);
    Activate(&window);

    EXPECT_EQ(Said(callPut), "Call Put Code");
    EXPECT_EQ(Said(callPut, QAccessible::Value), "Call");
    EXPECT_EQ(Said(named), "Operator");
    EXPECT_EQ(Said(named, QAccessible::Value), "<");
    EXPECT_EQ(Said(typed), "Host");
    EXPECT_EQ(Said(typed, QAccessible::Value), "gamma");

    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(callPut);
    EXPECT_EQ(box->role(), QAccessible::ComboBox);
    ASSERT_EQ(box->childCount(), 1);
    EXPECT_EQ(box->child(0)->object(), callPut->view());
    EXPECT_EQ(box->indexOfChild(box->child(0)), 0);
    QAccessibleInterface* typing = QAccessible::queryAccessibleInterface(typed);
    ASSERT_EQ(typing->childCount(), 2);
    EXPECT_EQ(typing->child(1)->object(), typed->lineEdit());
    EXPECT_TRUE(typing->state().editable);

    QAccessibleActionInterface* actions = box->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_FALSE(box->state().expanded);
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(callPut->view()->isVisible());
    EXPECT_TRUE(box->state().expanded);
    callPut->hidePopup();
}

// A popup menu stands under the application beside the windows while it is open, its items its
// children, and has the keys; closed, it is gone from there.
TEST(Accessibility, AnOpenPopupMenuIsInTheTreeWithItsItems) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Grid"));
    Activate(&window);
    const std::vector<std::string> before = Application();
    QMenu menu(&window);
    menu.addAction(QStringLiteral("Sor&t"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("&Search..."));
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; }));

    std::vector<std::string> open = before;
    open.push_back(std::to_string(int(QAccessible::PopupMenu)) + " ");
    EXPECT_EQ(Application(), open);
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(qApp);
    EXPECT_EQ(root->role(), QAccessible::Application);
    QAccessibleInterface* popup = root->focusChild();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->object(), &menu);
    std::vector<std::string> items;
    for (int i = 0; i < popup->childCount(); ++i) items.push_back(Said(popup->child(i)));
    EXPECT_EQ(items, (std::vector<std::string>{"Sort", "", "Search..."}));

    PlatformKey(menu.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(Application(), before);
}

// An error label is an alert named by the error it shows; each error shown is told as it shows (a
// new name and an alert), the same one again too; a label emptied raises no alert.
TEST(Accessibility, AnErrorLabelIsAnAlertToldAsItShows) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new AlertLabel(&window, "ErrorLabel");
    layout->addWidget(label);
    Activate(&window);
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(label);
    EXPECT_EQ(heard->role(), QAccessible::AlertMessage);
    Announcements announcements;
    label->SetText("The account does not exist");
    EXPECT_EQ(Said(heard), "The account does not exist");
    EXPECT_EQ(announcements.Of(label),
              (std::vector<QAccessible::Event>{QAccessible::NameChanged, QAccessible::Alert}));
    announcements.Clear();
    label->Clear();
    EXPECT_EQ(Said(heard), "");
    EXPECT_EQ(announcements.Count(label, QAccessible::Alert), 0);
    label->SetText(std::string("The account does not exist"));
    EXPECT_EQ(announcements.Count(label, QAccessible::Alert), 1);
    ASSERT_FALSE(announcements.Of(label).empty());
    EXPECT_EQ(announcements.Of(label).back(), QAccessible::Alert);
}

// A calendar's arrows and buttons say what they are for, the month and year buttons what they
// show as their description; its days are a table headed by the names of the weekdays, each day
// named by its date (those of the months before and after included), and the day the arrow keys
// move to is the one a screen reader is told has the focus.
TEST(Accessibility, ACalendarNamesItsPartsAndItsDaysByTheirDatesUnderTheirWeekdays) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* calendar = new MonthCalendar(&window, "Calendar");
    layout->addWidget(calendar);
    calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->SetDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    calendar->SetDate(QDate(2024, 6, 14));
    Activate(&window);
    const auto part = [&](const char* name, QAccessible::Text text = QAccessible::Name) {
        return Said(calendar->findChild<QWidget*>(QString::fromLatin1(name)), text);
    };
    EXPECT_EQ(part("qt_calendar_prevmonth"), "Previous month");
    EXPECT_EQ(part("qt_calendar_nextmonth"), "Next month");
    EXPECT_EQ(part("qt_calendar_monthbutton"), "Month");
    EXPECT_EQ(part("qt_calendar_monthbutton", QAccessible::Description), "June");
    EXPECT_EQ(part("qt_calendar_yearbutton"), "Year");
    EXPECT_EQ(part("qt_calendar_yearbutton", QAccessible::Description), "2024");

    auto* view = calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    QAccessibleInterface* days = QAccessible::queryAccessibleInterface(view);
    EXPECT_EQ(days->role(), QAccessible::Table);
    EXPECT_EQ(Said(days), "Days");
    EXPECT_EQ(Said(days, QAccessible::Description), "June 2024");
    QAccessibleTableInterface* table = days->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columnCount(), 7);
    std::vector<std::string> headers;
    for (int column = 0; column < 7; ++column) {
        QAccessibleInterface* header = days->child(column + 1);
        EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
        headers.push_back(Said(header));
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                                 "Saturday", "Sunday"}));
    EXPECT_EQ(table->columnDescription(4).toStdString(), "Friday");
    // The first row shows the names of the days; then six weeks, from the end of May to July.
    EXPECT_EQ(Said(table->cellAt(0, 2)), "Wednesday");
    EXPECT_EQ(Said(table->cellAt(1, 0)), "Monday, 27 May 2024");
    EXPECT_EQ(Said(table->cellAt(2, 5)), "Saturday, 8 June 2024");
    EXPECT_EQ(Said(table->cellAt(6, 6)), "Sunday, 7 July 2024");

    view->setFocus();
    PlatformKey(window.windowHandle(), Qt::Key_Right);
    QAccessibleInterface* focused = days->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(Said(focused), "Saturday, 15 June 2024");
    EXPECT_TRUE(focused->state().focused);
    EXPECT_TRUE(focused->state().selected);
    QAccessibleTableCellInterface* cell = focused->tableCellInterface();
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->columnHeaderCells().size(), 1);
    EXPECT_EQ(Said(cell->columnHeaderCells().front()), "Saturday");
    // The focus news of the grid name the day by the index the table gives it.
    const QModelIndex current = view->currentIndex();
    EXPECT_EQ(days->indexOfChild(focused), (current.row() + 1) * 8 + current.column() + 1);
    EXPECT_EQ(days->child(days->indexOfChild(focused)), focused);
}

// The cells of a dialog's grid are named by their column (what the fixed row shows, else its
// number) and their row (what the fixed column shows, else its number), and described by what they
// show; its hidden headers are named the same way.
TEST(Accessibility, ADialogsGridNamesItsCellsByColumnAndRow) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new DrawGrid(&window, "Grid");
    layout->addWidget(grid);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->onCellText = [](int col, int row) {
        if (row == 0) return col == 0 ? std::string() : "Price " + std::to_string(col);
        return col == 0 ? std::string() : std::to_string(row * 10 + col);
    };
    Activate(&window);
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Said(table->cellAt(2, 1)), "Price 1, row 2");
    EXPECT_EQ(Said(table->cellAt(2, 1), QAccessible::Description), "21");
    EXPECT_EQ(Said(table->cellAt(0, 2)), "Price 2, headings");
    EXPECT_EQ(Said(table->cellAt(1, 0)), "row headings, row 1");
    EXPECT_EQ(table->columnDescription(2).toStdString(), "Price 2");
    EXPECT_EQ(table->rowDescription(1).toStdString(), "row 1");
    // Without fixed cells, by their numbers.
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    EXPECT_EQ(Said(table->cellAt(0, 2)), "column 3, row 1");
}

}  // namespace
