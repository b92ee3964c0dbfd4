#include "toolkit/CommandKeys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

void CommandKeys::Install() {
    static QPointer<CommandKeys> installed;
    if (installed || !qApp) return;
    installed = new CommandKeys(qApp);
    qApp->installEventFilter(installed);
}

bool CommandKeys::eventFilter(QObject* receiver, QEvent* event) {
    // A key from the window system reaches the window first, which hands it on to its focus widget
    // or to an open popup (a menu): the key is judged there.
    if (event->type() != QEvent::KeyPress || !receiver->isWidgetType() || qobject_cast<QMenu*>(receiver) ||
        qobject_cast<QMenuBar*>(receiver))
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        // What the window system gives for the Menu key: a context menu asked from the keyboard,
        // at the centre of the control's cursor (an edit's text cursor, a view's current item).
        auto* control = static_cast<QWidget*>(receiver);
        if (!control->isEnabled()) return true;
        const QPoint at = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at), modifiers);
        QCoreApplication::sendEvent(control, &menu);
        return true;
    }
    if (!(modifiers & Qt::AltModifier) || (modifiers & Qt::ControlModifier)) return false;
    const QString text = key->text();
    return !text.isEmpty() && text.front().isPrint();
}
