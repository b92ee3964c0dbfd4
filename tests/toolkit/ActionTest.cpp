/*
 * Tests how an Action keeps its enabled and checked state, its hint texts and its shortcut, and
 * how an ActionList refreshes the actions made through it. State flows one way: a test changes a
 * local flag, the onUpdate callback copies it into the action, and menus and buttons follow the
 * action. That update is reached by four routes here: an idle event loop, a menu about to show,
 * Execute, and a direct UpdateActions. The shortcut tests send real key events, so they need an
 * active window and the focus set first; MdiFixture sets up the case of several windows sharing
 * one key.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "guisupport/QtPrinters.h"
#include "toolkit/Action.h"
#include "toolkit/ActionList.h"
#include "toolkit/MdiForm.h"

namespace {

// Runs the event loop until it has gone idle at least once.
void RunUntilIdle() {
    QEventLoop loop;
    // The 20 ms leave the loop time to run out of events, which is when the idle update is
    // expected; no test using this helper calls UpdateActions itself.
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// Shows a top-level window and makes it the active one, as shortcuts need.
void ShowActive(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    // ASSERT_TRUE returns from this helper alone, so after a failed wait the calling test still
    // runs on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

TEST(Action, TheIdleUpdateSetsTheEnabledStateThatItsMenuItemAndButtonsFollow) {
    QWidget window;
    ActionList list;
    bool ready = false;
    Action* action = list.Make(&window, "&Refresh", "F5", "Refresh|Refresh the window");
    action->onUpdate = [&](Action& a) { a.SetEnabled(ready); };
    QToolButton tool(&window);
    tool.setDefaultAction(action);
    QPushButton button(&window);
    // A QPushButton has no default action as a QToolButton has, so its caption and enabled state
    // come through this binding.
    action->BindButton(&button);

    RunUntilIdle();
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(tool.isEnabled());
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.text(), "&Refresh");
    ready = true;
    RunUntilIdle();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(tool.isEnabled());
    EXPECT_TRUE(button.isEnabled());
}

TEST(Action, TheUpdateRunsBeforeAMenuShows) {
    QWidget window;
    ActionList list;
    Action* action = list.Make(&window, "&Save");
    int updates = 0;
    action->onUpdate = [&](Action&) { ++updates; };
    QMenu menu;
    menu.addAction(action);
    ActionList::AttachMenu(&menu);
    // Emitted by hand, so the hook is tested without opening a popup or running the event loop.
    emit menu.aboutToShow();
    EXPECT_GE(updates, 1);
}

TEST(Action, ExecuteRunsTheUpdateFirstAndActsOnlyWhenEnabled) {
    QWidget window;
    ActionList list;
    Action* action = list.Make(&window, "&Delete");
    bool allowed = false;
    int runs = 0;
    action->onUpdate = [&](Action& a) { a.SetEnabled(allowed); };
    action->onExecute = [&](Action&) { ++runs; };
    EXPECT_FALSE(action->Execute());
    // The update inside Execute has just disabled the action, and a disabled QAction does not emit
    // triggered, so this path runs nothing either.
    action->trigger();
    EXPECT_EQ(runs, 0);
    allowed = true;
    EXPECT_TRUE(action->Execute());  // enabled by the update that Execute runs first
    EXPECT_EQ(runs, 1);
}

TEST(Action, TheCheckedStateChangesOnlyThroughTheProgram) {
    QWidget window;
    Action action(&window, "&Wrap");
    action.SetChecked(false);
    int runs = 0;
    action.onExecute = [&](Action&) { ++runs; };
    // Qt flips a checkable action when it is triggered; here onExecute must run once while the
    // checked state stays false.
    action.trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(action.isChecked());
    action.SetChecked(true);
    EXPECT_TRUE(action.isChecked());
}

TEST(Action, AHintGivesTheTooltipAndTheStatusTip) {
    // The bar splits a hint into tooltip and status tip; without a bar the whole text serves as
    // both. With "|Only long" the tooltip part is empty, so QAction falls back to its caption
    // "P&rint" without the mnemonic mark, giving "Print".
    struct Case {
        const char* hint;
        const char* tooltip;
        const char* status;
    } cases[] = {{"Print|Print the grid", "Print", "Print the grid"},
                 {"Print the grid", "Print the grid", "Print the grid"},
                 {"|Only long", "Print", "Only long"},  // an empty tooltip shows the caption
                 {"Only short|", "Only short", ""}};
    QWidget window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        Action action(&window, "P&rint");
        action.SetHint(c.hint);
        EXPECT_EQ(action.toolTip(), c.tooltip);
        EXPECT_EQ(action.statusTip(), c.status);
    }
}

TEST(Action, ADisabledShortcutIsSwallowedInsteadOfReachingTheControl) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* table = new QTableWidget(2, 2, &window);
    layout->addWidget(table);
    // The table has a copy of its own: if a key got through, the current cell's text "cell" would
    // replace "untouched" on the clipboard.
    table->setItem(0, 0, new QTableWidgetItem("cell"));
    table->setCurrentCell(0, 0);
    ActionList list;
    int copies = 0;
    for (const char* key : {"Ctrl+C", "Ctrl+Ins"}) {
        Action* copy = list.Make(&window, "&Copy", key);
        copy->onUpdate = [](Action& a) { a.SetEnabled(false); };
        copy->onExecute = [&](Action&) { ++copies; };
    }
    // Brings the disabled state in before the keys are sent, without waiting for an idle moment.
    list.UpdateActions();
    ShowActive(&window);
    table->setFocus();
    QGuiApplication::clipboard()->setText("untouched");

    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(table, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "untouched");
    EXPECT_EQ(copies, 0);

    // Index 0 is the Ctrl+C action, the first one made. Once enabled it takes the key itself:
    // copies goes to 1 and the clipboard still holds "untouched", so the table did not see the
    // key.
    list.Actions()[0]->onUpdate = [](Action& a) { a.SetEnabled(true); };
    list.UpdateActions();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "untouched");
}

// A main window with an MDI area, two grid windows each holding an action on Ctrl+F, and the
// main window's menu showing Ctrl+F as text only.
struct MdiFixture {
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    ActionList list;
    MdiForm* child[2];
    QTableWidget* grid[2];
    int fired[2] = {0, 0};
    int mainFired = 0;
    MdiFixture() {
        // The main window takes ownership of the area, which is why the fixture never deletes it.
        main.setCentralWidget(area);
        Action* search = list.Make(&main, "&Search...");
        // Made without a key and given only the text, so this action does not compete with the two
        // find actions for Ctrl+F.
        search->SetShortcutText("Ctrl+F");
        search->onExecute = [this](Action&) { ++mainFired; };
        for (int i = 0; i < 2; ++i) {
            child[i] = new MdiForm(area);
            auto* layout = new QVBoxLayout(child[i]);
            grid[i] = new QTableWidget(2, 2, child[i]);
            layout->addWidget(grid[i]);
            Action* find = list.Make(child[i], "&Search...", "Ctrl+F");
            // Ties the key to its own grid window; both windows live in one top-level window,
            // where two unrestricted shortcuts on one key would be ambiguous.
            find->SetScope(child[i]);
            find->onExecute = [this, i](Action&) { ++fired[i]; };
            child[i]->Show();
        }
    }
};

TEST(Action, OfTwoGridWindowsOnOneKeyOnlyTheActiveOneFires) {
    MdiFixture f;
    ShowActive(&f.main);
    // Going back to 0 checks that a window which lost the activation gets the key again when it
    // returns.
    for (int active : {0, 1, 0}) {
        SCOPED_TRACE(active);
        f.child[active]->BringToFront();
        f.grid[active]->setFocus();
        // The counts below mean something only if the area really switched, so a failed switch
        // stops the test here.
        ASSERT_EQ(f.area->activeSubWindow(), f.child[active]->SubWindow());
        // The counters run on across the rounds, so each round compares with its own start; after
        // 0, 1, 0 they stand at 2 and 1.
        int before[2] = {f.fired[0], f.fired[1]};
        QTest::keyClick(f.grid[active], Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(f.fired[active], before[active] + 1);
        EXPECT_EQ(f.fired[1 - active], before[1 - active]);
    }
    EXPECT_EQ(f.mainFired, 0);
    // The main window's action shows the key as its own, beside a caption free of it.
    QAction* menuAction = f.list.Actions()[0];
    EXPECT_EQ(menuAction->text(), "&Search...");
    EXPECT_EQ(menuAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    // Even with the keyboard at the main window itself, the key runs nothing there.
    f.main.setFocus();
    QTest::keyClick(&f.main, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(f.mainFired, 0);
}

TEST(Action, TwoLiveShortcutsOnOneKeyFireNeither) {
    // What the one-owner rule avoids: Qt reports the ambiguity and fires neither.
    QWidget window;
    int fired = 0;
    for (int i = 0; i < 2; ++i) {
        // Neither action is given a scope, unlike those in MdiFixture, so both are live in the
        // same window.
        auto* a = new Action(&window, "&Find");
        a->SetShortcut("Ctrl+F");
        a->onExecute = [&](Action&) { ++fired; };
    }
    ShowActive(&window);
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(fired, 0);
}

TEST(Action, AnActionLeavesItsListWhenDestroyed) {
    // Declared before the window goes, so the list outlives its action; in the other tests with a
    // list, the list is destroyed before the window.
    ActionList list;
    auto* window = new QWidget;
    int updates = 0;
    list.Make(window, "&One")->onUpdate = [&](Action&) { ++updates; };
    delete window;
    EXPECT_TRUE(list.Actions().empty());
    // A list still holding the destroyed action would call into freed memory here; the count of 0
    // shows its callback was not run.
    list.UpdateActions();
    EXPECT_EQ(updates, 0);
}

}  // namespace
