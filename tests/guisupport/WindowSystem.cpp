#include "guisupport/WindowSystem.h"

#include <qpa/qwindowsysteminterface.h>

void QueueKey(QWindow* window, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyRelease, key, modifiers, text);
}

void QueueClose(QWindow* window) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(window);
}

void QueueFocusWindow(QWindow* window) {
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::AsynchronousDelivery>(
        window, Qt::ActiveWindowFocusReason);
}
