// The user's input while it is held (the session's pump runs): what a pass then handles, the keys
// kept and handed on afterwards or dropped for a modal window, the mouse dropped, a close asked for
// (by the window or by its typed File, Exit) carried out after the hold and after any modal window,
// and a window that steps aside while a modal one runs. Input goes through the window system's
// queue, as typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <vector>

#include "guisupport/ModalResponder.h"
#include "guisupport/WindowSystem.h"
#include "toolkit/ModalStack.h"
#include "toolkit/QtUiHost.h"
#include "toolkit/TypedKeyPath.h"
#include "toolkit/UserInputHold.h"

namespace {

using Key = TypedKeyPath::Key;
constexpr unsigned kAlt = Qt::AltModifier;
constexpr unsigned kShift = Qt::ShiftModifier;
constexpr unsigned kCtrl = Qt::ControlModifier;

TEST(TypedKeyPath, KnowsFileExitByItsMnemonicsAndByItsShortcut) {
    struct Case {
        const char* name;
        std::vector<Key> typed;
        bool closes;
    } cases[] = {
        {"mnemonics", {{Qt::Key_F, kAlt}, {Qt::Key_X, 0}}, true},
        {"the item's with Shift or Alt", {{Qt::Key_F, kAlt}, {Qt::Key_X, kShift | kAlt}}, true},
        {"after other keys", {{Qt::Key_A, 0}, {Qt::Key_F, kAlt}, {Qt::Key_X, 0}}, true},
        {"the shortcut", {{Qt::Key_Q, kCtrl}}, true},
        {"the menu's without Alt", {{Qt::Key_F, 0}, {Qt::Key_X, 0}}, false},
        {"the item's with Ctrl", {{Qt::Key_F, kAlt}, {Qt::Key_X, kCtrl}}, false},
        {"a key between", {{Qt::Key_F, kAlt}, {Qt::Key_Escape, 0}, {Qt::Key_X, 0}}, false},
        {"another item", {{Qt::Key_F, kAlt}, {Qt::Key_L, 0}}, false},
        {"the item's alone", {{Qt::Key_X, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypedKeyPath path(kAlt | kShift);
        path.AddPath({{Qt::Key_F, kAlt}, {Qt::Key_X, 0}});
        path.AddPath({{Qt::Key_Q, kCtrl}});
        bool closes = false;
        for (const Key& key : c.typed) closes = path.Press(key);
        EXPECT_EQ(closes, c.closes);
    }
}

// A window whose close asked while the input is held waits, as the main window's does.
class Window : public QLineEdit {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (UserInputHold::IsHeld()) {
            UserInputHold::RequestClose(this);
            event->ignore();
            return;
        }
        ++closes;
        QLineEdit::closeEvent(event);
    }
};

struct UserInputHoldTest : ::testing::Test {
    void SetUp() override {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.setFocus();
    }
    // Passes as the program runs them, until `done` answers true (or a while has passed).
    bool PassUntil(const std::function<bool()>& done) {
        return QTest::qWaitFor([&] {
            host.ProcessMessages();
            return done();
        });
    }
    QtUiHost host;
    Window window;
};

// A pass made while the input is held runs no timer: what the timers start (a grid's refresh, a
// scheduled export) waits for the hold's end.
TEST_F(UserInputHoldTest, APassWhileHeldRunsNoTimer) {
    bool fired = false;
    {
        const UserInputHold held;
        QTimer::singleShot(1, [&] { fired = true; });
        QTest::qSleep(20);
        host.ProcessMessages();
        host.ProcessMessages();
        EXPECT_FALSE(fired);
    }
    EXPECT_TRUE(PassUntil([&] { return fired; }));
}

// The mouse's input at a held window is dropped; its keys are handed on after the hold, in order.
TEST_F(UserInputHoldTest, KeysWaitForTheHoldAndTheMouseIsDropped) {
    QPushButton button("Go");
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    // The keys go to the window that has the keyboard when they are handed on.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    {
        const UserInputHold held;
        QueueClick(button.windowHandle(), QPointF(button.rect().center()));
        QueueKey(window.windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
        QueueKey(window.windowHandle(), Qt::Key_B, Qt::NoModifier, "b");
        host.ProcessMessages();
        EXPECT_EQ(window.text(), "");
    }
    EXPECT_TRUE(PassUntil([&] { return window.text() == "ab"; })) << window.text().toStdString();
    EXPECT_EQ(clicks, 0);
}

// Keys typed at a held window before a modal window shows are dropped: the box takes none of them,
// only its own, and nothing is handed on after the hold.
TEST_F(UserInputHoldTest, KeysTypedBeforeAModalWindowAreDropped) {
    {
        const UserInputHold held;
        QueueKey(window.windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
        QueueKey(window.windowHandle(), Qt::Key_Return);
        host.ProcessMessages();
        QueueKey(window.windowHandle(), Qt::Key_B, Qt::NoModifier, "b");
        // The box's own key, typed once it is up.
        ModalResponder responder([](QWidget* modal) { QueueKey(modal->windowHandle(), Qt::Key_Escape); });
        EXPECT_EQ(host.MessageBox(&window, "Go on?", "Question", BoxIcon::Question, BoxButtons::OkCancel),
                  mrCancel);
    }
    QTest::qWait(50);
    host.ProcessMessages();
    EXPECT_EQ(window.text(), "");
}

// A close asked while held, by the window system or by File, Exit typed, is carried out once the
// hold has gone and the box shown meanwhile has been answered; the keys kept go with it.
TEST_F(UserInputHoldTest, ACloseWaitsForTheHoldAndForTheBoxShownMeanwhile) {
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "File, Exit typed" : "the window system's close");
        window.show();
        UserInputHold::SetCloseKeys(&window, {{{Qt::Key_F, kAlt}, {Qt::Key_X, 0}}});
        window.closes = 0;
        {
            const UserInputHold held;
            QueueKey(window.windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
            if (typed) {
                QueueKey(window.windowHandle(), Qt::Key_F, Qt::AltModifier);
                QueueKey(window.windowHandle(), Qt::Key_X, Qt::NoModifier, "x");
            } else {
                QueueClose(window.windowHandle());
            }
            host.ProcessMessages();
            EXPECT_TRUE(UserInputHold::IsCloseRequested());
            ModalResponder responder([](QWidget* modal) { QueueKey(modal->windowHandle(), Qt::Key_Return); });
            EXPECT_EQ(host.MessageBox(&window, "Notice", "Status", BoxIcon::Error, BoxButtons::Ok), mrOk);
            host.ProcessMessages();
            EXPECT_EQ(window.closes, 0);
        }
        EXPECT_TRUE(PassUntil([&] { return window.closes == 1; }));
        EXPECT_FALSE(UserInputHold::IsCloseRequested());
        QTest::qWait(50);
        host.ProcessMessages();
        EXPECT_EQ(window.closes, 1);
        EXPECT_EQ(window.text(), "");
    }
    UserInputHold::SetCloseKeys(nullptr, {});
}

// A close asked while held waits for a box shown after the hold (a lost connection's, say): it is
// carried out once the box is answered.
TEST_F(UserInputHoldTest, ACloseWaitsForABoxShownAfterTheHold) {
    {
        const UserInputHold held;
        QueueClose(window.windowHandle());
        host.ProcessMessages();
    }
    int closesInBox = -1;
    ModalResponder responder([&](QWidget* modal) {
        QTest::qWait(50);
        closesInBox = window.closes;
        QueueKey(modal->windowHandle(), Qt::Key_Return);
    });
    EXPECT_EQ(host.MessageBox(&window, "Lost", "Status", BoxIcon::Error, BoxButtons::Ok), mrOk);
    EXPECT_EQ(closesInBox, 0);
    EXPECT_TRUE(PassUntil([&] { return window.closes == 1; }));
}

// A window that steps aside is hidden while a modal window runs, and back once none does.
TEST_F(UserInputHoldTest, AWindowThatStepsAsideMakesWayForTheModalWindows) {
    QWidget onTop(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    onTop.show();
    ModalStack::StepAside(&onTop);
    bool hiddenInBox = false;
    ModalResponder responder([&](QWidget* modal) {
        hiddenInBox = !onTop.isVisible();
        QueueKey(modal->windowHandle(), Qt::Key_Return);
    });
    EXPECT_EQ(host.MessageBox(&window, "Notice", "Status", BoxIcon::Error, BoxButtons::Ok), mrOk);
    EXPECT_TRUE(hiddenInBox);
    EXPECT_TRUE(onTop.isVisible());
}

// A popup menu open when the hold begins closes at its first pass: what the user does at it then
// (its item's mnemonic, a click on the item) runs nothing, neither during the hold nor after it.
TEST_F(UserInputHoldTest, APopupMenuOpenWhenTheHoldBeginsIsClosedAndRunsNothing) {
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "a click on the item" : "the item's mnemonic");
        window.clear();
        QMenu menu(&window);
        int runs = 0;
        QAction* item = menu.addAction("&Logout");
        QObject::connect(item, &QAction::triggered, [&] { ++runs; });
        menu.popup(window.mapToGlobal(QPoint()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        {
            const UserInputHold held;
            if (click)
                QueueClick(menu.windowHandle(), QPointF(menu.actionGeometry(item).center()));
            else
                QueueKey(menu.windowHandle(), Qt::Key_L, Qt::NoModifier, "l");
            // Typed at the window after it: it tells when what came before has been handled.
            QueueKey(window.windowHandle(), Qt::Key_Z, Qt::NoModifier, "z");
            host.ProcessMessages();
            host.ProcessMessages();
            EXPECT_FALSE(menu.isVisible());
            EXPECT_EQ(runs, 0);
        }
        EXPECT_TRUE(PassUntil([&] { return window.text() == "z"; })) << window.text().toStdString();
        EXPECT_EQ(runs, 0);
        EXPECT_FALSE(menu.isVisible());
    }
}

}  // namespace
