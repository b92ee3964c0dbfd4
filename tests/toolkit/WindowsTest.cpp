// MDI children, the find dialog and the visibility rules of windows that were never shown.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <clocale>
#include <cstdio>
#include <functional>
#include <vector>

#include "toolkit/Application.h"
#include "toolkit/Edit.h"
#include "toolkit/FindDialog.h"
#include "toolkit/Form.h"
#include "toolkit/MdiForm.h"
#include "toolkit/MessageRouter.h"

namespace {

// However it is closed, through its frame's close box or by itself, the child asks its close query
// and goes with its frame.
TEST(MdiForm, ClosesThroughItsCloseQueryAndFreesItselfAndItsFrame) {
    const struct Case {
        const char* how;
        std::function<void(MdiForm&)> close;
    } cases[] = {
        {"the frame's close box", [](MdiForm& child) { child.SubWindow()->close(); }},
        {"the child's own close", [](MdiForm& child) { child.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QMainWindow main;
        auto* area = new QMdiArea;
        main.setCentralWidget(area);
        main.show();
        QPointer<MdiForm> child = new MdiForm(area);
        QPointer<QMdiSubWindow> frame = child->SubWindow();
        uint32_t handle = child->Handle();
        bool mayClose = false;
        int closes = 0;
        child->onCloseQuery = [&] { return mayClose; };
        child->onClose = [&] { ++closes; };
        child->setWindowTitle("Accounts");
        child->Show();
        EXPECT_EQ(MessageRouter::WindowTitle(handle), "Accounts");
        EXPECT_EQ(area->activeSubWindow(), frame.data());

        c.close(*child);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(child);
        EXPECT_TRUE(child->isVisible());
        EXPECT_EQ(closes, 0);
        mayClose = true;
        c.close(*child);
        EXPECT_TRUE(area->subWindowList().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(frame);
        EXPECT_FALSE(child);
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(MessageRouter::IsWindow(handle));
    }
}

// New children one title bar apart, each whole inside the area, back at the top-left corner
// before one would leave it; a child the program placed stays where it was put.
TEST(MdiForm, ANewChildIsStaggeredFromTheLastNewOneInsideTheArea) {
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.show();
    const auto open = [area](QSize size) {
        auto* child = new MdiForm(area);
        child->SubWindow()->resize(size);
        child->Show();
        return child->SubWindow();
    };
    QMdiSubWindow* first = open({400, 330});
    const int step = MdiForm::TitleBarHeight(*first);
    ASSERT_GT(step, 0);
    // Room for three windows down the area, not for a fourth.
    area->viewport()->setFixedSize(700, 330 + 2 * step + step / 2);
    QCoreApplication::processEvents();
    const QRect inside(QPoint(), area->viewport()->size());
    std::vector<QPoint> places{first->pos()};
    for (int i = 1; i < 5; ++i) {
        QMdiSubWindow* frame = open({400, 330});
        EXPECT_TRUE(inside.contains(frame->geometry())) << i;
        places.push_back(frame->pos());
    }
    EXPECT_EQ(places,
              (std::vector<QPoint>{{0, 0}, {step, step}, {2 * step, 2 * step}, {0, 0}, {step, step}}));

    auto* placed = new MdiForm(area);
    placed->SubWindow()->setGeometry(250, 40, 300, 200);
    placed->Show();
    EXPECT_EQ(placed->SubWindow()->pos(), QPoint(250, 40));
    // The next new one follows the last new one, not the placed one; one larger than the area
    // starts at the corner.
    EXPECT_EQ(open({400, 330})->pos(), QPoint(2 * step, 2 * step));
    EXPECT_EQ(open({800, 330})->pos(), QPoint(0, 0));
}

TEST(MdiForm, StaysAnAlienWidget) {
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    auto* child = new MdiForm(area);
    child->Show();
    main.show();
    EXPECT_FALSE(child->testAttribute(Qt::WA_NativeWindow));
    EXPECT_FALSE(child->SubWindow()->testAttribute(Qt::WA_NativeWindow));
}

TEST(FindDialog, EventsOnShowFindAndCloseWithItsOptions) {
    FindDialog dialog;
    std::vector<std::string> events;
    dialog.onShow = [&] { events.push_back("show"); };
    dialog.onClose = [&] { events.push_back("close"); };
    dialog.onFind = [&] {
        events.push_back("find " + dialog.FindText() + (dialog.Down() ? " down" : " up") +
                         (dialog.MatchCase() ? " case" : "") + (dialog.WholeWord() ? " word" : ""));
    };
    dialog.SetFindText("abc");
    dialog.Execute();
    auto* find = dialog.findChild<QPushButton*>("FindButton");
    find->click();
    dialog.findChild<QRadioButton*>("UpRadio")->click();
    dialog.findChild<QCheckBox*>("MatchCaseCheck")->click();
    dialog.findChild<QCheckBox*>("WholeWordCheck")->click();
    find->click();
    dialog.findChild<QLineEdit*>("FindEdit")->clear();
    EXPECT_FALSE(find->isEnabled());
    dialog.findChild<QPushButton*>("CancelButton")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(events, (std::vector<std::string>{"show", "find abc down", "find abc up case word", "close"}));
    dialog.SetDown(true);
    dialog.SetMatchCase(false);
    dialog.SetWholeWord(false);
    EXPECT_TRUE(dialog.Down());
}

TEST(Application, VisibilityAndFocusAreJudgedWithinTheWindowNotTheScreen) {
    Form never;  // never shown, as an offscreen form in a test
    auto* shown = new Edit(&never, "Shown");
    auto* hidden = new Edit(&never, "Hidden");
    hidden->hide();
    auto* disabled = new Edit(&never, "Disabled");
    disabled->setEnabled(false);
    auto* label = new QWidget(&never);
    EXPECT_FALSE(shown->isVisible());  // what Qt says on its own
    EXPECT_TRUE(Application::IsShowing(shown));
    EXPECT_TRUE(Application::CanFocus(shown));
    EXPECT_FALSE(Application::IsShowing(hidden));
    EXPECT_FALSE(Application::CanFocus(hidden));
    EXPECT_TRUE(Application::IsShowing(disabled));
    EXPECT_FALSE(Application::CanFocus(disabled));
    EXPECT_FALSE(Application::CanFocus(label));
    EXPECT_TRUE(Application::IsShowing(&never));
    EXPECT_FALSE(Application::IsShowing(nullptr));
    never.show();
    never.hide();  // closed on purpose
    EXPECT_FALSE(Application::IsShowing(&never));
    EXPECT_FALSE(Application::CanFocus(shown));
}

TEST(Application, TheDecimalSeparatorIsAPoint) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    EXPECT_STREQ(text, "1.50");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

}  // namespace
