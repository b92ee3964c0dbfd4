// The user's input while it is held (the session's pump runs): what a pass then handles, the keys
// kept and handed on afterwards in the order typed (a window that one of them opens taking the keys
// after it) or dropped for a modal window that none of them opened, the mouse dropped, a close asked
// for (by the window or by its typed File, Exit) carried out after the hold and after any modal
// window, and a window that steps aside while a modal one runs. Input goes through the window
// system's queue, as typed.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "guisupport/ModalResponder.h"
#include "guisupport/WindowSystem.h"
#include "support/TestWaits.h"
#include "toolkit/Action.h"
#include "toolkit/DialogInput.h"
#include "toolkit/Edit.h"
#include "toolkit/Form.h"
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

// A form with an edit, OK on Return and Cancel on Escape.
class EditForm : public Form {
public:
    explicit EditForm(QWidget* owner) : Form(owner) {
        resize(300, 120);
        edit = new Edit(this, "Edit");
        edit->setGeometry(10, 10, 200, 24);
        auto* ok = new QPushButton("OK", this);
        ok->setGeometry(10, 50, 80, 30);
        BindButton(ok, mrOk);
        SetDefaultButton(ok);
        auto* cancel = new QPushButton("Cancel", this);
        cancel->setGeometry(100, 50, 80, 30);
        BindButton(cancel, mrCancel);
        SetCancelButton(cancel);
    }
    Edit* edit;
};

// Whether a key press that the window system delivered reached a filter installed after the
// keeper was made.
class KeySpy : public QObject {
public:
    KeySpy() { qApp->installEventFilter(this); }
    ~KeySpy() override { qApp->removeEventFilter(this); }
    int typed = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        typed += event->type() == QEvent::KeyPress && event->spontaneous();
        return false;
    }
};

// The user, who types Escape as each box, form or menu shows (at it, or still at the window the
// keys went to), or does what `atShow` says, and closes one still up a good many passes of the
// event loop after that (the program took neither what was given then nor the input before it), so
// that the test ends then and tells, however slow the machine.
class GivingUp : public QObject {
public:
    static constexpr int kPassesForTheInput = 200;

    GivingUp(QWidget* window, bool atTheWindow)
        : GivingUp([window, atTheWindow](QWidget* shown) {
              QueueKey((atTheWindow ? window : shown)->windowHandle(), Qt::Key_Escape);
          }) {}
    explicit GivingUp(std::function<void(QWidget* shown)> atShow) : atShow_(std::move(atShow)) {
        qApp->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                [this] { ++passes_; });
        // The user looks now and then: the loop passes while the program waits for nothing else.
        connect(&look_, &QTimer::timeout, this, [this] {
            if (passes_ < shownAt_ + kPassesForTheInput) return;
            QWidget* up = QApplication::activePopupWidget();
            if (!up) up = ModalStack::Top();
            if (up) up->close();
        });
        look_.start(10);
    }
    ~GivingUp() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        QWidget* shown = static_cast<QWidget*>(watched);
        if (shown->isWindow() &&
            (shown->windowType() == Qt::Popup || shown->isModal() || shown == DialogInput::ModalDialog())) {
            atShow_(shown);
            shownAt_ = passes_;
        }
        return false;
    }

private:
    std::function<void(QWidget* shown)> atShow_;
    QTimer look_;
    long passes_ = 0;
    long shownAt_ = 0;
};

