// What a screen reader finds through the accessibility interfaces: a combo box named by what it is
// for and valued by its choice, and a popup menu in the tree under the application while it is open.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>
#include <string>
#include <vector>

#include "guisupport/ActiveWindow.h"
#include "guisupport/Keyboard.h"
#include "toolkit/ComboBox.h"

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

}  // namespace
