#include "toolkit/CommandKeys.h"

#include <QApplication>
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
    if (!(modifiers & Qt::AltModifier) || (modifiers & Qt::ControlModifier)) return false;
    const QString text = key->text();
    return !text.isEmpty() && text.front().isPrint();
}