struct UserInputHoldTest : ::testing::Test {
    void SetUp() override {
        window.show();
        Activate();
    }
    // The window has the keyboard, as the window system gives it back after a dialog.
    void Activate() {
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, int(TestWaitsLeft().count())));
        window.setFocus();
    }
    // Passes as the program runs them, until `done` answers true. The program hands on one kept
    // event per pass: after kPassesForTheInput passes with no answer, however slow the machine, it
    // has had every chance to act on the input given, and the wait ends then (as it does once the
    // test's time for waits is out).
    static constexpr int kPassesForTheInput = 500;
    bool PassUntil(const std::function<bool()>& done) {
        int passes = 0;
        return QTest::qWaitFor(
                   [&] {
                       host.ProcessMessages();
                       return done() || ++passes > kPassesForTheInput;
                   },
                   int(TestWaitsLeft().count())) &&
               done();
    }
    // A key typed now, after all those typed before it: once it has reached the window, so have
    // they, or they went elsewhere.
    void TypeLast() {
        QueueKey(window.windowHandle(), Qt::Key_Z, Qt::NoModifier, "z");
        ASSERT_TRUE(PassUntil([&] { return window.text().endsWith('z'); })) << window.text().toStdString();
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button, int(TestWaitsLeft().count())));
    // The keys go to the window that has the keyboard when they are handed on.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, int(TestWaitsLeft().count())));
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

// Keys kept at a window that goes, or that the program hides, before they are handed on go with it:
// the window that has the keyboard then takes none of them, and a key typed at it does not wait
// behind them.
TEST_F(UserInputHoldTest, KeysKeptAtAWindowThatHasGoneAreDropped) {
    for (const bool destroyed : {true, false}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "hidden");
        window.clear();
        auto gone = std::make_unique<QLineEdit>();
        gone->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(gone.get(), int(TestWaitsLeft().count())));
        // The keys reach a window behind the active one (a click on it gave it the keyboard, of which
        // the window system has yet to tell).
        Activate();
        {
            const UserInputHold held;
            QueueKey(gone->windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
            QueueKey(gone->windowHandle(), Qt::Key_B, Qt::NoModifier, "b");
            host.ProcessMessages();
            if (destroyed)
                gone.reset();
            else
                gone->hide();
        }
        TypeLast();
        EXPECT_EQ(window.text(), "z");
        EXPECT_EQ(gone ? gone->text() : QString(), "");
    }
}

// Keys kept at a window that went before a form shows are nothing to the form: it takes no pass of
// the event loop to drop them before it is up, and what was posted for its loop runs in it.
TEST_F(UserInputHoldTest, KeysKeptAtAWindowGoneBeforeAFormShowsLeaveTheFormItsLoop) {
    {
        auto gone = std::make_unique<QLineEdit>();
        gone->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(gone.get(), int(TestWaitsLeft().count())));
        Activate();
        const UserInputHold held;
        QueueKey(gone->windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
        host.ProcessMessages();
    }
    EditForm form(&window);
    std::optional<bool> upWhenRun;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            upWhenRun = form.isVisible();
            QTimer::singleShot(0, &form, [&] { form.reject(); });
        },
        Qt::QueuedConnection);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(upWhenRun, true);
    TypeLast();
    EXPECT_EQ(window.text(), "z");
}

