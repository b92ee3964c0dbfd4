// An Alt key is a command: the mnemonic or shortcut it names acts, and one that names none types
// nothing into an edit and moves no list; Ctrl+Alt (which some keyboards type characters with) and
// plain keys type as ever. Shift+F10 opens the context menu of the control that has the keyboard,
// as the Menu key does. Keys go through the platform's path, to the active window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>

#include "guisupport/Keyboard.h"
#include "guisupport/WindowSystem.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"

namespace {

// A name edit, a "&Unit" edit, a list-style combo box on "Apple" and an "O&K" button.
class KeysWindow : public QWidget {
public:
    KeysWindow() {
        resize(300, 200);
        name = new Edit(this, "NameEdit");
        name->setGeometry(10, 10, 200, 24);
        unit = new Edit(this, "UnitEdit");
        unit->setGeometry(90, 40, 120, 24);
        auto* label = new QLabel("&Unit", this);
        label->setGeometry(10, 40, 70, 24);
        label->setBuddy(unit);
        fruit = new ComboBox(this, "FruitCombo");
        fruit->setGeometry(10, 70, 120, 24);
        fruit->AddItems({"Apple", "Orange", "Pear"});
        fruit->SetItemIndex(0);
        ok = new QPushButton("O&K", this);
        ok->setGeometry(10, 110, 100, 30);
        connect(ok, &QPushButton::clicked, this, [this] { ++oks; });
    }

    Edit* name;
    Edit* unit;
    ComboBox* fruit;
    QPushButton* ok;
    int oks = 0;
};

TEST(CommandKeys, AnAltKeyActsAsItsMnemonicOrTypesNothing) {
    KeysWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
    QWindow* platform = window.windowHandle();

    window.name->setFocus();
    PlatformType(platform, "ab");
    PlatformKey(platform, Qt::Key_O, Qt::AltModifier, "o");  // names nothing
    PlatformKey(platform, Qt::Key_O, Qt::AltModifier | Qt::ShiftModifier, "O");
    PlatformKey(platform, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@");
    PlatformType(platform, "c");
    EXPECT_EQ(window.name->Text(), "ab@c");
    EXPECT_EQ(QApplication::focusWidget(), window.name);

    PlatformKey(platform, Qt::Key_U, Qt::AltModifier, "u");  // the label's mnemonic
    EXPECT_EQ(QApplication::focusWidget(), window.unit);
    EXPECT_EQ(window.unit->Text(), "");
    EXPECT_EQ(window.name->Text(), "ab@c");

    window.fruit->setFocus();
    PlatformKey(platform, Qt::Key_P, Qt::AltModifier, "p");
    EXPECT_EQ(window.fruit->Text(), "Apple");
    PlatformType(platform, "o");  // a plain letter still picks the item it starts
    EXPECT_EQ(window.fruit->Text(), "Orange");

    PlatformKey(platform, Qt::Key_K, Qt::AltModifier, "k");  // the button's mnemonic
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.oks == 1; }));
}

// Keys in an open menu are the menu's: Alt+F opens the File menu, and with Alt still held X picks
// its item "E&xit", the key coming, as the window system sends it, to the menu's window.
TEST(CommandKeys, WithAMenuOpenAnAltKeyPicksTheMenusItem) {
    KeysWindow window;
    auto* bar = new QMenuBar(&window);
    bar->setGeometry(0, 150, 300, 24);
    QMenu* file = bar->addMenu("&File");
    int exits = 0;
    QObject::connect(file->addAction("E&xit"), &QAction::triggered, [&] { ++exits; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
    window.name->setFocus();

    PlatformKey(window.windowHandle(), Qt::Key_F, Qt::AltModifier, "f");
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible() && file->windowHandle(); }));
    PlatformKey(file->windowHandle(), Qt::Key_X, Qt::AltModifier, "x");
    EXPECT_TRUE(QTest::qWaitFor([&] { return exits == 1; }));
    EXPECT_FALSE(file->isVisible());
    EXPECT_EQ(window.name->Text(), "");
}

// Shift+F10 and the Menu key open the same menu at the same place: the edit's own menu at its text
// cursor, which the keys then drive. Within an open menu Shift+F10 is the menu's; a control that
// offers no menu lets its window have the request.
TEST(CommandKeys, ShiftF10OpensTheContextMenuAsTheMenuKeyDoes) {
    KeysWindow window;
    int windowMenus = 0;
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&window, &QWidget::customContextMenuRequested, [&] { ++windowMenus; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
    QWindow* platform = window.windowHandle();
    window.name->setFocus();
    PlatformType(platform, "abc");

    const auto menuAfter = [&](const std::function<void()>& press) -> QRect {
        press();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return {};
        const QRect at = menu->geometry();
        PlatformKey(menu->windowHandle(), Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        return at;
    };
    const QRect byMenuKey = menuAfter([&] { PlatformMenuKey(platform); });
    const QRect byShiftF10 = menuAfter([&] { PlatformKey(platform, Qt::Key_F10, Qt::ShiftModifier); });
    ASSERT_FALSE(byShiftF10.isNull());
    EXPECT_EQ(byShiftF10, byMenuKey);
    const QRect cursor = window.name->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(byShiftF10.topLeft(), window.name->mapToGlobal(cursor.center()));
    EXPECT_EQ(window.name->Text(), "abc");

    // The menu's own key: Shift+F10 opens nothing more while it is up; its last item, Select All,
    // chosen by the keys, works on the edit.
    PlatformKey(platform, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    PlatformKey(menu->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    PlatformKey(menu->windowHandle(), Qt::Key_Up);
    PlatformKey(menu->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(window.name->selectedText(), QStringLiteral("abc"));

    // A button has no menu of its own: the request goes on to its window, and the button is not
    // pressed.
    window.ok->setFocus();
    PlatformKey(platform, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(windowMenus, 1);
    EXPECT_EQ(window.oks, 0);
}

}  // namespace
