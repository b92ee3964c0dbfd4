#pragma once
// Making a top-level window the active one, as the window system does when the user clicks it;
// shortcuts and typed keys follow the active window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "support/TestWaits.h"

// Whether the window system made the window the active one, before the test's time for waits
// was out (TestWaits.h).
inline bool WaitActive(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; },
                           int(TestWaitsLeft().count()));
}

// Shows the window and makes it the active one.
inline void Activate(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(WaitActive(window));
}
