#pragma once
// The window that a window system keeps active over the main window in a test, and the window
// system's part that the offscreen platform leaves undone: it leaves the activation on a popup
// menu that has closed, or nowhere once a window has gone.
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "toolkit/DialogInput.h"

// The top modal window or running form, else the main window.
inline QWidget* TopWindow(QWidget* mainWindow) {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* running = DialogInput::ModalDialog()) return running;
    return mainWindow;
}

inline bool TopWindowHasTheKeyboard(QWidget* mainWindow) {
    return QGuiApplication::focusWindow() == TopWindow(mainWindow)->windowHandle();
}

// Activates the top window, as a window system does, unless a popup menu has the keyboard.
inline void ActivateTopWindow(QWidget* mainWindow) {
    if (!QApplication::activePopupWidget() && !TopWindowHasTheKeyboard(mainWindow))
        TopWindow(mainWindow)->activateWindow();
}
