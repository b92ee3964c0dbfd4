// The border of every dialog of the program: a (fixed) dialog border keeps the size the dialog is
// shown at and offers no minimise or maximise button; the dialogs with a sizeable border (the
// communication status, the column hiding, the check lists and the one-line inputs that only
// widen) can still be resized, without those buttons either. Every dialog shows whole, its buttons
// in reach, on the screen of a desk smaller than its design.
#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>
#include <memory>

#include "ClientGridFixture.h"
#include "ProgramDialogs.h"
#include "guisupport/OffscreenScreens.h"
#include "toolkit/QtText.h"

using FormBordersTest = ClientGridFixture;

TEST_F(FormBordersTest, DialogBordersKeepTheirSizeAndNoDialogOffersMinimiseOrMaximise) {
    ProgramDialogs dialogs(*session, titles);
    for (const ProgramDialogs::Dialog& d : dialogs.All()) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<Form> form = d.make(&area);
        form->ShowModeless();
        const QSize shown = form->size();
        // What the window system is told: a title bar with only the buttons named (without that it
        // would choose them itself), neither minimise nor maximise among them.
        const Qt::WindowFlags given = form->windowHandle()->flags();
        EXPECT_TRUE(given & Qt::CustomizeWindowHint);
        EXPECT_FALSE(given & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(form->Resizable(), d.resizable);
        if (d.resizable) {
            EXPECT_NE(form->minimumSize(), form->maximumSize());
        } else {
            EXPECT_EQ(form->minimumSize(), shown);
            EXPECT_EQ(form->maximumSize(), shown);
        }
        form->hide();
    }
    EXPECT_EQ(ui.Pending(), 0u);
}

// Every dialog shows whole on the available area of a desk's screen smaller than its design: a
// laptop's 1366x768 at 150% (911x512 of the pixels the windows are measured in), a 1920x1080 one at
// 200% (960x540), a 1280x720 one with a large (16-point) font; its buttons lie on the screen,
// within the dialog, where the user can reach them.
TEST_F(FormBordersTest, EveryDialogShowsWithinTheScreenOfASmallOrScaledDesk) {
    const struct Desk {
        const char* name;
        QRect screen;
        int logicalDpi;
        int fontPoints;  // 0: the platform's
    } desks[] = {
        {"1366x768 at 150%", {0, 0, 1366, 768}, 144, 0},
        {"1920x1080 at 200%", {0, 0, 1920, 1080}, 192, 0},
        {"1280x720, a 16-point font", {0, 0, 1280, 720}, 96, 16},
    };
    const QFont platformFont = QApplication::font();
    for (const Desk& desk : desks) {
        SCOPED_TRACE(desk.name);
        const OffscreenScreens screens({desk.screen}, desk.logicalDpi);
        ASSERT_TRUE(screens.Set());
        const auto fontBack = qScopeGuard([&] { QApplication::setFont(platformFont); });
        if (desk.fontPoints > 0) {
            QFont large = platformFont;
            large.setPointSize(desk.fontPoints);
            QApplication::setFont(large);
        }
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        ProgramDialogs dialogs(*session, titles);
        for (const ProgramDialogs::Dialog& d : dialogs.All()) {
            SCOPED_TRACE(d.name);
            const std::unique_ptr<Form> form = d.make(nullptr);
            form->SetCentreOnOwner(true);
            form->ShowModeless();
            const QRect frame = form->frameGeometry();
            EXPECT_TRUE(available.contains(frame)) << frame.width() << "x" << frame.height();
            for (const QPushButton* button : form->findChildren<QPushButton*>()) {
                if (!button->isVisibleTo(form.get())) continue;
                const QRect place(button->mapTo(form.get(), QPoint()), button->size());
                EXPECT_TRUE(form->rect().contains(place)) << FromQt(button->text());
            }
            form->hide();
        }
    }
    EXPECT_EQ(ui.Pending(), 0u);
}
