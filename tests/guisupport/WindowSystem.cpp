/*
 * Feeds window-system events to a window through Qt's platform interface, the route that real
 * input takes. Key, click, close, expose and activation events are delivered asynchronously, so
 * the functions return while the events wait for the event loop. A new rectangle goes through the
 * platform window, and input-method text through a call posted to the application object. The Menu
 * key is delivered before its function returns.
 */
#include "guisupport/WindowSystem.h"

#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QRect>
#include <QWindow>

void QueueKey(QWindow* window, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyRelease, key, modifiers, text);
}

void QueueClose(QWindow* window) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(window);
}

void QueueGeometry(QWindow* window, const QRect& rect) {
    // The platform window takes the rectangle as the window system's news of it and reports it.
    if (QPlatformWindow* platform = window->handle()) platform->setGeometry(rect);
}

void QueueExpose(QWindow* window) {
    QWindowSystemInterface::handleExposeEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, QRect(QPoint(), window->size()));
}

void QueueClick(QWindow* window, const QPointF& point) {
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    // Worked out when the click is queued, so a move of the window before delivery does not change
    // it.
    const QPointF global = window->mapToGlobal(point);
    // The first button argument is the state after the event: left is down after the press, none
    // after the release.
    QWindowSystemInterface::handleMouseEvent<Queued>(window, point, global, Qt::LeftButton, Qt::LeftButton,
                                                     QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, point, global, Qt::NoButton, Qt::LeftButton,
                                                     QEvent::MouseButtonRelease);
}

void QueueInputMethodText(const QString& text) {
    // The call runs after this function has returned, so it holds its own copy of the text. The
    // focus object is looked up only then, and with none the text is dropped.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [text] {
            QObject* focus = QGuiApplication::focusObject();
            if (!focus) return;
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(focus, &commit);
        },
        Qt::QueuedConnection);
}

void QueueFocusWindow(QWindow* window) {
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::AsynchronousDelivery>(
        window, Qt::ActiveWindowFocusReason);
}

void PlatformMenuKey(QWindow* window) {
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
    const QPoint global = QCursor::pos();
    QWindowSystemInterface::handleContextMenuEvent(window, false, window->mapFromGlobal(global), global,
                                                   Qt::NoModifier);
    // Delivers the context menu event before the release below, along with whatever else was
    // already waiting in the queue.
    QWindowSystemInterface::flushWindowSystemEvents();
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, QEvent::KeyRelease, Qt::Key_Menu, Qt::NoModifier);
}
