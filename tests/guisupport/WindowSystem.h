#pragma once
// Input as the window system queues it: it waits in the window system's queue, in order, until
// the GUI's next pass takes it, and stays there while a pass leaves the user's input out
// (QEventLoop::ExcludeUserInputEvents), as keys typed ahead and a window manager's close do.
#include <QPointF>
#include <QRect>
#include <QString>
#include <Qt>

class QWindow;

// One key pressed and released on a window.
void QueueKey(QWindow* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString());
// A window manager's move or resize of a window at the user's hand (its frame or an edge dragged):
// the window's new rectangle, less the frame, as the window system reports it.
void QueueGeometry(QWindow* window, const QRect& rect);
// A window manager's request to close a window (its close button, Alt+F4).
void QueueClose(QWindow* window);
// The left button pressed and released at a point of a window.
void QueueClick(QWindow* window, const QPointF& point);
// The window system's news that the whole of a window is to be painted again (uncovered, restored).
void QueueExpose(QWindow* window);
// Text that the input method commits (a compose sequence, a character of another script), as its
// input context gives it: sent to the object that has the keyboard by the GUI's next pass, which
// reads the input context's connection (a posted call, delivered by any pass).
void QueueInputMethodText(const QString& text);
// The Menu key pressed and released on a window, delivered at once as the X11 window system does:
// the key, and with it a context menu asked from the keyboard (at the pointer), which the window
// hands to the widget that has the keyboard, at that widget's text cursor or current item.
void PlatformMenuKey(QWindow* window);
// The keyboard moved to the window, or, null, to none of the program's windows: the news of a
// window manager that minimised the active window.
void QueueFocusWindow(QWindow* window);
