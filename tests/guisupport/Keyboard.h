#pragma once
// Typing into widgets in tests, any Unicode character included (QTest's key clicks take ASCII), and
// typing as the window system does: to a window, through the platform's key path, synchronously
// and with nothing else processed in between (so that a window shown meanwhile is not yet active).
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

inline void TypeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// One key pressed and released on a window as the window system delivers it.
inline void PlatformKey(QWindow* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                        const QString& text = QString()) {
    qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, text);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, text);
}

// Printable ASCII typed on a window as the window system delivers it, key by key.
inline void PlatformType(QWindow* window, const QString& text) {
    for (QChar c : text) PlatformKey(window, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}