// Keys typed at a held window before a modal window shows are dropped: the box takes none of them,
// only its own, and nothing is handed on after it. So too when the box shows by itself after the
// hold, before the keys kept were handed on (the lost connection's box, say).
TEST_F(UserInputHoldTest, KeysTypedBeforeAModalWindowAreDropped) {
    for (const bool inHold : {true, false}) {
        SCOPED_TRACE(inHold ? "shown in the hold" : "shown after the hold");
        window.clear();
        std::optional<UserInputHold> held(std::in_place);
        QueueKey(window.windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
        QueueKey(window.windowHandle(), Qt::Key_Return);
        host.ProcessMessages();
        QueueKey(window.windowHandle(), Qt::Key_B, Qt::NoModifier, "b");
        if (!inHold) held.reset();
        // The box's own key, typed once it is up.
        ModalResponder responder([](QWidget* modal) { QueueKey(modal->windowHandle(), Qt::Key_Escape); });
        EXPECT_EQ(host.MessageBox(&window, "Go on?", "Question", BoxIcon::Question, BoxButtons::OkCancel),
                  mrCancel);
        held.reset();
        TypeLast();
        EXPECT_EQ(window.text(), "z");
    }
}

// Keys typed after the hold while kept ones remain wait behind them: "abc" typed across the hold's
// end comes out "abc".
TEST_F(UserInputHoldTest, KeysTypedAfterTheHoldWaitBehindTheKeptOnes) {
    {
        const UserInputHold held;
        QueueKey(window.windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
        QueueKey(window.windowHandle(), Qt::Key_B, Qt::NoModifier, "b");
        host.ProcessMessages();
    }
    QueueKey(window.windowHandle(), Qt::Key_C, Qt::NoModifier, "c");
    TypeLast();
    EXPECT_EQ(window.text(), "abcz");
}

// Text that an input method commits (a compose sequence, a character of another script) is the
// user's input as keys are: kept while held, handed on after the hold in its place among the keys,
// or dropped with them for a box that shows before them.
TEST_F(UserInputHoldTest, TextOfTheInputMethodIsKeptAndHandedOnWithTheKeys) {
    for (const bool boxShows : {false, true}) {
        SCOPED_TRACE(boxShows ? "a box shows" : "handed on");
        window.clear();
        {
            const UserInputHold held;
            QueueKey(window.windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
            host.ProcessMessages();
            QueueInputMethodText(QString::fromUtf8("\u00e9"));
            host.ProcessMessages();
            QueueKey(window.windowHandle(), Qt::Key_B, Qt::NoModifier, "b");
            host.ProcessMessages();
            EXPECT_EQ(window.text().toStdString(), "");
            if (boxShows) {
                ModalResponder responder(
                    [](QWidget* modal) { QueueKey(modal->windowHandle(), Qt::Key_Escape); });
                EXPECT_EQ(
                    host.MessageBox(&window, "Go on?", "Question", BoxIcon::Question, BoxButtons::OkCancel),
                    mrCancel);
            }
        }
        TypeLast();
        EXPECT_EQ(window.text().toStdString(), boxShows ? "z" : "a\u00e9bz");
    }
}

// A click given right after the hold waits behind the keys kept during it, as in one input queue:
// the button's handler sees the whole of what was typed before the click.
TEST_F(UserInputHoldTest, AClickAfterTheHoldWaitsBehindTheKeysKeptDuringIt) {
    QPushButton button("OK");
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button, int(TestWaitsLeft().count())));
    Activate();
    std::optional<QString> seenAtTheClick;
    QObject::connect(&button, &QPushButton::clicked, [&] { seenAtTheClick = window.text(); });
    {
        const UserInputHold held;
        QueueKey(window.windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
        QueueKey(window.windowHandle(), Qt::Key_B, Qt::NoModifier, "b");
        QueueKey(window.windowHandle(), Qt::Key_C, Qt::NoModifier, "c");
        host.ProcessMessages();
    }
    QueueClick(button.windowHandle(), QPointF(button.rect().center()));
    ASSERT_TRUE(PassUntil([&] { return seenAtTheClick.has_value(); }));
    EXPECT_EQ(seenAtTheClick->toStdString(), "abc");
}

// A click on a menu that a kept key opened, given while kept keys remain, is handed on behind them
// to the menu, whose item it chooses.
TEST_F(UserInputHoldTest, AClickOnAMenuThatAKeptKeyOpenedActsAfterTheKeys) {
    QMenu menu(&window);
    QAction* wide = menu.addAction("&Wide");
    menu.addAction("&X-ray");
    std::string chosen = "not opened";
    Action open(&window, "Open");
    open.SetShortcut("Ctrl+T");
    open.onExecute = [&](Action&) {
        const QAction* item = menu.exec(window.mapToGlobal(QPoint(5, 5)));
        chosen = item ? item->text().toStdString() : "cancelled";
    };
    // The user clicks the item as the menu shows, then types Escape (at the window the keys go to),
    // which closes a menu that the click left open.
    const GivingUp user([&](QWidget* shown) {
        QueueClick(shown->windowHandle(), QPointF(menu.actionGeometry(wide).center()));
        QueueKey(window.windowHandle(), Qt::Key_Escape);
    });
    {
        const UserInputHold held;
        QueueKey(window.windowHandle(), Qt::Key_T, Qt::ControlModifier);
        QueueKey(window.windowHandle(), Qt::Key_Q, Qt::NoModifier, "q");
        QueueKey(window.windowHandle(), Qt::Key_Q, Qt::NoModifier, "q");
        host.ProcessMessages();
    }
    ASSERT_TRUE(PassUntil([&] { return chosen != "not opened"; }));
    EXPECT_EQ(chosen, "&Wide");
}

// A box, form or menu that a kept key opens takes the keys kept after that key, as on a desktop
// with type-ahead; a key the user types once it is up (Escape, giving up), at it or still at the
// window, comes after them.
TEST_F(UserInputHoldTest, AWindowThatAKeptKeyOpensTakesTheKeysAfterIt) {
    const auto form = [](UserInputHoldTest& test) {
        EditForm form(&test.window);
        return form.ShowModal() == mrOk ? form.edit->Text() : "cancelled";
    };
    struct Case {
        const char* name;
        std::function<std::string(UserInputHoldTest&)> open;  // what the window opened answers
        bool giveUpAtTheWindow;
        std::string answer;
        QString windowText;  // what reached the window
    } cases[] = {
        {"a box",
         [](UserInputHoldTest& test) {
             std::string text;
             return test.host.InputQuery(&test.window, "Title", "Title", text) ? text : "cancelled";
         },
         false, "xy", ""},
        {"a form", form, false, "xy", ""},
        {"a form, the user's key at the window", form, true, "xy", ""},
        {"a menu",
         [](UserInputHoldTest& test) {
             QMenu menu(&test.window);
             menu.addAction("&Wide");
             menu.addAction("&X-ray");
             const QAction* chosen = menu.exec(test.window.mapToGlobal(QPoint(5, 5)));
             return chosen ? chosen->text().toStdString() : "cancelled";
         },
         false, "&X-ray", "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Activate();
        window.clear();
        std::string answer = "not opened";
        Action open(&window, "Open");
        open.SetShortcut("Ctrl+T");
        open.onExecute = [&](Action&) { answer = c.open(*this); };
        const GivingUp user(&window, c.giveUpAtTheWindow);
        {
            const UserInputHold held;
            QueueKey(window.windowHandle(), Qt::Key_T, Qt::ControlModifier);
            QueueKey(window.windowHandle(), Qt::Key_X, Qt::NoModifier, "x");
            QueueKey(window.windowHandle(), Qt::Key_Y, Qt::NoModifier, "y");
            QueueKey(window.windowHandle(), Qt::Key_Return);
            host.ProcessMessages();
        }
        ASSERT_TRUE(PassUntil([&] { return answer != "not opened" && !ModalStack::Top(); }));
        TypeLast();
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(window.text(), c.windowText + "z");
    }
}

// What the window system still has queued when a modal window shows while the input is held is
// taken at once and dropped: a form, which takes the keys typed at the windows it blocks, gets none
// of those typed before it showed.
TEST_F(UserInputHoldTest, KeysStillQueuedWhenAFormShowsAreNotTypedIntoIt) {
    EditForm form(&window);
    {
        const UserInputHold held;
        QueueKey(window.windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
        ModalResponder responder([](QWidget* modal) { QueueKey(modal->windowHandle(), Qt::Key_Escape); });
        EXPECT_EQ(form.ShowModal(), mrCancel);
    }
    EXPECT_EQ(form.edit->Text(), "");
    TypeLast();
    EXPECT_EQ(window.text(), "z");
}

// The keeper goes first among the application's filters while the input is held: a filter
// installed since it was made (a menu bar's, say) sees none of the keys kept.
TEST_F(UserInputHoldTest, AFilterInstalledBeforeTheHoldSeesNoKeyKept) {
    {
        const UserInputHold first;  // the keeper is made
        host.ProcessMessages();
    }
    const KeySpy spy;
    {
        const UserInputHold held;
        QueueKey(window.windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
        host.ProcessMessages();
        EXPECT_EQ(spy.typed, 0);
    }
    TypeLast();
    EXPECT_EQ(window.text(), "az");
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
