// The progress window of long work: when it shows, what it says, its Cancel, and the windows
// painted while it is up, through the scripted host and the real one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>

#include "guisupport/ScriptedUi.h"
#include "guisupport/WindowSystem.h"
#include "support/TestWaits.h"
#include "toolkit/ModalStack.h"
#include "toolkit/ProgressBarManager.h"
#include "toolkit/QtUiHost.h"

namespace {

using std::chrono::milliseconds;

// Steps at the given times (ms from the start): "+" brought the window up to date, "." did not.
TEST(ProgressBarManager, ShowsAtTheFirstStepThenAtMostOnceAnInterval) {
    ScriptedUi ui;
    { const ProgressBarManager unused(nullptr, "Printing", "sheets", 3); }
    EXPECT_EQ(ui.progressWindows, 0);
    const ProgressBarManager::Clock::time_point start = ProgressBarManager::Clock::now();
    std::string shown;
    {
        ProgressBarManager progress(nullptr, "Printing", "sheets", 6);
        const int steps[][2] = {{1, 0}, {2, 10}, {3, 49}, {4, 50}, {5, 60}, {6, 120}};
        for (const auto& [done, at] : steps) {
            const std::size_t before = ui.progress.size();
            EXPECT_TRUE(progress.Step(done, start + milliseconds(at)));
            shown += ui.progress.size() > before ? '+' : '.';
        }
        EXPECT_TRUE(ui.progressUp);
    }
    EXPECT_EQ(shown, "+..+.+");
    EXPECT_FALSE(ui.progressUp);
    EXPECT_EQ(ui.progressWindows, 1);
    ASSERT_EQ(ui.progress.size(), 3u);
    EXPECT_EQ(ui.progress[1].caption, "Printing");
    EXPECT_EQ(ui.progress[1].text, "4 of 6 sheets");
    EXPECT_EQ(ui.progress[1].done, 4);
    EXPECT_EQ(ui.progress[1].total, 6);
}

TEST(ProgressBarManager, OnceCancelledEveryStepAnswersFalseAndShowsNothing) {
    ScriptedUi ui;
    ui.cancelProgress = [](const ScriptedUi::ProgressShown& shown) { return shown.done == 2; };
    const ProgressBarManager::Clock::time_point start = ProgressBarManager::Clock::now();
    {
        ProgressBarManager progress(nullptr, "Printing", "sheets", 5);
        EXPECT_TRUE(progress.Step(1, start));
        EXPECT_FALSE(progress.Step(2, start + milliseconds(100)));
        EXPECT_FALSE(progress.Step(3, start + milliseconds(200)));
        EXPECT_TRUE(progress.Cancelled());
    }
    EXPECT_EQ(ui.progress.size(), 2u);
    EXPECT_FALSE(ui.progressUp);
}

// A widget that counts its paints.
class PaintCountingWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Whether an event of a type has reached a window (its window system's window, or it or one of its
// widgets).
class DeliveryWatch : public QObject {
public:
    DeliveryWatch(QWidget& window, QEvent::Type type) : window_(window), type_(type) {
        qApp->installEventFilter(this);
    }
    ~DeliveryWatch() override { qApp->removeEventFilter(this); }
    bool Seen() const { return seen_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (event->type() == type_ && (receiver == window_.windowHandle() ||
                                       (widget && (widget == &window_ || window_.isAncestorOf(widget)))))
            seen_ = true;
        return false;
    }

private:
    QWidget& window_;
    const QEvent::Type type_;
    bool seen_ = false;
};

// The real progress window: over the other windows, with the steps' text and bar; a window beneath
// that asks to be painted is painted while the work goes on; each of the user's ways to cancel, and
// the program's close, stops the work at the step that takes it, and the window is gone with its
// ProgressBarManager.
TEST(ProgressBarManager, TheProgressWindowKeepsTheWindowsPaintedAndStopsTheWorkAtItsCancel) {
    const struct {
        const char* name;
        std::function<void(QProgressDialog&)> cancel;
        QEvent::Type delivered;  // the window system's event that brings the cancel to the window
    } cases[] = {
        // A key comes first as the question whether a shortcut takes it.
        {"Escape", [](QProgressDialog& dialog) { QueueKey(dialog.windowHandle(), Qt::Key_Escape); },
         QEvent::ShortcutOverride},
        {"the Cancel button",
         [](QProgressDialog& dialog) {
             auto* button = dialog.findChild<QPushButton*>();
             ASSERT_NE(button, nullptr);
             QueueClick(dialog.windowHandle(), button->mapTo(&dialog, button->rect().center()));
         },
         QEvent::MouseButtonRelease},
        {"the close box", [](QProgressDialog& dialog) { QueueClose(dialog.windowHandle()); }, QEvent::Close},
        // The program's close at a signal (the desktop's logout, Ctrl+C) ends every modal window by
        // hiding the one on top, as its Cancel would.
        {"the program's close", [](QProgressDialog&) { ModalStack::Top()->hide(); }, QEvent::Hide},
    };
    // Each step brings the window up to date, taking the window system's events queued since:
    // the cancel arrives at the next one, or a few passes later.
    constexpr int kDeliverySteps = 100;
    QtUiHost host;
    UiHost* previous = SetUi(&host);
    PaintCountingWidget beneath;
    beneath.resize(300, 200);
    beneath.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&beneath));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            ProgressBarManager progress(&beneath, "Printing", "sheets", 1000);
            ProgressBarManager::Clock::time_point at = ProgressBarManager::Clock::now();
            int done = 1;
            ASSERT_TRUE(progress.Step(done, at));
            auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Printing");
            EXPECT_EQ(dialog->labelText(), "1 of 1000 sheets");
            EXPECT_EQ(dialog->value(), 1);
            EXPECT_EQ(dialog->maximum(), 1000);

            const int paints = beneath.paints;
            beneath.update();
            const auto end = TestWaitsEnd();
            while (beneath.paints == paints && ProgressBarManager::Clock::now() < end)
                ASSERT_TRUE(progress.Step(++done % 1000, at += ProgressBarManager::kInterval));
            EXPECT_GT(beneath.paints, paints);
            EXPECT_EQ(dialog->value(), done % 1000);

            const DeliveryWatch watch(*dialog, c.delivered);
            c.cancel(*dialog);
            bool working = true;
            for (int steps = 0; working && !watch.Seen() && steps < kDeliverySteps; ++steps)
                working = progress.Step(++done % 1000, at += ProgressBarManager::kInterval);
            ASSERT_TRUE(watch.Seen()) << "the cancel never reached the progress window";
            // The step that took it says the work is cancelled, or the next one at the latest.
            if (working) working = progress.Step(++done % 1000, at += ProgressBarManager::kInterval);
            EXPECT_FALSE(working);
            EXPECT_TRUE(progress.Cancelled());
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(beneath.findChildren<QProgressDialog*>().isEmpty());
    }
    SetUi(previous);
}

}  // namespace
